#pragma once

// The title block as the outputs draw it: the study's title and its title-block fields (project,
// client, drawing number, revision, engineer, checker, date) and what the output adds (the study file,
// the scale, the page). The cells are laid out in millimetres once; the report pages and the CAD
// picture paint them with QPainter, the DXF export writes them as lines and texts.

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;
class TKVLDataObject;
class TKVLFmxLang;

struct TTitleBlockEntry
{
    QString mstrLabel;
    QString mstrValue;
    double mdblWeight = 1.0; // share of the width in a one-row strip
};

struct TTitleBlockCell
{
    QRectF mrecBox; // millimetres, in the caller's frame (Y down)
    QString mstrLabel;
    QString mstrValue;
};

// The entries of a study: the title (its caption), then the fields in the order a drawing office
// reads them. The date is the title block's own, or adtmNow's date when the study gives none.
std::vector<TTitleBlockEntry> StudyTitleBlockEntries(const TKVLDataObject& aobjDocument,
                                                     const TKVLFmxLang& aobjLang, const QDateTime& adtmNow);

// Lays the entries into the box. With aintColumns at least the number of entries they form one row,
// widths by weight; otherwise the first entry (the title) takes a row of its own and the rest fill
// rows of aintColumns equal cells, the last row's cells widened to the full width.
std::vector<TTitleBlockCell> LayoutTitleBlock(const std::vector<TTitleBlockEntry>& aarrEntries,
                                              const QRectF& arecBox, int aintColumns);
// The rows LayoutTitleBlock uses for that many entries and columns.
int TitleBlockRows(int aintEntries, int aintColumns);

// Paints the cells: a frame around each, the label small in its top-left corner and the value below,
// shrunk until it fits and wrapped onto a second line when the cell is tall enough. adblUnitsPerMm maps
// the cells' millimetres to painter units; astrFontFamily may be empty for the default.
void PaintTitleBlock(QPainter& aobjPainter, const std::vector<TTitleBlockCell>& aarrCells,
                     double adblUnitsPerMm, const QString& astrFontFamily, double adblLineWidthMm = 0.2);
