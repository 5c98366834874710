/*
 * Builds the time-current curves, the title and the report rows of a family of control units whose
 * only differences are their traits: the kind (Unit2, Unit5, Unit6), small or large frame, and
 * whether an IDMTL characteristic is chosen. TCtrlUnitTraits picks the settings keys and curve
 * parts, and the constructor makes the default property template from them. Values turns the
 * Properties settings into effective currents and their display texts, and ComponentTitle,
 * DrawCurves and Print each start from it. DrawCurves picks a catalogue Plot entry and places its
 * curves at the set currents. It adds the short-time and ground-fault elements built from data,
 * shifts everything to the base voltage and stores the result per curve key. The macro at the end
 * gives the eight classes their static traits and their property dialog.
 */
#include "devices/control_unit/control_unit.h"

#include "curves/chart_coordinates.h"
#include "curves/voltage_levels.h"
#include "devices/control_unit/control_unit_texts.h"
#include "devices/control_unit/form_property_control_unit.h"
#include "devices/kits/solid_state_elements.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

using namespace SettingTexts;

namespace {

// Within this file it is read only to name the model in the catalogue error messages of
// DrawCurves.
QString ModelNameOf(const TKVLDataObjectDictionary& aobjData)
{
    return aobjData.ReadAsString(u"ModelNo"_qs);
}

// The I²t current of a definite-time element: a number text, or an object keyed by the In text.
double I2tNumber(const TKVLDataObjectDictionary& aobjElement, bool ablnKeyedByIn, const QString& astrIn,
                 const QString& astrWhat)
{
    // When the catalogue keys the I²t entry by rated current, the value is looked up under the In
    // setting's text. Otherwise the entry is a single number text.
    const QString lstrText = ablnKeyedByIn
                                 ? SettingEntry(aobjElement, u"I2t"_qs, astrIn, u"In"_qs).GetAsString()
                                 : aobjElement.ReadAsString(u"I2t"_qs);
    // The label names the element in the error, for example "STD I²t current".
    return RequirePositive(StrToFloat(lstrText), astrWhat + u" I²t current"_qs);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Traits

QStringList TCtrlUnitTraits::SettingKeys() const
{
    // In always comes first, and the order of the keys is the order of the property template.
    QStringList larrKeys{u"In"_qs};
    if (mblnIDMTL)
        larrKeys << u"IDMTL"_qs;
    // Small frames set Io and IrAdjust. A small Unit2 stops after Isd and Ii, so for example
    // CtrlUnit2_100_630AF gets In, Io, IrAdjust, Isd, Ii, with no delays and no off switches.
    if (!mblnLargeFrame) {
        larrKeys << u"Io"_qs << u"IrAdjust"_qs;
        if (menmKind == TCtrlUnitKind::Unit2)
            return larrKeys << u"Isd"_qs << u"Ii"_qs;
        // Small Unit5 and Unit6 add tr and the Isd fine adjustment, then fall through to the
        // common tail.
        larrKeys << u"tr"_qs << u"Isd"_qs << u"IsdAdjust"_qs;
    } else {
        // Large frames use a rating plug. A large Unit2 ends after Isd, so it has no tsd, no Ii
        // and no ground-fault keys.
        larrKeys << u"IrPlug"_qs << u"Ir"_qs << u"tr"_qs << u"Isd"_qs;
        if (menmKind == TCtrlUnitKind::Unit2)
            return larrKeys;
    }
    // The tail shared by every other unit. The I²t switches and the off switches follow their
    // elements.
    larrKeys << u"tsd"_qs << u"tsdI2t"_qs << u"Ii"_qs << u"IiOff"_qs;
    if (HasGF()) {
        // Large frames set Ig through IgDial and Ig, small frames through Ig and IgAdjust.
        if (mblnLargeFrame)
            larrKeys << u"IgDial"_qs << u"Ig"_qs;
        else
            larrKeys << u"Ig"_qs << u"IgAdjust"_qs;
        larrKeys << u"IgOff"_qs << u"tg"_qs << u"tgI2t"_qs;
    }
    return larrKeys;
}

QStringList TCtrlUnitTraits::CurveParts() const
{
    // "@" and LTD are always present and INST always follows STD. STD and GF appear only when the
    // traits have them.
    QStringList larrParts{u"@"_qs, u"LTD"_qs};
    if (HasSTD())
        larrParts << u"STD"_qs;
    larrParts << u"INST"_qs;
    if (HasGF())
        larrParts << u"GF"_qs;
    return larrParts;
}

QString TCtrlUnitTraits::DefaultProperty() const
{
    // IiOff and IgOff are passed as their own list. Values reads them as booleans, not as numbers.
    return SolidStatePropertyTemplate(SettingKeys(), {u"IiOff"_qs, u"IgOff"_qs}, CurveParts());
}

// ---------------------------------------------------------------------------------------------------
// The class

TTSNComponentClassCtrlUnit::TTSNComponentClassCtrlUnit(ITSNComponentHost& aobjHost,
                                                       const TTSNComponentInfo& aobjInfo,
                                                       TCtrlUnitTraits arecTraits)
    : TTSNComponentClass(aobjHost, aobjInfo), mrecTraits(std::move(arecTraits))
{
    // The template is computed once per class instance, from traits that never change after
    // construction.
    mstrDefaultProperty = mrecTraits.DefaultProperty();
}

// Settings of an element that is switched off are never read. A setting in use that is not a valid
// number raises through ReadSettingNumber, ReadPositiveSetting or RequirePositive, and the message
// names the setting.
TCtrlUnitValues TTSNComponentClassCtrlUnit::Values(const TKVLDataObjectDictionary& aobjData,
                                                   const TKVLDataObjectDictionary& aobjProperties) const
{
    const TCtrlUnitTraits& t = mrecTraits;
    TCtrlUnitValues v;
    auto lfncText = [&](const QString& astrKey) {
        return aobjProperties.ReadAsString(astrKey);
    };
    auto lfncNumber = [&](const QString& astrKey) {
        return ReadSettingNumber(aobjProperties, astrKey);
    };
    // A factor of an effective value: a negative one would otherwise cancel another.
    auto lfncFactor = [&](const QString& astrKey) {
        return ReadPositiveSetting(aobjProperties, astrKey);
    };
    // Unit2 differs in where Ir and Ii come from and in which keys exist at all.
    const bool lblnUnit2 = t.menmKind == TCtrlUnitKind::Unit2;

    // In scales Ir on large frames and Ii on Unit5 and Unit6, so it must be positive before
    // anything else.
    v.mdblIn = RequirePositive(lfncNumber(u"In"_qs), u"The rated current In"_qs);
    double ldblIsdMultiple = 0.0;
    // With the plug set to Off, Ir equals In. Otherwise Ir is In times the Ir factor, for example
    // 1000 × 0.8 = "800.0".
    if (t.mblnLargeFrame) {
        v.mblnPlugOff = lfncText(u"IrPlug"_qs) == u"Off";
        v.mdblIr = v.mdblIn * (v.mblnPlugOff ? 1.0 : lfncFactor(u"Ir"_qs));
        v.mstrIr = Fixed("%.1f", v.mdblIr);
        v.mstrIsdMultiple = lfncText(u"Isd"_qs);
        ldblIsdMultiple = lfncFactor(u"Isd"_qs);
    } else if (lblnUnit2) {
        v.mdblIr = lfncFactor(u"Io"_qs) * lfncFactor(u"IrAdjust"_qs);
        v.mstrIr = Fixed("%.2f", v.mdblIr);
        v.mstrIsdMultiple = lfncText(u"Isd"_qs);
        ldblIsdMultiple = lfncFactor(u"Isd"_qs);
    } else {
        // Small Unit5 and Unit6 read IrAdjust as amperes. Only the text is rounded to whole
        // amperes, while mdblIr keeps the full number.
        v.mdblIr = lfncNumber(u"IrAdjust"_qs);
        v.mstrIr = Fixed("%.0f", v.mdblIr);
        // Older catalogues keyed the Isd list by In and had no fine adjustment.
        const bool lblnIsdOld = t.HasGF() && aobjData.GetDictionary(u"Isd"_qs) != nullptr;
        // A blank IsdAdjust also falls back to the Isd list.
        const QString lstrKey =
            lblnIsdOld || lfncText(u"IsdAdjust"_qs).trimmed().isEmpty() ? u"Isd"_qs : u"IsdAdjust"_qs;
        v.mstrIsdMultiple = lfncText(lstrKey);
        ldblIsdMultiple = lfncFactor(lstrKey);
    }
    // This check is what rejects a zero or negative IrAdjust, because that branch reads it without
    // the positive-factor check.
    RequirePositive(v.mdblIr, u"The long-time pick-up Ir"_qs);
    // Isd is always Ir times the chosen multiple, for example 800 × 4 = 3200 A, shown as "3200.0"
    // on a small Unit5.
    v.mdblIsd = RequirePositive(v.mdblIr * ldblIsdMultiple, u"The pick-up Isd"_qs);
    // One decimal for small Unit5 and Unit6 and for large units with ground fault, two decimals
    // otherwise.
    const bool lblnWide = !t.mblnLargeFrame ? !lblnUnit2 : t.HasGF();
    v.mstrIsd = Fixed(lblnWide ? "%.1f" : "%.2f", v.mdblIsd);

    if (t.HasIi()) {
        v.mblnIiOff = aobjProperties.ReadAsBoolean(u"IiOff"_qs, false);
        if (!v.mblnIiOff) {
            // For Unit2 the Ii setting is already in amperes and its text is kept as entered.
            if (lblnUnit2) {
                v.mstrIi = lfncText(u"Ii"_qs);
                v.mdblIi = lfncFactor(u"Ii"_qs);
            } else {
                // Other units round In × factor to whole amperes, for example 1000 × 12 = "12000".
                // mdblIi is parsed back from that text, so the drawn pick-up matches the one
                // shown.
                v.mstrIi = Fixed("%.0f", v.mdblIn * lfncFactor(u"Ii"_qs));
                v.mdblIi = StrToFloat(v.mstrIi);
            }
            RequirePositive(v.mdblIi, u"The instantaneous pick-up Ii"_qs);
        }
    }
    if (t.HasGF()) {
        v.mblnIgOff = aobjProperties.ReadAsBoolean(u"IgOff"_qs, false);
        if (!v.mblnIgOff) {
            // Large frames take Ig in amperes, small frames take IgAdjust, with the matching
            // number of decimals in the text.
            v.mdblIg = t.mblnLargeFrame ? lfncNumber(u"Ig"_qs) : lfncNumber(u"IgAdjust"_qs);
            v.mstrIg = Fixed(t.mblnLargeFrame ? "%.0f" : "%.2f", v.mdblIg);
            RequirePositive(v.mdblIg, u"The ground-fault pick-up Ig"_qs);
        }
    }
    // Any text other than exactly "ON", blank included, leaves the I²t ramp off.
    v.mblnTsdI2t = lfncText(u"tsdI2t"_qs) == u"ON";
    v.mblnTgI2t = lfncText(u"tgI2t"_qs) == u"ON";
    return v;
}

QString TTSNComponentClassCtrlUnit::PlugLabel(const QString& astrPlug) const
{
    // A plug with no label text is shown by its raw setting value.
    const QString lstrLabel = Host().MultiLang().LabelText(u"LongTimeRatingPlug."_qs + astrPlug);
    return lstrLabel.isEmpty() ? astrPlug : lstrLabel;
}

QString TTSNComponentClassCtrlUnit::CharacteristicLabel(const QString& astrCode) const
{
    return SettingTexts::CharacteristicLabel(Host().MultiLang(), astrCode);
}

QString TTSNComponentClassCtrlUnit::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // The name is computed first so that it can still be returned when the settings fail.
    const QString lstrName = ModelTypeText(Host().MultiLang(), lobjData);
    TCtrlUnitValues v;
    try {
        v = Values(lobjData, p);
    } catch (const TKVLError&) {
        // Settings that cannot be drawn: Draw reports them; the title shows the name alone.
        return lstrName + u" [?]"_qs;
    }
    const TCtrlUnitTraits& t = mrecTraits;
    auto s = [&](const QString& astrKey) {
        return p.ReadAsString(astrKey);
    };
    // Setting texts are shown as stored, next to the effective amperes from Values.
    QStringList larrSegments{Args(u"In:%sA"_qs, {s(u"In"_qs)})};
    // Built once and used by every kind except Unit2.
    const QString lstrIi = v.mblnIiOff ? u"Ii:OFF"_qs : Args(u"Ii:%s(x In)=%sA"_qs, {s(u"Ii"_qs), v.mstrIi});
    // Adds nothing for units without ground fault. The format differs by frame because large
    // frames show the dial, not a multiple of In.
    auto lfncGroundFault = [&](const QString& astrFormat, const QString& astrSetting) {
        if (!t.HasGF())
            return;
        if (v.mblnIgOff)
            larrSegments << u"Ig:OFF"_qs;
        else
            larrSegments << Args(astrFormat, {s(astrSetting), v.mstrIg})
                         << Args(u"tg:%ss(I²t:%s)"_qs, {s(u"tg"_qs), OnOff(v.mblnTgI2t)});
    };
    if (!t.mblnLargeFrame) {
        if (t.menmKind == TCtrlUnitKind::Unit2) {
            // A small Unit2 shows Ii as the entered amperes, with no multiple and no off state.
            larrSegments << Args(u"Io:%s"_qs, {s(u"Io"_qs)})
                         << Args(u"Ir:%s(x Io)=%sA"_qs, {s(u"IrAdjust"_qs), v.mstrIr})
                         << Args(u"Isd:%s(x Ir)=%sA"_qs, {s(u"Isd"_qs), v.mstrIsd})
                         << Args(u"Ii:%sA"_qs, {s(u"Ii"_qs)});
        } else {
            // Here Isd shows the multiple that Values actually used, which may come from IsdAdjust
            // or from Isd.
            larrSegments << Args(u"Io:%sA"_qs, {s(u"Io"_qs)}) << Args(u"Ir:%sA"_qs, {v.mstrIr})
                         << Args(u"tr:%ss"_qs, {s(u"tr"_qs)})
                         << Args(u"Isd:%s(x Ir)=%sA"_qs, {v.mstrIsdMultiple, v.mstrIsd})
                         << Args(u"tsd:%ss(I²t:%s)"_qs, {s(u"tsd"_qs), OnOff(v.mblnTsdI2t)}) << lstrIi;
            lfncGroundFault(u"Ig:%s(x In)=%sA"_qs, u"Ig"_qs);
        }
    } else {
        if (t.mblnIDMTL)
            larrSegments << Args(u"IDMTL:%s"_qs, {CharacteristicLabel(s(u"IDMTL"_qs))});
        larrSegments << Args(u"Plug:%s"_qs, {PlugLabel(s(u"IrPlug"_qs))});
        // With the plug off there is no long-time element, so neither the Ir multiple nor tr is
        // listed.
        if (v.mblnPlugOff)
            larrSegments << u"Ir=In"_qs;
        else
            larrSegments << Args(u"Ir:%s(x In)=%sA"_qs, {s(u"Ir"_qs), v.mstrIr})
                         << Args(u"tr:%ss"_qs, {s(u"tr"_qs)});
        larrSegments << Args(u"Isd:%s(x Ir)=%sA"_qs, {s(u"Isd"_qs), v.mstrIsd});
        // A large Unit2 has no tsd and no Ii setting, so both segments are left out.
        if (t.menmKind != TCtrlUnitKind::Unit2)
            larrSegments << Args(u"tsd:%ss(I²t:%s)"_qs, {s(u"tsd"_qs), OnOff(v.mblnTsdI2t)}) << lstrIi;
        lfncGroundFault(u"Ig:%s=%sA"_qs, u"IgDial"_qs);
    }
    return lstrName + u" ["_qs + larrSegments.join(u", "_qs) + u"]"_qs;
}

void TTSNComponentClassCtrlUnit::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // PrepareDraw supplies the data, properties and voltage that DrawCurves works on, and
    // FinishDraw must run after the curves are stored.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(*lrecContext.mobjData, *lrecContext.mobjProperties, lrecContext.mrecVoltage);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassCtrlUnit::DrawCurves(TKVLDataObjectDictionary& aobjData,
                                            TKVLDataObjectDictionary& aobjProperties,
                                            const TTSNVoltageInfo& arecVoltage)
{
    const TCtrlUnitTraits& t = mrecTraits;
    const bool lblnUnit2 = t.menmKind == TCtrlUnitKind::Unit2;
    // Values runs first, so a settings error is raised before any catalogue entry is looked up.
    const TCtrlUnitValues v = Values(aobjData, aobjProperties);
    // The computed curves are written into the component's own Curves dictionary, which must
    // already exist.
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        throw TKVLError(u"Invalid component object: the \"Curves\" entry is missing."_qs);

    // The catalogue entry drawn for the settings: the one made for this Ir, else the first, moved.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has no curves (Plot)."_qs);
    // Entries are matched by the parsed Ir text. On a small Unit5 an Ir of 400.4 A becomes "400"
    // and matches an entry with Ir "400".
    const double ldblIrKey = StrToFloat(v.mstrIr);
    const TKVLDataObjectDictionary* lobjEntry = nullptr;
    for (int i = 0; i < lobjPlot->GetCount() && lobjEntry == nullptr; ++i) {
        const TKVLDataObjectDictionary* lobjCandidate = lobjPlot->GetValue(i)->AsDictionary();
        if (lobjCandidate && StrToFloat(lobjCandidate->ReadAsString(u"Ir"_qs)) == ldblIrKey)
            lobjEntry = lobjCandidate;
    }
    // When no entry matches, the first one is used, so it too has to be a dictionary.
    if (lobjEntry == nullptr)
        lobjEntry = lobjPlot->GetValue(0)->AsDictionary();
    if (lobjEntry == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has a Plot entry that is not a dictionary."_qs);
    // The entry's Ir is the reference current that its long-time curve is moved from, so it must
    // be positive.
    const double ldblEntryIr =
        RequirePositive(StrToFloat(lobjEntry->ReadAsString(u"Ir"_qs)), u"The catalogue curve's Ir"_qs);
    // A large unit without a rating plug has no long-time element, so its delay is not read.
    const bool lblnLTD = !(t.mblnLargeFrame && v.mblnPlugOff);
    // The set and catalogue delays are both passed on when the long-time curve is placed, and each
    // must be positive.
    const bool lblnTr = t.HasTr() && lblnLTD;
    const double ldblEntryTr = lblnTr ? StrToFloat(lobjEntry->ReadAsString(u"tr"_qs)) : 0.0;
    const double ldblTr = lblnTr ? ReadSettingNumber(aobjProperties, u"tr"_qs) : 0.0;
    if (lblnTr && !(ldblTr > 0.0 && ldblEntryTr > 0.0))
        throw TKVLError(
            u"The long-time delay tr must be a positive time; check the component's settings."_qs);
    const TKVLDataObjectDictionary* lobjEntryCurves = lobjEntry->GetDictionary(u"Curves"_qs);
    if (lobjEntryCurves == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + ModelNameOf(aobjData) +
                        u"\" has a Plot entry without curves."_qs);
    const TKVLDataObjectDictionary* lobjLTD = lobjEntryCurves->GetDictionary(u"LTD"_qs);
    // For IDMTL units the LTD dictionary holds one sub-dictionary per characteristic code, chosen
    // by the IDMTL setting.
    if (t.mblnIDMTL) {
        const QString lstrCode = aobjProperties.ReadAsString(u"IDMTL"_qs);
        lobjLTD = lobjLTD ? lobjLTD->GetDictionary(lstrCode) : nullptr;
        if (lobjLTD == nullptr)
            throw TKVLError(u"The operate characteristic \""_qs + lstrCode +
                            u"\" is not offered by this model's catalogue data. Open the component's "
                            u"settings and choose a listed one."_qs);
    }

    // The definite-time elements built from the settings and the accuracy data. The delay goes through
    // ReadSettingNumber first, so that a delay that is not a number is named in the message.
    const QString lstrIn = aobjProperties.ReadAsString(u"In"_qs);
    // Only traits with HasBuiltSTD build the short-time element from data. Other units with STD
    // take a catalogue curve inside the loop.
    TDefiniteTimeElement lrecSTD;
    if (t.HasBuiltSTD()) {
        const TKVLDataObjectDictionary& lobjSTD = ComponentPart(aobjData, u"STD"_qs);
        // Old-style data, with Isd keyed by In, occurs only on small units with ground fault.
        // There the STD I²t number is looked up by the In text.
        const bool lblnIsdOld =
            t.HasGF() && !t.mblnLargeFrame && aobjData.GetDictionary(u"Isd"_qs) != nullptr;
        ReadSettingNumber(aobjProperties, u"tsd"_qs);
        lrecSTD = DefiniteTimeElementFromData(
            lobjSTD, u"Isd"_qs, u"tsd"_qs, v.mdblIsd, aobjProperties.ReadAsString(u"tsd"_qs), v.mblnTsdI2t,
            v.mdblIr * I2tNumber(lobjSTD, lblnIsdOld, lstrIn, u"STD"_qs), u"Short time"_qs);
    }
    TDefiniteTimeElement lrecGF;
    // A ground-fault element switched off is neither built nor drawn, and its settings are not
    // read.
    const bool lblnGF = t.HasGF() && !v.mblnIgOff;
    if (lblnGF) {
        const TKVLDataObjectDictionary& lobjGF = ComponentPart(aobjData, u"GF"_qs);
        ReadSettingNumber(aobjProperties, u"tg"_qs);
        lrecGF = DefiniteTimeElementFromData(
            lobjGF, u"Ig"_qs, u"tg"_qs, v.mdblIg, aobjProperties.ReadAsString(u"tg"_qs), v.mblnTgI2t,
            I2tNumber(lobjGF, !t.mblnLargeFrame, lstrIn, u"GF"_qs), u"Ground fault"_qs);
    }

    const TChartCoordinates& lobjCoordinates = Host().Coordinates();
    const double ldblDecade = lobjCoordinates.DecadeSize();
    // The placement is derived once from the catalogue data and the voltage, and every catalogue
    // curve in the loop uses it.
    const TCatalogueCurvePlacement lrecPlacement = TCatalogueCurvePlacement::FromData(aobjData, arecVoltage);
    // LTD uses the dictionary already chosen, which may be an IDMTL characteristic. A missing
    // element or key gives an empty text.
    auto lfncCatalogue = [&](const QString& astrElement, int aintKey) {
        const TKVLDataObjectDictionary* lobjElement =
            astrElement == u"LTD" ? lobjLTD : lobjEntryCurves->GetDictionary(astrElement);
        return lobjElement ? lobjElement->ReadAsString(SolidStateCurveKey(aintKey)).trimmed() : QString();
    };
    // The entry's own currents, which its INST (and CtrlUnit2 STD) curves were drawn for.
    auto lfncEntryCurrent = [&](const QString& astrKey) {
        return RequirePositive(StrToFloat(lobjEntry->ReadAsString(astrKey)),
                               u"The catalogue curve's "_qs + astrKey);
    };

    // Unit2 goes on for every key even without a long-time curve, so its other elements are still
    // drawn and stored.
    for (int k = 0; k < cintCurveKeyCount; ++k) {
        const QString lstrLTD = lfncCatalogue(u"LTD"_qs, k);
        // A key the catalogue has no long-time curve for keeps what was drawn before.
        if (!lblnUnit2 && lstrLTD.isEmpty())
            continue;
        TSolidStateElements lrecElements;
        // The long-time curve is moved from the entry's Ir and tr to the set ones. It is left
        // empty when the plug is off or the key has no curve.
        if (!lstrLTD.isEmpty() && lblnLTD)
            lrecElements.marrLTD = PlaceCatalogueCurve(lstrLTD, ldblDecade, lrecPlacement, ldblEntryIr,
                                                       v.mdblIr, ldblEntryTr, ldblTr);
        // A catalogue short-time curve is moved from the entry's own Isd to the set Isd.
        if (t.HasBuiltSTD()) {
            lrecElements.marrSTD = ShortTimeCurve(lobjCoordinates, lrecSTD, k);
        } else if (t.HasSTD()) {
            const QString lstrSTD = lfncCatalogue(u"STD"_qs, k);
            if (!lstrSTD.isEmpty())
                lrecElements.marrSTD = PlaceCatalogueCurve(lstrSTD, ldblDecade, lrecPlacement,
                                                           lfncEntryCurrent(u"Isd"_qs), v.mdblIsd);
        }
        const QString lstrINST = lfncCatalogue(u"INST"_qs, k);
        // Units without an Ii setting place INST by Isd. With Ii off, the INST curve stays empty.
        if (!v.mblnIiOff && !lstrINST.isEmpty()) {
            const bool lblnIsdINST = !t.HasIi();
            lrecElements.marrINST = PlaceCatalogueCurve(lstrINST, ldblDecade, lrecPlacement,
                                                        lfncEntryCurrent(lblnIsdINST ? u"Isd"_qs : u"Ii"_qs),
                                                        lblnIsdINST ? v.mdblIsd : v.mdblIi);
        }
        if (lblnGF)
            lrecElements.marrGF = GroundFaultCurve(lobjCoordinates, lrecGF, k);
        // Every element is shifted, including the empty ones.
        for (TPointFArray* lobjCurve :
             {&lrecElements.marrLTD, &lrecElements.marrSTD, &lrecElements.marrINST, &lrecElements.marrGF})
            ShiftCurveToBaseVoltage(*lobjCurve, ldblDecade, arecVoltage);
        // The elements for key k are handed over by move and stored in the Curves dictionary.
        StoreSolidStateElements(*lobjCurves, k, lobjCoordinates, Host().SeparateCurve(),
                                std::move(lrecElements));
    }
}

// ---------------------------------------------------------------------------------------------------
// Report rows

void TTSNComponentClassCtrlUnit::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // Unlike ComponentTitle, errors from Values are not caught here and leave Print.
    const TCtrlUnitValues v = Values(lobjData, p);
    const TCtrlUnitTraits& t = mrecTraits;
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    auto s = [&](const QString& astrKey) {
        return p.ReadAsString(astrKey);
    };
    auto b = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey));
    };
    auto lfncAmps = [](const QString& astrText) {
        return Bold(astrText + u"A"_qs);
    };
    auto lfncSeconds = [&](const QString& astrKey) {
        return Bold(s(astrKey) + u"s"_qs);
    };
    // Used for elements switched off entirely. lfncState gives On or Off for the I²t switches.
    const QString lstrOff = Bold(lobjLang.LabelText(u"Report.Label.Off"_qs));
    auto lfncState = [&](bool ablnOn) {
        return Bold(lobjLang.LabelText(ablnOn ? u"Report.Label.On"_qs : u"Report.Label.Off"_qs));
    };
    const QString lstrIn = lfncAmps(s(u"In"_qs));
    // Shared by Unit5 and Unit6 on both frames.
    const QString lstrIiPart = v.mblnIiOff
                                   ? Args(u"Ii : %s"_qs, {lstrOff})
                                   : Args(u"Ii : %s (x In) = %s"_qs, {b(u"Ii"_qs), lfncAmps(v.mstrIi)});
    QString lstrIgPart;
    if (t.HasGF()) {
        // The large frame prints the dial value and the small frame a multiple of In, as in
        // ComponentTitle.
        const QString lstrFormat = t.mblnLargeFrame
                                       ? u"Ig : %s = %s,  tg : %s (I<sup>2</sup>t : %s)"_qs
                                       : u"Ig : %s (x In) = %s,  tg : %s (I<sup>2</sup>t : %s)"_qs;
        lstrIgPart =
            v.mblnIgOff ? Args(u"Ig : %s"_qs, {lstrOff})
                        : Args(lstrFormat, {b(t.mblnLargeFrame ? u"IgDial"_qs : u"Ig"_qs), lfncAmps(v.mstrIg),
                                            lfncSeconds(u"tg"_qs), lfncState(v.mblnTgI2t)});
    }
    QString lstrU;
    QString lstrL;
    // Small frames print In and INST (with GF for Unit5 and Unit6) on the upper line, and LTD with
    // STD on the lower line.
    if (!t.mblnLargeFrame) {
        if (t.menmKind == TCtrlUnitKind::Unit2) {
            lstrU = Args(u"In : %s  [INST]  Ii : %s"_qs, {lstrIn, lfncAmps(s(u"Ii"_qs))});
            lstrL = Args(u"[LTD]  Io : %s,  Ir : %s (x Io) = %s  [STD]  Isd : %s (x Ir) = %s"_qs,
                         {lfncAmps(s(u"Io"_qs)), b(u"IrAdjust"_qs), lfncAmps(v.mstrIr), b(u"Isd"_qs),
                          lfncAmps(v.mstrIsd)});
        } else {
            lstrU = Args(u"In : %s  [INST]  %s"_qs, {lstrIn, lstrIiPart});
            if (t.HasGF())
                lstrU += Args(u"  [GF]  %s"_qs, {lstrIgPart});
            lstrL = Args(u"[LTD]  Io : %s,  Ir : %s,  tr : %s  [STD]  Isd : %s (x Ir) = %s,  tsd : %s "
                         u"(I<sup>2</sup>t : %s)"_qs,
                         {lfncAmps(s(u"Io"_qs)), lfncAmps(v.mstrIr), lfncSeconds(u"tr"_qs),
                          Bold(v.mstrIsdMultiple), lfncAmps(v.mstrIsd), lfncSeconds(u"tsd"_qs),
                          lfncState(v.mblnTsdI2t)});
        }
        PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
        return;
    }

    const QString lstrPlugCaption = lobjLang.LabelText(u"Report.Label.RatingPlug"_qs);
    const QString lstrPlug = Bold(PlugLabel(s(u"IrPlug"_qs)));
    // A large Unit2 shows Isd under INST because it has no Ii setting and no delays.
    if (t.menmKind == TCtrlUnitKind::Unit2) {
        lstrU =
            Args(u"In : %s  [INST]  Isd : %s (x Ir) = %s"_qs, {lstrIn, b(u"Isd"_qs), lfncAmps(v.mstrIsd)});
        lstrL =
            v.mblnPlugOff
                ? Args(u"[LTD]  %s : %s,  Ir = In"_qs, {lstrPlugCaption, lstrPlug})
                : Args(u"[LTD]  %s : %s,  Ir : %s (x In) = %s,  tr : %s"_qs,
                       {lstrPlugCaption, lstrPlug, b(u"Ir"_qs), lfncAmps(v.mstrIr), lfncSeconds(u"tr"_qs)});
        PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
        return;
    }
    const QString lstrSTDPart =
        Args(u"Isd : %s (x Ir) = %s,  tsd : %s (I<sup>2</sup>t : %s)"_qs,
             {b(u"Isd"_qs), lfncAmps(v.mstrIsd), lfncSeconds(u"tsd"_qs), lfncState(v.mblnTsdI2t)});
    QString lstrLTDPart =
        v.mblnPlugOff
            ? Args(u"%s : %s (Ir = In)"_qs, {lstrPlugCaption, lstrPlug})
            : Args(u"%s : %s,  Ir : %s (x In) = %s,  tr : %s"_qs,
                   {lstrPlugCaption, lstrPlug, b(u"Ir"_qs), lfncAmps(v.mstrIr), lfncSeconds(u"tr"_qs)});
    // The characteristic label is looked up with a backslash-separated path and placed before the
    // plug part.
    if (t.mblnIDMTL) {
        const QString lstrCharacteristic =
            lobjLang.LabelText(u"Report\\Label\\OperateCharacteristics\\"_qs + s(u"IDMTL"_qs), u"\\"_qs);
        lstrLTDPart = Args(u"IDMTL : %s,  "_qs, {Bold(lstrCharacteristic)}) + lstrLTDPart;
    }
    // Large Unit5 and Unit6 print INST and STD on the upper line, and LTD and GF on the lower
    // line.
    lstrU = Args(u"In : %s  [INST]  %s  [STD]  %s"_qs, {lstrIn, lstrIiPart, lstrSTDPart});
    lstrL = t.HasGF() ? Args(u"[LTD]  %s  [GF]  %s"_qs, {lstrLTDPart, lstrIgPart})
                      : Args(u"[LTD]  %s"_qs, {lstrLTDPart});
    PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
}

