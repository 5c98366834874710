/*
 * Builds the time-current curves, titles, report rows and property dialogs of the fuse, overload
 * relay, manual motor starter and contactor-type motor controller families. Each family's
 * constructor gives the shared base a default Properties text built by PropertyTemplate. Draw runs
 * PrepareDraw, then the family's DrawCurves, then FinishDraw. DrawCurves picks a catalogue Plot
 * entry with SelectPlotEntry, scales that entry's curve texts from the entry's value to the stored
 * setting, and writes them back as point texts under Properties › Curves. ComponentTitle and Print
 * read the settings through Setting, and ShowPropertyDialog runs the family's form.
 */
#include "devices/fuse_starter/fuse_starter.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "devices/fuse_starter/form_property_fuse_starter.h"
#include "devices/kits/relay_elements.h"
#include "foundation/data_object.h"
#include "foundation/string_helper.h"
#include "foundation/text_formats.h"

namespace {

// The common keys every new component's Properties start with.
const QString cstrCommonProperty =
    u"\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
    "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
    "\"CurveVisible\": {\"Min\": true, \"Center\": true, \"Max\": true}, \"Visible\": true, "_qs;
// Every curve part of the template maps to these three empty keys. DrawCatalogueKeys walks the
// keys of part "@", so these keys decide which catalogue curves get looked up and filled.
const QString cstrCurveKeys = u"{\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}"_qs;

// Gives a JSON text made of the common keys, then the family's settings, then "Curves" with one
// entry per part. For example, settings "\"RatedCurrent\": \"\"" with the default parts gives {…,
// "RatedCurrent": "", "Curves": {"@": {"Min": "", "Center": "", "Max": ""}}}.
QString PropertyTemplate(const QString& astrSettings, const QStringList& aarrParts = {u"@"_qs})
{
    QStringList larrParts;
    for (const QString& lstrPart : aarrParts)
        larrParts << u"\""_qs + lstrPart + u"\": "_qs + cstrCurveKeys;
    // The common text already ends with ", ", so astrSettings follows it directly and must not be
    // empty for the result to stay well-formed.
    return u"{"_qs + cstrCommonProperty + astrSettings + u", \"Curves\": {"_qs + larrParts.join(u", "_qs) +
           u"}}"_qs;
}

// A number of a catalogue entry; a missing or malformed one names itself.
double EntryNumber(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    // The key is read as text first, and only the conversion to a number is guarded.
    const QString lstrText = ReadComponentText(aobjEntry, astrKey, TTSNComponentEntryError::tsnEntryData);
    try {
        return StrToFloat(lstrText);
    } catch (const TKVLError&) {
        // If StrToFloat rejects the text, the error is rethrown as an entry-data error that
        // carries the key and the stored value's text. When the key has no value, the text is
        // empty.
        const TKVLDataObjectItem* lobjValue = aobjEntry.GetValue(astrKey);
        throw TTSNComponentEntryError(TTSNComponentEntryError::tsnEntryData, astrKey,
                                      lobjValue ? TTSNComponentEntryError::ValueTextOf(*lobjValue) : QString());
    }
}

// Curves › <path> of a catalogue entry, or null where the entry has no such dictionary.
const TKVLDataObjectDictionary* EntryCurves(const TKVLDataObjectDictionary& aobjEntry,
                                            const QStringList& aarrPath)
{
    // Descends one dictionary level per path key, starting at the entry's Curves. A missing level
    // at any step gives null instead of an error. For example, {"TD", "Hot"} on an entry whose
    // Curves has no "TD" returns null.
    const TKVLDataObjectDictionary* lobjLevel = aobjEntry.GetDictionary(u"Curves"_qs);
    for (const QString& lstrKey : aarrPath) {
        if (lobjLevel == nullptr)
            return nullptr;
        lobjLevel = lobjLevel->GetDictionary(lstrKey);
    }
    return lobjLevel;
}

// The catalogue text of one curve key; empty when absent or not a text.
QString CurveText(const TKVLDataObjectDictionary* aobjSource, const QString& astrKey)
{
    // A null source, a missing key and a value that is not a string (a number, say) all give the
    // same empty text.
    const TKVLDataObjectItem* lobjValue = aobjSource ? aobjSource->GetValue(astrKey) : nullptr;
    return lobjValue != nullptr && lobjValue->IsString() ? lobjValue->AsString() : QString();
}

// The form is built on the stack, so it lives only for this call, and Execute's result is passed
// straight back as the dialog result.
template <class TForm>
int RunDialog(TTSNComponentClass& aobjClass, TKVLDataObjectDictionary& aobjComponent,
              TPropertyEditMode aenmEditMode)
{
    TForm lobjForm(aobjClass, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

// Plain concatenation with no space, so "63" and "A" give "63A" in the report rows.
QString WithUnit(const QString& astrValue, const QString& astrUnit)
{
    return astrValue + astrUnit;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Shared

TTSNComponentClassFuseStarter::TTSNComponentClassFuseStarter(ITSNComponentHost& aobjHost,
                                                             const TTSNComponentInfo& aobjInfo,
                                                             const QString& astrDefaultProperty)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    // The template text built by each family's constructor is kept here for the base class.
    mstrDefaultProperty = astrDefaultProperty;
}

void TTSNComponentClassFuseStarter::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // Families override only DrawCurves. Preparing the context and finishing the draw stay in this
    // fixed order around it.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(lrecContext);
    FinishDraw(lrecContext, ablnUpdate);
}

const TKVLDataObjectDictionary& TTSNComponentClassFuseStarter::SelectPlotEntry(
    const TKVLDataObjectDictionary& aobjData, const QString& astrKey, double adblSetting)
{
    // A missing or empty Plot array is an error naming the model, because every family needs at
    // least one entry to scale from.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has no curves (Plot)."_qs);
    // Each access checks that the item is a dictionary, both in the search and in the fallback to
    // the first entry.
    auto lfncEntry = [&](int aintIndex) -> const TKVLDataObjectDictionary& {
        const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(aintIndex)->AsDictionary();
        if (lobjEntry == nullptr)
            throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                            u"\" has a Plot entry that is not a dictionary."_qs);
        return *lobjEntry;
    };
    // Linear search with exact floating-point equality between the entry's number and the setting.
    // A setting of 63 matches an entry "63", but 63.5 matches nothing. With no match, entry 0 is
    // used, and its own value becomes the "from" of the current scaling. A malformed number in an
    // entry before the match throws.
    for (int i = 0; i < lobjPlot->GetCount(); ++i) {
        const TKVLDataObjectDictionary& lobjEntry = lfncEntry(i);
        if (EntryNumber(lobjEntry, astrKey) == adblSetting)
            return lobjEntry;
    }
    return lfncEntry(0);
}

QString TTSNComponentClassFuseStarter::StartState(const TKVLDataObjectDictionary& aobjProperties)
{
    // Only the exact text "Hot" gives hot. An empty value, such as the template's, or any other
    // text falls back to "Cold", so drawing always has a curve folder to look in.
    return aobjProperties.ReadAsString(u"HotStartOrColdStart"_qs) == u"Hot" ? u"Hot"_qs : u"Cold"_qs;
}

void TTSNComponentClassFuseStarter::DrawCatalogueKeys(TTSNDrawContext& arecContext,
                                                      const TKVLDataObjectDictionary* aobjSource,
                                                      double adblFrom, double adblTo,
                                                      const std::function<void(TPointFArray&)>& aevtStep,
                                                      bool ablnClampStart)
{
    // Only part "@" is filled. Without it, or without a catalogue source, the method returns and
    // leaves the stored curve texts as they were.
    TKVLDataObjectDictionary* lobjCurves = arecContext.mobjProperties->GetDictionary(u"Curves"_qs);
    TKVLDataObjectDictionary* lobjPart = lobjCurves ? lobjCurves->GetDictionary(u"@"_qs) : nullptr;
    if (lobjPart == nullptr || aobjSource == nullptr)
        return;
    const TChartCoordinates& lobjCoordinates = Host().Coordinates();
    const TRelayElementBuilder lobjBuilder(lobjCoordinates, *arecContext.mobjData, arecContext.mrecVoltage);
    // For each key of the part (Min, Center, Max), the same-named catalogue text is prepared. An
    // empty result skips the key and leaves its old text. Otherwise the steps run in order:
    // current scaling from adblFrom to adblTo, the optional family step, the voltage shift, the
    // optional clamp at the plot top, and then storage as an XY text.
    for (int k = 0; k < lobjPart->GetCount(); ++k) {
        TPointFArray larrCurve = lobjBuilder.Prepare(CurveText(aobjSource, lobjPart->GetKey(k)));
        if (larrCurve.isEmpty())
            continue;
        lobjBuilder.ScaleCurrent(larrCurve, adblFrom, adblTo);
        if (aevtStep)
            aevtStep(larrCurve);
        lobjBuilder.ShiftToVoltage(larrCurve);
        if (ablnClampStart)
            ClampCurveStart(larrCurve, lobjCoordinates.RangeXY().Top);
        lobjPart->GetValueFromIndex(k)->SetAsString(TKVLPointFHelper::XYArrayToString(larrCurve));
    }
}

QString TTSNComponentClassFuseStarter::ModelName(const TKVLDataObjectDictionary& aobjComponent) const
{
    // The localized ModelType is preferred. When it comes out empty, the raw ModelNo is used.
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const QString lstrModelType = LocaleText(lobjData.ReadAsString(u"ModelType"_qs));
    return lstrModelType.isEmpty() ? lobjData.ReadAsString(u"ModelNo"_qs) : lstrModelType;
}

QString TTSNComponentClassFuseStarter::Setting(const TKVLDataObjectDictionary& aobjComponent,
                                               const QString& astrKey)
{
    // Settings are read from the component's Properties part with the setting error kind, which
    // keeps them apart from catalogue-data errors.
    return ReadComponentText(ComponentPart(aobjComponent, u"Properties"_qs), astrKey,
                             TTSNComponentEntryError::tsnEntrySetting);
}

QString TTSNComponentClassFuseStarter::StartStateLine(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Unlike StartState, an empty or unknown value yields no line at all instead of being treated
    // as cold. A known value gives the localized label marked bold and underlined.
    const QString lstrState = Setting(aobjComponent, u"HotStartOrColdStart"_qs);
    QString lstrKey;
    if (lstrState == u"Hot")
        lstrKey = u"HotStartColdStart.HotStart"_qs;
    else if (lstrState == u"Cold")
        lstrKey = u"HotStartColdStart.ColdStart"_qs;
    else
        return QString();
    return TKVLStringHelper::QuoteHtmlTag(Host().MultiLang().LabelText(lstrKey), u"B,U"_qs);
}

// ---------------------------------------------------------------------------------------------------
// Power fuses

TTSNComponentClassPowerFuse::TTSNComponentClassPowerFuse(ITSNComponentHost& aobjHost,
                                                         const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassFuseStarter(aobjHost, aobjInfo, PropertyTemplate(u"\"RatedCurrent\": \"\""_qs))
{
}

QString TTSNComponentClassPowerFuse::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Gives, for example, "Model [63A]" from the model name and the stored rated current.
    return TKVLStringHelper::Format(u"%s [%sA]"_qs,
                                    {ModelName(aobjComponent), Setting(aobjComponent, u"RatedCurrent"_qs)});
}

void TTSNComponentClassPowerFuse::DrawCurves(TTSNDrawContext& arecContext)
{
    // The entry is chosen by rated current. Its curves are scaled from the entry's rated current
    // to the setting, and the two are equal when the search found a match.
    const double ldblRated = ReadPositiveSetting(*arecContext.mobjProperties, u"RatedCurrent"_qs);
    const TKVLDataObjectDictionary& lobjEntry =
        SelectPlotEntry(*arecContext.mobjData, u"RatedCurrent"_qs, ldblRated);
    // Fuses read the curve keys straight from the entry's Curves, with no start-state folder and
    // no per-curve step or clamp.
    DrawCatalogueKeys(arecContext, lobjEntry.GetDictionary(u"Curves"_qs),
                      EntryNumber(lobjEntry, u"RatedCurrent"_qs), ldblRated, {}, false);
}

void TTSNComponentClassPowerFuse::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    // One settings line, labelled rated current, with the value followed by "A".
    PrintCommon(aobjComponent, aobjRow,
                SettingText(u"Report.Label.RatedCurrent"_qs,
                            WithUnit(Setting(aobjComponent, u"RatedCurrent"_qs), u"A"_qs)));
}

