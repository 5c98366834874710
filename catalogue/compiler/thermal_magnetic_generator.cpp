/*
 * Turns the parameters of a thermal-magnetic breaker series into the data its class reads.
 * ReadCharacteristic first gathers the standard, ratings, three thermal edges, instantaneous band
 * and clearing time into one TCharacteristic, refusing malformed or out-of-order values. The
 * generator then checks the conventional points for every rating and the instantaneous limits for
 * every setting, all before any output is built. Finally it writes the value lists and one Plot
 * entry per rating and setting, each with Min, Center and Max curves from EdgeCurve. Every check
 * reports through Fail with the parameter path at fault.
 */
#include "catalogue/compiler/thermal_magnetic_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using namespace CatalogueGenerator;


// Instantaneous band edges sit this factor inside the standard's limits: two
// decimals of chart units are a factor of 1.0005 in current, so an edge put
// exactly on a limit could land on its wrong side once written.
constexpr double cdblEdgeClearance = 1.01;

// The strict reading of the conventional times: both standards give 1 h up to
// 63 A and 2 h above, so a Min curve that holds 2 h and a Max curve that trips
// within 1 h satisfy every rating under either reading.
constexpr double cdblNonTrippingTime = 7200.0;
constexpr double cdblTrippingTime = 3600.0;
// "Instantaneous": no trip within 0.1 s at the band's lower limit, a trip
// within 0.1 s at its upper limit.
constexpr double cdblInstantaneousTime = 0.1;

// Chooses which limits apply: the miniature type table, or the moulded-case setting with its
// tolerance.
enum class TStandard
{
    Miniature,   // IEC 60898-1
    MouldedCase, // IEC 60947-2
};

struct TStandardInfo
{
    const char* mstrName;
    TStandard menmStandard;
    double mdblNonTripping; // conventional non-tripping current, x In
    double mdblTripping;    // conventional tripping current, x In
};

// The "Standard" parameter must equal one name exactly. For example, "IEC 60898-1" selects the
// miniature rules with 1.13 and 1.45 x In.
constexpr TStandardInfo carrStandards[] = {
    {"IEC 60898-1", TStandard::Miniature, 1.13, 1.45},
    {"IEC 60947-2", TStandard::MouldedCase, 1.05, 1.30},
};

// IEC 60898-1 instantaneous types: tripping above Low up to High x In.
struct TMiniatureType
{
    const char* mstrType;
    double mdblLow;
    double mdblHigh;
};

// Both limits are exclusive. ReadMiniatureInstantaneous needs Min above Low and Max below High.
constexpr TMiniatureType carrMiniatureTypes[] = {{"B", 3, 5}, {"C", 5, 10}, {"D", 10, 20}};

// IEC 60947-2 magnetic release: operates within +/-20 % of its setting.
constexpr double cdblMaxReleaseTolerance = 20.0;

// Used when "ClearingTime" is absent. Any value given must stay below cdblInstantaneousTime, or
// ReadCharacteristic refuses it.
constexpr double cdblDefaultClearingTime = 0.01;

