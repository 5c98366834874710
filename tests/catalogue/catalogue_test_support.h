#pragma once

// The built-in plot's chart coordinates and catalogue pair texts, as the catalogue tests check them.

#include <QString>
#include <QStringList>
#include <cmath>
#include <utility>

// Two decimals of chart units.
inline constexpr double cdblRounding = 0.0051;

inline double ChartX(double adblAmperes)
{
    return 40.0 + 43.429 * std::log10(adblAmperes / 2.0);
}
inline double ChartY(double adblSeconds)
{
    return 120.0 + 43.429 * std::log10(adblSeconds / 0.01);
}

// The two numbers of an "a,b" text.
inline std::pair<double, double> Pair(const QString& astrText)
{
    const QStringList larrParts = astrText.split(u',');
    return {larrParts.value(0).toDouble(), larrParts.value(1).toDouble()};
}
