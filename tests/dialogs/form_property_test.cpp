/*
 * Drives a property dialog end to end through a small test form and test component family. The
 * fixture puts one parsed component into a test host and registers the family under a breaker
 * class name. Run opens the dialog modally through Modify, while a driver scope hands the live
 * form to the test body. Tests act on the widgets with sent events, clicks and direct handler
 * calls. They then check the widgets, what the host recorded (messages, last position, options,
 * symbols asked for), or the component's stored properties once the dialog has closed. Host flags
 * decide confirmation answers, picker availability and whether the separate switch shows.
 */
#include "curves/component_pairing.h"
#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A family as small as one with a bounded number box, a lock box over it and a plain edit after it.
class TTestForm : public TFormProperty
{
public:
    // Creates the groups, then the number box, configures it from the range text and registers it.
    // Only after that do the setting chain and the lock box refer to the box. The button bar and
    // FormCreate come last, once every control exists.
    TTestForm(TTSNComponentClass& aobjClass, TKVLDataObjectDictionary& aobjComponent,
              TPropertyEditMode aenmMode)
        : TFormProperty(aobjClass, aobjComponent, aenmMode), mobjRange(u" steps"_qs)
    {
        setObjectName(u"FormPropertyTest"_qs);
        CreateInfoGroup(QRect(16, 12, 320, 190));
        CreateCurveColorGroup(QRect(344, 12, 200, 64));
        CreateSymbolGroup(QRect(344, 84, 320, 72));
        mobjBox = new TNumberBox(this);
        mobjBox->setObjectName(u"NumberBoxPickup"_qs);
        mobjBox->setGeometry(40, 230, 100, 24);
        // As the hint test reads it back, this range runs from 0.5 to 1 in steps of 0.1 and from 1
        // to 2 in steps of 0.5. The next line starts the box at 1.0.
        mobjRange.Init(u"0.5,1,0.1,1,2,0.5,LOCK"_qs);
        mobjRange.SetNumberBoxProperties(mobjBox, 1.0);
        RegisterNumberBox(mobjBox);
        mobjEdit = new QLineEdit(this);
        mobjEdit->setObjectName(u"EditNext"_qs);
        mobjEdit->setGeometry(160, 230, 100, 24);
        mobjCombo = new QComboBox(this);
        mobjCombo->setEditable(true);
        mobjCombo->setGeometry(280, 230, 100, 24);
        // Return in the number box moves to the plain edit. After the edit, the chain's last
        // entry, the focus goes on to the buttons.
        SetSettingChain({mobjBox, mobjEdit});
        mobjLock = new TLockCheckBox(this);
        mobjLock->setObjectName(u"CheckBoxLockPickup"_qs);
        mobjLock->setGeometry(140, 206, 24, 24);
        mobjCover = new TLockCover(u"Pickup"_qs, this);
        // The cover spans x 16 to 163 and y 230 to 259, which contains the number box at x 40 to
        // 139 and y 230 to 253, so the shown cover lies over the whole box.
        mobjCover->setGeometry(16, 230, 148, 30);
        AddLockBox(mobjLock, {mobjBox}, mobjCover);
        CreateButtonBar(300);
        FormCreate();
    }

    using TFormProperty::NumberBoxDoIncrement;
    TInputRangeAndStep mobjRange;
    TNumberBox* mobjBox;
    QLineEdit* mobjEdit;
    QComboBox* mobjCombo;
    TLockCheckBox* mobjLock;
    TLockCover* mobjCover;

protected:
    // A checked lock saves the word LOCK under Pickup; otherwise the box text is saved as typed.
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override
    {
        aobjProperties.WriteAsString(u"Pickup"_qs, mobjLock->isChecked() ? u"LOCK"_qs : mobjBox->text());
    }
};

// ShowPropertyDialog runs a TTestForm on the stack and returns its Execute result. Draw only
// prepares and finishes, and Print writes nothing, so only the dialog is exercised.
class TTestFamily : public TTSNComponentClass
{
public:
    using TTSNComponentClass::TTSNComponentClass;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmMode) override
    {
        TTestForm lobjForm(*this, aobjComponent, aenmMode);
        return lobjForm.Execute();
    }
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override
    {
        TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
        FinishDraw(lrecContext, ablnUpdate);
    }
    void Print(const TKVLDataObjectDictionary&, TTSNReportRow&) override {}
};

