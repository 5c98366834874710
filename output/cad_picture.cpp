/*
 * Renders a print scale with the study's items into a white raster image of the paper's size.
 * CreateBitmapForPrintCAD first draws the scale's own line drawings, then hands the painter to
 * TCadItemPainter, which works in scale millimetres with Y up and sends every point through
 * CadPagePoint (paper millimetres, Y down) and Px (pixels). Paint runs in a fixed order that the
 * shared TCadSheetLayout depends on: curves and marks, then text tools, then the legend, then
 * curve labels, so that each later box avoids what was reserved before. Everything but the title
 * block is clipped to the drawing rectangle.
 */
#include "output/cad_picture.h"

#include "chart/rect_area_map.h"
#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/unit_common.h"
#include "diagram/chart_labels.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "output/cad_items.h"
#include "output/cad_labels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

// The sheet is centred on the paper and Y is flipped to run down from the sheet's top. With paper
// 297 by 210, sheet 287 by 200 and no offset, the margin is (5, 5) and the point (10, 20) lands at
// (15, 185).
QPointF CadPagePoint(const TPrintScale& aobjScale, const QPointF& arecPoint, const QPointF& arecOffset)
{
    const QSizeF recPaper = aobjScale.mrecPaperSize;
    const QSizeF recSheet = aobjScale.mrecDocumentSize;
    const QPointF recMargin((recPaper.width() - recSheet.width()) / 2.0, (recPaper.height() - recSheet.height()) / 2.0);
    return {arecPoint.x() + arecOffset.x() + recMargin.x(),
            recSheet.height() - (arecPoint.y() + arecOffset.y()) + recMargin.y()};
}

namespace {

// Pens and fonts are given in millimetres; the painter works in pixels so that text sizes need no
// rounding to whole units.
QPointF Px(const QPointF& arecMm)
{
    return arecMm * cdblCadPixelsPerMm;
}

QPen Pen(const QColor& aclrColor, double adblWidthMm, Qt::PenStyle aenmStyle = Qt::SolidLine,
         Qt::PenJoinStyle aenmJoin = Qt::RoundJoin)
{
    // Caps are round by default; callers that dash set FlatCap themselves.
    QPen objPen(aclrColor, adblWidthMm * cdblCadPixelsPerMm, aenmStyle, Qt::RoundCap, aenmJoin);
    return objPen;
}

QColor WebColor(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey, const QColor& aclrDefault)
{
    const QString strColor = aobjProperties.ReadAsString(astrKey);
    // An empty text gives the default; any other is read as a web colour.
    return strColor.isEmpty() ? aclrDefault : QColor::fromRgba(TKVLColorHelper::FromWebColor(strColor));
}

void DrawScaleDrawings(QPainter& aobjPainter, const TPrintScale& aobjScale, bool ablnMonochrome)
{
    // The last drawing first, so that the first lies on top.
    for (auto it = aobjScale.marrDrawings.rbegin(); it != aobjScale.marrDrawings.rend(); ++it) {
        // Monochrome output draws every scale drawing black at its own thickness, with mitred
        // joins.
        aobjPainter.setPen(Pen(ablnMonochrome ? QColor(Qt::black) : it->mclrColor, it->mdblThickness, Qt::SolidLine,
                               Qt::MiterJoin));
        QPainterPath objPath;
        // Each segment starts its own subpath, so segments are never joined to one another; all
        // use the scale offset rather than the curve offset.
        for (const QLineF& objSegment : it->marrSegments) {
            objPath.moveTo(Px(CadPagePoint(aobjScale, objSegment.p1(), aobjScale.mrecScaleOffset)));
            objPath.lineTo(Px(CadPagePoint(aobjScale, objSegment.p2(), aobjScale.mrecScaleOffset)));
        }
        aobjPainter.drawPath(objPath);
    }
}

class TCadItemPainter
{
public:
    // mrecRect is declared before mobjLayout, so it is already set when the layout is built from
    // it.
    TCadItemPainter(QPainter& aobjPainter, const TPrintScale& aobjScale, const TCadPictureSource& aobjSource,
                    bool ablnMonochrome)
        : mobjPainter(aobjPainter), mobjScale(aobjScale), mobjSource(aobjSource),
          mblnMonochrome(ablnMonochrome), mrecRect(aobjScale.mobjInfo.DrawingRect()), mobjLayout(mrecRect)
    {
    }

