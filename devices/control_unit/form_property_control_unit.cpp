/*
 * Builds and fills the property dialog of the control-unit classes, laying out one group per
 * protection element from the traits record and filling each setting from the component's stored
 * "Properties" or its catalogue "Data". BuildControls runs once in the constructor and only places
 * widgets; LoadSettings then fills them in dependency order: the rating In first, because many
 * catalogue lists are keyed by the selected In, then long time, short time, instantaneous and
 * ground fault. The mblnFilling flag is the shared state that makes the change handlers ignore
 * programmatic fills. Changes made by the user go to SettingChanged, UpdateDisplays,
 * UpdateEnabling and UpdateButtons.
 */
#include "devices/control_unit/form_property_control_unit.h"

#include "devices/control_unit/control_unit_texts.h"
#include "devices/kits/trip_unit_form.h"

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
#include <cmath>

namespace {

// The shortest decimal text of a value of the fine Isd list (2, 2.5, 3 ...).
QString ShortNumber(double adblValue)
{
    // Rounding to thousandths before making the text removes the drift of repeated floating
    // additions, so a step sum such as 2.4999999 shows as 2.5.
    return TKVLJSONHelper::NumberToText(std::round(adblValue * 1000.0) / 1000.0);
}

} // namespace

using namespace ControlUnitTexts;
using namespace TripUnitForm;

TFormPropertyCtrlUnit::TFormPropertyCtrlUnit(TTSNComponentClassCtrlUnit& aobjTSNObject,
                                             TKVLDataObjectDictionary& aobjComponent,
                                             TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, aobjParent),
      mrecTraits(aobjTSNObject.Traits()),
      mobjIrAdjustRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjIgAdjustRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs))
{
    // The object name carries the class name here; LoadSettings swaps it briefly while translating
    // and then restores this value.
    setObjectName(u"FormProperty"_qs + mrecTraits.mstrName);
    setWindowTitle(mrecTraits.mstrName);
    // The shared groups must exist before BuildControls, which measures EditModelNo and places its
    // own groups beside them; FormCreate runs last, once every control exists.
    CreateTwoColumnSharedGroups();
    BuildControls();
    // Narrowing the model box by 18 pixels leaves room for the update notice, placed 4 pixels to
    // the right of its new edge.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
    FormCreate();
}

TFormPropertyCtrlUnit::~TFormPropertyCtrlUnit() = default;

