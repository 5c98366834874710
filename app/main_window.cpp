/*
 * Main window: the constructor creates the settings holders, timers, actions, menus, tool bar,
 * body and status bar. It then attaches the helper objects for export, history, studies, voltage,
 * report, preferences, tools, coordination and recovery, which work through the window.
 * MultiLangChanged rebuilds each language-bound path, title and list, and ends by reloading the
 * scale list. The document's name is held in mstrFileFolder and mstrFileName. Whether it is
 * modified comes from the history and from comparing DocumentEdit with DocumentNew or
 * DocumentOpen. UpdateUIState and UpdateStatusBar keep the actions and labels in step with that
 * state, and a close runs closeEvent, FormCloseQuery and then FormClose.
 */
#include "app/main_window.h"

#include "app/glyphs.h"
#include "app/main_window_coordination.h"
#include "app/main_window_history.h"
#include "app/main_window_recovery.h"
#include "app/main_window_preferences.h"
#include "app/main_window_report.h"
#include "app/main_window_studies.h"
#include "app/main_window_voltage.h"
#include "app/main_window_tools.h"
#include "app/message_dialog.h"
#include "diagram/chart_view.h"
#include "app/main_window_export.h"
#include "app/startup.h"
#include "chart/chart.h"
#include "diagram/diagram_pane.h"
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
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Smallest window size, set as the minimum in the constructor and enforced again by FormResize.
constexpr int cintMinClientWidth = 800;
constexpr int cintMinClientHeight = 600;

// A menu title with its access key: the key's letter marked where the title has it, otherwise
// appended in brackets as Japanese menus show it ("ファイル(&F)"). A title that marks its own key
// keeps it.
QString WithAccessKey(const QString& astrTitle, QChar achrKey)
{
    // Examples: "File" with F gives "&File"; the search ignores case and marks the first match, so
    // "file" with F gives "&file"; a title without the letter, "ファイル", gives "ファイル(&F)".
    if (astrTitle.contains(u'&'))
        return astrTitle;
    const qsizetype intAt = astrTitle.indexOf(achrKey, 0, Qt::CaseInsensitive);
    if (intAt >= 0)
        return QString(astrTitle).insert(intAt, u'&');
    return astrTitle + QStringLiteral("(&%1)").arg(achrKey);
}

} // namespace

