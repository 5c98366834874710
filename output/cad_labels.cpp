/*
 * Lays out what a scale sheet carries besides the curves: label texts and legend rows taken from
 * the chart's label lines, label and legend boxes, and the title block's place. TCadSheetLayout
 * holds two occupancy maps over the drawing rectangle, one of reserved boxes and one of curve
 * cells. Only what is already in them is avoided, so callers reserve marks and text tools and note
 * curves before they ask for places. TitleBlockPlace works apart from the maps, in paper
 * millimetres with Y down.
 */
#include "output/cad_labels.h"

#include "diagram/chart_labels.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "output/cad_items.h"
#include "output/title_block_layout.h"

#include <algorithm>
#include <cmath>

QStringList CadLabelLines(int aintIndex, const TKVLDataObjectDictionary& aobjComponent,
                          const TKVLFmxLang& aobjLang)
{
    const QStringList arrAll = CurveLabelLines(aintIndex, aobjComponent, &aobjLang);
    // Only the first of the chart's label lines is kept; an empty or blank one means the item gets
    // no label at all.
    if (arrAll.isEmpty() || arrAll.front().trimmed().isEmpty())
        return {};
    QStringList arrLines{arrAll.front()};
    const TKVLDataObjectDictionary* objData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    const TKVLDataObjectDictionary* objProperties = aobjComponent.GetDictionary(QStringLiteral("Properties"));
    // Drawing tools already name their caption on the first line.
    if (objData && objProperties && objData->ReadAsString(QStringLiteral("Category")) != u"TOOLS") {
        const QString strCaption =
            aobjLang.LocaleText(objProperties->ReadAsString(QStringLiteral("Caption"))).simplified();
        if (!strCaption.isEmpty())
            arrLines.append(strCaption);
    }
    return arrLines;
}

TAreaRectF CurveBounds(const TPointFArray& aarrPoints)
{
    if (aarrPoints.isEmpty())
        return {};
    double dblLeft = aarrPoints.front().x(), dblRight = dblLeft;
    double dblTop = aarrPoints.front().y(), dblBottom = dblTop;
    for (const QPointF& recPoint : aarrPoints) {
        dblLeft = std::min(dblLeft, recPoint.x());
        dblRight = std::max(dblRight, recPoint.x());
        dblTop = std::max(dblTop, recPoint.y());
        dblBottom = std::min(dblBottom, recPoint.y());
    }
    // Y grows upwards, so Top takes the largest y: points (1,5) and (3,2) give Left 1, Top 5,
    // Right 3, Bottom 2.
    return {float(dblLeft), float(dblTop), float(dblRight), float(dblBottom)};
}

std::vector<TCadLegendEntry> CadLegendEntries(const TKVLDataObjectArray& aarrComponents,
                                              const TKVLFmxLang& aobjLang,
                                              const TKVLDataObject* aobjUserOptions,
                                              const std::vector<bool>& aarrDrawn)
{
    std::vector<TCadLegendEntry> arrEntries;
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        // Items past the end of aarrDrawn or not marked drawn are left out, so the legend lists
        // only what the caller drew.
        if (std::size_t(i) >= aarrDrawn.size() || !aarrDrawn[std::size_t(i)])
            continue;
        const TKVLDataObjectDictionary* objComponent = aarrComponents.GetValue(i)->AsDictionary();
        if (!objComponent)
            continue;
        const QStringList arrLines = CurveLabelLines(i, *objComponent, &aobjLang);
        arrEntries.push_back({i, ItemColor(*objComponent, aobjUserOptions),
                              arrLines.isEmpty() ? QString::number(i + 1) : arrLines.front()});
    }
    return arrEntries;
}

namespace {

TAreaRectF AreaOf(const TChartRect& arecRect)
{
    return {float(arecRect.Left), float(arecRect.Top), float(arecRect.Right), float(arecRect.Bottom)};
}

} // namespace

