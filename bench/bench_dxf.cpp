// Exporting a study to DXF: a 200-item study (the shipped radial-feeder example's breakers, drawn by
// their classes, repeated) written into the shipped A3 export template: template read and checked,
// one layer per item with its polylines, header stamp, file written. Goal: under 100 ms median.
// Also the template alone read and written back, and the export without the file.

#include "bench/bench_support.h"
#include "output/cad_export.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int cintItems = 200;

class TDxfFixture
{
public:
    TDxfFixture() : mobjEnvironment(false)
    {
        mobjStudy.Parse(R"({"Components": []})");
        TKVLDataObjectArray* objComponents = mobjStudy.Data()->GetArray("Components");
        mobjEnvironment.RepeatExample("radial-feeder.tsnd", *objComponents, cintItems);

        mobjSource.mobjComponents = objComponents;
        mobjSource.mobjCoordinates = &mobjEnvironment.Host().Coordinates();
        mobjSource.mobjUserOptions = &mobjEnvironment.UserOptions();
        mobjSource.mobjLang = &mobjEnvironment.Lang();

        TKVLDataObject objEntry;
        objEntry.Parse(R"({"X": 35, "Y": 75, "MinA": 1, "MaxA": 100000, "MinS": 0.01, "MaxS": 10000,
                           "DecadeSize": 50})");
        mobjGeometry = TScaleGeometry::Read(*objEntry.Data(), "A3P-50", mobjEnvironment.Lang());
        mstrOutPath = mobjDir.filePath("export.dxf");
    }

    const TDxfExportSource& Source() const { return mobjSource; }
    const TScaleGeometry& Geometry() const { return mobjGeometry; }
    const QString& OutPath() const { return mstrOutPath; }
    static QString TemplatePath(const char* apszVersion)
    {
        return QStringLiteral(TSN_SOURCE_DIR "/resources/Languages/English/Scale/A3P-50 %1.dxf").arg(apszVersion);
    }

private:
    TBenchEnvironment mobjEnvironment;
    TKVLDataObject mobjStudy;
    TDxfExportSource mobjSource;
    TScaleGeometry mobjGeometry;
    QTemporaryDir mobjDir;
    QString mstrOutPath;
};

TDxfFixture& Fixture()
{
    static TDxfFixture sobjFixture;
    return sobjFixture;
}

// The whole export: template file read, checked, 200 layers with their polylines, file written.
void BM_ExportStudy(benchmark::State& aobjState, const char* apszVersion)
{
    TDxfFixture& objFixture = Fixture();
    const QString strTemplate = TDxfFixture::TemplatePath(apszVersion);
    for (auto _ : aobjState) {
        const TDxfExportResult objResult =
            ExportDXF(objFixture.OutPath(), strTemplate, objFixture.Source(), objFixture.Geometry(), cintTrimAll);
        benchmark::DoNotOptimize(objResult);
    }
    aobjState.counters["bytes"] = double(QFile(objFixture.OutPath()).size());
}
BENCHMARK_CAPTURE(BM_ExportStudy, R12, "R12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportStudy, 2000, "2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportStudy, 2007, "2007")->Unit(benchmark::kMillisecond);

// The same without the file: what the export computes, apart from the disk's share (the atomic save
// flushes the file to disk before it replaces the target).
void BM_ExportStudyInMemory(benchmark::State& aobjState, const char* apszVersion)
{
    TDxfFixture& objFixture = Fixture();
    QFile objFile(TDxfFixture::TemplatePath(apszVersion));
    objFile.open(QIODevice::ReadOnly);
    const QByteArray bytTemplate = objFile.readAll();
    const QDateTime dtmNow = QDateTime::currentDateTime();
    for (auto _ : aobjState) {
        TKVLDxf objDxf;
        objDxf.LoadFromBytes(bytTemplate);
        AddStudyToDxf(objDxf, objFixture.Source(), objFixture.Geometry(), cintTrimAll, dtmNow);
        benchmark::DoNotOptimize(objDxf.SaveToBytes());
    }
}
BENCHMARK_CAPTURE(BM_ExportStudyInMemory, R12, "R12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportStudyInMemory, 2000, "2000")->Unit(benchmark::kMillisecond);

// The template alone, read and written to memory.
void BM_TemplateRoundTrip(benchmark::State& aobjState)
{
    QFile objFile(TDxfFixture::TemplatePath("2000"));
    objFile.open(QIODevice::ReadOnly);
    const QByteArray bytTemplate = objFile.readAll();
    for (auto _ : aobjState) {
        TKVLDxf objDxf;
        objDxf.LoadFromBytes(bytTemplate);
        benchmark::DoNotOptimize(objDxf.SaveToBytes());
    }
}
BENCHMARK(BM_TemplateRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunStudyBenchmarks(argc, argv, "bench_dxf", [] { Fixture(); });
}
