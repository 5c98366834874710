/*
 * Checks every series pair of the component list for time coordination and turns the outcome into
 * table rows and texts. CheckStudyCoordination takes the pairs from CoordinationPairs, works out
 * each position's voltages and maximum fault-current limit in one walk down the list, samples each
 * needed component's band once and hands the two bands to CheckCoordinationPair; a starter
 * combination is then judged again by CheckStarter. The result feeds CoordinationRows, which
 * formats names, verdicts, margins and currents and gathers the notes, and CoordinationRowSummary
 * joins one row into the text the pane uses as tooltip.
 */
#include "diagram/coordination_study.h"

#include "curves/voltage_levels.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

// Null when no item comes back for the index or the item is not a dictionary.
const TKVLDataObjectDictionary* ComponentAt(const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    const TKVLDataObjectItem* lobjItem = aarrComponents.GetValue(aintIndex);
    return lobjItem ? lobjItem->AsDictionary() : nullptr;
}

// The voltages in force at every position, in one walk down the list.
std::vector<TTSNVoltageInfo> VoltagesAlong(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage)
{
    std::vector<TTSNVoltageInfo> larrVoltages(aarrComponents.GetCount());
    // Starts with every voltage at the base and no transformer, so items above the first
    // transformer stand at the base voltage.
    TTSNVoltageInfo lrecVoltage{aintBaseVoltage, aintBaseVoltage, aintBaseVoltage, 0};
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent && IsTransformerComponent(*lobjComponent)) {
            const TKVLDataObjectDictionary* lobjProperties = lobjComponent->GetDictionary(QStringLiteral("Properties"));
            // A transformer feeds from the voltage in force above it: with base 20000 and a
            // transformer of SecondaryVoltage 400, primary becomes 20000, secondary 400 and the
            // count 1; a second one of 230 then gives primary 400, secondary 230, count 2.
            lrecVoltage.mintPrimaryVoltage = lrecVoltage.mintSecondaryVoltage;
            try {
                lrecVoltage.mintSecondaryVoltage =
                    lobjProperties ? int(lobjProperties->ReadAsInteger(QStringLiteral("SecondaryVoltage"), 0)) : 0;
            } catch (const TKVLError&) {
                // A missing Properties dictionary or an unreadable value leaves the secondary
                // voltage at 0 for every item below.
                lrecVoltage.mintSecondaryVoltage = 0;
            }
            ++lrecVoltage.mintTransformerCount;
        }
        // Stored after the update, so a transformer's own entry already carries its new secondary
        // voltage.
        larrVoltages[i] = lrecVoltage;
    }
    return larrVoltages;
}

} // namespace

bool TCoordinationStudyResult::AnyFails() const
{
    for (const TCoordinationPairResult& lobjPair : marrPairs)
        if (lobjPair.menmVerdict == TCoordinationVerdict::Fails)
            return true;
    return false;
}

// Returns the first pair whose downstream item is the index, or null when the item is downstream
// of no pair.
const TCoordinationPairResult* TCoordinationStudyResult::PairOfDownstream(int aintIndex) const
{
    for (const TCoordinationPairResult& lobjPair : marrPairs)
        if (lobjPair.mintDownstream == aintIndex)
            return &lobjPair;
    return nullptr;
}

// One limit per component, as chart x on the base voltage's axis; the entry stays +infinity for
// non-protective components and where the key gives no value or reading throws.
std::vector<double> FaultCurrentLimitsX(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage,
                                        const TChartCoordinates& aobjCoordinates, const QString& astrKey)
{
    const std::vector<TTSNVoltageInfo> larrVoltages = VoltagesAlong(aarrComponents, aintBaseVoltage);
    std::vector<double> larrLimits(aarrComponents.GetCount(), std::numeric_limits<double>::infinity());
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent == nullptr || !IsProtectiveComponent(*lobjComponent))
            continue;
        try {
            const std::optional<double> ldblKA =
                FaultCurrentKA(*lobjComponent->GetDictionary(QStringLiteral("Properties")), astrKey);
            // FaultCurrentKA yields kA at the component's own voltage; FaultCurrentOnBase moves it
            // onto the base axis before AtoX turns it into chart units.
            if (ldblKA)
                larrLimits[i] = aobjCoordinates.AtoX(FaultCurrentOnBase(*ldblKA, larrVoltages[i]));
        } catch (const TKVLError&) {
        }
    }
    return larrLimits;
}

