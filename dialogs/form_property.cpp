#include "dialogs/form_property.h"
#include "dialogs/form_controls.h"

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

constexpr int cintCaptionMaxLength = 255;
constexpr int cintDescriptionMaxLength = 1023;
// The label column and the row pitch of the shared groups.
constexpr int cintLabelWidth = 100;
constexpr int cintRowPitch = 28;
constexpr int cintEditHeight = 24;

bool IsLeaveReason(Qt::FocusReason aenmReason)
{
    // Another window taking the focus (a message box, the colour picker) is not leaving the box.
    return aenmReason != Qt::ActiveWindowFocusReason && aenmReason != Qt::PopupFocusReason;
}

} // namespace

QLabel* AddLabel(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                 const QRect& arecGeometry)
{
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
    return lobjEdit;
}

QPushButton* AddButton(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                       const QRect& arecGeometry)
{
    auto* lobjButton = new QPushButton(astrText, aobjParent); // owned by the parent
    lobjButton->setObjectName(astrName);
    lobjButton->setGeometry(arecGeometry);
    // Enter belongs to the setting chains, never to a default button.
    lobjButton->setAutoDefault(false);
    lobjButton->setDefault(false);
    return lobjButton;
}

QGroupBox* AddGroup(QWidget* aobjParent, const QString& astrName, const QString& astrTitle,
                    const QRect& arecGeometry)
{
    auto* lobjGroup = new QGroupBox(astrTitle, aobjParent); // owned by the parent
    lobjGroup->setObjectName(astrName);
    lobjGroup->setGeometry(arecGeometry);
    return lobjGroup;
}

QCheckBox* AddCheckBox(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                       const QRect& arecGeometry)
{
    auto* lobjBox = new QCheckBox(astrText, aobjParent); // owned by the parent
    lobjBox->setObjectName(astrName);
    lobjBox->setGeometry(arecGeometry);
    return lobjBox;
}

QPoint KeepOnScreen(const QPoint& arecPos, const QSize& arecSize, const QRect& arecAvailable)
{
    int x = std::min(arecPos.x(), arecAvailable.right() + 1 - arecSize.width());
    int y = std::min(arecPos.y(), arecAvailable.bottom() + 1 - arecSize.height());
    x = std::max(x, arecAvailable.left());
    y = std::max(y, arecAvailable.top());
    return {x, y};
}

TLockedSetting ResolveLockedSetting(const QString& astrStored, const QString& astrDefault,
                                    const QStringList& aarrItems)
{
    const QString lstrValue = astrStored.isEmpty() ? astrDefault : astrStored;
    if (lstrValue == u"OFF" || lstrValue == u"LOCK")
        return {aarrItems.isEmpty() ? QString() : aarrItems.first(), true};
    return {lstrValue, false};
}

TFormProperty::TModalDriver TFormProperty::mevtModalDriver;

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
    mobjImageUpdated = new TNoticeImage(this); // owned by the form
    mobjImageUpdated->setObjectName(u"ImageUpdated"_qs);
    mobjImageUpdated->setGeometry(12, 10, 12, 12);
    mobjImageUpdated->hide();
    connect(mobjImageUpdated, &TNoticeImage::clicked, this, [this] {
        if (mobjCalloutPanelNotification->isHidden())
            ShowUpdateNotice();
    });

    mobjCalloutPanelNotification = new TCalloutPanel(this); // owned by the form
    mobjCalloutPanelNotification->setObjectName(u"CalloutPanelNotification"_qs);
    mobjCalloutPanelNotification->setProperty("StyleLookup", u"calloutpanelnotificationstyle"_qs);
    mobjCalloutPanelNotification->setGeometry(16, 78, 649, 85);
    mobjCalloutPanelNotification->SetCallout(12, 4, 80);
    mobjCalloutPanelNotification->hide();

    mobjLabelNotification = new QLabel(mobjCalloutPanelNotification); // owned by the callout
    mobjLabelNotification->setObjectName(u"LabelNotification"_qs);
    mobjLabelNotification->setWordWrap(true);
    mobjLabelNotification->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mobjLabelNotification->setGeometry(10, 10, 649 - 44, 85 - 16);

    auto* lobjClose = new QToolButton(mobjCalloutPanelNotification); // owned by the callout
    lobjClose->setObjectName(u"ButtonCloseNotification"_qs);
    lobjClose->setText(u"\u00D7"_qs);
    lobjClose->setAutoRaise(true);
    lobjClose->setGeometry(649 - 26, 8, 20, 20);
    connect(lobjClose, &QToolButton::clicked, mobjCalloutPanelNotification, &QWidget::hide);

    mobjButtonUpdate = AddButton(mobjCalloutPanelNotification, u"ButtonUpdate"_qs, u"Update"_qs,
                                 QRect(649 - 100, 85 - 32, 90, 24));
    mobjButtonUpdate->hide();
    connect(mobjButtonUpdate, &QPushButton::clicked, this, &TFormProperty::ButtonUpdateClick);
}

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
    mobjMemoDescription->setTabChangesFocus(true);
}

