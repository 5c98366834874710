#pragma once

// The main window's studies: the catalogue browser in the right pane and the document actions (New,
// Open, Save, Save As, Close, Diagram Properties, Append). It binds the window's actions to the
// browser and the document flows, and answers the flows' questions with the window's dialogs.

#include "diagram/document.h"

#include <QObject>

#include <memory>

class TComponentBrowser;
class TFormMain;
class TRecentStudies;
class TRecentStudiesMenu;

class TFormMainStudies : public QObject, public ITSNDocumentWindow
{
    Q_OBJECT
public:
    // A child of the window; binds the window's file, properties and browser actions.
    explicit TFormMainStudies(TFormMain& aobjForm);
    ~TFormMainStudies() override;

    TComponentBrowser& Browser() const { return *mobjBrowser; }
    TDiagramDocument& Document() { return mobjDocument; }

    // ActionComponentsAppend: lets the selected model's class build and offer a new component.
    void Append();
    // File › Open Recent: the studies opened or saved last, and opening one of them.
    TRecentStudies& RecentStudies() const { return *mobjRecent; }
    TRecentStudiesMenu& RecentStudiesMenu() const { return *mobjRecentMenu; }
    void OpenRecent(const QString& astrPath);

    // ITSNDocumentWindow
    TKVLDataObject& DocumentNew() override;
    TKVLDataObject& DocumentOpen() override;
    TKVLDataObject& DocumentEdit() override;
    const TKVLFmxLang& MultiLang() const override;
    ITSNComponentHost& ComponentHost() override;
    QString FilePath() const override;
    void SetFilePath(const QString& astrPath) override;
    QString FileName() const override;
    QString DocumentsFolder() const override;
    void ClearDiagramPane() override;
    void ClearChart() override;
    int DiagramItemCount() const override;
    void UpdateUIState() override;
    void ShowError(const QString& astrMessage) override;
    TSaveAnswer AskSave(const QString& astrMessage) override;
    QString AskOpenFileName(const TDocumentFileDialogSetup& aobjSetup) override;
    QString AskSaveFileName(const TDocumentFileDialogSetup& aobjSetup) override;
    void ShowUpdateList(const std::vector<TTSNUpdateListRow>& aarrRows) override;
    bool EditDiagramProperties(TDiagramProperties& aobjProperties) override;
    // Fits the chart to the study just opened, unless the user keeps one range for every study.
    void StudyLoaded() override;

private:
    void BindActions();
    void CreateRecentStudiesMenu();

    TFormMain& mobjForm;
    TDiagramDocument mobjDocument;
    TComponentBrowser* mobjBrowser = nullptr;
    std::unique_ptr<TRecentStudies> mobjRecent;
    TRecentStudiesMenu* mobjRecentMenu = nullptr;
};
