#pragma once

// The coordination check of one series pair: downstream device D, upstream device U. Over the
// currents where both have curves, up to D's maximum fault current, the margin is U's minimum-curve
// time minus D's maximum-curve (clearing) time at the same current. The pair fails where the bands
// touch or cross, is marginal where the margin is below the coordination time interval of the two
// device kinds, and coordinates otherwise. Where both bands lie at the chart's lowest time the curves
// cannot tell: that range is "not selective by time-current curves" and yields no margin.
//
// Everything runs in chart units on a fixed grid of currents (a hundred samples per decade) so that a
// study of a few hundred items is checked in a few milliseconds; amperes and seconds are computed only
// for the margins and the results. Between the grid samples the bands are also evaluated exactly at
// every vertex of the two curves that meet and at the downstream fault current itself, so that a
// margin that closes within the last hundredth of a decade is never missed.
//
// A pick-up drawn without a band (the same vertical in the minimum and the maximum curve: short-time,
// instantaneous and ground-fault elements of some electronic units) still has a tolerance: the check
// moves it by the catalogue's PickupTolerance, else 10 %, each way.

#include "curves/chart_coordinates.h"
#include "curves/component_pairing.h"

#include <QString>
#include <array>
#include <limits>
#include <vector>

class TKVLDataObject;
class TKVLDataObjectDictionary;

// The coordination time intervals by pair of device kinds (downstream, upstream), in seconds, kept in
// the user options under "CoordinationIntervals" › downstream kind › upstream kind.
class TCoordinationIntervals
{
public:
    // The defaults: 0.3 s where a relay takes part, 0.2 s where a thermal-magnetic breaker, an overload
    // relay or another device takes part, 0.1 s between electronic trip units and fuses.
    TCoordinationIntervals();
    // The defaults overlaid with the user options' entries that are positive numbers.
    static TCoordinationIntervals FromUserOptions(const TKVLDataObject& aobjUserOptions);
    static double DefaultInterval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream);
    double Interval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream) const;
    void SetInterval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream, double adblSeconds);
    // Writes the whole table into the user options.
    void WriteToUserOptions(TKVLDataObject& aobjUserOptions) const;
    bool operator==(const TCoordinationIntervals&) const = default;

private:
    std::array<std::array<double, cintDeviceKindCount>, cintDeviceKindCount> marrSeconds{};
};

// The current grid the bands are sampled on: the chart's X range in steps of a hundredth of a decade,
// coarser where the range is wider than cintCoordinationMaxSamples allow (a hand-edited view box).
inline constexpr int cintCoordinationMaxSamples = 4000;
struct TCoordinationGrid
{
    double mdblX0 = 0.0;
    double mdblStep = 1.0;
    int mintCount = 0;
    double mdblBottomY = 0.0; // the chart's lowest time in chart units

    explicit TCoordinationGrid(const TChartCoordinates& aobjCoordinates);
    double X(int aintIndex) const { return mdblX0 + aintIndex * mdblStep; }
};

inline constexpr double cdblNoTime = std::numeric_limits<double>::infinity();

// One device's band sampled on the grid, in chart Y: the earliest time any of its curve parts reaches
// at each current, for its minimum and its maximum curve (the centre curve stands in for a missing
// one). cdblNoTime where the device has no curve (below pickup, or beyond its fault current).
struct TCoordinationBand
{
    std::vector<double> marrMin;
    std::vector<double> marrMax;
    // The curves sampled (pick-up tolerance applied), for the exact evaluation between samples.
    std::vector<TPointFArray> marrMinCurves;
    std::vector<TPointFArray> marrMaxCurves;
    double mdblLimitX = std::numeric_limits<double>::infinity();
    bool IsEmpty() const { return marrMin.empty(); }
};

// The earliest time (chart Y) any of the curves reaches at chart X adblX, by the rules of SampleCurve;
// cdblNoTime where none has a curve there.
double CurvesTimeAt(const std::vector<TPointFArray>& aarrCurves, double adblX, double adblBottomY);

// The pick-up tolerance of elements drawn without a band, in per cent.
inline constexpr double cdblDefaultPickupTolerance = 10.0;
// Moves every pick-up (vertical segment) that the minimum and the maximum curve share by the tolerance:
// the minimum curve's to the left, the maximum curve's to the right (chart units, adblDecade a decade).
void WidenUnbandedPickups(TPointFArray& aarrMin, TPointFArray& aarrMax, double adblTolerancePercent,
                          double adblDecade);

// Whether a curve part holds a ground-fault element ("GF", and the relays' 67DG/51G, 50G, 51G and
// 67DG): those are left out of the phase check.
bool IsGroundFaultPart(const QString& astrPart);

