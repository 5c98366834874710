/*
 * Gives the two solid-state MCCB component classes their default properties, titles, report rows
 * and curve drawing. Each DrawCurves first reads the settings into a value struct (DialValues or
 * FrameValues), which throws on the first missing or non-positive number. It then picks the
 * catalogue Plot entry for the main current setting and places that entry's curves from the
 * entry's own current to the set one. Elements are built from accuracy bands or definite-time
 * descriptions, shifted to the base voltage and stored per curve key through
 * StoreSolidStateElements. The 225-1600AF class draws only revisions CanDraw accepts; for any
 * other revision it blanks every curve and captions the item with a notice.
 */
#include "devices/solid_state_mccb/solid_state_mccb.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/min_max_accuracy.h"
#include "curves/voltage_levels.h"
#include "devices/kits/solid_state_elements.h"
#include "devices/solid_state_mccb/form_property_solid_state_mccb.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <cmath>
#include <optional>

namespace {

// astrSettings is spliced between Visible and Curves, so it must end with ", " (both constructors'
// texts do) for the result to stay valid JSON. Curves holds five parts, "@" and the four elements,
// each with Min, Center and Max entries for WriteCurve to fill.
QString PropertyTemplate(const QString& astrSettings)
{
    return u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
           "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
           "\"CurveVisible\": {\"Min\": true, \"Center\": true, \"Max\": true}, \"Visible\": true, "_qs +
           astrSettings +
           u"\"Curves\": {\"@\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
           "\"LTD\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
           "\"STD\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
           "\"INST\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}, "
           "\"GF\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}}"_qs;
}

QString Fmt(const QString& astrFormat, const QVariantList& aarrArguments)
{
    return TKVLStringHelper::Format(astrFormat, aarrArguments);
}

// Report values are wrapped in the B and U tags, so they print bold and underlined.
QString Bold(const QString& astrText)
{
    return TKVLStringHelper::QuoteHtmlTag(astrText, u"B,U"_qs);
}

// Currents and times go into logarithms and ratios: zero or a negative value cannot be drawn.
double RequirePositive(double adblValue, const QString& astrWhat)
{
    // The negated comparison also rejects NaN, because every comparison with NaN is false;
    // isfinite rejects the infinities. So 0, -5 and NaN all throw, and 0.5 passes.
    if (!(adblValue > 0.0) || !std::isfinite(adblValue))
        throw TKVLError(astrWhat + u" must be a positive number; check the component's settings."_qs);
    return adblValue;
}

TKVLDataObjectDictionary& CurvesOf(TKVLDataObjectDictionary& aobjProperties)
{
    // Throwing here lets every drawer write curves without checking for a null dictionary.
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        throw TKVLError(u"Invalid component object: the \"Curves\" entry is missing."_qs);
    return *lobjCurves;
}

void WriteCurve(TKVLDataObjectDictionary& aobjCurves, const QString& astrPart, int aintKey,
                const TPointFArray& aarrCurve)
{
    // A part missing from Curves is skipped without error; Draw writes an empty array to clear a
    // key.
    if (TKVLDataObjectDictionary* lobjPart = aobjCurves.GetDictionary(astrPart))
        lobjPart->WriteAsString(SolidStateCurveKey(aintKey), TKVLPointFHelper::XYArrayToString(aarrCurve));
}

// The Plot entry drawn for a setting: the first whose astrKey equals it as a number, else the first.
const TKVLDataObjectDictionary& PlotEntry(const TKVLDataObjectDictionary& aobjData, const QString& astrKey,
                                          double adblSetting)
{
    // The match is exact equality of the parsed text with the setting: a setting of 400 matches
    // "400" or "400.0". Entries that are not dictionaries are skipped in the loop, but the
    // fallback first entry must be one.
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has no curves (Plot)."_qs);
    for (int i = 0; i < lobjPlot->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(i)->AsDictionary();
        if (lobjEntry && StrToFloat(lobjEntry->ReadAsString(astrKey)) == adblSetting)
            return *lobjEntry;
    }
    const TKVLDataObjectDictionary* lobjFirst = lobjPlot->GetValue(0)->AsDictionary();
    if (lobjFirst == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has a Plot entry that is not a dictionary."_qs);
    return *lobjFirst;
}

// The value must be positive because it becomes the reference that the set current or time is
// placed against.
double EntryNumber(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    return RequirePositive(StrToFloat(aobjEntry.ReadAsString(astrKey)), u"The catalogue curve's "_qs + astrKey);
}

// A band of the catalogue's accuracy texts, its range bounds multiples of the setting.
TMinMaxAccuracy Band(const TKVLDataObjectDictionary& aobjData, const QString& astrKey, double adblSetting)
{
    TMinMaxAccuracy lobjBand;
    lobjBand.Init(aobjData.ReadAsString(astrKey), adblSetting);
    return lobjBand;
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_225_1600AF settings

struct TDialValues
{
    double mdblIR = 0.0;
    QString mstrDial;
    double mdbltR = 0.0;
    double mdblIsd = 0.0;
    double mdbltsd = 0.0;
    double mdblIi = 0.0;
    bool mblnGFExists = false;
    bool mblnGFEnabled = false;
    double mdblIg = 0.0;
    double mdbltg = 0.0;

    // Ig and tg are read only when this is true, so they stay 0 for a model without the element or
    // with it switched off.
    bool DrawGF() const { return mblnGFExists && mblnGFEnabled; }
};

// The numbers are checked in the order IR, tR, Isd, tsd, Ii, so the first bad one names itself in
// the error. The dial is kept as text without a check here; DialCurves rejects a dial the entry
// does not list.
TDialValues DialValues(const TKVLDataObjectDictionary& p)
{
    TDialValues v;
    v.mdblIR = RequirePositive(ReadSettingNumber(p, u"IR"_qs), u"The rated current IR"_qs);
    v.mstrDial = p.ReadAsString(u"CharacteristicsDial"_qs);
    v.mdbltR = RequirePositive(ReadSettingNumber(p, u"tR"_qs), u"The long-time delay tR"_qs);
    v.mdblIsd = RequirePositive(ReadSettingNumber(p, u"Isd"_qs), u"The short-time pick-up Isd"_qs);
    v.mdbltsd = RequirePositive(ReadSettingNumber(p, u"tsd"_qs), u"The short-time delay tsd"_qs);
    v.mdblIi = RequirePositive(ReadSettingNumber(p, u"Ii"_qs), u"The instantaneous pick-up Ii"_qs);
    v.mblnGFExists = p.ReadAsBoolean(u"GFExists"_qs, false);
    v.mblnGFEnabled = p.ReadAsBoolean(u"GFEnabled"_qs, false);
    if (v.DrawGF()) {
        // The catalogue may give fractions of an ampere; they are drawn as they stand. A ground fault
        // that is switched off is not read.
        v.mdblIg = RequirePositive(ReadSettingNumber(p, u"Ig"_qs), u"The ground-fault pick-up Ig"_qs);
        v.mdbltg = RequirePositive(ReadSettingNumber(p, u"tg"_qs), u"The ground-fault delay tg"_qs);
    }
    return v;
}

// The dial curves of a Plot entry (dial code -> curve key -> curve).
const TKVLDataObjectDictionary& DialObject(const TKVLDataObjectDictionary& aobjEntry)
{
    // Non-empty is required because revision 2 takes the dial at index 0 as its gate.
    const TKVLDataObjectDictionary* lobjCurves = aobjEntry.GetDictionary(u"Curves"_qs);
    const TKVLDataObjectDictionary* lobjDials =
        lobjCurves ? lobjCurves->GetDictionary(u"CharacteristicsDial"_qs) : nullptr;
    if (lobjDials == nullptr || lobjDials->GetCount() == 0)
        throw TKVLError(u"The catalogue data has a Plot entry without dial curves."_qs);
    return *lobjDials;
}

// The curves of one dial position, or an error naming the dial an older study may still hold.
const TKVLDataObjectDictionary& DialCurves(const TKVLDataObjectDictionary& aobjEntry, const QString& astrDial)
{
    // Curves is dereferenced without a check, so this must run after DialObject, which has already
    // thrown when the entry has no Curves; DrawCurves keeps that order.
    const TKVLDataObjectDictionary* lobjDial =
        SettingEntry(*aobjEntry.GetDictionary(u"Curves"_qs), u"CharacteristicsDial"_qs, astrDial,
                     u"CharacteristicsDial"_qs)
            .AsDictionary();
    if (lobjDial == nullptr)
        throw TKVLError(u"The catalogue curves of the dial \""_qs + astrDial + u"\" are not readable."_qs);
    return *lobjDial;
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_2000_3200AF settings

struct TFrameValues
{
    double mdblICT = 0.0;
    double mdblI1 = 0.0;
    double mdblT1 = 0.0;
    // I1 times the I2 multiple, unrounded; only its text is rounded.
    double mdblI2A = 0.0;
    // The rounded text shown by the title and the report.
    QString mstrI2A;
    QString mstrT2;
    bool mblnT2I2t = false;
    double mdblI3A = 0.0; // the number of the "%.0f" text: the INST curve is moved to it
    QString mstrI3A;
    bool mblnHasGF = false;
    bool mblnGFEnabled = false;
    double mdblIGA = 0.0;
    QString mstrIGA;
};

// Rounds to whole amperes as %.0f does: 1234.6 gives "1235".
QString Whole(double adblValue)
{
    return Fmt(u"%.0f"_qs, {adblValue});
}

// Example: ICT 2000, I1 1600, I2 4 and I3 10 give I2A 6400 ("6400") and I3A 20000 ("20000"). A
// catalogue without DefaultGF ignores a stored GFEnabled.
TFrameValues FrameValues(const TKVLDataObjectDictionary& d, const TKVLDataObjectDictionary& p)
{
    TFrameValues v;
    v.mdblICT = RequirePositive(ReadSettingNumber(p, u"ICT"_qs), u"The CT rated current ICT"_qs);
    v.mdblI1 = RequirePositive(ReadSettingNumber(p, u"I1"_qs), u"The long-time pick-up I1"_qs);
    v.mdblT1 = RequirePositive(ReadSettingNumber(p, u"T1"_qs), u"The long-time delay T1"_qs);
    // I2 is a multiple of I1, while I3 and IG below are multiples of ICT.
    v.mdblI2A = RequirePositive(v.mdblI1 * ReadSettingNumber(p, u"I2"_qs), u"The short-time pick-up I2"_qs);
    v.mstrI2A = Whole(v.mdblI2A);
    v.mstrT2 = p.ReadAsString(u"T2"_qs);
    // The result is discarded: this only checks T2, and DrawCurves parses the kept text mstrT2.
    RequirePositive(ReadSettingNumber(p, u"T2"_qs), u"The short-time delay T2"_qs);
    v.mblnT2I2t = p.ReadAsString(u"T2I2t"_qs) == u"ON";
    v.mstrI3A = Whole(v.mdblICT * ReadSettingNumber(p, u"I3"_qs));
    // I3A is parsed back from its rounded text, so the INST curve sits exactly at the amperes the
    // title shows.
    v.mdblI3A = RequirePositive(StrToFloat(v.mstrI3A), u"The instantaneous pick-up I3"_qs);
    v.mblnHasGF = SolidStateMCCBHasGroundFault(d);
    v.mblnGFEnabled = v.mblnHasGF && p.ReadAsBoolean(u"GFEnabled"_qs, false);
    if (v.mblnGFEnabled) {
        v.mdblIGA = RequirePositive(v.mdblICT * ReadSettingNumber(p, u"IG"_qs), u"The ground-fault pick-up IG"_qs);
        v.mstrIGA = Whole(v.mdblIGA);
        // Only a check, like T2; DrawCurves reads TG again itself.
        RequirePositive(ReadSettingNumber(p, u"TG"_qs), u"The ground-fault delay TG"_qs);
    }
    return v;
}

} // namespace

// Only the presence of DefaultGF counts, whatever its value.
bool SolidStateMCCBHasGroundFault(const TKVLDataObjectDictionary& aobjData)
{
    return aobjData.Exists(u"DefaultGF"_qs);
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_225_1600AF

TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF(
    ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    // Unlike the 2000-3200AF frame, this one stores GFExists in its properties instead of deriving
    // it from the catalogue.
    mstrDefaultProperty = PropertyTemplate(
        u"\"ICT\": \"\", \"IR\": \"\", \"CharacteristicsDial\": \"\", \"tR\": \"\", \"Isd\": \"\", "
        "\"tsd\": \"\", \"Ii\": \"\", \"GFExists\": false, \"GFEnabled\": false, \"Ig\": \"\", \"tg\": \"\", "_qs);
}

int TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::DataRevision(const TKVLDataObjectDictionary& aobjData)
{
    // Catalogue data without a Revision entry counts as revision 1.
    return static_cast<int>(aobjData.ReadAsInteger(u"Revision"_qs, 1));
}

QString TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::RevisionNotice(int aintRevision) const
{
    // The notice comes from the language table with the revision number filled in.
    return Host().MultiLang().MessageFormat(u"ErrorCatalogueRevisionNotDrawn"_qs, {QString::number(aintRevision)});
}

bool TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::UpdateComponent(TKVLDataObjectDictionary&)
{
    // Changes nothing in the component and always returns false.
    return false;
}

int TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                                          TPropertyEditMode aenmEditMode)
{
    // The dialog lives on the stack for the duration of Execute, whose result is returned.
    TFormPropertyMCCB_SolidState_RZ_S_225_1600AF lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

QString
TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Example: ModelType localised to "X", IR "400", dial "A", GF present and enabled give "X
    // [IR:400A, Dial:A, GF:ON]". The stored texts are shown as they stand, without validation.
    const TKVLDataObjectDictionary& d = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    QString lstrName = LocaleText(d.ReadAsString(u"ModelType"_qs));
    if (lstrName.isEmpty())
        lstrName = d.ReadAsString(u"ModelNo"_qs);
    const bool lblnExists = p.ReadAsBoolean(u"GFExists"_qs, false);
    const QString lstrGF =
        !lblnExists ? QString() : (p.ReadAsBoolean(u"GFEnabled"_qs, false) ? u", GF:ON"_qs : u", GF:OFF"_qs);
    return Fmt(u"%s [IR:%sA, Dial:%s%s]"_qs,
               {lstrName, p.ReadAsString(u"IR"_qs), p.ReadAsString(u"CharacteristicsDial"_qs), lstrGF});
}

void TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::Draw(TKVLDataObjectDictionary& aobjComponent,
                                                             bool ablnUpdate)
{
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    const int lintRevision = DataRevision(*lrecContext.mobjData);
    if (CanDraw(lintRevision)) {
        // Only here do the settings get validated; DrawCurves throws on the first bad value.
        DrawCurves(*lrecContext.mobjData, *lrecContext.mobjProperties, lrecContext.mrecVoltage);
    } else {
        // Data this program cannot read: the item stays in the diagram, undrawn, and says why.
        TKVLDataObjectDictionary& lobjCurves = CurvesOf(*lrecContext.mobjProperties);
        // Every key of every part is cleared, so no curve of earlier settings stays on the chart.
        for (const QString& lstrPart : {u"@"_qs, u"LTD"_qs, u"STD"_qs, u"INST"_qs, u"GF"_qs})
            for (int k = 0; k < cintCurveKeyCount; ++k)
                WriteCurve(lobjCurves, lstrPart, k, {});
        // The caption carries the notice, so the user sees why the item is empty.
        lrecContext.mstrCaption = RevisionNotice(lintRevision);
    }
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::DrawCurves(TKVLDataObjectDictionary& aobjData,
                                                                   TKVLDataObjectDictionary& aobjProperties,
                                                                   const TTSNVoltageInfo& arecVoltage)
{
    // Checked again so that a call for a revision CanDraw rejects throws the notice instead of
    // drawing.
    const int lintRevision = DataRevision(aobjData);
    if (!CanDraw(lintRevision))
        throw TKVLError(RevisionNotice(lintRevision));
    const TDialValues v = DialValues(aobjProperties);
    TKVLDataObjectDictionary& lobjCurves = CurvesOf(aobjProperties);
    // The entry is chosen by IR; its own IR is the reference lfncPlace moves the catalogue curves
    // from.
    const TKVLDataObjectDictionary& lobjEntry = PlotEntry(aobjData, u"IR"_qs, v.mdblIR);
    const double ldblEntryIR = EntryNumber(lobjEntry, u"IR"_qs);
    const TKVLDataObjectDictionary& lobjDials = DialObject(lobjEntry);
    const TKVLDataObjectDictionary& lobjDial = DialCurves(lobjEntry, v.mstrDial);

    const TChartCoordinates& c = Host().Coordinates();
    const TChartRect& R = c.RangeXY();
    const double D = c.DecadeSize();
    const TCatalogueCurvePlacement lrecPlacement = TCatalogueCurvePlacement::FromData(aobjData, arecVoltage);
    // Places a catalogue curve text given for the entry's IR at the set IR.
    auto lfncPlace = [&](const QString& astrText) {
        return PlaceCatalogueCurve(astrText, D, lrecPlacement, ldblEntryIR, v.mdblIR);
    };
    auto lfncDialText = [&](int aintKey) {
        return lobjDial.ReadAsString(SolidStateCurveKey(aintKey)).trimmed();
    };

    // Revision 2 writes only the "@" and "GF" parts; LTD, STD and INST are left as they were.
    if (lintRevision == 2) {
        // Whole characteristics per dial; the ground fault is built from the catalogue's accuracy.
        TDefiniteTimeElement lrecGF;
        if (v.DrawGF()) {
            const TKVLDataObjectDictionary& lobjGF = ComponentPart(aobjData, u"GF"_qs);
            lrecGF.mdblPickup = v.mdblIg;
            lrecGF.mrecPickupAccuracy = ParseRelativeAccuracy(lobjGF.ReadAsString(u"Ig"_qs), u"GF Ig"_qs);
            lrecGF.mdblDelay = v.mdbltg;
            lrecGF.mrecDelayBand = ParseTimeOffsetBand(lobjGF.ReadAsString(u"tg"_qs), v.mdbltg, u"GF tg"_qs);
            lrecGF.Check(u"Ground fault"_qs);
        }
        // The gate is the entry's first dial: a key it has no curve for is drawn for no dial.
        const TKVLDataObjectDictionary* lobjFirstDial = lobjDials.GetValueFromIndex(0)->AsDictionary();
        for (int k = 0; k < cintCurveKeyCount; ++k) {
            TPointFArray larrMain;
            TPointFArray larrGF;
            if (lobjFirstDial && !lobjFirstDial->ReadAsString(SolidStateCurveKey(k)).trimmed().isEmpty()) {
                larrMain = lfncPlace(lfncDialText(k));
                ShiftCurveToBaseVoltage(larrMain, D, arecVoltage);
                ClampCurveStart(larrMain, R.Top);
                if (v.DrawGF()) {
                    larrGF = GroundFaultCurve(c, lrecGF, k);
                    ShiftCurveToBaseVoltage(larrGF, D, arecVoltage);
                }
            }
            // A key the gate has no curve for gets empty arrays in both parts, clearing it.
            WriteCurve(lobjCurves, u"@"_qs, k, larrMain);
            WriteCurve(lobjCurves, u"GF"_qs, k, larrGF);
        }
        return;
    }

    // Revision 3: the long-time curve from the catalogue, every other element from the bands.
    const TMinMaxAccuracy lobjtR = Band(aobjData, u"tRAccuracy"_qs, v.mdbltR);
    const TMinMaxAccuracy lobjIsd = Band(aobjData, u"IsdAccuracy"_qs, v.mdblIsd);
    const TMinMaxAccuracy lobjtsd = Band(aobjData, u"tsdAccuracy"_qs, v.mdbltsd);
    const TMinMaxAccuracy lobjIi = Band(aobjData, u"IiAccuracy"_qs, v.mdblIi);
    TMinMaxAccuracy lobjIg, lobjtg;
    if (v.DrawGF()) {
        lobjIg = Band(aobjData, u"IgAccuracy"_qs, v.mdblIg);
        lobjtg = Band(aobjData, u"tgAccuracy"_qs, v.mdbltg);
    }
    // Without catalogue factors, Min, Center and Max lie at 100%, 112.5% and 125% of the current.
    QString lstrIRAccuracy = aobjData.ReadAsString(u"IRAccuracy"_qs).trimmed();
    if (lstrIRAccuracy.isEmpty())
        lstrIRAccuracy = u"100%,112.5%,125%"_qs;
    // The current factors of the two other keys relative to the key the catalogue drew.
    auto lfncDerive = [&](int aintSource) {
        // An empty result means the text is not three factors, which is reported with the text
        // itself.
        const QString lstrText = DeriveAccuracyText(lstrIRAccuracy, SolidStateCurveKey(aintSource));
        if (lstrText.isEmpty())
            throw TKVLError(u"The catalogue's IRAccuracy \""_qs + lstrIRAccuracy +
                            u"\" is not three factors for Min, Center and Max."_qs);
        TMinMaxAccuracy lobjBand;
        lobjBand.Init(lstrText, v.mdblIR);
        return lobjBand;
    };
    // A built element of one key: Min and Max move to the lower and upper edges of its bands.
    auto lfncBanded = [&](TPointFArray larrCurve, int k, const TMinMaxAccuracy* x, const TMinMaxAccuracy* y) {
        // Center (key 1) keeps the built element as it is; only Min and Max move, and both move
        // before the voltage shift.
        if (k == 0)
            c.OffsetMinAccuracy(larrCurve, x, y);
        else if (k == 2)
            c.OffsetMaxAccuracy(larrCurve, x, y);
        ShiftCurveToBaseVoltage(larrCurve, D, arecVoltage);
        return larrCurve;
    };

    for (int k = 0; k < cintCurveKeyCount; ++k) {
        TSolidStateElements lrecElements;
        // The source is the key's own dial curve if the catalogue drew it, else the first other
        // key that has one. Example: a dial with only Center gives s = 1 for all three keys; with
        // no curve at all s stays -1 and LTD is left empty.
        int s = lfncDialText(k).isEmpty() ? -1 : k;
        for (int i = 0; i < cintCurveKeyCount && s < 0; ++i)
            if (i != k && !lfncDialText(i).isEmpty())
                s = i;
        if (s >= 0) {
            TPointFArray larrLTD = lfncPlace(lfncDialText(s));
            if (k == 0 || k == 2) {
                // Min and Max lie on the edges of the tR band; their currents come from the source key's
                // by the IR factors.
                const std::optional<TMinMaxAccuracy> lobjDerived =
                    s == k ? std::nullopt : std::optional<TMinMaxAccuracy>(lfncDerive(s));
                const TMinMaxAccuracy* x = lobjDerived ? &*lobjDerived : nullptr;
                if (k == 0)
                    c.OffsetMinAccuracy(larrLTD, x, &lobjtR);
                else
                    c.OffsetMaxAccuracy(larrLTD, x, &lobjtR);
            } else if (s == 0) {
                const TMinMaxAccuracy lobjDerived = lfncDerive(0);
                c.OffsetMinAccuracy(larrLTD, &lobjDerived, nullptr);
            } else if (s == 2) {
                const TMinMaxAccuracy lobjDerived = lfncDerive(2);
                c.OffsetMaxAccuracy(larrLTD, &lobjDerived, nullptr);
            }
            ShiftCurveToBaseVoltage(larrLTD, D, arecVoltage);
            // Clamped to the chart's top so the curve starts within the drawing range.
            ClampCurveStart(larrLTD, R.Top);
            lrecElements.marrLTD = std::move(larrLTD);
        }
        // Short time: vertical from the top at Isd down to tsd, then flat to the right edge.
        const double ldblIsdX = c.AtoX(v.mdblIsd), ldblTsdY = c.StoY(v.mdbltsd);
        lrecElements.marrSTD =
            lfncBanded({{ldblIsdX, R.Top}, {ldblIsdX, ldblTsdY}, {R.Right, ldblTsdY}}, k, &lobjIsd, &lobjtsd);
        // The instantaneous plateau is drawn at 0.01 s; only its current has a band.
        const double ldblIiX = c.AtoX(v.mdblIi), ldblInstY = c.StoY(0.01);
        lrecElements.marrINST =
            lfncBanded({{ldblIiX, R.Top}, {ldblIiX, ldblInstY}, {R.Right, ldblInstY}}, k, &lobjIi, nullptr);
        if (v.DrawGF()) {
            const double ldblIgX = c.AtoX(v.mdblIg), ldblTgY = c.StoY(v.mdbltg);
            // Ground fault: a vertical from one decade above tg down to tg, then half a decade to
            // the right, D being the chart length of one decade.
            lrecElements.marrGF = lfncBanded({{ldblIgX, ldblTgY + D}, {ldblIgX, ldblTgY}, {ldblIgX + D / 2, ldblTgY}},
                                             k, &lobjIg, &lobjtg);
        }
        // Every key is stored each time, so all elements of a key are replaced together.
        StoreSolidStateElements(lobjCurves, k, c, Host().SeparateCurve(), std::move(lrecElements));
    }
}

void TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::Print(const TKVLDataObjectDictionary& aobjComponent,
                                                              TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    // A and S append the unit to the stored text; the values are printed unvalidated.
    auto A = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"A"_qs);
    };
    auto S = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"s"_qs);
    };
    QString lstrGF;
    // The GF segment appears only for models with the element; switched off, it prints the
    // localised Off label.
    if (p.ReadAsBoolean(u"GFExists"_qs, false))
        lstrGF = p.ReadAsBoolean(u"GFEnabled"_qs, false)
                     ? Fmt(u"  [GF]  Ig : %s,  tg : %s"_qs, {A(u"Ig"_qs), S(u"tg"_qs)})
                     : Fmt(u"  [GF]  %s"_qs, {Bold(lobjLang.LabelText(u"Report.Label.Off"_qs))});
    const QString lstrU = Fmt(u"%s : %s  [INST]  Ii : %s%s"_qs,
                              {lobjLang.LabelText(u"Report.Label.CharacteristicsDial"_qs),
                               Bold(p.ReadAsString(u"CharacteristicsDial"_qs)), A(u"Ii"_qs), lstrGF});
    const QString lstrL = Fmt(u"[LTD]  IR : %s,  tR : %s  [STD]  Isd : %s,  tsd : %s"_qs,
                              {A(u"IR"_qs), S(u"tR"_qs), A(u"Isd"_qs), S(u"tsd"_qs)});
    PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_2000_3200AF

TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF::TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF(
    ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    // No GFExists here: FrameValues derives the element's presence from the catalogue's DefaultGF.
    mstrDefaultProperty = PropertyTemplate(
        u"\"ICT\": \"\", \"I1\": \"\", \"T1\": \"\", \"I2\": \"\", \"T2\": \"\", \"T2I2t\": \"\", "
        "\"I3\": \"\", \"GFEnabled\": false, \"IG\": \"\", \"TG\": \"\", "_qs);
}

int TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                                           TPropertyEditMode aenmEditMode)
{
    TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

QString
TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& d = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    QString lstrName = LocaleText(d.ReadAsString(u"ModelType"_qs));
    if (lstrName.isEmpty())
        lstrName = d.ReadAsString(u"ModelNo"_qs);
    TFrameValues v;
    try {
        v = FrameValues(d, p);
    } catch (const TKVLError&) {
        // Settings that cannot be drawn: Draw reports them; the title shows the name alone.
        return lstrName + u" [?]"_qs;
    }
    auto s = [&](const QString& astrKey) {
        return p.ReadAsString(astrKey);
    };
    // Example: I1 "1600", I2 "4", I3 "10", ICT 2000 give "I2:4(x I1)=6400A" and "I3:10(x
    // ICT)=20000A".
    QStringList larrSegments{Fmt(u"I1:%sA"_qs, {s(u"I1"_qs)}), Fmt(u"T1:%ss"_qs, {s(u"T1"_qs)}),
                             Fmt(u"I2:%s(x I1)=%sA"_qs, {s(u"I2"_qs), v.mstrI2A}),
                             Fmt(u"T2:%ss(I²t:%s)"_qs, {s(u"T2"_qs), v.mblnT2I2t ? u"ON"_qs : u"OFF"_qs}),
                             Fmt(u"I3:%s(x ICT)=%sA"_qs, {s(u"I3"_qs), v.mstrI3A})};
    // A model without a ground-fault element says nothing about one.
    if (v.mblnGFEnabled)
        larrSegments << Fmt(u"IG:%s(x ICT)=%sA"_qs, {s(u"IG"_qs), v.mstrIGA}) << Fmt(u"TG:%ss"_qs, {s(u"TG"_qs)});
    else if (v.mblnHasGF)
        larrSegments << u"IG:OFF"_qs;
    return lstrName + u" ["_qs + larrSegments.join(u", "_qs) + u"]"_qs;
}

void TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF::Draw(TKVLDataObjectDictionary& aobjComponent,
                                                              bool ablnUpdate)
{
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    // Unlike the 225-1600AF frame, no catalogue revision is checked before drawing.
    DrawCurves(*lrecContext.mobjData, *lrecContext.mobjProperties, lrecContext.mrecVoltage);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF::DrawCurves(TKVLDataObjectDictionary& aobjData,
                                                                    TKVLDataObjectDictionary& aobjProperties,
                                                                    const TTSNVoltageInfo& arecVoltage)
{
    // Settings are validated before any curve is written, so a bad setting throws with the earlier
    // curves still stored.
    const TFrameValues v = FrameValues(aobjData, aobjProperties);
    TKVLDataObjectDictionary& lobjCurves = CurvesOf(aobjProperties);
    // The entry is chosen by I1; its I1, T1 and I3 are the references the catalogue curves are
    // placed from.
    const TKVLDataObjectDictionary& lobjEntry = PlotEntry(aobjData, u"I1"_qs, v.mdblI1);
    const double ldblEntryI1 = EntryNumber(lobjEntry, u"I1"_qs);
    const double ldblEntryT1 = EntryNumber(lobjEntry, u"T1"_qs);
    const TKVLDataObjectDictionary* lobjEntryCurves = lobjEntry.GetDictionary(u"Curves"_qs);
    if (lobjEntryCurves == nullptr)
        throw TKVLError(u"The catalogue data has a Plot entry without curves."_qs);
    // A missing element or key gives empty text, which the loop treats as no curve.
    auto lfncCatalogue = [&](const QString& astrElement, int aintKey) {
        const TKVLDataObjectDictionary* lobjElement = lobjEntryCurves->GetDictionary(astrElement);
        return lobjElement ? lobjElement->ReadAsString(SolidStateCurveKey(aintKey)).trimmed() : QString();
    };

    // Short time: additive delay band, the ramp meets the plateau at a multiple of I1.
    const TKVLDataObjectDictionary& lobjSTD = ComponentPart(aobjData, u"STD"_qs);
    TDefiniteTimeElement lrecSTD;
    lrecSTD.mdblPickup = v.mdblI2A;
    lrecSTD.mrecPickupAccuracy = ParseRelativeAccuracy(lobjSTD.ReadAsString(u"I2"_qs), u"STD I2"_qs);
    // The delay is parsed from the stored T2 text that FrameValues has already checked.
    lrecSTD.mdblDelay = StrToFloat(v.mstrT2);
    lrecSTD.mrecDelayBand = ParseTimeOffsetBand(lobjSTD.ReadAsString(u"T2"_qs), lrecSTD.mdblDelay, u"STD T2"_qs);
    lrecSTD.mblnI2t = v.mblnT2I2t;
    // The I2t ramp is given by the catalogue as a multiple of I1; here it becomes amperes.
    lrecSTD.mdblI2tCurrent = v.mdblI1 * StrToFloat(lobjSTD.ReadAsString(u"I2t"_qs));
    lrecSTD.Check(u"Short time"_qs);
    TDefiniteTimeElement lrecGF;
    if (v.mblnGFEnabled) {
        const TKVLDataObjectDictionary& lobjGF = ComponentPart(aobjData, u"GF"_qs);
        lrecGF.mdblPickup = v.mdblIGA;
        lrecGF.mrecPickupAccuracy = ParseRelativeAccuracy(lobjGF.ReadAsString(u"IG"_qs), u"GF IG"_qs);
        // TG is read again rather than taken from FrameValues, which only checks it.
        lrecGF.mdblDelay = ReadSettingNumber(aobjProperties, u"TG"_qs);
        lrecGF.mrecDelayBand = ParseTimeOffsetBand(lobjGF.ReadAsString(u"TG"_qs), lrecGF.mdblDelay, u"GF TG"_qs);
        lrecGF.Check(u"Ground fault"_qs);
    }

    const TChartCoordinates& c = Host().Coordinates();
    const double D = c.DecadeSize();
    const TCatalogueCurvePlacement lrecPlacement = TCatalogueCurvePlacement::FromData(aobjData, arecVoltage);
    const double ldblEntryI3 = EntryNumber(lobjEntry, u"I3"_qs);
    // STD and GF are built for every key that has a long-time curve; INST only where the catalogue
    // has one.
    for (int k = 0; k < cintCurveKeyCount; ++k) {
        const QString lstrLTD = lfncCatalogue(u"LTD"_qs, k);
        // A key the catalogue has no long-time curve for keeps what was drawn before.
        if (lstrLTD.isEmpty())
            continue;
        TSolidStateElements lrecElements;
        lrecElements.marrLTD =
            PlaceCatalogueCurve(lstrLTD, D, lrecPlacement, ldblEntryI1, v.mdblI1, ldblEntryT1, v.mdblT1);
        lrecElements.marrSTD = ShortTimeCurve(c, lrecSTD, k);
        const QString lstrINST = lfncCatalogue(u"INST"_qs, k);
        if (!lstrINST.isEmpty())
            lrecElements.marrINST = PlaceCatalogueCurve(lstrINST, D, lrecPlacement, ldblEntryI3, v.mdblI3A);
        if (v.mblnGFEnabled)
            lrecElements.marrGF = GroundFaultCurve(c, lrecGF, k);
        for (TPointFArray* lobjCurve :
             {&lrecElements.marrLTD, &lrecElements.marrSTD, &lrecElements.marrINST, &lrecElements.marrGF})
            ShiftCurveToBaseVoltage(*lobjCurve, D, arecVoltage);
        StoreSolidStateElements(lobjCurves, k, c, Host().SeparateCurve(), std::move(lrecElements));
    }
}

void TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF::Print(const TKVLDataObjectDictionary& aobjComponent,
                                                               TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& d = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // Not caught here, so invalid settings raise the error from Print, where ComponentTitle would
    // show "[?]".
    const TFrameValues v = FrameValues(d, p);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    auto b = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey));
    };
    auto A = [](const QString& astrText) {
        return Bold(astrText + u"A"_qs);
    };
    auto S = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"s"_qs);
    };
    auto lfncState = [&](bool ablnOn) {
        return Bold(lobjLang.LabelText(ablnOn ? u"Report.Label.On"_qs : u"Report.Label.Off"_qs));
    };
    // Upper line: INST and, for models with the element, GF; the lower line holds LTD and STD.
    QString lstrU = Fmt(u"[INST]  I3 : %s (x ICT) = %s"_qs, {b(u"I3"_qs), A(v.mstrI3A)});
    if (v.mblnHasGF)
        lstrU += u"  [GF]  "_qs + (v.mblnGFEnabled ? Fmt(u"IG : %s (x ICT) = %s,  TG : %s"_qs,
                                                         {b(u"IG"_qs), A(v.mstrIGA), S(u"TG"_qs)})
                                                   : Fmt(u"IG : %s"_qs, {lfncState(false)}));
    const QString lstrL =
        Fmt(u"[LTD]  I1 : %s,  T1 : %s  [STD]  I2 : %s (x I1) = %s,  T2 : %s (I<sup>2</sup>t : %s)"_qs,
            {A(p.ReadAsString(u"I1"_qs)), S(u"T1"_qs), b(u"I2"_qs), A(v.mstrI2A), S(u"T2"_qs),
             lfncState(v.mblnT2I2t)});
    PrintCommon(aobjComponent, aobjRow, lstrU, lstrL);
}
