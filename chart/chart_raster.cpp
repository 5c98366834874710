#include "chart/chart_raster.h"

#include "chart/chart_geometry.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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
__attribute__((target("avx2"))) int BlendSpanAvx2(std::uint32_t* aarrPixels, int aintCount,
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

// The runs of one line segment, stepping along its major axis: a column
// stretch per step when it steps along x, a row stretch when along y. The run
// start moves by the slope each step in 32.32 fixed point.
template <bool AlongX, bool Clamped, bool Opaque>
void PutRuns(uchar* aarrBits, qsizetype aintStride, int aintFirst, int aintLast, std::int64_t aintStart,
             std::int64_t aintStep, std::int64_t aintLength, int aintMinorMin, int aintMinorEnd,
             const TChartInk& aobjInk)
{
    constexpr std::int64_t cintCeil = (std::int64_t(1) << 32) - 1;
    for (int m = aintFirst; m <= aintLast; ++m, aintStart += aintStep) {
        int lintFrom = static_cast<int>((aintStart + cintCeil) >> 32);
        int lintTo = static_cast<int>((aintStart + aintLength + cintCeil) >> 32);
        if (Clamped) {
            lintFrom = std::max(lintFrom, aintMinorMin);
            lintTo = std::min(lintTo, aintMinorEnd);
        }
        if (AlongX) {
            uchar* larrPixel =
                aarrBits + m * static_cast<qsizetype>(sizeof(std::uint32_t)) + lintFrom * aintStride;
            for (int i = lintFrom; i < lintTo; ++i, larrPixel += aintStride) {
                auto& lintPixel = *reinterpret_cast<std::uint32_t*>(larrPixel);
                if (Opaque)
                    lintPixel = aobjInk.mintSource;
                else
                    aobjInk.Put(lintPixel);
            }
        } else {
            auto* larrRow = reinterpret_cast<std::uint32_t*>(aarrBits + m * aintStride);
            for (int i = lintFrom; i < lintTo; ++i) {
                if (Opaque)
                    larrRow[i] = aobjInk.mintSource;
                else
                    aobjInk.Put(larrRow[i]);
            }
        }
    }
}

template <bool AlongX>
void PutRunsFor(bool ablnClamped, uchar* aarrBits, qsizetype aintStride, int aintFirst, int aintLast,
                std::int64_t aintStart, std::int64_t aintStep, std::int64_t aintLength, int aintMinorMin,
                int aintMinorEnd, const TChartInk& aobjInk)
{
    if (ablnClamped) {
        if (aobjInk.Opaque())
            PutRuns<AlongX, true, true>(aarrBits, aintStride, aintFirst, aintLast, aintStart, aintStep,
                                        aintLength, aintMinorMin, aintMinorEnd, aobjInk);
        else
            PutRuns<AlongX, true, false>(aarrBits, aintStride, aintFirst, aintLast, aintStart, aintStep,
                                         aintLength, aintMinorMin, aintMinorEnd, aobjInk);
    } else if (aobjInk.Opaque()) {
        PutRuns<AlongX, false, true>(aarrBits, aintStride, aintFirst, aintLast, aintStart, aintStep,
                                     aintLength, aintMinorMin, aintMinorEnd, aobjInk);
    } else {
        PutRuns<AlongX, false, false>(aarrBits, aintStride, aintFirst, aintLast, aintStart, aintStep,
                                      aintLength, aintMinorMin, aintMinorEnd, aobjInk);
    }
}

// Which way a segment runs: its major axis and direction along it.
struct TCourse
{
    bool mblnAlongX = false;
    int mintSign = 0; // 0: no segment

    bool operator==(const TCourse&) const = default;
    static TCourse Of(QPointF arecA, QPointF arecB)
    {
        const double ldblDx = arecB.x() - arecA.x(), ldblDy = arecB.y() - arecA.y();
        if ((ldblDx == 0.0 && ldblDy == 0.0) || !std::isfinite(ldblDx) || !std::isfinite(ldblDy))
            return {}; // no segment, or none the raster can draw
        const bool lblnAlongX = std::abs(ldblDx) >= std::abs(ldblDy);
        return {lblnAlongX, (lblnAlongX ? ldblDx : ldblDy) > 0.0 ? 1 : -1};
    }
};

bool IsFinite(QPointF arecPoint)
{
    return std::isfinite(arecPoint.x()) && std::isfinite(arecPoint.y());
}

// Clamps into [low, high]; NaN goes to low.
double ClampSafe(double adblValue, double adblLow, double adblHigh)
{
    return adblValue >= adblLow ? (adblValue <= adblHigh ? adblValue : adblHigh) : adblLow;
}

// A cut end held inside the reach; ends already inside come back bit-identical.
QPointF ClampToReach(QPointF arecPoint, const QRectF& arecReach)
{
    return {ClampSafe(arecPoint.x(), arecReach.left(), arecReach.right()),
            ClampSafe(arecPoint.y(), arecReach.top(), arecReach.bottom())};
}

} // namespace

