/*
 * Exercises the main window from start-up to exit: which actions and widgets exist and speak the
 * chosen language, the splash, the side panes and their splitters, keys and access keys, help, the
 * user options written on close, the exit and save questions, command-line modes, settings that
 * are short, old or cannot be written, start failures with their exit codes, and the application's
 * guard around actions. Params builds start parameters over a fresh program folder with a fixed US
 * English locale and no splash. Start creates and shows the window, then waits until its deferred
 * step reports completion. Dialogs are answered in advance through shelltest::AnswerNextDialog.
 * Failures during creation come out as a TStartupError carrying an exit code and a message.
 */
#include "app/application.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "diagram/diagram_pane_symbol_dialog.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "prefs/splash.h"
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

// Builds the start parameters each test shares: the folder's paths, the given arguments, the US
// English locale so numbers and texts compare as written, and no splash unless a test turns it on.
TStartupParams Params(const TProgramFolder& aobjFolder, const QStringList& aarrArguments = {})
{
    // The tests close windows without running the application's event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    TStartupParams objParams;
    objParams.mstrExePath = aobjFolder.mobjFolders.mstrExePath;
    objParams.marrArguments = aarrArguments;
    objParams.mobjFolders = aobjFolder.mobjFolders;
    objParams.mobjLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    objParams.mblnShowSplash = false;
    return objParams;
}

// Starts the window and waits for the deferred step.
void Start(TFormMain& aobjForm, const TProgramFolder& aobjFolder, const QStringList& aarrArguments = {})
{
    aobjForm.FormCreate(Params(aobjFolder, aarrArguments));
    aobjForm.show();
    ASSERT_TRUE(shelltest::WaitFor([&] { return aobjForm.StartupCompleted(); }));
}

// Switches the folder to Japanese by putting Japanese into the empty Language entry of the shipped
// system parameters text and writing that as the folder's settings; the edited text is returned as
// well.
QString Japanese(const TProgramFolder& aobjFolder)
{
    QString strText = SystemParametersText();
    strText.replace("\"Language\": \"\"", "\"Language\": \"Japanese\"");
    aobjFolder.WriteSettings(strText);
    return strText;
}

