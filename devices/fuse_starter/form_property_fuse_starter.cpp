/*
 * Builds the property dialogs of the fuse and starter families on one shared base. The base
 * constructor lays out the common groups; each derived constructor adds its list groups from
 * ValueTop() downward and ends with FinishLayout, which fixes the height, adds the button bar and
 * calls FormCreate. OLR and adjustable MMS forms also have an ampere row: the selected row of
 * mobjRangeList picks a catalogue range, which AmpereRangeText turns into "min,max,step" and
 * mobjAmpereRange uses to bound the number box. LoadSettings reads the component's Data and
 * Properties parts, and SaveSettings writes the chosen values back.
 */
#include "devices/fuse_starter/form_property_fuse_starter.h"

#include "devices/fuse_starter/fuse_starter.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/string_helper.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Design positions (client units).
constexpr int cintMargin = 16;
constexpr int cintColumnWidth = 320;
// The right column starts after the margin, the column and an 8-unit gap: 16 + 320 + 8 = 344.
constexpr int cintRightColumn = 344;
constexpr int cintFullWidth = TFormProperty::cintDesignWidth - 2 * cintMargin;
constexpr int cintInfoTop = 12;
constexpr int cintInfoHeight = 190;
constexpr int cintRowTop = 210;
constexpr int cintRowHeight = 64;
constexpr int cintVisibleTop = 282;
constexpr int cintVisibleHeight = 56;
// The first setting group sits one group gap below the visible-curves row: 282 + 56 + 8 = 346.
constexpr int cintValueTop = 346;
constexpr int cintGroupGap = 8;
constexpr int cintListHeight = 62;
constexpr int cintListGroupHeight = 96;
// Rows below a list inside its group.
constexpr int cintFirstRowTop = 24 + cintListHeight + 8;
// cintFirstRowTop works out to 24 + 62 + 8 = 94, and each further row sits 32 lower.
constexpr int cintRowPitch = 32;
constexpr int cintLabelWidth = 150;
// The box starts after the label and a 4-unit gap: 10 + 150 + 4 = 164. The unit label follows at
// 164 + 100 + 4 = 268.
constexpr int cintBoxLeft = 10 + cintLabelWidth + 4;
constexpr int cintBoxWidth = 100;
constexpr int cintUnitLeft = cintBoxLeft + cintBoxWidth + 4;

// A text counts as a number exactly when StrToFloat returns without throwing TKVLError; any other
// exception passes through.
bool IsNumber(const QString& astrText)
{
    try {
        StrToFloat(astrText);
        return true;
    } catch (const TKVLError&) {
        return false;
    }
}

} // namespace

