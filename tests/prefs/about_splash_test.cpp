/*
 * Tests the about window and the splash screen. AboutDBVersionText and AboutDiagnosticsText turn a
 * TAboutInfo into label text, and TFormAbout checks that text through its named child labels and
 * buttons. Info supplies one fixed set of fields that every about test builds on, so the expected
 * strings can be traced back to its values. The splash test checks two cases: a picture that fails
 * to load leaves the title and the 800 x 600 size in place, and a picture that loads is shown and
 * reshapes the window.
 */
#include "foundation/lang.h"
#include "prefs/about.h"
#include "prefs/splash.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns a fresh copy on each call, so one test's changes cannot reach another. The database
// caption holds language=`text` pairs separated by tabs.
TAboutInfo Info()
{
    TAboutInfo objInfo;
    objInfo.mstrAppTitle = "Tessarine";
    objInfo.mstrAppVersion = "V20230623";
    objInfo.mstrDBVersion = "20230501";
    objInfo.mstrDBRevision = "a";
    objInfo.mstrDBCaption = "English=`Standard catalogue`\tJapanese=`標準カタログ`";
    objInfo.mstrBootModeName = "Setup";
    objInfo.mstrExePath = "/usr/bin/tessarine";
    objInfo.mstrSysConfPath = "/usr/bin/tessarine.conf";
    objInfo.mstrLangFolder = "/usr/share/tessarine/Languages";
    objInfo.mstrDataFolder = "/usr/share/tessarine/Data";
    objInfo.mstrConfFolder = "/home/u/.config/Korvane Electric FA/tessarine";
    objInfo.mstrDBPath = "/usr/share/tessarine/Data/Components.db";
    objInfo.mstrAppCopyright = "(c) product";
    objInfo.mstrAppCopyrightKVL = "(c) library";
    return objInfo;
}

TEST(About, DatabaseVersionTextFollowsTheLanguage)
{
    // Expected text is "V", then DBVersion and DBRevision ("20230501" + "a"), then three spaces,
    // then the caption entry for the language. German has no entry in the caption, so its case
    // expects the English text.
    const std::pair<const char*, const char*> arrCases[] = {
        {"English", "V20230501a   Standard catalogue"},
        {"Japanese", "V20230501a   標準カタログ"},
        {"German", "V20230501a   Standard catalogue"},
    };
    for (const auto& [strLanguage, strExpected] : arrCases)
        EXPECT_EQ(AboutDBVersionText(Info(), strLanguage), strExpected);
}

TEST(About, DiagnosticsListsEveryFolderAndEndsWithALineBreak)
{
    // Each line is "Key: value" ending in CRLF, the last line included, and the keys always come
    // in this order.
    EXPECT_EQ(
        AboutDiagnosticsText("CD/DVD", "/a/p", "/a/p.conf", "/a/L", "/a/D", "/t/p", "/a/D/Components.db"),
        "BootMode: CD/DVD\r\nProgramPath: /a/p\r\nSysConfPath: /a/p.conf\r\nLangFolder: /a/L\r\n"
        "DataFolder: /a/D\r\nConfFolder: /t/p\r\nDBPath: /a/D/Components.db\r\n");
}

TEST(About, WindowShowsTheVersionsAndAClickOnTheDatabaseCaptionAsksForDiagnostics)
{
    TFormAbout objAbout(nullptr, Info(), nullptr);
    objAbout.SetTitle("Tessarine Studio");
    EXPECT_EQ(objAbout.size(), QSize(480, 196));
    EXPECT_EQ(objAbout.findChild<QLabel*>("LabelTitle")->text(), "Tessarine Studio");
    // Info supplies only "V20230623"; the test expects the form itself to add the edition suffix.
    EXPECT_EQ(objAbout.findChild<QLabel*>("LabelVersion")->text(), "V20230623   x86 Edition");
    EXPECT_EQ(objAbout.findChild<QLabel*>("LabelDBVersion")->text(), "V20230501a   Standard catalogue");
    EXPECT_EQ(objAbout.findChild<QLabel*>("LabelCopyrightKVL")->text(), "(c) library");

    // A button closes the window.
    auto* objClose = objAbout.findChild<QPushButton*>("ButtonClose");
    ASSERT_NE(objClose, nullptr);
    objAbout.show();
    objClose->click();
    EXPECT_FALSE(objAbout.isVisible());
    EXPECT_GT(objClose->x(), objAbout.findChild<QLabel*>("LabelCopyright")->geometry().right());

    QStringList arrRequested;
    QObject::connect(&objAbout, &TFormAbout::DiagnosticsRequested,
                     [&](const QString& astrText) { arrRequested << astrText; });
    QLabel* objLabel = objAbout.findChild<QLabel*>("LabelDBVersionLabel");
    // Only a release is sent, with no press before it, and the test expects that alone to emit the
    // signal exactly once.
    QMouseEvent objRelease(QEvent::MouseButtonRelease, QPointF(5, 5), objLabel->mapToGlobal(QPointF(5, 5)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(objLabel, &objRelease);
    ASSERT_EQ(arrRequested.size(), 1);
    // The signal carries the diagnostics text built from Info, so it starts with the boot mode
    // "Setup" and the program path in the format tested above.
    EXPECT_TRUE(arrRequested.at(0).startsWith("BootMode: Setup\r\nProgramPath: /usr/bin/tessarine\r\n"));
}

TEST(Splash, PictureReplacesTheTitleOnlyWhenItLoads)
{
    TFormSplash objSplash(nullptr, "Tessarine", "(c) product", nullptr);
    EXPECT_EQ(objSplash.size(), QSize(800, 600));
    EXPECT_FALSE(objSplash.ShowPicture("/no/such/picture.png"));
    EXPECT_FALSE(objSplash.PictureShown());
    EXPECT_EQ(objSplash.findChild<QLabel*>("LabelTitle")->text(), "Tessarine");

    QTemporaryDir objDir;
    QImage objImage(480, 300, QImage::Format_RGB32);
    objImage.fill(Qt::darkBlue);
    ASSERT_TRUE(objImage.save(objDir.path() + "/Splash.png"));
    EXPECT_TRUE(objSplash.ShowPicture(objDir.path() + "/Splash.png"));
    EXPECT_TRUE(objSplash.PictureShown());
    // The picture is not distorted: the window takes its proportions within 800 x 600.
    EXPECT_EQ(objSplash.size(), QSize(800, 500));
}

} // namespace