TEST(MainWindow, StartsWithEveryActionAndTheLanguagesTexts)
{
    TProgramFolder objFolder;
    Japanese(objFolder);
    TFormMain objForm;
    Start(objForm, objFolder);

    // Each name must exist as a QAction child of the window, and its text must match the resource
    // entry FormMain.<name>.
    const char* const arrNames[] = {"ActionToolBarFileNew",
                                    "ActionToolBarFileOpen",
                                    "ActionToolBarFileSave",
                                    "ActionToolBarExport",
                                    "ActionToolBarPrint",
                                    "ActionToolBarShowDiagramPanel",
                                    "ActionToolBarShowComponentsPanel",
                                    "ActionToolBarPreferences",
                                    "ActionToolBarExit",
                                    "ActionToolBarDiagramProperties",
                                    "ActionDiagramProperties",
                                    "ActionMainMenuFile_FileNew",
                                    "ActionMainMenuFile_FileOpen",
                                    "ActionMainMenuFile_FileSave",
                                    "ActionMainMenuFile_FileSaveAs",
                                    "ActionMainMenuFile_FileClose",
                                    "ActionMainMenuFile_DiagramProperties",
                                    "ActionMainMenuFile_Export",
                                    "ActionMainMenuFile_PrintPreview",
                                    "ActionMainMenuFile_Print",
                                    "ActionMainMenuFile_Exit",
                                    "ActionMainMenuOptions_Preferences",
                                    "ActionMainMenuHelp_ShowHelp",
                                    "ActionMainMenuHelp_ShowAbout",
                                    "ActionDiagramItemProperties",
                                    "ActionDiagramItemRemove",
                                    "ActionDiagramRemove",
                                    "ActionDiagramItemUp",
                                    "ActionDiagramItemDown",
                                    "ActionDiagramItemSelect",
                                    "ActionDiagramItemDuplicate",
                                    "ActionDiagramItemShowPoints",
                                    "ActionDiagramHide",
                                    "ActionComponentsHide",
                                    "ActionComponentsAppend",
                                    "ActionComponentsFilter",
                                    "ActionComponentsClearFilter",
                                    "ActionComponentsCustomCurve",
                                    "ActionAppendCustomCurve",
                                    "ActionAppendTransformer",
                                    "ActionAppendVertLine",
                                    "ActionAppendHorzLine",
                                    "ActionAppendLine",
                                    "ActionAppendText",
                                    "ActionAppendCrossMark",
                                    "ActionAppendCircleMark",
                                    "ActionChartVisibleLegend",
                                    "ActionMainMenuFile",
                                    "ActionMainMenuOptions",
                                    "ActionMainMenuHelp"};
    // The pattern strips a trailing access-key suffix such as (&F) before comparing, since menu
    // titles in this language carry one.
    for (const char* strName : arrNames) {
        QAction* objAction = objForm.findChild<QAction*>(strName);
        ASSERT_NE(objAction, nullptr) << strName;
        // Every text the window shows comes from the resource; menu titles add their access key.
        EXPECT_EQ(QString(objAction->text()).remove(QRegularExpression("\\(&[A-Z]\\)$")),
                  objForm.MultiLang().UIText(QString("FormMain.") + strName))
            << strName;
    }
    // Literal texts pin what the resource holds, not only that the action and the lookup agree;
    // the File menu title keeps its (&F) suffix.
    EXPECT_EQ(objForm.Action("ActionMainMenuFile")->text(), "ファイル(&F)");
    EXPECT_EQ(objForm.Action("ActionToolBarExit")->text(), "終了");
    EXPECT_EQ(objForm.findChild<QAbstractButton*>("ButtonModify")->text(), "変更");
    EXPECT_EQ(objForm.windowTitle(), QString::fromUtf8("無題[*] \u2014 Tessarine"));
    for (const char* strName :
         {"SpeedButtonExit", "SpeedButtonFileNew", "SpeedButtonPrint", "SpeedButtonExport",
          "SpeedButtonFileOpen", "SpeedButtonPreferences", "SpeedButtonShowDiagram",
          "SpeedButtonShowComponents", "SpeedButtonFileSave", "SpeedButtonDiagramProperties", "PanelLeftPain",
          "PanelCenterPain", "PanelRightPain", "ListBoxDiagram", "Chart", "ListBoxComponents",
          "ComboBoxDeviceCategory", "PanelFormMask", "LabelVoltage"})
        EXPECT_NE(objForm.findChild<QWidget*>(strName), nullptr) << strName;

    // Commands whose modules are not there yet, or that need a diagram item, cannot be chosen; the
    // shell's own ones can.
    for (const char* strName : {"ActionToolBarPrint", "ActionComponentsAppend", "ActionDiagramItemUp"})
        EXPECT_FALSE(objForm.Action(strName)->isEnabled()) << strName;
    for (const char* strName : {"ActionToolBarExit", "ActionMainMenuFile_Exit", "ActionMainMenuHelp_ShowHelp",
                                "ActionMainMenuHelp_ShowAbout", "ActionToolBarShowDiagramPanel",
                                "ActionMainMenuFile_FileNew", "ActionToolBarPreferences", "ActionAppendTransformer"})
        EXPECT_TRUE(objForm.Action(strName)->isEnabled()) << strName;

    // Start-up state: catalogue, categories in configuration order, the mask gone.
    EXPECT_DOUBLE_EQ(objForm.DBFormatNo(), 1.2);
    // The catalogue's format and version come from the folder's database; 20230501 is also the
    // lowest version NewestAcceptedDatabaseVersions accepts.
    EXPECT_EQ(objForm.DBVersion(), "20230501");
    auto* objCategory = objForm.findChild<QComboBox*>("ComboBoxDeviceCategory");
    // Three categories in configuration order; the current one, MCCB, is not the first entry.
    ASSERT_EQ(objCategory->count(), 3);
    EXPECT_EQ(objCategory->itemText(0).section(':', 0, 0), "ACB");
    EXPECT_EQ(objCategory->currentText().section(':', 0, 0), "MCCB");
    // Each item reads code, colon, space and the label from the language's DeviceCategory entry.
    EXPECT_EQ(objCategory->itemText(2), "T: " + objForm.MultiLang().LabelText("DeviceCategory.T"));
    EXPECT_FALSE(objForm.findChild<QWidget*>("PanelFormMask")->isVisible());
    // The label shows the new document's voltage, 6600, after a leading space and the language's
    // caption.
    EXPECT_EQ(objForm.findChild<QLabel*>("LabelVoltage")->text(), " 電圧: 6600V");
    // The X offset is log10(2) × 43.429 − 40, that is 0.30103 × 43.429 − 40 ≈ 13.073 − 40 ≈
    // −26.927.
    EXPECT_NEAR(objForm.OffsetXY().x(), std::log10(2.0) * 43.429 - 40.0, 1e-9);
    // The rectangle runs from (0.001, 10000) to (1000000, 0.01): the top-left corner has the
    // smaller x and the larger y.
    EXPECT_EQ(objForm.RangeAS(), QRectF(QPointF(0.001, 10000.0), QPointF(1000000.0, 0.01)));
    // Help is taken from the chosen language's own folder.
    EXPECT_EQ(objForm.HelpPath(), objFolder.Root() + "/Languages/Japanese/Help.html");
}

TEST(MainWindow, SplashClosesAsSoonAsTheWindowIsReady)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    TStartupParams objParams = Params(objFolder);
    objParams.mblnShowSplash = true;
    objParams.mintSplashMilliseconds = 60000; // the old rule kept it up this long
    objForm.FormCreate(objParams);
    objForm.show();
    auto* objSplash = objForm.findChild<TFormSplash*>();
    ASSERT_NE(objSplash, nullptr);
    EXPECT_TRUE(objSplash->isVisible()) << "shown while the window is made";
    ASSERT_TRUE(shelltest::WaitFor([&] { return objForm.StartupCompleted(); }));
    // All splash children are checked, since findChild returns only one; none may still be visible
    // once start-up completes, long before the 60 s.
    const QList<TFormSplash*> arrLeft = objForm.findChildren<TFormSplash*>();
    EXPECT_TRUE(std::none_of(arrLeft.begin(), arrLeft.end(),
                             [](TFormSplash* aobjSplash) { return aobjSplash->isVisible(); }));
}

