/*
 * Operations on curves held as point arrays in chart units, where both axes are logarithmic: a
 * ratio of currents or times becomes a fixed shift of chart units per decade, applied to X or Y.
 * The rest shapes single curves (monotone clean-up, vertical starts and flat tails, extending to
 * the plot edges, cutting at a line, clipping to a rectangle or some of its sides) and combines
 * two curves. For two curves, CollectCrossings sweeps both segment lists once to find every
 * crossing. FindCurveCrossings reports these points, AddCurveCrossings inserts them into both
 * curves, and MergeCurves inserts them and then walks the segments of both curves in sorted order
 * to build one curve.
 */
#include "curves/curve_ops.h"

#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Chart units per decade times log10(b / a), or nothing when the ratio has no logarithm.
bool LogRatio(double adblDecadeSize, double adblA, double adblB, double& adblShift)
{
    // The negated comparisons also reject NaN, which fails every comparison, as well as zero,
    // negative and infinite values. Example: a decade of 100 units with A 400 and B 690 gives 100
    // · log10(1.725) ≈ 23.68 units.
    if (!(adblA > 0) || !(adblB > 0) || !std::isfinite(adblA) || !std::isfinite(adblB)) {
        return false;
    }
    adblShift = adblDecadeSize * std::log10(adblB / adblA);
    return true;
}

// Uses the relative tolerance of PointsEqual, so a segment that is very short against its
// coordinates counts as having no length and is skipped by the loops below.
bool IsZeroLength(const QPointF& arecP, const QPointF& arecQ)
{
    return PointsEqual(arecP, arecQ);
}

// Chart-sense rectangle: Top is the larger Y.
TChartRect PlotRect(const TChartRect& arecRect)
{
    // The clamping and clipping below need Left <= Right and Bottom <= Top. std::clamp requires
    // the low bound not to exceed the high one, so every rectangle passes through here first.
    return NormalizeRect(arecRect, false);
}

QPointF Lerp(const QPointF& arecP, const QPointF& arecQ, double adblT)
{
    return arecP + (arecQ - arecP) * adblT;
}

// Removes the rounding overshoot of Lerp, so that a clipped end point lands on the rectangle's
// edge and not a rounding step outside it.
QPointF ClampToRect(const QPointF& arecPoint, const TChartRect& arecPlot)
{
    return {std::clamp(arecPoint.x(), arecPlot.Left, arecPlot.Right),
            std::clamp(arecPoint.y(), arecPlot.Bottom, arecPlot.Top)};
}

// Parameters t0 <= t1 of the part of segment p-q inside the rectangle (edges included), or false
// when the segment misses it.
bool ClipParameters(const QPointF& p, const QPointF& q, const TChartRect& arecPlot, double& t0, double& t1)
{
    // A parametric clip of one segment against the four sides. Each call of clip gets the
    // direction of the segment toward one side and the distance from p to that side. A direction
    // of 0 means the segment runs parallel to the side: it is kept only when p lies on the inner
    // side. A negative direction enters the rectangle and raises t0; a positive one leaves it and
    // lowers t1. Example: p (0,5), q (10,5), Left 2, Right 8 gives t0 0.2 and t1 0.8.
    t0 = 0.0;
    t1 = 1.0;
    const auto clip = [&t0, &t1](double adblDirection, double adblDistance) {
        if (adblDirection == 0.0) {
            return adblDistance >= 0.0;
        }
        const double t = adblDistance / adblDirection;
        if (adblDirection < 0.0) {
            if (t > t1) {
                return false;
            }
            t0 = std::max(t0, t);
        } else {
            if (t < t0) {
                return false;
            }
            t1 = std::min(t1, t);
        }
        return true;
    };
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    return clip(-dx, p.x() - arecPlot.Left) && clip(dx, arecPlot.Right - p.x()) &&
           clip(-dy, p.y() - arecPlot.Bottom) && clip(dy, arecPlot.Top - p.y());
}

// Point of segment p-q on the horizontal line y (q.y differs from p.y).
QPointF AtY(const QPointF& p, const QPointF& q, double y)
{
    // Precondition: p and q differ in Y, or this divides by zero. The callers below use it only
    // when p lies beyond the line and q does not, which rules out equal Y.
    return {p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y};
}

// Point of segment p-q on the vertical line x (q.x differs from p.x).
QPointF AtX(const QPointF& p, const QPointF& q, double x)
{
    return {x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x())};
}

// Keeps points first..last of the curve; true when that removed any.
bool KeepRange(TPointFArray& aarrCurve, int aintFirst, int aintLast)
{
    // A negative first index or an empty range clears the curve. The result counts only removed
    // points; changes made to the kept points before the call are not reported.
    const qsizetype intOld = aarrCurve.size();
    if (aintFirst < 0 || aintLast < aintFirst) {
        aarrCurve.clear();
    } else {
        aarrCurve = aarrCurve.mid(aintFirst, aintLast - aintFirst + 1);
    }
    return aarrCurve.size() < intOld;
}

// --- Crossings of two curves ---

