/*
 * Builds and runs a component's property dialog. The shared groups (model info, caption and
 * description, transformation voltages, curve colour and visible curves) and a button bar are
 * placed by hand at fixed coordinates on a form of fixed size. Execute loads the component's
 * "Data" and "Properties" into these groups, then has LoadSettings and CheckFaultCurrents-related
 * code add the settings of the component's own kind, translates the form and shows it modally. On
 * the first show, FormShow fits the texts and sets the focus. OK and Apply check the entries,
 * write the controls back into "Properties", add a new component to the document, draw it and
 * commit it, while a failed save or Cancel restores the component to its last committed state.
 * mblnNowLoading keeps handlers from reacting to values set while loading.
 */
#include "dialogs/form_property.h"

#include "curves/component_pairing.h"
#include "dialogs/form_controls.h"
#include "dialogs/form_fit.h"

#include "dialogs/input_range_and_step.h"
#include "dialogs/property_controls.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// The caption limit is enforced through the edit's maxLength in FormCreate. The description limit
// is enforced by cutting the text in a textChanged handler, because QPlainTextEdit has no maximum
// length of its own.
constexpr int cintCaptionMaxLength = 255;
constexpr int cintDescriptionMaxLength = 1023;
// The label column and the row pitch of the shared groups.
constexpr int cintLabelWidth = 100;
// Row r of the info group starts at y = 22 + r * 28, so the five edits sit at 22, 50, 78, 106 and
// 134, and the discontinued label sits at 160. With edits 24 high, this leaves 4 pixels between
// rows.
constexpr int cintRowPitch = 28;
constexpr int cintEditHeight = 24;

} // namespace


// Pulls the window left and up until its far edges fit, then pushes it right and down so its near
// edges are inside the area; the near edge wins when the window is larger than the area.
// QRect::right() is left + width - 1, hence the + 1. Example: for an area 0..1919 and a window 800
// wide at x = 1500, x becomes min(1500, 1120) = 1120; for a window 2000 wide, x becomes -80, then
// 0.
QPoint KeepOnScreen(const QPoint& arecPos, const QSize& arecSize, const QRect& arecAvailable)
{
    int x = std::min(arecPos.x(), arecAvailable.right() + 1 - arecSize.width());
    int y = std::min(arecPos.y(), arecAvailable.bottom() + 1 - arecSize.height());
    x = std::max(x, arecAvailable.left());
    y = std::max(y, arecAvailable.top());
    return {x, y};
}

// An empty stored value falls back to the default. "OFF" or "LOCK" yields the first item (or an
// empty text when there are no items) together with the locked flag. Any other value is returned
// unchanged and unlocked.
TLockedSetting ResolveLockedSetting(const QString& astrStored, const QString& astrDefault,
                                    const QStringList& aarrItems)
{
    const QString lstrValue = astrStored.isEmpty() ? astrDefault : astrStored;
    if (lstrValue == u"OFF" || lstrValue == u"LOCK")
        return {aarrItems.isEmpty() ? QString() : aarrItems.first(), true};
    return {lstrValue, false};
}

// Translated texts and filled lists are known only once the dialog shows: texts and lists are fitted,
// read-only fields shown as text, the button bar put last in the Tab order, and the focus put on the
// first setting, not on the model's data or the caption.
namespace {

// The button bar is moved to the end of the Tab order before the first tab stop is searched, so
// the search walks the final order. The focus lands on the first control that is not in the
// notice, the bar or the six shared groups, which is the first control of the form's own groups.
// When there is none, the focus is left where Qt put it.
void FitControlsAndFocus(TFormProperty& aobjForm)
{
    FitFormTexts(&aobjForm);
    ShowReadOnlyEditsAsText(&aobjForm);
    MoveToEndOfTabOrder(&aobjForm, {aobjForm.CheckBoxSeparate(), aobjForm.ButtonApply(), aobjForm.ButtonOk(),
                                    aobjForm.ButtonCancel()});
    QList<QWidget*> larrShared = {aobjForm.ImageUpdated(), aobjForm.CalloutPanelNotification(),
                                  aobjForm.Line1(),        aobjForm.CheckBoxSeparate(),
                                  aobjForm.ButtonApply(),  aobjForm.ButtonOk(),
                                  aobjForm.ButtonCancel()};
    // The shared groups are looked up by object name rather than through their members, so each
    // group the form did not create adds a null entry to the list.
    for (const QString& lstrGroup :
         {u"GroupBoxInfo"_qs, u"GroupBoxCaptionAndDescription"_qs, u"GroupBoxTransformation"_qs,
          u"GroupBoxCurveColor"_qs, u"GroupBoxVisibleCurves"_qs, u"GroupBoxSymbol"_qs})
        larrShared.append(aobjForm.findChild<QWidget*>(lstrGroup));
    if (QWidget* lobjFirst = FirstTabStopOutside(&aobjForm, larrShared))
        lobjFirst->setFocus(Qt::OtherFocusReason);
}

} // namespace

// One driver is shared by every property form. When set, ShowModal shows the form without exec()
// and hands it to the driver.
TFormProperty::TModalDriver TFormProperty::mevtModalDriver;

