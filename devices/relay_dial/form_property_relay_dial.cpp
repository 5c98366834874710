/*
 * Property dialogs for dial-type overcurrent relays, built on one shared base and three concrete
 * forms. The base TFormPropertyOCR_Dial lays out fixed groups at design positions and offers
 * helpers that add labelled combos and read-only edits in rows, add element lock boxes, and fill
 * combos from the component's "Data" catalogue lists. Each subclass constructor adds its own
 * controls, then calls WatchCombos and FormCreate. LoadSettings selects stored "Properties" values
 * in the filled combos, UpdateDerived recomputes the operating currents shown read-only, and
 * SaveSettings writes the selected raw values back. Combos added as required are collected in
 * marrCombos; they decide SettingsComplete, and a change in any of them triggers UpdateDerived and
 * UpdateButtons.
 */
#include "devices/relay_dial/form_property_relay_dial.h"

#include "devices/relay_dial/relay_dial.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

// Design positions (client units).
constexpr int cintMargin = 16;
// The right column starts 8 units past the left one: 16 margin + 320 width + 8 = 344.
constexpr int cintColumnWidth = 320;
constexpr int cintRightColumn = 344;
constexpr int cintInfoTop = 12;
constexpr int cintInfoHeight = 190;
// The bands stack with 8-unit gaps: 12 + 190 + 8 = 210 for the row groups, 210 + 64 + 8 = 282 for
// the CT group, and 282 + 60 + 8 = 350 for the TD and INST groups.
constexpr int cintRowTop = 210;
constexpr int cintRowHeight = 64;
constexpr int cintCTTop = 282;
constexpr int cintCTHeight = 60;
constexpr int cintElementTop = 350;
constexpr int cintElementHeight = 186;
// Row n inside a group has its top at 26 + 30·n, so row 2 sits at 86.
constexpr int cintFirstRow = 26;
constexpr int cintRowPitch = 30;
constexpr int cintLabelWidth = 150;
// Each row reserves this width at its right end so the lock box in the group's top-right corner
// does not overlap the row's controls.
constexpr int cintLockSize = 22;

// The disabled minimum-time combo holds only this item, and SettingsComplete and MinimumTimeValue
// compare the current text against it.
const QString cstrPlaceholder = u"-"_qs;

