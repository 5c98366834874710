#pragma once

// The report's text cells: plain text laid into a box, and the simple emphasis tags the component
// classes put into settings lines (B, I, U, SUB, SUP, NOWRAP, FONT color) drawn as real text runs.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

// One piece of text with one look.
struct TReportTextRun
{
    QString mstrText;
    bool mblnBold = false;
    bool mblnItalic = false;
    bool mblnUnderline = false;
    int mintScript = 0; // -1 subscript, 1 superscript
    QColor mclrColor;   // invalid: the cell's colour
};

// Splits a tagged text into runs. Unknown tags are dropped, "&lt;", "&gt;", "&amp;", "&quot;" and
// "&nbsp;" are decoded, and an unclosed tag runs to the end.
QList<TReportTextRun> ParseReportHtml(const QString& astrText);
// The text without its tags.
QString ReportPlainText(const QString& astrText);

// Draws runs on one line inside the box (vertically centred, aligned by aintAlign's horizontal
// flags), clipped to the box so that nothing spills into the next cell.
void DrawReportRuns(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntBase,
                    const QList<TReportTextRun>& aarrRuns, Qt::Alignment aenmAlign);
// Draws plain text inside the box with the given flags (Qt::TextWordWrap wraps), clipped to it.
void DrawReportText(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                    const QString& astrText, int aintFlags);
// Draws a heading centred in the box, wrapped onto as many lines as the box holds; a text too long
// for that is drawn smaller (down to two thirds of the font) and only then cut with an ellipsis, so
// that neither end of a long title is lost.
void DrawReportTitle(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                     const QString& astrText);
// The same for any text and alignment: wrapped, then drawn smaller down to adblSmallest of the font,
// and only then cut with an ellipsis.
void DrawReportWrapped(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                       const QString& astrText, int aintAlignment, double adblSmallest);
// Draws one line of text in the box, made smaller (down to three quarters of the font) when it is too
// wide, and only then cut with an ellipsis: a long caption keeps its start and most of its end.
void DrawReportFittedLine(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                          const QString& astrText, int aintFlags);