TFormMain::TFormMain(QWidget* aobjParent) : QMainWindow(aobjParent)
{
    setObjectName("FormMain");
    setWindowTitle("Tessarine");
    mstrAppVersion = cstrAppVersion;
    // Both coordinates at INT_MAX, a point off any screen, as the starting value.
    mrecLastComponentPropertyDialogPos = QPoint(INT_MAX, INT_MAX);

    // Each string-list holder is parented to the window, which deletes it with itself; the object
    // name identifies it for findChild.
    auto MakeHolder = [this](const char* astrName) {
        auto* objHolder = new TKVLFmxStrList(this);
        objHolder->setObjectName(astrName);
        return objHolder;
    };
    mobjSystemParameters = MakeHolder("SystemParameters");
    mobjUserOptions = MakeHolder("UserOptions");
    mobjDocumentNew = MakeHolder("DocumentNew");
    mobjDocumentOpen = MakeHolder("DocumentOpen");
    mobjDocumentEdit = MakeHolder("DocumentEdit");
    mobjScaleList = MakeHolder("ScaleList");
    mobjCategoryList = MakeHolder("CategoryList");
    mobjMultiLang = new TKVLFmxLang(this);
    mobjMultiLang->setObjectName("MultiLang");
    mobjColorDialog = new TKVLFmxColorDialog(this);
    mobjColorDialog->setObjectName("ColorDialog");
    mobjSystemParameters->SetItemsText(SystemParametersText());

    // Single-shot: once started, its timeout runs TimerInitTimer one time after 10 ms, from the
    // event loop.
    mobjTimerInit = new QTimer(this);
    mobjTimerInit->setObjectName("TimerInit");
    mobjTimerInit->setSingleShot(true);
    mobjTimerInit->setInterval(10);
    connect(mobjTimerInit, &QTimer::timeout, this, &TFormMain::TimerInitTimer);
    // No interval is set here, so it keeps Qt's default of 0 unless its starter gives one.
    mobjTimerCloseSplashScreen = new QTimer(this);
    mobjTimerCloseSplashScreen->setObjectName("TimerCloseSplashScreen");
    mobjTimerCloseSplashScreen->setSingleShot(true);
    connect(mobjTimerCloseSplashScreen, &QTimer::timeout, this, &TFormMain::TimerCloseSplashScreenTimer);

    // The build steps run in this order; the helpers created after them bind to the actions and
    // controls these steps make.
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildBody();
    BuildStatusBar();
    BindOwnActions();
    // The DXF export binds its actions itself.
    new TFormMainExport(*this);
    SetupDiagramAndChart();
    // Kept in a member because IsDocumentModified and UpdateUIState read the history through it,
    // each only when it is set; EditComponents uses it unchecked.
    mobjHistory = new TFormMainHistory(*this);
    mobjDiagramPane->SetHistory(&mobjHistory->History());
    // The catalogue browser and the document actions bind themselves to the controls and actions.
    new TFormMainStudies(*this);
    new TFormMainVoltage(*this);
    new TFormMainReport(*this);
    new TFormMainPreferences(*this);
    new TFormMainTools(*this);
    new TFormMainCoordination(*this);
    // Kept so that FormClose can discard the recovery data on a clean end.
    mobjRecovery = new TFormMainRecovery(*this);

    // A hidden mask over the whole window, kept at the window's size by resizeEvent; its filled
    // background hides what lies beneath when it is shown.
    mobjPanelFormMask = new QWidget(this);
    mobjPanelFormMask->setObjectName("PanelFormMask");
    mobjPanelFormMask->setAutoFillBackground(true);
    mobjPanelFormMask->hide();

    // The window opens at its minimum size, centred on the primary screen's free area; without a
    // primary screen it stays where the platform puts it.
    setMinimumSize(cintMinClientWidth, cintMinClientHeight);
    resize(cintMinClientWidth, cintMinClientHeight);
    if (const QScreen* objScreen = QGuiApplication::primaryScreen())
        move(objScreen->availableGeometry().center() - rect().center());
}

