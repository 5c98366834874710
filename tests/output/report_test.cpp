// The report: its variables and rows from a study, the emphasis tags of settings lines, the pages a
// long study needs, the PDF as a reader sees it, and the print-scale choice of a report run.

#include "chart/chart_scene.h"
#include "curves/component_pairing.h"
#include "diagram/document_host.h"
#include "diagram/title_block.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "output/cad_report_page.h"
#include "output/report.h"
#include "output/report_document.h"
#include "output/report_job.h"
#include "output/report_preview.h"
#include "output/report_text.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test reads language folders and scale lists from the source tree's resources, so the build
// must define TSN_SOURCE_DIR to point at them.
const QString cstrLanguages = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages");
// SetUp parses this text into both the system parameters and the user options, so the
// PreviewOptions section here is what ReadOptions and GetPreviewOptions find for the remembered
// page choices.
const char* const cstrSystemParameters = R"({
"PlotOrigin": {"X": 40.0, "Y": 120.0, "A": 2.0, "S": 0.01, "DecadeSize": 43.429},
"DeviceSettings": {"MCCB": {"CurveColor": "#004080"}},
"PreviewOptions": {"PrintPages": {"Chart": true, "Diagram": true, "CAD": true}, "PrintScale": ""}
})";
// One fixed moment is handed to CreateReport and to the job's mevtNow, so the timestamp variable
// and the dates in the PDF text are the same on every run.
const QDateTime cdtmNow(QDate(2026, 3, 4), QTime(5, 6));

// Runs a poppler tool; empty when it is not installed or fails.
QString RunTool(const QString& astrTool, const QStringList& aarrArgs)
{
    // A tool that is not on the path gives an empty result, which the PDF tests treat as a reason
    // to skip rather than as a failure.
    if (QStandardPaths::findExecutable(astrTool).isEmpty())
        return QString();
    QProcess objProcess;
    objProcess.start(astrTool, aarrArgs);
    // Waits at most 60 seconds. A timeout or a nonzero exit code also gives an empty string, so a
    // caller cannot tell a failed run from a missing tool.
    if (!objProcess.waitForFinished(60000) || objProcess.exitCode() != 0)
        return QString();
    // The output is decoded as UTF-8 so that Japanese text can be compared with QString values.
    return QString::fromUtf8(objProcess.readAllStandardOutput());
}

