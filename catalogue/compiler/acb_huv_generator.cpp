/*
 * Expands the parameters of an air-circuit-breaker trip unit whose pick-ups are stepped in amperes
 * into the catalogue dictionary that GenerateAcbHuvData returns. GenerateAcbHuvData first limits
 * the keys and checks the standard and unit letter. It then reads ratings, curve types, delay
 * lists and pick-up ranges through the helpers above it. Those helpers check values against
 * carrSpans through CheckSpan or refuse them with Fail. The generator writes range texts and
 * defaults, and for each rating it checks the ampere bounds and defaults against their step grids.
 * Ground fault is added only for unit "B". Last comes one Plot entry per rating.
 */
#include "catalogue/compiler/acb_huv_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/electronic_release.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace CatalogueGenerator;

// A pick-up range in multiples of In, stepped in amperes, and the setting span such units offer.
struct TPickupRange
{
    // Bounds in multiples of In; only the step is in amperes.
    double mdblLow = 0;
    double mdblHigh = 0;
    double mdblStep = 0; // amperes
};

// A setting key with the lowest and highest value offered; carrSpans holds one per key and SpanOf
// finds it by its key text.
struct TSpan
{
    const char* mstrKey;
    double mdblLow;
    double mdblHigh;
};
// IEC 60947-2 electronic releases: Ir1 0.4-1 x In, Ir2 1.5-10 x In, Ir3 2-15 x In, ground fault
// 0.2-1 x In; short-time and ground-fault delays 0.05-1 s.
constexpr TSpan carrSpans[] = {{"Ir1", 0.4, 1.0}, {"Ir2", 1.5, 10.0}, {"Ir3", 2.0, 15.0},
                               {"Ir4", 0.2, 1.0}, {"t2", 0.05, 1.0},  {"t4", 0.05, 1.0}};

// Linear search over the six entries; any other key, for example "t1", is refused rather than
// passed unchecked.
const TSpan& SpanOf(const QString& astrKey)
{
    for (const TSpan& lrecSpan : carrSpans)
        if (astrKey == QLatin1String(lrecSpan.mstrKey))
            return lrecSpan;
    Fail(astrKey, QStringLiteral("no setting span is known"));
}

// The 1e-9 slack lets a bound read back from text, such as 0.4 or 15, pass at the span's edge;
// 0.39 for Ir1 or 16 for Ir3 is refused.
void CheckSpan(const QString& astrKey, double adblValue)
{
    const TSpan& s = SpanOf(astrKey);
    if (adblValue < s.mdblLow - 1e-9 || adblValue > s.mdblHigh + 1e-9)
        Fail(astrKey, QStringLiteral("%1 lies outside the %2 to %3 such units offer")
                          .arg(Number(adblValue), Number(s.mdblLow), Number(s.mdblHigh)));
}

// Starts from the default range and replaces both bounds only when the key is present, as exactly
// two ascending numbers. Both bounds are checked against the span even when they are defaults. The
// step comes from the key plus "Step", for example "Ir1Step", else the default step; its sign is
// checked later by CheckOnGrid.
TPickupRange ReadRange(const TKVLDataObjectDictionary& p, const QString& astrKey, TPickupRange arecDefault)
{
    TPickupRange r = arecDefault;
    if (p.GetValue(astrKey)) {
        const std::vector<double> larrBounds = AscendingNumbers(p, QString(), astrKey);
        if (larrBounds.size() != 2)
            Fail(astrKey, QStringLiteral("the lowest and the highest multiple of In"));
        r.mdblLow = larrBounds[0];
        r.mdblHigh = larrBounds[1];
    }
    CheckSpan(astrKey, r.mdblLow);
    CheckSpan(astrKey, r.mdblHigh);
    r.mdblStep = OptionalNumber(p, QString(), astrKey + u"Step"_qs).value_or(arecDefault.mdblStep);
    return r;
}