    void Paint()
    {
        // Top-left and bottom-right of R become the clip's corners because Page flips Y.
        const QPointF recTopLeft = Page({mrecRect.Left, mrecRect.Top});
        const QPointF recBottomRight = Page({mrecRect.Right, mrecRect.Bottom});
        mobjPainter.setClipRect(QRectF(Px(recTopLeft), Px(recBottomRight)));
        const TKVLDataObjectArray& arrComponents = *mobjSource.mobjComponents;
        // Anchors and drawn flags are indexed like Components; an item counts as drawn only when
        // PaintCurves returned an anchor, that is when it painted at least one curve or circle.
        std::vector<std::optional<QPointF>> arrAnchors(std::size_t(arrComponents.GetCount()));
        std::vector<bool> arrDrawn(std::size_t(arrComponents.GetCount()), false);
        for (int i = 0; i < arrComponents.GetCount(); ++i) {
            const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
            // Hidden items, entries that are not dictionaries and text tools draw no curves and
            // get no anchor.
            if (objComponent && IsVisibleItem(*objComponent) && !IsToolItem(*objComponent, u"Text")) {
                arrAnchors[std::size_t(i)] = PaintCurves(*objComponent);
                arrDrawn[std::size_t(i)] = arrAnchors[std::size_t(i)].has_value();
            }
        }
        // Text tools reserve their place before any label looks for one.
        for (int i = 0; i < arrComponents.GetCount(); ++i) {
            const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
            // IsVisibleItem is false without Properties, so the dictionary dereferenced here
            // exists.
            if (objComponent && IsVisibleItem(*objComponent) && IsToolItem(*objComponent, u"Text"))
                PaintText(*objComponent->GetDictionary(QStringLiteral("Properties")));
        }
        // The legend comes after curves and text tools so that its corner choice sees them, and
        // before labels so that labels avoid it.
        if (mobjSource.mblnLegend)
            PaintLegend(
                CadLegendEntries(arrComponents, *mobjSource.mobjLang, mobjSource.mobjUserOptions, arrDrawn));
        // Labels come last and go only to items with an anchor.
        for (int i = 0; mobjSource.mblnCurveLabels && i < arrComponents.GetCount(); ++i) {
            const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
            if (objComponent && arrAnchors[std::size_t(i)])
                PaintLabel(i, *objComponent, *arrAnchors[std::size_t(i)]);
        }
        // Clipping is lifted because the title block lies outside the drawing rectangle.
        mobjPainter.setClipping(false);
        PaintTitleBlockOnSheet();
    }

private:
    QPointF Page(const QPointF& arecScale) const
    {
        // Items are shifted by the curve offset, the scale's drawings by the scale offset.
        return CadPagePoint(mobjScale, arecScale, mobjScale.mrecCurveOffset);
    }

    // Amperes and seconds to scale millimetres by the scale's own geometry.
    QPointF ToScale(const QPointF& arecAS) const { return mobjScale.mobjInfo.AStoXY(arecAS); }

