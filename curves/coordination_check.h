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
// for the margins and the results.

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

// The current grid the bands are sampled on: the chart's X range in steps of a hundredth of a decade.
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
    bool IsEmpty() const { return marrMin.empty(); }
};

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
                                      double adblLimitX = std::numeric_limits<double>::infinity());

enum class TCoordinationVerdict
{
    Coordinates,
    NotSelective, // coordinates by time, but both bands meet in the instantaneous region
    Marginal,
    Fails,
    NoOverlap // no current where both have curves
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
