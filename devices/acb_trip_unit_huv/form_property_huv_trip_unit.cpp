/*
 * Builds and runs the settings dialog of the HUV trip units. One form class serves both types:
 * HUVB is HUVA built with the ground-fault flag, which adds the Ir4 and t4 group. BuildControls
 * registers every combo box, number box and lock by name. LoadSettings fills them from the stored
 * properties, or from catalogue defaults where nothing is stored. Changes of In or of the curve
 * type refill the dependent ranges and lists; SettingsComplete gates acceptance and SaveSettings
 * writes the values back. mblnFilling is raised while the code itself changes controls, so the
 * change handlers ignore those changes. Each pick-up's range is a TInputRangeAndStep held in
 * marrRanges under its element name.
 */
#include "devices/acb_trip_unit_huv/form_property_huv_trip_unit.h"

#include "devices/kits/setting_texts.h"
#include "devices/kits/trip_unit_form.h"
#include "devices/kits/solid_state_elements.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <optional>

namespace {

// Design positions (client units) of the rows inside a group.
using namespace TripUnitForm;

QRect RowRect(int aintLeft, int aintRow, int aintWidth)
{
    // Every row is 24 px high; its y comes from the shared row positions.
    return QRect(aintLeft, RowY(aintRow), aintWidth, 24);
}

// The number of a text; nothing for the special entries and placeholders ("OFF", "LOCK", "-", "").
std::optional<double> NumberOf(const QString& astrText)
{
    // Special texts and unparsable ones both yield nullopt instead of an exception, so callers can
    // choose a fallback with value_or.
    if (IsSpecialSettingText(astrText.trimmed()))
        return std::nullopt;
    try {
        return StrToFloat(astrText.trimmed());
    } catch (const TKVLError&) {
        return std::nullopt;
    }
}

QStringList WithoutSpecial(const QStringList& aarrItems)
{
    // Keeps the order of the remaining items.
    QStringList larrItems;
    for (const QString& lstrItem : aarrItems)
        if (!IsSpecialSettingText(lstrItem))
            larrItems << lstrItem;
    return larrItems;
}

// "key=value" lines of a catalogue object's entries.
QStringList ValueLines(const TKVLDataObjectDictionary* aobjObject)
{
    // A null object yields an empty list.
    QStringList larrLines;
    for (int i = 0; aobjObject && i < aobjObject->GetCount(); ++i)
        larrLines << aobjObject->GetKey(i) + u"="_qs + aobjObject->GetValueFromIndex(i)->GetAsString();
    return larrLines;
}

QString ValueOfLine(const QStringList& aarrLines, const QString& astrKey)
{
    // Only the first "=" splits a line, so a value may itself contain "=". The first matching key
    // wins, and no match gives an empty string.
    for (const QString& lstrLine : aarrLines)
        if (lstrLine.section(u'=', 0, 0) == astrKey)
            return lstrLine.section(u'=', 1);
    return QString();
}

} // namespace

