/*
 * Draws the texts laid over a current-time chart (text tools, the legend, curve labels and
 * fault-current mark labels) and records the box of each one it draws. DrawChartLabels builds a
 * TLabelPass and runs it once. Run clears the output and the occupancy grid, then feeds every
 * shown series and marker line, in pixels, to a TLabelLayout. It then draws text tools, the
 * legend, labels the user placed, the remaining labels and finally the fault-mark labels, so each
 * placement sees what came before. Record keeps marrLabels and the grid in step with what is
 * drawn. CurveLabelLines builds the label lines that other outputs share, and a TKVLError that
 * escapes the pass ends it and becomes the returned message.
 */
#include "diagram/chart_labels.h"

#include "chart/chart_geometry.h"
#include "chart/chart_label_layout.h"
#include "chart/chart_series.h"
#include "chart/chart_text_box.h"
#include "chart/rect_area_map.h"
#include "curves/curve_geometry.h"
#include "curves/unit_common.h"
#include "diagram/chart_legend.h"
#include "diagram/coordination_overlay.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

// The occupancy grid every drawn box is marked on, for callers that place more things over the chart.
constexpr int cintMapColumns = 90;
// With the column count this gives a 90 by 60 grid over the plot rectangle, which ResetMap clears
// at the start of every pass.
constexpr int cintMapRows = 60;
// The inner margins of a curve label.
const QMarginsF crecLabelPadding(2.0, 1.0, 2.0, 1.0);
// Labels are opaque, so that no curve runs through their text.
const QColor cclrLabelBack = QColor(Qt::white);

// Lines at any of the line breaks a text may hold.
QStringList SplitLines(QString astrText)
{
    // CRLF must be replaced before lone CR: done the other way round, "a\r\nb" would become
    // "a\n\nb" and split into three lines with an empty one in the middle.
    astrText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    astrText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // QString::split keeps empty parts by default, so an empty text yields one empty line rather
    // than none.
    return astrText.split(QLatin1Char('\n'));
}

// Restores the painter however the pass ends.
class TPainterState
{
public:
    // Saves on construction and restores in the destructor, so the clip and hints set in Run are
    // undone even when a TKVLError propagates out to DrawChartLabels.
    explicit TPainterState(QPainter& aobjPainter) : mobjPainter(aobjPainter) { mobjPainter.save(); }
    ~TPainterState() { mobjPainter.restore(); }
    TPainterState(const TPainterState&) = delete;
    TPainterState& operator=(const TPainterState&) = delete;

private:
    QPainter& mobjPainter;
};

// One labelling pass; it holds references to the painter, frame, input, grid and output vector,
// which DrawChartLabels keeps alive by constructing and running the pass in one expression.
class TLabelPass
{
public:
    // The plot rectangle fixes both the working area and the layout's bounds for the whole pass,
    // and the text-tool zoom is computed once here.
    TLabelPass(QPainter& aobjPainter, const TChartFrame& aobjFrame, const TChartLabelInput& arecInput,
               TRectAreaMap& aobjMap, std::vector<TCurveLabel>& aarrLabels)
        : mobjPainter(aobjPainter), mobjFrame(aobjFrame), mrecInput(arecInput), mobjMap(aobjMap),
          marrLabels(aarrLabels), mrecArea(aobjFrame.PlotRect()), mobjLayout(aobjFrame.PlotRect()),
          mdblZoom(ChartZoomFactor(aobjFrame, arecInput.mrecViewBoxA, arecInput.mrecViewBoxS))
    {
    }

    void Run()
    {
        // Output and grid are cleared before the null check, so a pass without components leaves
        // both empty rather than holding the previous pass's boxes.
        marrLabels.clear();
        mobjMap.ResetMap(TAreaRectF::FromRectF(mrecArea), cintMapColumns, cintMapRows);
        const TKVLDataObjectArray* lobjComponents = mrecInput.mobjComponents;
        if (lobjComponents == nullptr)
            return;
        // The clip intersects with any clip the caller already set, so nothing drawn here spills
        // outside the plot.
        TPainterState lobjState(mobjPainter);
        mobjPainter.setClipRect(mrecArea, Qt::IntersectClip);
        mobjPainter.setRenderHint(QPainter::TextAntialiasing, true);
        // Curves are recorded before anything is placed, so the legend and every label are laid
        // out against all curves, not only those of earlier items.
        RecordCurves(*lobjComponents);
        for (int i = 0; i < lobjComponents->GetCount(); ++i)
            if (const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
                lobjComponent && IsTextTool(*lobjComponent))
                DrawTextTool(i, *lobjComponent);
        // The legend also appears when curve labels are off, so that curves stay identified; it
        // still needs user options to build its entries.
        const bool lblnLegend = mrecInput.mblnLegend || !mrecInput.mblnCurveLabels;
        if (lblnLegend && mrecInput.mobjUserOptions)
            DrawLegend(*lobjComponents);
        if (!mrecInput.mblnCurveLabels)
            return;
        // Labels the user placed first, so that the others make room for them.
        for (const bool lblnPlaced : {true, false}) {
            for (int i = 0; i < lobjComponents->GetCount(); ++i) {
                const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
                // The has_value test splits the items between the two rounds: user-placed ones in
                // the first, the rest in the second, so each non-text item is tried once.
                if (lobjComponent == nullptr || IsTextTool(*lobjComponent) ||
                    UserPlaced(i, *lobjComponent).has_value() != lblnPlaced)
                    continue;
                try {
                    DrawCurveLabel(i, *lobjComponent);
                } catch (const TKVLError&) {
                    // An item whose texts cannot be read gets no label; the others still do.
                }
            }
        }
        // Fault-mark labels come last, so they make room for every curve label already placed.
        DrawFaultMarkLabels();
    }

private:
    // Where a label attaches, in pixels, and the colour its frame and leader take.
    struct TAnchor
    {
        QPointF mrecPos;
        QColor mclrColor;
    };

