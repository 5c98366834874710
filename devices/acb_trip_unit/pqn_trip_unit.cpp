/*
 * Gives a PQN unit its title, its drawn curves and its report line. The title and the report print
 * the stored texts as they are, with no parsing. DrawCurves parses In, Ir and Im, picks the
 * catalogue Plot entry made for In and moves that entry's LTD and INST curves from the entry's own
 * pick-ups to the set ones. Depending on the host's SeparateCurve, each key's curves are stored in
 * the LTD and INST parts, or merged into "@" with those parts cleared.
 */
#include "devices/acb_trip_unit/pqn_trip_unit.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/voltage_levels.h"
#include "devices/acb_trip_unit/form_property_pqn.h"
#include "devices/kits/setting_texts.h"
#include "devices/kits/solid_state_elements.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

using namespace SettingTexts;

namespace {

// The catalogue entry drawn: the first made for the rated current, else the first.
const TKVLDataObjectDictionary& PlotEntry(const TKVLDataObjectDictionary& aobjData, double adblIn)
{
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has no curves (Plot)."_qs);
    // Matching is exact after parsing: a set In of 250 matches an entry reading "250" or "250.0",
    // but not "250.5".
    for (int i = 0; i < lobjPlot->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(i)->AsDictionary();
        double ldblIn = 0.0;
        if (lobjEntry && TryNumber(lobjEntry->ReadAsString(u"In"_qs), ldblIn) && ldblIn == adblIn)
            return *lobjEntry;
    }
    // Only the fallback entry is checked for being a dictionary. Its Curves may still be absent,
    // and DrawCurves reads that as empty curve texts.
    const TKVLDataObjectDictionary* lobjFirst = lobjPlot->GetValue(0)->AsDictionary();
    if (lobjFirst == nullptr)
        throw TKVLError(u"The catalogue data of \""_qs + aobjData.ReadAsString(u"ModelNo"_qs) +
                        u"\" has a Plot entry that is not a dictionary."_qs);
    return *lobjFirst;
}

} // namespace

TTSNComponentClassTripUnit_PQN::TTSNComponentClassTripUnit_PQN(ITSNComponentHost& aobjHost,
                                                               const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    // The template takes no lock flags, and its curve parts are only "@", LTD and INST.
    mstrDefaultProperty = SolidStatePropertyTemplate({u"In"_qs, u"Ir"_qs, u"IrLabel"_qs, u"Im"_qs}, {},
                                                     {u"@"_qs, u"LTD"_qs, u"INST"_qs});
}

QString TTSNComponentClassTripUnit_PQN::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    // Only stored texts are read, so the title cannot fail on bad settings. IrLabel supplies the
    // amperes shown after "=".
    return Args(u"%s [In:%sA, Ir:%s(x In)=%sA, Im:%sA]"_qs,
                {ModelTypeText(Host().MultiLang(), ComponentPart(aobjComponent, u"Data"_qs)),
                 p.ReadAsString(u"In"_qs), p.ReadAsString(u"Ir"_qs), p.ReadAsString(u"IrLabel"_qs),
                 p.ReadAsString(u"Im"_qs)});
}

