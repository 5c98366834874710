/*
 * Generates catalogue data for three IEC 60947-4-1 device kinds: overload relays, motor starters
 * and motor controllers. Each generator checks its keys and the standard and reads its ratings. It
 * then turns the Thermal block into three TThermalRelease edges (Min, Center, Max), solving each
 * edge's time constant from a pick-up and a trip time at a reference multiple. Edges that break
 * the conventional limits at 1.05 and 1.2 x Ir, or the trip class, are refused. The result lists
 * the ratings and defaults, with one Plot entry per rating holding Hot and Cold curves and, for
 * starters, a vertical magnetic-trip band.
 */
#include "catalogue/compiler/motor_starter_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace CatalogueGenerator;

// CheckStandard accepts only this text, and every generator echoes it into its result and into
// failure messages.
const QString cstrStandard = QStringLiteral("IEC 60947-4-1");

// The limits of operation from the cold state: no trip within 2 h at 1.05 x Ir, a trip within 2 h at
// 1.2 x Ir. Both are checked from cold, the slower state, which the test after a preload can only
// make faster.
constexpr double cdblNonTripping = 1.05;
constexpr double cdblTripping = 1.2;
constexpr double cdblConventionalTime = 7200.0;

// Trip classes: the cold trip time Tp at 7.2 x Ir lies above Low up to High; from the hot state a
// trip at 1.5 x Ir within the given time.
constexpr double cdblClassMultiple = 7.2;
constexpr double cdblHotMultiple = 1.5;

// mstrName is matched against the source text. A cold trip at 7.2 x Ir must lie above mdblLow and
// up to mdblHigh, and a hot trip at 1.5 x Ir must come within mdblHotLimit, all in seconds.
struct TTripClass
{
    const char* mstrName;
    double mdblLow;
    double mdblHigh;
    double mdblHotLimit;
};

// For example, class "20" needs a cold trip at 7.2 x Ir after more than 6 s and at most 20 s, and
// a hot trip at 1.5 x Ir within 240 s.
constexpr TTripClass carrTripClasses[] = {
    {"10A", 2, 10, 120},
    {"10", 4, 10, 120},
    {"20", 6, 20, 240},
    {"30", 9, 30, 480},
};

// The hot state: thermal equilibrium at the set current.
constexpr double cdblHotPreload = 1.0;

// Overload relays are drawn up to this multiple of the set current; fault currents beyond are the
// short-circuit device's.
constexpr double cdblEndMultiple = 20.0;

// A contactor-type controller's operating time is its cold trip time at 600 % of the set current.
constexpr double cdblOperatingMultiple = 6.0;

// The magnetic trip of a starter operates within +/-20 % of its setting.
constexpr double cdblMaxMagneticTolerance = 20.0;
// This is the time at the bottom of the magnetic trip's vertical band when ClearingTime is not
// given; a given value must stay below 0.1 s.
constexpr double cdblDefaultClearingTime = 0.01;

