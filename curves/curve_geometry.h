#pragma once

// Point, segment and rectangle geometry of the curve engine. Curves run from the upper left to the
// lower right of the chart (current up, time down), and several rules below lean on that.

#include "foundation/text_formats.h"

#include <QPointF>

#include <array>

// A rectangle in the Left/Top/Right/Bottom form of the stored segments. In chart coordinates Y grows
// upwards, so the plot range has Top > Bottom; the helpers below accept either order unless said.
using TChartRect = TKVLSegment;

// Both coordinates agree within 1.25e-6 of the smaller magnitude (6.25e-37 when that is 0): the
// tolerance of single-precision chart data, so that points that went through different arithmetic
// paths to the same place still count as one.
bool PointsEqual(const QPointF& arecA, const QPointF& arecB);

// The segment with its end points ordered: the first has the smaller X or, for equal X, the larger or
// equal Y (the upper end of a vertical segment).
TKVLSegment SegmentRect(const QPointF& arecP1, const QPointF& arecP2);

// Sides put in order: Left <= Right, and Top <= Bottom when ablnTopBelowBottom (screen sense) or
// Top >= Bottom otherwise (chart sense).
TChartRect NormalizeRect(const TChartRect& arecRect, bool ablnTopBelowBottom);

// Edges count as inside; the rectangles may be given with their sides in either order.
bool RectInside(const TChartRect& arecInner, const TChartRect& arecOuter);
bool RectsOverlap(const TChartRect& arecRect1, const TChartRect& arecRect2);
bool PointInRect(const QPointF& arecPoint, const TChartRect& arecRect);

// The crossing used to cut a curve at a line. On false arecOut holds (-3.4028235e38, 3.4028235e38).
// Parallel segments cross only where they meet end to end.
bool SegmentCrossing(const QPointF& arecP1, const QPointF& arecP2, const QPointF& arecQ1,
                     const QPointF& arecQ2, QPointF& arecOut);

// The crossing used to merge two curves: 0, 1 or 2 points. Collinear segments that share a piece give
// the two ends of the shared piece (one point when they only touch).
int SegmentCrossings(const QPointF& arecP1, const QPointF& arecP2, const QPointF& arecQ1,
                     const QPointF& arecQ2, std::array<QPointF, 2>& aarrOut);
