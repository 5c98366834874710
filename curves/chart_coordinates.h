#pragma once

// Chart coordinates: amperes and seconds on logarithmic axes flattened to linear units, one decade
// spanning DecadeSize units. Every characteristic is computed and stored in these units and turned
// back into amperes and seconds only for display.

#include "curves/curve_geometry.h"
#include "curves/min_max_accuracy.h"
#include "foundation/text_formats.h"

#include <QPointF>
#include <QString>

class TKVLDataObjectDictionary;

// The plot parameters read from the system parameters' "PlotOrigin" and "ViewBox". A small value
// class: the main window holds one, and anything that converts coordinates takes it by reference.
class TChartCoordinates
{
public:
    // The built-in configuration: origin (40, 120) at 2 A and 0.01 s, 43.429 units per decade, plot
    // range 0.001 A to 10^6 A and 0.01 s to 10^4 s.
    TChartCoordinates();
    // Reads "PlotOrigin" (X, Y, A, S, DecadeSize) and "ViewBox" (MinX, MaxX, MinY, MaxY, MinA, MaxA,
    // MinS, MaxS) from the root of the system parameters; an absent entry keeps its built-in value.
    // An origin current or time or a decade size that is not positive would put the whole chart at
    // infinity, so it is a TKVLConvertError; so is a view box that is empty, not finite or wider than
    // 40 decades (ValidateViewBox).
    explicit TChartCoordinates(const TKVLDataObjectDictionary& aobjSystemParameters);
    static void ValidateViewBox(const TChartRect& arecRangeXY, const TChartRect& arecRangeAS, double adblDecadeSize);
    TChartCoordinates(const QPointF& arecOriginXY, const QPointF& arecOriginAS, double adblDecadeSize,
                      const TChartRect& arecRangeXY, const TChartRect& arecRangeAS);

    const QPointF& OriginXY() const { return mrecOriginXY; }
    const QPointF& OriginAS() const { return mrecOriginAS; }
    // log10(OriginA) * DecadeSize - OriginX, and the same for seconds.
    const QPointF& OffsetXY() const { return mrecOffsetXY; }
    double DecadeSize() const { return mdblDecadeSize; }
    // The plot area; Top is the larger Y (the longer time).
    const TChartRect& RangeXY() const { return mrecRangeXY; }
    const TChartRect& RangeAS() const { return mrecRangeAS; }

    void XYtoAS(const QPointF& arecXY, QPointF& arecAS) const;
    QPointF XYtoAS(const QPointF& arecXY) const;
    // Currents and times that are not positive are taken as 1e-7.
    void AStoXY(const QPointF& arecAS, QPointF& arecXY) const;
    QPointF AStoXY(const QPointF& arecAS) const;
    double AtoX(double adblA) const;
    double StoY(double adblS) const;

    // The same with another decade size and offset (the scale sheets of drawing output).
    static void XYtoAS(const QPointF& arecXY, QPointF& arecAS, double adblDecadeSize,
                       const QPointF& arecOffsetXY);
    static void AStoXY(const QPointF& arecAS, QPointF& arecXY, double adblDecadeSize,
                       const QPointF& arecOffsetXY);

    // Moves every point to the lower / upper edge of the bands: current by the X band, time by the
    // Y band. Either band may be null.
    void OffsetMinAccuracy(TPointFArray& aarrPoints, const TMinMaxAccuracy* aobjXAccuracy,
                           const TMinMaxAccuracy* aobjYAccuracy) const;
    void OffsetMaxAccuracy(TPointFArray& aarrPoints, const TMinMaxAccuracy* aobjXAccuracy,
                           const TMinMaxAccuracy* aobjYAccuracy) const;

private:
    QPointF mrecOriginXY;
    QPointF mrecOriginAS;
    double mdblDecadeSize = 1.0;
    QPointF mrecOffsetXY;
    TChartRect mrecRangeXY;
    TChartRect mrecRangeAS;
};

// Reads a catalogue "Voltage" text "primary/secondary" into two numbers and returns the text as it
// was. Both are 0 for an empty text and 210 for a text without "/". A side that is not a number is a
// TKVLConvertError.
QString GetDataVoltage(const QString& astrDataVoltageText, double& adblDataPrimaryVoltage,
                       double& adblDataSecondaryVoltage);
