/*
 * The property dialog for an overcurrent relay: it lays out groups of number boxes, drop-down
 * lists, radio buttons and per-element lock boxes at fixed design positions, fills them from the
 * component's "Data" dictionary (catalogue ranges, lists and defaults) and its "Properties"
 * dictionary (stored settings), and writes them back in SaveSettings. LoadSettings drives the
 * filling: the characteristic lists come first, because they decide which 51 G variants exist,
 * then the number boxes and their locks, then ArrangeGroups, which shows or hides element groups
 * by which catalogue keys are present. The mblnUpdating flag is shared state: it is raised while
 * loading and in UpdateStates so that the toggled handlers do not react to programmatic changes.
 * SettingsComplete and CheckSettings judge whether OK may proceed, counting only element groups
 * that are enabled and not hidden, the same rule SaveSettings uses for the exists flags.
 */
#include "devices/motor_relay/form_property_motor_relay.h"

#include "devices/motor_relay/motor_relay.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace {

// Design positions (client units): the shared groups on top as in the other relay dialogs, then two
// columns of element groups.
constexpr int cintMargin = 16;
constexpr int cintColumnWidth = 320;
constexpr int cintRightColumn = 344;
constexpr int cintInfoTop = 12;
constexpr int cintInfoHeight = 190;
constexpr int cintRowTop = 210;
constexpr int cintRowHeight = 64;
constexpr int cintTop1 = 282;  // CT ratio | 50 INST
constexpr int cintTop2 = 350;  // 51 OC | combined ground or 50 G
constexpr int cintTop3 = 514;  // 51 DT | 51 G (its top is cintTop2 + 100)
constexpr int cintTop4 = 614;  // 51 DT2 | 67 DG
constexpr int cintSmall = 60;  // one row of settings
constexpr int cintMedium = 92; // two rows
constexpr int cintLarge = 156; // four rows
// Row n of a group starts at 26 + n * 30, so row 3 (the OC / OL switch) sits at y 116.
constexpr int cintFirstRow = 26;
constexpr int cintRowPitch = 30;
constexpr int cintLabelWidth = 130;
constexpr int cintBoxWidth = 110;
constexpr int cintLockSize = 22;
constexpr int cintWideLeft = 110; // characteristic lists, which need more room than numbers

// The code that marks the 51 G definite variant, both as an item in the catalogue's characteristic
// list and as the characteristic written on saving.
const QString cstrDT = u"DT"_qs;

// Trims first, so a padded catalogue item or stored text still counts as a lock word.
bool IsLockWord(const QString& astrText)
{
    return IsSpecialSettingText(astrText.trimmed());
}

// Empty or blank text does not parse, so an unset stored value falls through to the default in
// FillNumber.
bool IsNumberText(const QString& astrText)
{
    bool lblnOk = false;
    astrText.trimmed().toDouble(&lblnOk);
    return lblnOk;
}

} // namespace