struct TCurveSegment
{
    QPointF mrecP;
    QPointF mrecQ;
    // X extents of the segment, compared by the sweep in CollectCrossings.
    double mdblMinX;
    double mdblMaxX;
    // The index of the segment's first point in its curve. It is kept even when earlier segments
    // were dropped, so a crossing can still be placed into the right segment.
    int mintIndex; // position of the segment in its curve
};

bool IsFinite(const QPointF& arecPoint)
{
    return std::isfinite(arecPoint.x()) && std::isfinite(arecPoint.y());
}

// The segments of a curve as the crossing search sees them: one zero-length segment for one point.
// A segment with a coordinate that is not a number cannot cross anything and would break the sort.
std::vector<TCurveSegment> SegmentsOf(const TPointFArray& aarrCurve)
{
    std::vector<TCurveSegment> arrSegments;
    // An empty curve gives a count of -1, and the loop then adds nothing.
    const qsizetype intCount = aarrCurve.size() == 1 ? 1 : aarrCurve.size() - 1;
    for (qsizetype i = 0; i < intCount; ++i) {
        const QPointF& p = aarrCurve[i];
        const QPointF& q = aarrCurve.size() == 1 ? p : aarrCurve[i + 1];
        if (IsFinite(p) && IsFinite(q)) {
            arrSegments.push_back({p, q, std::min(p.x(), q.x()), std::max(p.x(), q.x()), int(i)});
        }
    }
    return arrSegments;
}

// One crossing point and the segments of both curves it lies on.
struct TCrossingHit
{
    int mintSegmentA;
    int mintSegmentB;
    QPointF mrecPoint;
};

// Every pair of segments whose X extents meet, found by one sweep over both segment lists in order of
// their left ends, so that monotone curves of n points cost about n pair tests instead of n squared.
std::vector<TCrossingHit> CollectCrossings(const TPointFArray& aarrA, const TPointFArray& aarrB)
{
    const std::vector<TCurveSegment> arrA = SegmentsOf(aarrA);
    const std::vector<TCurveSegment> arrB = SegmentsOf(aarrB);
    const auto byLeft = [](const std::vector<TCurveSegment>& arrSegments) {
        std::vector<int> arrOrder(arrSegments.size());
        for (size_t i = 0; i < arrOrder.size(); ++i) {
            arrOrder[i] = int(i);
        }
        std::sort(arrOrder.begin(), arrOrder.end(),
                  [&arrSegments](int i, int j) { return arrSegments[i].mdblMinX < arrSegments[j].mdblMinX; });
        return arrOrder;
    };
    const std::vector<int> arrOrderA = byLeft(arrA);
    const std::vector<int> arrOrderB = byLeft(arrB);

    std::vector<TCrossingHit> arrHits;
    std::vector<int> arrActiveA;
    std::vector<int> arrActiveB;
    std::array<QPointF, 2> arrPoints;
    const auto test = [&](int intA, int intB) {
        const TCurveSegment& a = arrA[intA];
        const TCurveSegment& b = arrB[intB];
        const int intCount = SegmentCrossings(a.mrecP, a.mrecQ, b.mrecP, b.mrecQ, arrPoints);
        for (int k = 0; k < intCount; ++k) {
            arrHits.push_back({a.mintIndex, b.mintIndex, arrPoints[k]});
        }
    };
    // Drops segments that end left of x: no later segment can reach them.
    const auto prune = [](std::vector<int>& arrActive, const std::vector<TCurveSegment>& arrSegments,
                          double x) {
        // The comparison is strict, so a segment that ends exactly at x stays and can still meet
        // one that starts there.
        std::erase_if(arrActive, [&](int i) { return arrSegments[i].mdblMaxX < x; });
    };
    size_t ia = 0;
    size_t ib = 0;
    // Segments of both curves are taken in one order of left ends. Each new segment is tested only
    // against the active segments of the other curve, which started no later than it did. So every
    // pair whose X extents meet is tested exactly once: by the one of the two that starts later.
    // For equal left ends, A's segment is taken first.
    while (ia < arrOrderA.size() || ib < arrOrderB.size()) {
        const bool blnTakeA =
            ib == arrOrderB.size() ||
            (ia < arrOrderA.size() && arrA[arrOrderA[ia]].mdblMinX <= arrB[arrOrderB[ib]].mdblMinX);
        if (blnTakeA) {
            const int intA = arrOrderA[ia++];
            prune(arrActiveB, arrB, arrA[intA].mdblMinX);
            for (int intB : arrActiveB) {
                test(intA, intB);
            }
            arrActiveA.push_back(intA);
        } else {
            const int intB = arrOrderB[ib++];
            prune(arrActiveA, arrA, arrB[intB].mdblMinX);
            for (int intA : arrActiveA) {
                test(intA, intB);
            }
            arrActiveB.push_back(intB);
        }
    }
    return arrHits;
}