void TFormProperty::CreateTransformationGroup(const QRect& arecGeometry)
{
    mobjGroupBoxTransformation =
        AddGroup(this, u"GroupBoxTransformation"_qs, u"Transformation [V]"_qs, arecGeometry);
    const int lintHalf = (arecGeometry.width() - 20) / 2;
    // Labels take what "Secondary" needs; the edits show at most five digits.
    const int lintLabel = std::max(40, lintHalf - 52);
    AddLabel(mobjGroupBoxTransformation, u"LabelPrimaryVoltage"_qs, u"Primary"_qs,
             QRect(10, 26, lintLabel, cintEditHeight));
    mobjEditPrimaryVoltage =
        AddEdit(mobjGroupBoxTransformation, u"EditPrimaryVoltage"_qs,
                QRect(10 + lintLabel, 26, lintHalf - lintLabel - 4, cintEditHeight), true);
    AddLabel(mobjGroupBoxTransformation, u"LabelSecondaryVoltage"_qs, u"Secondary"_qs,
             QRect(10 + lintHalf + 4, 26, lintLabel, cintEditHeight));
    mobjEditSecondaryVoltage =
        AddEdit(mobjGroupBoxTransformation, u"EditSecondaryVoltage"_qs,
                QRect(14 + lintHalf + lintLabel, 26, lintHalf - lintLabel - 4, cintEditHeight), true);
    mobjEditPrimaryVoltage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mobjEditSecondaryVoltage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TFormProperty::CreateCurveColorGroup(const QRect& arecGeometry)
{
    mobjGroupBoxCurveColor = AddGroup(this, u"GroupBoxCurveColor"_qs, u"Curve Color"_qs, arecGeometry);
    constexpr int lintSwatch = 44;
    const int lintButton = (arecGeometry.width() - 20 - lintSwatch - 8) / 2;
    mobjColorButtonCurveColor = new TColorButton(mobjGroupBoxCurveColor); // owned by the group
    mobjColorButtonCurveColor->setObjectName(u"ColorButtonCurveColor"_qs);
    mobjColorButtonCurveColor->setGeometry(10, 24, lintSwatch, 28);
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

void TFormProperty::CreateVisibleCurvesGroup(const QRect& arecGeometry)
{
    mobjGroupBoxVisibleCurves =
        AddGroup(this, u"GroupBoxVisibleCurves"_qs, u"Visible Curves"_qs, arecGeometry);
    // "Centre" is the longest of the three words.
    const int lintWidth = arecGeometry.width() - 20;
    const int lintMin = lintWidth * 30 / 100;
    const int lintCenter = lintWidth * 36 / 100;
    mobjCheckBoxVisibleCurveMin = AddCheckBox(mobjGroupBoxVisibleCurves, u"CheckBoxVisibleCurveMin"_qs,
                                              u"Min"_qs, QRect(10, 26, lintMin, 24));
    mobjCheckBoxVisibleCurveCenter = AddCheckBox(mobjGroupBoxVisibleCurves, u"CheckBoxVisibleCurveCenter"_qs,
                                                 u"Center"_qs, QRect(10 + lintMin, 26, lintCenter, 24));
    mobjCheckBoxVisibleCurveMax =
        AddCheckBox(mobjGroupBoxVisibleCurves, u"CheckBoxVisibleCurveMax"_qs, u"Max"_qs,
                    QRect(10 + lintMin + lintCenter, 26, lintWidth - lintMin - lintCenter, 24));
}

void TFormProperty::CreateButtonBar(int aintLineTop)
{
    mobjLine1 = new QFrame(this); // owned by the form
    mobjLine1->setObjectName(u"Line1"_qs);
    mobjLine1->setFrameShape(QFrame::HLine);
    mobjLine1->setFrameShadow(QFrame::Sunken);
    mobjLine1->setGeometry(16, aintLineTop, width() - 32, 2);

    const int lintTop = aintLineTop + 12;
    mobjCheckBoxSeparate =
        AddCheckBox(this, u"CheckBoxSeparate"_qs, u"Separate"_qs, QRect(16, lintTop + 2, 160, 24));
    mobjCheckBoxSeparate->hide();
    connect(mobjCheckBoxSeparate, &QCheckBox::toggled, this, [this](bool ablnChecked) {
        if (!mblnNowLoading)
            Host().SetSeparateCurve(ablnChecked);
    });

    const int lintButtonWidth = 96;
    const int lintRight = width() - 16;
    mobjButtonCancel = AddButton(this, u"ButtonCancel"_qs, u"Cancel"_qs,
                                 QRect(lintRight - lintButtonWidth, lintTop, lintButtonWidth, 28));
    mobjButtonOk = AddButton(this, u"ButtonOk"_qs, u"OK"_qs,
                             QRect(lintRight - 2 * lintButtonWidth - 8, lintTop, lintButtonWidth, 28));
    mobjButtonApply = AddButton(this, u"ButtonApply"_qs, u"Apply"_qs,
                                QRect(lintRight - 3 * lintButtonWidth - 16, lintTop, lintButtonWidth, 28));
    mobjButtonOk->setEnabled(false);
    mobjButtonApply->setEnabled(false);
    connect(mobjButtonOk, &QPushButton::clicked, this, &TFormProperty::ButtonOkClick);
    connect(mobjButtonApply, &QPushButton::clicked, this, &TFormProperty::ButtonApplyClick);
    connect(mobjButtonCancel, &QPushButton::clicked, this, &TFormProperty::ButtonCancelClick);
}

void TFormProperty::ShrinkBottom(int aintDistance)
{
    for (QWidget* lobjWidget : std::initializer_list<QWidget*>{
             mobjLine1, mobjCheckBoxSeparate, mobjButtonApply, mobjButtonOk, mobjButtonCancel}) {
        if (lobjWidget)
            lobjWidget->move(lobjWidget->x(), lobjWidget->y() - aintDistance);
    }
    setFixedSize(width(), height() - aintDistance);
}

// ---------------------------------------------------------------------------------------------------
// Creating, filling and showing

void TFormProperty::FormCreate()
{
    mblnNowLoading = true;
    mintDefaultCurveColor = TKVLColorHelper::FromWebColor(
        Host().UserOptions().FindAndReadAsString(u"DeviceSettings."_qs + Category() + u".CurveColor"_qs));
    if (mobjEditCaption)
        mobjEditCaption->setMaxLength(cintCaptionMaxLength);
    if (mobjMemoDescription) {
        connect(mobjMemoDescription, &QPlainTextEdit::textChanged, this, [this] {
            const QString lstrText = mobjMemoDescription->toPlainText();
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
    if (lobjData == nullptr || lobjProperties == nullptr)
        throw TKVLError(u"Invalid component object: \"Data\" or \"Properties\" is missing."_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();

    if (mobjGroupBoxInfo) {
        QString lstrModelType = lobjLang.LocaleText(lobjData->ReadAsString(u"ModelType"_qs));
        if (lstrModelType.isEmpty())
            lstrModelType = lobjData->ReadAsString(u"ModelNo"_qs);
        mobjEditModelNo->setText(lstrModelType);
        mobjEditModelName->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"ModelName"_qs)));
        mobjEditManufacturer->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"Manufacturer"_qs)));
        mobjEditSpecification->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"Specification"_qs)));
        mobjEditCharacteristics->setText(lobjLang.LocaleText(lobjData->ReadAsString(u"Characteristics"_qs)));
        for (QLineEdit* lobjEdit : {mobjEditModelNo, mobjEditModelName, mobjEditManufacturer,
                                    mobjEditSpecification, mobjEditCharacteristics})
            lobjEdit->setCursorPosition(0);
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
    const QString lstrCategory = Category();
    setWindowTitle(TKVLStringHelper::Format(u"%s   %s"_qs,
                                            {lstrCategory, LabelText(u"DeviceCategory."_qs + lstrCategory)}));
    LoadCommonSettings();
    LoadSettings();
    UpdateButtons();
    ChangeUILang();
    AttachComponent(*mobjComponent);
    return ShowModal();
}

