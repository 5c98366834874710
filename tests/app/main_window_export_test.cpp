// The main window's picture and CSV exports as a user meets them: File offers them once a study is
// open, each asks for a file, writes it and says so; a failure is an error message and keeps the old
// file; the open study is never written over.

#include "app/main_window.h"
#include "app/main_window_export.h"
#include "app/message_dialog.h"
#include "app/startup.h"
#include "chart/chart.h"
#include "foundation/lang.h"
#include "shell_fixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

class MainWindowExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mstrStudy = mobjFolder.Root() + "/radial-feeder.tsnd";
        ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", mstrStudy));
        // Keeps the application running when its last window closes, so the waits that follow
        // still get events.
        QApplication::setQuitOnLastWindowClosed(false);
        TStartupParams objParams;
        objParams.mstrExePath = mobjFolder.mobjFolders.mstrExePath;
        objParams.marrArguments = {mstrStudy};
        objParams.mobjFolders = mobjFolder.mobjFolders;
        // A fixed English locale keeps the message texts and number formats that the tests compare
        // the same on every machine.
        objParams.mobjLocale = QLocale(QLocale::English, QLocale::UnitedStates);
        objParams.mblnShowSplash = false;
        mobjForm.FormCreate(objParams);
        mobjForm.show();
        // Waits until startup has finished, then lets deferred work run for 50 ms before the
        // export helper is looked up among the window's children.
        ASSERT_TRUE(shelltest::WaitFor([&] { return mobjForm.StartupCompleted(); }));
        shelltest::WaitFor([] { return false; }, 50);
        mobjExport = mobjForm.findChild<TFormMainExport*>();
        ASSERT_NE(mobjExport, nullptr);
    }

    // Runs the action, answering its save dialog with astrPath and its message with OK; returns the
    // message shown.
    QString Run(const char* astrAction, const QString& astrPath)
    {
        // Replaces the save dialog: every question for a file name is answered with astrPath, and
        // the four texts it is asked with are ignored.
        mobjExport->mevtAskFileName = [astrPath](const QString&, const QString&, const QString&,
                                                 const QString&) {
            return astrPath;
        };
        QString strMessage;
        // Keeps the text only when the dialog is a message dialog, but presses OK on whatever
        // dialog comes, so the action can finish.
        shelltest::AnswerNextDialog([&strMessage](QWidget* aobjDialog) {
            if (auto* objDialog = qobject_cast<TFormMessageDialog*>(aobjDialog))
                strMessage = objDialog->LabelMessage()->text();
            shelltest::PressButton(aobjDialog, mrOk);
        });
        mobjForm.Action(astrAction)->trigger();
        // Waits up to 2000 ms; if no message appeared, the empty string is returned, which the
        // failure test counts as a miss.
        shelltest::WaitFor([&] { return !strMessage.isEmpty(); }, 2000);
        return strMessage;
    }

    TProgramFolder mobjFolder;
    QString mstrStudy;
    TFormMain mobjForm;
    // Set in SetUp; null until the window has been created.
    TFormMainExport* mobjExport = nullptr;
};

