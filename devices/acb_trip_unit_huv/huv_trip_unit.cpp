/*
 * Turns the stored settings of an HUV trip unit into drawn curves, a title and a report row. Draw
 * prepares a context and DrawCurves calls WorkOutElements. That reads the settings and the
 * catalogue's Plot entry and checks every number before anything is written. Then, for each curve
 * key, it places the long-time catalogue curve, adds short-time, instantaneous and ground-fault
 * lines, shifts them to the base voltage and stores them. ComponentTitle and Print read the same
 * keys as stored text, with THuvLocks deciding which elements show as OFF. The ground-fault flag,
 * fixed at construction, adds the Ir4/t4 keys and the GF part.
 */
#include "devices/acb_trip_unit_huv/huv_trip_unit.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/voltage_levels.h"
#include "devices/acb_trip_unit_huv/form_property_huv_trip_unit.h"
#include "devices/kits/setting_texts.h"
#include "devices/kits/solid_state_elements.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <cmath>
#include <limits>

namespace {

// Currents and times go into logarithms: zero, a negative value or NaN would put a curve at infinity.
double RequirePositive(double adblValue, const QString& astrWhat)
{
    // Written as a negated comparison so that NaN fails too: any comparison with NaN is false.
    // isfinite also rejects infinity. So 0, -5 and NaN all throw.
    if (!(adblValue > 0.0) || !std::isfinite(adblValue))
        throw TKVLError(astrWhat + u" must be a positive number; check the component's settings."_qs);
    return adblValue;
}

// A positive value rounded to a 32-bit float; one beyond the float range has no such rounding.
double AsFloat(double adblValue, const QString& astrWhat)
{
    // Non-positive and non-finite values throw here first, so the bound check and the cast below
    // only ever see a positive finite number.
    RequirePositive(adblValue, astrWhat);
    // Converting a double above the float maximum would not give a usable float, so such values
    // are refused instead.
    if (adblValue > double(std::numeric_limits<float>::max()))
        throw TKVLError(astrWhat + u" is too large to be drawn; check the component's settings."_qs);
    // The result keeps float precision inside a double; 0.1, for example, comes back as
    // 0.100000001490116….
    return float(adblValue);
}

QString ModelNameOf(const TKVLDataObjectDictionary& aobjData)
{
    return aobjData.ReadAsString(u"ModelNo"_qs);
}

QString Bold(const QString& astrText)
{
    return TKVLStringHelper::QuoteHtmlTag(astrText, u"B,U"_qs);
}

QString Fmt(const QString& astrFormat, const QVariantList& aarrValues)
{
    return TKVLStringHelper::Format(astrFormat, aarrValues);
}

// The number of a text, or nothing when it is none (a placeholder "-", "OFF", an empty text).
std::optional<double> NumberOf(const QString& astrText)
{
    // A text that StrToFloat rejects with TKVLError yields nothing. Any other exception still
    // propagates.
    try {
        return StrToFloat(astrText.trimmed());
    } catch (const TKVLError&) {
        return std::nullopt;
    }
}

// The lock state of the four elements. The drawing goes by the lock flags alone; the title and the
// report show an element as locked only where the unit offers the lock.
struct THuvLocks
{
    bool mblnIr1 = false;
    bool mblnIr2 = false;
    bool mblnIr3 = false;
    bool mblnIr4 = false;

