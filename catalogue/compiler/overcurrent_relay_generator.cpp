/*
 * Turns the parameters of an overcurrent relay series into catalogue data: the dialog's setting
 * lists, plus one plotted entry carrying time-delay and instantaneous curves. ReadSeries checks
 * the keys and fills a TRelaySeries. GenerateOvercurrentRelayData then calls the writer for the
 * series class (WMT_A_B, WMT_C or R). That writer puts the lists into the returned dictionary and
 * the curves into a local entry, which becomes the only item of "Plot". Time-delay curves come
 * from RelayTimeDelayCurve, which samples TRelayCharacteristic::OperatingTime over multiples of
 * pick-up and uses MultipleAt to invert it; Find looks characteristics up by name in a fixed
 * table.
 */
#include "catalogue/compiler/overcurrent_relay_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

using namespace CatalogueGenerator;

// Sampling: equal steps of log current where the curve is flat, equal steps of log time where it is
// steep, so that straight pieces between the points stay within a small fraction of a percent.
constexpr double cdblCurrentStep = 0.025;
// One tenth of a decade of time per sample on steep stretches, against 0.025 of a decade of
// current (40 samples per decade) on flat ones.
constexpr double cdblTimeStep = 0.1;
// Operating time in seconds used for instantaneous curves when InstantaneousTime is absent;
// ReadSeries refuses any value of 1 s or more.
constexpr double cdblDefaultInstantaneousTime = 0.05;
constexpr double cdblDefaultReference = 100.0;
constexpr double cdblDefaultSecondary = 5.0;

// Each row gives the name, then the multiplier k (IEEE A), then the added constant B, then the
// exponent. OperatingTime evaluates them as dial * (k / (M^exponent - 1) + B). The IEC rows have B
// = 0.
const TRelayCharacteristic carrCharacteristics[] = {
    // IEC 60255-151, clause 4.4 (Table 1): k, a.
    {QStringLiteral("IEC-SI"), 0.14, 0, 0.02},
    {QStringLiteral("IEC-VI"), 13.5, 0, 1},
    {QStringLiteral("IEC-EI"), 80, 0, 2},
    {QStringLiteral("IEC-LTI"), 120, 0, 1},
    // IEEE C37.112, clause 3.9 (Table 1): A, B, p.
    {QStringLiteral("IEEE-MI"), 0.0515, 0.1140, 0.02},
    {QStringLiteral("IEEE-VI"), 19.61, 0.491, 2},
    {QStringLiteral("IEEE-EI"), 28.2, 0.1217, 2},
    {QStringLiteral("DT"), 0, 0, 1},
};

// The class decides which keys ReadSeries reads or refuses, and which writer produces the output.
enum class TRelayClass
{
    WMT_A_B,
    WMT_C,
    R
};

// The only accepted texts for "Class"; ReadSeries fails on any other text.
const std::map<QString, TRelayClass> cobjClasses = {
    {QStringLiteral("WMT_A_B"), TRelayClass::WMT_A_B},
    {QStringLiteral("WMT_C"), TRelayClass::WMT_C},
    {QStringLiteral("R"), TRelayClass::R},
};

// Passed to CheckKeys before anything is read, so that the parameters are checked against this
// list.
const QStringList cobjAllowedKeys = {
    QStringLiteral("Class"),
    QStringLiteral("Characteristics"),
    QStringLiteral("DefaultCharacteristic"),
    QStringLiteral("TimeDials"),
    QStringLiteral("DefaultTimeDial"),
    QStringLiteral("DefiniteTimeScale"),
    QStringLiteral("CurrentDials"),
    QStringLiteral("DefaultCurrentDial"),
    QStringLiteral("TimeDelayLock"),
    QStringLiteral("InstantaneousDials"),
    QStringLiteral("DefaultInstantaneousDial"),
    QStringLiteral("InstantaneousLock"),
    QStringLiteral("InstantaneousTime"),
    QStringLiteral("InstantaneousCharacteristics"),
    QStringLiteral("PrimaryCurrents"),
    QStringLiteral("DefaultPrimaryCurrent"),
    QStringLiteral("MinimumTimes"),
    QStringLiteral("DefaultMinimumTime"),
    QStringLiteral("ReferenceCurrent"),
    QStringLiteral("CTSecondary"),
};

