/*
 * Builds the settings dialog of the multi-element relay on top of the dial relays' shared form.
 * The constructor reuses the shared CT, time-delay and instantaneous groups as the CT-tap, OC and
 * INST groups, adds DT and ground-fault groups in a right column, and widens the left column's
 * labels. LoadSettings fills the lists and number boxes from the component's Properties, with the
 * catalogue Data supplying value ranges and defaults. It then either shows the stored rated
 * operating current or derives it through UpdateDerived, using the same OperatingCurrent function
 * the drawing uses. SaveSettings writes each setting back, along with two values copied from the
 * catalogue.
 */
#include "devices/relay_yd40k/form_property_relay_yd40k.h"

#include "devices/relay_yd40k/relay_yd40k.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Design positions (client units). The dial relays' layout ends its element groups at 536; this one
// has four element groups in two columns and is taller by the difference.
constexpr int cintMargin = 16;
// The left column holds the longer labels (the OC and INST elements), the right one the shorter.
constexpr int cintLeftWidth = 360;
// The right column starts 8 units after the left one: 16 + 360 + 8 = 384. Its width is 680 − 16 −
// 384 = 280, so both columns keep the same 16-unit margin inside a 680-wide client area.
constexpr int cintRightColumn = cintMargin + cintLeftWidth + 8;
constexpr int cintRightWidth = 680 - cintMargin - cintRightColumn;
constexpr int cintWideLabel = 182;
constexpr int cintElementTop = 350;
constexpr int cintOCHeight = 160;
constexpr int cintTwoRowHeight = 100;
constexpr int cintOneRowHeight = 70;
constexpr int cintGroupGap = 8;
constexpr int cintDialButtonBarTop = 548;
// The left column is the lower one. It ends at 350 + 160 + 8 + 70 = 588, and the right column ends
// at 350 + 100 + 8 + 100 = 558. Adding the 12-unit gap gives 600, against 548 for the dial layout,
// so the constructor passes 548 − 600 = −52 to ShrinkBottom.
constexpr int cintButtonBarTop = cintElementTop + cintOCHeight + cintGroupGap + cintOneRowHeight + 12;
// Row n of a group starts at 26 + 30·n. The OC group's fourth row (n = 3) starts at 116 and ends
// at 140 with a 24-high box, which fits inside its height of 160.
constexpr int cintFirstRow = 26;
constexpr int cintRowPitch = 30;
constexpr int cintLabelWidth = 150;
// Room kept at the right end of each row for the element's lock box.
constexpr int cintLockSize = 22;

// Gives a row of a group its label width and control width (the shared row builders use one label
// width for every dialog).
void PlaceRow(QWidget* aobjControl, int aintLabelWidth, int aintControlWidth)
{
    // Finds a control's label by naming convention. The first matching type prefix is stripped, so
    // "ComboBoxOCCurrent" becomes "OCCurrent" and the label looked up is "LabelOCCurrent". When no
    // such label exists, only the control is moved.
    QString lstrName = aobjControl->objectName();
    for (const QString& lstrPrefix : {u"ComboBox"_qs, u"NumberBox"_qs, u"Edit"_qs}) {
        if (lstrName.startsWith(lstrPrefix)) {
            lstrName = lstrName.mid(lstrPrefix.size());
            break;
        }
    }
    if (auto* lobjLabel = aobjControl->parentWidget()->findChild<QLabel*>(u"Label"_qs + lstrName)) {
        QRect lrecLabel = lobjLabel->geometry();
        lrecLabel.setWidth(aintLabelWidth);
        lobjLabel->setGeometry(lrecLabel);
    }
    // The control starts 10 units plus the label width from the group's left edge and keeps its
    // own top and height. With the wide label this is 10 + 182 = 192.
    aobjControl->setGeometry(10 + aintLabelWidth, aobjControl->y(), aintControlWidth, aobjControl->height());
}

