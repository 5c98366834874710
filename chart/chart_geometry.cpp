/*
 * Pixel-space geometry shared by drawing and hit-testing, with no state kept between calls.
 * DistanceToSegment projects the point onto the segment and clamps the projection to its ends.
 * ClipSegment narrows the segment to a rectangle and leaves uncut ends bit-identical, which
 * ForEachClippedRun relies on to tell where a polyline leaves or re-enters the rectangle.
 * ClipPolygon runs four half-plane passes, one per rectangle edge, each taking the previous pass's
 * output.
 */
#include "chart/chart_geometry.h"

#include <algorithm>
#include <cmath>

double DistanceToSegment(QPointF arecP, QPointF arecA, QPointF arecB, double* adblT)
{
    const double ldblDx = arecB.x() - arecA.x();
    const double ldblDy = arecB.y() - arecA.y();
    const double ldblLength2 = ldblDx * ldblDx + ldblDy * ldblDy;
    double ldblT = 0.0;
    // A zero-length segment keeps T at 0, so the distance is to A. Example: P=(1,1), A=(0,0),
    // B=(2,0) gives T=(1*2+1*0)/4=0.5, nearest point (1,0), distance 1.
    if (ldblLength2 > 0.0) {
        ldblT = ((arecP.x() - arecA.x()) * ldblDx + (arecP.y() - arecA.y()) * ldblDy) / ldblLength2;
        ldblT = std::clamp(ldblT, 0.0, 1.0);
    }
    if (adblT)
        *adblT = ldblT;
    return std::hypot(arecP.x() - (arecA.x() + ldblT * ldblDx), arecP.y() - (arecA.y() + ldblT * ldblDy));
}

bool ClipSegment(QPointF& arecA, QPointF& arecB, const QRectF& arecRect)
{
    // Liang-Barsky: narrow [t0, t1] by each of the four edges.
    const double ldblDx = arecB.x() - arecA.x();
    const double ldblDy = arecB.y() - arecA.y();
    double ldblT0 = 0.0, ldblT1 = 1.0;
    // The entries are for the left, right, top and bottom edges; the point at t is inside an edge
    // when t*P <= Q.
    const double larrP[4] = {-ldblDx, ldblDx, -ldblDy, ldblDy};
    const double larrQ[4] = {arecA.x() - arecRect.left(), arecRect.right() - arecA.x(),
                             arecA.y() - arecRect.top(), arecRect.bottom() - arecA.y()};
    for (int i = 0; i < 4; ++i) {
        if (larrP[i] == 0.0) {
            if (larrQ[i] < 0.0)
                return false; // parallel to this edge and outside it
            continue;
        }
        const double ldblR = larrQ[i] / larrP[i];
        // A negative P means the segment enters through this edge, which raises t0; a positive P
        // means it leaves, which lowers t1. Example: A=(-5,0), B=(5,0) and left edge 0 give P=-10,
        // Q=-5, so t0=0.5 and A becomes (0,0).
        if (larrP[i] < 0.0)
            ldblT0 = std::max(ldblT0, ldblR);
        else
            ldblT1 = std::min(ldblT1, ldblR);
        if (ldblT0 > ldblT1)
            return false;
    }
    // Ends that were not cut stay bit-identical, so callers can tell a cut
    // end from an original point by comparing them.
    const QPointF lrecA = arecA;
    // Both new ends are computed from the saved A, because arecA may already have been
    // overwritten.
    if (ldblT0 > 0.0)
        arecA = QPointF(lrecA.x() + ldblT0 * ldblDx, lrecA.y() + ldblT0 * ldblDy);
    if (ldblT1 < 1.0)
        arecB = QPointF(lrecA.x() + ldblT1 * ldblDx, lrecA.y() + ldblT1 * ldblDy);
    return true;
}

