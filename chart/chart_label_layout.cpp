#include "chart/chart_label_layout.h"

#include "chart/chart_geometry.h"
#include "chart/chart_text_box.h"

#include <algorithm>
#include <cmath>

namespace {

// A few hundred cells a side are plenty for labels; a huge area gets larger cells instead.
constexpr int cintMaxCellsPerSide = 250;
// What covering one cell of another owner's curve costs, against one pixel of distance from the
// anchor: in practice a label covers another curve only when no free place is near.
constexpr double cdblOtherCellCost = 400.0;
// One cell of the label's own curve: a label moves a little to keep its own curve in sight.
constexpr double cdblOwnCellCost = 1.0;
// The places right and left of the anchor, above and below, that need no leader.
const QPointF crecNearOffset(5.0, 2.0);

double Distance(const QPointF& arecPoint, const QRectF& arecBox)
{
    const double ldblDx = std::max({arecBox.left() - arecPoint.x(), 0.0, arecPoint.x() - arecBox.right()});
    const double ldblDy = std::max({arecBox.top() - arecPoint.y(), 0.0, arecPoint.y() - arecBox.bottom()});
    return std::hypot(ldblDx, ldblDy);
}

} // namespace

QLineF LabelLeader(const QPointF& arecAnchor, const QRectF& arecBox)
{
    const QPointF lrecNearest(std::clamp(arecAnchor.x(), arecBox.left(), arecBox.right()),
                              std::clamp(arecAnchor.y(), arecBox.top(), arecBox.bottom()));
    if (lrecNearest == arecAnchor)
        return QLineF();
    return QLineF(arecAnchor, lrecNearest);
}

TLabelLayout::TLabelLayout(const QRectF& arecArea, double adblCell) : mrecArea(arecArea.normalized())
{
    mdblCell = std::max(
        {adblCell, 1.0, mrecArea.width() / cintMaxCellsPerSide, mrecArea.height() / cintMaxCellsPerSide});
    mintColumns = std::max(1, int(std::ceil(mrecArea.width() / mdblCell)));
    mintRows = std::max(1, int(std::ceil(mrecArea.height() / mdblCell)));
}

void TLabelLayout::AddCurve(int aintOwner, const std::vector<QPointF>& aarrPoints)
{
    if (mblnSealed || aarrPoints.empty())
        return;
    std::vector<int>& larrCells = mobjOwnerCells[aintOwner];
    if (aarrPoints.size() == 1)
        MarkSegment(larrCells, aarrPoints.front(), aarrPoints.front());
    for (std::size_t i = 0; i + 1 < aarrPoints.size(); ++i)
        MarkSegment(larrCells, aarrPoints[i], aarrPoints[i + 1]);
}

void TLabelLayout::MarkSegment(std::vector<int>& aarrCells, QPointF arecA, QPointF arecB) const
{
    if (!std::isfinite(arecA.x()) || !std::isfinite(arecA.y()) || !std::isfinite(arecB.x()) ||
        !std::isfinite(arecB.y()) || !ClipSegment(arecA, arecB, mrecArea))
        return;
    // Steps of half a cell touch every cell the segment crosses closely enough for labels.
    const double ldblLength = std::hypot(arecB.x() - arecA.x(), arecB.y() - arecA.y());
    const int lintSteps = std::max(1, int(std::ceil(ldblLength / (mdblCell / 2))));
    for (int s = 0; s <= lintSteps; ++s) {
        const QPointF p = arecA + (arecB - arecA) * (double(s) / lintSteps);
        const int c = std::clamp(int((p.x() - mrecArea.left()) / mdblCell), 0, mintColumns - 1);
        const int r = std::clamp(int((p.y() - mrecArea.top()) / mdblCell), 0, mintRows - 1);
        const int lintCell = r * mintColumns + c;
        if (aarrCells.empty() || aarrCells.back() != lintCell)
            aarrCells.push_back(lintCell);
    }
}

