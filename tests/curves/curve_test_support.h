#pragma once

// Printing and comparing curves in the curve engine's tests.

#include "foundation/text_formats.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

inline std::string CurveText(const TPointFArray& aarrCurve)
{
    QStringList arrParts;
    for (const QPointF& p : aarrCurve) {
        arrParts.append(QStringLiteral("(%1,%2)").arg(p.x(), 0, 'g', 10).arg(p.y(), 0, 'g', 10));
    }
    return arrParts.join(QLatin1Char(' ')).toStdString();
}

inline ::testing::AssertionResult CurvesNear(const TPointFArray& aarrActual, const TPointFArray& aarrExpected,
                                             double adblTolerance = 1e-9)
{
    bool blnSame = aarrActual.size() == aarrExpected.size();
    for (qsizetype i = 0; blnSame && i < aarrActual.size(); ++i) {
        blnSame = std::fabs(aarrActual[i].x() - aarrExpected[i].x()) <= adblTolerance &&
                  std::fabs(aarrActual[i].y() - aarrExpected[i].y()) <= adblTolerance;
    }
    if (blnSame) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\n  actual:   " << CurveText(aarrActual) << "\n  expected: " << CurveText(aarrExpected);
}

// The chart X at which a curve running down from the upper left first comes down to chart Y (linear
// between its points); +inf when it never gets that low.
inline double CurveXAtY(const TPointFArray& aarrCurve, double adblY)
{
    for (qsizetype i = 0; i < aarrCurve.size(); ++i) {
        if (aarrCurve[i].y() > adblY) {
            continue;
        }
        if (i == 0) {
            return aarrCurve[0].x();
        }
        const QPointF p = aarrCurve[i - 1];
        const QPointF q = aarrCurve[i];
        return p.x() + (q.x() - p.x()) * (p.y() - adblY) / (p.y() - q.y());
    }
    return std::numeric_limits<double>::infinity();
}

// Min left of (or on) Center left of (or on) Max, within a tolerance, at every adblStep of chart Y from
// adblFromY up to the top of the Min curve.
inline void ExpectKeysInOrder(const TPointFArray& aarrMin, const TPointFArray& aarrCenter,
                              const TPointFArray& aarrMax, double adblFromY, double adblStep,
                              double adblTolerance, const std::string& astrWhere)
{
    for (double y = adblFromY; !aarrMin.isEmpty() && y < aarrMin.first().y(); y += adblStep) {
        EXPECT_LE(CurveXAtY(aarrMin, y), CurveXAtY(aarrCenter, y) + adblTolerance) << astrWhere << " y " << y;
        EXPECT_LE(CurveXAtY(aarrCenter, y), CurveXAtY(aarrMax, y) + adblTolerance) << astrWhere << " y " << y;
    }
}