// The validated parameters of one series, shared read-only by every writer. Dial lists come from
// AscendingNumbers, and each default comes from ChosenDefault checked against its list.
struct TRelaySeries
{
    TRelayClass menmClass = TRelayClass::WMT_A_B;
    std::vector<const TRelayCharacteristic*> marrCharacteristics;
    const TRelayCharacteristic* mobjDefaultCharacteristic = nullptr;
    std::vector<double> marrTimeDials;
    double mdblDefaultTimeDial = 0;
    // Multiplies the dial of the definite-time characteristic to give its operating time. It
    // defaults to 1 and is written back into the data as "DefiniteTimeScale".
    double mdblDefiniteTimeScale = 1;
    std::vector<double> marrCurrentDials;
    double mdblDefaultCurrentDial = 0;
    bool mblnTimeDelayLock = false;
    std::vector<double> marrInstantaneousDials;
    double mdblDefaultInstantaneousDial = 0;
    bool mblnInstantaneousLock = false;
    // Checked to be below 1 s.
    double mdblInstantaneousTime = cdblDefaultInstantaneousTime;
    // Read only for WMT_C and R, where Texts makes it non-empty; WriteCharacteristicLists relies
    // on that for front().
    QStringList marrInstantaneousCharacteristics;
    // Left empty for class R, which works from a CT ratio instead.
    std::vector<double> marrPrimaryCurrents;
    double mdblDefaultPrimaryCurrent = 0;
    // Optional; when empty, WriteMinimumTimes writes nothing.
    std::vector<double> marrMinimumTimes;
    double mdblDefaultMinimumTime = 0;
    double mdblReference = cdblDefaultReference; // the entry's TD pick-up (R: its CT primary)
    double mdblSecondary = cdblDefaultSecondary; // R: CT secondary, and the entry's TD setting

    // The word a lockable list starts with.
    QString LockWord() const
    {
        // Class R uses "LOCK" and the other classes use "OFF". For example, ListText writes
        // "LOCK," or "OFF," ahead of the dial values.
        return menmClass == TRelayClass::R ? QStringLiteral("LOCK") : QStringLiteral("OFF");
    }
};

// A missing key counts as false. A present key must hold a boolean, or Fail is called with the
// key.
bool Flag(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey)
{
    const TKVLDataObjectItem* lobjItem = aobjParameters.GetValue(astrKey);
    if (lobjItem == nullptr)
        return false;
    if (!lobjItem->IsBoolean())
        Fail(astrKey, QStringLiteral("must be true or false"));
    return lobjItem->GetAsBoolean();
}

// Reads a non-empty array of distinct, non-empty texts. The item's index is reported with the key,
// as in "Characteristics[2]".
QStringList Texts(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey)
{
    const TKVLDataObjectArray* lobjArray = aobjParameters.GetArray(astrKey);
    if (lobjArray == nullptr || lobjArray->GetCount() == 0)
        Fail(astrKey, QStringLiteral("a non-empty array of texts is required"));
    QStringList larrTexts;
    for (int i = 0; i < lobjArray->GetCount(); ++i) {
        const TKVLDataObjectItem* lobjItem = lobjArray->GetValue(i);
        // List items are joined with commas and looked up as label keys split at dots.
        if (!lobjItem->IsString() || lobjItem->GetAsString().isEmpty() ||
            lobjItem->GetAsString().contains(QRegularExpression(QStringLiteral("[,.\\\\\\s]"))))
            Fail(QStringLiteral("%1[%2]").arg(astrKey).arg(i),
                 QStringLiteral("must be a text without commas, dots, backslashes or blanks"));
        // Duplicates are refused because the names become dictionary keys and list entries.
        if (larrTexts.contains(lobjItem->GetAsString()))
            Fail(QStringLiteral("%1[%2]").arg(astrKey).arg(i), QStringLiteral("is listed twice"));
        larrTexts.append(lobjItem->GetAsString());
    }
    return larrTexts;
}

// The default may be omitted; ChosenDefault resolves it against the list just read.
void ReadDials(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey,
               const QString& astrDefaultKey, std::vector<double>& aarrValues, double& adblDefault)
{
    aarrValues = AscendingNumbers(aobjParameters, QString(), astrKey);
    adblDefault =
        ChosenDefault(OptionalNumber(aobjParameters, QString(), astrDefaultKey), aarrValues, astrDefaultKey);
}

