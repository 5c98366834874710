/*
 * Turns a KLX trip unit's stored settings into checked numbers, a title, drawn curves and a report
 * line. Values is the one place the settings are parsed and checked, and ComponentTitle,
 * DrawCurves and Print each call it first. DrawCurves picks a catalogue Plot entry by the exact
 * long-time pick-up and moves its LTD and INST curves onto the settings. It builds STD and GF from
 * the catalogue's accuracy data and stores one set of elements per curve key into the Curves
 * dictionary of the properties. KLX1L and KLX2R differ only in the form they open and in whether
 * the IRCurveType setting exists.
 */
#include "devices/acb_trip_unit/klx_trip_unit.h"

#include "curves/chart_coordinates.h"
#include "curves/voltage_levels.h"
#include "devices/acb_trip_unit/form_property_klx.h"
#include "devices/kits/setting_texts.h"
#include "devices/kits/solid_state_elements.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

using namespace SettingTexts;

namespace {

// The setting keys in stored order. IRCurveType sits between In and IR only for units with a curve
// type, so the two templates differ by that one key.
QStringList SettingKeys(bool ablnCurveType)
{
    QStringList larrKeys{u"ICT"_qs, u"In"_qs};
    if (ablnCurveType)
        larrKeys << u"IRCurveType"_qs;
    return larrKeys << u"IR"_qs << u"IROff"_qs << u"tR"_qs << u"Isd"_qs << u"IsdOff"_qs << u"tsd"_qs
                    << u"tsdI2t"_qs << u"Ii"_qs << u"IiOff"_qs << u"Ig"_qs << u"IgOff"_qs << u"tg"_qs
                    << u"tgI2t"_qs;
}

// Used only in error texts, so that a failing catalogue names its model.
QString ModelNameOf(const TKVLDataObjectDictionary& aobjData)
{
    return aobjData.ReadAsString(u"ModelNo"_qs);
}

// The catalogue entry drawn: the one made for the long-time pick-up, else the first (moved).
const TKVLDataObjectDictionary& PlotEntry(const TKVLDataObjectDictionary& aobjData, const TKLXValues& v)
{
    // A missing or empty Plot array is an error rather than an empty drawing.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has no curves (Plot)."_qs);
    const TKVLDataObjectDictionary* lobjEntry = nullptr;
    // A locked long-time element has no IR to match, so the first entry is used directly.
    if (!v.mblnIROff) {
        // The key is the exact IR rounded to whole amperes. For example ICT 630, In 0.63 and IR
        // 0.8 give 317.52 A and the key "318", so only an entry whose IR parses to exactly 318
        // matches.
        const double ldblKey = StrToFloat(v.mstrIRPlot);
        for (int i = 0; i < lobjPlot->GetCount() && lobjEntry == nullptr; ++i) {
            const TKVLDataObjectDictionary* lobjCandidate = lobjPlot->GetValue(i)->AsDictionary();
            double ldblIR = 0.0;
            // Entries that are not dictionaries, or whose IR is not a number, are skipped rather
            // than treated as errors.
            if (lobjCandidate && TryNumber(lobjCandidate->ReadAsString(u"IR"_qs), ldblIR) &&
                ldblIR == ldblKey)
                lobjEntry = lobjCandidate;
        }
    }
    if (lobjEntry == nullptr)
        lobjEntry = lobjPlot->GetValue(0)->AsDictionary();
    // Checked on whichever entry was chosen, so DrawCurves can dereference the entry's Curves
    // without a check of its own.
    if (lobjEntry == nullptr || lobjEntry->GetDictionary(u"Curves"_qs) == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has a Plot entry without curves."_qs);
    return *lobjEntry;
}

} // namespace

TTSNComponentClassTripUnit_KLX::TTSNComponentClassTripUnit_KLX(ITSNComponentHost& aobjHost,
                                                               const TTSNComponentInfo& aobjInfo,
                                                               bool ablnCurveType)
    : TTSNComponentClass(aobjHost, aobjInfo), mblnCurveType(ablnCurveType)
{
    // Passes the shared template the setting keys, the four lock flags and the curve part names
    // "@", LTD, STD, INST and GF.
    mstrDefaultProperty = SolidStatePropertyTemplate(SettingKeys(ablnCurveType),
                                                   {u"IROff"_qs, u"IsdOff"_qs, u"IiOff"_qs, u"IgOff"_qs},
                                                   {u"@"_qs, u"LTD"_qs, u"STD"_qs, u"INST"_qs, u"GF"_qs});
}

TKLXValues TTSNComponentClassTripUnit_KLX::Values(const TKVLDataObjectDictionary& aobjProperties)
{
    TKLXValues v;
    auto lfncNumber = [&](const QString& astrKey) {
        return ReadSettingNumber(aobjProperties, astrKey);
    };
    auto lfncOff = [&](const QString& astrKey) {
        return aobjProperties.ReadAsBoolean(astrKey, false);
    };
    // ICT is checked first because In is derived from it.
    v.mdblICT = RequirePositive(lfncNumber(u"ICT"_qs), u"The CT rated current ICT"_qs);
    // The In setting is a multiple of ICT. For example ICT 630 and In 0.63 give mdblIn 396.9 A and
    // mstrIn "397".
    v.mdblIn = RequirePositive(v.mdblICT * lfncNumber(u"In"_qs), u"The rated current In"_qs);
    v.mstrIn = Fixed("%.0f", v.mdblIn);
    // The title and the report show the pick-ups of the rounded rating, as the unit's display does.
    const double ldblInShown = StrToFloat(v.mstrIn);
    // Each lock flag is read before its values, so a locked element's possibly non-numeric texts
    // are never parsed.
    v.mblnIROff = lfncOff(u"IROff"_qs);
    if (!v.mblnIROff) {
        const double ldblIR = lfncNumber(u"IR"_qs);
        v.mdblIR = RequirePositive(ldblIR * v.mdblIn, u"The long-time pick-up IR"_qs);
        // With the example above, IR 0.8 gives mstrIR "318" (0.8 × 397 = 317.6). The curves use
        // the exact 317.52 A.
        v.mstrIR = Fixed("%.0f", ldblIR * ldblInShown);
        v.mstrIRPlot = Fixed("%.0f", v.mdblIR);
        v.mdblTr = lfncNumber(u"tR"_qs);
        // Written as !(x > 0) so that NaN is rejected together with zero and negatives.
        if (!(v.mdblTr > 0.0))
            throw TKVLError(
                u"The long-time delay tR must be a positive time; check the component's settings."_qs);
    }
    v.mblnIsdOff = lfncOff(u"IsdOff"_qs);
    if (!v.mblnIsdOff) {
        const double ldblIsd = lfncNumber(u"Isd"_qs);
        v.mdblIsd = RequirePositive(ldblIsd * v.mdblIn, u"The short-time pick-up Isd"_qs);
        v.mstrIsd = Fixed("%.0f", ldblIsd * ldblInShown);
    }
    v.mblnIiOff = lfncOff(u"IiOff"_qs);
    if (!v.mblnIiOff) {
        const double ldblIi = lfncNumber(u"Ii"_qs);
        v.mdblIi = RequirePositive(ldblIi * v.mdblIn, u"The instantaneous pick-up Ii"_qs);
        v.mstrIi = Fixed("%.0f", ldblIi * ldblInShown);
    }
    v.mblnIgOff = lfncOff(u"IgOff"_qs);
    if (!v.mblnIgOff) {
        // Unlike the other pick-ups, Ig scales ICT, and its text is the exact amperes rounded
        // rather than a multiple of the rounded In.
        v.mdblIg = RequirePositive(lfncNumber(u"Ig"_qs) * v.mdblICT, u"The ground-fault pick-up Ig"_qs);
        v.mstrIg = Fixed("%.0f", v.mdblIg);
    }
    // Only the exact text "ON" switches a ramp on; anything else counts, and shows, as "OFF".
    v.mblnTsdI2t = aobjProperties.ReadAsString(u"tsdI2t"_qs) == u"ON";
    v.mblnTgI2t = aobjProperties.ReadAsString(u"tgI2t"_qs) == u"ON";
    return v;
}

QString TTSNComponentClassTripUnit_KLX::CharacteristicLabel(const QString& astrCode) const
{
    return SettingTexts::CharacteristicLabel(Host().MultiLang(), astrCode);
}

QString TTSNComponentClassTripUnit_KLX::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const QString lstrName = ModelTypeText(Host().MultiLang(), lobjData);
    TKLXValues v;
    try {
        // Values throws on any unusable setting. The title then falls back to the model name, so
        // listing components never fails on one bad entry.
        v = Values(p);
    } catch (const TKVLError&) {
        // Settings that cannot be drawn: Draw reports them; the title shows the name alone.
        return lstrName + u" [?]"_qs;
    }
    // The multipliers are shown as stored, while the amperes come from Values.
    auto s = [&](const QString& astrKey) {
        return p.ReadAsString(astrKey);
    };
    QStringList larrSegments{Args(u"ICT:%sA"_qs, {s(u"ICT"_qs)}),
                             Args(u"In:%s(x ICT)=%sA"_qs, {s(u"In"_qs), v.mstrIn})};
    if (mblnCurveType)
        larrSegments << CharacteristicLabel(s(u"IRCurveType"_qs));
    if (v.mblnIROff)
        larrSegments << u"IR:NON"_qs;
    else
        larrSegments << Args(u"IR:%s(x In)=%sA"_qs, {s(u"IR"_qs), v.mstrIR})
                     << Args(u"tR:%ss"_qs, {s(u"tR"_qs)});
    if (v.mblnIsdOff)
        larrSegments << u"Isd:NON"_qs;
    else
        larrSegments << Args(u"Isd:%s(x In)=%sA"_qs, {s(u"Isd"_qs), v.mstrIsd})
                     << Args(u"tsd:%ss(I²t:%s)"_qs, {s(u"tsd"_qs), OnOff(v.mblnTsdI2t)});
    larrSegments << (v.mblnIiOff ? u"Ii:NON"_qs : Args(u"Ii:%s(x In)=%sA"_qs, {s(u"Ii"_qs), v.mstrIi}));
    if (v.mblnIgOff)
        larrSegments << u"Ig:NON"_qs;
    else
        larrSegments << Args(u"Ig:%s(x ICT)=%sA"_qs, {s(u"Ig"_qs), v.mstrIg})
                     << Args(u"tg:%ss(I²t:%s)"_qs, {s(u"tg"_qs), OnOff(v.mblnTgI2t)});
    // Produces text such as "Model [ICT:630A, In:0.63(x ICT)=397A, IR:0.8(x In)=318A, ...]", with
    // a locked element shown as "NON".
    return lstrName + u" ["_qs + larrSegments.join(u", "_qs) + u"]"_qs;
}

