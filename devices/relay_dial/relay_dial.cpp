/*
 * Implements three families of dial-set over-current relay components (WMT A/B, WMT C and R) on a
 * shared base class. The base builds each component's default Properties JSON from its family's
 * key list. Its Draw first makes the family's listed settings pass ReadPositiveSetting. Then, for
 * each of Min, Center and Max, it has the family build a time-delay and an instantaneous point
 * list and joins them into the Curves dictionary in Properties. Each family works out pick-up
 * currents from its dials, picks a catalogue Plot entry, moves the catalogue curve's currents to
 * the setting and shifts it to the voltage. Titles and report rows are built from the same
 * Properties keys, and ShowPropertyDialog runs the matching settings form on the stack.
 */
#include "devices/relay_dial/relay_dial.h"

#include "curves/chart_coordinates.h"
#include "devices/kits/relay_elements.h"
#include "devices/relay_dial/form_property_relay_dial.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

namespace {

// The keys every component's Properties start with, then the relay's settings, then its curve parts.
QString RelayDefaultProperty(const QString& astrSettingKeys)
{
    // astrSettingKeys is pasted between the "Visible" member and "Curves", so each key list must
    // end in ", " for the result to stay valid JSON; all three constants below do. Curves holds
    // one Min/Center/Max triple under each of "@", "TD" and "INST".
    return u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
           "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
           "\"CurveVisible\": {\"Min\": false, \"Center\": true, \"Max\": false}, \"Visible\": true, "_qs +
           astrSettingKeys +
           u"\"Curves\": {\"@\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
           "\"TD\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
           "\"INST\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}}"_qs;
}

// WMT A/B settings. There is only an INSTOff flag and no TDOff, so this family's time-delay
// element has no stored lock of its own.
const QString cstrWMTABKeys =
    u"\"TDCharacteristics\": \"\", \"PrimaryCurrent\": \"\", \"MultiplyingFactor\": \"\", "
    "\"InstantaneousTrip\": \"\", \"OperatingTime\": \"\", \"INSTOff\": false, "_qs;
// WMT C settings: dial texts for both elements, a TD minimum time, and one lock flag per element.
const QString cstrWMTCKeys =
    u"\"PrimaryCurrentDial\": \"\", \"TDCharacteristics\": \"\", \"TDCurrentDial\": \"\", "
    "\"TDOperatingCurrent\": \"\", \"TDTimeDial\": \"\", \"TDMinTime\": \"\", \"TDOff\": false, "
    "\"INSTCharacteristics\": \"\", \"INSTCurrentDial\": \"\", \"INSTOperatingCurrent\": \"\", \"INSTOff\": false, "_qs;
// R settings. The CT ratio's primary and secondary currents are stored as text next to the element
// values and feed the curve scaling below.
const QString cstrRKeys =
    u"\"TDCharacteristicsValue\": \"\", \"TDCurrentValue\": \"\", \"TDTimeValue\": \"\", "
    "\"TDMinimumOperatingTimeValue\": \"\", \"TDOff\": false, \"INSTCharacteristicsValue\": \"\", "
    "\"INSTCurrentValue\": \"\", \"INSTOff\": false, \"CTRatioPrimaryCurrentValue\": \"\", "
    "\"CTRatioSecondaryCurrentValue\": \"\", "_qs;

// Used for the computed pick-ups shown in titles; Print formats the same numbers with "%f"
// instead.
QString Shortest(double adblValue)
{
    return TKVLJSONHelper::NumberToText(adblValue);
}

// Fills the "%s", "%f" and "%.0f" placeholders of the format from the list, in order.
QString Fmt(const QString& astrFormat, const QVariantList& aarrArguments)
{
    return TKVLStringHelper::Format(astrFormat, aarrArguments);
}

// Wraps the text in both the B and U tags. It is used for characteristic names and the Off or
// Locked labels in report rows.
QString Bold(const QString& astrText)
{
    return TKVLStringHelper::QuoteHtmlTag(astrText, u"B,U"_qs);
}

// A minimum operating time counts as set when it is a positive number (the dialog stores "-" or
// nothing when the model offers none).
bool MinimumTimeSet(const QString& astrText)
{
    // Examples: "-" and "" fail the parse and give false, "0" parses but is not positive, " 0.05 "
    // gives true.
    bool lblnOk = false;
    const double ldblValue = astrText.trimmed().toDouble(&lblnOk);
    return lblnOk && ldblValue > 0;
}

// Steps from a Plot entry to its Curves dictionary and then to one element ("TD" or "INST"). A
// missing level gives nullptr, which is passed on to FindRelayCurve unchanged.
const TKVLDataObjectDictionary* ElementOf(const TKVLDataObjectDictionary& aobjEntry,
                                          const QString& astrElement)
{
    const TKVLDataObjectDictionary* lobjCurves = aobjEntry.GetDictionary(u"Curves"_qs);
    return lobjCurves ? lobjCurves->GetDictionary(astrElement) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TTSNComponentClassOCR_Dial

TTSNComponentClassOCR_Dial::TTSNComponentClassOCR_Dial(ITSNComponentHost& aobjHost,
                                                       const TTSNComponentInfo& aobjInfo,
                                                       const QString& astrSettingKeys)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    // Every component of the class starts from this JSON, so the key list decides which settings a
    // new component carries.
    mstrDefaultProperty = RelayDefaultProperty(astrSettingKeys);
}

// The component is ignored. Only the centre curve is reported as present, which matches the
// CurveVisible default, although Draw still builds all three keys.
void TTSNComponentClassOCR_Dial::CurveExists(const TKVLDataObjectDictionary&, bool& ablnMin, bool& ablnCenter,
                                             bool& ablnMax) const
{
    ablnMin = false;
    ablnCenter = true;
    ablnMax = false;
}

const TKVLDataObjectDictionary&
TTSNComponentClassOCR_Dial::SelectPlotEntry(const TKVLDataObjectDictionary& aobjData, const QString& astrKey,
                                            double adblValue)
{
    // Only a missing Plot, an empty Plot or a first element that is not a dictionary throws. That
    // guarantees the fallback return at the end always has an entry to dereference.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0 || lobjPlot->GetValue(0)->AsDictionary() == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has no curves (Plot)."_qs);
    // The first entry whose value under astrKey parses to exactly adblValue wins. For example,
    // with entries "4" and "5" and a pick-up of 5.0 the second is used; 4.5 matches neither and
    // falls back to the first. The caller then scales from that entry's own current to the
    // pick-up.
    for (int i = 0; i < lobjPlot->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(i)->AsDictionary();
        // Entries that are not dictionaries are skipped, not treated as errors.
        if (lobjEntry == nullptr)
            continue;
        const QString lstrValue = lobjEntry->ReadAsString(astrKey);
        // The blank check keeps an entry without the key from being compared at all, so a zero
        // pick-up cannot match it. Equality is exact, so the catalogue text must parse to the very
        // same double.
        if (!lstrValue.trimmed().isEmpty() && StrToFloat(lstrValue) == adblValue)
            return *lobjEntry;
    }
    return *lobjPlot->GetValue(0)->AsDictionary();
}

QString TTSNComponentClassOCR_Dial::Setting(const TKVLDataObjectDictionary& aobjProperties,
                                            const QString& astrKey)
{
    return aobjProperties.ReadAsString(astrKey);
}

double TTSNComponentClassOCR_Dial::Number(const TKVLDataObjectDictionary& aobjProperties,
                                          const QString& astrKey)
{
    // An unset dial (a component not yet through its dialog) counts as nothing; any other text must
    // be a number.
    const QString lstrText = aobjProperties.ReadAsString(astrKey);
    // IsSpecialSettingText is checked before parsing, so a dial holding special text (such as a
    // lock word) also counts as 0.0. Pick-up products then come out as zero instead of reaching
    // ReadSettingNumber.
    return lstrText.trimmed().isEmpty() || IsSpecialSettingText(lstrText) ? 0.0
                                                                          : ReadSettingNumber(aobjProperties, astrKey);
}

QString TTSNComponentClassOCR_Dial::ModelName(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Shows the localised ModelType, or the raw ModelNo when that text is empty.
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const QString lstrType = LocaleText(lobjData.ReadAsString(u"ModelType"_qs));
    return lstrType.isEmpty() ? lobjData.ReadAsString(u"ModelNo"_qs) : lstrType;
}

void TTSNComponentClassOCR_Dial::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // PrepareDraw supplies the catalogue Data, the writable Properties and the voltage. FinishDraw
    // runs at the end whether or not any curves were built.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    const TKVLDataObjectDictionary& lobjData = *lrecContext.mobjData;
    TKVLDataObjectDictionary& lobjProperties = *lrecContext.mobjProperties;
    // Without a Curves dictionary in Properties nothing is checked or built; only FinishDraw runs.
    if (TKVLDataObjectDictionary* lobjCurves = lobjProperties.GetDictionary(u"Curves"_qs)) {
        // A true lock flag means the element is switched off, so each flag is negated into "draw
        // this element".
        const bool lblnTD = !lobjProperties.ReadAsBoolean(u"TDOff"_qs);
        const bool lblnINST = !lobjProperties.ReadAsBoolean(u"INSTOff"_qs);
        // An empty or "OFF" dial would otherwise find no curve, or the catalogue's pick-up, and draw
        // something the engineer did not set. The settings of an element switched off are not read.
        for (const QString& lstrKey : DrawnSettings(lblnTD, lblnINST))
            ReadPositiveSetting(lobjProperties, lstrKey);
        // One builder, made from the host's coordinates, the catalogue data and the voltage,
        // serves all three keys and both elements.
        const TRelayElementBuilder lobjBuilder(Host().Coordinates(), lobjData, lrecContext.mrecVoltage);
        // All three of Min, Center and Max are built, whatever CurveExists reports.
        for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs}) {
            // A switched-off element passes an empty array to Join, so only the other element's
            // points are joined for that key.
            TPointFArray larrTD =
                lblnTD ? TimeDelayCurve(lobjData, lobjProperties, lobjBuilder, lstrKey) : TPointFArray();
            TPointFArray larrINST = lblnINST
                                        ? InstantaneousCurve(lobjData, lobjProperties, lobjBuilder, lstrKey)
                                        : TPointFArray();
            // The arrays are moved into Join. The host's SeparateCurve setting is passed on with
            // each join.
            lobjBuilder.Join(*lobjCurves, lstrKey, std::move(larrTD), std::move(larrINST),
                             Host().SeparateCurve());
        }
    }
    FinishDraw(lrecContext, ablnUpdate);
}