    // Returns the item's anchor for its label: the first point drawn, or the right edge of a circle.
    std::optional<QPointF> PaintCurves(const TKVLDataObjectDictionary& aobjComponent)
    {
        std::optional<QPointF> recAnchor;
        // Only visible items reach here, so Properties is present.
        const TKVLDataObjectDictionary& objProperties = *aobjComponent.GetDictionary(QStringLiteral("Properties"));
        const QColor clrItem = ItemColor(aobjComponent, mobjSource.mobjUserOptions);
        const QColor clrStroke = mblnMonochrome ? QColor(Qt::black) : clrItem;
        // Curves are 0.5 mm; marks and lines take their LineWidth, scaled so that a value of 3
        // pixels gives 0.5 mm.
        double dblWidth = 0.5;
        if (IsToolItem(aobjComponent, u"CrossMark") || IsToolItem(aobjComponent, u"CircleMark") ||
            IsToolItem(aobjComponent, u"Line"))
            dblWidth = LineWidthToPixels(objProperties.ReadAsString(QStringLiteral("LineWidth"))) / 3.0 * 0.5;
        // A line tool keeps its dash (a reference line is dashed on the sheet as on the screen).
        Qt::PenStyle enmDash = Qt::SolidLine;
        if (IsToolItem(aobjComponent, u"Line"))
            enmDash = LineTypeToPenStyle(
                objProperties.ReadAsString(QStringLiteral("LineType"), QStringLiteral("Solid")));
        // A line type of none falls back to solid so the line stays drawn.
        if (enmDash == Qt::NoPen)
            enmDash = Qt::SolidLine;
        QPen objPen = Pen(clrStroke, dblWidth, enmDash);
        // Round caps would lengthen each dash into the gaps, so dashed pens get flat caps.
        if (enmDash != Qt::SolidLine)
            objPen.setCapStyle(Qt::FlatCap);
        mobjPainter.setPen(objPen);
        mobjPainter.setBrush(Qt::NoBrush);
        const bool blnMark =
            IsToolItem(aobjComponent, u"CrossMark") || IsToolItem(aobjComponent, u"CircleMark");

        const bool blnCircle = IsToolItem(aobjComponent, u"CircleMark");
        // Curves come last key first within each part.
        for (const TPointFArray& arrChart : DrawnCurves(objProperties, true)) {
            // A circle mark is drawn from its Position and Size, not from the curve points; it is
            // painted once per drawn curve and the last call gives the anchor.
            if (blnCircle) {
                recAnchor = PaintCircle(objProperties);
                continue;
            }
            TPointFArray arrScale;
            arrScale.reserve(arrChart.size());
            for (const QPointF& recPoint : arrChart)
                arrScale.append(ToScale(mobjSource.mobjCoordinates->XYtoAS(recPoint)));
            ClipCurveToRect(arrScale, mrecRect);
            // Fewer than two points left after clipping to R draw nothing and give no anchor.
            if (arrScale.size() < 2)
                continue;
            // One path, so that a dash runs on across the vertices.
            QPainterPath objPath(Px(Page(arrScale.front())));
            for (qsizetype k = 1; k < arrScale.size(); ++k)
                objPath.lineTo(Px(Page(arrScale.at(k))));
            mobjPainter.drawPath(objPath);
            // The clipped points are noted for the legend's corner; marks also reserve their
            // bounding box so that labels keep off them.
            mobjLayout.AddCurve(arrScale);
            if (blnMark)
                mobjLayout.Reserve(CurveBounds(arrScale));
            // The anchor is the first point of the first curve drawn.
            if (!recAnchor)
                recAnchor = arrScale.front();
        }
        return recAnchor;
    }

    QPointF PaintCircle(const TKVLDataObjectDictionary& aobjProperties)
    {
        const QPointF recCentre = ToScale(ItemPosition(aobjProperties));
        // The radius is half the Size factor times one decade on the scale: a factor of 1 and a 40
        // mm decade give 20 mm.
        const double dblRadius = mobjScale.mobjInfo.DecadeSize() *
                                 SizeNameToScale(aobjProperties.ReadAsString(QStringLiteral("Size"))) / 2.0;
        // The corners go through Page one by one, so the Y flip turns the upper-left corner in
        // scale units into the top-left on the page.
        const QRectF recBox(Px(Page(recCentre + QPointF(-dblRadius, dblRadius))),
                            Px(Page(recCentre + QPointF(dblRadius, -dblRadius))));
        // The mark's own colour fills it, in colour and monochrome output alike.
        if (aobjProperties.ReadAsBoolean(QStringLiteral("Fill"), false)) {
            mobjPainter.save();
            mobjPainter.setPen(Qt::NoPen);
            mobjPainter.setBrush(WebColor(aobjProperties, QStringLiteral("CurveColor"), Qt::black));
            mobjPainter.drawEllipse(recBox);
            mobjPainter.restore();
        } else {
            mobjPainter.drawEllipse(recBox);
        }
        // Labels keep off the mark.
        mobjLayout.Reserve(TAreaRectF{float(recCentre.x() - dblRadius), float(recCentre.y() + dblRadius),
                                      float(recCentre.x() + dblRadius), float(recCentre.y() - dblRadius)});
        // The label anchor is the circle's rightmost point.
        return recCentre + QPointF(dblRadius, 0.0);
    }

