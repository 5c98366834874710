/*
 * The transformer's property dialog. It builds a fixed layout with a specification group (phases,
 * capacity, read-only primary voltage, secondary voltage), the shared caption, an inrush group
 * that a lock cover hides while the curve is off, a colour group and the button bar. Four
 * TInputRangeAndStep members are bound to the numeric fields and rewrite typed text when the field
 * is left. Changes to phases, capacity or multiplier recompute the read-only rated and first-peak
 * currents. OK and Apply are rerouted through VerifySettings before the shared save flow runs.
 * LoadSettings fills the form from Properties (with fallbacks from Data), and SaveSettings writes
 * it back.
 */
#include "devices/transformer/form_property_transformer.h"

#include "devices/transformer/transformer.h"
#include "dialogs/option_lists.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <type_traits>

namespace {

// Design positions (client units).
constexpr int cintMargin = 16;
// The right column starts after the left column plus an 8-unit gap: 16 + 320 + 8 = 344.
constexpr int cintColumnWidth = 320;
constexpr int cintRightColumn = 344;
constexpr int cintTop = 12;
constexpr int cintTopHeight = 190;
// Each band starts below the previous one: 12 + 190 + 8 = 210 for the inrush group, 210 + 180 + 8
// = 398 for the colour group, and 398 + 64 + 16 = 478 for the button bar.
constexpr int cintInrushTop = 210;
constexpr int cintInrushHeight = 180;
constexpr int cintColorTop = 398;
constexpr int cintColorHeight = 64;
constexpr int cintLineTop = 478;
constexpr int cintRowPitch = 30;
constexpr int cintEditHeight = 24;

// Each text is handed unchanged to TInputRangeAndStep::Init by PrepareRange in the constructor.
const QString cstrCapacityRange = u"0.01,10000,0"_qs;
const QString cstrVoltageRange = u"1,1000000,0"_qs;
const QString cstrMultiplierRange = u"1.00,100,0"_qs;
const QString cstrDecayRange = u"0.01,1,0"_qs;

QLabel* AddLabel(QWidget* aobjParent, const QString& astrName, const QString& astrText, const QRect& arecGeometry)
{
    // Created with its parent, so the caller need not keep the pointer. Labels are looked up later
    // by their object name in FieldLabel.
    auto* lobjLabel = new QLabel(astrText, aobjParent); // owned by the parent
    lobjLabel->setObjectName(astrName);
    lobjLabel->setGeometry(arecGeometry);
    return lobjLabel;
}

QLineEdit* AddEdit(QWidget* aobjParent, const QString& astrName, const QRect& arecGeometry, bool ablnReadOnly)
{
    auto* lobjEdit = new QLineEdit(aobjParent); // owned by the parent
    lobjEdit->setObjectName(astrName);
    lobjEdit->setGeometry(arecGeometry);
    lobjEdit->setReadOnly(ablnReadOnly);
    // Right-aligned for numbers. The read-only edits hold the computed currents and the primary
    // voltage.
    lobjEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return lobjEdit;
}

QComboBox* AddComboEdit(QWidget* aobjParent, const QString& astrName, const QRect& arecGeometry)
{
    auto* lobjCombo = new QComboBox(aobjParent); // owned by the parent
    lobjCombo->setObjectName(astrName);
    lobjCombo->setGeometry(arecGeometry);
    lobjCombo->setEditable(true);
    // Editable with NoInsert, so typed values are accepted without being added to the option list.
    lobjCombo->setInsertPolicy(QComboBox::NoInsert);
    lobjCombo->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return lobjCombo;
}

// One labelled row: label on the left, the field, its unit on the right.
struct TRowGeometry
{
    int mintLeft;
    int mintLabelWidth;
    int mintFieldWidth;
    int mintUnitWidth;