// Index order matches marrThermal and the band arrays (0 Min, 1 Center, 2 Max). The same strings
// name the output curves and the edges in error paths.
const QStringList cobjEdgeKeys = {QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")};

// Four significant digits: 7200 prints as "7200s" and 12345.6 as "1.235e+04s". An infinite time
// prints as "never".
QString Seconds(double adblSeconds)
{
    return std::isinf(adblSeconds) ? QStringLiteral("never") : QString::number(adblSeconds, 'g', 4) + u's';
}

// ---------------------------------------------------------------------------
// The characteristic of a series, read from its parameters.

struct TCharacteristic
{
    // Points into carrStandards and is non-null once ReadCharacteristic has returned.
    const TStandardInfo* mobjStandard = nullptr;
    std::vector<double> marrRatings;
    double mdblDefaultRating = 0;
    std::array<TThermalRelease, 3> marrThermal; // Min, Center, Max
    double mdblClearingTime = cdblDefaultClearingTime;

    // IEC 60898-1: the type and the multiples of In at which the three edges drop.
    const TMiniatureType* mobjType = nullptr;
    std::array<double, 3> marrMiniatureBand{};

    // IEC 60947-2: settings in percent of In; the list is offered only when
    // the series gives "Settings".
    std::vector<double> marrSettings;
    double mdblDefaultSetting = 0;
    // When false, the setting lists are left out of the output even though marrSettings holds the
    // fixed value.
    bool mblnSettingChoice = false;
    // The series' own release tolerance in percent. It narrows the band, while the limits always
    // use the standard's 20 %.
    double mdblTolerance = cdblMaxReleaseTolerance;

    // Multiples of In at which each edge's instantaneous release drops, for
    // one setting (ignored for miniature breakers).
    std::array<double, 3> InstantaneousBand(double adblSetting) const
    {
        // Miniature bands are fixed by the type, so the setting is not read. For a moulded case
        // with setting 1000 % and tolerance 20, the band is Min 10*0.8*1.01 = 8.08, Center 10 and
        // Max 10*1.2/1.01 = 11.88 x In.
        if (mobjStandard->menmStandard == TStandard::Miniature) {
            return marrMiniatureBand;
        }
        const double ldblSetting = adblSetting / 100.0;
        return {ldblSetting * (1 - mdblTolerance / 100) * cdblEdgeClearance, ldblSetting,
                ldblSetting * (1 + mdblTolerance / 100) / cdblEdgeClearance};
    }

    // The standard's instantaneous limits (lower: no trip within 0.1 s, upper:
    // trip within 0.1 s), multiples of In.
    std::pair<double, double> InstantaneousLimits(double adblSetting) const
    {
        // For a moulded case with setting 1000 % the limits are 8 and 12 x In, whatever the series
        // tolerance. A miniature characteristic must already have mobjType set.
        if (mobjStandard->menmStandard == TStandard::Miniature) {
            return {mobjType->mdblLow, mobjType->mdblHigh};
        }
        const double ldblSetting = adblSetting / 100.0;
        return {ldblSetting * (1 - cdblMaxReleaseTolerance / 100),
                ldblSetting * (1 + cdblMaxReleaseTolerance / 100)};
    }
};

TThermalRelease ReadThermalEdge(const TKVLDataObjectDictionary& aobjThermal, const QString& astrKey)
{
    // Error paths take the form "Thermal.Min", and only Pickup and TimeConstant are accepted keys.
    const QString lstrPath = Join(QStringLiteral("Thermal"), astrKey);
    const TKVLDataObjectDictionary& lobjEdge =
        RequiredDictionary(aobjThermal, QStringLiteral("Thermal"), astrKey);
    CheckKeys(lobjEdge, lstrPath, {QStringLiteral("Pickup"), QStringLiteral("TimeConstant")});
    TThermalRelease lobjRelease;
    lobjRelease.mdblPickup = RequiredNumber(lobjEdge, lstrPath, QStringLiteral("Pickup"));
    lobjRelease.mdblTimeConstant = RequiredNumber(lobjEdge, lstrPath, QStringLiteral("TimeConstant"));
    if (lobjRelease.mdblPickup <= 1.0) {
        // A breaker must carry its rated current indefinitely.
        Fail(Join(lstrPath, QStringLiteral("Pickup")), QStringLiteral("must be above 1 (x In)"));
    }
    return lobjRelease;
}

void ReadThermal(const TKVLDataObjectDictionary& aobjParameters, TCharacteristic& aobjCharacteristic)
{
    const TKVLDataObjectDictionary& lobjThermal =
        RequiredDictionary(aobjParameters, QString(), QStringLiteral("Thermal"));
    // Min and Max are required. Center is optional, so it is read last, once both edges are known.
    CheckKeys(lobjThermal, QStringLiteral("Thermal"), cobjEdgeKeys);
    auto& larrThermal = aobjCharacteristic.marrThermal;
    larrThermal[0] = ReadThermalEdge(lobjThermal, QStringLiteral("Min"));
    larrThermal[2] = ReadThermalEdge(lobjThermal, QStringLiteral("Max"));
    if (lobjThermal.GetValue(QStringLiteral("Center"))) {
        larrThermal[1] = ReadThermalEdge(lobjThermal, QStringLiteral("Center"));
    } else {
        // Halfway between the edges on the logarithmic chart.
        larrThermal[1].mdblPickup = std::sqrt(larrThermal[0].mdblPickup * larrThermal[2].mdblPickup);
        larrThermal[1].mdblTimeConstant =
            std::sqrt(larrThermal[0].mdblTimeConstant * larrThermal[2].mdblTimeConstant);
    }
    // Both a lower pick-up and a shorter time constant move a curve to
    // lower currents at every time, so ordered parameters give ordered curves.
    for (int i = 1; i < 3; ++i) {
        if (larrThermal[i].mdblPickup < larrThermal[i - 1].mdblPickup ||
            larrThermal[i].mdblTimeConstant < larrThermal[i - 1].mdblTimeConstant) {
            Fail(QStringLiteral("Thermal.") + cobjEdgeKeys[i],
                 QStringLiteral("Pickup and TimeConstant must not decrease from Min to Center to Max"));
        }
    }
}

void ReadMiniatureInstantaneous(const TKVLDataObjectDictionary& aobjInstantaneous,
                                TCharacteristic& aobjCharacteristic)
{
    const QString lstrPath = QStringLiteral("Instantaneous");
    CheckKeys(aobjInstantaneous, lstrPath,
              {QStringLiteral("Type"), QStringLiteral("Min"), QStringLiteral("Max")});
    const QString lstrType = RequiredText(aobjInstantaneous, lstrPath, QStringLiteral("Type"));
    // The names are distinct, so at most one entry matches even without a break.
    for (const TMiniatureType& lobjType : carrMiniatureTypes) {
        if (lstrType == QLatin1String(lobjType.mstrType)) {
            aobjCharacteristic.mobjType = &lobjType;
        }
    }
    const TMiniatureType* lobjType = aobjCharacteristic.mobjType;
    if (!lobjType) {
        Fail(Join(lstrPath, QStringLiteral("Type")),
             QStringLiteral("\"%1\" is not an instantaneous type (B, C or D)").arg(lstrType));
    }
    // Omitted edges default to 1 % inside the type's limits. For type C that is 5.05 and 9.901,
    // giving a Center of sqrt(50) = 7.071 x In.
    const double ldblMin = OptionalNumber(aobjInstantaneous, lstrPath, QStringLiteral("Min"))
                               .value_or(lobjType->mdblLow * cdblEdgeClearance);
    const double ldblMax = OptionalNumber(aobjInstantaneous, lstrPath, QStringLiteral("Max"))
                               .value_or(lobjType->mdblHigh / cdblEdgeClearance);
    const QString lstrBand = QStringLiteral("must lie inside type %1's band, above %2 up to %3 x In")
                                 .arg(lstrType, Number(lobjType->mdblLow), Number(lobjType->mdblHigh));
    if (!(ldblMin > lobjType->mdblLow && ldblMin < lobjType->mdblHigh)) {
        Fail(Join(lstrPath, QStringLiteral("Min")), lstrBand);
    }
    if (!(ldblMax > ldblMin && ldblMax < lobjType->mdblHigh)) {
        Fail(Join(lstrPath, QStringLiteral("Max")), lstrBand + QStringLiteral(" and above Min"));
    }
    // Center is the geometric mean of Min and Max, matching the thermal Center default.
    aobjCharacteristic.marrMiniatureBand = {ldblMin, std::sqrt(ldblMin * ldblMax), ldblMax};
}

void ReadMouldedCaseInstantaneous(const TKVLDataObjectDictionary& aobjInstantaneous,
                                  TCharacteristic& aobjCharacteristic)
{
    const QString lstrPath = QStringLiteral("Instantaneous");
    CheckKeys(aobjInstantaneous, lstrPath,
              {QStringLiteral("Setting"), QStringLiteral("Settings"), QStringLiteral("Default"),
               QStringLiteral("Tolerance")});
    // Exactly one of the two keys must be present. Giving both, or neither, is refused by the next
    // check.
    const bool lblnFixed = aobjInstantaneous.GetValue(QStringLiteral("Setting")) != nullptr;
    const bool lblnChoice = aobjInstantaneous.GetValue(QStringLiteral("Settings")) != nullptr;
    if (lblnFixed == lblnChoice) {
        Fail(lstrPath, QStringLiteral("give either \"Setting\" or \"Settings\" (percent of In)"));
    }
    if (lblnFixed) {
        if (aobjInstantaneous.GetValue(QStringLiteral("Default"))) {
            Fail(Join(lstrPath, QStringLiteral("Default")), QStringLiteral("only goes with \"Settings\""));
        }
        const double ldblSetting = RequiredNumber(aobjInstantaneous, lstrPath, QStringLiteral("Setting"));
        // A fixed setting becomes a one-item list, so the checks and plot loops treat both forms
        // alike.
        aobjCharacteristic.marrSettings = {ldblSetting};
        aobjCharacteristic.mdblDefaultSetting = ldblSetting;
    } else {
        aobjCharacteristic.mblnSettingChoice = true;
        aobjCharacteristic.marrSettings =
            AscendingNumbers(aobjInstantaneous, lstrPath, QStringLiteral("Settings"));
        aobjCharacteristic.mdblDefaultSetting =
            ChosenDefault(OptionalNumber(aobjInstantaneous, lstrPath, QStringLiteral("Default")),
                          aobjCharacteristic.marrSettings, Join(lstrPath, QStringLiteral("Default")));
    }
    const double ldblTolerance = OptionalNumber(aobjInstantaneous, lstrPath, QStringLiteral("Tolerance"))
                                     .value_or(cdblMaxReleaseTolerance);
    // Only values above the standard's 20 % are refused here.
    if (ldblTolerance > cdblMaxReleaseTolerance) {
        Fail(Join(lstrPath, QStringLiteral("Tolerance")),
             QStringLiteral("must not exceed the standard's %1 %").arg(Number(cdblMaxReleaseTolerance)));
    }
    aobjCharacteristic.mdblTolerance = ldblTolerance;
}

TCharacteristic ReadCharacteristic(const TKVLDataObjectDictionary& aobjParameters)
{
    // Any key outside this list is refused before anything else is read.
    CheckKeys(aobjParameters, QString(),
              {QStringLiteral("Standard"), QStringLiteral("RatedCurrents"),
               QStringLiteral("DefaultRatedCurrent"), QStringLiteral("Thermal"),
               QStringLiteral("Instantaneous"), QStringLiteral("ClearingTime")});
    TCharacteristic lobjCharacteristic;
    const QString lstrStandard = RequiredText(aobjParameters, QString(), QStringLiteral("Standard"));
    // The standard is resolved first because the instantaneous branch and later checks depend on
    // its kind.
    for (const TStandardInfo& lobjStandard : carrStandards) {
        if (lstrStandard == QLatin1String(lobjStandard.mstrName)) {
            lobjCharacteristic.mobjStandard = &lobjStandard;
        }
    }
    if (!lobjCharacteristic.mobjStandard) {
        Fail(QStringLiteral("Standard"),
             QStringLiteral("\"%1\" is not a supported standard (IEC 60898-1 or IEC 60947-2)")
                 .arg(lstrStandard));
    }
    lobjCharacteristic.marrRatings =
        AscendingNumbers(aobjParameters, QString(), QStringLiteral("RatedCurrents"));
    lobjCharacteristic.mdblDefaultRating =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), QStringLiteral("DefaultRatedCurrent")),
                      lobjCharacteristic.marrRatings, QStringLiteral("DefaultRatedCurrent"));
    ReadThermal(aobjParameters, lobjCharacteristic);
    const TKVLDataObjectDictionary& lobjInstantaneous =
        RequiredDictionary(aobjParameters, QString(), QStringLiteral("Instantaneous"));
    if (lobjCharacteristic.mobjStandard->menmStandard == TStandard::Miniature) {
        ReadMiniatureInstantaneous(lobjInstantaneous, lobjCharacteristic);
    } else {
        ReadMouldedCaseInstantaneous(lobjInstantaneous, lobjCharacteristic);
    }
    const double ldblClearing = OptionalNumber(aobjParameters, QString(), QStringLiteral("ClearingTime"))
                                    .value_or(cdblDefaultClearingTime);
    // 0.1 s is itself refused, since the release must clear strictly faster than the instantaneous
    // time.
    if (ldblClearing >= cdblInstantaneousTime) {
        Fail(QStringLiteral("ClearingTime"), QStringLiteral("must be below %1 s, or the release would not be "
                                                            "instantaneous")
                                                 .arg(Number(cdblInstantaneousTime)));
    }
    lobjCharacteristic.mdblClearingTime = ldblClearing;
    return lobjCharacteristic;
}

