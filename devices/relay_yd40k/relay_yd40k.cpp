/*
 * Draws, titles and prints the multi-element over-current relay, which has four elements: OC, DT,
 * INST and ground fault. ReadSettings checks the settings of the elements that are switched on and
 * converts them into pick-ups in amps. Draw then takes the OC curve of the chosen characteristic
 * from the first Plot entry and scales it from the catalogue's recorded setting to the dialled
 * one. For each curve key, it joins the OC curve with the DT and INST lines, and it stores the
 * ground-fault mark as a separate part. Every check that can throw runs before any curve is
 * written.
 */
#include "devices/relay_yd40k/relay_yd40k.h"

#include "curves/chart_coordinates.h"
#include "devices/kits/relay_elements.h"
#include "devices/relay_yd40k/form_property_relay_yd40k.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

namespace {

// The keys every component's Properties start with, the relay's settings, then its curve parts.
const QString cstrDefaultProperty =
    u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
    "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
    "\"CurveVisible\": {\"Min\": false, \"Center\": true, \"Max\": false}, \"Visible\": true, "
    "\"CTTap\": \"\", \"RatedOperatingCurrent\": \"\", \"OCOff\": false, \"OCCharacteristics\": \"\", "
    "\"OCCurrent\": \"\", \"OCTime\": \"\", \"OCMinTime\": \"\", "
    "\"DTOff\": false, \"DTCurrent\": \"\", \"DTTime\": \"\", "
    "\"INSTOff\": false, \"INSTCurrent\": \"\", \"INSTTime\": \"\", "
    "\"GOff\": false, \"GCurrent\": \"\", \"GTime\": \"\", "
    "\"Curves\": {\"@\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
    "\"OC\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
    "\"DT\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
    "\"INST\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
    "\"GF\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}}"_qs;

QString Fmt(const QString& astrFormat, const QVariantList& aarrArguments)
{
    return TKVLStringHelper::Format(astrFormat, aarrArguments);
}

QString Bold(const QString& astrText)
{
    return TKVLStringHelper::QuoteHtmlTag(astrText, u"B,U"_qs);
}

// A setting as the title shows it: its shortest number text, or the text as it stands when it is no
// number (the title is shown even for a component that cannot be drawn).
QString TitleNumber(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    // Surrounding blanks are ignored in the parse. For example, "0.50" is shown as NumberToText
    // gives 0.5, and a lock word such as "LOCK" is shown unchanged.
    const QString lstrText = aobjProperties.ReadAsString(astrKey);
    bool lblnOk = false;
    const double ldblValue = lstrText.trimmed().toDouble(&lblnOk);
    return lblnOk ? TKVLJSONHelper::NumberToText(ldblValue) : lstrText;
}

// A setting that must be a positive number: a pick-up or a time of zero has no place on the log
// chart, and the scalings would silently leave the curve where the catalogue recorded it.
double PositiveSetting(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    // The negated test also rejects NaN. The error message quotes the stored text, not the parsed
    // number.
    const double ldblValue = ReadSettingNumber(aobjProperties, astrKey);
    if (!(ldblValue > 0))
        throw TKVLError(u"The setting \""_qs + astrKey + u"\": \""_qs + aobjProperties.ReadAsString(astrKey) +
                        u"\" must be greater than 0. Open the component's settings and correct it."_qs);
    return ldblValue;
}

// A number of the catalogue entry the OC curves were recorded with; it must be positive.
double RecordedValue(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    const QString lstrText = ReadComponentText(aobjEntry, astrKey, TTSNComponentEntryError::tsnEntryData);
    // A blank text counts as 0, so it fails the positive test with a catalogue error.
    const double ldblValue = lstrText.trimmed().isEmpty() ? 0.0 : StrToFloat(lstrText);
    if (!(ldblValue > 0))
        throw TKVLError(u"The catalogue data has no positive "_qs + astrKey +
                        u" in its first Plot entry."_qs);
    return ldblValue;
}

// The first Plot entry, which holds the OC curves.
const TKVLDataObjectDictionary& FirstPlotEntry(const TKVLDataObjectDictionary& aobjData)
{
    // A Plot that is missing or empty, or whose first entry is not a dictionary, raises the same
    // error. The message names the model number.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    const TKVLDataObjectDictionary* lobjEntry =
        lobjPlot != nullptr && lobjPlot->GetCount() > 0 ? lobjPlot->GetValue(0)->AsDictionary() : nullptr;
    if (lobjEntry == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has no curves (Plot)."_qs);
    return *lobjEntry;
}

} // namespace

// Pick-ups and times of an element that is switched off stay 0. Draw never uses them, because each
// of its uses checks the matching off flag first.
struct TTSNComponentClassOCR_YD40K::TSettings
{
    bool mblnOCOff = false;
    bool mblnDTOff = false;
    bool mblnINSTOff = false;
    bool mblnGOff = false;
    QString mstrCharacteristic;
    double mdblCTTap = 0;
    double mdblOCPickup = 0; // A
    double mdblOCTime = 0;
    double mdblOCMinTime = 0; // none when 0
    double mdblDTPickup = 0;  // A
    double mdblDTTime = 0;
    double mdblINSTPickup = 0; // A
    double mdblINSTTime = 0;
    double mdblGPickup = 0; // A
    double mdblGTime = 0;
};

TTSNComponentClassOCR_YD40K::TTSNComponentClassOCR_YD40K(ITSNComponentHost& aobjHost,
                                                         const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    mstrDefaultProperty = cstrDefaultProperty;
}

void TTSNComponentClassOCR_YD40K::CurveExists(const TKVLDataObjectDictionary&, bool& ablnMin,
                                              bool& ablnCenter, bool& ablnMax) const
{
    // Only centre curves are reported, whatever the component.
    ablnMin = false;
    ablnCenter = true;
    ablnMax = false;
}

// Only the settings of the elements that are on are read: a switched-off element's values take no part
// in the drawing, so they cannot stop it.
TTSNComponentClassOCR_YD40K::TSettings
TTSNComponentClassOCR_YD40K::ReadSettings(const TKVLDataObjectDictionary& aobjProperties)
{
    const TKVLDataObjectDictionary& p = aobjProperties;
    TSettings s;
    s.mblnOCOff = p.ReadAsBoolean(u"OCOff"_qs);
    s.mblnDTOff = p.ReadAsBoolean(u"DTOff"_qs);
    s.mblnINSTOff = p.ReadAsBoolean(u"INSTOff"_qs);
    s.mblnGOff = p.ReadAsBoolean(u"GOff"_qs);
    // The characteristic is read even when OC is off, because Draw uses it to find the catalogue
    // curve keys.
    s.mstrCharacteristic =
        ReadComponentText(p, u"OCCharacteristics"_qs, TTSNComponentEntryError::tsnEntrySetting);
    // The tap multiplies the OC, DT and INST pick-ups but not the ground-fault current. For
    // example, with only the ground-fault element on, a blank tap does not stop the drawing.
    if (!s.mblnOCOff || !s.mblnDTOff || !s.mblnINSTOff)
        s.mdblCTTap = PositiveSetting(p, u"CTTap"_qs);
    if (!s.mblnOCOff) {
        s.mdblOCPickup = OperatingCurrent(s.mdblCTTap, PositiveSetting(p, u"OCCurrent"_qs));
        s.mdblOCTime = PositiveSetting(p, u"OCTime"_qs);
        // The minimum time comes from the catalogue on saving; a study that never had one is not cut.
        s.mdblOCMinTime = ReadOptionalSetting(p, u"OCMinTime"_qs);
    }
    if (!s.mblnDTOff) {
        // DT and INST currents are multiples of the tap. For example, a 100 A tap with DTCurrent 6
        // gives a 600 A pick-up.
        s.mdblDTPickup = s.mdblCTTap * PositiveSetting(p, u"DTCurrent"_qs);
        s.mdblDTTime = PositiveSetting(p, u"DTTime"_qs);
    }
    if (!s.mblnINSTOff) {
        s.mdblINSTPickup = s.mdblCTTap * PositiveSetting(p, u"INSTCurrent"_qs);
        // This is the catalogue's INST time, which the dialog copied into Properties on saving.
        s.mdblINSTTime = PositiveSetting(p, u"INSTTime"_qs);
    }
    if (!s.mblnGOff) {
        // The ground-fault current is already in amps.
        s.mdblGPickup = PositiveSetting(p, u"GCurrent"_qs);
        s.mdblGTime = PositiveSetting(p, u"GTime"_qs);
    }
    return s;
}

TPointFArray TTSNComponentClassOCR_YD40K::InverseTimeCurve(const QString& astrText,
                                                           const TKVLDataObjectDictionary& aobjEntry,
                                                           const TSettings& arecSettings,
                                                           const TRelayElementBuilder& aobjBuilder) const
{
    // An OC element that is off contributes an empty part to the join.
    if (arecSettings.mblnOCOff)
        return {};
    TPointFArray larrCurve = aobjBuilder.Prepare(astrText);
    // The curve was recorded at the catalogue's OCCurrentSettingValue and OCTimeSettingValue. It
    // is scaled to the dialled pick-up and time multiplier, then shifted to the component's
    // voltage. Finally it is cut at the minimum time, where 0 means no cut.
    aobjBuilder.ScaleCurrent(larrCurve, RecordedValue(aobjEntry, u"OCCurrentSettingValue"_qs),
                             arecSettings.mdblOCPickup);
    aobjBuilder.ScaleTime(larrCurve, RecordedValue(aobjEntry, u"OCTimeSettingValue"_qs),
                          arecSettings.mdblOCTime);
    aobjBuilder.ShiftToVoltage(larrCurve);
    aobjBuilder.CutAtMinimumTime(larrCurve, arecSettings.mdblOCMinTime);
    return larrCurve;
}

// The ground-fault element is a mark at its setting point, since its current is the residual
// current, not one on the phase current axis.
TPointFArray TTSNComponentClassOCR_YD40K::GroundFaultMark(const TSettings& arecSettings,
                                                          const TRelayElementBuilder& aobjBuilder) const
{
    if (arecSettings.mblnGOff)
        return {};
    return aobjBuilder.SettingMark(
        aobjBuilder.SettingPoint(arecSettings.mdblGPickup, arecSettings.mdblGTime));
}

void TTSNComponentClassOCR_YD40K::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // An exception thrown between PrepareDraw and FinishDraw skips FinishDraw.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    const TKVLDataObjectDictionary& lobjData = *lrecContext.mobjData;
    TKVLDataObjectDictionary& lobjProperties = *lrecContext.mobjProperties;
    // Properties without a "Curves" dictionary draw nothing, and FinishDraw still runs.
    if (TKVLDataObjectDictionary* lobjCurves = lobjProperties.GetDictionary(u"Curves"_qs)) {
        // Everything that can fail is read before the first curve is written, so that a component
        // that cannot be drawn keeps the curves it had.
        const TSettings lrecSettings = ReadSettings(lobjProperties);
        const TKVLDataObjectDictionary& lobjEntry = FirstPlotEntry(lobjData);
        // The path is Curves → OC → characteristic name. A missing step leaves the pointer null,
        // and the check below turns that into an error.
        const TKVLDataObjectDictionary* lobjOC = lobjEntry.GetDictionary(u"Curves"_qs);
        lobjOC = lobjOC != nullptr ? lobjOC->GetDictionary(u"OC"_qs) : nullptr;
        lobjOC = lobjOC != nullptr ? lobjOC->GetDictionary(lrecSettings.mstrCharacteristic) : nullptr;
        // A characteristic the catalogue no longer has would otherwise leave the relay undrawn without
        // a word.
        if (lobjOC == nullptr || lobjOC->ReadAsString(u"Center"_qs).trimmed().isEmpty())
            throw TKVLError(u"The operate characteristic \""_qs + lrecSettings.mstrCharacteristic +
                            u"\" is not offered by this model's catalogue data. Open the component's "
                            u"settings and choose a listed one."_qs);
        // These calls are made only for their checks. Inside the loop, a failure for a later key
        // would come after an earlier key's curves had already been written.
        if (!lrecSettings.mblnOCOff) {
            RecordedValue(lobjEntry, u"OCCurrentSettingValue"_qs);
            RecordedValue(lobjEntry, u"OCTimeSettingValue"_qs);
        }
        const TRelayElementBuilder lobjBuilder(Host().Coordinates(), lobjData, lrecContext.mrecVoltage);
        // A blank catalogue text skips its key, so the stored curves for that key are not
        // rewritten.
        for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs}) {
            // The catalogue's curve keys decide which keys the relay has; the lines go with them.
            const QString lstrText = lobjOC->ReadAsString(lstrKey);
            if (lstrText.trimmed().isEmpty())
                continue;
            // The DT and INST lines depend only on the settings, so they come out the same for
            // every key. They are rebuilt each time because the join takes them by move.
            TPointFArray larrDT, larrINST;
            if (!lrecSettings.mblnDTOff)
                larrDT = lobjBuilder.DefiniteTimeLine(
                    lobjBuilder.SettingPoint(lrecSettings.mdblDTPickup, lrecSettings.mdblDTTime));
            if (!lrecSettings.mblnINSTOff)
                larrINST = lobjBuilder.DefiniteTimeLine(
                    lobjBuilder.SettingPoint(lrecSettings.mdblINSTPickup, lrecSettings.mdblINSTTime));
            lobjBuilder.JoinElements(
                *lobjCurves, lstrKey,
                {{u"OC"_qs, InverseTimeCurve(lstrText, lobjEntry, lrecSettings, lobjBuilder)},
                 {u"DT"_qs, std::move(larrDT)},
                 {u"INST"_qs, std::move(larrINST)}},
                Host().SeparateCurve());
            // The ground-fault mark is stored under its own "GF" part instead of being joined.
            // When the element is off, an empty array is passed.
            TRelayElementBuilder::StoreCurve(*lobjCurves, u"GF"_qs, lstrKey,
                                             GroundFaultMark(lrecSettings, lobjBuilder));
        }
    }
    FinishDraw(lrecContext, ablnUpdate);
}

