/*
 * Drives the main window through its study commands as a user meets them: opening a study given on
 * the command line or chosen in the Open dialog, closing it, saving under a new name, asking
 * before a New discards edits, and keeping the recent-studies list. Each test makes a fresh
 * program folder and window and starts it with shelltest::Start. Every dialog the window will show
 * is answered in advance with shelltest::AnswerNextDialog, so the test goes on when the modal loop
 * returns. A file of plain text plays the broken study. The example feeder study is copied into
 * the folder first, so a test may edit or delete its copy.
 */
#include "app/main_window.h"
#include "app/main_window_studies.h"
#include "app/message_dialog.h"
#include "app/recent_studies.h"
#include "app/startup.h"
#include "chart/chart.h"
#include "diagram/diagram_pane.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

// Readable failure output for texts.
static void PrintTo(const QString& astrText, std::ostream* aobjStream)
{
    *aobjStream << '"' << astrText.toStdString() << '"';
}

namespace {

using shelltest::TProgramFolder;

using shelltest::Start;

// Counts the entries the diagram pane lists for the open study: 5 for the example feeder, 0 once
// it is closed or when none was opened.
int PaneCount(const TFormMain& aobjForm)
{
    return aobjForm.DiagramPane().List().count();
}

TEST(MainWindowStudies, StudyOnTheCommandLineOpensIntoPaneAndChartAndCloseEmptiesThem)
{
    TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/radial-feeder.tsnd";
    ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", strStudy));
    TFormMain objForm;
    // The copied study is the only command-line argument, so it is open by the time Start returns
    // and the checks below see it loaded.
    Start(objForm, objFolder, {strStudy});

    EXPECT_EQ(objForm.FilePath(), strStudy);
    // [*] is the place Qt's window title keeps for the modified mark; the study is unmodified
    // here, so the mark is not shown.
    EXPECT_EQ(objForm.windowTitle(), QString::fromUtf8("radial-feeder.tsnd[*] \u2014 Tessarine"));
    EXPECT_EQ(PaneCount(objForm), 5);
    EXPECT_EQ(objForm.Chart().Scene().GroupCount(), 5);
    EXPECT_EQ(objForm.Chart().Scene().Title(), "Radial feeder, 400 V");
    EXPECT_EQ(objForm.DiagramPane().SelectedIndex(), 0);
    EXPECT_FALSE(objForm.IsDocumentModified());
    EXPECT_TRUE(objForm.Action("ActionMainMenuFile_FileClose")->isEnabled());

    objForm.Action("ActionMainMenuFile_FileClose")->trigger();
    EXPECT_TRUE(objForm.FilePath().isEmpty());
    EXPECT_EQ(objForm.windowTitle(), objForm.MultiLang().LabelText("NewDocumentName") + QString::fromUtf8("[*] \u2014 Tessarine"));
    EXPECT_EQ(PaneCount(objForm), 0);
    EXPECT_EQ(objForm.Chart().Scene().GroupCount(), 0);
    // After Close the edited document equals the template a New starts from, not merely an empty
    // document.
    EXPECT_TRUE(objForm.DocumentEdit().Compare(objForm.DocumentNew()));
    EXPECT_TRUE(objForm.findChild<QLabel*>("LabelCount")->text().isEmpty());
}

TEST(MainWindowStudies, BrokenStudyShowsItsMessageAndLeavesANewDocument)
{
    TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/broken.tsnd";
    {
        QFile objFile(strStudy);
        ASSERT_TRUE(objFile.open(QIODevice::WriteOnly));
        objFile.write("this is no study");
    }
    TFormMain objForm;
    QString strShown;
    // The answer is queued before Start because the error message comes while the window starts;
    // OK lets the start go on.
    shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
        strShown = aobjDialog->findChild<QLabel*>("LabelMessage")->text();
        shelltest::PressButton(aobjDialog, mrOk);
    });
    Start(objForm, objFolder, {strStudy});
    // The message is the translated text, then CR LF, then the failing path, so the user sees
    // which file was refused.
    EXPECT_EQ(strShown, objForm.MultiLang().MessageText("ErrorInvalidDataFile") + "\r\n" + strStudy);
    EXPECT_TRUE(objForm.FilePath().isEmpty());
    EXPECT_EQ(PaneCount(objForm), 0);
    EXPECT_FALSE(objForm.IsDocumentModified());
}