// ---------------------------------------------------------------------------------------------------
// TTSNComponentClassOCR_WMT_A_B

TTSNComponentClassOCR_WMT_A_B::TTSNComponentClassOCR_WMT_A_B(ITSNComponentHost& aobjHost,
                                                             const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassOCR_Dial(aobjHost, aobjInfo, cstrWMTABKeys)
{
}

// Both dials are always checked because the time-delay and instantaneous pick-ups are both built
// on their product. The element-specific dial is checked only while its element is drawn.
QStringList TTSNComponentClassOCR_WMT_A_B::DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const
{
    QStringList larrKeys{u"PrimaryCurrent"_qs, u"MultiplyingFactor"_qs};
    if (ablnTimeDelay)
        larrKeys << u"OperatingTime"_qs;
    if (ablnInstantaneous)
        larrKeys << u"InstantaneousTrip"_qs;
    return larrKeys;
}

double TTSNComponentClassOCR_WMT_A_B::TimeDelayPickup(const TKVLDataObjectDictionary& aobjProperties)
{
    // For example, PrimaryCurrent "5" and MultiplyingFactor "1.2" give 6 A. A blank dial turns the
    // whole pick-up into 0.
    return Number(aobjProperties, u"PrimaryCurrent"_qs) * Number(aobjProperties, u"MultiplyingFactor"_qs);
}

double TTSNComponentClassOCR_WMT_A_B::InstantaneousPickup(const TKVLDataObjectDictionary& aobjProperties)
{
    // The trip dial multiplies the time-delay pick-up: 6 A with InstantaneousTrip "10" gives 60 A.
    return TimeDelayPickup(aobjProperties) * Number(aobjProperties, u"InstantaneousTrip"_qs);
}

QString TTSNComponentClassOCR_WMT_A_B::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    const QString lstrName = ModelName(aobjComponent);
    const QString lstrTD = Shortest(TimeDelayPickup(lobjProperties));
    const QString lstrTime = Setting(lobjProperties, u"OperatingTime"_qs);
    // Reads as "<model> [<TD pick-up>A, TD:T=<OperatingTime>, INST:<INST pick-up>A]". When INSTOff
    // is set, the INST pick-up is replaced by the word LOCK and is not computed.
    if (lobjProperties.ReadAsBoolean(u"INSTOff"_qs))
        return Fmt(u"%s [%sA, TD:T=%s, INST:LOCK]"_qs, {lstrName, lstrTD, lstrTime});
    return Fmt(u"%s [%sA, TD:T=%s, INST:%sA]"_qs,
               {lstrName, lstrTD, lstrTime, Shortest(InstantaneousPickup(lobjProperties))});
}

