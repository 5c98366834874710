/*
 * Builds a motor-protection relay series' data from its parameters. The keys are checked, the
 * phase characteristic names are read and validated against TRelayCharacteristic, and the
 * reference settings and tolerance are read with defaults. GenerateMotorRelayData then writes the
 * name lists and defaults and assembles a single Plot entry whose Curves dictionary holds an "OC"
 * set and, only when GroundCharacteristics is given, a "51G" set. AddCurves fills each set through
 * RelayTimeDelayCurve at three time factors derived from the tolerance, and it skips definite-time
 * names.
 */
#include "catalogue/compiler/motor_relay_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "catalogue/compiler/overcurrent_relay_generator.h"
#include "foundation/data_object.h"

#include <QStringList>

namespace {

using namespace CatalogueGenerator;

// These defaults are used when ReferencePickup, GroundReferencePickup or TimeTolerance is omitted;
// the time multipliers default to 1 inline.
constexpr double cdblDefaultPickup = 100.0;
constexpr double cdblDefaultGroundPickup = 10.0;
constexpr double cdblDefaultTolerance = 5.0;
const QString cstrDefinite = QStringLiteral("DT");

// These are checked by CheckKeys at the top level, so any other key fails the whole generation.
const QStringList cobjAllowedKeys = {
    QStringLiteral("Characteristics"),
    QStringLiteral("DefaultCharacteristic"),
    QStringLiteral("ReferencePickup"),
    QStringLiteral("ReferenceTimeMultiplier"),
    QStringLiteral("TimeTolerance"),
    QStringLiteral("GroundCharacteristics"),
    QStringLiteral("DefaultGroundCharacteristic"),
    QStringLiteral("GroundReferencePickup"),
    QStringLiteral("GroundReferenceTimeMultiplier"),
};

// A list of characteristic names. The inverse element takes inverse characteristics only; the ground
// element may end its list with "DT", its definite-time variant.
QStringList Characteristics(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey,
                            bool ablnDefiniteLast)
{
    const TKVLDataObjectArray* lobjArray = aobjParameters.GetArray(astrKey);
    if (lobjArray == nullptr || lobjArray->GetCount() == 0)
        Fail(astrKey, QStringLiteral("a non-empty array of characteristic names is required"));
    QStringList larrNames;
    for (int i = 0; i < lobjArray->GetCount(); ++i) {
        const QString lstrPath = QStringLiteral("%1[%2]").arg(astrKey).arg(i);
        const TKVLDataObjectItem* lobjItem = lobjArray->GetValue(i);
        // A non-string item is looked up as an empty name rather than being rejected here.
        const QString lstrName = lobjItem->IsString() ? lobjItem->GetAsString() : QString();
        const TRelayCharacteristic* lobjCharacteristic = TRelayCharacteristic::Find(lstrName);
        if (lobjCharacteristic == nullptr)
            Fail(lstrPath, QStringLiteral("is not a known characteristic"));
        // A definite-time name passes only for the ground list and only in the last place. For
        // example, ["VI", "DT"] passes for ground, ["DT", "VI"] fails at [0], and any "DT" in the
        // phase list fails.
        if (lobjCharacteristic->IsDefiniteTime() && !(ablnDefiniteLast && i == lobjArray->GetCount() - 1))
            Fail(lstrPath, ablnDefiniteLast ? QStringLiteral("\"DT\" may only stand last")
                                            : QStringLiteral("this element is inverse-time only"));
        // A repeated name would repeat an entry of the joined value list and a curve-set key of
        // AddCurves.
        if (larrNames.contains(lstrName))
            Fail(lstrPath, QStringLiteral("is listed twice"));
        larrNames.append(lstrName);
    }
    return larrNames;
}

QString ChosenName(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey,
                   const QStringList& aarrNames)
{
    // Without a default the first listed name is chosen, unlike ChosenDefault, which takes the
    // largest number.
    if (!aobjParameters.Exists(astrKey))
        return aarrNames.first();
    const QString lstrName = RequiredText(aobjParameters, QString(), astrKey);
    if (!aarrNames.contains(lstrName))
        Fail(astrKey, QStringLiteral("is not one of the characteristics"));
    return lstrName;
}

// The minimum, centre and maximum curve of every inverse characteristic, drawn at the reference
// pick-up and time multiplier; the edges are the operate-time tolerance either side.
void AddCurves(TKVLDataObjectDictionary& aobjElement, const QStringList& aarrNames, double adblPickup,
               double adblMultiplier, double adblTolerance)
{
    for (const QString& lstrName : aarrNames) {
        // Every name passed Characteristics, which failed on any unknown name, so the result of
        // Find is dereferenced without a check.
        const TRelayCharacteristic& lobjCharacteristic = *TRelayCharacteristic::Find(lstrName);
        if (lobjCharacteristic.IsDefiniteTime())
            continue; // built as a mark from the settings
        TKVLDataObjectDictionary* lobjSet = aobjElement.AddDictionary(lstrName);
        // For example, a tolerance of 5 gives the time factors 0.95, 1.0 and 1.05 for Min, Center
        // and Max.
        const std::pair<const char*, double> carrEdges[] = {
            {"Min", 1.0 - adblTolerance / 100.0}, {"Center", 1.0}, {"Max", 1.0 + adblTolerance / 100.0}};
        for (const auto& [lstrKey, ldblFactor] : carrEdges)
            lobjSet->AddString(QString::fromLatin1(lstrKey),
                               TKVLPointFHelper::XYArrayToString(RelayTimeDelayCurve(
                                   lobjCharacteristic, adblMultiplier, adblPickup, 1.0, ldblFactor)));
    }
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary> GenerateMotorRelayData(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(), cobjAllowedKeys);
    const QStringList larrPhase = Characteristics(aobjParameters, QStringLiteral("Characteristics"), false);
    const double ldblPickup =
        OptionalNumber(aobjParameters, QString(), QStringLiteral("ReferencePickup")).value_or(cdblDefaultPickup);
    const double ldblMultiplier =
        OptionalNumber(aobjParameters, QString(), QStringLiteral("ReferenceTimeMultiplier")).value_or(1.0);
    const double ldblTolerance =
        OptionalNumber(aobjParameters, QString(), QStringLiteral("TimeTolerance")).value_or(cdblDefaultTolerance);
    // A tolerance of 50 would give a Min factor of 0.5, so this limit keeps every time factor of
    // AddCurves above 0.5.
    if (ldblTolerance >= 50.0)
        Fail(QStringLiteral("TimeTolerance"), QStringLiteral("must be below 50 (percent)"));

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    lobjData->AddString(QStringLiteral("OCCharacteristicsValues"), larrPhase.join(u','));
    lobjData->AddString(QStringLiteral("DefaultOCCharacteristicsValue"),
                        ChosenName(aobjParameters, QStringLiteral("DefaultCharacteristic"), larrPhase));
    // The entry is built on the stack and cloned into Plot only at the end, so the ground settings
    // and curves can still be added to it after the phase curves.
    TKVLDataObjectDictionary lobjEntry;
    lobjEntry.AddString(QStringLiteral("OCCurrentSettingValue"), Number(ldblPickup));
    lobjEntry.AddString(QStringLiteral("OCTimeSettingValue"), Number(ldblMultiplier));
    TKVLDataObjectDictionary* lobjCurves = lobjEntry.AddDictionary(QStringLiteral("Curves"));
    AddCurves(*lobjCurves->AddDictionary(QStringLiteral("OC")), larrPhase, ldblPickup, ldblMultiplier,
              ldblTolerance);

    // The ground element is present only when this key exists; its pick-up and multiplier then
    // default to 10 and 1.
    if (aobjParameters.Exists(QStringLiteral("GroundCharacteristics"))) {
        const QStringList larrGround = Characteristics(aobjParameters, QStringLiteral("GroundCharacteristics"), true);
        const double ldblGroundPickup = OptionalNumber(aobjParameters, QString(), QStringLiteral("GroundReferencePickup"))
                                            .value_or(cdblDefaultGroundPickup);
        const double ldblGroundMultiplier =
            OptionalNumber(aobjParameters, QString(), QStringLiteral("GroundReferenceTimeMultiplier")).value_or(1.0);
        lobjData->AddString(QStringLiteral("51GCharacteristicsValues"), larrGround.join(u','));
        lobjData->AddString(QStringLiteral("Default51GCharacteristicsValue"),
                            ChosenName(aobjParameters, QStringLiteral("DefaultGroundCharacteristic"), larrGround));
        lobjEntry.AddString(QStringLiteral("51GCurrentSettingValue"), Number(ldblGroundPickup));
        lobjEntry.AddString(QStringLiteral("51GTimeSettingValue"), Number(ldblGroundMultiplier));
        // The ground curves use the phase element's TimeTolerance, because no separate ground
        // tolerance key is accepted.
        AddCurves(*lobjCurves->AddDictionary(QStringLiteral("51G")), larrGround, ldblGroundPickup,
                  ldblGroundMultiplier, ldblTolerance);
    }
    lobjData->AddNumber(QStringLiteral("TimeTolerance"), ldblTolerance);
    // Plot always holds exactly one entry, however many characteristics are listed.
    lobjData->AddArray(QStringLiteral("Plot"))->Add(lobjEntry.Clone());
    return lobjData;
}