TEST(MainWindowStudies, OpeningAFileThatIsNoStudyKeepsTheCurrentOne)
{
    TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/radial-feeder.tsnd";
    ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", strStudy));
    const QString strBroken = objFolder.Root() + "/broken.tsnd";
    {
        QFile objFile(strBroken);
        ASSERT_TRUE(objFile.open(QIODevice::WriteOnly));
        objFile.write("this is no study");
    }
    TFormMain objForm;
    Start(objForm, objFolder, {strStudy});
    // The edit marks the document modified; the last check shows it survives the failed open
    // untouched.
    objForm.DocumentEdit().WriteAsString("Caption", "English=`Edited`");

    // The file is chosen, found to be no study and named; no save question comes before.
    QStringList arrShown;
    // The handlers nest: the outer one answers the Open file dialog and, before accepting it,
    // queues the inner one, so the inner one is waiting when the error message follows.
    shelltest::AnswerNextDialog([&](QWidget* aobjFileDialog) {
        shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
            arrShown << aobjDialog->findChild<QLabel*>("LabelMessage")->text();
            static_cast<QDialog*>(aobjDialog)->reject(); // OK of a message, Cancel of a question
        });
        auto* objFileDialog = qobject_cast<QFileDialog*>(aobjFileDialog);
        ASSERT_NE(objFileDialog, nullptr);
        objFileDialog->selectFile(strBroken);
        static_cast<QDialog*>(objFileDialog)->accept();
    });
    objForm.Action("ActionToolBarFileOpen")->trigger();
    // The message may come after the action has returned, so the test waits up to two seconds for
    // it.
    shelltest::WaitFor([&] { return !arrShown.isEmpty(); }, 2000);
    // Exactly one entry: the error alone was shown, with no save question before it, although the
    // caption had been edited.
    EXPECT_EQ(arrShown, QStringList{objForm.MultiLang().MessageText("ErrorInvalidDataFile") + "\r\n" + strBroken});
    EXPECT_EQ(objForm.FilePath(), strStudy);
    EXPECT_EQ(PaneCount(objForm), 5);
    EXPECT_EQ(objForm.Chart().Scene().GroupCount(), 5);
    EXPECT_EQ(objForm.DocumentEdit().ReadAsString("Caption"), "English=`Edited`");
}

TEST(MainWindowStudies, SaveAsWritesTheStudyAndNewAsksFirstWhenModified)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    auto& objStudies = *objForm.findChild<TFormMainStudies*>();
    // The browser took over the pane's controls when the window started.
    EXPECT_EQ(objForm.findChild<QComboBox*>("ComboBoxComponentsFilterManufacturer")->itemText(0),
              objForm.MultiLang().LabelText("Any"));

    objForm.DocumentEdit().WriteAsString("Caption", "English=`Changed`");
    ASSERT_TRUE(objForm.IsDocumentModified());
    const QString strPath = objFolder.Root() + "/changed.tsnd";
    // Saving through the studies' document clears the modified flag and gives the window the
    // file's name as its title.
    objStudies.Document().SaveDocument(strPath);
    EXPECT_FALSE(objForm.IsDocumentModified());
    EXPECT_EQ(objForm.windowTitle(), QString::fromUtf8("changed.tsnd[*] \u2014 Tessarine"));

    objForm.DocumentEdit().WriteAsString("Caption", "English=`Changed again`");
    QString strAsked;
    // No answers the save question, so New drops the second edit and the file keeps the first
    // caption.
    shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
        strAsked = aobjDialog->findChild<QLabel*>("LabelMessage")->text();
        shelltest::PressButton(aobjDialog, mrNo);
    });
    objForm.Action("ActionToolBarFileNew")->trigger();
    // ConfirmSave is filled with the file name alone, not the full path.
    EXPECT_EQ(strAsked, objForm.MultiLang().MessageFormat("ConfirmSave", {"changed.tsnd"}));
    EXPECT_TRUE(objForm.FilePath().isEmpty());
    EXPECT_FALSE(objForm.IsDocumentModified());

    TKVLDataObject objSaved;
    // The file is parsed apart from the window, to show that only the first caption was written.
    ParseDocumentText(ReadDocumentFile(strPath), objSaved);
    EXPECT_EQ(objSaved.ReadAsString("Caption"), "English=`Changed`");
}