void TTSNComponentClassOCR_WMT_A_B::Print(const TKVLDataObjectDictionary& aobjComponent,
                                          TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    // The upper row gives the rated operating current, with the primary-current and
    // multiplying-factor dials that make it up in brackets.
    const QString lstrU = SettingText(u"Report.Label.RatedOperatingCurrent"_qs,
                                      Fmt(u"%fA"_qs, {TimeDelayPickup(lobjProperties)})) +
                          u" ("_qs +
                          SettingText(u"Report.Label.PrimaryCurrentSettingDial"_qs,
                                      Setting(lobjProperties, u"PrimaryCurrent"_qs) + u"A"_qs) +
                          u",  "_qs +
                          SettingText(u"Report.Label.MultiplyingFactorDial"_qs,
                                      u"x"_qs + Setting(lobjProperties, u"MultiplyingFactor"_qs)) +
                          u")"_qs;
    // The lower row gives the TD characteristic, quoted and bold, and the operating time dial as a
    // multiplier. The INST part is appended after it.
    QString lstrL = u"[TD]  "_qs +
                    Bold(u"\""_qs + Setting(lobjProperties, u"TDCharacteristics"_qs) + u"\""_qs) + u"  "_qs +
                    SettingText(u"Report.Label.OperatingTimeSettingDial"_qs,
                                u"x"_qs + Setting(lobjProperties, u"OperatingTime"_qs)) +
                    u"  [INST]  "_qs;
    // A locked INST element prints only the localised Locked label; otherwise it prints the
    // tripping current and its dial.
    if (lobjProperties.ReadAsBoolean(u"INSTOff"_qs))
        lstrL += Bold(Host().MultiLang().LabelText(u"Report.Label.Locked"_qs));
    else
        lstrL += SettingText(u"Report.Label.TrippingCurrent"_qs,
                             Fmt(u"%fA"_qs, {InstantaneousPickup(lobjProperties)})) +
                 u" ("_qs +
                 SettingText(u"Report.Label.SettingDial"_qs,
                             u"x"_qs + Setting(lobjProperties, u"InstantaneousTrip"_qs)) +
                 u")"_qs;
    // PrintCommon receives the upper row first and the lower row second.
    PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
}