int TTSNComponentClassTripUnit_PQN::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                       TPropertyEditMode aenmEditMode)
{
    TFormPropertyTripUnit_PQN lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

void TTSNComponentClassTripUnit_PQN::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(*lrecContext.mobjData, *lrecContext.mobjProperties, lrecContext.mrecVoltage);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassTripUnit_PQN::DrawCurves(TKVLDataObjectDictionary& aobjData,
                                                TKVLDataObjectDictionary& aobjProperties,
                                                const TTSNVoltageInfo& arecVoltage)
{
    const double ldblIn =
        RequirePositive(ReadSettingNumber(aobjProperties, u"In"_qs), u"The rated current In"_qs);
    // Ir in amperes is rounded to two decimals before use. For example In 100 and Ir 0.333 give
    // 33.3 A.
    const double ldblIr = StrToFloat(Fixed(
        "%.2f", RequirePositive(ldblIn * ReadSettingNumber(aobjProperties, u"Ir"_qs), u"The pick-up Ir"_qs)));
    // Im is a current in amperes, not a multiple of In.
    const double ldblIm = RequirePositive(ReadSettingNumber(aobjProperties, u"Im"_qs), u"The pick-up Im"_qs);
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        throw TKVLError(u"Invalid component object: the \"Curves\" entry is missing."_qs);

    const TKVLDataObjectDictionary& lobjEntry = PlotEntry(aobjData, ldblIn);
    const QString lstrEntryIn = lobjEntry.ReadAsString(u"In"_qs);
    auto lfncEntryNumber = [&](const QString& astrText, const QString& astrWhat) {
        return RequirePositive(StrToFloat(astrText), u"The catalogue curve's "_qs + astrWhat);
    };
    const double ldblEntryIn = lfncEntryNumber(lstrEntryIn, u"In"_qs);
    // An entry without its own Ir counts as drawn at Ir = In.
    const double ldblEntryIr = lobjEntry.Exists(u"Ir"_qs)
                                   ? lfncEntryNumber(lobjEntry.ReadAsString(u"Ir"_qs), u"Ir"_qs)
                                   : ldblEntryIn;
    double ldblEntryIm = 0.0;
    if (lobjEntry.Exists(u"Im"_qs)) {
        ldblEntryIm = lfncEntryNumber(lobjEntry.ReadAsString(u"Im"_qs), u"Im"_qs);
    } else {
        // The entry's curves were drawn for the entry's own rating: its Im is the last of that rating's
        // list, also when the entry stands in for another In.
        const QString lstrList = SettingEntry(aobjData, u"Im"_qs, lstrEntryIn, u"In"_qs).GetAsString();
        ldblEntryIm = lfncEntryNumber(LastNumericItemOfText(lstrList), u"Im"_qs);
    }

    const TChartCoordinates& lobjCoordinates = Host().Coordinates();
    const TChartRect& lrecRange = lobjCoordinates.RangeXY();
    const double ldblDecade = lobjCoordinates.DecadeSize();
    const TCatalogueCurvePlacement lrecPlacement = TCatalogueCurvePlacement::FromData(aobjData, arecVoltage);
    const TKVLDataObjectDictionary* lobjEntryCurves = lobjEntry.GetDictionary(u"Curves"_qs);
    // A missing Curves dictionary, part or key gives an empty text rather than an error.
    auto lfncCatalogue = [&](const QString& astrPart, int aintKey) {
        const TKVLDataObjectDictionary* lobjPart =
            lobjEntryCurves ? lobjEntryCurves->GetDictionary(astrPart) : nullptr;
        return lobjPart ? lobjPart->ReadAsString(SolidStateCurveKey(aintKey)) : QString();
    };
    for (int k = 0; k < cintCurveKeyCount; ++k) {
        // The pick-ups land where the settings put them: an entry made for another rating is moved
        // from its own pick-up straight to the set one (the rating's ratio is in that move).
        TPointFArray larrLTD =
            PlaceCatalogueCurve(lfncCatalogue(u"LTD"_qs, k), ldblDecade, lrecPlacement, ldblEntryIr, ldblIr);
        TPointFArray larrINST =
            PlaceCatalogueCurve(lfncCatalogue(u"INST"_qs, k), ldblDecade, lrecPlacement, ldblEntryIm, ldblIm);
        ShiftCurveToBaseVoltage(larrLTD, ldblDecade, arecVoltage);
        ShiftCurveToBaseVoltage(larrINST, ldblDecade, arecVoltage);
        const QString& lstrKey = SolidStateCurveKey(k);
        // A part missing from the properties' Curves is skipped without an error.
        auto lfncStore = [&](const QString& astrPart, const TPointFArray& aarrCurve) {
            if (TKVLDataObjectDictionary* lobjPart = lobjCurves->GetDictionary(astrPart))
                lobjPart->WriteAsString(lstrKey, TKVLPointFHelper::XYArrayToString(aarrCurve));
        };
        // Separate curves are only trimmed at the right edge, and "@" is cleared so that no stale
        // combined curve remains.
        if (Host().SeparateCurve()) {
            LimitFlatTail(larrLTD, lrecRange.Right, 1, ldblDecade);
            LimitFlatTail(larrINST, lrecRange.Right, 1, ldblDecade);
            lfncStore(u"@"_qs, {});
            lfncStore(u"LTD"_qs, larrLTD);
            lfncStore(u"INST"_qs, larrINST);
            continue;
        }
        // The thermal curve is carried to the plot edges; the magnetic drop is merged as it stands.
        ExtendCurveToRange(larrLTD, lrecRange);
        // The merge starts from an empty curve, adds the thermal curve and then the magnetic one.
        TPointFArray larrCombined = MergeCurves(MergeCurves({}, larrLTD), larrINST);
        LimitFlatTail(larrCombined, lrecRange.Right, 1, ldblDecade);
        lfncStore(u"@"_qs, larrCombined);
        // The separate parts are cleared so that only the combined curve is shown.
        lfncStore(u"LTD"_qs, {});
        lfncStore(u"INST"_qs, {});
    }
}

void TTSNComponentClassTripUnit_PQN::Print(const TKVLDataObjectDictionary& aobjComponent,
                                           TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& p = ComponentPart(aobjComponent, u"Properties"_qs);
    auto lfncAmps = [&](const QString& astrKey) {
        return Bold(p.ReadAsString(astrKey) + u"A"_qs);
    };
    // The report, like the title, prints the stored texts with "A" appended and never parses them.
    PrintCommon(aobjComponent, aobjRow,
                Args(u"In : %s,  Ir : %s (x In) = %s,  Im : %s"_qs,
                     {lfncAmps(u"In"_qs), Bold(p.ReadAsString(u"Ir"_qs)), lfncAmps(u"IrLabel"_qs),
                      lfncAmps(u"Im"_qs)}));
}