void ForEachClippedRun(const QPointF* aarrPoints, std::size_t aintCount, const QRectF& arecRect,
                       std::vector<QPointF>& aarrRun,
                       const std::function<void(const QPointF*, std::size_t)>& aevtRun)
{
    aarrRun.clear();
    auto Flush = [&] {
        if (aarrRun.size() >= 2)
            aevtRun(aarrRun.data(), aarrRun.size());
        aarrRun.clear();
    };
    // The i + 1 test makes counts of 0 or 1 produce no segments.
    for (std::size_t i = 0; i + 1 < aintCount; ++i) {
        QPointF lrecA = aarrPoints[i];
        QPointF lrecB = aarrPoints[i + 1];
        // A segment wholly outside the rectangle ends the current run.
        if (!ClipSegment(lrecA, lrecB, arecRect)) {
            Flush();
            continue;
        }
        // A segment that starts where the run ends continues it; one that was
        // cut at its start begins a new run.
        if (aarrRun.empty() || lrecA != aarrRun.back()) {
            Flush();
            aarrRun.push_back(lrecA);
        }
        aarrRun.push_back(lrecB);
        // Exact comparison works because ClipSegment keeps an uncut end bit-identical.
        if (lrecB != aarrPoints[i + 1])
            Flush(); // left the rectangle
    }
    // Emits the last run; Flush drops runs of fewer than two points.
    Flush();
}

namespace {

// One Sutherland-Hodgman pass against the half-plane where aevtInside holds.
template <class TInside, class TCross>
std::vector<QPointF> ClipAgainst(const std::vector<QPointF>& aarrIn, TInside aevtInside, TCross aevtCross)
{
    std::vector<QPointF> larrOut;
    if (aarrIn.empty())
        return larrOut;
    larrOut.reserve(aarrIn.size() + 4);
    // Starting from the last vertex also handles the closing edge from the last vertex back to the
    // first.
    QPointF lrecPrev = aarrIn.back();
    bool lblnPrevInside = aevtInside(lrecPrev);
    for (const QPointF& lrecCur : aarrIn) {
        const bool lblnCurInside = aevtInside(lrecCur);
        // The crossing point goes before the current vertex, so the output keeps the vertex order.
        if (lblnCurInside != lblnPrevInside)
            larrOut.push_back(aevtCross(lrecPrev, lrecCur));
        if (lblnCurInside)
            larrOut.push_back(lrecCur);
        lrecPrev = lrecCur;
        lblnPrevInside = lblnCurInside;
    }
    return larrOut;
}

QPointF CrossX(QPointF arecA, QPointF arecB, double adblX)
{
    // Only called when the two points lie on opposite sides of the line, so their x values differ
    // and the divisor is never zero.
    const double ldblT = (adblX - arecA.x()) / (arecB.x() - arecA.x());
    return {adblX, arecA.y() + ldblT * (arecB.y() - arecA.y())};
}

QPointF CrossY(QPointF arecA, QPointF arecB, double adblY)
{
    const double ldblT = (adblY - arecA.y()) / (arecB.y() - arecA.y());
    return {arecA.x() + ldblT * (arecB.x() - arecA.x()), adblY};
}

} // namespace

std::vector<QPointF> ClipPolygon(const std::vector<QPointF>& aarrPolygon, const QRectF& arecRect)
{
    const double ldblLeft = arecRect.left(), ldblRight = arecRect.right();
    const double ldblTop = arecRect.top(), ldblBottom = arecRect.bottom();
    // An empty result from any pass stays empty through the later ones.
    auto larrOut = ClipAgainst(
        aarrPolygon, [&](QPointF p) { return p.x() >= ldblLeft; },
        [&](QPointF a, QPointF b) { return CrossX(a, b, ldblLeft); });
    larrOut = ClipAgainst(
        larrOut, [&](QPointF p) { return p.x() <= ldblRight; },
        [&](QPointF a, QPointF b) { return CrossX(a, b, ldblRight); });
    larrOut = ClipAgainst(
        larrOut, [&](QPointF p) { return p.y() >= ldblTop; },
        [&](QPointF a, QPointF b) { return CrossY(a, b, ldblTop); });
    larrOut = ClipAgainst(
        larrOut, [&](QPointF p) { return p.y() <= ldblBottom; },
        [&](QPointF a, QPointF b) { return CrossY(a, b, ldblBottom); });
    return larrOut;
}