TPointFArray TTSNComponentClassOCR_WMT_A_B::TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                                           const TKVLDataObjectDictionary& aobjProperties,
                                                           const TRelayElementBuilder& aobjBuilder,
                                                           const QString& astrKey) const
{
    const double ldblPickup = TimeDelayPickup(aobjProperties);
    // The Plot entry is chosen by its OperatingCurrent against the computed pick-up. When one
    // matches exactly, the scaling below goes from a value to itself.
    const TKVLDataObjectDictionary& lobjEntry = SelectPlotEntry(aobjData, u"OperatingCurrent"_qs, ldblPickup);
    QString lstrDial = Setting(aobjProperties, u"OperatingTime"_qs);
    // Within the entry's TD element, the curve is found by characteristic, by Min/Center/Max key
    // and by the operating time dial text.
    TPointFArray larrCurve = aobjBuilder.Prepare(FindRelayCurve(
        ElementOf(lobjEntry, u"TD"_qs), Setting(aobjProperties, u"TDCharacteristics"_qs), astrKey, lstrDial));
    // Currents are taken from the entry's own operating current to the set pick-up, which keeps
    // the fallback entry usable when no entry matched.
    aobjBuilder.ScaleCurrent(larrCurve, StrToFloat(lobjEntry.ReadAsString(u"OperatingCurrent"_qs)),
                             ldblPickup);
    aobjBuilder.ShiftToVoltage(larrCurve);
    return larrCurve;
}

TPointFArray TTSNComponentClassOCR_WMT_A_B::InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                                               const TKVLDataObjectDictionary& aobjProperties,
                                                               const TRelayElementBuilder& aobjBuilder,
                                                               const QString& astrKey) const
{
    // The entry and the scaling both use the time-delay pick-up, not the instantaneous one. The
    // trip dial only selects the curve inside the INST element.
    const double ldblPickup = TimeDelayPickup(aobjProperties);
    const TKVLDataObjectDictionary& lobjEntry = SelectPlotEntry(aobjData, u"OperatingCurrent"_qs, ldblPickup);
    QString lstrDial = Setting(aobjProperties, u"InstantaneousTrip"_qs);
    TPointFArray larrCurve =
        aobjBuilder.Prepare(FindRelayCurve(ElementOf(lobjEntry, u"INST"_qs), QString(), astrKey, lstrDial));
    aobjBuilder.ScaleCurrent(larrCurve, StrToFloat(lobjEntry.ReadAsString(u"OperatingCurrent"_qs)),
                             ldblPickup);
    aobjBuilder.ShiftToVoltage(larrCurve);
    return larrCurve;
}