namespace {

QString DataText(const TKVLDataObjectDictionary& aobjComponent, const QString& astrKey)
{
    // An empty string when the component has no Data dictionary.
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    return lobjData ? lobjData->ReadAsString(astrKey) : QString();
}

// A positive number under the key (Properties or Data), else nothing; unreadable entries count as none.
std::optional<double> PositiveNumber(const TKVLDataObjectDictionary* aobjDictionary, const QString& astrKey)
{
    // A missing key gives none without reading anything.
    if (aobjDictionary == nullptr || !aobjDictionary->Exists(astrKey))
        return std::nullopt;
    try {
        // The text is tried first so numbers stored as strings parse through StrToFloat; only an
        // empty text falls back to ReadAsFloat with -1, which the positive test then rejects.
        const QString lstrText = aobjDictionary->ReadAsString(astrKey).trimmed();
        const double ldblValue = lstrText.isEmpty() ? aobjDictionary->ReadAsFloat(astrKey, -1.0)
                                                    : StrToFloat(lstrText);
        // Zero, negative, NaN and infinite values all count as none, as does any read or parse
        // that throws.
        if (ldblValue > 0.0 && std::isfinite(ldblValue))
            return ldblValue;
    } catch (const TKVLError&) {
    }
    return std::nullopt;
}

// Electronic units draw some pick-ups as one line although they have a tolerance; the other families
// draw their pick-ups with the band they have.
double PickupTolerance(const TKVLDataObjectDictionary& aobjComponent)
{
    // Other families already draw their pick-up band, so no tolerance is added.
    if (DeviceKindOfComponent(aobjComponent) != TDeviceKind::Electronic)
        return 0.0;
    const std::optional<double> ldblPercent =
        PositiveNumber(aobjComponent.GetDictionary(QStringLiteral("Data")), QStringLiteral("PickupTolerance"));
    // Only a percent strictly between 0 and 100 is used; missing, 0 or for example 150 gives
    // cdblDefaultPickupTolerance.
    return ldblPercent && *ldblPercent < 100.0 ? *ldblPercent : cdblDefaultPickupTolerance;
}

// An overload relay or a contactor starter below a fuse or a manual motor starter.
bool IsStarterCombination(const TKVLDataObjectDictionary& aobjDownstream, const TKVLDataObjectDictionary& aobjUpstream)
{
    // Categories are compared as exact codes; any other code, or a missing Data dictionary, is no
    // starter combination.
    const QString lstrDown = DataText(aobjDownstream, QStringLiteral("Category"));
    const QString lstrUp = DataText(aobjUpstream, QStringLiteral("Category"));
    return (lstrDown == u"OLR" || lstrDown == u"CMC") && (lstrUp == u"LVPF" || lstrUp == u"MVPF" || lstrUp == u"MMS");
}

// Judges a starter combination: the contactor must break every current up to the crossover, and the
// back-up device must let the motor start.
void CheckStarter(TCoordinationPairResult& aobjPair, const TKVLDataObjectDictionary& aobjDownstream,
                  const TCoordinationBand& aobjUpstream, const TTSNVoltageInfo& arecVoltage,
                  const TCoordinationGrid& aobjGrid, const TChartCoordinates& aobjCoordinates)
{
    TStarterCheck& lobjStarter = aobjPair.mobjStarter;
    // Set first so the row shows starter notes whatever verdict follows.
    lobjStarter.mblnActive = true;
    const TKVLDataObjectDictionary* lobjProperties = aobjDownstream.GetDictionary(QStringLiteral("Properties"));
    // Amperes at the item's voltage onto the base axis, as its curves are.
    auto lfncOnBase = [&](double adblAmperes) { return FaultCurrentOnBase(adblAmperes / 1000.0, arecVoltage); };
    // The contactor's breaking capacity: the catalogue's figure, else 8 x Ie (AC-3), with Ie the set
    // current of the starter (the contactor is chosen for the motor it switches).
    std::optional<double> ldblBreaking =
        PositiveNumber(aobjDownstream.GetDictionary(QStringLiteral("Data")), QStringLiteral("BreakingCapacity"));
    // Example: a CMC with RatedCurrent 12 and no catalogue figure gets 8 x 12 = 96 A; an OLR takes
    // its AmpereSetting instead.
    if (!ldblBreaking) {
        const QString lstrIe = DataText(aobjDownstream, QStringLiteral("Category")) == u"CMC"
                                   ? QStringLiteral("RatedCurrent")
                                   : QStringLiteral("AmpereSetting");
        if (const std::optional<double> ldblIe = PositiveNumber(lobjProperties, lstrIe))
            ldblBreaking = 8.0 * *ldblIe;
    }
    // Amperes at the item's voltage go through lfncOnBase so they compare with the crossover
    // current, which lies on the base axis.
    if (ldblBreaking)
        lobjStarter.mdblBreakingCapacity = lfncOnBase(*ldblBreaking);
    // Without a crossing the contactor breaks every current the two share.
    const double ldblCrossover = std::isfinite(aobjPair.mdblCrossoverCurrent) ? aobjPair.mdblCrossoverCurrent
                                                                               : aobjPair.mdblLastCommonCurrent;
    // Counts as breaking when no capacity is known, when there is no finite crossover or last
    // common current, or when the crossover is at most the capacity; the 1e-9 relative slack keeps
    // equal values reached by different arithmetic from failing.
    lobjStarter.mblnBreaks = !ldblBreaking || !std::isfinite(ldblCrossover) ||
                             ldblCrossover <= lobjStarter.mdblBreakingCapacity * (1.0 + 1e-9);
    // Ride-through is judged only when a starting current is given; otherwise mblnRidesThrough
    // stays as the pair result left it.
    if (const std::optional<double> ldblStart = PositiveNumber(lobjProperties, cstrMotorStartingCurrentKey)) {
        lobjStarter.mdblStartingCurrent = lfncOnBase(*ldblStart);
        // A missing or non-positive starting time takes cdblDefaultMotorStartingTime.
        lobjStarter.mdblStartingTime =
            PositiveNumber(lobjProperties, cstrMotorStartingTimeKey).value_or(cdblDefaultMotorStartingTime);
        // The upstream band's minimum curves at the starting current, as chart y; cdblNoTime means
        // no curve operates at that current.
        const double ldblY = CurvesTimeAt(aobjUpstream.marrMinCurves,
                                          aobjCoordinates.AtoX(lobjStarter.mdblStartingCurrent), aobjGrid.mdblBottomY);
        // Example: with a 6 s start, an upstream minimum time of 8 s lets the motor start, while 4
        // s counts as operating on the start.
        lobjStarter.mblnRidesThrough =
            ldblY == cdblNoTime ||
            aobjCoordinates.XYtoAS(QPointF(0.0, ldblY)).y() > lobjStarter.mdblStartingTime;
    }
    // A failing starter keeps the spans CheckCoordinationPair found, so its shading still shows.
    if (lobjStarter.mblnBreaks && lobjStarter.mblnRidesThrough) {
        // The crossing is what the combination is made for: nothing to shade.
        aobjPair.menmVerdict = TCoordinationVerdict::Coordinates;
        aobjPair.marrSpans.clear();
    }
    else
        aobjPair.menmVerdict = TCoordinationVerdict::Fails;
}

} // namespace