// The parent falls back to the host's dialog owner. The groups are placed in absolute coordinates
// inside the fixed design size, and mblnNowLoading stays true until the first showEvent runs
// FormShow.
TFormProperty::TFormProperty(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                             TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : QDialog(aobjParent ? aobjParent : aobjTSNObject.Host().DialogOwner()), mobjTSNObject(&aobjTSNObject),
      menmEditMode(aenmEditMode), mobjComponent(&aobjComponent)
{
    mblnNowLoading = true;
    setObjectName(u"FormProperty"_qs);
    setWindowTitle(u"Property"_qs);
    // A single border with the system menu only: no resizing, no minimising or maximising.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(cintDesignWidth, cintDesignHeight);
    setModal(true);
    CreateNotice();
}

TFormProperty::~TFormProperty() = default;

void TFormProperty::SetModalDriver(TModalDriver aevtDriver)
{
    // A driver that tests false makes ShowModal use exec() again.
    mevtModalDriver = std::move(aevtDriver);
}

QString TFormProperty::Category() const
{
    return mobjTSNObject->Info().mstrCategory;
}

QString TFormProperty::LabelText(const QString& astrKey) const
{
    return Host().MultiLang().LabelText(astrKey);
}

// ---------------------------------------------------------------------------------------------------
// Building

void TFormProperty::CreateNotice()
{
    // The image stays hidden until ShowUpdateNotice finds something to report. A click only
    // reopens the callout while the callout is hidden, and reopening re-runs the update check.
    mobjImageUpdated = new TNoticeImage(this); // owned by the form
    mobjImageUpdated->setObjectName(u"ImageUpdated"_qs);
    mobjImageUpdated->setGeometry(12, 10, 12, 12);
    mobjImageUpdated->hide();
    connect(mobjImageUpdated, &TNoticeImage::clicked, this, [this] {
        if (mobjCalloutPanelNotification->isHidden())
            ShowUpdateNotice();
    });

    // This geometry only holds until PlaceUpdateNotice sizes the panel to the form and puts it
    // under the image.
    mobjCalloutPanelNotification = new TCalloutPanel(this); // owned by the form
    mobjCalloutPanelNotification->setObjectName(u"CalloutPanelNotification"_qs);
    mobjCalloutPanelNotification->setProperty("StyleLookup", u"calloutpanelnotificationstyle"_qs);
    mobjCalloutPanelNotification->setGeometry(16, 78, 649, 85);
    mobjCalloutPanelNotification->SetCallout(12, 4, 80);
    mobjCalloutPanelNotification->hide();

    // The 10-pixel inset and the 44 pixels taken from the width keep the text clear of the close
    // button at the right.
    mobjLabelNotification = new QLabel(mobjCalloutPanelNotification); // owned by the callout
    mobjLabelNotification->setObjectName(u"LabelNotification"_qs);
    mobjLabelNotification->setWordWrap(true);
    mobjLabelNotification->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mobjLabelNotification->setGeometry(10, 10, 649 - 44, 85 - 16);

    auto* lobjClose = new QToolButton(mobjCalloutPanelNotification); // owned by the callout
    lobjClose->setObjectName(u"ButtonCloseNotification"_qs);
    // The button shows a × glyph as its text instead of an icon.
    lobjClose->setText(u"\u00D7"_qs);
    lobjClose->setAutoRaise(true);
    lobjClose->setGeometry(649 - 26, 8, 20, 20);
    // Closing hides only the callout. The image stays visible, so the notice can be opened again
    // by clicking it.
    connect(lobjClose, &QToolButton::clicked, mobjCalloutPanelNotification, &QWidget::hide);

    // The button's position is measured from the callout's right and bottom edges.
    // PlaceUpdateNotice repeats that calculation whenever the panel changes size.
    mobjButtonUpdate = AddButton(mobjCalloutPanelNotification, u"ButtonUpdate"_qs, u"Update"_qs,
                                 QRect(649 - 100, 85 - 32, 90, 24));
    mobjButtonUpdate->hide();
    connect(mobjButtonUpdate, &QPushButton::clicked, this, &TFormProperty::ButtonUpdateClick);
}

// The panel spans the form's width less 16 pixels on each side and sits 2 pixels below the image.
// Its children were placed for a width of 649, so they are moved again relative to the new width.
// The pointer's position is set to the image's centre relative to the panel, less half the
// pointer's width. Example: with the image at x = 300 and a pointer 12 wide, the position is 300 +
// 6 - 16 - 6 = 284.
void TFormProperty::PlaceUpdateNotice(const QPoint& arecImagePos)
{
    mobjImageUpdated->move(arecImagePos);
    const int lintLeft = 16;
    const int lintWidth = width() - 2 * lintLeft;
    const int lintHeight = 85;
    mobjCalloutPanelNotification->setGeometry(lintLeft, arecImagePos.y() + mobjImageUpdated->height() + 2,
                                              lintWidth, lintHeight);
    const int lintPointer = mobjCalloutPanelNotification->CalloutWidth();
    mobjCalloutPanelNotification->SetCallout(lintPointer, mobjCalloutPanelNotification->CalloutLength(),
                                             arecImagePos.x() + mobjImageUpdated->width() / 2 - lintLeft -
                                                 lintPointer / 2);
    mobjLabelNotification->setGeometry(10, 10, lintWidth - 44, lintHeight - 16);
    if (auto* lobjClose =
            mobjCalloutPanelNotification->findChild<QToolButton*>(u"ButtonCloseNotification"_qs))
        lobjClose->move(lintWidth - 26, 8);
    mobjButtonUpdate->move(lintWidth - 100, lintHeight - 32);
}

void TFormProperty::CreateInfoGroup(const QRect& arecGeometry)
{
    mobjGroupBoxInfo = AddGroup(this, u"GroupBoxInfo"_qs, u"Model"_qs, arecGeometry);
    // The edit column starts after a 10-pixel margin, the label column and a 2-pixel gap. For a
    // group 320 wide, the edits are 320 - 112 - 10 = 198 wide.
    const int lintEditLeft = 10 + cintLabelWidth + 2;
    const int lintEditWidth = arecGeometry.width() - lintEditLeft - 10;
    auto lfncRow = [&](int aintRow, const QString& astrName, const QString& astrLabel) {
        const int y = 22 + aintRow * cintRowPitch;
        AddLabel(mobjGroupBoxInfo, u"Label"_qs + astrName, astrLabel,
                 QRect(10, y, cintLabelWidth, cintEditHeight));
        return AddEdit(mobjGroupBoxInfo, u"Edit"_qs + astrName,
                       QRect(lintEditLeft, y, lintEditWidth, cintEditHeight), true);
    };
    mobjEditModelNo = lfncRow(0, u"ModelNo"_qs, u"Model No."_qs);
    mobjEditModelName = lfncRow(1, u"ModelName"_qs, u"Model Name"_qs);
    mobjEditManufacturer = lfncRow(2, u"Manufacturer"_qs, u"Manufacturer"_qs);
    mobjEditSpecification = lfncRow(3, u"Specification"_qs, u"Specification"_qs);
    mobjEditCharacteristics = lfncRow(4, u"Characteristics"_qs, u"Characteristics"_qs);
    // The label is given its own text colour and stays hidden until LoadCommonSettings finds the
    // model marked as discontinued.
    mobjLabelDiscontinued = AddLabel(mobjGroupBoxInfo, u"LabelDiscontinued"_qs, QString(),
                                     QRect(lintEditLeft, 22 + 5 * cintRowPitch - 2, lintEditWidth, 20));
    QPalette lobjPalette = mobjLabelDiscontinued->palette();
    lobjPalette.setColor(QPalette::WindowText, QColor(0xC0, 0x20, 0x20));
    mobjLabelDiscontinued->setPalette(lobjPalette);
    mobjLabelDiscontinued->hide();
}

void TFormProperty::CreateCaptionGroup(const QRect& arecGeometry)
{
    mobjGroupBoxCaptionAndDescription =
        AddGroup(this, u"GroupBoxCaptionAndDescription"_qs, u"Caption and Description"_qs, arecGeometry);
    // Every row spans the group's width less 10 pixels on each side. The memo takes the rest of
    // the height: for a group 190 high it runs from y = 90 to y = 180.
    const int lintWidth = arecGeometry.width() - 20;
    AddLabel(mobjGroupBoxCaptionAndDescription, u"LabelCaption"_qs, u"Caption"_qs,
             QRect(10, 20, lintWidth, 20));
    mobjEditCaption = AddEdit(mobjGroupBoxCaptionAndDescription, u"EditCaption"_qs,
                              QRect(10, 40, lintWidth, cintEditHeight), false);
    AddLabel(mobjGroupBoxCaptionAndDescription, u"LabelDescription"_qs, u"Description"_qs,
             QRect(10, 70, lintWidth, 20));
    mobjMemoDescription = new QPlainTextEdit(mobjGroupBoxCaptionAndDescription); // owned by the group
    mobjMemoDescription->setObjectName(u"MemoDescription"_qs);
    mobjMemoDescription->setGeometry(10, 90, lintWidth, arecGeometry.height() - 100);
    // Without this setting, Tab would insert a tab character into the description instead of
    // moving on to the next control.
    mobjMemoDescription->setTabChangesFocus(true);
}

void TFormProperty::CreateTransformationGroup(const QRect& arecGeometry)
{
    mobjGroupBoxTransformation =
        AddGroup(this, u"GroupBoxTransformation"_qs, u"Transformation [V]"_qs, arecGeometry);
    // The edits show at most five digits; the labels take what their translated texts need.
    constexpr int lintEdit = 52;
    auto* lobjPrimary =
        AddLabel(mobjGroupBoxTransformation, u"LabelPrimaryVoltage"_qs, u"Primary"_qs, QRect());
    mobjEditPrimaryVoltage = AddEdit(mobjGroupBoxTransformation, u"EditPrimaryVoltage"_qs, QRect(), true);
    auto* lobjSecondary =
        AddLabel(mobjGroupBoxTransformation, u"LabelSecondaryVoltage"_qs, u"Secondary"_qs, QRect());
    mobjEditSecondaryVoltage = AddEdit(mobjGroupBoxTransformation, u"EditSecondaryVoltage"_qs, QRect(), true);
    // Unlike the other groups, this group uses a layout, which replaces the empty geometries given
    // above. The labels get the width their translated texts need, and the stretch pushes the
    // secondary label and edit to the right edge.
    auto* lobjLayout = new QHBoxLayout(mobjGroupBoxTransformation); // owned by the group
    lobjLayout->setContentsMargins(8, 2, 8, 2);
    lobjLayout->setSpacing(4);
    for (QLineEdit* lobjEdit : {mobjEditPrimaryVoltage, mobjEditSecondaryVoltage}) {
        lobjEdit->setFixedSize(lintEdit, cintEditHeight);
        lobjEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lobjLayout->addWidget(lobjPrimary);
    lobjLayout->addWidget(mobjEditPrimaryVoltage);
    lobjLayout->addStretch();
    lobjLayout->addWidget(lobjSecondary);
    lobjLayout->addWidget(mobjEditSecondaryVoltage);
}

void TFormProperty::CreateCurveColorGroup(const QRect& arecGeometry)
{
    mobjGroupBoxCurveColor = AddGroup(this, u"GroupBoxCurveColor"_qs, u"Curve Color"_qs, arecGeometry);
    constexpr int lintSwatch = 44;
    // The two buttons share what is left after the 10-pixel margins, the swatch and two 4-pixel
    // gaps. Example: for a width of 188, this is (188 - 20 - 44 - 8) / 2 = 58, so Reset starts at
    // 58 and Preset at 120, and Preset ends at 178, 10 pixels from the edge.
    const int lintButton = (arecGeometry.width() - 20 - lintSwatch - 8) / 2;
    mobjColorButtonCurveColor = new TColorButton(mobjGroupBoxCurveColor); // owned by the group
    mobjColorButtonCurveColor->setObjectName(u"ColorButtonCurveColor"_qs);
    mobjColorButtonCurveColor->setGeometry(10, 24, lintSwatch, 28);
    // Auto-default is turned off so that Enter in the dialog does not open the colour picker.
    mobjColorButtonCurveColor->setAutoDefault(false);
    mobjButtonResetCurveColor = AddButton(mobjGroupBoxCurveColor, u"ButtonResetCurveColor"_qs, u"Reset"_qs,
                                          QRect(14 + lintSwatch, 24, lintButton, 28));
    mobjButtonPresetCurveColor = AddButton(mobjGroupBoxCurveColor, u"ButtonPresetCurveColor"_qs, u"Preset"_qs,
                                           QRect(18 + lintSwatch + lintButton, 24, lintButton, 28));
    connect(mobjColorButtonCurveColor, &QPushButton::clicked, this,
            &TFormProperty::ColorButtonCurveColorClick);
    connect(mobjButtonResetCurveColor, &QPushButton::clicked, this,
            &TFormProperty::ButtonResetCurveColorClick);
    connect(mobjButtonPresetCurveColor, &QPushButton::clicked, this,
            &TFormProperty::ButtonPresetCurveColorClick);
}

void TFormProperty::CreateTwoColumnSharedGroups()
{
    // There are two columns 320 wide at x = 16 and x = 344, with an 8-pixel gap between them. The
    // bottom row's three groups end at 276, 472 and 664, also with 8-pixel gaps, so every row ends
    // at the same right edge.
    CreateInfoGroup(QRect(16, 12, 320, 190));
    CreateCaptionGroup(QRect(344, 12, 320, 190));
    CreateTransformationGroup(QRect(16, 210, 260, 64));
    CreateCurveColorGroup(QRect(284, 210, 188, 64));
    CreateVisibleCurvesGroup(QRect(480, 210, 184, 64));
}

void TFormProperty::CreateVisibleCurvesGroup(const QRect& arecGeometry)
{
    mobjGroupBoxVisibleCurves =
        AddGroup(this, u"GroupBoxVisibleCurves"_qs, u"Visible Curves"_qs, arecGeometry);
    // Each box is as wide as its translated text needs, the room left over goes between them: fixed
    // shares let a longer word ("Centre") run into the next box.
    mobjCheckBoxVisibleCurveMin =
        AddCheckBox(mobjGroupBoxVisibleCurves, u"CheckBoxVisibleCurveMin"_qs, u"Min"_qs, QRect());
    mobjCheckBoxVisibleCurveCenter =
        AddCheckBox(mobjGroupBoxVisibleCurves, u"CheckBoxVisibleCurveCenter"_qs, u"Center"_qs, QRect());
    mobjCheckBoxVisibleCurveMax =
        AddCheckBox(mobjGroupBoxVisibleCurves, u"CheckBoxVisibleCurveMax"_qs, u"Max"_qs, QRect());
    // The two stretches share the space the three boxes leave over.
    auto* lobjLayout = new QHBoxLayout(mobjGroupBoxVisibleCurves); // owned by the group
    lobjLayout->setContentsMargins(8, 2, 8, 2);
    lobjLayout->setSpacing(4);
    lobjLayout->addWidget(mobjCheckBoxVisibleCurveMin);
    lobjLayout->addStretch();
    lobjLayout->addWidget(mobjCheckBoxVisibleCurveCenter);
    lobjLayout->addStretch();
    lobjLayout->addWidget(mobjCheckBoxVisibleCurveMax);
}

void TFormProperty::CreateButtonBar(int aintLineTop)
{
    mobjLine1 = new QFrame(this); // owned by the form
    mobjLine1->setObjectName(u"Line1"_qs);
    mobjLine1->setFrameShape(QFrame::HLine);
    mobjLine1->setFrameShadow(QFrame::Sunken);
    // The line spans the form's width less 16 pixels on each side, and the bar's controls start 12
    // pixels below it.
    mobjLine1->setGeometry(16, aintLineTop, width() - 32, 2);

    const int lintTop = aintLineTop + 12;
    mobjCheckBoxSeparate =
        AddCheckBox(this, u"CheckBoxSeparate"_qs, u"Separate"_qs, QRect(16, lintTop + 2, 160, 24));
    // The box stays hidden until FormCreate shows it, which depends on the host.
    mobjCheckBoxSeparate->hide();
    connect(mobjCheckBoxSeparate, &QCheckBox::toggled, this, [this](bool ablnChecked) {
        // The choice goes to the host at once rather than at OK or Apply. While loading, nothing
        // is passed on, so FormCreate's setChecked is not echoed back.
        if (!mblnNowLoading)
            Host().SetSeparateCurve(ablnChecked);
    });

    // The buttons are aligned to the right and are 96 wide with 8-pixel gaps. Example: on a form
    // 680 wide, the right edge is 664, so Cancel starts at 568, OK at 464 and Apply at 360.
    const int lintButtonWidth = 96;
    const int lintRight = width() - 16;
    mobjButtonCancel = AddButton(this, u"ButtonCancel"_qs, u"Cancel"_qs,
                                 QRect(lintRight - lintButtonWidth, lintTop, lintButtonWidth, 28));
    mobjButtonOk = AddButton(this, u"ButtonOk"_qs, u"OK"_qs,
                             QRect(lintRight - 2 * lintButtonWidth - 8, lintTop, lintButtonWidth, 28));
    mobjButtonApply = AddButton(this, u"ButtonApply"_qs, u"Apply"_qs,
                                QRect(lintRight - 3 * lintButtonWidth - 16, lintTop, lintButtonWidth, 28));
    // OK and Apply stay disabled until UpdateButtons finds the settings complete.
    mobjButtonOk->setEnabled(false);
    mobjButtonApply->setEnabled(false);
    connect(mobjButtonOk, &QPushButton::clicked, this, &TFormProperty::ButtonOkClick);
    connect(mobjButtonApply, &QPushButton::clicked, this, &TFormProperty::ButtonApplyClick);
    connect(mobjButtonCancel, &QPushButton::clicked, this, &TFormProperty::ButtonCancelClick);
}

void TFormProperty::ShrinkBottom(int aintDistance)
{
    // Only the fault current group and the bar are moved up; everything above them keeps its
    // place. A null member, such as a fault current group that was never created, is skipped.
    for (QWidget* lobjWidget : std::initializer_list<QWidget*>{mobjGroupBoxFaultCurrent, mobjLine1, mobjCheckBoxSeparate,
                                                               mobjButtonApply, mobjButtonOk, mobjButtonCancel}) {
        if (lobjWidget)
            lobjWidget->move(lobjWidget->x(), lobjWidget->y() - aintDistance);
    }
    // The fixed size is set again, because the form cannot be resized any other way.
    setFixedSize(width(), height() - aintDistance);
}

// ---------------------------------------------------------------------------------------------------
// Creating, filling and showing

void TFormProperty::FormCreate()
{
    mblnNowLoading = true;
    // The default colour is read from the user option named after the category, for example
    // "DeviceSettings.<category>.CurveColor". Preset writes to that same key.
    mintDefaultCurveColor = TKVLColorHelper::FromWebColor(
        Host().UserOptions().FindAndReadAsString(u"DeviceSettings."_qs + Category() + u".CurveColor"_qs));
    if (mobjEditCaption)
        mobjEditCaption->setMaxLength(cintCaptionMaxLength);
    if (mobjMemoDescription) {
        connect(mobjMemoDescription, &QPlainTextEdit::textChanged, this, [this] {
            const QString lstrText = mobjMemoDescription->toPlainText();
            // setPlainText raises textChanged again, but by then the text fits, so this nests only
            // once. The cursor is moved to the end because setPlainText resets it to the start.
            if (lstrText.size() > cintDescriptionMaxLength) {
                mobjMemoDescription->setPlainText(lstrText.left(cintDescriptionMaxLength));
                mobjMemoDescription->moveCursor(QTextCursor::End);
            }
        });
    }
    if (mobjCheckBoxSeparate) {
        mobjCheckBoxSeparate->setVisible(Host().VisibleSeparateCurve());
        mobjCheckBoxSeparate->setChecked(Host().SeparateCurve());
    }
    const QPoint lrecPos = Host().LastComponentPropertyDialogPos();
    // A position is restored only if one was stored by CloseWithResult. The screen used is the one
    // at that point, otherwise the parent's screen, otherwise the primary screen. The frame size
    // includes the title bar, so the whole window stays on that screen.
    if (lrecPos != crecNoDialogPos) {
        QScreen* lobjScreen = QGuiApplication::screenAt(lrecPos);
        if (lobjScreen == nullptr)
            lobjScreen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        move(lobjScreen ? KeepOnScreen(lrecPos, frameGeometry().size(), lobjScreen->availableGeometry())
                        : lrecPos);
    }
}

int TFormProperty::PositionInDocument() const
{
    // A new component is placed at the end, so its position is the current count, or 0 without a
    // document. An existing component is looked up in its parent array when it has one, and
    // otherwise in the document's component list.
    const TKVLDataObjectArray* lobjComponents = Host().DocumentComponents();
    if (menmEditMode == tsqPropertyEditMode_New)
        return lobjComponents ? lobjComponents->GetCount() : 0;
    if (const TKVLDataObjectItem* lobjParent = mobjComponent->Parent(); lobjParent && lobjParent->IsArray())
        return lobjParent->AsArray()->IndexOf(mobjComponent);
    return lobjComponents ? lobjComponents->IndexOf(mobjComponent) : -1;
}

void TFormProperty::LoadCommonSettings()
{
    const TKVLDataObjectDictionary* lobjData = mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLDataObjectDictionary* lobjProperties = mobjComponent->GetDictionary(u"Properties"_qs);
    // Both dictionaries are required. Execute later reads "Properties" again without checking it,
    // relying on this throw.
    if (lobjData == nullptr || lobjProperties == nullptr)
        throw TKVLError(u"Invalid component object: \"Data\" or \"Properties\" is missing."_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();

    if (mobjGroupBoxInfo) {
        // The model type is shown as translated text. When it is empty, the model number is shown
        // instead.
        QString lstrModelType = lobjLang.LocaleText(lobjData->ReadAsString(u"ModelType"_qs));
        if (lstrModelType.isEmpty())
            lstrModelType = lobjData->ReadAsString(u"ModelNo"_qs);
        mobjEditModelNo->setText(lstrModelType);
        mobjEditModelName->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"ModelName"_qs)));
        mobjEditManufacturer->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"Manufacturer"_qs)));
        mobjEditSpecification->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"Specification"_qs)));
        mobjEditCharacteristics->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"Characteristics"_qs)));
        // Catalogue texts are often longer than their boxes: the tooltip shows them whole.
        for (QLineEdit* lobjEdit : {mobjEditModelNo, mobjEditModelName, mobjEditManufacturer,
                                    mobjEditSpecification, mobjEditCharacteristics}) {
            // Cursor position 0 shows the start of a text that is longer than its box.
            lobjEdit->setCursorPosition(0);
            lobjEdit->setToolTip(lobjEdit->text());
        }
        // Any non-zero value counts as discontinued.
        const bool lblnDiscontinued = lobjData->ReadAsInteger(u"Discontinued"_qs) != 0;
        mobjLabelDiscontinued->setText(lblnDiscontinued ? LabelText(u"Discontinued"_qs) : QString());
        mobjLabelDiscontinued->setVisible(lblnDiscontinued);
    }
    if (mobjEditCaption)
        mobjEditCaption->setText(lobjLang.LocaleText(lobjProperties->ReadAsString(u"Caption"_qs)));
    if (mobjMemoDescription)
        mobjMemoDescription->setPlainText(
            lobjLang.LocaleText(lobjProperties->ReadAsString(u"Description"_qs)));

    if (mobjGroupBoxTransformation) {
        const int lintFirst = GetFirstTransformerIndex(Host().DocumentComponents());
        // The voltages apply only to a component at or below the document's first transformer.
        // Example: with the first transformer at index 3, a component at 5 gets the enabled group
        // and its stored voltages, while one at 2 gets a disabled group with empty edits. A new
        // component's position is the count, so it qualifies whenever any transformer exists.
        const bool lblnBelow = lintFirst >= 0 && PositionInDocument() >= lintFirst;
        mobjGroupBoxTransformation->setEnabled(lblnBelow);
        mobjEditPrimaryVoltage->setText(
            lblnBelow ? QString::number(lobjProperties->ReadAsInteger(u"PrimaryVoltage"_qs)) : QString());
        mobjEditSecondaryVoltage->setText(
            lblnBelow ? QString::number(lobjProperties->ReadAsInteger(u"SecondaryVoltage"_qs)) : QString());
    }

    if (mobjColorButtonCurveColor) {
        const QString lstrDefault =
            Host().UserOptions().FindAndReadAsString(u"DeviceSettings."_qs + Category() + u".CurveColor"_qs);
        QString lstrColor = lobjProperties->ReadAsString(u"CurveColor"_qs);
        if (lstrColor.isEmpty())
            lstrColor = lstrDefault;
        mobjColorButtonCurveColor->SetColor(TKVLColorHelper::FromWebColor(lstrColor));
        // The stored and default texts are compared as strings. Reset and Preset are offered only
        // when the component has a colour of its own.
        const bool lblnOwnColor = lstrColor != lstrDefault;
        mobjButtonResetCurveColor->setEnabled(lblnOwnColor);
        mobjButtonPresetCurveColor->setEnabled(lblnOwnColor);
    }

    if (mobjGroupBoxSymbol)
        SetSymbol(lobjProperties->ReadAsString(u"Symbol"_qs));

    if (mobjGroupBoxVisibleCurves) {
        bool lblnMin = false, lblnCenter = false, lblnMax = false;
        mobjTSNObject->CurveExists(*mobjComponent, lblnMin, lblnCenter, lblnMax);
        const TKVLDataObjectDictionary* lobjVisible = lobjProperties->GetDictionary(u"CurveVisible"_qs);
        auto lfncSet = [lobjVisible](QCheckBox* aobjBox, const QString& astrKey, bool ablnExists) {
            // A box is checked only when its curve exists and is marked visible. A missing
            // CurveVisible dictionary counts as visible. A curve that does not exist leaves its
            // box unchecked and disabled.
            aobjBox->setChecked(ablnExists &&
                                (lobjVisible == nullptr || lobjVisible->ReadAsBoolean(astrKey, true)));
            aobjBox->setEnabled(ablnExists);
        };
        lfncSet(mobjCheckBoxVisibleCurveMin, u"Min"_qs, lblnMin);
        lfncSet(mobjCheckBoxVisibleCurveCenter, u"Center"_qs, lblnCenter);
        lfncSet(mobjCheckBoxVisibleCurveMax, u"Max"_qs, lblnMax);
    }
}

