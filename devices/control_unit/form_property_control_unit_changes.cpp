/*
 * SettingChanged is the single reaction to a changed setting list. It refills only the lists that
 * depend on that list, then always finishes with UpdateEnabling, UpdateDisplays and UpdateButtons,
 * in that order. UpdateDisplays works out the ampere values beside the dials from In and the
 * selected multipliers, or for Ig from the IgValues lines. SettingsComplete decides whether every
 * needed control holds a value. SaveSettings writes selected texts, or list codes where
 * SelectedCode is used, under keys chosen by the unit's traits, so large-frame and small units
 * store different key sets.
 */
#include "devices/control_unit/form_property_control_unit.h"

#include "devices/control_unit/control_unit_texts.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The control-unit dialog following the engineer's changes: dependent lists, the enabling rules, the
// ampere displays, and storing the settings.

using namespace ControlUnitTexts;

// ---------------------------------------------------------------------------------------------------
// Changes

void TFormPropertyCtrlUnit::UpdateEnabling()
{
    // On large frames the long-time pick-up and delay only apply while a rating plug is fitted, so
    // the plug code "Off" disables both lists.
    if (mrecTraits.mblnLargeFrame) {
        const bool lblnPlug = SelectedCode(u"ComboBoxIrPlug"_qs) != u"Off";
        Combo(u"ComboBoxIr"_qs)->setEnabled(lblnPlug);
        Combo(u"ComboBoxtr"_qs)->setEnabled(lblnPlug);
    }
    // Only units built with the ground-fault lock have this box. Ticking it disables the tg list
    // and the Ig adjust box, and the I²t rule for tg is applied again with ablnTick false.
    if (mobjCheckBoxIgOff) {
        const bool lblnLocked = mobjCheckBoxIgOff->isChecked();
        Combo(u"ComboBoxtg"_qs)->setEnabled(!lblnLocked);
        if (mobjNumberBoxIgAdjust)
            mobjNumberBoxIgAdjust->setEnabled(!lblnLocked);
        ApplyI2tRule(Combo(u"ComboBoxtg"_qs), mobjCheckBoxtgI2t, false);
    }
}