// ---------------------------------------------------------------------------------------------------
// The eight members

#define TSN_DEFINE_CTRL_UNIT(NAME, KIND, LARGE, IDMTL)                                                       \
    const TCtrlUnitTraits& TTSNComponentClass##NAME::StaticTraits()                                          \
    {                                                                                                        \
        static const TCtrlUnitTraits crecTraits{QString::fromLatin1(#NAME), TCtrlUnitKind::KIND, LARGE,      \
                                                IDMTL};                                                      \
        return crecTraits;                                                                                   \
    }                                                                                                        \
    int TTSNComponentClass##NAME::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,                \
                                                     TPropertyEditMode aenmEditMode)                         \
    {                                                                                                        \
        return TFormPropertyCtrlUnit::Run(*this, aobjComponent, aenmEditMode);                               \
    }

// Each line defines a class's StaticTraits as a function-local static holding its name, kind,
// frame and IDMTL flag. It also defines the class's ShowPropertyDialog, which opens
// TFormPropertyCtrlUnit on the component. Only the two P models on the large frame choose an IDMTL
// characteristic.
TSN_DEFINE_CTRL_UNIT(CtrlUnit2_100_630AF, Unit2, false, false)
TSN_DEFINE_CTRL_UNIT(CtrlUnit5_100_630AF, Unit5, false, false)
TSN_DEFINE_CTRL_UNIT(CtrlUnit6_100_630AF, Unit6, false, false)
TSN_DEFINE_CTRL_UNIT(CtrlUnit2_630_6300AF, Unit2, true, false)
TSN_DEFINE_CTRL_UNIT(CtrlUnit5_630_6300AF, Unit5, true, false)
TSN_DEFINE_CTRL_UNIT(CtrlUnit5P_630_6300AF, Unit5, true, true)
TSN_DEFINE_CTRL_UNIT(CtrlUnit6_630_6300AF, Unit6, true, false)
TSN_DEFINE_CTRL_UNIT(CtrlUnit6P_630_6300AF, Unit6, true, true)