void TFormProperty::ChangeUILang()
{
    // Dictionaries name a form; the shared texts live under the base form's name.
    const QString lstrName = objectName();
    setObjectName(u"FormProperty"_qs);
    TranslateForm(this, Host().MultiLang());
    setObjectName(lstrName);
    if (lstrName != u"FormProperty")
        TranslateForm(this, Host().MultiLang());
}

QString TFormProperty::QueryUIText(const QString&, const QString& astrText)
{
    return astrText;
}

int TFormProperty::ShowModal()
{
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
    mblnNowLoading = false;
    // Entering an edit selects its whole text.
    for (QLineEdit* lobjEdit : findChildren<QLineEdit*>())
        lobjEdit->installEventFilter(this);
    for (QPlainTextEdit* lobjMemo : findChildren<QPlainTextEdit*>())
        lobjMemo->installEventFilter(this);
}

void TFormProperty::showEvent(QShowEvent* aobjEvent)
{
    QDialog::showEvent(aobjEvent);
    if (mblnNowLoading)
        FormShow();
}

bool TFormProperty::FormKeyDown(QKeyEvent*)
{
    return false;
}

void TFormProperty::keyPressEvent(QKeyEvent* aobjEvent)
{
    if (!FormKeyDown(aobjEvent))
        QDialog::keyPressEvent(aobjEvent);
}