int TTSNComponentClassMVPF::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                               TPropertyEditMode aenmEditMode)
{
    // The MV and LV classes share all drawing and printing and differ only in the form they open.
    return RunDialog<TFormPropertyMVPF>(*this, aobjComponent, aenmEditMode);
}

int TTSNComponentClassLVPF::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                               TPropertyEditMode aenmEditMode)
{
    // Same as the MV class, with the LV form.
    return RunDialog<TFormPropertyLVPF>(*this, aobjComponent, aenmEditMode);
}

// ---------------------------------------------------------------------------------------------------
// Overload relays

TTSNComponentClassOLR::TTSNComponentClassOLR(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassFuseStarter(
          aobjHost, aobjInfo,
          PropertyTemplate(u"\"HotStartOrColdStart\": \"\", \"HeatElement\": \"\", \"AmpereSetting\": \"\""_qs))
{
}

QString TTSNComponentClassOLR::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Gives, for example, "Model [10A, 8A]": heater element first, then ampere setting.
    return TKVLStringHelper::Format(u"%s [%sA, %sA]"_qs,
                                    {ModelName(aobjComponent), Setting(aobjComponent, u"HeatElement"_qs),
                                     Setting(aobjComponent, u"AmpereSetting"_qs)});
}

void TTSNComponentClassOLR::DrawCurves(TTSNDrawContext& arecContext)
{
    const TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    // The heater element picks the Plot entry, while the ampere setting is where the curves are
    // scaled to. An entry recorded at 10 A with a setting of 8 A scales the curves from 10 to 8.
    const double ldblHeatElement = ReadPositiveSetting(lobjProperties, u"HeatElement"_qs);
    const double ldblAmpere = ReadPositiveSetting(lobjProperties, u"AmpereSetting"_qs);
    const TKVLDataObjectDictionary& lobjEntry =
        SelectPlotEntry(*arecContext.mobjData, u"HeatElement"_qs, ldblHeatElement);
    // A curve that starts vertically means "never below this current": it is carried to the plot top.
    DrawCatalogueKeys(arecContext, EntryCurves(lobjEntry, {StartState(lobjProperties)}),
                      EntryNumber(lobjEntry, u"HeatElement"_qs), ldblAmpere, {}, true);
}