// A default that is a number or "OFF" (the element starts locked; only where the lock is offered).
QString NumberOrOff(const TKVLDataObjectDictionary& p, const QString& astrKey, double adblDefault,
                    bool ablnLock)
{
    // Absent gives the default as text; the string "OFF" is accepted only where the lock is
    // offered; anything else must be a positive number. No span check happens here.
    const TKVLDataObjectItem* lobjItem = p.GetValue(astrKey);
    if (lobjItem == nullptr)
        return Number(adblDefault);
    if (lobjItem->IsString() && lobjItem->AsString() == u"OFF") {
        if (!ablnLock)
            Fail(astrKey, QStringLiteral("\"OFF\" needs the element's lock"));
        return QStringLiteral("OFF");
    }
    return Number(PositiveNumber(*lobjItem, astrKey));
}

// Absent gives the default; a present value that is not a boolean is refused, so "true" as a
// string fails.
bool Flag(const TKVLDataObjectDictionary& p, const QString& astrKey, bool ablnDefault)
{
    const TKVLDataObjectItem* lobjItem = p.GetValue(astrKey);
    if (lobjItem == nullptr)
        return ablnDefault;
    if (!lobjItem->IsBoolean())
        Fail(astrKey, QStringLiteral("must be true or false"));
    return lobjItem->AsBoolean();
}

// The source list replaces the default whole when present. Only t2 and t4 are held to their spans;
// t1 is not in carrSpans and is left unchecked.
std::vector<double> ListOr(const TKVLDataObjectDictionary& p, const QString& astrKey,
                           std::vector<double> aarrDefault)
{
    std::vector<double> larrValues =
        p.GetValue(astrKey) ? AscendingNumbers(p, QString(), astrKey) : aarrDefault;
    if (astrKey == u"t2" || astrKey == u"t4")
        for (double ldblValue : larrValues)
            CheckSpan(astrKey, ldblValue);
    return larrValues;
}

// The dialogs step a pick-up from the range's minimum: every bound and default (amperes) must lie on
// the step's grid, or the offered values would be odd ones such as 19160 A.
void CheckOnGrid(const QString& astrStepKey, double adblStep, std::initializer_list<double> aarrAmperes)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(adblStep > 0))
        Fail(astrStepKey, QStringLiteral("the step must be a positive number of amperes"));
    for (double ldblAmperes : aarrAmperes) {
        // With a 10 A step, In 630 and Ir1 low 0.4 give 252 A, that is 25.2 steps, so the source
        // is refused. The same values with In 1600 give 640 A, 64 steps, which passes.
        const double ldblSteps = ldblAmperes / adblStep;
        if (std::fabs(ldblSteps - std::round(ldblSteps)) > 1e-6)
            Fail(astrStepKey, QStringLiteral("%1 A is not a whole number of %2 A steps")
                                  .arg(Number(ldblAmperes), Number(adblStep)));
    }
}

// The number of a default that may be "OFF" (0 then, which every grid holds).
double DefaultNumber(const QString& astrDefault)
{
    // "OFF" maps to 0, and 0 / step is 0 steps, so a locked default never fails a grid check.
    return astrDefault == u"OFF" ? 0.0 : astrDefault.toDouble();
}

// "low,high,stepA" with the bounds as they stand (multiples or amperes), and ",OFF" for a lock.
QString RangeText(double adblLow, double adblHigh, double adblStep, bool ablnLock)
{
    // The step always carries a trailing "A", whether the bounds are multiples (Ir1, Ir2) or
    // amperes (Ir3, Ir4).
    return Number(adblLow) + u',' + Number(adblHigh) + u',' + Number(adblStep) + u'A' +
           (ablnLock ? QStringLiteral(",OFF") : QString());
}

