/*
 * Drives the main window on the example substation to check its undo history. Edits made through
 * the settings dialog, menu actions, the diagram pane, the voltage and coordination helpers and
 * the chart view must each push exactly one named step. Undo must give back the study text byte
 * for byte and clear the modified flag; redo must repeat the edit. The fixture's Modify, Trigger
 * and Settle helpers run those edits, and AnswerNextMessage answers the message dialogs they raise
 * by polling for them. Whole sessions are saved and compared, and the window title and preferences
 * are checked against the study's modified state.
 */
#include "app/main_window.h"
#include "app/main_window_coordination.h"
#include "app/main_window_history.h"
#include "app/main_window_studies.h"
#include "app/main_window_voltage.h"
#include "curves/component_class.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "diagram/document_dialogs.h"
#include "dialogs/form_property.h"
#include "foundation/data_object.h"
#include "window_fixture.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

// Answers the next message dialog (not the settings dialog that may be showing) and keeps its text.
void AnswerNextMessage(int aintResult, QString* astrText = nullptr)
{
    // Polls every 10 ms for an active modal message dialog; any other modal widget, such as an
    // open settings dialog, fails the cast and is passed over.
    auto* objTimer = new QTimer;
    objTimer->setInterval(10);
    // A question that never comes must not be answered in a later test.
    auto objDeadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(objTimer, &QTimer::timeout, [objTimer, aintResult, astrText, objDeadline] {
        if (objDeadline->hasExpired()) {
            objTimer->stop();
            objTimer->deleteLater();
            return;
        }
        auto* objDialog = qobject_cast<TFormMessageDialog*>(QApplication::activeModalWidget());
        if (objDialog == nullptr)
            return;
        // Stopped and scheduled for deletion before the button is pressed, so that one timer
        // answers one dialog only.
        objTimer->stop();
        objTimer->deleteLater();
        // Appends the text of every label in the dialog, one per line, to what astrText already
        // holds.
        if (astrText)
            for (const QLabel* objLabel : objDialog->findChildren<QLabel*>())
                *astrText += objLabel->text() + QLatin1Char('\n');
        shelltest::PressButton(objDialog, aintResult);
    });
    objTimer->start();
}

// Where two study texts part, for the failure message.
std::string Diff(const QString& astrA, const QString& astrB)
{
    // The study text is split on CRLF line ends.
    const QStringList arrA = astrA.split("\r\n"), arrB = astrB.split("\r\n");
    for (qsizetype i = 0; i < std::min(arrA.size(), arrB.size()); ++i)
        if (arrA[i] != arrB[i])
            return QString("line %1:\n  %2\n  %3")
                .arg(i + 1)
                .arg(arrA[i].left(200), arrB[i].left(200))
                .toStdString();
    // Empty when the texts are equal; when one text is a prefix of the other, only the lengths are
    // said to differ.
    return arrA.size() == arrB.size() ? std::string() : "lengths differ";
}

// The Diff text is built only when the comparison fails, since the streamed message is evaluated
// only then.
#define EXPECT_SAME_TEXT(a, b) EXPECT_TRUE((a) == (b)) << Diff((a), (b))

// The predicate never holds, so this simply lets queued events and timers run for 60 ms.
void Settle()
{
    shelltest::WaitFor([] { return false; }, 60);
}

// The window with the example substation (a relay, a transformer, breakers and a text) open.
class MainWindowHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mstrStudy = mobjFolder.Root() + "/substation.tsnd";
        ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/substation.tsnd", mstrStudy));
        // The copy becomes readable and writable by its owner, whatever permissions the source
        // file carried.
        QFile(mstrStudy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        shelltest::Start(mobjForm, mobjFolder, {mstrStudy});
        ASSERT_GE(List().count(), 8);
    }
    QListWidget& List() { return mobjForm.DiagramPane().List(); }
    QUndoStack& Stack() { return mobjForm.History().Stack(); }
    QString Text() const { return mobjForm.DocumentEdit().ToString(); }
    // Returns the first component whose Data.ModelNo equals astrModelNo, or -1 when none does;
    // callers assert that a match was found.
    int IndexOf(const QString& astrModelNo)
    {
        const TKVLDataObjectArray* objComponents = mobjForm.DocumentComponents();
        for (int i = 0; i < objComponents->GetCount(); ++i)
            if (objComponents->GetValue(i)->AsDictionary()->FindAndReadAsString("Data.ModelNo") ==
                astrModelNo)
                return i;
        return -1;
    }
    TKVLDataObjectDictionary& Component(int aintIndex)
    {
        return *mobjForm.DocumentComponents()->GetValue(aintIndex)->AsDictionary();
    }
    // Opens the settings of the item and lets the driver play the user.
    void Modify(int aintIndex, const std::function<void(TFormProperty&)>& aevtDriver)
    {
        // The item must be selected, and its selection allowed to settle, before its settings are
        // opened.
        mobjForm.DiagramPane().SelectItem(aintIndex);
        Settle();
        // The scope hands the modal dialog to aevtDriver while OpenProperties runs, and it ends
        // when Modify returns.
        TFormPropertyModalDriverScope objScope(aevtDriver);
        mobjForm.DiagramPane().OpenProperties();
        Settle();
    }
    void Trigger(const char* astrAction)
    {
        mobjForm.Action(astrAction)->trigger();
        Settle();
    }

    TProgramFolder mobjFolder;
    TFormMain mobjForm;
    QString mstrStudy;
};