void TTSNComponentClassOLR::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    // The two settings are joined by a comma and two spaces, and the start-state line is passed as
    // a second line.
    PrintCommon(aobjComponent, aobjRow,
                SettingText(u"Report.Label.HeatElement"_qs,
                            WithUnit(Setting(aobjComponent, u"HeatElement"_qs), u"A"_qs)) +
                    u",  "_qs +
                    SettingText(u"Report.Label.CurrentSetting"_qs,
                                WithUnit(Setting(aobjComponent, u"AmpereSetting"_qs), u"A"_qs)),
                StartStateLine(aobjComponent));
}

int TTSNComponentClassOLR::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                              TPropertyEditMode aenmEditMode)
{
    return RunDialog<TFormPropertyOLR>(*this, aobjComponent, aenmEditMode);
}

// ---------------------------------------------------------------------------------------------------
// Manual motor starters

TTSNComponentClassMMS::TTSNComponentClassMMS(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassFuseStarter(aobjHost, aobjInfo,
                                    PropertyTemplate(u"\"HotStartOrColdStart\": \"\", \"RatedCurrent\": \"\", "
                                                    "\"RatedOperationalCurrent\": \"\", "
                                                    "\"InstantaneousTripValue\": \"\""_qs,
                                                    {u"@"_qs, u"TD"_qs, u"INST"_qs}))
{
}

bool TTSNComponentClassMMS::Adjustable(const TKVLDataObjectDictionary& aobjData)
{
    // Only the presence of a RatedCurrentValues dictionary in Data counts, whatever it holds.
    // Title, print and drawing all switch on this.
    return aobjData.GetDictionary(u"RatedCurrentValues"_qs) != nullptr;
}

QString TTSNComponentClassMMS::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const QString lstrName = ModelName(aobjComponent);
    const QString lstrRated = Setting(aobjComponent, u"RatedCurrent"_qs);
    const QString lstrTrip = Setting(aobjComponent, u"InstantaneousTripValue"_qs);
    // Adjustable models show the operational current between the rated current and the trip value.
    // Fixed models show only two values.
    if (Adjustable(ComponentPart(aobjComponent, u"Data"_qs)))
        return TKVLStringHelper::Format(
            u"%s [%sA, %sA, %sA]"_qs,
            {lstrName, lstrRated, Setting(aobjComponent, u"RatedOperationalCurrent"_qs), lstrTrip});
    return TKVLStringHelper::Format(u"%s [%sA, %sA]"_qs, {lstrName, lstrRated, lstrTrip});
}