// ---------------------------------------------------------------------------
// The standard's limits, checked on the formulas before any point is made.

void CheckConventionalPoints(const TCharacteristic& aobjCharacteristic, double adblRating)
{
    // Checks the formulas rather than the drawn points. Only the Min edge can break the
    // non-tripping time and only the Max edge the tripping time, so the Center edge is not tested.
    const TStandardInfo& lobjStandard = *aobjCharacteristic.mobjStandard;
    const TThermalRelease& lobjMin = aobjCharacteristic.marrThermal[0];
    const TThermalRelease& lobjMax = aobjCharacteristic.marrThermal[2];
    const double ldblNonTrip = lobjMin.TripTime(lobjStandard.mdblNonTripping);
    if (ldblNonTrip < cdblNonTrippingTime) {
        Fail(QStringLiteral("Thermal.Min"),
             QStringLiteral("trips at %1 x In after %2; %3 requires no trip within %4")
                 .arg(Number(lobjStandard.mdblNonTripping), Seconds(ldblNonTrip),
                      QLatin1String(lobjStandard.mstrName), Seconds(cdblNonTrippingTime)));
    }
    const double ldblTrip = lobjMax.TripTime(lobjStandard.mdblTripping);
    if (ldblTrip > cdblTrippingTime) {
        Fail(QStringLiteral("Thermal.Max"),
             QStringLiteral("trips at %1 x In after %2; %3 requires a trip within %4")
                 .arg(Number(lobjStandard.mdblTripping), Seconds(ldblTrip),
                      QLatin1String(lobjStandard.mstrName), Seconds(cdblTrippingTime)));
    }
    if (lobjStandard.menmStandard != TStandard::Miniature) {
        return;
    }
    // IEC 60898-1: at 2.55 x In a trip after 1 s and within 60 s (In <= 32 A) or 120 s.
    constexpr double cdblWindowMultiple = 2.55;
    // For example, a 32 A breaker must trip within 60 s at 2.55 x In, and a 40 A breaker within
    // 120 s.
    const double ldblWindowEnd = adblRating <= 32 ? 60.0 : 120.0;
    const double ldblFastest = lobjMin.TripTime(cdblWindowMultiple);
    const double ldblSlowest = lobjMax.TripTime(cdblWindowMultiple);
    if (ldblFastest < 1.0) {
        Fail(QStringLiteral("Thermal.Min"),
             QStringLiteral("trips at 2.55 x In after %1, before the 1 s the standard requires")
                 .arg(Seconds(ldblFastest)));
    }
    if (ldblSlowest > ldblWindowEnd) {
        Fail(QStringLiteral("Thermal.Max"),
             QStringLiteral("trips at 2.55 x In after %1; a %2 A breaker must "
                            "trip within %3")
                 .arg(Seconds(ldblSlowest), Number(adblRating), Seconds(ldblWindowEnd)));
    }
}