// A rejected value never reaches the study: OK refuses it by the field's label with the focus on the
// field, and Cancel leaves the item exactly as it was.
TEST_F(MainWindowHistoryTest, ASettingsDialogIsATransaction)
{
    const int intBreaker = IndexOf("KM-400");
    ASSERT_GE(intBreaker, 0);
    const QString strBefore = Component(intBreaker).ToString();
    const QString strStudy = Text();
    // Neither text is a number, so both must be rejected.
    for (const char* strBad : {".", "-"}) {
        SCOPED_TRACE(strBad);
        QString strMessage;
        bool blnFocused = false;
        int intResult = -1;
        Modify(intBreaker, [&](TFormProperty& aobjDialog) {
            aobjDialog.EditFaultCurrentMax()->setText(QString::fromLatin1(strBad));
            // A caption typed too: Cancel must take it back along with everything else.
            aobjDialog.EditCaption()->setText("Feeder 4");
            AnswerNextMessage(mrOk, &strMessage);
            aobjDialog.ButtonOkClick();
            // Read while the dialog is still up: intResult stays 0 only if OK left the dialog
            // visible, otherwise it takes the dialog's result.
            blnFocused = aobjDialog.focusWidget() == aobjDialog.EditFaultCurrentMax();
            intResult = aobjDialog.isVisible() ? 0 : aobjDialog.result();
            aobjDialog.ButtonCancelClick();
        });
        EXPECT_EQ(intResult, 0) << "OK must keep the dialog open";
        // The refusal names the field by its label, not by its key in the study.
        EXPECT_TRUE(strMessage.contains("Maximum")) << strMessage.toStdString();
        EXPECT_FALSE(strMessage.contains("FaultCurrentMax")) << strMessage.toStdString();
        EXPECT_TRUE(blnFocused);
        EXPECT_SAME_TEXT(Component(intBreaker).ToString(), strBefore);
        EXPECT_SAME_TEXT(Text(), strStudy);
        EXPECT_FALSE(mobjForm.IsDocumentModified());
        // A refused OK followed by Cancel leaves no step in the history.
        EXPECT_EQ(Stack().count(), 0);
    }

    // Apply, then Cancel: what was applied stays, and is one step.
    Modify(intBreaker, [&](TFormProperty& aobjDialog) {
        aobjDialog.EditCaption()->setText("Feeder 4");
        // Apply commits "Feeder 4" as one step; "Feeder 5" is then thrown away by Cancel.
        aobjDialog.ButtonApplyClick();
        aobjDialog.EditCaption()->setText("Feeder 5");
        aobjDialog.ButtonCancelClick();
    });
    EXPECT_TRUE(Component(intBreaker).FindAndReadAsString("Properties.Caption").contains("Feeder 4"));
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().undoText().toStdString(), "Change KM-400 settings");
}