TPointFArray TTSNComponentClassMMS::ThermalCurve(const TRelayElementBuilder& aobjBuilder,
                                                 const TTSNDrawContext& arecContext,
                                                 const TKVLDataObjectDictionary& aobjEntry,
                                                 const QString& astrKey) const
{
    const TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    // The thermal text comes from Curves › TD › Hot or Cold under the same Min, Center or Max key
    // as the magnetic curve. An empty result is returned before any scaling.
    TPointFArray larrCurve = aobjBuilder.Prepare(
        CurveText(EntryCurves(aobjEntry, {u"TD"_qs, StartState(lobjProperties)}), astrKey));
    if (larrCurve.isEmpty())
        return larrCurve;
    // The first scaling moves the curve from the entry's rated current to the chosen rated
    // current, as for the other families.
    aobjBuilder.ScaleCurrent(larrCurve, EntryNumber(aobjEntry, u"RatedCurrent"_qs),
                             ReadPositiveSetting(lobjProperties, u"RatedCurrent"_qs));
    // The thermal curve is recorded at the lowest setting of the range (copied by the dialog) and moves
    // to the one chosen.
    const double ldblOperational = ReadPositiveSetting(lobjProperties, u"RatedOperationalCurrent"_qs);
    // The second scaling runs only when a minimum operational current is stored. Without one, the
    // curve stays at the rated-current scaling.
    if (!lobjProperties.ReadAsString(u"MinimumRatedOperationalCurrent"_qs).isEmpty())
        aobjBuilder.ScaleCurrent(larrCurve,
                                 ReadPositiveSetting(lobjProperties, u"MinimumRatedOperationalCurrent"_qs),
                                 ldblOperational);
    aobjBuilder.ShiftToVoltage(larrCurve);
    return larrCurve;
}