int TTSNComponentClassOCR_WMT_A_B::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                      TPropertyEditMode aenmEditMode)
{
    // The form lives on the stack for the length of the modal run, and Execute's result is
    // returned unchanged.
    TFormPropertyOCR_WMT_A_B lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

// ---------------------------------------------------------------------------------------------------
// TTSNComponentClassOCR_WMT_C

TTSNComponentClassOCR_WMT_C::TTSNComponentClassOCR_WMT_C(ITSNComponentHost& aobjHost,
                                                         const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassOCR_Dial(aobjHost, aobjInfo, cstrWMTCKeys)
{
}

// Primary and TD current dials are always checked because both pick-ups are built on their
// product.
QStringList TTSNComponentClassOCR_WMT_C::DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const
{
    QStringList larrKeys{u"PrimaryCurrentDial"_qs, u"TDCurrentDial"_qs};
    if (ablnTimeDelay)
        larrKeys << u"TDTimeDial"_qs;
    if (ablnInstantaneous)
        larrKeys << u"INSTCurrentDial"_qs;
    return larrKeys;
}

double TTSNComponentClassOCR_WMT_C::TimeDelayPickup(const TKVLDataObjectDictionary& aobjProperties)
{
    // For example, PrimaryCurrentDial "4" and TDCurrentDial "1.5" give 6 A.
    return Number(aobjProperties, u"PrimaryCurrentDial"_qs) * Number(aobjProperties, u"TDCurrentDial"_qs);
}

double TTSNComponentClassOCR_WMT_C::InstantaneousPickup(const TKVLDataObjectDictionary& aobjProperties)
{
    // With INSTCurrentDial "8", 6 A gives 48 A.
    return TimeDelayPickup(aobjProperties) * Number(aobjProperties, u"INSTCurrentDial"_qs);
}

QString TTSNComponentClassOCR_WMT_C::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // The characteristic is shown even when the element is off. The title prints the raw dial
    // texts rather than computed currents, e.g. "1.5(xA), 2(xT)", and adds ", Min=<time>s" only
    // when MinimumTimeSet accepts the stored text.
    QString lstrTD = Fmt(u"TD:%s, "_qs, {Setting(p, u"TDCharacteristics"_qs)});
    if (p.ReadAsBoolean(u"TDOff"_qs))
        lstrTD += u"OFF"_qs;
    else if (MinimumTimeSet(Setting(p, u"TDMinTime"_qs)))
        lstrTD +=
            Fmt(u"%s(xA), %s(xT), Min=%ss"_qs,
                {Setting(p, u"TDCurrentDial"_qs), Setting(p, u"TDTimeDial"_qs), Setting(p, u"TDMinTime"_qs)});
    else
        lstrTD += Fmt(u"%s(xA), %s(xT)"_qs, {Setting(p, u"TDCurrentDial"_qs), Setting(p, u"TDTimeDial"_qs)});
    // The INST part reads "INST:<characteristic> Phase, " followed by OFF or the current dial as
    // "<dial>(xA)".
    QString lstrINST = Fmt(u"INST:%s Phase, "_qs, {Setting(p, u"INSTCharacteristics"_qs)});
    lstrINST +=
        p.ReadAsBoolean(u"INSTOff"_qs) ? u"OFF"_qs : Fmt(u"%s(xA)"_qs, {Setting(p, u"INSTCurrentDial"_qs)});
    // The primary dial comes first, with an A suffix, ahead of the two element parts.
    return Fmt(u"%s [%sA, %s, %s]"_qs,
               {ModelName(aobjComponent), Setting(p, u"PrimaryCurrentDial"_qs), lstrTD, lstrINST});
}

void TTSNComponentClassOCR_WMT_C::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    QString lstrTD;
    // An off TD element prints only the bold Off label.
    if (p.ReadAsBoolean(u"TDOff"_qs)) {
        lstrTD = Bold(lobjLang.LabelText(u"Report.Label.Off"_qs));
    } else {
        // The label key is a backslash path ending in the stored characteristic, looked up with
        // "\\" as its delimiter.
        lstrTD =
            Bold(lobjLang.LabelText(u"Report\\Label\\OperateCharacteristics\\"_qs +
                                        Setting(p, u"TDCharacteristics"_qs),
                                    u"\\"_qs)) +
            u"  "_qs +
            SettingText(u"Report.Label.CurrentSettingDial"_qs, u"x"_qs + Setting(p, u"TDCurrentDial"_qs)) +
            u",  "_qs +
            SettingText(u"Report.Label.TimeSettingDial"_qs, u"x"_qs + Setting(p, u"TDTimeDial"_qs));
        // The minimum time is appended only when MinimumTimeSet accepts it, so a stored "-" prints
        // nothing.
        if (MinimumTimeSet(Setting(p, u"TDMinTime"_qs)))
            lstrTD += u",  "_qs + SettingText(u"Report.Label.MinimumOperatingTime"_qs,
                                              Setting(p, u"TDMinTime"_qs) + u"s"_qs);
    }
    QString lstrINST;
    // The INST label path starts at "INSTCharacteristics" rather than under Report.Label, and uses
    // the same backslash delimiter.
    if (p.ReadAsBoolean(u"INSTOff"_qs))
        lstrINST = Bold(lobjLang.LabelText(u"Report.Label.Off"_qs));
    else
        lstrINST =
            Bold(lobjLang.LabelText(u"INSTCharacteristics\\"_qs + Setting(p, u"INSTCharacteristics"_qs),
                                    u"\\"_qs)) +
            u"  "_qs +
            SettingText(u"Report.Label.CurrentSettingDial"_qs, u"x"_qs + Setting(p, u"INSTCurrentDial"_qs));
    // The upper row joins the primary dial with the INST element; the TD element goes alone on the
    // lower row.
    const QString lstrU = SettingText(u"Report.Label.PrimaryCurrentSettingDial"_qs,
                                      Setting(p, u"PrimaryCurrentDial"_qs) + u"A"_qs) +
                          u"  [INST]  "_qs + lstrINST;
    PrintCommon(aobjComponent, aobjRow, lstrU, u"[TD]  "_qs + lstrTD);
}