    // Null when the key is missing or its value is not a dictionary.
    static const TKVLDataObjectDictionary* Section(const TKVLDataObjectDictionary& aobjComponent,
                                                   const char* astrKey)
    {
        const TKVLDataObjectItem* lobjItem = aobjComponent.GetValue(QString::fromLatin1(astrKey));
        return lobjItem ? lobjItem->AsDictionary() : nullptr;
    }

    static bool IsTextTool(const TKVLDataObjectDictionary& aobjComponent)
    {
        const TKVLDataObjectDictionary* lobjData = Section(aobjComponent, "Data");
        // Only TOOLS items of subcategory "Text" count; other TOOLS items still go through the
        // curve-label path.
        return lobjData && lobjData->ReadAsString(QStringLiteral("Category")) == u"TOOLS" &&
               lobjData->ReadAsString(QStringLiteral("SubCategory")) == u"Text";
    }

    // Without a language object the text is used as stored.
    QString Localised(const QString& astrText) const
    {
        return mrecInput.mobjLang ? mrecInput.mobjLang->LocaleText(astrText) : astrText;
    }

    // The full text is kept only when it differs from the shown lines, such as when description
    // lines were dropped or lines were fitted; text tools and the legend pass none.
    void Record(int aintIndex, const QStringList& aarrLines, const QRectF& arecBox, TCurveLabelKind aenmKind,
                const QString& astrFullText = QString())
    {
        const QString lstrText = aarrLines.join(QLatin1Char('\n'));
        marrLabels.push_back(
            {aintIndex, lstrText, arecBox, aenmKind, astrFullText == lstrText ? QString() : astrFullText});
        // The grid stays in step with what is drawn, for callers that place more on it.
        OccupyLabel(mobjMap, arecBox);
    }

    // The widest a label may grow: a share of the plot, never all of it.
    double MaxLabelWidth() const
    {
        // For a 300-pixel plot: min(300, 120) = 120 against 0.3 * 300 = 90, giving 120; for 1000
        // pixels: 120 against 300, giving 300.
        return std::max(std::min(mrecArea.width(), 120.0), mrecArea.width() * 0.3);
    }
    // Forty percent of the plot height, at least one pixel so fitting never gets a zero limit.
    double MaxLabelHeight() const { return std::max(mrecArea.height() * 0.4, 1.0); }

    // ---- the curves the labels keep clear of ----

