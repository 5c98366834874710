// The coordination check on a 200-item study: a 6600/400 V transformer at the top and 199
// thermal-magnetic breakers of the shipped catalogue below it, loaded, drawn and paired by position
// (198 pairs, each with a fault current). The check samples every band and checks every pair, as
// after every change in the window. Goal: under 20 ms median.

#include "bench/bench_support.h"
#include "curves/component_pairing.h"
#include "diagram/coordination_study.h"

namespace {

constexpr int cintComponents = 200;

class TCoordinationFixture
{
public:
    TCoordinationFixture() : mobjEnvironment(true) { BuildStudy(); }

    TTSNDocumentHost& Host() { return mobjEnvironment.Host(); }
    TKVLDataObjectArray& Components() { return *mobjStudy.Data()->GetArray("Components"); }

private:
    void BuildStudy()
    {
        const qint64 intTransformer = TBenchEnvironment::CatalogueIDs(
            "SELECT F_ID FROM M_Components WHERE F_Category = 'T' AND F_ModelNo = 'Transformer'")
                                          .first();
        const QList<qint64> arrIDs = TBenchEnvironment::BreakerIDs();
        mobjStudy.Parse(R"({"FormatNo": 1, "Caption": "", "Description": "", "Voltage": 6600, "Components": []})");
        TKVLDataObjectArray& objComponents = Components();
        mobjEnvironment.AddComponent(objComponents, intTransformer,
                                     [](TKVLDataObject& aobjProperties, const TKVLDataObject&) {
                                         aobjProperties.WriteAsInteger("PrimaryVoltage", 6600);
                                         aobjProperties.WriteAsInteger("SecondaryVoltage", 400);
                                     });
        for (int i = 1; i < cintComponents; ++i)
            mobjEnvironment.AddComponent(objComponents, arrIDs[i % arrIDs.size()],
                                         [i](TKVLDataObject& aobjProperties, const TKVLDataObject& aobjData) {
                                             aobjProperties.WriteAsString("RatedCurrent",
                                                                          aobjData.ReadAsString("DefaultRatedCurrent"));
                                             aobjProperties.WriteAsString(
                                                 "InstantaneousTripValue",
                                                 aobjData.ReadAsString("DefaultInstantaneousTripValue"));
                                             aobjProperties.WriteAsString("FaultCurrentMax",
                                                                          QString::number(5 + i % 20));
                                         });
        PairByPosition(objComponents);
        const QStringList arrNotices = Host().LoadComponents(mobjStudy);
        if (!arrNotices.isEmpty())
            throw TKVLError(arrNotices.join("\n"));
    }

    TBenchEnvironment mobjEnvironment;
    TKVLDataObject mobjStudy;
};

TCoordinationFixture& Fixture()
{
    static TCoordinationFixture cobjFixture;
    return cobjFixture;
}

void BM_CoordinationCheck200(benchmark::State& aobjState)
{
    TCoordinationFixture& objFixture = Fixture();
    const TCoordinationIntervals objIntervals;
    size_t intPairs = 0;
    for (auto _ : aobjState) {
        const TCoordinationStudyResult objResult =
            CheckStudyCoordination(objFixture.Components(), 6600, objFixture.Host().Coordinates(), objIntervals);
        intPairs = objResult.marrPairs.size();
        benchmark::DoNotOptimize(objResult.marrPairs.data());
    }
    aobjState.counters["components"] = cintComponents;
    aobjState.counters["pairs"] = double(intPairs);
}
BENCHMARK(BM_CoordinationCheck200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunStudyBenchmarks(argc, argv, "bench_coordination", [] { Fixture(); });
}
