#include "catalogue/compiler/fuse_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace CatalogueGenerator;

constexpr double cdblInfinity = std::numeric_limits<double>::infinity();

// The two times at which a series places its pre-arcing curve (the anchors), seconds.
constexpr double cdblLongTime = 10.0;
constexpr double cdblShortTime = 0.1;

enum class TFuseStandard
{
    GeneralPurpose,  // IEC 60269-2, gG fuse-links
    CurrentLimiting, // IEC 60282-1, medium-voltage back-up fuses
};

struct TFuseStandardInfo
{
    const char* mstrName;
    TFuseStandard menmStandard;
};

constexpr TFuseStandardInfo carrStandards[] = {
    {"IEC 60269-2", TFuseStandard::GeneralPurpose},
    {"IEC 60282-1", TFuseStandard::CurrentLimiting},
};

// gG gates (pre-arcing): at MinAt10s the fuse may not melt within 10 s, at MaxAt5s it must melt
// within 5 s, and likewise at 0.1 s. Amperes.
struct TGate
{
    double mdblRating;
    double mdblMinAt10s;
    double mdblMaxAt5s;
    double mdblMinAt100ms;
    double mdblMaxAt100ms;
};

constexpr TGate carrGates[] = {
    {16, 33, 65, 85, 150},
    {63, 160, 320, 450, 820},
    {100, 290, 580, 820, 1450},
};

// gG conventional non-fusing and fusing currents (x In) and the conventional time (IEC 60269-1).
// Small fuse-links have higher conventional currents than the 1.25 / 1.6 x In of 16 A and above.
struct TConventional
{
    double mdblNonFusing;
    double mdblFusing;
    double mdblTime; // seconds
};

constexpr double cdblNonFusing = 1.25;
constexpr double cdblFusing = 1.6;

TConventional ConventionalOf(double adblRating)
{
    if (adblRating <= 4) {
        return {1.5, 2.1, 3600.0};
    }
    if (adblRating < 16) {
        return {1.5, 1.9, 3600.0};
    }
    if (adblRating <= 63) {
        return {cdblNonFusing, cdblFusing, 3600.0};
    }
    if (adblRating <= 160) {
        return {cdblNonFusing, cdblFusing, 7200.0};
    }
    return {cdblNonFusing, cdblFusing, adblRating <= 400 ? 10800.0 : 14400.0};
}

// A series' asymptote is given for the ratings of 16 A and above. A rating whose conventional
// currents lie higher has its asymptote raised by the geometric mean of the two ratios, so that both
// conventional currents keep their place relative to the curve.
double AsymptoteScale(double adblRating)
{
    const TConventional lobjConventional = ConventionalOf(adblRating);
    return std::sqrt(lobjConventional.mdblNonFusing / cdblNonFusing * lobjConventional.mdblFusing /
                     cdblFusing);
}

// Medium-voltage fuses: the band the catalogue holds its curves to around the pre-arcing curve.
constexpr double cdblMaxCurrentTolerance = 0.2;

QString Seconds(double adblSeconds)
{
    return std::isinf(adblSeconds) ? QStringLiteral("never") : QString::number(adblSeconds, 'g', 4) + u's';
}

// ---------------------------------------------------------------------------
// The melting law.

// The pre-arcing time of one rating at m x In:
//   t = A / ((m / k)^a - 1) + C / m^2
// The first term never melts at or below the asymptote k and falls steeply through the overload
// range; the second is the adiabatic I^2t = const melting that takes over at high currents, where
// the first term has fallen away. A and a are solved so that the curve passes the rating's two
// anchors; C is the share of the adiabatic term in the 0.1 s anchor.
struct TMeltingLaw
{
    double mdblAsymptote = 0;
    double mdblExponent = 0;
    double mdblScale = 0;
    double mdblAdiabatic = 0;

    double Time(double adblMultiple) const
    {
        if (adblMultiple <= mdblAsymptote) {
            return cdblInfinity;
        }
        return mdblScale / (std::pow(adblMultiple / mdblAsymptote, mdblExponent) - 1) +
               mdblAdiabatic / (adblMultiple * adblMultiple);
    }

    // The multiple of In that melts in adblTime seconds (the law falls monotonically).
    double MultipleAt(double adblTime) const
    {
        double ldblLow = std::log(mdblAsymptote);
        double ldblHigh = ldblLow + std::log(1e6);
        for (int i = 0; i < 200; ++i) {
            const double ldblMiddle = (ldblLow + ldblHigh) / 2;
            if (Time(std::exp(ldblMiddle)) > adblTime) {
                ldblLow = ldblMiddle;
            } else {
                ldblHigh = ldblMiddle;
            }
        }
        return std::exp((ldblLow + ldblHigh) / 2);
    }
};

