#pragma once

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <vector>

// Small pixel-space geometry the chart renderer and hit-test share.

// Distance from P to the segment AB; aT receives the position of the nearest
// point along AB (0 at A, 1 at B).
double DistanceToSegment(QPointF arecP, QPointF arecA, QPointF arecB, double* adblT = nullptr);

// Clips the segment AB to the rectangle (edges included). Returns false when
// nothing of it lies inside; otherwise A and B become the clipped ends.
bool ClipSegment(QPointF& arecA, QPointF& arecB, const QRectF& arecRect);

// Splits a polyline into the runs that lie inside the rectangle and hands each
// run of two or more points to aevtRun. arrRun is scratch storage, reused.
void ForEachClippedRun(const QPointF* aarrPoints, std::size_t aintCount, const QRectF& arecRect,
                       std::vector<QPointF>& aarrRun,
                       const std::function<void(const QPointF*, std::size_t)>& aevtRun);

// Clips a closed polygon to the rectangle (Sutherland-Hodgman); the result may
// be empty. Used only for polygons whose points lie far outside the view,
// where the raster engine's fixed-point arithmetic would overflow.
std::vector<QPointF> ClipPolygon(const std::vector<QPointF>& aarrPolygon, const QRectF& arecRect);
