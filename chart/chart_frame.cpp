#include "chart/chart_frame.h"

#include <cmath>

namespace {

// The curve engine treats non-positive amperes and seconds as this value, so a
// stray zero lands far off the chart instead of producing -inf.
constexpr double cdblSmallestValue = 1e-7;

double SafeLog10(double adblValue)
{
    return std::log10(adblValue > 0.0 ? adblValue : cdblSmallestValue);
}

} // namespace

double TChartUnits::AtoX(double adblA) const
{
    return SafeLog10(adblA) * mdblDecadeSize - mrecOffset.x();
}

double TChartUnits::StoY(double adblS) const
{
    return SafeLog10(adblS) * mdblDecadeSize - mrecOffset.y();
}

double TChartUnits::XtoA(double adblX) const
{
    return std::pow(10.0, (adblX + mrecOffset.x()) / mdblDecadeSize);
}

double TChartUnits::YtoS(double adblY) const
{
    return std::pow(10.0, (adblY + mrecOffset.y()) / mdblDecadeSize);
}

bool TChartRange::IsValid() const
{
    return std::isfinite(mdblMin) && std::isfinite(mdblMax) && mdblMin > 0.0 && mdblMax > mdblMin;
}

bool TChartRange::Contains(const TChartRange& arecOther) const
{
    return mdblMin <= arecOther.mdblMin && mdblMax >= arecOther.mdblMax;
}

TChartFrame::TChartFrame(const QRectF& arecPlot, const TChartRange& arecBottom, const TChartRange& arecLeft,
                         const TChartUnits& arecUnits)
    : mrecPlot(arecPlot), mrecBottom(arecBottom), mrecLeft(arecLeft), mrecUnits(arecUnits)
{
    const double ldblX0 = mrecUnits.AtoX(arecBottom.mdblMin);
    const double ldblX1 = mrecUnits.AtoX(arecBottom.mdblMax);
    const double ldblY0 = mrecUnits.StoY(arecLeft.mdblMin);
    const double ldblY1 = mrecUnits.StoY(arecLeft.mdblMax);
    mdblKx = ldblX1 != ldblX0 ? arecPlot.width() / (ldblX1 - ldblX0) : 1.0;
    mdblBx = arecPlot.left() - mdblKx * ldblX0;
    // Time grows upwards: the range minimum sits on the plot's bottom edge.
    mdblKy = ldblY1 != ldblY0 ? -arecPlot.height() / (ldblY1 - ldblY0) : -1.0;
    mdblBy = arecPlot.bottom() - mdblKy * ldblY0;
}

QPointF TChartFrame::PixelToUnits(QPointF arecPixel) const
{
    return {(arecPixel.x() - mdblBx) / mdblKx, (arecPixel.y() - mdblBy) / mdblKy};
}
