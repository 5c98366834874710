#pragma once

// Reading generator parameters and writing catalogue curves, shared by the catalogue generators.
// Every reader raises TCatalogueParameterError with the parameter's path, so that the compiler can
// point at the line of the faulty value.

#include "foundation/text_formats.h"

#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TKVLDataObjectDictionary;
class TKVLDataObjectItem;

namespace CatalogueGenerator {

// The catalogue is stored in the chart coordinates of the built-in plot parameters: 2 A at X 40,
// 0.01 s at Y 120, 43.429 units per decade.
inline constexpr double cdblDecadeSize = 43.429;
inline constexpr double cdblOriginX = 40.0;
inline constexpr double cdblOriginA = 2.0;
inline constexpr double cdblOriginY = 120.0;
inline constexpr double cdblOriginS = 0.01;
// Curves start at the top of the plot.
inline constexpr double cdblTopTime = 10000.0;

[[noreturn]] void Fail(const QString& astrKey, const QString& astrReason);
// The shortest text of a number, as list items and entry keys are written.
QString Number(double adblValue);
QString Join(const QString& astrPath, const QString& astrKey);
void CheckKeys(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrPath,
               const QStringList& aarrAllowed);
const TKVLDataObjectDictionary* OptionalDictionary(const TKVLDataObjectDictionary& aobjParent,
                                                   const QString& astrPath, const QString& astrKey);
const TKVLDataObjectDictionary& RequiredDictionary(const TKVLDataObjectDictionary& aobjParent,
                                                   const QString& astrPath, const QString& astrKey);
double PositiveNumber(const TKVLDataObjectItem& aobjItem, const QString& astrPath);
std::optional<double> OptionalNumber(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey);
double RequiredNumber(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                      const QString& astrKey);
QString RequiredText(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                     const QString& astrKey);
// A non-empty list of positive numbers in strictly ascending order; their texts become list items,
// so duplicates would make ambiguous entries.
std::vector<double> AscendingNumbers(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey);
// The given default, which must be one of the values; without one the largest value.
double ChosenDefault(const std::optional<double>& aobjDefault, const std::vector<double>& aarrValues,
                     const QString& astrPath);
QString JoinNumbers(const std::vector<double>& aarrValues);

// A point of the built-in plot, rounded to the two decimals it is stored with.
QPointF ChartPoint(double adblAmperes, double adblSeconds);
// Appends a point unless it repeats the last one; inner points of a vertical run are dropped.
void AppendPoint(TPointFArray& aarrCurve, const QPointF& aobjPoint);

// Samples a characteristic that falls from adblStartTime to adblEndTime in equal steps of log time:
// near a pick-up the curves are almost vertical and at high currents they fall two or more decades
// of time per decade of current, so equal time steps keep the points evenly spread along the drawn
// curve. aobjPointAt gives the chart point for a time; the end itself is left to the caller, which
// knows its exact current.
void AppendTimeSteps(TPointFArray& aarrCurve, double adblStartTime, double adblEndTime,
                     const std::function<QPointF(double)>& aobjPointAt);

// A thermal release or overload element. Heating follows
//   theta(t) = theta_0 + (theta_end - theta_0) * (1 - exp(-t / tau))
// with theta proportional to the square of the current, and it trips when theta reaches the level
// that a current of Pickup x In would only approach. From the cold state (theta_0 = 0) that gives
//   t = tau * ln(m^2 / (m^2 - k^2))            for m = I / In above k = Pickup,
// and from the steady state of a preload current p x In (the "hot" state, p below k)
//   t = tau * ln((m^2 - p^2) / (m^2 - k^2)),
// which is shorter at every current. Both tend to the adiabatic I^2t = const law at high currents
// and never trip at or below the pick-up.
struct TThermalRelease
{
    double mdblPickup = 0;       // k, multiple of In
    double mdblTimeConstant = 0; // tau, seconds

    // Seconds to trip at m x In after a preload of p x In (0: cold); infinity at or below the pick-up.
    double TripTime(double adblMultiple, double adblPreload = 0) const;
    // The multiple of In that trips in exactly adblTime seconds after the preload.
    double MultipleAt(double adblTime, double adblPreload = 0) const;
};

} // namespace CatalogueGenerator
