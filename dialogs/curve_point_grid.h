#pragma once

// The three-column grid of curve points (No., current, time) shared by the curve-point window and the
// custom-curve dialog: headers from the language's "CSVImport.Header" labels, row numbers centred and
// never edited, values right-aligned.

#include "curves/curve_points.h"

class QTableWidget;
class QWidget;
class TKVLFmxLang;

QTableWidget* CreateCurvePointGrid(QWidget* aobjParent, const TKVLFmxLang& aobjLang);
void FillCurvePointGrid(QTableWidget& aobjGrid, const QList<TCurvePointRow>& aarrRows);
