#include "curves/curve_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double cdblRelativeTolerance = 1.25e-6;
constexpr double cdblZeroTolerance = 6.25e-37;
// Orientation values below this are taken as "on the line".
constexpr double cdblOrientationZero = 1e-6;
constexpr double cdblVerticalSlope = -std::numeric_limits<double>::max();
constexpr double cdblNoCrossing = 3.4028235e38;

bool ValuesEqual(double adblA, double adblB)
{
    const double dblSmaller = std::min(std::fabs(adblA), std::fabs(adblB));
    const double dblTolerance = dblSmaller == 0.0 ? cdblZeroTolerance : dblSmaller * cdblRelativeTolerance;
    return std::fabs(adblA - adblB) <= dblTolerance;
}

// End points of a segment after SegmentRect, named as in the crossing formulas.
struct TOrderedSegment
{
    double x1, y1, x2, y2;

    explicit TOrderedSegment(const TKVLSegment& arecSegment)
        : x1(arecSegment.Left), y1(arecSegment.Top), x2(arecSegment.Right), y2(arecSegment.Bottom)
    {
    }
    QPointF First() const { return {x1, y1}; }
    QPointF Second() const { return {x2, y2}; }
    double Slope() const { return x1 == x2 ? cdblVerticalSlope : (y2 - y1) / (x2 - x1); }
};

// Where the end points of each segment lie against the line through the other: c and d are B's first
// and second point against A, f and g A's first and second point against B.
struct TOrientation
{
    double c, d, f, g;
    double cd, fg; // products taken before small values are rounded to 0
    int z;         // how many of c, d, f, g are 0
};

double RoundToZero(double adblValue)
{
    return std::fabs(adblValue) < cdblOrientationZero ? 0.0 : adblValue;
}

TOrientation Orient(const TOrderedSegment& A, const TOrderedSegment& B)
{
    const double x1 = A.x1, y1 = A.y1, x2 = A.x2, y2 = A.y2;
    const double x3 = B.x1, y3 = B.y1, x4 = B.x2, y4 = B.y2;
    TOrientation o;
    o.c = (x1 - x2) * (y3 - y1) + (y1 - y2) * (x1 - x3);
    o.d = (y4 - y1) * (x1 - x2) + (x1 - x4) * (y1 - y2);
    o.f = (x3 - x4) * (y1 - y3) + (y3 - y4) * (x3 - x1);
    o.g = (x3 - x4) * (y2 - y3) + (y3 - y4) * (x3 - x2);
    o.cd = o.c * o.d;
    o.fg = o.f * o.g;
    o.c = RoundToZero(o.c);
    o.d = RoundToZero(o.d);
    o.f = RoundToZero(o.f);
    o.g = RoundToZero(o.g);
    o.z = int(o.c == 0) + int(o.d == 0) + int(o.f == 0) + int(o.g == 0);
    return o;
}

QPointF LineIntersection(const TOrderedSegment& A, const TOrderedSegment& B)
{
    const double x1 = A.x1, y1 = A.y1, x2 = A.x2, y2 = A.y2;
    const double x3 = B.x1, y3 = B.y1, x4 = B.x2, y4 = B.y2;
    const double t = x4 * y3 - x3 * y4;
    const double s = x2 * y1 - x1 * y2;
    const double w = (y2 - y1) * (x4 - x3) - (x2 - x1) * (y4 - y3);
    QPointF recCrossing(((x2 - x1) * t - (x4 - x3) * s) / w, ((y2 - y1) * t - (y4 - y3) * s) / w);
    // On a vertical or horizontal segment the crossing lies exactly on its line. Rounding off it by
    // an ulp would tilt the piece of that segment that starts at the crossing backwards, and a merge
    // would then sort the steep drop behind the gentler continuation and miss it.
    if (x1 == x2)
        recCrossing.setX(x1);
    else if (x3 == x4)
        recCrossing.setX(x3);
    if (y1 == y2)
        recCrossing.setY(y1);
    else if (y3 == y4)
        recCrossing.setY(y3);
    return recCrossing;
}

// Crossing of two segments that are not parallel, or false. An end point lying on the other line
// only counts when the other segment reaches that line too; without that check an end point on the
// other segment's extension would be reported as a crossing.
bool CrossNonParallel(const TOrderedSegment& A, const TOrderedSegment& B, QPointF& arecOut)
{
    const TOrientation o = Orient(A, B);
    if (o.z == 0) {
        if (o.cd < 0 && o.fg < 0) {
            // Nearly parallel lines can leave nothing to divide by; such a crossing has no place.
            const QPointF recPoint = LineIntersection(A, B);
            if (!std::isfinite(recPoint.x()) || !std::isfinite(recPoint.y())) {
                return false;
            }
            arecOut = recPoint;
            return true;
        }
        return false;
    }
    if (o.z > 2) {
        return false;
    }
    const bool blnBReachesA = o.c * o.d <= 0;
    const bool blnAReachesB = o.f * o.g <= 0;
    if (o.g == 0 && blnBReachesA) {
        arecOut = A.Second();
    } else if (o.f == 0 && blnBReachesA) {
        arecOut = A.First();
    } else if (o.d == 0 && blnAReachesB) {
        arecOut = B.Second();
    } else if (o.c == 0 && blnAReachesB) {
        arecOut = B.First();
    } else {
        return false;
    }
    return true;
}