// Builds a catalogue row for the test category. Its Data text carries Revision 2, which the update
// tests compare with the component's own Data.
TTSNComponentInfo Row(qint64 aintID, const QString& astrModelNo, const QString& astrModelType,
                      int aintDeprecated = 0, const QString& astrReplacedTo = QString(),
                      const QString& astrNotification = QString())
{
    TTSNComponentInfo lobjInfo;
    lobjInfo.mintID = aintID;
    lobjInfo.mstrCategory = u"MCCB"_qs;
    lobjInfo.mstrManufacturer = u"Korvane Electric"_qs;
    lobjInfo.mstrModelNo = astrModelNo;
    lobjInfo.mstrModelType = astrModelType;
    lobjInfo.mintDeprecated = aintDeprecated;
    lobjInfo.mstrReplacedTo = astrReplacedTo;
    lobjInfo.mstrNotification = astrNotification;
    lobjInfo.mstrData =
        u"{\"Category\": \"MCCB\", \"Manufacturer\": \"Korvane Electric\", \"ModelNo\": \""_qs + astrModelNo +
        u"\", \"ModelType\": \""_qs + astrModelType + u"\", \"Revision\": 2}"_qs;
    return lobjInfo;
}

class FormPropertyTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so mobjHost exists before mobjClass is built
    // from it with row 1. The host then gets one component whose Data matches that row's model.
    FormPropertyTest() : mobjClass(mobjHost, Row(1, u"KV-100"_qs, u"English=`XY-100`"_qs))
    {
        mobjHost.Components().Add(ParseComponent());
    }

    // Parses into a local holder and clones its Data, so the returned item outlives the holder.
    // This Data has no Revision, which the update test reads as 0 and the current-component test
    // sets to 2.
    static std::unique_ptr<TKVLDataObjectItem> ParseComponent()
    {
        TKVLDataObject lobjHolder;
        lobjHolder.Parse(u"{\"Data\": {\"Category\": \"MCCB\", \"Manufacturer\": \"Korvane Electric\", "
                         "\"ModelNo\": \"KV-100\", \"ModelType\": \"English=`XY-100`\"}, "
                         "\"Properties\": {\"Symbol\": \"CB\", \"Caption\": \"\", \"Description\": \"\", \"CurveColor\": \"\", "
                         "\"Pickup\": \"1\", \"Visible\": true, \"Curves\": {}}}"_qs);
        return lobjHolder.Data()->Clone();
    }

    TKVLDataObjectDictionary& Component() { return *mobjHost.Components().GetValue(0)->AsDictionary(); }

    // Runs the dialog in modify mode with the driver; returns the modal result.
    int Run(const std::function<void(TTestForm&)>& aevtDriver)
    {
        // The driver scope stays in force only for this one Modify call. The cast assumes the form
        // handed over is the TTestForm that TTestFamily builds.
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(static_cast<TTestForm&>(aobjForm)); });
        return mobjClass.Modify(Component());
    }

    // Takes a temporary so that tests can build the event inline. sendEvent handles it
    // synchronously, so the next check already sees its effect.
    static void Send(QWidget* aobjTarget, QEvent&& aobjEvent)
    {
        QApplication::sendEvent(aobjTarget, &aobjEvent);
    }

    TPropertyTestHost mobjHost;
    TTestFamily mobjClass;
    // The update check asks the factory whether the category has a class; the test family stands in
    // for the breakers, which live above the dialog framework.
    TTSNScopedComponentClass mobjRegistration{
        u"TTSNComponentClassMCCB_ThermalMagnetic"_qs,
        [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
            return TTSNComponentClassPtr(std::make_unique<TTestFamily>(aobjHost, aobjInfo));
        }};
};

} // namespace