    void PaintText(const TKVLDataObjectDictionary& aobjProperties)
    {
        QString strText = mobjSource.mobjLang->LocaleText(aobjProperties.ReadAsString(QStringLiteral("Text")));
        // A text tool with no localised text draws nothing and reserves nothing.
        if (strText.isEmpty())
            return;
        // CR LF line ends are folded first so that the split gives one entry per line.
        const QStringList arrLines = strText.replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
        const QPointF recAnchor = ToScale(ItemPosition(aobjProperties));

        QFont objFont(mobjSource.mstrFontName.isEmpty() ? QStringLiteral("DejaVu Sans")
                                                        : mobjSource.mstrFontName);
        // FontSize is in points (9 when absent): points over 72 times 25.4 give millimetres, 9 pt
        // giving 3.175 mm, then pixels, at least one.
        objFont.setPixelSize(std::max(1, int(std::lround(aobjProperties.ReadAsFloat(QStringLiteral("FontSize"), 9.0) /
                                                         72.0 * 25.4 * cdblCadPixelsPerMm))));
        ApplyFontStyles(objFont, TextToFontStyles(aobjProperties.ReadAsString(QStringLiteral("FontStyle"))));
        const QString strHorz = aobjProperties.ReadAsString(QStringLiteral("HorzAlign"), QStringLiteral("Left"));
        const QString strVert = aobjProperties.ReadAsString(QStringLiteral("VertAlign"), QStringLiteral("Top"));
        // An empty alignment text counts as the default, Left and Top.
        const THorzAlign enmHorz = TextToHorzAlign(strHorz.isEmpty() ? QStringLiteral("Left") : strHorz);
        const TVertAlign enmVert = TextToVertAlign(strVert.isEmpty() ? QStringLiteral("Top") : strVert);

        // The box hangs below the anchor; 1 mm inner margins left and right.
        const QFontMetricsF objMetrics(objFont);
        double dblWidth = 0.0;
        for (const QString& strLine : arrLines)
            dblWidth = std::max(dblWidth, objMetrics.horizontalAdvance(strLine) / cdblCadPixelsPerMm);
        // The width is the widest line and the height the line count times the font's line height,
        // both in millimetres.
        const double dblHeight = arrLines.size() * objMetrics.height() / cdblCadPixelsPerMm;
        double dblLeft = recAnchor.x();
        // The 2 mm added are the two inner margins: Right puts the box's right edge at the anchor,
        // Center centres the box on it.
        if (enmHorz == THorzAlign::Right)
            dblLeft -= dblWidth + 2.0;
        else if (enmHorz == THorzAlign::Center)
            dblLeft -= (dblWidth + 2.0) / 2.0;
        const QRectF recBox(Px(Page({dblLeft, recAnchor.y()})), Px(Page({dblLeft + dblWidth + 2.0, recAnchor.y() - dblHeight})));
        // Text tools are never moved: their place is taken before the labels look for theirs.
        mobjLayout.Reserve(TAreaRectF{float(dblLeft), float(recAnchor.y()), float(dblLeft + dblWidth + 2.0),
                                      float(recAnchor.y() - dblHeight)});

        mobjPainter.save();
        // Transparent defaults to true, so only a tool set opaque gets its BackColor, white when
        // absent.
        if (!aobjProperties.ReadAsBoolean(QStringLiteral("Transparent"), true))
            mobjPainter.fillRect(recBox, WebColor(aobjProperties, QStringLiteral("BackColor"), Qt::white));
        if (aobjProperties.ReadAsBoolean(QStringLiteral("FrameVisible"), false)) {
            const QString strFrameWidth = aobjProperties.ReadAsString(QStringLiteral("FrameWidth"), QStringLiteral("Thin"));
            // Frame widths in millimetres: Thick 1.0, Medium 0.6, any other 0.2.
            const double dblFrame = strFrameWidth == u"Thick" ? 1.0 : strFrameWidth == u"Medium" ? 0.6 : 0.2;
            Qt::PenStyle enmDash =
                LineTypeToPenStyle(aobjProperties.ReadAsString(QStringLiteral("FrameType"), QStringLiteral("Solid")));
            if (enmDash == Qt::NoPen)
                enmDash = Qt::SolidLine;
            mobjPainter.setPen(Pen(WebColor(aobjProperties, QStringLiteral("FrameColor"), Qt::black), dblFrame, enmDash));
            mobjPainter.setBrush(Qt::NoBrush);
            mobjPainter.drawRect(recBox);
        }
        mobjPainter.setFont(objFont);
        mobjPainter.setPen(WebColor(aobjProperties, QStringLiteral("FontColor"), Qt::black));
        const double dblMargin = 1.0 * cdblCadPixelsPerMm;
        double dblY = recBox.top();
        // Middle and Bottom place the lines against the box's height, which here equals the text's
        // own height.
        if (enmVert == TVertAlign::Middle)
            dblY += (recBox.height() - dblHeight * cdblCadPixelsPerMm) / 2.0;
        else if (enmVert == TVertAlign::Bottom)
            dblY = recBox.bottom() - dblHeight * cdblCadPixelsPerMm;
        for (const QString& strLine : arrLines) {
            const double dblLine = objMetrics.horizontalAdvance(strLine);
            // Each line is placed inside the 1 mm margins by its own measured width.
            double dblX = recBox.left() + dblMargin;
            if (enmHorz == THorzAlign::Center)
                dblX += (recBox.width() - 2 * dblMargin - dblLine) / 2.0;
            else if (enmHorz == THorzAlign::Right)
                dblX = recBox.right() - dblMargin - dblLine;
            // drawText takes a baseline, so the ascent is added to the line's top.
            mobjPainter.drawText(QPointF(dblX, dblY + objMetrics.ascent()), strLine);
            dblY += objMetrics.height();
        }
        mobjPainter.restore();
    }