TCadSheetLayout::TCadSheetLayout(const TChartRect& arecDrawing) : mrecDrawing(arecDrawing)
{
    mobjTaken.ResetMap(AreaOf(arecDrawing), cintCadMapCells, cintCadMapCells);
    mobjCurves.ResetMap(AreaOf(arecDrawing), cintCadMapCells, cintCadMapCells);
}

void TCadSheetLayout::Reserve(const TAreaRectF& arecBox)
{
    mobjTaken.SetMap(*mobjTaken.CreateAreaMapItem(arecBox), 1);
}

void TCadSheetLayout::AddCurve(const TPointFArray& aarrPoints)
{
    // Every cell a segment passes through, sampled at half a cell.
    const QPointF recCell = mobjCurves.Decade();
    // Half the smaller cell side keeps two samples of a segment from skipping a cell; the floor of
    // 1e-6 keeps the division finite. With cells 2 by 1.5 the step is 0.75, so a segment 3 long
    // gets 4 steps and 5 samples.
    const double dblStep = std::max(1e-6, std::min(recCell.x(), recCell.y()) / 2.0);
    for (qsizetype k = 1; k < aarrPoints.size(); ++k) {
        const QPointF recFrom = aarrPoints.at(k - 1);
        const QPointF recTo = aarrPoints.at(k);
        const double dblLength = std::hypot(recTo.x() - recFrom.x(), recTo.y() - recFrom.y());
        // At most 10000 steps per segment; a zero-length segment gives 0 steps and one sample at
        // its start.
        const int intSteps = std::min(10000, int(std::ceil(dblLength / dblStep)));
        for (int s = 0; s <= intSteps; ++s) {
            const QPointF recAt =
                intSteps == 0 ? recFrom : recFrom + (recTo - recFrom) * (double(s) / intSteps);
            // A box of a little height, so that the map reads it in its own Y-up orientation.
            const TAreaRectF recDot{float(recAt.x()), float(recAt.y() + 1e-3), float(recAt.x()),
                                    float(recAt.y() - 1e-3)};
            mobjCurves.SetMap(*mobjCurves.CreateAreaMapItem(recDot), 1);
        }
    }
}

TCadLabelPlace TCadSheetLayout::PlaceLabel(const QPointF& arecAnchor, const QSizeF& arecSize, double adblGap)
{
    // The box is asked for to the right of the anchor with its top level with the anchor, so it
    // hangs down from there.
    double dblLeft = arecAnchor.x() + adblGap;
    double dblTop = arecAnchor.y();
    const double dblWidth = arecSize.width();
    const double dblHeight = arecSize.height();
    // Back inside R: from the left, the top, the right, then the bottom.
    if (dblLeft < mrecDrawing.Left)
        dblLeft = mrecDrawing.Left;
    if (dblTop > mrecDrawing.Top)
        dblTop = mrecDrawing.Top;
    // The clamps run in this order, so a box wider than R ends flush with R's right edge and one
    // taller than R flush with its bottom.
    if (dblLeft + dblWidth > mrecDrawing.Right)
        dblLeft = mrecDrawing.Right - dblWidth;
    if (dblTop - dblHeight < mrecDrawing.Bottom)
        dblTop = mrecDrawing.Bottom + dblHeight;
    const TAreaRectF recAsked{float(dblLeft), float(dblTop), float(dblLeft + dblWidth),
                              float(dblTop - dblHeight)};
    const std::unique_ptr<TRectAreaMapItem> objAsked = mobjTaken.CreateAreaMapItem(recAsked);
    std::unique_ptr<TRectAreaMapItem> objFound;
    TCadLabelPlace objPlace{recAsked, false};
    // When FindMap reports a place, that place's box is used; the label counts as moved only when
    // its map cells differ from the asked ones, so a shift within the same cells draws no leader.
    if (mobjTaken.FindMap(*objAsked, objFound, true)) {
        objPlace.mrecBox = objFound->ItemRectF();
        objPlace.mblnMoved = !(objFound->MapRect() == objAsked->MapRect());
    }
    // The chosen box is reserved even when FindMap reports nothing, so later labels avoid it.
    mobjTaken.SetMap(objFound ? *objFound : *objAsked, 1);
    return objPlace;
}