// Reads in a fixed order and calls Fail at the first bad key. Class comes first because it decides
// which later keys are read, and which are refused for WMT_A_B.
TRelaySeries ReadSeries(const TKVLDataObjectDictionary& aobjParameters)
{
    CheckKeys(aobjParameters, QString(), cobjAllowedKeys);
    TRelaySeries lobjSeries;
    const QString lstrClass = RequiredText(aobjParameters, QString(), QStringLiteral("Class"));
    const auto lobjClass = cobjClasses.find(lstrClass);
    if (lobjClass == cobjClasses.end())
        Fail(QStringLiteral("Class"), QStringLiteral("must be WMT_A_B, WMT_C or R"));
    lobjSeries.menmClass = lobjClass->second;
    const bool lblnWMTAB = lobjSeries.menmClass == TRelayClass::WMT_A_B;

    // Texts has already refused empty lists and duplicates, so front() below has an element and
    // each characteristic appears once.
    for (const QString& lstrName : Texts(aobjParameters, QStringLiteral("Characteristics"))) {
        const TRelayCharacteristic* lobjCharacteristic = TRelayCharacteristic::Find(lstrName);
        if (lobjCharacteristic == nullptr)
            Fail(QStringLiteral("Characteristics"),
                 lstrName + QStringLiteral(" is not a known characteristic"));
        lobjSeries.marrCharacteristics.push_back(lobjCharacteristic);
    }
    // The first listed characteristic is the default unless DefaultCharacteristic names another
    // listed one.
    lobjSeries.mobjDefaultCharacteristic = lobjSeries.marrCharacteristics.front();
    if (aobjParameters.Exists(QStringLiteral("DefaultCharacteristic"))) {
        const QString lstrDefault =
            RequiredText(aobjParameters, QString(), QStringLiteral("DefaultCharacteristic"));
        const auto lobjFound =
            std::find_if(lobjSeries.marrCharacteristics.begin(), lobjSeries.marrCharacteristics.end(),
                         [&](const auto* c) { return c->mstrName == lstrDefault; });
        if (lobjFound == lobjSeries.marrCharacteristics.end())
            Fail(QStringLiteral("DefaultCharacteristic"),
                 QStringLiteral("is not one of the characteristics"));
        lobjSeries.mobjDefaultCharacteristic = *lobjFound;
    }

    ReadDials(aobjParameters, QStringLiteral("TimeDials"), QStringLiteral("DefaultTimeDial"),
              lobjSeries.marrTimeDials, lobjSeries.mdblDefaultTimeDial);
    ReadDials(aobjParameters, QStringLiteral("CurrentDials"), QStringLiteral("DefaultCurrentDial"),
              lobjSeries.marrCurrentDials, lobjSeries.mdblDefaultCurrentDial);
    ReadDials(aobjParameters, QStringLiteral("InstantaneousDials"),
              QStringLiteral("DefaultInstantaneousDial"), lobjSeries.marrInstantaneousDials,
              lobjSeries.mdblDefaultInstantaneousDial);
    // A scale of 1 leaves definite-time dial values as seconds.
    lobjSeries.mdblDefiniteTimeScale =
        OptionalNumber(aobjParameters, QString(), QStringLiteral("DefiniteTimeScale")).value_or(1.0);
    lobjSeries.mdblInstantaneousTime =
        OptionalNumber(aobjParameters, QString(), QStringLiteral("InstantaneousTime"))
            .value_or(cdblDefaultInstantaneousTime);
    if (lobjSeries.mdblInstantaneousTime >= 1.0)
        Fail(QStringLiteral("InstantaneousTime"),
             QStringLiteral("an instantaneous element operates within 1 s"));
    lobjSeries.mblnInstantaneousLock = Flag(aobjParameters, QStringLiteral("InstantaneousLock"));
    lobjSeries.mblnTimeDelayLock = Flag(aobjParameters, QStringLiteral("TimeDelayLock"));
    // WMT_A_B has neither a time-delay lock nor a choice of characteristic; both cases are refused
    // here.
    if (lblnWMTAB && lobjSeries.mblnTimeDelayLock)
        Fail(QStringLiteral("TimeDelayLock"), QStringLiteral("this relay class has no time-delay lock"));
    if (lblnWMTAB && lobjSeries.marrCharacteristics.size() != 1)
        Fail(QStringLiteral("Characteristics"),
             QStringLiteral("this relay class has one fixed characteristic"));

    // Only WMT_A_B and WMT_C dial a primary current; R derives it from ReferenceCurrent and
    // CTSecondary.
    if (lobjSeries.menmClass != TRelayClass::R)
        ReadDials(aobjParameters, QStringLiteral("PrimaryCurrents"), QStringLiteral("DefaultPrimaryCurrent"),
                  lobjSeries.marrPrimaryCurrents, lobjSeries.mdblDefaultPrimaryCurrent);
    if (!lblnWMTAB) {
        lobjSeries.marrInstantaneousCharacteristics =
            Texts(aobjParameters, QStringLiteral("InstantaneousCharacteristics"));
        // Minimum times are optional, so absence leaves the list empty instead of failing inside
        // AscendingNumbers.
        if (aobjParameters.Exists(QStringLiteral("MinimumTimes")))
            ReadDials(aobjParameters, QStringLiteral("MinimumTimes"), QStringLiteral("DefaultMinimumTime"),
                      lobjSeries.marrMinimumTimes, lobjSeries.mdblDefaultMinimumTime);
    }
    // The defaults are 100 and 5, so an R entry defaults to a 100/5 CT.
    lobjSeries.mdblReference = OptionalNumber(aobjParameters, QString(), QStringLiteral("ReferenceCurrent"))
                                   .value_or(cdblDefaultReference);
    lobjSeries.mdblSecondary = OptionalNumber(aobjParameters, QString(), QStringLiteral("CTSecondary"))
                                   .value_or(cdblDefaultSecondary);
    return lobjSeries;
}

