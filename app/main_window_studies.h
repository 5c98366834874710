#pragma once

// The main window's studies: the catalogue browser in the right pane and the document actions (New,
// Open, Save, Save As, Close, Diagram Properties, Append). It binds the window's actions to the
// browser and the document flows, and answers the flows' questions with the window's dialogs.

#include "diagram/document.h"

#include <QObject>

#include <memory>

class TComponentBrowser;
class TFormMain;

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

private:
    void BindActions();

    TFormMain& mobjForm;
    TDiagramDocument mobjDocument;
    TComponentBrowser* mobjBrowser = nullptr;
};