// The order matches TThermalEdges (0 Min, 1 Center, 2 Max), and these texts are also the keys
// under which the curves are written.
const QStringList cobjEdgeKeys = {QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")};

using TThermalEdges = std::array<TThermalRelease, 3>; // Min, Center, Max

QString Seconds(double adblSeconds)
{
    // Times are shown with four significant digits, so 1234.56 becomes "1235s". Infinity, returned
    // by TripTime at or below a pick-up, reads "never".
    return std::isinf(adblSeconds) ? QStringLiteral("never") : QString::number(adblSeconds, 'g', 4) + u's';
}

void CheckStandard(const TKVLDataObjectDictionary& aobjParameters)
{
    const QString lstrStandard = RequiredText(aobjParameters, QString(), QStringLiteral("Standard"));
    if (lstrStandard != cstrStandard) {
        Fail(QStringLiteral("Standard"),
             QStringLiteral("\"%1\" is not a supported standard (%2)").arg(lstrStandard, cstrStandard));
    }
}

const TTripClass& ReadTripClass(const TKVLDataObjectDictionary& aobjParameters)
{
    const QString lstrClass = RequiredText(aobjParameters, QString(), QStringLiteral("TripClass"));
    for (const TTripClass& lobjClass : carrTripClasses) {
        if (lstrClass == QLatin1String(lobjClass.mstrName)) {
            return lobjClass;
        }
    }
    // Fail does not return, so no return statement is needed after the loop.
    Fail(QStringLiteral("TripClass"), QStringLiteral("\"%1\" is not a trip class (10A, 10, 20 or 30)").arg(lstrClass));
}

// ---------------------------------------------------------------------------
// The thermal element: each edge gives its pick-up and its cold trip time at a reference multiple of
// the set current, from which the time constant follows.

struct TEdgeParameters
{
    double mdblPickup = 0;
    double mdblTime = 0;
};

TEdgeParameters ReadEdge(const TKVLDataObjectDictionary& aobjThermal, const QString& astrKey,
                         const QString& astrTimeKey)
{
    const QString lstrPath = Join(QStringLiteral("Thermal"), astrKey);
    const TKVLDataObjectDictionary& lobjEdge = RequiredDictionary(aobjThermal, QStringLiteral("Thermal"), astrKey);
    // An edge may hold only Pickup and the time key that the caller names ("Time" or
    // "TimeFactor").
    CheckKeys(lobjEdge, lstrPath, {QStringLiteral("Pickup"), astrTimeKey});
    TEdgeParameters lobjEdgeParameters{RequiredNumber(lobjEdge, lstrPath, QStringLiteral("Pickup")),
                                       RequiredNumber(lobjEdge, lstrPath, astrTimeKey)};
    // The pick-up must exceed 1 so that the edge never trips at its own set current.
    if (lobjEdgeParameters.mdblPickup <= 1.0) {
        // An overload element carries its set current indefinitely.
        Fail(Join(lstrPath, QStringLiteral("Pickup")), QStringLiteral("must be above 1 (x Ir)"));
    }
    return lobjEdgeParameters;
}

// astrTimeKey names the edge's time; adblReferenceMultiple is where it is taken; a given
// aobjCenterTime fixes the Center's time (the controllers' operating time).
TThermalEdges ReadThermal(const TKVLDataObjectDictionary& aobjParameters, const QString& astrTimeKey,
                          double adblReferenceMultiple, std::optional<double> aobjCenterTime = std::nullopt)
{
    const TKVLDataObjectDictionary& lobjThermal = RequiredDictionary(aobjParameters, QString(), QStringLiteral("Thermal"));
    CheckKeys(lobjThermal, QStringLiteral("Thermal"), cobjEdgeKeys);
    std::array<TEdgeParameters, 3> larrEdges;
    // Min and Max are read first, because a missing Center is derived from them.
    larrEdges[0] = ReadEdge(lobjThermal, QStringLiteral("Min"), astrTimeKey);
    larrEdges[2] = ReadEdge(lobjThermal, QStringLiteral("Max"), astrTimeKey);
    if (lobjThermal.GetValue(QStringLiteral("Center"))) {
        larrEdges[1] = ReadEdge(lobjThermal, QStringLiteral("Center"), astrTimeKey);
    } else {
        // Halfway between the edges on the logarithmic chart.
        larrEdges[1].mdblPickup = std::sqrt(larrEdges[0].mdblPickup * larrEdges[2].mdblPickup);
        // A given aobjCenterTime replaces the geometric mean of the edge times.
        larrEdges[1].mdblTime = aobjCenterTime.value_or(std::sqrt(larrEdges[0].mdblTime * larrEdges[2].mdblTime));
    }
    // The comparison is exact, so a Center time given for controllers must be exactly the fixed
    // value, which is 1.
    if (aobjCenterTime && larrEdges[1].mdblTime != *aobjCenterTime) {
        Fail(Join(QStringLiteral("Thermal.Center"), astrTimeKey), QStringLiteral("must be %1").arg(Number(*aobjCenterTime)));
    }
    TThermalEdges larrThermal;
    for (int i = 0; i < 3; ++i) {
        // Equal neighbours are allowed; only a decrease in pick-up or time fails.
        if (i > 0 && (larrEdges[i].mdblPickup < larrEdges[i - 1].mdblPickup ||
                      larrEdges[i].mdblTime < larrEdges[i - 1].mdblTime)) {
            Fail(QStringLiteral("Thermal.") + cobjEdgeKeys[i],
                 QStringLiteral("Pickup and %1 must not decrease from Min to Center to Max").arg(astrTimeKey));
        }
        // At or above the reference multiple, TripTime there would be infinite and the solved time
        // constant would come out zero.
        if (larrEdges[i].mdblPickup >= adblReferenceMultiple) {
            Fail(Join(QStringLiteral("Thermal.") + cobjEdgeKeys[i], QStringLiteral("Pickup")),
                 QStringLiteral("must lie below %1 x Ir").arg(Number(adblReferenceMultiple)));
        }
        larrThermal[i].mdblPickup = larrEdges[i].mdblPickup;
        // With tau set to 1, TripTime gives the trip time per second of time constant. Because the
        // trip time is proportional to tau, dividing the wanted time by it gives tau. Example:
        // pick-up 1.1 and 10 s at 7.2 give 1 - 1.21 / 51.84 = 0.97666, -ln of that is 0.023617,
        // and tau is about 423 s.
        larrThermal[i].mdblTimeConstant = 1.0;
        larrThermal[i].mdblTimeConstant = larrEdges[i].mdblTime / larrThermal[i].TripTime(adblReferenceMultiple);
    }
    return larrThermal;
}

// The cold limits at 1.05 and 1.2 x Ir; adblSlowest scales the Max edge's times (a controller set to
// its longest operating time), adblFastest the Min edge's.
void CheckConventional(const TThermalEdges& aarrThermal, double adblFastest = 1.0, double adblSlowest = 1.0)
{
    // Min is the fastest edge and is scaled by adblFastest. A Min pick-up above 1.05 gives an
    // infinite time and so always passes.
    const double ldblNonTrip = aarrThermal[0].TripTime(cdblNonTripping) * adblFastest;
    if (ldblNonTrip < cdblConventionalTime) {
        Fail(QStringLiteral("Thermal.Min"), QStringLiteral("trips at %1 x Ir after %2; %3 requires no trip within %4")
                                                .arg(Number(cdblNonTripping), Seconds(ldblNonTrip), cstrStandard,
                                                     Seconds(cdblConventionalTime)));
    }
    // Max is the slowest edge and is scaled by adblSlowest. A Max pick-up of 1.2 or above gives
    // infinity, which exceeds 7200 s and fails.
    const double ldblTrip = aarrThermal[2].TripTime(cdblTripping) * adblSlowest;
    if (ldblTrip > cdblConventionalTime) {
        Fail(QStringLiteral("Thermal.Max"), QStringLiteral("trips at %1 x Ir after %2; %3 requires a trip within %4")
                                                .arg(Number(cdblTripping), Seconds(ldblTrip), cstrStandard,
                                                     Seconds(cdblConventionalTime)));
    }
}

void CheckTripClass(const TThermalEdges& aarrThermal, const TTripClass& aobjClass)
{
    CheckConventional(aarrThermal);
    // The class window is open at Low and closed at High, so a fastest time of exactly Low fails.
    const double ldblFastest = aarrThermal[0].TripTime(cdblClassMultiple);
    const double ldblSlowest = aarrThermal[2].TripTime(cdblClassMultiple);
    if (!(ldblFastest > aobjClass.mdblLow && ldblSlowest <= aobjClass.mdblHigh)) {
        Fail(QStringLiteral("Thermal"),
             QStringLiteral("trips at 7.2 x Ir from cold after %1 to %2; class %3 requires above %4 up to %5")
                 .arg(Seconds(ldblFastest), Seconds(ldblSlowest), QLatin1String(aobjClass.mstrName),
                      Seconds(aobjClass.mdblLow), Seconds(aobjClass.mdblHigh)));
    }
    // Only the Max edge is tested from hot, because the check is against an upper limit and the
    // other edges' pick-ups and times are not larger.
    const double ldblHot = aarrThermal[2].TripTime(cdblHotMultiple, cdblHotPreload);
    if (ldblHot > aobjClass.mdblHotLimit) {
        Fail(QStringLiteral("Thermal.Max"), QStringLiteral("trips at 1.5 x Ir from hot after %1; class %2 requires %3")
                                                .arg(Seconds(ldblHot), QLatin1String(aobjClass.mstrName),
                                                     Seconds(aobjClass.mdblHotLimit)));
    }
}

// One edge from a state, from the top of the plot down to adblEndMultiple x Ir; adblTimeScale
// stretches every time (a controller's operating time).
TPointFArray ThermalCurve(const TThermalRelease& aobjThermal, double adblPreload, double adblSetCurrent,
                          double adblEndMultiple, double adblTimeScale)
{
    TPointFArray larrCurve;
    // The end time is computed exactly at the end multiple, so the last point lands on that
    // current rather than near it.
    const double ldblEndTime = aobjThermal.TripTime(adblEndMultiple, adblPreload);
    // Sampling starts at the top time divided by the scale, so that once each time is multiplied
    // by the scale the first point lies at 10000 s.
    AppendTimeSteps(larrCurve, cdblTopTime / adblTimeScale, ldblEndTime, [&](double adblTime) {
        // The multiple is turned into amperes; for example, a set current of 10 A and a multiple
        // of 2 give 20 A.
        return ChartPoint(aobjThermal.MultipleAt(adblTime, adblPreload) * adblSetCurrent, adblTime * adblTimeScale);
    });
    // The end point is appended here because AppendTimeSteps stops one step short of the end time.
    AppendPoint(larrCurve, ChartPoint(adblEndMultiple * adblSetCurrent, ldblEndTime * adblTimeScale));
    return larrCurve;
}

// Curves › "Hot" and "Cold" › Min, Center, Max.
void AddHotColdCurves(TKVLDataObjectDictionary& aobjCurves, const TThermalEdges& aarrThermal, double adblSetCurrent,
                      double adblEndMultiple, double adblTimeScale = 1.0)
{
    // Hot uses a preload of 1, equilibrium at the set current, and Cold uses 0; Hot is written
    // first.
    for (const auto& [lstrState, ldblPreload] :
         {std::pair{QStringLiteral("Hot"), cdblHotPreload}, std::pair{QStringLiteral("Cold"), 0.0}}) {
        TKVLDataObjectDictionary* lobjState = aobjCurves.AddDictionary(lstrState);
        for (int i = 0; i < 3; ++i) {
            lobjState->AddString(cobjEdgeKeys[i], TKVLPointFHelper::XYArrayToString(ThermalCurve(
                                                      aarrThermal[i], ldblPreload, adblSetCurrent,
                                                      adblEndMultiple, adblTimeScale)));
        }
    }
}

// A rating with its ampere range ([rated, minimum, maximum] in the sources).
struct TRange
{
    double mdblRated = 0;
    double mdblMinimum = 0;
    double mdblMaximum = 0;
    // Only the minimum and maximum are listed; for example, rated 10, minimum 8 and maximum 12
    // give "8,12".
    QString RangeText() const { return JoinNumbers({mdblMinimum, mdblMaximum}); }
};

std::vector<TRange> ReadRanges(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey)
{
    const TKVLDataObjectArray* lobjArray = aobjParameters.GetArray(astrKey);
    if (!lobjArray || lobjArray->GetCount() == 0) {
        Fail(astrKey, QStringLiteral("a non-empty array of [rated, minimum, maximum] is required"));
    }
    std::vector<TRange> larrRanges;
    for (int i = 0; i < lobjArray->GetCount(); ++i) {
        const QString lstrItemPath = astrKey + QStringLiteral("[%1]").arg(i);
        const TKVLDataObjectArray* lobjItem = lobjArray->GetValue(i)->AsArray();
        // Each item must be an array of exactly three numbers; any other kind or length fails at
        // that item's path.
        if (!lobjItem || lobjItem->GetCount() != 3) {
            Fail(lstrItemPath, QStringLiteral("must be [rated, minimum, maximum] in amperes"));
        }
        const TRange lobjRange{PositiveNumber(*lobjItem->GetValue(0), lstrItemPath),
                               PositiveNumber(*lobjItem->GetValue(1), lstrItemPath),
                               PositiveNumber(*lobjItem->GetValue(2), lstrItemPath)};
        // For example, [10, 8, 12] passes, [6, 8, 12] fails because the rated value is below the
        // minimum, and [10, 10, 10] fails because the minimum must be below the maximum.
        if (!(lobjRange.mdblMinimum < lobjRange.mdblMaximum && lobjRange.mdblMinimum <= lobjRange.mdblRated &&
              lobjRange.mdblRated <= lobjRange.mdblMaximum)) {
            Fail(lstrItemPath, QStringLiteral("needs minimum <= rated <= maximum and minimum < maximum"));
        }
        // Only the rated values must ascend, so neighbouring ranges may overlap.
        if (!larrRanges.empty() && lobjRange.mdblRated <= larrRanges.back().mdblRated) {
            Fail(lstrItemPath, QStringLiteral("the ratings must be in ascending order without repeats"));
        }
        larrRanges.push_back(lobjRange);
    }
    return larrRanges;
}

std::vector<double> RatedValues(const std::vector<TRange>& aarrRanges)
{
    std::vector<double> larrValues;
    for (const TRange& lobjRange : aarrRanges) {
        larrValues.push_back(lobjRange.mdblRated);
    }
    return larrValues;
}

// Amperes as listed: to the hundredth, so that 12 x 6.3 reads 75.6.
QString Amperes(double adblAmperes)
{
    // The rounding before formatting makes the listed text and the value read back from it in
    // GenerateMotorStarterData agree.
    return Number(std::round(adblAmperes * 100) / 100);
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary> GenerateOverloadRelayData(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(),
              {QStringLiteral("Standard"), QStringLiteral("TripClass"), QStringLiteral("HeatElements"),
               QStringLiteral("DefaultHeatElement"), QStringLiteral("Thermal")});
    CheckStandard(aobjParameters);
    const TTripClass& lobjClass = ReadTripClass(aobjParameters);
    const std::vector<TRange> larrElements = ReadRanges(aobjParameters, QStringLiteral("HeatElements"));
    const double ldblDefault =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), QStringLiteral("DefaultHeatElement")),
                      RatedValues(larrElements), QStringLiteral("DefaultHeatElement"));
    // The Time key is the cold trip time at 7.2 x Ir, so the edges are fitted at the same multiple
    // where the class is judged.
    const TThermalEdges larrThermal = ReadThermal(aobjParameters, QStringLiteral("Time"), cdblClassMultiple);
    CheckTripClass(larrThermal, lobjClass);

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    TKVLDataObjectDictionary* lobjValues = lobjData->AddDictionary(QStringLiteral("HeatElementValues"));
    for (const TRange& lobjElement : larrElements) {
        // Each heat element is keyed by its rated text and holds "minimum,maximum".
        lobjValues->AddString(Number(lobjElement.mdblRated), lobjElement.RangeText());
    }
    lobjData->AddString(QStringLiteral("DefaultHeatElement"), Number(ldblDefault));
    lobjData->AddString(QStringLiteral("Standard"), cstrStandard);
    lobjData->AddString(QStringLiteral("TripClass"), QLatin1String(lobjClass.mstrName));
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(QStringLiteral("Plot"));
    // There is one Plot entry per heat element, with curves drawn at its rated current up to 20 x.
    for (const TRange& lobjElement : larrElements) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        lobjEntry->AddString(QStringLiteral("HeatElement"), Number(lobjElement.mdblRated));
        AddHotColdCurves(*lobjEntry->AddDictionary(QStringLiteral("Curves")), larrThermal, lobjElement.mdblRated,
                         cdblEndMultiple);
    }
    return lobjData;
}