TEST_F(FormPropertyTest, NumberBoxStepsByKeysAndWheel)
{
    Run([&](TTestForm& aobjForm) {
        TNumberBox* lobjBox = aobjForm.mobjBox;
        EXPECT_EQ(lobjBox->text(), u"1.0");
        Send(lobjBox, QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        EXPECT_EQ(lobjBox->text(), u"1.5");
        Send(lobjBox, QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        Send(lobjBox, QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        EXPECT_EQ(lobjBox->text(), u"0.9");

        // At the maximum a step up is left to the control; an empty box starts from the far end.
        lobjBox->setText(u"2.0"_qs);
        // The sign of the delta picks the direction: 120 goes up, -120 goes down from 2.0 to 1.5.
        // An empty box stepped down becomes the maximum 2.0 and stepped up becomes the minimum
        // 0.5. A step down from 0.5 is then refused.
        EXPECT_FALSE(aobjForm.NumberBoxDoIncrement(lobjBox, 120));
        EXPECT_TRUE(aobjForm.NumberBoxDoIncrement(lobjBox, -120));
        EXPECT_EQ(lobjBox->text(), u"1.5");
        lobjBox->clear();
        EXPECT_TRUE(aobjForm.NumberBoxDoIncrement(lobjBox, -1));
        EXPECT_EQ(lobjBox->text(), u"2.0");
        lobjBox->clear();
        EXPECT_TRUE(aobjForm.NumberBoxDoIncrement(lobjBox, 1));
        EXPECT_EQ(lobjBox->text(), u"0.5");
        EXPECT_FALSE(aobjForm.NumberBoxDoIncrement(lobjBox, -1));
    });
}

// On focus the hint panel shows the range text and is 12 pixels wider than its label. It sits one
// pixel below the box and is centred on it to within a pixel.
TEST_F(FormPropertyTest, NumberBoxHintAndLeaving)
{
    Run([&](TTestForm& aobjForm) {
        TNumberBox* lobjBox = aobjForm.mobjBox;
        Send(lobjBox, QFocusEvent(QEvent::FocusIn, Qt::TabFocusReason));
        TCalloutPanel* lobjHint = aobjForm.CalloutPanelHint();
        ASSERT_NE(lobjHint, nullptr);
        EXPECT_TRUE(lobjHint->isVisible());
        EXPECT_EQ(aobjForm.LabelHint()->text(), u"0.5 - 1 (0.1 steps), 1 - 2 (0.5 steps)");
        EXPECT_EQ(lobjHint->width(), aobjForm.LabelHint()->width() + 12);
        EXPECT_EQ(lobjHint->y(), lobjBox->y() + lobjBox->height() + 1);
        EXPECT_NEAR(lobjHint->x() + lobjHint->width() / 2.0, lobjBox->x() + lobjBox->width() / 2.0, 1.0);

        // 1.3 is off the 0.5 grid above 1 and becomes 1.5 on leaving, which also hides the hint.
        lobjBox->setText(u"1.3"_qs);
        Send(lobjBox, QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason));
        EXPECT_EQ(lobjBox->text(), u"1.5");
        EXPECT_FALSE(lobjHint->isVisible());

        // Leaving an empty box keeps it empty (the focus is called back) and the hint open.
        Send(lobjBox, QFocusEvent(QEvent::FocusIn, Qt::TabFocusReason));
        lobjBox->clear();
        Send(lobjBox, QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason));
        EXPECT_EQ(lobjBox->text(), u"");
        EXPECT_TRUE(lobjHint->isVisible());

        // A text that is no number is reported, not swallowed.
        lobjBox->setText(u"."_qs);
        // The error message goes through the host, which records the text and its kind.
        Send(lobjBox, QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason));
        ASSERT_FALSE(mobjHost.marrMessages.empty());
        EXPECT_EQ(mobjHost.marrMessages.back().first, u"'.' is not a valid floating point value");
        EXPECT_EQ(mobjHost.marrMessages.back().second, TTSNHostMessage::Error);
        // Leaves the box holding a valid value before the driver returns.
        lobjBox->setText(u"1"_qs);
    });
}