    // The raw Off flags, whether or not the unit offers the lock. Ir4 counts only for the
    // ground-fault member.
    static THuvLocks Drawn(const TKVLDataObjectDictionary& p, bool ablnGroundFault)
    {
        return {p.ReadAsBoolean(u"Ir1Off"_qs, false), p.ReadAsBoolean(u"Ir2Off"_qs, false),
                p.ReadAsBoolean(u"Ir3Off"_qs, false),
                ablnGroundFault && p.ReadAsBoolean(u"Ir4Off"_qs, false)};
    }
    // Ir2Off true with Ir2OffExists false therefore hides short time from the drawing, yet the
    // title and report still print its Ir2 and t2.
    static THuvLocks Shown(const TKVLDataObjectDictionary& p, bool ablnGroundFault)
    {
        auto lfncLocked = [&](const QString& astrElement) {
            return p.ReadAsBoolean(astrElement + u"OffExists"_qs, false) &&
                   p.ReadAsBoolean(astrElement + u"Off"_qs, false);
        };
        return {lfncLocked(u"Ir1"_qs), lfncLocked(u"Ir2"_qs), lfncLocked(u"Ir3"_qs),
                ablnGroundFault && lfncLocked(u"Ir4"_qs)};
    }
};

// The unit's elements worked out from the settings before anything is stored, so that a setting that
// cannot be drawn leaves the stored curves as they were.
struct THuvElements
{
    // The Plot entry whose long-time curve is drawn. It points into the catalogue data, which must
    // outlive this struct.
    const TKVLDataObjectDictionary* mobjEntry = nullptr;
    const TKVLDataObjectDictionary* mobjLTD = nullptr; // the curve keys of the chosen curve type
    // The Ir1 and t1 the catalogue curve was drawn for; the curve is moved from these to mdblIr1
    // and mdblT1. Both stay 0 while Ir1 is locked.
    double mdblEntryIr1 = 0.0;
    double mdblEntryT1 = 0.0;
    double mdblIr1 = 0.0;
    double mdblT1 = 0.0;
    std::optional<double> mobjFailsafe; // amperes, when it ends the long-time curve
    std::optional<TDefiniteTimeElement> mobjSTD;
    // Absent when instantaneous is locked. mdblInstTime is then unused.
    std::optional<double> mobjIr3;
    double mdblInstTime = 0.0;
    // Only set for the ground-fault member with Ir4 unlocked.
    std::optional<TDefiniteTimeElement> mobjGF;
};

// A definite-time element without an accuracy band: the same curve for every key.
TDefiniteTimeElement ExactElement(double adblPickup, double adblDelay, const QString& astrWhat)
{
    TDefiniteTimeElement lrecElement;
    lrecElement.mdblPickup = adblPickup;
    lrecElement.mdblDelay = adblDelay;
    // Both ends of the band equal the delay, so any curve key gives the same line.
    lrecElement.mrecDelayBand = {adblDelay, adblDelay};
    lrecElement.Check(astrWhat);
    return lrecElement;
}

// The catalogue value, else the copy the dialog stored with the settings.
std::optional<double> CatalogueOrStored(const TKVLDataObjectDictionary& aobjData,
                                        const TKVLDataObjectDictionary& aobjProperties,
                                        const QString& astrKey)
{
    // A catalogue value that is a placeholder such as "-" counts as nothing and falls through to
    // the stored copy.
    if (std::optional<double> lobjValue = NumberOf(aobjData.ReadAsString(astrKey)))
        return lobjValue;
    return NumberOf(aobjProperties.ReadAsString(astrKey));
}

const TKVLDataObjectDictionary& ChooseEntry(const TKVLDataObjectDictionary& aobjData,
                                            std::optional<double> aobjIr1)
{
    // A missing or empty Plot is fatal whether or not an Ir1 was given.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has no curves (Plot)."_qs);
    // With no Ir1 the loop never runs and the first entry is taken. Matching is exact double
    // equality: a set Ir1 of 800 picks an entry whose Ir1 reads "800", not one reading "800.5".
    // Entries that are not dictionaries are skipped.
    for (int i = 0; aobjIr1 && i < lobjPlot->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjCandidate = lobjPlot->GetValue(i)->AsDictionary();
        if (lobjCandidate && NumberOf(lobjCandidate->ReadAsString(u"Ir1"_qs)) == aobjIr1)
            return *lobjCandidate;
    }
    const TKVLDataObjectDictionary* lobjFirst = lobjPlot->GetValue(0)->AsDictionary();
    if (lobjFirst == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has a Plot entry that is not a dictionary."_qs);
    return *lobjFirst;
}

THuvElements WorkOutElements(const TKVLDataObjectDictionary& aobjData, const TKVLDataObjectDictionary& p,
                             bool ablnGroundFault)
{
    // Drawn, not Shown: a lock flag hides an element from the drawing even when the unit does not
    // offer that lock.
    const THuvLocks l = THuvLocks::Drawn(p, ablnGroundFault);
    THuvElements e;
    auto lfncSetting = [&](const QString& astrKey, const QString& astrWhat) {
        return RequirePositive(ReadSettingNumber(p, astrKey), astrWhat);
    };

    // Long time: the entry drawn for this Ir1, else the first, moved to the settings. A locked Ir1 is
    // not read: it may hold a placeholder.
    if (!l.mblnIr1)
        e.mdblIr1 = lfncSetting(u"Ir1"_qs, u"The long-time pick-up Ir1"_qs);
    // With Ir1 locked the first Plot entry is used, but only for its curve-type table, since no
    // long-time curve is placed.
    e.mobjEntry = &ChooseEntry(aobjData, l.mblnIr1 ? std::nullopt : std::optional<double>(e.mdblIr1));
    const QString lstrCode = p.ReadAsString(u"Ir1CurveType"_qs);
    const TKVLDataObjectDictionary* lobjTypes = e.mobjEntry->GetDictionary(u"CurveTypes"_qs);
    // Any missing level of CurveTypes/<code>/Curves/LTD ends in the throw below, even when Ir1 is
    // locked.
    const TKVLDataObjectDictionary* lobjType = lobjTypes ? lobjTypes->GetDictionary(lstrCode) : nullptr;
    const TKVLDataObjectDictionary* lobjCurves = lobjType ? lobjType->GetDictionary(u"Curves"_qs) : nullptr;
    e.mobjLTD = lobjCurves ? lobjCurves->GetDictionary(u"LTD"_qs) : nullptr;
    if (e.mobjLTD == nullptr)
        throw TKVLError(u"The long-time curve type \""_qs + lstrCode +
                        u"\" is not offered by this model's catalogue data. Open the component's settings "
                        u"and choose a listed one."_qs);
    // With short time locked and instantaneous active, the instantaneous knee sits at t1, so t1
    // must be read and valid even when Ir1 itself is locked.
    const bool lblnInstAtT1 = l.mblnIr2 && !l.mblnIr3;
    if (!l.mblnIr1 || lblnInstAtT1)
        e.mdblT1 = lfncSetting(u"t1"_qs, u"The long-time delay t1"_qs);
    if (!l.mblnIr1) {
        // StrToFloat throws TKVLError when the entry's text is not a number, so a placeholder here
        // stops the drawing.
        e.mdblEntryIr1 = RequirePositive(StrToFloat(e.mobjEntry->ReadAsString(u"Ir1"_qs)),
                                         u"The catalogue curve's Ir1"_qs);
        e.mdblEntryT1 =
            RequirePositive(StrToFloat(e.mobjEntry->ReadAsString(u"t1"_qs)), u"The catalogue curve's t1"_qs);
    }

    // With short time and instantaneous both locked, the unit still trips at its fail-safe current.
    if (!l.mblnIr1 && l.mblnIr2 && l.mblnIr3) {
        // The copy the dialog stored; studies saved before it was copied read the catalogue's.
        std::optional<double> lobjFactor = NumberOf(p.ReadAsString(u"Ir1Failsafe"_qs));
        // The stored copy wins over the catalogue's value.
        if (!lobjFactor)
            lobjFactor = NumberOf(aobjData.ReadAsString(u"Ir1Failsafe"_qs));
        if (!lobjFactor)
            throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                            u"\" gives no fail-safe current (Ir1Failsafe), which ends the long-time curve "
                            u"while the short-time and instantaneous elements are locked."_qs);
        // The factor is a multiple of In: In 1000 A with a factor of 1.5 gives a drop at 1500 A.
        e.mobjFailsafe = RequirePositive(lfncSetting(u"In"_qs, u"The rated current In"_qs) * *lobjFactor,
                                         u"The fail-safe current"_qs);
    }

    // Short time, without an accuracy band. Its figures are rounded to 32-bit floats first, so that
    // the ramp of a stored study is drawn where it always was.
    double ldblT2 = 0.0;
    // t2 is read before Ir2, so with both invalid the error names t2.
    if (!l.mblnIr2) {
        ldblT2 = lfncSetting(u"t2"_qs, u"The short-time delay t2"_qs);
        const double ldblIr2 = lfncSetting(u"Ir2"_qs, u"The short-time pick-up Ir2"_qs);
        TDefiniteTimeElement lrecSTD =
            ExactElement(AsFloat(ldblIr2, u"The short-time pick-up Ir2"_qs),
                         AsFloat(ldblT2, u"The short-time delay t2"_qs), u"Short time"_qs);
        // The ramp needs the unit to offer I²t and the setting to be on.
        const bool lblnRamp =
            p.ReadAsBoolean(u"t2I2tExists"_qs, false) && p.ReadAsBoolean(u"t2I2t"_qs, false);
        // The ramp ends at a multiple of the long-time pick-up; a locked Ir1 that holds no number has none.
        const std::optional<double> lobjIr1 = l.mblnIr1 ? NumberOf(p.ReadAsString(u"Ir1"_qs)) : e.mdblIr1;
        // Without an Ir1 number the ramp is silently left out and short time stays a plain
        // definite-time step.
        if (lblnRamp && lobjIr1) {
            const std::optional<double> lobjAtxIr1 = CatalogueOrStored(aobjData, p, u"t2AtxIr1"_qs);
            if (!lobjAtxIr1)
                throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                                u"\" gives no end of the short-time I²t ramp (t2AtxIr1)."_qs);
            lrecSTD.mblnI2t = true;
            // Ir1 800 A and t2AtxIr1 10 put the end of the ramp at 8000 A, rounded to float
            // precision.
            lrecSTD.mdblI2tCurrent =
                AsFloat(*lobjIr1 * *lobjAtxIr1, u"The end of the short-time I²t ramp"_qs);
        }
        e.mobjSTD = lrecSTD;
    }
    // With STD absent, mdblT1 has always been read by now, either because Ir1 is unlocked or
    // through lblnInstAtT1.
    if (!l.mblnIr3) {
        e.mobjIr3 = lfncSetting(u"Ir3"_qs, u"The instantaneous pick-up Ir3"_qs);
        // The middle point lies on the short-time plateau (the very same number), where the merge
        // turns down the instantaneous line.
        e.mdblInstTime = e.mobjSTD ? e.mobjSTD->Time(1) : e.mdblT1;
    }
    // Pick-up and delay go in unrounded, unlike the short-time figures.
    if (ablnGroundFault && !l.mblnIr4)
        e.mobjGF = ExactElement(lfncSetting(u"Ir4"_qs, u"The ground-fault pick-up Ir4"_qs),
                                lfncSetting(u"t4"_qs, u"The ground-fault delay t4"_qs), u"Ground fault"_qs);
    // Nothing stored has been touched up to here, so any throw above leaves the previous curves in
    // place.
    return e;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The class

TTSNComponentClassTripUnit_HUV::TTSNComponentClassTripUnit_HUV(ITSNComponentHost& aobjHost,
                                                               const TTSNComponentInfo& aobjInfo,
                                                               bool ablnGroundFault)
    : TTSNComponentClass(aobjHost, aobjInfo), mblnGroundFault(ablnGroundFault)
{
    // The parts the default property template is built from; GF is added only for the ground-fault
    // member.
    QStringList larrParts{u"@"_qs, u"LTD"_qs, u"STD"_qs, u"INST"_qs};
    if (mblnGroundFault)
        larrParts << u"GF"_qs;
    mstrDefaultProperty = SolidStatePropertyTemplate(
        SettingKeys(),
        {u"Ir1OffExists"_qs, u"Ir1Off"_qs, u"Ir2OffExists"_qs, u"Ir2Off"_qs, u"t2I2tExists"_qs, u"t2I2t"_qs,
         u"Ir3OffExists"_qs, u"Ir3Off"_qs, u"Ir4OffExists"_qs, u"Ir4Off"_qs},
        larrParts);
}

QStringList TTSNComponentClassTripUnit_HUV::SettingKeys() const
{
    QStringList larrKeys{
        u"Inm"_qs,         u"In"_qs,    u"Ir1CurveType"_qs, u"Ir1OffExists"_qs, u"Ir1Off"_qs, u"Ir1"_qs,
        u"Ir1Failsafe"_qs, u"t1"_qs,    u"Ir2OffExists"_qs, u"Ir2Off"_qs,       u"Ir2"_qs,    u"t2"_qs,
        u"t2I2tExists"_qs, u"t2I2t"_qs, u"t2AtxIr1"_qs,     u"Ir3OffExists"_qs, u"Ir3Off"_qs, u"Ir3"_qs};
    // The ground-fault keys come last, after all keys shared by both members.
    if (mblnGroundFault)
        larrKeys << u"Ir4OffExists"_qs << u"Ir4Off"_qs << u"Ir4"_qs << u"t4"_qs;
    return larrKeys;
}

QString TTSNComponentClassTripUnit_HUV::CurveTypeLabel(const QString& astrCode) const
{
    return SettingTexts::CharacteristicLabel(Host().MultiLang(), astrCode);
}

QString TTSNComponentClassTripUnit_HUV::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // Falls back to the model number when there is no localised model type.
    QString lstrName = LocaleText(lobjData.ReadAsString(u"ModelType"_qs));
    if (lstrName.isEmpty())
        lstrName = ModelNameOf(lobjData);
    // The stored texts as they stand: nothing here is read as a number.
    auto s = [&](const QString& astrKey) {
        return p.ReadAsString(astrKey);
    };
    // Shown locks: an Off flag the unit does not offer is ignored, and the element's numbers are
    // printed.
    const THuvLocks l = THuvLocks::Shown(p, mblnGroundFault);
    // With In stored as "1000" the first segment reads "In:1000A", followed by the curve-type
    // label.
    QStringList larrSegments{Fmt(u"In:%sA"_qs, {s(u"In"_qs)}), CurveTypeLabel(s(u"Ir1CurveType"_qs))};
    if (l.mblnIr1)
        larrSegments << u"Ir1:OFF"_qs;
    else
        larrSegments << Fmt(u"Ir1:%sA"_qs, {s(u"Ir1"_qs)}) << Fmt(u"t1:%ss"_qs, {s(u"t1"_qs)});
    if (l.mblnIr2) {
        larrSegments << u"Ir2:OFF"_qs;
    } else {
        larrSegments << Fmt(u"Ir2:%sA"_qs, {s(u"Ir2"_qs)});
        // The I²t state appears only when the unit offers the ramp, e.g. "t2:0.4s(I²t:ON)".
        if (p.ReadAsBoolean(u"t2I2tExists"_qs, false))
            larrSegments << Fmt(u"t2:%ss(I²t:%s)"_qs,
                                {s(u"t2"_qs), p.ReadAsBoolean(u"t2I2t"_qs, false) ? u"ON"_qs : u"OFF"_qs});
        else
            larrSegments << Fmt(u"t2:%ss"_qs, {s(u"t2"_qs)});
    }
    larrSegments << (l.mblnIr3 ? u"Ir3:OFF"_qs : Fmt(u"Ir3:%sA"_qs, {s(u"Ir3"_qs)}));
    if (mblnGroundFault) {
        if (l.mblnIr4)
            larrSegments << u"Ir4:OFF"_qs;
        else
            larrSegments << Fmt(u"Ir4:%sA"_qs, {s(u"Ir4"_qs)}) << Fmt(u"t4:%ss"_qs, {s(u"t4"_qs)});
    }
    // Gives, for example, "Name [In:1000A, <type>, Ir1:OFF, Ir2:…, …]".
    return lstrName + u" ["_qs + larrSegments.join(u", "_qs) + u"]"_qs;
}