TEST(MainWindow, SidePanesHideToStripsAndStayWithin480)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    // A wide window leaves room for the panes to grow to their limit when dragged.
    objForm.resize(1600, 900);
    auto* objLeft = objForm.findChild<QWidget*>("PanelLeftPain");
    auto* objStrip = objForm.findChild<QAbstractButton*>("PanelLeftPainMinimum");
    QAction* objToggle = objForm.Action("ActionToolBarShowDiagramPanel");

    // Hiding the left pane shows its narrow strip and unchecks the toolbar toggle; the strip and
    // the toggle each bring the pane back, and all three stay in step.
    objForm.Action("ActionDiagramHide")->trigger();
    EXPECT_FALSE(objLeft->isVisible());
    EXPECT_TRUE(objStrip->isVisible());
    EXPECT_FALSE(objToggle->isChecked());
    objStrip->click();
    EXPECT_TRUE(objLeft->isVisible());
    EXPECT_FALSE(objStrip->isVisible());
    EXPECT_TRUE(objToggle->isChecked());
    objToggle->trigger();
    EXPECT_FALSE(objLeft->isVisible());
    objToggle->trigger();
    EXPECT_TRUE(objLeft->isVisible());

    objForm.Action("ActionComponentsHide")->trigger();
    EXPECT_FALSE(objForm.findChild<QWidget*>("PanelRightPain")->isVisible());
    EXPECT_TRUE(objForm.findChild<QWidget*>("PanelRightPainMinimum")->isVisible());
    // The right pane is shown again before the drags, since its splitter is dragged below.
    objForm.findChild<QAbstractButton*>("PanelRightPainMinimum")->click();

    // Drag each splitter far towards the centre: the side panes stop at 480.
    auto Drag = [](QWidget* aobjHandle, int aintDx) {
        // Press, move and release are sent straight to the handle at a point 2 px inside it,
        // moving aintDx pixels sideways; the move carries LeftButton among its held buttons, so it
        // is a drag.
        const QPointF recFrom(2, 10);
        const QPointF recTo(2 + aintDx, 10);
        QMouseEvent objPress(QEvent::MouseButtonPress, recFrom, aobjHandle->mapToGlobal(recFrom),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent objMove(QEvent::MouseMove, recTo, aobjHandle->mapToGlobal(recTo), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent objRelease(QEvent::MouseButtonRelease, recTo, aobjHandle->mapToGlobal(recTo),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(aobjHandle, &objPress);
        QApplication::sendEvent(aobjHandle, &objMove);
        QApplication::sendEvent(aobjHandle, &objRelease);
    };
    // Pending layout is processed first so the handles sit at their real places before the drag.
    QApplication::processEvents();
    // 700 px right on the left splitter and 700 px left on the right one both overshoot, so each
    // pane must stop at 480.
    Drag(objForm.findChild<QWidget*>("SplitterLeft"), 700);
    Drag(objForm.findChild<QWidget*>("SplitterRight"), -700);
    QApplication::processEvents();
    EXPECT_EQ(objLeft->width(), 480);
    EXPECT_EQ(objForm.findChild<QWidget*>("PanelRightPain")->width(), 480);
}

TEST(MainWindow, KeysAndAccessKeysReachTheirCommands)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    // Key events go to the active window, so the form must be active before any key is sent.
    QApplication::setActiveWindow(&objForm);
    ASSERT_TRUE(shelltest::WaitFor([&] { return objForm.isActiveWindow(); }));
    EXPECT_EQ(objForm.Action("ActionMainMenuFile")->text(), "&File");

    // Alt+F opens the File menu.
    QTest::keyClick(&objForm, Qt::Key_F, Qt::AltModifier);
    // The File menu opens as a popup; it is closed again so the next keys reach the window.
    EXPECT_TRUE(shelltest::WaitFor([&] {
        return QApplication::activePopupWidget() == objForm.findChild<QMenu*>("MenuItemFile");
    }, 2000));
    if (QWidget* objPopup = QApplication::activePopupWidget())
        objPopup->close();

    // Ctrl+Shift+S asks where to save; Ctrl+Q asks whether to exit.
    struct TCase
    {
        // Key and modifiers as one value, split again for QTest::keyClick.
        QKeyCombination mobjKey;
        // Class name the opened dialog must report through its meta-object.
        const char* mstrDialogClass;
    };
    for (const TCase& objCase : {TCase{Qt::CTRL | Qt::SHIFT | Qt::Key_S, "QFileDialog"},
                                 TCase{Qt::CTRL | Qt::Key_Q, "TFormMessageDialog"}}) {
        SCOPED_TRACE(objCase.mstrDialogClass);
        QApplication::setActiveWindow(&objForm); // back from the previous dialog
        ASSERT_TRUE(shelltest::WaitFor([&] { return objForm.isActiveWindow(); }));
        QString strShown;
        shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
            strShown = aobjDialog->metaObject()->className();
            // Rejecting cancels both the save dialog and the exit question, so the window is still
            // visible after the loop.
            static_cast<QDialog*>(aobjDialog)->reject();
        });
        QTest::keyClick(&objForm, objCase.mobjKey.key(), objCase.mobjKey.keyboardModifiers());
        EXPECT_TRUE(shelltest::WaitFor([&] { return !strShown.isEmpty(); }, 2000));
        EXPECT_EQ(strShown, objCase.mstrDialogClass);
    }
    EXPECT_TRUE(objForm.isVisible());
}

