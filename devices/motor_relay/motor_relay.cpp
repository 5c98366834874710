/*
 * Builds the motor-relay component from the catalogue row and the stored properties. NewProperties
 * seeds each new component with empty settings and an empty Min/Center/Max set for every curve
 * part. ComponentTitle and the two Print halves turn the same "Properties" keys into one bracketed
 * title line and two report lines. Draw reads the settings once, then for each of Min, Center and
 * Max builds the element curves, splits the overload part and stores the result under the curve
 * parts. The settings dialog runs on the component dictionary itself.
 */
#include "devices/motor_relay/motor_relay.h"

#include "curves/chart_coordinates.h"
#include "devices/kits/relay_elements.h"
#include "devices/motor_relay/form_property_motor_relay.h"
#include "devices/motor_relay/motor_relay_elements.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

namespace {

// These eleven names are the same parts StoreCurves writes, so each stored part already has its
// Min/Center/Max slots.
const QString cstrCurveParts[] = {u"@"_qs,   u"OL"_qs,       u"OC"_qs,  u"DT"_qs,  u"DT2"_qs,  u"INST"_qs,
                                  u"67DG/51G"_qs, u"50G"_qs, u"51G"_qs, u"67DG"_qs, u"GF"_qs};

QString NewProperties()
{
    // The first part gets no leading ", ". Two parts give "\"@\": {...}, \"OL\": {...}", each with
    // empty Min, Center and Max texts.
    QString lstrCurves;
    for (const QString& lstrPart : cstrCurveParts)
        lstrCurves += (lstrCurves.isEmpty() ? u""_qs : u", "_qs) + u"\""_qs + lstrPart +
                      u"\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}"_qs;
    // Every optional element's Exists flag starts false, so the title and the report leave that
    // element out until the flag is set. Only the Center curve starts visible.
    return u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
           "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
           "\"CurveVisible\": {\"Min\": false, \"Center\": true, \"Max\": false}, \"Visible\": true, "
           "\"CTRatioPrimaryCurrent\": \"\", \"CTRatioSecondaryCurrent\": \"\", "
           "\"OCOff\": false, \"OLExists\": false, \"OLOn\": false, \"OCCharacteristics\": \"\", "
           "\"OCCurrent\": \"\", \"OCTime\": \"\", \"OCMinTime\": \"\", "
           "\"DTOff\": false, \"DTCurrent\": \"\", \"DTTime\": \"\", "
           "\"DT2Exists\": false, \"DT2Off\": false, \"DT2Current\": \"\", \"DT2Time\": \"\", "
           "\"INSTOff\": false, \"INSTCurrent\": \"\", \"INSTTime\": \"\", "
           "\"GExists\": false, \"GOff\": false, \"GCurrent\": \"\", \"GCurrentUnit\": \"\", \"GTime\": \"\", "
           "\"50GExists\": false, \"50GOff\": false, \"50GCurrent\": \"\", \"50GTime\": \"\", "
           "\"51GExists\": false, \"51GOff\": false, \"51GCharacteristics\": \"\", \"51GCurrent\": \"\", "
           "\"51GTime\": \"\", \"51GTimeUnit\": \"\", \"51GMinTime\": \"\", "
           "\"67DGExists\": false, \"67DGOff\": false, \"67DGCurrent\": \"\", \"67DGTime\": \"\", "
           "\"Curves\": {"_qs +
           lstrCurves + u"}}"_qs;
}

QString Fmt(const QString& astrFormat, const QVariantList& aarrArguments)
{
    return TKVLStringHelper::Format(astrFormat, aarrArguments);
}

// A setting as the shortest text of its number; a text that is no number stands as it is (titles
// and report rows never stop on a bad setting, the drawing names it).
QString Num(const TKVLDataObjectDictionary& p, const QString& astrKey)
{
    const QString lstrText = p.ReadAsString(astrKey);
    bool lblnOk = false;
    const double ldblValue = lstrText.trimmed().toDouble(&lblnOk);
    return lblnOk ? TKVLJSONHelper::NumberToText(ldblValue) : lstrText;
}

QString Text(const TKVLDataObjectDictionary& p, const QString& astrKey)
{
    return p.ReadAsString(astrKey);
}

bool Flag(const TKVLDataObjectDictionary& p, const QString& astrKey)
{
    return p.ReadAsBoolean(astrKey);
}

QString Bold(const QString& astrText)
{
    return TKVLStringHelper::QuoteHtmlTag(astrText, u"B,U"_qs);
}

// "[Times]"-style unit words of the ground-fault current and the 51 G time.
QString GroundCurrentSuffix(const QString& astrUnit)
{
    // "A" is appended with no space and "X" as " times". Any other unit gives nothing, so the
    // number stands bare: current 2 with unit X reads "2 times".
    return astrUnit == u"A" ? u"A"_qs : astrUnit == u"X" ? u" times"_qs : QString();
}

} // namespace