QString TTSNComponentClassOCR_YD40K::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const QString lstrType = LocaleText(lobjData.ReadAsString(u"ModelType"_qs));
    // Each element adds either "OFF, " or its values, and each value part also ends in ", ". The
    // characteristic is shown even when OC is off.
    const QString lstrOff = u"OFF, "_qs;
    QString lstrTitle = (lstrType.isEmpty() ? lobjData.ReadAsString(u"ModelNo"_qs) : lstrType) + u" ["_qs +
                        Fmt(u"51OC:%s, "_qs, {p.ReadAsString(u"OCCharacteristics"_qs)});
    // "%%" produces a literal percent sign. For example, OCCurrent 100 and OCTime 2 give "100%, 2
    // times, ".
    lstrTitle +=
        p.ReadAsBoolean(u"OCOff"_qs)
            ? lstrOff
            : Fmt(u"%s%%, %s times, "_qs, {TitleNumber(p, u"OCCurrent"_qs), TitleNumber(p, u"OCTime"_qs)});
    lstrTitle += u"51DT:"_qs + (p.ReadAsBoolean(u"DTOff"_qs)
                                    ? lstrOff
                                    : Fmt(u"%s times, %ss, "_qs,
                                          {TitleNumber(p, u"DTCurrent"_qs), TitleNumber(p, u"DTTime"_qs)}));
    lstrTitle += u"50INST:"_qs + (p.ReadAsBoolean(u"INSTOff"_qs)
                                      ? lstrOff
                                      : Fmt(u"%s times, "_qs, {TitleNumber(p, u"INSTCurrent"_qs)}));
    lstrTitle += u"51G/67DG:"_qs +
                 (p.ReadAsBoolean(u"GOff"_qs)
                      ? lstrOff
                      : Fmt(u"%sA, %ss, "_qs, {TitleNumber(p, u"GCurrent"_qs), TitleNumber(p, u"GTime"_qs)}));
    return lstrTitle + u"]"_qs;
}