TEST(MainWindow, HelpThatCannotBeShownSaysSoAndNamesItsFile)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    const QString strHelp = objForm.HelpPath();
    // The help file exists at first, so the later missing-file message comes only from its
    // removal.
    ASSERT_TRUE(QFile::exists(strHelp));
    auto PressHelp = [&] {
        QString strShown;
        shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
            strShown = aobjDialog->findChild<QLabel*>("LabelMessage")->text();
            shelltest::PressButton(aobjDialog, mrOk);
        });
        objForm.Action("ActionMainMenuHelp_ShowHelp")->trigger();
        shelltest::WaitFor([&] { return !strShown.isEmpty(); }, 2000);
        return strShown;
    };
    // The offscreen platform has no browser to start.
    if (QGuiApplication::platformName() == "offscreen")
        EXPECT_TRUE(PressHelp().contains(strHelp));
    // Once the file is gone, the message must still name its path.
    QFile::remove(strHelp);
    EXPECT_TRUE(PressHelp().contains(strHelp));
}

TEST(MainWindow, InANarrowWindowTheSidePanesGiveWayBeforeTheChart)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    // showNormal leaves any maximised or full-screen state, so that the resizes below take effect.
    objForm.showNormal();
    auto* objLeft = objForm.findChild<QWidget*>("PanelLeftPain");
    auto* objCentre = objForm.findChild<QWidget*>("PanelCenterPain");
    auto* objRight = objForm.findChild<QWidget*>("PanelRightPain");
    // Left, centre and right widths as one array, so two readings compare with a single !=.
    auto Current = [&] { return std::array{objLeft->width(), objCentre->width(), objRight->width()}; };
    // The splitter settles over a few passes of the event loop (more of them on a busy machine): wait
    // until the widths have stayed the same for 100 ms.
    auto Widths = [&](int aintWidth, int aintHeight) {
        objForm.resize(aintWidth, aintHeight);
        auto arrLast = Current();
        QElapsedTimer objSteady;
        objSteady.start();
        shelltest::WaitFor([&] {
            const auto arrNow = Current();
            if (arrNow != arrLast) {
                arrLast = arrNow;
                objSteady.restart();
            }
            return objSteady.elapsed() >= 100;
        });
        // When WaitFor returns, arrLast holds the last reading taken.
        return arrLast;
    };

    // The chart keeps half of the width, or else the side panes are down to their minimum widths.
    const auto arrNarrow = Widths(1024, 700);
    SCOPED_TRACE(testing::Message() << arrNarrow[0] << " " << arrNarrow[1] << " " << arrNarrow[2]);
    // At 1024 px both side panes must be below their wide widths of 290 and 320, and the chart
    // wider than either.
    EXPECT_LT(arrNarrow[0], 290);
    EXPECT_LT(arrNarrow[2], 320);
    EXPECT_GT(arrNarrow[1], std::max(arrNarrow[0], arrNarrow[2]));
    // Only when the centre has less than both side panes together must those panes be at their
    // minimum size hints; otherwise the chart has its half.
    if (arrNarrow[1] < arrNarrow[0] + arrNarrow[2]) {
        EXPECT_EQ(arrNarrow[0], objLeft->minimumSizeHint().width());
        EXPECT_EQ(arrNarrow[2], objRight->minimumSizeHint().width());
    }
    // Wide again, the panes take back the widths they had.
    const auto arrWide = Widths(1600, 900);
    // 290 and 320 are the widths the panes had before the window was narrowed, taken back exactly.
    EXPECT_EQ(arrWide[0], 290);
    EXPECT_EQ(arrWide[2], 320);
}

TEST(MainWindow, ClosingWritesTheUserOptionsWithTheSelectedCategory)
{
    TProgramFolder objFolder;
    // The path is read now, because the options file is only examined after the window's block has
    // ended.
    const QString strConf = objFolder.mobjFolders.mstrConfPath;
    {
        TFormMain objForm;
        Start(objForm, objFolder);
        // Index 0 is ACB, so ACB is the category the options must store.
        objForm.findChild<QComboBox*>("ComboBoxDeviceCategory")->setCurrentIndex(0);
        // Closing writes the options; the block then ends the window before the file is read.
        objForm.close();
    }
    QFile objFile(strConf);
    ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
    const QByteArray bytText = objFile.readAll();
    // The file starts with the UTF-8 byte-order mark, then an opening brace and CR LF.
    EXPECT_TRUE(bytText.startsWith("\xEF\xBB\xBF{\r\n"));
    QByteArray bytBare = bytText;
    EXPECT_FALSE(bytBare.replace("\r\n", "").contains('\n')); // every line ends in CR LF
    TKVLDataObject objOptions;
    objOptions.Parse(ReadTextFile(strConf));
    EXPECT_EQ(objOptions.ReadAsString("DefaultCategory"), "ACB");
    // The options are written with format 1.1; an options file of 1.2 is refused at start, as
    // StartFailuresEndWithTheirMessageAndCode shows.
    EXPECT_DOUBLE_EQ(objOptions.ReadAsFloat("FormatNo"), 1.1);
    EXPECT_EQ(objOptions.FindAndReadAsString("ExportOptions.Version"), "");
}

