/*
 * Expands the parameters of a multi-element overcurrent relay into the texts its class reads.
 * Unknown keys are refused first, then the inverse characteristics are resolved. Each element is
 * then written in a fixed order: CT taps, OC currents and time multiplier, DT current and time,
 * INST current and time, then ground current and time. Discrete choices go through WriteList and
 * [minimum, maximum, step] ranges through WriteRange. Any element with a Lock flag gets a trailing
 * OFF choice. A single Plot entry then holds the OC curve of each characteristic, drawn at the
 * reference current and the smallest time multiplier.
 */
#include "catalogue/compiler/yd40k_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "catalogue/compiler/overcurrent_relay_generator.h"
#include "foundation/data_object.h"

#include <QStringList>

namespace {

using namespace CatalogueGenerator;

// Used as the plotted OC current setting when "ReferenceCurrent" is absent.
constexpr double cdblDefaultReference = 100.0;
// CheckKeys refuses any parameter outside this list before anything is written.
const QStringList cobjAllowedKeys = {
    QStringLiteral("Characteristics"),
    QStringLiteral("DefaultCharacteristic"),
    QStringLiteral("CTTaps"),
    QStringLiteral("DefaultCTTap"),
    QStringLiteral("OCCurrents"),
    QStringLiteral("DefaultOCCurrent"),
    QStringLiteral("OCLock"),
    QStringLiteral("OCTimeRange"),
    QStringLiteral("DefaultOCTime"),
    QStringLiteral("MinimumOCTime"),
    QStringLiteral("DTCurrentRange"),
    QStringLiteral("DefaultDTCurrent"),
    QStringLiteral("DTLock"),
    QStringLiteral("DTTimeRange"),
    QStringLiteral("DefaultDTTime"),
    QStringLiteral("INSTCurrentRange"),
    QStringLiteral("DefaultINSTCurrent"),
    QStringLiteral("INSTLock"),
    QStringLiteral("INSTTime"),
    QStringLiteral("GCurrents"),
    QStringLiteral("DefaultGCurrent"),
    QStringLiteral("GLock"),
    QStringLiteral("GTimeRange"),
    QStringLiteral("DefaultGTime"),
    QStringLiteral("ReferenceCurrent"),
};

// An absent flag counts as false. A present value that is not a boolean is refused.
bool Flag(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey)
{
    const TKVLDataObjectItem* lobjItem = aobjParameters.GetValue(astrKey);
    if (lobjItem == nullptr)
        return false;
    if (!lobjItem->IsBoolean())
        Fail(astrKey, QStringLiteral("must be true or false"));
    return lobjItem->GetAsBoolean();
}

// A list that offers switching the element off ends with "OFF".
QString WithLock(const QString& astrList, bool ablnLock)
{
    // For example, "1,2,3" with the lock set becomes "1,2,3,OFF". Only the value text changes,
    // never the default.
    return ablnLock ? astrList + QStringLiteral(",OFF") : astrList;
}

// A value list and its default (a listed value, else the largest).
void WriteList(TKVLDataObjectDictionary& aobjData, const TKVLDataObjectDictionary& aobjParameters,
               const QString& astrKey, const QString& astrDefaultKey, const QString& astrValuesName,
               const QString& astrDefaultName, bool ablnLock = false)
{
    // The values must come in ascending order, and the default is resolved against them by
    // ChosenDefault.
    const std::vector<double> larrValues = AscendingNumbers(aobjParameters, QString(), astrKey);
    const double ldblDefault =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), astrDefaultKey), larrValues, astrDefaultKey);
    aobjData.AddString(astrValuesName, WithLock(JoinNumbers(larrValues), ablnLock));
    aobjData.AddString(astrDefaultName, Number(ldblDefault));
}