int TFormProperty::Execute()
{
    // Committing first gives RestoreComponent a state to return to if the dialog is cancelled or a
    // save fails.
    CommitComponent();
    const QString lstrCategory = Category();
    setWindowTitle(TKVLStringHelper::Format(u"%s   %s"_qs,
                                            {lstrCategory, LabelText(u"DeviceCategory."_qs + lstrCategory)}));
    LoadCommonSettings();
    LoadSettings();
    // After the family's own loading, which may have moved the button bar to fit its groups.
    if (mobjGroupBoxFaultCurrent == nullptr && IsProtectiveComponent(*mobjComponent)) {
        CreateFaultCurrentGroup();
        if (mobjGroupBoxFaultCurrent)
            LoadFaultCurrents(*mobjComponent->GetDictionary(u"Properties"_qs));
    }
    UpdateButtons();
    // Translation runs after loading and before the notice is attached, so the form is shown with
    // its final texts.
    ChangeUILang();
    AttachComponent(*mobjComponent);
    StartCoordinationPreview();
    return ShowModal();
}

void TFormProperty::ChangeUILang()
{
    // Dictionaries name a form; the shared texts live under the base form's name.
    const QString lstrName = objectName();
    // Each translation pass looks up texts under the form's current object name. The shared texts
    // are translated under the base name first, then a form with another name is translated again
    // under its own name, so its own texts replace the shared ones.
    setObjectName(u"FormProperty"_qs);
    TranslateForm(this, Host().MultiLang());
    setObjectName(lstrName);
    if (lstrName != u"FormProperty")
        TranslateForm(this, Host().MultiLang());
}

