/*
 * Draws the program's toolbar and menu icons in code rather than loading them from image files.
 * One table maps each name to a painting function that draws on a 24 by 24 grid with a shared
 * palette. Render scales that grid onto a pixmap of the requested size, and Glyph collects four
 * sizes, in normal and dimmed form, into one QIcon. Helpers draw the recurring parts (a folded
 * page, an arrow with a two-stroke head, a two-pane frame), so the glyphs built on them share
 * their shapes.
 */
#include "app/glyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Every glyph is drawn on a 24 x 24 grid in two colours: ink for outlines, accent for the part
// that tells the glyphs apart.
const QColor cclrInk(0x2B, 0x3A, 0x4E);
// The accent fills markers and pane strips as well as drawing strokes.
const QColor cclrAccent(0x1F, 0x9E, 0x94);
// A third colour, used only by the remove and reset-filter marks.
const QColor cclrWarm(0xE0, 0x8A, 0x2E);
// Fill for pages and inner shapes, so they cover the transparent background and whatever was drawn
// beneath them.
const QColor cclrPaper(0xFF, 0xFF, 0xFF);

using TDrawGlyph = std::function<void(QPainter&)>;

// Round caps and joins, with widths in grid units that scale with the pixmap along with the
// shapes.
QPen InkPen(double adblWidth = 1.6)
{
    return QPen(cclrInk, adblWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen AccentPen(double adblWidth = 2.0)
{
    return QPen(cclrAccent, adblWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet outline with its top-right corner cut from x 14.5 to y 7.5. The fill is drawn first and
// the fold polyline afterwards, so the fill does not cover the fold.
void Page(QPainter& p)
{
    QPainterPath objPage;
    objPage.moveTo(5, 2.5);
    objPage.lineTo(14.5, 2.5);
    objPage.lineTo(19.5, 7.5);
    objPage.lineTo(19.5, 21.5);
    objPage.lineTo(5, 21.5);
    objPage.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(cclrPaper);
    p.drawPath(objPage);
    p.drawPolyline(QPolygonF({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}));
}

// The head starts from the line reversed, tip to tail, turned 40 degrees either way with 4.5-unit
// strokes. For a shaft pointing toward +x the reversed angle is 180, so the strokes lie at 220 and
// 140 degrees.
void Arrow(QPainter& p, QPointF arecFrom, QPointF arecTo, const QPen& aobjPen)
{
    p.setPen(aobjPen);
    p.drawLine(arecFrom, arecTo);
    const QLineF objLine(arecTo, arecFrom);
    QLineF objHead1 = objLine;
    objHead1.setLength(4.5);
    objHead1.setAngle(objLine.angle() + 40);
    QLineF objHead2 = objLine;
    objHead2.setLength(4.5);
    objHead2.setAngle(objLine.angle() - 40);
    p.drawLine(objHead1);
    p.drawLine(objHead2);
}

// A frame open on the right; the polyline stops at y 7 and y 17 on x 13, leaving the gap the arrow
// at y 12 passes through.
void DrawExit(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{13, 7}, {13, 3}, {4, 3}, {4, 21}, {13, 21}, {13, 17}}));
    Arrow(p, {9, 12}, {21, 12}, AccentPen());
}

// A plus centred on the page body at x 12.25, y 14.5, its arms 3.5 units long each way.
void DrawFileNew(QPainter& p)
{
    Page(p);
    p.setPen(AccentPen(2.2));
    p.drawLine(QPointF(12.25, 11), QPointF(12.25, 18));
    p.drawLine(QPointF(8.75, 14.5), QPointF(15.75, 14.5));
}

// The folder's back with its tab comes first, then a lighter front panel that leans right and
// reaches x 22, past the back's 19.5.
void DrawFileOpen(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(QColor(0xF3, 0xD9, 0x8B));
    p.drawPath([] {
        QPainterPath objPath;
        objPath.moveTo(2.5, 5);
        objPath.lineTo(9, 5);
        objPath.lineTo(11, 7.5);
        objPath.lineTo(19.5, 7.5);
        objPath.lineTo(19.5, 19.5);
        objPath.lineTo(2.5, 19.5);
        objPath.closeSubpath();
        return objPath;
    }());
    p.setBrush(QColor(0xF8, 0xE6, 0xAE));
    p.drawPolygon(QPolygonF({{5.5, 11}, {22, 11}, {19.5, 19.5}, {2.5, 19.5}}));
}

// The body's top-right corner is cut at 18 to 21, with a small rectangle at the top edge and a
// larger one at the bottom edge carrying two lines.
void DrawFileSave(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(QColor(0x3C, 0x6E, 0xA8));
    p.drawPolygon(QPolygonF({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}}));
    p.setBrush(cclrPaper);
    p.drawRect(QRectF(6.5, 3, 10, 6.5));
    p.drawRect(QRectF(6, 13, 12, 8));
    p.setPen(QPen(cclrInk, 1.2));
    p.drawLine(QPointF(8.5, 16), QPointF(15.5, 16));
    p.drawLine(QPointF(8.5, 18.5), QPointF(15.5, 18.5));
}

