#pragma once

// The main window's report: Print Preview and Print. Each command clears the diagram selection (so
// nothing prints highlighted), reads the remembered print choices and scale, builds the report from
// the open study and shows it in the preview window or sends it to the printer.

#include <QObject>

#include <memory>

class TFormMain;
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

private:
    TFormMain& mobjForm;
};