QString TFormProperty::QueryUIText(const QString&, const QString& astrText)
{
    // The key is ignored, and the given text is returned unchanged.
    return astrText;
}

int TFormProperty::ShowModal()
{
    // When a driver is set, the form is shown without a local event loop and the driver runs it.
    // If the driver leaves the form open, reject() restores the component and closes it, so
    // result() always holds an outcome.
    if (mevtModalDriver) {
        show();
        mevtModalDriver(*this);
        if (isVisible())
            reject();
        return result();
    }
    return exec();
}

void TFormProperty::FormShow()
{
    // Clearing the flag here, and only here, both enables the handlers that check it and keeps
    // showEvent from running FormShow twice.
    mblnNowLoading = false;
    // Entering an edit selects its whole text.
    for (QLineEdit* lobjEdit : findChildren<QLineEdit*>())
        lobjEdit->installEventFilter(this);
    for (QPlainTextEdit* lobjMemo : findChildren<QPlainTextEdit*>())
        lobjMemo->installEventFilter(this);
    FitControlsAndFocus(*this);
}

void TFormProperty::showEvent(QShowEvent* aobjEvent)
{
    // FormShow runs after the base class has shown the widget, so fitting and focus work on shown
    // controls.
    QDialog::showEvent(aobjEvent);
    if (mblnNowLoading)
        FormShow();
}

