/*
 * Binds the window's export commands and runs them: a chart picture as PNG or SVG, the study's
 * curve points as CSV, and a scaled DXF drawing. Each command gets its target from AskFileName,
 * which hands the question to mevtAskFileName when that is set and otherwise shows the document
 * file dialog. ExportFile carries the picture and CSV paths: it asks for the file, calls the
 * writer and reports the result. A TKVLError thrown anywhere on a path ends that export with an
 * error dialog. The DXF path works on a copy of the components, leaving out items it cannot read
 * and listing them once the file is written.
 */
#include "app/main_window_export.h"

#include "app/main_window.h"
#include "app/message_dialog.h"
#include "chart/chart.h"
#include "curves/curve_points.h"
#include "diagram/document_dialogs.h"
#include "foundation/safe_write.h"
#include "foundation/text_file.h"
#include "output/cad_export.h"
#include "output/chart_image.h"
#include "output/output_items.h"
#include "output/cad_report_page.h"
#include "output/select_scale_dialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

// Makes itself a child of the window and registers the CAD report page. The menu and toolbar
// Export commands share one handler.
TFormMainExport::TFormMainExport(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName(QStringLiteral("FormMainExport"));
    RegisterCadReportPage();
    mobjForm.BindAction(QStringLiteral("ActionMainMenuFile_Export"), [this] { Export(); });
    mobjForm.BindAction(QStringLiteral("ActionToolBarExport"), [this] { Export(); });
    mobjForm.BindAction(QStringLiteral("ActionMainMenuFile_ExportChartPng"), [this] { ExportChartImage("png"); });
    mobjForm.BindAction(QStringLiteral("ActionMainMenuFile_ExportChartSvg"), [this] { ExportChartImage("svg"); });
    mobjForm.BindAction(QStringLiteral("ActionMainMenuFile_ExportStudyCsv"), [this] { ExportStudyCsv(); });
}

// The filter label comes from the language text "FileType.<ext>" and falls back to the upper-cased
// extension; "png" with no text gives "PNG|*.png". A new document starts in the Documents folder
// with no name, and a saved one in its own folder under its own name. An empty result means the
// user cancelled.
QString TFormMainExport::AskFileName(const QString& astrExtension)
{
    const TKVLFmxLang& objLang = mobjForm.MultiLang();
    QString strLabel = objLang.LabelText(QStringLiteral("FileType.") + astrExtension);
    if (strLabel.isEmpty())
        strLabel = astrExtension.toUpper();
    const QString strFilter = QStringLiteral("%1|*.%2").arg(strLabel, astrExtension);
    const QString strFolder = mobjForm.IsNewDocument()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : QFileInfo(mobjForm.FilePath()).absolutePath();
    const QString strName = mobjForm.IsNewDocument() ? QString() : mobjForm.FileNameWithoutExtension();
    if (mevtAskFileName)
        return mevtAskFileName(strFilter, astrExtension, strFolder, strName);
    TDocumentFileDialogSetup objSetup;
    objSetup.mstrFilter = strFilter;
    objSetup.mstrDefaultSuffix = astrExtension;
    objSetup.mstrFolder = strFolder;
    objSetup.mstrFileName = strName;
    return ShowDocumentFileDialog(&mobjForm, false, objSetup);
}

// An empty path ends quietly. The writer receives the open study's path as its inputs list, which
// is empty for a new document. The completion message appears only when the writer returns without
// throwing.
void TFormMainExport::ExportFile(const QString& astrExtension,
                                 const std::function<void(const QString&, const QStringList&)>& aevtWrite)
{
    const TKVLFmxLang& objLang = mobjForm.MultiLang();
    try {
        const QString strPath = AskFileName(astrExtension);
        if (strPath.isEmpty())
            return;
        aevtWrite(strPath, mobjForm.IsNewDocument() ? QStringList() : QStringList{mobjForm.FilePath()});
        TFormMessageDialog::MessageDlg(objLang.MessageText(QStringLiteral("InfoCompleted")), mtInformation, mbsOK, 0);
    } catch (const TKVLError& objError) {
        TFormMessageDialog::MessageDlg(objError.Message(), mtError, mbsOK, 0);
    }
}

// The image takes the chart widget's current size. Any extension other than "svg" is written as
// PNG, and only the SVG gets the file name as its title.
void TFormMainExport::ExportChartImage(const QString& astrExtension)
{
    ExportFile(astrExtension, [this, astrExtension](const QString& astrPath, const QStringList& aarrInputs) {
        const QSize recSize = mobjForm.Chart().size();
        if (astrExtension == QLatin1String("svg"))
            WriteChartSvg(mobjForm.ChartScene(), recSize, astrPath, mobjForm.FileNameWithoutExtension(), aarrInputs);
        else
            WriteChartPng(mobjForm.ChartScene(), recSize, astrPath, aarrInputs);
    });
}