int TFormPropertyCtrlUnit::Run(TTSNComponentClassCtrlUnit& aobjTSNObject,
                               TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode)
{
    // The form lives on the stack for the length of the modal Execute, whose result is returned as
    // the dialog result.
    TFormPropertyCtrlUnit lobjForm(aobjTSNObject, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

// ---------------------------------------------------------------------------------------------------
// Building

QGroupBox* TFormPropertyCtrlUnit::AddGroup(const QString& astrName, const QString& astrTitle,
                                           const QRect& arecGeometry)
{
    return ::AddGroup(this, astrName, astrTitle, arecGeometry);
}

QLabel* TFormPropertyCtrlUnit::AddRowLabel(QGroupBox* aobjGroup, int aintRow, const QString& astrName,
                                           const QString& astrText)
{
    return TripUnitForm::AddRowLabel(aobjGroup, aintRow, astrName, astrText);
}

QComboBox* TFormPropertyCtrlUnit::AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                                           const QString& astrLabel, const QString& astrUnit)
{
    QComboBox* lobjCombo = TripUnitForm::AddCombo(aobjGroup, aintRow, astrSetting, astrLabel, astrUnit);
    // Combos are registered under their object name, which is how Combo() and the Enter chain find
    // them later.
    marrCombos.insert(lobjCombo->objectName(), lobjCombo);
    const QString lstrName = lobjCombo->objectName();
    // The name is captured by value because the lambda outlives this call; fills done while
    // mblnFilling is set do not reach SettingChanged.
    connect(lobjCombo, &QComboBox::currentIndexChanged, this, [this, lstrName] {
        if (!mblnFilling)
            SettingChanged(lstrName);
    });
    return lobjCombo;
}

QLineEdit* TFormPropertyCtrlUnit::AddDisplay(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting)
{
    // The display is named "Edit<setting>Value", so an Ir display and an Ir combo can live in the
    // same group without a name clash.
    AddRowLabel(aobjGroup, aintRow, u"Label"_qs + astrSetting + u"Value"_qs, astrSetting + u" ="_qs)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lobjEdit = new QLineEdit(aobjGroup); // owned by the group
    lobjEdit->setObjectName(u"Edit"_qs + astrSetting + u"Value"_qs);
    lobjEdit->setReadOnly(true);
    lobjEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lobjEdit->setGeometry(cintControlLeft, cintRowTop + aintRow * cintRowPitch, cintControlWidth, 24);
    auto* lobjUnit = new QLabel(u"[A]"_qs, aobjGroup); // owned by the group
    lobjUnit->setObjectName(u"LabelUnit"_qs + astrSetting + u"Value"_qs);
    lobjUnit->setGeometry(cintUnitLeft, cintRowTop + aintRow * cintRowPitch, 60, 24);
    marrDisplays.insert(lobjEdit->objectName(), lobjEdit);
    return lobjEdit;
}

TNumberBox* TFormPropertyCtrlUnit::AddNumberBox(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                                                const QString& astrLabel)
{
    AddRowLabel(aobjGroup, aintRow, u"Label"_qs + astrSetting, astrLabel);
    auto* lobjBox = new TNumberBox(aobjGroup); // owned by the group
    lobjBox->setObjectName(u"NumberBox"_qs + astrSetting);
    lobjBox->setGeometry(cintControlLeft, cintRowTop + aintRow * cintRowPitch, cintControlWidth, 24);
    lobjBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lobjUnit = new QLabel(u"[A]"_qs, aobjGroup); // owned by the group
    lobjUnit->setObjectName(u"LabelUnit"_qs + astrSetting);
    lobjUnit->setGeometry(cintUnitLeft, cintRowTop + aintRow * cintRowPitch, 60, 24);
    RegisterNumberBox(lobjBox);
    // Typing in a fine adjustment only refreshes the ampere displays and the button state; no
    // other list is refilled.
    connect(lobjBox, &QLineEdit::textChanged, this, [this] {
        if (!mblnFilling) {
            UpdateDisplays();
            UpdateButtons();
        }
    });
    return lobjBox;
}

QCheckBox* TFormPropertyCtrlUnit::AddI2tBox(QGroupBox* aobjGroup, int aintRow, const QString& astrName)
{
    return TripUnitForm::AddI2tBox(aobjGroup, aintRow, astrName);
}

TLockCheckBox* TFormPropertyCtrlUnit::AddLock(QGroupBox* aobjGroup, const QString& astrElement)
{
    // An INST lock is named CheckBoxIiOff; every other element gets CheckBoxIgOff.
    const TLockParts lrecLock = TripUnitForm::AddLock(
        this, aobjGroup, u"CheckBox"_qs + (astrElement == u"INST" ? u"Ii"_qs : u"Ig"_qs) + u"Off"_qs,
        astrElement);
    TLockCheckBox* lobjBox = lrecLock.mobjBox;
    AddLockBox(lobjBox, lrecLock.marrControls, lrecLock.mobjCover);
    // Enabling is updated before the displays, so the displays see which controls the lock has
    // just switched off.
    connect(lobjBox, &QCheckBox::toggled, this, [this] {
        if (!mblnFilling) {
            UpdateEnabling();
            UpdateDisplays();
        }
    });
    return lobjBox;
}

void TFormPropertyCtrlUnit::BuildControls()
{
    const TCtrlUnitTraits& t = mrecTraits;
    const bool lblnUnit2 = t.menmKind == TCtrlUnitKind::Unit2;
    const bool lblnSmall = !t.mblnLargeFrame;

    // Rated current, then long time in the left column.
    QGroupBox* lobjIn = AddGroup(u"GroupBoxRatedCurrent"_qs, u"Rated Current"_qs,
                                 QRect(cintMargin, cintSettingsTop, cintColumnWidth, GroupHeight(1)));
    AddCombo(lobjIn, 0, u"In"_qs, u"Rating (In)"_qs, u"[A]"_qs);
    mobjEditIn = new QLineEdit(lobjIn); // owned by the group
    mobjEditIn->setObjectName(u"EditIn"_qs);
    mobjEditIn->setReadOnly(true);
    mobjEditIn->setGeometry(Combo(u"ComboBoxIn"_qs)->geometry());
    mobjEditIn->hide();

    // Row counts follow the controls added below: the small frame always has three (Io, Ir adjust,
    // then Ir display or tr); the large frame has IrPlug, Ir, Ir display and tr, plus one row when
    // IDMTL is offered.
    const int lintLongRows = lblnSmall ? 3 : (t.mblnIDMTL ? 5 : 4);
    QGroupBox* lobjLong = AddGroup(u"GroupBoxLongTime"_qs, u"Long Time Characteristics"_qs,
                                   QRect(cintMargin, lobjIn->geometry().bottom() + cintGroupGap,
                                         cintColumnWidth, GroupHeight(lintLongRows)));
    int lintRow = 0;
    // In the small frame, Unit2 picks Ir as a multiple of Io from a combo, while the other kinds
    // enter Ir in amperes in a number box.
    if (lblnSmall) {
        AddCombo(lobjLong, lintRow++, u"Io"_qs, lblnUnit2 ? u"Current Setting (Io)"_qs : u"Pick-up (Io)"_qs,
                 u"[A]"_qs);
        if (lblnUnit2) {
            AddCombo(lobjLong, lintRow++, u"IrAdjust"_qs, u"Current Setting (Ir)"_qs, u"[x Io]"_qs);
            AddDisplay(lobjLong, lintRow++, u"Ir"_qs);
        } else {
            mobjNumberBoxIrAdjust =
                AddNumberBox(lobjLong, lintRow++, u"IrAdjust"_qs, u"Fine Adjustment (Ir)"_qs);
            AddCombo(lobjLong, lintRow++, u"tr"_qs, u"Time Delay (tr)"_qs, u"[s]"_qs);
        }
    } else {
        if (t.mblnIDMTL)
            AddCombo(lobjLong, lintRow++, u"IDMTL"_qs, u"IDMTL"_qs, QString());
        AddCombo(lobjLong, lintRow++, u"IrPlug"_qs, u"Rating plug"_qs, QString());
        AddCombo(lobjLong, lintRow++, u"Ir"_qs, lblnUnit2 ? u"Current Setting (Ir)"_qs : u"Pick-up (Ir)"_qs,
                 u"[x In]"_qs);
        AddDisplay(lobjLong, lintRow++, u"Ir"_qs);
        AddCombo(lobjLong, lintRow++, u"tr"_qs, lblnUnit2 ? u"Time Setting (tr)"_qs : u"Time Delay (tr)"_qs,
                 u"[s]"_qs);
    }
    int lintLeftBottom = lobjLong->geometry().bottom();

    // Short time and instantaneous in the right column.
    int lintRightTop = cintSettingsTop;
    const QString lstrIsdLabel = lblnUnit2 ? u"Current Setting (Isd)"_qs : u"Pick-up (Isd)"_qs;
    // HasSTD is false only for Unit2 in the large frame; that unit shows its Isd pick-up in the
    // instantaneous group instead.
    if (t.HasSTD()) {
        // Rows: Unit2 has Isd and its display (2); the small frame of the other kinds adds
        // IsdAdjust and tsd (4); the large frame has Isd, display and tsd (3).
        const int lintRows = lblnUnit2 ? 2 : (lblnSmall ? 4 : 3);
        QGroupBox* lobjShort =
            AddGroup(u"GroupBoxShortTime"_qs, u"Short Time Characteristics"_qs,
                     QRect(cintRightColumn, lintRightTop, cintColumnWidth, GroupHeight(lintRows)));
        lintRow = 0;
        AddCombo(lobjShort, lintRow++, u"Isd"_qs, lstrIsdLabel, u"[x Ir]"_qs);
        if (lblnSmall && !lblnUnit2)
            AddCombo(lobjShort, lintRow++, u"IsdAdjust"_qs, u"Fine Adjustment (Isd)"_qs, u"[x Ir]"_qs);
        AddDisplay(lobjShort, lintRow++, u"Isd"_qs);
        if (!lblnUnit2) {
            // The tsd combo and its I2t box share one row.
            AddCombo(lobjShort, lintRow, u"tsd"_qs, u"Time Delay (tsd)"_qs, u"[s]"_qs);
            mobjCheckBoxtsdI2t = AddI2tBox(lobjShort, lintRow, u"CheckBoxtsdI2t"_qs);
            connect(mobjCheckBoxtsdI2t, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
        }
        lintRightTop = lobjShort->geometry().bottom() + cintGroupGap;
    }
    // Unit2 small has only the Ii combo (1 row); Unit2 large holds Isd and its display (2); the
    // other kinds hold Ii and its display (2).
    const int lintInstRows = lblnUnit2 ? (lblnSmall ? 1 : 2) : 2;
    mobjGroupINST =
        AddGroup(u"GroupBoxInstantaneous"_qs, u"Instantaneous Characteristics"_qs,
                 QRect(cintRightColumn, lintRightTop, cintColumnWidth, GroupHeight(lintInstRows)));
    // Without Ii (Unit2 large) the Isd controls go here, and the ComboBoxIsd name is used only
    // once because that unit has no short-time group.
    if (!t.HasIi()) {
        AddCombo(mobjGroupINST, 0, u"Isd"_qs, lstrIsdLabel, u"[x Ir]"_qs);
        AddDisplay(mobjGroupINST, 1, u"Isd"_qs);
    } else if (lblnUnit2) {
        // The simple unit sets Ii directly in amperes and has no display or lock.
        AddCombo(mobjGroupINST, 0, u"Ii"_qs, u"Current Setting (Ii)"_qs, u"[A]"_qs);
    } else {
        AddCombo(mobjGroupINST, 0, u"Ii"_qs, u"Pick-up (Ii)"_qs, u"[x In]"_qs);
        AddDisplay(mobjGroupINST, 1, u"Ii"_qs);
        mobjCheckBoxIiOff = AddLock(mobjGroupINST, u"INST"_qs);
    }
    const int lintRightBottom = mobjGroupINST->geometry().bottom();

    if (t.HasGF()) {
        mobjGroupGF =
            AddGroup(u"GroupBoxGroundFault"_qs, u"Ground Fault Characteristics"_qs,
                     QRect(cintMargin, lintLeftBottom + cintGroupGap, cintColumnWidth, GroupHeight(3)));
        // The small frame sets Ig as a multiple of In and refines it in amperes; the large frame
        // picks a dial and shows its amperes.
        AddCombo(mobjGroupGF, 0, u"Ig"_qs, u"Pick-up (Ig)"_qs, lblnSmall ? u"[x In]"_qs : QString());
        if (lblnSmall)
            mobjNumberBoxIgAdjust = AddNumberBox(mobjGroupGF, 1, u"IgAdjust"_qs, u"Fine Adjustment (Ig)"_qs);
        else
            AddDisplay(mobjGroupGF, 1, u"Ig"_qs);
        AddCombo(mobjGroupGF, 2, u"tg"_qs, u"Time Delay (tg)"_qs, u"[s]"_qs);
        mobjCheckBoxtgI2t = AddI2tBox(mobjGroupGF, 2, u"CheckBoxtgI2t"_qs);
        connect(mobjCheckBoxtgI2t, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
        mobjCheckBoxIgOff = AddLock(mobjGroupGF, u"GF"_qs);
        lintLeftBottom = mobjGroupGF->geometry().bottom();
    }

    // The dialog ends 14 pixels below the lower of the two columns, plus 52 pixels for the button
    // bar.
    const int lintLineTop = std::max(lintLeftBottom, lintRightBottom) + 14;
    setFixedSize(cintDesignWidth, lintLineTop + 52);
    CreateButtonBar(lintLineTop);

    // Enter walks the settings in reading order.
    QList<QWidget*> larrChain;
    // Names this unit lacks are skipped, because Combo returns null for them, so one list serves
    // all eight classes.
    for (const QString& lstrName :
         {u"ComboBoxIn"_qs, u"ComboBoxIo"_qs, u"ComboBoxIrAdjust"_qs, u"ComboBoxIDMTL"_qs,
          u"ComboBoxIrPlug"_qs, u"ComboBoxIr"_qs, u"ComboBoxtr"_qs, u"ComboBoxIsd"_qs,
          u"ComboBoxIsdAdjust"_qs, u"ComboBoxtsd"_qs, u"ComboBoxIi"_qs, u"ComboBoxIg"_qs, u"ComboBoxtg"_qs}) {
        if (QComboBox* lobjCombo = Combo(lstrName))
            larrChain << lobjCombo;
        // The fine-adjustment number boxes join the chain right after the combo they refine.
        if (lstrName == u"ComboBoxIo" && mobjNumberBoxIrAdjust)
            larrChain << mobjNumberBoxIrAdjust;
        if (lstrName == u"ComboBoxIg" && mobjNumberBoxIgAdjust)
            larrChain << mobjNumberBoxIgAdjust;
    }
    SetSettingChain(larrChain);

    // Enter in an ampere display (or a fine adjustment) goes on to the delay of its element; a unit
    // without that delay goes on to the next setting it has.
    auto lfncFirstOf = [this](const QStringList& aarrNames) {
        // The returned target is looked up when Enter is pressed, not now, so it follows the
        // current enabling: the first listed combo that exists and is enabled, else null.
        return [this, aarrNames]() -> QWidget* {
            for (const QString& lstrName : aarrNames)
                if (QComboBox* lobjCombo = Combo(lstrName); lobjCombo && lobjCombo->isEnabled())
                    return lobjCombo;
            return nullptr;
        };
    };
    // Unit2 small has no tr, so Enter from its Ir display goes on to Isd.
    const auto lfncToTr = lfncFirstOf({u"ComboBoxtr"_qs, u"ComboBoxIsd"_qs});
    const auto lfncToTg = lfncFirstOf({u"ComboBoxtg"_qs});
    for (QWidget* lobjFrom :
         {static_cast<QWidget*>(Display(u"EditIrValue"_qs)), static_cast<QWidget*>(mobjNumberBoxIrAdjust)})
        if (lobjFrom)
            SetEnterTarget(lobjFrom, lfncToTr);
    // From the Isd display Enter goes to tsd; units without tsd go on to Ii.
    if (QLineEdit* lobjIsd = Display(u"EditIsdValue"_qs))
        SetEnterTarget(lobjIsd, lfncFirstOf({u"ComboBoxtsd"_qs, u"ComboBoxIi"_qs}));
    for (QWidget* lobjFrom :
         {static_cast<QWidget*>(Display(u"EditIgValue"_qs)), static_cast<QWidget*>(mobjNumberBoxIgAdjust)})
        if (lobjFrom)
            SetEnterTarget(lobjFrom, lfncToTg);
    // From the instantaneous display to the ground fault's lock box (its pick-up when the unit has no
    // lock) while that group can be used; otherwise on to the buttons.
    if (QLineEdit* lobjIi = Display(u"EditIiValue"_qs))
        SetEnterTarget(lobjIi, [this]() -> QWidget* {
            // A ground fault group that is absent, hidden or disabled gives no target.
            if (mobjGroupGF == nullptr || mobjGroupGF->isHidden() || !mobjGroupGF->isEnabled())
                return nullptr;
            if (mobjCheckBoxIgOff && !mobjCheckBoxIgOff->isHidden())
                return mobjCheckBoxIgOff;
            return Combo(u"ComboBoxIg"_qs);
        });
}

// ---------------------------------------------------------------------------------------------------
// Filling

QString TFormPropertyCtrlUnit::Stored(const QString& astrKey) const
{
    // Reads the user's stored setting; an absent key yields the empty text that callers treat as
    // "not set".
    return mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
}

QString TFormPropertyCtrlUnit::Catalogue(const QString& astrKey) const
{
    return mobjComponent->GetDictionary(u"Data"_qs)->ReadAsString(astrKey);
}

QStringList TFormPropertyCtrlUnit::CatalogueList(const QString& astrKey) const
{
    const TKVLDataObjectDictionary* lobjData = mobjComponent->GetDictionary(u"Data"_qs);
    // Where the catalogue entry is a dictionary, the list is the one keyed by the selected In
    // text, so ComboBoxIn must already be filled; for example, with In selected as 400 the list is
    // Data.<key>.400.
    if (const TKVLDataObjectDictionary* lobjByIn = lobjData->GetDictionary(astrKey))
        return SplitListText(lobjByIn->ReadAsString(Selected(u"ComboBoxIn"_qs)));
    return SplitListText(lobjData->ReadAsString(astrKey));
}

void TFormPropertyCtrlUnit::FillCombo(const QString& astrCombo, const QStringList& aarrItems,
                                      const QString& astrSelect, const QStringList& aarrData)
{
    QComboBox* lobjCombo = Combo(astrCombo);
    if (lobjCombo == nullptr)
        return;
    // The previous flag is saved and restored rather than cleared, so a fill nested inside
    // LoadSettings keeps the handlers quiet until LoadSettings ends.
    const bool lblnFilling = std::exchange(mblnFilling, true);
    lobjCombo->clear();
    for (qsizetype i = 0; i < aarrItems.size(); ++i)
        lobjCombo->addItem(aarrItems[i], i < aarrData.size() ? aarrData[i] : aarrItems[i]);
    // A setting the list does not hold leaves no selection: OK waits for a choice.
    lobjCombo->setCurrentIndex(lobjCombo->findData(astrSelect));
    mblnFilling = lblnFilling;
}

QString TFormPropertyCtrlUnit::Selected(const QString& astrCombo) const
{
    const QComboBox* lobjCombo = Combo(astrCombo);
    // No selection gives an empty text, which TryNumber in the callers rejects.
    return lobjCombo && lobjCombo->currentIndex() >= 0 ? lobjCombo->currentText() : QString();
}

QString TFormPropertyCtrlUnit::SelectedCode(const QString& astrCombo) const
{
    const QComboBox* lobjCombo = Combo(astrCombo);
    return lobjCombo && lobjCombo->currentIndex() >= 0 ? lobjCombo->currentData().toString() : QString();
}

bool TFormPropertyCtrlUnit::SelectSetting(const QString& astrCombo, const QString& astrText)
{
    return SelectComboText(Combo(astrCombo), astrText);
}

void TFormPropertyCtrlUnit::FillIsdAdjust(const QString& astrSelect)
{
    // Special texts are dropped so the first item is numeric; with a first Isd of 2, a selected
    // Isd of 3 and a step of 0.5 the list is 2, 2.5, 3.
    const QStringList larrIsd = WithoutSpecial(CatalogueList(u"Isd"_qs));
    double ldblFirst = 0.0, ldblTop = 0.0;
    QStringList larrItems;
    if (!larrIsd.isEmpty() && TryNumber(larrIsd.first(), ldblFirst) &&
        TryNumber(Selected(u"ComboBoxIsd"_qs), ldblTop)) {
        // The 1e-9 tolerance keeps the top value when the additions fall just short of it.
        for (double v = ldblFirst; v <= ldblTop + 1e-9; v += mdblIsdAdjustStepValue)
            larrItems << ShortNumber(v);
    }
    // A requested value outside the new list falls back to the top value, the selected Isd itself.
    QString lstrSelect =
        larrItems.contains(astrSelect) ? astrSelect : (larrItems.isEmpty() ? QString() : larrItems.last());
    FillCombo(u"ComboBoxIsdAdjust"_qs, larrItems, lstrSelect);
}

void TFormPropertyCtrlUnit::FillIrAdjustRange(const QString& astrValue)
{
    if (mobjNumberBoxIrAdjust == nullptr)
        return;
    const QStringList larrIo = CatalogueList(u"Io"_qs);
    double ldblFirst = 0.0, ldblIo = 0.0;
    // Missing or non-numeric Io data leaves the number box as it was.
    if (larrIo.isEmpty() || !TryNumber(larrIo.first(), ldblFirst) ||
        !TryNumber(Selected(u"ComboBoxIo"_qs), ldblIo))
        return;
    // The lower bound is 1 A for old-style units; otherwise 90% of the first Io rounded up, e.g. a
    // first Io of 40 gives 36, and the range text for a selected Io of 100 reads "36,100,<step>A".
    const double ldblLower = mblnIsdOld ? 1.0 : std::ceil(0.9 * ldblFirst);
    const bool lblnFilling = std::exchange(mblnFilling, true);
    mobjIrAdjustRange.Init(
        TKVLStringHelper::Format(u"%.0f,%.0f,%.0fA"_qs, {ldblLower, ldblIo, mdblIrAdjustStepValue}));
    mobjIrAdjustRange.SetNumberBoxProperties(mobjNumberBoxIrAdjust, astrValue);
    mblnFilling = lblnFilling;
}

void TFormPropertyCtrlUnit::FillIgAdjustRange(const QString& astrValue)
{
    if (mobjNumberBoxIgAdjust == nullptr)
        return;
    double ldblIn = 0.0, ldblFirst = 0.0, ldblIg = 0.0;
    QComboBox* lobjIg = Combo(u"ComboBoxIg"_qs);
    const bool lblnFilling = std::exchange(mblnFilling, true);
    // The Ig combo must be filled first: the range runs from In times its first item to In times
    // the selected item, e.g. In 400 with items 0.2 and 0.5 gives "80,200,<step>A".
    if (lobjIg->count() > 0 && TryNumber(Selected(u"ComboBoxIn"_qs), ldblIn) &&
        TryNumber(lobjIg->itemText(0), ldblFirst) && TryNumber(Selected(u"ComboBoxIg"_qs), ldblIg)) {
        mobjIgAdjustRange.Init(TKVLStringHelper::Format(
            u"%.0f,%.0f,%.2fA"_qs, {ldblIn * ldblFirst, ldblIn * ldblIg, mdblIgAdjustStepValue}));
        mobjIgAdjustRange.SetNumberBoxProperties(mobjNumberBoxIgAdjust, astrValue);
    } else {
        // Without usable numbers the box shows "-" instead of a range.
        mobjNumberBoxIgAdjust->setText(u"-"_qs);
    }
    mblnFilling = lblnFilling;
}

void TFormPropertyCtrlUnit::FillGroundFaultDials(const QString& astrSelect)
{
    // The dial object: keyed by In where the catalogue gives the amperes per rating.
    const TKVLDataObjectDictionary* lobjIg =
        mobjComponent->GetDictionary(u"Data"_qs)->GetDictionary(u"Ig"_qs);
    if (lobjIg == nullptr)
        return;
    // Where Data.Ig holds a dictionary per rating, the one of the selected In is used instead of
    // the outer one.
    if (const TKVLDataObjectDictionary* lobjByIn = lobjIg->GetDictionary(Selected(u"ComboBoxIn"_qs)))
        lobjIg = lobjByIn;
    QStringList larrLines;
    QStringList larrDials;
    for (int i = 0; i < lobjIg->GetCount(); ++i) {
        // Every entry, special ones included, goes to IgValues; only the non-special keys become
        // dials.
        larrLines << lobjIg->GetKey(i) + u"="_qs + lobjIg->GetValueFromIndex(i)->GetAsString();
        if (!IsSpecialSettingText(lobjIg->GetKey(i)))
            larrDials << lobjIg->GetKey(i);
    }
    marrValueLists[u"IgValues"_qs] = larrLines;
    // A stored dial not on the list falls back to the first dial, or to empty when there are none.
    const QString lstrSelect = larrDials.contains(astrSelect) ? astrSelect : larrDials.value(0);
    FillCombo(u"ComboBoxIg"_qs, larrDials, lstrSelect);
    // The visible item count equals the number of dials, at least 1, so the whole list opens
    // without scrolling.
    Combo(u"ComboBoxIg"_qs)->setMaxVisibleItems(std::max(1, int(larrDials.size())));
    // The lock is offered only when the dial table has an "OFF" entry.
    mobjCheckBoxIgOff->setVisible(lobjIg->Exists(u"OFF"_qs));
}

void TFormPropertyCtrlUnit::ApplyI2tRule(QComboBox* aobjDelay, QCheckBox* aobjI2t, bool ablnTick)
{
    if (aobjDelay == nullptr || aobjI2t == nullptr)
        return;
    double ldblDelay = 0.0;
    // No selection or a non-numeric delay does not count as zero.
    const bool lblnZero =
        aobjDelay->currentIndex() >= 0 && TryNumber(aobjDelay->currentText(), ldblDelay) && ldblDelay == 0.0;
    // A zero delay has no I²t ramp: the box is cleared and disabled whatever was stored.
    if (lblnZero) {
        aobjI2t->setChecked(false);
        aobjI2t->setEnabled(false);
        return;
    }
    // Otherwise the box follows the delay combo's enabling, so UpdateEnabling must have run first;
    // ablnTick forces the ramp on.
    aobjI2t->setEnabled(aobjDelay->isEnabled());
    if (ablnTick)
        aobjI2t->setChecked(true);
}

TLockedSetting TFormPropertyCtrlUnit::FillLockableList(const QString& astrKey, QCheckBox* aobjLock)
{
    // "OFF" is offered through the lock box, never as an item; a default of "OFF" selects the first
    // value with the lock on.
    const QStringList larrItems = CatalogueList(astrKey);
    // The default is Data's "Default<key>" where present, else the last numeric item of the list.
    const QString lstrDefault = mobjComponent->GetDictionary(u"Data"_qs)->Exists(u"Default"_qs + astrKey)
                                    ? Catalogue(u"Default"_qs + astrKey)
                                    : LastNumericItem(larrItems);
    const TLockedSetting lrecSetting =
        ResolveLockedSetting(Stored(astrKey), lstrDefault, WithoutSpecial(larrItems));
    FillCombo(u"ComboBox"_qs + astrKey, WithoutSpecial(larrItems), lrecSetting.mstrValue);
    if (aobjLock)
        aobjLock->setVisible(ContainsSpecialSettingText(larrItems));
    return lrecSetting;
}

void TFormPropertyCtrlUnit::LoadSettings()
{
    const TCtrlUnitTraits& t = mrecTraits;
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    auto lfncInitial = [&](const QString& astrKey, const QString& astrDefault) {
        const QString lstrStored = Stored(astrKey);
        return lstrStored.isEmpty() ? astrDefault : lstrStored;
    };
    // Old-style units are the small-frame ground fault units whose Isd catalogue is keyed by In;
    // they change the Ir adjust lower bound and the initial Isd fine adjustment.
    mblnIsdOld = t.HasGF() && !t.mblnLargeFrame && lobjData.GetDictionary(u"Isd"_qs) != nullptr;
    // The flag stays set for the whole load, so no handler fires until every control holds its
    // initial value.
    mblnFilling = true;

    // Rated current; a single rating is shown in a read-only box.
    const QStringList larrIn = SplitListText(Catalogue(u"In"_qs));
    // Initial value order: stored setting, then DefaultIn, then the whole In catalogue text, which
    // matches an item only when there is a single rating.
    const QString lstrIn = lfncInitial(u"In"_qs, lobjData.Exists(u"DefaultIn"_qs) ? Catalogue(u"DefaultIn"_qs)
                                                                                  : Catalogue(u"In"_qs));
    FillCombo(u"ComboBoxIn"_qs, larrIn, lstrIn);
    const bool lblnSingle = larrIn.size() == 1;
    mobjEditIn->setVisible(lblnSingle);
    mobjEditIn->setText(lblnSingle ? larrIn.first() : QString());
    // The hidden combo still holds the selection, so Selected("ComboBoxIn") works with a single
    // rating too.
    Combo(u"ComboBoxIn"_qs)->setVisible(!lblnSingle);

    // Value lists keyed by In.
    for (const auto& [lstrList, lstrKey] :
         {std::pair{u"IoValues"_qs, u"Io"_qs}, std::pair{u"IiValues"_qs, u"Ii"_qs},
          std::pair{u"IsdValues"_qs, u"Isd"_qs}, std::pair{u"IgValues"_qs, u"Ig"_qs},
          std::pair{u"IrValues"_qs, u"Ir"_qs}}) {
        // Only dictionary-shaped entries produce a value list; entries that are not strings, such
        // as nested dictionaries, are skipped.
        if (const TKVLDataObjectDictionary* lobjByKey = lobjData.GetDictionary(lstrKey)) {
            QStringList larrLines;
            for (int i = 0; i < lobjByKey->GetCount(); ++i)
                if (lobjByKey->GetValueFromIndex(i)->IsString())
                    larrLines << lobjByKey->GetKey(i) + u"="_qs +
                                     lobjByKey->GetValueFromIndex(i)->GetAsString();
            marrValueLists[lstrList] = larrLines;
        }
    }

    auto lfncLastOf = [&](const QString& astrKey) {
        return LastNumericItem(CatalogueList(astrKey));
    };
    if (!t.mblnLargeFrame) {
        const QString lstrIo = lfncInitial(
            u"Io"_qs, lobjData.Exists(u"DefaultIo"_qs) ? Catalogue(u"DefaultIo"_qs) : lfncLastOf(u"Io"_qs));
        FillCombo(u"ComboBoxIo"_qs, CatalogueList(u"Io"_qs), lstrIo);
        // Unit2 takes its Ir multiples from the flat Ir list; the other kinds seed the ampere fine
        // adjustment with the initial Io text.
        if (t.menmKind == TCtrlUnitKind::Unit2)
            FillCombo(u"ComboBoxIrAdjust"_qs, SplitListText(Catalogue(u"Ir"_qs)),
                      lfncInitial(u"IrAdjust"_qs, Catalogue(u"DefaultIr"_qs)));
        else
            FillIrAdjustRange(lfncInitial(u"IrAdjust"_qs, lstrIo));
    } else {
        QStringList larrCodes, larrLabels;
        for (const QString& lstrCode : SplitListText(Catalogue(u"IDMTL"_qs))) {
            larrCodes << lstrCode;
            // The combo shows translated labels and keeps the IDMTL codes as item data, which
            // SelectedCode returns.
            larrLabels << lobjLang.LabelText(u"OperateCharacteristics\\"_qs + lstrCode, u"\\"_qs);
        }
        for (qsizetype i = 0; i < larrCodes.size(); ++i)
            marrValueLists[u"IDMTLValues"_qs] << larrCodes[i] + u"="_qs + larrLabels[i];
        FillCombo(u"ComboBoxIDMTL"_qs, larrLabels, lfncInitial(u"IDMTL"_qs, Catalogue(u"DefaultIDMTL"_qs)),
                  larrCodes);
        larrCodes.clear();
        larrLabels.clear();
        for (const QString& lstrCode : SplitListText(Catalogue(u"IrPlug"_qs))) {
            const QString lstrLabel = lobjLang.LabelText(u"LongTimeRatingPlug."_qs + lstrCode);
            larrCodes << lstrCode;
            // A plug without a translated label shows its code.
            larrLabels << (lstrLabel.isEmpty() ? lstrCode : lstrLabel);
            marrValueLists[u"IrPlugValues"_qs] << lstrCode + u"="_qs + larrLabels.last();
        }
        FillCombo(u"ComboBoxIrPlug"_qs, larrLabels, lfncInitial(u"IrPlug"_qs, Catalogue(u"DefaultIrPlug"_qs)),
                  larrCodes);
        // The Ir multiples depend on the plug: the list keyed by the selected plug code, else the
        // first entry's list when that code is not a key.
        const TKVLDataObjectDictionary* lobjIr = lobjData.GetDictionary(u"Ir"_qs);
        QString lstrPlugList;
        if (lobjIr)
            lstrPlugList =
                lobjIr->Exists(SelectedCode(u"ComboBoxIrPlug"_qs))
                    ? lobjIr->ReadAsString(SelectedCode(u"ComboBoxIrPlug"_qs))
                    : (lobjIr->GetCount() > 0 ? lobjIr->GetValueFromIndex(0)->GetAsString() : QString());
        FillCombo(u"ComboBoxIr"_qs, SplitListText(lstrPlugList),
                  lfncInitial(u"Ir"_qs, Catalogue(u"DefaultIr"_qs)));
    }
    FillCombo(u"ComboBoxtr"_qs, SplitListText(Catalogue(u"tr"_qs)),
              lfncInitial(u"tr"_qs, Catalogue(u"Defaulttr"_qs)));
    // Isd needs In filled first, because CatalogueList may key its list by In.
    const QString lstrIsd = lfncInitial(
        u"Isd"_qs, lobjData.Exists(u"DefaultIsd"_qs) ? Catalogue(u"DefaultIsd"_qs) : lfncLastOf(u"Isd"_qs));
    FillCombo(u"ComboBoxIsd"_qs, CatalogueList(u"Isd"_qs), lstrIsd);
    if (Combo(u"ComboBoxIsdAdjust"_qs))
        FillIsdAdjust(mblnIsdOld ? lstrIsd : lfncInitial(u"IsdAdjust"_qs, lstrIsd));
    FillCombo(u"ComboBoxtsd"_qs, SplitListText(Catalogue(u"tsd"_qs)),
              lfncInitial(u"tsd"_qs, Catalogue(u"Defaulttsd"_qs)));

    // Lockable elements: the catalogue default "OFF" selects the first value with the lock on.
    if (t.HasIi()) {
        const TLockedSetting lrecIi = FillLockableList(u"Ii"_qs, mobjCheckBoxIiOff);
        if (mobjCheckBoxIiOff) {
            // The INST lock is on when the resolved setting came out locked or the stored IiOff
            // flag is true.
            mobjCheckBoxIiOff->setChecked(
                lrecIi.mblnLocked ||
                mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsBoolean(u"IiOff"_qs, false));
        }
    }
    if (t.HasGF()) {
        const bool lblnIgOff =
            mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsBoolean(u"IgOff"_qs, false);
        if (t.mblnLargeFrame) {
            FillGroundFaultDials(lfncInitial(u"IgDial"_qs, Catalogue(u"DefaultIg"_qs)));
        } else {
            FillLockableList(u"Ig"_qs, mobjCheckBoxIgOff);
            double ldblIn = 0.0, ldblIg = 0.0;
            QString lstrAdjust = Stored(u"IgAdjust"_qs);
            // With no stored fine adjustment the amperes are In times the Ig multiple, to two
            // decimals, or zero when IgOff is set; In 400 and Ig 0.5 give "200.00".
            if (lstrAdjust.isEmpty() && TryNumber(Selected(u"ComboBoxIn"_qs), ldblIn) &&
                TryNumber(Selected(u"ComboBoxIg"_qs), ldblIg))
                lstrAdjust = Fixed("%.2f", ldblIn * (lblnIgOff ? 0.0 : ldblIg));
            FillIgAdjustRange(lstrAdjust);
        }
        mobjCheckBoxIgOff->setChecked(lblnIgOff);
        // The ground fault delay uses the tsd catalogue list with its own Defaulttg default.
        FillCombo(u"ComboBoxtg"_qs, SplitListText(Catalogue(u"tsd"_qs)),
                  lfncInitial(u"tg"_qs, Catalogue(u"Defaulttg"_qs)));
    }
    // Enabling is set before the I²t rules because ApplyI2tRule copies the delay combos' enabled
    // state.
    UpdateEnabling();
    if (mobjCheckBoxtsdI2t)
        mobjCheckBoxtsdI2t->setChecked(lfncInitial(u"tsdI2t"_qs, Catalogue(u"DefaulttsdI2t"_qs)) == u"ON");
    if (mobjCheckBoxtgI2t)
        mobjCheckBoxtgI2t->setChecked(lfncInitial(u"tgI2t"_qs, Catalogue(u"DefaulttgI2t"_qs)) == u"ON");
    // Passing false keeps the loaded ticks; the rule only clears and disables them for a zero
    // delay.
    ApplyI2tRule(Combo(u"ComboBoxtsd"_qs), mobjCheckBoxtsdI2t, false);
    ApplyI2tRule(Combo(u"ComboBoxtg"_qs), mobjCheckBoxtgI2t, false);
    UpdateDisplays();
    mblnFilling = false;

    // The texts every control unit shares, then those of the simple units.
    const QString lstrName = objectName();
    // TranslateForm is run once under each shared form name, the second only for Unit2, so the
    // texts kept for those names apply to this form; the own name is put back afterwards.
    for (const QString& lstrShared : {u"FormPropertyCtrlUnit"_qs, u"FormPropertyCtrlUnit2"_qs}) {
        if (lstrShared.endsWith(u'2') && t.menmKind != TCtrlUnitKind::Unit2)
            continue;
        setObjectName(lstrShared);
        TranslateForm(this, lobjLang);
    }
    setObjectName(lstrName);
}