TPointFArray TTSNComponentClassOCR_WMT_C::TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                                         const TKVLDataObjectDictionary& aobjProperties,
                                                         const TRelayElementBuilder& aobjBuilder,
                                                         const QString& astrKey) const
{
    const double ldblPickup = TimeDelayPickup(aobjProperties);
    // The entry is picked by its TDCurrentValue against the pick-up, then the curve is scaled from
    // that catalogue value to the pick-up.
    const TKVLDataObjectDictionary& lobjEntry = SelectPlotEntry(aobjData, u"TDCurrentValue"_qs, ldblPickup);
    const QString lstrCharacteristic = Setting(aobjProperties, u"TDCharacteristics"_qs);
    QString lstrDial = Setting(aobjProperties, u"TDTimeDial"_qs);
    TPointFArray larrCurve = aobjBuilder.Prepare(
        FindRelayCurve(ElementOf(lobjEntry, u"TD"_qs), lstrCharacteristic, astrKey, lstrDial));
    aobjBuilder.ScaleCurrent(larrCurve, StrToFloat(lobjEntry.ReadAsString(u"TDCurrentValue"_qs)), ldblPickup);
    aobjBuilder.ShiftToVoltage(larrCurve);
    const double ldblMinTime = ReadOptionalSetting(aobjProperties, u"TDMinTime"_qs);
    // The curve is cut only for a characteristic other than "DT" and only for a positive minimum
    // time.
    if (lstrCharacteristic != u"DT" && ldblMinTime > 0)
        aobjBuilder.CutAtMinimumTime(larrCurve, ldblMinTime);
    return larrCurve;
}

TPointFArray TTSNComponentClassOCR_WMT_C::InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                                             const TKVLDataObjectDictionary& aobjProperties,
                                                             const TRelayElementBuilder& aobjBuilder,
                                                             const QString& astrKey) const
{
    const TKVLDataObjectDictionary& lobjEntry =
        SelectPlotEntry(aobjData, u"TDCurrentValue"_qs, TimeDelayPickup(aobjProperties));
    // The instantaneous curve is looked up by its pick-up as a whole-number text. For example, 6 A
    // × "8.07" gives 48.42 A, which becomes the dial "48".
    const double ldblPickup = InstantaneousPickup(aobjProperties);
    QString lstrDial = Fmt(u"%.0f"_qs, {ldblPickup});
    TPointFArray larrCurve = aobjBuilder.Prepare(
        FindRelayCurve(ElementOf(lobjEntry, u"INST"_qs), Setting(aobjProperties, u"INSTCharacteristics"_qs),
                       astrKey, lstrDial, true));
    // The curve is scaled from the rounded lookup value to the exact pick-up (48 → 48.42). An
    // empty curve skips the scaling but is still passed to ShiftToVoltage.
    if (!larrCurve.isEmpty())
        aobjBuilder.ScaleCurrent(larrCurve, StrToFloat(lstrDial), ldblPickup);
    aobjBuilder.ShiftToVoltage(larrCurve);
    return larrCurve;
}

