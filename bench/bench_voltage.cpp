// A voltage change on a 200-component study: a 6600/400 V transformer at the top, 199 thermal-magnetic
// breakers of the shipped catalogue below it, loaded and drawn. UpdateVoltage rewrites every
// component's voltages and lets every class recompute and redraw its curves (pane items retitled,
// chart series refilled). Goal: under 50 ms median.

#include "bench/bench_support.h"
#include "curves/voltage_levels.h"

namespace {

constexpr int cintComponents = 200;

class TVoltageFixture
{
public:
    TVoltageFixture() : mobjEnvironment(true) { BuildStudy(); }

    TTSNDocumentHost& Host() { return mobjEnvironment.Host(); }
    TKVLDataObjectDictionary& Transformer()
    {
        return *mobjStudy.Data()->GetArray("Components")->GetValue(0)->AsDictionary();
    }

private:
    void BuildStudy()
    {
        const qint64 intTransformer = TBenchEnvironment::CatalogueIDs(
            "SELECT F_ID FROM M_Components WHERE F_Category = 'T' AND F_ModelNo = 'Transformer'")
                                          .first();
        const QList<qint64> arrIDs = TBenchEnvironment::BreakerIDs();
        mobjStudy.Parse(R"({"FormatNo": 1, "Caption": "", "Description": "", "Voltage": 6600, "Components": []})");
        TKVLDataObjectArray& objComponents = *mobjStudy.Data()->GetArray("Components");
        mobjEnvironment.AddComponent(objComponents, intTransformer,
                                     [](TKVLDataObject& aobjProperties, const TKVLDataObject&) {
                                         aobjProperties.WriteAsString("NumberOfPhases", "3");
                                         aobjProperties.WriteAsString("TransformerCapacity", "1000");
                                         aobjProperties.WriteAsInteger("PrimaryVoltage", 6600);
                                         aobjProperties.WriteAsInteger("SecondaryVoltage", 400);
                                         aobjProperties.WriteAsBoolean("InrushCurrentOff", false);
                                         aobjProperties.WriteAsString("InrushCurrentMultiplier", "10");
                                         aobjProperties.WriteAsString("DecayTimeConstant", "0.1");
                                     });
        for (int i = 1; i < cintComponents; ++i)
            mobjEnvironment.AddComponent(objComponents, arrIDs[i % arrIDs.size()]);
        const QStringList arrNotices = Host().LoadComponents(mobjStudy);
        if (!arrNotices.isEmpty())
            throw TKVLError(arrNotices.join("\n"));
    }

    TBenchEnvironment mobjEnvironment;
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
    return RunStudyBenchmarks(argc, argv, "bench_voltage", [] { Fixture(); });
}