std::optional<TChartRaster> TChartRaster::For(QPainter& aobjPainter)
{
    QPaintDevice* lobjDevice = aobjPainter.device();
    if (!lobjDevice || lobjDevice->devType() != QInternal::Image)
        return std::nullopt;
    auto* lobjImage = static_cast<QImage*>(lobjDevice);
    if (lobjImage->format() != QImage::Format_ARGB32_Premultiplied &&
        lobjImage->format() != QImage::Format_RGB32)
        return std::nullopt;
    const QTransform lobjTransform = aobjPainter.deviceTransform();
    if (lobjTransform.type() > QTransform::TxScale || lobjTransform.m11() <= 0.0 ||
        lobjTransform.m22() <= 0.0)
        return std::nullopt;
    // The painter already holds the image's only copy of its pixels, so
    // reading the pointer without detaching writes where it paints.
    auto* larrBits = const_cast<uchar*>(lobjImage->constBits());
    return TChartRaster(larrBits, lobjImage->bytesPerLine(), lobjImage->size(), lobjTransform.m11(),
                        lobjTransform.m22(), lobjTransform.dx(), lobjTransform.dy());
}

TChartRaster::TChartRaster(uchar* aarrBits, qsizetype aintStride, QSize arecSize, double adblSx,
                           double adblSy, double adblDx, double adblDy)
    : marrBits(aarrBits), mintStride(aintStride), mrecSize(arecSize), mrecClip(QPoint(0, 0), arecSize),
      mdblSx(adblSx), mdblSy(adblSy), mdblDx(adblDx), mdblDy(adblDy)
{
}

void TChartRaster::SetClip(const QRectF& arecLogical)
{
    QRectF lrecDevice = QRectF(Map(arecLogical.topLeft()), Map(arecLogical.bottomRight())).normalized();
    if (!IsFinite(lrecDevice.topLeft()) || !IsFinite(lrecDevice.bottomRight())) {
        mrecClip = QRect();
        return;
    }
    // Only the image matters; held near it, the pixel arithmetic below stays in range.
    const double ldblWidth = mrecSize.width(), ldblHeight = mrecSize.height();
    lrecDevice = QRectF(QPointF(ClampSafe(lrecDevice.left(), -1.0, ldblWidth + 1.0),
                                ClampSafe(lrecDevice.top(), -1.0, ldblHeight + 1.0)),
                        QPointF(ClampSafe(lrecDevice.right(), -1.0, ldblWidth + 1.0),
                                ClampSafe(lrecDevice.bottom(), -1.0, ldblHeight + 1.0)));
    // Pixels whose centres lie inside the rectangle.
    const int lintLeft = FirstCentreAtOrAfter(lrecDevice.left());
    const int lintTop = FirstCentreAtOrAfter(lrecDevice.top());
    const int lintRight = FirstCentreAtOrAfter(lrecDevice.right()) - 1;
    const int lintBottom = FirstCentreAtOrAfter(lrecDevice.bottom()) - 1;
    mrecClip = QRect(QPoint(lintLeft, lintTop), QPoint(lintRight, lintBottom))
                   .intersected(QRect(QPoint(0, 0), mrecSize));
}