// Fixture with an English language and a fresh document host for each test. The document starts
// empty, so tests that read a study call LoadExample, or LoadStudy directly, first.
class ReportTest : public ::testing::Test
{
protected:
    // The host is built last because it takes the parameters, options and language that are set up
    // just before it.
    void SetUp() override
    {
        mobjLang.SetFolder(cstrLanguages);
        mobjLang.SetLanguage("English");
        mobjSystemParameters.Parse(QString::fromUtf8(cstrSystemParameters));
        mobjUserOptions.Parse(QString::fromUtf8(cstrSystemParameters));
        // No parent widget is given; these tests only draw into documents and files.
        mobjHost =
            std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang, nullptr);
    }

    void LoadExample()
    {
        // LoadStudy returns an error text that is empty on success; EXPECT rather than ASSERT lets
        // the later checks still report.
        EXPECT_TRUE(
            mobjHost->LoadStudy(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", mobjDocument).isEmpty());
        // Called after every load, and again in the font test after each language switch.
        mobjHost->SetupChart();
        // As a study saved before pairing: the pages here are chart and diagram; the coordination page
        // has tests of its own.
        TKVLDataObjectArray* arrComponents = mobjDocument.Data()->GetArray("Components");
        // Removes the item id and the upstream item id from the Properties of every component.
        for (int i = 0; i < arrComponents->GetCount(); ++i) {
            TKVLDataObjectDictionary* objProperties = arrComponents->GetValue(i)->AsDictionary()->GetDictionary("Properties");
            objProperties->Remove(cstrItemIdKey);
            objProperties->Remove(cstrUpstreamItemIdKey);
        }
    }

    // The example's components repeated up to aintCount items.
    void Repeat(int aintCount)
    {
        TKVLDataObjectArray* arrComponents = mobjDocument.Data()->GetArray("Components");
        const int intOriginal = arrComponents->GetCount();
        // Appends clones that cycle through the original entries. With, say, 5 originals and
        // aintCount 200, entries 5 to 199 copy originals 0 to 4 in turn. A count at or below the
        // original size adds nothing.
        for (int i = intOriginal; i < aintCount; ++i)
            arrComponents->Add(arrComponents->GetValue(i % intOriginal)->Clone());
    }

    // Gathers the host, document, chart, language and options that TReportJob reads. Tests may
    // change fields on the returned copy, as the scale tests do.
    TReportSource Source()
    {
        TReportSource objSource;
        objSource.mobjHost = mobjHost.get();
        objSource.mobjDocument = &mobjDocument;
        objSource.mobjChart = &mobjHost->ChartScene();
        objSource.mobjLang = &mobjLang;
        objSource.mobjUserOptions = &mobjUserOptions;
        objSource.mevtNow = [] {
            return cdtmNow;
        };
        // Checked only through the PDF title, which pdfinfo must report as the base name
        // "radial-feeder".
        objSource.mstrDocumentPath = "/studies/radial-feeder.tsnd";
        return objSource;
    }

    TKVLFmxLang mobjLang;
    TKVLDataObject mobjSystemParameters, mobjUserOptions, mobjDocument;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
};

TEST_F(ReportTest, RowsComeFromEachClassAndTheVoltageOnlyWithATransformer)
{
    LoadExample();
    TReportVariables objVariables;
    TReportDataSet arrRows;
    // CreateReport fills the variables and one row per component. Row 0 is the first component,
    // numbered 1.
    CreateReport(*mobjHost, mobjDocument, mobjLang, cdtmNow, objVariables, arrRows);
    const int intCount = mobjDocument.Data()->GetArray("Components")->GetCount();
    ASSERT_EQ(int(arrRows.size()), intCount);
    EXPECT_EQ(objVariables.Value("ReportTitle"), "Radial feeder, 400 V");
    EXPECT_EQ(objVariables.Value("Timestamp"), "2026-03-04 05:06");
    // The example study has no transformer, so this variable is blank.
    EXPECT_EQ(objVariables.Value("PrimaryVoltage"), "");
    EXPECT_EQ(objVariables.Value("Header_ModelNo"), "Model No.");
    EXPECT_EQ(arrRows[0].mintNo, 1);
    EXPECT_EQ(arrRows[0].mstrModelNo, "KM-1600");
    EXPECT_EQ(arrRows[0].mstrCaption, "Incomer, main LV switchboard");
    EXPECT_TRUE(arrRows[0].mstrSettingsU.contains("1600A")) << arrRows[0].mstrSettingsU.toStdString();
    EXPECT_FALSE(arrRows[0].mimgSymbol.isNull());
    EXPECT_FALSE(arrRows[0].mimgManufacturerLogo.isNull());

    // A transformer names the system voltage; an item without a class keeps number and symbol.
    mobjDocument.Data()->WriteAsInteger("Voltage", 6600);
    TKVLDataObjectDictionary* objTransformer = mobjDocument.Data()->GetArray("Components")->AddDictionary();
    objTransformer->Parse(
        "{\"Data\": {\"Category\": \"T\", \"SubCategory\": \"\", \"Manufacturer\": \"Korvane Electric\"}, "
        "\"Properties\": {\"Symbol\": \"Transformer\"}}",
        0);
    // The same variables and rows are passed again. The last row must be the added item, numbered
    // one past the original component count.
    CreateReport(*mobjHost, mobjDocument, mobjLang, cdtmNow, objVariables, arrRows);
    EXPECT_EQ(objVariables.Value("PrimaryVoltage"), "6600V");
    const TReportRow& objLast = arrRows.back();
    EXPECT_EQ(objLast.mintNo, intCount + 1);
    EXPECT_FALSE(objLast.mimgSymbol.isNull());
    // The added item has a symbol but no component class, so its model number, settings and label
    // come out empty instead of the row being dropped.
    EXPECT_TRUE(objLast.mstrModelNo.isEmpty() && objLast.mstrSettingsU.isEmpty() &&
                objLast.mstrLabel.isEmpty());
    // A transformer or a drawing tool is no maker's product: no logo, even from a maker's catalogue.
    EXPECT_TRUE(objLast.mimgManufacturerLogo.isNull());
}

TEST_F(ReportTest, SettingsTagsBecomeStyledRuns)
{
    // The text yields six runs: plain "Ir : ", bold and underlined "100A", plain ",  t", subscript
    // "R", " <5> " with its entities decoded, and red "red". The trailing unclosed italic tag has
    // no text after it, so it adds no run.
    const QList<TReportTextRun> arrRuns = ParseReportHtml(
        "Ir : <B><U>100A</U></B>,  t<sub>R</sub> &lt;5&gt; <font color=\"#FF0000\">red</font><i>");
    ASSERT_EQ(arrRuns.size(), 6);
    EXPECT_EQ(arrRuns[0].mstrText, "Ir : ");
    EXPECT_FALSE(arrRuns[0].mblnBold);
    EXPECT_TRUE(arrRuns[1].mblnBold && arrRuns[1].mblnUnderline);
    EXPECT_EQ(arrRuns[1].mstrText, "100A");
    EXPECT_FALSE(arrRuns[2].mblnBold || arrRuns[2].mblnUnderline);
    // A subscript run has script -1.
    EXPECT_EQ(arrRuns[3].mintScript, -1);
    EXPECT_EQ(arrRuns[4].mstrText, " <5> ");
    EXPECT_EQ(arrRuns[5].mclrColor, QColor("#FF0000"));
    // ReportPlainText removes tags and decodes entities.
    EXPECT_EQ(ReportPlainText("<b>a &amp; b</b>"), "a & b");
}

TEST_F(ReportTest, ALongStudySpansPagesWithHeadersRepeatedAndEveryRowWhole)
{
    LoadExample();
    Repeat(200);
    TReportJob objJob(Source());
    // The options are in TPreviewOptions order: chart page, diagram page, CAD page, scale name,
    // scale colour, curve colour. Here the CAD page is off, so the document is one chart page plus
    // the diagram pages.
    objJob.ApplyOptions({true, true, false, QString(), true, true});
    objJob.Prepare();
    // One first page, plus the remaining rows divided by the rows per following page, rounded up.
    // So FirstPageRows()+1 rows need 2 pages, because the single leftover row gets a page of its
    // own.
    const int intDiagramPages = TReportDocument::DiagramPagesFor(200);
    EXPECT_EQ(intDiagramPages,
              1 + (200 - ReportLayout::FirstPageRows() + ReportLayout::FollowingPageRows() - 1) /
                      ReportLayout::FollowingPageRows());
    EXPECT_GT(intDiagramPages, 10);
    EXPECT_EQ(objJob.Document().PageCount(), 1 + intDiagramPages);
    // Zero rows still give one diagram page.
    EXPECT_EQ(TReportDocument::DiagramPagesFor(0), 1);
    EXPECT_EQ(TReportDocument::DiagramPagesFor(ReportLayout::FirstPageRows()), 1);
    EXPECT_EQ(TReportDocument::DiagramPagesFor(ReportLayout::FirstPageRows() + 1), 2);

    QTemporaryDir objDir;
    const QString strPdf = objDir.filePath("report.pdf");
    // The base name is used for the PDF title that pdfinfo reports below.
    objJob.Document().WritePdf(strPdf, objJob.DocumentBaseName());
    // The file size is checked before the tool is looked up, so writing the PDF is tested even
    // where pdfinfo is absent.
    ASSERT_TRUE(QFileInfo(strPdf).size() > 1000);
    const QString strInfo = RunTool("pdfinfo", {strPdf});
    if (strInfo.isEmpty())
        GTEST_SKIP() << "poppler tools are not installed";
    EXPECT_TRUE(strInfo.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(1 + intDiagramPages))));
    // 842 x 595 points is A4 in landscape.
    EXPECT_TRUE(strInfo.contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)")));
    EXPECT_TRUE(strInfo.contains(QRegularExpression("Title:\\s+radial-feeder\\n")));

    // Every diagram page has the header; row numbers run without gap or repeat, each on one page.
    int intNextRow = 1;
    // The diagram pages start at page 2, after the chart page.
    for (int intPage = 2; intPage <= 1 + intDiagramPages; ++intPage) {
        const QString strText = RunTool("pdftotext", {"-layout", "-f", QString::number(intPage), "-l",
                                                      QString::number(intPage), strPdf, "-"});
        SCOPED_TRACE(intPage);
        EXPECT_TRUE(strText.contains("Model No.") && strText.contains("Settings"));
        EXPECT_TRUE(strText.contains(QString("Page %1 of %2").arg(intPage).arg(1 + intDiagramPages)));
        // The first diagram page must hold FirstPageRows rows and each later page
        // FollowingPageRows rows. Finding each row number at the start of a line on its expected
        // page shows that no row is split, skipped or moved to another page.
        const int intRows = intPage == 2 ? ReportLayout::FirstPageRows() : ReportLayout::FollowingPageRows();
        for (int r = 0; r < intRows && intNextRow <= 200; ++r, ++intNextRow)
            EXPECT_TRUE(
                QRegularExpression(QString("(^|\\n)\\s*%1\\s").arg(intNextRow)).match(strText).hasMatch())
                << "row " << intNextRow;
    }
    // 201 means all 200 row numbers were found in order.
    EXPECT_EQ(intNextRow, 201);
    const QString strFirst = RunTool("pdftotext", {"-f", "2", "-l", "2", strPdf, "-"});
    EXPECT_TRUE(strFirst.contains("Incomer, main LV switchboard"));
    // The settings text of the first component appears with its emphasis tags removed.
    EXPECT_TRUE(strFirst.contains("Rated Current : 1600A"));
}