TCoordinationStudyResult CheckStudyCoordination(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage,
                                                const TChartCoordinates& aobjCoordinates,
                                                const TCoordinationIntervals& aobjIntervals)
{
    TCoordinationStudyResult lobjResult;
    const std::vector<std::pair<int, int>> larrPairs = CoordinationPairs(aarrComponents);
    // Without pairs nothing is sampled and the result stays empty.
    if (larrPairs.empty())
        return lobjResult;
    const TCoordinationGrid lobjGrid(aobjCoordinates);
    const std::vector<TTSNVoltageInfo> larrVoltages = VoltagesAlong(aarrComponents, aintBaseVoltage);
    // Bands are cut at each component's maximum fault current, the same limit the fault-current
    // warning below compares.
    const std::vector<double> larrLimits =
        FaultCurrentLimitsX(aarrComponents, aintBaseVoltage, aobjCoordinates, cstrFaultCurrentMaxKey);
    // Each band is sampled once, however many pairs it takes part in.
    std::unordered_map<int, TCoordinationBand> lobjBands;
    // Samples a band on first use and caches it by item index; the returned reference stays valid
    // after later inserts, since unordered_map does not move its elements on rehash.
    auto lfncBand = [&](int aintIndex) -> const TCoordinationBand& {
        auto lit = lobjBands.find(aintIndex);
        if (lit == lobjBands.end()) {
            const TKVLDataObjectDictionary& lobjComponent = *ComponentAt(aarrComponents, aintIndex);
            const TKVLDataObjectDictionary* lobjProperties = lobjComponent.GetDictionary(QStringLiteral("Properties"));
            lit = lobjBands
                      .emplace(aintIndex, SampleComponentBand(*lobjProperties, lobjGrid, larrLimits[aintIndex],
                                                              PickupTolerance(lobjComponent),
                                                              aobjCoordinates.DecadeSize()))
                      .first;
        }
        return lit->second;
    };
    lobjResult.marrPairs.reserve(larrPairs.size());
    for (const auto& [lintDown, lintUp] : larrPairs) {
        const TKVLDataObjectDictionary& lobjDownComponent = *ComponentAt(aarrComponents, lintDown);
        const TKVLDataObjectDictionary& lobjUpComponent = *ComponentAt(aarrComponents, lintUp);
        // The required interval depends on the device kinds of both ends of the pair.
        const double ldblInterval = aobjIntervals.Interval(DeviceKindOfComponent(lobjDownComponent),
                                                           DeviceKindOfComponent(lobjUpComponent));
        TCoordinationPairResult lobjPair;
        lobjPair.mdblInterval = ldblInterval;
        // Stale curves say nothing about the settings the item now has.
        QString lstrNotDrawn = NotDrawnReason(lobjDownComponent);
        // The downstream item's reason wins; the upstream one is read only when the downstream
        // item has none.
        if (lstrNotDrawn.isEmpty())
            lstrNotDrawn = NotDrawnReason(lobjUpComponent);
        // A NotChecked pair samples no band, so a component only in such pairs is never sampled.
        if (!lstrNotDrawn.isEmpty()) {
            lobjPair.menmVerdict = TCoordinationVerdict::NotChecked;
            lobjPair.mstrNotDrawn = lstrNotDrawn;
        }
        else {
            // Fetched before the downstream band; the cache keeps this reference valid while the
            // second lookup may insert.
            const TCoordinationBand& lobjUp = lfncBand(lintUp);
            lobjPair = CheckCoordinationPair(lfncBand(lintDown), lobjUp, ldblInterval, lobjGrid, aobjCoordinates,
                                             larrLimits[lintDown]);
            // The starter check runs on top of the ordinary result and may overwrite its verdict
            // and clear its spans.
            if (IsStarterCombination(lobjDownComponent, lobjUpComponent))
                CheckStarter(lobjPair, lobjDownComponent, lobjUp, larrVoltages[lintDown], lobjGrid, aobjCoordinates);
        }
        // Set after the check because the assignment above replaces the whole pair record.
        lobjPair.mintDownstream = lintDown;
        lobjPair.mintUpstream = lintUp;
        // A fault current below cannot exceed the one above it: one of the two entries is wrong.
        lobjPair.mblnFaultAboveUpstream = std::isfinite(larrLimits[lintDown]) && std::isfinite(larrLimits[lintUp]) &&
                                          larrLimits[lintDown] > larrLimits[lintUp] + 1e-6;
        // Currents are reported at the downstream item's voltage.
        lobjPair.mintItemVoltage = ItemVoltage(larrVoltages[lintDown]);
        lobjPair.mintBaseVoltage = aintBaseVoltage;
        lobjResult.marrPairs.push_back(std::move(lobjPair));
    }
    return lobjResult;
}