TEST(MainWindow, ExitAsksAndOnlyOkEndsTheProgram)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);

    // Cancel on the exit question keeps the window and writes no options; UIClose then returns
    // false.
    shelltest::AnswerNextDialog([](QWidget* aobjDialog) { shelltest::PressButton(aobjDialog, mrCancel); });
    objForm.Action("ActionToolBarExit")->trigger();
    EXPECT_TRUE(objForm.isVisible());
    EXPECT_FALSE(objForm.UIClose());
    EXPECT_FALSE(QFile::exists(objFolder.mobjFolders.mstrConfPath));

    QString strAsked;
    shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
        strAsked = aobjDialog->findChild<QLabel*>("LabelMessage")->text();
        shelltest::PressButton(aobjDialog, mrOk);
    });
    // The menu's Exit asks the ConfirmExit question; OK hides the window, and the options file
    // exists afterwards.
    objForm.Action("ActionMainMenuFile_Exit")->trigger();
    EXPECT_EQ(strAsked, objForm.MultiLang().MessageText("ConfirmExit"));
    EXPECT_FALSE(objForm.isVisible());
    EXPECT_TRUE(QFile::exists(objFolder.mobjFolders.mstrConfPath));
}

TEST(MainWindow, ModifiedDocumentAsksToSaveFirst)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    Start(objForm, objFolder);
    objForm.DocumentEdit().WriteAsString("Caption", "English=`Feeder 1`");
    ASSERT_TRUE(objForm.IsDocumentModified());

    // Cancel keeps the program; Yes whose save is cancelled keeps it too; No ends it.
    for (const int intAnswer : {int(mrCancel), int(mrYes)}) {
        // Each round queues the answer to the save question, nesting the file dialog's answer on
        // Yes so it waits for the save's request for a name.
        shelltest::AnswerNextDialog([intAnswer](QWidget* aobjDialog) {
            // Yes on a document that has no file asks for one; that dialog is cancelled.
            if (intAnswer == mrYes)
                shelltest::AnswerNextDialog(
                    [](QWidget* aobjFileDialog) { static_cast<QDialog*>(aobjFileDialog)->reject(); });
            shelltest::PressButton(aobjDialog, intAnswer);
        });
        // close() is refused in both rounds, so the window stays visible.
        objForm.close();
        EXPECT_TRUE(objForm.isVisible()) << intAnswer;
    }
    bool blnSaved = false;
    // The hook records the call and empties the caption set above; with it in place, Yes lets the
    // close finish.
    objForm.mevtSaveDocument = [&] {
        blnSaved = true;
        objForm.DocumentEdit().WriteAsString("Caption", "");
    };
    shelltest::AnswerNextDialog([](QWidget* aobjDialog) { shelltest::PressButton(aobjDialog, mrYes); });
    objForm.close();
    EXPECT_TRUE(blnSaved);
    EXPECT_FALSE(objForm.isVisible());
}

TEST(MainWindow, BadFormatInTheSaveQuestionStillAsksAndStoresTheOptions)
{
    TProgramFolder objFolder;
    const QString strLang = objFolder.mobjFolders.mstrLangFolder + "/English/English.lang";
    const QString strText = ReadTextFile(strLang);
    // The English message must still hold the quoted %s form, so the replacement below really
    // changes the file.
    ASSERT_TRUE(strText.contains("The diagram \\\"%s\\\" has been changed.\\nDo you want to save the changes before"));
    // The quoted %s becomes %d, a format that does not match the name it is given; the question
    // must still be asked and name the document.
    WriteTextFile(strLang, QString(strText).replace("The diagram \\\"%s\\\" has been changed.\\nDo you want to save the changes before",
                                                    "The diagram %d has been changed.\\nDo you want to save the changes before"));
    TFormMain objForm;
    Start(objForm, objFolder);
    objForm.DocumentEdit().WriteAsString("Caption", "English=`Feeder 1`");

    QString strAsked;
    shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
        strAsked = aobjDialog->findChild<QLabel*>("LabelMessage")->text();
        shelltest::PressButton(aobjDialog, mrNo);
    });
    objForm.close();
    EXPECT_FALSE(objForm.isVisible());
    // The question still says what it asks, with the document's name.
    EXPECT_TRUE(strAsked.contains("save the changes")) << strAsked.toStdString();
    EXPECT_TRUE(strAsked.contains(objForm.FileName())) << strAsked.toStdString();
    // Closing after No still writes the user options.
    EXPECT_TRUE(QFile::exists(objFolder.mobjFolders.mstrConfPath));
}