TTSNComponentClassOCR_NVLR::TTSNComponentClassOCR_NVLR(ITSNComponentHost& aobjHost,
                                                       const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    mstrDefaultProperty = NewProperties();
}

QString TTSNComponentClassOCR_NVLR::ModelName(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    // An empty localised ModelType falls back to ModelNo.
    const QString lstrType = LocaleText(lobjData.ReadAsString(u"ModelType"_qs));
    return lstrType.isEmpty() ? lobjData.ReadAsString(u"ModelNo"_qs) : lstrType;
}

QString TTSNComponentClassOCR_NVLR::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const QString lstrOff = u"OFF, "_qs;
    // The 51 element shows OL or OC by OLOn alone and always lists its characteristic, even when
    // OC is off.
    QString t = ModelName(aobjComponent) + u" ["_qs +
                Fmt(u"51%s:%s, "_qs, {Flag(p, u"OLOn"_qs) ? u"OL"_qs : u"OC"_qs, Text(p, u"OCCharacteristics"_qs)});
    // Each element's text ends in ", ", and lstrOff carries the same separator so a locked element
    // keeps the pieces apart. With OCCurrent "100" and OCTime "1.0" this adds "100%, 1 times, ".
    t += Flag(p, u"OCOff"_qs) ? lstrOff
                               : Fmt(u"%s%%, %s times, "_qs, {Num(p, u"OCCurrent"_qs), Num(p, u"OCTime"_qs)});
    t += u"51DT:"_qs +
         (Flag(p, u"DTOff"_qs) ? lstrOff
                               : Fmt(u"%s times, %ss, "_qs, {Num(p, u"DTCurrent"_qs), Num(p, u"DTTime"_qs)}));
    // OC, DT and INST always appear; DT2 and every ground element appear only when their Exists
    // flag is set.
    if (Flag(p, u"DT2Exists"_qs))
        t += u"51DT2:"_qs +
             (Flag(p, u"DT2Off"_qs) ? lstrOff
                                    : Fmt(u"%s%%, %ss, "_qs, {Num(p, u"DT2Current"_qs), Num(p, u"DT2Time"_qs)}));
    t += u"50INST:"_qs + (Flag(p, u"INSTOff"_qs) ? lstrOff : Fmt(u"%s times, "_qs, {Num(p, u"INSTCurrent"_qs)}));
    if (Flag(p, u"GExists"_qs))
        t += u"67DG/51G:"_qs +
             (Flag(p, u"GOff"_qs)
                  ? lstrOff
                  : Fmt(u"%s%s, %ss"_qs, {Num(p, u"GCurrent"_qs),
                                          GroundCurrentSuffix(p.ReadAsString(u"GCurrentUnit"_qs, u"A"_qs)),
                                          Num(p, u"GTime"_qs)}) +
                        u", "_qs);
    if (Flag(p, u"50GExists"_qs))
        t += u"50G:"_qs +
             (Flag(p, u"50GOff"_qs) ? lstrOff
                                    : Fmt(u"%s times, %ss, "_qs, {Num(p, u"50GCurrent"_qs), Num(p, u"50GTime"_qs)}));
    if (Flag(p, u"51GExists"_qs)) {
        if (Flag(p, u"51GOff"_qs)) {
            t += u"51G:"_qs + lstrOff;
        } else {
            // A missing 51GTimeUnit is read as "X", a time multiplier printed as " times". The
            // unit "s" prints seconds, and any other unit leaves the number bare.
            const QString lstrUnit = p.ReadAsString(u"51GTimeUnit"_qs, u"X"_qs);
            t += Fmt(u"51G:%s, "_qs, {Text(p, u"51GCharacteristics"_qs)}) +
                 Fmt(u"%s times, %s%s"_qs, {Num(p, u"51GCurrent"_qs), Num(p, u"51GTime"_qs),
                                            lstrUnit == u"X" ? u" times"_qs : lstrUnit == u"s" ? u"s"_qs : QString()}) +
                 u", "_qs;
        }
    }
    if (Flag(p, u"67DGExists"_qs))
        t += u"67DG:"_qs + (Flag(p, u"67DGOff"_qs)
                                ? lstrOff
                                : Fmt(u"%s times, %ss, "_qs, {Num(p, u"67DGCurrent"_qs), Num(p, u"67DGTime"_qs)}));
    return t + u"]"_qs;
}