// Order along a segment as SegmentRect lays it: X ascending, for equal X downwards.
bool Before(const QPointF& arecA, const QPointF& arecB)
{
    return arecA.x() < arecB.x() || (arecA.x() == arecB.x() && arecA.y() > arecB.y());
}

// The shared piece of two collinear segments. The shared piece is found along the line rather than
// by comparing both coordinates strictly, so that horizontal and vertical runs lying on each other
// are found as well as sloped ones.
int CrossCollinear(const TOrderedSegment& A, const TOrderedSegment& B, std::array<QPointF, 2>& aarrOut)
{
    const bool blnStartFromA = !Before(A.First(), B.First());
    const bool blnEndFromA = !Before(B.Second(), A.Second());
    const QPointF recStart = blnStartFromA ? A.First() : B.First();
    const QPointF recEnd = blnEndFromA ? A.Second() : B.Second();
    if (PointsEqual(recStart, recEnd)) {
        aarrOut[0] = blnEndFromA ? recEnd : recStart;
        return 1;
    }
    if (Before(recEnd, recStart)) {
        return 0;
    }
    aarrOut[0] = recStart;
    aarrOut[1] = recEnd;
    return 2;
}

} // namespace

bool PointsEqual(const QPointF& arecA, const QPointF& arecB)
{
    return ValuesEqual(arecA.x(), arecB.x()) && ValuesEqual(arecA.y(), arecB.y());
}

TKVLSegment SegmentRect(const QPointF& arecP1, const QPointF& arecP2)
{
    const bool blnSwap = arecP2.x() < arecP1.x() || (arecP2.x() == arecP1.x() && arecP2.y() > arecP1.y());
    const QPointF& recFirst = blnSwap ? arecP2 : arecP1;
    const QPointF& recSecond = blnSwap ? arecP1 : arecP2;
    return {recFirst.x(), recFirst.y(), recSecond.x(), recSecond.y()};
}

TChartRect NormalizeRect(const TChartRect& arecRect, bool ablnTopBelowBottom)
{
    const double dblLow = std::min(arecRect.Top, arecRect.Bottom);
    const double dblHigh = std::max(arecRect.Top, arecRect.Bottom);
    return {std::min(arecRect.Left, arecRect.Right), ablnTopBelowBottom ? dblLow : dblHigh,
            std::max(arecRect.Left, arecRect.Right), ablnTopBelowBottom ? dblHigh : dblLow};
}

bool RectInside(const TChartRect& arecInner, const TChartRect& arecOuter)
{
    const TChartRect i = NormalizeRect(arecInner, true);
    const TChartRect o = NormalizeRect(arecOuter, true);
    return i.Left >= o.Left && i.Right <= o.Right && i.Top >= o.Top && i.Bottom <= o.Bottom;
}

bool RectsOverlap(const TChartRect& arecRect1, const TChartRect& arecRect2)
{
    const TChartRect a = NormalizeRect(arecRect1, true);
    const TChartRect b = NormalizeRect(arecRect2, true);
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

bool PointInRect(const QPointF& arecPoint, const TChartRect& arecRect)
{
    const TChartRect r = NormalizeRect(arecRect, true);
    return arecPoint.x() >= r.Left && arecPoint.x() <= r.Right && arecPoint.y() >= r.Top &&
           arecPoint.y() <= r.Bottom;
}

bool SegmentCrossing(const QPointF& arecP1, const QPointF& arecP2, const QPointF& arecQ1,
                     const QPointF& arecQ2, QPointF& arecOut)
{
    arecOut = QPointF(-cdblNoCrossing, cdblNoCrossing);
    const TKVLSegment recA = SegmentRect(arecP1, arecP2);
    const TKVLSegment recB = SegmentRect(arecQ1, arecQ2);
    if (!RectsOverlap(recA, recB)) {
        return false;
    }
    const TOrderedSegment A(recA);
    const TOrderedSegment B(recB);
    if (A.Slope() != B.Slope()) {
        return CrossNonParallel(A, B, arecOut);
    }
    if (PointsEqual(A.First(), B.Second())) {
        arecOut = A.First();
        return true;
    }
    if (PointsEqual(A.Second(), B.First())) {
        arecOut = A.Second();
        return true;
    }
    return false;
}

int SegmentCrossings(const QPointF& arecP1, const QPointF& arecP2, const QPointF& arecQ1,
                     const QPointF& arecQ2, std::array<QPointF, 2>& aarrOut)
{
    const TKVLSegment recA = SegmentRect(arecP1, arecP2);
    const TKVLSegment recB = SegmentRect(arecQ1, arecQ2);
    // The plain bounding-box test; for falling segments it is the same as comparing the upper end of
    // one with the lower end of the other, and it stays right for rising ones.
    if (!RectsOverlap(recA, recB)) {
        return 0;
    }
    const TOrderedSegment A(recA);
    const TOrderedSegment B(recB);
    if (A.Slope() != B.Slope()) {
        return CrossNonParallel(A, B, aarrOut[0]) ? 1 : 0;
    }
    if (Orient(A, B).z == 0) {
        return 0;
    }
    return CrossCollinear(A, B, aarrOut);
}