// A range-and-step text "min,max,step" from [min, max, step] and its default, which must lie in the
// range (the dialog would otherwise move it silently). Returns the minimum.
double WriteRange(TKVLDataObjectDictionary& aobjData, const TKVLDataObjectDictionary& aobjParameters,
                  const QString& astrKey, const QString& astrDefaultKey, const QString& astrValuesName,
                  const QString& astrDefaultName, bool ablnLock = false)
{
    const TKVLDataObjectArray* lobjArray = aobjParameters.GetArray(astrKey);
    // The array must have exactly three items, and each must be positive.
    if (lobjArray == nullptr || lobjArray->GetCount() != 3)
        Fail(astrKey, QStringLiteral("must be [minimum, maximum, step]"));
    const double ldblMin = PositiveNumber(*lobjArray->GetValue(0), astrKey + QStringLiteral("[0]"));
    const double ldblMax = PositiveNumber(*lobjArray->GetValue(1), astrKey + QStringLiteral("[1]"));
    const double ldblStep = PositiveNumber(*lobjArray->GetValue(2), astrKey + QStringLiteral("[2]"));
    // For example, [0.05, 1, 0.05] is written as "0.05,1,0.05", while [1, 1.5, 1] is refused
    // because its step exceeds the 0.5 span.
    if (ldblMax <= ldblMin || ldblStep > ldblMax - ldblMin)
        Fail(astrKey, QStringLiteral("the maximum must exceed the minimum by at least one step"));
    // Unlike a list default, a range default is required, and both ends of the range are allowed.
    const double ldblDefault = RequiredNumber(aobjParameters, QString(), astrDefaultKey);
    if (ldblDefault < ldblMin || ldblDefault > ldblMax)
        Fail(astrDefaultKey, QStringLiteral("must lie in the range"));
    aobjData.AddString(
        astrValuesName,
        WithLock(QStringList{Number(ldblMin), Number(ldblMax), Number(ldblStep)}.join(u','), ablnLock));
    aobjData.AddString(astrDefaultName, Number(ldblDefault));
    // The minimum is returned so that the caller can draw the OC curves at the smallest
    // multiplier.
    return ldblMin;
}

