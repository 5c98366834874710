// The coordination check on a 200-item study: the substation example (a 6600/400 V transformer, an
// air-circuit breaker and breakers below it) repeated to 200 items, every device with a fault current,
// paired by position and drawn. The check samples every band and checks every pair, as after every
// change in the window. Goal: under 20 ms median.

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
        mobjStudy.Parse(R"({"FormatNo": 1, "Caption": "", "Description": "", "Voltage": 6600, "Components": []})");
        TKVLDataObjectArray& objComponents = Components();
        mobjEnvironment.RepeatExample("substation.tsnd", objComponents, cintComponents);
        // Every device with a fault current, so that the check also cuts every band.
        for (int i = 0; i < objComponents.GetCount(); ++i) {
            TKVLDataObjectDictionary& objComponent = *objComponents.GetValue(i)->AsDictionary();
            if (IsProtectiveComponent(objComponent))
                objComponent.GetDictionary("Properties")
                    ->WriteAsString(cstrFaultCurrentMaxKey, QString::number(5 + i % 20));
        }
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
