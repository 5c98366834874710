#pragma once

// The long-time curves of an electronic release against the band its catalogue data declares: the
// Min curve starts at or above the low pick-up, the Max curve at or below the high one, the Center
// curve passes through the delay at 6 x the setting and the edges the declared share away, and Min,
// Center and Max stay in order.

#include "catalogue/catalogue_test_support.h"
#include "curves/curve_test_support.h"
#include "foundation/text_formats.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace LongTimeBand {

// Two decimals of chart units.
inline constexpr double cdblRounding = 0.0051;

using CatalogueTest::ChartX;
using CatalogueTest::ChartY;

// "a,b" as two numbers.
inline std::pair<double, double> Pair(const QString& astrText)
{
    const QStringList larrParts = astrText.split(u',');
    return {larrParts.value(0).toDouble(), larrParts.value(1).toDouble()};
}

inline void ExpectInsideBand(const std::array<TPointFArray, 3>& aarrCurves, double adblSetting,
                             double adblDelay, std::pair<double, double> arecPickupBand,
                             std::pair<double, double> arecDelayBand)
{
    // No trip at or below the low pick-up, a trip at the high one.
    EXPECT_GE(aarrCurves[0].first().x(), ChartX(arecPickupBand.first * adblSetting) - cdblRounding);
    EXPECT_LE(aarrCurves[2].first().x(), ChartX(arecPickupBand.second * adblSetting) + cdblRounding);
    const double ldblSix = ChartX(6 * adblSetting);
    EXPECT_NEAR(CurveXAtY(aarrCurves[1], ChartY(adblDelay)), ldblSix, 0.02);
    EXPECT_NEAR(CurveXAtY(aarrCurves[0], ChartY(adblDelay * (1 + arecDelayBand.first))), ldblSix, 0.02);
    EXPECT_NEAR(CurveXAtY(aarrCurves[2], ChartY(adblDelay * (1 + arecDelayBand.second))), ldblSix, 0.02);
    const double ldblBottom =
        std::max({aarrCurves[0].back().y(), aarrCurves[1].back().y(), aarrCurves[2].back().y()});
    for (double y = ldblBottom + 0.5; y < aarrCurves[0].first().y(); y += 1.0) {
        EXPECT_LE(CurveXAtY(aarrCurves[0], y), CurveXAtY(aarrCurves[1], y) + cdblRounding) << y;
        EXPECT_LE(CurveXAtY(aarrCurves[1], y), CurveXAtY(aarrCurves[2], y) + cdblRounding) << y;
    }
}

} // namespace LongTimeBand