// A stored number, or nothing for a text that is none (a hand-edited study): the box then starts
// from the catalogue default instead of refusing to open.
QString NumberOrEmpty(const QString& astrText)
{
    // The text is trimmed only for the parse test. A number or a special setting text is returned
    // exactly as given, while anything else (for example "abc") becomes empty.
    bool lblnOk = false;
    astrText.trimmed().toDouble(&lblnOk);
    return lblnOk || IsSpecialSettingText(astrText) ? astrText : QString();
}

} // namespace

// Each of the five ranges is created with the localized "Steps" label text.
TFormPropertyOCR_YD40K::TFormPropertyOCR_YD40K(TTSNComponentClass& aobjTSNObject,
                                               TKVLDataObjectDictionary& aobjComponent,
                                               TPropertyEditMode aenmEditMode)
    : TFormPropertyOCR_Dial(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyOCR_YD40K"_qs,
                            u"OCR"_qs),
      mobjOCTimeRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjDTCurrentRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjDTTimeRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjINSTCurrentRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs)),
      mobjGTimeRange(aobjTSNObject.Host().MultiLang().LabelText(u"Steps"_qs))
{
    // The shared CT group holds the tap; the time-delay group becomes the OC element and the
    // instantaneous group moves below it; DT and ground fault take the right column.
    mobjGroupBoxCT->setObjectName(u"GroupBoxCTTap"_qs);
    mobjGroupBoxCT->setTitle(u"CT Tap"_qs);
    // The time-delay group is renamed so that lookups by name find it as the OC group; the
    // GroupBoxOC accessor returns this same group.
    mobjGroupBoxTD->setObjectName(u"GroupBoxOC"_qs);
    mobjGroupBoxTD->setTitle(u"51 OC Inverse Time Element"_qs);
    mobjGroupBoxTD->setGeometry(cintMargin, cintElementTop, cintLeftWidth, cintOCHeight);
    mobjGroupBoxINST->setTitle(u"50 INST Instantaneous Element"_qs);
    mobjGroupBoxINST->setGeometry(cintMargin, cintElementTop + cintOCHeight + cintGroupGap, cintLeftWidth,
                                  cintOneRowHeight);
    mobjGroupBoxDT = AddGroup(this, u"GroupBoxDT"_qs, u"51 DT Definite Time Element"_qs,
                              QRect(cintRightColumn, cintElementTop, cintRightWidth, cintTwoRowHeight));
    mobjGroupBoxG = AddGroup(this, u"GroupBoxG"_qs, u"67 DG / 51 G Ground Fault Element"_qs,
                             QRect(cintRightColumn, cintElementTop + cintTwoRowHeight + cintGroupGap,
                                   cintRightWidth, cintTwoRowHeight));
    // Negative here: the dialog grows by 52 units, as worked out for the button-bar constant.
    ShrinkBottom(cintDialButtonBarTop - cintButtonBarTop);

    mobjCTTap = AddCombo(mobjGroupBoxCT, u"ComboBoxCTTap"_qs, u"Primary Rated Current [A]"_qs, 0);
    mobjOCCharacteristics =
        AddCombo(mobjGroupBoxTD, u"ComboBoxOCCharacteristics"_qs, u"Characteristics"_qs, 0);
    mobjOCCurrent = AddCombo(mobjGroupBoxTD, u"ComboBoxOCCurrent"_qs, u"Current Setting [%]"_qs, 1);
    mobjRatedOperatingCurrent =
        AddReadOnly(mobjGroupBoxTD, u"EditRatedOperatingCurrent"_qs, u"Rated Operating Current [A]"_qs, 2);
    mobjOCTime = AddNumberBox(mobjGroupBoxTD, u"NumberBoxOCTime"_qs, u"Time Setting [Times]"_qs, 3);
    // The CT-tap row and all four OC rows get the 182-wide label. This leaves 360 − 182 − 20 − 22
    // = 136 for the control, which ends at 328 and keeps room for the lock box.
    for (QWidget* lobjControl : std::initializer_list<QWidget*>{
             mobjCTTap, mobjOCCharacteristics, mobjOCCurrent, mobjRatedOperatingCurrent, mobjOCTime})
        PlaceRow(lobjControl, cintWideLabel, cintLeftWidth - cintWideLabel - 20 - cintLockSize);
    // The OC lock belongs to the reused time-delay group. It is saved as "OCOff".
    mobjCheckBoxTDOff = AddElementLock(mobjGroupBoxTD, u"OC"_qs);
    mobjDTCurrent = AddNumberBox(mobjGroupBoxDT, u"NumberBoxDTCurrent"_qs, u"Current Setting [Times]"_qs, 0);
    mobjDTTime = AddNumberBox(mobjGroupBoxDT, u"NumberBoxDTTime"_qs, u"Time Setting [s]"_qs, 1);
    mobjCheckBoxDTOff = AddElementLock(mobjGroupBoxDT, u"DT"_qs);
    mobjINSTCurrent =
        AddNumberBox(mobjGroupBoxINST, u"NumberBoxINSTCurrent"_qs, u"Current Setting [Times]"_qs, 0);
    // The INST box was first sized by AddNumberBox for a 150-wide label. It is re-placed here to
    // line up with the OC rows above it.
    PlaceRow(mobjINSTCurrent, cintWideLabel, cintLeftWidth - cintWideLabel - 20 - cintLockSize);
    mobjCheckBoxINSTOff = AddElementLock(mobjGroupBoxINST, u"INST"_qs);
    mobjGCurrent = AddCombo(mobjGroupBoxG, u"ComboBoxGCurrent"_qs, u"Current Setting [A]"_qs, 0);
    mobjGTime = AddNumberBox(mobjGroupBoxG, u"NumberBoxGTime"_qs, u"Time Setting [s]"_qs, 1);
    mobjCheckBoxGOff = AddElementLock(mobjGroupBoxG, u"G"_qs);
    // Enter walks the settings; a lock box that is shown comes before the element's first entry.
    SetSettingChain({mobjRatedOperatingCurrent, mobjOCTime, mobjCheckBoxDTOff, mobjDTCurrent, mobjDTTime,
                     mobjCheckBoxINSTOff, mobjINSTCurrent, mobjCheckBoxGOff, mobjGCurrent, mobjGTime});
    // The combos are watched before FormCreate runs.
    WatchCombos();
    FormCreate();
}

