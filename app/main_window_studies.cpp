/*
 * Connects the main window to the study document. The constructor builds the component browser in
 * the right pane and gives it callbacks that read the window's database and filter state and
 * trigger its Append action. It then binds the file and browser actions to TDiagramDocument and
 * adds the Open Recent submenu. The document flows call back through the ITSNDocumentWindow
 * overrides, which mostly forward to TFormMain or open a modal dialog. SetFilePath is where a
 * named study enters the recent list, so both opening and saving under a name refresh it.
 */
#include "app/main_window_studies.h"

#include "app/main_window.h"
#include "app/main_window_coordination.h"
#include "app/main_window_history.h"
#include "app/message_dialog.h"
#include "app/recent_studies.h"
#include "curves/component_class.h"
#include "curves/component_host.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "diagram/document_dialogs.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "library/browser.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>

// mobjDocument gets this object as its window interface. The browser must exist before
// BindActions, because the ClearFilter binding dereferences mobjBrowser when it fires.
TFormMainStudies::TFormMainStudies(TFormMain& aobjForm)
    : QObject(&aobjForm), mobjForm(aobjForm), mobjDocument(*this)
{
    setObjectName("FormMainStudies");
    TComponentBrowserContext objContext;
    objContext.mevtDatabase = [this]() -> const TApplicationDataModule* {
        return mobjForm.DataModule();
    };
    objContext.mevtFilterEnabled = [this] {
        return mobjForm.FilterEnabled();
    };
    objContext.mevtUpdateUIState = [this] {
        UpdateUIState();
    };
    objContext.mevtAppend = [this] {
        // Goes through the action instead of calling Append directly, so a browser append request
        // does nothing while the action is disabled.
        if (QAction* objAppend = mobjForm.Action("ActionComponentsAppend");
            objAppend && objAppend->isEnabled())
            objAppend->trigger();
    };
    QWidget* objPane = mobjForm.findChild<QWidget*>("PanelRightPain");
    // The browser needs a parent widget; without the named pane, construction fails with TKVLError
    // instead of building a parentless browser.
    if (objPane == nullptr)
        throw TKVLError(QStringLiteral("The main window has no component browser pane."));
    mobjBrowser = new TComponentBrowser(objPane, mobjForm.MultiLang(), std::move(objContext));
    // Gives the document the window's undo history before any file action can run.
    mobjDocument.SetHistory(&mobjForm.History().History());
    BindActions();
    // mobjRecent is null until this call, and SetFilePath skips the recent list while it is null.
    CreateRecentStudiesMenu();
}

void TFormMainStudies::CreateRecentStudiesMenu()
{
    mobjRecent = std::make_unique<TRecentStudies>(mobjForm.UserOptions());
    auto* objFileMenu = mobjForm.findChild<QMenu*>("MenuItemFile");
    // Without a File menu the submenu is parented to the window and never inserted into any menu.
    auto* objMenu = new QMenu("Open Recent", objFileMenu ? static_cast<QWidget*>(objFileMenu) : &mobjForm);
    objMenu->setObjectName("MenuItemFile_OpenRecent");
    // Translated by the action's name, as the other menu titles are.
    objMenu->menuAction()->setObjectName("ActionMainMenuFile_OpenRecent");
    if (objFileMenu) {
        // Right after Open.
        const QList<QAction*> arrActions = objFileMenu->actions();
        const qsizetype intOpen = arrActions.indexOf(mobjForm.Action("ActionToolBarFileOpen"));
        QAction* objBefore =
            intOpen >= 0 && intOpen + 1 < arrActions.size() ? arrActions.at(intOpen + 1) : nullptr;
        objFileMenu->insertMenu(objBefore, objMenu);
    }
    // Picking an entry routes through OpenRecent, and the menu's texts are looked up through the
    // window's language table.
    mobjRecentMenu = new TRecentStudiesMenu(
        objMenu, *mobjRecent, [this](const QString& astrPath) { OpenRecent(astrPath); },
        [this](const QString& astrKey) { return MultiLang().LabelText(astrKey); });
}