TEST_F(FormPropertyTest, EditsAndComboEditsTakeTheirNormalFormOnLeaving)
{
    Run([&](TTestForm& aobjForm) {
        // With only "-" and digits allowed, "-007" becomes "-7" on a Tab leave. A second "-"
        // inserted later is refused by the validator, and the text stays "-7".
        SetFilterChar(aobjForm.mobjEdit, u"-1234567890"_qs);
        InstallFilterCharValidator(aobjForm.mobjEdit);
        aobjForm.mobjEdit->setText(u"-007"_qs);
        Send(aobjForm.mobjEdit, QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason));
        EXPECT_EQ(aobjForm.mobjEdit->text(), u"-7");
        aobjForm.mobjEdit->insert(u"-"_qs);
        EXPECT_EQ(aobjForm.mobjEdit->text(), u"-7");

        SetFilterChar(aobjForm.mobjCombo, u"123456789.0"_qs);
        InstallFilterCharValidator(aobjForm.mobjCombo);
        aobjForm.mobjCombo->setEditText(u"1.50"_qs);
        // The focus-out goes to the combo's line edit, where an editable combo's focus actually
        // lives. "1.50" comes out as "1.5".
        Send(aobjForm.mobjCombo->lineEdit(), QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason));
        EXPECT_EQ(aobjForm.mobjCombo->currentText(), u"1.5");
        // Another window taking the focus is not leaving.
        aobjForm.mobjEdit->setText(u"007"_qs);
        Send(aobjForm.mobjEdit, QFocusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason));
        EXPECT_EQ(aobjForm.mobjEdit->text(), u"007");
    });
}

TEST_F(FormPropertyTest, LockBoxCoversItsSetting)
{
    // Unlocked, the box is enabled, the cover hidden and all frame corners drawn. Locked, the box
    // is disabled, the cover shown with "LOCKED", and only the top corners are framed. The cover
    // label's object name is built from the cover's name "Pickup".
    Run([&](TTestForm& aobjForm) {
        EXPECT_TRUE(aobjForm.mobjBox->isEnabled());
        EXPECT_FALSE(aobjForm.mobjCover->isVisible());
        EXPECT_EQ(aobjForm.mobjLock->FrameCorners(), tfcAll);

        aobjForm.mobjLock->setChecked(true);
        EXPECT_FALSE(aobjForm.mobjBox->isEnabled());
        EXPECT_TRUE(aobjForm.mobjCover->isVisible());
        EXPECT_EQ(aobjForm.mobjLock->FrameCorners(), tfcTopLeft | tfcTopRight);
        EXPECT_EQ(aobjForm.mobjCover->TextLabel()->text(), u"LOCKED");
        EXPECT_EQ(aobjForm.mobjCover->TextLabel()->objectName(), u"LockTextPickup");
        // Translation gave the cover its dark look.
        EXPECT_EQ(aobjForm.mobjCover->palette().color(QPalette::Window).rgba(), 0xA0202020u);

        aobjForm.mobjLock->setChecked(false);
        EXPECT_TRUE(aobjForm.mobjBox->isEnabled());
        EXPECT_FALSE(aobjForm.mobjCover->isVisible());
        EXPECT_EQ(aobjForm.mobjLock->FrameCorners(), tfcAll);
        // Unchecked again before OK, so SaveSettings stores the box text and not LOCK.
        aobjForm.ButtonOk()->click();
    });
}