TNumberBox* TFormPropertyOCR_YD40K::AddNumberBox(QGroupBox* aobjGroup, const QString& astrName,
                                                 const QString& astrLabel, int aintRow)
{
    // Example: row 1 starts at 26 + 30 = 56, and its label sits 3 units lower at 59 so it lines up
    // with the 24-high box.
    const int lintTop = cintFirstRow + aintRow * cintRowPitch;
    // "NumberBox" is 9 characters long, so "NumberBoxDTTime" gets the label "LabelDTTime". This is
    // the same name PlaceRow looks up.
    AddLabel(aobjGroup, u"Label"_qs + astrName.mid(9), astrLabel, QRect(10, lintTop + 3, cintLabelWidth, 20));
    auto* lobjBox = new TNumberBox(aobjGroup); // owned by the group
    lobjBox->setObjectName(astrName);
    // The width is whatever is left after the label, the margins and the lock box. In the 280-wide
    // DT group this is 280 − 150 − 20 − 22 = 88.
    lobjBox->setGeometry(10 + cintLabelWidth, lintTop,
                         aobjGroup->width() - cintLabelWidth - 20 - cintLockSize, 24);
    lobjBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RegisterNumberBox(lobjBox);
    // Typing refreshes the buttons. Text set while NowLoading() is true is skipped.
    connect(lobjBox, &QLineEdit::textChanged, this, [this] {
        if (!NowLoading())
            UpdateButtons();
    });
    return lobjBox;
}