void TLabelLayout::SumInto(const std::vector<unsigned char>& aarrCells, TSums& aarrSums) const
{
    aarrSums.assign(std::size_t(mintColumns + 1) * std::size_t(mintRows + 1), 0);
    for (int r = 0; r < mintRows; ++r) {
        int lintRow = 0;
        int* lintAbove = &aarrSums[std::size_t(r) * (mintColumns + 1)];
        int* lintHere = lintAbove + (mintColumns + 1);
        const unsigned char* lbytCells =
            aarrCells.empty() ? nullptr : &aarrCells[std::size_t(r) * mintColumns];
        for (int c = 0; c < mintColumns; ++c) {
            lintRow += lbytCells ? lbytCells[c] : 0;
            lintHere[c + 1] = lintAbove[c + 1] + lintRow;
        }
    }
}

void TLabelLayout::Seal()
{
    if (mblnSealed)
        return;
    mblnSealed = true;
    // Each owner counts once in a cell, however often its curves pass it.
    marrScratch.assign(std::size_t(mintColumns) * std::size_t(mintRows), 0);
    for (auto& [lintOwner, larrCells] : mobjOwnerCells) {
        std::sort(larrCells.begin(), larrCells.end());
        larrCells.erase(std::unique(larrCells.begin(), larrCells.end()), larrCells.end());
        for (const int lintCell : larrCells)
            marrScratch[std::size_t(lintCell)] =
                static_cast<unsigned char>(std::min(255, marrScratch[std::size_t(lintCell)] + 1));
    }
    SumInto(marrScratch, marrAllSums);
}

const TLabelLayout::TSums& TLabelLayout::OwnerSums(int aintOwner)
{
    if (aintOwner == mintSumsOwner)
        return marrOwnerSums;
    mintSumsOwner = aintOwner;
    marrScratch.assign(std::size_t(mintColumns) * std::size_t(mintRows), 0);
    if (const auto lit = mobjOwnerCells.find(aintOwner); lit != mobjOwnerCells.end())
        for (const int lintCell : lit->second)
            marrScratch[std::size_t(lintCell)] = 1;
    SumInto(marrScratch, marrOwnerSums);
    return marrOwnerSums;
}

int TLabelLayout::SumOver(const TSums& aarrSums, const QRectF& arecBox) const
{
    const int c0 = std::clamp(int(std::floor((arecBox.left() - mrecArea.left()) / mdblCell)), 0, mintColumns);
    const int c1 = std::clamp(int(std::ceil((arecBox.right() - mrecArea.left()) / mdblCell)), 0, mintColumns);
    const int r0 = std::clamp(int(std::floor((arecBox.top() - mrecArea.top()) / mdblCell)), 0, mintRows);
    const int r1 = std::clamp(int(std::ceil((arecBox.bottom() - mrecArea.top()) / mdblCell)), 0, mintRows);
    if (c1 <= c0 || r1 <= r0)
        return 0;
    return SumCells(aarrSums, c0, r0, c1, r1);
}

int TLabelLayout::SumInside(const TSums& aarrSums, const QRectF& arecBox) const
{
    const int c0 = std::clamp(int(std::ceil((arecBox.left() - mrecArea.left()) / mdblCell)), 0, mintColumns);
    const int c1 =
        std::clamp(int(std::floor((arecBox.right() - mrecArea.left()) / mdblCell)), 0, mintColumns);
    const int r0 = std::clamp(int(std::ceil((arecBox.top() - mrecArea.top()) / mdblCell)), 0, mintRows);
    const int r1 = std::clamp(int(std::floor((arecBox.bottom() - mrecArea.top()) / mdblCell)), 0, mintRows);
    return SumCells(aarrSums, c0, r0, c1, r1);
}

int TLabelLayout::SumCells(const TSums& aarrSums, int c0, int r0, int c1, int r1) const
{
    if (c1 <= c0 || r1 <= r0)
        return 0;
    const auto lfncAt = [&](int c, int r) {
        return aarrSums[std::size_t(r) * (mintColumns + 1) + c];
    };
    return lfncAt(c1, r1) - lfncAt(c0, r1) - lfncAt(c1, r0) + lfncAt(c0, r0);
}