void TTSNComponentClassOCR_YD40K::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    const QString lstrOff = Bold(lobjLang.LabelText(u"Report.Label.Off"_qs));
    const QString lstrCurrent = u"Report.Label.Current"_qs;
    const QString lstrTime = u"Report.Label.Time"_qs;
    // "Current : <current>,  Time : <time>" of an element that is on.
    auto CurrentAndTime = [&](const QString& astrCurrent, const QString& astrTime) {
        return SettingText(lstrCurrent, astrCurrent) + u",  "_qs + SettingText(lstrTime, astrTime);
    };
    // The upper report line holds the CT tap, OC and INST; the lower line holds DT and ground
    // fault.
    QString lstrU = SettingText(u"Report.Label.CTPrimaryCurrent"_qs, p.ReadAsString(u"CTTap"_qs) + u"A"_qs) +
                    u"  [51OC]  "_qs;
    if (p.ReadAsBoolean(u"OCOff"_qs))
        lstrU += lstrOff;
    else
        lstrU +=
            Bold(lobjLang.LabelText(u"Report\\Label\\OperateCharacteristics\\"_qs +
                                        p.ReadAsString(u"OCCharacteristics"_qs),
                                    u"\\"_qs)) +
            u"  "_qs +
            CurrentAndTime(p.ReadAsString(u"OCCurrent"_qs) + u"%"_qs, u"x"_qs + p.ReadAsString(u"OCTime"_qs));
    // Only the INST current is printed, prefixed with "x" like the other multipliers. The INST
    // time is left out.
    lstrU +=
        u"  [50INST]  "_qs + (p.ReadAsBoolean(u"INSTOff"_qs)
                                  ? lstrOff
                                  : SettingText(lstrCurrent, u"x"_qs + p.ReadAsString(u"INSTCurrent"_qs)));
    QString lstrL = u"[51DT]  "_qs;
    lstrL += p.ReadAsBoolean(u"DTOff"_qs) ? lstrOff
                                          : CurrentAndTime(u"x"_qs + p.ReadAsString(u"DTCurrent"_qs),
                                                           p.ReadAsString(u"DTTime"_qs) + u"s"_qs);
    lstrL += u"  [67DG/51G]  "_qs;
    lstrL += p.ReadAsBoolean(u"GOff"_qs) ? lstrOff
                                         : CurrentAndTime(p.ReadAsString(u"GCurrent"_qs) + u"A"_qs,
                                                          p.ReadAsString(u"GTime"_qs) + u"s"_qs);
    PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
}

int TTSNComponentClassOCR_YD40K::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                    TPropertyEditMode aenmEditMode)
{
    // The form lives on the stack for the length of the dialog. Execute's result is returned
    // unchanged.
    TFormPropertyOCR_YD40K lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}