// The curve with the crossing points inserted into the segments they lie on, in order along each
// segment. Crossings at an existing point add nothing. Placing each crossing by its segment, rather
// than by comparing it with the points, keeps the order right for curves of any direction.
TPointFArray InsertCrossingPoints(const TPointFArray& aarrCurve, const std::vector<TCrossingHit>& aarrHits,
                                  bool ablnCurveA)
{
    // With fewer than two points there is no segment to place a crossing on, and the buckets below
    // would be empty.
    if (aarrCurve.size() < 2) {
        return aarrCurve;
    }
    // One list of crossings per segment, filled from this curve's side of each hit.
    std::vector<std::vector<QPointF>> arrOnSegment(aarrCurve.size() - 1);
    for (const TCrossingHit& recHit : aarrHits) {
        arrOnSegment[ablnCurveA ? recHit.mintSegmentA : recHit.mintSegmentB].push_back(recHit.mrecPoint);
    }
    TPointFArray arrOut;
    arrOut.reserve(aarrCurve.size() + qsizetype(aarrHits.size()));
    for (qsizetype i = 0; i + 1 < aarrCurve.size(); ++i) {
        const QPointF& p = aarrCurve[i];
        const QPointF& q = aarrCurve[i + 1];
        arrOut.append(p);
        std::vector<QPointF>& arrPoints = arrOnSegment[i];
        // A zero-length segment has no direction, so its crossings cannot be ordered along it.
        // They are left out, and its end point still comes in as the next segment's start.
        if (arrPoints.empty() || IsZeroLength(p, q)) {
            continue;
        }
        const QPointF recDirection = q - p;
        const auto along = [&](const QPointF& c) {
            // Projecting onto the segment's direction orders the points from p toward q, whether
            // the segment rises, falls or is vertical.
            return QPointF::dotProduct(c - p, recDirection);
        };
        std::sort(arrPoints.begin(), arrPoints.end(),
                  [&](const QPointF& c1, const QPointF& c2) { return along(c1) < along(c2); });
        for (QPointF c : arrPoints) {
            // A crossing computed on a vertical (horizontal) segment may be a rounding step off its
            // line; put it on it, or the piece it starts would lean and sort as the wrong slope.
            if (p.x() == q.x()) {
                c.setX(p.x());
            }
            if (p.y() == q.y()) {
                c.setY(p.y());
            }
            // Skips a crossing equal to q, which the next segment adds as its start. Also skips
            // one equal to the last point written, for example the same crossing reported by two
            // segment pairs.
            if (!PointsEqual(c, q) && !PointsEqual(c, arrOut.last())) {
                arrOut.append(c);
            }
        }
    }
    // The loop writes only the start of each segment, so the curve's last point is added here.
    arrOut.append(aarrCurve.last());
    return arrOut;
}

// Keeps three significant digits by truncation, for values above 1e-3. Values of at most 1e-3,
// including zero and any negative value, come back unchanged. Example: 12345 first exceeds 1e4, so
// n is 4 and the exponent is -2. Then k is 123.45, t is 123, and the result is 12300.
double TruncateValueToThreeDigits(double adblValue)
{
    static constexpr double carrPowers[] = {1e10, 1e9, 1e8, 1e7, 1e6,  1e5,  1e4,
                                            1e3,  1e2, 1e1, 1e0, 1e-1, 1e-2, 1e-3};
    for (int i = 0; i < int(std::size(carrPowers)); ++i) {
        const int n = 10 - i;
        if (adblValue > carrPowers[i]) {
            // Scale to three digits before the point, cut, scale back. A value that is exactly
            // three digits may come out a hair below the integer after scaling, which must not
            // cost it its last digit.
            const int intExponent = 2 - n;
            const double dblScale = std::pow(10.0, std::abs(intExponent));
            const double k = intExponent >= 0 ? adblValue * dblScale : adblValue / dblScale;
            double t = std::trunc(k);
            // Example: 0.123 · 1000 may come out as 122.99999999999999. It lies within 1e-9 · k of
            // 123, so it is taken as 123 and not cut to 122.
            if (t + 1.0 - k < 1e-9 * k) {
                t += 1.0;
            }
            return intExponent >= 0 ? t / dblScale : t * dblScale;
        }
    }
    return adblValue;
}

} // namespace

// An empty or blank text leaves the offset as it was. Any count of comma-separated parts other
// than two throws TKVLConvertError.
void ParseOffsetText(const QString& astrText, QPointF& arecOffset)
{
    if (astrText.trimmed().isEmpty()) {
        return;
    }
    const QStringList arrParts = astrText.split(QLatin1Char(','));
    if (arrParts.size() != 2) {
        throw TKVLConvertError(QStringLiteral("'%1' is not a valid offset.").arg(astrText));
    }
    const double dblX = TKVLJSONHelper::TextToNumber(arrParts[0].trimmed());
    const double dblY = TKVLJSONHelper::TextToNumber(arrParts[1].trimmed());
    arecOffset = QPointF(dblX, dblY);
}

void OffsetCurve(TPointFArray& aarrCurve, const QPointF& arecOffset)
{
    for (QPointF& recPoint : aarrCurve) {
        recPoint += arecOffset;
    }
}

// Moving X by decade · log10(B / A) multiplies every current by B / A on the chart's log axis.
// When either value is not a positive finite number, the curve is left unchanged without an error;
// ScaleCurveCurrent throws in the same case.
void ShiftCurveByVoltage(TPointFArray& aarrCurve, double adblDecadeSize, double adblA, double adblB)
{
    double dblShift = 0;
    if (!LogRatio(adblDecadeSize, adblA, adblB, dblShift)) {
        return;
    }
    for (QPointF& recPoint : aarrCurve) {
        recPoint.rx() += dblShift;
    }
}