QString CoordinationVerdictText(const TKVLFmxLang& aobjLang, TCoordinationVerdict aenmVerdict)
{
    const QString lstrName = CoordinationVerdictName(aenmVerdict);
    // Looks up "Coordination.<name>"; an empty translation shows the name itself.
    const QString lstrText = aobjLang.LabelText(QStringLiteral("Coordination.") + lstrName);
    return lstrText.isEmpty() ? lstrName : lstrText;
}

QString CoordinationItemName(const TKVLFmxLang& aobjLang, const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, aintIndex);
    // Items are numbered from 1: index 2 gives "#3", followed by the display name and the trimmed
    // caption when there is one.
    if (lobjComponent == nullptr)
        return QStringLiteral("#%1").arg(aintIndex + 1);
    QString lstrName = QStringLiteral("#%1 %2").arg(aintIndex + 1).arg(ComponentDisplayName(aobjLang, *lobjComponent));
    const TKVLDataObjectDictionary* lobjProperties = lobjComponent->GetDictionary(QStringLiteral("Properties"));
    const QString lstrCaption =
        lobjProperties ? aobjLang.LocaleText(lobjProperties->ReadAsString(QStringLiteral("Caption"))) : QString();
    if (!lstrCaption.trimmed().isEmpty())
        lstrName += QStringLiteral(" ") + lstrCaption.trimmed();
    return lstrName;
}

