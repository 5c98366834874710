#pragma once

// Where labels go over a plot so that they can be read: each label is placed near the point it names,
// never over another label or a fixed box, and as far as the plot allows not over other owners'
// curves. A label that ends up away from its point gets a short straight leader; the search never
// looks further than a short distance before it widens, so leaders do not cross the plot.
//
// The layout knows nothing of what the labels say: the caller measures them and draws them. It works
// in any coordinates with Y down (chart pixels, or a drawing flipped to Y down).

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <unordered_map>
#include <vector>

// One label to place.
struct TLabelRequest
{
    QPointF mrecAnchor;               // the point the label names
    QSizeF mrecSize;                  // its box
    int mintOwner = -1;               // curves of this owner may lie under it at a small cost; -1 none
    std::optional<QPointF> mrecFixed; // a top-left the user chose: kept as it is (inside the area)
};

// Where it went.
struct TLabelPlacement
{
    QRectF mrecBox;
    bool mblnLeader = false;  // the box is away from its anchor: draw mrecLeader
    QLineF mrecLeader;        // from the anchor to the nearest point of the box
    int mintCoveredCells = 0; // cells of other owners' curves under the box
};

class TLabelLayout
{
public:
    // A box this far or nearer from its anchor needs no leader.
    static constexpr double cdblLeaderFree = 8.0;

    // The area labels stay inside, and the cell size the curves are recorded with.
    explicit TLabelLayout(const QRectF& arecArea, double adblCell = 4.0);

    const QRectF& Area() const { return mrecArea; }

    // Records a curve of an owner (a polyline; parts outside the area are ignored). Curves must all be
    // added before the first label is placed.
    void AddCurve(int aintOwner, const std::vector<QPointF>& aarrPoints);
    // A box nothing may cover (a text tool, the legend).
    void AddObstacle(const QRectF& arecBox);

    // Places one label, after those placed before it, and keeps its box as an obstacle.
    TLabelPlacement Place(const TLabelRequest& arecRequest);

    // Of the candidate boxes, the one that covers fewest curve cells and no obstacle (the legend's
    // corner); the first of equals. None when every candidate meets an obstacle.
    std::optional<QRectF> LeastCovered(const std::vector<QRectF>& aarrCandidates);

    // Cells of curves under a box, owner aintExcept's own left out (-1 counts all).
    int CoveredCells(const QRectF& arecBox, int aintExcept = -1);
    bool MeetsObstacle(const QRectF& arecBox) const;

private:
    using TSums = std::vector<int>; // summed-area table, (columns + 1) x (rows + 1)
    void Seal();
    // The summed cells of one owner's curves; one owner's table is kept at a time (labels of an owner
    // are placed together).
    const TSums& OwnerSums(int aintOwner);
    int SumOver(const TSums& aarrSums, const QRectF& arecBox) const;
    // The same over the cells lying wholly inside the box.
    int SumInside(const TSums& aarrSums, const QRectF& arecBox) const;
    int SumCells(const TSums& aarrSums, int c0, int r0, int c1, int r1) const;
    void MarkSegment(std::vector<int>& aarrCells, QPointF arecA, QPointF arecB) const;
    // Sums the cells into the table (sized on first use, then reused).
    void SumInto(const std::vector<unsigned char>& aarrCells, TSums& aarrSums) const;
    // The cheapest free box within the radius of the anchor (not yet kept).
    std::optional<QRectF> Search(const TLabelRequest& arecRequest, double adblRadius);
    TLabelPlacement Finish(const TLabelRequest& arecRequest, const QRectF& arecBox);
    void MarkObstacle(const QRectF& arecBox);

    QRectF mrecArea;
    double mdblCell;
    int mintColumns;
    int mintRows;
    bool mblnSealed = false;
    // The cells each owner's curves pass, as cell indices (made unique when sealed).
    std::unordered_map<int, std::vector<int>> mobjOwnerCells;
    TSums marrAllSums;
    int mintSumsOwner = -2; // whose table marrOwnerSums holds
    TSums marrOwnerSums;
    std::vector<unsigned char> marrScratch;
    std::vector<QRectF> marrObstacles;
    // The cells the obstacles touch, summed: most candidates are judged free or taken from these
    // alone, and only the doubtful ones against the boxes themselves.
    std::vector<unsigned char> marrObstacleCells;
    TSums marrObstacleSums;
};

// The leader from a point to the nearest point of a box (a null line when the point lies inside).
QLineF LabelLeader(const QPointF& arecAnchor, const QRectF& arecBox);
