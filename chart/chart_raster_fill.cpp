// The raster's polygon fill: every accuracy band of a chart filled row by row together, each
// row's crossings sorted once, coverage kept to whole pixel centres.

#include "chart/chart_raster.h"

#include "chart/chart_raster_pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

// One polygon being filled row by row: its edges, sorted by their top, and
// those that cross the current row, kept in x order.
class TChartRaster::TPolygonScan
{
public:
    // False when nothing of the polygon lies inside the clip.
    bool Prepare(const TChartRaster& aobjRaster, const QPointF* aarrPoints, std::size_t aintCount,
                 const QColor& aclrColor)
    {
        mobjInk = TChartInk(aclrColor);
        const QRect& lrecClip = aobjRaster.mrecClip;
        if (aintCount < 3 || mobjInk.Invisible() || lrecClip.isEmpty())
            return false;
        // A point that is not a number has no place in the outline: the polygon closes over the others.
        std::vector<QPointF> larrMapped;
        larrMapped.reserve(aintCount);
        for (std::size_t i = 0; i < aintCount; ++i)
            if (const QPointF lrecPoint = aobjRaster.Map(aarrPoints[i]); IsFinite(lrecPoint))
                larrMapped.push_back(lrecPoint);
        if (larrMapped.size() < 3)
            return false;
        marrEdges.clear();
        marrEdges.reserve(larrMapped.size());
        double ldblTop = INFINITY, ldblBottom = -INFINITY;
        QPointF lrecPrev = larrMapped.back();
        for (const QPointF& lrecCur : larrMapped) {
            if (lrecCur.y() != lrecPrev.y()) {
                const bool lblnDown = lrecPrev.y() < lrecCur.y();
                const QPointF& lrecA = lblnDown ? lrecPrev : lrecCur;
                const QPointF& lrecB = lblnDown ? lrecCur : lrecPrev;
                marrEdges.push_back(
                    {lrecA.y(), lrecB.y(), lrecA.x(), (lrecB.x() - lrecA.x()) / (lrecB.y() - lrecA.y())});
                ldblTop = std::min(ldblTop, lrecA.y());
                ldblBottom = std::max(ldblBottom, lrecB.y());
            }
            lrecPrev = lrecCur;
        }
        if (marrEdges.empty() || !(ldblBottom > lrecClip.top()) || !(ldblTop < lrecClip.bottom() + 1.0))
            return false;
        std::sort(marrEdges.begin(), marrEdges.end(),
                  [](const TEdge& a, const TEdge& b) { return a.mdblY0 < b.mdblY0; });
        // Rows whose centres lie within the polygon's height and the clip; each
        // edge covers the rows whose centres lie in [top, bottom).
        mintFirstRow = Ceil(std::max(ldblTop - 0.5, static_cast<double>(lrecClip.top())));
        mintEndRow = Ceil(std::min(ldblBottom - 0.5, lrecClip.bottom() + 1.0));
        mdblClipLeft = lrecClip.left();
        mdblClipEnd = lrecClip.right() + 1.0;
        // Never more active edges than edges, so the storage is sized once.
        marrActive.resize(marrEdges.size());
        mintActive = 0;
        mintNext = 0;
        return mintFirstRow < mintEndRow;
    }
    int FirstRow() const { return mintFirstRow; }
    int EndRow() const { return mintEndRow; }

