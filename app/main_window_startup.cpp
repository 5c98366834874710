/*
 * Starts the main window in two stages. FormCreate runs in a fixed order: it masks the window,
 * then reads the command line, system parameters, chart constants, user options, colours, view
 * box, new-study template and language. Each step depends on the ones before it. After that it
 * shows the splash and opens the catalogue, turning fatal failures into a TStartupError with an
 * exit code. Its last act starts mobjTimerInit. TimerInitTimer then applies the language, selects
 * the default category, maximises and unmasks the window and closes the splash. Finally it offers
 * a recovery copy or opens the study named on the command line.
 */
#include "app/main_window.h"
#include "diagram/chart_view.h"
#include "app/main_window_recovery.h"

#include "app/application.h"
#include "app/glyphs.h"
#include "app/main_window_studies.h"
#include "app/message_dialog.h"
#include "app/startup.h"
#include "chart/chart.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "foundation/text_formats.h"
#include "library/browser.h"
#include "library/component_database.h"
#include "prefs/about.h"
#include "prefs/splash.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Reads the text at a dotted path, such as "PlotOrigin.X", and converts it with the JSON helper's
// number rules.
double ReadNumber(const TKVLDataObject& aobjConf, const QString& astrPath)
{
    return TKVLJSONHelper::TextToNumber(aobjConf.FindAndReadAsString(astrPath));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void TFormMain::FormCreate(const TStartupParams& aobjParams)
{
    // 1. Mask the window until the deferred step has dressed it; plain state.
    mobjPanelFormMask->setGeometry(rect());
    // The mask sits above every other child, so the half-built window stays hidden until
    // TimerInitTimer hides the mask.
    mobjPanelFormMask->raise();
    mobjPanelFormMask->show();
    mblnUIClose = false;
    mblnStartupCompleted = false;
    // Language changes must not redraw the window during the build. The connection is restored at
    // the end, with Qt::UniqueConnection, so a repeated FormCreate never connects twice.
    disconnect(mobjMultiLang, &TKVLFmxLang::changed, this, &TFormMain::MultiLangChanged);
    mblnVisibleCurveLabels = true;
    Action("ActionChartVisibleLegend")->setChecked(true);
    mblnFilterEnabled = false;
    mrecLastComponentPropertyDialogPos = QPoint(INT_MAX, INT_MAX);

    mintRecoveryMilliseconds = aobjParams.mintRecoveryMilliseconds;
    mstrRecoveryFolder = aobjParams.mstrRecoveryFolder;

    // 2.-4. Program file, folders, command line.
    mstrAppVersion = cstrAppVersion;
    findChild<QLabel*>("LabelVersion")->setText(mstrAppVersion);
    // Folders given by the caller win; otherwise they are detected from the program's path.
    mobjFolders =
        aobjParams.mobjFolders ? *aobjParams.mobjFolders : DetectProgramFolders(aobjParams.mstrExePath);
    const TCommandLine objLine =
        ParseCommandLine(aobjParams.marrArguments, mobjFolders.mstrDocumentFolderName);
    mblnDebug = objLine.mblnDebug;
    mblnVisiblePoints = objLine.mblnVisiblePoints;
    mblnVisibleSeparateCurve = objLine.mblnVisibleSeparateCurve;
    mstrParamOpenFileName = objLine.mstrParamOpenFileName;
    // The command-line flags decide whether the point, separate-curve and debug property items are
    // shown.
    Action("ActionDiagramItemShowPoints")->setVisible(mblnVisiblePoints);
    findChild<QWidget*>("PanelSeparateBk")->setVisible(mblnVisibleSeparateCurve);
    Action("MenuItemDiagram_ItemPropertyData")->setVisible(mblnDebug);
    Action("MenuItemChart_ItemPropertyData")->setVisible(mblnDebug);

    // 5.-6. System parameters and the chart's model constants.
    ReadSystemParameters();
    // Must follow ReadSystemParameters: the chart constants come from the parameters parsed there.
    ReadChartOrigin();

    // 7.-8. User options.
    LoadUserOptions(*mobjSystemParameters, *mobjUserOptions, mobjFolders.mstrConfPath);
    // Old options that cannot be written back (a read-only folder, a full disk) are used from memory;
    // the user hears of it once a language can say so.
    bool blnOptionsNotSaved = false;
    try {
        UpgradeUserOptions(*mobjSystemParameters, *mobjUserOptions, mobjFolders.mstrConfPath);
    } catch (const TKVLError& objError) {
        qWarning("%s", qUtf8Printable(objError.Message()));
        blnOptionsNotSaved = true;
    }
    mdblConfFormatNo = cdblConfFormatNo;

    // 9.-10.
    ApplyCustomColorsAndViewBox();
    ApplyChartViewBox();
    const bool blnLegendBox =
        mobjUserOptions->Data()->ReadAsBoolean(QString::fromLatin1(cstrLegendBoxOption), false);
    mobjChartView->SetLegendBox(blnLegendBox);
    Action("ActionChartLegendBox")->setChecked(blnLegendBox);
    // Comes after the user options are loaded, since the template's voltage is read from them.
    CreateNewDocumentTemplate();

    // 11.-12. Language; from here on every message comes from the language resource.
    ChooseLanguage(aobjParams.mobjLocale);
    // Message dialogs need the language, which is why the options warning was held until here.
    TFormMessageDialog::SetContext(this, mobjMultiLang);
    mstrAppTitle = mobjMultiLang->LabelText("ApplicationTitle");
    if (blnOptionsNotSaved)
        TFormMessageDialog::MessageDlg(
            MessageFormatOrPlain(*mobjMultiLang, "WarningUserOptionsNotSaved", {mobjFolders.mstrConfPath}), mtWarning,
            mbsOK, 0);
    UpdateUIState();
    UpdateStatusBar();

    // 13. Splash.
    ShowSplash(aobjParams);

    // 14.-16. Catalogue.
    mobjDataModule =
        std::make_unique<TApplicationDataModule>(mobjFolders.mstrDBPath, mobjMultiLang->Language());
    Action("ActionToolBarShowDiagramPanel")->setChecked(true);
    Action("ActionToolBarShowComponentsPanel")->setChecked(true);
    // The inner catch turns a failed category query into its own exit code. The outer catch closes
    // the splash before either error leaves FormCreate.
    try {
        CheckDatabase();
        QStringList arrCategories;
        try {
            mobjDataModule->QueryCategories(arrCategories);
        } catch (const TKVLError&) {
            throw TStartupError(mobjMultiLang->MessageText("ErrorDatabaseOpenFailed"),
                                cintExitDatabaseOpenFailed);
        }
        mobjCategoryList->SetItems(arrCategories);
    } catch (const TStartupError&) {
        CloseSplash(); // the error must not hide behind the splash window
        throw;
    }
    connect(mobjMultiLang, &TKVLFmxLang::changed, this, &TFormMain::MultiLangChanged, Qt::UniqueConnection);
    // Everything else waits for the init timer, so FormCreate returns with the window still
    // masked.
    mobjTimerInit->start();
}

// A parameters file on disk replaces the built-in items; without one, the items already present
// are parsed. An unreadable file, a parse failure and an unsupported format number all end the
// start with the same error and exit code.
void TFormMain::ReadSystemParameters()
{
    if (QFileInfo(mobjFolders.mstrSysConfPath).isFile()) {
        try {
            mobjSystemParameters->SetItems(TextToLines(ReadTextFile(mobjFolders.mstrSysConfPath)));
        } catch (const TKVLError&) {
            throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
        }
    }
    try {
        mobjSystemParameters->Parse();
    } catch (const TKVLError&) {
        // A replacement that does not parse has no format this program could read.
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
    }
    if (!IsSupportedConfFormatNo(::ConfFormatNo(*mobjSystemParameters)))
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
}

// The offset maps a logarithmic value to drawing units. For example, with PlotOrigin.A 10,
// DecadeSize 100 and PlotOrigin.X 50, the x offset is log10(10)*100-50 = 50.
void TFormMain::ReadChartOrigin()
{
    try {
        const TKVLFmxStrList& objSys = *mobjSystemParameters;
        mrecOriginXY = QPointF(ReadNumber(objSys, "PlotOrigin.X"), ReadNumber(objSys, "PlotOrigin.Y"));
        mrecOriginAS = QPointF(ReadNumber(objSys, "PlotOrigin.A"), ReadNumber(objSys, "PlotOrigin.S"));
        mdblDecadeSize = ReadNumber(objSys, "PlotOrigin.DecadeSize");
        mrecOffsetXY = QPointF(std::log10(mrecOriginAS.x()) * mdblDecadeSize - mrecOriginXY.x(),
                               std::log10(mrecOriginAS.y()) * mdblDecadeSize - mrecOriginXY.y());
        auto Rect = [](double adblLeft, double adblTop, double adblRight, double adblBottom) {
            return QRectF(QPointF(adblLeft, adblTop), QPointF(adblRight, adblBottom));
        };
        // Min goes in left and bottom, Max in right and top. With MinS 0.01 and MaxS 1000, top is
        // 1000 and bottom 0.01, so SetViewBox below gets {0.01, 1000} for the seconds axis.
        mrecRangeXY = Rect(ReadNumber(objSys, "ViewBox.MinX"), ReadNumber(objSys, "ViewBox.MaxY"),
                           ReadNumber(objSys, "ViewBox.MaxX"), ReadNumber(objSys, "ViewBox.MinY"));
        mrecRangeAS = Rect(ReadNumber(objSys, "ViewBox.MinA"), ReadNumber(objSys, "ViewBox.MaxS"),
                           ReadNumber(objSys, "ViewBox.MaxA"), ReadNumber(objSys, "ViewBox.MinS"));
    } catch (const TKVLError&) {
        // Without its model constants the chart cannot be drawn at all.
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
    }
    mrecChartAxisAS = mrecRangeAS;
    mobjChart->SetViewBox({mrecRangeAS.left(), mrecRangeAS.right()},
                          {mrecRangeAS.bottom(), mrecRangeAS.top()});
    mobjChart->Scene().SetTitle(" ");
    mobjChart->SetZoomEnabled(true);
    findChild<QWidget*>("ButtonUndoZoom")->hide();
}

// When the CustomColors array is missing, every slot is still read, each given "#000000" as its
// default. Up to cintCustomColorCount slots are set.
void TFormMain::ApplyCustomColorsAndViewBox()
{
    try {
        const TKVLDataObjectArray* objColors = mobjUserOptions->Data()->GetArray("CustomColors");
        for (int i = 0; i < TKVLFmxColorDialog::cintCustomColorCount; ++i) {
            // A shorter list ends the step here: the remaining colours keep their values.
            if (objColors && i >= objColors->GetCount())
                return;
            const QString strColor =
                mobjUserOptions->ReadAsString(QString("CustomColors[%1]").arg(i), "#000000");
            mobjColorDialog->SetCustomColor(i, TKVLColorHelper::FromWebColor(strColor));
        }
        const double dblMinA = ReadNumber(*mobjUserOptions, "ViewBox.MinA");
        const double dblMaxA = ReadNumber(*mobjUserOptions, "ViewBox.MaxA");
        const double dblMinS = ReadNumber(*mobjUserOptions, "ViewBox.MinS");
        const double dblMaxS = ReadNumber(*mobjUserOptions, "ViewBox.MaxS");
        const TChartRange recAmperes{dblMinA, dblMaxA};
        const TChartRange recSeconds{dblMinS, dblMaxS};
        // If either range is invalid, the chart and mrecChartAxisAS keep the ranges set from the
        // system parameters.
        if (!recAmperes.IsValid() || !recSeconds.IsValid())
            return; // a view box the chart cannot show is as good as unreadable
        // Built with the same corner order as mrecRangeAS: MaxS at the top and MinS at the bottom.
        mrecChartAxisAS = QRectF(QPointF(dblMinA, dblMaxS), QPointF(dblMaxA, dblMinS));
        mobjChart->SetAxisRange(TChartAxisId::Bottom, recAmperes);
        mobjChart->SetAxisRange(TChartAxisId::Left, recSeconds);
    } catch (const TKVLError&) {
        // Unreadable colours or view box: the rest of the step is skipped, defaults stay.
    }
}

// An unreadable DefaultVoltage gives 0. The template and the edited study start from the same
// text, which is what ApplyPreferences' test for an untouched new study relies on.
void TFormMain::CreateNewDocumentTemplate()
{
    qint64 intVoltage = 0;
    try {
        intVoltage = mobjUserOptions->ReadAsInteger("DefaultVoltage", 0);
    } catch (const TKVLError&) {
        intVoltage = 0;
    }
    const QString strText = NewDocumentText(intVoltage);
    mobjDocumentNew->SetItemsText(strText);
    mobjDocumentNew->Parse();
    mobjDocumentEdit->SetItemsText(strText);
    mobjDocumentEdit->Parse();
}

// An unreadable Language option counts as none, and the locale from the start-up parameters wins
// over the system one. A language that cannot be chosen and one that fails to load end with
// different exit codes.
void TFormMain::ChooseLanguage(const std::optional<QLocale>& aobjLocale)
{
    mobjMultiLang->SetFolder(mobjFolders.mstrLangFolder);
    mobjMultiLang->SetDefaultLanguage("English");
    QString strUserLanguage;
    try {
        strUserLanguage = mobjUserOptions->ReadAsString("Language");
    } catch (const TKVLError&) {
        strUserLanguage.clear();
    }
    const QString strLanguage =
        ChooseStartupLanguage(*mobjMultiLang, strUserLanguage, aobjLocale ? *aobjLocale : QLocale::system());
    if (strLanguage.isEmpty())
        throw TStartupError(cstrErrorUndefinedLanguage, cintExitUndefinedLanguage);
    try {
        mobjMultiLang->SetLanguage(strLanguage);
    } catch (const TKVLError&) {
        throw TStartupError(cstrErrorLanguageLoad, cintExitLanguageLoad);
    }
}

// The splash is always created and kept in mobjSplash, so CloseSplash can delete it even when it
// was never shown. In debug mode, or when no splash is wanted, the timer counts as already fired.
void TFormMain::ShowSplash(const TStartupParams& aobjParams)
{
    auto* objSplash = new TFormSplash(this, mstrAppTitle, cstrAppCopyright, mobjMultiLang);
    mobjSplash = objSplash;
    objSplash->SetTitle(mobjMultiLang->LabelText("ApplicationTitle"));
    const QString strPicture = mobjMultiLang->LabelText("SplashFile");
    if (!strPicture.isEmpty())
        objSplash->ShowPicture(
            QDir(mobjFolders.mstrLangFolder).filePath(mobjMultiLang->Language() + "/" + strPicture));
    if (!mblnDebug && aobjParams.mblnShowSplash) {
        objSplash->show();
        objSplash->raise();
        // Lets the splash paint before the catalogue opens, without handling user input yet.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        mobjTimerCloseSplashScreen->start(aobjParams.mintSplashMilliseconds);
    } else {
        mblnSplashTimerFired = true;
    }
}

// A missing file, a file that cannot be read, and an unsupported format or version each get their
// own exit code. The version message carries both the found and the required values.
void TFormMain::CheckDatabase()
{
    if (!QFileInfo(mobjFolders.mstrDBPath).isFile())
        throw TStartupError(mobjMultiLang->MessageText("ErrorDatabaseFileNotFound"),
                            cintExitDatabaseNotFound);
    try {
        mobjDataModule->GetDatabaseInfo(mdblDBFormatNo, mstrDBVersion, mstrDBRevision, mstrDBRegion,
                                        mstrDBCaption, mstrDBCreated);
    } catch (const TKVLError&) {
        throw TStartupError(mobjMultiLang->MessageText("ErrorDatabaseOpenFailed"),
                            cintExitDatabaseOpenFailed);
    }
    if (!TApplicationDataModule::IsSupportedVersion(mdblDBFormatNo, mstrDBVersion))
        throw TStartupError(mobjMultiLang->MessageFormat(
                                "ErrorDatabaseUnavailableVersion",
                                {TKVLJSONHelper::NumberToText(mdblDBFormatNo), mstrDBVersion,
                                 TKVLJSONHelper::NumberToText(TApplicationDataModule::RequiredFormatNo),
                                 TApplicationDataModule::MinimumVersion}),
                            cintExitDatabaseVersion);
}

void TFormMain::TimerInitTimer()
{
    // Stopping the timer makes this a single run.
    mobjTimerInit->stop();
    // A language resource without its scale folder must not leave the window masked, nor keep the
    // study named on the command line from opening: the rest of the start runs first.
    QString strLanguageError;
    try {
        MultiLangChanged();
    } catch (const TKVLError& objError) {
        strLanguageError = objError.Message();
    }
    SetCategoryList(mobjComboBoxDeviceCategory, false);
    if (mobjComboBoxDeviceCategory->count() > 0) {
        // Entries are compared by their text before the first ':'. The last match wins, and no
        // match selects entry 0. For example, a default of "A" matches "A: first".
        const QString strDefault = mobjUserOptions->FindAndReadAsString("DefaultCategory");
        int intSelect = 0;
        for (int i = 0; i < mobjComboBoxDeviceCategory->count(); ++i)
            if (mobjComboBoxDeviceCategory->itemText(i).section(':', 0, 0) == strDefault)
                intSelect = i;
        mobjComboBoxDeviceCategory->setCurrentIndex(intSelect);
    }
    // Selecting the entry the list already showed reports no change: the browser fills its lists here.
    if (auto* objBrowser = findChild<TComponentBrowser*>())
        objBrowser->SyncCategory();
    mblnFilterEnabled = true;
    mblnStartupCompleted = true;
    mobjChart->Invalidate(); // the next picture carries the labels
    showMaximized();
    // Without a window manager (a bare X server) nobody acts on the request: fill the screen here.
    QTimer::singleShot(300, this, [this] {
        const QScreen* objScreen = screen();
        if (objScreen && isMaximized() && width() < objScreen->availableGeometry().width() * 9 / 10)
            setGeometry(objScreen->availableGeometry());
    });
    mobjPanelFormMask->hide();
    // The window is ready: the splash must not cover it any longer.
    CloseSplash();
    UpdateUIState();
    UpdateStatusBar();
    // A language without its scales costs printing and export, not the study the user named: the
    // error is shown as any unhandled one, and the start goes on.
    if (!strLanguageError.isEmpty())
        TApplication::ShowUncaughtError(strLanguageError);
    // A study recovered after a crash comes before the one named on the command line.
    const bool blnRecovered = mobjRecovery->Start(
        mstrRecoveryFolder.isEmpty() ? mobjFolders.mstrConfFolder : mstrRecoveryFolder, mintRecoveryMilliseconds);
    // The command-line study opens only when nothing was recovered and an open handler is set.
    if (!blnRecovered && !mstrParamOpenFileName.isEmpty() && mevtOpenDocument)
        mevtOpenDocument(mstrParamOpenFileName);
}

// The splash is closed here only once start-up has completed; before that, TimerInitTimer closes
// it.
void TFormMain::TimerCloseSplashScreenTimer()
{
    mobjTimerCloseSplashScreen->stop();
    mblnSplashTimerFired = true;
    if (mblnStartupCompleted && mobjSplash) {
        CloseSplash();
        UpdateUIState();
        UpdateStatusBar();
    }
}

// Can be called more than once: after the first call mobjSplash is null, and the window is deleted
// later from the event loop.
void TFormMain::CloseSplash()
{
    if (mobjSplash) {
        mobjSplash->close();
        mobjSplash->deleteLater();
        mobjSplash = nullptr;
    }
}
