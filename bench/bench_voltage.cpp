// A voltage change on a 200-component study: a 6600/400 V transformer at the top, 199 thermal-magnetic
// breakers of the shipped catalogue below it, loaded and drawn. UpdateVoltage rewrites every
// component's voltages and lets every class recompute and redraw its curves (pane items retitled,
// chart series refilled). Goal: under 50 ms median.

#include "devices/device_families.h"
#include "app/startup.h"
#include "curves/component_class.h"
#include "curves/voltage_levels.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int cintComponents = 200;

class TVoltageFixture
{
public:
    TVoltageFixture()
    {
        mobjSystemParameters.SetItemsText(SystemParametersText());
        mobjSystemParameters.Parse();
        mobjUserOptions.Assign(mobjSystemParameters);
        mobjLang.SetFolder(TSN_BIN_DIR "/Languages");
        mobjLang.SetLanguage("English");
        mobjDatabase = std::make_unique<TApplicationDataModule>(TSN_BIN_DIR "/Data/Components.db", "English");
        mobjHost = std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang,
                                                      mobjDatabase.get());
        BuildStudy();
    }

    TTSNDocumentHost& Host() { return *mobjHost; }
    TKVLDataObjectDictionary& Transformer() { return *mobjStudy.Data()->GetArray("Components")->GetValue(0)->AsDictionary(); }

private:
    void AddComponent(TKVLDataObjectArray& aobjComponents, qint64 aintID,
                      const std::function<void(TKVLDataObject&, const TKVLDataObject&)>& aevtSettings)
    {
        TTSNComponentClassPtr objClass = TTSNComponentFactory::GetInstanceOfID(*mobjHost, aintID);
        if (!objClass)
            throw TKVLError("A catalogue row has no class.");
        TKVLDataObject objData, objProperties;
        objData.Parse(objClass->Info().mstrData);
        objProperties.Parse(objClass->DefaultProperty());
        aevtSettings(objProperties, objData);
        TKVLDataObjectDictionary* objComponent = aobjComponents.AddDictionary();
        objComponent->Add("Data", objData.Data()->Clone());
        objComponent->Add("Properties", objProperties.Data()->Clone());
    }

    void BuildStudy()
    {
        TSQLiteConnection objDb(TSN_BIN_DIR "/Data/Components.db", TSQLiteConnection::TOpenMode::ReadOnly);
        TSQLiteStatement objTransformer =
            objDb.Prepare("SELECT F_ID FROM M_Components WHERE F_Category = 'T' AND F_ModelNo = 'Transformer'");
        if (!objTransformer.Step())
            throw TKVLError("The catalogue has no transformer.");
        const qint64 intTransformer = objTransformer.ColumnInteger(0);
        QList<qint64> arrIDs;
        TSQLiteStatement objQuery = objDb.Prepare(
            "SELECT F_ID FROM M_Components WHERE F_Category IN ('MCCB', 'ELCB', 'MCB') AND F_Deprecated = 0 "
            "ORDER BY F_ID");
        while (objQuery.Step())
            arrIDs << objQuery.ColumnInteger(0);
        if (arrIDs.isEmpty())
            throw TKVLError("The catalogue has no thermal-magnetic breakers.");

        mobjStudy.Parse(R"({"FormatNo": 1, "Caption": "", "Description": "", "Voltage": 6600, "Components": []})");
        TKVLDataObjectArray& objComponents = *mobjStudy.Data()->GetArray("Components");
        AddComponent(objComponents, intTransformer, [](TKVLDataObject& aobjProperties, const TKVLDataObject&) {
            aobjProperties.WriteAsString("NumberOfPhases", "3");
            aobjProperties.WriteAsString("TransformerCapacity", "1000");
            aobjProperties.WriteAsInteger("PrimaryVoltage", 6600);
            aobjProperties.WriteAsInteger("SecondaryVoltage", 400);
            aobjProperties.WriteAsBoolean("InrushCurrentOff", false);
            aobjProperties.WriteAsString("InrushCurrentMultiplier", "10");
            aobjProperties.WriteAsString("DecayTimeConstant", "0.1");
        });
        for (int i = 1; i < cintComponents; ++i)
            AddComponent(objComponents, arrIDs[i % arrIDs.size()],
                         [](TKVLDataObject& aobjProperties, const TKVLDataObject& aobjData) {
                             aobjProperties.WriteAsString("RatedCurrent", aobjData.ReadAsString("DefaultRatedCurrent"));
                             aobjProperties.WriteAsString("InstantaneousTripValue",
                                                          aobjData.ReadAsString("DefaultInstantaneousTripValue"));
                         });
        const QStringList arrNotices = mobjHost->LoadComponents(mobjStudy);
        if (!arrNotices.isEmpty())
            throw TKVLError(arrNotices.join("\n"));
    }

    TKVLDataObject mobjSystemParameters;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
    TKVLDataObject mobjStudy;
};

TVoltageFixture& Fixture()
{
    static TVoltageFixture cobjFixture;
    return cobjFixture;
}

// The transformer's secondary voltage alternates, so every breaker's curves really move each time.
void BM_UpdateVoltage200(benchmark::State& aobjState)
{
    TVoltageFixture& objFixture = Fixture();
    TKVLDataObjectDictionary& objProperties = *objFixture.Transformer().GetDictionary("Properties");
    int intStep = 0;
    for (auto _ : aobjState) {
        objProperties.WriteAsInteger("SecondaryVoltage", (++intStep % 2) != 0 ? 200 : 400);
        objFixture.Host().UpdateVoltage();
    }
    aobjState.counters["components"] = cintComponents;
}
BENCHMARK(BM_UpdateVoltage200)->Unit(benchmark::kMillisecond);

// The walk alone: the voltages written into every component, no redraw.
void BM_WriteVoltages200(benchmark::State& aobjState)
{
    TVoltageFixture& objFixture = Fixture();
    TKVLDataObjectArray& objComponents = *objFixture.Host().DocumentComponents();
    for (auto _ : aobjState)
        WriteVoltages(objComponents, 6600);
}
BENCHMARK(BM_WriteVoltages200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication objApp(argc, argv);
    RegisterDeviceFamilies();
    benchmark::Initialize(&argc, argv);
    try {
        Fixture();
    } catch (const TKVLError& objError) {
        std::fprintf(stderr, "bench_voltage: %s\n", qUtf8Printable(objError.Message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