    // Every shown series of every item, in pixels, as its item's curves; the fault-current lines too.
    void RecordCurves(const TKVLDataObjectArray& aarrComponents)
    {
        // Every item is scanned; only those with a Properties.Curves dictionary contribute, and
        // hidden groups and inactive series are skipped.
        for (int i = 0; i < aarrComponents.GetCount(); ++i) {
            const TKVLDataObjectDictionary* lobjComponent = aarrComponents.GetValue(i)->AsDictionary();
            const TKVLDataObjectDictionary* lobjProperties =
                lobjComponent ? Section(*lobjComponent, "Properties") : nullptr;
            const TKVLDataObjectItem* lobjCurvesItem =
                lobjProperties ? lobjProperties->GetValue(QStringLiteral("Curves")) : nullptr;
            const TKVLDataObjectDictionary* lobjCurves =
                lobjCurvesItem ? lobjCurvesItem->AsDictionary() : nullptr;
            for (int k = 0; lobjCurves && k < lobjCurves->GetCount(); ++k) {
                // Each Curves value's object reference is treated as a series group; a null
                // reference is skipped.
                const auto* lobjGroup = static_cast<const TChartSeriesGroup*>(
                    lobjCurves->GetValueFromIndex(k)->ObjectReference());
                if (lobjGroup == nullptr || !lobjGroup->Visible())
                    continue;
                for (qsizetype s = 0; s < lobjGroup->Count(); ++s) {
                    const TChartSeries& lobjSeries = *lobjGroup->Series(s);
                    if (!lobjSeries.Active())
                        continue;
                    // The layout works in pixels, so each point is converted from chart units
                    // before it is added.
                    std::vector<QPointF> larrPixels;
                    larrPixels.reserve(std::size_t(lobjSeries.Points().size()));
                    for (const QPointF& lrecPoint : lobjSeries.Points())
                        larrPixels.push_back(mobjFrame.UnitsToPixel(lrecPoint));
                    // The curve is tagged with the item's index, the same owner its label request
                    // carries later.
                    mobjLayout.AddCurve(i, larrPixels);
                }
            }
        }
        if (mrecInput.mobjOverlay == nullptr)
            return;
        // Each marker becomes a full-height vertical line at its current value, tagged with the
        // marker's item, so labels keep clear of it too.
        for (const TFaultCurrentMarker& lrecMarker : mrecInput.mobjOverlay->Markers()) {
            const double ldblX = MarkerPixelX(lrecMarker);
            mobjLayout.AddCurve(lrecMarker.mintItem,
                                {QPointF(ldblX, mrecArea.top()), QPointF(ldblX, mrecArea.bottom())});
        }
    }

    double MarkerPixelX(const TFaultCurrentMarker& arecMarker) const
    {
        // Only the x of the marker value's pixel position is used; the lines span the whole plot
        // height.
        return mobjFrame.ValueToPixel(mrecInput.mobjOverlay->MarkerValue(arecMarker)).x();
    }

    // ---- text tools ----

    void DrawTextTool(int aintIndex, const TKVLDataObjectDictionary& aobjComponent)
    {
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        // Visible defaults to true, so a text tool without the key is drawn.
        if (lobjProperties == nullptr || !lobjProperties->ReadAsBoolean(QStringLiteral("Visible"), true))
            return;
        const auto& p = *lobjProperties;
        QString lstrText = Localised(p.ReadAsString(QStringLiteral("Text")));
        // An empty text becomes a single space so the tool still gets a box one line high.
        if (lstrText.isEmpty())
            lstrText = QStringLiteral(" ");
        const QStringList larrLines = SplitLines(lstrText);
        const TPointFArray larrPosition =
            TKVLPointFHelper::XYArrayFromString(p.ReadAsString(QStringLiteral("Position")));
        if (larrPosition.isEmpty())
            return; // placed nowhere yet
        // Only the first stored point is used as the anchor.
        const QPointF lrecAnchor = mobjFrame.ValueToPixel(larrPosition.front());

        // Texts are sized for the whole view box and grow as the chart zooms in.
        TChartTextBoxStyle lrecStyle;
        lrecStyle.mclrFont =
            QColor::fromRgba(TKVLColorHelper::FromWebColor(p.ReadAsString(QStringLiteral("FontColor"))));
        // The size is divided by the zoom factor: with FontSize 11 and a factor of 0.5 the text is
        // drawn at 22 pixels.
        const double ldblSize = p.ReadAsFloat(QStringLiteral("FontSize"), 11.0) / mdblZoom;
        lrecStyle.mfntFont = mrecInput.mfntLabel;
        // Clamped to 4000 before rounding and to at least 1 after, so an extreme factor can give
        // neither a zero nor an enormous pixel size.
        lrecStyle.mfntFont.setPixelSize(
            std::max(1, static_cast<int>(std::lround(std::min(ldblSize, 4000.0)))));
        // The label font may be bold; the stored FontStyle alone decides the text tool's styles.
        lrecStyle.mfntFont.setBold(false);
        ApplyFontStyles(lrecStyle.mfntFont, TextToFontStyles(p.ReadAsString(QStringLiteral("FontStyle"))));
        const THorzAlign lenmHorz =
            TextToHorzAlign(p.ReadAsString(QStringLiteral("HorzAlign"), QStringLiteral("Left")));
        const TVertAlign lenmVert =
            TextToVertAlign(p.ReadAsString(QStringLiteral("VertAlign"), QStringLiteral("Top")));
        // The two enums are converted together, then split by mask into the style's horizontal and
        // vertical parts.
        const Qt::Alignment lenmAlign = ToQtAlignment(lenmHorz, lenmVert);
        lrecStyle.menmHorz = lenmAlign & Qt::AlignHorizontal_Mask;
        lrecStyle.menmVert = lenmAlign & Qt::AlignVertical_Mask;
        // FrameVisible defaults to true; the frame width is divided by the zoom as well, so it
        // scales with the text.
        if (p.ReadAsBoolean(QStringLiteral("FrameVisible"), true)) {
            lrecStyle.mobjFrame = QPen(
                QColor::fromRgba(TKVLColorHelper::FromWebColor(p.ReadAsString(QStringLiteral("FrameColor")))),
                LineWidthToPixels(p.ReadAsString(QStringLiteral("FrameWidth"))) / mdblZoom,
                LineTypeToPenStyle(p.ReadAsString(QStringLiteral("FrameType"), QStringLiteral("Solid"))));
        }
        lrecStyle.mclrBack =
            QColor::fromRgba(TKVLColorHelper::FromWebColor(p.ReadAsString(QStringLiteral("BackColor"))));
        // Transparent defaults to true, which clears the back colour's alpha whatever colour is
        // stored.
        if (p.ReadAsBoolean(QStringLiteral("Transparent"), true))
            lrecStyle.mclrBack.setAlpha(0);
        const QFontMetricsF lobjMetrics(lrecStyle.mfntFont);
        // Padding follows the font size: a third of a "W" sideways and a tenth of the line height
        // above and below.
        const double ldblPadX = lobjMetrics.horizontalAdvance(QStringLiteral("W")) / 3;
        const double ldblPadY = lobjMetrics.height() / 10;
        lrecStyle.mrecPadding = QMarginsF(ldblPadX, ldblPadY, ldblPadX, ldblPadY);

        // The box hangs below its anchor, on the side the alignment names.
        const QSizeF lrecBlock = MeasureChartText(lrecStyle.mfntFont, larrLines);
        const double ldblWidth = ldblPadX + lrecBlock.width() + ldblPadX;
        const double ldblHeight = ldblPadY + lrecBlock.height() + ldblPadY;
        // Example: anchor x 100, block width 60, padding 4 gives width 68; Left keeps 100, Right
        // gives 32, Center gives 100 - 30 - 4 = 66 so the text centres on the anchor; the top is
        // always the anchor's y.
        double ldblLeft = lrecAnchor.x();
        if (lenmHorz == THorzAlign::Right)
            ldblLeft -= ldblWidth;
        else if (lenmHorz == THorzAlign::Center)
            ldblLeft -= lrecBlock.width() / 2 + ldblPadX;
        const QRectF lrecBox(ldblLeft, lrecAnchor.y(), ldblWidth, ldblHeight);
        // An obstacle only: later labels avoid it, but the text tool itself is not moved away from
        // curves or other boxes.
        mobjLayout.AddObstacle(lrecBox);
        Record(aintIndex, larrLines, lrecBox, TCurveLabelKind::TextTool);
        DrawChartTextBox(mobjPainter, lrecBox, lrecStyle, larrLines);
    }