int TTSNComponentClassOCR_WMT_C::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                    TPropertyEditMode aenmEditMode)
{
    // Runs this family's settings form modally on the stack and returns Execute's result
    // unchanged.
    TFormPropertyOCR_WMT_C lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

// ---------------------------------------------------------------------------------------------------
// TTSNComponentClassOCR_R

TTSNComponentClassOCR_R::TTSNComponentClassOCR_R(ITSNComponentHost& aobjHost,
                                                 const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassOCR_Dial(aobjHost, aobjInfo, cstrRKeys)
{
}

QStringList TTSNComponentClassOCR_R::DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const
{
    // Both CT currents are always checked because both elements' scaling divides or multiplies by
    // them.
    QStringList larrKeys{u"CTRatioPrimaryCurrentValue"_qs, u"CTRatioSecondaryCurrentValue"_qs};
    if (ablnTimeDelay)
        larrKeys << u"TDCurrentValue"_qs << u"TDTimeValue"_qs;
    if (ablnInstantaneous)
        larrKeys << u"INSTCurrentValue"_qs;
    return larrKeys;
}

QString TTSNComponentClassOCR_R::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // This family prints LOCK rather than OFF and has no leading primary-current part. The TD part
    // reads like "TD:<char>, 4A, T=0.5", with ", Min=<time>s" added only for a valid minimum time.
    QString lstrTD = Fmt(u"TD:%s, "_qs, {Setting(p, u"TDCharacteristicsValue"_qs)});
    if (p.ReadAsBoolean(u"TDOff"_qs))
        lstrTD += u"LOCK"_qs;
    else if (MinimumTimeSet(Setting(p, u"TDMinimumOperatingTimeValue"_qs)))
        lstrTD +=
            Fmt(u"%sA, T=%s, Min=%ss"_qs, {Setting(p, u"TDCurrentValue"_qs), Setting(p, u"TDTimeValue"_qs),
                                           Setting(p, u"TDMinimumOperatingTimeValue"_qs)});
    else
        lstrTD += Fmt(u"%sA, T=%s"_qs, {Setting(p, u"TDCurrentValue"_qs), Setting(p, u"TDTimeValue"_qs)});
    QString lstrINST = Fmt(u"INST:%s Phase, "_qs, {Setting(p, u"INSTCharacteristicsValue"_qs)});
    // The INST part is either LOCK or "<INSTCurrentValue>A".
    lstrINST +=
        p.ReadAsBoolean(u"INSTOff"_qs) ? u"LOCK"_qs : Fmt(u"%sA"_qs, {Setting(p, u"INSTCurrentValue"_qs)});
    return Fmt(u"%s [%s, %s]"_qs, {ModelName(aobjComponent), lstrTD, lstrINST});
}

void TTSNComponentClassOCR_R::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    // One localised Locked label serves both elements.
    const QString lstrLocked = Bold(lobjLang.LabelText(u"Report.Label.Locked"_qs));
    QString lstrTD;
    if (p.ReadAsBoolean(u"TDOff"_qs)) {
        lstrTD = u"[TD]  "_qs + lstrLocked;
    } else {
        // The TD label uses the backslash-path key; the current and time values get A and T
        // suffixes.
        lstrTD = u"[TD]  "_qs +
                 Bold(lobjLang.LabelText(u"Report\\Label\\OperateCharacteristics\\"_qs +
                                             Setting(p, u"TDCharacteristicsValue"_qs),
                                         u"\\"_qs)) +
                 u"  "_qs +
                 SettingText(u"Report.Label.Current"_qs, Setting(p, u"TDCurrentValue"_qs) + u"A"_qs) +
                 u",  "_qs + SettingText(u"Report.Label.Time"_qs, Setting(p, u"TDTimeValue"_qs) + u"T"_qs);
        if (MinimumTimeSet(Setting(p, u"TDMinimumOperatingTimeValue"_qs)))
            lstrTD += u",  "_qs + SettingText(u"Report.Label.MinimumOperatingTime"_qs,
                                              Setting(p, u"TDMinimumOperatingTimeValue"_qs) + u"s"_qs);
        // Three trailing spaces follow only when the element is on; a locked TD row ends straight
        // after the label.
        lstrTD += u"   "_qs;
    }
    QString lstrINST;
    if (p.ReadAsBoolean(u"INSTOff"_qs))
        lstrINST = u"[INST]  "_qs + lstrLocked;
    else
        lstrINST =
            u"[INST]  "_qs +
            Bold(
                lobjLang.LabelText(u"INSTCharacteristics."_qs + Setting(p, u"INSTCharacteristicsValue"_qs))) +
            u"  "_qs + SettingText(u"Report.Label.Current"_qs, Setting(p, u"INSTCurrentValue"_qs) + u"A"_qs);
    // The upper row carries the CT primary current and the INST element; the TD element is the
    // lower row.
    const QString lstrU = SettingText(u"Report.Label.CTPrimaryCurrent"_qs,
                                      Setting(p, u"CTRatioPrimaryCurrentValue"_qs) + u"A"_qs) +
                          u"  "_qs + lstrINST;
    PrintCommon(aobjComponent, aobjRow, lstrU, lstrTD);
}

