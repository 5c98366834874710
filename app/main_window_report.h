#pragma once

// The main window's report: Print Preview and Print. Each command clears the diagram selection (so
// nothing prints highlighted), reads the remembered print choices and scale, builds the report from
// the open study and shows it in the preview window or sends it to the printer.

#include <QObject>
#include <QStringList>

#include <memory>

class TFormMain;
class TKVLDataObject;
class TReportJob;

class TFormMainReport : public QObject
{
    Q_OBJECT
public:
    // A child of the window; binds the window's print actions.
    explicit TFormMainReport(TFormMain& aobjForm);
    ~TFormMainReport() override;

    void PrintPreview();
    void Print();

    // The report run of the open study with the window's choices read (tests look at it too).
    std::unique_ptr<TReportJob> CreateJob();
    // The items the last job left out, as their settings cannot be read ("<number>. <title>: <reason>").
    const QStringList& LeftOut() const { return marrLeftOut; }

private:
    TFormMain& mobjForm;
    // The study as the job prints it: a copy with the unreadable items hidden; it lives as long as the
    // job (the preview prepares again after every option change).
    std::unique_ptr<TKVLDataObject> mobjDocument;
    QStringList marrLeftOut;
};