QString TTSNComponentClassOCR_NVLR::Locked() const
{
    // The locked label comes from the multi-language labels and is set bold and underlined like
    // the other values.
    return Bold(Host().MultiLang().LabelText(u"Report.Label.Locked"_qs));
}

QString TTSNComponentClassOCR_NVLR::CharacteristicLabel(const QString& astrCharacteristic) const
{
    // The label is looked up under a path split by "\\". When no label exists, the raw
    // characteristic text is shown instead.
    const QString lstrLabel =
        Host().MultiLang().LabelText(u"Report\\Label\\OperateCharacteristics\\"_qs + astrCharacteristic, u"\\"_qs);
    return Bold(lstrLabel.isEmpty() ? astrCharacteristic : lstrLabel);
}

QString TTSNComponentClassOCR_NVLR::PrintUpper(const TKVLDataObjectDictionary& p) const
{
    const QString lstrCurrent = u"Report.Label.Current"_qs;
    const QString lstrTime = u"Report.Label.Time"_qs;
    QString u = SettingText(u"Report.Label.CTPrimaryCurrent"_qs, Num(p, u"CTRatioPrimaryCurrent"_qs) + u"A"_qs);
    // The OL/OC choice is printed only when the catalogue row has an overload mode; otherwise the
    // heading is fixed as [51OC].
    u += Flag(p, u"OLExists"_qs) ? Fmt(u"  [51%s]  "_qs, {Bold(Flag(p, u"OLOn"_qs) ? u"OL"_qs : u"OC"_qs)})
                                 : u"  [51OC]  "_qs;
    // The OC current is a percentage and its time a multiplier, hence the "%" suffix and the "x"
    // prefix.
    if (Flag(p, u"OCOff"_qs))
        u += Locked();
    else
        u += CharacteristicLabel(Text(p, u"OCCharacteristics"_qs)) + u"  "_qs +
             SettingText(lstrCurrent, Num(p, u"OCCurrent"_qs) + u"%"_qs) + u",  "_qs +
             SettingText(lstrTime, u"x"_qs + Num(p, u"OCTime"_qs));
    u += u"  [50INST]  "_qs;
    // INST prints only its current multiplier, since its time is the catalogue's own.
    u += Flag(p, u"INSTOff"_qs) ? Locked() : SettingText(lstrCurrent, u"x"_qs + Num(p, u"INSTCurrent"_qs));
    if (Flag(p, u"50GExists"_qs)) {
        u += u"  [50G]  "_qs;
        u += Flag(p, u"50GOff"_qs) ? Locked()
                                   : SettingText(lstrCurrent, u"x"_qs + Num(p, u"50GCurrent"_qs)) + u",  "_qs +
                                         SettingText(lstrTime, Num(p, u"50GTime"_qs) + u"s"_qs);
    }
    return u;
}