void TFormMainExport::ExportStudyCsv()
{
    ExportFile(QStringLiteral("csv"), [this](const QString& astrPath, const QStringList& aarrInputs) {
        // The voltage information for index -1 provides the base voltage that is used both to
        // build the curves and to write the file.
        const int intBaseVoltage = mobjForm.GetVoltageFromIndex(-1).mintBaseVoltage;
        WriteStudyPointsCsv(astrPath, StudyCurvesOf(mobjForm, mobjForm.DocumentComponents(), intBaseVoltage),
                            intBaseVoltage, aarrInputs);
    });
}

// Does nothing for an empty list; otherwise shows one warning that names the left-out items, one
// per line.
void ShowItemsLeftOut(const TKVLFmxLang& aobjLang, const QStringList& aarrLeftOut)
{
    if (aarrLeftOut.isEmpty())
        return;
    TFormMessageDialog::MessageDlg(
        MessageFormatOrPlain(aobjLang, "WarningItemsLeftOut", {aarrLeftOut.join(QStringLiteral("\n"))}), mtWarning,
        mbsOK, 0);
}

void TFormMainExport::Export()
{
    const TKVLFmxLang& objLang = mobjForm.MultiLang();
    try {
        const TKVLDataObjectDictionary* objScaleList = mobjForm.ScaleList().Data();
        if (!objScaleList)
            throw TKVLError(objLang.MessageText(QStringLiteral("ErrorScaleListFileNotFound")));
        TExportScaleChoice objChoice;
        // Handed to the scale dialog so it can write the user options to the configuration file.
        const auto SaveOptions = [this] { WriteTextFile(mobjForm.ConfPath(), mobjForm.UserOptions().ToString()); };
        if (!ChooseExportScale(&mobjForm, objLang, *objScaleList, mobjForm.ScaleFolder(), mobjForm.UserOptions(),
                               SaveOptions, objChoice))
            return;
        // The geometry is read before the file dialog, so a bad scale choice fails before the user
        // is asked for a path.
        const TScaleGeometry objGeometry = TScaleGeometry::Read(
            *ScaleEntry(*objScaleList, cstrScaleKindExport, objChoice.mstrScaleKey), objChoice.mstrScaleKey, objLang);

        const QString strPath = AskFileName(objChoice.mobjFormat.mstrExtension);
        if (strPath.isEmpty())
            return;

        TDxfExportSource objSource;
        objSource.mobjComponents = mobjForm.DocumentComponents();
        objSource.mobjCoordinates = &mobjForm.Coordinates();
        objSource.mobjUserOptions = &mobjForm.UserOptions();
        objSource.mobjLang = &objLang;
        // Without a component array in the document an empty local array is exported, so the sheet
        // is drawn with no items.
        TKVLDataObjectArray objNoComponents;
        if (!objSource.mobjComponents)
            objSource.mobjComponents = &objNoComponents;
        // Only a saved study has a path to compare against the chosen target.
        if (!mobjForm.IsNewDocument())
            RefuseInputAsOutput(strPath, {mobjForm.FilePath()});
        // Items the export cannot read are left out of a copy; the study itself is not changed.
        const std::unique_ptr<TKVLDataObjectItem> objItems = objSource.mobjComponents->Clone();
        const QStringList arrLeftOut =
            HideUnreadableItems(mobjForm, *objItems->AsArray(), &mobjForm.UserOptions(), false);
        objSource.mobjComponents = objItems->AsArray();
        objSource.mblnCurveLabels = mobjForm.VisibleCurveLabels();
        objSource.mblnLegend = objChoice.mblnLegend;
        // The sheet's annotations take the sheet size from the same scale entry, the file name and
        // the current time.
        SetSheetAnnotations(
            objSource, mobjForm.DocumentEdit(),
            ScaleSheetSize(*ScaleEntry(*objScaleList, cstrScaleKindExport, objChoice.mstrScaleKey)),
            mobjForm.FileNameWithoutExtension(), QDateTime::currentDateTime());
        ExportDXF(strPath, objChoice.mstrTemplatePath, objSource, objGeometry, objChoice.msetTrimming);
        mobjForm.UpdateUIState();
        mobjForm.UpdateStatusBar();
        // The left-out warning comes before the completion message, and the file opens only after
        // both are dismissed.
        ShowItemsLeftOut(objLang, arrLeftOut);
        TFormMessageDialog::MessageDlg(objLang.MessageText(QStringLiteral("InfoCompleted")), mtInformation, mbsOK, 0);
        if (objChoice.mblnOpenFile)
            QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
    } catch (const TKVLError& objError) {
        TFormMessageDialog::MessageDlg(objError.Message(), mtError, mbsOK, 0);
    }
}