void TFormPropertyOCR_YD40K::FillNumberBox(TNumberBox* aobjBox, TInputRangeAndStep& aobjRange,
                                           const QString& astrValuesKey, const QString& astrDefaultKey,
                                           const QString& astrStored, TLockCheckBox* aobjLock,
                                           bool ablnStoredLocked)
{
    // The catalogue's range-and-step text for this setting decides the box's bounds and steps. The
    // range object must outlive the box, which is why the ranges are members of the form.
    aobjRange.Init(Data().ReadAsString(astrValuesKey));
    // Stored and default texts that are not numbers are blanked before resolution. An unreadable
    // stored value therefore falls back to the catalogue default.
    const TLockedSetting lrecSetting = ResolveLockedSetting(
        NumberOrEmpty(astrStored), NumberOrEmpty(Data().ReadAsString(astrDefaultKey)), {});
    aobjRange.SetNumberBoxProperties(aobjBox, lrecSetting.mstrValue);
    // The lock box is shown only when a lock box is passed and the range text offers an off value.
    // Otherwise it is left untouched.
    if (aobjLock != nullptr && aobjRange.OffExists()) {
        aobjLock->show();
        // The raw stored text decides which flag is used. An empty text (a new component) takes
        // the lock state resolved from the default; any other text takes the saved flag.
        aobjLock->setChecked(astrStored.isEmpty() ? lrecSetting.mblnLocked : ablnStoredLocked);
        ApplyLock(aobjLock);
    }
}

void TFormPropertyOCR_YD40K::LoadSettings()
{
    const TKVLDataObjectDictionary& p = Properties();
    FillCombo(mobjCTTap, u"CTTapValues"_qs, u"DefaultCTTapValue"_qs, p.ReadAsString(u"CTTap"_qs));
    // The characteristic list gets an "OperateCharacteristics\" prefix and has no lock. The OC
    // element's lock is tied to the OC current list instead.
    FillCombo(mobjOCCharacteristics, u"OCCharacteristicsValues"_qs, u"DefaultOCCharacteristicsValue"_qs,
              p.ReadAsString(u"OCCharacteristics"_qs), nullptr, false, u"OperateCharacteristics\\"_qs);
    FillCombo(mobjOCCurrent, u"OCCurrentValues"_qs, u"DefaultOCCurrentValue"_qs,
              p.ReadAsString(u"OCCurrent"_qs), mobjCheckBoxTDOff, p.ReadAsBoolean(u"OCOff"_qs));
    FillNumberBox(mobjOCTime, mobjOCTimeRange, u"OCTimeValues"_qs, u"DefaultOCTimeValue"_qs,
                  p.ReadAsString(u"OCTime"_qs));
    FillNumberBox(mobjDTCurrent, mobjDTCurrentRange, u"DTCurrentValues"_qs, u"DefaultDTCurrentValue"_qs,
                  p.ReadAsString(u"DTCurrent"_qs), mobjCheckBoxDTOff, p.ReadAsBoolean(u"DTOff"_qs));
    FillNumberBox(mobjDTTime, mobjDTTimeRange, u"DTTimeValues"_qs, u"DefaultDTTimeValue"_qs,
                  p.ReadAsString(u"DTTime"_qs));
    FillNumberBox(mobjINSTCurrent, mobjINSTCurrentRange, u"INSTCurrentValues"_qs,
                  u"DefaultINSTCurrentValue"_qs, p.ReadAsString(u"INSTCurrent"_qs), mobjCheckBoxINSTOff,
                  p.ReadAsBoolean(u"INSTOff"_qs));
    FillCombo(mobjGCurrent, u"GCurrentValues"_qs, u"DefaultGCurrentValue"_qs, p.ReadAsString(u"GCurrent"_qs),
              mobjCheckBoxGOff, p.ReadAsBoolean(u"GOff"_qs));
    FillNumberBox(mobjGTime, mobjGTimeRange, u"GTimeValues"_qs, u"DefaultGTimeValue"_qs,
                  p.ReadAsString(u"GTime"_qs));
    // The operating current the study was saved with stays as it was until the tap or pick-up changes.
    const QString lstrStored = NumberOrEmpty(p.ReadAsString(u"RatedOperatingCurrent"_qs));
    // Example: a stored "150" is shown as 150. An empty or special text is replaced by a value
    // derived from the tap and the OC current.
    if (!lstrStored.isEmpty() && !IsSpecialSettingText(lstrStored))
        ShowRatedOperatingCurrent(StrToFloat(lstrStored));
    else
        UpdateDerived();
}