QString CoordinationMarginText(double adblSeconds)
{
    // Non-finite margins show "-", which CoordinationRowSummary then takes as "no margin line";
    // finite ones get three decimals, so 0.0456 shows "0.046 s".
    if (!std::isfinite(adblSeconds))
        return QStringLiteral("-");
    return QString::number(adblSeconds, 'f', 3) + QStringLiteral(" s");
}

QString CoordinationCurrentText(double adblAmperes)
{
    if (!std::isfinite(adblAmperes) || adblAmperes <= 0.0)
        return QStringLiteral("-");
    // Three significant digits: the grid resolves a few per cent of current, no more.
    const int lintDigits = std::max(0, 2 - int(std::floor(std::log10(adblAmperes))));
    const double ldblScale = std::pow(10.0, 2 - std::floor(std::log10(adblAmperes)));
    return QString::number(std::round(adblAmperes * ldblScale) / ldblScale, 'f', lintDigits) + QStringLiteral(" A");
}

namespace {

// A translated text of "Label" › "Coordination", else the English one, formatted with the arguments.
QString CoordinationText(const TKVLFmxLang& aobjLang, const QString& astrKey, const char* astrFallback,
                         const QVariantList& aarrArgs = {})
{
    const QString lstrFallback = QString::fromUtf8(astrFallback);
    // A translation is used when present; with no arguments it is returned unformatted.
    QString lstrFormat = aobjLang.LabelText(QStringLiteral("Coordination.") + astrKey);
    if (lstrFormat.isEmpty())
        lstrFormat = lstrFallback;
    if (aarrArgs.isEmpty())
        return lstrFormat;
    try {
        // A translated format that Format rejects falls back to the English format with the same
        // arguments.
        return TKVLStringHelper::Format(lstrFormat, aarrArgs);
    } catch (const TKVLError&) {
        return TKVLStringHelper::Format(lstrFallback, aarrArgs);
    }
}

QStringList StarterNotes(const TCoordinationPairResult& aobjPair, const TKVLFmxLang& aobjLang)
{
    const TStarterCheck& lobjStarter = aobjPair.mobjStarter;
    // Every starter current is stored on the base axis and shown at both voltages.
    auto lfncAmperes = [&](double adblBase) {
        return CoordinationCurrentAtVoltages(aobjLang, adblBase, aobjPair.mintItemVoltage, aobjPair.mintBaseVoltage);
    };
    QStringList larrNotes;
    // The same choice CheckStarter made, so the note names the current the verdict was judged at.
    const double ldblCrossover = std::isfinite(aobjPair.mdblCrossoverCurrent) ? aobjPair.mdblCrossoverCurrent
                                                                               : aobjPair.mdblLastCommonCurrent;
    larrNotes << CoordinationText(aobjLang, QStringLiteral("Starter"), "Starter combination, crossover at %s",
                                  {lfncAmperes(ldblCrossover)});
    // The breaking note appears only when a capacity was found, the 8 x Ie estimate included.
    if (std::isfinite(lobjStarter.mdblBreakingCapacity))
        larrNotes << CoordinationText(aobjLang,
                                      lobjStarter.mblnBreaks ? QStringLiteral("StarterBreaks")
                                                             : QStringLiteral("StarterBreakingExceeded"),
                                      lobjStarter.mblnBreaks
                                          ? "within the contactor's breaking capacity of %s"
                                          : "fails: above the contactor's breaking capacity of %s",
                                      {lfncAmperes(lobjStarter.mdblBreakingCapacity)});
    // A given starting current yields either a pass or a fail note; without one the note says it
    // is missing.
    if (std::isfinite(lobjStarter.mdblStartingCurrent)) {
        const QVariantList larrArgs{lfncAmperes(lobjStarter.mdblStartingCurrent),
                                    QString::number(lobjStarter.mdblStartingTime, 'g', 4)};
        larrNotes << (lobjStarter.mblnRidesThrough
                          ? CoordinationText(aobjLang, QStringLiteral("StarterStartClear"),
                                             "the back-up device lets the motor start (%s for %s s)", larrArgs)
                          : CoordinationText(aobjLang, QStringLiteral("StarterStartTrips"),
                                             "fails: the back-up device operates on the motor's starting current "
                                             "(%s for %s s)",
                                             larrArgs));
    }
    else
        larrNotes << CoordinationText(aobjLang, QStringLiteral("StarterStartUnknown"),
                                      "the motor's starting current is not given");
    return larrNotes;
}

} // namespace

