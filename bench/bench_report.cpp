// The report of a 200-item study: the rows from every component's class, the pages, and the PDF
// written with the chart drawn as vectors. Goal: under 500 ms for building the report and writing it.

#include "bench/bench_support.h"
#include "diagram/document.h"
#include "foundation/text_file.h"
#include "output/cad_report_page.h"
#include "output/report_job.h"
#include "output/scale.h"

#include <QTemporaryDir>

namespace {

// Times building a 200-item report from a fixture that is loaded, drawn and given its print scale
// list only once, and writing that report as a PDF. Fixture() builds the fixture as a
// function-local static. main calls it before anything is timed, so a load error stops the run.
// Each benchmark makes a fresh TReportJob from Source(), applies options and prepares it, and two
// of them also write the PDF.
constexpr int cintComponents = 200;

// The example feeder's breakers repeated to 200 items, loaded and drawn once.
class TReportFixture
{
public:
    // false leaves the environment without the built catalogue, so the host is given no database.
    TReportFixture() : mobjEnvironment(false)
    {
        ParseDocumentText(ReadDocumentFile(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd"), mobjDocument);
        TKVLDataObjectArray* arrComponents = mobjDocument.Data()->GetArray("Components");
        const int intOriginal = arrComponents->GetCount();
        // Pads the example to 200 items by cloning its items in turn. With 6 originals, i = 6
        // clones item 0 and i = 7 clones item 1. An example that already holds 200 or more items
        // is left as it is.
        for (int i = intOriginal; i < cintComponents; ++i)
            arrComponents->Add(arrComponents->GetValue(i % intOriginal)->Clone());
        mobjEnvironment.Host().LoadComponents(mobjDocument);
        // Set up once here. Every Source() points at this same chart scene, so no job builds its
        // own.
        mobjEnvironment.Host().SetupChart();
        mobjScaleList.Parse(ReadTextFile(ScaleFolder() + "/Scale.conf"));
        RegisterCadReportPage();
    }

    static QString ScaleFolder() { return QStringLiteral(TSN_SOURCE_DIR "/resources/Languages/English/Scale"); }
    QString DefaultScale() const { return GetDefaultScaleName(*mobjScaleList.Data(), cstrScaleKindPrint); }

    TReportSource Source()
    {
        // Every pointer refers to an object owned by the fixture, which lives as a static until
        // exit, so no job outlives what it reads.
        TReportSource objSource;
        objSource.mobjHost = &mobjEnvironment.Host();
        objSource.mobjDocument = &mobjDocument;
        objSource.mobjChart = &mobjEnvironment.Host().ChartScene();
        objSource.mobjLang = &mobjEnvironment.Lang();
        objSource.mobjUserOptions = &mobjEnvironment.UserOptions();
        objSource.mstrDocumentPath = "study-200.tsnd";
        objSource.mobjScaleList = mobjScaleList.Data();
        objSource.mstrScaleFolder = ScaleFolder();
        return objSource;
    }

    // Each iteration overwrites the same file inside the temporary folder, and the folder goes
    // when the fixture is destroyed.
    QString PdfPath() const { return mobjDir.filePath("report.pdf"); }

private:
    TBenchEnvironment mobjEnvironment;
    TKVLDataObject mobjDocument;
    TKVLDataObject mobjScaleList;
    QTemporaryDir mobjDir;
};

TReportFixture& Fixture()
{
    static TReportFixture sobjFixture;
    return sobjFixture;
}

void BM_ReportBuildAndWritePdf(benchmark::State& aobjState)
{
    TReportFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        TReportJob objJob(objFixture.Source());
        // These are the same options as BM_ReportBuildOnly, so the gap between the two timings is
        // the cost of WritePdf.
        objJob.ApplyOptions({true, true, false, QString(), true, true});
        objJob.Prepare();
        objJob.Document().WritePdf(objFixture.PdfPath(), objJob.DocumentBaseName());
        benchmark::DoNotOptimize(objJob.Document().PageCount());
    }
}
BENCHMARK(BM_ReportBuildAndWritePdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReportBuildOnly(benchmark::State& aobjState)
{
    TReportFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        TReportJob objJob(objFixture.Source());
        objJob.ApplyOptions({true, true, false, QString(), true, true});
        objJob.Prepare();
        benchmark::DoNotOptimize(objJob.DataSet().size());
    }
}
BENCHMARK(BM_ReportBuildOnly)->Unit(benchmark::kMillisecond);

// Every page: chart, diagram, coordination and the CAD page with its labels, legend and title block.
void BM_ReportAllPagesAndWritePdf(benchmark::State& aobjState)
{
    TReportFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        TReportJob objJob(objFixture.Source());
        // Unlike the other two benchmarks, the third option is true and the fourth carries the
        // default print scale name read from Scale.conf.
        objJob.ApplyOptions({true, true, true, objFixture.DefaultScale(), true, true});
        objJob.Prepare();
        objJob.Document().WritePdf(objFixture.PdfPath(), objJob.DocumentBaseName());
        benchmark::DoNotOptimize(objJob.Document().PageCount());
    }
}
BENCHMARK(BM_ReportAllPagesAndWritePdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunStudyBenchmarks(argc, argv, "bench_report", [] { Fixture(); });
}