// Painted back to front: top sheet, rounded body, then the lower sheet, which covers the body's
// bottom edge.
void DrawPrint(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrPaper);
    p.drawRect(QRectF(7, 2.5, 10, 6));
    p.setBrush(QColor(0x9A, 0xA8, 0xB8));
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setBrush(cclrPaper);
    p.drawRect(QRectF(7, 14, 10, 7.5));
    p.setPen(QPen(cclrAccent, 1.2));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19.3), QPointF(13.5, 19.3));
}

// An open box whose top-right corner is missing, with an arrow from inside leaving through that
// gap.
void DrawExport(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{9, 8}, {3.5, 8}, {3.5, 21}, {16.5, 21}, {16.5, 15}}));
    Arrow(p, {9, 15}, {20.5, 3.5}, AccentPen());
}

// Three tracks, each with a knob at a different x; the knobs get a thinner 1.2 outline than the
// 1.6 tracks.
void DrawPreferences(QPainter& p)
{
    p.setPen(InkPen());
    for (double dblY : {6.0, 12.0, 18.0})
        p.drawLine(QPointF(3, dblY), QPointF(21, dblY));
    p.setBrush(cclrAccent);
    p.setPen(QPen(cclrInk, 1.2));
    p.drawEllipse(QPointF(15, 6), 2.6, 2.6);
    p.drawEllipse(QPointF(8, 12), 2.6, 2.6);
    p.drawEllipse(QPointF(13, 18), 2.6, 2.6);
}

// ablnLeft picks the side of the accent strip. The strip is inset 0.8 from the frame's edge so the
// outline stays visible, and four short paper-coloured lines sit on it.
void PaneFrame(QPainter& p, bool ablnLeft)
{
    p.setPen(InkPen());
    p.setBrush(cclrPaper);
    p.drawRoundedRect(QRectF(2.5, 3.5, 19, 17), 1.5, 1.5);
    p.setBrush(cclrAccent);
    p.setPen(Qt::NoPen);
    p.drawRect(ablnLeft ? QRectF(3.3, 4.3, 6, 15.4) : QRectF(14.7, 4.3, 6, 15.4));
    p.setPen(QPen(cclrPaper, 1.2));
    const double dblX = ablnLeft ? 4.5 : 15.9;
    for (double dblY : {7.5, 10.5, 13.5, 16.5})
        p.drawLine(QPointF(dblX, dblY), QPointF(dblX + 3.6, dblY));
}