    // With the specification row {10, 150, 100, 44}, the label sits at x 10 with width 150, the
    // field at x 164 (10 + 150 + 4) with width 100, and the unit at x 270 (10 + 150 + 100 + 10)
    // with width 44.
    QRect Label(int y) const { return {mintLeft, y, mintLabelWidth, cintEditHeight}; }
    QRect Field(int y) const { return {mintLeft + mintLabelWidth + 4, y, mintFieldWidth, cintEditHeight}; }
    QRect Unit(int y) const
    {
        return {mintLeft + mintLabelWidth + mintFieldWidth + 10, y, mintUnitWidth, cintEditHeight};
    }
};

// A number typed so far, 0 while it is empty or not (yet) a number.
double TypedNumber(const QString& astrText)
{
    // Never throws: empty text gives 0, and any TKVLConvertError from StrToFloat is caught and
    // also gives 0. Callers use it while the user types, so half-typed input must not fail.
    const QString lstrText = astrText.trimmed();
    if (lstrText.isEmpty())
        return 0.0;
    try {
        return StrToFloat(lstrText);
    } catch (const TKVLConvertError&) {
        return 0.0;
    }
}

// Binds the control to the range and shows the stored text on it; an empty text stays empty (the
// range would show its minimum for it).
template <class TControl> void ShowOnRange(const TInputRangeAndStep& aobjRange, TControl* aobjControl,
                                           const QString& astrValue)
{
    QString lstrText;
    try {
        // Only non-blank text is passed to the range. A blank value stays blank.
        lstrText = astrValue.trimmed().isEmpty() ? QString() : aobjRange.GetValueAsText(astrValue.trimmed(), 0);
    } catch (const TKVLConvertError&) {
        // A stored text that is not a number shows empty and must be typed again.
        lstrText.clear();
    }
    // Chosen at compile time. Combo boxes get the combo properties and setCurrentText; line edits
    // get the edit properties and setText. In both cases the range is bound before the text is
    // shown.
    if constexpr (std::is_same_v<TControl, QComboBox>) {
        aobjRange.SetComboEditProperties(aobjControl, QString());
        aobjControl->setCurrentText(lstrText);
    } else {
        aobjRange.SetEditProperties(aobjControl, QString());
        aobjControl->setText(lstrText);
    }
}

void PrepareRange(TInputRangeAndStep& aobjRange, const QString& astrText)
{
    aobjRange.Init(astrText);
    // Empty values are allowed, so a blank field is legal while typing. Whether it is required is
    // checked only by VerifySettings.
    aobjRange.SetEmptyValueEnabled(true);
    aobjRange.SetSimpleFormat(true);
}

} // namespace

TFormPropertyTransformer::TFormPropertyTransformer(TTSNComponentClass& aobjTSNObject,
                                                   TKVLDataObjectDictionary& aobjComponent,
                                                   TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, aobjParent),
      mobjCapacityRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjVoltageRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjMultiplierRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjDecayRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs))
{
    setObjectName(u"FormPropertyTransformer"_qs);
    setWindowTitle(u"Transformer"_qs);
    setFixedSize(cintDesignWidth, cintDesignHeight);
    // The ranges must be prepared before the groups are built, because BuildInrushGroup already
    // shows texts through them and NormalizeOnLeave keeps references to them.
    PrepareRange(mobjCapacityRange, cstrCapacityRange);
    PrepareRange(mobjVoltageRange, cstrVoltageRange);
    PrepareRange(mobjMultiplierRange, cstrMultiplierRange);
    PrepareRange(mobjDecayRange, cstrDecayRange);

    // The groups must exist before SetSettingChain, which takes their controls. FormCreate runs
    // last, once every control is in place.
    BuildSpecificationGroup();
    CreateCaptionGroup(QRect(cintRightColumn, cintTop, cintColumnWidth, cintTopHeight));
    BuildInrushGroup();
    CreateCurveColorGroup(QRect(cintMargin, cintColorTop, 260, cintColorHeight));
    CreateButtonBar(cintLineTop);

    // OK and Apply verify the settings before the shared flow saves them.
    for (QPushButton* lobjButton : {ButtonOk(), ButtonApply()}) {
        // Removes the form's existing handlers for these buttons, so that a click reaches the
        // shared OK or Apply flow only through the check below.
        disconnect(lobjButton, &QPushButton::clicked, this, nullptr);
        connect(lobjButton, &QPushButton::clicked, this, [this, lobjButton] {
            if (!VerifySettings())
                return;
            // The lambda captured the button it was connected to, which tells OK from Apply.
            if (lobjButton == ButtonOk())
                ButtonOkClick();
            else
                ButtonApplyClick();
        });
    }

    SetSettingChain({mobjComboEditCapacity, mobjEditPrimaryVoltage, mobjComboEditSecondaryVoltage,
                     mobjCheckBoxInrushCurrentOff, mobjEditInrushFirstPeakCurrent,
                     mobjEditInrushRatedPrimaryCurrent, mobjEditInrushCurrentMultiplier,
                     mobjEditInrushDecayTimeConstant});
    FormCreate();
}