void TFormMainStudies::OpenRecent(const QString& astrPath)
{
    // A study moved or deleted since: say so and forget it, and leave the open study as it is.
    if (!QFileInfo(astrPath).isFile()) {
        ShowError(MultiLang().MessageText("ErrorDataFileNotFound") + QStringLiteral("\r\n") +
                  QDir::toNativeSeparators(astrPath));
        mobjRecent->Remove(astrPath);
        return;
    }
    // A Cancel at the save prompt leaves the open study and the recent list unchanged.
    if (!mobjDocument.ConfirmSaveIfModified())
        return;
    mobjDocument.OpenDocument(astrPath);
    UpdateUIState();
}

TFormMainStudies::~TFormMainStudies() = default;

void TFormMainStudies::BindActions()
{
    mobjForm.BindAction("ActionMainMenuFile_FileNew", [this] { mobjDocument.FileNew(); });
    mobjForm.BindAction("ActionMainMenuFile_FileOpen", [this] { mobjDocument.FileOpen(); });
    mobjForm.BindAction("ActionMainMenuFile_FileSave", [this] { mobjDocument.FileSave(); });
    mobjForm.BindAction("ActionMainMenuFile_FileSaveAs", [this] { mobjDocument.FileSaveAs(); });
    mobjForm.BindAction("ActionToolBarFileSave", [this] { mobjDocument.ToolBarSave(); });
    mobjForm.BindAction("ActionMainMenuFile_FileClose", [this] { mobjDocument.FileClose(); });
    mobjForm.BindAction("ActionMainMenuFile_DiagramProperties", [this] { mobjDocument.DiagramProperties(); });
    mobjForm.BindAction("ActionComponentsAppend", [this] { Append(); });
    mobjForm.BindAction("ActionComponentsClearFilter", [this] { mobjBrowser->ClearFilter(); });
    // The window's own save request takes the same path as the toolbar Save button.
    mobjForm.mevtSaveDocument = [this] {
        mobjDocument.ToolBarSave();
    };
    // This path opens directly, without the modified-document prompt that OpenRecent asks first.
    mobjForm.mevtOpenDocument = [this](const QString& astrPath) {
        mobjDocument.OpenDocument(astrPath);
        UpdateUIState();
    };
}

void TFormMainStudies::Append()
{
    const qint64 intID = mobjBrowser->SelectedComponentID();
    // Does nothing unless the browser has both a category and a non-negative component ID
    // selected.
    if (mobjBrowser->SelectedCategory().isEmpty() || intID < 0)
        return;
    ITSNComponentHost& objHost = ComponentHost();
    // The factory lookup and Append run inside the history record, so the append becomes one
    // undoable step. An unknown ID raises TKVLError with the ID in the message.
    mobjForm.History().RecordAppend([&] {
        TTSNComponentClassPtr objClass = TTSNComponentFactory::GetInstanceOfID(objHost, intID);
        if (!objClass)
            throw TKVLError(MultiLang().MessageFormat("ErrorUndefinedComponent", {QString::number(intID)}));
        objClass->Append();
    });
    // Selects the last row. For example, with 4 items afterwards, index 3 is selected.
    if (const int intCount = DiagramItemCount(); intCount > 0)
        objHost.SelectDiagramItem(intCount - 1);
    mobjForm.DiagramPane().List().setFocus();
    UpdateUIState();
}

// ---------------------------------------------------------------------------------------------------
// ITSNDocumentWindow

TKVLDataObject& TFormMainStudies::DocumentNew()
{
    return mobjForm.DocumentNew();
}

TKVLDataObject& TFormMainStudies::DocumentOpen()
{
    return mobjForm.DocumentOpen();
}

TKVLDataObject& TFormMainStudies::DocumentEdit()
{
    return mobjForm.DocumentEdit();
}

