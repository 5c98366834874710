/*
 * Runs the window's Print Preview and Print commands. Both go through CreateJob. CreateJob clears
 * the selection, parses a copy of the open study, hides the components the report cannot read and
 * fills a TReportSource for a TReportJob. The job reads the remembered options before it is
 * returned. Each command then names the left-out items once, and either shows the job in a
 * maximised modal preview or prepares it and sends it to the printer.
 */
#include "app/main_window_report.h"

#include "app/main_window.h"
#include "app/main_window_export.h"
#include "app/message_dialog.h"
#include "chart/chart.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"
#include "output/output_items.h"
#include "output/report_job.h"
#include "output/report_preview.h"

#include <QDir>
#include <QScreen>

TFormMainReport::TFormMainReport(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName("FormMainReport");
    mobjForm.BindAction("ActionMainMenuFile_PrintPreview", [this] { PrintPreview(); });
    mobjForm.BindAction("ActionToolBarPrint", [this] { PrintPreview(); });
    mobjForm.BindAction("ActionMainMenuFile_Print", [this] { Print(); });
}

TFormMainReport::~TFormMainReport() = default;

// The copy is made by writing the study to text and parsing it back, so hiding items never touches
// the open study. Each call replaces mobjDocument, so a job from an earlier call must not outlive
// the next call.
std::unique_ptr<TReportJob> TFormMainReport::CreateJob()
{
    // A selected item would print with its thick lines.
    mobjForm.SelectDiagramItem(-1);
    mobjForm.UpdateActiveSeries();

    TReportSource objSource;
    objSource.mobjHost = &mobjForm;
    // An item the report cannot read is left out of a copy of the study and named once; the rest prints.
    mobjDocument = std::make_unique<TKVLDataObject>();
    mobjDocument->Parse(mobjForm.DocumentEdit().ToString());
    marrLeftOut.clear();
    // A copy without a Components array leaves nothing out, since the list was cleared just above.
    if (TKVLDataObjectArray* objItems = mobjDocument->Data()->GetArray(QStringLiteral("Components")))
        marrLeftOut = HideUnreadableItems(mobjForm, *objItems, &mobjForm.UserOptions(), true);
    objSource.mobjDocument = mobjDocument.get();
    objSource.mobjChart = &mobjForm.Chart().Scene();
    objSource.mobjLang = &mobjForm.MultiLang();
    objSource.mobjScaleList = mobjForm.ScaleList().Data();
    objSource.mstrScaleFolder = mobjForm.ScaleFolder();
    objSource.mobjUserOptions = &mobjForm.UserOptions();
    // Print choices changed in the job are saved by writing all user options to the options file.
    objSource.mevtSaveUserOptions = [this] {
        WriteTextFile(mobjForm.ConfPath(), mobjForm.UserOptions().ToString());
    };
    objSource.mstrDocumentPath = mobjForm.FilePath();
    objSource.mblnCurveLabels = mobjForm.VisibleCurveLabels();
    auto objJob = std::make_unique<TReportJob>(std::move(objSource));
    objJob->ReadOptions();
    return objJob;
}

void TFormMainReport::PrintPreview()
{
    std::unique_ptr<TReportJob> objJob = CreateJob();
    ShowItemsLeftOut(mobjForm.MultiLang(), marrLeftOut);
    TFormPreview objPreview(&mobjForm, *objJob, mobjForm.MultiLang());
    // A written PDF is confirmed with its path, and opened when the user wants it.
    objPreview.mevtConfirmOpenSaved = [this](const QString& astrPath) {
        const QString strText = MessageFormatOrPlain(mobjForm.MultiLang(), QStringLiteral("ConfirmOpenPdf"),
                                                     {QDir::toNativeSeparators(astrPath)});
        return TFormMessageDialog::MessageDlg(strText, mtConfirmation, mbsYesNo, 0) == mrYes;
    };
    objPreview.ShowReport();
    // Without a window manager to maximise it, the window still takes the whole screen.
    if (const QScreen* objScreen = mobjForm.screen())
        objPreview.setGeometry(objScreen->availableGeometry());
    // The geometry is set first, and the maximised state is still asked for on top of it.
    objPreview.setWindowState(objPreview.windowState() | Qt::WindowMaximized);
    objPreview.exec();
}

void TFormMainReport::Print()
{
    std::unique_ptr<TReportJob> objJob = CreateJob();
    ShowItemsLeftOut(mobjForm.MultiLang(), marrLeftOut);
    // Without a preview to prepare it, the job is prepared here before it is printed.
    objJob->Prepare();
    PrintReport(&mobjForm, *objJob, 0);
}