// ---------------------------------------------------------------------------
// Curves.

// The instantaneous element at adblCurrent amperes: a drop from the top of the plot to its
// operating time.
QString InstantaneousCurve(double adblCurrent, double adblTime)
{
    // Two points only: a vertical line at the pick-up current, from cdblTopTime down to the
    // operating time.
    TPointFArray larrCurve;
    AppendPoint(larrCurve, ChartPoint(adblCurrent, cdblTopTime));
    AppendPoint(larrCurve, ChartPoint(adblCurrent, adblTime));
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

// Builds TD/<characteristic>/Center/<dial> → curve text, with one curve for each pair of
// characteristic and time dial, all at the same pick-up in amperes.
void AddTimeDelayCurves(TKVLDataObjectDictionary& aobjTD, const TRelaySeries& aobjSeries, double adblPickup)
{
    for (const TRelayCharacteristic* lobjCharacteristic : aobjSeries.marrCharacteristics) {
        TKVLDataObjectDictionary* lobjCenter =
            aobjTD.AddDictionary(lobjCharacteristic->mstrName)->AddDictionary(QStringLiteral("Center"));
        for (double ldblDial : aobjSeries.marrTimeDials) {
            const TPointFArray larrCurve =
                RelayTimeDelayCurve(*lobjCharacteristic, ldblDial, adblPickup, aobjSeries.mdblDefiniteTimeScale);
            lobjCenter->AddString(Number(ldblDial), TKVLPointFHelper::XYArrayToString(larrCurve));
        }
    }
}

// The lock word, when present, goes first, so that it becomes the first choice in the list.
QString ListText(const std::vector<double>& aarrValues, bool ablnLock, const QString& astrLockWord)
{
    const QString lstrValues = JoinNumbers(aarrValues);
    return ablnLock ? astrLockWord + u',' + lstrValues : lstrValues;
}

// WMT_A_B writes only its default characteristic, with no list, because ReadSeries allows exactly
// one characteristic for this class.
void WriteWMTAB(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjEntry,
                const TRelaySeries& aobjSeries)
{
    aobjData.AddString(QStringLiteral("PrimaryCurrentValues"), JoinNumbers(aobjSeries.marrPrimaryCurrents));
    aobjData.AddString(QStringLiteral("DefaultPrimaryCurrent"), Number(aobjSeries.mdblDefaultPrimaryCurrent));
    aobjData.AddString(QStringLiteral("MultiplyingFactorValues"), JoinNumbers(aobjSeries.marrCurrentDials));
    aobjData.AddString(QStringLiteral("DefaultMultiplyingFactor"), Number(aobjSeries.mdblDefaultCurrentDial));
    aobjData.AddString(QStringLiteral("OperatingTimeValues"), JoinNumbers(aobjSeries.marrTimeDials));
    aobjData.AddString(QStringLiteral("DefaultOperatingTime"), Number(aobjSeries.mdblDefaultTimeDial));
    aobjData.AddString(
        QStringLiteral("InstantaneousTripValues"),
        ListText(aobjSeries.marrInstantaneousDials, aobjSeries.mblnInstantaneousLock, aobjSeries.LockWord()));
    aobjData.AddString(QStringLiteral("DefaultInstantaneousTrip"),
                       Number(aobjSeries.mdblDefaultInstantaneousDial));
    aobjData.AddString(QStringLiteral("DefaultTDCharacteristicsValue"),
                       aobjSeries.mobjDefaultCharacteristic->mstrName);

    // The entry is drawn with the time-delay element picking up at the reference current.
    aobjEntry.AddString(QStringLiteral("OperatingCurrent"), Number(aobjSeries.mdblReference));
    TKVLDataObjectDictionary* lobjCurves = aobjEntry.AddDictionary(QStringLiteral("Curves"));
    AddTimeDelayCurves(*lobjCurves->AddDictionary(QStringLiteral("TD")), aobjSeries,
                       aobjSeries.mdblReference);
    TKVLDataObjectDictionary* lobjINST =
        lobjCurves->AddDictionary(QStringLiteral("INST"))->AddDictionary(QStringLiteral("Center"));
    // Each instantaneous dial is a multiple of the reference current. For example, reference 100
    // and dial 8 give a vertical line at 800 A.
    for (double ldblDial : aobjSeries.marrInstantaneousDials)
        lobjINST->AddString(Number(ldblDial), InstantaneousCurve(ldblDial * aobjSeries.mdblReference,
                                                                 aobjSeries.mdblInstantaneousTime));
}

// The lists of the time-delay element's minimum operating time (WMT_C and R); a series without
// minimum times leaves them out and the dialog shows its placeholder.
void WriteMinimumTimes(TKVLDataObjectDictionary& aobjData, const TRelaySeries& aobjSeries)
{
    // An empty list means MinimumTimes was not given, so both keys are left out.
    if (aobjSeries.marrMinimumTimes.empty())
        return;
    aobjData.AddString(QStringLiteral("TDMinimumOperatingTimeValues"),
                       JoinNumbers(aobjSeries.marrMinimumTimes));
    aobjData.AddString(QStringLiteral("DefaultTDMinimumOperatingTimeValue"),
                       Number(aobjSeries.mdblDefaultMinimumTime));
}

// Shared by WMT_C and R. The INST default is always the first listed instantaneous characteristic,
// because there is no parameter for choosing another.
void WriteCharacteristicLists(TKVLDataObjectDictionary& aobjData, const TRelaySeries& aobjSeries)
{
    QStringList larrNames;
    for (const TRelayCharacteristic* lobjCharacteristic : aobjSeries.marrCharacteristics)
        larrNames.append(lobjCharacteristic->mstrName);
    aobjData.AddString(QStringLiteral("TDCharacteristicsValues"), larrNames.join(u','));
    aobjData.AddString(QStringLiteral("DefaultTDCharacteristicsValue"),
                       aobjSeries.mobjDefaultCharacteristic->mstrName);
    aobjData.AddString(QStringLiteral("INSTCharacteristicsValues"),
                       aobjSeries.marrInstantaneousCharacteristics.join(u','));
    aobjData.AddString(QStringLiteral("DefaultINSTCharacteristicsValue"),
                       aobjSeries.marrInstantaneousCharacteristics.front());
}

// Writes the dial lists for WMT_C into aobjData, then the TD curves at the reference current and
// one INST curve per characteristic into aobjEntry.
void WriteWMTC(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjEntry,
               const TRelaySeries& aobjSeries)
{
    const QString lstrLock = aobjSeries.LockWord();
    aobjData.AddString(QStringLiteral("PrimaryCurrentDialValues"),
                       JoinNumbers(aobjSeries.marrPrimaryCurrents));
    aobjData.AddString(QStringLiteral("DefaultPrimaryCurrentDial"),
                       Number(aobjSeries.mdblDefaultPrimaryCurrent));
    WriteCharacteristicLists(aobjData, aobjSeries);
    aobjData.AddString(QStringLiteral("TDCurrentDialValues"),
                       ListText(aobjSeries.marrCurrentDials, aobjSeries.mblnTimeDelayLock, lstrLock));
    aobjData.AddString(QStringLiteral("DefaultTDCurrentDialValue"),
                       Number(aobjSeries.mdblDefaultCurrentDial));
    aobjData.AddString(QStringLiteral("TDTimeDialValues"), JoinNumbers(aobjSeries.marrTimeDials));
    aobjData.AddString(QStringLiteral("DefaultTDTimeDialValue"), Number(aobjSeries.mdblDefaultTimeDial));
    WriteMinimumTimes(aobjData, aobjSeries);
    aobjData.AddString(
        QStringLiteral("INSTCurrentDialValues"),
        ListText(aobjSeries.marrInstantaneousDials, aobjSeries.mblnInstantaneousLock, lstrLock));
    aobjData.AddString(QStringLiteral("DefaultINSTCurrentDialValue"),
                       Number(aobjSeries.mdblDefaultInstantaneousDial));

    aobjEntry.AddString(QStringLiteral("TDCurrentValue"), Number(aobjSeries.mdblReference));
    TKVLDataObjectDictionary* lobjCurves = aobjEntry.AddDictionary(QStringLiteral("Curves"));
    AddTimeDelayCurves(*lobjCurves->AddDictionary(QStringLiteral("TD")), aobjSeries,
                       aobjSeries.mdblReference);
    // One instantaneous curve set per characteristic, keyed by its pick-up in amperes; the class
    // moves it to the dialled pick-up.
    TKVLDataObjectDictionary* lobjINST = lobjCurves->AddDictionary(QStringLiteral("INST"));
    // Only the default instantaneous dial is drawn. For example, reference 100 and dial 6 give 600
    // A, keyed "600" because of the zero-decimal format.
    const double ldblInstantaneous = aobjSeries.mdblReference * aobjSeries.mdblDefaultInstantaneousDial;
    for (const QString& lstrName : aobjSeries.marrInstantaneousCharacteristics)
        lobjINST->AddDictionary(lstrName)
            ->AddDictionary(QStringLiteral("Center"))
            ->AddString(QString::number(ldblInstantaneous, 'f', 0),
                        InstantaneousCurve(ldblInstantaneous, aobjSeries.mdblInstantaneousTime));
}

// For R, current settings are in CT secondary amperes, and the curves are drawn on the primary
// side through the ratio Reference / Secondary.
void WriteR(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjEntry,
            const TRelaySeries& aobjSeries)
{
    const QString lstrLock = aobjSeries.LockWord();
    WriteCharacteristicLists(aobjData, aobjSeries);
    aobjData.AddString(QStringLiteral("TDCurrentValues"),
                       ListText(aobjSeries.marrCurrentDials, aobjSeries.mblnTimeDelayLock, lstrLock));
    aobjData.AddString(QStringLiteral("DefaultTDCurrentValue"), Number(aobjSeries.mdblDefaultCurrentDial));
    aobjData.AddString(QStringLiteral("TDTimeValues"), JoinNumbers(aobjSeries.marrTimeDials));
    aobjData.AddString(QStringLiteral("DefaultTDTimeValue"), Number(aobjSeries.mdblDefaultTimeDial));
    WriteMinimumTimes(aobjData, aobjSeries);
    aobjData.AddString(
        QStringLiteral("INSTCurrentValues"),
        ListText(aobjSeries.marrInstantaneousDials, aobjSeries.mblnInstantaneousLock, lstrLock));
    aobjData.AddString(QStringLiteral("DefaultINSTCurrentValue"),
                       Number(aobjSeries.mdblDefaultInstantaneousDial));
    aobjData.AddString(QStringLiteral("CTRatioSecondaryCurrentValue"), Number(aobjSeries.mdblSecondary));

    // The entry is drawn for a CT of Reference / Secondary with the time-delay tap at the secondary
    // rating, so its pick-up on the primary side is the reference current itself.
    const double ldblRatio = aobjSeries.mdblReference / aobjSeries.mdblSecondary;
    // Entry keys for the CT ratio and the TD setting; with the defaults they are 100, 5 and 5.
    aobjEntry.AddString(QStringLiteral("CTRatioPrimaryCurrentValue"), Number(aobjSeries.mdblReference));
    aobjEntry.AddString(QStringLiteral("CTRatioSecondaryCurrentValue"), Number(aobjSeries.mdblSecondary));
    aobjEntry.AddString(QStringLiteral("TDSettingValue"), Number(aobjSeries.mdblSecondary));
    TKVLDataObjectDictionary* lobjCurves = aobjEntry.AddDictionary(QStringLiteral("Curves"));
    AddTimeDelayCurves(*lobjCurves->AddDictionary(QStringLiteral("TD")), aobjSeries,
                       aobjSeries.mdblReference);
    TKVLDataObjectDictionary* lobjINST = lobjCurves->AddDictionary(QStringLiteral("INST"));
    for (const QString& lstrName : aobjSeries.marrInstantaneousCharacteristics) {
        TKVLDataObjectDictionary* lobjCenter =
            lobjINST->AddDictionary(lstrName)->AddDictionary(QStringLiteral("Center"));
        // Each instantaneous setting is in secondary amperes and is scaled by the ratio. For
        // example, 40 A with a 100/5 CT (ratio 20) draws the vertical at 800 A primary.
        for (double ldblSetting : aobjSeries.marrInstantaneousDials)
            lobjCenter->AddString(Number(ldblSetting), InstantaneousCurve(ldblSetting * ldblRatio,
                                                                          aobjSeries.mdblInstantaneousTime));
    }
}

} // namespace