    // ---- the legend ----

    void DrawLegend(const TKVLDataObjectArray& aarrComponents)
    {
        const std::vector<TChartLegendEntry> larrEntries = ChartLegendEntries(
            aarrComponents, *mrecInput.mobjUserOptions, mrecInput.mobjLang, mrecInput.mobjOverlay);
        if (larrEntries.empty())
            return;
        const QSizeF lrecSize = ChartLegendSize(mrecInput.mfntLabel, larrEntries, MaxLabelWidth());
        // A corner of the plot, or the middle of a side, whichever hides the fewest curves.
        const double m = 6.0;
        const QRectF& a = mrecArea;
        const double w = lrecSize.width();
        // Only the height is capped here, to the plot height less both margins; the width was
        // already limited through MaxLabelWidth.
        const double h = std::min(lrecSize.height(), a.height() - 2 * m);
        std::vector<QRectF> larrPlaces;
        // Nine candidates, three rows (top, bottom, middle) by three columns (right, left,
        // centre), handed to LeastCovered in that order.
        for (const double y : {a.top() + m, a.bottom() - m - h, a.center().y() - h / 2})
            for (const double x : {a.right() - m - w, a.left() + m, a.center().x() - w / 2})
                larrPlaces.emplace_back(x, y, w, h);
        // No legend is drawn when the layout offers no place.
        const std::optional<QRectF> lrecBox = mobjLayout.LeastCovered(larrPlaces);
        if (!lrecBox)
            return;
        mobjLayout.AddObstacle(*lrecBox);
        QStringList larrTexts;
        for (const TChartLegendEntry& lrecEntry : larrEntries)
            larrTexts << lrecEntry.mstrText;
        // Index -1, because the legend belongs to no single item.
        Record(-1, larrTexts, *lrecBox, TCurveLabelKind::Legend);
        DrawChartLegend(mobjPainter, *lrecBox, mrecInput.mfntLabel, larrEntries);
    }

    // ---- curve labels ----