// The same shift as ShiftCurveByVoltage, applied to the time axis (Y).
void ShiftCurveTimeByRatio(TPointFArray& aarrCurve, double adblDecadeSize, double adblA, double adblB)
{
    double dblShift = 0;
    if (!LogRatio(adblDecadeSize, adblA, adblB, dblShift)) {
        return;
    }
    for (QPointF& recPoint : aarrCurve) {
        recPoint.ry() += dblShift;
    }
}

namespace {

// Unlike LogRatio alone, a ratio without a logarithm raises TKVLError naming the quantity and both
// values.
double CheckedShift(double adblDecadeSize, double adblFrom, double adblTo, const char* astrWhat)
{
    double dblShift = 0;
    if (!LogRatio(adblDecadeSize, adblFrom, adblTo, dblShift)) {
        throw TKVLError(
            QStringLiteral("A curve cannot be moved from the %1 %2 to %3: both must be positive "
                           "numbers; check the component's settings.")
                .arg(QLatin1String(astrWhat), QString::number(adblFrom), QString::number(adblTo)));
    }
    return dblShift;
}

} // namespace

void ScaleCurveCurrent(TPointFArray& aarrCurve, double adblDecadeSize, double adblFrom, double adblTo)
{
    const double dblShift = CheckedShift(adblDecadeSize, adblFrom, adblTo, "current");
    for (QPointF& recPoint : aarrCurve) {
        recPoint.rx() += dblShift;
    }
}

void ScaleCurveTime(TPointFArray& aarrCurve, double adblDecadeSize, double adblFrom, double adblTo)
{
    const double dblShift = CheckedShift(adblDecadeSize, adblFrom, adblTo, "time");
    for (QPointF& recPoint : aarrCurve) {
        recPoint.ry() += dblShift;
    }
}

// Moves only X, and does nothing silently when the ratio has no logarithm.
void ShiftPointByRatio(QPointF& arecPoint, double adblDecadeSize, double adblA, double adblB)
{
    double dblShift = 0;
    if (LogRatio(adblDecadeSize, adblA, adblB, dblShift)) {
        arecPoint.rx() += dblShift;
    }
}

// Works forward, so a value clamped at one point also bounds the next. X never decreases and Y
// never increases along the curve. Example: (1,5), (0,6), (2,4) becomes (1,5), (1,5), (2,4).
void MakeCurveMonotone(TPointFArray& aarrCurve)
{
    for (qsizetype i = 1; i < aarrCurve.size(); ++i) {
        const QPointF& recPrevious = aarrCurve[i - 1];
        QPointF& recPoint = aarrCurve[i];
        if (recPoint.x() < recPrevious.x()) {
            recPoint.setX(recPrevious.x());
        }
        if (recPoint.y() > recPrevious.y()) {
            recPoint.setY(recPrevious.y());
        }
    }
}

// Clamping can make neighbouring points equal, so consecutive duplicates are removed afterwards;
// the example at MakeCurveMonotone ends as (1,5), (2,4).
void NormalizeCurve(TPointFArray& aarrCurve)
{
    TPointFArray arrCopy = aarrCurve;
    MakeCurveMonotone(arrCopy);
    if (arrCopy.isEmpty()) {
        return;
    }
    TPointFArray arrOut;
    arrOut.reserve(arrCopy.size());
    arrOut.append(arrCopy.first());
    for (qsizetype i = 1; i < arrCopy.size(); ++i) {
        if (!PointsEqual(arrCopy[i], arrCopy[i - 1])) {
            arrOut.append(arrCopy[i]);
        }
    }
    aarrCurve = std::move(arrOut);
}

void ClampCurveStart(TPointFArray& aarrCurve, double adblY)
{
    // Acts only when the first segment is exactly vertical; then its upper end is set to adblY.
    if (aarrCurve.size() >= 2 && aarrCurve[0].x() == aarrCurve[1].x()) {
        aarrCurve[0].setY(adblY);
    }
}

void LimitVerticalStart(TPointFArray& aarrCurve, double adblLimit, double adblLength, double adblScale)
{
    if (aarrCurve.size() < 2 || aarrCurve[0].x() != aarrCurve[1].x()) {
        return;
    }
    double dblY = adblLimit;
    // A length of 0 means no length cap. Example: limit 300, second point Y 100, length 2, scale
    // 50 gives min(300, 200) = 200.
    if (adblLength != 0) {
        dblY = std::min(dblY, aarrCurve[1].y() + adblLength * adblScale);
    }
    aarrCurve[0].setY(dblY);
}

void ExtendStartToTop(TPointFArray& aarrCurve, const TChartRect& arecRect)
{
    const TChartRect r = PlotRect(arecRect);
    if (aarrCurve.size() < 2) {
        return;
    }
    const QPointF recFirst = aarrCurve[0];
    // Only a curve whose first point lies below the top and strictly between the left and right
    // edges is extended.
    if (!(recFirst.y() < r.Top && r.Left < recFirst.x() && recFirst.x() < r.Right)) {
        return;
    }
    // A vertical first segment is lengthened in place rather than given a second vertical point
    // above it.
    if (recFirst.x() == aarrCurve[1].x()) {
        aarrCurve[0].setY(r.Top);
    } else {
        aarrCurve.prepend(QPointF(recFirst.x(), r.Top));
    }
}

