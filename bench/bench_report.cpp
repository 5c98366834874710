// The report of a 200-item study: the rows from every component's class, the pages, and the PDF
// written with the chart drawn as vectors. Goal: under 500 ms for building the report and writing it.

#include "app/startup.h"
#include "devices/device_families.h"
#include "diagram/document.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "output/report_job.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int cintComponents = 200;

// The example feeder's breakers repeated to 200 items, loaded and drawn once.
class TReportFixture
{
public:
    TReportFixture()
    {
        mobjSystemParameters.SetItemsText(SystemParametersText());
        mobjSystemParameters.Parse();
        mobjUserOptions.Assign(mobjSystemParameters);
        mobjLang.SetFolder(TSN_SOURCE_DIR "/resources/Languages");
        mobjLang.SetLanguage("English");
        mobjHost =
            std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang, nullptr);
        ParseDocumentText(ReadDocumentFile(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd"), mobjDocument);
        TKVLDataObjectArray* arrComponents = mobjDocument.Data()->GetArray("Components");
        const int intOriginal = arrComponents->GetCount();
        for (int i = intOriginal; i < cintComponents; ++i)
            arrComponents->Add(arrComponents->GetValue(i % intOriginal)->Clone());
        mobjHost->LoadComponents(mobjDocument);
        mobjHost->SetupChart();
    }

    TReportSource Source()
    {
        TReportSource objSource;
        objSource.mobjHost = mobjHost.get();
        objSource.mobjDocument = &mobjDocument;
        objSource.mobjChart = &mobjHost->ChartScene();
        objSource.mobjLang = &mobjLang;
        objSource.mobjUserOptions = &mobjUserOptions;
        objSource.mstrDocumentPath = "study-200.tsnd";
        return objSource;
    }

    QString PdfPath() const { return mobjDir.filePath("report.pdf"); }

private:
    TKVLDataObject mobjSystemParameters, mobjUserOptions, mobjDocument;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication objApp(argc, argv);
    RegisterDeviceFamilies();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
