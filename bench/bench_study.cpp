// Opening a study: a .tsnd of 200 thermal-magnetic breakers from the shipped catalogue is read,
// inflated, parsed, and every component's class draws it (curves computed, pane items and chart
// series made). Goal: under 50 ms median. Also the picture of the loaded chart and saving.

#include "devices/device_families.h"
#include "app/startup.h"
#include "curves/component_class.h"
#include "diagram/document.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int cintComponents = 200;

// Everything the host needs, and a 200-breaker study written once.
class TStudyFixture
{
public:
    TStudyFixture()
    {
        mobjSystemParameters.SetItemsText(SystemParametersText());
        mobjSystemParameters.Parse();
        mobjUserOptions.Assign(mobjSystemParameters);
        mobjLang.SetFolder(TSN_BIN_DIR "/Languages");
        mobjLang.SetLanguage("English");
        mobjDatabase = std::make_unique<TApplicationDataModule>(TSN_BIN_DIR "/Data/Components.db", "English");
        mobjHost = std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang,
                                                      mobjDatabase.get());
        mstrPath = mobjDir.filePath("study-200.tsnd");
        WriteStudy();
    }

    TTSNDocumentHost& Host() { return *mobjHost; }
    const QString& Path() const { return mstrPath; }
    QString Dir() const { return mobjDir.path(); }

private:
    // Cycles through every thermal-magnetic model of the catalogue at its default settings.
    void WriteStudy()
    {
        QList<qint64> arrIDs;
        TSQLiteConnection objDb(TSN_BIN_DIR "/Data/Components.db", TSQLiteConnection::TOpenMode::ReadOnly);
        TSQLiteStatement objQuery = objDb.Prepare(
            "SELECT F_ID FROM M_Components WHERE F_Category IN ('MCCB', 'ELCB', 'MCB') AND F_Deprecated = 0 "
            "ORDER BY F_ID");
        while (objQuery.Step())
            arrIDs << objQuery.ColumnInteger(0);
        if (arrIDs.isEmpty())
            throw TKVLError("The catalogue has no thermal-magnetic breakers.");

        TKVLDataObject objStudy;
        objStudy.Parse(
            R"({"FormatNo": 1, "Caption": "English=`200 breakers`", "Description": "", "Voltage": 400,
                          "Components": []})");
        TKVLDataObjectArray* objComponents = objStudy.Data()->GetArray("Components");
        for (int i = 0; i < cintComponents; ++i) {
            TTSNComponentClassPtr objClass =
                TTSNComponentFactory::GetInstanceOfID(*mobjHost, arrIDs[i % arrIDs.size()]);
            if (!objClass)
                throw TKVLError("A thermal-magnetic breaker has no class.");
            TKVLDataObject objData, objProperties;
            objData.Parse(objClass->Info().mstrData);
            objProperties.Parse(objClass->DefaultProperty());
            objProperties.WriteAsString("RatedCurrent", objData.ReadAsString("DefaultRatedCurrent"));
            objProperties.WriteAsString("InstantaneousTripValue",
                                        objData.ReadAsString("DefaultInstantaneousTripValue"));
            TKVLDataObjectDictionary* objComponent = objComponents->AddDictionary();
            objComponent->Add("Data", objData.Data()->Clone());
            objComponent->Add("Properties", objProperties.Data()->Clone());
        }
        // Stored with its curves, as the program saves a study.
        const QStringList arrNotices = mobjHost->LoadComponents(objStudy);
        if (!arrNotices.isEmpty())
            throw TKVLError(arrNotices.join("\n"));
        WriteDocumentFile(mstrPath, TextToLines(objStudy.ToString()));
    }

    QTemporaryDir mobjDir;
    TKVLDataObject mobjSystemParameters;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
    QString mstrPath;
};

TStudyFixture& Fixture()
{
    static TStudyFixture cobjFixture;
    return cobjFixture;
}

void BM_OpenStudyAndDrawAll(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        const QStringList arrNotices = objFixture.Host().LoadStudy(objFixture.Path(), objDocument);
        if (!arrNotices.isEmpty() || objFixture.Host().PaneItems().size() != cintComponents)
            aobjState.SkipWithError("the study did not load completely");
        benchmark::DoNotOptimize(objDocument.Data());
        objFixture.Host().Clear(); // the chart's series go with the document
    }
    aobjState.counters["components"] = cintComponents;
}
BENCHMARK(BM_OpenStudyAndDrawAll)->Unit(benchmark::kMillisecond);

// The parts of opening, to see where the time goes.
void BM_ReadStudyText(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        const QString strText = ReadDocumentFile(objFixture.Path());
        benchmark::DoNotOptimize(strText.constData());
    }
}
BENCHMARK(BM_ReadStudyText)->Unit(benchmark::kMillisecond);

void BM_ParseStudyText(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    const QString strText = ReadDocumentFile(objFixture.Path());
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        ParseDocumentText(strText, objDocument);
        benchmark::DoNotOptimize(objDocument.Data());
    }
}
BENCHMARK(BM_ParseStudyText)->Unit(benchmark::kMillisecond);

void BM_DrawAllComponents(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    const QString strText = ReadDocumentFile(objFixture.Path());
    for (auto _ : aobjState) {
        aobjState.PauseTiming();
        auto objDocument = std::make_unique<TKVLDataObject>();
        ParseDocumentText(strText, *objDocument);
        aobjState.ResumeTiming();
        objFixture.Host().LoadComponents(*objDocument);
        aobjState.PauseTiming();
        objFixture.Host().Clear();
        objDocument.reset();
        aobjState.ResumeTiming();
    }
}
BENCHMARK(BM_DrawAllComponents)->Unit(benchmark::kMillisecond);

void BM_RenderLoadedStudy(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    TKVLDataObject objDocument;
    objFixture.Host().LoadStudy(objFixture.Path(), objDocument);
    objFixture.Host().SetupChart();
    for (auto _ : aobjState) {
        const QImage objImage = objFixture.Host().RenderImage(QSize(1200, 900));
        benchmark::DoNotOptimize(objImage.constBits());
    }
    objFixture.Host().Clear();
}
BENCHMARK(BM_RenderLoadedStudy)->Unit(benchmark::kMillisecond);

void BM_SaveStudy(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    TKVLDataObject objDocument;
    ParseDocumentText(ReadDocumentFile(objFixture.Path()), objDocument);
    const QString strPath = objFixture.Dir() + "/saved.tsnd";
    for (auto _ : aobjState)
        WriteDocumentFile(strPath, TextToLines(objDocument.ToString()));
}
BENCHMARK(BM_SaveStudy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication objApp(argc, argv); // fonts need a GUI application
    RegisterDeviceFamilies();
    benchmark::Initialize(&argc, argv);
    try {
        Fixture();
    } catch (const TKVLError& objError) {
        std::fprintf(stderr, "bench_study: %s\n", qUtf8Printable(objError.Message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