bool TFormProperty::FormKeyDown(QKeyEvent*)
{
    // Returning true would keep a key from QDialog's own handling. Returning false lets QDialog
    // act on every key.
    return false;
}

void TFormProperty::keyPressEvent(QKeyEvent* aobjEvent)
{
    // QDialog answers Escape by calling reject(), so Escape also restores the component before
    // closing.
    if (!FormKeyDown(aobjEvent))
        QDialog::keyPressEvent(aobjEvent);
}

// ---------------------------------------------------------------------------------------------------
// Update notice

void TFormProperty::AttachComponent(TKVLDataObjectDictionary& aobjComponent)
{
    // After switching to another component, the update check is run again for it.
    mobjComponent = &aobjComponent;
    ShowUpdateNotice();
}

void TFormProperty::ShowUpdateNotice()
{
    // Only a form that has the info group shows a notice.
    if (mobjComponent == nullptr || findChild<QWidget*>(u"GroupBoxInfo"_qs) == nullptr)
        return;
    TTSNComponentUpdateInfo lrecInfo;
    const TTSNComponentUpdateType lenmType =
        TTSNComponentClass::CheckUpdate(Host(), *mobjComponent, lrecInfo);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    QString lstrNotice;
    // Modified and updated models show the catalogue's notification. Any other outcome with no
    // notice returns without changing what is currently shown.
    if (lenmType == tsnModified || lenmType == tsnUpdated) {
        lstrNotice = lobjLang.LocaleText(lrecInfo.mstrDBNotification);
    } else if (lenmType == tsnDeprecated) {
        // The catalogue's word counts when it withdrew the model; otherwise the document's own.
        const bool lblnByDatabase = lrecInfo.mintDBDeprecated != 0;
        const QString& lstrNotification =
            lblnByDatabase ? lrecInfo.mstrDBNotification : lrecInfo.mstrNotification;
        const QString& lstrReplacedTo = lblnByDatabase ? lrecInfo.mstrDBReplacedTo : lrecInfo.mstrReplacedTo;
        const TKVLDataObjectDictionary* lobjData = mobjComponent->GetDictionary(u"Data"_qs);
        lstrNotice = lobjLang.LocaleText(lstrNotification);
        if (!lstrNotice.isEmpty())
            lstrNotice += u"\r\n\r\n"_qs;
        lstrNotice += LabelText(u"Update.Replacement"_qs) + u"\r\n"_qs +
                      TTSNComponentClass::GetReplacedToModelTypes(
                          Host(), lobjData->ReadAsString(u"Category"_qs),
                          lobjData->ReadAsString(u"Manufacturer"_qs), lstrReplacedTo);
    }
    if (lstrNotice.isEmpty())
        return;
    // A label breaks lines at LF; a CR would show as a stray mark.
    mobjLabelNotification->setText(QString(lstrNotice).replace(u"\r\n"_qs, u"\n"_qs));
    // Raising puts the notice above groups that were created after it.
    mobjImageUpdated->raise();
    mobjImageUpdated->show();
    mobjCalloutPanelNotification->raise();
    mobjCalloutPanelNotification->show();
}