QString CoordinationCurrentAtVoltages(const TKVLFmxLang& aobjLang, double adblBaseAmperes, int aintItemVoltage,
                                      int aintBaseVoltage)
{
    if (!std::isfinite(adblBaseAmperes) || adblBaseAmperes <= 0.0)
        return QStringLiteral("-");
    // An unknown voltage (0 or less) or equal voltages show the single base value.
    if (aintItemVoltage <= 0 || aintBaseVoltage <= 0 || aintItemVoltage == aintBaseVoltage)
        return CoordinationCurrentText(adblBaseAmperes);
    // The base current is scaled by the voltage ratio: 100 A on a 20000 V base at a 400 V item
    // gives 5000 A, shown "5000 A at 400 V (100 A at 20000 V)".
    const double ldblItemAmperes = adblBaseAmperes * double(aintBaseVoltage) / aintItemVoltage;
    return CoordinationText(aobjLang, QStringLiteral("AtVoltages"), "%s at %d V (%s at %d V)",
                            {CoordinationCurrentText(ldblItemAmperes), aintItemVoltage,
                             CoordinationCurrentText(adblBaseAmperes), aintBaseVoltage});
}

double CoordinationFocusCurrent(const TCoordinationPairResult& aobjPair)
{
    // The crossover is where a pair is tightest when curves cross; otherwise the current of the
    // worst margin is.
    if (std::isfinite(aobjPair.mdblCrossoverCurrent))
        return aobjPair.mdblCrossoverCurrent;
    return aobjPair.mdblWorstCurrent;
}