void TFormPropertyOCR_YD40K::ShowRatedOperatingCurrent(double adblValue)
{
    // Shown with no decimal places. SaveSettings stores this rounded text.
    mobjRatedOperatingCurrent->setText(TKVLStringHelper::Format(u"%.0f"_qs, {adblValue}));
}

void TFormPropertyOCR_YD40K::UpdateDerived()
{
    const QString lstrTap = SelectedValue(mobjCTTap);
    const QString lstrCurrent = SelectedValue(mobjOCCurrent);
    // When either list has no selection, the field keeps the text it had.
    if (lstrTap.isEmpty() || lstrCurrent.isEmpty())
        return;
    ShowRatedOperatingCurrent(
        TTSNComponentClassOCR_YD40K::OperatingCurrent(StrToFloat(lstrTap), StrToFloat(lstrCurrent)));
}

bool TFormPropertyOCR_YD40K::SettingsComplete() const
{
    if (!TFormPropertyOCR_Dial::SettingsComplete())
        return false;
    // Only emptiness is tested here. Every box counts, even one whose element lock is checked.
    for (const TNumberBox* lobjBox : {mobjOCTime, mobjDTCurrent, mobjDTTime, mobjINSTCurrent, mobjGTime}) {
        if (lobjBox->text().trimmed().isEmpty())
            return false;
    }
    return true;
}

void TFormPropertyOCR_YD40K::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    aobjProperties.WriteAsString(u"CTTap"_qs, SelectedValue(mobjCTTap));
    // The text saved is the rounded text shown in the dialog, not a recomputed value.
    aobjProperties.WriteAsString(u"RatedOperatingCurrent"_qs, mobjRatedOperatingCurrent->text());
    aobjProperties.WriteAsBoolean(u"OCOff"_qs, mobjCheckBoxTDOff->isChecked());
    aobjProperties.WriteAsString(u"OCCharacteristics"_qs, SelectedValue(mobjOCCharacteristics));
    aobjProperties.WriteAsString(u"OCCurrent"_qs, SelectedValue(mobjOCCurrent));
    aobjProperties.WriteAsString(u"OCTime"_qs, mobjOCTime->text());
    // The minimum OC time and the INST time cannot be edited. They are copied from the catalogue
    // on every save, and ReadSettings later reads them from Properties.
    aobjProperties.WriteAsString(u"OCMinTime"_qs, Data().ReadAsString(u"MinimumOCOperationTime"_qs));
    aobjProperties.WriteAsBoolean(u"DTOff"_qs, mobjCheckBoxDTOff->isChecked());
    aobjProperties.WriteAsString(u"DTCurrent"_qs, mobjDTCurrent->text());
    aobjProperties.WriteAsString(u"DTTime"_qs, mobjDTTime->text());
    aobjProperties.WriteAsBoolean(u"INSTOff"_qs, mobjCheckBoxINSTOff->isChecked());
    aobjProperties.WriteAsString(u"INSTCurrent"_qs, mobjINSTCurrent->text());
    aobjProperties.WriteAsString(u"INSTTime"_qs, Data().ReadAsString(u"INSTTimeValue"_qs));
    aobjProperties.WriteAsBoolean(u"GOff"_qs, mobjCheckBoxGOff->isChecked());
    aobjProperties.WriteAsString(u"GCurrent"_qs, SelectedValue(mobjGCurrent));
    aobjProperties.WriteAsString(u"GTime"_qs, mobjGTime->text());
}