int TLabelLayout::CoveredCells(const QRectF& arecBox, int aintExcept)
{
    Seal();
    const int lintAll = SumOver(marrAllSums, arecBox);
    return aintExcept < 0 ? lintAll : lintAll - SumOver(OwnerSums(aintExcept), arecBox);
}

void TLabelLayout::AddObstacle(const QRectF& arecBox)
{
    marrObstacles.push_back(arecBox.normalized());
    MarkObstacle(marrObstacles.back());
    SumInto(marrObstacleCells, marrObstacleSums);
}

void TLabelLayout::MarkObstacle(const QRectF& lrecBox)
{
    marrObstacleCells.resize(std::size_t(mintColumns) * std::size_t(mintRows), 0);
    const int c0 = std::clamp(int(std::floor((lrecBox.left() - mrecArea.left()) / mdblCell)), 0, mintColumns);
    const int c1 = std::clamp(int(std::ceil((lrecBox.right() - mrecArea.left()) / mdblCell)), 0, mintColumns);
    const int r0 = std::clamp(int(std::floor((lrecBox.top() - mrecArea.top()) / mdblCell)), 0, mintRows);
    const int r1 = std::clamp(int(std::ceil((lrecBox.bottom() - mrecArea.top()) / mdblCell)), 0, mintRows);
    for (int r = r0; r < r1; ++r)
        std::fill_n(marrObstacleCells.begin() + std::ptrdiff_t(r) * mintColumns + c0, std::max(0, c1 - c0),
                    1);
}

bool TLabelLayout::MeetsObstacle(const QRectF& arecBox) const
{
    // A hair of space between boxes, so that their edges never touch.
    const QRectF lrecGrown = arecBox.adjusted(-1.0, -1.0, 1.0, 1.0);
    if (marrObstacles.empty() || SumOver(marrObstacleSums, lrecGrown) == 0)
        return false;
    if (SumInside(marrObstacleSums, lrecGrown) > 0)
        return true;
    return std::any_of(marrObstacles.begin(), marrObstacles.end(),
                       [&](const QRectF& arecOther) { return lrecGrown.intersects(arecOther); });
}

std::optional<QRectF> TLabelLayout::Search(const TLabelRequest& arecRequest, double adblRadius)
{
    const QPointF& a = arecRequest.mrecAnchor;
    const double w = arecRequest.mrecSize.width();
    const double h = arecRequest.mrecSize.height();
    const TSums& larrOwn = OwnerSums(arecRequest.mintOwner);
    std::optional<QRectF> lrecBest;
    double ldblBest = 0.0;
    double ldblBestDistance = 0.0;
    // Every candidate is judged in constant time (summed cells), so all are looked at: the cheapest
    // wins, the nearer of equals.
    auto lfncTry = [&](double x, double y) {
        const QRectF lrecBox = MoveBoxInside(QRectF(x, y, w, h), mrecArea);
        const double ldblDistance = Distance(a, lrecBox);
        if (ldblDistance > adblRadius)
            return;
        // A box beside its anchor is as good as touching it: no leader either way.
        const double ldblCostDistance = ldblDistance <= cdblLeaderFree ? 0.0 : ldblDistance;
        if (lrecBest && (ldblCostDistance > ldblBest ||
                         (ldblCostDistance == ldblBest && ldblDistance >= ldblBestDistance)))
            return;
        if (MeetsObstacle(lrecBox))
            return;
        const int lintAll = SumOver(marrAllSums, lrecBox);
        const int lintOwn = arecRequest.mintOwner >= 0 ? SumOver(larrOwn, lrecBox) : 0;
        const double ldblCost =
            ldblCostDistance + cdblOtherCellCost * (lintAll - lintOwn) + cdblOwnCellCost * lintOwn;
        if (!lrecBest || ldblCost < ldblBest || (ldblCost == ldblBest && ldblDistance < ldblBestDistance)) {
            lrecBest = lrecBox;
            ldblBest = ldblCost;
            ldblBestDistance = ldblDistance;
        }
    };
    // The four places beside the anchor first (right and below is the usual one), then a grid around it;
    // finer near the anchor, coarser for a wide search (a crowded plot).
    lfncTry(a.x() + crecNearOffset.x(), a.y() + crecNearOffset.y());
    lfncTry(a.x() + crecNearOffset.x(), a.y() - crecNearOffset.y() - h);
    lfncTry(a.x() - crecNearOffset.x() - w, a.y() + crecNearOffset.y());
    lfncTry(a.x() - crecNearOffset.x() - w, a.y() - crecNearOffset.y() - h);
    const double ldblStep = std::max({mdblCell, 4.0, adblRadius / 30});
    const double ldblTop = std::max(a.y() - adblRadius - h, mrecArea.top() - ldblStep);
    const double ldblBottom = std::min(a.y() + adblRadius, mrecArea.bottom());
    const double ldblLeft = std::max(a.x() - adblRadius - w, mrecArea.left() - ldblStep);
    const double ldblRight = std::min(a.x() + adblRadius, mrecArea.right());
    for (double y = ldblTop; y <= ldblBottom; y += ldblStep)
        for (double x = ldblLeft; x <= ldblRight; x += ldblStep)
            lfncTry(x, y);
    return lrecBest;
}