void TTSNComponentClassTripUnit_HUV::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // The curves are computed between PrepareDraw and FinishDraw, which bracket the update of the
    // stored component.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(*lrecContext.mobjData, *lrecContext.mobjProperties, lrecContext.mrecVoltage);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassTripUnit_HUV::DrawCurves(TKVLDataObjectDictionary& aobjData,
                                                TKVLDataObjectDictionary& aobjProperties,
                                                const TTSNVoltageInfo& arecVoltage)
{
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    // Checked before any elements are worked out, so a broken component fails early.
    if (lobjCurves == nullptr)
        throw TKVLError(u"Invalid component object: the \"Curves\" entry is missing."_qs);
    // Worked out once, before the loop. A failure throws before any key is stored.
    const THuvElements e = WorkOutElements(aobjData, aobjProperties, mblnGroundFault);
    // The same raw flag that THuvLocks::Drawn uses, so it agrees with the elements.
    const bool lblnIr1Off = aobjProperties.ReadAsBoolean(u"Ir1Off"_qs, false);

    const TChartCoordinates& c = Host().Coordinates();
    const TChartRect& R = c.RangeXY();
    const double D = c.DecadeSize();
    const TCatalogueCurvePlacement lrecPlacement = TCatalogueCurvePlacement::FromData(aobjData, arecVoltage);

    for (int k = 0; k < cintCurveKeyCount; ++k) {
        // A key the catalogue has no long-time curve for keeps what was drawn before.
        const QString lstrLTD = e.mobjLTD->ReadAsString(SolidStateCurveKey(k)).trimmed();
        // An empty key also skips the short-time, instantaneous and ground-fault lines for that
        // key, since all of them are stored together below.
        if (lstrLTD.isEmpty())
            continue;
        TSolidStateElements lrecElements;
        // The long-time curve runs on under the instantaneous level: the unit's curve is their envelope.
        lrecElements.mblnTrimLTDAtINST = false;
        if (!lblnIr1Off) {
            TPointFArray& lobjLTD = lrecElements.marrLTD;
            // The catalogue curve, drawn for the entry's Ir1 and t1, is moved to the set Ir1 and
            // t1.
            lobjLTD = PlaceCatalogueCurve(lstrLTD, D, lrecPlacement, e.mdblEntryIr1, e.mdblIr1, e.mdblEntryT1,
                                          e.mdblT1);
            // The curve is shifted to the base voltage first and then extended to the chart's
            // range R.
            ShiftCurveToBaseVoltage(lobjLTD, D, arecVoltage);
            ExtendCurveToRange(lobjLTD, R);
            if (e.mobjFailsafe) {
                // The drop is a current of the unit's own side, moved to the base voltage like the
                // curve it ends.
                const double ldblX = c.AtoX(*e.mobjFailsafe);
                // A vertical line at the fail-safe current, from the chart's top to its bottom.
                // Merged into the long-time curve, it ends that curve at this current.
                TPointFArray larrDrop{{ldblX, R.Top}, {ldblX, R.Bottom}};
                ShiftCurveToBaseVoltage(larrDrop, D, arecVoltage);
                lobjLTD = MergeCurves(lobjLTD, larrDrop);
            }
        }
        if (e.mobjSTD)
            lrecElements.marrSTD = ShortTimeCurve(c, *e.mobjSTD, 1);
        if (e.mobjIr3) {
            const double ldblX = c.AtoX(*e.mobjIr3);
            // Three points: the chart top, the knee at the instantaneous time, and the chart
            // bottom. Only the knee carries the merge with short time.
            lrecElements.marrINST = {{ldblX, R.Top}, {ldblX, c.StoY(e.mdblInstTime)}, {ldblX, R.Bottom}};
        }
        if (e.mobjGF)
            lrecElements.marrGF = GroundFaultCurve(c, *e.mobjGF, 1);
        // The long-time curve was shifted above; these three are shifted here, and an empty curve
        // just passes through.
        for (TPointFArray* lobjCurve : {&lrecElements.marrSTD, &lrecElements.marrINST, &lrecElements.marrGF})
            ShiftCurveToBaseVoltage(*lobjCurve, D, arecVoltage);
        // Writes this key's curves into Curves, replacing what was stored for key k.
        StoreSolidStateElements(*lobjCurves, k, c, Host().SeparateCurve(), std::move(lrecElements));
    }
}

