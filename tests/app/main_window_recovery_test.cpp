#include "app/main_window.h"
#include "app/main_window_recovery.h"
#include "app/main_window_voltage.h"
#include "app/recovery_file.h"
#include "diagram/diagram_pane.h"
#include "foundation/data_object.h"
#include "window_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

void StartWithRecovery(TFormMain& aobjForm, const TProgramFolder& aobjFolder, const QString& astrRecovery,
                       const QStringList& aarrArguments = {})
{
    QApplication::setQuitOnLastWindowClosed(false);
    TStartupParams objParams;
    objParams.mstrExePath = aobjFolder.mobjFolders.mstrExePath;
    objParams.marrArguments = aarrArguments;
    objParams.mobjFolders = aobjFolder.mobjFolders;
    objParams.mobjLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    objParams.mblnShowSplash = false;
    objParams.mintRecoveryMilliseconds = 30;
    objParams.mstrRecoveryFolder = astrRecovery;
    aobjForm.FormCreate(objParams);
    aobjForm.show();
    ASSERT_TRUE(shelltest::WaitFor([&] { return aobjForm.StartupCompleted(); }));
}

} // namespace

// A run that ends without closing (killed, crashed) leaves the copy of its unsaved study; the next start
// offers it, and recovering gives the study as it was edited, under its own name, still to be saved. The
// study's own file is never written. A clean exit removes the copy.
TEST(MainWindowRecovery, AStudyLeftByARunThatWasKilledIsOfferedAndRecovered)
{
    TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/substation.tsnd";
    ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/substation.tsnd", strStudy));
    QFile(strStudy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString strRecovery = objFolder.Root() + "/Recovery";
    QFile objOriginal(strStudy);
    ASSERT_TRUE(objOriginal.open(QIODevice::ReadOnly));
    const QByteArray bytOriginal = objOriginal.readAll();
    objOriginal.close();

    QString strEdited;
    {
        auto objForm = std::make_unique<TFormMain>();
        StartWithRecovery(*objForm, objFolder, strRecovery, {strStudy});
        const TRecoveryFile& objFile = *objForm->Recovery().File();
        // Nothing unsaved, nothing written.
        shelltest::WaitFor([] { return false; }, 120);
        EXPECT_FALSE(objFile.Exists());
        objForm->findChild<TFormMainVoltage*>()->ApplyVoltage(3300);
        strEdited = objForm->DocumentEdit().ToString();
        ASSERT_TRUE(shelltest::WaitFor([&] { return objFile.Exists(); }));
        objForm->Recovery().Wait();
        EXPECT_EQ(objFile.StudyPath().toStdString(), strStudy.toStdString());
        // The run ends here without closing its window, as a killed one does.
        objForm.reset();
    }
    ASSERT_TRUE(QFileInfo::exists(strRecovery + "/Recovery.tsnd"));
    QFile objAfter(strStudy);
    ASSERT_TRUE(objAfter.open(QIODevice::ReadOnly));
    EXPECT_EQ(objAfter.readAll(), bytOriginal);

    TFormMain objForm;
    QString strQuestion;
    shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
        for (const QLabel* objLabel : aobjDialog->findChildren<QLabel*>())
            strQuestion += objLabel->text();
        shelltest::PressButton(aobjDialog, mrYes);
    });
    StartWithRecovery(objForm, objFolder, strRecovery);
    EXPECT_TRUE(strQuestion.contains("substation.tsnd")) << strQuestion.toStdString();
    EXPECT_TRUE(objForm.DocumentEdit().ToString() == strEdited);
    EXPECT_EQ(objForm.FilePath().toStdString(), strStudy.toStdString());
    EXPECT_TRUE(objForm.IsDocumentModified());
    EXPECT_EQ(objForm.DiagramPane().List().count(), objForm.DocumentComponents()->GetCount());

    // A clean exit, the changes given up: no copy is left to offer.
    shelltest::AnswerNextDialog([](QWidget* aobjDialog) { shelltest::PressButton(aobjDialog, mrNo); });
    EXPECT_TRUE(objForm.close());
    EXPECT_FALSE(QFileInfo::exists(strRecovery + "/Recovery.tsnd"));
}

// Two programs running side by side: only the first keeps a copy, and neither offers the other's.
TEST(MainWindowRecovery, TheCopyBelongsToOneRunningProgram)
{
    QTemporaryDir objDir;
    TRecoveryFile objFirst(objDir.path());
    ASSERT_TRUE(objFirst.Claim());
    objFirst.Write("{\r\n\"FormatNo\": 1,\r\n\"Components\": [\r\n]\r\n}", "/studies/a.tsnd");
    TRecoveryFile objSecond(objDir.path());
    EXPECT_FALSE(objSecond.Claim());
    EXPECT_TRUE(objFirst.Exists());
    EXPECT_EQ(objFirst.StudyPath().toStdString(), "/studies/a.tsnd");
    objFirst.Remove();
    EXPECT_FALSE(objFirst.Exists());
}