void TChartRaster::FillPolygon(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor)
{
    const TChartInk lobjInk(aclrColor);
    if (aintCount < 3 || lobjInk.Invisible() || mrecClip.isEmpty())
        return;
    struct TEdge
    {
        double mdblY0, mdblY1, mdblX0, mdblSlope;
    };
    // A point that is not a number has no place in the outline: the polygon closes over the others.
    marrMapped.clear();
    for (std::size_t i = 0; i < aintCount; ++i)
        if (const QPointF lrecPoint = Map(aarrPoints[i]); IsFinite(lrecPoint))
            marrMapped.push_back(lrecPoint);
    if (marrMapped.size() < 3)
        return;
    std::vector<TEdge> larrEdges;
    larrEdges.reserve(marrMapped.size());
    double ldblTop = INFINITY, ldblBottom = -INFINITY;
    QPointF lrecPrev = marrMapped.back();
    for (const QPointF& lrecCur : marrMapped) {
        if (lrecCur.y() != lrecPrev.y()) {
            const bool lblnDown = lrecPrev.y() < lrecCur.y();
            const QPointF& lrecA = lblnDown ? lrecPrev : lrecCur;
            const QPointF& lrecB = lblnDown ? lrecCur : lrecPrev;
            larrEdges.push_back(
                {lrecA.y(), lrecB.y(), lrecA.x(), (lrecB.x() - lrecA.x()) / (lrecB.y() - lrecA.y())});
            ldblTop = std::min(ldblTop, lrecA.y());
            ldblBottom = std::max(ldblBottom, lrecB.y());
        }
        lrecPrev = lrecCur;
    }
    if (larrEdges.empty() || !(ldblBottom > mrecClip.top()) || !(ldblTop < mrecClip.bottom() + 1.0))
        return;
    std::sort(larrEdges.begin(), larrEdges.end(),
              [](const TEdge& a, const TEdge& b) { return a.mdblY0 < b.mdblY0; });

    // Rows whose centres lie within the polygon's height and the clip; each
    // edge covers the rows whose centres lie in [top, bottom).
    const int lintFirstRow = Ceil(std::max(ldblTop - 0.5, static_cast<double>(mrecClip.top())));
    const int lintEndRow = Ceil(std::min(ldblBottom - 0.5, mrecClip.bottom() + 1.0)); // exclusive
    const double ldblClipLeft = mrecClip.left();
    const double ldblClipEnd = mrecClip.right() + 1.0;
    // Active edges with their crossing of the current row, kept in x order;
    // never more than all the edges, so the storage is sized once.
    struct TActive
    {
        double mdblX, mdblSlope, mdblY1;
    };
    std::vector<TActive> larrStorage(larrEdges.size());
    TActive* larrActive = larrStorage.data();
    std::size_t lintActive = 0;
    std::size_t lintNext = 0;
    for (int y = lintFirstRow; y < lintEndRow; ++y) {
        const double ldblY = y + 0.5;
        // Drop the edges that ended, keeping the order of the rest.
        std::size_t lintKept = 0;
        for (std::size_t k = 0; k < lintActive; ++k)
            if (larrActive[k].mdblY1 > ldblY)
                larrActive[lintKept++] = larrActive[k];
        lintActive = lintKept;
        while (lintNext < larrEdges.size() && larrEdges[lintNext].mdblY0 <= ldblY) {
            const TEdge& lrecEdge = larrEdges[lintNext++];
            if (lrecEdge.mdblY1 > ldblY)
                larrActive[lintActive++] = {lrecEdge.mdblX0 + (ldblY - lrecEdge.mdblY0) * lrecEdge.mdblSlope,
                                            lrecEdge.mdblSlope, lrecEdge.mdblY1};
        }
        // Sorted from the row before but for crossings and new edges:
        // insertion sort is linear here.
        for (std::size_t k = 1; k < lintActive; ++k) {
            if (!(larrActive[k - 1].mdblX > larrActive[k].mdblX))
                continue;
            const TActive lrecEdge = larrActive[k];
            std::size_t j = k;
            for (; j > 0 && larrActive[j - 1].mdblX > lrecEdge.mdblX; --j)
                larrActive[j] = larrActive[j - 1];
            larrActive[j] = lrecEdge;
        }
        auto* larrRow = reinterpret_cast<std::uint32_t*>(marrBits + y * mintStride);
        for (std::size_t k = 0; k + 1 < lintActive; k += 2) {
            const double ldblLeft = std::max(larrActive[k].mdblX - 0.5, ldblClipLeft);
            const double ldblRight = std::min(larrActive[k + 1].mdblX - 0.5, ldblClipEnd);
            if (ldblRight > ldblLeft) {
                const int lintX0 = Ceil(ldblLeft);
                const int lintX1 = Ceil(ldblRight);
                if (lintX1 > lintX0)
                    PutSpan(larrRow + lintX0, lintX1 - lintX0, lobjInk);
            }
        }
        for (std::size_t k = 0; k < lintActive; ++k)
            larrActive[k].mdblX += larrActive[k].mdblSlope;
    }
}