void TFormPropertyCtrlUnit::SettingChanged(const QString& astrCombo)
{
    const TCtrlUnitTraits& t = mrecTraits;
    // On small frames In is the root of a chain of lists: Io follows In, the Ir adjust range
    // follows Io, and Isd, Ii and Ig are refilled from the new catalogue lists.
    if (astrCombo == u"ComboBoxIn") {
        if (!t.mblnLargeFrame) {
            const QStringList larrIo = CatalogueList(u"Io"_qs);
            const QString lstrIn = Selected(u"ComboBoxIn"_qs);
            const bool lblnUnit2 = t.menmKind == TCtrlUnitKind::Unit2;
            // Keeps In as Io when the Io list contains it and the unit is not Unit2, otherwise
            // takes the last item. For example, In 250 with Io "160,200,250" selects 250, but
            // Unit2 always takes the last item. An empty list yields an empty selection.
            FillCombo(u"ComboBoxIo"_qs, larrIo,
                      larrIo.contains(lstrIn) && !lblnUnit2 ? lstrIn : larrIo.value(larrIo.size() - 1));
            // Must follow the Io fill, because it reads the Io selection just made.
            FillIrAdjustRange(Selected(u"ComboBoxIo"_qs));
            // With the old Isd scheme the Isd list is reset to its last numeric item, and the
            // adjust list is rebuilt from that same item.
            if (mblnIsdOld) {
                const QStringList larrIsd = CatalogueList(u"Isd"_qs);
                FillCombo(u"ComboBoxIsd"_qs, larrIsd, LastNumericItem(larrIsd));
                FillIsdAdjust(LastNumericItem(larrIsd));
            }
            // Ii and Ig are skipped when the unit has no such list. A previous choice survives
            // only if it is still listed and the unit is not Unit2; otherwise the last numeric
            // item is selected.
            for (const QString& lstrKey : {u"Ii"_qs, u"Ig"_qs}) {
                if (!Combo(u"ComboBox"_qs + lstrKey))
                    continue;
                const QStringList larrItems = WithoutSpecial(CatalogueList(lstrKey));
                const QString lstrPrevious = Selected(u"ComboBox"_qs + lstrKey);
                FillCombo(u"ComboBox"_qs + lstrKey, larrItems,
                          larrItems.contains(lstrPrevious) && !lblnUnit2 ? lstrPrevious
                                                                         : LastNumericItem(larrItems));
            }
            // The Ig adjust range is the product In × Ig with two decimals. For example, In 400
            // and Ig 0.2 give "80.00". A text that fails to parse leaves 0, which gives "0.00".
            if (mobjNumberBoxIgAdjust) {
                double ldblIn = 0.0, ldblIg = 0.0;
                TryNumber(Selected(u"ComboBoxIn"_qs), ldblIn);
                TryNumber(Selected(u"ComboBoxIg"_qs), ldblIg);
                FillIgAdjustRange(Fixed("%.2f", ldblIn * ldblIg));
            }
        } else if (t.HasGF()) {
            // On large frames only the ground-fault dials depend on In.
            FillGroundFaultDials(Selected(u"ComboBoxIg"_qs));
        }
    } else if (astrCombo == u"ComboBoxIo") {
        FillIrAdjustRange(Selected(u"ComboBoxIo"_qs));
    } else if (astrCombo == u"ComboBoxIrPlug") {
        // Data/Ir holds one list text per plug code. An empty code is read as "Standard". An
        // unknown code falls back to the first entry, and a missing dictionary gives an empty
        // list.
        const TKVLDataObjectDictionary* lobjIr =
            mobjComponent->GetDictionary(u"Data"_qs)->GetDictionary(u"Ir"_qs);
        QString lstrPlug = SelectedCode(u"ComboBoxIrPlug"_qs);
        if (lstrPlug.isEmpty())
            lstrPlug = u"Standard"_qs;
        QString lstrList;
        if (lobjIr)
            lstrList = lobjIr->Exists(lstrPlug)
                           ? lobjIr->ReadAsString(lstrPlug)
                           : (lobjIr->GetCount() ? lobjIr->GetValueFromIndex(0)->GetAsString() : QString());
        const QStringList larrIr = SplitListText(lstrList);
        // Selects the plug code's own text when the Ir list contains it, otherwise the last item.
        FillCombo(u"ComboBoxIr"_qs, larrIr,
                  larrIr.contains(lstrPlug) ? lstrPlug : larrIr.value(larrIr.size() - 1));
    } else if (astrCombo == u"ComboBoxIsd" && Combo(u"ComboBoxIsdAdjust"_qs)) {
        FillIsdAdjust(Selected(u"ComboBoxIsd"_qs));
    } else if (astrCombo == u"ComboBoxtsd") {
        ApplyI2tRule(Combo(u"ComboBoxtsd"_qs), mobjCheckBoxtsdI2t, false);
    } else if (astrCombo == u"ComboBoxtg") {
        ApplyI2tRule(Combo(u"ComboBoxtg"_qs), mobjCheckBoxtgI2t, false);
    } else if (astrCombo == u"ComboBoxIg" && mobjNumberBoxIgAdjust) {
        double ldblIn = 0.0, ldblIg = 0.0;
        TryNumber(Selected(u"ComboBoxIn"_qs), ldblIn);
        TryNumber(Selected(u"ComboBoxIg"_qs), ldblIg);
        FillIgAdjustRange(Fixed("%.2f", ldblIn * ldblIg));
    }
    // Enabling is settled before the displays and buttons are refreshed, so both see the current
    // locked and plug state.
    UpdateEnabling();
    UpdateDisplays();
    UpdateButtons();
}