// ---------------------------------------------------------------------------------------------------
// Update notice

void TFormProperty::AttachComponent(TKVLDataObjectDictionary& aobjComponent)
{
    mobjComponent = &aobjComponent;
    ShowUpdateNotice();
}

void TFormProperty::ShowUpdateNotice()
{
    if (mobjComponent == nullptr || findChild<QWidget*>(u"GroupBoxInfo"_qs) == nullptr)
        return;
    TTSNComponentUpdateInfo lrecInfo;
    const TTSNComponentUpdateType lenmType =
        TTSNComponentClass::CheckUpdate(Host(), *mobjComponent, lrecInfo);
    const TKVLFmxLang& lobjLang = Host().MultiLang();
    QString lstrNotice;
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
    mobjImageUpdated->raise();
    mobjImageUpdated->show();
    mobjCalloutPanelNotification->raise();
    mobjCalloutPanelNotification->show();
}

void TFormProperty::ButtonUpdateClick()
{
    if (Host().ShowMessage(Host().MultiLang().MessageText(u"ConfirmUpdateComponent"_qs),
                           TTSNHostMessage::Confirmation))
        mobjTSNObject->UpdateComponent(*mobjComponent);
}

// ---------------------------------------------------------------------------------------------------
// OK, Apply, Cancel

void TFormProperty::UpdateButtons()
{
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
    const TKVLFmxLang& lobjLang = Host().MultiLang();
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
    if (mobjGroupBoxSymbol)
        lobjProperties->WriteAsString(u"Symbol"_qs, mobjLabelSymbolName->text());
    if (mobjGroupBoxVisibleCurves) {
        TKVLDataObjectDictionary* lobjVisible = lobjProperties->GetDictionary(u"CurveVisible"_qs);
        if (lobjVisible == nullptr)
            lobjVisible = lobjProperties->AddDictionary(u"CurveVisible"_qs);
        lobjVisible->WriteAsBoolean(u"Min"_qs, mobjCheckBoxVisibleCurveMin->isChecked());
        lobjVisible->WriteAsBoolean(u"Center"_qs, mobjCheckBoxVisibleCurveCenter->isChecked());
        lobjVisible->WriteAsBoolean(u"Max"_qs, mobjCheckBoxVisibleCurveMax->isChecked());
    }
    SaveSettings(*lobjProperties);

    if (menmEditMode != tsqPropertyEditMode_New)
        return PositionInDocument();
    TKVLDataObjectArray* lobjComponents = Host().DocumentComponents();
    if (lobjComponents == nullptr)
        throw TKVLError(u"There is no diagram to add the component to."_qs);
    std::unique_ptr<TKVLDataObjectDictionary> lobjOwned =
        mobjReturnedComponent ? std::move(mobjReturnedComponent)
                              : mobjTSNObject->TakeNewComponent(mobjComponent);
    if (!lobjOwned)
        throw TKVLError(u"The new component cannot be added to the diagram."_qs);
    lobjComponents->Add(std::move(lobjOwned));
    return lobjComponents->GetCount() - 1;
}