QStringList ReadCurveTypes(const TKVLDataObjectDictionary& p)
{
    // I2t stands alone when CurveTypes is absent. A present array replaces it rather than adding
    // to it, and an empty array is refused below.
    QStringList larrCodes{QStringLiteral("I2t")};
    if (const TKVLDataObjectArray* lobjTypes = p.GetArray(QStringLiteral("CurveTypes"))) {
        larrCodes.clear();
        for (int i = 0; i < lobjTypes->GetCount(); ++i) {
            const QString lstrPath = QStringLiteral("CurveTypes[%1]").arg(i);
            // A non-string entry is tested as an empty code.
            const QString lstrCode =
                lobjTypes->GetValue(i)->IsString() ? lobjTypes->GetValue(i)->AsString() : QString();
            if (CharacteristicLaw(lstrCode) == nullptr)
                Fail(lstrPath, QStringLiteral("one of I2t, SI, VI, EI"));
            // Each code may appear once, because each one becomes a dictionary key under t1 and
            // under every Plot entry.
            if (larrCodes.contains(lstrCode))
                Fail(lstrPath, QStringLiteral("listed twice"));
            larrCodes << lstrCode;
        }
    }
    if (larrCodes.isEmpty())
        Fail(QStringLiteral("CurveTypes"), QStringLiteral("at least one curve type"));
    return larrCodes;
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary> GenerateAcbHuvData(const TKVLDataObjectDictionary& p)
{
    // The complete set of keys a source may carry, given to CheckKeys before any value is read.
    CheckKeys(p, QString(),
              {u"Standard"_qs,
               u"Unit"_qs,
               u"In"_qs,
               u"DefaultIn"_qs,
               u"CurveTypes"_qs,
               u"DefaultCurveType"_qs,
               u"t1"_qs,
               u"Defaultt1"_qs,
               u"Ir1"_qs,
               u"Ir1Step"_qs,
               u"DefaultIr1"_qs,
               u"LongTimeLock"_qs,
               u"Ir2"_qs,
               u"Ir2Step"_qs,
               u"DefaultIr2"_qs,
               u"ShortTimeLock"_qs,
               u"t2"_qs,
               u"Defaultt2"_qs,
               u"ShortTimeI2t"_qs,
               u"Ir3"_qs,
               u"Ir3Step"_qs,
               u"DefaultIr3"_qs,
               u"InstantaneousLock"_qs,
               u"Failsafe"_qs,
               u"Ir4"_qs,
               u"Ir4Step"_qs,
               u"DefaultIr4"_qs,
               u"t4"_qs,
               u"Defaultt4"_qs,
               u"GroundFaultLock"_qs,
               u"LongTimeTolerance"_qs});
    // The text must match exactly; nothing else is accepted.
    if (RequiredText(p, QString(), u"Standard"_qs) != u"IEC 60947-2")
        Fail(u"Standard"_qs, QStringLiteral("trip units of air circuit breakers follow \"IEC 60947-2\""));
    const QString lstrUnit = RequiredText(p, QString(), u"Unit"_qs);
    if (lstrUnit != u"A" && lstrUnit != u"B")
        Fail(u"Unit"_qs, QStringLiteral("\"A\" (LTD, STD, INST) or \"B\" (and GF)"));
    // Only unit "B" reaches the ground-fault block further down.
    const bool lblnGF = lstrUnit == u"B";
    const std::vector<double> larrIn = AscendingNumbers(p, QString(), u"In"_qs);
    const double ldblDefaultIn =
        ChosenDefault(OptionalNumber(p, QString(), u"DefaultIn"_qs), larrIn, u"DefaultIn"_qs);
    const QStringList larrCodes = ReadCurveTypes(p);
    // Without DefaultCurveType, the first listed code becomes the default.
    const QString lstrDefaultCode = p.GetValue(u"DefaultCurveType"_qs)
                                        ? RequiredText(p, QString(), u"DefaultCurveType"_qs)
                                        : larrCodes.first();
    if (!larrCodes.contains(lstrDefaultCode))
        Fail(u"DefaultCurveType"_qs, QStringLiteral("not one of CurveTypes"));
    const std::vector<double> larrT1 = ListOr(p, u"t1"_qs, {2.5, 5, 10, 15, 20, 25, 30});
    // Defaultt1 falls back to 10 s and is handed with the t1 list to ChosenDefault.
    const double ldblDefaultT1 =
        ChosenDefault(OptionalNumber(p, QString(), u"Defaultt1"_qs).value_or(10), larrT1, u"Defaultt1"_qs);
    // Given in percent: 20 becomes 0.2. 50 or more is refused; the lower side is not checked here.
    const double ldblTimeTolerance = OptionalNumber(p, QString(), u"LongTimeTolerance"_qs).value_or(20) / 100;
    if (ldblTimeTolerance >= 0.5)
        Fail(u"LongTimeTolerance"_qs, QStringLiteral("must stay below 50 %"));

    // Defaults: Ir1 0.4-1 x In in 10 A steps, Ir2 1.5-10 x In in 50 A steps, Ir3 2-15 x In in 100
    // A steps.
    const TPickupRange lrecIr1 = ReadRange(p, u"Ir1"_qs, {0.4, 1.0, 10});
    const TPickupRange lrecIr2 = ReadRange(p, u"Ir2"_qs, {1.5, 10.0, 50});
    const TPickupRange lrecIr3 = ReadRange(p, u"Ir3"_qs, {2.0, 15.0, 100});
    // The long-time lock is off unless asked for; the short-time and instantaneous locks are on
    // unless refused.
    const bool lblnLTDLock = Flag(p, u"LongTimeLock"_qs, false);
    const bool lblnSTDLock = Flag(p, u"ShortTimeLock"_qs, true);
    const bool lblnINSTLock = Flag(p, u"InstantaneousLock"_qs, true);
    const std::vector<double> larrT2 = ListOr(p, u"t2"_qs, {0.1, 0.2, 0.3, 0.4});
    const double ldblDefaultT2 =
        ChosenDefault(OptionalNumber(p, QString(), u"Defaultt2"_qs).value_or(0.2), larrT2, u"Defaultt2"_qs);
    const double ldblFailsafe = OptionalNumber(p, QString(), u"Failsafe"_qs).value_or(12);
    // With the default Ir1 top of 1.0, the fail-safe current must be at least 2, so 1.8 is
    // refused.
    if (ldblFailsafe < lrecIr1.mdblHigh * 2)
        Fail(u"Failsafe"_qs, QStringLiteral("the fail-safe current must lie well above the long-time range"));

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    auto lfncText = [&](const QString& astrKey, const QString& astrValue) {
        lobjData->AddString(astrKey, astrValue);
    };
    lfncText(u"Standard"_qs, u"IEC 60947-2"_qs);
    // The band the long-time curves were made to, so that the shipped catalogue can be checked.
    lfncText(u"LongTimePickupBand"_qs, Pair(cdblLongTimeLow, cdblLongTimeHigh));
    // A tolerance of 0.2 gives the pair -0.2 and 0.2.
    lfncText(u"LongTimeDelayBand"_qs, Pair(-ldblTimeTolerance, ldblTimeTolerance));
    lfncText(u"In"_qs, JoinNumbers(larrIn));
    lfncText(u"DefaultIn"_qs, Number(ldblDefaultIn));
    lfncText(u"Ir1CurveTypes"_qs, larrCodes.join(u','));
    lfncText(u"DefaultIr1CurveType"_qs, lstrDefaultCode);
    // Must run before the grid checks below, which turn this text back into a number. It defaults
    // to the range's top multiple.
    const QString lstrDefaultIr1 = NumberOrOff(p, u"DefaultIr1"_qs, lrecIr1.mdblHigh, lblnLTDLock);
    const QString lstrDefaultIr2 = NumberOrOff(p, u"DefaultIr2"_qs, 4, lblnSTDLock);
    // Each rating is checked separately, because one step must fit every rating's ampere bounds.
    for (double ldblIn : larrIn) {
        CheckOnGrid(
            u"Ir1Step"_qs, lrecIr1.mdblStep,
            {lrecIr1.mdblLow * ldblIn, lrecIr1.mdblHigh * ldblIn, DefaultNumber(lstrDefaultIr1) * ldblIn});
        CheckOnGrid(
            u"Ir2Step"_qs, lrecIr2.mdblStep,
            {lrecIr2.mdblLow * ldblIn, lrecIr2.mdblHigh * ldblIn, DefaultNumber(lstrDefaultIr2) * ldblIn});
    }
    lfncText(u"Ir1"_qs, RangeText(lrecIr1.mdblLow, lrecIr1.mdblHigh, lrecIr1.mdblStep, lblnLTDLock));
    lfncText(u"DefaultIr1"_qs, lstrDefaultIr1);
    // Every curve type gets the same t1 list.
    TKVLDataObjectDictionary* lobjT1 = lobjData->AddDictionary(u"t1"_qs);
    for (const QString& lstrCode : larrCodes)
        lobjT1->AddString(lstrCode, JoinNumbers(larrT1));
    lfncText(u"Defaultt1"_qs, Number(ldblDefaultT1));
    lfncText(u"Ir1Failsafe"_qs, Number(ldblFailsafe));

    lfncText(u"Ir2"_qs, RangeText(lrecIr2.mdblLow, lrecIr2.mdblHigh, lrecIr2.mdblStep, lblnSTDLock));
    lfncText(u"DefaultIr2"_qs, lstrDefaultIr2);
    lfncText(u"t2"_qs, JoinNumbers(larrT2));
    lfncText(u"Defaultt2"_qs, Number(ldblDefaultT2));
    // Always written as "OFF", whatever the source says.
    lfncText(u"Defaultt2I2t"_qs, u"OFF"_qs);
    // Only a unit with the ramp names where it ends (x Ir1): the dialog offers the I²t switch by it.
    if (const std::optional<double> lobjRampEnd = OptionalNumber(p, QString(), u"ShortTimeI2t"_qs)) {
        // Both values are compared as the same multiple: with the default Ir2 range, a ramp end of
        // 1.5 or below is refused.
        if (*lobjRampEnd <= lrecIr2.mdblLow)
            Fail(u"ShortTimeI2t"_qs, QStringLiteral("the ramp must end above the lowest short-time pick-up"));
        lfncText(u"t2AtxIr1"_qs, Number(*lobjRampEnd));
    }

    // Instantaneous: one range in amperes over every rating; the default per rating, x In.
    // Its bounds are taken onto the step's grid, inside the span.
    const double ldblIr3Step = lrecIr3.mdblStep;
    // An empty list, so only the step's sign is checked here.
    CheckOnGrid(u"Ir3Step"_qs, ldblIr3Step, {});
    // With ratings 630 to 1600 A and a 100 A step: 2 x 630 = 1260 A is 12.6 steps, rounded up to
    // 1300 A; 15 x 1600 = 24000 A stays. The 1e-9 guards keep values already on the grid in place.
    lfncText(u"Ir3"_qs,
             RangeText(std::ceil(lrecIr3.mdblLow * larrIn.front() / ldblIr3Step - 1e-9) * ldblIr3Step,
                       std::floor(lrecIr3.mdblHigh * larrIn.back() / ldblIr3Step + 1e-9) * ldblIr3Step,
                       ldblIr3Step, lblnINSTLock));
    // The default Ir3 is 12 x In, checked on the grid for every rating.
    const QString lstrDefaultIr3 = NumberOrOff(p, u"DefaultIr3"_qs, 12, lblnINSTLock);
    for (double ldblIn : larrIn)
        CheckOnGrid(u"Ir3Step"_qs, ldblIr3Step, {DefaultNumber(lstrDefaultIr3) * ldblIn});
    // Keyed by each rating's text, all holding the same multiple or "OFF".
    TKVLDataObjectDictionary* lobjDefaultIr3 = lobjData->AddDictionary(u"DefaultIr3"_qs);
    for (double ldblIn : larrIn)
        lobjDefaultIr3->AddString(Number(ldblIn), lstrDefaultIr3);

    if (lblnGF) {
        // Defaults: Ir4 0.2-1 x In in 10 A steps, ground-fault lock on.
        const TPickupRange lrecIr4 = ReadRange(p, u"Ir4"_qs, {0.2, 1.0, 10});
        const bool lblnGFLock = Flag(p, u"GroundFaultLock"_qs, true);
        TKVLDataObjectDictionary* lobjIr4 = lobjData->AddDictionary(u"Ir4"_qs);
        for (double ldblIn : larrIn)
            lobjIr4->AddString(Number(ldblIn), RangeText(lrecIr4.mdblLow * ldblIn, lrecIr4.mdblHigh * ldblIn,
                                                         lrecIr4.mdblStep, lblnGFLock));
        // The default is a multiple (0.4 unless given), written in amperes for DefaultIn only:
        // DefaultIn 1000 gives 400 A.
        const double ldblIr4 = OptionalNumber(p, QString(), u"DefaultIr4"_qs).value_or(0.4);
        CheckSpan(u"Ir4"_qs, ldblIr4);
        for (double ldblIn : larrIn)
            CheckOnGrid(u"Ir4Step"_qs, lrecIr4.mdblStep,
                        {lrecIr4.mdblLow * ldblIn, lrecIr4.mdblHigh * ldblIn});
        CheckOnGrid(u"Ir4Step"_qs, lrecIr4.mdblStep, {ldblIr4 * ldblDefaultIn});
        lfncText(u"DefaultIr4"_qs, Number(ldblIr4 * ldblDefaultIn));
        const std::vector<double> larrT4 = ListOr(p, u"t4"_qs, {0.1, 0.2, 0.3, 0.4, 0.5});
        lfncText(u"t4"_qs, JoinNumbers(larrT4) + (lblnGFLock ? QStringLiteral(",OFF") : QString()));
        // A numeric default must be in the t4 list; ChosenDefault's result is not used, since the
        // text is written as read.
        const QString lstrDefaultT4 = NumberOrOff(p, u"Defaultt4"_qs, larrT4.front(), lblnGFLock);
        if (lstrDefaultT4 != u"OFF")
            ChosenDefault(lstrDefaultT4.toDouble(), larrT4, u"Defaultt4"_qs);
        lfncText(u"Defaultt4"_qs, lstrDefaultT4);
    }

    // Curves drawn for Ir1 = In at the default t1; the classes move them to the settings.
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(u"Plot"_qs);
    for (double ldblIn : larrIn) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        // The curves are drawn at Ir1 = In, in amperes.
        lobjEntry->AddString(u"Ir1"_qs, Number(ldblIn));
        lobjEntry->AddString(u"t1"_qs, Number(ldblDefaultT1));
        TKVLDataObjectDictionary* lobjTypes = lobjEntry->AddDictionary(u"CurveTypes"_qs);
        for (const QString& lstrCode : larrCodes) {
            TKVLDataObjectDictionary* lobjLTD =
                lobjTypes->AddDictionary(lstrCode)->AddDictionary(u"Curves"_qs)->AddDictionary(u"LTD"_qs);
            // The law pointer is non-null, because ReadCurveTypes refused every code that
            // CharacteristicLaw does not know.
            AddLongTimeCurves(*lobjLTD, *CharacteristicLaw(lstrCode), ldblIn, ldblDefaultT1,
                              ldblTimeTolerance);
        }
    }
    return lobjData;
}