    // A curve label: 9 pt black text on white, 2 mm right of the anchor, kept inside the drawing
    // rectangle and moved to a free place; a moved label is tied to its anchor by a dashed line.
    void PaintLabel(int aintIndex, const TKVLDataObjectDictionary& aobjComponent, const QPointF& arecAnchor)
    {
        // Items without label text get neither box nor reservation.
        QStringList arrLines = CadLabelLines(aintIndex, aobjComponent, *mobjSource.mobjLang);
        if (arrLines.isEmpty())
            return;
        const QFont objFont = LabelFont();
        const QFontMetricsF objMetrics(objFont);
        // No label wider than a third of the drawing: longer lines are cut with an ellipsis.
        const double dblMaxWidth = (mrecRect.Right - mrecRect.Left) / 3.0 * cdblCadPixelsPerMm;
        double dblWidth = 0.0;
        for (QString& strLine : arrLines) {
            strLine = objMetrics.elidedText(strLine, Qt::ElideRight, dblMaxWidth);
            // Widths are compared in pixels and turned back into millimetres for the box.
            dblWidth = std::max(dblWidth, objMetrics.horizontalAdvance(strLine) / cdblCadPixelsPerMm);
        }
        const double dblHeight = arrLines.size() * objMetrics.height() / cdblCadPixelsPerMm;
        // The box adds a 1 mm margin on each side of the widest line; PlaceLabel reserves it, so
        // later labels avoid it.
        const TCadLabelPlace objPlace = mobjLayout.PlaceLabel(
            arecAnchor, QSizeF(cdblLabelMarginMm + dblWidth + cdblLabelMarginMm, dblHeight));
        const TAreaRectF& recBox = objPlace.mrecBox;

        const QPointF recTopLeft = Px(Page({recBox.Left, recBox.Top}));
        const QPointF recBottomRight = Px(Page({recBox.Right, recBox.Bottom}));
        mobjPainter.save();
        if (objPlace.mblnMoved) {
            const QColor clrLeader =
                mblnMonochrome ? QColor(Qt::black) : ItemColor(aobjComponent, mobjSource.mobjUserOptions);
            QPen objLeader = Pen(clrLeader, 0.25, Qt::DashLine);
            objLeader.setCapStyle(Qt::FlatCap);
            mobjPainter.setPen(objLeader);
            // The leader is drawn before the box is filled, so the white fill lies over it.
            mobjPainter.drawLine(Px(Page(arecAnchor)),
                                 LeaderEnd(QRectF(recTopLeft, recBottomRight), Px(Page(arecAnchor))));
        }
        // Opaque, so that no curve runs through the text.
        mobjPainter.fillRect(QRectF(recTopLeft, recBottomRight), Qt::white);
        mobjPainter.setFont(objFont);
        mobjPainter.setPen(Qt::black);
        double dblY = recTopLeft.y();
        for (const QString& strLine : arrLines) {
            mobjPainter.drawText(QPointF(recTopLeft.x() + cdblLabelMarginMm * cdblCadPixelsPerMm, dblY + objMetrics.ascent()),
                                 strLine);
            dblY += objMetrics.height();
        }
        mobjPainter.restore();
    }

