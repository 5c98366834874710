/*
 * TReportJob holds one report run: the program pointers it was given, the preview options, the
 * loaded print scale and the report built from the document. ReadOptions or ApplyOptions set the
 * options and, through SetScaleName, load the scale into mobjScaleData and mobjScale. Prepare then
 * builds the variables and data set with CreateReport and creates a new TReportDocument in the
 * report font family. It also adds the title block, the chart, diagram and coordination pages and,
 * when the CAD page is chosen, a scale is loaded and a CAD page factory exists, the CAD pages.
 * Document() dereferences the document Prepare created, so it needs a Prepare first.
 */
#include "output/report_job.h"

#include "output/coordination_report_page.h"
#include "output/report_fonts.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QFileInfo>

TReportJob::TReportJob(TReportSource aobjSource)
    : mobjSource(std::move(aobjSource)), mobjScaleData(std::make_unique<TKVLDataObject>())
{
}

TReportJob::~TReportJob() = default;

void TReportJob::ReadOptions()
{
    const TKVLFmxLang& objLang = *mobjSource.mobjLang;
    // The options are stored per language, so each language keeps its own page and scale choices.
    mobjOptions = GetPreviewOptions(*mobjSource.mobjUserOptions, objLang.Language());
    QString strKey = mobjOptions.mstrScaleName;
    // A remembered key the list no longer names (or never named) is no file to look for: the default
    // scale stands in, as the option dialog would preselect it.
    if (mobjSource.mobjScaleList == nullptr ||
        ScaleEntry(*mobjSource.mobjScaleList, cstrScaleKindPrint, strKey) == nullptr)
        strKey = mobjSource.mobjScaleList ? GetDefaultScaleName(*mobjSource.mobjScaleList, cstrScaleKindPrint)
                                          : QString();
    // A CAD page cannot be drawn without a scale, so the flag is cleared and written back; with
    // the CAD page already off, nothing is saved here.
    if (strKey.isEmpty() && mobjOptions.mblnCADPage) {
        mobjOptions.mblnCADPage = false;
        mobjOptions.mstrScaleName.clear();
        SetPreviewOptions(*mobjSource.mobjUserOptions, objLang.Language(), mobjOptions);
        if (mobjSource.mevtSaveUserOptions)
            mobjSource.mevtSaveUserOptions();
    }
    // SetScaleName also writes strKey into mobjOptions, so the replacement default key is used
    // from here on, although it is saved only in the CAD case above.
    SetScaleName(strKey);
}

void TReportJob::ApplyOptions(const TPreviewOptions& aobjOptions)
{
    mobjOptions = aobjOptions;
    // The choices are stored and saved before the scale is loaded, so they are remembered even
    // when loading the scale raises an error.
    SetPreviewOptions(*mobjSource.mobjUserOptions, mobjSource.mobjLang->Language(), mobjOptions);
    if (mobjSource.mevtSaveUserOptions)
        mobjSource.mevtSaveUserOptions();
    SetScaleName(aobjOptions.mstrScaleName);
}

void TReportJob::SetScaleName(const QString& astrKey)
{
    // Everything from the previous scale is dropped first, so an empty key or a missing list
    // leaves no stale scale behind.
    mobjScale.reset();
    mobjOptions.mstrScaleName = astrKey;
    mobjScaleData->SetItems({});
    mobjScaleData->Data()->Clear();
    if (astrKey.isEmpty() || mobjSource.mobjScaleList == nullptr)
        return;
    mobjScale = LoadPrintScale(mobjSource.mstrScaleFolder, *mobjSource.mobjScaleList, astrKey,
                               *mobjSource.mobjLang, *mobjScaleData);
}

