/*
 * Property dialogs for two solid-state MCCB models, built on a shared base that lays out two
 * columns of setting groups. Each group holds combo rows (choices) and read-only display rows
 * (derived values), and an optional ground-fault group can be covered by a lock check box. Each
 * model's constructor adds its groups and rows, then calls FinishLayout, which sizes the form,
 * adds the button bar and calls FormCreate. LoadSettings fills the combos from the catalogue
 * ("Data"), preferring values already stored in "Properties", and keeps mblnFilling set so change
 * handlers stay quiet. After that, each combo change runs SettingChanged, which recomputes the
 * displays, then UpdateButtons; SaveSettings writes the result back.
 */
#include "devices/solid_state_mccb/form_property_solid_state_mccb.h"

#include "devices/solid_state_mccb/solid_state_mccb.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <utility>

namespace {

// Design positions (client units).
constexpr int cintMargin = 16;
// Every setting group has this width. The right column starts at cintMargin + cintColumnWidth +
// cintGroupGap = 16 + 320 + 8 = 344.
constexpr int cintColumnWidth = 320;
constexpr int cintRightColumn = 344;
// The first group of each column starts at this y; later groups stack below the previous group's
// bottom plus cintGroupGap.
constexpr int cintSettingsTop = 282;
constexpr int cintGroupGap = 8;
constexpr int cintRowPitch = 30;
// First row offset inside a group, which leaves room for the group's title.
constexpr int cintRowTop = 24;
constexpr int cintLabelWidth = 150;
// Controls start 2 units after the label (10 + 150), and the unit label starts 4 units after the
// control (162 + 86 = 248, then 252).
constexpr int cintControlLeft = 162;
constexpr int cintControlWidth = 86;
constexpr int cintUnitLeft = 252;

int GroupHeight(int aintRows)
{
    // Height for a group of aintRows rows, with 4 units of bottom padding; 3 rows give 24 + 90 + 4
    // = 118.
    return cintRowTop + aintRows * cintRowPitch + 4;
}

int RowTop(int aintRow)
{
    // Top of a row inside its group; row 2 is at 24 + 60 = 84.
    return cintRowTop + aintRow * cintRowPitch;
}

// The number of a list item or display; false for texts that are none ("-", "OFF", empty).
bool TryNumber(const QString& astrText, double& adblValue)
{
    try {
        // StrToFloat reports non-numeric text by throwing TKVLError, which is turned into a false
        // result here; adblValue is left unchanged in that case.
        adblValue = StrToFloat(astrText.trimmed());
        return true;
    } catch (const TKVLError&) {
        return false;
    }
}

QString Fixed(const char* astrFormat, double adblValue)
{
    // The format is a printf-style pattern such as "%.0f", applied to the single value.
    return TKVLStringHelper::Format(QString::fromLatin1(astrFormat), {adblValue});
}

// a x b in the given format, empty when either is no number.
QString Product(const QString& astrA, const QString& astrB, const char* astrFormat)
{
    // For "800", "5" and "%.0f" the result is "4000". A "-" or empty text on either side gives an
    // empty display rather than a zero.
    double ldblA = 0.0, ldblB = 0.0;
    if (!TryNumber(astrA, ldblA) || !TryNumber(astrB, ldblB))
        return QString();
    return Fixed(astrFormat, ldblA * ldblB);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Shared part

TFormPropertySolidStateMCCB::TFormPropertySolidStateMCCB(TTSNComponentClass& aobjTSNObject,
                                                         TKVLDataObjectDictionary& aobjComponent,
                                                         TPropertyEditMode aenmEditMode, const QString& astrFormName)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode)
{
    setObjectName(astrFormName);
    // The object name is set before the shared groups are created, so they are built under the
    // final form name.
    CreateTwoColumnSharedGroups();
}

QGroupBox* TFormPropertySolidStateMCCB::AddSettingGroup(const QString& astrName, const QString& astrTitle,
                                                        int aintLeft, int aintTop, int aintRows)
{
    // The width is fixed to cintColumnWidth; only the position and row count vary.
    return AddGroup(this, astrName, astrTitle, QRect(aintLeft, aintTop, cintColumnWidth, GroupHeight(aintRows)));
}

QComboBox* TFormPropertySolidStateMCCB::AddComboRow(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                                                    const QString& astrLabel, const QString& astrUnit)
{
    // The names follow "Label"/"ComboBox"/"LabelUnit" plus the setting. Lookups such as
    // Combo("ComboBoxIR") depend on this naming.
    AddLabel(aobjGroup, u"Label"_qs + astrSetting, astrLabel, QRect(10, RowTop(aintRow), cintLabelWidth, 24));
    auto* lobjCombo = new QComboBox(aobjGroup); // owned by the group
    lobjCombo->setObjectName(u"ComboBox"_qs + astrSetting);
    lobjCombo->setGeometry(cintControlLeft, RowTop(aintRow), cintControlWidth, 24);
    if (!astrUnit.isEmpty())
        AddLabel(aobjGroup, u"LabelUnit"_qs + astrSetting, astrUnit, QRect(cintUnitLeft, RowTop(aintRow), 60, 24));
    const QString lstrName = lobjCombo->objectName();
    // Combos are kept under their object name, which is also the key Combo() and SettingChanged
    // receive.
    marrCombos.insert(lstrName, lobjCombo);
    // clear() and addItems() also change the index. While mblnFilling is set, those programmatic
    // changes trigger no recompute or button update.
    connect(lobjCombo, &QComboBox::currentIndexChanged, this, [this, lstrName] {
        if (!mblnFilling) {
            SettingChanged(lstrName);
            UpdateButtons();
        }
    });
    return lobjCombo;
}

QLineEdit* TFormPropertySolidStateMCCB::AddDisplayRow(QGroupBox* aobjGroup, int aintRow, const QString& astrName,
                                                      const QString& astrLabelName, const QString& astrLabel,
                                                      const QString& astrUnit)
{
    QLabel* lobjLabel =
        AddLabel(aobjGroup, astrLabelName, astrLabel, QRect(10, RowTop(aintRow), cintLabelWidth, 24));
    // Result labels such as "I2 =" are right-aligned so they read as the left side of the value
    // beside them.
    if (astrLabel.endsWith(u'='))
        lobjLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* lobjEdit =
        AddEdit(aobjGroup, astrName, QRect(cintControlLeft, RowTop(aintRow), cintControlWidth, 24), true);
    lobjEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // mid(4) drops the "Edit" prefix, so "EditIsd" gets "LabelUnitIsd". A combo row and a display
    // row on the same setting name would produce the same unit label name; the shown rows avoid
    // this ("I2" versus "I2Value").
    AddLabel(aobjGroup, u"LabelUnit"_qs + astrName.mid(4), astrUnit, QRect(cintUnitLeft, RowTop(aintRow), 60, 24));
    marrEdits.insert(astrName, lobjEdit);
    return lobjEdit;
}

QGroupBox* TFormPropertySolidStateMCCB::AddGroundFaultGroup(int aintLeft, int aintTop, int aintRows)
{
    // The group is kept because FinishLayout, GroupBoxGF() and the lock all use it. This call must
    // come before FinishLayout.
    mobjGroupBoxGF = AddSettingGroup(u"GroupBoxGF"_qs, u"Ground Fault Characteristics (Optional)"_qs, aintLeft,
                                     aintTop, aintRows);
    return mobjGroupBoxGF;
}

void TFormPropertySolidStateMCCB::FinishLayout(bool ablnHasGF)
{
    // The lock box sits on the group's frame; its cover hides the group's rows while locked.
    mobjCheckBoxGFOff = new TLockCheckBox(this); // owned by the form
    mobjCheckBoxGFOff->setObjectName(u"CheckBoxGFOff"_qs);
    mobjCheckBoxGFOff->setText(u"Lock"_qs);
    const QSize lrecSize = mobjCheckBoxGFOff->sizeHint();
    // Right-aligned on the group's top frame: 6 units in from its right edge and 2 units below its
    // top.
    mobjCheckBoxGFOff->setGeometry(mobjGroupBoxGF->geometry().right() - lrecSize.width() - 6,
                                   mobjGroupBoxGF->y() + 2, lrecSize.width(), lrecSize.height());
    auto* lobjCover = new TLockCover(u"GF"_qs, this); // owned by the form
    // The cover spans the group inside its frame, starting below the lock box's height.
    lobjCover->setGeometry(mobjGroupBoxGF->geometry().adjusted(2, lrecSize.height() + 2, -2, -2));
    lobjCover->TextLabel()->setText(u"LOCKED"_qs);
    lobjCover->hide();
    // The controls are collected at this moment, so every ground-fault row must be added before
    // FinishLayout or the cover will not lock it.
    QList<QWidget*> larrControls;
    for (QWidget* lobjChild : mobjGroupBoxGF->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        larrControls << lobjChild;
    AddLockBox(mobjCheckBoxGFOff, larrControls, lobjCover);
    // A lock change goes to SettingChanged; the 2000_3200AF form's SettingsComplete reads the lock
    // through GFLocked().
    connect(mobjCheckBoxGFOff, &QCheckBox::toggled, this, [this] {
        if (!mblnFilling)
            SettingChanged(u"CheckBoxGFOff"_qs);
    });

    // Without a ground-fault element the group and its lock are neither shown nor in use.
    mobjGroupBoxGF->setVisible(ablnHasGF);
    mobjGroupBoxGF->setEnabled(ablnHasGF);
    mobjCheckBoxGFOff->setVisible(ablnHasGF);
    mobjCheckBoxGFOff->setEnabled(ablnHasGF);
    // The form height follows the lowest group still shown. A hidden ground-fault group is
    // skipped, so the form shrinks. isHidden reflects the explicit hide even before the form is
    // shown.
    int lintBottom = 0;
    for (QGroupBox* lobjGroup : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (!lobjGroup->isHidden())
            lintBottom = std::max(lintBottom, lobjGroup->geometry().bottom());
    const int lintLineTop = lintBottom + 14;
    // The 52 units below the separator line hold the button bar.
    setFixedSize(cintDesignWidth, lintLineTop + 52);
    CreateButtonBar(lintLineTop);
    // The model number edit is shortened by 18 units to make room for the update notice, which is
    // placed 4 units to its right and 6 units down.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
    // FormCreate runs last, once every control the form will use exists.
    FormCreate();
}

QString TFormPropertySolidStateMCCB::Stored(const QString& astrKey) const
{
    // Stored values come from the component's "Properties" dictionary; Catalogue reads the "Data"
    // dictionary of the catalogue entry.
    return mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
}

QString TFormPropertySolidStateMCCB::Catalogue(const QString& astrKey) const
{
    return mobjComponent->GetDictionary(u"Data"_qs)->ReadAsString(astrKey);
}

bool TFormPropertySolidStateMCCB::CatalogueHas(const QString& astrKey) const
{
    return mobjComponent->GetDictionary(u"Data"_qs)->Exists(astrKey);
}

QString TFormPropertySolidStateMCCB::Initial(const QString& astrKey, const QString& astrCatalogueKey) const
{
    const QString lstrStored = Stored(astrKey);
    // An empty stored value counts as not set and falls back to the catalogue key, so an empty
    // setting cannot be kept on purpose.
    return lstrStored.isEmpty() ? Catalogue(astrCatalogueKey) : lstrStored;
}

void TFormPropertySolidStateMCCB::FillCombo(const QString& astrCombo, const QStringList& aarrItems,
                                            const QString& astrSelect)
{
    QComboBox* lobjCombo = Combo(astrCombo);
    // The previous flag is restored afterwards, so a fill inside LoadSettings, where the flag is
    // already true, leaves it true.
    const bool lblnFilling = std::exchange(mblnFilling, true);
    lobjCombo->clear();
    lobjCombo->addItems(aarrItems);
    // A setting the list does not hold leaves no selection: OK waits for a choice.
    lobjCombo->setCurrentIndex(lobjCombo->findText(astrSelect));
    mblnFilling = lblnFilling;
}

QString TFormPropertySolidStateMCCB::Selected(const QString& astrCombo) const
{
    const QComboBox* lobjCombo = Combo(astrCombo);
    // A missing combo or no selection gives an empty text; SettingsComplete treats that as not
    // chosen.
    return lobjCombo && lobjCombo->currentIndex() >= 0 ? lobjCombo->currentText() : QString();
}

bool TFormPropertySolidStateMCCB::SelectSetting(const QString& astrCombo, const QString& astrText)
{
    QComboBox* lobjCombo = Combo(astrCombo);
    // A missing combo or an unknown text leaves the current selection untouched and returns false.
    const int lintIndex = lobjCombo ? lobjCombo->findText(astrText) : -1;
    if (lintIndex < 0)
        return false;
    lobjCombo->setCurrentIndex(lintIndex);
    return true;
}

bool TFormPropertySolidStateMCCB::InitiallyLocked() const
{
    // A new component takes the lock from the catalogue default. An existing one is locked unless
    // GFEnabled is stored true, so a missing key also means locked.
    if (EditMode() == tsqPropertyEditMode_New)
        return Catalogue(u"DefaultGF"_qs) == u"OFF";
    return !mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsBoolean(u"GFEnabled"_qs, false);
}

bool TFormPropertySolidStateMCCB::GFLocked() const
{
    // Valid only after FinishLayout has created the check box.
    return mobjCheckBoxGFOff->isChecked();
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_225_1600AF

TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::TFormPropertyMCCB_SolidState_RZ_S_225_1600AF(
    TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode)
    : TFormPropertySolidStateMCCB(aobjTSNObject, aobjComponent, aenmEditMode,
                                  u"FormPropertyMCCB_SolidState_RZ_S_225_1600AF"_qs)
{
    // The left column holds rating and long time; the right column holds short time, then
    // instantaneous.
    QGroupBox* lobjRating = AddSettingGroup(u"GroupBoxRatedCurrent"_qs, u"Rated Current and Characteristics Dial"_qs,
                                            cintMargin, cintSettingsTop, 3);
    AddDisplayRow(lobjRating, 0, u"EditICT"_qs, u"LabelICT"_qs, u"CT Rated Current (ICT)"_qs, u"[A]"_qs);
    AddComboRow(lobjRating, 1, u"IR"_qs, u"Rated Current (IR)"_qs, u"[A]"_qs);
    AddComboRow(lobjRating, 2, u"CharacteristicsDial"_qs, u"Characteristics Dial"_qs, QString());
    QGroupBox* lobjLong = AddSettingGroup(u"GroupBoxLongTime"_qs, u"Long Time Characteristics"_qs, cintMargin,
                                          lobjRating->geometry().bottom() + cintGroupGap, 1);
    AddDisplayRow(lobjLong, 0, u"EdittR"_qs, u"LabeltR"_qs, u"Time Delay (tR)"_qs, u"[s]"_qs);
    QGroupBox* lobjShort = AddSettingGroup(u"GroupBoxShortTime"_qs, u"Short Time Characteristics"_qs,
                                           cintRightColumn, cintSettingsTop, 2);
    AddDisplayRow(lobjShort, 0, u"EditIsd"_qs, u"LabelIsd"_qs, u"Pick-up (Isd)"_qs, u"[A]"_qs);
    AddDisplayRow(lobjShort, 1, u"Edittsd"_qs, u"Labeltsd"_qs, u"Time Delay (tsd)"_qs, u"[s]"_qs);
    QGroupBox* lobjInst = AddSettingGroup(u"GroupBoxInstantaneous"_qs, u"Instantaneous Characteristics"_qs,
                                          cintRightColumn, lobjShort->geometry().bottom() + cintGroupGap, 1);
    AddDisplayRow(lobjInst, 0, u"EditIi"_qs, u"LabelIi"_qs, u"Pick-up (Ii)"_qs, u"[A]"_qs);
    // The optional ground fault sits last in the left column, so hiding it leaves no gap.
    QGroupBox* lobjGF = AddGroundFaultGroup(cintMargin, lobjLong->geometry().bottom() + cintGroupGap, 2);
    AddDisplayRow(lobjGF, 0, u"EditIg"_qs, u"LabelIg"_qs, u"Pick-up (Ig)"_qs, u"[A]"_qs);
    AddDisplayRow(lobjGF, 1, u"Edittg"_qs, u"Labeltg"_qs, u"Time Delay (tg)"_qs, u"[s]"_qs);
    // This model has a ground-fault element when the catalogue defines DefaultGF.
    FinishLayout(CatalogueHas(u"DefaultGF"_qs));
    SetSettingChain({Edit(u"EditICT"_qs), Combo(u"ComboBoxIR"_qs), Combo(u"ComboBoxCharacteristicsDial"_qs),
                     Edit(u"EdittR"_qs), Edit(u"EditIsd"_qs), Edit(u"Edittsd"_qs), Edit(u"EditIi"_qs),
                     CheckBoxGFOff(), Edit(u"EditIg"_qs), Edit(u"Edittg"_qs)});
}

void TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::LoadSettings()
{
    // The "Data" dictionary is dereferenced without a check, so it must exist.
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    mblnFilling = true;
    // Each band dictionary becomes "key=value" lines stored under e.g. "tRValues" for ValueOf. A
    // missing band gives an empty list, so its displays stay blank.
    for (const QString& lstrKey : {u"tR"_qs, u"Isd"_qs, u"tsd"_qs, u"Ii"_qs}) {
        QStringList larrLines;
        if (const TKVLDataObjectDictionary* lobjValues = lobjData.GetDictionary(lstrKey))
            for (int i = 0; i < lobjValues->GetCount(); ++i)
                larrLines << lobjValues->GetKey(i) + u"="_qs + lobjValues->GetValueFromIndex(i)->GetAsString();
        marrValueLists[lstrKey + u"Values"_qs] = larrLines;
    }
    // ICT has no separate default key; the catalogue's ICT itself is the fallback.
    Edit(u"EditICT"_qs)->setText(Initial(u"ICT"_qs, u"ICT"_qs));
    FillCombo(u"ComboBoxIR"_qs, SplitListText(Catalogue(u"IR"_qs)), Initial(u"IR"_qs, u"DefaultIR"_qs));
    FillCombo(u"ComboBoxCharacteristicsDial"_qs, SplitListText(Catalogue(u"CharacteristicsDial"_qs)),
              Initial(u"CharacteristicsDial"_qs, u"DefaultCharacteristicsDial"_qs));
    // Ground-fault edits and the lock are only loaded for models that have the element.
    if (GroupBoxGF()->isEnabled()) {
        Edit(u"EditIg"_qs)->setText(Initial(u"Ig"_qs, u"Ig"_qs));
        Edit(u"Edittg"_qs)->setText(Initial(u"tg"_qs, u"tg"_qs));
        CheckBoxGFOff()->setChecked(InitiallyLocked());
    }
    // Displays are computed while the flag is still set, from the freshly selected combos.
    UpdateDisplays();
    mblnFilling = false;

    // Revision 3 builds every key from the bands; data this program cannot draw shows no curve at all.
    const int lintRevision = TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::DataRevision(lobjData);
    // Revision 2 leaves the curve check boxes as they are. Revision 3 checks and enables all
    // three, and every other revision clears and disables them.
    if (lintRevision != 2) {
        for (QCheckBox* lobjBox : {CheckBoxVisibleCurveMin(), CheckBoxVisibleCurveCenter(), CheckBoxVisibleCurveMax()}) {
            lobjBox->setChecked(lintRevision == 3);
            lobjBox->setEnabled(lintRevision == 3);
        }
    }
    // When the revision cannot be drawn, the class's notice text is shown as a host warning; the
    // dialog still opens.
    if (!TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF::CanDraw(lintRevision))
        Host().ShowMessage(
            static_cast<const TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF&>(TSNObject()).RevisionNotice(
                lintRevision),
            TTSNHostMessage::Warning);
}

QString TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::ValueOf(const QString& astrList, const QString& astrKey) const
{
    // The prefix includes "=", so key "2" matches the line "2=0.5" but not "20=1.0". The first
    // matching line wins, and no match gives an empty text.
    const QString lstrPrefix = astrKey + u"="_qs;
    for (const QString& lstrLine : marrValueLists.value(astrList))
        if (lstrLine.startsWith(lstrPrefix))
            return lstrLine.mid(lstrPrefix.size());
    return QString();
}

void TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::UpdateDisplays()
{
    const QString lstrIR = Selected(u"ComboBoxIR"_qs);
    const QString lstrDial = Selected(u"ComboBoxCharacteristicsDial"_qs);
    const bool lblnDial = !lstrDial.isEmpty();
    // tR, tsd and the Isd factor are looked up by the dial position. Isd is IR times that factor,
    // so IR "400" with factor "4" shows "1600.0". Ii is looked up by IR.
    Edit(u"EdittR"_qs)->setText(lblnDial ? ValueOf(u"tRValues"_qs, lstrDial) : QString());
    Edit(u"Edittsd"_qs)->setText(lblnDial ? ValueOf(u"tsdValues"_qs, lstrDial) : QString());
    Edit(u"EditIsd"_qs)->setText(lblnDial ? Product(lstrIR, ValueOf(u"IsdValues"_qs, lstrDial), "%.1f") : QString());
    Edit(u"EditIi"_qs)->setText(lstrIR.isEmpty() ? QString() : ValueOf(u"IiValues"_qs, lstrIR));
}

void TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::SettingChanged(const QString&)
{
    UpdateDisplays();
}

bool TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::SettingsComplete() const
{
    // Only IR and the dial must be chosen; every other value on this model is derived or loaded.
    return !Selected(u"ComboBoxIR"_qs).isEmpty() && !Selected(u"ComboBoxCharacteristicsDial"_qs).isEmpty();
}

void TFormPropertyMCCB_SolidState_RZ_S_225_1600AF::SaveSettings(TKVLDataObjectDictionary& p)
{
    // The derived display texts for tR, Isd, tsd and Ii are stored as shown, found by the "Edit" +
    // key naming.
    p.WriteAsString(u"ICT"_qs, Edit(u"EditICT"_qs)->text());
    p.WriteAsString(u"IR"_qs, Selected(u"ComboBoxIR"_qs));
    p.WriteAsString(u"CharacteristicsDial"_qs, Selected(u"ComboBoxCharacteristicsDial"_qs));
    for (const QString& lstrKey : {u"tR"_qs, u"Isd"_qs, u"tsd"_qs, u"Ii"_qs})
        p.WriteAsString(lstrKey, Edit(u"Edit"_qs + lstrKey)->text());
    // A model without the element stores no ground-fault values.
    const bool lblnGF = GroupBoxGF()->isEnabled();
    // GFExists is written only by this model.
    p.WriteAsBoolean(u"GFExists"_qs, lblnGF);
    p.WriteAsBoolean(u"GFEnabled"_qs, lblnGF && !GFLocked());
    p.WriteAsString(u"Ig"_qs, lblnGF ? Edit(u"EditIg"_qs)->text() : QString());
    p.WriteAsString(u"tg"_qs, lblnGF ? Edit(u"Edittg"_qs)->text() : QString());
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_2000_3200AF

TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF::TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF(
    TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode)
    : TFormPropertySolidStateMCCB(aobjTSNObject, aobjComponent, aenmEditMode,
                                  u"FormPropertyMCCB_SolidState_RZ_S_2000_3200AF"_qs)
{
    QGroupBox* lobjCT =
        AddSettingGroup(u"GroupBoxCTRatedCurrent"_qs, u"CT Rated Current"_qs, cintMargin, cintSettingsTop, 1);
    AddDisplayRow(lobjCT, 0, u"EditICT"_qs, u"LabelICT"_qs, u"CT Rated Current (ICT)"_qs, u"[A]"_qs);
    QGroupBox* lobjLong = AddSettingGroup(u"GroupBoxLongTime"_qs, u"Long Time Characteristics"_qs, cintMargin,
                                          lobjCT->geometry().bottom() + cintGroupGap, 2);
    AddComboRow(lobjLong, 0, u"I1"_qs, u"Rated Current (I1)"_qs, u"[A]"_qs);
    AddComboRow(lobjLong, 1, u"T1"_qs, u"Time Delay (T1)"_qs, u"[s]"_qs);
    QGroupBox* lobjShort = AddSettingGroup(u"GroupBoxShortTime"_qs, u"Short Time Characteristics"_qs,
                                           cintRightColumn, cintSettingsTop, 3);
    AddComboRow(lobjShort, 0, u"I2"_qs, u"Pick-up (I2)"_qs, u"[x I1]"_qs);
    AddDisplayRow(lobjShort, 1, u"EditI2Value"_qs, u"LabelI2Value"_qs, u"I2 ="_qs, u"[A]"_qs);
    AddComboRow(lobjShort, 2, u"T2"_qs, u"Time Delay (T2)"_qs, QString());
    // The I²t box sits in the T2 row's unit column. Toggling it only refreshes the buttons,
    // because no display depends on it.
    mobjCheckBoxT2I2t = AddCheckBox(lobjShort, u"CheckBoxT2I2t"_qs, u"I²t"_qs, QRect(cintUnitLeft, RowTop(2), 56, 24));
    connect(mobjCheckBoxT2I2t, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
    QGroupBox* lobjInst = AddSettingGroup(u"GroupBoxInstantaneous"_qs, u"Instantaneous Characteristics"_qs,
                                          cintRightColumn, lobjShort->geometry().bottom() + cintGroupGap, 2);
    AddComboRow(lobjInst, 0, u"I3"_qs, u"Pick-up (I3)"_qs, u"[x ICT]"_qs);
    AddDisplayRow(lobjInst, 1, u"EditI3Value"_qs, u"LabelI3Value"_qs, u"I3 ="_qs, u"[A]"_qs);
    QGroupBox* lobjGF = AddGroundFaultGroup(cintMargin, lobjLong->geometry().bottom() + cintGroupGap, 3);
    AddComboRow(lobjGF, 0, u"IG"_qs, u"Pick-up (IG)"_qs, u"[x ICT]"_qs);
    AddDisplayRow(lobjGF, 1, u"EditIGValue"_qs, u"LabelIGValue"_qs, u"IG ="_qs, u"[A]"_qs);
    AddComboRow(lobjGF, 2, u"TG"_qs, u"Time Delay (TG)"_qs, u"[s]"_qs);
    // Here the presence of a ground-fault element is decided from the catalogue data by
    // SolidStateMCCBHasGroundFault.
    FinishLayout(SolidStateMCCBHasGroundFault(*aobjComponent.GetDictionary(u"Data"_qs)));
    SetSettingChain({Edit(u"EditICT"_qs), Combo(u"ComboBoxI1"_qs), Combo(u"ComboBoxT1"_qs), Combo(u"ComboBoxI2"_qs),
                     Edit(u"EditI2Value"_qs), Combo(u"ComboBoxT2"_qs), Combo(u"ComboBoxI3"_qs),
                     Edit(u"EditI3Value"_qs), CheckBoxGFOff(), Combo(u"ComboBoxIG"_qs), Edit(u"EditIGValue"_qs),
                     Combo(u"ComboBoxTG"_qs)});
}

void TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF::LoadSettings()
{
    mblnFilling = true;
    Edit(u"EditICT"_qs)->setText(Initial(u"ICT"_qs, u"ICT"_qs));
    // Each combo lists the catalogue's text for its key and selects the stored value or the
    // "Default" + key entry. The ground-fault combos are filled even when the group is unused.
    for (const QString& lstrKey : {u"I1"_qs, u"T1"_qs, u"I2"_qs, u"T2"_qs, u"I3"_qs, u"IG"_qs, u"TG"_qs})
        FillCombo(u"ComboBox"_qs + lstrKey, SplitListText(Catalogue(lstrKey)),
                  Initial(lstrKey, u"Default"_qs + lstrKey));
    // The I²t state is kept as the text "ON" or "OFF"; any other text means off.
    mobjCheckBoxT2I2t->setChecked(Initial(u"T2I2t"_qs, u"DefaultT2I2t"_qs) == u"ON");
    if (GroupBoxGF()->isEnabled())
        CheckBoxGFOff()->setChecked(InitiallyLocked());
    UpdateDisplays();
    mblnFilling = false;
}

void TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF::UpdateDisplays()
{
    const QString lstrICT = Edit(u"EditICT"_qs)->text();
    // I2 is a multiple of I1, while I3 and IG are multiples of ICT. With I1 "800" and I2 "5" the
    // display shows "4000".
    Edit(u"EditI2Value"_qs)->setText(Product(Selected(u"ComboBoxI1"_qs), Selected(u"ComboBoxI2"_qs), "%.0f"));
    Edit(u"EditI3Value"_qs)->setText(Product(lstrICT, Selected(u"ComboBoxI3"_qs), "%.0f"));
    Edit(u"EditIGValue"_qs)->setText(Product(lstrICT, Selected(u"ComboBoxIG"_qs), "%.0f"));
}

void TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF::SettingChanged(const QString&)
{
    UpdateDisplays();
}

bool TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF::SettingsComplete() const
{
    // All phase settings must be chosen before OK is possible.
    for (const QString& lstrKey : {u"I1"_qs, u"T1"_qs, u"I2"_qs, u"T2"_qs, u"I3"_qs})
        if (Selected(u"ComboBox"_qs + lstrKey).isEmpty())
            return false;
    // A locked ground fault, or none at all, needs no choice.
    if (!GroupBoxGF()->isEnabled() || GFLocked())
        return true;
    return !Selected(u"ComboBoxIG"_qs).isEmpty() && !Selected(u"ComboBoxTG"_qs).isEmpty();
}

void TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF::SaveSettings(TKVLDataObjectDictionary& p)
{
    p.WriteAsString(u"ICT"_qs, Edit(u"EditICT"_qs)->text());
    // Only the selections are stored here; the derived I2, I3 and IG amounts are recomputed from
    // them and not saved.
    for (const QString& lstrKey : {u"I1"_qs, u"T1"_qs, u"I2"_qs, u"T2"_qs})
        p.WriteAsString(lstrKey, Selected(u"ComboBox"_qs + lstrKey));
    p.WriteAsString(u"T2I2t"_qs, mobjCheckBoxT2I2t->isChecked() ? u"ON"_qs : u"OFF"_qs);
    p.WriteAsString(u"I3"_qs, Selected(u"ComboBoxI3"_qs));
    // A model without the element stores no ground-fault values.
    const bool lblnGF = GroupBoxGF()->isEnabled();
    p.WriteAsBoolean(u"GFEnabled"_qs, lblnGF && !GFLocked());
    p.WriteAsString(u"IG"_qs, lblnGF ? Selected(u"ComboBoxIG"_qs) : QString());
    p.WriteAsString(u"TG"_qs, lblnGF ? Selected(u"ComboBoxTG"_qs) : QString());
}