void TTSNComponentClassMMS::DrawCurves(TTSNDrawContext& arecContext)
{
    const TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    // With no Curves dictionary in Properties there is nowhere to write, so nothing is drawn.
    TKVLDataObjectDictionary* lobjCurves = arecContext.mobjProperties->GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        return;
    const double ldblRated = ReadPositiveSetting(lobjProperties, u"RatedCurrent"_qs);
    const TKVLDataObjectDictionary& lobjEntry =
        SelectPlotEntry(*arecContext.mobjData, u"RatedCurrent"_qs, ldblRated);
    const double ldblEntryRated = EntryNumber(lobjEntry, u"RatedCurrent"_qs);
    // For fixed models larrTD stays empty, so only the magnetic curve reaches Join.
    const bool lblnAdjustable = Adjustable(*arecContext.mobjData);
    const bool lblnSeparate = Host().SeparateCurve();
    const TChartCoordinates& lobjCoordinates = Host().Coordinates();
    const TRelayElementBuilder lobjBuilder(lobjCoordinates, *arecContext.mobjData, arecContext.mrecVoltage);

    // Each key builds its own thermal and magnetic pair, and Join stores them under that same key.
    // Whether they are joined or kept separate follows the host setting.
    for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs}) {
        TPointFArray larrTD;
        if (lblnAdjustable)
            larrTD = ThermalCurve(lobjBuilder, arecContext, lobjEntry, lstrKey);
        // The magnetic trip follows the rated current only, whatever the thermal setting.
        TPointFArray larrINST =
            lobjBuilder.Prepare(CurveText(EntryCurves(lobjEntry, {u"INST"_qs}), lstrKey));
        if (!larrINST.isEmpty()) {
            // An empty magnetic curve skips scaling and the voltage shift but is still passed to
            // Join.
            lobjBuilder.ScaleCurrent(larrINST, ldblEntryRated, ldblRated);
            lobjBuilder.ShiftToVoltage(larrINST);
        }
        // Joined, the thermal curve also rises to the plot top: below its start the starter never trips.
        if (!lblnSeparate)
            ExtendStartToTop(larrTD, lobjCoordinates.RangeXY());
        lobjBuilder.Join(*lobjCurves, lstrKey, larrTD, larrINST, lblnSeparate);
    }
}

void TTSNComponentClassMMS::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    QString lstrSettings = SettingText(u"Report.Label.RatedCurrent"_qs,
                                       WithUnit(Setting(aobjComponent, u"RatedCurrent"_qs), u"A"_qs));
    // The current-setting label appears only for adjustable models, matching the title.
    if (Adjustable(ComponentPart(aobjComponent, u"Data"_qs)))
        lstrSettings += u",  "_qs +
                        SettingText(u"Report.Label.CurrentSetting"_qs,
                                    WithUnit(Setting(aobjComponent, u"RatedOperationalCurrent"_qs), u"A"_qs));
    lstrSettings += u",  "_qs +
                    SettingText(u"Report.Label.InstantaneousTripValue"_qs,
                                WithUnit(Setting(aobjComponent, u"InstantaneousTripValue"_qs), u"A"_qs));
    // The settings are joined in the order: rated current, the optional current setting, then the
    // instantaneous trip value.
    PrintCommon(aobjComponent, aobjRow, lstrSettings, StartStateLine(aobjComponent));
}