void TChartRaster::DrawPolyline(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor,
                                double adblWidth, Qt::PenStyle aenmStyle)
{
    const TChartInk lobjInk(aclrColor);
    if (aintCount < 2 || aenmStyle == Qt::NoPen || lobjInk.Invisible() || mrecClip.isEmpty())
        return;
    const double ldblScale = (mdblSx + mdblSy) / 2;
    const double ldblWidth = adblWidth <= 0.0 ? 1.0 : std::max(1.0, adblWidth * ldblScale);
    TChartDash lobjDash(aenmStyle, ldblWidth);
    const double ldblMargin = ldblWidth + 1.0;
    const QRectF lrecReach(
        QPointF(mrecClip.left() - ldblMargin, mrecClip.top() - ldblMargin),
        QPointF(mrecClip.right() + 1.0 + ldblMargin, mrecClip.bottom() + 1.0 + ldblMargin));
    marrMapped.resize(aintCount);
    for (std::size_t i = 0; i < aintCount; ++i)
        marrMapped[i] = Map(aarrPoints[i]);

    TSegmentPen lrecPen{ldblWidth, &lobjInk, lobjDash.Solid() ? nullptr : &lobjDash};
    double ldblTravel = 0.0; // distance along the path, for the dashes
    TCourse lrecPrevious;
    std::size_t lintNext = 1; // end of the next segment that has a length
    for (std::size_t i = 0; i + 1 < aintCount; ++i) {
        const QPointF lrecA = marrMapped[i];
        const QPointF lrecB = marrMapped[i + 1];
        if (!IsFinite(lrecA) || !IsFinite(lrecB)) {
            lrecPrevious = TCourse(); // a gap: the line resumes with a cap
            continue;
        }
        const TCourse lrecCourse = TCourse::Of(lrecA, lrecB);
        if (lrecCourse.mintSign == 0)
            continue; // a repeated point keeps the course going
        // Thick segments that carry on in the same direction share their
        // joint exactly; anywhere else (ends, turns, reversals) a square cap
        // closes it.
        lintNext = std::max(lintNext, i + 2);
        while (lintNext < aintCount && marrMapped[lintNext] == lrecB)
            ++lintNext;
        const TCourse lrecFollowing =
            lintNext < aintCount ? TCourse::Of(lrecB, marrMapped[lintNext]) : TCourse();
        const bool lblnCapStart = !(lrecPrevious == lrecCourse);
        const bool lblnCapEnd = !(lrecFollowing == lrecCourse);
        lrecPrevious = lrecCourse;
        const double ldblLength = lrecPen.mobjDash ? Distance(lrecA, lrecB) : 0.0;
        const double ldblStart = ldblTravel;
        ldblTravel += std::isfinite(ldblLength) ? ldblLength : 0.0;

        // Most segments lie wholly inside or wholly off to one side.
        if ((lrecA.x() < lrecReach.left() && lrecB.x() < lrecReach.left()) ||
            (lrecA.x() > lrecReach.right() && lrecB.x() > lrecReach.right()) ||
            (lrecA.y() < lrecReach.top() && lrecB.y() < lrecReach.top()) ||
            (lrecA.y() > lrecReach.bottom() && lrecB.y() > lrecReach.bottom()))
            continue;
        QPointF lrecFrom = lrecA, lrecTo = lrecB;
        const bool lblnInside = lrecA.x() >= lrecReach.left() && lrecA.x() <= lrecReach.right() &&
                                lrecB.x() >= lrecReach.left() && lrecB.x() <= lrecReach.right() &&
                                lrecA.y() >= lrecReach.top() && lrecA.y() <= lrecReach.bottom() &&
                                lrecB.y() >= lrecReach.top() && lrecB.y() <= lrecReach.bottom();
        if (!lblnInside) {
            if (!ClipSegment(lrecFrom, lrecTo, lrecReach) || !IsFinite(lrecFrom) || !IsFinite(lrecTo))
                continue;
            // Far ends cut in double precision may land a hair outside; everything below relies on
            // coordinates within the reach.
            lrecFrom = ClampToReach(lrecFrom, lrecReach);
            lrecTo = ClampToReach(lrecTo, lrecReach);
            if (TCourse::Of(lrecFrom, lrecTo).mintSign == 0)
                continue;
        }
        const double ldblFromDistance =
            ldblStart + (lrecPen.mobjDash && lrecFrom != lrecA ? Distance(lrecA, lrecFrom) : 0.0);
        DrawSegment(lrecFrom, lrecTo, lrecCourse.mblnAlongX, lblnCapStart && lrecFrom == lrecA,
                    lblnCapEnd && lrecTo == lrecB, ldblFromDistance, lrecPen);
    }
}

