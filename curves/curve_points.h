#pragma once

// Curve points as the curve-point window lists them and as CSV files carry them: a two-column text,
// a header line and one "current,time" line per point, amperes and seconds in "." notation. The
// export writes it, the custom-curve tool reads it.

#include "foundation/errors.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class TKVLDataObjectDictionary;

// One drawn curve of a component: "Curve" for the part "@" (else the part key), "." and the curve
// key; and its points as "current,time" pairs joined by single spaces.
struct TCurvePoints
{
    QString mstrName;
    QString mstrPoints;
};

// The curves the chart draws for a component, in the order of its curve parts and keys: every curve
// entry linked to a shown series. Hidden curves are left out.
QList<TCurvePoints> DrawnCurvesOf(const TKVLDataObjectDictionary& aobjComponent);

// A number as the points texts write it: at least aintMinDecimals decimals, and as many more as four
// significant digits need (0.0125 s stays 0.0125 instead of becoming 0.01), "." always.
QString PointNumberText(double adblValue, int aintMinDecimals);
// Currents with at least three decimals, times with at least two.
QString CurrentText(double adblAmperes);
QString TimeText(double adblSeconds);
QString CurvePointsText(const QList<QPointF>& aarrAS);

// One grid row: the current and time cells.
struct TCurvePointRow
{
    QString mstrCurrent;
    QString mstrTime;
};
// The rows of a points text; an empty text has none. A text that is not a point array is a
// TKVLConvertError.
QList<TCurvePointRow> CurvePointRows(const QString& astrPoints);
// The points text of grid rows ("current,time" joined by single spaces).
QString CurvePointRowsText(const QList<TCurvePointRow>& aarrRows);

// The file's lines: the header "A,s", then one line per row.
QStringList CurvePointsCsvLines(const QList<TCurvePointRow>& aarrRows);
// Writes the lines with CR LF ends, atomically: the file appears whole or the old one stays. A
// failure is a TKVLError naming the file.
void WriteCurvePointsCsv(const QString& astrPath, const QStringList& aarrLines);

// A CSV file that is not a curve point file. Line is the 1-based line at fault, 0 when the file as a
// whole is (unreadable or empty).
class TCurvePointsCsvError : public TKVLError
{
public:
    TCurvePointsCsvError(int aintLine, const QString& astrMessage) : TKVLError(astrMessage), mintLine(aintLine) {}
    int Line() const noexcept { return mintLine; }

private:
    int mintLine;
};

// Reads a curve point file: a header of two fields (any text), then lines of two numbers. Returns
// the points text of the trimmed fields in file order ("" for a file with only the header) and, when
// asked, the file's lines. Any fault is a TCurvePointsCsvError and nothing is returned.
QString ReadCurvePointsCsv(const QString& astrPath, QStringList* aarrLines = nullptr);