std::vector<const TRelayCharacteristic*> ReadCharacteristics(const TKVLDataObjectDictionary& aobjParameters,
                                                             QString& arstrDefault)
{
    // Keeps the listed order, which becomes the order of the names in OCCharacteristicsValues and
    // of the plotted curves.
    const TKVLDataObjectArray* lobjArray = aobjParameters.GetArray(QStringLiteral("Characteristics"));
    if (lobjArray == nullptr || lobjArray->GetCount() == 0)
        Fail(QStringLiteral("Characteristics"), QStringLiteral("a non-empty array of names is required"));
    std::vector<const TRelayCharacteristic*> larrCharacteristics;
    QStringList larrNames;
    for (int i = 0; i < lobjArray->GetCount(); ++i) {
        const QString lstrKey = QStringLiteral("Characteristics[%1]").arg(i);
        const TKVLDataObjectItem* lobjItem = lobjArray->GetValue(i);
        // A non-string item and a name that Find does not resolve are both refused with the same
        // message.
        const TRelayCharacteristic* lobjCharacteristic =
            lobjItem->IsString() ? TRelayCharacteristic::Find(lobjItem->GetAsString()) : nullptr;
        // The definite-time element is a setting of its own; the OC element is inverse time only.
        if (lobjCharacteristic == nullptr || lobjCharacteristic->IsDefiniteTime())
            Fail(lstrKey, QStringLiteral("must be an inverse characteristic name"));
        // Duplicates are compared by the resolved characteristic's name, not by the text as
        // written.
        if (larrNames.contains(lobjCharacteristic->mstrName))
            Fail(lstrKey, QStringLiteral("is listed twice"));
        larrNames.append(lobjCharacteristic->mstrName);
        larrCharacteristics.push_back(lobjCharacteristic);
    }
    // The default is the first listed name unless "DefaultCharacteristic" names another
    // characteristic from the list.
    arstrDefault = larrNames.first();
    if (aobjParameters.Exists(QStringLiteral("DefaultCharacteristic"))) {
        arstrDefault = RequiredText(aobjParameters, QString(), QStringLiteral("DefaultCharacteristic"));
        if (!larrNames.contains(arstrDefault))
            Fail(QStringLiteral("DefaultCharacteristic"),
                 QStringLiteral("is not one of the characteristics"));
    }
    return larrCharacteristics;
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary>
GenerateMultiElementRelayData(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(), cobjAllowedKeys);
    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    TKVLDataObjectDictionary& d = *lobjData;
    QString lstrDefaultCharacteristic;
    // Read first, so a bad characteristic list is reported before any element's values are
    // checked.
    const std::vector<const TRelayCharacteristic*> larrCharacteristics =
        ReadCharacteristics(aobjParameters, lstrDefaultCharacteristic);

    WriteList(d, aobjParameters, QStringLiteral("CTTaps"), QStringLiteral("DefaultCTTap"),
              QStringLiteral("CTTapValues"), QStringLiteral("DefaultCTTapValue"));
    QStringList larrNames;
    for (const TRelayCharacteristic* lobjCharacteristic : larrCharacteristics)
        larrNames.append(lobjCharacteristic->mstrName);
    d.AddString(QStringLiteral("OCCharacteristicsValues"), larrNames.join(u','));
    d.AddString(QStringLiteral("DefaultOCCharacteristicsValue"), lstrDefaultCharacteristic);
    WriteList(d, aobjParameters, QStringLiteral("OCCurrents"), QStringLiteral("DefaultOCCurrent"),
              QStringLiteral("OCCurrentValues"), QStringLiteral("DefaultOCCurrentValue"),
              Flag(aobjParameters, QStringLiteral("OCLock")));
    // The curves are drawn for the smallest multiplier from the top of the plot: the relay only ever
    // scales their times up, so every setting's curve still starts at the top.
    const double ldblRecordedMultiplier =
        WriteRange(d, aobjParameters, QStringLiteral("OCTimeRange"), QStringLiteral("DefaultOCTime"),
                   QStringLiteral("OCTimeValues"), QStringLiteral("DefaultOCTimeValue"));
    // Copied as given, with no range check of its own.
    d.AddString(QStringLiteral("MinimumOCOperationTime"),
                Number(RequiredNumber(aobjParameters, QString(), QStringLiteral("MinimumOCTime"))));
    WriteRange(d, aobjParameters, QStringLiteral("DTCurrentRange"), QStringLiteral("DefaultDTCurrent"),
               QStringLiteral("DTCurrentValues"), QStringLiteral("DefaultDTCurrentValue"),
               Flag(aobjParameters, QStringLiteral("DTLock")));
    WriteRange(d, aobjParameters, QStringLiteral("DTTimeRange"), QStringLiteral("DefaultDTTime"),
               QStringLiteral("DTTimeValues"), QStringLiteral("DefaultDTTimeValue"));
    WriteRange(d, aobjParameters, QStringLiteral("INSTCurrentRange"), QStringLiteral("DefaultINSTCurrent"),
               QStringLiteral("INSTCurrentValues"), QStringLiteral("DefaultINSTCurrentValue"),
               Flag(aobjParameters, QStringLiteral("INSTLock")));
    // 1 s is itself refused, and the value is written without any lock option.
    const double ldblINSTTime = RequiredNumber(aobjParameters, QString(), QStringLiteral("INSTTime"));
    if (ldblINSTTime >= 1.0)
        Fail(QStringLiteral("INSTTime"), QStringLiteral("an instantaneous element operates within 1 s"));
    d.AddString(QStringLiteral("INSTTimeValue"), Number(ldblINSTTime));
    WriteList(d, aobjParameters, QStringLiteral("GCurrents"), QStringLiteral("DefaultGCurrent"),
              QStringLiteral("GCurrentValues"), QStringLiteral("DefaultGCurrentValue"),
              Flag(aobjParameters, QStringLiteral("GLock")));
    WriteRange(d, aobjParameters, QStringLiteral("GTimeRange"), QStringLiteral("DefaultGTime"),
               QStringLiteral("GTimeValues"), QStringLiteral("DefaultGTimeValue"));

    // The reference current only labels the plotted curves and scales them. No setting list
    // contains it.
    const double ldblReference = OptionalNumber(aobjParameters, QString(), QStringLiteral("ReferenceCurrent"))
                                     .value_or(cdblDefaultReference);
    // Built as a local dictionary, and a clone of it becomes the single Plot entry.
    TKVLDataObjectDictionary lobjEntry;
    lobjEntry.AddString(QStringLiteral("OCCurrentSettingValue"), Number(ldblReference));
    lobjEntry.AddString(QStringLiteral("OCTimeSettingValue"), Number(ldblRecordedMultiplier));
    TKVLDataObjectDictionary* lobjOC =
        lobjEntry.AddDictionary(QStringLiteral("Curves"))->AddDictionary(QStringLiteral("OC"));
    // Each characteristic gets only a Center curve, found at Curves.OC.<name>.Center.
    for (const TRelayCharacteristic* lobjCharacteristic : larrCharacteristics)
        lobjOC->AddDictionary(lobjCharacteristic->mstrName)
            ->AddString(QStringLiteral("Center"),
                        TKVLPointFHelper::XYArrayToString(
                            RelayTimeDelayCurve(*lobjCharacteristic, ldblRecordedMultiplier, ldblReference, 1.0)));
    d.AddArray(QStringLiteral("Plot"))->Add(lobjEntry.Clone());
    return lobjData;
}