TFormPropertyTripUnit_HUVA::TFormPropertyTripUnit_HUVA(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                                                       TKVLDataObjectDictionary& aobjComponent,
                                                       TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : TFormPropertyTripUnit_HUVA(aobjTSNObject, aobjComponent, aenmEditMode, false, aobjParent)
{
}

TFormPropertyTripUnit_HUVA::TFormPropertyTripUnit_HUVA(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                                                       TKVLDataObjectDictionary& aobjComponent,
                                                       TPropertyEditMode aenmEditMode, bool ablnGroundFault,
                                                       QWidget* aobjParent)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, aobjParent), mblnGroundFault(ablnGroundFault),
      mobjIr1Range(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjIr2Range(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjIr3Range(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjIr4Range(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs))
{
    // Ir4 is registered only for ground-fault units, so Range("Ir4") throws on HUVA and
    // SetRange("Ir4") is never reached there.
    marrRanges = {{u"Ir1"_qs, &mobjIr1Range}, {u"Ir2"_qs, &mobjIr2Range}, {u"Ir3"_qs, &mobjIr3Range}};
    if (mblnGroundFault)
        marrRanges.insert(u"Ir4"_qs, &mobjIr4Range);
    // The type name sets both the object name and the window title.
    const QString lstrName = mblnGroundFault ? u"TripUnit_HUVB"_qs : u"TripUnit_HUVA"_qs;
    setObjectName(u"FormProperty"_qs + lstrName);
    setWindowTitle(lstrName);
    CreateTwoColumnSharedGroups();
    BuildControls();
    // The model number box is narrowed by 18 px first, so the update notice, placed 4 px to its
    // right, uses the new width.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
    // Called last, once every control exists.
    FormCreate();
}

TFormPropertyTripUnit_HUVA::~TFormPropertyTripUnit_HUVA() = default;

TFormPropertyTripUnit_HUVB::TFormPropertyTripUnit_HUVB(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                                                       TKVLDataObjectDictionary& aobjComponent,
                                                       TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : TFormPropertyTripUnit_HUVA(aobjTSNObject, aobjComponent, aenmEditMode, true, aobjParent)
{
}

int TFormPropertyTripUnit_HUVA::Run(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                                    TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode)
{
    // The form type follows the component class, not the stored settings.
    if (aobjTSNObject.HasGroundFault()) {
        TFormPropertyTripUnit_HUVB lobjForm(aobjTSNObject, aobjComponent, aenmEditMode);
        return lobjForm.Execute();
    }
    TFormPropertyTripUnit_HUVA lobjForm(aobjTSNObject, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

const TInputRangeAndStep& TFormPropertyTripUnit_HUVA::Range(const QString& astrElement) const
{
    const TInputRangeAndStep* lobjRange = marrRanges.value(astrElement);
    // An element with no registered range is an error naming it, instead of a null reference.
    if (lobjRange == nullptr)
        throw TKVLError(u"The unit has no setting "_qs + astrElement + u"."_qs);
    return *lobjRange;
}

// ---------------------------------------------------------------------------------------------------
// Building

QComboBox* TFormPropertyTripUnit_HUVA::AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                                                const QString& astrLabel, const QString& astrUnit)
{
    QComboBox* lobjCombo = TripUnitForm::AddCombo(aobjGroup, aintRow, astrSetting, astrLabel, astrUnit);
    // A list without a unit (the curve types) takes the unit's room for its longer texts.
    if (astrUnit.isEmpty())
        lobjCombo->setGeometry(RowRect(cintControlLeft, aintRow, cintColumnWidth - cintControlLeft - 12));
    // Combos are registered by object name, which is how Combo() and the handler below find them.
    marrCombos.insert(lobjCombo->objectName(), lobjCombo);
    const QString lstrName = lobjCombo->objectName();
    // The name is captured by value. A change of In re-derives the pick-up ranges and a change of
    // curve type refills t1; every other user change only refreshes the buttons.
    connect(lobjCombo, &QComboBox::currentIndexChanged, this, [this, lstrName] {
        if (mblnFilling)
            return;
        if (lstrName == u"ComboBoxIn")
            RatedCurrentChanged();
        else if (lstrName == u"ComboBoxIr1CurveType")
            CurveTypeChanged();
        UpdateButtons();
    });
    return lobjCombo;
}

TNumberBox* TFormPropertyTripUnit_HUVA::AddNumberBox(QGroupBox* aobjGroup, int aintRow,
                                                     const QString& astrSetting, const QString& astrLabel)
{
    AddRowLabel(aobjGroup, aintRow, u"Label"_qs + astrSetting, astrLabel);
    auto* lobjBox = new TNumberBox(aobjGroup); // owned by the group
    lobjBox->setObjectName(u"NumberBox"_qs + astrSetting);
    lobjBox->setGeometry(RowRect(cintControlLeft, aintRow, cintControlWidth));
    lobjBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(aobjGroup, u"LabelUnit"_qs + astrSetting, u"[A]"_qs, RowRect(cintUnitLeft, aintRow, 30));
    // Text changes made while filling are ignored, so loading does not refresh the buttons once
    // per box.
    RegisterNumberBox(lobjBox);
    marrNumberBoxes.insert(lobjBox->objectName(), lobjBox);
    connect(lobjBox, &QLineEdit::textChanged, this, [this] {
        if (!mblnFilling)
            UpdateButtons();
    });
    return lobjBox;
}

TLockCheckBox* TFormPropertyTripUnit_HUVA::AddLock(QGroupBox* aobjGroup, const QString& astrElement,
                                                   const QString& astrCover)
{
    // The lock box is named "CheckBox<element>Off". It is registered with its controls and cover,
    // and kept under the element name so that Lock(element) finds it.
    const TLockParts lrecLock =
        TripUnitForm::AddLock(this, aobjGroup, u"CheckBox"_qs + astrElement + u"Off"_qs, astrCover);
    AddLockBox(lrecLock.mobjBox, lrecLock.marrControls, lrecLock.mobjCover);
    marrLocks.insert(astrElement, lrecLock.mobjBox);
    return lrecLock.mobjBox;
}

void TFormPropertyTripUnit_HUVA::BuildControls()
{
    // The left column holds In, Long Time and, on HUVB, Ground Fault. The right column holds Short
    // Time and Instantaneous.
    QGroupBox* lobjIn = AddGroup(this, u"GroupBoxRatedCurrent"_qs, u"Rated Current"_qs,
                                 QRect(cintMargin, cintSettingsTop, cintColumnWidth, GroupHeight(1)));
    AddCombo(lobjIn, 0, u"In"_qs, u"Rated Current (In)"_qs, u"[A]"_qs);

    QGroupBox* lobjLong = AddGroup(
        this, u"GroupBoxLongTime"_qs, u"Long Time Characteristics"_qs,
        QRect(cintMargin, lobjIn->geometry().bottom() + cintGroupGap, cintColumnWidth, GroupHeight(3)));
    AddCombo(lobjLong, 0, u"Ir1CurveType"_qs, u"Curve Type"_qs, QString());
    AddNumberBox(lobjLong, 1, u"Ir1"_qs, u"Current Setting (Ir1)"_qs);
    AddCombo(lobjLong, 2, u"t1"_qs, u"Time Setting (t1)"_qs, u"[s]"_qs);
    AddLock(lobjLong, u"Ir1"_qs, u"LTD"_qs);
    int lintLeftBottom = lobjLong->geometry().bottom();

    QGroupBox* lobjShort = AddGroup(this, u"GroupBoxShortTime"_qs, u"Short Time Characteristics"_qs,
                                    QRect(cintRightColumn, cintSettingsTop, cintColumnWidth, GroupHeight(2)));
    AddNumberBox(lobjShort, 0, u"Ir2"_qs, u"Current Setting (Ir2)"_qs);
    AddCombo(lobjShort, 1, u"t2"_qs, u"Time Setting (t2)"_qs, u"[s]"_qs);
    mobjCheckBoxt2I2t =
        AddCheckBox(lobjShort, u"CheckBoxt2I2t"_qs, u"I²t"_qs, RowRect(cintUnitLeft + 24, 1, 48));
    connect(mobjCheckBoxt2I2t, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
    AddLock(lobjShort, u"Ir2"_qs, u"STD"_qs);

    QGroupBox* lobjInst = AddGroup(this, u"GroupBoxInstantaneous"_qs, u"Instantaneous Characteristics"_qs,
                                   QRect(cintRightColumn, lobjShort->geometry().bottom() + cintGroupGap,
                                         cintColumnWidth, GroupHeight(1)));
    AddNumberBox(lobjInst, 0, u"Ir3"_qs, u"Current Setting (Ir3)"_qs);
    AddLock(lobjInst, u"Ir3"_qs, u"INST"_qs);
    const int lintRightBottom = lobjInst->geometry().bottom();

    if (mblnGroundFault) {
        mobjGroupBoxGF =
            AddGroup(this, u"GroupBoxGF"_qs, u"Ground Fault Characteristics"_qs,
                     QRect(cintMargin, lintLeftBottom + cintGroupGap, cintColumnWidth, GroupHeight(2)));
        AddNumberBox(mobjGroupBoxGF, 0, u"Ir4"_qs, u"Current Setting (Ir4)"_qs);
        AddCombo(mobjGroupBoxGF, 1, u"t4"_qs, u"Time Setting (t4)"_qs, u"[s]"_qs);
        AddLock(mobjGroupBoxGF, u"Ir4"_qs, u"GF"_qs);
        // The left column's bottom moves down when the ground-fault group is added, so the button
        // bar clears it.
        lintLeftBottom = mobjGroupBoxGF->geometry().bottom();
    }

    // The form's height follows the lower of the two columns plus a 14 px gap; the button bar goes
    // below that line.
    const int lintLineTop = std::max(lintLeftBottom, lintRightBottom) + 14;
    setFixedSize(cintDesignWidth, lintLineTop + 52);
    CreateButtonBar(lintLineTop);

    // Enter walks the settings in reading order; from Ir3 it goes on to the ground fault (its lock
    // first) where the unit has one.
    QList<QWidget*> larrChain{Combo(u"ComboBoxIn"_qs),       Combo(u"ComboBoxIr1CurveType"_qs),
                              NumberBox(u"NumberBoxIr1"_qs), Combo(u"ComboBoxt1"_qs),
                              NumberBox(u"NumberBoxIr2"_qs), Combo(u"ComboBoxt2"_qs),
                              NumberBox(u"NumberBoxIr3"_qs)};
    if (mblnGroundFault)
        larrChain << Lock(u"Ir4"_qs) << NumberBox(u"NumberBoxIr4"_qs) << Combo(u"ComboBoxt4"_qs);
    SetSettingChain(larrChain);
}

// ---------------------------------------------------------------------------------------------------
// Filling

QString TFormPropertyTripUnit_HUVA::Stored(const QString& astrKey) const
{
    // Both readers dereference Properties or Data without a check, so the component must hold
    // both.
    return mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
}

QString TFormPropertyTripUnit_HUVA::Catalogue(const QString& astrKey) const
{
    return mobjComponent->GetDictionary(u"Data"_qs)->ReadAsString(astrKey);
}

void TFormPropertyTripUnit_HUVA::FillCombo(const QString& astrCombo, const QStringList& aarrItems,
                                           const QString& astrSelect, const QStringList& aarrData)
{
    // The previous flag is saved and restored rather than cleared, so a fill inside LoadSettings
    // leaves filling on until LoadSettings ends.
    const bool lblnFilling = std::exchange(mblnFilling, true);
    TripUnitForm::FillCombo(Combo(astrCombo), aarrItems, astrSelect, aarrData);
    mblnFilling = lblnFilling;
}

QString TFormPropertyTripUnit_HUVA::Selected(const QString& astrCombo) const
{
    return SelectedText(Combo(astrCombo));
}

QString TFormPropertyTripUnit_HUVA::SelectedCode(const QString& astrCombo) const
{
    return TripUnitForm::SelectedCode(Combo(astrCombo));
}

double TFormPropertyTripUnit_HUVA::SelectedIn() const
{
    // Gives 0 when nothing is selected or the selection is special, which RatedCurrentChanged
    // treats as no change.
    return NumberOf(Selected(u"ComboBoxIn"_qs)).value_or(0.0);
}

bool TFormPropertyTripUnit_HUVA::SelectSetting(const QString& astrCombo, const QString& astrText)
{
    return SelectComboText(Combo(astrCombo), astrText);
}

void TFormPropertyTripUnit_HUVA::SetRange(const QString& astrElement, const QString& astrText,
                                          double adblBoundFactor, double adblValue)
{
    TInputRangeAndStep& lobjRange = *marrRanges.value(astrElement);
    // The default is kept across Init, so a new range text or bound factor keeps the default that
    // RatedCurrentChanged scales.
    const double ldblDefault = lobjRange.DefaultValue();
    // The bound factor is the rating In for ranges given as multiples of In (Ir1, Ir2) and 1.0 for
    // ranges in amperes (Ir3, Ir4).
    lobjRange.Init(astrText, adblBoundFactor, 1.0);
    lobjRange.SetDefaultValue(ldblDefault);
    const bool lblnFilling = std::exchange(mblnFilling, true);
    // The value is set while filling, and the buttons are then updated once.
    lobjRange.SetNumberBoxProperties(NumberBox(u"NumberBox"_qs + astrElement), adblValue);
    mblnFilling = lblnFilling;
    UpdateButtons();
}

void TFormPropertyTripUnit_HUVA::InitialPickup(const QString& astrElement, const QString& astrText,
                                               double adblBoundFactor, const QString& astrDefault,
                                               double adblDefaultFactor)
{
    TInputRangeAndStep& lobjRange = *marrRanges.value(astrElement);
    lobjRange.Init(astrText, adblBoundFactor, 1.0);
    const std::optional<double> lobjDefault = NumberOf(astrDefault);
    lobjRange.SetDefaultValue(lobjDefault.value_or(0.0));
    bool lblnLocked =
        mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsBoolean(astrElement + u"Off"_qs, false);
    const QString lstrStored = Stored(astrElement);
    // Without a stored value or a numeric default, the box shows the range's minimum.
    double ldblValue = lobjRange.MinValue();
    if (!lstrStored.isEmpty()) {
        // A locked element of an older study may hold a placeholder ("-"): the box shows the minimum.
        ldblValue = NumberOf(lstrStored).value_or(lobjRange.MinValue());
    } else if (!lobjDefault) {
        // The catalogue starts this element locked, where it offers the lock (a lock the user cannot
        // see could never be undone).
        lblnLocked = lblnLocked || (IsSpecialSettingText(astrDefault.trimmed()) && lobjRange.OffExists());
    } else {
        // For example a DefaultIr1 of 0.8 with In 1000 gives 800 A, and a per-rating Ir3 default
        // of 10 with In 800 gives 8000 A.
        ldblValue = adblDefaultFactor * *lobjDefault;
    }
    SetRange(astrElement, astrText, adblBoundFactor, ldblValue);
    if (TLockCheckBox* lobjLock = Lock(astrElement)) {
        // The lock is shown only where the range offers an off position, and takes the stored or
        // derived state.
        lobjLock->setVisible(lobjRange.OffExists());
        lobjLock->setChecked(lblnLocked);
    }
}

void TFormPropertyTripUnit_HUVA::InitialGroundFault()
{
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    // The Ir4 range is listed per rating, so it is looked up by the selected In text.
    marrValueLists[u"Ir4Values"_qs] = ValueLines(lobjData.GetDictionary(u"Ir4"_qs));
    const QString lstrRange = ValueOfLine(marrValueLists[u"Ir4Values"_qs], Selected(u"ComboBoxIn"_qs));
    // The ground-fault default is in amperes, not a multiple of In.
    InitialPickup(u"Ir4"_qs, lstrRange, 1.0, Catalogue(u"DefaultIr4"_qs), 1.0);

    const QStringList larrT4 = SplitListText(Catalogue(u"t4"_qs));
    bool lblnLocked = mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsBoolean(u"Ir4Off"_qs, false);
    QString lstrT4 = Stored(u"t4"_qs);
    // With no stored t4, a special default locks the element only if the t4 list has a special
    // entry, and selects the last numeric item.
    if (lstrT4.isEmpty()) {
        const QString lstrDefault = Catalogue(u"Defaultt4"_qs).trimmed();
        if (IsSpecialSettingText(lstrDefault)) {
            lblnLocked = ContainsSpecialSettingText(larrT4);
            lstrT4 = WithoutSpecial(larrT4).value(WithoutSpecial(larrT4).size() - 1);
        } else {
            lstrT4 = lstrDefault;
        }
    }
    FillCombo(u"ComboBoxt4"_qs, WithoutSpecial(larrT4), lstrT4);
    // This runs after InitialPickup and overrides the Ir4 lock's visibility and state, which here
    // follow the t4 list instead of the range.
    Lock(u"Ir4"_qs)->setVisible(ContainsSpecialSettingText(larrT4));
    Lock(u"Ir4"_qs)->setChecked(lblnLocked);
}

void TFormPropertyTripUnit_HUVA::LoadSettings()
{
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    auto lfncInitial = [&](const QString& astrKey, const QString& astrDefaultKey) {
        const QString lstrStored = Stored(astrKey);
        return lstrStored.isEmpty() ? Catalogue(astrDefaultKey) : lstrStored;
    };
    // Filling stays on throughout, so none of the fills below trigger the change handlers.
    mblnFilling = true;

    // The catalogue keeps the frame currents as "|2000|": the setting is the (first) number.
    mstrInm = Stored(u"Inm"_qs);
    if (mstrInm.isEmpty())
        mstrInm = Catalogue(u"FrameCurrent"_qs).split(u'|', Qt::SkipEmptyParts).value(0);
    // In is filled first, because the Ir1 and Ir2 ranges and the Ir3 default all depend on it.
    FillCombo(u"ComboBoxIn"_qs, SplitListText(Catalogue(u"In"_qs)), lfncInitial(u"In"_qs, u"DefaultIn"_qs));
    const double ldblIn = SelectedIn();

    // Long time: the curve types with their labels, the t1 list of the chosen type.
    QStringList larrCodes, larrLabels;
    // Codes go to the combo's item data and labels to its texts. Ir1CurveTypes keeps "code=label"
    // lines.
    for (const QString& lstrCode : SplitListText(Catalogue(u"Ir1CurveTypes"_qs))) {
        larrCodes << lstrCode;
        larrLabels << SettingTexts::CharacteristicLabel(lobjLang, lstrCode);
        marrValueLists[u"Ir1CurveTypes"_qs] << lstrCode + u"="_qs + larrLabels.last();
    }
    FillCombo(u"ComboBoxIr1CurveType"_qs, larrLabels,
              lfncInitial(u"Ir1CurveType"_qs, u"DefaultIr1CurveType"_qs), larrCodes);
    marrValueLists[u"t1Values"_qs] = ValueLines(lobjData.GetDictionary(u"t1"_qs));
    // The t1 list is the one the catalogue gives for the selected curve code.
    FillCombo(
        u"ComboBoxt1"_qs,
        SplitListText(ValueOfLine(marrValueLists[u"t1Values"_qs], SelectedCode(u"ComboBoxIr1CurveType"_qs))),
        lfncInitial(u"t1"_qs, u"Defaultt1"_qs));
    InitialPickup(u"Ir1"_qs, Catalogue(u"Ir1"_qs), ldblIn, Catalogue(u"DefaultIr1"_qs), ldblIn);

    // Short time.
    InitialPickup(u"Ir2"_qs, Catalogue(u"Ir2"_qs), ldblIn, Catalogue(u"DefaultIr2"_qs), ldblIn);
    FillCombo(u"ComboBoxt2"_qs, WithoutSpecial(SplitListText(Catalogue(u"t2"_qs))),
              lfncInitial(u"t2"_qs, u"Defaultt2"_qs));
    // The I²t box is shown only where the catalogue has t2AtxIr1.
    mobjCheckBoxt2I2t->setVisible(lobjData.Exists(u"t2AtxIr1"_qs));
    // A component with no stored t2 starts with the ramp on unless the catalogue default is
    // special.
    mobjCheckBoxt2I2t->setChecked(
        Stored(u"t2"_qs).isEmpty()
            ? !IsSpecialSettingText(Catalogue(u"Defaultt2I2t"_qs).trimmed())
            : mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsBoolean(u"t2I2t"_qs, false));

    // Instantaneous: the range in amperes, the default a multiple of the rating.
    marrValueLists[u"DefaultIr3Values"_qs] = ValueLines(lobjData.GetDictionary(u"DefaultIr3"_qs));
    // The Ir3 range is already in amperes, while its default is a per-rating multiple of In.
    InitialPickup(u"Ir3"_qs, Catalogue(u"Ir3"_qs), 1.0,
                  ValueOfLine(marrValueLists[u"DefaultIr3Values"_qs], Selected(u"ComboBoxIn"_qs)), ldblIn);
    if (mblnGroundFault)
        InitialGroundFault();
    mblnFilling = false;

    if (mblnGroundFault) {
        // HUVB shares HUVA's texts; the framework adds its own afterwards.
        const QString lstrName = objectName();
        // The form is renamed to HUVA for the translation, so that HUVA's texts apply, and its own
        // name is then restored.
        setObjectName(u"FormPropertyTripUnit_HUVA"_qs);
        TranslateForm(this, lobjLang);
        setObjectName(lstrName);
    }
}

// ---------------------------------------------------------------------------------------------------
// Changes

void TFormPropertyTripUnit_HUVA::RatedCurrentChanged()
{
    const double ldblIn = SelectedIn();
    // A missing or special rating leaves every range as it is.
    if (!(ldblIn > 0.0))
        return;
    // Ir1 and Ir2 are reset to their defaults times the new In, which replaces any value the user
    // had entered.
    SetRange(u"Ir1"_qs, Catalogue(u"Ir1"_qs), ldblIn, ldblIn * mobjIr1Range.DefaultValue());
    SetRange(u"Ir2"_qs, Catalogue(u"Ir2"_qs), ldblIn, ldblIn * mobjIr2Range.DefaultValue());
    const QString lstrIn = Selected(u"ComboBoxIn"_qs);
    mobjIr3Range.SetDefaultValue(
        NumberOf(ValueOfLine(marrValueLists[u"DefaultIr3Values"_qs], lstrIn)).value_or(0.0));
    // For example a rating of 1250 with a default of 10 sets Ir3 to 12500 A.
    SetRange(u"Ir3"_qs, Catalogue(u"Ir3"_qs), 1.0, ldblIn * mobjIr3Range.DefaultValue());
    if (mblnGroundFault) {
        // A new rating offers other ground-fault currents: start from the highest.
        mobjIr4Range.Init(ValueOfLine(marrValueLists[u"Ir4Values"_qs], lstrIn), 1.0, 1.0);
        mobjIr4Range.SetDefaultValue(mobjIr4Range.MaxValue());
        // SetRange runs Init again with the same text and keeps the maximum as the default.
        SetRange(u"Ir4"_qs, mobjIr4Range.Text(), 1.0, mobjIr4Range.MaxValue());
    }
}

void TFormPropertyTripUnit_HUVA::CurveTypeChanged()
{
    const QStringList larrT1 =
        SplitListText(ValueOfLine(marrValueLists[u"t1Values"_qs], SelectedCode(u"ComboBoxIr1CurveType"_qs)));
    // The last item is selected, so the previous t1 choice is dropped.
    FillCombo(u"ComboBoxt1"_qs, larrT1, larrT1.value(larrT1.size() - 1));
}

// ---------------------------------------------------------------------------------------------------
// Completeness and storing

bool TFormPropertyTripUnit_HUVA::Complete(const QString& astrElement, const QStringList& aarrCombos,
                                          const QString& astrNumberBox) const
{
    // A checked lock makes the element complete whatever its fields hold. A missing lock counts as
    // unlocked.
    if (Lock(astrElement) && Lock(astrElement)->isChecked())
        return true;
    for (const QString& lstrCombo : aarrCombos)
        if (Combo(lstrCombo)->currentIndex() < 0)
            return false;
    // Only emptiness is checked here, not whether the value lies in range.
    return !NumberBox(astrNumberBox)->text().trimmed().isEmpty();
}

bool TFormPropertyTripUnit_HUVA::SettingsComplete() const
{
    // The In combo is checked for existence before use, because this may run before the controls
    // exist.
    if (Combo(u"ComboBoxIn"_qs) == nullptr || Combo(u"ComboBoxIn"_qs)->currentIndex() < 0)
        return false;
    return Complete(u"Ir1"_qs, {u"ComboBoxIr1CurveType"_qs, u"ComboBoxt1"_qs}, u"NumberBoxIr1"_qs) &&
           Complete(u"Ir2"_qs, {u"ComboBoxt2"_qs}, u"NumberBoxIr2"_qs) &&
           Complete(u"Ir3"_qs, {}, u"NumberBoxIr3"_qs) &&
           (!mblnGroundFault || Complete(u"Ir4"_qs, {u"ComboBoxt4"_qs}, u"NumberBoxIr4"_qs));
}

void TFormPropertyTripUnit_HUVA::SaveSettings(TKVLDataObjectDictionary& p)
{
    auto lfncElement = [&](const QString& astrElement) {
        // The value text is saved even when the element is locked, together with whether the lock
        // is offered and its state.
        p.WriteAsBoolean(astrElement + u"OffExists"_qs, marrRanges.value(astrElement)->OffExists());
        p.WriteAsBoolean(astrElement + u"Off"_qs, Lock(astrElement)->isChecked());
        p.WriteAsString(astrElement, NumberBox(u"NumberBox"_qs + astrElement)->text());
    };
    // isHidden reflects an explicit hide even while the dialog itself is not shown, which
    // isVisible would not.
    const bool lblnRamp = !mobjCheckBoxt2I2t->isHidden();
    p.WriteAsString(u"Inm"_qs, mstrInm);
    p.WriteAsString(u"In"_qs, Selected(u"ComboBoxIn"_qs));
    p.WriteAsString(u"Ir1CurveType"_qs, SelectedCode(u"ComboBoxIr1CurveType"_qs));
    lfncElement(u"Ir1"_qs);
    // The failsafe value is copied from the catalogue, with no control of its own.
    p.WriteAsString(u"Ir1Failsafe"_qs, Catalogue(u"Ir1Failsafe"_qs));
    p.WriteAsString(u"t1"_qs, Selected(u"ComboBoxt1"_qs));
    lfncElement(u"Ir2"_qs);
    p.WriteAsString(u"t2"_qs, Selected(u"ComboBoxt2"_qs));
    p.WriteAsBoolean(u"t2I2tExists"_qs, lblnRamp);
    p.WriteAsBoolean(u"t2I2t"_qs, mobjCheckBoxt2I2t->isChecked());
    // Cleared when no ramp is offered.
    p.WriteAsString(u"t2AtxIr1"_qs, lblnRamp ? Catalogue(u"t2AtxIr1"_qs) : QString());
    lfncElement(u"Ir3"_qs);
    // Ir4 and t4 are written only for ground-fault units.
    if (mblnGroundFault) {
        lfncElement(u"Ir4"_qs);
        p.WriteAsString(u"t4"_qs, Selected(u"ComboBoxt4"_qs));
    }
}