// Returns the points (current in amperes, time in seconds) of one time-delay curve. A
// definite-time curve is an L shape: a drop at the pick-up from cdblTopTime to the dial time, then
// a level run to cdblRelayDefiniteAbove times pick-up. An inverse curve runs from the multiple
// where it leaves the top of the plot to cdblRelayDefiniteAbove. adblTimeFactor scales every time;
// times are capped at cdblTopTime.
TPointFArray RelayTimeDelayCurve(const TRelayCharacteristic& aobjCharacteristic, double adblDial, double adblPickup,
                                 double adblDefiniteTimeScale, double adblTimeFactor)
{
    TPointFArray larrCurve;
    if (aobjCharacteristic.IsDefiniteTime()) {
        const double ldblTime = std::min(adblDial * adblDefiniteTimeScale * adblTimeFactor, cdblTopTime);
        AppendPoint(larrCurve, ChartPoint(adblPickup, cdblTopTime));
        AppendPoint(larrCurve, ChartPoint(adblPickup, ldblTime));
        AppendPoint(larrCurve, ChartPoint(adblPickup * cdblRelayDefiniteAbove, ldblTime));
        return larrCurve;
    }
    // The curve ends at cdblRelayDefiniteAbove, where OperatingTime stops falling because it
    // clamps the multiple there; ldblStart is the multiple whose time equals the top of the plot.
    const double ldblEndTime = aobjCharacteristic.OperatingTime(cdblRelayDefiniteAbove, adblDial);
    const double ldblStart = std::log10(aobjCharacteristic.MultipleAt(cdblTopTime, adblDial));
    const double ldblEnd = std::log10(cdblRelayDefiniteAbove);
    // Multiples from both samplings, plus the ones engineers read curves at.
    std::vector<double> larrLogMultiples = {std::log10(2.0), std::log10(5.0), std::log10(10.0)};
    // Even steps in log current cover the flat part, while the loop below adds samples at even
    // steps in log time, converted to multiples through MultipleAt, for the steep part near
    // pick-up.
    for (double u = ldblStart; u < ldblEnd; u += cdblCurrentStep)
        larrLogMultiples.push_back(u);
    for (double v = std::log10(cdblTopTime); v > std::log10(ldblEndTime); v -= cdblTimeStep)
        larrLogMultiples.push_back(std::log10(aobjCharacteristic.MultipleAt(std::pow(10.0, v), adblDial)));
    larrLogMultiples.push_back(ldblEnd);
    // Merging both samplings needs a sort so the points run in rising current. The fixed multiples
    // 2, 5 and 10 are skipped by the range test when they fall outside the curve.
    std::sort(larrLogMultiples.begin(), larrLogMultiples.end());
    for (double u : larrLogMultiples) {
        if (u < ldblStart || u > ldblEnd)
            continue;
        const double ldblMultiple = std::pow(10.0, u);
        const double ldblTime =
            std::min(aobjCharacteristic.OperatingTime(ldblMultiple, adblDial) * adblTimeFactor, cdblTopTime);
        AppendPoint(larrCurve, ChartPoint(ldblMultiple * adblPickup, ldblTime));
    }
    return larrCurve;
}