std::unique_ptr<TKVLDataObjectDictionary> GenerateMotorStarterData(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(),
              {QStringLiteral("Standard"), QStringLiteral("TripClass"), QStringLiteral("SettingRanges"),
               QStringLiteral("RatedCurrents"), QStringLiteral("DefaultRatedCurrent"), QStringLiteral("Thermal"),
               QStringLiteral("Instantaneous"), QStringLiteral("ClearingTime")});
    CheckStandard(aobjParameters);
    // Adjustable starters list ampere ranges and have a thermal element; fixed ones are the magnetic
    // trip alone, for use with a separate overload relay.
    const bool lblnAdjustable = aobjParameters.GetValue(QStringLiteral("SettingRanges")) != nullptr;
    // Exactly one of the two keys must be present; both or neither fails, and the failure is
    // reported at SettingRanges.
    if (lblnAdjustable == (aobjParameters.GetValue(QStringLiteral("RatedCurrents")) != nullptr)) {
        Fail(QStringLiteral("SettingRanges"),
             QStringLiteral("give either \"SettingRanges\" (adjustable) or \"RatedCurrents\" (fixed)"));
    }
    std::vector<TRange> larrRanges;
    if (lblnAdjustable) {
        larrRanges = ReadRanges(aobjParameters, QStringLiteral("SettingRanges"));
    } else {
        for (double ldblRated : AscendingNumbers(aobjParameters, QString(), QStringLiteral("RatedCurrents"))) {
            // Fixed ratings become zero-width ranges, so the checks and plot loops below serve
            // both kinds.
            larrRanges.push_back({ldblRated, ldblRated, ldblRated});
        }
        // A fixed starter with a Thermal or TripClass key fails, because these keys are read only
        // for adjustable ones.
        for (const char* lstrKey : {"Thermal", "TripClass"}) {
            if (aobjParameters.GetValue(QLatin1String(lstrKey))) {
                Fail(QLatin1String(lstrKey), QStringLiteral("only adjustable starters have a thermal element"));
            }
        }
    }
    const std::vector<double> larrRated = RatedValues(larrRanges);
    const double ldblDefault = ChosenDefault(OptionalNumber(aobjParameters, QString(), QStringLiteral("DefaultRatedCurrent")),
                                             larrRated, QStringLiteral("DefaultRatedCurrent"));

    const QString lstrInstantaneous = QStringLiteral("Instantaneous");
    const TKVLDataObjectDictionary& lobjInstantaneous = RequiredDictionary(aobjParameters, QString(), lstrInstantaneous);
    CheckKeys(lobjInstantaneous, lstrInstantaneous, {QStringLiteral("Multiple"), QStringLiteral("Tolerance")});
    const double ldblMultiple = RequiredNumber(lobjInstantaneous, lstrInstantaneous, QStringLiteral("Multiple"));
    const double ldblTolerance = RequiredNumber(lobjInstantaneous, lstrInstantaneous, QStringLiteral("Tolerance"));
    if (ldblTolerance > cdblMaxMagneticTolerance) {
        Fail(Join(lstrInstantaneous, QStringLiteral("Tolerance")),
             QStringLiteral("must not exceed %1 %").arg(Number(cdblMaxMagneticTolerance)));
    }
    const double ldblClearing = OptionalNumber(aobjParameters, QString(), QStringLiteral("ClearingTime"))
                                    .value_or(cdblDefaultClearingTime);
    // The clearing time is the foot of the vertical magnetic band drawn below.
    if (ldblClearing >= 0.1) {
        Fail(QStringLiteral("ClearingTime"), QStringLiteral("must be below 0.1 s"));
    }
    std::optional<TThermalEdges> lobjThermal;
    std::optional<TTripClass> lobjClass;
    if (lblnAdjustable) {
        lobjClass = ReadTripClass(aobjParameters);
        lobjThermal = ReadThermal(aobjParameters, QStringLiteral("Time"), cdblClassMultiple);
        CheckTripClass(*lobjThermal, *lobjClass);
        for (const TRange& lobjRange : larrRanges) {
            // At its highest setting the thermal element must still hand over to the magnetic trip.
            if (ldblMultiple * lobjRange.mdblRated * (1 - ldblTolerance / 100) <=
                (*lobjThermal)[2].mdblPickup * lobjRange.mdblMaximum) {
                Fail(Join(lstrInstantaneous, QStringLiteral("Multiple")),
                     QStringLiteral("the magnetic trip must lie above the thermal pick-up"));
            }
        }
    }

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    if (lblnAdjustable) {
        TKVLDataObjectDictionary* lobjValues = lobjData->AddDictionary(QStringLiteral("RatedCurrentValues"));
        for (const TRange& lobjRange : larrRanges) {
            lobjValues->AddString(Number(lobjRange.mdblRated), lobjRange.RangeText());
        }
    } else {
        // Fixed starters get a plain comma list instead of a dictionary of ranges.
        lobjData->AddString(QStringLiteral("RatedCurrentValues"), JoinNumbers(larrRated));
    }
    lobjData->AddString(QStringLiteral("DefaultRatedCurrent"), Number(ldblDefault));
    TKVLDataObjectDictionary* lobjTrips = lobjData->AddDictionary(QStringLiteral("InstantaneousTripValues"));
    for (double ldblRated : larrRated) {
        // Each rating maps to its magnetic trip in amperes; for example, 12 x 6.3 gives "75.6".
        lobjTrips->AddString(Number(ldblRated), Amperes(ldblMultiple * ldblRated));
    }
    lobjData->AddString(QStringLiteral("Standard"), cstrStandard);
    if (lobjClass) {
        lobjData->AddString(QStringLiteral("TripClass"), QLatin1String(lobjClass->mstrName));
    }
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(QStringLiteral("Plot"));
    for (const TRange& lobjRange : larrRanges) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        lobjEntry->AddString(QStringLiteral("RatedCurrent"), Number(lobjRange.mdblRated));
        TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(QStringLiteral("Curves"));
        // The trip current is read back from the rounded text, so the drawn band uses the same
        // amperes as InstantaneousTripValues.
        const double ldblTrip = Amperes(ldblMultiple * lobjRange.mdblRated).toDouble();
        if (lobjThermal) {
            // Recorded at the lowest setting of the range, which the class moves to the chosen one;
            // drawn on past the magnetic trip so that the two meet at every setting.
            AddHotColdCurves(*lobjCurves->AddDictionary(QStringLiteral("TD")), *lobjThermal, lobjRange.mdblMinimum,
                             std::max(cdblEndMultiple, 2 * ldblTrip / lobjRange.mdblMinimum));
        }
        TKVLDataObjectDictionary* lobjInst = lobjCurves->AddDictionary(QStringLiteral("INST"));
        // For example, a tolerance of 20 gives the factors 0.8, 1.0 and 1.2 for Min, Center and
        // Max.
        const std::array<double, 3> larrBand = {1 - ldblTolerance / 100, 1.0, 1 + ldblTolerance / 100};
        for (int i = 0; i < 3; ++i) {
            TPointFArray larrCurve;
            // Each edge is a vertical line of two points, from the top of the plot down to the
            // clearing time.
            AppendPoint(larrCurve, ChartPoint(ldblTrip * larrBand[i], cdblTopTime));
            AppendPoint(larrCurve, ChartPoint(ldblTrip * larrBand[i], ldblClearing));
            lobjInst->AddString(cobjEdgeKeys[i], TKVLPointFHelper::XYArrayToString(larrCurve));
        }
    }
    return lobjData;
}