TEST(MainWindow, CommandLineModesShowTheirControls)
{
    TProgramFolder objFolder;
    TFormMain objForm;
    QString strOpened;
    // The hook captures the path the window would open, so no plant.tsnd has to exist.
    objForm.mevtOpenDocument = [&](const QString& astrPath) {
        strOpened = astrPath;
    };
    // With -P and -S given, the point action and the separate panel show, while debug stays off
    // despite -D; the bare study name resolves under Documents.
    Start(objForm, objFolder, {"-P", "-S", "plant.tsnd", "-D"});
    EXPECT_TRUE(objForm.Action("ActionDiagramItemShowPoints")->isVisible());
    EXPECT_TRUE(objForm.findChild<QWidget*>("PanelSeparateBk")->isVisible());
    EXPECT_FALSE(objForm.Debug());
    EXPECT_FALSE(objForm.Action("MenuItemDiagram_ItemPropertyData")->isVisible());
    EXPECT_EQ(strOpened, objFolder.Root() + "/Documents/plant.tsnd");

    TFormMain objDebug;
    // With -D alone the property-data items of the diagram and the chart show, and the point
    // action and separate panel stay hidden.
    Start(objDebug, objFolder, {"-D"});
    EXPECT_TRUE(objDebug.Action("MenuItemDiagram_ItemPropertyData")->isVisible());
    EXPECT_TRUE(objDebug.Action("MenuItemChart_ItemPropertyData")->isVisible());
    EXPECT_FALSE(objDebug.Action("ActionDiagramItemShowPoints")->isVisible());
    EXPECT_FALSE(objDebug.findChild<QWidget*>("PanelSeparateBk")->isVisible());
}

TEST(MainWindow, StudyOnTheCommandLineOpensEvenWhenTheLanguageHasNoScaleFolder)
{
    TProgramFolder objFolder;
    // Deleting the English scale folder raises its warning, but the study must still be opened.
    QDir(objFolder.mobjFolders.mstrLangFolder + "/English/Scale").removeRecursively();
    // The hook is a captureless lambda held as a function pointer, so the list it fills must be
    // static; it is cleared in case the test runs again in the same process.
    static QStringList arrShown;
    arrShown.clear();
    auto* objPrevious = TApplication::mevtShowError;
    TApplication::mevtShowError = [](const QString& astrMessage) {
        arrShown << astrMessage;
    };
    TFormMain objForm;
    QString strOpened;
    objForm.mevtOpenDocument = [&](const QString& astrPath) {
        strOpened = astrPath;
    };
    Start(objForm, objFolder, {"plant.tsnd"});
    // The previous handler goes back before any check, so later tests get the usual error display.
    TApplication::mevtShowError = objPrevious;
    EXPECT_EQ(strOpened, objFolder.Root() + "/Documents/plant.tsnd");
    EXPECT_EQ(arrShown, QStringList{objForm.MultiLang().MessageText("ErrorScaleFolderNotFound")});
}

TEST(MainWindow, ShortCustomColourListKeepsTheRestAndTheModelRange)
{
    TProgramFolder objFolder;
    QString strText = SystemParametersText();
    // The CustomColors line is cut from its key to its CR LF and replaced by a list of two
    // colours; MinA becomes 0.1.
    const int intStart = strText.indexOf("\"CustomColors\"");
    const int intEnd = strText.indexOf("\r\n", intStart);
    strText.replace(intStart, intEnd - intStart, "\"CustomColors\": [ \"#102030\", \"#405060\" ],");
    strText.replace("\"MinA\": 0.001", "\"MinA\": 0.1");
    objFolder.WriteSettings(strText);
    TFormMain objForm;
    Start(objForm, objFolder);
    // The settings dialogs reach the window's own picker, with the user's colours, through the host.
    ITSNComponentHost& objHost = objForm;
    TKVLFmxColorDialog* objPicker = objHost.ColorDialog();
    ASSERT_EQ(objPicker, objForm.findChild<TKVLFmxColorDialog*>("ColorDialog"));
    // Colours read back with full alpha: #102030 gives 0xFF102030; the third slot, absent from the
    // list, stays 0xFFFFFFFF.
    EXPECT_EQ(objPicker->GetCustomColor(0), 0xFF102030u);
    EXPECT_EQ(objPicker->GetCustomColor(1), 0xFF405060u);
    EXPECT_EQ(objPicker->GetCustomColor(2), 0xFFFFFFFFu);
    // With the short list the chart's axes keep the model range rather than the edited MinA of
    // 0.1; the second window shows the same edit is taken when the list is complete.
    EXPECT_EQ(objForm.ChartAxisAS(), objForm.RangeAS());

    // A complete list is taken, and so is the user's view box.
    TProgramFolder objOther;
    objOther.WriteSettings(QString(SystemParametersText()).replace("\"MinA\": 0.001", "\"MinA\": 0.1"));
    TFormMain objSecond;
    Start(objSecond, objOther);
    EXPECT_DOUBLE_EQ(objSecond.ChartAxisAS().left(), 0.1);
}

TEST(MainWindow, SettingsDialogsReachTheSymbolPickerThroughTheHost)
{
    TProgramFolder objFolder;
    Japanese(objFolder);
    TFormMain objForm;
    Start(objForm, objFolder);
    ITSNComponentHost& objHost = objForm;

    QString strPreselected;
    shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
        auto* objPicker = qobject_cast<TFormSelectDiagramSymbol*>(aobjDialog);
        ASSERT_NE(objPicker, nullptr);
        strPreselected = objPicker->SymbolName();
        objPicker->SetSymbolName("Motor");
        objPicker->ButtonOk()->click();
    });
    const std::optional<TTSNSymbolChoice> objChoice = objHost.SelectDiagramSymbol(nullptr, "CB");
    EXPECT_EQ(strPreselected, "CB");
    ASSERT_TRUE(objChoice.has_value());
    EXPECT_EQ(objChoice->mstrName, "Motor");
    EXPECT_EQ(objChoice->mstrText, objForm.MultiLang().LabelText("SymbolName.Motor"));
    EXPECT_EQ(objHost.GetSymbolText("Motor"), objChoice->mstrText);

    shelltest::AnswerNextDialog([](QWidget* aobjDialog) {
        qobject_cast<TFormSelectDiagramSymbol*>(aobjDialog)->ButtonCancel()->click();
    });
    EXPECT_FALSE(objHost.SelectDiagramSymbol(nullptr, "CB").has_value());

    const QPixmap objPicture = objHost.GetSymbolBitmap("Motor", 40, 2.0);
    EXPECT_EQ(objPicture.size(), QSize(80, 80));
    EXPECT_EQ(objPicture.toImage().pixelColor(40, 4).alpha(), 255); // on its tile
}