bool TFormProperty::SaveAndDraw()
{
    if (!CheckSettings())
        return false;
    const bool lblnNew = menmEditMode == tsqPropertyEditMode_New;
    int lintIndex = -1;
    try {
        lintIndex = Save();
        mobjTSNObject->Draw(*mobjComponent, !lblnNew);
    } catch (const TKVLError& e) {
        // A new component whose curves cannot be drawn must not stay in the document without its pane
        // item: the dialog takes it back and keeps it until it is saved again or the dialog closes.
        TKVLDataObjectArray* lobjComponents = Host().DocumentComponents();
        if (lblnNew && lobjComponents && lintIndex >= 0 &&
            lobjComponents->GetValue(lintIndex) == mobjComponent) {
            TTSNComponentClass::RemoveChartObjects(Host(), *mobjComponent);
            TKVLDataObjectItemPtr lobjItem = lobjComponents->Extract(lintIndex);
            mobjReturnedComponent.reset(static_cast<TKVLDataObjectDictionary*>(lobjItem.release()));
        }
        ShowError(e.Message());
        return false;
    }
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

void TFormProperty::reject()
{
    // Once the component is in the document (after Apply) the caller must not free it.
    CloseWithResult(menmEditMode == tsqPropertyEditMode_New ? cintModalResultCancel : cintModalResultClose);
}

void TFormProperty::CloseWithResult(int aintResult)
{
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
    const bool lblnOwnColor =
        (mobjColorButtonCurveColor->Color() & 0xFFFFFF) != (mintDefaultCurveColor & 0xFFFFFF);
    mobjButtonResetCurveColor->setEnabled(lblnOwnColor);
    mobjButtonPresetCurveColor->setEnabled(lblnOwnColor);
}

void TFormProperty::ColorButtonCurveColorClick()
{
    quint32 lintColor = mobjColorButtonCurveColor->Color();
    if (PickColor(lintColor)) {
        mobjColorButtonCurveColor->SetColor(lintColor);
        UpdateColorButtons();
    }
}

void TFormProperty::ButtonResetCurveColorClick()
{
    mobjColorButtonCurveColor->SetColor(mintDefaultCurveColor);
    mobjButtonResetCurveColor->setEnabled(false);
    mobjButtonPresetCurveColor->setEnabled(false);
}

void TFormProperty::ButtonPresetCurveColorClick()
{
    mintDefaultCurveColor = mobjColorButtonCurveColor->Color();
    Host().WriteUserOption(u"DeviceSettings."_qs + Category() + u".CurveColor"_qs,
                           TKVLColorHelper::ToWebColor(mintDefaultCurveColor));
    UpdateColorButtons();
}

// ---------------------------------------------------------------------------------------------------
// Validation, number boxes, setting chains

void TFormProperty::EditControlOnValidating(QWidget* aobjSender, QString& astrText)
{
    if (astrText.isEmpty() || FilterCharAccepts(FilterChar(aobjSender), astrText))
        return;
    if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjSender))
        astrText = lobjEdit->text();
    else if (auto* lobjCombo = qobject_cast<QComboBox*>(aobjSender))
        astrText = lobjCombo->currentText();
}

void TFormProperty::EditControlOnValidate(QWidget* aobjSender, QString& astrText)
{
    if (astrText.isEmpty())
        return;
    const QString lstrNormal = FilterCharNormalize(FilterChar(aobjSender), astrText);
    if (lstrNormal != astrText)
        astrText = lstrNormal;
}

bool TFormProperty::NumberBoxDoIncrement(TNumberBox* aobjSender, int aintIncrement)
{
    const TInputRangeAndStep* lobjRange = TagObject(aobjSender);
    if (lobjRange == nullptr || aintIncrement == 0)
        return false;
    const int lintSign = aintIncrement > 0 ? 1 : -1;
    if (aobjSender->text().isEmpty()) {
        aobjSender->setText(
            lobjRange->GetValueAsText(lintSign > 0 ? aobjSender->Min() : aobjSender->Max(), 0));
        return true;
    }
    double ldblValue = 0.0;
    try {
        ldblValue = aobjSender->Value();
    } catch (const TKVLConvertError&) {
        return false;
    }
    if ((lintSign > 0 && ldblValue < aobjSender->Max()) || (lintSign < 0 && ldblValue > aobjSender->Min())) {
        aobjSender->setText(lobjRange->GetValueAsText(ldblValue, lintSign));
        aobjSender->selectAll();
        UpdateButtons();
        return true;
    }
    return false;
}