void TFormProperty::ButtonUpdateClick()
{
    // Confirmed on its own, the new catalogue data is kept whatever the dialog's end: Cancel comes
    // back to the updated component.
    if (Host().ShowMessage(Host().MultiLang().MessageText(u"ConfirmUpdateComponent"_qs),
                           TTSNHostMessage::Confirmation) &&
        mobjTSNObject->UpdateComponent(*mobjComponent))
        CommitComponent();
}

// ---------------------------------------------------------------------------------------------------
// OK, Apply, Cancel

void TFormProperty::UpdateButtons()
{
    // OK and Apply are enabled together. Each is checked for null because the bar may not have
    // been built.
    const bool lblnComplete = SettingsComplete();
    if (mobjButtonOk)
        mobjButtonOk->setEnabled(lblnComplete);
    if (mobjButtonApply)
        mobjButtonApply->setEnabled(lblnComplete);
}

int TFormProperty::Save()
{
    TKVLDataObjectDictionary* lobjProperties = mobjComponent->GetDictionary(u"Properties"_qs);
    if (lobjProperties == nullptr)
        throw TKVLError(u"Invalid component object: \"Properties\" is missing."_qs);
    WriteProperties(*lobjProperties);

    // An existing component only has its properties written, and its current position is returned.
    if (menmEditMode != tsqPropertyEditMode_New)
        return PositionInDocument();
    TKVLDataObjectArray* lobjComponents = Host().DocumentComponents();
    if (lobjComponents == nullptr)
        throw TKVLError(u"There is no diagram to add the component to."_qs);
    // A component taken back after a failed save is reused; otherwise the new component is taken
    // from the component class. Either way, the document's array becomes its owner.
    std::unique_ptr<TKVLDataObjectDictionary> lobjOwned =
        mobjReturnedComponent ? std::move(mobjReturnedComponent)
                              : mobjTSNObject->TakeNewComponent(mobjComponent);
    if (!lobjOwned)
        throw TKVLError(u"The new component cannot be added to the diagram."_qs);
    // A new device backs up nothing yet and is backed up by the nearest device above it.
    PairNewComponent(*lobjComponents, *lobjOwned);
    lobjComponents->Add(std::move(lobjOwned));
    // The new component is appended, so its index is the last one.
    return lobjComponents->GetCount() - 1;
}