void ExtendEndToRight(TPointFArray& aarrCurve, const TChartRect& arecRect)
{
    const TChartRect r = PlotRect(arecRect);
    const qsizetype n = aarrCurve.size();
    if (n < 2) {
        return;
    }
    const QPointF recLast = aarrCurve[n - 1];
    // The mirror of ExtendStartToTop: the last point must lie left of the right edge and strictly
    // between bottom and top. A flat last segment is lengthened; otherwise a horizontal segment is
    // appended.
    if (!(recLast.x() < r.Right && r.Bottom < recLast.y() && recLast.y() < r.Top)) {
        return;
    }
    if (recLast.y() == aarrCurve[n - 2].y()) {
        aarrCurve[n - 1].setX(r.Right);
    } else {
        aarrCurve.append(QPointF(r.Right, recLast.y()));
    }
}

void ExtendCurveToRange(TPointFArray& aarrCurve, const TChartRect& arecRect)
{
    ExtendStartToTop(aarrCurve, arecRect);
    ExtendEndToRight(aarrCurve, arecRect);
}

// Returns the index of the first point of the trailing run of exactly equal Y values, or -1 when
// the last segment is not flat. Example: Y values 5, 3, 2, 2, 2 give 2.
int FindTrailingFlatRun(const TPointFArray& aarrCurve)
{
    const qsizetype n = aarrCurve.size();
    if (n < 2 || aarrCurve[n - 1].y() != aarrCurve[n - 2].y()) {
        return -1;
    }
    qsizetype i = n - 1;
    while (i > 0 && aarrCurve[i].y() == aarrCurve[i - 1].y()) {
        --i;
    }
    return int(i);
}

void CutFlatTail(TPointFArray& aarrCurve, double adblX)
{
    const int intCorner = FindTrailingFlatRun(aarrCurve);
    if (intCorner < 0) {
        return;
    }
    // Only points after the corner are looked at. The first one beyond adblX is moved onto it and
    // the rest are dropped. With none beyond, the curve stays as it is.
    for (qsizetype i = intCorner + 1; i < aarrCurve.size(); ++i) {
        if (aarrCurve[i].x() > adblX) {
            aarrCurve[i].setX(adblX);
            aarrCurve.resize(i + 1);
            return;
        }
    }
}

void LimitFlatTail(TPointFArray& aarrCurve, double adblLimit, double adblLength, double adblScale)
{
    const int intCorner = FindTrailingFlatRun(aarrCurve);
    if (intCorner < 0) {
        return;
    }
    // A length of 0 leaves adblLimit alone; otherwise the run may reach at most length · scale
    // past its corner.
    if (adblLength != 0) {
        adblLimit = std::min(adblLimit, aarrCurve[intCorner].x() + adblLength * adblScale);
    }
    CutFlatTail(aarrCurve, adblLimit);
}

bool TrimCurveStartAtLine(TPointFArray& aarrCurve, const TKVLSegment& arecLine)
{
    const QPointF recL1(arecLine.Left, arecLine.Top);
    const QPointF recL2(arecLine.Right, arecLine.Bottom);
    // Searches from the start, so the first crossing wins and everything before it goes. When no
    // segment crosses, the curve is unchanged and false is returned.
    for (qsizetype k = 1; k < aarrCurve.size(); ++k) {
        QPointF recCrossing;
        if (IsZeroLength(aarrCurve[k - 1], aarrCurve[k]) ||
            !SegmentCrossing(aarrCurve[k - 1], aarrCurve[k], recL1, recL2, recCrossing)) {
            continue;
        }
        // A crossing at the segment's end is that point itself; it is not doubled.
        TPointFArray arrOut;
        if (!PointsEqual(recCrossing, aarrCurve[k])) {
            arrOut.append(recCrossing);
        }
        arrOut.append(aarrCurve.mid(k));
        aarrCurve = std::move(arrOut);
        return true;
    }
    return false;
}

bool CutCurveAtLine(TPointFArray& aarrCurve, const TKVLSegment& arecLine)
{
    const QPointF recL1(arecLine.Left, arecLine.Top);
    const QPointF recL2(arecLine.Right, arecLine.Bottom);
    // Searches from the end, so the last crossing wins and everything after it goes. An empty
    // curve gives k = -1, and the loop does not run.
    for (qsizetype k = aarrCurve.size() - 1; k >= 1; --k) {
        QPointF recCrossing;
        if (IsZeroLength(aarrCurve[k - 1], aarrCurve[k]) ||
            !SegmentCrossing(aarrCurve[k - 1], aarrCurve[k], recL1, recL2, recCrossing)) {
            continue;
        }
        // A crossing at the segment's start is that point itself; doubling it would make the curve
        // end in a zero-length segment that later steps take for a vertical one.
        aarrCurve.resize(k);
        if (!PointsEqual(recCrossing, aarrCurve.last())) {
            aarrCurve.append(recCrossing);
        }
        return true;
    }
    return false;
}