void TChartRaster::DrawSegment(QPointF arecFrom, QPointF arecTo, bool ablnAlongX, bool ablnCapFrom,
                               bool ablnCapTo, double adblDistance, const TSegmentPen& arecPen)
{
    const TChartInk& lobjInk = *arecPen.mobjInk;
    const double ldblWidth = arecPen.mdblWidth;
    const bool lblnThin = ldblWidth <= 1.0;
    const double ldblMajorFrom = ablnAlongX ? arecFrom.x() : arecFrom.y();
    const double ldblMajorTo = ablnAlongX ? arecTo.x() : arecTo.y();
    const double ldblMinorFrom = ablnAlongX ? arecFrom.y() : arecFrom.x();
    const double ldblMinorTo = ablnAlongX ? arecTo.y() : arecTo.x();
    if (ldblMajorFrom == ldblMajorTo)
        return; // clipped to a point
    const bool lblnForward = ldblMajorTo > ldblMajorFrom;
    const double ldblLow = lblnForward ? ldblMajorFrom : ldblMajorTo;
    const double ldblHigh = lblnForward ? ldblMajorTo : ldblMajorFrom;
    const double ldblMinorAtLow = lblnForward ? ldblMinorFrom : ldblMinorTo;
    const double ldblMinorAtHigh = lblnForward ? ldblMinorTo : ldblMinorFrom;
    // The major axis is the longer one, so the slope is at most 1; ends cut close together could
    // make rounding say otherwise.
    const double ldblSlope = ClampSafe((ldblMinorAtHigh - ldblMinorAtLow) / (ldblHigh - ldblLow), -1.0, 1.0);
    // Across the major axis a run wide enough to keep the stroke's width on
    // slopes; a hairline is one pixel.
    const double ldblHalfRun = lblnThin ? 0.5 : ldblWidth * std::sqrt(1.0 + ldblSlope * ldblSlope) / 2;
    const double ldblCap = ldblWidth / 2;
    const int lintMajorMin = ablnAlongX ? mrecClip.left() : mrecClip.top();
    const int lintMajorMax = ablnAlongX ? mrecClip.right() : mrecClip.bottom();
    const int lintMinorMin = ablnAlongX ? mrecClip.top() : mrecClip.left();
    const int lintMinorEnd = (ablnAlongX ? mrecClip.bottom() : mrecClip.right()) + 1;

    // Steps whose pixel centres lie in [low, high) follow the slope; the steps
    // before and after hold the end's minor position: a hairline's end pixels,
    // or a thick line's square caps where it has them.
    const bool lblnCapLow = lblnForward ? ablnCapFrom : ablnCapTo;
    const bool lblnCapHigh = lblnForward ? ablnCapTo : ablnCapFrom;
    const int lintLinearFirst = Ceil(ldblLow - 0.5);
    const int lintLinearLast = Ceil(ldblHigh - 0.5) - 1;
    const int lintFirst =
        lblnThin ? Floor(ldblLow) : (lblnCapLow ? Ceil(ldblLow - ldblCap - 0.5) : lintLinearFirst);
    const int lintLast =
        lblnThin ? Floor(ldblHigh) : (lblnCapHigh ? Ceil(ldblHigh + ldblCap - 0.5) - 1 : lintLinearLast);

    auto RunStart = [&](int aintMajor) {
        const double ldblCentre = aintMajor + 0.5;
        const double ldblMinor = ldblCentre <= ldblLow ? ldblMinorAtLow
                                 : ldblCentre >= ldblHigh
                                     ? ldblMinorAtHigh
                                     : ldblMinorAtLow + (ldblCentre - ldblLow) * ldblSlope;
        return ldblMinor - ldblHalfRun - 0.5;
    };
    constexpr double cdblOne = 4294967296.0; // 2^32
    const std::int64_t lintLength = Fixed(2.0 * ldblHalfRun * cdblOne);
    const double ldblMinorLow = std::min(ldblMinorAtLow, ldblMinorAtHigh) - ldblHalfRun - 1.0;
    const double ldblMinorHigh = std::max(ldblMinorAtLow, ldblMinorAtHigh) + ldblHalfRun + 1.0;
    const bool lblnClamped = ldblMinorLow < lintMinorMin || ldblMinorHigh > lintMinorEnd;
    // adblStart is the run start at aintFrom; when the clip cuts steps off the front, the start moves
    // on with them.
    auto Runs = [&](int aintFrom, int aintTo, double adblStart, double adblStep) {
        const int lintClippedFrom = std::max(aintFrom, lintMajorMin);
        aintTo = std::min(aintTo, lintMajorMax);
        if (lintClippedFrom > aintTo)
            return;
        adblStart += (lintClippedFrom - aintFrom) * adblStep;
        aintFrom = lintClippedFrom;
        const std::int64_t lintStart = Fixed(adblStart * cdblOne);
        const std::int64_t lintStep = Fixed(adblStep * cdblOne);
        if (ablnAlongX)
            PutRunsFor<true>(lblnClamped, marrBits, mintStride, aintFrom, aintTo, lintStart, lintStep,
                             lintLength, lintMinorMin, lintMinorEnd, lobjInk);
        else
            PutRunsFor<false>(lblnClamped, marrBits, mintStride, aintFrom, aintTo, lintStart, lintStep,
                              lintLength, lintMinorMin, lintMinorEnd, lobjInk);
    };

    if (!arecPen.mobjDash) {
        const int lintMiddleFirst = std::max(lintFirst, lintLinearFirst);
        const int lintMiddleLast = std::min(lintLast, lintLinearLast);
        const int lintLowCapLast = std::min(lintLast, lintLinearFirst - 1);
        const int lintHighCapFirst = std::max(lintFirst, lintLinearLast + 1);
        if (lintFirst <= lintLowCapLast)
            Runs(lintFirst, lintLowCapLast, RunStart(lintFirst), 0.0);
        if (lintMiddleFirst <= lintMiddleLast)
            Runs(lintMiddleFirst, lintMiddleLast, RunStart(lintMiddleFirst), ldblSlope);
        if (lintHighCapFirst <= lintLast)
            Runs(lintHighCapFirst, lintLast, RunStart(lintLast), 0.0);
        return;
    }

    // Dashed: walk the steps in path order, the pattern advancing by the path
    // length of one step.
    TChartDash& lobjDash = *arecPen.mobjDash;
    const double ldblStepLength = std::sqrt(1.0 + ldblSlope * ldblSlope);
    const int lintBegin = std::max(lintFirst, lintMajorMin), lintEnd = std::min(lintLast, lintMajorMax);
    if (lintBegin > lintEnd)
        return;
    const int lintDirection = lblnForward ? 1 : -1;
    int m = lblnForward ? lintBegin : lintEnd;
    lobjDash.Seek(adblDistance + std::max(0.0, (m + 0.5 - ldblMajorFrom) * lintDirection) * ldblStepLength);
    for (int lintSteps = lintEnd - lintBegin + 1; lintSteps > 0; --lintSteps, m += lintDirection) {
        if (lobjDash.On()) {
            const double ldblStart = RunStart(m);
            const int lintFrom = std::max(Ceil(ldblStart), lintMinorMin);
            const int lintTo = std::min(Ceil(ldblStart + 2.0 * ldblHalfRun), lintMinorEnd);
            for (int i = lintFrom; i < lintTo; ++i) {
                auto& lintPixel = ablnAlongX
                                      ? *reinterpret_cast<std::uint32_t*>(
                                            marrBits + i * mintStride + m * qsizetype(sizeof(std::uint32_t)))
                                      : reinterpret_cast<std::uint32_t*>(marrBits + m * mintStride)[i];
                lobjInk.Put(lintPixel);
            }
        }
        lobjDash.Advance(ldblStepLength);
    }
}