// ---------------------------------------------------------------------------------------------------
// Report rows

void TTSNComponentClassTripUnit_HUV::Print(const TKVLDataObjectDictionary& aobjComponent,
                                           TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    // As in the title, only locks the unit offers are printed as Off.
    const THuvLocks l = THuvLocks::Shown(p, mblnGroundFault);
    auto lfncAmps = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"A"_qs);
    };
    auto lfncSeconds = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"s"_qs);
    };
    const QString lstrOff = Bold(lobjLang.LabelText(u"Report.Label.Off"_qs));
    const bool lblnI2tOn = p.ReadAsBoolean(u"t2I2tExists"_qs, false) && p.ReadAsBoolean(u"t2I2t"_qs, false);
    const QString lstrI2t =
        Bold(lobjLang.LabelText(lblnI2tOn ? u"Report.Label.On"_qs : u"Report.Label.Off"_qs));
    // The label path is split at backslashes; the stored curve-type code selects the entry.
    const QString lstrCurveType = Bold(lobjLang.LabelText(
        u"Report\\Label\\OperateCharacteristics\\"_qs + p.ReadAsString(u"Ir1CurveType"_qs), u"\\"_qs));

    // A locked long-time element omits the curve type as well as t1.
    const QString lstrIr1 = l.mblnIr1 ? Fmt(u"Ir1 : %s"_qs, {lstrOff})
                                      : Fmt(u"%s,  Ir1 : %s,  t1 : %s"_qs,
                                            {lstrCurveType, lfncAmps(u"Ir1"_qs), lfncSeconds(u"t1"_qs)});
    QString lstrIr2;
    if (l.mblnIr2)
        lstrIr2 = Fmt(u"Ir2 : %s"_qs, {lstrOff});
    else if (p.ReadAsBoolean(u"t2I2tExists"_qs, false))
        lstrIr2 = Fmt(u"Ir2 : %s,  t2 : %s (I<sup>2</sup>t : %s)"_qs,
                      {lfncAmps(u"Ir2"_qs), lfncSeconds(u"t2"_qs), lstrI2t});
    else
        lstrIr2 = Fmt(u"Ir2 : %s,  t2 : %s"_qs, {lfncAmps(u"Ir2"_qs), lfncSeconds(u"t2"_qs)});
    const QString lstrIr3 = Fmt(u"Ir3 : %s"_qs, {l.mblnIr3 ? lstrOff : lfncAmps(u"Ir3"_qs)});

    // The first line holds In, the instantaneous element and, for the ground-fault member, GF. The
    // second line holds LTD and STD.
    QString lstrU = Fmt(u"In : %s  [INST]  %s"_qs, {lfncAmps(u"In"_qs), lstrIr3});
    if (mblnGroundFault)
        lstrU +=
            Fmt(u"  [GF]  %s"_qs,
                {l.mblnIr4 ? Fmt(u"Ir4 : %s"_qs, {lstrOff})
                           : Fmt(u"Ir4 : %s,  t4 : %s"_qs, {lfncAmps(u"Ir4"_qs), lfncSeconds(u"t4"_qs)})});
    PrintCommon(aobjComponent, aobjRow, lstrU, Fmt(u"[LTD]  %s  [STD]  %s"_qs, {lstrIr1, lstrIr2}));
}

// ---------------------------------------------------------------------------------------------------
// The two members

int TTSNComponentClassTripUnit_HUVA::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                        TPropertyEditMode aenmEditMode)
{
    // Both members open the same form through Run, which the form's declaration describes as
    // showing the dialog of the unit's class.
    return TFormPropertyTripUnit_HUV::Run(*this, aobjComponent, aenmEditMode);
}

int TTSNComponentClassTripUnit_HUVB::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                        TPropertyEditMode aenmEditMode)
{
    return TFormPropertyTripUnit_HUV::Run(*this, aobjComponent, aenmEditMode);
}
