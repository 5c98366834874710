#include "chart/chart_raster.h"

#include "chart/chart_geometry.h"
#include "chart/chart_raster_pixels.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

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

// The runs of a smooth line: as PutRuns, but aintStart is the low edge of the
// stroke across the line (pixel k spans [k, k + 1)), and the pixels at either
// side of a run get the ink by the share of them it covers.
template <bool AlongX>
void PutSmoothRuns(uchar* aarrBits, qsizetype aintStride, int aintFirst, int aintLast, std::int64_t aintStart,
                   std::int64_t aintStep, std::int64_t aintLength, int aintMinorMin, int aintMinorEnd,
                   const TChartInk& aobjInk)
{
    for (int m = aintFirst; m <= aintLast; ++m, aintStart += aintStep) {
        auto Pixel = [&](int k) -> std::uint32_t& {
            return AlongX ? *reinterpret_cast<std::uint32_t*>(aarrBits + k * aintStride +
                                                              m * qsizetype(sizeof(std::uint32_t)))
                          : reinterpret_cast<std::uint32_t*>(aarrBits + m * aintStride)[k];
        };
        // Coverage in 256ths, put as 255ths.
        auto Put = [&](int k, std::uint32_t aintCover) {
            if (k < aintMinorMin || k >= aintMinorEnd || aintCover == 0)
                return;
            if (aintCover >= 256)
                aobjInk.Put(Pixel(k));
            else
                aobjInk.PutCovered(Pixel(k), aintCover - (aintCover >> 8));
        };
        const std::int64_t lintEnd = aintStart + aintLength;
        const int lintLow = static_cast<int>(aintStart >> 32);
        const int lintHigh = static_cast<int>(lintEnd >> 32);
        const std::uint32_t lintLowPart = static_cast<std::uint32_t>(aintStart) >> 24;
        const std::uint32_t lintHighPart = static_cast<std::uint32_t>(lintEnd) >> 24;
        if (lintLow == lintHigh) {
            Put(lintLow, lintHighPart - lintLowPart);
            continue;
        }
        Put(lintLow, 256 - lintLowPart);
        const int lintFullFrom = std::max(lintLow + 1, aintMinorMin);
        const int lintFullTo = std::min(lintHigh, aintMinorEnd);
        for (int k = lintFullFrom; k < lintFullTo; ++k)
            aobjInk.Put(Pixel(k));
        Put(lintHigh, lintHighPart);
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

void TChartRaster::DrawPolyline(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor,
                                double adblWidth, Qt::PenStyle aenmStyle, bool ablnSmooth)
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

    TSegmentPen lrecPen{ldblWidth, &lobjInk, lobjDash.Solid() ? nullptr : &lobjDash, ablnSmooth};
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
    // A smooth hairline is a stroke one pixel wide, so it keeps its weight on slopes too.
    const double ldblHalfRun = lblnThin && !arecPen.mblnSmooth
                                   ? 0.5
                                   : ldblWidth * std::sqrt(1.0 + ldblSlope * ldblSlope) / 2;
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
        if (arecPen.mblnSmooth) {
            // The run start is the first covered pixel centre; a smooth run starts at the stroke's edge.
            const std::int64_t lintEdge = lintStart + (std::int64_t(1) << 31);
            if (ablnAlongX)
                PutSmoothRuns<true>(marrBits, mintStride, aintFrom, aintTo, lintEdge, lintStep, lintLength,
                                    lintMinorMin, lintMinorEnd, lobjInk);
            else
                PutSmoothRuns<false>(marrBits, mintStride, aintFrom, aintTo, lintEdge, lintStep, lintLength,
                                     lintMinorMin, lintMinorEnd, lobjInk);
            return;
        }
        if (ablnAlongX)
            PutRunsFor<true>(lblnClamped, marrBits, mintStride, aintFrom, aintTo, lintStart, lintStep,
                             lintLength, lintMinorMin, lintMinorEnd, lobjInk);
        else
            PutRunsFor<false>(lblnClamped, marrBits, mintStride, aintFrom, aintTo, lintStart, lintStep,
                              lintLength, lintMinorMin, lintMinorEnd, lobjInk);
    };

    // A smooth step: each pixel across the run gets the ink by the share of it the stroke covers.
    auto SmoothStep = [&](int aintMajor) {
        const double ldblLow = RunStart(aintMajor) + 0.5;
        const double ldblHigh = ldblLow + 2.0 * ldblHalfRun;
        const int lintFrom = std::max(Floor(ldblLow), lintMinorMin);
        const int lintTo = std::min(Ceil(ldblHigh), lintMinorEnd);
        for (int i = lintFrom; i < lintTo; ++i) {
            const double ldblCover = std::min(i + 1.0, ldblHigh) - std::max(double(i), ldblLow);
            if (ldblCover <= 0.0)
                continue;
            auto& lintPixel = ablnAlongX ? *reinterpret_cast<std::uint32_t*>(
                                               marrBits + i * mintStride + aintMajor * qsizetype(sizeof(std::uint32_t)))
                                         : reinterpret_cast<std::uint32_t*>(marrBits + aintMajor * mintStride)[i];
            if (ldblCover >= 1.0)
                lobjInk.Put(lintPixel);
            else
                lobjInk.PutCovered(lintPixel, static_cast<std::uint32_t>(ldblCover * 255.0 + 0.5));
        }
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
        if (lobjDash.On() && arecPen.mblnSmooth) {
            SmoothStep(m);
        } else if (lobjDash.On()) {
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
