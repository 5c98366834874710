// Curve operations on catalogue-sized curves: every component redraw normalises its catalogue curves
// and merges its protection elements, so these run many times per document change.

#include "curves/curve_ops.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int cintPoints = 1000;

// An inverse-time characteristic in chart units, falling from the upper left, with the small
// back-steps, bumps and repeated points that digitised catalogue curves carry.
TPointFArray CatalogueCurve(double adblShiftX, double adblWobble)
{
    TPointFArray arrCurve;
    arrCurve.reserve(cintPoints);
    for (int i = 0; i < cintPoints; ++i) {
        const double x = -60 + adblShiftX + i * 0.3;
        const double y = 380 - 240 * (1 - std::exp(-i / 250.0)) + adblWobble * std::sin(i * 0.7);
        arrCurve.append(QPointF(i % 97 == 5 ? x - 0.5 : x, y));
        if (i % 50 == 0) {
            arrCurve.append(arrCurve.last());
        }
    }
    arrCurve.resize(cintPoints);
    return arrCurve;
}

void BM_NormalizeCurve(benchmark::State& aobjState)
{
    const TPointFArray arrSource = CatalogueCurve(0, 0.8);
    for (auto _ : aobjState) {
        TPointFArray arrCurve = arrSource;
        NormalizeCurve(arrCurve);
        benchmark::DoNotOptimize(arrCurve.data());
    }
    aobjState.SetItemsProcessed(aobjState.iterations() * cintPoints);
}
BENCHMARK(BM_NormalizeCurve);

// The common case: a long-time curve merged with an instantaneous element (vertical drop, flat tail).
void BM_MergeCurves_LongTimeAndInstantaneous(benchmark::State& aobjState)
{
    TPointFArray arrLongTime = CatalogueCurve(0, 0);
    NormalizeCurve(arrLongTime);
    const TPointFArray arrInstantaneous{{90, 380.574}, {90, 125}, {287.5, 125}};
    for (auto _ : aobjState) {
        TPointFArray arrOut;
        MergeCurves(arrLongTime, arrInstantaneous, arrOut);
        benchmark::DoNotOptimize(arrOut.data());
    }
}
BENCHMARK(BM_MergeCurves_LongTimeAndInstantaneous);

// The hard case: two 1,000-point curves lying close together and crossing hundreds of times.
void BM_MergeCurves_TwoInterleavedCurves(benchmark::State& aobjState)
{
    TPointFArray arrA = CatalogueCurve(0, 1.5);
    TPointFArray arrB = CatalogueCurve(0.15, -1.5);
    NormalizeCurve(arrA);
    NormalizeCurve(arrB);
    TPointFArray arrCrossings;
    aobjState.counters["crossings"] = FindCurveCrossings(arrA, arrB, arrCrossings);
    for (auto _ : aobjState) {
        TPointFArray arrOut;
        MergeCurves(arrA, arrB, arrOut);
        benchmark::DoNotOptimize(arrOut.data());
    }
}
BENCHMARK(BM_MergeCurves_TwoInterleavedCurves);

} // namespace

BENCHMARK_MAIN();