// Three rows on the page, each a short bullet stroke and a longer text stroke.
void DrawDiagramProperties(QPainter& p)
{
    Page(p);
    p.setPen(QPen(cclrAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (double dblY : {11.0, 14.5, 18.0}) {
        p.drawLine(QPointF(7.5, dblY), QPointF(9, dblY));
        p.drawLine(QPointF(11, dblY), QPointF(17, dblY));
    }
}

void DrawPin(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrAccent);
    p.drawPolygon(QPolygonF({{9, 3}, {15, 3}, {14, 10}, {17, 13}, {7, 13}, {10, 10}}));
    p.drawLine(QPointF(12, 13), QPointF(12, 21));
}

void DrawUp(QPainter& p)
{
    Arrow(p, {12, 20}, {12, 4}, AccentPen(2.4));
}

// The same arrow as DrawUp with its ends swapped.
void DrawDown(QPainter& p)
{
    Arrow(p, {12, 4}, {12, 20}, AccentPen(2.4));
}

// Bin body, rim line and handle in ink, then three ribs in the warm colour.
void DrawRemove(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrPaper);
    p.drawPolygon(QPolygonF({{6, 7}, {18, 7}, {17, 21}, {7, 21}}));
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawPolyline(QPolygonF({{9.5, 7}, {10, 4}, {14, 4}, {14.5, 7}}));
    p.setPen(QPen(cclrWarm, 1.5, Qt::SolidLine, Qt::RoundCap));
    for (double dblX : {10.0, 12.0, 14.0})
        p.drawLine(QPointF(dblX, 10), QPointF(dblX, 18));
}

void DrawSelect(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrPaper);
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
    p.setPen(AccentPen(2.4));
    p.drawPolyline(QPolygonF({{7.5, 12}, {10.5, 15.5}, {16.5, 8}}));
}

// A single closed polygon with a thin 1.2 ink outline.
void DrawChangeVoltage(QPainter& p)
{
    p.setPen(QPen(cclrInk, 1.2));
    p.setBrush(QColor(0xF6, 0xC4, 0x3D));
    p.drawPolygon(QPolygonF({{13.5, 2}, {5, 13.5}, {11, 13.5}, {9.5, 22}, {19, 9.5}, {13, 9.5}}));
}

// A funnel, with a warm-coloured cross at its lower right.
void DrawResetFilter(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrPaper);
    p.drawPolygon(QPolygonF({{3, 4}, {19, 4}, {13, 11.5}, {13, 18}, {9, 20}, {9, 11.5}}));
    p.setPen(QPen(cclrWarm, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15.5, 14.5), QPointF(21, 20));
    p.drawLine(QPointF(21, 14.5), QPointF(15.5, 20));
}

// The handles are drawn after the diagonal, so their paper fill covers the line's ends.
void DrawToolLine(QPainter& p)
{
    p.setPen(AccentPen(2.2));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
    p.setPen(InkPen(1.2));
    p.setBrush(cclrPaper);
    p.drawRect(QRectF(2.5, 18.5, 3, 3));
    p.drawRect(QRectF(18.5, 2.5, 3, 3));
}

// The painter is already scaled, so pixel size 18 is in grid units; the letter is centred in the
// whole 24-unit box, and if the named family is missing Qt substitutes another.
void DrawToolText(QPainter& p)
{
    QFont objFont("DejaVu Serif");
    objFont.setPixelSize(18);
    objFont.setBold(true);
    p.setFont(objFont);
    p.setPen(cclrInk);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "A");
    p.setPen(AccentPen(1.6));
    p.drawLine(QPointF(5, 21.5), QPointF(19, 21.5));
}

