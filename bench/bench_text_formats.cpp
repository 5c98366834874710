// Point-array text is how every computed curve is stored: documents hold
// thousands of them, so writing and reading it must stay cheap.

#include "foundation/text_formats.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A falling, curve-like run of points with arbitrary fractions, in chart
// units (a few thousand units across the plot).
TPointFArray MakeCurve(qsizetype aintCount)
{
    TPointFArray arrPoints;
    arrPoints.reserve(aintCount);
    for (qsizetype intIndex = 0; intIndex < aintCount; ++intIndex) {
        const double dblX =
            100.0 + 3000.0 * double(intIndex) / double(aintCount) + 0.0037 * double(intIndex % 7);
        arrPoints.append({dblX, 2500.0 - 800.0 * std::log10(1.0 + dblX) + 0.013 * double(intIndex % 11)});
    }
    return arrPoints;
}

void BM_XYArrayToString(benchmark::State& aobjState)
{
    const TPointFArray arrPoints = MakeCurve(aobjState.range(0));
    for (auto _ : aobjState)
        benchmark::DoNotOptimize(TKVLPointFHelper::XYArrayToString(arrPoints));
    aobjState.SetItemsProcessed(aobjState.iterations() * aobjState.range(0));
}

void BM_XYArrayFromString(benchmark::State& aobjState)
{
    const QString strText = TKVLPointFHelper::XYArrayToString(MakeCurve(aobjState.range(0)));
    for (auto _ : aobjState)
        benchmark::DoNotOptimize(TKVLPointFHelper::XYArrayFromString(strText));
    aobjState.SetItemsProcessed(aobjState.iterations() * aobjState.range(0));
    aobjState.SetBytesProcessed(aobjState.iterations() * strText.size() * qsizetype(sizeof(QChar)));
}

// The obvious Qt formulation, for scale: what the writer is measured against.
void BM_QStringNumberBaseline(benchmark::State& aobjState)
{
    const TPointFArray arrPoints = MakeCurve(aobjState.range(0));
    for (auto _ : aobjState) {
        QStringList arrPieces;
        arrPieces.reserve(arrPoints.size());
        for (const QPointF& objPoint : arrPoints)
            arrPieces.append(QString::number(objPoint.x(), 'f', 2) + u',' +
                             QString::number(objPoint.y(), 'f', 2));
        benchmark::DoNotOptimize(arrPieces.join(u' '));
    }
    aobjState.SetItemsProcessed(aobjState.iterations() * aobjState.range(0));
}

} // namespace

BENCHMARK(BM_XYArrayToString)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XYArrayFromString)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QStringNumberBaseline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