struct TAnchor
{
    double mdblRating = 0;
    double mdblAt10s = 0;   // x In melting in 10 s
    double mdblAt100ms = 0; // x In melting in 0.1 s
};

// The edges of the band: Min the permissible (withstand) time, Center the pre-arcing time, Max
// the total clearing time (pre-arcing plus arcing).
enum TEdge
{
    ceMin,
    ceCenter,
    ceMax,
};

const QStringList cobjEdgeKeys = {QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")};

struct TFuseSeries
{
    const TFuseStandardInfo* mobjStandard = nullptr;
    std::vector<double> marrRatings;
    double mdblDefaultRating = 0;
    double mdblAsymptote = 0;
    std::vector<TAnchor> marrAnchors;
    double mdblAdiabaticShare = 0;
    double mdblPermissible = 0; // current factor of the Min edge
    double mdblClearing = 0;    // current factor of the Max edge
    double mdblArcingTime = 0;
    double mdblEndTime = 0; // pre-arcing time where the curves end

    // Anchors interpolated on logarithmic scales between the anchor ratings, held beyond them.
    TAnchor AnchorAt(double adblRating) const
    {
        if (adblRating <= marrAnchors.front().mdblRating) {
            return marrAnchors.front();
        }
        for (size_t i = 1; i < marrAnchors.size(); ++i) {
            const TAnchor& lobjLow = marrAnchors[i - 1];
            const TAnchor& lobjHigh = marrAnchors[i];
            if (adblRating <= lobjHigh.mdblRating) {
                const double ldblShare = std::log(adblRating / lobjLow.mdblRating) /
                                         std::log(lobjHigh.mdblRating / lobjLow.mdblRating);
                auto Between = [ldblShare](double adblLow, double adblHigh) {
                    return adblLow * std::pow(adblHigh / adblLow, ldblShare);
                };
                return {adblRating, Between(lobjLow.mdblAt10s, lobjHigh.mdblAt10s),
                        Between(lobjLow.mdblAt100ms, lobjHigh.mdblAt100ms)};
            }
        }
        return marrAnchors.back();
    }

    TMeltingLaw LawAt(double adblRating) const
    {
        const TAnchor lobjAnchor = AnchorAt(adblRating);
        TMeltingLaw lobjLaw;
        lobjLaw.mdblAsymptote = mdblAsymptote * AsymptoteScale(adblRating);
        lobjLaw.mdblAdiabatic =
            mdblAdiabaticShare * cdblShortTime * lobjAnchor.mdblAt100ms * lobjAnchor.mdblAt100ms;
        const double ldblLong =
            cdblLongTime - lobjLaw.mdblAdiabatic / (lobjAnchor.mdblAt10s * lobjAnchor.mdblAt10s);
        const double ldblShort = cdblShortTime * (1 - mdblAdiabaticShare);
        const double ldblFar = lobjAnchor.mdblAt100ms / lobjLaw.mdblAsymptote;
        const double ldblNear = lobjAnchor.mdblAt10s / lobjLaw.mdblAsymptote;
        // (far^a - 1) / (near^a - 1) grows with a from ln(far) / ln(near): bisect for the ratio.
        auto Ratio = [&](double adblExponent) {
            return (std::pow(ldblFar, adblExponent) - 1) / (std::pow(ldblNear, adblExponent) - 1);
        };
        const double ldblWanted = ldblLong / ldblShort;
        constexpr double cdblSteepest = 40.0;
        if (ldblLong <= 0 || Ratio(1e-9) >= ldblWanted || Ratio(cdblSteepest) <= ldblWanted) {
            Fail(QStringLiteral("PreArcing.Anchors"),
                 QStringLiteral("no curve of the law passes the anchors of %1 A (%2 x In at 10 s, %3 x In at "
                                "0.1 s)")
                     .arg(Number(adblRating), Number(lobjAnchor.mdblAt10s), Number(lobjAnchor.mdblAt100ms)));
        }
        double ldblLow = 1e-9;
        double ldblHigh = cdblSteepest;
        for (int i = 0; i < 200; ++i) {
            const double ldblMiddle = (ldblLow + ldblHigh) / 2;
            (Ratio(ldblMiddle) < ldblWanted ? ldblLow : ldblHigh) = ldblMiddle;
        }
        lobjLaw.mdblExponent = (ldblLow + ldblHigh) / 2;
        lobjLaw.mdblScale = ldblLong * (std::pow(ldblNear, lobjLaw.mdblExponent) - 1);
        return lobjLaw;
    }

    // Seconds an edge takes at m x In.
    double EdgeTime(const TMeltingLaw& aobjLaw, TEdge aenmEdge, double adblMultiple) const
    {
        switch (aenmEdge) {
        case ceMin:
            return aobjLaw.Time(adblMultiple / mdblPermissible);
        case ceMax:
            return aobjLaw.Time(adblMultiple / mdblClearing) + mdblArcingTime;
        default:
            return aobjLaw.Time(adblMultiple);
        }
    }

    // The edge's point (x In, seconds) for a pre-arcing time.
    std::pair<double, double> EdgePoint(const TMeltingLaw& aobjLaw, TEdge aenmEdge,
                                        double adblPreArcing) const
    {
        const double ldblMultiple = aobjLaw.MultipleAt(adblPreArcing);
        switch (aenmEdge) {
        case ceMin:
            return {ldblMultiple * mdblPermissible, adblPreArcing};
        case ceMax:
            return {ldblMultiple * mdblClearing, adblPreArcing + mdblArcingTime};
        default:
            return {ldblMultiple, adblPreArcing};
        }
    }
};

// ---------------------------------------------------------------------------
// Reading the parameters.

std::vector<TAnchor> ReadAnchors(const TKVLDataObjectDictionary& aobjPreArcing, double adblAsymptote)
{
    const QString lstrPath = QStringLiteral("PreArcing.Anchors");
    const TKVLDataObjectArray* lobjArray = aobjPreArcing.GetArray(QStringLiteral("Anchors"));
    if (!lobjArray || lobjArray->GetCount() == 0) {
        Fail(lstrPath, QStringLiteral("a non-empty array of anchors is required"));
    }
    std::vector<TAnchor> larrAnchors;
    for (int i = 0; i < lobjArray->GetCount(); ++i) {
        const QString lstrItemPath = lstrPath + QStringLiteral("[%1]").arg(i);
        const TKVLDataObjectDictionary* lobjItem = lobjArray->GetValue(i)->AsDictionary();
        if (!lobjItem) {
            Fail(lstrItemPath, QStringLiteral("must be a dictionary"));
        }
        CheckKeys(*lobjItem, lstrItemPath,
                  {QStringLiteral("RatedCurrent"), QStringLiteral("At10s"), QStringLiteral("At100ms")});
        TAnchor lobjAnchor;
        lobjAnchor.mdblRating = RequiredNumber(*lobjItem, lstrItemPath, QStringLiteral("RatedCurrent"));
        lobjAnchor.mdblAt10s = RequiredNumber(*lobjItem, lstrItemPath, QStringLiteral("At10s"));
        lobjAnchor.mdblAt100ms = RequiredNumber(*lobjItem, lstrItemPath, QStringLiteral("At100ms"));
        if (!larrAnchors.empty() && lobjAnchor.mdblRating <= larrAnchors.back().mdblRating) {
            Fail(Join(lstrItemPath, QStringLiteral("RatedCurrent")),
                 QStringLiteral("the anchors must be in ascending order of rating"));
        }
        if (!(lobjAnchor.mdblAt10s > adblAsymptote && lobjAnchor.mdblAt100ms > lobjAnchor.mdblAt10s)) {
            Fail(lstrItemPath, QStringLiteral("needs Asymptote < At10s < At100ms"));
        }
        larrAnchors.push_back(lobjAnchor);
    }
    return larrAnchors;
}

void ReadBand(const TKVLDataObjectDictionary& aobjParameters, TFuseSeries& aobjSeries)
{
    const QString lstrPath = QStringLiteral("Band");
    const TKVLDataObjectDictionary& lobjBand = RequiredDictionary(aobjParameters, QString(), lstrPath);
    CheckKeys(lobjBand, lstrPath,
              {QStringLiteral("Permissible"), QStringLiteral("Clearing"), QStringLiteral("ArcingTime")});
    aobjSeries.mdblPermissible = RequiredNumber(lobjBand, lstrPath, QStringLiteral("Permissible"));
    aobjSeries.mdblClearing = RequiredNumber(lobjBand, lstrPath, QStringLiteral("Clearing"));
    aobjSeries.mdblArcingTime = RequiredNumber(lobjBand, lstrPath, QStringLiteral("ArcingTime"));
    if (aobjSeries.mdblPermissible >= 1) {
        Fail(Join(lstrPath, QStringLiteral("Permissible")),
             QStringLiteral("must be below 1: the permissible curve lies left of the pre-arcing curve"));
    }
    if (aobjSeries.mdblClearing <= 1) {
        Fail(Join(lstrPath, QStringLiteral("Clearing")),
             QStringLiteral("must be above 1: the clearing curve lies right of the pre-arcing curve"));
    }
    if (aobjSeries.mdblArcingTime >= cdblShortTime) {
        Fail(Join(lstrPath, QStringLiteral("ArcingTime")),
             QStringLiteral("must be below %1 s").arg(Number(cdblShortTime)));
    }
}

TFuseSeries ReadSeries(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(),
              {QStringLiteral("Standard"), QStringLiteral("RatedCurrents"),
               QStringLiteral("DefaultRatedCurrent"), QStringLiteral("PreArcing"), QStringLiteral("Band"),
               QStringLiteral("EndTime")});
    TFuseSeries lobjSeries;
    const QString lstrStandard = RequiredText(aobjParameters, QString(), QStringLiteral("Standard"));
    for (const TFuseStandardInfo& lobjStandard : carrStandards) {
        if (lstrStandard == QLatin1String(lobjStandard.mstrName)) {
            lobjSeries.mobjStandard = &lobjStandard;
        }
    }
    if (!lobjSeries.mobjStandard) {
        Fail(QStringLiteral("Standard"),
             QStringLiteral("\"%1\" is not a supported standard (IEC 60269-2 or IEC 60282-1)")
                 .arg(lstrStandard));
    }
    lobjSeries.marrRatings = AscendingNumbers(aobjParameters, QString(), QStringLiteral("RatedCurrents"));
    lobjSeries.mdblDefaultRating =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), QStringLiteral("DefaultRatedCurrent")),
                      lobjSeries.marrRatings, QStringLiteral("DefaultRatedCurrent"));

    const QString lstrPreArcing = QStringLiteral("PreArcing");
    const TKVLDataObjectDictionary& lobjPreArcing =
        RequiredDictionary(aobjParameters, QString(), lstrPreArcing);
    CheckKeys(lobjPreArcing, lstrPreArcing,
              {QStringLiteral("Asymptote"), QStringLiteral("Anchors"), QStringLiteral("AdiabaticShare")});
    lobjSeries.mdblAsymptote = RequiredNumber(lobjPreArcing, lstrPreArcing, QStringLiteral("Asymptote"));
    if (lobjSeries.mdblAsymptote <= 1) {
        // A fuse carries its rated current indefinitely.
        Fail(Join(lstrPreArcing, QStringLiteral("Asymptote")), QStringLiteral("must be above 1 (x In)"));
    }
    lobjSeries.marrAnchors = ReadAnchors(lobjPreArcing, lobjSeries.mdblAsymptote);
    lobjSeries.mdblAdiabaticShare =
        RequiredNumber(lobjPreArcing, lstrPreArcing, QStringLiteral("AdiabaticShare"));
    if (lobjSeries.mdblAdiabaticShare >= 1) {
        Fail(Join(lstrPreArcing, QStringLiteral("AdiabaticShare")), QStringLiteral("must be below 1"));
    }
    ReadBand(aobjParameters, lobjSeries);
    lobjSeries.mdblEndTime = RequiredNumber(aobjParameters, QString(), QStringLiteral("EndTime"));
    if (lobjSeries.mdblEndTime >= cdblShortTime) {
        Fail(QStringLiteral("EndTime"), QStringLiteral("must be below %1 s").arg(Number(cdblShortTime)));
    }
    return lobjSeries;
}