TEST(MainWindowStudies, OpenRecentKeepsTheLastTenStudiesNewestFirst)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    auto& objStudies = *objForm.findChild<TFormMainStudies*>();
    TRecentStudies& objRecent = objStudies.RecentStudies();
    EXPECT_TRUE(objRecent.List().isEmpty());

    // Twelve saves: the two oldest fall off, the newest is first.
    QStringList arrPaths;
    // Each pass prepends its path, so arrPaths runs newest first: study12 at index 0 down to
    // study1 at index 11, and the recent list must equal its first ten.
    for (int i = 1; i <= 12; ++i) {
        arrPaths.prepend(objFolder.Root() + QStringLiteral("/study%1.tsnd").arg(i));
        objForm.DocumentEdit().WriteAsString("Caption", QStringLiteral("English=`Study %1`").arg(i));
        objStudies.Document().SaveDocument(arrPaths.first());
    }
    EXPECT_EQ(objRecent.List(), arrPaths.mid(0, 10));
    // Opening one again moves it to the top without listing it twice; the list is in the user options.
    objStudies.OpenRecent(arrPaths.at(4));
    EXPECT_EQ(objForm.FilePath(), arrPaths.at(4));
    EXPECT_EQ(objRecent.List().first(), arrPaths.at(4));
    EXPECT_EQ(objRecent.List().size(), 10);
    // The user options hold the same ten entries, so the list is stored with them.
    EXPECT_EQ(objForm.UserOptions().Data()->GetArray("RecentStudies")->GetCount(), 10);

    // The submenu sits right after Open and lists the studies by file name.
    auto* objFileMenu = objForm.findChild<QMenu*>("MenuItemFile");
    ASSERT_NE(objFileMenu, nullptr);
    const QList<QAction*> arrActions = objFileMenu->actions();
    const qsizetype intOpen = arrActions.indexOf(objForm.Action("ActionToolBarFileOpen"));
    ASSERT_GE(intOpen, 0);
    // The action right after Open carries the submenu; it is refilled before it is read, so it
    // reflects the reopen.
    QMenu* objMenu = arrActions.at(intOpen + 1)->menu();
    ASSERT_NE(objMenu, nullptr);
    objStudies.RecentStudiesMenu().Refill();
    // &1 is the first entry's access key; the text shows only the file name while the action's
    // data keeps the full path.
    EXPECT_EQ(objMenu->actions().first()->text(), "&1 study8.tsnd");
    EXPECT_EQ(objMenu->actions().first()->data().toString(), arrPaths.at(4));

    // A study deleted since is reported, forgotten, and the open study stays.
    ASSERT_TRUE(QFile::remove(arrPaths.at(0)));
    // Index 0 is study12.tsnd, deleted just above; OK answers the message that reports it missing.
    shelltest::AnswerNextDialog([](QWidget* aobjDialog) { shelltest::PressButton(aobjDialog, mrOk); });
    objStudies.OpenRecent(arrPaths.at(0));
    EXPECT_EQ(objForm.FilePath(), arrPaths.at(4));
    EXPECT_FALSE(objRecent.List().contains(arrPaths.at(0)));
}

} // namespace