TEST_F(MainWindowExport, ChartPicturesAndTheStudyCsvAreWrittenFromTheFileMenu)
{
    // The success message in the current language; comparing with it tells a completed export from
    // a failed one.
    const QString strCompleted = mobjForm.MultiLang().MessageText("InfoCompleted");
    for (const char* strAction : {"ActionMainMenuFile_ExportChartPng", "ActionMainMenuFile_ExportChartSvg",
                                  "ActionMainMenuFile_ExportStudyCsv"})
        ASSERT_TRUE(mobjForm.Action(strAction)->isEnabled()) << strAction;

    const QString strPng = mobjFolder.Root() + "/chart.png";
    EXPECT_EQ(Run("ActionMainMenuFile_ExportChartPng", strPng), strCompleted);
    const QImage objPng(strPng);
    // The PNG has the chart widget's own pixel size.
    EXPECT_EQ(objPng.size(), mobjForm.Chart().size());

    const QString strSvg = mobjFolder.Root() + "/chart.svg";
    EXPECT_EQ(Run("ActionMainMenuFile_ExportChartSvg", strSvg), strCompleted);
    QFile objSvg(strSvg);
    ASSERT_TRUE(objSvg.open(QIODevice::ReadOnly));
    const QByteArray bytSvg = objSvg.readAll();
    EXPECT_TRUE(bytSvg.contains("<svg")) << bytSvg.left(200).toStdString();
    EXPECT_TRUE(bytSvg.contains("KM-400")) << "the labels are text in the drawing";

    // The study CSV read back with Python's csv module: the header names the base voltage, every row
    // has the eight fields and the item's current at 400 V equals the base current.
    const QString strCsv = mobjFolder.Root() + "/points.csv";
    EXPECT_EQ(Run("ActionMainMenuFile_ExportStudyCsv", strCsv), strCompleted);
    QProcess objPython;
    // The CSV is parsed by Python, independently of the program; utf-8-sig accepts a leading byte
    // order mark. A failed assert gives a nonzero exit code and its text on stderr, and the script
    // prints the number of distinct items.
    objPython.start("python3",
                    {"-c",
                     "import csv,sys\n"
                     "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig')))\n"
                     "assert rows[0]==['Item','Title','Curve','Band','Voltage [V]',"
                     "'Current [A] at item voltage','Current [A] at 400 V (base)','Time [s]'],rows[0]\n"
                     "assert all(len(r)==8 and r[4]=='400' and r[5]==r[6] for r in rows[1:])\n"
                     "assert {r[3] for r in rows[1:]}=={'Min','Center','Max'}\n"
                     "print(len({r[0] for r in rows[1:]}))\n",
                     strCsv});
    // Python may be slow to start, so up to 30 s are allowed.
    ASSERT_TRUE(objPython.waitForFinished(30000));
    EXPECT_EQ(objPython.exitCode(), 0) << objPython.readAllStandardError().toStdString();
    // Five distinct items, one for each item in the example feeder.
    EXPECT_EQ(objPython.readAllStandardOutput().trimmed(), "5");
}

TEST_F(MainWindowExport, AFailedExportIsAnErrorAndTheStudyIsNeverWrittenOver)
{
    QFile objStudy(mstrStudy);
    ASSERT_TRUE(objStudy.open(QIODevice::ReadOnly));
    const QByteArray bytStudy = objStudy.readAll();
    objStudy.close();
    const QString strCompleted = mobjForm.MultiLang().MessageText("InfoCompleted");
    // Two exports aimed at the open study's own file and one PNG into a folder that does not
    // exist; each must fail.
    const struct
    {
        const char* mpszAction;
        QString mstrPath;
    } arrCases[] = {
        {"ActionMainMenuFile_ExportChartSvg", mstrStudy},
        {"ActionMainMenuFile_ExportStudyCsv", mstrStudy},
        {"ActionMainMenuFile_ExportChartPng", mobjFolder.Root() + "/no/such/folder/chart.png"},
    };
    for (const auto& c : arrCases) {
        // Each case must show a message, and it must not be the success one.
        const QString strMessage = Run(c.mpszAction, c.mstrPath);
        EXPECT_FALSE(strMessage.isEmpty()) << c.mpszAction;
        EXPECT_NE(strMessage, strCompleted) << c.mpszAction;
    }
    ASSERT_TRUE(objStudy.open(QIODevice::ReadOnly));
    // The study's bytes are unchanged after both attempts to write over it.
    EXPECT_EQ(objStudy.readAll(), bytStudy);
    // The failed PNG export did not create the missing folders.
    EXPECT_FALSE(QFile::exists(mobjFolder.Root() + "/no"));
}

} // namespace