std::unique_ptr<TKVLDataObjectDictionary>
GenerateMotorControllerData(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(),
              {QStringLiteral("Standard"), QStringLiteral("RatedCurrents"), QStringLiteral("DefaultRatedCurrent"),
               QStringLiteral("OperatingTimes"), QStringLiteral("DefaultOperatingTime"), QStringLiteral("Thermal")});
    CheckStandard(aobjParameters);
    const std::vector<double> larrRated = AscendingNumbers(aobjParameters, QString(), QStringLiteral("RatedCurrents"));
    const double ldblDefaultRated =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), QStringLiteral("DefaultRatedCurrent")), larrRated,
                      QStringLiteral("DefaultRatedCurrent"));
    // Operating times ascend, so the front is the shortest and the back the longest, as
    // CheckConventional uses them below.
    const std::vector<double> larrTimes = AscendingNumbers(aobjParameters, QString(), QStringLiteral("OperatingTimes"));
    const double ldblDefaultTime =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), QStringLiteral("DefaultOperatingTime")), larrTimes,
                      QStringLiteral("DefaultOperatingTime"));
    // Edge times are factors of the operating time; the Center is the operating time itself. The
    // curves are drawn for 1 s and stretched to the default time; the class stretches them on.
    const TThermalEdges larrThermal = ReadThermal(aobjParameters, QStringLiteral("TimeFactor"), cdblOperatingMultiple, 1.0);
    // For example, operating times [2, 5, 10] multiply the Min edge's trip time at 1.05 by 2 and
    // the Max edge's trip time at 1.2 by 10.
    CheckConventional(larrThermal, larrTimes.front(), larrTimes.back());

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    lobjData->AddString(QStringLiteral("RatedCurrentValues"), JoinNumbers(larrRated));
    lobjData->AddString(QStringLiteral("OperatingTimeValues"), JoinNumbers(larrTimes));
    lobjData->AddString(QStringLiteral("DefaultRatedCurrent"), Number(ldblDefaultRated));
    lobjData->AddString(QStringLiteral("DefaultOperatingTime"), Number(ldblDefaultTime));
    lobjData->AddString(QStringLiteral("Standard"), cstrStandard);
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(QStringLiteral("Plot"));
    for (double ldblRated : larrRated) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        lobjEntry->AddString(QStringLiteral("RatedCurrent"), Number(ldblRated));
        lobjEntry->AddString(QStringLiteral("OperatingTime"), Number(ldblDefaultTime));
        // The curves are stretched by the default operating time, which is also stored in each
        // entry's OperatingTime.
        AddHotColdCurves(*lobjEntry->AddDictionary(QStringLiteral("Curves")), larrThermal, ldblRated, cdblEndMultiple,
                         ldblDefaultTime);
    }
    return lobjData;
}