// ---------------------------------------------------------------------------
// The standard's limits, checked on the law before any point is made.

// Fails unless the edge's time at m x In lies on the required side of the limit.
void CheckTime(const TFuseSeries& aobjSeries, const TMeltingLaw& aobjLaw, double adblRating, TEdge aenmEdge,
               double adblMultiple, double adblLimit)
{
    const double ldblTime = aobjSeries.EdgeTime(aobjLaw, aenmEdge, adblMultiple);
    const bool lblnNoMelt = aenmEdge == ceMin;
    if (lblnNoMelt ? ldblTime >= adblLimit : ldblTime <= adblLimit) {
        return;
    }
    Fail(QStringLiteral("PreArcing"),
         QStringLiteral("the %1 A fuse's %2 curve operates at %3 A after %4; %5 requires %6 %7")
             .arg(Number(adblRating), cobjEdgeKeys[aenmEdge], Number(adblMultiple * adblRating),
                  Seconds(ldblTime), QLatin1String(aobjSeries.mobjStandard->mstrName),
                  lblnNoMelt ? QStringLiteral("no operation within") : QStringLiteral("operation within"),
                  Seconds(adblLimit)));
}

void CheckGeneralPurpose(const TFuseSeries& aobjSeries, const TMeltingLaw& aobjLaw, double adblRating)
{
    const TConventional lobjConventional = ConventionalOf(adblRating);
    CheckTime(aobjSeries, aobjLaw, adblRating, ceMin, lobjConventional.mdblNonFusing,
              lobjConventional.mdblTime);
    // The fusing current must also operate on the drawn curve, which starts at the top of the plot.
    CheckTime(aobjSeries, aobjLaw, adblRating, ceMax, lobjConventional.mdblFusing,
              std::min(lobjConventional.mdblTime, cdblTopTime));
    for (const TGate& lobjGate : carrGates) {
        if (lobjGate.mdblRating != adblRating) {
            continue;
        }
        CheckTime(aobjSeries, aobjLaw, adblRating, ceMin, lobjGate.mdblMinAt10s / adblRating, 10.0);
        CheckTime(aobjSeries, aobjLaw, adblRating, ceMax, lobjGate.mdblMaxAt5s / adblRating, 5.0);
        CheckTime(aobjSeries, aobjLaw, adblRating, ceMin, lobjGate.mdblMinAt100ms / adblRating, 0.1);
        CheckTime(aobjSeries, aobjLaw, adblRating, ceMax, lobjGate.mdblMaxAt100ms / adblRating, 0.1);
    }
}