void TFormProperty::RegisterNumberBox(TNumberBox* aobjBox)
{
    aobjBox->installEventFilter(this);
    InstallFilterCharValidator(aobjBox);
}

void TFormProperty::SetSettingChain(const QList<QWidget*>& aarrChain)
{
    marrSettingChain = aarrChain;
    for (QWidget* lobjControl : aarrChain)
        lobjControl->installEventFilter(this);
}

void TFormProperty::ShowHint(QWidget* aobjControl)
{
    const QString lstrHint = TagString(aobjControl);
    if (lstrHint.isEmpty())
        return;
    if (mobjCalloutPanelHint == nullptr) {
        mobjCalloutPanelHint = new TCalloutPanel(this); // owned by the form
        mobjCalloutPanelHint->setObjectName(u"CalloutPanelHint"_qs);
        mobjCalloutPanelHint->SetCallout(12, 6, 0);
        mobjLabelHint = new QLabel(mobjCalloutPanelHint); // owned by the callout
        mobjLabelHint->setObjectName(u"LabelHint"_qs);
        mobjLabelHint->setAlignment(Qt::AlignCenter);
        connect(mobjCalloutPanelHint, &TCalloutPanel::clicked, mobjCalloutPanelHint, &QWidget::hide);
    }
    mobjLabelHint->setText(lstrHint);
    mobjLabelHint->adjustSize();
    const int lintWidth = mobjLabelHint->width() + 12;
    const int lintHeight = mobjLabelHint->height() + 8 + mobjCalloutPanelHint->CalloutLength();
    const QPoint lrecBox = aobjControl->mapTo(this, QPoint(0, 0));
    const int lintLeft = lrecBox.x() + (aobjControl->width() - lintWidth) / 2;
    mobjCalloutPanelHint->setGeometry(lintLeft, lrecBox.y() + aobjControl->height() + 1, lintWidth,
                                      lintHeight);
    mobjCalloutPanelHint->SetCallout(12, mobjCalloutPanelHint->CalloutLength(), lintWidth / 2 - 6);
    mobjLabelHint->move(6, mobjCalloutPanelHint->CalloutLength() + 4);
    mobjCalloutPanelHint->raise();
    mobjCalloutPanelHint->show();
}

void TFormProperty::NumberBoxEnter(TNumberBox* aobjBox)
{
    QTimer::singleShot(0, aobjBox, &QLineEdit::selectAll);
    ShowHint(aobjBox);
}