void TTSNComponentClassTripUnit_KLX::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // The curves are computed between PrepareDraw, which supplies the data, the properties and the
    // voltage, and FinishDraw. An exception from DrawCurves leaves FinishDraw uncalled.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(*lrecContext.mobjData, *lrecContext.mobjProperties, lrecContext.mrecVoltage);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassTripUnit_KLX::DrawCurves(TKVLDataObjectDictionary& aobjData,
                                                TKVLDataObjectDictionary& aobjProperties,
                                                const TTSNVoltageInfo& arecVoltage)
{
    // Values runs first, so invalid settings throw before any curve is written.
    const TKLXValues v = Values(aobjProperties);
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        throw TKVLError(u"Invalid component object: the \"Curves\" entry is missing."_qs);
    // The Plot entry is chosen by the exact long-time pick-up.
    const TKVLDataObjectDictionary& lobjEntry = PlotEntry(aobjData, v);
    // PlotEntry has already rejected an entry without Curves, so this dereference holds.
    const TKVLDataObjectDictionary& lobjEntryCurves = *lobjEntry.GetDictionary(u"Curves"_qs);
    const TKVLDataObjectDictionary* lobjLTD = lobjEntryCurves.GetDictionary(u"LTD"_qs);
    if (mblnCurveType) {
        // The shape is chosen even while the element is locked: its curves gate the keys drawn.
        const QString lstrCode = aobjProperties.ReadAsString(u"IRCurveType"_qs);
        // IRCurveType picks a sub-dictionary of LTD. A missing LTD part and an unknown code both
        // end in the same error.
        lobjLTD = lobjLTD ? lobjLTD->GetDictionary(lstrCode) : nullptr;
        if (lobjLTD == nullptr)
            throw TKVLError(u"The long-time characteristic \""_qs + lstrCode +
                            u"\" is not offered by this model's catalogue data. Open the component's "
                            u"settings and choose a listed one."_qs);
    }
    auto lfncEntryNumber = [&](const QString& astrKey) {
        return RequirePositive(StrToFloat(lobjEntry.ReadAsString(astrKey)),
                               u"The catalogue curve's "_qs + astrKey);
    };
    // Locked elements get 0 and never read the entry's key, so an entry may lack IR, tR or Ii for
    // elements that are off.
    const double ldblEntryIR = v.mblnIROff ? 0.0 : lfncEntryNumber(u"IR"_qs);
    const double ldblEntryTr = v.mblnIROff ? 0.0 : lfncEntryNumber(u"tR"_qs);
    const double ldblEntryIi = v.mblnIiOff ? 0.0 : lfncEntryNumber(u"Ii"_qs);

    // The definite-time elements; a delay that is no number is named before its band is looked up.
    TDefiniteTimeElement lrecSTD;
    if (!v.mblnIsdOff) {
        const TKVLDataObjectDictionary& lobjSTD = ComponentPart(aobjData, u"STD"_qs);
        ReadSettingNumber(aobjProperties, u"tsd"_qs);
        const double ldblI2t =
            RequirePositive(StrToFloat(lobjSTD.ReadAsString(u"I2t"_qs)), u"STD I²t current"_qs);
        // The catalogue's I2t is a multiple of In. For example 6 with In 397 A gives a ramp
        // current of 2382 A.
        lrecSTD = DefiniteTimeElementFromData(lobjSTD, u"Isd"_qs, u"tsd"_qs, v.mdblIsd,
                                              aobjProperties.ReadAsString(u"tsd"_qs), v.mblnTsdI2t,
                                              ldblI2t * v.mdblIn, u"Short time"_qs);
    }
    TDefiniteTimeElement lrecGF;
    if (!v.mblnIgOff) {
        const TKVLDataObjectDictionary& lobjGF = ComponentPart(aobjData, u"GF"_qs);
        ReadSettingNumber(aobjProperties, u"tg"_qs);
        // The ground-fault ramp current is a multiple of ICT, not of In.
        const double ldblI2t =
            RequirePositive(StrToFloat(lobjGF.ReadAsString(u"I2t"_qs)), u"GF I²t current"_qs);
        lrecGF = DefiniteTimeElementFromData(lobjGF, u"Ig"_qs, u"tg"_qs, v.mdblIg,
                                             aobjProperties.ReadAsString(u"tg"_qs), v.mblnTgI2t,
                                             ldblI2t * v.mdblICT, u"Ground fault"_qs);
    }

    // The coordinates, the decade size and the placement are the same for every key, so they are
    // read once outside the loop.
    const TChartCoordinates& lobjCoordinates = Host().Coordinates();
    const double ldblDecade = lobjCoordinates.DecadeSize();
    const TCatalogueCurvePlacement lrecPlacement = TCatalogueCurvePlacement::FromData(aobjData, arecVoltage);
    const TKVLDataObjectDictionary* lobjINST = lobjEntryCurves.GetDictionary(u"INST"_qs);
    for (int k = 0; k < cintCurveKeyCount; ++k) {
        const QString& lstrKey = SolidStateCurveKey(k);
        const QString lstrLTD = lobjLTD ? lobjLTD->ReadAsString(lstrKey).trimmed() : QString();
        // A key the catalogue has no long-time curve for keeps what was drawn before, locked or not.
        if (lstrLTD.isEmpty())
            continue;
        TSolidStateElements lrecElements;
        // Each locked element leaves its array empty in lrecElements.
        if (!v.mblnIROff)
            lrecElements.marrLTD = PlaceCatalogueCurve(lstrLTD, ldblDecade, lrecPlacement, ldblEntryIR,
                                                       v.mdblIR, ldblEntryTr, v.mdblTr);
        // STD and GF are built from the settings for every key that has a long-time curve. INST
        // also needs a catalogue curve for that key.
        if (!v.mblnIsdOff)
            lrecElements.marrSTD = ShortTimeCurve(lobjCoordinates, lrecSTD, k);
        const QString lstrINST = lobjINST ? lobjINST->ReadAsString(lstrKey).trimmed() : QString();
        if (!v.mblnIiOff && !lstrINST.isEmpty())
            lrecElements.marrINST =
                PlaceCatalogueCurve(lstrINST, ldblDecade, lrecPlacement, ldblEntryIi, v.mdblIi);
        if (!v.mblnIgOff)
            lrecElements.marrGF = GroundFaultCurve(lobjCoordinates, lrecGF, k);
        // All four arrays are shifted, including empty ones from locked elements.
        for (TPointFArray* lobjCurve :
             {&lrecElements.marrLTD, &lrecElements.marrSTD, &lrecElements.marrINST, &lrecElements.marrGF})
            ShiftCurveToBaseVoltage(*lobjCurve, ldblDecade, arecVoltage);
        // SeparateCurve is passed on, and lrecElements is moved into storage.
        StoreSolidStateElements(*lobjCurves, k, lobjCoordinates, Host().SeparateCurve(),
                                std::move(lrecElements));
    }
}