    // The first point of a series inside the plot, else where it first crosses the plot's top edge,
    // else its left edge, else its first point; nothing when no part of it shows.
    std::optional<QPointF> SeriesAnchor(const TChartSeries& aobjSeries) const
    {
        const QList<QPointF>& larrPoints = aobjSeries.Points();
        if (larrPoints.isEmpty())
            return std::nullopt;
        // The mutable buffer is reused between calls, so this const method converts points without
        // allocating each time.
        marrPixels.resize(larrPoints.size());
        bool lblnShows = false;
        for (qsizetype i = 0; i < larrPoints.size(); ++i) {
            marrPixels[i] = mobjFrame.UnitsToPixel(larrPoints.at(i));
            // A vertex inside counts; failing that, the next loop accepts any segment that crosses
            // the plot although both its ends lie outside.
            lblnShows = lblnShows || mrecArea.contains(marrPixels[i]);
        }
        for (qsizetype i = 0; !lblnShows && i + 1 < larrPoints.size(); ++i)
            lblnShows = SegmentMeetsArea(marrPixels[i], marrPixels[i + 1]);
        if (!lblnShows)
            return std::nullopt;
        const QPointF& lrecFirst = marrPixels.front();
        // A half-open test, so a first point lying exactly on the right or bottom edge is not
        // taken as inside.
        if (lrecFirst.x() >= mrecArea.left() && lrecFirst.x() < mrecArea.right() &&
            lrecFirst.y() >= mrecArea.top() && lrecFirst.y() < mrecArea.bottom())
            return lrecFirst;
        const QPointF lrecTopLeft = mrecArea.topLeft();
        // All segments are tried against the top edge before any is tried against the left edge.
        for (const QPointF& lrecEdgeEnd : {mrecArea.topRight(), mrecArea.bottomLeft()}) {
            for (std::size_t i = 0; i + 1 < marrPixels.size(); ++i) {
                QPointF lrecCross;
                if (SegmentCrossing(marrPixels[i], marrPixels[i + 1], lrecTopLeft, lrecEdgeEnd, lrecCross))
                    return lrecCross;
            }
        }
        // The curve shows but crosses neither edge, so the first point is used even though it lies
        // outside the plot.
        return lrecFirst;
    }

    bool SegmentMeetsArea(QPointF arecA, QPointF arecB) const { return ClipSegment(arecA, arecB, mrecArea); }

    // The anchor of the first curve part whose group shows: its last series' candidate.
    std::optional<TAnchor> CurveAnchor(const TKVLDataObjectDictionary& aobjComponent) const
    {
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        const TKVLDataObjectItem* lobjCurvesItem =
            lobjProperties ? lobjProperties->GetValue(QStringLiteral("Curves")) : nullptr;
        const TKVLDataObjectDictionary* lobjCurves =
            lobjCurvesItem ? lobjCurvesItem->AsDictionary() : nullptr;
        if (lobjCurves == nullptr)
            return std::nullopt;
        for (int k = 0; k < lobjCurves->GetCount(); ++k) {
            const auto* lobjGroup =
                static_cast<const TChartSeriesGroup*>(lobjCurves->GetValueFromIndex(k)->ObjectReference());
            if (lobjGroup == nullptr || lobjGroup->Count() == 0 || !lobjGroup->Visible())
                continue;
            TAnchor lrecAnchor;
            for (qsizetype s = 0; s < lobjGroup->Count(); ++s) {
                const TChartSeries& lobjSeries = *lobjGroup->Series(s);
                if (!lobjSeries.Active())
                    continue;
                // Each active series overwrites the anchor, so the last one that has an anchor
                // wins.
                if (const std::optional<QPointF> lrecPos = SeriesAnchor(lobjSeries))
                    lrecAnchor.mrecPos = *lrecPos;
            }
            // The position stays (0, 0) when no series gave one; any anchor with a zero x or y is
            // treated as none and the next group is tried.
            if (lrecAnchor.mrecPos.x() != 0.0 && lrecAnchor.mrecPos.y() != 0.0) {
                // The colour comes from the group's last series, whether it is active or not.
                lrecAnchor.mclrColor = lobjGroup->Series(lobjGroup->Count() - 1)->Color();
                return lrecAnchor;
            }
        }
        return std::nullopt;
    }

    // The top-left the user chose for the item's label (being dragged, or stored), in pixels.
    std::optional<QPointF> UserPlaced(int aintIndex, const TKVLDataObjectDictionary& aobjComponent) const
    {
        // The dragged item uses the drag top-left as given, without the unit-to-pixel conversion a
        // stored position gets.
        if (aintIndex == mrecInput.mintDragIndex)
            return mrecInput.mrecDragTopLeft;
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        if (lobjProperties == nullptr || !lobjProperties->Exists(QString::fromLatin1(cstrLabelPositionKey)))
            return std::nullopt;
        const TPointFArray larrPosition = TKVLPointFHelper::XYArrayFromString(
            lobjProperties->ReadAsString(QString::fromLatin1(cstrLabelPositionKey)));
        // Both coordinates must be positive; the negated tests also reject NaN, and any rejected
        // value falls back to automatic placement.
        if (larrPosition.isEmpty() || !(larrPosition.front().x() > 0.0) || !(larrPosition.front().y() > 0.0))
            return std::nullopt;
        return mobjFrame.ValueToPixel(larrPosition.front());
    }