bool TFormProperty::NumberBoxExit(TNumberBox* aobjBox)
{
    if (mblnClosing)
        return true;
    if (aobjBox->text().isEmpty()) {
        // A bound setting needs a value: the focus stays until one is typed.
        QTimer::singleShot(0, aobjBox, [aobjBox] {
            if (aobjBox->isVisible() && aobjBox->isEnabled())
                aobjBox->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
    try {
        QString lstrText = aobjBox->text();
        EditControlOnValidate(aobjBox, lstrText);
        if (const TInputRangeAndStep* lobjRange = TagObject(aobjBox))
            lstrText = lobjRange->GetValueAsText(lstrText, 0);
        if (lstrText != aobjBox->text())
            aobjBox->setText(lstrText);
    } catch (const TKVLError& e) {
        ShowError(e.Message());
        QTimer::singleShot(0, aobjBox, [aobjBox] { aobjBox->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    UpdateButtons();
    if (mobjCalloutPanelHint)
        mobjCalloutPanelHint->hide();
    return true;
}

QWidget* TFormProperty::ButtonBarTarget() const
{
    auto lfncUsable = [](QWidget* aobjWidget) {
        return aobjWidget != nullptr && !aobjWidget->isHidden() && aobjWidget->isEnabled();
    };
    if (lfncUsable(mobjCheckBoxSeparate))
        return mobjCheckBoxSeparate;
    for (QWidget* lobjButton : {static_cast<QWidget*>(mobjButtonApply), static_cast<QWidget*>(mobjButtonOk),
                                static_cast<QWidget*>(mobjButtonCancel)}) {
        if (lfncUsable(lobjButton))
            return lobjButton;
    }
    return nullptr;
}

void TFormProperty::MoveFocusOn(QWidget* aobjFrom)
{
    const qsizetype lintIndex = marrSettingChain.indexOf(aobjFrom);
    for (qsizetype i = lintIndex + 1; lintIndex >= 0 && i < marrSettingChain.size(); ++i) {
        QWidget* lobjNext = marrSettingChain[i];
        if (!lobjNext->isHidden() && lobjNext->isEnabled()) {
            lobjNext->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (QWidget* lobjTarget = ButtonBarTarget())
        lobjTarget->setFocus(Qt::TabFocusReason);
}

bool TFormProperty::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    auto* lobjBox = qobject_cast<TNumberBox*>(aobjWatched);
    auto* lobjWidget = qobject_cast<QWidget*>(aobjWatched);
    switch (aobjEvent->type()) {
    case QEvent::FocusIn:
        if (lobjBox)
            NumberBoxEnter(lobjBox);
        else if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjWatched))
            QTimer::singleShot(0, lobjEdit, &QLineEdit::selectAll);
        else if (auto* lobjMemo = qobject_cast<QPlainTextEdit*>(aobjWatched))
            QTimer::singleShot(0, lobjMemo, &QPlainTextEdit::selectAll);
        break;
    case QEvent::FocusOut:
        if (!IsLeaveReason(static_cast<QFocusEvent*>(aobjEvent)->reason()))
            break;
        if (lobjBox) {
            NumberBoxExit(lobjBox);
        } else if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjWatched)) {
            // The edit of a combo box carries no setting of its own; the combo box does.
            QWidget* lobjSetting = lobjEdit;
            if (FilterChar(lobjEdit).isEmpty() && qobject_cast<QComboBox*>(lobjEdit->parentWidget()))
                lobjSetting = lobjEdit->parentWidget();
            if (FilterChar(lobjSetting).isEmpty())
                break;
            QString lstrText = lobjEdit->text();
            try {
                EditControlOnValidate(lobjSetting, lstrText);
                if (lstrText != lobjEdit->text())
                    lobjEdit->setText(lstrText);
            } catch (const TKVLError& e) {
                ShowError(e.Message());
            }
        }
        break;
    case QEvent::KeyPress: {
        auto* lobjKey = static_cast<QKeyEvent*>(aobjEvent);
        if (lobjBox && (lobjKey->key() == Qt::Key_Up || lobjKey->key() == Qt::Key_Down)) {
            if (NumberBoxDoIncrement(lobjBox, lobjKey->key() == Qt::Key_Up ? 1 : -1))
                return true;
        }
        if ((lobjKey->key() == Qt::Key_Return || lobjKey->key() == Qt::Key_Enter) && lobjWidget &&
            marrSettingChain.contains(lobjWidget)) {
            MoveFocusOn(lobjWidget);
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        if (lobjBox && lobjBox->hasFocus() &&
            NumberBoxDoIncrement(lobjBox, static_cast<QWheelEvent*>(aobjEvent)->angleDelta().y()))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}

// ---------------------------------------------------------------------------------------------------
// Lock boxes

void TFormProperty::AddLockBox(TLockCheckBox* aobjBox, const QList<QWidget*>& aarrControls,
                               TLockCover* aobjCover)
{
    marrLocks.push_back({aobjBox, aarrControls, aobjCover});
    connect(aobjBox, &QCheckBox::toggled, this, [this, aobjBox] {
        ApplyLock(aobjBox);
        UpdateButtons();
    });
    ApplyLock(aobjBox);
}

void TFormProperty::ApplyLock(TLockCheckBox* aobjBox)
{
    for (const TLockBinding& lrecLock : marrLocks) {
        if (lrecLock.mobjBox != aobjBox)
            continue;
        const bool lblnLocked = aobjBox->isChecked();
        for (QWidget* lobjControl : lrecLock.marrControls)
            lobjControl->setEnabled(!lblnLocked);
        if (lrecLock.mobjCover) {
            lrecLock.mobjCover->setVisible(lblnLocked);
            if (lblnLocked)
                lrecLock.mobjCover->raise();
        }
        aobjBox->SetFrameCorners(lblnLocked ? (tfcTopLeft | tfcTopRight) : tfcAll);
        aobjBox->raise();
    }
}