void TReportJob::Prepare()
{
    // Without an injected clock the wall clock is used, and the same timestamp feeds both the
    // report data and the title block.
    const QDateTime dtmNow = mobjSource.mevtNow ? mobjSource.mevtNow() : QDateTime::currentDateTime();
    CreateReport(*mobjSource.mobjHost, *mobjSource.mobjDocument, *mobjSource.mobjLang, dtmNow, mobjVariables,
                 mobjDataSet);
    // The report's own family, with the radicals left out of its character map where they would
    // hide the ideographs from a search in the PDF.
    const QString strFont = ReportFontFamily(mobjSource.mobjLang->LabelText("Report.FontName"));
    // Each Prepare replaces the previous document, so callers must fetch Document() again rather
    // than keep the old one.
    mobjDocument =
        std::make_unique<TReportDocument>(mobjVariables, mobjDataSet, mobjSource.mobjChart, strFont);
    const std::vector<TTitleBlockEntry> arrTitleBlock =
        StudyTitleBlockEntries(*mobjSource.mobjDocument, *mobjSource.mobjLang, dtmNow);
    mobjDocument->SetTitleBlock(arrTitleBlock);
    mobjDocument->SetChartPage(mobjOptions.mblnChartPage);
    mobjDocument->SetDiagramPage(mobjOptions.mblnDiagramPage);
    // The coordination table belongs with the diagram table: it names the items by their rows there.
    if (mobjOptions.mblnDiagramPage)
        mobjDocument->SetCoordinationPages(
            CreateCoordinationReportPages(*mobjSource.mobjHost, *mobjSource.mobjDocument,
                                          mobjSource.mobjUserOptions, *mobjSource.mobjLang, strFont));
    // The CAD pages need all three: the CAD option, a loaded scale and a registered factory;
    // otherwise the report has no extra pages.
    if (mobjOptions.mblnCADPage && mobjScale && CADPageFactory()) {
        TCADPageContext objContext;
        // This points into mobjScale, so it is valid only until the next SetScaleName resets it.
        objContext.mobjScale = &*mobjScale;
        objContext.mblnScaleColor = mobjOptions.mblnScaleColor;
        objContext.mblnCurveColor = mobjOptions.mblnCurveColor;
        objContext.mobjHost = mobjSource.mobjHost;
        objContext.mobjDocument = mobjSource.mobjDocument;
        objContext.mobjLang = mobjSource.mobjLang;
        objContext.mblnCurveLabels = mobjSource.mblnCurveLabels;
        // Without curve labels the legend box is forced on, because nothing else on the page would
        // name the curves.
        objContext.mblnLegend = mobjSource.mblnLegend || !mobjSource.mblnCurveLabels;
        objContext.mstrFontName = strFont;
        objContext.marrTitleBlock = arrTitleBlock;
        const auto Label = [&](const char* apszKey) {
            return mobjSource.mobjLang->LabelText(QStringLiteral("TitleBlock.") + QLatin1String(apszKey));
        };
        objContext.marrTitleBlock.push_back({Label("Study"), DocumentBaseName(), 1.0});
        // The scale row shows the list entry's display name when the key is listed, else the raw
        // key.
        const TKVLDataObjectDictionary* objScaleEntry =
            mobjSource.mobjScaleList
                ? ScaleEntry(*mobjSource.mobjScaleList, cstrScaleKindPrint, mobjOptions.mstrScaleName)
                : nullptr;
        objContext.marrTitleBlock.push_back(
            {Label("Scale"),
             objScaleEntry ? objScaleEntry->ReadAsString(QStringLiteral("Name")) : mobjOptions.mstrScaleName,
             1.0});
        mobjDocument->SetExtraPages(CADPageFactory()(objContext));
    }
}

QString TReportJob::DocumentBaseName() const
{
    if (mobjSource.mstrDocumentPath.isEmpty())
        return mobjSource.mobjLang->LabelText("NewDocumentName");
    // completeBaseName keeps everything before the last dot: "/data/plant.v2.kvl" gives
    // "plant.v2".
    return QFileInfo(mobjSource.mstrDocumentPath).completeBaseName();
}

QString PdfFileName(const QString& astrChosen)
{
    // "report.PDF" and an empty name are returned unchanged; "report" becomes "report.pdf" and
    // "report.txt" becomes "report.txt.pdf".
    if (astrChosen.isEmpty() || QFileInfo(astrChosen).suffix().compare("pdf", Qt::CaseInsensitive) == 0)
        return astrChosen;
    return astrChosen + ".pdf";
}