bool TrimCurveEndAtLine(TPointFArray& aarrCurve, const TKVLSegment& arecLine)
{
    return CutCurveAtLine(aarrCurve, arecLine);
}

bool ClipCurveToRect(TPointFArray& aarrCurve, const TChartRect& arecRect)
{
    const TChartRect r = PlotRect(arecRect);
    const int n = int(aarrCurve.size());
    const auto inside = [&r](const QPointF& p) {
        return PointInRect(p, r);
    };
    double t0 = 0;
    double t1 = 0;

    // A segment whose ends both lie outside but that passes through the rectangle is kept too: its
    // visible piece belongs to the drawing.
    int intStart = -1;
    QPointF recStart;
    // The start is the first non-zero-length segment that either begins inside the rectangle or
    // has a piece of positive length inside it. In the second case the point is moved onto the
    // entry point.
    for (int i = 0; i + 1 < n; ++i) {
        const QPointF& p = aarrCurve[i];
        const QPointF& q = aarrCurve[i + 1];
        if (IsZeroLength(p, q)) {
            continue;
        }
        if (inside(p)) {
            intStart = i;
            recStart = p;
            break;
        }
        // t0 < t1 leaves out a segment that only touches the rectangle at one point.
        if (ClipParameters(p, q, r, t0, t1) && t0 < t1) {
            intStart = i;
            recStart = ClampToRect(Lerp(p, q, t0), r);
            break;
        }
    }
    int intEnd = -1;
    QPointF recEnd;
    // The mirror of the start search, from the back. The end point is moved onto the exit point
    // when only the segment's inner piece lies inside.
    for (int j = n - 2; j >= 0; --j) {
        const QPointF& p = aarrCurve[j];
        const QPointF& q = aarrCurve[j + 1];
        if (IsZeroLength(p, q)) {
            continue;
        }
        if (inside(q)) {
            intEnd = j + 1;
            recEnd = q;
            break;
        }
        if (ClipParameters(p, q, r, t0, t1) && t0 < t1) {
            intEnd = j + 1;
            recEnd = ClampToRect(Lerp(p, q, t1), r);
            break;
        }
    }
    // With no visible segment the curve is cleared. Changed is reported only when it had points.
    if (intStart < 0 || intEnd <= intStart) {
        const bool blnChanged = n > 0;
        aarrCurve.clear();
        return blnChanged;
    }
    aarrCurve[intStart] = recStart;
    aarrCurve[intEnd] = recEnd;
    return KeepRange(aarrCurve, intStart, intEnd);
}

bool ClipCurveToRectSides(TPointFArray& aarrCurve, const TChartRect& arecRect, int aintSides)
{
    const TChartRect r = PlotRect(arecRect);
    const int n = int(aarrCurve.size());
    // Top and left bound the start of the curve; bottom and right bound its end.
    const bool blnStartSides = aintSides & (tccClipTop | tccClipLeft);
    const bool blnEndSides = aintSides & (tccClipBottom | tccClipRight);
    if (!blnStartSides && !blnEndSides) {
        return false;
    }
    TPointFArray& c = aarrCurve;
    const auto nonZero = [&c](int i) {
        return !IsZeroLength(c[i], c[i + 1]);
    };

    // Start: the first segment (from the previous side's mark on) that reaches past the side.
    int intStartSegment = 0;
    const auto markStart = [&](auto reaches, auto moveFirst) {
        for (int i = intStartSegment; i + 1 < n; ++i) {
            if (nonZero(i) && reaches(c[i + 1])) {
                moveFirst(i);
                intStartSegment = i;
                return true;
            }
        }
        return false;
    };
    // The sides are applied in a fixed order: top, then left, then bottom, then right. Each search
    // starts from the mark of the previous side, so a later side can only move the cut further in.
    // The end searches never go before the start mark.
    bool blnFound = true;
    if (aintSides & tccClipTop) {
        blnFound = markStart([&](const QPointF& q) { return q.y() < r.Top; },
                             [&](int i) {
                                 // The start point is moved onto the top only when it lies above
                                 // it. A segment that already starts inside keeps its point.
                                 if (c[i].y() > r.Top) {
                                     c[i] = AtY(c[i], c[i + 1], r.Top);
                                 }
                             });
    }
    if (blnFound && (aintSides & tccClipLeft)) {
        blnFound = markStart([&](const QPointF& q) { return q.x() > r.Left; },
                             [&](int i) {
                                 if (c[i].x() < r.Left) {
                                     c[i] = AtX(c[i], c[i + 1], r.Left);
                                 }
                             });
    }
    // End: the last segment (from the previous side's mark back, never before the start) that
    // starts short of the side.
    int intEndSegment = n - 2;
    const auto markEnd = [&](auto starts, auto moveSecond) {
        for (int i = intEndSegment; i >= intStartSegment; --i) {
            if (nonZero(i) && starts(c[i])) {
                moveSecond(i);
                intEndSegment = i;
                return true;
            }
        }
        return false;
    };
    if (blnFound && (aintSides & tccClipBottom)) {
        blnFound = markEnd([&](const QPointF& p) { return p.y() > r.Bottom; },
                           [&](int i) {
                               // The end point is moved onto the bottom only when it lies below
                               // it.
                               if (c[i + 1].y() < r.Bottom) {
                                   c[i + 1] = AtY(c[i], c[i + 1], r.Bottom);
                               }
                           });
    }
    if (blnFound && (aintSides & tccClipRight)) {
        blnFound = markEnd([&](const QPointF& p) { return p.x() < r.Right; },
                           [&](int i) {
                               if (c[i + 1].x() > r.Right) {
                                   c[i + 1] = AtX(c[i], c[i + 1], r.Right);
                               }
                           });
    }
    // A chosen side that no segment reaches empties the curve, as does a curve of fewer than two
    // points.
    if (!blnFound || n < 2) {
        const bool blnChanged = n > 0;
        c.clear();
        return blnChanged;
    }
    // A group of sides that was not chosen keeps the curve's own first or last point.
    const int intFirst = blnStartSides ? intStartSegment : 0;
    const int intLast = blnEndSides ? intEndSegment + 1 : n - 1;
    return KeepRange(c, intFirst, intLast);
}