// Samples a curve (chart units) into arrBand: every sample takes the lowest Y of the curve at that X.
// A curve whose last point lies on the chart's lowest time goes on at that time to the right (the
// device stays instantaneous); one that ends higher up stops there.
void SampleCurve(const TPointFArray& aarrCurve, const TCoordinationGrid& aobjGrid, std::vector<double>& aarrBand);
// The band of a component from its Properties › Curves (every phase part, keys Min / Center / Max), cut at
// adblLimitX (its maximum fault current on the chart; +inf for none).
TCoordinationBand SampleComponentBand(const TKVLDataObjectDictionary& aobjProperties,
                                      const TCoordinationGrid& aobjGrid,
                                      double adblLimitX = std::numeric_limits<double>::infinity(),
                                      double adblPickupTolerance = cdblDefaultPickupTolerance,
                                      double adblDecade = 0.0);

enum class TCoordinationVerdict
{
    Coordinates,
    NotSelective, // coordinates by time, but both bands meet in the instantaneous region
    Marginal,
    Fails,
    NoOverlap, // no current where both have curves
    NotChecked // an item of the pair could not be drawn: its stored curves are stale
};
// "Coordinates", "NotSelective", ... (language keys "Coordination.<name>").
QString CoordinationVerdictName(TCoordinationVerdict aenmVerdict);

// A run of grid samples of one state, with the two band edges at each sample (for the shading).
struct TCoordinationSpan
{
    TCoordinationVerdict menmState = TCoordinationVerdict::Fails; // Fails or Marginal
    std::vector<double> marrX;
    std::vector<double> marrDownstreamY; // D's maximum curve
    std::vector<double> marrUpstreamY;   // U's minimum curve
};

// A motor starter (overload relay or contactor starter) below its back-up fuse or manual motor starter:
// the curves cross on purpose. Below the crossover the overload relay trips and the contactor breaks the
// current; above it the back-up device clears the fault.
struct TStarterCheck
{
    bool mblnActive = false;
    double mdblBreakingCapacity = std::numeric_limits<double>::quiet_NaN(); // amperes, base axis
    double mdblStartingCurrent = std::numeric_limits<double>::quiet_NaN();  // amperes, base axis
    double mdblStartingTime = std::numeric_limits<double>::quiet_NaN();     // seconds
    bool mblnBreaks = true;       // the crossover lies within the contactor's breaking capacity
    bool mblnRidesThrough = true; // the back-up device does not operate on the starting current
};

struct TCoordinationPairResult
{
    int mintDownstream = -1;
    int mintUpstream = -1;
    TCoordinationVerdict menmVerdict = TCoordinationVerdict::NoOverlap;
    double mdblInterval = 0.0;
    // The smallest margin in seconds (negative where the bands cross) and the current, in amperes on
    // the base voltage's axis, where it occurs; NaN when no current of the pair has a margin.
    double mdblWorstMargin = std::numeric_limits<double>::quiet_NaN();
    double mdblWorstCurrent = std::numeric_limits<double>::quiet_NaN();
    // The current range (amperes, base axis) of the instantaneous overlap; NaN when there is none.
    double mdblInstantaneousFrom = std::numeric_limits<double>::quiet_NaN();
    std::vector<TCoordinationSpan> marrSpans;
    // Where the bands first touch from the left (amperes, base axis), NaN when they never do; and the
    // highest current (base axis) where both have curves.
    double mdblCrossoverCurrent = std::numeric_limits<double>::quiet_NaN();
    double mdblLastCommonCurrent = std::numeric_limits<double>::quiet_NaN();
    // The downstream device's time (seconds) at the crossover, else at the worst margin: where to look.
    double mdblFocusTime = std::numeric_limits<double>::quiet_NaN();
    // What the study adds: why the pair is not checked, the warnings, the starter combination, and the
    // voltages the currents are read at (the downstream item's own and the base voltage).
    QString mstrNotDrawn;
    bool mblnFaultAboveUpstream = false;
    TStarterCheck mobjStarter;
    int mintItemVoltage = 0;
    int mintBaseVoltage = 0;

    bool HasMargin() const { return mdblWorstMargin == mdblWorstMargin; }
    // The current range (amperes, base axis) of all samples of that state; false when none.
    bool RangeOf(TCoordinationVerdict aenmState, const TChartCoordinates& aobjCoordinates, double& adblFrom,
                 double& adblTo) const;
};

// Checks one pair on sampled bands. adblLimitX is D's maximum fault current on the chart (+inf none).
TCoordinationPairResult CheckCoordinationPair(const TCoordinationBand& aobjDownstream,
                                              const TCoordinationBand& aobjUpstream, double adblInterval,
                                              const TCoordinationGrid& aobjGrid,
                                              const TChartCoordinates& aobjCoordinates,
                                              double adblLimitX = std::numeric_limits<double>::infinity());

// Cuts a curve (chart units) at chart X adblLimitX: the points beyond go, and a point on the limit
// takes the place of each piece that crosses it.
void CutCurveAtX(TPointFArray& aarrCurve, double adblLimitX);
// Cuts every curve of Properties › Curves at the component's maximum fault current (nothing without
// one). A fault current that is no positive number raises TTSNComponentEntryError.
void CutCurvesAtFaultCurrent(TKVLDataObjectDictionary& aobjProperties, const TTSNVoltageInfo& arecVoltage,
                             const TChartCoordinates& aobjCoordinates);