void CheckInstantaneous(const TCharacteristic& aobjCharacteristic, double adblSetting)
{
    // Runs once per setting. For a miniature series the setting is 0 and both band and limits come
    // from the type.
    const std::array<double, 3> larrBand = aobjCharacteristic.InstantaneousBand(adblSetting);
    const auto [ldblLow, ldblHigh] = aobjCharacteristic.InstantaneousLimits(adblSetting);
    // The Min edge is the fastest thermal curve, so if it holds 0.1 s at the lower limit, the
    // Center and Max edges do too.
    const double ldblAtLow = aobjCharacteristic.marrThermal[0].TripTime(ldblLow);
    if (ldblAtLow < cdblInstantaneousTime) {
        // The thermal part alone would trip within 0.1 s below the magnetic band.
        Fail(
            QStringLiteral("Thermal.Min"),
            QStringLiteral("trips at %1 x In after %2, which the standard allows only from the instantaneous "
                           "band on")
                .arg(Number(ldblLow), Seconds(ldblAtLow)));
    }
    // The band must sit strictly inside the limits. A band edge exactly on a limit is refused.
    if (larrBand[0] <= ldblLow || larrBand[2] >= ldblHigh) {
        Fail(QStringLiteral("Instantaneous"),
             QStringLiteral("the band %1 to %2 x In leaves the standard's limits")
                 .arg(Number(larrBand[0]), Number(larrBand[2])));
    }
    for (int i = 0; i < 3; ++i) {
        const TThermalRelease& lobjThermal = aobjCharacteristic.marrThermal[i];
        if (larrBand[i] <= lobjThermal.mdblPickup) {
            Fail(QStringLiteral("Instantaneous"),
                 QStringLiteral(
                     "the %1 edge's instantaneous release (%2 x In) must lie above its thermal pick-up")
                     .arg(cobjEdgeKeys[i], Number(larrBand[i])));
        }
        // The thermal curve must still be slower than the clearing time where it meets the
        // release, or the release would not drop below it.
        if (lobjThermal.TripTime(larrBand[i]) <= aobjCharacteristic.mdblClearingTime) {
            Fail(QStringLiteral("ClearingTime"),
                 QStringLiteral("the %1 edge's thermal release is faster than the "
                                "clearing time at its instantaneous current")
                     .arg(cobjEdgeKeys[i]));
        }
    }
}