    // The point of the box a leader from the anchor ends at: the nearest point of its outline.
    static QPointF LeaderEnd(const QRectF& arecBox, const QPointF& arecFrom)
    {
        // Clamping the anchor into the box gives the box's nearest point; an anchor already inside
        // the box gives itself and a leader of no length.
        return QPointF(std::clamp(arecFrom.x(), arecBox.left(), arecBox.right()),
                       std::clamp(arecFrom.y(), arecBox.top(), arecBox.bottom()));
    }

    QFont LabelFont() const
    {
        QFont objFont(mobjSource.mstrFontName.isEmpty() ? QStringLiteral("DejaVu Sans")
                                                        : mobjSource.mstrFontName);
        // 3.175 mm matches 9 pt (9 / 72 × 25.4).
        objFont.setPixelSize(int(std::lround(cdblLabelFontMm * cdblCadPixelsPerMm)));
        return objFont;
    }

    // The legend: a short stroke in each item's colour, then its number and title, in the corner of
    // the drawing that hides the fewest curves.
    void PaintLegend(const std::vector<TCadLegendEntry>& aarrEntries)
    {
        if (aarrEntries.empty())
            return;
        const QFont objFont = LabelFont();
        const QFontMetricsF objMetrics(objFont);
        // The row height is the font's line height in millimetres; texts are cut at a third of the
        // drawing width.
        const double dblRow = objMetrics.height() / cdblCadPixelsPerMm;
        const double dblMaxText = (mrecRect.Right - mrecRect.Left) / 3.0;
        double dblText = 0.0;
        QStringList arrTexts;
        for (const TCadLegendEntry& objEntry : aarrEntries) {
            arrTexts.append(
                objMetrics.elidedText(objEntry.mstrText, Qt::ElideRight, dblMaxText * cdblCadPixelsPerMm));
            dblText = std::max(dblText, objMetrics.horizontalAdvance(arrTexts.back()) / cdblCadPixelsPerMm);
        }
        // Width: padding on both sides, the stroke, a 1.5 mm gap and the widest text; height:
        // padding top and bottom and one row per entry.
        const QSizeF recSize(cdblLegendPad * 2 + cdblLegendStroke + 1.5 + dblText,
                             cdblLegendPad * 2 + dblRow * arrTexts.size());
        // PlaceLegend picks the least covered corner and reserves it, so labels placed later keep
        // off the legend.
        const TAreaRectF recBox = mobjLayout.PlaceLegend(recSize);
        const QRectF recPage(Px(Page({recBox.Left, recBox.Top})), Px(Page({recBox.Right, recBox.Bottom})));
        mobjPainter.save();
        mobjPainter.setPen(Pen(Qt::black, 0.2, Qt::SolidLine, Qt::MiterJoin));
        mobjPainter.setBrush(Qt::white);
        mobjPainter.drawRect(recPage);
        mobjPainter.setFont(objFont);
        for (std::size_t i = 0; i < aarrEntries.size(); ++i) {
            // Rows run downwards from the box's top in scale units, where Y is up, so each row's
            // top is one row lower.
            const double dblTop = recBox.Top - cdblLegendPad - dblRow * double(i);
            const double dblMid = dblTop - dblRow / 2.0;
            const double dblLeft = recBox.Left + cdblLegendPad;
            mobjPainter.setPen(Pen(mblnMonochrome ? QColor(Qt::black) : aarrEntries[i].mclrColor, 0.6));
            // The 6 mm stroke is centred on the row's height.
            mobjPainter.drawLine(Px(Page({dblLeft, dblMid})), Px(Page({dblLeft + cdblLegendStroke, dblMid})));
            mobjPainter.setPen(Qt::black);
            const QPointF recText = Px(Page({dblLeft + cdblLegendStroke + 1.5, dblTop}));
            mobjPainter.drawText(QPointF(recText.x(), recText.y() + objMetrics.ascent()), arrTexts[int(i)]);
        }
        mobjPainter.restore();
    }