    void DrawCurveLabel(int aintIndex, const TKVLDataObjectDictionary& aobjComponent)
    {
        const std::optional<TAnchor> lrecAnchor = CurveAnchor(aobjComponent);
        if (!lrecAnchor)
            return;
        // Example: a number line, one caption line and a two-line description give four lines, of
        // which the first two are shown; at least one line is always kept.
        const QStringList larrAll = CurveLabelLines(aintIndex, aobjComponent, mrecInput.mobjLang);
        // The chart shows number, title and caption; the description is the tooltip's, so that labels
        // stay small enough to find room between the curves.
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        const QString lstrDescription =
            lobjProperties ? Localised(lobjProperties->ReadAsString(QStringLiteral("Description")))
                           : QString();
        const qsizetype lintDescription = lstrDescription.isEmpty() ? 0 : SplitLines(lstrDescription).size();
        const QStringList larrShown =
            larrAll.mid(0, std::max<qsizetype>(1, larrAll.size() - lintDescription));
        TChartTextBoxStyle lrecStyle;
        lrecStyle.mfntFont = mrecInput.mfntLabel;
        // Every box is measured bold, so that selecting an item never moves the other labels.
        lrecStyle.mfntFont.setBold(true);
        // Lines are fitted to the width and height limits before measuring, so the box is sized
        // for what is drawn.
        const QStringList larrLines =
            FitChartTextLines(lrecStyle.mfntFont, larrShown, MaxLabelWidth(), MaxLabelHeight());
        const QSizeF lrecBlock = MeasureChartText(lrecStyle.mfntFont, larrLines);
        // The width is capped again in case a fitted line still measures wider than the limit.
        const QSizeF lrecSize(crecLabelPadding.left() + std::min(lrecBlock.width(), MaxLabelWidth()) +
                                  crecLabelPadding.right(),
                              crecLabelPadding.top() + lrecBlock.height() + crecLabelPadding.bottom());
        TLabelRequest lrecRequest;
        lrecRequest.mrecAnchor = lrecAnchor->mrecPos;
        lrecRequest.mrecSize = lrecSize;
        lrecRequest.mintOwner = aintIndex;
        // A set top-left makes the layout use that position instead of searching for one.
        lrecRequest.mrecFixed = UserPlaced(aintIndex, aobjComponent);
        const TLabelPlacement lrecPlaced = mobjLayout.Place(lrecRequest);

        const bool lblnSelected = aintIndex == mrecInput.mintSelected;
        // Measuring was done in bold; only now does the font lose bold for unselected items, so
        // box sizes do not change with selection.
        lrecStyle.mfntFont.setBold(lblnSelected);
        lrecStyle.mclrBack = cclrLabelBack;
        // A selected item's frame is drawn wider, in the colour of its curve.
        lrecStyle.mobjFrame = QPen(lrecAnchor->mclrColor, lblnSelected ? 1.5 : 0.8);
        lrecStyle.mrecPadding = crecLabelPadding;
        // All lines, description included, are passed as the full text so the record can carry
        // what the box leaves out.
        Record(aintIndex, larrLines, lrecPlaced.mrecBox, TCurveLabelKind::Curve,
               larrAll.join(QLatin1Char('\n')));
        // The leader is drawn before the opaque box, so the box covers any part of the line under
        // it.
        if (lrecPlaced.mblnLeader)
            DrawLeader(lrecPlaced.mrecLeader, lrecAnchor->mclrColor);
        DrawChartTextBox(mobjPainter, lrecPlaced.mrecBox, lrecStyle, larrLines);
    }

    void DrawLeader(const QLineF& arecLeader, const QColor& aclrColor)
    {
        // Its own save and restore, because it changes pen, brush and antialiasing, which the text
        // box drawn next must not inherit.
        mobjPainter.save();
        mobjPainter.setRenderHint(QPainter::Antialiasing, true);
        mobjPainter.setPen(QPen(aclrColor, 1.0, Qt::DashLine));
        mobjPainter.drawLine(arecLeader);
        mobjPainter.setPen(Qt::NoPen);
        mobjPainter.setBrush(aclrColor);
        // A filled dot of radius 2 marks the leader's first point.
        mobjPainter.drawEllipse(arecLeader.p1(), 2.0, 2.0);
        mobjPainter.restore();
    }

    // ---- fault-current marks ----