// Returns the time for a current of adblMultiple times pick-up. At or below pick-up there is no
// operation, which is returned as infinity. For example, IEC-SI at M = 10 and dial 1 gives 0.14 /
// (10^0.02 - 1) ≈ 0.14 / 0.0471 ≈ 2.97 s.
double TRelayCharacteristic::OperatingTime(double adblMultiple, double adblDial,
                                           double adblDefiniteTimeScale) const
{
    if (adblMultiple <= 1.0)
        return std::numeric_limits<double>::infinity();
    if (IsDefiniteTime())
        return adblDial * adblDefiniteTimeScale;
    // Beyond cdblRelayDefiniteAbove the time stays constant, so that multiple is used as the cap.
    const double ldblMultiple = std::min(adblMultiple, cdblRelayDefiniteAbove);
    // M^a - 1 through expm1: for a = 0.02 the difference is tiny and would lose digits.
    const double ldblDenominator = std::expm1(mdblExponent * std::log(ldblMultiple));
    return adblDial * (mdblK / ldblDenominator + mdblB);
}

// Inverts OperatingTime for an inverse characteristic: M = (1 + k / (t / dial - B))^(1 /
// exponent). For example, IEC-VI at dial 1 and t = 13.5 s gives (1 + 1)^1 = 2.
double TRelayCharacteristic::MultipleAt(double adblTime, double adblDial) const
{
    const double ldblShare = adblTime / adblDial - mdblB;
    // A time at or below dial * B can never be reached, and definite time has no inverse; both
    // cases answer with the upper end of the curve.
    if (IsDefiniteTime() || ldblShare <= 0)
        return cdblRelayDefiniteAbove;
    return std::exp(std::log1p(mdblK / ldblShare) / mdblExponent);
}