TEST_F(FormPropertyTest, EnterMovesAlongTheChainToTheButtons)
{
    Run([&](TTestForm& aobjForm) {
        // The window is activated and events processed first, because hasFocus only reports true
        // for a widget in the active window.
        aobjForm.activateWindow();
        aobjForm.mobjBox->setFocus();
        QApplication::processEvents();
        Send(aobjForm.mobjBox, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        EXPECT_TRUE(aobjForm.mobjEdit->hasFocus());
        Send(aobjForm.mobjEdit, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        // The separate switch is hidden, so the first usable button takes over.
        EXPECT_TRUE(aobjForm.ButtonApply()->hasFocus());
    });
}

TEST_F(FormPropertyTest, PositionIsRememberedAndSeparateSwitchWritesThrough)
{
    // The host supplies the last position and shows the separate switch already checked. The write
    // count of 0 shows that displaying the checked state wrote nothing.
    mobjHost.mrecLastPos = QPoint(120, 80);
    mobjHost.mblnVisibleSeparateCurve = true;
    mobjHost.mblnSeparateCurve = true;
    const int lintResult = Run([&](TTestForm& aobjForm) {
        EXPECT_EQ(aobjForm.pos(), QPoint(120, 80));
        EXPECT_FALSE(aobjForm.CheckBoxSeparate()->isHidden());
        EXPECT_TRUE(aobjForm.CheckBoxSeparate()->isChecked());
        EXPECT_EQ(mobjHost.mintSeparateWrites, 0);
        // Unchecking writes the host's flag at once, while the dialog is still open.
        aobjForm.CheckBoxSeparate()->setChecked(false);
        EXPECT_FALSE(mobjHost.mblnSeparateCurve);
        aobjForm.move(200, 150);
    });
    // Closed without a button in modify mode.
    EXPECT_EQ(lintResult, cintModalResultClose);
    // The position the form was moved to during the run is stored back in the host.
    EXPECT_EQ(mobjHost.mrecLastPos, QPoint(200, 150));
}

TEST_F(FormPropertyTest, OnlyTheProgramsColourPickerWritesBackCustomColours)
{
    // Options hold "#123456" in slot 3, while the program's picker has a different colour in that
    // slot. Cancelling the picker still copies slot 3 back as "#654321".
    mobjHost.mobjUserOptions.FindAndWriteAsString(u"CustomColors[3]"_qs, u"#123456"_qs);
    mobjHost.mobjColorDialog.SetCustomColor(3, 0xFF654321u); // edited in the program's picker
    Run([&](TTestForm& aobjForm) {
        // The program's picker, cancelled: its (edited) custom colours are the user's.
        aobjForm.ColorButtonCurveColor()->click();
        EXPECT_EQ(mobjHost.mobjColorDialog.mintShown, 1);
        EXPECT_EQ(mobjHost.mobjUserOptions.FindAndReadAsString(u"CustomColors[3]"_qs), u"#654321");

        // A host without a picker: the dialog's private one knows nothing of the user's colours, and
        // accepting it must not wipe them.
        mobjHost.mblnProgramPicker = false;
        const int lintWrites = mobjHost.mintOptionWrites;
        // Queued before the click, so it fires inside the private picker's modal loop and accepts
        // whatever modal dialog is active then.
        QTimer::singleShot(0, [] {
            if (auto* lobjPicker = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                lobjPicker->accept();
        });
        aobjForm.ColorButtonCurveColor()->click();
        // Accepting the private picker makes no option writes and leaves slot 3 as the program's
        // picker left it.
        EXPECT_EQ(mobjHost.mintOptionWrites, lintWrites);
        EXPECT_EQ(mobjHost.mobjUserOptions.FindAndReadAsString(u"CustomColors[3]"_qs), u"#654321");
        aobjForm.ButtonCancel()->click();
    });
}

TEST_F(FormPropertyTest, SymbolPickerThroughTheHostChangesTheSavedSymbol)
{
    // The first click returns no choice, so the symbol stays "CB". The host records the symbol it
    // was asked with on each click, and both times that is "CB", because the first pick was
    // cancelled. After OK the chosen symbol is saved under Properties.
    Run([&](TTestForm& aobjForm) {
        EXPECT_EQ(aobjForm.LabelSymbolName()->text(), u"CB");
        EXPECT_EQ(aobjForm.LabelSymbolText()->text(), u"Symbol CB");
        aobjForm.ButtonSelectedSymbol()->click(); // cancelled
        EXPECT_EQ(aobjForm.LabelSymbolName()->text(), u"CB");
        mobjHost.mobjSymbolChoice = TTSNSymbolChoice{u"Motor"_qs, u"Motor (M)"_qs};
        aobjForm.ButtonSelectedSymbol()->click();
        EXPECT_EQ(aobjForm.LabelSymbolName()->text(), u"Motor");
        EXPECT_EQ(aobjForm.LabelSymbolText()->text(), u"Motor (M)");
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(mobjHost.marrSymbolsAsked, (std::vector<QString>{u"CB"_qs, u"CB"_qs}));
    EXPECT_EQ(Component().GetDictionary(u"Properties"_qs)->ReadAsString(u"Symbol"_qs), u"Motor");
}

TEST_F(FormPropertyTest, UpdateNoticeListsReplacements)
{
    // Row 1 is deprecated and names three replacement models. The first shows its model type text.
    // The second has no catalogue row and is left out. The third has an empty type and shows its
    // model number.
    mobjHost.marrRows = {Row(1, u"KV-100"_qs, u"English=`XY-100`"_qs, 1, u"KV-125|KV-999|KV-160"_qs,
                             u"English=`Production ended.`"_qs),
                         Row(2, u"KV-125"_qs, u"English=`XY-125`"_qs), Row(3, u"KV-160"_qs, u""_qs)};
    Run([&](TTestForm& aobjForm) {
        EXPECT_TRUE(aobjForm.CalloutPanelNotification()->isVisible());
        EXPECT_TRUE(aobjForm.ImageUpdated()->isVisible());
        EXPECT_EQ(aobjForm.LabelNotification()->text(),
                  u"Production ended.\n\nReplacement models:\nXY-125, KV-160");
        // The button is hidden, so ButtonUpdateClick is called directly below.
        EXPECT_TRUE(aobjForm.ButtonUpdate()->isHidden());

        // Closed by its close button, brought back by the sign.
        aobjForm.CalloutPanelNotification()->findChild<QToolButton*>(u"ButtonCloseNotification"_qs)->click();
        EXPECT_FALSE(aobjForm.CalloutPanelNotification()->isVisible());
        // Emits the image's clicked signal directly, as a click would.
        emit aobjForm.ImageUpdated()->clicked();
        EXPECT_TRUE(aobjForm.CalloutPanelNotification()->isVisible());

        // The update button asks first; only Yes replaces the catalogue data.
        aobjForm.ButtonUpdateClick();
        // With the host answering No, the confirmation is recorded and the Data keeps its missing
        // Revision, read as 0. With Yes, Data is replaced by the row's text, which carries
        // Revision 2.
        EXPECT_EQ(mobjHost.marrMessages.back().second, TTSNHostMessage::Confirmation);
        EXPECT_EQ(Component().GetDictionary(u"Data"_qs)->ReadAsInteger(u"Revision"_qs), 0);
        mobjHost.mblnAnswerYes = true;
        aobjForm.ButtonUpdateClick();
        EXPECT_EQ(Component().GetDictionary(u"Data"_qs)->ReadAsInteger(u"Revision"_qs), 2);
    });
}

TEST_F(FormPropertyTest, CurrentComponentShowsNoNotice)
{
    // The row is not deprecated, and the component's Revision equals the row's Revision of 2, so
    // nothing is shown.
    mobjHost.marrRows = {Row(1, u"KV-100"_qs, u"English=`XY-100`"_qs)};
    Component().GetDictionary(u"Data"_qs)->WriteAsInteger(u"Revision"_qs, 2);
    Run([&](TTestForm& aobjForm) {
        EXPECT_FALSE(aobjForm.CalloutPanelNotification()->isVisible());
        EXPECT_FALSE(aobjForm.ImageUpdated()->isVisible());
    });
}

TEST_F(FormPropertyTest, FaultCurrentsAreCheckedAndStoredOnlyWhenGiven)
{
    // The height is taken from a form that is constructed but never run. Inside Run the
    // fault-current group is present, and the height grows by exactly the group span.
    const int lintHeightWithout = [&] {
        TTestForm lobjPlain(mobjClass, Component(), tsqPropertyEditMode_Modify);
        return lobjPlain.height();
    }();
    // Left empty, the fields add nothing to a device that never had fault currents.
    EXPECT_EQ(Run([](TTestForm& aobjForm) { aobjForm.ButtonOkClick(); }), cintModalResultOk);
    EXPECT_FALSE(Component().GetDictionary(u"Properties"_qs)->Exists(cstrFaultCurrentMaxKey));
    Run([&](TTestForm& aobjForm) {
        ASSERT_NE(aobjForm.GroupBoxFaultCurrent(), nullptr);
        EXPECT_EQ(aobjForm.height(), lintHeightWithout + TFormProperty::cintFaultCurrentGroupSpan)
            << "the group adds its own room";
        EXPECT_GT(aobjForm.ButtonOk()->y(), aobjForm.GroupBoxFaultCurrent()->geometry().bottom());
        EXPECT_TRUE(aobjForm.EditFaultCurrentMax()->text().isEmpty());

        // A minimum above the maximum is refused and nothing is stored.
        aobjForm.EditFaultCurrentMax()->setText(u"12.5"_qs);
        aobjForm.EditFaultCurrentMin()->setText(u"20"_qs);
        aobjForm.ButtonApplyClick();
        ASSERT_FALSE(mobjHost.marrMessages.empty());
        EXPECT_EQ(mobjHost.marrMessages.back().second, TTSNHostMessage::Warning);
        EXPECT_FALSE(Component().GetDictionary(u"Properties"_qs)->Exists(cstrFaultCurrentMaxKey));

        // With 3 as the minimum the pair is valid, and OK stores both values as typed text.
        aobjForm.EditFaultCurrentMin()->setText(u"3"_qs);
        aobjForm.ButtonOkClick();
    });
    // A reference into the component's Properties dictionary, read again after the next run.
    const TKVLDataObjectDictionary& lobjProperties = *Component().GetDictionary(u"Properties"_qs);
    EXPECT_EQ(lobjProperties.ReadAsString(cstrFaultCurrentMaxKey), u"12.5");
    EXPECT_EQ(lobjProperties.ReadAsString(cstrFaultCurrentMinKey), u"3");

    // Emptied fields leave no key behind: the device is as it was before any value.
    Run([&](TTestForm& aobjForm) {
        EXPECT_EQ(aobjForm.EditFaultCurrentMax()->text(), u"12.5");
        aobjForm.EditFaultCurrentMax()->clear();
        aobjForm.EditFaultCurrentMin()->clear();
        aobjForm.ButtonOkClick();
    });
    EXPECT_FALSE(lobjProperties.Exists(cstrFaultCurrentMaxKey));
    EXPECT_FALSE(lobjProperties.Exists(cstrFaultCurrentMinKey));
}

TEST_F(FormPropertyTest, OpensOnTheFirstSettingWithTheButtonBarLastInTheTabOrder)
{
    Run([&](TTestForm& aobjForm) {
        // Not the model's read-only data, which reads as text and is no Tab stop.
        EXPECT_EQ(aobjForm.focusWidget(), aobjForm.mobjBox);
        EXPECT_FALSE(aobjForm.EditModelNo()->hasFrame());
        EXPECT_FALSE(aobjForm.EditModelNo()->focusPolicy() & Qt::TabFocus);

        // Tab walks from the settings through the fault currents (added after the button bar was
        // built) before it reaches the buttons.
        ASSERT_NE(aobjForm.GroupBoxFaultCurrent(), nullptr);
        // Walks the focus chain from the combo and stops on reaching the form itself. The limit of
        // 40 stops the walk if the chain never returns to the form.
        QList<QWidget*> larrOrder;
        for (QWidget* lobjWidget = aobjForm.mobjCombo; larrOrder.size() < 40;
             lobjWidget = lobjWidget->nextInFocusChain()) {
            if (lobjWidget == &aobjForm)
                break;
            larrOrder << lobjWidget;
        }
        // Only the first field's presence is asserted. The remaining comparisons require the order
        // fault maximum, fault minimum, Apply, OK, Cancel.
        const qsizetype lintFault = larrOrder.indexOf(aobjForm.EditFaultCurrentMax());
        ASSERT_GE(lintFault, 0);
        EXPECT_LT(lintFault, larrOrder.indexOf(aobjForm.EditFaultCurrentMin()));
        EXPECT_LT(larrOrder.indexOf(aobjForm.EditFaultCurrentMin()),
                  larrOrder.indexOf(aobjForm.ButtonApply()));
        EXPECT_LT(larrOrder.indexOf(aobjForm.ButtonApply()), larrOrder.indexOf(aobjForm.ButtonOk()));
        EXPECT_LT(larrOrder.indexOf(aobjForm.ButtonOk()), larrOrder.indexOf(aobjForm.ButtonCancel()));
    });
}