    // The title block in the sheet's free band, below or beside the drawing.
    void PaintTitleBlockOnSheet()
    {
        // Nothing is drawn when there are no title block values.
        if (mobjSource.marrTitleBlock.empty())
            return;
        const QSizeF recPaper = mobjScale.mrecPaperSize;
        const QSizeF recSheet = mobjScale.mrecDocumentSize;
        // The sheet's rectangle on the paper, in paper millimetres, centred the same way
        // CadPagePoint centres it.
        const QRectF recSheetPage(QPointF((recPaper.width() - recSheet.width()) / 2.0,
                                          (recPaper.height() - recSheet.height()) / 2.0),
                                  recSheet);
        // The drawing with its axis numbers and units (about 13 mm below it).
        QRectF recPlot(Page({mrecRect.Left, mrecRect.Top}), Page({mrecRect.Right, mrecRect.Bottom}));
        // In page coordinates with Y down, the drawing grows 12 mm left, 8 mm up, 2 mm right and
        // 13 mm down to take in its axis numbers and units.
        recPlot.adjust(-12.0, -8.0, 2.0, 13.0);
        int intColumns = 1;
        const QRectF recBlock =
            TitleBlockPlace(recSheetPage, recPlot, int(mobjSource.marrTitleBlock.size()), intColumns);
        // The block is laid out in millimetres; the pixel scale is handed to the painter.
        PaintTitleBlock(mobjPainter, LayoutTitleBlock(mobjSource.marrTitleBlock, recBlock, intColumns),
                        cdblCadPixelsPerMm, mobjSource.mstrFontName, 0.25);
    }


    static constexpr double cdblLabelFontMm = 3.175; // 9 points
    static constexpr double cdblLabelMarginMm = 1.0;
    static constexpr double cdblLegendPad = 1.5;
    static constexpr double cdblLegendStroke = 6.0;

    QPainter& mobjPainter;
    const TPrintScale& mobjScale;
    const TCadPictureSource& mobjSource;
    bool mblnMonochrome;
    TChartRect mrecRect;
    TCadSheetLayout mobjLayout;
};

} // namespace

QImage CreateBitmapForPrintCAD(const TPrintScale& aobjScale, const TCadPictureSource& aobjSource, bool ablnScaleColor,
                               bool ablnCurveColor)
{
    // The image is the paper's size at the output resolution, at least one pixel each way; the
    // white fill and antialiasing apply to everything drawn.
    const int intWidth = int(aobjScale.mrecPaperSize.width() * cdblCadPixelsPerMm);
    const int intHeight = int(aobjScale.mrecPaperSize.height() * cdblCadPixelsPerMm);
    QImage objImage(std::max(intWidth, 1), std::max(intHeight, 1), QImage::Format_RGB32);
    objImage.fill(Qt::white);
    QPainter objPainter(&objImage);
    objPainter.setRenderHint(QPainter::Antialiasing);
    // The scale's drawings go down first so the items lie over them; the colour flags are inverted
    // into monochrome flags.
    DrawScaleDrawings(objPainter, aobjScale, !ablnScaleColor);
    TCadItemPainter(objPainter, aobjScale, aobjSource, !ablnCurveColor).Paint();
    return objImage;
}