void TFormPropertyCtrlUnit::UpdateDisplays()
{
    const TCtrlUnitTraits& t = mrecTraits;
    double ldblIn = 0.0;
    // In is parsed once; if the text does not parse, lblnIn stays false and every In-based display
    // falls back.
    const bool lblnIn = TryNumber(Selected(u"ComboBoxIn"_qs), ldblIn);
    // Displays the unit lacks are skipped, because Display returns null for them.
    auto lfncShow = [this](const QString& astrDisplay, const QString& astrText) {
        if (QLineEdit* lobjEdit = Display(astrDisplay))
            lobjEdit->setText(astrText);
    };
    auto lfncNumber = [this](const QString& astrCombo, double& adblValue) {
        return TryNumber(Selected(astrCombo), adblValue);
    };
    double ldblIr = 0.0;
    bool lblnIr = false;
    // Large frames: Ir = In × Ir multiplier. With the plug "Off" the multiplier stays 1, so Ir
    // equals In. For example, In 1600 and Ir 0.8 show "1280.0". A zero or unparsable result leaves
    // the display blank.
    if (t.mblnLargeFrame) {
        double m = 1.0;
        lblnIr = lblnIn && (SelectedCode(u"ComboBoxIrPlug"_qs) == u"Off" || lfncNumber(u"ComboBoxIr"_qs, m));
        ldblIr = ldblIn * m;
        lfncShow(u"EditIrValue"_qs, lblnIr && ldblIr != 0.0 ? Fixed("%.1f", ldblIr) : QString());
    } else if (t.menmKind == TCtrlUnitKind::Unit2) {
        double ldblIo = 0.0, ldblAdjust = 0.0;
        lblnIr = lfncNumber(u"ComboBoxIo"_qs, ldblIo) && lfncNumber(u"ComboBoxIrAdjust"_qs, ldblAdjust);
        ldblIr = ldblIo * ldblAdjust;
        lfncShow(u"EditIrValue"_qs, lblnIr && ldblIr != 0.0 ? Fixed("%.2f", ldblIr) : QString());
    } else {
        // Other small units take Ir as the number typed into the Ir adjust box.
        lblnIr = TryNumber(mobjNumberBoxIrAdjust->text(), ldblIr);
    }
    double ldblIsd = 0.0;
    // The Isd multiplier comes from the adjust list when the unit has one, otherwise from the Isd
    // list.
    const QString lstrIsdCombo = Combo(u"ComboBoxIsdAdjust"_qs) ? u"ComboBoxIsdAdjust"_qs : u"ComboBoxIsd"_qs;
    // One decimal for large frames with ground fault and for small units other than Unit2, two
    // otherwise. For example, Ir 1280 × Isd 4 gives "5120.0".
    const bool lblnWide = t.mblnLargeFrame ? t.HasGF() : t.menmKind != TCtrlUnitKind::Unit2;
    if (lblnIr && lfncNumber(lstrIsdCombo, ldblIsd) && ldblIr * ldblIsd != 0.0)
        lfncShow(u"EditIsdValue"_qs, Fixed(lblnWide ? "%.1f" : "%.2f", ldblIr * ldblIsd));
    else
        lfncShow(u"EditIsdValue"_qs, t.mblnLargeFrame ? QString() : u"-"_qs);
    // Ii = In × Ii with no decimals; for example, In 400 and Ii 10 give "4000". The display shows
    // "-" when the instantaneous lock is ticked or either number is missing.
    double ldblIi = 0.0;
    if (mobjCheckBoxIiOff && mobjCheckBoxIiOff->isChecked())
        lfncShow(u"EditIiValue"_qs, u"-"_qs);
    else
        lfncShow(u"EditIiValue"_qs,
                 lblnIn && lfncNumber(u"ComboBoxIi"_qs, ldblIi) ? Fixed("%.0f", ldblIn * ldblIi) : u"-"_qs);
    // Ig is looked up, not computed. The IgValues lines read "dial=amps", the last line matching
    // the dial wins, and no match or a ticked lock shows "-".
    if (Display(u"EditIgValue"_qs)) {
        double ldblIg = 0.0;
        const QString lstrDial = Selected(u"ComboBoxIg"_qs);
        QString lstrAmps;
        for (const QString& lstrLine : marrValueLists.value(u"IgValues"_qs))
            if (lstrLine.section(u'=', 0, 0) == lstrDial)
                lstrAmps = lstrLine.section(u'=', 1);
        const bool lblnLocked = mobjCheckBoxIgOff->isChecked();
        lfncShow(u"EditIgValue"_qs,
                 !lblnLocked && TryNumber(lstrAmps, ldblIg) ? Fixed("%.0f", ldblIg) : u"-"_qs);
    }
}

// ---------------------------------------------------------------------------------------------------
// Completeness and storing

bool TFormPropertyCtrlUnit::SettingsComplete() const
{
    // Without a rating plug there is no long-time element: its pick-up and delay are not needed.
    const bool lblnNoPlug = mrecTraits.mblnLargeFrame && SelectedCode(u"ComboBoxIrPlug"_qs) == u"Off";
    // Every setting list needs a selection, except Ir and tr on a large frame whose plug is "Off".
    for (const QComboBox* lobjCombo : marrCombos) {
        if (lblnNoPlug && (lobjCombo == Combo(u"ComboBoxIr"_qs) || lobjCombo == Combo(u"ComboBoxtr"_qs)))
            continue;
        if (lobjCombo->currentIndex() < 0)
            return false;
    }
    // Number boxes only count when present and enabled, so a locked, empty Ig adjust box does not
    // block the form.
    for (const TNumberBox* lobjBox : {mobjNumberBoxIrAdjust, mobjNumberBoxIgAdjust})
        if (lobjBox && lobjBox->isEnabled() && lobjBox->text().trimmed().isEmpty())
            return false;
    return true;
}