void TTSNComponentClassTripUnit_KLX::Print(const TKVLDataObjectDictionary& aobjComponent,
                                           TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // Unlike the title, the report lets an error from Values propagate.
    const TKLXValues v = Values(p);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    auto b = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey));
    };
    auto lfncAmps = [](const QString& astrText) {
        return Bold(astrText + u"A"_qs);
    };
    auto lfncSeconds = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"s"_qs);
    };
    auto lfncState = [&](bool ablnOn) {
        return Bold(lobjLang.LabelText(ablnOn ? u"Report.Label.On"_qs : u"Report.Label.Off"_qs));
    };
    const QString lstrLocked = Bold(lobjLang.LabelText(u"Report.Label.NON"_qs));

    QString lstrIR = v.mblnIROff ? Args(u"IR : %s"_qs, {lstrLocked})
                                 : Args(u"IR : %s (x In) = %s,  tR : %s"_qs,
                                        {b(u"IR"_qs), lfncAmps(v.mstrIR), lfncSeconds(u"tR"_qs)});
    if (mblnCurveType) {
        // The characteristic's name is looked up under a backslash-separated label path. An empty
        // result falls back to the raw code.
        const QString lstrCharacteristic = lobjLang.LabelText(
            u"Report\\Label\\OperateCharacteristics\\"_qs + p.ReadAsString(u"IRCurveType"_qs), u"\\"_qs);
        lstrIR = Bold(lstrCharacteristic.isEmpty() ? p.ReadAsString(u"IRCurveType"_qs) : lstrCharacteristic) +
                 u",  "_qs + lstrIR;
    }
    const QString lstrIsd =
        v.mblnIsdOff
            ? Args(u"Isd : %s"_qs, {lstrLocked})
            : Args(u"Isd : %s (x In) = %s,  tsd : %s (I<sup>2</sup>t : %s)"_qs,
                   {b(u"Isd"_qs), lfncAmps(v.mstrIsd), lfncSeconds(u"tsd"_qs), lfncState(v.mblnTsdI2t)});
    const QString lstrIi = v.mblnIiOff ? Args(u"Ii : %s"_qs, {lstrLocked})
                                       : Args(u"Ii : %s (x In) = %s"_qs, {b(u"Ii"_qs), lfncAmps(v.mstrIi)});
    const QString lstrIg =
        v.mblnIgOff ? Args(u"Ig : %s"_qs, {lstrLocked})
                    : Args(u"Ig : %s (x ICT) = %s,  tg : %s (I<sup>2</sup>t : %s)"_qs,
                           {b(u"Ig"_qs), lfncAmps(v.mstrIg), lfncSeconds(u"tg"_qs), lfncState(v.mblnTgI2t)});
    // The report row has two lines: ICT, In, INST and GF first, then LTD (with the curve type
    // prefixed on KLX2R) and STD.
    PrintCommon(aobjComponent, aobjRow,
                Args(u"ICT : %s,  In : %s (x ICT) = %s  [INST]  %s  [GF]  %s"_qs,
                     {lfncAmps(p.ReadAsString(u"ICT"_qs)), b(u"In"_qs), lfncAmps(v.mstrIn), lstrIi, lstrIg}),
                Args(u"[LTD]  %s  [STD]  %s"_qs, {lstrIR, lstrIsd}));
}

int TTSNComponentClassTripUnit_KLX1L::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                         TPropertyEditMode aenmEditMode)
{
    // Both subclasses open the shared KLX form through its Run template and differ only in the
    // form type passed.
    return TFormPropertyTripUnit_KLX::Run<TFormPropertyTripUnit_KLX1L>(*this, aobjComponent, aenmEditMode);
}

int TTSNComponentClassTripUnit_KLX2R::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                         TPropertyEditMode aenmEditMode)
{
    return TFormPropertyTripUnit_KLX::Run<TFormPropertyTripUnit_KLX2R>(*this, aobjComponent, aenmEditMode);
}