TLabelPlacement TLabelLayout::Finish(const TLabelRequest& arecRequest, const QRectF& arecBox)
{
    TLabelPlacement lrecPlaced;
    lrecPlaced.mrecBox = arecBox;
    lrecPlaced.mrecLeader = LabelLeader(arecRequest.mrecAnchor, arecBox);
    lrecPlaced.mblnLeader = lrecPlaced.mrecLeader.length() > cdblLeaderFree;
    lrecPlaced.mintCoveredCells = CoveredCells(arecBox, arecRequest.mintOwner);
    AddObstacle(arecBox);
    return lrecPlaced;
}

TLabelPlacement TLabelLayout::Place(const TLabelRequest& arecRequest)
{
    Seal();
    if (arecRequest.mrecFixed)
        return Finish(arecRequest,
                      MoveBoxInside(QRectF(*arecRequest.mrecFixed, arecRequest.mrecSize), mrecArea));
    // Near first, so that leaders stay short. A label that would cover another owner's curve there
    // looks further for a free place, but never across the plot; failing that it takes the near place
    // that covers least. Only a neighbourhood full of labels sends it further still.
    const double ldblShort = std::min(mrecArea.width(), mrecArea.height());
    const double ldblNear = std::clamp(0.15 * ldblShort, 60.0, 160.0);
    const double ldblWide = std::max(ldblNear, 0.45 * ldblShort);
    const std::optional<QRectF> lrecNear = Search(arecRequest, ldblNear);
    if (lrecNear && CoveredCells(*lrecNear, arecRequest.mintOwner) > 0) {
        const std::optional<QRectF> lrecWide = Search(arecRequest, ldblWide);
        return Finish(arecRequest, lrecWide && CoveredCells(*lrecWide, arecRequest.mintOwner) == 0
                                       ? *lrecWide
                                       : *lrecNear);
    }
    if (lrecNear)
        return Finish(arecRequest, *lrecNear);
    const double ldblFar = std::hypot(mrecArea.width(), mrecArea.height());
    for (double ldblRadius = ldblWide; ldblRadius < ldblFar * 3; ldblRadius *= 3) {
        if (const std::optional<QRectF> lrecBox = Search(arecRequest, std::min(ldblRadius, ldblFar)))
            return Finish(arecRequest, *lrecBox);
    }
    // The plot is full: the label stays beside its anchor.
    return Finish(
        arecRequest,
        MoveBoxInside(QRectF(arecRequest.mrecAnchor + crecNearOffset, arecRequest.mrecSize), mrecArea));
}

std::optional<QRectF> TLabelLayout::LeastCovered(const std::vector<QRectF>& aarrCandidates)
{
    Seal();
    std::optional<QRectF> lrecBest;
    int lintBest = 0;
    for (const QRectF& lrecBox : aarrCandidates) {
        if (MeetsObstacle(lrecBox))
            continue;
        const int lintCovered = SumOver(marrAllSums, lrecBox);
        if (!lrecBest || lintCovered < lintBest) {
            lrecBest = lrecBox;
            lintBest = lintCovered;
        }
    }
    return lrecBest;
}