// Writes only the keys the unit's traits call for; the dictionary is passed in by the caller.
void TFormPropertyCtrlUnit::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    const TCtrlUnitTraits& t = mrecTraits;
    auto lfncWrite = [&](const QString& astrKey, const QString& astrValue) {
        aobjProperties.WriteAsString(astrKey, astrValue);
    };
    lfncWrite(u"In"_qs, Selected(u"ComboBoxIn"_qs));
    // Small frames store Io and IrAdjust. IrAdjust comes from the number box when there is one,
    // otherwise from the IrAdjust list.
    if (!t.mblnLargeFrame) {
        lfncWrite(u"Io"_qs, Selected(u"ComboBoxIo"_qs));
        lfncWrite(u"IrAdjust"_qs,
                  mobjNumberBoxIrAdjust ? mobjNumberBoxIrAdjust->text() : Selected(u"ComboBoxIrAdjust"_qs));
    } else {
        // Large frames store the IDMTL and plug codes, but the Ir selection as its shown text.
        if (t.mblnIDMTL)
            lfncWrite(u"IDMTL"_qs, SelectedCode(u"ComboBoxIDMTL"_qs));
        lfncWrite(u"IrPlug"_qs, SelectedCode(u"ComboBoxIrPlug"_qs));
        lfncWrite(u"Ir"_qs, Selected(u"ComboBoxIr"_qs));
    }
    if (t.HasTr())
        lfncWrite(u"tr"_qs, Selected(u"ComboBoxtr"_qs));
    // With the old Isd scheme the adjust list's choice is stored under "Isd" itself, and no
    // "IsdAdjust" key is written.
    if (mblnIsdOld) {
        lfncWrite(u"Isd"_qs, Selected(u"ComboBoxIsdAdjust"_qs));
    } else {
        lfncWrite(u"Isd"_qs, Selected(u"ComboBoxIsd"_qs));
        if (Combo(u"ComboBoxIsdAdjust"_qs))
            lfncWrite(u"IsdAdjust"_qs, Selected(u"ComboBoxIsdAdjust"_qs));
    }
    if (t.HasBuiltSTD()) {
        lfncWrite(u"tsd"_qs, Selected(u"ComboBoxtsd"_qs));
        // I²t switches are stored as the strings "ON" and "OFF", while the locks are stored as
        // booleans.
        lfncWrite(u"tsdI2t"_qs, mobjCheckBoxtsdI2t->isChecked() ? u"ON"_qs : u"OFF"_qs);
    }
    if (t.HasIi()) {
        lfncWrite(u"Ii"_qs, Selected(u"ComboBoxIi"_qs));
        // Unit2 has no instantaneous lock, so "IiOff" is not written for it.
        if (t.menmKind != TCtrlUnitKind::Unit2)
            aobjProperties.WriteAsBoolean(u"IiOff"_qs, mobjCheckBoxIiOff->isChecked());
    }
    if (t.HasGF()) {
        if (t.mblnLargeFrame) {
            lfncWrite(u"IgDial"_qs, Selected(u"ComboBoxIg"_qs));
            // Large frames store the Ig ampere display text, so "-" is saved while Ig is locked or
            // the dial matches no IgValues line.
            lfncWrite(u"Ig"_qs, Display(u"EditIgValue"_qs)->text());
        } else {
            lfncWrite(u"Ig"_qs, Selected(u"ComboBoxIg"_qs));
            lfncWrite(u"IgAdjust"_qs, mobjNumberBoxIgAdjust->text());
        }
        // The lock, tg and its I²t switch are stored for every unit with ground fault, large or
        // small.
        aobjProperties.WriteAsBoolean(u"IgOff"_qs, mobjCheckBoxIgOff->isChecked());
        lfncWrite(u"tg"_qs, Selected(u"ComboBoxtg"_qs));
        lfncWrite(u"tgI2t"_qs, mobjCheckBoxtgI2t->isChecked() ? u"ON"_qs : u"OFF"_qs);
    }
}