// Normalises a catalogue range to "min,max,step" with trimmed parts. One value becomes a fixed
// range, so "12A" gives "12A,12A,0.01A". Two values get the 0.01A step, so "5A, 8A" gives
// "5A,8A,0.01A". Three are copied unchanged. A blank text or four or more parts gives an empty
// string.
QString AmpereRangeText(const QString& astrRange)
{
    if (astrRange.trimmed().isEmpty())
        return QString();
    QStringList larrParts = astrRange.split(u',');
    for (QString& lstrPart : larrParts)
        lstrPart = lstrPart.trimmed();
    switch (larrParts.size()) {
    case 1:
        return TKVLStringHelper::Format(u"%s,%s,%s"_qs, {larrParts[0], larrParts[0], u"0.01A"_qs});
    case 2:
        return TKVLStringHelper::Format(u"%s,%s,%s"_qs, {larrParts[0], larrParts[1], u"0.01A"_qs});
    case 3:
        return TKVLStringHelper::Format(u"%s,%s,%s"_qs, {larrParts[0], larrParts[1], larrParts[2]});
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------------
// Shared

TFormPropertyFuseStarter::TFormPropertyFuseStarter(TTSNComponentClass& aobjTSNObject,
                                                   TKVLDataObjectDictionary& aobjComponent,
                                                   TPropertyEditMode aenmEditMode, const QString& astrFormName,
                                                   const QString& astrDesignCaption, bool ablnStartRadios)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, nullptr),
      mobjAmpereRange(LabelText(u"Steps"_qs))
{
    setObjectName(astrFormName);
    setWindowTitle(astrDesignCaption);
    // Provisional size only; FinishLayout sets the final height once the family's groups are
    // known.
    setFixedSize(cintDesignWidth, cintDesignHeight);

    CreateInfoGroup(QRect(cintMargin, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateCaptionGroup(QRect(cintRightColumn, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateTransformationGroup(QRect(cintMargin, cintRowTop, cintColumnWidth, cintRowHeight));
    CreateCurveColorGroup(QRect(cintRightColumn, cintRowTop, cintColumnWidth, cintRowHeight));
    // A row of its own: the fuses' curve names are long, and the starters add the start radios.
    CreateVisibleCurvesGroup(QRect(cintMargin, cintVisibleTop, cintFullWidth, cintVisibleHeight));

    // The start radios go into the visible-curves group's layout after the curve check boxes, so
    // that layout must be a QBoxLayout. Stretches spread the separator line and the two radios
    // across the row. Because both radios share that parent, Qt's auto-exclusive default lets only
    // one of them be checked.
    if (ablnStartRadios) {
        QWidget* lobjGroup = CheckBoxVisibleCurveMin()->parentWidget();
        auto* lobjLayout = qobject_cast<QBoxLayout*>(lobjGroup->layout());
        mobjLineVisibleCurvesSP1 = new QFrame(lobjGroup); // owned by the group
        mobjLineVisibleCurvesSP1->setObjectName(u"LineVisibleCurvesSP1"_qs);
        mobjLineVisibleCurvesSP1->setFrameShape(QFrame::VLine);
        mobjLineVisibleCurvesSP1->setFrameShadow(QFrame::Sunken);
        mobjRadioButtonHotStart = new QRadioButton(u"Hot Start"_qs, lobjGroup);   // owned by the group
        mobjRadioButtonColdStart = new QRadioButton(u"Cold Start"_qs, lobjGroup); // owned by the group
        mobjRadioButtonHotStart->setObjectName(u"RadioButtonHotStart"_qs);
        mobjRadioButtonColdStart->setObjectName(u"RadioButtonColdStart"_qs);
        lobjLayout->addStretch();
        lobjLayout->addWidget(mobjLineVisibleCurvesSP1);
        lobjLayout->addStretch();
        lobjLayout->addWidget(mobjRadioButtonHotStart);
        lobjLayout->addStretch();
        lobjLayout->addWidget(mobjRadioButtonColdStart);
    }
    // The notice sign sits at the end of the model's row, the callout below it.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
}

// Equals cintValueTop, the top where every family starts its own groups.
int TFormPropertyFuseStarter::ValueTop()
{
    return cintValueTop;
}

// Each list group spans the full width, and its list sits 24 units below the group's top.
TColumnListBox* TFormPropertyFuseStarter::AddListGroup(const QString& astrGroupName, const QString& astrTitle,
                                                       const QString& astrListName, int aintTop,
                                                       int aintGroupHeight, int aintListHeight)
{
    QGroupBox* lobjGroup =
        AddGroup(this, astrGroupName, astrTitle, QRect(cintMargin, aintTop, cintFullWidth, aintGroupHeight));
    auto* lobjList = new TColumnListBox(lobjGroup); // owned by the group
    lobjList->setObjectName(astrListName);
    lobjList->setGeometry(10, 24, cintFullWidth - 20, aintListHeight);
    lobjList->SetColumns(cintListColumns);
    // Each selection change reruns UpdateButtons, so the buttons follow HasSelection as the user
    // picks.
    connect(lobjList, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    return lobjList;
}

// Lays out label, number box, "[A]" label and range hint on one row. The hint starts 36 units
// after the unit label, at 304.
void TFormPropertyFuseStarter::AddAmpereRow(QGroupBox* aobjGroup, int aintTop)
{
    mobjLabelAmpereSetting = AddLabel(aobjGroup, u"LabelAmpereSetting"_qs, u"Ampere Setting"_qs,
                                      QRect(10, aintTop, cintLabelWidth, 24));
    mobjNumberBoxAmpereSetting = new TNumberBox(aobjGroup); // owned by the group
    mobjNumberBoxAmpereSetting->setObjectName(u"NumberBoxAmpereSetting"_qs);
    mobjNumberBoxAmpereSetting->setGeometry(cintBoxLeft, aintTop, cintBoxWidth, 24);
    mobjNumberBoxAmpereSetting->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mobjLabelUnitAmpereSetting =
        AddLabel(aobjGroup, u"LabelUnitAmpereSetting"_qs, u"[A]"_qs, QRect(cintUnitLeft, aintTop, 30, 24));
    mobjLabelAmpereSettingRange = AddLabel(aobjGroup, u"LabelAmpereSettingRange"_qs, QString(),
                                           QRect(cintUnitLeft + 36, aintTop, 300, 24));
    RegisterNumberBox(mobjNumberBoxAmpereSetting);
    SetSettingChain({mobjNumberBoxAmpereSetting});
    // Each edit reruns UpdateButtons, because AmpereComplete depends on the box not being empty.
    connect(mobjNumberBoxAmpereSetting, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
}

// The button bar starts 16 below the last group, and the form ends 50 below that. For a power fuse
// the group ends at 346 + 96 = 442, so the bar is at 458 and the height 508. Each derived
// constructor calls this as its last step.
void TFormPropertyFuseStarter::FinishLayout(int aintLastGroupBottom)
{
    const int lintLineTop = aintLastGroupBottom + 16;
    setFixedSize(cintDesignWidth, lintLineTop + 50);
    CreateButtonBar(lintLineTop);
    FormCreate();
}

const TKVLDataObjectDictionary& TFormPropertyFuseStarter::Data() const
{
    return ComponentPart(*mobjComponent, u"Data"_qs);
}

const TKVLDataObjectDictionary& TFormPropertyFuseStarter::Properties() const
{
    return ComponentPart(*mobjComponent, u"Properties"_qs);
}

// Replaces all items, then lets the list select the stored text, with the default text as the
// fallback.
void TFormPropertyFuseStarter::FillList(TColumnListBox* aobjList, const QStringList& aarrItems,
                                        const QString& astrStored, const QString& astrDefault)
{
    aobjList->clear();
    aobjList->addItems(aarrItems);
    aobjList->SelectTextOrDefault(astrStored, astrDefault);
}

// Fills two parallel lists, so key i and range i belong together. The keys become the list's rows,
// which lets ApplyAmpereRange find a row's range by its index. A missing dictionary leaves both
// lists empty.
void TFormPropertyFuseStarter::ReadRangeDictionary(const QString& astrKey, QStringList& aarrKeys,
                                                   QStringList& aarrRanges) const
{
    aarrKeys.clear();
    aarrRanges.clear();
    const TKVLDataObjectDictionary* lobjValues = Data().GetDictionary(astrKey);
    if (lobjValues == nullptr)
        return;
    for (int i = 0; i < lobjValues->GetCount(); ++i) {
        aarrKeys << lobjValues->GetKey(i);
        aarrRanges << lobjValues->GetValueFromIndex(i)->GetAsString();
    }
}

// Nothing happens on forms without an ampere row, since mobjRangeList is null there. A negative or
// out-of-range row gives an empty range.
void TFormPropertyFuseStarter::ApplyAmpereRange(const QString& astrValue)
{
    if (mobjNumberBoxAmpereSetting == nullptr || mobjRangeList == nullptr)
        return;
    const int lintRow = mobjRangeList->currentRow();
    const QString lstrRange = lintRow >= 0 && lintRow < marrAmpereSettingRanges.size()
                                  ? AmpereRangeText(marrAmpereSettingRanges.at(lintRow))
                                  : QString();
    // A range the catalogue spells wrongly leaves mobjAmpereRange to be judged by Count below.
    try {
        mobjAmpereRange.Init(lstrRange);
    } catch (const TKVLError&) {
        // A range the catalogue spells wrongly bounds nothing: the box takes any value.
    }
    // With no range, the hint is cleared and the box keeps the value only if it is numeric.
    if (mobjAmpereRange.Count() == 0) {
        mobjLabelAmpereSettingRange->clear();
        mobjNumberBoxAmpereSetting->setText(IsNumber(astrValue) ? astrValue : QString());
        return;
    }
    // The box is bounded by the range and gets the given value, or the range minimum when the
    // value is not numeric. Row changes pass an empty text, so a newly chosen row starts at its
    // minimum.
    mobjAmpereRange.SetNumberBoxProperties(mobjNumberBoxAmpereSetting,
                                           IsNumber(astrValue) ? StrToFloat(astrValue)
                                                               : mobjAmpereRange.MinValue());
    mobjLabelAmpereSettingRange->setText(mobjAmpereRange.Hint());
}

// A form without an ampere box yields an empty text.
QString TFormPropertyFuseStarter::AmpereText() const
{
    return mobjNumberBoxAmpereSetting ? mobjNumberBoxAmpereSetting->text().trimmed() : QString();
}

// Complete means only non-empty; the value is not checked against the range here.
bool TFormPropertyFuseStarter::AmpereComplete() const
{
    return !AmpereText().isEmpty();
}

// Forms built without start radios skip this. Any stored text other than "Hot", including none,
// selects Cold Start.
void TFormPropertyFuseStarter::LoadStartState()
{
    if (mobjRadioButtonHotStart == nullptr)
        return;
    const bool lblnHot = Properties().ReadAsString(u"HotStartOrColdStart"_qs) == u"Hot";
    mobjRadioButtonHotStart->setChecked(lblnHot);
    mobjRadioButtonColdStart->setChecked(!lblnHot);
}

// Writes "Hot" or "Cold" only when the form has the start radios.
void TFormPropertyFuseStarter::SaveStartState(TKVLDataObjectDictionary& aobjProperties) const
{
    if (mobjRadioButtonHotStart != nullptr)
        aobjProperties.WriteAsString(u"HotStartOrColdStart"_qs,
                                     mobjRadioButtonHotStart->isChecked() ? u"Hot"_qs : u"Cold"_qs);
}

// ---------------------------------------------------------------------------------------------------
// Power fuses

TFormPropertyPowerFuse::TFormPropertyPowerFuse(TTSNComponentClass& aobjTSNObject,
                                               TKVLDataObjectDictionary& aobjComponent,
                                               TPropertyEditMode aenmEditMode, const QString& astrFormName,
                                               const QString& astrDesignCaption)
    : TFormPropertyFuseStarter(aobjTSNObject, aobjComponent, aenmEditMode, astrFormName, astrDesignCaption,
                               false)
{
    // Power fuses reuse the three curve check boxes under their own curve names.
    CheckBoxVisibleCurveMin()->setText(u"Permissible Time"_qs);
    CheckBoxVisibleCurveCenter()->setText(u"Pre-Arcing Time"_qs);
    CheckBoxVisibleCurveMax()->setText(u"Operating Time"_qs);
    // The list is 96 - 34 = 62 high, the same as cintListHeight.
    mobjListBoxRatedCurrent = AddListGroup(u"GroupBoxRatedCurrent"_qs, u"Rated Current [A]"_qs,
                                           u"ListBoxRatedCurrent"_qs, ValueTop(), cintListGroupHeight,
                                           cintListGroupHeight - 34);
    FinishLayout(ValueTop() + cintListGroupHeight);
}

void TFormPropertyPowerFuse::LoadSettings()
{
    // The catalogue lists rated currents as one list text, and the stored choice falls back to the
    // catalogue default.
    FillList(mobjListBoxRatedCurrent, SplitListText(Data().ReadAsString(u"RatedCurrentValues"_qs)),
             Properties().ReadAsString(u"RatedCurrent"_qs), Data().ReadAsString(u"DefaultRatedCurrent"_qs));
}

bool TFormPropertyPowerFuse::SettingsComplete() const
{
    return mobjListBoxRatedCurrent->HasSelection();
}

void TFormPropertyPowerFuse::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    // Saves the selected row's text as the rated current.
    aobjProperties.WriteAsString(u"RatedCurrent"_qs, mobjListBoxRatedCurrent->SelectedText());
}

// Each subclass only supplies its form name and caption.
TFormPropertyMVPF::TFormPropertyMVPF(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                     TPropertyEditMode aenmEditMode)
    : TFormPropertyPowerFuse(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyMVPF"_qs, u"MVPF"_qs)
{
}

TFormPropertyLVPF::TFormPropertyLVPF(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                     TPropertyEditMode aenmEditMode)
    : TFormPropertyPowerFuse(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyLVPF"_qs, u"LVPF"_qs)
{
}

// ---------------------------------------------------------------------------------------------------
// Overload relays

TFormPropertyOLR::TFormPropertyOLR(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                   TPropertyEditMode aenmEditMode)
    : TFormPropertyFuseStarter(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyOLR"_qs, u"OLR"_qs,
                               true)
{
    // The group holds the list plus one ampere row: 94 + 32 + 4 = 130.
    const int lintGroupHeight = cintFirstRowTop + cintRowPitch + 4;
    mobjListBoxHeatElement = AddListGroup(u"GroupBoxHeatElement"_qs, u"Heater Elements [A]"_qs,
                                          u"ListBoxHeatElement"_qs, ValueTop(), lintGroupHeight, cintListHeight);
    // Setting mobjRangeList is what enables ApplyAmpereRange on this form.
    mobjRangeList = mobjListBoxHeatElement;
    AddAmpereRow(qobject_cast<QGroupBox*>(mobjListBoxHeatElement->parentWidget()), cintFirstRowTop);
    // Outside loading, choosing another element resets the ampere box to that element's minimum.
    // While loading, LoadSettings applies the stored value itself.
    connect(mobjListBoxHeatElement, &QListWidget::currentRowChanged, this, [this] {
        if (!NowLoading())
            ApplyAmpereRange(QString());
    });
    FinishLayout(ValueTop() + lintGroupHeight);
}

void TFormPropertyOLR::LoadSettings()
{
    LoadStartState();
    QStringList larrElements;
    // The heater elements and their ampere ranges come from one dictionary, so list row and range
    // index match.
    ReadRangeDictionary(u"HeatElementValues"_qs, larrElements, marrAmpereSettingRanges);
    FillList(mobjListBoxHeatElement, larrElements, Properties().ReadAsString(u"HeatElement"_qs),
             Data().ReadAsString(u"DefaultHeatElement"_qs));
    // A new relay starts at its element's own current.
    QString lstrAmpere = Properties().ReadAsString(u"AmpereSetting"_qs);
    // A relay without a numeric stored setting uses the selected element's text instead. If that
    // text is not numeric either, ApplyAmpereRange falls back to the range minimum.
    if (!IsNumber(lstrAmpere))
        lstrAmpere = mobjListBoxHeatElement->SelectedText();
    ApplyAmpereRange(lstrAmpere);
}

bool TFormPropertyOLR::SettingsComplete() const
{
    // The form is complete only when an element is selected and the ampere box is not empty.
    return mobjListBoxHeatElement->HasSelection() && AmpereComplete();
}

void TFormPropertyOLR::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    // Saves start state, heater element and ampere setting; the element is stored as its list
    // text.
    SaveStartState(aobjProperties);
    aobjProperties.WriteAsString(u"HeatElement"_qs, mobjListBoxHeatElement->SelectedText());
    aobjProperties.WriteAsString(u"AmpereSetting"_qs, AmpereText());
}

// ---------------------------------------------------------------------------------------------------
// Manual motor starters

TFormPropertyMMS::TFormPropertyMMS(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                   TPropertyEditMode aenmEditMode)
    : TFormPropertyFuseStarter(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyMMS"_qs, u"MMS"_qs,
                               true)
{
    // The trip row sits one pitch below the ampere row at 126, so the group is 126 + 32 + 4 = 162
    // high.
    const int lintTripTop = cintFirstRowTop + cintRowPitch;
    const int lintGroupHeight = lintTripTop + cintRowPitch + 4;
    mobjListBoxRatedCurrent = AddListGroup(u"GroupBoxRatedCurrent"_qs, u"Rated Current [A]"_qs,
                                           u"ListBoxRatedCurrent"_qs, ValueTop(), lintGroupHeight, cintListHeight);
    mobjRangeList = mobjListBoxRatedCurrent;
    auto* lobjGroup = qobject_cast<QGroupBox*>(mobjListBoxRatedCurrent->parentWidget());
    AddAmpereRow(lobjGroup, cintFirstRowTop);
    AddLabel(lobjGroup, u"LabelInstantaneousTripValue"_qs, u"Instantaneous Trip Value"_qs,
             QRect(10, lintTripTop, cintLabelWidth, 24));
    mobjEditInstantaneousTripValue = AddEdit(lobjGroup, u"EditInstantaneousTripValue"_qs,
                                             QRect(cintBoxLeft, lintTripTop, cintBoxWidth, 24), true);
    mobjEditInstantaneousTripValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(lobjGroup, u"LabelUnitInstantaneousTripValue"_qs, u"[A]"_qs,
             QRect(cintUnitLeft, lintTripTop, 30, 24));
    // The trip value follows every row change, loading included, while the ampere reset happens
    // only outside loading and only for adjustable starters.
    connect(mobjListBoxRatedCurrent, &QListWidget::currentRowChanged, this, [this] {
        ShowTripValue();
        if (!NowLoading() && mblnAdjustableRatedCurrent)
            ApplyAmpereRange(QString());
    });
    FinishLayout(ValueTop() + lintGroupHeight);
}

// Fixed starters hide the ampere row and the start controls. The list is stretched down to the
// hidden box's bottom edge: 94 + 24 - 1 = 117, so its height becomes 117 + 1 - 24 = 94.
void TFormPropertyMMS::ShowFixedLayout()
{
    for (QWidget* lobjWidget : std::initializer_list<QWidget*>{
             mobjLabelAmpereSetting, mobjNumberBoxAmpereSetting, mobjLabelUnitAmpereSetting,
             mobjLabelAmpereSettingRange, mobjRadioButtonHotStart, mobjRadioButtonColdStart,
             mobjLineVisibleCurvesSP1})
        lobjWidget->hide();
    mobjListBoxRatedCurrent->resize(mobjListBoxRatedCurrent->width(),
                                    mobjNumberBoxAmpereSetting->geometry().bottom() + 1 -
                                        mobjListBoxRatedCurrent->y());
}

// Looks the trip value up by the selected rated-current text; a missing dictionary or entry leaves
// the field blank.
void TFormPropertyMMS::ShowTripValue()
{
    const TKVLDataObjectDictionary* lobjTrips = Data().GetDictionary(u"InstantaneousTripValues"_qs);
    const TKVLDataObjectItem* lobjTrip =
        lobjTrips ? lobjTrips->GetValue(mobjListBoxRatedCurrent->SelectedText()) : nullptr;
    mobjEditInstantaneousTripValue->setText(lobjTrip ? lobjTrip->GetAsString() : QString());
}

void TFormPropertyMMS::LoadSettings()
{
    // Decided first, because both the layout and the way RatedCurrentValues is read depend on it:
    // a range dictionary for adjustable starters, a plain list text for fixed ones.
    mblnAdjustableRatedCurrent = TTSNComponentClassMMS::Adjustable(Data());
    LoadStartState();
    QStringList larrRated;
    if (mblnAdjustableRatedCurrent) {
        ReadRangeDictionary(u"RatedCurrentValues"_qs, larrRated, marrAmpereSettingRanges);
    } else {
        ShowFixedLayout();
        larrRated = SplitListText(Data().ReadAsString(u"RatedCurrentValues"_qs));
    }
    FillList(mobjListBoxRatedCurrent, larrRated, Properties().ReadAsString(u"RatedCurrent"_qs),
             Data().ReadAsString(u"DefaultRatedCurrent"_qs));
    ShowTripValue();
    // Adjustable starters show their stored operational current, bounded by the selected row's
    // range.
    if (mblnAdjustableRatedCurrent)
        ApplyAmpereRange(Properties().ReadAsString(u"RatedOperationalCurrent"_qs));
}

bool TFormPropertyMMS::SettingsComplete() const
{
    // A fixed starter needs only a selected rated current.
    return mobjListBoxRatedCurrent->HasSelection() && (!mblnAdjustableRatedCurrent || AmpereComplete());
}

void TFormPropertyMMS::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    const QString lstrRated = mobjListBoxRatedCurrent->SelectedText();
    SaveStartState(aobjProperties);
    aobjProperties.WriteAsString(u"RatedCurrent"_qs, lstrRated);
    // For adjustable starters the minimum is the lower bound of the range's first item. When the
    // range is empty, the typed value is stored as the minimum too.
    if (mblnAdjustableRatedCurrent) {
        aobjProperties.WriteAsString(u"RatedOperationalCurrent"_qs, AmpereText());
        // The thermal curves are recorded at the lowest setting; drawing moves them from there.
        aobjProperties.WriteAsString(u"MinimumRatedOperationalCurrent"_qs,
                                     mobjAmpereRange.Count() > 0 ? mobjAmpereRange.GetItem(0).mstrMin
                                                                 : AmpereText());
    } else {
        // A fixed starter stores its rated current as both the operational current and the
        // minimum.
        aobjProperties.WriteAsString(u"RatedOperationalCurrent"_qs, lstrRated);
        aobjProperties.WriteAsString(u"MinimumRatedOperationalCurrent"_qs, lstrRated);
    }
    // The trip value is stored exactly as the read-only field shows it, blank included.
    aobjProperties.WriteAsString(u"InstantaneousTripValue"_qs, mobjEditInstantaneousTripValue->text());
}

// ---------------------------------------------------------------------------------------------------
// Contactor-type motor controllers

TFormPropertyCMC::TFormPropertyCMC(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                   TPropertyEditMode aenmEditMode)
    : TFormPropertyFuseStarter(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyCMC"_qs, u"CMC"_qs,
                               true)
{
    // The operating-time group sits one gap below the rated-current group: 346 + 96 + 8 = 450. The
    // form's height then becomes 450 + 96 + 16 + 50 = 612.
    const int lintTimeTop = ValueTop() + cintListGroupHeight + cintGroupGap;
    mobjListBoxRatedCurrent = AddListGroup(u"GroupBoxRatedCurrent"_qs, u"Rated Current [A]"_qs,
                                           u"ListBoxRatedCurrent"_qs, ValueTop(), cintListGroupHeight,
                                           cintListGroupHeight - 34);
    mobjListBoxOperatingTime = AddListGroup(u"GroupBoxOperatingTime"_qs, u"Operating Time [s]"_qs,
                                            u"ListBoxOperatingTime"_qs, lintTimeTop, cintListGroupHeight,
                                            cintListGroupHeight - 34);
    FinishLayout(lintTimeTop + cintListGroupHeight);
}

// Both lists take their items, stored choices and defaults from the catalogue, in the same way as
// the power fuses.
void TFormPropertyCMC::LoadSettings()
{
    LoadStartState();
    FillList(mobjListBoxRatedCurrent, SplitListText(Data().ReadAsString(u"RatedCurrentValues"_qs)),
             Properties().ReadAsString(u"RatedCurrent"_qs), Data().ReadAsString(u"DefaultRatedCurrent"_qs));
    FillList(mobjListBoxOperatingTime, SplitListText(Data().ReadAsString(u"OperatingTimeValues"_qs)),
             Properties().ReadAsString(u"OperatingTime"_qs), Data().ReadAsString(u"DefaultOperatingTime"_qs));
}

// The form is complete only when both a rated current and an operating time are selected.
bool TFormPropertyCMC::SettingsComplete() const
{
    return mobjListBoxRatedCurrent->HasSelection() && mobjListBoxOperatingTime->HasSelection();
}

void TFormPropertyCMC::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    SaveStartState(aobjProperties);
    aobjProperties.WriteAsString(u"RatedCurrent"_qs, mobjListBoxRatedCurrent->SelectedText());
    aobjProperties.WriteAsString(u"OperatingTime"_qs, mobjListBoxOperatingTime->SelectedText());
}