// A folder into which not even root can write a new file: its path is so long that the temporary
// file written beside Settings.conf cannot be named, while Settings.conf itself can still be read.
QString UnwritableFolder(const QString& astrBase)
{
    QString strFolder = astrBase;
    const QString strStep = QString(200, 'd');
    // Adds 200-character segments while another still fits, then pads a last segment so the folder
    // plus the size of "/Settings.conf" with its terminator comes to 4090: the folder ends 4075
    // characters long and the settings path 4089.
    while (strFolder.size() + 1 + strStep.size() + int(sizeof("/Settings.conf")) < 4090)
        strFolder += '/' + strStep;
    strFolder += '/' + QString(4090 - strFolder.size() - int(sizeof("/Settings.conf")), 'e');
    // QDir().mkpath creates every missing level of the long chain at once.
    QDir().mkpath(strFolder);
    return strFolder;
}

TEST(MainWindow, OldUserOptionsThatCannotBeUpgradedOnDiskAreUsedFromMemory)
{
    // Options of format 1.1 with only a default category; start-up adds the entries they lack,
    // such as PreviewOptions.
    const QString strOldOptions = "{ \"FormatNo\": 1.1, \"DefaultCategory\": \"ACB\" }";

    // A replaced configuration whose capacity list holds a non-number: the copy leaves it out.
    {
        TProgramFolder objFolder;
        objFolder.WriteSettings(strOldOptions);
        // A leading "x" is put into the system parameters' capacity list; the first entry of the
        // user's copy must then be 0.5.
        WriteTextFile(objFolder.mobjFolders.mstrSysConfPath,
                      QString(SystemParametersText())
                          .replace("\"TransformerCapacityList\": [ 0.5,", "\"TransformerCapacityList\": [ \"x\", 0.5,"));
        TFormMain objForm;
        Start(objForm, objFolder);
        const TKVLDataObjectArray* objList = objForm.UserOptions().Data()->GetArray("TransformerCapacityList");
        ASSERT_NE(objList, nullptr);
        EXPECT_DOUBLE_EQ(objList->ReadAsFloat(0), 0.5);
        TKVLDataObject objOnDisk;
        objOnDisk.Parse(ReadTextFile(objFolder.mobjFolders.mstrConfPath));
        // The upgraded options are already written back to disk during start-up.
        EXPECT_TRUE(objOnDisk.Data()->Exists("PreviewOptions")); // upgraded at once
    }

    // Options that cannot be written back: a warning naming the file, then the start goes on.
    {
        TProgramFolder objFolder;
        objFolder.mobjFolders.mstrConfFolder = UnwritableFolder(objFolder.Root() + "/ro");
        objFolder.mobjFolders.mstrConfPath = objFolder.mobjFolders.mstrConfFolder + "/Settings.conf";
        QFile objOld(objFolder.mobjFolders.mstrConfPath); // in place: no temporary file fits beside it
        ASSERT_TRUE(objOld.open(QIODevice::WriteOnly));
        objOld.write(strOldOptions.toUtf8());
        objOld.close();
        QString strWarning;
        // The warning is queued before Start because it comes while the window is created.
        shelltest::AnswerNextDialog([&](QWidget* aobjDialog) {
            strWarning = aobjDialog->findChild<QLabel*>("LabelMessage")->text();
            shelltest::PressButton(aobjDialog, mrOk);
        });
        TFormMain objForm;
        Start(objForm, objFolder);
        EXPECT_TRUE(strWarning.contains(objFolder.mobjFolders.mstrConfPath));
        EXPECT_TRUE(objForm.UserOptions().Data()->Exists("PreviewOptions"));
        EXPECT_EQ(objForm.SelectedCategory(), "ACB");
        // The file on disk keeps exactly the old text while the window runs on the upgraded copy
        // in memory.
        EXPECT_EQ(ReadTextFile(objFolder.mobjFolders.mstrConfPath), strOldOptions);
    }
}

