#pragma once

// The report's preview window and its option dialog. The window shows the prepared report with page
// navigation and zoom, prints it, saves it as PDF and lets the user change the pages, the print scale
// and the print colours; the report is prepared afresh after every option change.

#include "output/scale.h"
#include "output/scale_options.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TKVLFmxLang;
class TReportJob;

class TFormPreviewOptionDialog : public QDialog
{
    Q_OBJECT
public:
    TFormPreviewOptionDialog(QWidget* aobjParent, const TKVLFmxLang& aobjLang);

    // Shows the page flags, lists the print scales and selects the remembered one (else the last
    // default, else the first); without any scale the CAD box is unticked and disabled. The colour
    // boxes are ticked for black printing.
    void Setup(const TPreviewOptions& aobjOptions, const QList<TScaleListEntry>& aarrScales);
    // The choices as the dialog shows them; the scale key is empty when none is selected.
    TPreviewOptions Result() const;

    QCheckBox* ChartBox() const { return mobjChart; }
    QCheckBox* DiagramBox() const { return mobjDiagram; }
    QCheckBox* CADBox() const { return mobjCAD; }
    QTableWidget* ScaleGrid() const { return mobjGrid; }
    QPushButton* OkButton() const { return mobjOk; }
    QCheckBox* ScaleColorBox() const { return mobjScaleColor; }
    QCheckBox* CurveColorBox() const { return mobjCurveColor; }

private:
    void UpdateState();

    QCheckBox* mobjChart = nullptr;
    QCheckBox* mobjDiagram = nullptr;
    QCheckBox* mobjCAD = nullptr;
    QTableWidget* mobjGrid = nullptr;
    QCheckBox* mobjScaleColor = nullptr;
    QCheckBox* mobjCurveColor = nullptr;
    QPushButton* mobjOk = nullptr;
    QList<TScaleListEntry> marrScales;
};

class TFormPreview : public QDialog
{
    Q_OBJECT
public:
    // The job must have read its options; the window prepares and shows the report.
    TFormPreview(QWidget* aobjParent, TReportJob& aobjJob, const TKVLFmxLang& aobjLang);
    ~TFormPreview() override;

    // Prepares the report and shows it in the preview, keeping the zoom selection.
    void ShowReport();

    int PageCount() const { return mintPageCount; }
    // 1-based page on view.
    int CurrentPage() const;
    void GoToPage(int aintPage);
    void SetZoomIndex(int aintIndex);
    int PageWidthIndex() const { return mintPageWidthIndex; }
    int WholePageIndex() const { return mintWholePageIndex; }
    double ZoomFactor() const;

    void ButtonPrintClick();
    void ButtonSaveAsClick();
    void ButtonOptionsClick();

    // Tests play the user here: the save dialog's answer, the option dialog's run and the print dialog.
    std::function<QString(const QString& astrInitialPath, const QString& astrFilter)> mevtAskSaveName;
    std::function<int(TFormPreviewOptionDialog&)> mevtExecOptions;
    std::function<bool(QPrinter&)> mevtExecPrintDialog;
    // After a PDF is written: tells the user where and asks whether to open it (true: open). The main
    // window puts its message dialog here; without one a standard question box asks.
    std::function<bool(const QString& astrPath)> mevtConfirmOpenSaved;
    // Opens a written file with the program the system associates with it.
    std::function<void(const QString& astrPath)> mevtOpenFile;

protected:
    void keyPressEvent(QKeyEvent* aobjEvent) override;
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

private:
    void BuildControls();
    void PageChanged();
    void ApplyZoom();

    TReportJob& mobjJob;
    const TKVLFmxLang& mobjLang;
    QPrinter* mobjPrinter = nullptr;
    QPrintPreviewWidget* mobjPreview = nullptr;
    QComboBox* mobjZoom = nullptr;
    QSpinBox* mobjPageNo = nullptr;
    QLabel* mobjPageCount = nullptr;
    QPushButton* mobjFirst = nullptr;
    QPushButton* mobjPrior = nullptr;
    QPushButton* mobjNext = nullptr;
    QPushButton* mobjLast = nullptr;
    QPushButton* mobjPrint = nullptr;
    int mintPageCount = 0;
    int mintPageWidthIndex = -1;
    int mintWholePageIndex = -1;
};

// Prints the prepared report through the print dialog (aevtExec replaces the dialog in tests): all
// pages, a range, or the page on view (aintCurrentPage, 1-based; 0 when there is none). Returns
// whether it printed.
bool PrintReport(QWidget* aobjParent, TReportJob& aobjJob, int aintCurrentPage,
                 const std::function<bool(QPrinter&)>& aevtExec = {});
