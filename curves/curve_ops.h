#pragma once

// The curve operations every component class applies to catalogue curves before storing them. A
// curve is an ordered point array in chart coordinates; characteristics run from the upper left (long
// time, small current) to the lower right. Curves are changed in place unless an output is named, and
// curves of fewer than two points are left as they are unless said otherwise.

#include "curves/curve_geometry.h"
#include "foundation/text_formats.h"

#include <QPointF>
#include <QString>

// Sides for ClipCurveToRectSides.
enum TCurveClipSide : int
{
    tccClipTop = 1,
    tccClipLeft = 2,
    tccClipBottom = 4,
    tccClipRight = 8,
};

// "dx,dy" into an offset; an empty text leaves the offset as it is. Anything other than two numbers
// is a TKVLConvertError.
void ParseOffsetText(const QString& astrText, QPointF& arecOffset);
void OffsetCurve(TPointFArray& aarrCurve, const QPointF& arecOffset);

// Currents (X) or times (Y) scaled by b / a: DecadeSize * log10(b / a) added. Ratios that are not
// positive have no logarithm and leave the curve unchanged.
void ShiftCurveByVoltage(TPointFArray& aarrCurve, double adblDecadeSize, double adblA, double adblB);
void ShiftCurveTimeByRatio(TPointFArray& aarrCurve, double adblDecadeSize, double adblA, double adblB);
void ShiftPointByRatio(QPointF& arecPoint, double adblDecadeSize, double adblA, double adblB);

// The same for the scalings by a setting (a pick-up or time multiplier other than the catalogue
// entry's): a ratio without a logarithm cannot be drawn, so it is a TKVLError instead of no shift.
void ScaleCurveCurrent(TPointFArray& aarrCurve, double adblDecadeSize, double adblFrom, double adblTo);
void ScaleCurveTime(TPointFArray& aarrCurve, double adblDecadeSize, double adblFrom, double adblTo);

// X never falls back and Y never rises: a point left of (above) its predecessor is pulled to it.
void MakeCurveMonotone(TPointFArray& aarrCurve);
// MakeCurveMonotone, then consecutive equal points (PointsEqual) dropped; a single point is kept.
void NormalizeCurve(TPointFArray& aarrCurve);

// When the curve starts with an exactly vertical segment, its first point is moved to Y.
void ClampCurveStart(TPointFArray& aarrCurve, double adblY);
// The same with Y = limit, or Y[1] + length * scale when length is not 0 and that is lower.
void LimitVerticalStart(TPointFArray& aarrCurve, double adblLimit, double adblLength, double adblScale);

// Extensions to the plot edges (Top is the larger Y of the rectangle): a start below the top is
// carried up to it, an end left of the right edge is carried out to it, either by moving the end of
// a vertical (horizontal) end segment or by adding a point.
void ExtendStartToTop(TPointFArray& aarrCurve, const TChartRect& arecRect);
void ExtendEndToRight(TPointFArray& aarrCurve, const TChartRect& arecRect);
void ExtendCurveToRange(TPointFArray& aarrCurve, const TChartRect& arecRect);

// Index of the first point of the final horizontal run, or -1 when the curve does not end flat.
int FindTrailingFlatRun(const TPointFArray& aarrCurve);
// Ends a final horizontal run at X (the corner where the run begins is never moved).
void CutFlatTail(TPointFArray& aarrCurve, double adblX);
// CutFlatTail at the limit, or at length * scale right of the run's corner when that is nearer.
void LimitFlatTail(TPointFArray& aarrCurve, double adblLimit, double adblLength, double adblScale);

// Cutting at a line given as the segment from (Left, Top) to (Right, Bottom). Each returns false and
// leaves the curve unchanged when the line does not cross it.
// Drops what lies before the first crossing; the crossing becomes the first point.
bool TrimCurveStartAtLine(TPointFArray& aarrCurve, const TKVLSegment& arecLine);
// Drops what lies after the last crossing; the crossing becomes the last point.
bool TrimCurveEndAtLine(TPointFArray& aarrCurve, const TKVLSegment& arecLine);
bool CutCurveAtLine(TPointFArray& aarrCurve, const TKVLSegment& arecLine);

// Keeps the part of the curve inside the rectangle (edges included), moving the end points onto its
// sides. True when points were removed or the curve was emptied.
bool ClipCurveToRect(TPointFArray& aarrCurve, const TChartRect& arecRect);
// The same against the requested sides only (TCurveClipSide bits), each taken as an endless line.
bool ClipCurveToRectSides(TPointFArray& aarrCurve, const TChartRect& arecRect, int aintSides);

// A characteristic kept within the plot's times: a start above the top (a time setting longer than
// the catalogue's) begins where the curve crosses the top; an end below the floor (fuses, long-time
// curves) is cut where it crosses the floor and carried on along the floor like any other flat tail,
// adblLength * adblScale to the right or to the plot's right edge when that is nearer. True when the
// curve changed; a curve wholly above the top or below the floor is emptied.
bool TrimCurveToPlotTimes(TPointFArray& aarrCurve, const TChartRect& arecRect, double adblLength,
                          double adblScale);

// Every crossing of a segment of one curve with a segment of the other (a one-point curve counts as
// one zero-length segment), duplicates kept, sorted left to right and top to bottom.
int FindCurveCrossings(const TPointFArray& aarrA, const TPointFArray& aarrB, TPointFArray& aarrOut);
// Inserts the mutual crossings into both curves, each on the segment it lies on. Returns the number
// of crossings found; with none both curves stay as they are.
int AddCurveCrossings(TPointFArray& aarrA, TPointFArray& aarrB);
int AddCurveCrossings(const TPointFArray& aarrA, const TPointFArray& aarrB, TPointFArray& aarrOutA,
                      TPointFArray& aarrOutB);
// The lower envelope of two characteristics, the curve a device trips on when several protection
// elements act: from the leftmost, highest start it follows at every crossing the steepest falling
// continuation. One empty curve gives a copy of the other.
void MergeCurves(const TPointFArray& aarrA, const TPointFArray& aarrB, TPointFArray& aarrOut);
TPointFArray MergeCurves(const TPointFArray& aarrA, const TPointFArray& aarrB);

// Reverses the curve unless it already runs left to right (or right to left): by X of its ends, and
// for equal X downwards (upwards). Returns the number of points when it was reversed, 0 when not, and
// the length of a curve too short to orient.
int OrientPolyline(TPointFArray& aarrCurve, bool ablnRightToLeft);

// Cuts both values (amperes and seconds) to three significant digits, without rounding up. Values of
// 0.001 or less are left as they are.
void TruncateToThreeDigits(QPointF& arecPoint);

void CopyCurve(const TPointFArray& aarrSource, TPointFArray& aarrDest);
// Copies points first..last of the source (last -1 for the final point) to the destination from
// aintDestIndex on, stepping down instead of up with ablnBackwards. The destination grows as needed;
// positions outside either array are a TKVLIndexError.
void CopyPointRange(const TPointFArray& aarrSource, TPointFArray& aarrDest, int aintFirst, bool ablnBackwards,
                    int aintDestIndex, int aintLast = -1);