void TFormProperty::WriteProperties(TKVLDataObjectDictionary& aobjProperties)
{
    TKVLDataObjectDictionary* lobjProperties = &aobjProperties;
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    // The stored value and the edited text are both passed to SetLocaleText, and its result is
    // written back.
    if (mobjEditCaption)
        lobjProperties->WriteAsString(
            u"Caption"_qs,
            lobjLang.SetLocaleText(lobjProperties->ReadAsString(u"Caption"_qs), mobjEditCaption->text()));
    if (mobjMemoDescription)
        lobjProperties->WriteAsString(u"Description"_qs,
                                      lobjLang.SetLocaleText(lobjProperties->ReadAsString(u"Description"_qs),
                                                             mobjMemoDescription->toPlainText()));
    if (mobjColorButtonCurveColor)
        lobjProperties->WriteAsString(u"CurveColor"_qs,
                                      TKVLColorHelper::ToWebColor(mobjColorButtonCurveColor->Color()));
    // The symbol is written as the name shown in the symbol label.
    if (mobjGroupBoxSymbol)
        lobjProperties->WriteAsString(u"Symbol"_qs, mobjLabelSymbolName->text());
    if (mobjGroupBoxVisibleCurves) {
        TKVLDataObjectDictionary* lobjVisible = lobjProperties->GetDictionary(u"CurveVisible"_qs);
        // The visibility dictionary is created on first save. All three flags are written every
        // time, so the entries that load reads always exist afterwards.
        if (lobjVisible == nullptr)
            lobjVisible = lobjProperties->AddDictionary(u"CurveVisible"_qs);
        lobjVisible->WriteAsBoolean(u"Min"_qs, mobjCheckBoxVisibleCurveMin->isChecked());
        lobjVisible->WriteAsBoolean(u"Center"_qs, mobjCheckBoxVisibleCurveCenter->isChecked());
        lobjVisible->WriteAsBoolean(u"Max"_qs, mobjCheckBoxVisibleCurveMax->isChecked());
    }
    // The form's own settings are written after the shared ones, and the fault currents are
    // written last.
    SaveSettings(*lobjProperties);
    if (mobjGroupBoxFaultCurrent)
        SaveFaultCurrents(*lobjProperties);
}