// A linear search over the fixed table. It returns nullptr for an unknown name, which ReadSeries
// turns into a failure.
const TRelayCharacteristic* TRelayCharacteristic::Find(const QString& astrName)
{
    for (const TRelayCharacteristic& lobjCharacteristic : carrCharacteristics) {
        if (lobjCharacteristic.mstrName == astrName)
            return &lobjCharacteristic;
    }
    return nullptr;
}

std::unique_ptr<TKVLDataObjectDictionary>
GenerateOvercurrentRelayData(const TKVLDataObjectDictionary& aobjParameters)
{
    // Every check happens here, before any output is built, so a failure leaves no partial data.
    const TRelaySeries lobjSeries = ReadSeries(aobjParameters);
    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    TKVLDataObjectDictionary lobjEntry;
    switch (lobjSeries.menmClass) {
    case TRelayClass::WMT_A_B:
        WriteWMTAB(*lobjData, lobjEntry, lobjSeries);
        break;
    case TRelayClass::WMT_C:
        WriteWMTC(*lobjData, lobjEntry, lobjSeries);
        break;
    case TRelayClass::R:
        WriteR(*lobjData, lobjEntry, lobjSeries);
        break;
    }
    // What the definite-time curves were made with, so that the shipped catalogue can be checked
    // without its sources.
    lobjData->AddNumber(QStringLiteral("DefiniteTimeScale"), lobjSeries.mdblDefiniteTimeScale);
    // The entry filled by the writer becomes the single item of "Plot", after the writer's
    // selection lists.
    lobjData->AddArray(QStringLiteral("Plot"))->Add(lobjEntry.Clone());
    return lobjData;
}