bool TrimCurveToPlotTimes(TPointFArray& aarrCurve, const TChartRect& arecRect, double adblLength,
                          double adblScale)
{
    const TChartRect r = PlotRect(arecRect);
    // Nothing changes, and false is returned, unless some point lies above the top or below the
    // bottom.
    const bool lblnAbove =
        std::any_of(aarrCurve.cbegin(), aarrCurve.cend(), [&r](const QPointF& p) { return p.y() > r.Top; });
    const bool lblnBelow = std::any_of(aarrCurve.cbegin(), aarrCurve.cend(),
                                       [&r](const QPointF& p) { return p.y() < r.Bottom; });
    if (!lblnAbove && !lblnBelow) {
        return false;
    }
    if (aarrCurve.size() < 2) {
        aarrCurve.clear();
        return true;
    }
    ClipCurveToRectSides(aarrCurve, arecRect, tccClipTop | tccClipBottom);
    // AtY places a cut point exactly on r.Bottom, so the exact comparison finds a curve cut at the
    // bottom. It then runs on along the bottom for length · scale, up to the right edge. Example:
    // last X 200, length 1, scale 100, right edge 500 appends (300, bottom).
    if (lblnBelow && !aarrCurve.isEmpty() && aarrCurve.last().y() == r.Bottom) {
        const double ldblEnd = std::min(r.Right, aarrCurve.last().x() + adblLength * adblScale);
        if (aarrCurve.last().x() < ldblEnd) {
            aarrCurve.append(QPointF(ldblEnd, r.Bottom));
        }
    }
    return true;
}

int FindCurveCrossings(const TPointFArray& aarrA, const TPointFArray& aarrB, TPointFArray& aarrOut)
{
    // The hits are not de-duplicated. A crossing at a vertex shared by two segments of one curve
    // can be found once for each, and the count includes both.
    const std::vector<TCrossingHit> arrHits = CollectCrossings(aarrA, aarrB);
    aarrOut.clear();
    aarrOut.reserve(qsizetype(arrHits.size()));
    for (const TCrossingHit& recHit : arrHits) {
        aarrOut.append(recHit.mrecPoint);
    }
    TKVLPointFHelper::SortArrayLTtoRB(aarrOut);
    return int(aarrOut.size());
}

int AddCurveCrossings(const TPointFArray& aarrA, const TPointFArray& aarrB, TPointFArray& aarrOutA,
                      TPointFArray& aarrOutB)
{
    // The count returned is that of hits, not of points inserted, since InsertCrossingPoints drops
    // duplicates.
    const std::vector<TCrossingHit> arrHits = CollectCrossings(aarrA, aarrB);
    if (arrHits.empty()) {
        aarrOutA = aarrA;
        aarrOutB = aarrB;
        return 0;
    }
    aarrOutA = InsertCrossingPoints(aarrA, arrHits, true);
    aarrOutB = InsertCrossingPoints(aarrB, arrHits, false);
    return int(arrHits.size());
}

int AddCurveCrossings(TPointFArray& aarrA, TPointFArray& aarrB)
{
    // The results go into new arrays first because InsertCrossingPoints still reads both inputs
    // while it builds the outputs.
    TPointFArray arrA;
    TPointFArray arrB;
    const int intCount = AddCurveCrossings(aarrA, aarrB, arrA, arrB);
    aarrA = std::move(arrA);
    aarrB = std::move(arrB);
    return intCount;
}