// A curve from the top left that flattens out, then steps down and right, above two thin 0.8 axes.
void DrawToolCustomCurve(QPainter& p)
{
    QPainterPath objCurve;
    objCurve.moveTo(4, 3);
    objCurve.cubicTo(5, 12, 9, 15, 14, 16);
    objCurve.lineTo(14, 19);
    objCurve.lineTo(20, 19);
    objCurve.lineTo(20, 22);
    p.setPen(AccentPen(2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(objCurve);
    p.setPen(QPen(cclrInk, 0.8));
    p.drawLine(QPointF(2, 22), QPointF(22, 22));
    p.drawLine(QPointF(2, 2), QPointF(2, 22));
}

void DrawToolCrossMark(QPainter& p)
{
    p.setPen(QPen(cclrAccent, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
}

void DrawToolCircleMark(QPainter& p)
{
    p.setPen(AccentPen(2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
}

void DrawHelp(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrAccent);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    QFont objFont("DejaVu Sans");
    objFont.setPixelSize(14);
    objFont.setBold(true);
    p.setFont(objFont);
    p.setPen(cclrPaper);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "?");
}

// The same disc as DrawHelp, differing only in the font family and the character drawn.
void DrawAbout(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(cclrAccent);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    QFont objFont("DejaVu Serif");
    objFont.setPixelSize(14);
    objFont.setBold(true);
    p.setFont(objFont);
    p.setPen(cclrPaper);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "i");
}

// Built once, on the first call. Lookup is case-sensitive, and a name missing from the table makes
// Glyph return an empty icon.
const QHash<QString, TDrawGlyph>& Painters()
{
    static const QHash<QString, TDrawGlyph> objPainters = {
        {"Exit", DrawExit},
        {"FileNew", DrawFileNew},
        {"FileOpen", DrawFileOpen},
        {"FileSave", DrawFileSave},
        {"Print", DrawPrint},
        {"Export", DrawExport},
        {"Preferences", DrawPreferences},
        {"ShowDiagram",
         [](QPainter& p) {
             // The two pane glyphs differ only in which side carries the accent strip.
             PaneFrame(p, true);
         }},
        {"ShowComponents",
         [](QPainter& p) {
             PaneFrame(p, false);
         }},
        {"DiagramProperties", DrawDiagramProperties},
        {"Pin", DrawPin},
        {"Up", DrawUp},
        {"Down", DrawDown},
        {"Remove", DrawRemove},
        {"Select", DrawSelect},
        {"ChangeVoltage", DrawChangeVoltage},
        {"ResetFilter", DrawResetFilter},
        {"ToolLine", DrawToolLine},
        {"ToolText", DrawToolText},
        {"ToolCustomCurve", DrawToolCustomCurve},
        {"ToolCrossMark", DrawToolCrossMark},
        {"ToolCircleMark", DrawToolCircleMark},
        {"Help", DrawHelp},
        {"About", DrawAbout},
    };
    return objPainters;
}

// The pixmap starts transparent so only the drawn shapes show. Scaling by size/24 maps the grid
// onto it: 48 pixels gives a factor of 2, so a 1.6 pen is drawn 3.2 pixels wide.
QPixmap Render(const TDrawGlyph& aobjDraw, int aintSize, bool ablnDisabled)
{
    QPixmap objPixmap(aintSize, aintSize);
    objPixmap.fill(Qt::transparent);
    QPainter p(&objPixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(aintSize / 24.0, aintSize / 24.0);
    // The dimmed form is the same drawing at 35 percent opacity, applied to everything painted
    // after this point.
    if (ablnDisabled)
        p.setOpacity(0.35);
    aobjDraw(p);
    return objPixmap;
}

} // namespace

QIcon Glyph(const QString& astrName)
{
    const auto itrPainter = Painters().constFind(astrName);
    // An unknown name returns a null QIcon rather than a placeholder.
    if (itrPainter == Painters().constEnd())
        return QIcon();
    QIcon objIcon;
    // Each size is rendered twice, once per mode, giving eight pixmaps for QIcon to choose from by
    // requested size and state.
    for (int intSize : {16, 24, 32, 48}) {
        objIcon.addPixmap(Render(*itrPainter, intSize, false), QIcon::Normal);
        objIcon.addPixmap(Render(*itrPainter, intSize, true), QIcon::Disabled);
    }
    return objIcon;
}
