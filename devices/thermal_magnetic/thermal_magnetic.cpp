/*
 * Implements the thermal-magnetic breaker component: its title, its curve drawing and its report
 * row, built from the catalogue in Data and the settings in Properties. Drawing goes PrepareDraw,
 * then DrawCurves, then FinishDraw. DrawCurves checks the settings, picks a catalogue Plot entry
 * through SelectPlotEntry, and turns each curve string of that entry into the matching key under
 * Properties/Curves/@. The presence of DefaultInstantaneousTripValue in Data decides everywhere
 * whether the model has an instantaneous setting. The three device categories differ only in the
 * dialog they open.
 */
#include "devices/thermal_magnetic/thermal_magnetic.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/voltage_levels.h"
#include "devices/thermal_magnetic/form_property_thermal_magnetic.h"
#include "dialogs/input_range_and_step.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

namespace {

// The key whose presence in Data marks a model with an instantaneous-trip setting.
const QString cstrDefaultInstantaneous = u"DefaultInstantaneousTripValue"_qs;

// Keys in the order a new component's Properties list them.
const QString cstrDefaultProperty =
    u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
    "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
    "\"CurveVisible\": {\"Min\": true, \"Center\": true, \"Max\": true}, \"Visible\": true, "
    "\"RatedCurrent\": \"\", \"InstantaneousTripValue\": \"\", "
    "\"Curves\": {\"@\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}}"_qs;

// Falls back to the raw ModelNo when the localized model type is empty.
QString ModelTypeOf(const TKVLFmxLang& aobjLang, const TKVLDataObjectDictionary& aobjData)
{
    const QString lstrModelType = aobjLang.LocaleText(aobjData.ReadAsString(u"ModelType"_qs));
    return lstrModelType.isEmpty() ? aobjData.ReadAsString(u"ModelNo"_qs) : lstrModelType;
}

} // namespace

TTSNComponentClassThermalMagnetic::TTSNComponentClassThermalMagnetic(ITSNComponentHost& aobjHost,
                                                                     const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    mstrDefaultProperty = cstrDefaultProperty;
}

QString TTSNComponentClassThermalMagnetic::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    const QString lstrName = ModelTypeOf(Host().MultiLang(), lobjData);
    const QString lstrRated =
        ReadComponentText(lobjProperties, u"RatedCurrent"_qs, TTSNComponentEntryError::tsnEntrySetting);
    // With an instantaneous setting the title reads, for example, "name [100A, 800%]"; without it,
    // "name [100A]".
    if (lobjData.Exists(cstrDefaultInstantaneous))
        return TKVLStringHelper::Format(u"%s [%sA, %s%%]"_qs,
                                        {lstrName, lstrRated,
                                         ReadComponentText(lobjProperties, u"InstantaneousTripValue"_qs,
                                                           TTSNComponentEntryError::tsnEntrySetting)});
    return TKVLStringHelper::Format(u"%s [%sA]"_qs, {lstrName, lstrRated});
}

const TKVLDataObjectDictionary&
TTSNComponentClassThermalMagnetic::SelectPlotEntry(const TKVLDataObjectDictionary& aobjData,
                                                   const QString& astrRatedCurrent,
                                                   const QString& astrInstantaneousTripValue)
{
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    // An empty or missing Plot array throws, so the later fallback to entry 0 always has an entry.
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has no curves (Plot)."_qs);
    const bool lblnInstantaneous = aobjData.Exists(cstrDefaultInstantaneous);
    const double ldblRated = StrToFloat(astrRatedCurrent);
    // The instantaneous value is left at 0 and never compared when the model has no such setting.
    const double ldblInstantaneous = lblnInstantaneous ? StrToFloat(astrInstantaneousTripValue) : 0.0;

    // Returns a reference into the Plot array and throws for an entry that is not a dictionary.
    auto lfncEntry = [lobjPlot, &aobjData](int aintIndex) -> const TKVLDataObjectDictionary& {
        const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(aintIndex)->AsDictionary();
        if (lobjEntry == nullptr)
            throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                            u"\" has a Plot entry that is not a dictionary."_qs);
        return *lobjEntry;
    };
    auto lfncInstantaneousMatches = [&](const TKVLDataObjectDictionary& aobjEntry) {
        // An entry without a value of its own offers no instantaneous setting to match.
        const QString lstrValue = aobjEntry.ReadAsString(u"InstantaneousTripValue"_qs);
        // Compares parsed numbers, so "800" and "800.0" match, but only exactly equal values do.
        return !lstrValue.trimmed().isEmpty() && StrToFloat(lstrValue) == ldblInstantaneous;
    };

    // First pass: the first entry whose rating matches, and whose instantaneous value also matches
    // when the model has one, wins.
    for (int i = 0; i < lobjPlot->GetCount(); ++i) {
        const TKVLDataObjectDictionary& lobjEntry = lfncEntry(i);
        if (StrToFloat(lobjEntry.ReadAsString(u"RatedCurrent"_qs)) != ldblRated)
            continue;
        if (!lblnInstantaneous || lfncInstantaneousMatches(lobjEntry))
            return lobjEntry;
    }
    // A rating the catalogue has no curves for is drawn from a substitute, scaled by the caller.
    if (lblnInstantaneous) {
        // Second pass, ignoring the rating. For example, a 125 A setting with 1000 % and no 125 A
        // entry takes the first entry with 1000 %.
        for (int i = 0; i < lobjPlot->GetCount(); ++i) {
            const TKVLDataObjectDictionary& lobjEntry = lfncEntry(i);
            if (lfncInstantaneousMatches(lobjEntry))
                return lobjEntry;
        }
    }
    // The last resort is the first entry; for a model without an instantaneous setting, every
    // rating miss lands here.
    return lfncEntry(0);
}

