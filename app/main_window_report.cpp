#include "app/main_window_report.h"

#include "app/main_window.h"
#include "chart/chart.h"
#include "foundation/text_file.h"
#include "output/report_job.h"
#include "output/report_preview.h"


TFormMainReport::TFormMainReport(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName("FormMainReport");
    mobjForm.BindAction("ActionMainMenuFile_PrintPreview", [this] { PrintPreview(); });
    mobjForm.BindAction("ActionToolBarPrint", [this] { PrintPreview(); });
    mobjForm.BindAction("ActionMainMenuFile_Print", [this] { Print(); });
}

TFormMainReport::~TFormMainReport() = default;

std::unique_ptr<TReportJob> TFormMainReport::CreateJob()
{
    // A selected item would print with its thick lines.
    mobjForm.SelectDiagramItem(-1);
    mobjForm.UpdateActiveSeries();

    TReportSource objSource;
    objSource.mobjHost = &mobjForm;
    objSource.mobjDocument = &mobjForm.DocumentEdit();
    objSource.mobjChart = &mobjForm.Chart().Scene();
    objSource.mobjLang = &mobjForm.MultiLang();
    objSource.mobjScaleList = mobjForm.ScaleList().Data();
    objSource.mstrScaleFolder = mobjForm.ScaleFolder();
    objSource.mobjUserOptions = &mobjForm.UserOptions();
    objSource.mevtSaveUserOptions = [this] {
        WriteTextFile(mobjForm.ConfPath(), mobjForm.UserOptions().ToString());
    };
    objSource.mstrDocumentPath = mobjForm.FilePath();
    auto objJob = std::make_unique<TReportJob>(std::move(objSource));
    objJob->ReadOptions();
    return objJob;
}

void TFormMainReport::PrintPreview()
{
    std::unique_ptr<TReportJob> objJob = CreateJob();
    TFormPreview objPreview(&mobjForm, *objJob, mobjForm.MultiLang());
    objPreview.ShowReport();
    objPreview.setWindowState(objPreview.windowState() | Qt::WindowMaximized);
    objPreview.exec();
}

void TFormMainReport::Print()
{
    std::unique_ptr<TReportJob> objJob = CreateJob();
    objJob->Prepare();
    PrintReport(&mobjForm, *objJob, 0);
}
