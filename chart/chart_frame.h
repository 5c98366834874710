#pragma once

#include <QPointF>
#include <QRectF>

// Which of the chart's two value axes.
enum class TChartAxisId
{
    Bottom, // current, amperes
    Left    // time, seconds
};

// The log-scaled linear units the series are stored in: one decade of amperes
// or seconds spans mdblDecadeSize units, shifted by mrecOffset. With the
// defaults a unit is simply log10 of the value. Storing points this way lets a
// paint map them to pixels with one multiply-add per coordinate, no log10.
struct TChartUnits
{
    double mdblDecadeSize = 1.0;
    QPointF mrecOffset{0.0, 0.0};

    // Amperes (or seconds) to units; values <= 0 are taken as 1e-7, the
    // smallest positive value the curve engine uses.
    double AtoX(double adblA) const;
    double StoY(double adblS) const;
    double XtoA(double adblX) const;
    double YtoS(double adblY) const;
    QPointF ValueToUnits(QPointF arecAS) const { return {AtoX(arecAS.x()), StoY(arecAS.y())}; }
    QPointF UnitsToValue(QPointF arecXY) const { return {XtoA(arecXY.x()), YtoS(arecXY.y())}; }
};

// A closed value interval of one axis (amperes or seconds; both positive).
struct TChartRange
{
    double mdblMin = 1.0;
    double mdblMax = 10.0;

    bool IsValid() const;
    bool Contains(const TChartRange& arecOther) const;
    bool operator==(const TChartRange&) const = default;
};

// The geometry of one rendering of the chart: where the plot area lies in the
// painter's (logical) coordinates, and the linear maps between chart units and
// those coordinates. Everything a hook or a hit-test needs to place things.
class TChartFrame
{
public:
    TChartFrame() = default;
    TChartFrame(const QRectF& arecPlot, const TChartRange& arecBottom, const TChartRange& arecLeft,
                const TChartUnits& arecUnits);

    const QRectF& PlotRect() const { return mrecPlot; }
    const TChartRange& BottomRange() const { return mrecBottom; }
    const TChartRange& LeftRange() const { return mrecLeft; }
    const TChartUnits& Units() const { return mrecUnits; }

    // The whole area the chart was laid out in, and its text areas.
    QRectF mrecTarget;
    QRectF mrecTitle;        // empty when the title is blank
    QRectF mrecBottomAxis;   // tick labels and title under the plot
    QRectF mrecLeftAxis;     // tick labels and title left of the plot
    QRectF mrecLegend;       // empty when the legend is hidden
    double mdblScale = 1.0;  // logical pixels to the painter's coordinates
    bool mblnScreen = false; // true when drawn for the window (hooks may record hit areas)

    // Chart units <-> painter coordinates (one multiply-add each).
    double UnitXToPixel(double adblX) const { return mdblKx * adblX + mdblBx; }
    double UnitYToPixel(double adblY) const { return mdblKy * adblY + mdblBy; }
    QPointF UnitsToPixel(QPointF arecXY) const
    {
        return {UnitXToPixel(arecXY.x()), UnitYToPixel(arecXY.y())};
    }
    QPointF PixelToUnits(QPointF arecPixel) const;

    // Amperes and seconds <-> painter coordinates.
    double AtoPixel(double adblA) const { return UnitXToPixel(mrecUnits.AtoX(adblA)); }
    double StoPixel(double adblS) const { return UnitYToPixel(mrecUnits.StoY(adblS)); }
    QPointF ValueToPixel(QPointF arecAS) const { return {AtoPixel(arecAS.x()), StoPixel(arecAS.y())}; }
    QPointF PixelToValue(QPointF arecPixel) const { return mrecUnits.UnitsToValue(PixelToUnits(arecPixel)); }

    // Pixels per chart unit along each axis (y is negative: units grow upwards).
    double Kx() const { return mdblKx; }
    double Ky() const { return mdblKy; }

private:
    QRectF mrecPlot;
    TChartRange mrecBottom;
    TChartRange mrecLeft;
    TChartUnits mrecUnits;
    double mdblKx = 1.0, mdblBx = 0.0, mdblKy = -1.0, mdblBy = 0.0;
};