// Shared groups run across the top, the element groups come below them, and the button bar goes
// under the bottom row at 614 + 92 + 12 = 718; FormCreate is called last, once every control
// exists.
TFormPropertyOCR_NVLR::TFormPropertyOCR_NVLR(TTSNComponentClass& aobjTSNObject,
                                             TKVLDataObjectDictionary& aobjComponent,
                                             TPropertyEditMode aenmEditMode)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode)
{
    setObjectName(u"FormPropertyOCR_NVLR"_qs);
    setWindowTitle(u"OCR"_qs);
    setFixedSize(cintDesignWidth, cintDesignHeight);
    CreateInfoGroup(QRect(cintMargin, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateCaptionGroup(QRect(cintRightColumn, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateTransformationGroup(QRect(cintMargin, cintRowTop, 260, cintRowHeight));
    CreateCurveColorGroup(QRect(284, cintRowTop, 188, cintRowHeight));
    CreateVisibleCurvesGroup(QRect(480, cintRowTop, 184, cintRowHeight));
    CreateGroups();
    CreateButtonBar(cintTop4 + cintMedium + 12);
    // The model number edit is narrowed by 18 so that the update notice, placed 4 to the right of
    // its new end, fits inside the group.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
    FormCreate();
}

TFormPropertyOCR_NVLR::~TFormPropertyOCR_NVLR() = default;

// ---------------------------------------------------------------------------------------------------
// Building

QGroupBox* TFormPropertyOCR_NVLR::AddElementGroup(const QString& astrName, const QString& astrTitle,
                                                  const QRect& arecGeometry)
{
    // Groups are keyed by element name for Group() and ArrangeGroups; a repeated name replaces the
    // entry, while the older group stays on the form.
    QGroupBox* lobjGroup = AddGroup(this, u"GroupBox"_qs + astrName, astrTitle, arecGeometry);
    marrGroups[astrName] = lobjGroup;
    return lobjGroup;
}

// Places a row at y = 26 + row * 30: the label at x 10 (only when text is given, so that both 51 G
// variants can share one label), the box at x 140 and the unit at x 258. Each keystroke re-checks
// the buttons. The record keyed by setting name holds the box and, after FillNumber, its range.
TNumberBox* TFormPropertyOCR_NVLR::AddNumber(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                                             const QString& astrLabel, const QString& astrUnit,
                                             QLabel** aobjUnitLabel)
{
    const int lintTop = cintFirstRow + aintRow * cintRowPitch;
    if (!astrLabel.isEmpty())
        AddLabel(aobjGroup, u"Label"_qs + astrSetting, astrLabel, QRect(10, lintTop + 3, cintLabelWidth, 20));
    auto* lobjBox = new TNumberBox(aobjGroup); // owned by the group
    lobjBox->setObjectName(u"NumberBox"_qs + astrSetting);
    lobjBox->setGeometry(10 + cintLabelWidth, lintTop, cintBoxWidth, 24);
    lobjBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RegisterNumberBox(lobjBox);
    connect(lobjBox, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    if (!astrUnit.isEmpty()) {
        QLabel* lobjUnit = AddLabel(aobjGroup, u"LabelUnit"_qs + astrSetting, astrUnit,
                                    QRect(18 + cintLabelWidth + cintBoxWidth, lintTop + 3, 60, 20));
        // Written only when a unit label is made; both callers that ask for it pass a unit.
        if (aobjUnitLabel)
            *aobjUnitLabel = lobjUnit;
    }
    auto lrecSetting = std::make_unique<TNumberSetting>();
    lrecSetting->mobjBox = lobjBox;
    marrNumbers[astrSetting] = std::move(lrecSetting);
    return lobjBox;
}

QRadioButton* TFormPropertyOCR_NVLR::AddRadio(QGroupBox* aobjGroup, const QString& astrName, const QString& astrText,
                                              int aintRow, int aintLeft)
{
    auto* lobjRadio = new QRadioButton(astrText, aobjGroup); // owned by the group
    lobjRadio->setObjectName(astrName);
    lobjRadio->setGeometry(aintLeft, cintFirstRow + aintRow * cintRowPitch, 80, 24);
    // Auto-exclusive radios emit toggled on both buttons of a switch, so without the guard loading
    // would re-check the buttons once per change.
    connect(lobjRadio, &QRadioButton::toggled, this, [this] {
        if (!mblnUpdating)
            UpdateButtons();
    });
    return lobjRadio;
}

// Must be called after the group's controls have been added, because the controls it hands to
// AddLockBox are the group's widget children at this moment. The box sits in the top-right corner
// at 22 x 22 and the cover fills the group below it; both stay hidden until FillNumber or
// LoadSettings finds a lock word in the catalogue list.
TLockCheckBox* TFormPropertyOCR_NVLR::AddElementLock(QGroupBox* aobjGroup, const QString& astrElement)
{
    auto* lobjBox = new TLockCheckBox(aobjGroup); // owned by the group
    lobjBox->setObjectName(u"CheckBox"_qs + astrElement + u"Off"_qs);
    lobjBox->setText(u"Lock"_qs);
    lobjBox->setGeometry(aobjGroup->width() - cintLockSize - 6, 4, cintLockSize, cintLockSize);
    auto* lobjCover = new TLockCover(u"LockCover"_qs + astrElement, aobjGroup); // owned by the group
    lobjCover->setGeometry(6, cintLockSize + 4, aobjGroup->width() - 12, aobjGroup->height() - cintLockSize - 10);
    QList<QWidget*> larrControls;
    // Labels and unit labels are children too, so they are passed with the boxes, lists and
    // radios.
    for (QObject* lobjChild : aobjGroup->children()) {
        auto* lobjWidget = qobject_cast<QWidget*>(lobjChild);
        if (lobjWidget != nullptr && lobjWidget != lobjBox && lobjWidget != lobjCover)
            larrControls.append(lobjWidget);
    }
    lobjBox->hide();
    AddLockBox(lobjBox, larrControls, lobjCover);
    // After the framework has enabled the controls again: the switches keep their own rules.
    connect(lobjBox, &QCheckBox::toggled, this, [this, astrElement](bool ablnLocked) {
        if (mblnUpdating)
            return;
        // 51 G and 67 DG exclude each other: unlocking one locks the other.
        const QString lstrOther = astrElement == u"51G" ? u"67DG"_qs : astrElement == u"67DG" ? u"51G"_qs : QString();
        TLockCheckBox* lobjOther = lstrOther.isEmpty() ? nullptr : LockBox(lstrOther);
        // Only unlocking acts, and only when the other lock is shown. Checking the other box runs
        // its handler with ablnLocked true, which does not touch this one, so the two never toggle
        // back and forth.
        if (!ablnLocked && lobjOther != nullptr && !lobjOther->isHidden())
            lobjOther->setChecked(true);
        UpdateStates();
    });
    // The map LockBox() reads; the 51 G / 67 DG lookup in the handler above depends on both
    // elements being registered here.
    marrLocks[astrElement] = lobjBox;
    return lobjBox;
}

void TFormPropertyOCR_NVLR::CreateGroups()
{
    // The combined G group and the 50 G group share one rectangle, and the 51 G group shares its
    // area with the blank cap; ArrangeGroups decides which of them are shown.
    const int L = cintMargin, R = cintRightColumn, W = cintColumnWidth;
    QGroupBox* g = AddElementGroup(u"CTRatio"_qs, u"CT Ratio"_qs, QRect(L, cintTop1, W, cintSmall));
    AddNumber(g, 0, u"CTRatioPrimaryCurrent"_qs, u"Primary"_qs, u"[A]"_qs);
    // The CT primary row is laid out again after AddNumber so that the secondary list fits on the
    // same row: box at x 70 and 70 wide, label narrowed to 56, unit moved to x 144.
    NumberBox(u"CTRatioPrimaryCurrent"_qs)->resize(70, 24);
    NumberBox(u"CTRatioPrimaryCurrent"_qs)->move(70, cintFirstRow);
    findChild<QLabel*>(u"LabelCTRatioPrimaryCurrent"_qs)->resize(56, 20);
    findChild<QLabel*>(u"LabelUnitCTRatioPrimaryCurrent"_qs)->move(144, cintFirstRow + 3);
    AddLabel(g, u"LabelCTRatioSecondaryCurrent"_qs, u"Secondary"_qs, QRect(176, cintFirstRow + 3, 70, 20));
    mobjCTSecondary = new QComboBox(g); // owned by the group
    mobjCTSecondary->setObjectName(u"ComboBoxCTRatioSecondaryCurrent"_qs);
    mobjCTSecondary->setGeometry(246, cintFirstRow, 44, 24);
    AddLabel(g, u"LabelUnitCTRatioSecondaryCurrent"_qs, u"[A]"_qs, QRect(294, cintFirstRow + 3, 24, 20));
    connect(mobjCTSecondary, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });

    g = AddElementGroup(u"OC"_qs, u"51 OC Inverse Time Element"_qs, QRect(L, cintTop2, W, cintLarge));
    AddLabel(g, u"LabelOCCharacteristics"_qs, u"Characteristics"_qs, QRect(10, cintFirstRow + 3, cintLabelWidth, 20));
    mobjOCCharacteristics = new QComboBox(g); // owned by the group
    mobjOCCharacteristics->setObjectName(u"ComboBoxOCCharacteristics"_qs);
    // Width 320 - 110 - 8 - 22 = 180 ends the list at x 290, clear of the lock box, which starts
    // at x 292.
    mobjOCCharacteristics->setGeometry(cintWideLeft, cintFirstRow, W - cintWideLeft - 8 - cintLockSize, 24);
    connect(mobjOCCharacteristics, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    AddNumber(g, 1, u"OCCurrent"_qs, u"Current Setting"_qs, u"[%]"_qs);
    AddNumber(g, 2, u"OCTime"_qs, u"Time Setting"_qs, u"[Times]"_qs);
    mobjLabelOCOLSwitch = AddLabel(g, u"LabelOCOLSwitch"_qs, u"OC / OL"_qs,
                                   QRect(10, cintFirstRow + 3 * cintRowPitch + 3, cintLabelWidth, 20));
    mobjRadioOC = AddRadio(g, u"RadioButton51OC_OC"_qs, u"OC"_qs, 3, 10 + cintLabelWidth);
    mobjRadioOL = AddRadio(g, u"RadioButton51OC_OL"_qs, u"OL"_qs, 3, 10 + cintLabelWidth + 80);
    AddElementLock(g, u"OC"_qs);

    g = AddElementGroup(u"DT"_qs, u"51 DT Definite Time Element"_qs, QRect(L, cintTop3, W, cintMedium));
    AddNumber(g, 0, u"DTCurrent"_qs, u"Current Setting"_qs, u"[Times]"_qs);
    AddNumber(g, 1, u"DTTime"_qs, u"Time Setting"_qs, u"[s]"_qs);
    AddElementLock(g, u"DT"_qs);

    g = AddElementGroup(u"DT2"_qs, u"51 DT2 Definite Time Element"_qs, QRect(L, cintTop4, W, cintMedium));
    AddNumber(g, 0, u"DT2Current"_qs, u"Current Setting"_qs, u"[%]"_qs);
    AddNumber(g, 1, u"DT2Time"_qs, u"Time Setting"_qs, u"[s]"_qs);
    AddElementLock(g, u"DT2"_qs);

    g = AddElementGroup(u"INST"_qs, u"50 INST Instantaneous Element"_qs, QRect(R, cintTop1, W, cintSmall));
    AddNumber(g, 0, u"INSTCurrent"_qs, u"Current Setting"_qs, u"[Times]"_qs);
    AddElementLock(g, u"INST"_qs);

    g = AddElementGroup(u"G"_qs, u"67 DG / 51 G Ground Fault Element"_qs, QRect(R, cintTop2, W, cintMedium));
    // The "[%s]" unit is only a template; LoadSettings and QueryUIText replace it with the
    // catalogue's step unit, found through the object name set below.
    AddNumber(g, 0, u"GCurrent"_qs, u"Current Setting"_qs, u"[%s]"_qs, &mobjLabelGCurrentUnit);
    mobjLabelGCurrentUnit->setObjectName(u"LabelGCurrentUnit"_qs);
    AddNumber(g, 1, u"GTime"_qs, u"Time Setting"_qs, u"[s]"_qs);
    AddElementLock(g, u"G"_qs);

    g = AddElementGroup(u"50G"_qs, u"50 G Ground Fault Element"_qs, QRect(R, cintTop2, W, cintMedium));
    AddNumber(g, 0, u"50GCurrent"_qs, u"Current Setting"_qs, u"[Times]"_qs);
    AddNumber(g, 1, u"50GTime"_qs, u"Time Setting"_qs, u"[s]"_qs);
    AddElementLock(g, u"50G"_qs);

    g = AddElementGroup(u"51G"_qs, u"51 G Ground Fault Element"_qs,
                        QRect(R, cintTop2 + cintMedium + 8, W, cintLarge));
    mobjLabel51GDT_IT = AddLabel(g, u"Label51GDT_IT"_qs, u"Definite / Inverse Time"_qs,
                                 QRect(10, cintFirstRow + 3, cintLabelWidth, 20));
    mobjLabel51GDT_IT->resize(140, 20);
    mobjRadio51GDT = AddRadio(g, u"RadioButton51G_DT"_qs, u"Definite"_qs, 0, 150);
    mobjRadio51GDT->resize(72, 24);
    mobjRadio51GIT = AddRadio(g, u"RadioButton51G_IT"_qs, u"Inverse"_qs, 0, 222);
    // The Inverse radio starts at x 222 and is 320 - 222 - 6 - 22 = 70 wide, so it stops short of
    // the lock box.
    mobjRadio51GIT->resize(W - 222 - 6 - cintLockSize, 24);
    // Only the Definite radio is connected: the two radios in this group exclude each other, so a
    // click on either toggles this one.
    connect(mobjRadio51GDT, &QRadioButton::toggled, this, [this](bool ablnOn) {
        if (!mblnUpdating)
            Select51GVariant(ablnOn);
    });
    AddLabel(g, u"Label51GCharacteristics"_qs, u"Characteristics"_qs,
             QRect(10, cintFirstRow + cintRowPitch + 3, cintLabelWidth, 20));
    const QRect lrecCharacteristic(cintWideLeft, cintFirstRow + cintRowPitch, W - cintWideLeft - 8 - cintLockSize, 24);
    // The definite variant shows its one characteristic as text in an edit at the same rectangle
    // as the inverse list; Select51GVariant shows one of the two.
    mobj51GCharacteristicsDT = AddEdit(g, u"Edit51GCharacteristics_DT"_qs, lrecCharacteristic, true);
    mobj51GCharacteristics = new QComboBox(g); // owned by the group
    mobj51GCharacteristics->setObjectName(u"ComboBox51GCharacteristics"_qs);
    mobj51GCharacteristics->setGeometry(lrecCharacteristic);
    connect(mobj51GCharacteristics, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    AddLabel(g, u"Label51GCurrent"_qs, u"Current Setting"_qs,
             QRect(10, cintFirstRow + 2 * cintRowPitch + 3, cintLabelWidth, 20));
    AddLabel(g, u"Label51GTime"_qs, u"Time Setting"_qs,
             QRect(10, cintFirstRow + 3 * cintRowPitch + 3, cintLabelWidth, 20));
    // Two pairs of boxes occupy rows 2 and 3, one pair per variant, under the shared labels made
    // above; only one box of each pair is ever shown.
    AddNumber(g, 2, u"51GCurrent_DT"_qs, QString(), u"[Times]"_qs);
    AddNumber(g, 2, u"51GCurrent"_qs, QString(), QString());
    AddNumber(g, 3, u"51GTime_DT"_qs, QString(), QString());
    AddNumber(g, 3, u"51GTime"_qs, QString(), u"[%s]"_qs, &mobjLabel51GTimeUnit);
    mobjLabel51GTimeUnit->setObjectName(u"Label51GTimeUnit"_qs);
    AddElementLock(g, u"51G"_qs);

    g = AddElementGroup(u"67DG"_qs, u"67 DG Ground Fault Element"_qs, QRect(R, cintTop4, W, cintMedium));
    AddNumber(g, 0, u"67DGCurrent"_qs, u"Current Setting"_qs, u"[Times]"_qs);
    AddNumber(g, 1, u"67DGTime"_qs, u"Time Setting"_qs, u"[s]"_qs);
    AddElementLock(g, u"67DG"_qs);

    // Spans from the 51 G top (450) to the bottom of the last row (706), a height of 706 - 450 =
    // 256, covering the separate ground groups' column when the combined G group is used.
    mobjGroupBoxBlankCap = AddGroup(this, u"GroupBoxBlankCap"_qs, QString(),
                                    QRect(R, cintTop2 + cintMedium + 8, W, cintTop4 + cintMedium - cintTop2 - cintMedium - 8));
}

// ---------------------------------------------------------------------------------------------------
// Access

QGroupBox* TFormPropertyOCR_NVLR::Group(const QString& astrName) const
{
    // The blank cap is not in marrGroups, so its name is answered here.
    if (astrName == u"BlankCap")
        return mobjGroupBoxBlankCap;
    const auto lobjFound = marrGroups.find(astrName);
    return lobjFound == marrGroups.end() ? nullptr : lobjFound->second;
}

TNumberBox* TFormPropertyOCR_NVLR::NumberBox(const QString& astrName) const
{
    const auto lobjFound = marrNumbers.find(astrName);
    // Null for a name AddNumber never made; callers such as Select51GVariant dereference the
    // result, so they must use the names from CreateGroups.
    return lobjFound == marrNumbers.end() ? nullptr : lobjFound->second->mobjBox;
}

TLockCheckBox* TFormPropertyOCR_NVLR::LockBox(const QString& astrElement) const
{
    const auto lobjFound = marrLocks.find(astrElement);
    return lobjFound == marrLocks.end() ? nullptr : lobjFound->second;
}

const TKVLDataObjectDictionary& TFormPropertyOCR_NVLR::Data() const
{
    return *mobjComponent->GetDictionary(u"Data"_qs);
}

const TKVLDataObjectDictionary& TFormPropertyOCR_NVLR::Properties() const
{
    return *mobjComponent->GetDictionary(u"Properties"_qs);
}

// Whether an element exists is judged only by the catalogue holding its values key.
bool TFormPropertyOCR_NVLR::ElementExists(const QString& astrCurrentValuesKey) const
{
    return Data().Exists(astrCurrentValuesKey);
}

QString TFormPropertyOCR_NVLR::BoxText(const QString& astrName) const
{
    const TNumberBox* lobjBox = NumberBox(astrName);
    return lobjBox ? lobjBox->text().trimmed() : QString();
}

// Falls back to astrDefault when the range text cannot be read or names no step unit; for example,
// GCurrentValues without a step unit gives "A".
QString TFormPropertyOCR_NVLR::StepUnitOf(const QString& astrValuesKey, const QString& astrDefault) const
{
    TInputRangeAndStep lobjRange;
    try {
        lobjRange.Init(Data().ReadAsString(astrValuesKey));
    } catch (const TKVLError&) {
        return astrDefault;
    }
    return lobjRange.StepUnit().isEmpty() ? astrDefault : lobjRange.StepUnit();
}

// Looks up the localized text for "Unit.<unit>" and uses the raw unit when there is none; a
// template without "%s" is replaced by "[%s]". For example, unit "A" with no translation gives
// "[A]".
QString TFormPropertyOCR_NVLR::UnitLabel(const QString& astrTemplate, const QString& astrUnit) const
{
    const QString lstrUnit = LabelText(u"Unit."_qs + astrUnit);
    return TKVLStringHelper::Format(astrTemplate.contains(u"%s") ? astrTemplate : u"[%s]"_qs,
                                    {lstrUnit.isEmpty() ? astrUnit : lstrUnit});
}

QString TFormPropertyOCR_NVLR::QueryUIText(const QString& astrName, const QString& astrText)
{
    if (astrName == u"LabelGCurrentUnit")
        return UnitLabel(astrText, StepUnitOf(u"GCurrentValues"_qs, u"A"_qs));
    if (astrName == u"Label51GTimeUnit") {
        // The template is kept on the label so that Select51GVariant can rebuild the text with the
        // new variant's unit when the variant changes.
        mobjLabel51GTimeUnit->setProperty("template", astrText);
        const bool lblnDefinite = mobjRadio51GDT->isChecked();
        return UnitLabel(astrText, StepUnitOf(lblnDefinite ? u"51GTimeValues_DT"_qs : u"51GTimeValues"_qs, u"X"_qs));
    }
    return TFormProperty::QueryUIText(astrName, astrText);
}

// ---------------------------------------------------------------------------------------------------
// Loading

void TFormPropertyOCR_NVLR::FillNumber(const QString& astrSetting, const QString& astrValuesKey,
                                       const QString& astrDefaultKey, TLockCheckBox* aobjLock,
                                       const QString& astrOffKey)
{
    // The setting must already have been made by AddNumber.
    TNumberSetting& lrecSetting = *marrNumbers.at(astrSetting);
    const QString lstrValues = Data().ReadAsString(astrValuesKey);
    const QString lstrDefault = Data().ReadAsString(astrDefaultKey);
    // The 51 G variants share the stored setting of the variant that was chosen.
    QString lstrStoredKey = astrSetting;
    // The 51 G definite boxes read the unsuffixed stored key, so "51GTime_DT" loads from
    // "51GTime".
    lstrStoredKey.remove(u"_DT"_qs);
    const QString lstrStored = Properties().ReadAsString(lstrStoredKey).trimmed();
    try {
        lrecSetting.mobjRange.Init(lstrValues);
    } catch (const TKVLError&) {
        // A catalogue range that cannot be read leaves the box free; the drawing names bad values.
        lrecSetting.mobjRange.Init(QString());
    }
    // A stored text that is no number (a hand-edited study) is not offered; the catalogue default is.
    QString lstrValue = IsNumberText(lstrStored) ? lstrStored : lstrDefault;
    if (!IsNumberText(lstrValue))
        lstrValue = TKVLJSONHelper::NumberToText(lrecSetting.mobjRange.MinValue());
    try {
        // If the range refuses the value, the text is still shown as it is, so nothing read from
        // the study is lost from view.
        lrecSetting.mobjRange.SetNumberBoxProperties(lrecSetting.mobjBox, lstrValue);
    } catch (const TKVLError&) {
        lrecSetting.mobjBox->setText(lstrValue);
    }
    // A lock appears only for elements given a lock box whose catalogue list contains a special
    // setting text.
    if (aobjLock == nullptr || !ContainsSpecialSettingText(SplitListText(lstrValues)))
        return;
    aobjLock->show();
    // With nothing stored, the lock follows whether the default is a lock word; otherwise it is
    // locked by a stored lock word or by the element's Off flag.
    const bool lblnLocked = lstrStored.isEmpty() ? IsLockWord(lstrDefault)
                                                 : IsLockWord(lstrStored) || Properties().ReadAsBoolean(astrOffKey);
    aobjLock->setChecked(lblnLocked);
    ApplyLock(aobjLock);
}

void TFormPropertyOCR_NVLR::FillCharacteristics()
{
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    auto lfncLabel = [&](const QString& astrName) {
        // The display text is the localized "OperateCharacteristics" label and the item data is
        // the catalogue code; saving reads the code.
        const QString lstrLabel = lobjLang.LabelText(u"OperateCharacteristics\\"_qs + astrName, u"\\"_qs);
        return lstrLabel.isEmpty() ? astrName : lstrLabel;
    };
    const TKVLDataObjectDictionary& p = Properties();
    mobjOCCharacteristics->clear();
    for (const QString& lstrName : SplitListText(Data().ReadAsString(u"OCCharacteristicsValues"_qs)))
        mobjOCCharacteristics->addItem(lfncLabel(lstrName), lstrName);
    // A stored characteristic the list lacks gives way to the catalogue default; if that is
    // missing too, findData returns -1, no item is selected, and SettingsComplete holds OK back.
    QString lstrSelect = p.ReadAsString(u"OCCharacteristics"_qs);
    if (mobjOCCharacteristics->findData(lstrSelect) < 0)
        lstrSelect = Data().ReadAsString(u"DefaultOCCharacteristicsValue"_qs);
    mobjOCCharacteristics->setCurrentIndex(mobjOCCharacteristics->findData(lstrSelect));

    // 51 G: "DT" as the last real item offers the definite variant; any other item an inverse one.
    QStringList larrItems;
    for (const QString& lstrItem : SplitListText(Data().ReadAsString(u"51GCharacteristicsValues"_qs)))
        if (!IsLockWord(lstrItem))
            larrItems.append(lstrItem);
    // For example, items "A,B,DT" offer both variants, "DT" alone offers only the definite one,
    // and "DT,A" offers only the inverse one (DT is not last, and it is removed from the list
    // below).
    mbln51GDefiniteExists = !larrItems.isEmpty() && larrItems.last() == cstrDT;
    mbln51GInverseExists = larrItems.size() > (mbln51GDefiniteExists ? 1 : 0);
    mobj51GCharacteristics->clear();
    for (const QString& lstrName : larrItems)
        if (lstrName != cstrDT)
            mobj51GCharacteristics->addItem(lfncLabel(lstrName), lstrName);
    const QString lstrStored = p.ReadAsString(u"51GCharacteristics"_qs);
    const int lintStored = mobj51GCharacteristics->findData(lstrStored);
    // Unlike the OC list, a stored 51 G characteristic that is not listed selects the first item;
    // the index is -1 only when the list is empty.
    mobj51GCharacteristics->setCurrentIndex(lintStored >= 0 ? lintStored : (mobj51GCharacteristics->count() ? 0 : -1));
    mobj51GCharacteristicsDT->setText(mbln51GDefiniteExists ? lfncLabel(cstrDT) : QString());
}

void TFormPropertyOCR_NVLR::LoadSettings()
{
    // Held for the whole load and restored on return, so the radio and lock handlers stay quiet;
    // Select51GVariant and UpdateStates are called explicitly at the end instead.
    const QScopedValueRollback<bool> lobjGuard(mblnUpdating, true);
    const TKVLDataObjectDictionary& d = Data();
    const TKVLDataObjectDictionary& p = Properties();

    FillNumber(u"CTRatioPrimaryCurrent"_qs, u"CTRatioPrimaryCurrentValues"_qs, u"DefaultCTRatioPrimaryCurrentValue"_qs);
    mobjCTSecondary->clear();
    for (const QString& lstrValue : SplitListText(d.ReadAsString(u"CTRatioSecondaryCurrentValues"_qs)))
        mobjCTSecondary->addItem(lstrValue, lstrValue);
    QString lstrSecondary = p.ReadAsString(u"CTRatioSecondaryCurrent"_qs);
    if (mobjCTSecondary->findData(lstrSecondary) < 0)
        lstrSecondary = d.ReadAsString(u"DefaultCTRatioSecondaryCurrentValue"_qs);
    mobjCTSecondary->setCurrentIndex(mobjCTSecondary->findData(lstrSecondary));

    FillCharacteristics();
    FillNumber(u"OCCurrent"_qs, u"OCCurrentValues"_qs, u"DefaultOCCurrentValue"_qs, LockBox(u"OC"_qs), u"OCOff"_qs);
    FillNumber(u"OCTime"_qs, u"OCTimeValues"_qs, u"DefaultOCTimeValue"_qs);
    // OL is offered only when the catalogue enables it; otherwise OC is checked whatever was
    // stored.
    mblnOLExists = d.ReadAsBoolean(u"OLEnabled"_qs);
    const bool lblnOL = mblnOLExists && p.ReadAsBoolean(u"OLOn"_qs);
    mobjRadioOL->setChecked(lblnOL);
    mobjRadioOC->setChecked(!lblnOL);

    struct TElement
    {
        const char* mstrName;
        const char* mstrCurrent;
        const char* mstrTime; // null: no time box
    };
    // Every key is derived from the names: for DT these are "DTCurrentValues",
    // "DefaultDTCurrentValue" and the lock flag "DTOff". Only the current box carries the
    // element's lock.
    const TElement carrElements[] = {{"DT", "DTCurrent", "DTTime"},       {"DT2", "DT2Current", "DT2Time"},
                                     {"INST", "INSTCurrent", nullptr},     {"G", "GCurrent", "GTime"},
                                     {"50G", "50GCurrent", "50GTime"},     {"67DG", "67DGCurrent", "67DGTime"}};
    for (const TElement& e : carrElements) {
        const QString lstrName = QString::fromLatin1(e.mstrName);
        const QString lstrCurrent = QString::fromLatin1(e.mstrCurrent);
        FillNumber(lstrCurrent, lstrCurrent + u"Values"_qs, u"Default"_qs + lstrCurrent + u"Value"_qs,
                   LockBox(lstrName), lstrName + u"Off"_qs);
        if (e.mstrTime) {
            const QString lstrTime = QString::fromLatin1(e.mstrTime);
            FillNumber(lstrTime, lstrTime + u"Values"_qs, u"Default"_qs + lstrTime + u"Value"_qs);
        }
    }
    // This call relies on FillCharacteristics having set mbln51GDefiniteExists. When the definite
    // variant exists, its current box alone sets the 51 G lock, so the inverse call below cannot
    // override that state.
    FillNumber(u"51GCurrent_DT"_qs, u"51GCurrentValues_DT"_qs, u"Default51GCurrentValue_DT"_qs, LockBox(u"51G"_qs),
               u"51GOff"_qs);
    FillNumber(u"51GTime_DT"_qs, u"51GTimeValues_DT"_qs, u"Default51GTimeValue_DT"_qs);
    FillNumber(u"51GCurrent"_qs, u"51GCurrentValues"_qs, u"Default51GCurrentValue"_qs,
               mbln51GDefiniteExists ? nullptr : LockBox(u"51G"_qs), u"51GOff"_qs);
    FillNumber(u"51GTime"_qs, u"51GTimeValues"_qs, u"Default51GTimeValue"_qs);
    // The 51 G characteristic list also offers the lock.
    if (ContainsSpecialSettingText(SplitListText(d.ReadAsString(u"51GCharacteristicsValues"_qs)))) {
        TLockCheckBox* lobjLock = LockBox(u"51G"_qs);
        // Only when neither current list has already shown the lock. The state then comes from the
        // default characteristic while no 51 G current is stored, and from 51GOff otherwise.
        if (lobjLock->isHidden()) {
            lobjLock->show();
            lobjLock->setChecked(p.ReadAsString(u"51GCurrent"_qs).isEmpty()
                                     ? IsLockWord(d.ReadAsString(u"Default51GCharacteristicsValue"_qs))
                                     : p.ReadAsBoolean(u"51GOff"_qs));
            ApplyLock(lobjLock);
        }
    }

    QString lstr51G = p.ReadAsString(u"51GCharacteristics"_qs);
    if (lstr51G.isEmpty())
        lstr51G = d.ReadAsString(u"Default51GCharacteristicsValue"_qs);
    // The definite variant is chosen when the catalogue offers it and either the stored (or
    // default) characteristic is DT or no inverse variant exists; a stored "A" with no inverse
    // items still loads as definite.
    const bool lblnDefinite = mbln51GDefiniteExists && (lstr51G == cstrDT || !mbln51GInverseExists);
    mobjRadio51GDT->setChecked(lblnDefinite);
    mobjRadio51GIT->setChecked(!lblnDefinite);
    // A variant the catalogue lacks stays unavailable for the dialog's life.
    mobjRadio51GDT->setProperty("tag", mbln51GDefiniteExists ? 0 : -1);
    mobjRadio51GIT->setProperty("tag", mbln51GInverseExists ? 0 : -1);
    Select51GVariant(lblnDefinite);
    mobjLabelGCurrentUnit->setText(UnitLabel(u"[%s]"_qs, StepUnitOf(u"GCurrentValues"_qs, u"A"_qs)));
    // Groups are arranged before UpdateStates and the setting chain, because the chain reads which
    // lock boxes are hidden.
    ArrangeGroups();
    UpdateStates();
    BuildSettingChain();
}

void TFormPropertyOCR_NVLR::ArrangeGroups()
{
    // When any of the 50 G, 51 G or 67 DG keys exists, the separate ground groups are shown and
    // the combined G group and blank cap are hidden; otherwise the reverse.
    const bool lblnDT2 = ElementExists(u"DT2CurrentValues"_qs);
    const bool lbln50G = ElementExists(u"50GCurrentValues"_qs);
    const bool lbln51G = ElementExists(u"51GCurrentValues"_qs) || ElementExists(u"51GCurrentValues_DT"_qs);
    const bool lbln67DG = ElementExists(u"67DGCurrentValues"_qs);
    const bool lblnSeparate = lbln50G || lbln51G || lbln67DG;
    Group(u"DT2"_qs)->setEnabled(lblnDT2);
    Group(u"G"_qs)->setEnabled(ElementExists(u"GCurrentValues"_qs));
    Group(u"50G"_qs)->setEnabled(lbln50G);
    Group(u"51G"_qs)->setEnabled(lbln51G);
    Group(u"67DG"_qs)->setEnabled(lbln67DG);
    Group(u"G"_qs)->setVisible(!lblnSeparate);
    mobjGroupBoxBlankCap->setVisible(!lblnSeparate);
    for (const QString& lstrName : {u"50G"_qs, u"51G"_qs, u"67DG"_qs})
        Group(lstrName)->setVisible(lblnSeparate);
    // DT2 occupies the left bottom slot, so the empty right slot where 67 DG would be is covered
    // by moving the blank cap there.
    if (lblnDT2 && !lbln67DG && lblnSeparate) {
        Group(u"67DG"_qs)->hide();
        mobjGroupBoxBlankCap->setGeometry(Group(u"67DG"_qs)->geometry());
        mobjGroupBoxBlankCap->show();
    }
    // The height check lets the form shrink only once, even if loading runs again. A DT2 group 92
    // high closes up by (92 + 7) / 8 * 8 = 96.
    if (!lblnDT2 && !lbln67DG && height() == cintDesignHeight) {
        // The bottom row of groups is empty: the form closes up by the group's height on the 8 grid.
        QGroupBox* lobjDT2 = Group(u"DT2"_qs);
        const int lintDistance = (lobjDT2->height() + 7) / 8 * 8;
        lobjDT2->hide();
        Group(u"67DG"_qs)->hide();
        // When the blank cap is shown it reaches into the bottom row, so it is shortened by the
        // same distance.
        if (mobjGroupBoxBlankCap->isVisible())
            mobjGroupBoxBlankCap->resize(mobjGroupBoxBlankCap->width(),
                                         mobjGroupBoxBlankCap->height() - lintDistance);
        ShrinkBottom(lintDistance);
    }
}

// ---------------------------------------------------------------------------------------------------
// Changes

void TFormPropertyOCR_NVLR::Select51GVariant(bool ablnDefinite)
{
    // Only visibility changes; both variants keep their values, and SaveSettings reads whichever
    // pair is shown.
    mobj51GCharacteristicsDT->setVisible(ablnDefinite);
    NumberBox(u"51GCurrent_DT"_qs)->setVisible(ablnDefinite);
    NumberBox(u"51GTime_DT"_qs)->setVisible(ablnDefinite);
    mobj51GCharacteristics->setVisible(!ablnDefinite);
    NumberBox(u"51GCurrent"_qs)->setVisible(!ablnDefinite);
    NumberBox(u"51GTime"_qs)->setVisible(!ablnDefinite);
    const QVariant lvarTemplate = mobjLabel51GTimeUnit->property("template");
    mobjLabel51GTimeUnit->setText(
        UnitLabel(lvarTemplate.isValid() ? lvarTemplate.toString() : u"[%s]"_qs,
                  StepUnitOf(ablnDefinite ? u"51GTimeValues_DT"_qs : u"51GTimeValues"_qs, u"X"_qs)));
    UpdateButtons();
}

void TFormPropertyOCR_NVLR::UpdateStates()
{
    // Raised here so that forcing OC below does not set off the radio handler.
    const QScopedValueRollback<bool> lobjGuard(mblnUpdating, true);
    const bool lblnOCLocked = LockBox(u"OC"_qs)->isChecked();
    // The OC / OL switch is usable only when the catalogue has OL and the OC element is unlocked;
    // without OL, OC is forced on.
    mobjLabelOCOLSwitch->setEnabled(mblnOLExists && !lblnOCLocked);
    mobjRadioOC->setEnabled(mblnOLExists && !lblnOCLocked);
    mobjRadioOL->setEnabled(mblnOLExists && !lblnOCLocked);
    if (!mblnOLExists)
        mobjRadioOC->setChecked(true);
    const bool lbln51GLocked = LockBox(u"51G"_qs)->isChecked();
    mobjRadio51GDT->setEnabled(mobjRadio51GDT->property("tag").toInt() >= 0 && !lbln51GLocked);
    mobjRadio51GIT->setEnabled(mobjRadio51GIT->property("tag").toInt() >= 0 && !lbln51GLocked);
    UpdateButtons();
}

bool TFormPropertyOCR_NVLR::BoxesFilled(std::initializer_list<const char*> aarrNames) const
{
    // Trimmed text decides, so blanks count as empty; an empty name list is filled.
    for (const char* lstrName : aarrNames)
        if (BoxText(QString::fromLatin1(lstrName)).isEmpty())
            return false;
    return true;
}

bool TFormPropertyOCR_NVLR::SettingsComplete() const
{
    // The elements that are always present are checked first; locked elements still need their
    // boxes filled.
    if (BoxText(u"CTRatioPrimaryCurrent"_qs).isEmpty() || mobjCTSecondary->currentIndex() < 0 ||
        mobjOCCharacteristics->currentIndex() < 0 ||
        !BoxesFilled({"OCCurrent", "OCTime", "DTCurrent", "DTTime", "INSTCurrent"}))
        return false;
    // isHidden looks only at the group's own hide state, so this check works before the form is
    // shown, unlike isVisible.
    auto lfncGroup = [this](const QString& astrName) {
        const QGroupBox* lobjGroup = Group(astrName);
        return lobjGroup->isEnabled() && !lobjGroup->isHidden();
    };
    if (lfncGroup(u"DT2"_qs) && !BoxesFilled({"DT2Current", "DT2Time"}))
        return false;
    if (lfncGroup(u"G"_qs) && !BoxesFilled({"GCurrent", "GTime"}))
        return false;
    if (lfncGroup(u"50G"_qs) && !BoxesFilled({"50GCurrent", "50GTime"}))
        return false;
    if (lfncGroup(u"67DG"_qs) && !BoxesFilled({"67DGCurrent", "67DGTime"}))
        return false;
    // 51 G is checked last, and only the visible variant's boxes count; the inverse variant also
    // needs a selected characteristic.
    if (lfncGroup(u"51G"_qs)) {
        if (mobjRadio51GDT->isChecked())
            return BoxesFilled({"51GCurrent_DT", "51GTime_DT"});
        return mobj51GCharacteristics->currentIndex() >= 0 && BoxesFilled({"51GCurrent", "51GTime"});
    }
    return true;
}

bool TFormPropertyOCR_NVLR::CheckSettings()
{
    // OL combined with the I²t characteristic is refused with a warning, and OK does not proceed.
    if (mobjRadioOL->isChecked() && mblnOLExists &&
        mobjOCCharacteristics->currentData().toString() == TTSNComponentClassOCR_NVLR::cstrI2t) {
        Host().ShowMessage(Host().MultiLang().MessageText(u"ErrorNVLR_OLwithI2tIsNotSelectable"_qs),
                           TTSNHostMessage::Warning);
        return false;
    }
    return true;
}

void TFormPropertyOCR_NVLR::BuildSettingChain()
{
    // Enter walks the settings in reading order, each element's lock box (when shown) first; hidden
    // and disabled controls are passed over by the framework.
    QList<QWidget*> larrChain = {NumberBox(u"CTRatioPrimaryCurrent"_qs), mobjCTSecondary};
    auto lfncGroup = [&](const QString& astrElement, const QList<QWidget*>& aarrControls) {
        if (TLockCheckBox* lobjLock = LockBox(astrElement); lobjLock && !lobjLock->isHidden())
            larrChain << lobjLock;
        larrChain << aarrControls;
    };
    lfncGroup(u"OC"_qs, {mobjOCCharacteristics, NumberBox(u"OCCurrent"_qs), NumberBox(u"OCTime"_qs), mobjRadioOC,
                         mobjRadioOL});
    lfncGroup(u"DT"_qs, {NumberBox(u"DTCurrent"_qs), NumberBox(u"DTTime"_qs)});
    lfncGroup(u"DT2"_qs, {NumberBox(u"DT2Current"_qs), NumberBox(u"DT2Time"_qs)});
    lfncGroup(u"INST"_qs, {NumberBox(u"INSTCurrent"_qs)});
    lfncGroup(u"G"_qs, {NumberBox(u"GCurrent"_qs), NumberBox(u"GTime"_qs)});
    lfncGroup(u"50G"_qs, {NumberBox(u"50GCurrent"_qs), NumberBox(u"50GTime"_qs)});
    lfncGroup(u"51G"_qs, {mobjRadio51GDT, mobj51GCharacteristicsDT, mobj51GCharacteristics,
                          NumberBox(u"51GCurrent_DT"_qs), NumberBox(u"51GCurrent"_qs), NumberBox(u"51GTime_DT"_qs),
                          NumberBox(u"51GTime"_qs)});
    lfncGroup(u"67DG"_qs, {NumberBox(u"67DGCurrent"_qs), NumberBox(u"67DGTime"_qs)});
    SetSettingChain(larrChain);
}

// ---------------------------------------------------------------------------------------------------
// Saving

void TFormPropertyOCR_NVLR::SaveSettings(TKVLDataObjectDictionary& p)
{
    const TKVLDataObjectDictionary& d = Data();
    auto lfncText = [&](const QString& astrKey, const QString& astrBox) { p.WriteAsString(astrKey, BoxText(astrBox)); };
    // A lock counts only while it is shown; a hidden lock box saves as unlocked whatever its
    // checked state.
    auto lfncLocked = [&](const QString& astrElement) {
        const TLockCheckBox* lobjLock = LockBox(astrElement);
        return !lobjLock->isHidden() && lobjLock->isChecked();
    };
    lfncText(u"CTRatioPrimaryCurrent"_qs, u"CTRatioPrimaryCurrent"_qs);
    p.WriteAsString(u"CTRatioSecondaryCurrent"_qs, mobjCTSecondary->currentData().toString());
    p.WriteAsBoolean(u"OCOff"_qs, lfncLocked(u"OC"_qs));
    p.WriteAsBoolean(u"OLExists"_qs, mblnOLExists);
    p.WriteAsBoolean(u"OLOn"_qs, mblnOLExists && mobjRadioOL->isChecked());
    p.WriteAsString(u"OCCharacteristics"_qs, mobjOCCharacteristics->currentData().toString());
    lfncText(u"OCCurrent"_qs, u"OCCurrent"_qs);
    lfncText(u"OCTime"_qs, u"OCTime"_qs);
    // The minimum OC time and the INST time are copied from the catalogue, not from any box.
    p.WriteAsString(u"OCMinTime"_qs, d.ReadAsString(u"MinimumOCOperationTime"_qs));
    for (const QString& lstrName : {u"DT"_qs, u"INST"_qs}) {
        p.WriteAsBoolean(lstrName + u"Off"_qs, lfncLocked(lstrName));
        lfncText(lstrName + u"Current"_qs, lstrName + u"Current"_qs);
    }
    lfncText(u"DTTime"_qs, u"DTTime"_qs);
    p.WriteAsString(u"INSTTime"_qs, d.ReadAsString(u"INSTTimeValue"_qs));

    // The elements that may be absent: their exists flag, and their values only when they exist.
    for (const QString& lstrName : {u"DT2"_qs, u"G"_qs, u"50G"_qs, u"67DG"_qs}) {
        // Absent elements get only their exists flag false; the values they already hold in p are
        // left as they are.
        const bool lblnExists = Group(lstrName)->isEnabled() && !Group(lstrName)->isHidden();
        p.WriteAsBoolean(lstrName + u"Exists"_qs, lblnExists);
        if (!lblnExists)
            continue;
        p.WriteAsBoolean(lstrName + u"Off"_qs, lfncLocked(lstrName));
        lfncText(lstrName + u"Current"_qs, lstrName + u"Current"_qs);
        lfncText(lstrName + u"Time"_qs, lstrName + u"Time"_qs);
    }
    // Reads back the flag written just above; the current unit is stored only when the combined G
    // element exists.
    if (p.ReadAsBoolean(u"GExists"_qs))
        p.WriteAsString(u"GCurrentUnit"_qs, StepUnitOf(u"GCurrentValues"_qs, u"A"_qs));
    const bool lbln51G = Group(u"51G"_qs)->isEnabled() && !Group(u"51G"_qs)->isHidden();
    p.WriteAsBoolean(u"51GExists"_qs, lbln51G);
    if (lbln51G) {
        const bool lblnDefinite = mobjRadio51GDT->isChecked();
        // The suffix picks the visible variant's boxes but writes under the unsuffixed keys, the
        // keys FillNumber reads back for both variants.
        const QString lstrSuffix = lblnDefinite ? u"_DT"_qs : QString();
        p.WriteAsBoolean(u"51GOff"_qs, lfncLocked(u"51G"_qs));
        p.WriteAsString(u"51GCharacteristics"_qs,
                        lblnDefinite ? cstrDT : mobj51GCharacteristics->currentData().toString());
        lfncText(u"51GCurrent"_qs, u"51GCurrent"_qs + lstrSuffix);
        lfncText(u"51GTime"_qs, u"51GTime"_qs + lstrSuffix);
        p.WriteAsString(u"51GTimeUnit"_qs, StepUnitOf(u"51GTimeValues"_qs + lstrSuffix, u"X"_qs));
        p.WriteAsString(u"51GMinTime"_qs, d.ReadAsString(u"Minimum51GOperationTime"_qs));
    }
}