bool TFormProperty::SaveAndDraw()
{
    // All three checks run before anything is written, and the first one that fails stops the
    // save.
    if (!CheckEntries() || !CheckFaultCurrents() || !CheckSettings())
        return false;
    const bool lblnNew = menmEditMode == tsqPropertyEditMode_New;
    // The index stays -1 until Save returns, so the catch block can tell whether the component
    // reached the document.
    int lintIndex = -1;
    try {
        lintIndex = Save();
        mobjTSNObject->Draw(*mobjComponent, !lblnNew);
    } catch (const TKVLError& e) {
        // A new component whose curves cannot be drawn must not stay in the document without its pane
        // item: the dialog takes it back and keeps it until it is saved again or the dialog closes.
        TKVLDataObjectArray* lobjComponents = Host().DocumentComponents();
        // The component is taken out only if the item at its index is still this component.
        // Keeping it in mobjReturnedComponent lets the next Save reuse it instead of taking a new
        // one.
        if (lblnNew && lobjComponents && lintIndex >= 0 &&
            lobjComponents->GetValue(lintIndex) == mobjComponent) {
            TTSNComponentClass::RemoveChartObjects(Host(), *mobjComponent);
            TKVLDataObjectItemPtr lobjItem = lobjComponents->Extract(lintIndex);
            mobjReturnedComponent.reset(static_cast<TKVLDataObjectDictionary*>(lobjItem.release()));
        }
        // Nothing of a save that failed stays in the component.
        RestoreComponent();
        // An entry error whose key maps to a control is reported at that control. Any other error
        // is shown as a message.
        if (const auto* lobjEntry = dynamic_cast<const TTSNComponentEntryError*>(&e))
            if (QWidget* lobjControl = ControlOfSetting(lobjEntry->Key())) {
                RefuseValue(lobjControl, u"ErrorInvalidNumberValue"_qs);
                return false;
            }
        ShowError(e.Message());
        return false;
    }
    // After a save succeeds, the written state becomes the new baseline. The mode switches to
    // Modify so that a later OK or Apply does not add the component again, and Cancel then returns
    // Close.
    CommitComponent();
    menmEditMode = tsqPropertyEditMode_Modify;
    Host().SelectDiagramItem(lintIndex);
    return true;
}

void TFormProperty::ShowError(const QString& astrMessage)
{
    Host().ShowMessage(astrMessage, TTSNHostMessage::Error);
}

void TFormProperty::ButtonOkClick()
{
    if (SaveAndDraw())
        CloseWithResult(cintModalResultOk);
}

void TFormProperty::ButtonApplyClick()
{
    SaveAndDraw();
}

void TFormProperty::ButtonCancelClick()
{
    reject();
}

// This runs for Cancel, Escape, the title bar's close button and a modal driver that leaves the
// form open.
void TFormProperty::reject()
{
    // Whatever the dialog wrote into the component since the last OK or Apply is taken back.
    RestoreComponent();
    // Once the component is in the document (after Apply) the caller must not free it.
    CloseWithResult(menmEditMode == tsqPropertyEditMode_New ? cintModalResultCancel : cintModalResultClose);
}

void TFormProperty::CloseWithResult(int aintResult)
{
    // The dialog's position is stored before closing, and FormCreate reads it back for the next
    // dialog.
    mblnClosing = true;
    if (mobjCalloutPanelHint)
        mobjCalloutPanelHint->hide();
    Host().SetLastComponentPropertyDialogPos(pos());
    done(aintResult);
}

// ---------------------------------------------------------------------------------------------------
// Curve colour

void TFormProperty::UpdateColorButtons()
{
    // Only the low 24 bits are compared, so colours that differ only in the bits above them count
    // as equal. Example: 0xFF112233 and 0x00112233 count as the same colour.
    const bool lblnOwnColor =
        (mobjColorButtonCurveColor->Color() & 0xFFFFFF) != (mintDefaultCurveColor & 0xFFFFFF);
    mobjButtonResetCurveColor->setEnabled(lblnOwnColor);
    mobjButtonPresetCurveColor->setEnabled(lblnOwnColor);
}

void TFormProperty::ColorButtonCurveColorClick()
{
    quint32 lintColor = mobjColorButtonCurveColor->Color();
    // PickColor updates the colour in place and returns false when nothing was picked, in which
    // case the button is left unchanged.
    if (PickColor(lintColor)) {
        mobjColorButtonCurveColor->SetColor(lintColor);
        UpdateColorButtons();
    }
}

void TFormProperty::ButtonResetCurveColorClick()
{
    // After a reset the colour equals the default, so both buttons are disabled directly rather
    // than through UpdateColorButtons.
    mobjColorButtonCurveColor->SetColor(mintDefaultCurveColor);
    mobjButtonResetCurveColor->setEnabled(false);
    mobjButtonPresetCurveColor->setEnabled(false);
}

void TFormProperty::ButtonPresetCurveColorClick()
{
    // The current colour becomes the default both here and in the user options. Later dialogs of
    // the same category load it in FormCreate. UpdateColorButtons then disables both buttons,
    // since the colour now equals the default.
    mintDefaultCurveColor = mobjColorButtonCurveColor->Color();
    Host().WriteUserOption(u"DeviceSettings."_qs + Category() + u".CurveColor"_qs,
                           TKVLColorHelper::ToWebColor(mintDefaultCurveColor));
    UpdateColorButtons();
}

// ---------------------------------------------------------------------------------------------------
// Lock boxes

void TFormProperty::AddLockBox(TLockCheckBox* aobjBox, const QList<QWidget*>& aarrControls,
                               TLockCover* aobjCover)
{
    // Each toggle re-applies the lock and updates OK and Apply, since a lock can change whether
    // the settings are complete. The lock is applied once straight away, so the controls start in
    // the box's current state.
    marrLocks.push_back({aobjBox, aarrControls, aobjCover});
    connect(aobjBox, &QCheckBox::toggled, this, [this, aobjBox] {
        ApplyLock(aobjBox);
        UpdateButtons();
    });
    ApplyLock(aobjBox);
}

void TFormProperty::ApplyLock(TLockCheckBox* aobjBox)
{
    // Every binding recorded for this box is applied, so one box can lock several groups of
    // controls.
    for (const TLockBinding& lrecLock : marrLocks) {
        if (lrecLock.mobjBox != aobjBox)
            continue;
        const bool lblnLocked = aobjBox->isChecked();
        // While locked, the bound controls are disabled, and the cover, if any, is shown and
        // raised above them.
        for (QWidget* lobjControl : lrecLock.marrControls)
            lobjControl->setEnabled(!lblnLocked);
        if (lrecLock.mobjCover) {
            lrecLock.mobjCover->setVisible(lblnLocked);
            if (lblnLocked)
                lrecLock.mobjCover->raise();
        }
        // The box's frame corners change with the lock, and the box is raised last so it stays
        // above its own cover.
        aobjBox->SetFrameCorners(lblnLocked ? (tfcTopLeft | tfcTopRight) : tfcAll);
        aobjBox->raise();
    }
}