// ---------------------------------------------------------------------------
// Curves.

// One band edge for a rating: the thermal curve from the top of the plot down
// to where it meets the instantaneous release, then the release's drop to the
// clearing time.
TPointFArray EdgeCurve(const TThermalRelease& aobjThermal, double adblInstantaneous, double adblRating,
                       double adblClearingTime)
{
    // Currents are multiples of In scaled by the rating, so a 100 A rating with a Min band edge of
    // 8.08 puts the release at 808 A.
    TPointFArray larrCurve;
    const double ldblMeetTime = aobjThermal.TripTime(adblInstantaneous);
    // When the thermal curve reaches the instantaneous current only at or after the top time, the
    // edge is just a vertical line at that current from the top time down to the clearing time.
    if (ldblMeetTime < cdblTopTime) {
        AppendTimeSteps(larrCurve, cdblTopTime, ldblMeetTime, [&](double adblTime) {
            return ChartPoint(aobjThermal.MultipleAt(adblTime) * adblRating, adblTime);
        });
        AppendPoint(larrCurve, ChartPoint(adblInstantaneous * adblRating, ldblMeetTime));
    } else {
        AppendPoint(larrCurve, ChartPoint(adblInstantaneous * adblRating, cdblTopTime));
    }
    AppendPoint(larrCurve, ChartPoint(adblInstantaneous * adblRating, adblClearingTime));
    return larrCurve;
}