    void DrawFaultMarkLabels()
    {
        if (mrecInput.mobjOverlay == nullptr)
            return;
        TChartTextBoxStyle lrecStyle;
        lrecStyle.mfntFont = mrecInput.mfntLabel;
        // Two pixels smaller than the label font, never below 8: 12 becomes 10, 9 becomes 8.
        lrecStyle.mfntFont.setPixelSize(std::max(8, QFontInfo(mrecInput.mfntLabel).pixelSize() - 2));
        lrecStyle.mclrBack = cclrLabelBack;
        lrecStyle.mrecPadding = crecLabelPadding;
        for (const TFaultCurrentMarker& lrecMarker : mrecInput.mobjOverlay->Markers()) {
            const double ldblX = MarkerPixelX(lrecMarker);
            // Markers outside the plot's horizontal span get no label, though their lines were
            // still recorded as curves.
            if (ldblX < mrecArea.left() || ldblX > mrecArea.right())
                continue;
            const QStringList larrLines{FaultMarkerText(mrecInput.mobjLang, lrecMarker)};
            const QSizeF lrecBlock = MeasureChartText(lrecStyle.mfntFont, larrLines);
            TLabelRequest lrecRequest;
            // The maximum's label at the foot of its line, where the curves it cuts end; the minimum's
            // at the top.
            lrecRequest.mrecAnchor =
                QPointF(ldblX, lrecMarker.mblnMaximum ? mrecArea.bottom() : mrecArea.top());
            lrecRequest.mrecSize =
                QSizeF(crecLabelPadding.left() + lrecBlock.width() + crecLabelPadding.right(),
                       crecLabelPadding.top() + lrecBlock.height() + crecLabelPadding.bottom());
            lrecRequest.mintOwner = lrecMarker.mintItem;
            const TLabelPlacement lrecPlaced = mobjLayout.Place(lrecRequest);
            // Text is a darker shade of the marker colour, and the frame is dashed like the marker
            // line.
            lrecStyle.mclrFont = lrecMarker.mclrColor.darker(130);
            lrecStyle.mobjFrame = QPen(lrecMarker.mclrColor, 0.8, Qt::DashLine);
            Record(lrecMarker.mintItem, larrLines, lrecPlaced.mrecBox, TCurveLabelKind::FaultMark);
            if (lrecPlaced.mblnLeader)
                DrawLeader(lrecPlaced.mrecLeader, lrecMarker.mclrColor);
            DrawChartTextBox(mobjPainter, lrecPlaced.mrecBox, lrecStyle, larrLines);
        }
    }

    QPainter& mobjPainter;
    const TChartFrame& mobjFrame;
    const TChartLabelInput& mrecInput;
    TRectAreaMap& mobjMap;
    std::vector<TCurveLabel>& marrLabels;
    // The plot rectangle in pixels, fixed for the pass.
    const QRectF mrecArea;
    // Holds the recorded curves and obstacles and places every requested label against them.
    TLabelLayout mobjLayout;
    // Divides text-tool font sizes and frame widths.
    const double mdblZoom;
    mutable std::vector<QPointF> marrPixels; // one series in pixels, reused
};
} // namespace

namespace {

// The helpers of the label texts, shared with the drawing outputs through CurveLabelLines.
const TKVLDataObjectDictionary* LabelSection(const TKVLDataObjectDictionary& aobjComponent,
                                             const char* astrKey)
{
    // The same lookup as TLabelPass::Section, for the free functions below.
    const TKVLDataObjectItem* lobjItem = aobjComponent.GetValue(QString::fromLatin1(astrKey));
    return lobjItem ? lobjItem->AsDictionary() : nullptr;
}

QString LocalisedLabelText(const TKVLFmxLang* aobjLang, const QString& astrText)
{
    return aobjLang ? aobjLang->LocaleText(astrText) : astrText;
}

// Voltages are read as integers. Example: number "3", phases "3", capacity 500 and 400 V / 230 V
// give "3. <phase label> 500kVA 400V/230V"; 'g' with 15 digits prints 500.0 as "500" and 0.5 as
// "0.5".
QString TransformerLabelLine(const QString& astrNumber, const TKVLDataObjectDictionary& aobjData,
                             const TKVLDataObjectDictionary& aobjProperties, const TKVLFmxLang* aobjLang)
{
    const QString lstrVoltages = QStringLiteral("%1V/%2V")
                                     .arg(aobjProperties.ReadAsInteger(QStringLiteral("PrimaryVoltage")))
                                     .arg(aobjProperties.ReadAsInteger(QStringLiteral("SecondaryVoltage")));
    const QString lstrPhases = aobjProperties.ReadAsString(QStringLiteral("NumberOfPhases"));
    const QString lstrCapacity = aobjProperties.ReadAsString(QStringLiteral("TransformerCapacity"));
    if (!lstrPhases.isEmpty() && !lstrCapacity.isEmpty()) {
        const QString lstrPhaseName =
            aobjLang ? aobjLang->LabelText(QStringLiteral("Report\\Label\\NumberOfPhases\\") + lstrPhases,
                                           QStringLiteral("\\"))
                     : lstrPhases;
        return QStringLiteral("%1. %2 %3kVA %4")
            .arg(astrNumber, lstrPhaseName,
                 QString::number(aobjProperties.ReadAsFloat(QStringLiteral("TransformerCapacity")), 'g', 15),
                 lstrVoltages);
    }
    // Without phases and capacity the line falls back to the localised model name.
    return QStringLiteral("%1. %2 %3")
        .arg(astrNumber, LocalisedLabelText(aobjLang, aobjData.ReadAsString(QStringLiteral("ModelName"))),
             lstrVoltages);
}

} // namespace