// Every kind of edit is one step: undo puts the study back byte for byte and, back at the state that was
// opened, the study is no longer modified; redo does the edit again.
TEST_F(MainWindowHistoryTest, EveryEditIsUndoneAndRedoneByteForByte)
{
    const int intBreaker = IndexOf("KM-400");
    const int intTransformer = IndexOf("Transformer");
    const int intText = IndexOf("Text");
    ASSERT_GE(intBreaker, 0);
    ASSERT_GE(intTransformer, 0);
    ASSERT_GE(intText, 0);
    auto* objVoltage = mobjForm.findChild<TFormMainVoltage*>();
    auto* objCoordination = mobjForm.findChild<TFormMainCoordination*>();
    // Each edit carries the undo text it must produce, and each one starts from the study as
    // opened.
    const struct
    {
        const char* mstrStep;
        std::function<void()> mevtEdit;
    } arrEdits[] = {
        {"Change KM-400 settings",
         [&] {
             Modify(intBreaker, [](TFormProperty& aobjDialog) {
                 aobjDialog.EditFaultCurrentMax()->setText("12.5");
                 aobjDialog.ButtonOkClick();
             });
         }},
        {"Change Text settings",
         [&] {
             Modify(intText, [](TFormProperty& aobjDialog) {
                 aobjDialog.EditCaption()->setText("moved note");
                 aobjDialog.ButtonOkClick();
             });
         }},
        {"Change Transformer settings",
         [&] {
             Modify(intTransformer, [](TFormProperty& aobjDialog) {
                 aobjDialog.EditCaption()->setText("TR-2");
                 aobjDialog.ButtonOkClick();
             });
         }},
        {"Remove KM-400",
         [&] {
             mobjForm.DiagramPane().SelectItem(intBreaker);
             Settle();
             AnswerNextMessage(mrOk);
             Trigger("ActionDiagramItemRemove");
         }},
        {"Remove 2 items",
         [&] {
             // Item 1 and the breaker are checked; the confirmed removal then takes both as one
             // step.
             List().item(1)->setCheckState(Qt::Checked);
             List().item(intBreaker)->setCheckState(Qt::Checked);
             Settle();
             AnswerNextMessage(mrOk);
             Trigger("ActionDiagramRemove");
         }},
        {"Duplicate KM-400",
         [&] {
             mobjForm.DiagramPane().SelectItem(intBreaker);
             Settle();
             Trigger("ActionDiagramItemDuplicate");
         }},
        {"Move KM-400 up",
         [&] {
             mobjForm.DiagramPane().SelectItem(intBreaker);
             Settle();
             Trigger("ActionDiagramItemUp");
         }},
        {"Move Transformer down",
         [&] {
             mobjForm.DiagramPane().SelectItem(intTransformer);
             Settle();
             Trigger("ActionDiagramItemDown");
         }},
        {"Move KOR-I",
         [&] {
             // Moves the first item, named KOR-I in the step, to position 4 by a drop.
             mobjForm.DiagramPane().DropItem(0, 4);
             Settle();
         }},
        {"Hide KM-400",
         [&] {
             mobjForm.DiagramPane().ToggleVisibility(intBreaker);
         }},
        {"Change the base voltage",
         [&] {
             objVoltage->ApplyVoltage(3300);
         }},
        {"Change the study properties",
         [&] {
             shelltest::AnswerNextDialog([](QWidget* aobjDialog) {
                 auto* objDialog = qobject_cast<TFormDiagramProperty*>(aobjDialog);
                 objDialog->EditCaption()->setText("Substation B");
                 objDialog->ButtonOk()->click();
             });
             Trigger("ActionMainMenuFile_DiagramProperties");
         }},
        {"Pair KM-400",
         [&] {
             mobjForm.DiagramPane().SelectItem(intBreaker);
             Settle();
             // Clearing the breaker's upstream device counts as an edit: the loop asserts that the
             // study text changes.
             objCoordination->SetSelectedUpstream(-1);
         }},
        {"Pair by position",
         [&] {
             // PairByPosition asks first; the question is answered Yes.
             AnswerNextMessage(mrYes);
             objCoordination->PairByPosition();
             Settle();
         }},
        {"Move the label of KM-400",
         [&] { mobjForm.ChartView().MoveLabel(intBreaker, QPointF(120, 3.5)); }},
    };
    const QString strOpened = Text();
    for (const auto& e : arrEdits) {
        SCOPED_TRACE(e.mstrStep);
        e.mevtEdit();
        const QString strEdited = Text();
        ASSERT_NE(strEdited, strOpened);
        EXPECT_TRUE(mobjForm.IsDocumentModified());
        EXPECT_TRUE(mobjForm.isWindowModified());
        EXPECT_EQ(Stack().count(), 1);
        EXPECT_EQ(Stack().undoText().toStdString(), e.mstrStep);
        // The Undo action's text follows the step on top of the stack.
        EXPECT_EQ(mobjForm.Action("ActionMainMenuEdit_Undo")->text().toStdString(),
                  std::string("Undo ") + e.mstrStep);
        EXPECT_TRUE(mobjForm.Action("ActionMainMenuEdit_Undo")->isEnabled());

        Trigger("ActionMainMenuEdit_Undo");
        EXPECT_SAME_TEXT(Text(), strOpened);
        EXPECT_FALSE(mobjForm.IsDocumentModified());
        EXPECT_FALSE(mobjForm.isWindowModified());
        // After undo the list is rebuilt to match the document's component count.
        EXPECT_EQ(List().count(), mobjForm.DocumentComponents()->GetCount());

        Trigger("ActionMainMenuEdit_Redo");
        EXPECT_SAME_TEXT(Text(), strEdited);
        EXPECT_TRUE(mobjForm.IsDocumentModified());
        EXPECT_EQ(List().count(), mobjForm.DocumentComponents()->GetCount());

        // Back to the study as opened, with no history, for the next edit.
        Stack().undo();
        Settle();
        Stack().clear();
        for (int i = 0; i < List().count(); ++i)
            List().item(i)->setCheckState(Qt::Unchecked);
        ASSERT_TRUE(Text() == strOpened) << Diff(Text(), strOpened);
    }
}

