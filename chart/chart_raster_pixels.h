#pragma once

// The pixel layer the raster's line and fill passes share: the ink a colour becomes on a
// premultiplied pixel, the dash pattern walked along a line, the integer helpers for pixel centres
// and fixed point, and the span writer that puts the ink on a run of pixels (SSE2, or AVX2 where the
// processor has it). Private to chart_raster*.cpp.

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TSN_CHART_AVX2 1
#endif

namespace {

// x * a / 255 on the four bytes of a premultiplied pixel at once.
inline std::uint32_t ByteMul(std::uint32_t aintPixel, std::uint32_t aintAlpha)
{
    std::uint32_t lintRb = (aintPixel & 0x00FF00FFu) * aintAlpha;
    lintRb = ((lintRb + ((lintRb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    std::uint32_t lintAg = ((aintPixel >> 8) & 0x00FF00FFu) * aintAlpha;
    lintAg = (lintAg + ((lintAg >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return lintAg | lintRb;
}

} // namespace

// A premultiplied source colour and how to put it on a pixel.
class TChartInk
{
public:
    std::uint32_t mintSource;
    std::uint32_t mintInverseAlpha; // 0 for an opaque colour

    explicit TChartInk(const QColor& aclrColor)
        : mintSource(qPremultiply(aclrColor.rgba())),
          mintInverseAlpha(255u - static_cast<std::uint32_t>(qAlpha(aclrColor.rgba())))
    {
    }
    bool Opaque() const { return mintInverseAlpha == 0; }
    bool Invisible() const { return mintInverseAlpha == 255; }
    void Put(std::uint32_t& aintPixel) const
    {
        aintPixel = mintInverseAlpha == 0 ? mintSource : mintSource + ByteMul(aintPixel, mintInverseAlpha);
    }
    // The ink over a pixel it covers only partly (aintCoverage of 255).
    void PutCovered(std::uint32_t& aintPixel, std::uint32_t aintCoverage) const
    {
        const std::uint32_t lintSource = ByteMul(mintSource, aintCoverage);
        aintPixel = lintSource + ByteMul(aintPixel, 255u - (lintSource >> 24));
    }
};

// QPen's dash patterns, in units of the pen width, walked along a path.
class TChartDash
{
public:
    TChartDash(Qt::PenStyle aenmStyle, double adblUnit)
    {
        static constexpr double carrDash[] = {4, 2};
        static constexpr double carrDot[] = {1, 2};
        static constexpr double carrDashDot[] = {4, 2, 1, 2};
        static constexpr double carrDashDotDot[] = {4, 2, 1, 2, 1, 2};
        const double* larrPattern = nullptr;
        switch (aenmStyle) {
        case Qt::DashLine:
            larrPattern = carrDash, mintCount = 2;
            break;
        case Qt::DotLine:
            larrPattern = carrDot, mintCount = 2;
            break;
        case Qt::DashDotLine:
            larrPattern = carrDashDot, mintCount = 4;
            break;
        case Qt::DashDotDotLine:
            larrPattern = carrDashDotDot, mintCount = 6;
            break;
        default:
            return; // solid
        }
        for (int i = 0; i < mintCount; ++i) {
            marrLengths[i] = larrPattern[i] * adblUnit;
            mdblPeriod += marrLengths[i];
        }
    }
    bool Solid() const { return mintCount == 0; }

    // Puts the walk at a distance along the path.
    void Seek(double adblDistance)
    {
        // fmod is exact, so even a walk that has travelled far lands inside one period; anything
        // else (an overflowed distance) restarts the pattern.
        mdblPhase = std::isfinite(adblDistance) ? std::fmod(std::abs(adblDistance), mdblPeriod) : 0.0;
        if (!(mdblPhase >= 0.0 && mdblPhase < mdblPeriod))
            mdblPhase = 0.0;
        mintIndex = 0;
        Settle();
    }
    // Moves the walk on by a step no longer than a few pattern elements.
    void Advance(double adblDistance)
    {
        mdblPhase += adblDistance;
        Settle();
    }
    bool On() const { return mintIndex % 2 == 0; }

private:
    void Settle()
    {
        while (mdblPhase >= marrLengths[mintIndex]) {
            mdblPhase -= marrLengths[mintIndex];
            mintIndex = (mintIndex + 1) % mintCount;
        }
    }

    double marrLengths[6] = {};
    int mintCount = 0;
    double mdblPeriod = 0.0;
    double mdblPhase = 0.0;
    int mintIndex = 0;
};

namespace {

// First pixel whose centre lies at or after a coordinate.
inline int FirstCentreAtOrAfter(double adblPos)
{
    return static_cast<int>(std::ceil(adblPos - 0.5));
}

inline int Floor(double adblValue)
{
    const int lintTruncated = static_cast<int>(adblValue);
    return lintTruncated - (adblValue < lintTruncated ? 1 : 0);
}

// Rounds a value already scaled to 32.32 fixed point (well inside 2^63).
inline std::int64_t Fixed(double adblScaled)
{
    return static_cast<std::int64_t>(adblScaled + (adblScaled >= 0.0 ? 0.5 : -0.5));
}

inline double Distance(QPointF arecA, QPointF arecB)
{
    const double ldblDx = arecB.x() - arecA.x(), ldblDy = arecB.y() - arecA.y();
    return std::sqrt(ldblDx * ldblDx + ldblDy * ldblDy);
}

// ceil for the pixel range the chart works in (|v| < 2^31), without a libm call.
inline int Ceil(double adblValue)
{
    const int lintTruncated = static_cast<int>(adblValue);
    return lintTruncated + (adblValue > lintTruncated ? 1 : 0);
}

// Puts the ink on a run of pixels: a plain fill when opaque, else the source
// over each pixel, four at a time where SSE2 is there.
#ifdef TSN_CHART_AVX2
// Eight pixels at a time, the rest under a mask; returns the count blended.
__attribute__((target("avx2"))) inline int BlendSpanAvx2(std::uint32_t* aarrPixels, int aintCount,
                                                  const TChartInk& aobjInk)
{
    const __m256i lobjZero = _mm256_setzero_si256();
    const __m256i lobjSource = _mm256_set1_epi32(static_cast<int>(aobjInk.mintSource));
    const __m256i lobjAlpha = _mm256_set1_epi16(static_cast<short>(aobjInk.mintInverseAlpha));
    const __m256i lobjHalf = _mm256_set1_epi16(0x80);
    int i = 0;
    for (; i + 8 <= aintCount; i += 8) {
        const __m256i lobjPixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aarrPixels + i));
        // unpack/pack work per 128-bit lane, so the pixel order survives.
        __m256i lobjLow = _mm256_mullo_epi16(_mm256_unpacklo_epi8(lobjPixels, lobjZero), lobjAlpha);
        __m256i lobjHigh = _mm256_mullo_epi16(_mm256_unpackhi_epi8(lobjPixels, lobjZero), lobjAlpha);
        lobjLow = _mm256_add_epi16(lobjLow, lobjHalf);
        lobjHigh = _mm256_add_epi16(lobjHigh, lobjHalf);
        lobjLow = _mm256_srli_epi16(_mm256_add_epi16(lobjLow, _mm256_srli_epi16(lobjLow, 8)), 8);
        lobjHigh = _mm256_srli_epi16(_mm256_add_epi16(lobjHigh, _mm256_srli_epi16(lobjHigh, 8)), 8);
        const __m256i lobjResult = _mm256_adds_epu8(_mm256_packus_epi16(lobjLow, lobjHigh), lobjSource);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(aarrPixels + i), lobjResult);
    }
    // The last one to seven pixels under a mask, so they are blended once.
    if (i < aintCount) {
        const __m256i lobjLanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i lobjMask = _mm256_cmpgt_epi32(_mm256_set1_epi32(aintCount - i), lobjLanes);
        auto* larrTail = reinterpret_cast<int*>(aarrPixels + i);
        const __m256i lobjPixels = _mm256_maskload_epi32(larrTail, lobjMask);
        __m256i lobjLow = _mm256_mullo_epi16(_mm256_unpacklo_epi8(lobjPixels, lobjZero), lobjAlpha);
        __m256i lobjHigh = _mm256_mullo_epi16(_mm256_unpackhi_epi8(lobjPixels, lobjZero), lobjAlpha);
        lobjLow = _mm256_add_epi16(lobjLow, lobjHalf);
        lobjHigh = _mm256_add_epi16(lobjHigh, lobjHalf);
        lobjLow = _mm256_srli_epi16(_mm256_add_epi16(lobjLow, _mm256_srli_epi16(lobjLow, 8)), 8);
        lobjHigh = _mm256_srli_epi16(_mm256_add_epi16(lobjHigh, _mm256_srli_epi16(lobjHigh, 8)), 8);
        const __m256i lobjResult = _mm256_adds_epu8(_mm256_packus_epi16(lobjLow, lobjHigh), lobjSource);
        _mm256_maskstore_epi32(larrTail, lobjMask, lobjResult);
        i = aintCount;
    }
    return i;
}

const bool cblnAvx2 = __builtin_cpu_supports("avx2");
#endif

inline void PutSpan(std::uint32_t* aarrPixels, int aintCount, const TChartInk& aobjInk)
{
    if (aobjInk.Opaque()) {
        // Line runs are a few pixels: a plain loop beats a fill's set-up.
        for (int i = 0; i < aintCount; ++i)
            aarrPixels[i] = aobjInk.mintSource;
        return;
    }
    int i = 0;
#ifdef TSN_CHART_AVX2
    if (aintCount >= 4 && cblnAvx2)
        i = BlendSpanAvx2(aarrPixels, aintCount, aobjInk);
#endif
#if defined(__SSE2__)
    const __m128i lobjZero = _mm_setzero_si128();
    const __m128i lobjSource = _mm_set1_epi32(static_cast<int>(aobjInk.mintSource));
    const __m128i lobjAlpha = _mm_set1_epi16(static_cast<short>(aobjInk.mintInverseAlpha));
    const __m128i lobjHalf = _mm_set1_epi16(0x80);
    for (; i + 4 <= aintCount; i += 4) {
        const __m128i lobjPixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aarrPixels + i));
        __m128i lobjLow = _mm_mullo_epi16(_mm_unpacklo_epi8(lobjPixels, lobjZero), lobjAlpha);
        __m128i lobjHigh = _mm_mullo_epi16(_mm_unpackhi_epi8(lobjPixels, lobjZero), lobjAlpha);
        // t / 255 rounded, as (t + 128 + ((t + 128) >> 8)) >> 8.
        lobjLow = _mm_add_epi16(lobjLow, lobjHalf);
        lobjHigh = _mm_add_epi16(lobjHigh, lobjHalf);
        lobjLow = _mm_srli_epi16(_mm_add_epi16(lobjLow, _mm_srli_epi16(lobjLow, 8)), 8);
        lobjHigh = _mm_srli_epi16(_mm_add_epi16(lobjHigh, _mm_srli_epi16(lobjHigh, 8)), 8);
        const __m128i lobjResult = _mm_adds_epu8(_mm_packus_epi16(lobjLow, lobjHigh), lobjSource);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(aarrPixels + i), lobjResult);
    }
#endif
    for (; i < aintCount; ++i)
        aobjInk.Put(aarrPixels[i]);
}

inline bool IsFinite(QPointF arecPoint)
{
    return std::isfinite(arecPoint.x()) && std::isfinite(arecPoint.y());
}

} // namespace