const TKVLFmxLang& TFormMainStudies::MultiLang() const
{
    return mobjForm.MultiLang();
}

ITSNComponentHost& TFormMainStudies::ComponentHost()
{
    return mobjForm;
}

QString TFormMainStudies::FilePath() const
{
    return mobjForm.FilePath();
}

void TFormMainStudies::SetFilePath(const QString& astrPath)
{
    mobjForm.SetFilePath(astrPath);
    // Every study opened or saved under a name becomes the most recent one.
    if (!astrPath.isEmpty() && mobjRecent)
        mobjRecent->Add(astrPath);
}

QString TFormMainStudies::FileName() const
{
    return mobjForm.FileName();
}

QString TFormMainStudies::DocumentsFolder() const
{
    // An empty folder name falls back to the user's Documents location.
    const QString strFolder = mobjForm.DocumentFolderName();
    return strFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : strFolder;
}

void TFormMainStudies::ClearDiagramPane()
{
    mobjForm.DiagramPane().Clear();
    // Each of the three status labels is cleared only if the window has it.
    for (const char* strName : {"LabelNo", "LabelPer", "LabelCount"})
        if (auto* objLabel = mobjForm.findChild<QLabel*>(strName))
            objLabel->clear();
}

void TFormMainStudies::StudyLoaded()
{
    // With the fixed-range option set, neither the coordination refresh nor the fit runs, so the
    // chart keeps its current range.
    if (mobjForm.UserOptions().Data()->ReadAsBoolean(QString::fromLatin1(cstrFixedRangeOption), false))
        return;
    // The fault-current marks count for the fit: the check runs on the curves just drawn.
    if (auto* objCoordination =
            mobjForm.findChild<TFormMainCoordination*>(QString(), Qt::FindDirectChildrenOnly))
        objCoordination->Refresh();
    mobjForm.ChartView().FitToStudy(false);
}

void TFormMainStudies::ClearChart()
{
    mobjForm.ChartView().ClearChart();
}

int TFormMainStudies::DiagramItemCount() const
{
    return mobjForm.DiagramPane().List().count();
}

void TFormMainStudies::UpdateUIState()
{
    mobjForm.UpdateUIState();
    mobjForm.UpdateStatusBar();
}

void TFormMainStudies::ShowError(const QString& astrMessage)
{
    TFormMessageDialog::MessageDlg(astrMessage, mtError, mbsOK, 0);
}

TSaveAnswer TFormMainStudies::AskSave(const QString& astrMessage)
{
    // Any result other than Yes or No, including closing the dialog, counts as Cancel.
    switch (TFormMessageDialog::MessageDlg(astrMessage, mtConfirmation, mbsYesNoCancel, 0)) {
    case mrYes:
        return TSaveAnswer::Yes;
    case mrNo:
        return TSaveAnswer::No;
    default:
        return TSaveAnswer::Cancel;
    }
}

QString TFormMainStudies::AskOpenFileName(const TDocumentFileDialogSetup& aobjSetup)
{
    return ShowDocumentFileDialog(&mobjForm, true, aobjSetup);
}

QString TFormMainStudies::AskSaveFileName(const TDocumentFileDialogSetup& aobjSetup)
{
    return ShowDocumentFileDialog(&mobjForm, false, aobjSetup);
}

void TFormMainStudies::ShowUpdateList(const std::vector<TTSNUpdateListRow>& aarrRows)
{
    TFormUpdateComponentList objDialog(&mobjForm, &MultiLang());
    objDialog.SetRows(aarrRows);
    objDialog.exec();
}

bool TFormMainStudies::EditDiagramProperties(TDiagramProperties& aobjProperties)
{
    TFormDiagramProperty objDialog(&mobjForm, &MultiLang());
    objDialog.SetProperties(aobjProperties);
    // On Cancel the caller's properties are left untouched and false is returned.
    if (objDialog.exec() != QDialog::Accepted)
        return false;
    aobjProperties = objDialog.Properties();
    return true;
}