TCoordinationRow CoordinationRowOf(const TCoordinationPairResult& aobjPair, const TKVLDataObjectArray& aarrComponents,
                                   const TKVLFmxLang& aobjLang)
{
    TCoordinationRow lrecRow;
    lrecRow.mstrDownstream = CoordinationItemName(aobjLang, aarrComponents, aobjPair.mintDownstream);
    lrecRow.mstrUpstream = CoordinationItemName(aobjLang, aarrComponents, aobjPair.mintUpstream);
    lrecRow.menmVerdict = aobjPair.menmVerdict;
    lrecRow.mstrVerdict = CoordinationVerdictText(aobjLang, aobjPair.menmVerdict);
    lrecRow.mstrMargin = CoordinationMarginText(aobjPair.mdblWorstMargin);
    lrecRow.mstrCurrent = CoordinationCurrentAtVoltages(aobjLang, aobjPair.mdblWorstCurrent, aobjPair.mintItemVoltage,
                                                        aobjPair.mintBaseVoltage);
    QStringList larrNotes;
    if (aobjPair.menmVerdict == TCoordinationVerdict::NotChecked) {
        // An unchecked pair has no margin or current to show; "*" as reason becomes the generic
        // text, any other reason is shown with whitespace simplified.
        lrecRow.mstrMargin = lrecRow.mstrCurrent = QStringLiteral("-");
        const QString lstrReason = aobjPair.mstrNotDrawn == u"*"
                                       ? CoordinationText(aobjLang, QStringLiteral("NotDrawn"),
                                                          "an item of the pair could not be drawn")
                                       : aobjPair.mstrNotDrawn.simplified();
        larrNotes << lstrReason;
    }
    else if (aobjPair.mobjStarter.mblnActive) {
        // The crossing is intended: its current says more than a margin.
        lrecRow.mstrMargin = QStringLiteral("-");
        // Shows the crossover, else the last common current, as CheckStarter judged it, in place
        // of the worst-margin current.
        lrecRow.mstrCurrent = CoordinationCurrentAtVoltages(
            aobjLang,
            std::isfinite(aobjPair.mdblCrossoverCurrent) ? aobjPair.mdblCrossoverCurrent
                                                         : aobjPair.mdblLastCommonCurrent,
            aobjPair.mintItemVoltage, aobjPair.mintBaseVoltage);
        larrNotes << StarterNotes(aobjPair, aobjLang);
    }
    // Added whatever the verdict, the unchecked and starter cases included.
    if (aobjPair.mblnFaultAboveUpstream)
        larrNotes << CoordinationText(aobjLang, QStringLiteral("FaultAboveUpstream"),
                                      "warning: the fault current is set higher than at the upstream device #%d",
                                      {aobjPair.mintUpstream + 1});
    // Notes of one row are joined into a single cell, separated by "; ".
    lrecRow.mstrNote = larrNotes.join(QStringLiteral("; "));
    return lrecRow;
}

std::vector<TCoordinationRow> CoordinationRows(const TCoordinationStudyResult& aobjResult,
                                               const TKVLDataObjectArray& aarrComponents, const TKVLFmxLang& aobjLang)
{
    std::vector<TCoordinationRow> larrRows;
    larrRows.reserve(aobjResult.marrPairs.size());
    for (const TCoordinationPairResult& lobjPair : aobjResult.marrPairs)
        larrRows.push_back(CoordinationRowOf(lobjPair, aarrComponents, aobjLang));
    return larrRows;
}

QString CoordinationRowSummary(const TCoordinationRow& arecRow, const TKVLFmxLang& aobjLang)
{
    QStringList larrLines;
    larrLines << CoordinationText(aobjLang, QStringLiteral("PairLine"), "%s below %s",
                                  {arecRow.mstrDownstream, arecRow.mstrUpstream});
    // A margin of "-" (unchecked pair, starter, or non-finite margin) leaves only the verdict
    // line.
    if (arecRow.mstrMargin != u"-")
        larrLines << CoordinationText(aobjLang, QStringLiteral("VerdictLine"), "%s: worst margin %s at %s",
                                      {arecRow.mstrVerdict, arecRow.mstrMargin, arecRow.mstrCurrent});
    else
        larrLines << arecRow.mstrVerdict;
    if (!arecRow.mstrNote.isEmpty())
        larrLines << arecRow.mstrNote;
    // One line each for the pair, the verdict and the note, when there is a note.
    return larrLines.join(u'\n');
}