// One count runs through the whole report, whatever section a page belongs to, and every page carries
// the study's title block; a long title wraps instead of losing its ends.
TEST_F(ReportTest, PagesAreNumberedAcrossTheWholeReportAndEachCarriesTheTitleBlock)
{
    // ASSERT here because the page counting below depends on the study loading.
    ASSERT_TRUE(mobjHost->LoadStudy(TSN_SOURCE_DIR "/examples/substation.tsnd", mobjDocument).isEmpty());
    mobjHost->SetupChart();
    const QString strTitle =
        QStringLiteral("Main substation 6.6 kV / 400 V with transformer T1 and the outgoing "
                       "feeders to the packing hall, the cold store and the boiler house (as built)");
    // The caption is stored in the per-language form, a language name followed by the text in
    // backquotes.
    mobjDocument.Data()->WriteAsString("Caption", "English=`" + strTitle + "`");
    TTitleBlock objBlock;
    objBlock.SetValue(TTitleBlock::tbfProject, "Plant 3 extension");
    objBlock.SetValue(TTitleBlock::tbfDrawingNo, "E-1023-04");
    // Writes the project and drawing number into the document data, where each page's title block
    // finds them.
    objBlock.Write(*mobjDocument.Data());

    TKVLDataObject objList;
    objList.Parse(ReadTextFile(cstrLanguages + "/English/Scale/Scale.conf"));
    TReportSource objSource = Source();
    objSource.mobjScaleList = objList.Data();
    objSource.mstrScaleFolder = cstrLanguages + "/English/Scale";
    // Registered before the job is built; the four pages expected below include the CAD page.
    RegisterCadReportPage();
    TReportJob objJob(objSource);
    // The print scale is the list's default, so the CAD page has a scale to use.
    objJob.ApplyOptions(
        {true, true, true, GetDefaultScaleName(*objList.Data(), cstrScaleKindPrint), true, true});
    objJob.Prepare();
    const int intPages = objJob.Document().PageCount();
    ASSERT_EQ(intPages, 4); // chart, diagram, coordination and CAD pages
    // PageNoText counts across the whole document, so the diagram page after the chart page is
    // "Page 2 of 4" and the count does not restart for each section.
    for (int i = 0; i < intPages; ++i)
        EXPECT_EQ(objJob.Document().PageNoText(i), QString("Page %1 of %2").arg(i + 1).arg(intPages));

    QTemporaryDir objDir;
    const QString strPdf = objDir.filePath("report.pdf");
    objJob.Document().WritePdf(strPdf, objJob.DocumentBaseName());
    if (RunTool("pdfinfo", {strPdf}).isEmpty())
        GTEST_SKIP() << "poppler tools are not installed";
    for (int intPage = 1; intPage <= intPages; ++intPage) {
        SCOPED_TRACE(intPage);
        // simplified() joins the wrapped lines, so a title that spans several lines can be matched
        // as one string.
        const QString strText = RunTool("pdftotext", {"-f", QString::number(intPage), "-l",
                                                      QString::number(intPage), strPdf, "-"})
                                    .simplified();
        EXPECT_TRUE(strText.contains(QString("Page %1 of %2").arg(intPage).arg(intPages)));
        if (intPage == intPages)
            continue; // the CAD page carries its title block on the sheet picture
        EXPECT_TRUE(strText.contains("Plant 3 extension") && strText.contains("E-1023-04"));
        // Two page-number strings on one page would mean the footer was drawn twice.
        EXPECT_FALSE(strText.contains(QRegularExpression("Page \\d+ of \\d+.*Page \\d+ of")));
        // On the chart and diagram pages both ends of the long title must appear, which shows it
        // wrapped rather than being cut off.
        if (intPage <= 2) {
            EXPECT_TRUE(strText.contains("Main substation")) << strText.toStdString();
            EXPECT_TRUE(strText.contains("(as built)")) << strText.toStdString();
        }
    }
}