void TTSNComponentClassThermalMagnetic::DrawCurves(TTSNDrawContext& arecContext)
{
    const TKVLDataObjectDictionary& lobjData = *arecContext.mobjData;
    TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    TKVLDataObjectDictionary* lobjCurves = lobjProperties.GetDictionary(u"Curves"_qs);
    TKVLDataObjectDictionary* lobjPart = lobjCurves ? lobjCurves->GetDictionary(u"@"_qs) : nullptr;
    // A component without Curves/@ draws nothing and keeps its curves as they are.
    if (lobjPart == nullptr)
        return;

    // Settings that are no numbers are reported by name before the catalogue is searched with them.
    const QString lstrRated = lobjProperties.ReadAsString(u"RatedCurrent"_qs);
    const double ldblRated = ReadPositiveSetting(lobjProperties, u"RatedCurrent"_qs);
    if (lobjData.Exists(cstrDefaultInstantaneous))
        ReadPositiveSetting(lobjProperties, u"InstantaneousTripValue"_qs);
    const TKVLDataObjectDictionary& lobjEntry =
        SelectPlotEntry(lobjData, lstrRated, lobjProperties.ReadAsString(u"InstantaneousTripValue"_qs));
    const TKVLDataObjectDictionary* lobjEntryCurves = lobjEntry.GetDictionary(u"Curves"_qs);
    if (lobjEntryCurves == nullptr)
        return;

    const TChartCoordinates& lobjCoordinates = Host().Coordinates();
    const double ldblDecade = lobjCoordinates.DecadeSize();
    QPointF lrecOffset;
    ParseOffsetText(lobjData.ReadAsString(u"Offset"_qs), lrecOffset);
    double ldblDataPrimary = 0.0;
    double ldblDataSecondary = 0.0;
    GetDataVoltage(lobjData.ReadAsString(u"Voltage"_qs), ldblDataPrimary, ldblDataSecondary);
    const QString lstrEntryRated = lobjEntry.ReadAsString(u"RatedCurrent"_qs);
    const TTSNVoltageInfo& lrecVoltage = arecContext.mrecVoltage;

    // The loop walks the keys in Properties, not in the catalogue, so catalogue curves with no key
    // here are ignored.
    for (int k = 0; k < lobjPart->GetCount(); ++k) {
        const QString lstrKey = lobjPart->GetKey(k);
        const TKVLDataObjectItem* lobjSource = lobjEntryCurves->GetValue(lstrKey);
        // A curve the catalogue lacks keeps what was drawn before.
        if (lobjSource == nullptr || !lobjSource->IsString() || lobjSource->AsString().trimmed().isEmpty())
            continue;
        TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(lobjSource->AsString());
        OffsetCurve(larrCurve, lrecOffset);
        NormalizeCurve(larrCurve);
        // Curves are only moved by voltage when the catalogue's primary and secondary voltages
        // differ.
        if (ldblDataPrimary != ldblDataSecondary)
            ShiftCurveByVoltage(larrCurve, ldblDecade, ldblDataSecondary, ldblDataPrimary);
        // The ratings are compared as text, so "100" against "100.0" still scales, by a factor of
        // 1. An entry of 100 A drawn for a 125 A setting is scaled from 100 to 125.
        if (lstrRated != lstrEntryRated)
            ScaleCurveCurrent(larrCurve, ldblDecade, StrToFloat(lstrEntryRated), ldblRated);
        ShiftCurveToBaseVoltage(larrCurve, ldblDecade, lrecVoltage);
        // Clamps the curve's start to the top of the chart range.
        ClampCurveStart(larrCurve, lobjCoordinates.RangeXY().Top);
        // Writes back by index k, which is the same position as the key read above.
        lobjPart->GetValueFromIndex(k)->SetAsString(TKVLPointFHelper::XYArrayToString(larrCurve));
    }
}

void TTSNComponentClassThermalMagnetic::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // The context from PrepareDraw carries the Data, the Properties and the voltage that
    // DrawCurves reads; FinishDraw then completes the draw with the update flag.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(lrecContext);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassThermalMagnetic::Print(const TKVLDataObjectDictionary& aobjComponent,
                                              TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    // The instantaneous part is appended only for models that have the setting, giving for example
    // "100A,  800%" after their labels.
    QString lstrSettings = SettingText(u"Report.Label.RatedCurrent"_qs,
                                       lobjProperties.ReadAsString(u"RatedCurrent"_qs) + u"A"_qs);
    if (lobjData.Exists(cstrDefaultInstantaneous))
        lstrSettings +=
            u",  "_qs + SettingText(u"Report.Label.InstantaneousTripValue"_qs,
                                    lobjProperties.ReadAsString(u"InstantaneousTripValue"_qs) + u"%"_qs);
    PrintCommon(aobjComponent, aobjRow, lstrSettings);
}

int TTSNComponentClassMCCB_ThermalMagnetic::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                               TPropertyEditMode aenmEditMode)
{
    // Each category opens its own named dialog; everything else is shared with the base class.
    return TFormPropertyMCCB_ThermalMagnetic::ShowPropertyDialog(*this, aobjComponent, aenmEditMode);
}

int TTSNComponentClassELCB_ThermalMagnetic::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                               TPropertyEditMode aenmEditMode)
{
    return TFormPropertyELCB_ThermalMagnetic::ShowPropertyDialog(*this, aobjComponent, aenmEditMode);
}

int TTSNComponentClassMCB_ThermalMagnetic::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                              TPropertyEditMode aenmEditMode)
{
    return TFormPropertyMCB_ThermalMagnetic::ShowPropertyDialog(*this, aobjComponent, aenmEditMode);
}