TFormMain::~TFormMain()
{
    // The message dialogs may hold this window's language object as their context; it is cleared
    // only while it is still that object, so no pointer to the deleted child is left behind and a
    // context set by another owner is kept.
    if (TFormMessageDialog::ContextLang() == mobjMultiLang)
        TFormMessageDialog::SetContext(nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Language

void TFormMain::MultiLangChanged()
{
    // Every language-bound path hangs off the language's folder: with folder /lang and language
    // "en", help is /lang/en/<HelpFile>, scales are in /lang/en/Scale and their list is
    // /lang/en/Scale/Scale.conf. An empty HelpFile or LogoFile label leaves its path empty.
    const QString strLanguageFolder = QDir(mobjFolders.mstrLangFolder).filePath(mobjMultiLang->Language());
    const QString strHelp = mobjMultiLang->LabelText("HelpFile");
    mstrHelpPath = strHelp.isEmpty() ? QString() : QDir(strLanguageFolder).filePath(strHelp);
    mstrScaleFolder = QDir(strLanguageFolder).filePath("Scale");
    mstrScaleListPath = QDir(mstrScaleFolder).filePath("Scale.conf");
    const QString strLogo = mobjMultiLang->LabelText("LogoFile");
    mstrLogoPath = strLogo.isEmpty() ? QString() : QDir(strLanguageFolder).filePath(strLogo);
    QPixmap objLogo;
    // The logo changes only when its file exists and loads, otherwise the previous picture stays;
    // the label is then exactly as wide as the picture plus its left and right margins.
    if (!mstrLogoPath.isEmpty() && QFileInfo(mstrLogoPath).isFile() && objLogo.load(mstrLogoPath)) {
        mobjImageLogo->setPixmap(objLogo);
        mobjImageLogo->setFixedWidth(objLogo.width() + mobjImageLogo->contentsMargins().left() +
                                     mobjImageLogo->contentsMargins().right());
    }

    // Redraws are held off while every title is retranslated and the access keys are re-added, so
    // the menu bar repaints once.
    menuBar()->setUpdatesEnabled(false);
    TranslateForm(this, *mobjMultiLang);
    for (QMenu* objPopup : {mobjPopupMenuChart, mobjPopupMenuDiagram})
        TranslateForm(objPopup, *mobjMultiLang);
    // Alt and the letter open a menu whatever language its title is in.
    for (const auto& [strName, chrKey] :
         {std::pair{"ActionMainMenuFile", u'F'}, std::pair{"ActionMainMenuEdit", u'E'},
          std::pair{"ActionMainMenuOptions", u'O'}, std::pair{"ActionMainMenuHelp", u'H'}})
        Action(strName)->setText(WithAccessKey(Action(strName)->text(), QChar(chrKey)));
    menuBar()->setUpdatesEnabled(true);

    // The time axis carries its unit in brackets: label "Time" gives "Time [s]".
    mobjChart->Scene().SetAxisTitle(TChartAxisId::Left,
                                    QString("%1 [s]").arg(mobjMultiLang->LabelText("Time")));
    mobjChart->Scene().SetAxisTitle(TChartAxisId::Bottom, CurrentAxisTitle(*mobjMultiLang, BaseVoltage()));
    const QString strCaption = mobjMultiLang->LocaleText(mobjDocumentEdit->ReadAsString("Caption"));
    mobjChart->Scene().SetTitle(strCaption.isEmpty() ? QString(" ") : strCaption);
    // The data module may not exist yet; FormClose releases it.
    if (mobjDataModule)
        mobjDataModule->SetLanguage(mobjMultiLang->Language());
    UpdateStatusBar();

    // Category names follow the language; the selection stays.
    const bool blnFilterEnabled = mblnFilterEnabled;
    mblnFilterEnabled = false;
    // The index is kept rather than the text, since the text is the translated name and changes.
    const int intCategory = mobjComboBoxDeviceCategory->currentIndex();
    if (mobjComboBoxDeviceCategory->count() > 0) {
        SetCategoryList(mobjComboBoxDeviceCategory, false);
        mobjComboBoxDeviceCategory->setCurrentIndex(intCategory);
    }
    mblnFilterEnabled = blnFilterEnabled;
    if (auto* objBrowser = findChild<TComponentBrowser*>())
        objBrowser->MultiLangChanged();

    // Qt's display name and the window caption both use the translated title, so UpdateCaption
    // must follow it.
    mstrAppTitle = mobjMultiLang->LabelText("ApplicationTitle");
    QGuiApplication::setApplicationDisplayName(mstrAppTitle);
    UpdateCaption();
    // Last, because it throws when the scale folder or list is missing; by then everything above
    // is already in the new language.
    LoadScaleList();
}

void TFormMain::LoadScaleList()
{
    // Emptied first, so a throw below leaves no scales from the earlier language behind.
    mobjScaleList->SetItems({});
    mobjScaleList->Data()->Clear();
    if (!QFileInfo(mstrScaleFolder).isDir())
        throw TKVLError(mobjMultiLang->MessageText("ErrorScaleFolderNotFound"));
    if (!QFileInfo(mstrScaleListPath).isFile())
        throw TKVLError(mobjMultiLang->MessageText("ErrorScaleListFileNotFound"));
    mobjScaleList->SetItems(TextToLines(ReadTextFile(mstrScaleListPath)));
    // A parse fault is swallowed here, while a missing folder or list file above still throws to
    // the caller.
    try {
        mobjScaleList->Parse();
    } catch (const TKVLError&) {
        // What parsed before the fault stays usable.
    }
}

void TFormMain::UpdateCaption()
{
    // The desktop's convention: the file's name, a mark while it has unsaved changes, the program's
    // name. Ending in the program's name keeps the platform from adding it a second time.
    setWindowTitle(QString("%1[*] \u2014 %2").arg(FileName(), mstrAppTitle));
    // Qt shows the mark in place of [*] only while windowModified is set: "study[*] — Tessarine"
    // reads "study* — Tessarine" when modified.
    setWindowModified(IsDocumentModified());
}

// Entries follow the DeviceSettings dictionary's order as "key: translated name", leaving out
// TOOLS, T when ablnCustom is set, and keys missing from the category list; key "R" with label
// "Relay" gives "R: Relay", which SelectedCategory cuts back to "R".
void TFormMain::SetCategoryList(QComboBox* aobjList, bool ablnCustom) const
{
    const QStringList& arrInCatalogue = mobjCategoryList->Items();
    QStringList arrEntries;
    if (const TKVLDataObjectDictionary* objSettings =
            mobjSystemParameters->Data()->GetDictionary("DeviceSettings")) {
        for (int i = 0; i < objSettings->GetCount(); ++i) {
            const QString& strKey = objSettings->GetKey(i);
            if (strKey == "TOOLS" || (ablnCustom && strKey == "T") || !arrInCatalogue.contains(strKey))
                continue;
            arrEntries << QString("%1: %2").arg(strKey, mobjMultiLang->LabelText("DeviceCategory." + strKey));
        }
    }
    // Signals stay blocked until the method returns, so handlers never see the box empty between
    // clear and refill.
    const QSignalBlocker objBlocker(aobjList);
    aobjList->clear();
    aobjList->addItems(arrEntries);
}

QString TFormMain::SelectedCategory() const
{
    // Text before the first colon; a text without one is returned whole, and an empty box gives an
    // empty string.
    return mobjComboBoxDeviceCategory->currentText().section(':', 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Document name

QString TFormMain::FilePath() const
{
    // No name means a new, unsaved study, so the path is empty too; the folder alone is never
    // returned.
    return mstrFileName.isEmpty() ? QString() : QDir(mstrFileFolder).filePath(mstrFileName);
}

void TFormMain::SetFilePath(const QString& astrPath)
{
    if (astrPath.isEmpty()) {
        mstrFileFolder.clear();
        mstrFileName.clear();
    } else {
        const QFileInfo objFile(astrPath);
        mstrFileFolder = objFile.path();
        mstrFileName = objFile.fileName();
    }
    UpdateCaption();
}

QString TFormMain::FileName() const
{
    // A study without a name shows the translated NewDocumentName label, which the caption and
    // FileNameWithoutExtension use as well.
    return mstrFileName.isEmpty() ? mobjMultiLang->LabelText("NewDocumentName") : mstrFileName;
}

QString TFormMain::FileNameWithoutExtension() const
{
    // Only the last suffix goes: "a.b.c" gives "a.b".
    return QFileInfo(FileName()).completeBaseName();
}

bool TFormMain::IsDocumentModified() const
{
    // Every edit is a step of the history: away from the state last saved (or opened) the study is
    // modified. At that state it still is when its data differ from what was saved, so that an edit
    // made without a step is never lost on the way out.
    if (mobjHistory && mobjHistory->History().IsModified())
        return true;
    // DocumentNew is the reference for a study without a file, DocumentOpen otherwise.
    const TKVLFmxStrList& objReference = IsNewDocument() ? *mobjDocumentNew : *mobjDocumentOpen;
    return !mobjDocumentEdit->Compare(objReference);
}

void TFormMain::EditComponents(const QString& astrStep, const QList<int>& aarrIndexes,
                               const std::function<void()>& aevtEdit)
{
    mobjHistory->EditComponents(astrStep, aarrIndexes, aevtEdit);
}

// ---------------------------------------------------------------------------------------------
// State of the controls

void TFormMain::UpdateUIState()
{
    // Until startup completes, each listed action and the whole body are disabled, whatever
    // handlers exist, and the method ends there.
    const char* const arrStartupLocked[] = {"ActionMainMenuFile_FileNew",
                                            "ActionToolBarFileNew",
                                            "ActionMainMenuFile_FileOpen",
                                            "ActionToolBarFileOpen",
                                            "ActionMainMenuFile_FileSave",
                                            "ActionToolBarFileSave",
                                            "ActionMainMenuFile_FileSaveAs",
                                            "ActionMainMenuFile_FileClose",
                                            "ActionMainMenuEdit_Undo",
                                            "ActionMainMenuEdit_Redo",
                                            "ActionMainMenuFile_Export",
                                            "ActionToolBarExport",
                                            "ActionMainMenuFile_ExportChartPng",
                                            "ActionMainMenuFile_ExportChartSvg",
                                            "ActionMainMenuFile_ExportStudyCsv",
                                            "ActionMainMenuFile_PrintPreview",
                                            "ActionToolBarPrint",
                                            "ActionMainMenuFile_Print",
                                            "ActionMainMenuFile_DiagramProperties",
                                            "ActionToolBarDiagramProperties",
                                            "ActionDiagramProperties",
                                            "ActionMainMenuFile_Exit",
                                            "ActionToolBarExit",
                                            "ActionMainMenuOptions_Preferences",
                                            "ActionToolBarPreferences",
                                            "ActionMainMenuHelp_ShowHelp",
                                            "ActionMainMenuHelp_ShowAbout",
                                            "ActionDiagramRemove",
                                            "ActionDiagramItemProperties",
                                            "ActionDiagramItemUp",
                                            "ActionDiagramItemDown",
                                            "ActionDiagramItemShowPoints",
                                            "ActionDiagramItemRemove",
                                            "ActionDiagramItemSelect",
                                            "ActionDiagramItemDuplicate",
                                            "ActionComponentsAppend",
                                            "ActionAppendTransformer",
                                            "ActionAppendCustomCurve",
                                            "ActionComponentsCustomCurve",
                                            "ActionAppendVertLine",
                                            "ActionAppendHorzLine",
                                            "ActionAppendLine",
                                            "ActionAppendText",
                                            "ActionAppendCrossMark",
                                            "ActionAppendCircleMark"};
    UpdateDiagramSelectPicture();
    if (!mblnStartupCompleted) {
        for (const char* strName : arrStartupLocked)
            Action(strName)->setEnabled(false);
        mobjPanelBody->setEnabled(false);
        return;
    }
    // An action is offered only when its handler exists and its condition holds.
    auto Enable = [this](const char* astrName, bool ablnCondition) {
        QAction* objAction = Action(astrName);
        // An action missing from mobjHandlers stays disabled even when its condition holds.
        objAction->setEnabled(ablnCondition && mobjHandlers.contains(objAction));
    };
    for (const char* strName : {"ActionMainMenuFile_FileNew",
                                "ActionToolBarFileNew",
                                "ActionMainMenuFile_FileOpen",
                                "ActionToolBarFileOpen",
                                "ActionMainMenuFile_FileSaveAs",
                                "ActionMainMenuFile_DiagramProperties",
                                "ActionToolBarDiagramProperties",
                                "ActionDiagramProperties",
                                "ActionMainMenuFile_Exit",
                                "ActionToolBarExit",
                                "ActionMainMenuOptions_Preferences",
                                "ActionToolBarPreferences",
                                "ActionMainMenuHelp_ShowHelp",
                                "ActionMainMenuHelp_ShowAbout",
                                "ActionAppendTransformer",
                                "ActionAppendCustomCurve",
                                "ActionComponentsCustomCurve",
                                "ActionAppendVertLine",
                                "ActionAppendHorzLine",
                                "ActionAppendLine",
                                "ActionAppendText",
                                "ActionAppendCrossMark",
                                "ActionAppendCircleMark"})
        Enable(strName, true);
    const auto* objDiagram = findChild<QListWidget*>("ListBoxDiagram");
    // Without the diagram list the count is 0, which disables everything that needs an item.
    const int intCount = objDiagram ? objDiagram->count() : 0;
    // The selection, not the list's current row: the commands act on the selection, and the list may
    // keep a current row that is not selected.
    const int intSelected = SelectedIndex();
    const bool blnHasFile = !IsNewDocument();
    const bool blnModified = IsDocumentModified();
    Enable("ActionMainMenuFile_FileClose", blnHasFile);
    for (const char* strName :
         {"ActionMainMenuFile_Export", "ActionToolBarExport", "ActionMainMenuFile_ExportChartPng",
          "ActionMainMenuFile_ExportChartSvg", "ActionMainMenuFile_ExportStudyCsv", "ActionMainMenuFile_PrintPreview",
          "ActionToolBarPrint", "ActionMainMenuFile_Print"})
        Enable(strName, intCount > 0);
    // Save on a study that has never been saved asks for a name, as Save As does.
    Enable("ActionMainMenuFile_FileSave", blnModified || !blnHasFile);
    Enable("ActionToolBarFileSave", blnModified || !blnHasFile);
    // The title's modified mark is refreshed here as well as in UpdateCaption.
    setWindowModified(blnModified);
    if (mobjHistory) {
        Enable("ActionMainMenuEdit_Undo", mobjHistory->Stack().canUndo());
        Enable("ActionMainMenuEdit_Redo", mobjHistory->Stack().canRedo());
    }

    const bool blnSelected = intSelected >= 0;
    Enable("ActionDiagramItemProperties", blnSelected);
    Enable("ActionDiagramItemDuplicate", blnSelected);
    Enable("ActionDiagramItemShowPoints", blnSelected);
    Enable("ActionDiagramItemRemove", blnSelected);
    // With 5 items, row 0 allows only Down, row 4 only Up, and rows 1 to 3 both.
    Enable("ActionDiagramItemUp", blnSelected && intSelected > 0);
    Enable("ActionDiagramItemDown", blnSelected && intSelected < intCount - 1);
    Enable("ActionDiagramItemSelect", intCount > 0);
    int intChecked = 0;
    for (int i = 0; i < intCount; ++i)
        if (objDiagram->item(i)->checkState() == Qt::Checked)
            ++intChecked;
    Enable("ActionDiagramRemove", intCount > 0 && (intChecked > 0 || blnSelected));
    const auto* objComponents = findChild<QListWidget*>("ListBoxComponents");
    Enable("ActionComponentsAppend", objComponents && objComponents->currentRow() >= 0);
    for (const char* strName : {"ActionToolBarShowDiagramPanel", "ActionToolBarShowComponentsPanel",
                                "ActionDiagramHide", "ActionComponentsHide", "ActionChartVisibleLegend",
                                "ActionChartLegendBox"})
        Enable(strName, true);
    Enable("ActionChartFitToStudy", intCount > 0);
    // The index is checked against the document's component count, so a list longer than the
    // document never reads past its end.
    const TKVLDataObjectArray* objDocumentComponents = DocumentComponents();
    const TKVLDataObjectDictionary* objSelectedProperties =
        objDocumentComponents && blnSelected && intSelected < objDocumentComponents->GetCount()
            ? objDocumentComponents->GetValue(intSelected)->AsDictionary()
            : nullptr;
    if (objSelectedProperties)
        objSelectedProperties = objSelectedProperties->GetDictionary("Properties");
    Enable("ActionChartResetLabelPosition",
           objSelectedProperties && objSelectedProperties->Exists(QString::fromLatin1(cstrLabelPositionKey)));
    Enable("ActionComponentsClearFilter", true);
    mobjPanelBody->setEnabled(true);
}

void TFormMain::UpdateStatusBar()
{
    if (!mobjMultiLang)
        return;
    // A voltage below 1 shows as "*****"; 6600 shows " Voltage: 6600V", with the label translated.
    qint64 intVoltage = 0;
    // A value that cannot be read as an integer counts as 0 instead of stopping the update.
    try {
        intVoltage = mobjDocumentEdit->ReadAsInteger("Voltage", 0);
    } catch (const TKVLError&) {
        intVoltage = 0;
    }
    mobjLabelVoltage->setText(QString(" %1: %2V")
                                  .arg(mobjMultiLang->LabelText("Voltage"),
                                       intVoltage < 1 ? QString("*****") : QString::number(intVoltage)));
    // The amperes on the current axis are at the base voltage; its title says which.
    mobjChart->Scene().SetAxisTitle(TChartAxisId::Bottom, CurrentAxisTitle(*mobjMultiLang, int(intVoltage)));
    // The checked-item counts are shown only once startup has completed.
    if (!mblnStartupCompleted)
        return;
    const auto* objDiagram = findChild<QListWidget*>("ListBoxDiagram");
    const int intCount = objDiagram ? objDiagram->count() : 0;
    auto* objNo = findChild<QLabel*>("LabelNo");
    auto* objPer = findChild<QLabel*>("LabelPer");
    auto* objCount = findChild<QLabel*>("LabelCount");
    // With no items all three labels are blanked instead of reading 0 / 0; 3 checked of 7 reads
    // "3", "/", "7".
    if (intCount == 0) {
        objNo->clear();
        objPer->clear();
        objCount->clear();
        return;
    }
    int intChecked = 0;
    for (int i = 0; i < intCount; ++i)
        if (objDiagram->item(i)->checkState() == Qt::Checked)
            ++intChecked;
    objNo->setText(QString::number(intChecked));
    objPer->setText("/");
    objCount->setText(QString::number(intCount));
}

// ---------------------------------------------------------------------------------------------
// Panes, help, about, exit

void TFormMain::SetDiagramPaneVisible(bool ablnVisible)
{
    mobjPanelLeftPain->setVisible(ablnVisible);
    mobjPanelLeftPainMinimum->setVisible(!ablnVisible);
    Action("ActionToolBarShowDiagramPanel")->setChecked(ablnVisible);
}

// Same pattern as the diagram pane.
void TFormMain::SetComponentsPaneVisible(bool ablnVisible)
{
    mobjPanelRightPain->setVisible(ablnVisible);
    mobjPanelRightPainMinimum->setVisible(!ablnVisible);
    Action("ActionToolBarShowComponentsPanel")->setChecked(ablnVisible);
}

void TFormMain::ShowHelp()
{
    // Opens the help file with the desktop's handler; when the file is absent or does not open,
    // the error names the file, or the language folder when there is no help file name.
    if (QFileInfo(mstrHelpPath).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(mstrHelpPath)))
        return;
    // Without a browser to start (or without the file) the user learns where the help is.
    const QString strFile = mstrHelpPath.isEmpty()
                                ? QDir(mobjFolders.mstrLangFolder).filePath(mobjMultiLang->Language())
                                : QDir::toNativeSeparators(mstrHelpPath);
    TFormMessageDialog::MessageDlg(MessageFormatOrPlain(*mobjMultiLang, "ErrorHelpNotOpened", {strFile}), mtError,
                                   mbsOK, 0);
}

void TFormMain::ShowAbout()
{
    // Everything the about box shows is copied in; the dialog runs modally.
    TAboutInfo objInfo;
    objInfo.mstrAppTitle = mstrAppTitle;
    objInfo.mstrAppVersion = mstrAppVersion;
    objInfo.mstrDBVersion = mstrDBVersion;
    objInfo.mstrDBRevision = mstrDBRevision;
    objInfo.mstrDBCaption = mstrDBCaption;
    objInfo.mstrBootModeName = BootModeName(mobjFolders.menmProgramBootMode);
    objInfo.mstrExePath = mobjFolders.mstrExePath;
    objInfo.mstrSysConfPath = mobjFolders.mstrSysConfPath;
    objInfo.mstrLangFolder = mobjFolders.mstrLangFolder;
    objInfo.mstrDataFolder = mobjFolders.mstrDataFolder;
    objInfo.mstrConfFolder = mobjFolders.mstrConfFolder;
    objInfo.mstrDBPath = mobjFolders.mstrDBPath;
    objInfo.mstrAppCopyright = cstrAppCopyright;
    objInfo.mstrAppCopyrightKVL = cstrAppCopyrightKVL;
    TFormAbout objAbout(this, objInfo, mobjMultiLang);
    objAbout.SetTitle(mobjMultiLang->LabelText("ApplicationTitle"));
    // The dialog is the connection's context, so the connection ends with it when this method
    // returns.
    connect(&objAbout, &TFormAbout::DiagnosticsRequested, &objAbout, [](const QString& astrText) {
        TFormMessageDialog::MessageDlg(astrText, mtInformation, mbsOK, 0);
    });
    objAbout.exec();
}

void TFormMain::Exit()
{
    // Marks a close asked for inside the program, so FormCloseQuery asks for confirmation even
    // with nothing unsaved; a close from the window manager is not confirmed.
    mblnUIClose = true;
    close();
}

bool TFormMain::FormCloseQuery()
{
    // Yes saves and closes only if nothing is left unsaved, so a cancelled or failed save, or no
    // save handler, keeps the window; No closes unsaved; Cancel keeps it.
    bool blnClose = true;
    if (IsDocumentModified()) {
        const int intResult =
            TFormMessageDialog::MessageDlg(MessageFormatOrPlain(*mobjMultiLang, "ConfirmSaveAndExit", {FileName()}),
                                           mtConfirmation, mbsYesNoCancel, 0);
        if (intResult == mrYes) {
            if (mevtSaveDocument)
                mevtSaveDocument();
            blnClose = !IsDocumentModified();
        } else {
            blnClose = intResult == mrNo;
        }
    } else if (mblnUIClose) {
        blnClose = TFormMessageDialog::MessageDlg(mobjMultiLang->MessageText("ConfirmExit"), mtConfirmation,
                                                  mbsOKCancel, 0) == mrOk;
    }
    // Cleared whatever the answer, so a later close from the window manager is not confirmed.
    mblnUIClose = false;
    return blnClose;
}

void TFormMain::StoreUserOptions()
{
    // With no category selected, the DefaultCategory stored earlier stays; FormClose catches a
    // TKVLError raised here.
    if (mobjComboBoxDeviceCategory->currentIndex() >= 0)
        mobjUserOptions->WriteAsString("DefaultCategory", SelectedCategory());
    WriteTextFile(mobjFolders.mstrConfPath, mobjUserOptions->ToString());
}

void TFormMain::FormClose()
{
    // A clean end: whatever was not saved was given up on purpose.
    mobjRecovery->Discard();
    if (mdblConfFormatNo > 0) {
        try {
            StoreUserOptions();
        } catch (const TKVLError& objError) {
            // The program is ending; the user options stay as they were on disk.
            qWarning("%s", qUtf8Printable(objError.Message()));
        }
    }
    // The data module is released last, after the options are stored.
    mobjDataModule.reset();
}

void TFormMain::closeEvent(QCloseEvent* aobjEvent)
{
    // A window that never finished starting has nothing to ask or store.
    if (!mblnStartupCompleted) {
        aobjEvent->accept();
        return;
    }
    // A refusal leaves the window open with nothing stored; only an accepted close discards
    // recovery data, stores the options and closes the splash.
    if (!FormCloseQuery()) {
        aobjEvent->ignore();
        return;
    }
    FormClose();
    CloseSplash();
    aobjEvent->accept();
}

void TFormMain::resizeEvent(QResizeEvent* aobjEvent)
{
    QMainWindow::resizeEvent(aobjEvent);
    // The mask follows the window on every resize.
    mobjPanelFormMask->setGeometry(rect());
    FormResize();
}

void TFormMain::FormResize()
{
    // The minimum size keeps window managers from dragging the window smaller; this catches the
    // ones that ignore it.
    if (windowState() != Qt::WindowNoState)
        return;
    if (width() < cintMinClientWidth || height() < cintMinClientHeight)
        resize(qMax(width(), cintMinClientWidth), qMax(height(), cintMinClientHeight));
}