int TTSNComponentClassMMS::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                              TPropertyEditMode aenmEditMode)
{
    return RunDialog<TFormPropertyMMS>(*this, aobjComponent, aenmEditMode);
}

// ---------------------------------------------------------------------------------------------------
// Contactor-type motor controllers

TTSNComponentClassCMC::TTSNComponentClassCMC(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassFuseStarter(aobjHost, aobjInfo,
                                    PropertyTemplate(u"\"HotStartOrColdStart\": \"\", \"RatedCurrent\": \"\", "
                                                    "\"OperatingTime\": \"\""_qs))
{
}

void TTSNComponentClassCMC::Load(TKVLDataObjectDictionary& aobjComponent)
{
    // Studies of earlier versions carry an unused "FunctionalTime" from the template beside the
    // "OperatingTime" the dialog wrote; one that has only the former keeps its value under the latter.
    TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    const QString lstrLegacy = u"FunctionalTime"_qs;
    // The legacy key is removed in both cases. Its value moves only when OperatingTime is absent.
    // For example, FunctionalTime "0.5" alone becomes OperatingTime "0.5", while an existing
    // OperatingTime wins.
    if (lobjProperties.Exists(lstrLegacy)) {
        if (!lobjProperties.Exists(u"OperatingTime"_qs))
            lobjProperties.WriteAsString(u"OperatingTime"_qs, Setting(aobjComponent, lstrLegacy));
        lobjProperties.Remove(lstrLegacy);
    }
    // The base Load runs after the move, so it sees only the current key.
    TTSNComponentClassFuseStarter::Load(aobjComponent);
}

QString TTSNComponentClassCMC::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Gives, for example, "Model [32A, 2s]". The operating time is in seconds, unlike the ampere
    // values of the other families.
    return TKVLStringHelper::Format(u"%s [%sA, %ss]"_qs,
                                    {ModelName(aobjComponent), Setting(aobjComponent, u"RatedCurrent"_qs),
                                     Setting(aobjComponent, u"OperatingTime"_qs)});
}

void TTSNComponentClassCMC::DrawCurves(TTSNDrawContext& arecContext)
{
    const TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    const double ldblRated = ReadPositiveSetting(lobjProperties, u"RatedCurrent"_qs);
    const double ldblTime = ReadPositiveSetting(lobjProperties, u"OperatingTime"_qs);
    const TKVLDataObjectDictionary& lobjEntry =
        SelectPlotEntry(*arecContext.mobjData, u"RatedCurrent"_qs, ldblRated);
    // The entry's OperatingTime is the time its curves were recorded at. The step scales them from
    // that time to the setting using the chart's decade size.
    const double ldblEntryTime = EntryNumber(lobjEntry, u"OperatingTime"_qs);
    const double ldblDecade = Host().Coordinates().DecadeSize();
    // The controller's curve moves up or down with the time it is set to hold the overload.
    DrawCatalogueKeys(
        arecContext, EntryCurves(lobjEntry, {StartState(lobjProperties)}),
        EntryNumber(lobjEntry, u"RatedCurrent"_qs), ldblRated,
        [&](TPointFArray& aarrCurve) { ScaleCurveTime(aarrCurve, ldblDecade, ldblEntryTime, ldblTime); },
        true);
}

void TTSNComponentClassCMC::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    // Rated current in amperes and operating time in seconds, followed by the start-state line.
    PrintCommon(aobjComponent, aobjRow,
                SettingText(u"Report.Label.RatedCurrent"_qs,
                            WithUnit(Setting(aobjComponent, u"RatedCurrent"_qs), u"A"_qs)) +
                    u",  "_qs +
                    SettingText(u"Report.Label.OperatingTime"_qs,
                                WithUnit(Setting(aobjComponent, u"OperatingTime"_qs), u"s"_qs)),
                StartStateLine(aobjComponent));
}

int TTSNComponentClassCMC::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                              TPropertyEditMode aenmEditMode)
{
    // Opens the CMC form, which adds the operating-time list.
    return RunDialog<TFormPropertyCMC>(*this, aobjComponent, aenmEditMode);
}