    // Fills row y; rows come in increasing order from FirstRow.
    void Row(int y, std::uint32_t* aarrRow)
    {
        const double ldblY = y + 0.5;
        TActive* larrActive = marrActive.data();
        // Drop the edges that ended, keeping the order of the rest.
        std::size_t lintKept = 0;
        for (std::size_t k = 0; k < mintActive; ++k)
            if (larrActive[k].mdblY1 > ldblY)
                larrActive[lintKept++] = larrActive[k];
        mintActive = lintKept;
        while (mintNext < marrEdges.size() && marrEdges[mintNext].mdblY0 <= ldblY) {
            const TEdge& lrecEdge = marrEdges[mintNext++];
            if (lrecEdge.mdblY1 > ldblY)
                larrActive[mintActive++] = {lrecEdge.mdblX0 + (ldblY - lrecEdge.mdblY0) * lrecEdge.mdblSlope,
                                            lrecEdge.mdblSlope, lrecEdge.mdblY1};
        }
        // Sorted from the row before but for crossings and new edges:
        // insertion sort is linear here.
        for (std::size_t k = 1; k < mintActive; ++k) {
            if (!(larrActive[k - 1].mdblX > larrActive[k].mdblX))
                continue;
            const TActive lrecEdge = larrActive[k];
            std::size_t j = k;
            for (; j > 0 && larrActive[j - 1].mdblX > lrecEdge.mdblX; --j)
                larrActive[j] = larrActive[j - 1];
            larrActive[j] = lrecEdge;
        }
        for (std::size_t k = 0; k + 1 < mintActive; k += 2) {
            const double ldblLeft = std::max(larrActive[k].mdblX - 0.5, mdblClipLeft);
            const double ldblRight = std::min(larrActive[k + 1].mdblX - 0.5, mdblClipEnd);
            if (ldblRight > ldblLeft) {
                const int lintX0 = Ceil(ldblLeft);
                const int lintX1 = Ceil(ldblRight);
                if (lintX1 > lintX0)
                    PutSpan(aarrRow + lintX0, lintX1 - lintX0, mobjInk);
            }
        }
        for (std::size_t k = 0; k < mintActive; ++k)
            larrActive[k].mdblX += larrActive[k].mdblSlope;
    }

private:
    struct TEdge
    {
        double mdblY0, mdblY1, mdblX0, mdblSlope;
    };
    struct TActive
    {
        double mdblX, mdblSlope, mdblY1;
    };
    TChartInk mobjInk{QColor(Qt::transparent)};
    std::vector<TEdge> marrEdges;
    std::vector<TActive> marrActive;
    std::size_t mintActive = 0;
    std::size_t mintNext = 0;
    int mintFirstRow = 0;
    int mintEndRow = 0;
    double mdblClipLeft = 0.0;
    double mdblClipEnd = 0.0;
};

void TChartRaster::FillPolygon(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor)
{
    TPolygonScan lobjScan;
    if (!lobjScan.Prepare(*this, aarrPoints, aintCount, aclrColor))
        return;
    for (int y = lobjScan.FirstRow(); y < lobjScan.EndRow(); ++y)
        lobjScan.Row(y, reinterpret_cast<std::uint32_t*>(marrBits + y * mintStride));
}

void TChartRaster::FillPolygons(const std::vector<TPolygon>& aarrPolygons)
{
    // Row by row through all of them, so each row of the image is fetched once rather than once for
    // every polygon that crosses it; within a row the polygons go in list order, so every pixel gets
    // its inks in the same order as one polygon after another would give it.
    std::vector<TPolygonScan> larrScans(aarrPolygons.size());
    std::vector<std::size_t> larrByTop;
    for (std::size_t i = 0; i < aarrPolygons.size(); ++i)
        if (larrScans[i].Prepare(*this, aarrPolygons[i].marrPoints.data(), aarrPolygons[i].marrPoints.size(),
                                 aarrPolygons[i].mclrColor))
            larrByTop.push_back(i);
    if (larrByTop.empty())
        return;
    std::stable_sort(larrByTop.begin(), larrByTop.end(), [&](std::size_t a, std::size_t b) {
        return larrScans[a].FirstRow() < larrScans[b].FirstRow();
    });
    std::vector<std::size_t> larrLive; // in list order
    std::size_t lintNext = 0;
    int lintEnd = 0;
    for (const std::size_t i : larrByTop)
        lintEnd = std::max(lintEnd, larrScans[i].EndRow());
    for (int y = larrScans[larrByTop.front()].FirstRow(); y < lintEnd; ++y) {
        while (lintNext < larrByTop.size() && larrScans[larrByTop[lintNext]].FirstRow() <= y) {
            const std::size_t lintIndex = larrByTop[lintNext++];
            larrLive.insert(std::upper_bound(larrLive.begin(), larrLive.end(), lintIndex), lintIndex);
        }
        auto* larrRow = reinterpret_cast<std::uint32_t*>(marrBits + y * mintStride);
        std::size_t lintKept = 0;
        for (const std::size_t lintIndex : larrLive) {
            if (y >= larrScans[lintIndex].EndRow())
                continue;
            larrScans[lintIndex].Row(y, larrRow);
            larrLive[lintKept++] = lintIndex;
        }
        larrLive.resize(lintKept);
    }
}