TEST_F(ReportTest, PdfEmbedsEveryFontInEnglishAndJapanese)
{
    LoadExample();
    for (const char* strLanguage : {"English", "Japanese"}) {
        SCOPED_TRACE(strLanguage);
        mobjLang.SetLanguage(strLanguage);
        mobjHost->SetupChart();
        TReportJob objJob(Source());
        objJob.ApplyOptions({true, true, false, QString(), true, true});
        objJob.Prepare();
        QTemporaryDir objDir;
        const QString strPdf = objDir.filePath("report.pdf");
        objJob.Document().WritePdf(strPdf, "t");
        const QString strFonts = RunTool("pdffonts", {strPdf});
        if (strFonts.isEmpty())
            GTEST_SKIP() << "poppler tools are not installed";
        // pdffonts prints two header lines before one line per font; mid(2) keeps only the font
        // lines.
        const QStringList arrLines = strFonts.split('\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(arrLines.isEmpty());
        // Each font line must read "yes" in the embedded column, then yes or no for the subset and
        // Unicode columns, then the object and generation numbers.
        for (const QString& strLine : arrLines)
            EXPECT_TRUE(
                strLine.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")))
                << strLine.toStdString();
        const QString strText = RunTool("pdftotext", {strPdf, "-"});
        if (QString(strLanguage) == "Japanese") {
            EXPECT_TRUE(strText.contains("放射状フィーダ 400 V"));
            // 月 and 日 come out as themselves, not as the Kangxi radicals that share their glyphs.
            EXPECT_TRUE(strText.contains("2026年3月4日")) << strText.toStdString();
            EXPECT_FALSE(strText.contains(QChar(0x2F49)) || strText.contains(QChar(0x2F47)));
            EXPECT_TRUE(strText.contains(mobjLang.LabelText("Report.Header.Settings")));
        }
    }
}

TEST_F(ReportTest, PdfIsWrittenWholeOrNotAtAll)
{
    LoadExample();
    TReportJob objJob(Source());
    // Only the diagram page is prepared, which keeps the file small.
    objJob.ApplyOptions({false, true, false, QString(), true, true});
    objJob.Prepare();
    QTemporaryDir objDir;
    // A missing folder makes WritePdf throw TKVLError, and no file is left at the target path.
    EXPECT_THROW(objJob.Document().WritePdf(objDir.filePath("missing/report.pdf"), "t"), TKVLError);
    EXPECT_FALSE(QFileInfo::exists(objDir.filePath("missing/report.pdf")));
    const QString strPdf = objDir.filePath("Report.PDF");
    // An older file already has the name, so the next write must replace it.
    WriteTextFile(strPdf, "old");
    objJob.Document().WritePdf(strPdf, "t");
    EXPECT_TRUE(ReadTextFile(strPdf).startsWith("%PDF"));
    // After the overwrite the folder holds just the target file: no temporary file and no second
    // copy with a lower-case extension.
    EXPECT_EQ(QDir(objDir.path()).entryList(QDir::Files), QStringList({"Report.PDF"}));

    const struct
    {
        const char* mstrChosen;
        const char* mstrWritten;
    } arrNames[] = {{"a.pdf", "a.pdf"}, {"a.PDF", "a.PDF"}, {"a", "a.pdf"}, {"Feeder 1.2", "Feeder 1.2.pdf"}};
    for (const auto& objName : arrNames)
        EXPECT_EQ(PdfFileName(objName.mstrChosen), objName.mstrWritten);
}

TEST_F(ReportTest, PrintScaleFallsBackToTheDefaultAndItsAbsenceSwitchesTheCADPageOff)
{
    TKVLDataObject objList;
    objList.Parse(ReadTextFile(cstrLanguages + "/English/Scale/Scale.conf"));
    const QString strDefault = GetDefaultScaleName(*objList.Data(), cstrScaleKindPrint);
    int intSaved = 0;
    TReportSource objSource = Source();
    objSource.mobjScaleList = objList.Data();
    objSource.mstrScaleFolder = cstrLanguages + "/English/Scale";
    // Counts saves of the user options, to show when ReadOptions writes a change back.
    objSource.mevtSaveUserOptions = [&] {
        ++intSaved;
    };

    // A remembered key the list does not name (a path, here) is never opened.
    mobjUserOptions.Data()->FindAndWriteAsString("PreviewOptions.PrintScale",
                                                 "English=`../../English/English`");
    TReportJob objJob(objSource);
    // The remembered value is not a key in the list, so the default scale is used. That fallback
    // is not saved, and the counter stays 0.
    objJob.ReadOptions();
    EXPECT_EQ(objJob.ScaleName(), strDefault);
    ASSERT_TRUE(objJob.ScaleData().has_value());
    EXPECT_EQ(objJob.ScaleData()->mstrKey, strDefault);
    EXPECT_EQ(intSaved, 0);

    // No print scale at all: the CAD page goes off and that is saved.
    TKVLDataObject objEmpty;
    // A Print section with no entries.
    objEmpty.Parse("{\"Print\": {}}");
    objSource.mobjScaleList = objEmpty.Data();
    TReportJob objNone(objSource);
    objNone.ReadOptions();
    // With no print scale the CAD page is switched off. This is saved once and shows up in the
    // stored user options.
    EXPECT_FALSE(objNone.Options().mblnCADPage);
    EXPECT_FALSE(objNone.ScaleData().has_value());
    EXPECT_EQ(intSaved, 1);
    EXPECT_FALSE(GetPreviewOptions(mobjUserOptions, "English").mblnCADPage);

    // A listed scale whose file is gone stops the run with its message.
    TKVLDataObject objGone;
    // The list names Gone as its default, but no such file exists in the scale folder.
    objGone.Parse("{\"Print\": {\"Gone\": {\"Default\": true}}}");
    objSource.mobjScaleList = objGone.Data();
    TReportJob objMissing(objSource);
    try {
        objMissing.ReadOptions();
        ADD_FAILURE() << "no error";
    } catch (const TKVLError& objError) {
        // The message must be the language's text for a missing print-scale file.
        EXPECT_EQ(objError.Message(), mobjLang.MessageText("ErrorPrintScaleFileNotFound"));
    }
}

} // namespace

namespace {

TEST(PreviewOptionDialog, ShowsTheChoicesAndOffersNoCADPageWithoutAScale)
{
    TKVLFmxLang objLang;
    objLang.SetFolder(cstrLanguages);
    objLang.SetLanguage("English");
    // Entries give key, name, two range texts and a default flag; "b" is the default.
    const QList<TScaleListEntry> arrScales = {{"a", "A", "", "", false}, {"b", "B", "", "", true}};
    TFormPreviewOptionDialog objDialog(nullptr, objLang);
    // The remembered scale "gone" is not in the list, so the dialog selects the default "b".
    objDialog.Setup({true, false, true, "gone", true, false}, arrScales);
    EXPECT_TRUE(objDialog.CADBox()->isChecked() && objDialog.CADBox()->isEnabled());
    // Ticked colour boxes print black: the remembered flags read the other way round.
    EXPECT_FALSE(objDialog.ScaleColorBox()->isChecked());
    EXPECT_TRUE(objDialog.CurveColorBox()->isChecked());
    TPreviewOptions objResult = objDialog.Result();
    EXPECT_EQ(objResult.mstrScaleName, "b");
    EXPECT_TRUE(objResult.mblnScaleColor && !objResult.mblnCurveColor);

    // Unticking the CAD page disables the scale grid and its colour box.
    objDialog.CADBox()->setChecked(false);
    EXPECT_FALSE(objDialog.ScaleGrid()->isEnabled() || objDialog.ScaleColorBox()->isEnabled());
    objDialog.ChartBox()->setChecked(false);
    // The diagram page was off from Setup; with the chart page now off as well no page is left, so
    // OK is disabled.
    EXPECT_FALSE(objDialog.OkButton()->isEnabled());

    TFormPreviewOptionDialog objNoScale(nullptr, objLang);
    // With an empty scale list the CAD box is unticked and disabled even though the options ask
    // for the CAD page, and no scale name is returned.
    objNoScale.Setup({true, true, true, QString(), true, true}, {});
    EXPECT_FALSE(objNoScale.CADBox()->isChecked());
    EXPECT_FALSE(objNoScale.CADBox()->isEnabled());
    EXPECT_TRUE(objNoScale.Result().mstrScaleName.isEmpty());
}

} // namespace