// A whole session: edits one after the other, undone back to the study as opened, then redone to the
// end, give the same saved files.
TEST_F(MainWindowHistoryTest, UndoingEverythingAndRedoingItSavesTheSameFile)
{
    const QString strOpened = Text();
    auto* objVoltage = mobjForm.findChild<TFormMainVoltage*>();
    // Five steps: a caption, a duplicate, a move up, a new base voltage and a removal.
    Modify(IndexOf("KM-125"), [](TFormProperty& aobjDialog) {
        aobjDialog.EditCaption()->setText("Pump 1");
        aobjDialog.ButtonOkClick();
    });
    mobjForm.DiagramPane().SelectItem(IndexOf("KM-125"));
    Settle();
    Trigger("ActionDiagramItemDuplicate");
    Trigger("ActionDiagramItemUp");
    objVoltage->ApplyVoltage(11000);
    mobjForm.DiagramPane().SelectItem(IndexOf("KM-63"));
    Settle();
    AnswerNextMessage(mrOk);
    Trigger("ActionDiagramItemRemove");
    const int intSteps = Stack().count();
    ASSERT_EQ(intSteps, 5);
    const QString strEdited = mobjFolder.Root() + "/edited.tsnd";
    mobjForm.findChild<TFormMainStudies*>()->Document().SaveDocument(strEdited);
    // Saving marks the edited state as the clean one.
    EXPECT_FALSE(mobjForm.IsDocumentModified());
    const QString strEditedText = Text();

    for (int i = 0; i < intSteps; ++i)
        Trigger("ActionMainMenuEdit_Undo");
    EXPECT_SAME_TEXT(Text(), strOpened);
    // Undoing past the saved state makes the study modified even though its text is the opened
    // one.
    EXPECT_TRUE(mobjForm.IsDocumentModified()) << "the saved state is the edited one now";
    for (int i = 0; i < intSteps; ++i)
        Trigger("ActionMainMenuEdit_Redo");
    EXPECT_SAME_TEXT(Text(), strEditedText);
    EXPECT_FALSE(mobjForm.IsDocumentModified());
    const QString strRedone = mobjFolder.Root() + "/redone.tsnd";
    mobjForm.findChild<TFormMainStudies*>()->Document().SaveDocument(strRedone);
    QFile objA(strEdited), objB(strRedone);
    ASSERT_TRUE(objA.open(QIODevice::ReadOnly) && objB.open(QIODevice::ReadOnly));
    // The file saved after redoing everything is byte-identical to the one saved after the edits.
    EXPECT_EQ(objA.readAll(), objB.readAll());
}

// The window's title names the file with the desktop's mark for unsaved changes, once; a preference is
// no edit of the study; Save on a study that never had a name is offered (it asks for one).
TEST_F(MainWindowHistoryTest, TitleSaveAndPreferencesFollowTheStudy)
{
    // "[*]" is where the window shows its unsaved-changes mark, and it appears once.
    EXPECT_EQ(mobjForm.windowTitle(), QString::fromUtf8("substation.tsnd[*] \u2014 Tessarine"));
    EXPECT_FALSE(mobjForm.isWindowModified());
    mobjForm.findChild<TFormMainVoltage*>()->ApplyVoltage(3300);
    EXPECT_TRUE(mobjForm.isWindowModified());
    Trigger("ActionMainMenuEdit_Undo");
    EXPECT_FALSE(mobjForm.isWindowModified());

    const QString strBefore = Text();
    // 22000 is a preference only: the open study's text and modified flag stay as they were.
    mobjForm.ApplyPreferences(22000);
    EXPECT_SAME_TEXT(Text(), strBefore);
    EXPECT_FALSE(mobjForm.IsDocumentModified());

    Trigger("ActionMainMenuFile_FileNew"); // nothing to ask: the study is as it was opened
    EXPECT_EQ(mobjForm.windowTitle(), QString::fromUtf8("Untitled[*] \u2014 Tessarine"));
    EXPECT_TRUE(mobjForm.Action("ActionMainMenuFile_FileSave")->isEnabled());
    // A new study is made from the template, which takes its voltage from the preference set
    // above.
    EXPECT_EQ(mobjForm.DocumentEdit().ReadAsInteger("Voltage"), 22000)
        << "an untouched new study is the template";
}

} // namespace
