/*
 * Fills polygons and strokes polylines of one colour straight into a QImage's pixel memory,
 * without going through QPainter's own drawing. TChartRaster::For only returns a raster when the
 * painter paints on an RGB32 or premultiplied ARGB32 image under a positive scale and offset. That
 * raster keeps the image's bits, its stride and that transform, and SetClip narrows the pixels it
 * may touch. FillPolygon scans rows and fills between pairs of edge crossings. DrawPolyline steps
 * each segment along its longer axis and puts a run of pixels across it, with square caps and
 * QPen's dash patterns. Pixels are either covered or not, judged by their centres, and every write
 * blends through TInk, source over destination, four or eight pixels at a time where SSE2 or AVX2
 * is available.
 */
#include "diagram/chart_raster.h"

#include "diagram/chart_geometry.h"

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
    // Red and blue sit 16 bits apart, so one 32-bit multiply scales both, and each sum stays below
    // 65536 so the slots never carry into each other. Adding the high byte and 0x80 before the
    // shift divides by 255 with rounding: 255 × 255 = 65025 gives (65025 + 254 + 128) >> 8 = 255.
    std::uint32_t lintRb = (aintPixel & 0x00FF00FFu) * aintAlpha;
    lintRb = ((lintRb + ((lintRb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    // Alpha and green are shifted down into the same two slots; after the same rounding their
    // quotients already stand in the high byte of each slot, so masking with 0xFF00FF00 puts them
    // back without a shift.
    std::uint32_t lintAg = ((aintPixel >> 8) & 0x00FF00FFu) * aintAlpha;
    lintAg = (lintAg + ((lintAg >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return lintAg | lintRb;
}

// A premultiplied source colour and how to put it on a pixel.
struct TInk
{
    std::uint32_t mintSource;
    // 255 minus the alpha: the share of the pixel below that survives; 255 means the colour is
    // fully transparent.
    std::uint32_t mintInverseAlpha; // 0 for an opaque colour

    explicit TInk(const QColor& aclrColor)
        : mintSource(qPremultiply(aclrColor.rgba())),
          mintInverseAlpha(255u - static_cast<std::uint32_t>(qAlpha(aclrColor.rgba())))
    {
    }
    bool Opaque() const { return mintInverseAlpha == 0; }
    bool Invisible() const { return mintInverseAlpha == 255; }
    // Source over: the pixel is scaled by the inverse alpha and the premultiplied source added, so
    // a source at alpha 128 keeps 127/255 of what lies below.
    void Put(std::uint32_t& aintPixel) const
    {
        aintPixel = mintInverseAlpha == 0 ? mintSource : mintSource + ByteMul(aintPixel, mintInverseAlpha);
    }
};

// QPen's dash patterns, in units of the pen width.
struct TDash
{
    // On and off lengths in pixels, alternating and starting with on; six fits the longest
    // pattern.
    double marrLengths[6] = {};
    int mintCount = 0;
    double mdblPeriod = 0.0;

    // adblUnit is the pen width in pixels, so a dash line of width 2 has 8-pixel dashes and
    // 4-pixel gaps.
    TDash(Qt::PenStyle aenmStyle, double adblUnit)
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
        // Any other style, solid included, leaves mintCount at 0 and is drawn solid.
        default:
            return; // solid
        }
        for (int i = 0; i < mintCount; ++i) {
            marrLengths[i] = larrPattern[i] * adblUnit;
            mdblPeriod += marrLengths[i];
        }
    }
    bool Solid() const { return mintCount == 0; }
    // Whether the pen is down at a distance along the path.
    bool On(double adblDistance) const
    {
        // Only the phase within one period matters. With dash 8 and gap 4 (period 12), 30 pixels
        // in is 2.5 periods, phase 6, inside the dash, so on. At 33 pixels the phase is 9, one
        // past the dash, so off. It is called only for dashed pens, whose period is above zero.
        const double ldblPeriods = adblDistance / mdblPeriod;
        double ldblPhase =
            (ldblPeriods - static_cast<double>(static_cast<long long>(ldblPeriods))) * mdblPeriod;
        for (int i = 0; i < mintCount; ++i) {
            // Even entries are dashes, odd ones gaps.
            if (ldblPhase < marrLengths[i])
                return i % 2 == 0;
            ldblPhase -= marrLengths[i];
        }
        return false;
    }
};

// First pixel whose centre lies at or after a coordinate.
inline int FirstCentreAtOrAfter(double adblPos)
{
    // Pixel i has its centre at i + 0.5: a coordinate of 3.5 gives 3, one of 3.6 gives 4.
    return static_cast<int>(std::ceil(adblPos - 0.5));
}

inline int ClampToInt(double adblValue, int aintLow, int aintHigh)
{
    if (!(adblValue > aintLow))
        return aintLow;
    if (adblValue > aintHigh)
        return aintHigh;
    return static_cast<int>(adblValue);
}

inline int Floor(double adblValue)
{
    const int lintTruncated = static_cast<int>(adblValue);
    // Truncation goes toward zero, so negatives with a fraction are stepped down: -1.5 truncates
    // to -1 and becomes -2.
    return lintTruncated - (adblValue < lintTruncated ? 1 : 0);
}

// Rounds a value already scaled to 32.32 fixed point (well inside 2^63).
inline std::int64_t Fixed(double adblScaled)
{
    // Rounds half away from zero: 2.5 becomes 3 and -2.5 becomes -3.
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
    // Truncation toward zero already gives the ceiling for negatives; positives with a fraction
    // step up: 2.1 gives 3, -2.5 gives -2.
    return lintTruncated + (adblValue > lintTruncated ? 1 : 0);
}

// Puts the ink on a run of pixels: a plain fill when opaque, else the source
// over each pixel, four at a time where SSE2 is there.
#ifdef TSN_CHART_AVX2
// Eight pixels at a time; returns how many it blended (a multiple of eight).
__attribute__((target("avx2"))) int BlendSpanAvx2(std::uint32_t* aarrPixels, int aintCount,
                                                  const TInk& aobjInk)
{
    // The same blend as the SSE2 loop in PutSpan, on eight pixels per step.
    const __m256i lobjZero = _mm256_setzero_si256();
    const __m256i lobjSource = _mm256_set1_epi32(static_cast<int>(aobjInk.mintSource));
    // The inverse alpha sits in each 16-bit lane, one lane per colour byte once the bytes are
    // widened.
    const __m256i lobjAlpha = _mm256_set1_epi16(static_cast<short>(aobjInk.mintInverseAlpha));
    const __m256i lobjHalf = _mm256_set1_epi16(0x80);
    int i = 0;
    for (; i + 8 <= aintCount; i += 8) {
        // Unaligned loads and stores, so a span may start anywhere in a row.
        const __m256i lobjPixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aarrPixels + i));
        // unpack/pack work per 128-bit lane, so the pixel order survives.
        __m256i lobjLow = _mm256_mullo_epi16(_mm256_unpacklo_epi8(lobjPixels, lobjZero), lobjAlpha);
        __m256i lobjHigh = _mm256_mullo_epi16(_mm256_unpackhi_epi8(lobjPixels, lobjZero), lobjAlpha);
        // A widened byte times the inverse alpha is at most 65025 and, with 128 added, still under
        // 65536, so the unsigned 16-bit lanes and logical shifts lose no bit.
        lobjLow = _mm256_add_epi16(lobjLow, lobjHalf);
        lobjHigh = _mm256_add_epi16(lobjHigh, lobjHalf);
        lobjLow = _mm256_srli_epi16(_mm256_add_epi16(lobjLow, _mm256_srli_epi16(lobjLow, 8)), 8);
        lobjHigh = _mm256_srli_epi16(_mm256_add_epi16(lobjHigh, _mm256_srli_epi16(lobjHigh, 8)), 8);
        // Packing back to bytes and adding the premultiplied source with unsigned saturation gives
        // source over destination; a byte sum over 255 stops at 255.
        const __m256i lobjResult = _mm256_adds_epu8(_mm256_packus_epi16(lobjLow, lobjHigh), lobjSource);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(aarrPixels + i), lobjResult);
    }
    // The caller blends the rest, fewer than eight pixels, with the SSE2 and scalar loops.
    return i;
}

// Read once, at start-up, from the running processor, so the AVX2 code is only entered where the
// processor has it.
const bool cblnAvx2 = __builtin_cpu_supports("avx2");
#endif

inline void PutSpan(std::uint32_t* aarrPixels, int aintCount, const TInk& aobjInk)
{
    // An opaque colour simply replaces the pixels.
    if (aobjInk.Opaque()) {
        std::fill(aarrPixels, aarrPixels + aintCount, aobjInk.mintSource);
        return;
    }
    int i = 0;
#ifdef TSN_CHART_AVX2
    // i is left at the first pixel not yet blended, and each later loop goes on from there. A span
    // of 15 is done as 8 with AVX2, then 4 with SSE2, then 3 one by one.
    if (aintCount >= 8 && cblnAvx2)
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

// One run across a line's major axis: a column stretch when the line steps
// along x, a row stretch when it steps along y; clipped to the minor range.
inline void PutRun(uchar* aarrBits, qsizetype aintStride, bool ablnAlongX, int aintMajor, int aintFrom,
                   int aintTo, int aintMinorMin, int aintMinorEnd, const TInk& aobjInk)
{
    // The run is the half-open range [aintFrom, aintTo) of minor pixels, cut to [aintMinorMin,
    // aintMinorEnd); the major index must already lie inside the clip.
    aintFrom = std::max(aintFrom, aintMinorMin);
    aintTo = std::min(aintTo, aintMinorEnd);
    if (aintTo <= aintFrom)
        return;
    // Along x the major index is a column and the run walks down it one row stride at a time;
    // along y it is a row, and the run is a contiguous stretch that PutSpan can blend in blocks.
    if (ablnAlongX) {
        uchar* larrColumn = aarrBits + aintMajor * static_cast<qsizetype>(sizeof(std::uint32_t));
        for (int y = aintFrom; y < aintTo; ++y)
            aobjInk.Put(*reinterpret_cast<std::uint32_t*>(larrColumn + y * aintStride));
    } else {
        PutSpan(reinterpret_cast<std::uint32_t*>(aarrBits + aintMajor * aintStride) + aintFrom,
                aintTo - aintFrom, aobjInk);
    }
}

} // namespace

std::optional<TChartRaster> TChartRaster::For(QPainter& aobjPainter)
{
    // Any other device, any other pixel format, a transform beyond scale and offset, or a scale of
    // zero or below (a flipped axis) gives no raster.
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
    // Only the two axis scales and the offsets are kept; they map logical points to device pixels.
    return TChartRaster(larrBits, lobjImage->bytesPerLine(), lobjImage->size(), lobjTransform.m11(),
                        lobjTransform.m22(), lobjTransform.dx(), lobjTransform.dy());
}

// The clip starts as the whole image.
TChartRaster::TChartRaster(uchar* aarrBits, qsizetype aintStride, QSize arecSize, double adblSx,
                           double adblSy, double adblDx, double adblDy)
    : marrBits(aarrBits), mintStride(aintStride), mrecSize(arecSize), mrecClip(QPoint(0, 0), arecSize),
      mdblSx(adblSx), mdblSy(adblSy), mdblDx(adblDx), mdblDy(adblDy)
{
}

void TChartRaster::SetClip(const QRectF& arecLogical)
{
    // normalized accepts the rectangle's corners in any order.
    const QRectF lrecDevice = QRectF(Map(arecLogical.topLeft()), Map(arecLogical.bottomRight())).normalized();
    // Pixels whose centres lie inside the rectangle.
    const int lintLeft = FirstCentreAtOrAfter(lrecDevice.left());
    const int lintTop = FirstCentreAtOrAfter(lrecDevice.top());
    // Right and bottom are the last pixels whose centres lie before the edge. A rectangle from
    // 10.0 to 20.0 gives pixels 10 to 19. One from 10.2 to 10.4 holds no centre and leaves an
    // empty clip, on which both drawing methods draw nothing.
    const int lintRight = FirstCentreAtOrAfter(lrecDevice.right()) - 1;
    const int lintBottom = FirstCentreAtOrAfter(lrecDevice.bottom()) - 1;
    // Intersecting with the image keeps every row and column index the drawing methods take from
    // the clip inside the pixel buffer.
    mrecClip = QRect(QPoint(lintLeft, lintTop), QPoint(lintRight, lintBottom))
                   .intersected(QRect(QPoint(0, 0), mrecSize));
}

void TChartRaster::FillPolygon(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor)
{
    const TInk lobjInk(aclrColor);
    // Fewer than three points, a fully transparent colour or an empty clip draw nothing.
    if (aintCount < 3 || lobjInk.Invisible() || mrecClip.isEmpty())
        return;
    struct TEdge
    {
        double mdblX0, mdblY0, mdblY1, mdblSlope;
    };
    std::vector<TEdge> larrEdges;
    larrEdges.reserve(aintCount);
    double ldblTop = INFINITY, ldblBottom = -INFINITY;
    // Starting from the last point adds the closing edge from the last point back to the first.
    QPointF lrecPrev = Map(aarrPoints[aintCount - 1]);
    for (std::size_t i = 0; i < aintCount; ++i) {
        const QPointF lrecCur = Map(aarrPoints[i]);
        // Horizontal edges are dropped: they cross no row centre and their slope would divide by
        // zero. Each kept edge is stored top down, with its x at the top and its x change per unit
        // of y.
        if (lrecCur.y() != lrecPrev.y()) {
            const bool lblnDown = lrecPrev.y() < lrecCur.y();
            const QPointF& lrecA = lblnDown ? lrecPrev : lrecCur;
            const QPointF& lrecB = lblnDown ? lrecCur : lrecPrev;
            larrEdges.push_back(
                {lrecA.x(), lrecA.y(), lrecB.y(), (lrecB.x() - lrecA.x()) / (lrecB.y() - lrecA.y())});
            ldblTop = std::min(ldblTop, lrecA.y());
            ldblBottom = std::max(ldblBottom, lrecB.y());
        }
        lrecPrev = lrecCur;
    }
    // No sloped edge, or a height wholly above or below the clip, draws nothing.
    if (larrEdges.empty() || !(ldblBottom > mrecClip.top()) || !(ldblTop < mrecClip.bottom() + 1.0))
        return;
    // Sorting by top lets the row loop take in edges as it reaches them with one forward index.
    std::sort(larrEdges.begin(), larrEdges.end(),
              [](const TEdge& a, const TEdge& b) { return a.mdblY0 < b.mdblY0; });

    // Rows whose centres lie within the polygon's height and the clip.
    const int lintFirstRow = Ceil(std::max(ldblTop - 0.5, static_cast<double>(mrecClip.top())));
    // The rows form a half-open range: a top of 3.2 and a bottom of 7.5 give rows 3 (ceil 2.7) up
    // to 7 (ceil 7.0) exclusive, whose centres 3.5 to 6.5 lie in [3.2, 7.5).
    const int lintEndRow = Ceil(std::min(ldblBottom - 0.5, mrecClip.bottom() + 1.0)); // exclusive
    const double ldblClipLeft = mrecClip.left();
    const double ldblClipEnd = mrecClip.right() + 1.0;
    std::vector<const TEdge*> larrActive;
    std::vector<double> larrCrossings;
    larrActive.reserve(16);
    larrCrossings.reserve(16);
    std::size_t lintNext = 0;
    for (int y = lintFirstRow; y < lintEndRow; ++y) {
        const double ldblY = y + 0.5;
        // Each edge covers the rows whose centres lie in [top, bottom).
        while (lintNext < larrEdges.size() && larrEdges[lintNext].mdblY0 <= ldblY) {
            // An edge that ends at or above this centre is never taken in, since later rows lie
            // lower still.
            if (larrEdges[lintNext].mdblY1 > ldblY)
                larrActive.push_back(&larrEdges[lintNext]);
            ++lintNext;
        }
        larrCrossings.clear();
        std::size_t lintKept = 0;
        // Ended edges are dropped in place as the survivors are moved to the front.
        for (const TEdge* lobjEdge : larrActive) {
            if (lobjEdge->mdblY1 <= ldblY)
                continue;
            larrActive[lintKept++] = lobjEdge;
            // Insertion sort as we go: rows cross only a handful of edges.
            const double ldblX = lobjEdge->mdblX0 + (ldblY - lobjEdge->mdblY0) * lobjEdge->mdblSlope;
            larrCrossings.push_back(ldblX);
            for (std::size_t k = larrCrossings.size() - 1; k > 0 && larrCrossings[k - 1] > ldblX; --k)
                std::swap(larrCrossings[k - 1], larrCrossings[k]);
        }
        larrActive.resize(lintKept);
        auto* larrRow = reinterpret_cast<std::uint32_t*>(marrBits + y * mintStride);
        // Sorted crossings are filled pair by pair, first to second and third to fourth, which is
        // the even-odd rule: a region inside two overlapping loops stays unfilled.
        for (std::size_t k = 0; k + 1 < larrCrossings.size(); k += 2) {
            // Pixel x is filled when its centre lies in [left crossing, right crossing), cut to
            // the clip: crossings 2.3 and 5.7 give pixels from 2 (ceil 1.8) up to 6 (ceil 5.2)
            // exclusive, that is 2 to 5.
            const double ldblLeft = std::max(larrCrossings[k] - 0.5, ldblClipLeft);
            const double ldblRight = std::min(larrCrossings[k + 1] - 0.5, ldblClipEnd);
            if (!(ldblRight > ldblLeft))
                continue;
            const int lintX0 = Ceil(ldblLeft);
            const int lintX1 = Ceil(ldblRight);
            if (lintX1 > lintX0)
                PutSpan(larrRow + lintX0, lintX1 - lintX0, lobjInk);
        }
    }
}

void TChartRaster::DrawPolyline(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor,
                                double adblWidth, Qt::PenStyle aenmStyle)
{
    const TInk lobjInk(aclrColor);
    // Fewer than two points, no pen, a fully transparent colour or an empty clip draw nothing.
    if (aintCount < 2 || aenmStyle == Qt::NoPen || lobjInk.Invisible() || mrecClip.isEmpty())
        return;
    // The stroke width is given in logical units and turned into device pixels with the mean of
    // the two axis scales; a width of zero or less draws one pixel, and no stroke is thinner than
    // one.
    const double ldblScale = (mdblSx + mdblSy) / 2;
    const double ldblWidth = adblWidth <= 0.0 ? 1.0 : std::max(1.0, adblWidth * ldblScale);
    // A thin stroke puts a one-pixel run at each step and has no caps.
    const bool lblnThin = ldblWidth <= 1.0;
    const TDash lobjDash(aenmStyle, ldblWidth);
    const bool lblnDashed = !lobjDash.Solid();
    const double ldblCap = lblnThin ? 0.0 : ldblWidth / 2; // square caps close the joints of thick lines
    // The reach is the clip grown by the width plus one pixel, so a segment just outside the clip
    // still draws the part of its stroke or cap that falls inside.
    const double ldblMargin = ldblWidth + 1.0;
    const double ldblReachLeft = mrecClip.left() - ldblMargin,
                 ldblReachRight = mrecClip.right() + 1.0 + ldblMargin;
    const double ldblReachTop = mrecClip.top() - ldblMargin,
                 ldblReachBottom = mrecClip.bottom() + 1.0 + ldblMargin;
    const QRectF lrecReach(QPointF(ldblReachLeft, ldblReachTop), QPointF(ldblReachRight, ldblReachBottom));

    double ldblTravel = 0.0; // distance along the path, for the dashes
    QPointF lrecB = Map(aarrPoints[0]);
    for (std::size_t i = 1; i < aintCount; ++i) {
        const QPointF lrecA = lrecB;
        lrecB = Map(aarrPoints[i]);
        const double ldblDx = lrecB.x() - lrecA.x();
        const double ldblDy = lrecB.y() - lrecA.y();
        // Lengths are only needed for dashes; a solid line keeps the travel at zero and skips the
        // square root.
        const double ldblLength = lblnDashed ? std::sqrt(ldblDx * ldblDx + ldblDy * ldblDy) : 0.0;
        const double ldblTravelAtA = ldblTravel;
        ldblTravel += ldblLength;
        // A zero-length segment draws nothing and, having length zero, leaves the dash travel as
        // it was.
        if (ldblDx == 0.0 && ldblDy == 0.0)
            continue;
        // Most segments lie wholly inside or wholly off to one side.
        if ((lrecA.x() < ldblReachLeft && lrecB.x() < ldblReachLeft) ||
            (lrecA.x() > ldblReachRight && lrecB.x() > ldblReachRight) ||
            (lrecA.y() < ldblReachTop && lrecB.y() < ldblReachTop) ||
            (lrecA.y() > ldblReachBottom && lrecB.y() > ldblReachBottom))
            continue;
        // Segments wholly inside the reach skip ClipSegment; others are cut to the reach, and one
        // it rejects is skipped.
        QPointF lrecFrom = lrecA, lrecTo = lrecB;
        const bool lblnInside = lrecA.x() >= ldblReachLeft && lrecA.x() <= ldblReachRight &&
                                lrecB.x() >= ldblReachLeft && lrecB.x() <= ldblReachRight &&
                                lrecA.y() >= ldblReachTop && lrecA.y() <= ldblReachBottom &&
                                lrecB.y() >= ldblReachTop && lrecB.y() <= ldblReachBottom;
        if (!lblnInside && !ClipSegment(lrecFrom, lrecTo, lrecReach))
            continue;
        // The major axis is the one the segment moves further along, so the slope below is at most
        // 1 in size.
        const bool lblnAlongX = std::abs(ldblDx) >= std::abs(ldblDy);
        // Step along the major axis a pixel at a time and put a run across it,
        // wide enough to keep the stroke's width on slopes.
        const double ldblMajorFrom = lblnAlongX ? lrecFrom.x() : lrecFrom.y();
        const double ldblMajorTo = lblnAlongX ? lrecTo.x() : lrecTo.y();
        const double ldblMinorFrom = lblnAlongX ? lrecFrom.y() : lrecFrom.x();
        const double ldblMinorTo = lblnAlongX ? lrecTo.y() : lrecTo.x();
        const double ldblSlope = (lblnAlongX ? ldblDy : ldblDx) / (lblnAlongX ? ldblDx : ldblDy);
        // A thick run spans the stroke's width measured across the major axis, w · √(1 + s²):
        // width 2 at slope 1 gives a half run of about 1.41, a run of about 2.83 pixels.
        const double ldblHalfRun = lblnThin ? 0.5 : ldblWidth * std::sqrt(1.0 + ldblSlope * ldblSlope) / 2;
        const int lintMajorMin = lblnAlongX ? mrecClip.left() : mrecClip.top();
        const int lintMajorMax = lblnAlongX ? mrecClip.right() : mrecClip.bottom();
        const int lintMinorMin = lblnAlongX ? mrecClip.top() : mrecClip.left();
        const int lintMinorEnd = (lblnAlongX ? mrecClip.bottom() : mrecClip.right()) + 1;
        // A thin line covers the pixels its ends lie in; a thick one the
        // pixels whose centres lie within its capped length.
        const bool lblnForward = ldblMajorTo >= ldblMajorFrom;
        const double ldblLow = lblnForward ? ldblMajorFrom : ldblMajorTo;
        const double ldblHigh = lblnForward ? ldblMajorTo : ldblMajorFrom;
        const double ldblMinorAtLow = lblnForward ? ldblMinorFrom : ldblMinorTo;
        const double ldblMinorAtHigh = lblnForward ? ldblMinorTo : ldblMinorFrom;
        // A thick stroke of width 3 from 10.0 to 20.0 has caps of 1.5 and covers centres in [8.5,
        // 21.5): pixels 8 to 20. A thin line from 10.3 to 19.8 covers pixels 10 to 19, those
        // holding its ends.
        const int lintFirst =
            std::max(lintMajorMin, lblnThin ? Floor(ldblLow) : Ceil(ldblLow - ldblCap - 0.5));
        const int lintLast =
            std::min(lintMajorMax, lblnThin ? Floor(ldblHigh) : Ceil(ldblHigh + ldblCap - 0.5) - 1);
        // The clipped ends are placed by their distance from the segment's start, so a cut segment
        // keeps its dashes where the uncut one has them, carried on from the earlier segments.
        const double ldblDistanceFrom =
            ldblTravelAtA + (lblnDashed && lrecFrom != lrecA ? Distance(lrecA, lrecFrom) : 0.0);
        const double ldblDistanceTo = ldblTravelAtA + (lblnDashed ? Distance(lrecA, lrecTo) : 0.0);
        if (lintFirst > lintLast)
            continue;
        if (lblnDashed) {
            for (int m = lintFirst; m <= lintLast; ++m) {
                const double ldblCentre = m + 0.5;
                const double ldblT =
                    std::clamp((ldblCentre - ldblMajorFrom) / (ldblMajorTo - ldblMajorFrom), 0.0, 1.0);
                // Each pixel takes the dash state at its centre's place along the segment;
                // clamping to [0, 1] gives cap pixels the state at the nearest end.
                if (!lobjDash.On(ldblDistanceFrom + ldblT * (ldblDistanceTo - ldblDistanceFrom)))
                    continue;
                // The caps keep the end's minor position.
                const double ldblMinor = ldblCentre <= ldblLow ? ldblMinorAtLow
                                         : ldblCentre >= ldblHigh
                                             ? ldblMinorAtHigh
                                             : ldblMinorAtLow + (ldblCentre - ldblLow) * ldblSlope;
                // The run covers the minor pixels whose centres lie within the half run of the
                // line, and at least one pixel.
                const int lintRunFrom = Ceil(ldblMinor - ldblHalfRun - 0.5);
                PutRun(marrBits, mintStride, lblnAlongX, m, lintRunFrom,
                       std::max(lintRunFrom + 1, Ceil(ldblMinor + ldblHalfRun - 0.5)), lintMinorMin,
                       lintMinorEnd, lobjInk);
            }
            continue;
        }
        // Solid: the caps keep the ends' minor positions; between them the
        // run start moves by the slope each step, in 32.32 fixed point.
        const int lintLinearFirst = std::max(lintFirst, Floor(ldblLow - 0.5) + 1);
        // Linear pixels are those whose centres lie strictly between the ends. With low 10.7 and
        // high 19.8 they are 11 to 19. A thin line's pixel 10 holds the low end but has its centre
        // before it, so it takes the end's minor position through PutConstant.
        const int lintLinearLast = std::min(lintLast, Ceil(ldblHigh - 0.5) - 1);
        // The same run is put at each major pixel of a range, for the caps; a range whose start
        // lies past its end does nothing.
        auto PutConstant = [&](int aintFrom, int aintTo, double adblMinor) {
            const int lintRunFrom = Ceil(adblMinor - ldblHalfRun - 0.5);
            const int lintRunTo = std::max(lintRunFrom + 1, Ceil(adblMinor + ldblHalfRun - 0.5));
            for (int m = aintFrom; m <= aintTo; ++m)
                PutRun(marrBits, mintStride, lblnAlongX, m, lintRunFrom, lintRunTo, lintMinorMin,
                       lintMinorEnd, lobjInk);
        };
        PutConstant(lintFirst, std::min(lintLast, lintLinearFirst - 1), ldblMinorAtLow);
        if (lintLinearFirst <= lintLinearLast) {
            constexpr double cdblOne = 4294967296.0; // 2^32
            // The run start at the first linear centre is found as in the dashed branch, kept in
            // 32.32 fixed point and stepped by the slope, so the loop needs no floating-point
            // ceiling.
            const double ldblStart =
                ldblMinorAtLow + (lintLinearFirst + 0.5 - ldblLow) * ldblSlope - ldblHalfRun - 0.5;
            std::int64_t lintStart = Fixed(ldblStart * cdblOne);
            const std::int64_t lintStep = Fixed(ldblSlope * cdblOne);
            const std::int64_t lintLength = Fixed(2.0 * ldblHalfRun * cdblOne);
            constexpr std::int64_t cintCeil = (std::int64_t(1) << 32) - 1;
            for (int m = lintLinearFirst; m <= lintLinearLast; ++m, lintStart += lintStep) {
                // Adding 2^32 − 1 before the shift takes the ceiling of the fixed value: 1.25
                // gives 2 and exactly 2.0 gives 2, the same as Ceil in PutConstant.
                const int lintRunFrom = static_cast<int>((lintStart + cintCeil) >> 32);
                const int lintRunTo =
                    std::max(lintRunFrom + 1, static_cast<int>((lintStart + lintLength + cintCeil) >> 32));
                PutRun(marrBits, mintStride, lblnAlongX, m, lintRunFrom, lintRunTo, lintMinorMin,
                       lintMinorEnd, lobjInk);
            }
        }
        // The high cap runs from the first pixel past the linear ones to lintLast, at the high
        // end's minor position.
        PutConstant(std::max(lintFirst, lintLinearLast + 1), lintLast, ldblMinorAtHigh);
    }
}