int TFormPropertyTransformer::ShowPropertyDialog(TTSNComponentClass& aobjTSNObject,
                                                 TKVLDataObjectDictionary& aobjComponent,
                                                 TPropertyEditMode aenmEditMode)
{
    // The form lives on the stack for the modal run; Execute's result is returned to the caller.
    TFormPropertyTransformer lobjForm(aobjTSNObject, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

void TFormPropertyTransformer::BuildSpecificationGroup()
{
    mobjGroupBoxSpecification = new QGroupBox(u"Specification"_qs, this); // owned by the form
    mobjGroupBoxSpecification->setObjectName(u"GroupBoxSpecification"_qs);
    mobjGroupBoxSpecification->setGeometry(cintMargin, cintTop, cintColumnWidth, cintTopHeight);
    const TRowGeometry lrecRow{10, 150, 100, 44};
    QWidget* lobjGroup = mobjGroupBoxSpecification;
    // Rows are 30 units apart: 24, 54, 84 and 114. The required note sits at 148.
    int y = 24;

    AddLabel(lobjGroup, u"LabelPhases"_qs, u"Number of phases *"_qs, lrecRow.Label(y));
    mobjComboBoxPhases = new QComboBox(lobjGroup); // owned by the group
    mobjComboBoxPhases->setObjectName(u"ComboBoxPhases"_qs);
    // The phases combo has no unit, so it is widened over the unit column: 100 + 44 + 6 = 150,
    // reaching x 314 inside the 320-wide group.
    mobjComboBoxPhases->setGeometry(lrecRow.Field(y).adjusted(0, 0, lrecRow.mintUnitWidth + 6, 0));
    y += cintRowPitch;

    AddLabel(lobjGroup, u"LabelCapacity"_qs, u"Transformer capacity *"_qs, lrecRow.Label(y));
    mobjComboEditCapacity = AddComboEdit(lobjGroup, u"ComboEditCapacity"_qs, lrecRow.Field(y));
    AddLabel(lobjGroup, u"LabelCapacityUnit"_qs, u"[kVA]"_qs, lrecRow.Unit(y));
    y += cintRowPitch;

    AddLabel(lobjGroup, u"LabelTransformerPrimaryVoltage"_qs, u"Primary voltage"_qs, lrecRow.Label(y));
    mobjEditPrimaryVoltage = AddEdit(lobjGroup, u"EditPrimaryVoltage"_qs, lrecRow.Field(y), true);
    AddLabel(lobjGroup, u"LabelPrimaryVoltageUnit"_qs, u"[V]"_qs, lrecRow.Unit(y));
    y += cintRowPitch;

    AddLabel(lobjGroup, u"LabelTransformerSecondaryVoltage"_qs, u"Secondary voltage *"_qs, lrecRow.Label(y));
    mobjComboEditSecondaryVoltage = AddComboEdit(lobjGroup, u"ComboEditSecondaryVoltage"_qs, lrecRow.Field(y));
    AddLabel(lobjGroup, u"LabelSecondaryVoltageUnit"_qs, u"[V]"_qs, lrecRow.Unit(y));
    y += cintRowPitch;

    auto* lobjRequired = AddLabel(lobjGroup, u"LabelRequired"_qs, u"* Required"_qs,
                                  QRect(10, y + 4, cintColumnWidth - 20, 20));
    lobjRequired->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The first item has empty data and means "not chosen". VerifySettings and InrushOffToggled
    // test for that empty data.
    mobjComboBoxPhases->addItem(QString(), QString());
    // The data is the phase count as text ("3" or "1"). UpdateInrushCurrents turns it into a
    // number, and LoadSettings finds the item by it.
    for (const QString& lstrPhases : {u"3"_qs, u"1"_qs})
        mobjComboBoxPhases->addItem(
            Host().MultiLang().LabelText(u"NumberOfPhases\\"_qs + lstrPhases, u"\\"_qs), lstrPhases);

    // Phases and capacity feed the rated current, so they trigger a recompute. The secondary
    // voltage only affects the buttons.
    connect(mobjComboBoxPhases, &QComboBox::currentIndexChanged, this, [this] { UpdateInrushCurrents(); });
    connect(mobjComboEditCapacity, &QComboBox::currentTextChanged, this, [this] { UpdateInrushCurrents(); });
    connect(mobjComboEditSecondaryVoltage, &QComboBox::currentTextChanged, this, [this] { UpdateButtons(); });
    // The combos are normalized through their line edits, since editingFinished is a line-edit
    // signal.
    NormalizeOnLeave(mobjComboEditCapacity->lineEdit(), mobjCapacityRange);
    NormalizeOnLeave(mobjComboEditSecondaryVoltage->lineEdit(), mobjVoltageRange);
}

void TFormPropertyTransformer::BuildInrushGroup()
{
    mobjGroupBoxInrushCurrent = new QGroupBox(u"Inrush current for transformer excitation"_qs, this); // owned
    mobjGroupBoxInrushCurrent->setObjectName(u"GroupBoxInrushCurrent"_qs);
    const int lintWidth = cintDesignWidth - 2 * cintMargin;
    mobjGroupBoxInrushCurrent->setGeometry(cintMargin, cintInrushTop, lintWidth, cintInrushHeight);
    QWidget* lobjGroup = mobjGroupBoxInrushCurrent;

    mobjCheckBoxInrushCurrentOff = new TLockCheckBox(lobjGroup); // owned by the group
    mobjCheckBoxInrushCurrentOff->setObjectName(u"CheckBoxInrushCurrentOff"_qs);
    mobjCheckBoxInrushCurrentOff->setText(u"Off"_qs);
    // The Off box is at least 64 wide and right-aligned 10 units inside the group. The cover and
    // the fields start just below it.
    const QSize lrecLock = mobjCheckBoxInrushCurrentOff->sizeHint();
    const int lintCoverTop = 22 + lrecLock.height();
    mobjCheckBoxInrushCurrentOff->setGeometry(lintWidth - 10 - std::max(lrecLock.width(), 64), 20,
                                              std::max(lrecLock.width(), 64), lrecLock.height());

    // Label at x 10 with width 330, field at x 344 (10 + 330 + 4) with width 110, unit at x 464
    // (10 + 330 + 110 + 10) with width 80.
    const TRowGeometry lrecRow{10, 330, 110, 80};
    int y = lintCoverTop + 4;
    AddLabel(lobjGroup, u"LabelInrushFirstPeakCurrent"_qs, u"Exciting inrush current (first peak value)"_qs,
             lrecRow.Label(y));
    mobjEditInrushFirstPeakCurrent = AddEdit(lobjGroup, u"EditInrushFirstPeakCurrent"_qs, lrecRow.Field(y), true);
    AddLabel(lobjGroup, u"LabelInrushFirstPeakCurrentUnit"_qs, u"[rms A]"_qs, lrecRow.Unit(y));
    y += cintRowPitch;
    AddLabel(lobjGroup, u"LabelInrushRatedPrimaryCurrent"_qs, u"Rated primary current (effective value)"_qs,
             lrecRow.Label(y));
    mobjEditInrushRatedPrimaryCurrent =
        AddEdit(lobjGroup, u"EditInrushRatedPrimaryCurrent"_qs, lrecRow.Field(y), true);
    AddLabel(lobjGroup, u"LabelInrushRatedPrimaryCurrentUnit"_qs, u"[rms A]"_qs, lrecRow.Unit(y));
    y += cintRowPitch;
    AddLabel(lobjGroup, u"LabelInrushCurrentMultiplier"_qs, u"Exciting inrush current multiplier *"_qs,
             lrecRow.Label(y));
    mobjEditInrushCurrentMultiplier = AddEdit(lobjGroup, u"EditInrushCurrentMultiplier"_qs, lrecRow.Field(y), false);
    AddLabel(lobjGroup, u"LabelInrushCurrentMultiplierUnit"_qs, u"[Times]"_qs, lrecRow.Unit(y));
    y += cintRowPitch;
    AddLabel(lobjGroup, u"LabelInrushDecayTimeConstant"_qs, u"Decay time constant *"_qs, lrecRow.Label(y));
    mobjEditInrushDecayTimeConstant = AddEdit(lobjGroup, u"EditInrushDecayTimeConstant"_qs, lrecRow.Field(y), false);
    AddLabel(lobjGroup, u"LabelInrushDecayTimeConstantUnit"_qs, u"[s]"_qs, lrecRow.Unit(y));

    // The cover lies over the inrush fields while the curve is off.
    mobjLockCoverInrushCurrent = new TLockCover(u"InrushCurrent"_qs, lobjGroup); // owned by the group
    // The cover spans the group 6 units in from each side, from below the Off box to 6 units above
    // the group's bottom.
    mobjLockCoverInrushCurrent->setGeometry(6, lintCoverTop, lintWidth - 12, cintInrushHeight - lintCoverTop - 6);
    mobjLockCoverInrushCurrent->TextLabel()->setText(u"OFF"_qs);
    AddLockBox(mobjCheckBoxInrushCurrentOff,
               {mobjEditInrushFirstPeakCurrent, mobjEditInrushRatedPrimaryCurrent, mobjEditInrushCurrentMultiplier,
                mobjEditInrushDecayTimeConstant},
               mobjLockCoverInrushCurrent);
    connect(mobjCheckBoxInrushCurrentOff, &QCheckBox::toggled, this,
            [this](bool ablnOff) { InrushOffToggled(ablnOff); });

    connect(mobjEditInrushCurrentMultiplier, &QLineEdit::textChanged, this, [this] { UpdateInrushCurrents(); });
    connect(mobjEditInrushDecayTimeConstant, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    // The two editable inrush fields are bound to their ranges with empty text here. LoadSettings
    // fills in the stored values later.
    ShowOnRange(mobjMultiplierRange, mobjEditInrushCurrentMultiplier, QString());
    ShowOnRange(mobjDecayRange, mobjEditInrushDecayTimeConstant, QString());
    NormalizeOnLeave(mobjEditInrushCurrentMultiplier, mobjMultiplierRange);
    NormalizeOnLeave(mobjEditInrushDecayTimeConstant, mobjDecayRange);
}

void TFormPropertyTransformer::NormalizeOnLeave(QLineEdit* aobjEdit, const TInputRangeAndStep& aobjRange)
{
    // The range is captured by reference. This holds because all four ranges are members that live
    // as long as the form.
    connect(aobjEdit, &QLineEdit::editingFinished, this, [this, aobjEdit, &aobjRange] {
        // A blank field is left as it is; the emptiness check is made on OK or Apply.
        if (aobjEdit->text().trimmed().isEmpty())
            return;
        try {
            const QString lstrText = aobjRange.GetValueAsText(aobjEdit->text().trimmed(), 0);
            // The text is set only when normalizing changed it, which avoids a needless
            // textChanged and the recompute connected to it.
            if (lstrText != aobjEdit->text())
                aobjEdit->setText(lstrText);
        } catch (const TKVLConvertError&) {
            // A lone "." cannot be put onto the range; the check on OK names the field.
            aobjEdit->clear();
        }
        if (CalloutPanelHint())
            CalloutPanelHint()->hide();
        // The buttons are refreshed after each normalization, because the text may have been
        // cleared or changed.
        UpdateButtons();
    });
}

int TFormPropertyTransformer::PrimaryVoltage() const
{
    // The read-only field as a whole number. Text that is empty or not a number gives 0, which the
    // checks treat as no primary voltage.
    return int(TypedNumber(mobjEditPrimaryVoltage->text()));
}

void TFormPropertyTransformer::LoadSettings()
{
    // Both the Data and the Properties dictionaries must exist, because they are dereferenced
    // without a check.
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = *mobjComponent->GetDictionary(u"Properties"_qs);
    const TKVLDataObject& lobjOptions = Host().UserOptions();

    // An unknown or missing phase count gives -1 from findData, which selects the empty first
    // item.
    const int lintPhases = mobjComboBoxPhases->findData(lobjProperties.ReadAsString(u"NumberOfPhases"_qs).trimmed());
    mobjComboBoxPhases->setCurrentIndex(std::max(0, lintPhases));

    // The option list is filled before the stored text is shown, so the shown text is not replaced
    // by the list.
    SetTransformerCapacityList(mobjComboEditCapacity, lobjOptions);
    ShowOnRange(mobjCapacityRange, mobjComboEditCapacity, lobjProperties.ReadAsString(u"TransformerCapacity"_qs));
    mobjEditPrimaryVoltage->setText(QString::number(lobjProperties.ReadAsInteger(u"PrimaryVoltage"_qs, 0)));
    SetVoltageList(mobjComboEditSecondaryVoltage, lobjOptions);
    // A missing or non-positive secondary voltage shows empty and must be typed before saving.
    const qint64 lintSecondary = lobjProperties.ReadAsInteger(u"SecondaryVoltage"_qs, 0);
    ShowOnRange(mobjVoltageRange, mobjComboEditSecondaryVoltage,
                lintSecondary > 0 ? QString::number(lintSecondary) : QString());

    // A new transformer starts from the catalogue's suggested inrush values.
    QString lstrMultiplier = lobjProperties.ReadAsString(u"InrushCurrentMultiplier"_qs).trimmed();
    // The catalogue values are read by their dotted paths in Data and are used only when
    // Properties holds no value.
    if (lstrMultiplier.isEmpty())
        lstrMultiplier = lobjData.FindAndReadAsString(u"Inrush.CurrentMultiplier"_qs);
    QString lstrDecay = lobjProperties.ReadAsString(u"DecayTimeConstant"_qs).trimmed();
    if (lstrDecay.isEmpty())
        lstrDecay = lobjData.FindAndReadAsString(u"Inrush.DecayTimeConstant"_qs);
    ShowOnRange(mobjMultiplierRange, mobjEditInrushCurrentMultiplier, lstrMultiplier);
    ShowOnRange(mobjDecayRange, mobjEditInrushDecayTimeConstant, lstrDecay);
    // Inrush is off when the key is missing. Setting the box fires the toggled handler, which
    // returns early while mblnNowLoading is set.
    mobjCheckBoxInrushCurrentOff->setChecked(lobjProperties.ReadAsBoolean(u"InrushCurrentOff"_qs, true));
    // Runs once, after every field has been filled, so the computed currents match the loaded
    // values.
    UpdateInrushCurrents();
}

void TFormPropertyTransformer::UpdateInrushCurrents()
{
    // A phase item with empty data converts to 0. A blank or invalid capacity also counts as 0
    // through TypedNumber.
    const double ldblRated = TransformerRatedCurrent(TypedNumber(mobjComboEditCapacity->currentText()),
                                                     PrimaryVoltage(),
                                                     mobjComboBoxPhases->currentData().toString().toInt());
    const double ldblPeak = InrushFirstPeakCurrent(ldblRated, TypedNumber(mobjEditInrushCurrentMultiplier->text()));
    // Currents that are not positive show as empty, which keeps SettingsComplete false while
    // inrush is on. Positive values show with two decimals.
    mobjEditInrushRatedPrimaryCurrent->setText(
        ldblRated > 0 ? TKVLStringHelper::Format(u"%.2f"_qs, {ldblRated}) : QString());
    mobjEditInrushFirstPeakCurrent->setText(ldblPeak > 0 ? TKVLStringHelper::Format(u"%.2f"_qs, {ldblPeak})
                                                         : QString());
    UpdateButtons();
}

void TFormPropertyTransformer::InrushOffToggled(bool ablnOff)
{
    // Reacts only when the user switches inrush on outside of loading. Switching it off needs no
    // check.
    if (mblnNowLoading || ablnOff)
        return;
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    // Missing phases or capacity gives a hint; otherwise a missing primary voltage gives an error.
    // Either way the box stays as the user set it.
    if (mobjComboBoxPhases->currentData().toString().isEmpty() ||
        mobjComboEditCapacity->currentText().trimmed().isEmpty())
        Host().ShowMessage(lobjLang.MessageText(u"HintTransformerDecayCurve"_qs), TTSNHostMessage::Information);
    else if (PrimaryVoltage() <= 0)
        Host().ShowMessage(lobjLang.MessageText(u"ErrorTransformerNoPrimaryVoltage"_qs),
                           TTSNHostMessage::Information);
}

bool TFormPropertyTransformer::SettingsComplete() const
{
    // The secondary voltage is always needed. With inrush off, nothing else is needed.
    if (mobjComboEditSecondaryVoltage->currentText().trimmed().isEmpty())
        return false;
    if (mobjCheckBoxInrushCurrentOff->isChecked())
        return true;
    // The computed rated and peak currents are checked too, so they must have come out positive.
    for (const QLineEdit* lobjEdit : {mobjEditInrushFirstPeakCurrent, mobjEditInrushRatedPrimaryCurrent,
                                      mobjEditInrushCurrentMultiplier, mobjEditInrushDecayTimeConstant}) {
        if (lobjEdit->text().trimmed().isEmpty())
            return false;
    }
    return true;
}

QString TFormPropertyTransformer::FieldLabel(const QString& astrLabelName) const
{
    const auto* lobjLabel = findChild<QLabel*>(astrLabelName);
    // Falls back to the object name itself when no label has that name. For example, "Number of
    // phases *" becomes "Number of phases".
    QString lstrText = lobjLabel ? lobjLabel->text() : astrLabelName;
    // The required mark belongs to the form, not to the name of the field.
    lstrText.remove(u'*');
    return lstrText.trimmed();
}

bool TFormPropertyTransformer::FailEmpty(const QString& astrLabelName, QWidget* aobjField)
{
    // Returns false so callers can return it directly. Focus moves to the empty field.
    Host().ShowMessage(Host().MultiLang().MessageFormat(u"ErrorEmptyValue"_qs, {FieldLabel(astrLabelName)}),
                       TTSNHostMessage::Warning);
    aobjField->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFormPropertyTransformer::VerifySettings()
{
    // The checks run in the form's order, and the first failure stops the check with its own
    // message. The secondary voltage is checked even while inrush is off.
    if (mobjComboEditSecondaryVoltage->currentText().trimmed().isEmpty())
        return FailEmpty(u"LabelTransformerSecondaryVoltage"_qs, mobjComboEditSecondaryVoltage);
    if (mobjCheckBoxInrushCurrentOff->isChecked())
        return true;
    if (mobjComboBoxPhases->currentData().toString().isEmpty())
        return FailEmpty(u"LabelPhases"_qs, mobjComboBoxPhases);
    if (mobjComboEditCapacity->currentText().trimmed().isEmpty())
        return FailEmpty(u"LabelCapacity"_qs, mobjComboEditCapacity);
    if (mobjEditInrushCurrentMultiplier->text().trimmed().isEmpty())
        return FailEmpty(u"LabelInrushCurrentMultiplier"_qs, mobjEditInrushCurrentMultiplier);
    if (mobjEditInrushDecayTimeConstant->text().trimmed().isEmpty())
        return FailEmpty(u"LabelInrushDecayTimeConstant"_qs, mobjEditInrushDecayTimeConstant);
    // Without a primary voltage there is no rated current to draw the inrush from.
    if (PrimaryVoltage() <= 0) {
        Host().ShowMessage(Host().MultiLang().MessageText(u"ErrorTransformerNoPrimaryVoltage"_qs),
                           TTSNHostMessage::Warning);
        // Focus goes to the Off box because the primary voltage field is read-only.
        mobjCheckBoxInrushCurrentOff->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TFormPropertyTransformer::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    // The secondary voltage is stored as an integer truncated from the typed number, so 6600.7 is
    // saved as 6600. Empty text is saved as 0.
    aobjProperties.WriteAsInteger(u"SecondaryVoltage"_qs,
                                  qint64(TypedNumber(mobjComboEditSecondaryVoltage->currentText())));
    // CurveVisible is created when it is missing. Only the Center curve is shown.
    TKVLDataObjectDictionary* lobjVisible = aobjProperties.GetDictionary(u"CurveVisible"_qs);
    if (lobjVisible == nullptr)
        lobjVisible = aobjProperties.AddDictionary(u"CurveVisible"_qs);
    lobjVisible->WriteAsBoolean(u"Min"_qs, false);
    lobjVisible->WriteAsBoolean(u"Center"_qs, true);
    lobjVisible->WriteAsBoolean(u"Max"_qs, false);
    aobjProperties.WriteAsString(u"NumberOfPhases"_qs, mobjComboBoxPhases->currentData().toString());
    aobjProperties.WriteAsString(u"TransformerCapacity"_qs, mobjComboEditCapacity->currentText().trimmed());
    aobjProperties.WriteAsBoolean(u"InrushCurrentOff"_qs, mobjCheckBoxInrushCurrentOff->isChecked());
    // The computed currents are stored as shown, with two decimals or empty. The primary voltage
    // is not written here.
    aobjProperties.WriteAsString(u"InrushFirstPeakCurrent"_qs, mobjEditInrushFirstPeakCurrent->text());
    aobjProperties.WriteAsString(u"RatedPrimaryCurrent"_qs, mobjEditInrushRatedPrimaryCurrent->text());
    aobjProperties.WriteAsString(u"InrushCurrentMultiplier"_qs, mobjEditInrushCurrentMultiplier->text().trimmed());
    aobjProperties.WriteAsString(u"DecayTimeConstant"_qs, mobjEditInrushDecayTimeConstant->text().trimmed());
}