TAreaRectF TCadSheetLayout::PlaceLegend(const QSizeF& arecSize, double adblInset)
{
    const double dblLeft = mrecDrawing.Left + adblInset;
    const double dblRight = mrecDrawing.Right - adblInset - arecSize.width();
    const double dblTop = mrecDrawing.Top - adblInset;
    const double dblBottom = mrecDrawing.Bottom + adblInset + arecSize.height();
    const QPointF arrCorners[] = {
        {dblRight, dblTop}, {dblLeft, dblBottom}, {dblLeft, dblTop}, {dblRight, dblBottom}};
    TAreaRectF recBest;
    int intBest = -1;
    for (const QPointF& recCorner : arrCorners) {
        const TAreaRectF recBox{float(recCorner.x()), float(recCorner.y()),
                                float(recCorner.x() + arecSize.width()),
                                float(recCorner.y() - arecSize.height())};
        // Reserved cells weigh four times a curve cell, so the legend rather lies over curves than
        // over labels, marks or text.
        const int intCovered = mobjCurves.SumMap(*mobjCurves.CreateAreaMapItem(recBox)) +
                               4 * mobjTaken.SumMap(*mobjTaken.CreateAreaMapItem(recBox));
        // The strict comparison keeps the earlier corner on a tie, so on an empty sheet the legend
        // goes top right.
        if (intBest < 0 || intCovered < intBest) {
            intBest = intCovered;
            recBest = recBox;
        }
    }
    Reserve(recBest);
    return recBest;
}

QRectF TitleBlockPlace(const QRectF& arecSheet, const QRectF& arecPlot, int aintEntries, int& aintColumns)
{
    constexpr double cdblCellWidth = 45.0;
    constexpr double cdblRow = 7.0;
    constexpr double cdblGap = 2.0;
    // Below the drawing, in the fewest columns (at most four) whose rows fit the band's height.
    const double dblBelow = arecSheet.bottom() - arecPlot.bottom() - cdblGap;
    // Columns of 45 mm that fit the sheet width, clamped to 1..4: a 297 mm sheet gives 6, so 4.
    const int intMaxColumns = std::clamp(int(arecSheet.width() / cdblCellWidth), 1, 4);
    // The count starts at two and the first count whose rows fit the band below wins; each row is
    // 7 mm, so 3 rows need 21 mm of band.
    for (int intColumns = 2; intColumns <= intMaxColumns; ++intColumns) {
        const double dblHeight = TitleBlockRows(aintEntries, intColumns) * cdblRow;
        if (dblHeight > dblBelow)
            continue;
        aintColumns = intColumns;
        const double dblWidth = intColumns * cdblCellWidth;
        return QRectF(arecSheet.right() - dblWidth, arecSheet.bottom() - dblHeight, dblWidth, dblHeight);
    }
    // Right of the drawing, one column.
    const double dblRightWidth = arecSheet.right() - arecPlot.right() - cdblGap;
    const double dblRightHeight = TitleBlockRows(aintEntries, 1) * cdblRow;
    // The right-hand column needs at least 35 mm of width and rows that fit the sheet's height; it
    // is at most 60 mm wide.
    if (dblRightWidth >= 35.0 && arecSheet.height() >= dblRightHeight) {
        aintColumns = 1;
        const double dblWidth = std::min(dblRightWidth, 60.0);
        return QRectF(arecSheet.right() - dblWidth, arecSheet.bottom() - dblRightHeight, dblWidth,
                      dblRightHeight);
    }
    // No free band: the corner of the sheet, over the drawing.
    aintColumns = 2;
    const double dblHeight = TitleBlockRows(aintEntries, 2) * cdblRow;
    return QRectF(arecSheet.right() - 2 * cdblCellWidth, arecSheet.bottom() - dblHeight, 2 * cdblCellWidth,
                  dblHeight);
}