TEST(MainWindow, StartFailuresEndWithTheirMessageAndCode)
{
    struct TCase
    {
        const char* mstrName;
        // Changes the fresh folder so that start-up must fail in this case.
        std::function<void(TProgramFolder&)> mevtBreak;
        // Exit code the thrown TStartupError must carry.
        int mintExitCode;
        const char* mstrMessageKey; // null: the fixed English text below
        // Expected message when no key is given, compared exactly.
        const char* mstrFixedText;
    };
    const TCase arrCases[] = {
        {"options of a newer format", [](TProgramFolder& a) { a.WriteSettings("{ \"FormatNo\": 1.2 }"); },
         cintExitUnsupportedConf, nullptr, cstrErrorUnsupportedConf},
        {"options without a format",
         [](TProgramFolder& a) { a.WriteSettings("{ \"Language\": \"English\" }"); }, cintExitUnsupportedConf,
         nullptr, cstrErrorUnsupportedConf},
        {"system parameters of a newer format",
         [](TProgramFolder& a) {
             // Each "1.1," in the system parameters text becomes "1.2,", raising their format
             // number.
             WriteTextFile(a.mobjFolders.mstrSysConfPath,
                           QString(SystemParametersText()).replace("1.1,", "1.2,"));
         },
         cintExitUnsupportedConf, nullptr, cstrErrorUnsupportedConf},
        {"no language at all",
         [](TProgramFolder& a) { QDir(a.mobjFolders.mstrLangFolder).removeRecursively(); },
         cintExitUndefinedLanguage, nullptr, cstrErrorUndefinedLanguage},
        {"broken language file",
         [](TProgramFolder& a) {
             WriteTextFile(a.mobjFolders.mstrLangFolder + "/English/English.lang", "{ oops");
         },
         cintExitLanguageLoad, nullptr, cstrErrorLanguageLoad},
        {"no database", [](TProgramFolder& a) { QFile::remove(a.mobjFolders.mstrDBPath); },
         cintExitDatabaseNotFound, "ErrorDatabaseFileNotFound", nullptr},
        {"not a database", [](TProgramFolder& a) { WriteTextFile(a.mobjFolders.mstrDBPath, "plain text"); },
         cintExitDatabaseOpenFailed, "ErrorDatabaseOpenFailed", nullptr},
        {"database older than 20230501",
         [](TProgramFolder& a) { shelltest::MakeDatabase(a.mobjFolders.mstrDBPath, 1.2, "20230430"); },
         cintExitDatabaseVersion, "ErrorDatabaseUnavailableVersion", nullptr},
        {"database of another format",
         [](TProgramFolder& a) { shelltest::MakeDatabase(a.mobjFolders.mstrDBPath, 1.3, "20240101"); },
         cintExitDatabaseVersion, "ErrorDatabaseUnavailableVersion", nullptr},
        {"database without a version row",
         [](TProgramFolder& a) { shelltest::MakeDatabase(a.mobjFolders.mstrDBPath, 1.2, QString()); },
         cintExitDatabaseVersion, "ErrorDatabaseUnavailableVersion", nullptr},
    };
    // Each case starts from a fresh folder, so the breakages never combine.
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mstrName);
        TProgramFolder objFolder;
        objCase.mevtBreak(objFolder);
        TFormMain objForm;
        // FormCreate must throw; reaching ADD_FAILURE means start-up went through, which fails the
        // case.
        try {
            objForm.FormCreate(Params(objFolder));
            ADD_FAILURE() << "started";
        } catch (const TStartupError& objError) {
            EXPECT_EQ(objError.ExitCode(), objCase.mintExitCode);
            // Fixed texts compare exactly; a version error needs only to name the lowest accepted
            // version, 20230501; other keyed messages must equal the language's text.
            if (objCase.mstrFixedText)
                EXPECT_EQ(objError.Message(), objCase.mstrFixedText);
            else if (QString(objCase.mstrMessageKey) == "ErrorDatabaseUnavailableVersion")
                EXPECT_TRUE(objError.Message().contains("20230501")) << objError.Message().toStdString();
            else
                EXPECT_EQ(objError.Message(), objForm.MultiLang().MessageText(objCase.mstrMessageKey));
        }
    }
}

TEST(MainWindow, NewestAcceptedDatabaseVersions)
{
    // 20230501 is the lowest accepted version; later dates, however far off, are accepted at
    // format 1.2.
    for (const char* strVersion : {"20230501", "20230502", "20991231"}) {
        TProgramFolder objFolder;
        shelltest::MakeDatabase(objFolder.mobjFolders.mstrDBPath, 1.2, strVersion);
        TFormMain objForm;
        EXPECT_NO_THROW(objForm.FormCreate(Params(objFolder))) << strVersion;
    }
}

TEST(Application, UncaughtErrorEndsOnlyTheActionAndIsShown)
{
    static QStringList arrShown;
    arrShown.clear();
    // The hook is a plain function pointer, hence the static list and captureless lambda; the old
    // handler is put back after the three calls.
    auto* objPrevious = TApplication::mevtShowError;
    TApplication::mevtShowError = [](const QString& astrMessage) {
        arrShown << astrMessage;
    };
    // A thrown TKVLError or std::runtime_error is shown with its own text and RunGuarded returns
    // true; an action returning false without throwing gives false and shows nothing, leaving
    // exactly two messages.
    EXPECT_TRUE(TApplication::RunGuarded([]() -> bool { throw TKVLError("Undefined component"); }));
    EXPECT_TRUE(TApplication::RunGuarded([]() -> bool { throw std::runtime_error("bad things"); }));
    EXPECT_FALSE(TApplication::RunGuarded([] { return false; }));
    TApplication::mevtShowError = objPrevious;
    EXPECT_EQ(arrShown, (QStringList{"Undefined component", "bad things"}));
}

} // namespace