void AddPlotEntry(TKVLDataObjectArray& aobjPlot, const TCharacteristic& aobjCharacteristic, double adblRating,
                  double adblSetting)
{
    TKVLDataObjectDictionary* lobjEntry = aobjPlot.AddDictionary();
    lobjEntry->AddString(QStringLiteral("RatedCurrent"), Number(adblRating));
    // Miniature entries carry only the rating, because their band does not depend on a setting.
    if (aobjCharacteristic.mobjStandard->menmStandard == TStandard::MouldedCase) {
        // Also written for a fixed setting: it tells which release the curves show.
        lobjEntry->AddString(QStringLiteral("InstantaneousTripValue"), Number(adblSetting));
    }
    TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(QStringLiteral("Curves"));
    const std::array<double, 3> larrBand = aobjCharacteristic.InstantaneousBand(adblSetting);
    for (int i = 0; i < 3; ++i) {
        const TPointFArray larrCurve = EdgeCurve(aobjCharacteristic.marrThermal[i], larrBand[i], adblRating,
                                                 aobjCharacteristic.mdblClearingTime);
        lobjCurves->AddString(cobjEdgeKeys[i], TKVLPointFHelper::XYArrayToString(larrCurve));
    }
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary>
GenerateThermalMagneticData(const TKVLDataObjectDictionary& aobjParameters)
{
    const TCharacteristic lobjCharacteristic = ReadCharacteristic(aobjParameters);
    for (double ldblRating : lobjCharacteristic.marrRatings) {
        CheckConventionalPoints(lobjCharacteristic, ldblRating);
    }
    // A miniature series has no settings, so a single pass with setting 0 checks its type band.
    for (double ldblSetting : lobjCharacteristic.marrSettings.empty() ? std::vector<double>{0.0}
                                                                      : lobjCharacteristic.marrSettings) {
        CheckInstantaneous(lobjCharacteristic, ldblSetting);
    }

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    lobjData->AddString(QStringLiteral("RatedCurrentValues"), JoinNumbers(lobjCharacteristic.marrRatings));
    lobjData->AddString(QStringLiteral("DefaultRatedCurrent"), Number(lobjCharacteristic.mdblDefaultRating));
    // Lists are written only for a choice of settings. A fixed setting appears only in each Plot
    // entry's InstantaneousTripValue.
    if (lobjCharacteristic.mblnSettingChoice) {
        lobjData->AddString(QStringLiteral("InstantaneousTripValues"),
                            JoinNumbers(lobjCharacteristic.marrSettings));
        lobjData->AddString(QStringLiteral("DefaultInstantaneousTripValue"),
                            Number(lobjCharacteristic.mdblDefaultSetting));
    }
    // What the curves were made to: lets the shipped catalogue be checked
    // against its standard without the sources.
    lobjData->AddString(QStringLiteral("Standard"), QLatin1String(lobjCharacteristic.mobjStandard->mstrName));
    if (lobjCharacteristic.mobjType) {
        lobjData->AddString(QStringLiteral("CurveType"),
                            QLatin1String(lobjCharacteristic.mobjType->mstrType));
    }
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(QStringLiteral("Plot"));
    // Ratings form the outer loop. Ratings 16 and 32 with settings 500 and 1000 give four entries
    // in the order 16/500, 16/1000, 32/500, 32/1000.
    for (double ldblRating : lobjCharacteristic.marrRatings) {
        if (lobjCharacteristic.marrSettings.empty()) {
            AddPlotEntry(*lobjPlot, lobjCharacteristic, ldblRating, 0.0);
            continue;
        }
        for (double ldblSetting : lobjCharacteristic.marrSettings) {
            AddPlotEntry(*lobjPlot, lobjCharacteristic, ldblRating, ldblSetting);
        }
    }
    return lobjData;
}