QStringList CurveLabelLines(int aintIndex, const TKVLDataObjectDictionary& aobjComponent,
                            const TKVLFmxLang* aobjLang)
{
    // A missing section is replaced by this empty dictionary, so the reads below never go through
    // a null pointer.
    static const TKVLDataObjectDictionary cobjEmpty;
    const TKVLDataObjectDictionary* lobjData = LabelSection(aobjComponent, "Data");
    const TKVLDataObjectDictionary* lobjProperties = LabelSection(aobjComponent, "Properties");
    const TKVLDataObjectDictionary& d = lobjData ? *lobjData : cobjEmpty;
    const TKVLDataObjectDictionary& p = lobjProperties ? *lobjProperties : cobjEmpty;
    const QString lstrCategory = d.ReadAsString(QStringLiteral("Category"));
    // Numbering is one-based: index 0 shows as "1.".
    const QString lstrNumber = QString::number(aintIndex + 1);
    QStringList larrLines;
    // TOOLS items get their caption on the number line, unsplit; every category gets the
    // description lines at the end.
    if (lstrCategory == u"TOOLS") {
        larrLines << QStringLiteral("%1. %2").arg(
            lstrNumber, LocalisedLabelText(aobjLang, p.ReadAsString(QStringLiteral("Caption"))));
    } else {
        if (lstrCategory == u"T") {
            larrLines << TransformerLabelLine(lstrNumber, d, p, aobjLang);
        } else {
            // The model type is localised; when it comes out empty the unlocalised ModelNo is used
            // instead.
            QString lstrModel = LocalisedLabelText(aobjLang, d.ReadAsString(QStringLiteral("ModelType")));
            if (lstrModel.isEmpty())
                lstrModel = d.ReadAsString(QStringLiteral("ModelNo"));
            larrLines << QStringLiteral("%1. %2").arg(lstrNumber, lstrModel);
        }
        const QString lstrCaption = LocalisedLabelText(aobjLang, p.ReadAsString(QStringLiteral("Caption")));
        if (!lstrCaption.isEmpty())
            larrLines << lstrCaption.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    }
    const QString lstrDescription =
        LocalisedLabelText(aobjLang, p.ReadAsString(QStringLiteral("Description")));
    if (!lstrDescription.isEmpty())
        larrLines << lstrDescription.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    return larrLines;
}

// The ratio of decades in the frame's left range to decades in view box S. Example: left 1 to 1000
// (3 decades) against S 0.01 to 1000 (5 decades) gives 0.6.
double ChartZoomFactor(const TChartFrame& aobjFrame, const TChartRange& arecViewBoxA,
                       const TChartRange& arecViewBoxS)
{
    const TChartRange& lrecLeft = aobjFrame.LeftRange();
    // Falls back to 1 when the A span is not positive or either range is invalid; the A view box
    // is checked but not otherwise used.
    if (!(arecViewBoxA.mdblMax - arecViewBoxA.mdblMin > 0.0) || !arecViewBoxS.IsValid() ||
        !lrecLeft.IsValid())
        return 1.0;
    const double ldblFactor = (std::log10(lrecLeft.mdblMax) - std::log10(lrecLeft.mdblMin)) /
                              (std::log10(arecViewBoxS.mdblMax) - std::log10(arecViewBoxS.mdblMin));
    // A non-finite or non-positive ratio also gives 1, so callers can always divide by it.
    return std::isfinite(ldblFactor) && ldblFactor > 0.0 ? ldblFactor : 1.0;
}

// Returns an empty string on success, otherwise the error's message; the labels and grid then hold
// what was recorded before the error.
QString DrawChartLabels(QPainter& aobjPainter, const TChartFrame& aobjFrame,
                        const TChartLabelInput& arecInput, TRectAreaMap& aobjMap,
                        std::vector<TCurveLabel>& aarrLabels)
{
    try {
        TLabelPass(aobjPainter, aobjFrame, arecInput, aobjMap, aarrLabels).Run();
    } catch (const TKVLError& aobjError) {
        return aobjError.Message();
    }
    return QString();
}