TPointFArray TTSNComponentClassOCR_R::TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                                     const TKVLDataObjectDictionary& aobjProperties,
                                                     const TRelayElementBuilder& aobjBuilder,
                                                     const QString& astrKey) const
{
    // No dial value picks the entry here; the empty key with 0.0 is used, and the curve is brought
    // to the setting entirely by the three ScaleCurrent calls below.
    const TKVLDataObjectDictionary& lobjEntry = SelectPlotEntry(aobjData, QString(), 0.0);
    const QString lstrCharacteristic = Setting(aobjProperties, u"TDCharacteristicsValue"_qs);
    QString lstrDial = Setting(aobjProperties, u"TDTimeValue"_qs);
    TPointFArray larrCurve = aobjBuilder.Prepare(
        FindRelayCurve(ElementOf(lobjEntry, u"TD"_qs), lstrCharacteristic, astrKey, lstrDial));
    // The first two steps pass the catalogue value first and the setting second: first for the CT
    // primary current, then for the tap (TDSettingValue to TDCurrentValue). The secondary step
    // below swaps that order.
    aobjBuilder.ScaleCurrent(larrCurve, StrToFloat(lobjEntry.ReadAsString(u"CTRatioPrimaryCurrentValue"_qs)),
                             Number(aobjProperties, u"CTRatioPrimaryCurrentValue"_qs));
    aobjBuilder.ScaleCurrent(larrCurve, StrToFloat(lobjEntry.ReadAsString(u"TDSettingValue"_qs)),
                             Number(aobjProperties, u"TDCurrentValue"_qs));
    // The tap is a secondary current: a CT with another secondary rating moves the pick-up on the
    // primary side too (the same ratio the instantaneous element is scaled by).
    aobjBuilder.ScaleCurrent(larrCurve, Number(aobjProperties, u"CTRatioSecondaryCurrentValue"_qs),
                             StrToFloat(lobjEntry.ReadAsString(u"CTRatioSecondaryCurrentValue"_qs)));
    aobjBuilder.ShiftToVoltage(larrCurve);
    // As in WMT C, the curve is cut only for a characteristic other than "DT" and a positive
    // minimum time.
    const double ldblMinTime = ReadOptionalSetting(aobjProperties, u"TDMinimumOperatingTimeValue"_qs);
    if (lstrCharacteristic != u"DT" && ldblMinTime > 0)
        aobjBuilder.CutAtMinimumTime(larrCurve, ldblMinTime);
    return larrCurve;
}

TPointFArray TTSNComponentClassOCR_R::InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                                         const TKVLDataObjectDictionary& aobjProperties,
                                                         const TRelayElementBuilder& aobjBuilder,
                                                         const QString& astrKey) const
{
    const TKVLDataObjectDictionary& lobjEntry = SelectPlotEntry(aobjData, QString(), 0.0);
    // The stored current value selects the INST curve by text, and the same value is parsed again
    // below for the scaling.
    QString lstrDial = Setting(aobjProperties, u"INSTCurrentValue"_qs);
    TPointFArray larrCurve = aobjBuilder.Prepare(
        FindRelayCurve(ElementOf(lobjEntry, u"INST"_qs),
                       Setting(aobjProperties, u"INSTCharacteristicsValue"_qs), astrKey, lstrDial, true));
    // An empty curve returns before the voltage shift, unlike the WMT C instantaneous element.
    if (larrCurve.isEmpty())
        return larrCurve;
    // The catalogue's primary-side current is its CT ratio times the dial: 100/5 × 10 gives 200.
    const double ldblFrom = StrToFloat(lobjEntry.ReadAsString(u"CTRatioPrimaryCurrentValue"_qs)) /
                            StrToFloat(lobjEntry.ReadAsString(u"CTRatioSecondaryCurrentValue"_qs)) *
                            StrToFloat(lstrDial);
    const double ldblSecondary = Number(aobjProperties, u"CTRatioSecondaryCurrentValue"_qs);
    // The setting's primary-side current is computed the same way: 200/5 × 10 gives 400, so the
    // curve moves from 200 to 400. A zero or unset secondary gives 0.0 instead of dividing by
    // zero.
    const double ldblTo = ldblSecondary > 0
                              ? Number(aobjProperties, u"CTRatioPrimaryCurrentValue"_qs) / ldblSecondary *
                                    Number(aobjProperties, u"INSTCurrentValue"_qs)
                              : 0.0;
    aobjBuilder.ScaleCurrent(larrCurve, ldblFrom, ldblTo);
    aobjBuilder.ShiftToVoltage(larrCurve);
    return larrCurve;
}

int TTSNComponentClassOCR_R::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                TPropertyEditMode aenmEditMode)
{
    // Runs this family's settings form modally on the stack and returns Execute's result
    // unchanged.
    TFormPropertyOCR_R lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}