void CheckCurrentLimiting(const TFuseSeries& aobjSeries)
{
    if (aobjSeries.mdblPermissible < 1 - cdblMaxCurrentTolerance ||
        aobjSeries.mdblClearing > 1 + cdblMaxCurrentTolerance) {
        Fail(QStringLiteral("Band"),
             QStringLiteral("the band may not leave +/-%1 % of the pre-arcing current")
                 .arg(Number(cdblMaxCurrentTolerance * 100)));
    }
    if (aobjSeries.mdblAsymptote * aobjSeries.mdblPermissible <= 1) {
        Fail(QStringLiteral("PreArcing.Asymptote"),
             QStringLiteral("the permissible curve would melt at the rated current"));
    }
}

// ---------------------------------------------------------------------------
// Curves.

TPointFArray EdgeCurve(const TFuseSeries& aobjSeries, const TMeltingLaw& aobjLaw, TEdge aenmEdge,
                       double adblRating)
{
    auto PointAt = [&](double adblPreArcing) {
        const auto [ldblMultiple, ldblTime] = aobjSeries.EdgePoint(aobjLaw, aenmEdge, adblPreArcing);
        return ChartPoint(ldblMultiple * adblRating, ldblTime);
    };
    TPointFArray larrCurve;
    AppendTimeSteps(larrCurve, cdblTopTime, aobjSeries.mdblEndTime, PointAt);
    AppendPoint(larrCurve, PointAt(aobjSeries.mdblEndTime));
    return larrCurve;
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary> GenerateFuseData(const TKVLDataObjectDictionary& aobjParameters)
{
    const TFuseSeries lobjSeries = ReadSeries(aobjParameters);
    const bool lblnGeneralPurpose = lobjSeries.mobjStandard->menmStandard == TFuseStandard::GeneralPurpose;
    if (!lblnGeneralPurpose) {
        CheckCurrentLimiting(lobjSeries);
    }
    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    lobjData->AddString(QStringLiteral("RatedCurrentValues"), JoinNumbers(lobjSeries.marrRatings));
    lobjData->AddString(QStringLiteral("DefaultRatedCurrent"), Number(lobjSeries.mdblDefaultRating));
    // What the curves were made to: lets the shipped catalogue be checked without the sources.
    lobjData->AddString(QStringLiteral("Standard"), QLatin1String(lobjSeries.mobjStandard->mstrName));
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(QStringLiteral("Plot"));
    for (double ldblRating : lobjSeries.marrRatings) {
        const TMeltingLaw lobjLaw = lobjSeries.LawAt(ldblRating);
        if (lblnGeneralPurpose) {
            CheckGeneralPurpose(lobjSeries, lobjLaw, ldblRating);
        }
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        lobjEntry->AddString(QStringLiteral("RatedCurrent"), Number(ldblRating));
        TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(QStringLiteral("Curves"));
        for (TEdge lenmEdge : {ceMin, ceCenter, ceMax}) {
            lobjCurves->AddString(cobjEdgeKeys[lenmEdge], TKVLPointFHelper::XYArrayToString(EdgeCurve(
                                                              lobjSeries, lobjLaw, lenmEdge, ldblRating)));
        }
    }
    return lobjData;
}