// Formats the read-only currents of the WMT_A_B form with the JSON helper's number text.
QString Shortest(double adblValue)
{
    return TKVLJSONHelper::NumberToText(adblValue);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TFormPropertyOCR_Dial

TFormPropertyOCR_Dial::TFormPropertyOCR_Dial(TTSNComponentClass& aobjTSNObject,
                                             TKVLDataObjectDictionary& aobjComponent,
                                             TPropertyEditMode aenmEditMode, const QString& astrFormName,
                                             const QString& astrDesignCaption)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode)
{
    setObjectName(astrFormName);
    setWindowTitle(astrDesignCaption);
    setFixedSize(cintDesignWidth, cintDesignHeight);
    // The groups sit at fixed design rectangles. Subclasses fill the CT, TD and INST groups after
    // this constructor returns.
    CreateInfoGroup(QRect(cintMargin, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateCaptionGroup(QRect(cintRightColumn, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateTransformationGroup(QRect(cintMargin, cintRowTop, 260, cintRowHeight));
    // The three row groups sit side by side with 8-unit gaps: 16 + 260 + 8 = 284 and 284 + 188 + 8
    // = 480. The last one ends at 664, the same right edge as the right column (344 + 320).
    CreateCurveColorGroup(QRect(284, cintRowTop, 188, cintRowHeight));
    CreateVisibleCurvesGroup(QRect(480, cintRowTop, 184, cintRowHeight));
    mobjGroupBoxCT = AddGroup(this, u"GroupBoxCT"_qs, u"Current Transformer"_qs,
                              QRect(cintMargin, cintCTTop, cintDesignWidth - 2 * cintMargin, cintCTHeight));
    mobjGroupBoxTD = AddGroup(this, u"GroupBoxTD"_qs, u"Time Delay (TD)"_qs,
                              QRect(cintMargin, cintElementTop, cintColumnWidth, cintElementHeight));
    mobjGroupBoxINST = AddGroup(this, u"GroupBoxINST"_qs, u"Instantaneous (INST)"_qs,
                                QRect(cintRightColumn, cintElementTop, cintColumnWidth, cintElementHeight));
    // The button bar starts 12 units below the element groups, at 350 + 186 + 12 = 548.
    CreateButtonBar(cintElementTop + cintElementHeight + 12);
    // The model number edit is narrowed by 18 units. The update notice is then placed 4 units to
    // the right of the edit and 6 units down, converted to form coordinates with mapTo.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
}

QComboBox* TFormPropertyOCR_Dial::AddCombo(QGroupBox* aobjGroup, const QString& astrName,
                                           const QString& astrLabel, int aintRow, bool ablnRequired)
{
    // The label name is the control name with its prefix replaced by "Label". "ComboEdit" is 9
    // characters and "ComboBox" is 8, so "ComboBoxTDTimeDial" gives "LabelTDTimeDial".
    const int lintTop = cintFirstRow + aintRow * cintRowPitch;
    AddLabel(aobjGroup, u"Label"_qs + astrName.mid(astrName.startsWith(u"ComboEdit") ? 9 : 8), astrLabel,
             QRect(10, lintTop + 3, cintLabelWidth, 20));
    auto* lobjCombo = new QComboBox(aobjGroup); // owned by the group
    lobjCombo->setObjectName(astrName);
    // The combo fills the row after the label, 20 units of padding and the lock space. In a
    // 320-wide group that leaves 320 − 150 − 20 − 22 = 128.
    lobjCombo->setGeometry(10 + cintLabelWidth, lintTop,
                           aobjGroup->width() - cintLabelWidth - 20 - cintLockSize, 24);
    // Only required combos go into marrCombos. That list alone decides SettingsComplete and
    // receives the change handlers in WatchCombos, so a combo added with false (the R form's CT
    // primary) needs its own connections.
    if (ablnRequired)
        marrCombos.append(lobjCombo);
    return lobjCombo;
}

QLineEdit* TFormPropertyOCR_Dial::AddReadOnly(QGroupBox* aobjGroup, const QString& astrName,
                                              const QString& astrLabel, int aintRow)
{
    const int lintTop = cintFirstRow + aintRow * cintRowPitch;
    // Dropping the 4-character "Edit" prefix turns "EditTDOperatingCurrent" into
    // "LabelTDOperatingCurrent". The edit uses the same row geometry as AddCombo.
    AddLabel(aobjGroup, u"Label"_qs + astrName.mid(4), astrLabel, QRect(10, lintTop + 3, cintLabelWidth, 20));
    return AddEdit(
        aobjGroup, astrName,
        QRect(10 + cintLabelWidth, lintTop, aobjGroup->width() - cintLabelWidth - 20 - cintLockSize, 24),
        true);
}

TLockCheckBox* TFormPropertyOCR_Dial::AddElementLock(QGroupBox* aobjGroup, const QString& astrElement)
{
    auto* lobjBox = new TLockCheckBox(aobjGroup); // owned by the group
    lobjBox->setObjectName(u"CheckBox"_qs + astrElement + u"Off"_qs);
    lobjBox->setText(u"Lock"_qs);
    // The box sits in the group's top-right corner. The cover spans the group area below it.
    lobjBox->setGeometry(aobjGroup->width() - cintLockSize - 6, 4, cintLockSize, cintLockSize);
    auto* lobjCover = new TLockCover(u"LockCover"_qs + astrElement, aobjGroup); // owned by the group
    lobjCover->setGeometry(6, cintLockSize + 4, aobjGroup->width() - 12,
                           aobjGroup->height() - cintLockSize - 10);
    // Every widget already in the group, apart from the box and the cover, is handed to the lock.
    // The call must therefore follow the creation of the group's other controls, or later controls
    // are not covered.
    QList<QWidget*> larrControls;
    for (QObject* lobjChild : aobjGroup->children()) {
        auto* lobjWidget = qobject_cast<QWidget*>(lobjChild);
        if (lobjWidget != nullptr && lobjWidget != lobjBox && lobjWidget != lobjCover)
            larrControls.append(lobjWidget);
    }
    // The box stays hidden unless FillCombo finds "OFF" or "LOCK" in the catalogue list of the
    // combo it is tied to.
    lobjBox->hide();
    AddLockBox(lobjBox, larrControls, lobjCover);
    return lobjBox;
}

// Data supplies the catalogue lists ("…Values") and defaults ("Default…"). Properties supplies the
// values stored by SaveSettings.
const TKVLDataObjectDictionary& TFormPropertyOCR_Dial::Data() const
{
    return *mobjComponent->GetDictionary(u"Data"_qs);
}

const TKVLDataObjectDictionary& TFormPropertyOCR_Dial::Properties() const
{
    return *mobjComponent->GetDictionary(u"Properties"_qs);
}

void TFormPropertyOCR_Dial::FillCombo(QComboBox* aobjCombo, const QString& astrValuesKey,
                                      const QString& astrDefaultKey, const QString& astrStored,
                                      TLockCheckBox* aobjLock, bool ablnStoredLocked,
                                      const QString& astrLabelPrefix, const QString& astrDelimiter)
{
    // "OFF" and "LOCK" entries are not offered as choices. They only mark that the element can be
    // locked.
    const QStringList larrAll = SplitListText(Data().ReadAsString(astrValuesKey));
    QStringList larrValues;
    bool lblnLockOffered = false;
    for (const QString& lstrValue : larrAll) {
        if (lstrValue == u"OFF" || lstrValue == u"LOCK")
            lblnLockOffered = true;
        else
            larrValues.append(lstrValue);
    }
    aobjCombo->clear();
    for (const QString& lstrValue : larrValues) {
        // With a label prefix, the shown text is the translated label for prefix + value, falling
        // back to the raw value when that translation is empty. The item data is always the raw
        // value, which SelectedValue returns.
        const QString lstrText =
            astrLabelPrefix.isEmpty()
                ? lstrValue
                : Host().MultiLang().LabelText(astrLabelPrefix + lstrValue, astrDelimiter);
        aobjCombo->addItem(lstrText.isEmpty() ? lstrValue : lstrText, lstrValue);
    }
    // ResolveLockedSetting chooses the value to select from the stored text, the catalogue default
    // and the offered values. findData returns −1 when that value is not offered, which leaves no
    // selection and makes SettingsComplete false.
    const TLockedSetting lrecSetting =
        ResolveLockedSetting(astrStored, Data().ReadAsString(astrDefaultKey), larrValues);
    aobjCombo->setCurrentIndex(aobjCombo->findData(lrecSetting.mstrValue));
    // The lock state comes from the stored flag, except when no value was stored yet. In that case
    // it comes from the resolved setting.
    if (aobjLock != nullptr && lblnLockOffered) {
        aobjLock->show();
        aobjLock->setChecked(astrStored.isEmpty() ? lrecSetting.mblnLocked : ablnStoredLocked);
        ApplyLock(aobjLock);
    }
}

void TFormPropertyOCR_Dial::FillMinimumTime(QComboBox* aobjCombo, const QString& astrStored)
{
    // When the catalogue has no minimum-time list, the combo gets only the placeholder item with
    // empty data, no selection, and is disabled.
    if (Data().ReadAsString(u"TDMinimumOperatingTimeValues"_qs).trimmed().isEmpty()) {
        aobjCombo->clear();
        aobjCombo->addItem(cstrPlaceholder, QString());
        aobjCombo->setCurrentIndex(-1);
        aobjCombo->setEnabled(false);
        return;
    }
    aobjCombo->setEnabled(true);
    FillCombo(aobjCombo, u"TDMinimumOperatingTimeValues"_qs, u"DefaultTDMinimumOperatingTimeValue"_qs,
              astrStored);
}

QString TFormPropertyOCR_Dial::MinimumTimeValue(const QComboBox* aobjCombo)
{
    // An enabled combo always yields its selected value. A disabled one yields empty when its text
    // equals the placeholder.
    return aobjCombo->isEnabled() || aobjCombo->currentText() != cstrPlaceholder ? SelectedValue(aobjCombo)
                                                                                 : QString();
}

QString TFormPropertyOCR_Dial::SelectedValue(const QComboBox* aobjCombo)
{
    // Returns the raw catalogue value, not the possibly translated text, and an empty string when
    // nothing is selected.
    return aobjCombo->currentIndex() < 0 ? QString() : aobjCombo->currentData().toString();
}

bool TFormPropertyOCR_Dial::SettingsComplete() const
{
    for (const QComboBox* lobjCombo : marrCombos) {
        // The minimum-time combo counts as complete while it shows the placeholder. Every other
        // required combo needs a selection.
        if (lobjCombo == mobjMinimumTime && lobjCombo->currentText() == cstrPlaceholder)
            continue;
        if (lobjCombo->currentIndex() < 0)
            return false;
    }
    return true;
}

void TFormPropertyOCR_Dial::WatchCombos()
{
    // Only combos already in marrCombos are connected, so subclasses call this after all their
    // AddCombo calls.
    for (QComboBox* lobjCombo : marrCombos) {
        connect(lobjCombo, &QComboBox::currentIndexChanged, this, [this] {
            UpdateDerived();
            UpdateButtons();
        });
    }
}

void TFormPropertyOCR_Dial::SetOperatingCurrentEnterMoves(QLineEdit* aobjTDOperating, QComboBox* aobjTDTime,
                                                          QLineEdit* aobjINSTOperating)
{
    // Enter in the TD operating-current edit moves focus to the TD time combo. The INST edit gets
    // a target function that returns null.
    SetEnterTarget(aobjTDOperating, [aobjTDTime]() -> QWidget* { return aobjTDTime; });
    SetEnterTarget(aobjINSTOperating, []() -> QWidget* { return nullptr; });
}

// ---------------------------------------------------------------------------------------------------
// TFormPropertyOCR_WMT_A_B

TFormPropertyOCR_WMT_A_B::TFormPropertyOCR_WMT_A_B(TTSNComponentClass& aobjTSNObject,
                                                   TKVLDataObjectDictionary& aobjComponent,
                                                   TPropertyEditMode aenmEditMode)
    : TFormPropertyOCR_Dial(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyOCR_WMT_A_B"_qs,
                            u"OCR"_qs)
{
    // In this form only the INST group gets a lock box, and it is added after the INST controls so
    // that its cover takes them in.
    mobjPrimary =
        AddCombo(mobjGroupBoxCT, u"ComboBoxPrimaryCurrentSettingDial"_qs, u"Primary Current [A]"_qs, 0);
    mobjTDCurrent = AddCombo(mobjGroupBoxTD, u"ComboBoxTDCurrentDial"_qs, u"Multiplying Factor"_qs, 0);
    mobjTDOperating =
        AddReadOnly(mobjGroupBoxTD, u"EditTDOperatingCurrent"_qs, u"Operating Current [A]"_qs, 1);
    mobjTDTime = AddCombo(mobjGroupBoxTD, u"ComboBoxTDTimeDial"_qs, u"Operating Time Dial"_qs, 2);
    mobjINSTCurrent = AddCombo(mobjGroupBoxINST, u"ComboBoxINSTCurrentDial"_qs, u"Setting Dial [x]"_qs, 0);
    mobjINSTOperating =
        AddReadOnly(mobjGroupBoxINST, u"EditINSTOperatingCurrent"_qs, u"Tripping Current [A]"_qs, 1);
    mobjCheckBoxINSTOff = AddElementLock(mobjGroupBoxINST, u"INST"_qs);
    SetOperatingCurrentEnterMoves(mobjTDOperating, mobjTDTime, mobjINSTOperating);
    WatchCombos();
    FormCreate();
}

void TFormPropertyOCR_WMT_A_B::LoadSettings()
{
    const TKVLDataObjectDictionary& p = Properties();
    // Only the INST setting combo is tied to a lock box. The other three combos are filled without
    // one.
    FillCombo(mobjPrimary, u"PrimaryCurrentValues"_qs, u"DefaultPrimaryCurrent"_qs,
              p.ReadAsString(u"PrimaryCurrent"_qs));
    FillCombo(mobjTDCurrent, u"MultiplyingFactorValues"_qs, u"DefaultMultiplyingFactor"_qs,
              p.ReadAsString(u"MultiplyingFactor"_qs));
    FillCombo(mobjTDTime, u"OperatingTimeValues"_qs, u"DefaultOperatingTime"_qs,
              p.ReadAsString(u"OperatingTime"_qs));
    FillCombo(mobjINSTCurrent, u"InstantaneousTripValues"_qs, u"DefaultInstantaneousTrip"_qs,
              p.ReadAsString(u"InstantaneousTrip"_qs), mobjCheckBoxINSTOff, p.ReadAsBoolean(u"INSTOff"_qs));
    // Refreshes the read-only currents so they match the selections just loaded.
    UpdateDerived();
}

void TFormPropertyOCR_WMT_A_B::UpdateDerived()
{
    const QString lstrPrimary = SelectedValue(mobjPrimary);
    const QString lstrFactor = SelectedValue(mobjTDCurrent);
    const QString lstrInstantaneous = SelectedValue(mobjINSTCurrent);
    const bool lblnTD = !lstrPrimary.isEmpty() && !lstrFactor.isEmpty();
    // The TD operating current is primary × factor, for example 100 A × 1.5 = 150 A. When either
    // value is missing, both read-only fields are left empty.
    const double ldblTD = lblnTD ? StrToFloat(lstrPrimary) * StrToFloat(lstrFactor) : 0.0;
    mobjTDOperating->setText(lblnTD ? Shortest(ldblTD) : QString());
    // The tripping current multiplies the TD current by the INST dial: 150 A × 10 = 1500 A.
    mobjINSTOperating->setText(lblnTD && !lstrInstantaneous.isEmpty()
                                   ? Shortest(ldblTD * StrToFloat(lstrInstantaneous))
                                   : QString());
}

void TFormPropertyOCR_WMT_A_B::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    // This form offers no characteristic choice, so the catalogue's default characteristic is
    // stored.
    aobjProperties.WriteAsString(u"TDCharacteristics"_qs,
                                 Data().ReadAsString(u"DefaultTDCharacteristicsValue"_qs));
    aobjProperties.WriteAsString(u"PrimaryCurrent"_qs, SelectedValue(mobjPrimary));
    aobjProperties.WriteAsString(u"MultiplyingFactor"_qs, SelectedValue(mobjTDCurrent));
    aobjProperties.WriteAsString(u"InstantaneousTrip"_qs, SelectedValue(mobjINSTCurrent));
    aobjProperties.WriteAsString(u"OperatingTime"_qs, SelectedValue(mobjTDTime));
    aobjProperties.WriteAsBoolean(u"INSTOff"_qs, mobjCheckBoxINSTOff->isChecked());
}

// ---------------------------------------------------------------------------------------------------
// TFormPropertyOCR_WMT_C

TFormPropertyOCR_WMT_C::TFormPropertyOCR_WMT_C(TTSNComponentClass& aobjTSNObject,
                                               TKVLDataObjectDictionary& aobjComponent,
                                               TPropertyEditMode aenmEditMode)
    : TFormPropertyOCR_Dial(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyOCR_WMT_C"_qs,
                            u"VCB"_qs)
{
    // Here both the TD and INST groups get lock boxes. Each lock is added after the last control
    // of its group so that its cover includes them all.
    mobjPrimary = AddCombo(mobjGroupBoxCT, u"ComboBoxPrimaryCurrentDial"_qs, u"Primary Current [A]"_qs, 0);
    mobjTDCharacteristics =
        AddCombo(mobjGroupBoxTD, u"ComboBoxTDCharacteristics"_qs, u"Characteristic"_qs, 0);
    mobjTDCurrent = AddCombo(mobjGroupBoxTD, u"ComboBoxTDCurrentDial"_qs, u"Current Dial [x]"_qs, 1);
    mobjTDTime = AddCombo(mobjGroupBoxTD, u"ComboBoxTDTimeDial"_qs, u"Time Dial [x]"_qs, 2);
    mobjMinimumTime = AddCombo(mobjGroupBoxTD, u"ComboBoxTDMinTime"_qs, u"Minimum Time [s]"_qs, 3);
    mobjTDOperating =
        AddReadOnly(mobjGroupBoxTD, u"EditTDOperatingCurrent"_qs, u"Operating Current [A]"_qs, 4);
    mobjCheckBoxTDOff = AddElementLock(mobjGroupBoxTD, u"TD"_qs);
    mobjINSTCharacteristics =
        AddCombo(mobjGroupBoxINST, u"ComboBoxINSTCharacteristics"_qs, u"Characteristic"_qs, 0);
    mobjINSTCurrent = AddCombo(mobjGroupBoxINST, u"ComboBoxINSTCurrentDial"_qs, u"Current Dial [x]"_qs, 1);
    mobjINSTOperating =
        AddReadOnly(mobjGroupBoxINST, u"EditINSTOperatingCurrent"_qs, u"Operating Current [A]"_qs, 2);
    mobjCheckBoxINSTOff = AddElementLock(mobjGroupBoxINST, u"INST"_qs);
    SetOperatingCurrentEnterMoves(mobjTDOperating, mobjTDTime, mobjINSTOperating);
    WatchCombos();
    FormCreate();
}

void TFormPropertyOCR_WMT_C::LoadSettings()
{
    const TKVLDataObjectDictionary& p = Properties();
    FillCombo(mobjPrimary, u"PrimaryCurrentDialValues"_qs, u"DefaultPrimaryCurrentDial"_qs,
              p.ReadAsString(u"PrimaryCurrentDial"_qs));
    // Characteristic labels are translated under "OperateCharacteristics\" and
    // "INSTCharacteristics\". The TD and INST locks are tied to the current dial combos.
    FillCombo(mobjTDCharacteristics, u"TDCharacteristicsValues"_qs, u"DefaultTDCharacteristicsValue"_qs,
              p.ReadAsString(u"TDCharacteristics"_qs), nullptr, false, u"OperateCharacteristics\\"_qs);
    FillCombo(mobjTDCurrent, u"TDCurrentDialValues"_qs, u"DefaultTDCurrentDialValue"_qs,
              p.ReadAsString(u"TDCurrentDial"_qs), mobjCheckBoxTDOff, p.ReadAsBoolean(u"TDOff"_qs));
    FillCombo(mobjTDTime, u"TDTimeDialValues"_qs, u"DefaultTDTimeDialValue"_qs,
              p.ReadAsString(u"TDTimeDial"_qs));
    FillMinimumTime(mobjMinimumTime, p.ReadAsString(u"TDMinTime"_qs));
    FillCombo(mobjINSTCharacteristics, u"INSTCharacteristicsValues"_qs, u"DefaultINSTCharacteristicsValue"_qs,
              p.ReadAsString(u"INSTCharacteristics"_qs), nullptr, false, u"INSTCharacteristics\\"_qs);
    FillCombo(mobjINSTCurrent, u"INSTCurrentDialValues"_qs, u"DefaultINSTCurrentDialValue"_qs,
              p.ReadAsString(u"INSTCurrentDial"_qs), mobjCheckBoxINSTOff, p.ReadAsBoolean(u"INSTOff"_qs));
    UpdateDerived();
}

void TFormPropertyOCR_WMT_C::UpdateDerived()
{
    const QString lstrPrimary = SelectedValue(mobjPrimary);
    const QString lstrTD = SelectedValue(mobjTDCurrent);
    const QString lstrINST = SelectedValue(mobjINSTCurrent);
    // Unlike WMT_A_B, missing values give 0 rather than an empty field. The INST current builds on
    // the TD current, so it is 0 whenever the primary or TD dial is missing: 200 × 1.25 = 250 A,
    // then 250 × 8 = 2000 A.
    const double ldblTD =
        lstrPrimary.isEmpty() || lstrTD.isEmpty() ? 0.0 : StrToFloat(lstrPrimary) * StrToFloat(lstrTD);
    const double ldblINST = lstrINST.isEmpty() ? 0.0 : ldblTD * StrToFloat(lstrINST);
    // "%.0f" shows the currents as whole numbers.
    mobjTDOperating->setText(TKVLStringHelper::Format(u"%.0f"_qs, {ldblTD}));
    mobjINSTOperating->setText(TKVLStringHelper::Format(u"%.0f"_qs, {ldblINST}));
}

void TFormPropertyOCR_WMT_C::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    aobjProperties.WriteAsString(u"PrimaryCurrentDial"_qs, SelectedValue(mobjPrimary));
    aobjProperties.WriteAsString(u"TDCharacteristics"_qs, SelectedValue(mobjTDCharacteristics));
    aobjProperties.WriteAsString(u"TDCurrentDial"_qs, SelectedValue(mobjTDCurrent));
    // The read-only operating currents are stored as their displayed whole-number text.
    aobjProperties.WriteAsString(u"TDOperatingCurrent"_qs, mobjTDOperating->text());
    aobjProperties.WriteAsString(u"TDTimeDial"_qs, SelectedValue(mobjTDTime));
    aobjProperties.WriteAsString(u"TDMinTime"_qs, MinimumTimeValue(mobjMinimumTime));
    aobjProperties.WriteAsBoolean(u"TDOff"_qs, mobjCheckBoxTDOff->isChecked());
    aobjProperties.WriteAsString(u"INSTCharacteristics"_qs, SelectedValue(mobjINSTCharacteristics));
    aobjProperties.WriteAsString(u"INSTCurrentDial"_qs, SelectedValue(mobjINSTCurrent));
    aobjProperties.WriteAsString(u"INSTOperatingCurrent"_qs, mobjINSTOperating->text());
    aobjProperties.WriteAsBoolean(u"INSTOff"_qs, mobjCheckBoxINSTOff->isChecked());
}

// ---------------------------------------------------------------------------------------------------
// TFormPropertyOCR_R

TFormPropertyOCR_R::TFormPropertyOCR_R(TTSNComponentClass& aobjTSNObject,
                                       TKVLDataObjectDictionary& aobjComponent,
                                       TPropertyEditMode aenmEditMode)
    : TFormPropertyOCR_Dial(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyOCR_R"_qs, u"OCR"_qs)
{
    // The CT primary is an editable combo added as not required. It therefore stays out of
    // marrCombos and WatchCombos, and gets its own connection below.
    mobjCTPrimary =
        AddCombo(mobjGroupBoxCT, u"ComboEditCTRatioPrimaryCurrent"_qs, u"CT Ratio [A]"_qs, 0, false);
    mobjCTPrimary->setEditable(true);
    // Typing is limited to integers from 0 to 100000. CheckSettings still rejects 0.
    mobjCTPrimary->setValidator(new QIntValidator(0, 100000, mobjCTPrimary)); // owned by the box
    mobjCTPrimary->resize(120, mobjCTPrimary->height());
    // The slash sits 8 units right of the narrowed primary box at y 29, row 0's label offset (26 +
    // 3). The secondary edit follows 22 units right of the box.
    AddLabel(mobjGroupBoxCT, u"LabelCTRatioSlash"_qs, u"/"_qs,
             QRect(mobjCTPrimary->geometry().right() + 8, 29, 10, 20));
    mobjCTSecondary = AddEdit(mobjGroupBoxCT, u"EditCTRatioSecondaryCurrent"_qs,
                              QRect(mobjCTPrimary->geometry().right() + 22, cintFirstRow, 60, 24), false);
    // The secondary part accepts integers from 1 to 100.
    mobjCTSecondary->setValidator(new QIntValidator(1, 100, mobjCTSecondary)); // owned by the edit
    mobjTDCharacteristics =
        AddCombo(mobjGroupBoxTD, u"ComboBoxTDCharacteristics"_qs, u"Characteristic"_qs, 0);
    mobjTDCurrent = AddCombo(mobjGroupBoxTD, u"ComboBoxTDCurrent"_qs, u"Current [A]"_qs, 1);
    mobjTDTime = AddCombo(mobjGroupBoxTD, u"ComboBoxTDTime"_qs, u"Time Dial"_qs, 2);
    mobjMinimumTime = AddCombo(mobjGroupBoxTD, u"ComboBoxTDMinTime"_qs, u"Minimum Time [s]"_qs, 3);
    mobjCheckBoxTDOff = AddElementLock(mobjGroupBoxTD, u"TD"_qs);
    mobjINSTCharacteristics =
        AddCombo(mobjGroupBoxINST, u"ComboBoxINSTCharacteristics"_qs, u"Characteristic"_qs, 0);
    mobjINSTCurrent = AddCombo(mobjGroupBoxINST, u"ComboBoxINSTCurrent"_qs, u"Current [A]"_qs, 1);
    mobjCheckBoxINSTOff = AddElementLock(mobjGroupBoxINST, u"INST"_qs);
    WatchCombos();
    // These connections keep the buttons current while the CT ratio is typed. These fields feed no
    // derived value, so UpdateDerived is not called.
    connect(mobjCTPrimary, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(mobjCTSecondary, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    FormCreate();
}

void TFormPropertyOCR_R::LoadSettings()
{
    const TKVLDataObjectDictionary& p = Properties();
    // This form reads its stored values under "…Value" keys. The INST characteristic labels use a
    // "." prefix and delimiter instead of the backslash form.
    FillCombo(mobjTDCharacteristics, u"TDCharacteristicsValues"_qs, u"DefaultTDCharacteristicsValue"_qs,
              p.ReadAsString(u"TDCharacteristicsValue"_qs), nullptr, false, u"OperateCharacteristics\\"_qs);
    FillCombo(mobjTDCurrent, u"TDCurrentValues"_qs, u"DefaultTDCurrentValue"_qs,
              p.ReadAsString(u"TDCurrentValue"_qs), mobjCheckBoxTDOff, p.ReadAsBoolean(u"TDOff"_qs));
    FillCombo(mobjTDTime, u"TDTimeValues"_qs, u"DefaultTDTimeValue"_qs, p.ReadAsString(u"TDTimeValue"_qs));
    FillMinimumTime(mobjMinimumTime, p.ReadAsString(u"TDMinimumOperatingTimeValue"_qs));
    FillCombo(mobjINSTCharacteristics, u"INSTCharacteristicsValues"_qs, u"DefaultINSTCharacteristicsValue"_qs,
              p.ReadAsString(u"INSTCharacteristicsValue"_qs), nullptr, false, u"INSTCharacteristics."_qs,
              u"."_qs);
    FillCombo(mobjINSTCurrent, u"INSTCurrentValues"_qs, u"DefaultINSTCurrentValue"_qs,
              p.ReadAsString(u"INSTCurrentValue"_qs), mobjCheckBoxINSTOff, p.ReadAsBoolean(u"INSTOff"_qs));

    // The CT primary offers the user's current list; the stored value (else the user's default) is
    // shown even when the list lacks it.
    mobjCTPrimary->clear();
    // A user options list without "CurrentList" leaves the combo with no items, while the text can
    // still be typed.
    if (const TKVLDataObjectArray* lobjList = Host().UserOptions().Data()->GetArray(u"CurrentList"_qs)) {
        for (int i = 0; i < lobjList->GetCount(); ++i) {
            const QString lstrValue = lobjList->GetValue(i)->GetAsString();
            mobjCTPrimary->addItem(lstrValue, lstrValue);
        }
    }
    // The primary falls back from the stored value to the user's "DefaultCurrent". The secondary
    // falls back to the catalogue's value.
    QString lstrPrimary = p.ReadAsString(u"CTRatioPrimaryCurrentValue"_qs);
    if (lstrPrimary.isEmpty())
        lstrPrimary = Host().UserOptions().Data()->ReadAsString(u"DefaultCurrent"_qs);
    // The edit text is set after the items are added, so it is shown even when the list lacks it
    // and is not replaced by the first item.
    mobjCTPrimary->setEditText(lstrPrimary);
    QString lstrSecondary = p.ReadAsString(u"CTRatioSecondaryCurrentValue"_qs);
    if (lstrSecondary.isEmpty())
        lstrSecondary = Data().ReadAsString(u"CTRatioSecondaryCurrentValue"_qs);
    mobjCTSecondary->setText(lstrSecondary);
}

bool TFormPropertyOCR_R::SettingsComplete() const
{
    // The CT ratio text must also be non-blank in both parts, because neither part is in
    // marrCombos.
    return TFormPropertyOCR_Dial::SettingsComplete() && !mobjCTPrimary->currentText().trimmed().isEmpty() &&
           !mobjCTSecondary->text().trimmed().isEmpty();
}

bool TFormPropertyOCR_R::CheckSettings()
{
    // Only the primary part is checked here. The secondary relies on its validator and the
    // non-blank test in SettingsComplete.
    const QString lstrText = mobjCTPrimary->currentText().trimmed();
    const QString lstrLabel = LabelText(u"CTRatio"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    bool lblnInteger = false;
    const qint64 lintValue = lstrText.toLongLong(&lblnInteger);
    QString lstrMessage;
    // The checks run in order: empty, then not an integer, then not above zero. For "0" the
    // message is ErrorLessThanValue with the label and "0".
    if (lstrText.isEmpty())
        lstrMessage = TKVLStringHelper::Format(lobjLang.MessageText(u"ErrorEmptyValue"_qs), {lstrLabel});
    else if (!lblnInteger)
        lstrMessage =
            TKVLStringHelper::Format(lobjLang.MessageText(u"ErrorInvalidIntegerValue"_qs), {lstrLabel});
    else if (lintValue <= 0)
        // A negative ratio is as meaningless as none: both would put the curves nowhere.
        lstrMessage =
            TKVLStringHelper::Format(lobjLang.MessageText(u"ErrorLessThanValue"_qs), {lstrLabel, u"0"_qs});
    if (lstrMessage.isEmpty())
        return true;
    // On failure the warning is shown, focus returns to the primary box and the caller receives
    // false.
    Host().ShowMessage(lstrMessage, TTSNHostMessage::Warning);
    mobjCTPrimary->setFocus();
    return false;
}

void TFormPropertyOCR_R::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    aobjProperties.WriteAsString(u"TDCharacteristicsValue"_qs, SelectedValue(mobjTDCharacteristics));
    aobjProperties.WriteAsString(u"TDCurrentValue"_qs, SelectedValue(mobjTDCurrent));
    aobjProperties.WriteAsString(u"TDTimeValue"_qs, SelectedValue(mobjTDTime));
    aobjProperties.WriteAsString(u"TDMinimumOperatingTimeValue"_qs, MinimumTimeValue(mobjMinimumTime));
    aobjProperties.WriteAsBoolean(u"TDOff"_qs, mobjCheckBoxTDOff->isChecked());
    aobjProperties.WriteAsString(u"INSTCharacteristicsValue"_qs, SelectedValue(mobjINSTCharacteristics));
    aobjProperties.WriteAsString(u"INSTCurrentValue"_qs, SelectedValue(mobjINSTCurrent));
    aobjProperties.WriteAsBoolean(u"INSTOff"_qs, mobjCheckBoxINSTOff->isChecked());
    // The primary is stored as its parsed number, so "0150" is saved as "150". The secondary is
    // stored as its trimmed text.
    aobjProperties.WriteAsString(u"CTRatioPrimaryCurrentValue"_qs,
                                 QString::number(mobjCTPrimary->currentText().trimmed().toLongLong()));
    aobjProperties.WriteAsString(u"CTRatioSecondaryCurrentValue"_qs, mobjCTSecondary->text().trimmed());
}