void MergeCurves(const TPointFArray& aarrA, const TPointFArray& aarrB, TPointFArray& aarrOut)
{
    // With one curve empty, the other is the result unchanged.
    if (aarrA.isEmpty() || aarrB.isEmpty()) {
        aarrOut = aarrA.isEmpty() ? aarrB : aarrA;
        return;
    }
    TPointFArray arrA;
    TPointFArray arrB;
    // Inserting the crossings makes both curves share a point wherever they meet. The walk below
    // can only change from one curve to the other at such a shared point.
    AddCurveCrossings(aarrA, aarrB, arrA, arrB);
    // Sorting both lists together is the same as sorting each and merging them, and the segments
    // of a normalised curve are already in order, so most merges cost a linear pass instead of a
    // sort of both curves.
    TKVLSegmentArray arrSegmentsA = TKVLRectFHelper::ArrayFromPoints(arrA);
    TKVLSegmentArray arrSegmentsB = TKVLRectFHelper::ArrayFromPoints(arrB);
    const TRectFComparerLTtoRB objOrder;
    for (TKVLSegmentArray* pSegments : {&arrSegmentsA, &arrSegmentsB}) {
        if (!std::is_sorted(pSegments->cbegin(), pSegments->cend(), objOrder)) {
            TKVLRectFHelper::SortArrayLTtoRB(*pSegments);
        }
    }
    TKVLSegmentArray arrSegments;
    arrSegments.reserve(arrSegmentsA.size() + arrSegmentsB.size());
    std::merge(arrSegmentsA.cbegin(), arrSegmentsA.cend(), arrSegmentsB.cbegin(), arrSegmentsB.cend(),
               std::back_inserter(arrSegments), objOrder);

    // Walk the sorted segments once: at every point the first segment leaving it in the order is
    // the steepest falling one, which is the one the lower envelope follows.
    const TKVLSegment& recFirst = arrSegments.first();
    TPointFArray arrOut;
    arrOut.append(QPointF(recFirst.Left, recFirst.Top));
    QPointF recCurrent(recFirst.Right, recFirst.Bottom);
    if (!PointsEqual(arrOut.first(), recCurrent)) {
        arrOut.append(recCurrent);
    }
    // A segment is followed only when it starts at the current point. Others that start there come
    // later in the order, and by then the current point has moved on.
    for (qsizetype i = 1; i < arrSegments.size(); ++i) {
        const TKVLSegment& s = arrSegments[i];
        const QPointF recStart(s.Left, s.Top);
        const QPointF recEnd(s.Right, s.Bottom);
        // Zero-length segments are skipped, since following one would not advance the walk.
        if (PointsEqual(recStart, recCurrent) && !IsZeroLength(recStart, recEnd)) {
            arrOut.append(recEnd);
            recCurrent = recEnd;
        }
    }
    aarrOut = std::move(arrOut);
}

TPointFArray MergeCurves(const TPointFArray& aarrA, const TPointFArray& aarrB)
{
    TPointFArray arrOut;
    MergeCurves(aarrA, aarrB, arrOut);
    return arrOut;
}

int OrientPolyline(TPointFArray& aarrCurve, bool ablnRightToLeft)
{
    const qsizetype n = aarrCurve.size();
    if (n < 2) {
        return int(n);
    }
    const QPointF& f = aarrCurve.first();
    const QPointF& l = aarrCurve.last();
    // With right-to-left wanted, the curve is reversed when its first point lies left of its last.
    // For equal X it is reversed when the first point is not below the last. Left-to-right is the
    // mirror.
    const bool blnReverse = ablnRightToLeft ? (f.x() < l.x() || (f.x() == l.x() && f.y() >= l.y()))
                                            : (f.x() > l.x() || (f.x() == l.x() && f.y() <= l.y()));
    // Returns 0 when the order was left as is. Returns the point count when the curve was
    // reversed, and also for curves of fewer than two points.
    if (!blnReverse) {
        return 0;
    }
    std::reverse(aarrCurve.begin(), aarrCurve.end());
    return int(n);
}

void TruncateToThreeDigits(QPointF& arecPoint)
{
    arecPoint = QPointF(TruncateValueToThreeDigits(arecPoint.x()), TruncateValueToThreeDigits(arecPoint.y()));
}

void CopyCurve(const TPointFArray& aarrSource, TPointFArray& aarrDest)
{
    aarrDest = aarrSource;
}

void CopyPointRange(const TPointFArray& aarrSource, TPointFArray& aarrDest, int aintFirst, bool ablnBackwards,
                    int aintDestIndex, int aintLast)
{
    // A last index of -1 means the source's last point.
    const int intLast = aintLast == -1 ? int(aarrSource.size()) - 1 : aintLast;
    // aintFirst may equal intLast + 1, which copies nothing.
    if (aintFirst < 0 || intLast >= aarrSource.size() || aintFirst > intLast + 1) {
        throw TKVLIndexError(
            QStringLiteral("Point range %1..%2 outside the curve.").arg(aintFirst).arg(intLast));
    }
    const int intCount = intLast - aintFirst + 1;
    // Backwards writes the source points to falling destination indices, starting at
    // aintDestIndex. Example: source 2..4 to index 5 writes source[2] to [5], source[3] to [4] and
    // source[4] to [3], so the lowest index is 3.
    const int intLowest = ablnBackwards ? aintDestIndex - intCount + 1 : aintDestIndex;
    if (intCount > 0 && intLowest < 0) {
        throw TKVLIndexError(QStringLiteral("Destination index %1 outside the curve.").arg(aintDestIndex));
    }
    const int intHighest = ablnBackwards ? aintDestIndex : aintDestIndex + intCount - 1;
    // The destination grows as needed; indices between its old end and the copied range get
    // default points.
    if (intHighest >= aarrDest.size()) {
        aarrDest.resize(intHighest + 1);
    }
    for (int i = 0; i < intCount; ++i) {
        aarrDest[ablnBackwards ? aintDestIndex - i : aintDestIndex + i] = aarrSource[aintFirst + i];
    }
}