QString TTSNComponentClassOCR_NVLR::PrintLower(const TKVLDataObjectDictionary& p) const
{
    const QString lstrCurrent = u"Report.Label.Current"_qs;
    const QString lstrTime = u"Report.Label.Time"_qs;
    // "Current : ...,  Time : ...s" of a definite-time element, or the locked label.
    auto lfncDefinite = [&](const QString& astrOff, const QString& astrCurrentText, const QString& astrTimeKey) {
        return Flag(p, astrOff) ? Locked()
                                : SettingText(lstrCurrent, astrCurrentText) + u",  "_qs +
                                      SettingText(lstrTime, Num(p, astrTimeKey) + u"s"_qs);
    };
    // The DT current is a multiplier ("x"), while DT2 is printed as a percentage. This matches the
    // drawing, which scales DT by the CT primary P and DT2 by P/100.
    QString l = u"[51DT]  "_qs + lfncDefinite(u"DTOff"_qs, u"x"_qs + Num(p, u"DTCurrent"_qs), u"DTTime"_qs);
    if (Flag(p, u"DT2Exists"_qs))
        l += u"  [51DT2]  "_qs + lfncDefinite(u"DT2Off"_qs, Num(p, u"DT2Current"_qs) + u"%"_qs, u"DT2Time"_qs);
    if (Flag(p, u"GExists"_qs)) {
        const QString lstrUnit = p.ReadAsString(u"GCurrentUnit"_qs, u"A"_qs);
        // Unit "A" prints "2A" and unit "X" prints "x2". Any other unit leaves the current text
        // empty, while the time still prints.
        const QString lstrValue = lstrUnit == u"A"   ? Num(p, u"GCurrent"_qs) + u"A"_qs
                                  : lstrUnit == u"X" ? u"x"_qs + Num(p, u"GCurrent"_qs)
                                                     : QString();
        l += u"  [67DG/51G]  "_qs + lfncDefinite(u"GOff"_qs, lstrValue, u"GTime"_qs);
    }
    if (Flag(p, u"51GExists"_qs)) {
        l += u"  [51G]  "_qs;
        if (Flag(p, u"51GOff"_qs)) {
            l += Locked();
        } else {
            // A multiplier time prints as "x0.5"; any other unit prints it in seconds, as "0.5s".
            const bool lblnMultiplier = p.ReadAsString(u"51GTimeUnit"_qs, u"X"_qs) == u"X";
            l += CharacteristicLabel(Text(p, u"51GCharacteristics"_qs)) + u"  "_qs +
                 SettingText(lstrCurrent, u"x"_qs + Num(p, u"51GCurrent"_qs)) + u",  "_qs +
                 SettingText(lstrTime, lblnMultiplier ? u"x"_qs + Num(p, u"51GTime"_qs)
                                                      : Num(p, u"51GTime"_qs) + u"s"_qs);
        }
    }
    if (Flag(p, u"67DGExists"_qs))
        l += u"  [67DG]  "_qs + lfncDefinite(u"67DGOff"_qs, u"x"_qs + Num(p, u"67DGCurrent"_qs), u"67DGTime"_qs);
    return l;
}

void TTSNComponentClassOCR_NVLR::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // PrintCommon receives the upper and lower lines built from the same Properties part.
    PrintCommon(aobjComponent, aobjRow, PrintUpper(p), PrintLower(p));
}

void TTSNComponentClassOCR_NVLR::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    const TKVLDataObjectDictionary& lobjData = *lrecContext.mobjData;
    TKVLDataObjectDictionary& lobjProperties = *lrecContext.mobjProperties;
    // Without a Curves dictionary nothing is built, but FinishDraw still runs.
    if (TKVLDataObjectDictionary* lobjCurves = lobjProperties.GetDictionary(u"Curves"_qs)) {
        // The settings are read once and shared by all three curve keys.
        const MotorRelay::TSettings lrecSettings = MotorRelay::TSettings::Read(lobjProperties);
        const TChartCoordinates& lobjCoordinates = Host().Coordinates();
        const TRelayElementBuilder lobjBuilder(lobjCoordinates, lobjData, lrecContext.mrecVoltage);
        // Each key is built on its own. A key whose OC characteristic text is empty, or a
        // catalogue without a Plot entry, is skipped, and that key's stored curves are left as
        // they were. A characteristic the catalogue does not list throws out of Draw before
        // FinishDraw.
        for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs}) {
            MotorRelay::TElementCurves lrecCurves;
            if (!MotorRelay::BuildElements(lobjData, lrecSettings, lobjBuilder, lobjCoordinates, lstrKey,
                                           lrecCurves))
                continue;
            // The overload split must come before storing. StoreCurves writes OL only in overload
            // mode and builds the combined trip curve from the OC and DT curves as trimmed here.
            MotorRelay::SplitOverload(lrecSettings, lobjCoordinates, lrecCurves);
            // SeparateCurve chooses between storing each element under its own part and storing
            // one combined "@" trip curve plus one "GF" ground curve.
            MotorRelay::StoreCurves(*lobjCurves, lstrKey, lrecSettings, lobjCoordinates, std::move(lrecCurves),
                                    Host().SeparateCurve());
        }
    }
    FinishDraw(lrecContext, ablnUpdate);
}

int TTSNComponentClassOCR_NVLR::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                   TPropertyEditMode aenmEditMode)
{
    // The form works directly on aobjComponent. Its Execute result is returned to the caller as
    // the dialog's outcome.
    TFormPropertyOCR_NVLR lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}
