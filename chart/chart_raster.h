#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cstddef>
#include <optional>
#include <vector>

class QPainter;
class TChartInk;
class TChartDash;

// Writes the chart's bulk pixels (band fills, series lines, the dotted grid)
// straight into a 32-bit image. The raster engine spends most of a busy
// chart's repaint on per-span overhead for translucent fills and wide pens;
// these few shapes are simple enough to scan-convert directly, which keeps a
// full repaint of hundreds of curves within a frame. Points are given in the
// painter's logical coordinates and mapped by its device transform.
class TChartRaster
{
public:
    // A raster for the image the painter paints on, or nothing when that is
    // not a premultiplied or RGB 32-bit image, or when the device transform
    // rotates or shears (printers, PDF and pictures go through QPainter).
    static std::optional<TChartRaster> For(QPainter& aobjPainter);

    // Restricts drawing to a rectangle in logical coordinates (always also to
    // the image).
    void SetClip(const QRectF& arecLogical);
    QRect DeviceClip() const { return mrecClip; }

    // Odd-even fill of a closed polygon; pixels whose centres lie inside.
    void FillPolygon(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor);
    // Many polygons, each filled as FillPolygon would, one after another, but
    // walked row by row together: the same picture for less memory traffic.
    struct TPolygon
    {
        std::vector<QPointF> marrPoints;
        QColor mclrColor;
    };
    void FillPolygons(const std::vector<TPolygon>& aarrPolygons);
    // A polyline with square caps; adblWidth in logical pixels (0 = one device
    // pixel); dashes follow QPen's patterns in units of the width. A smooth
    // line weighs each pixel by how much of it the stroke covers across the
    // line, so slopes show no stairs.
    void DrawPolyline(const QPointF* aarrPoints, std::size_t aintCount, const QColor& aclrColor,
                      double adblWidth, Qt::PenStyle aenmStyle = Qt::SolidLine, bool ablnSmooth = false);

private:
    class TPolygonScan;
    TChartRaster(uchar* aarrBits, qsizetype aintStride, QSize arecSize, double adblSx, double adblSy,
                 double adblDx, double adblDy);
    // How one polyline is stroked.
    struct TSegmentPen
    {
        double mdblWidth; // device pixels, at least 1
        const TChartInk* mobjInk;
        TChartDash* mobjDash; // null for a solid line
        bool mblnSmooth;
    };
    void DrawSegment(QPointF arecFrom, QPointF arecTo, bool ablnAlongX, bool ablnCapFrom, bool ablnCapTo,
                     double adblDistance, const TSegmentPen& arecPen);
    QPointF Map(QPointF arecPoint) const
    {
        return {mdblSx * arecPoint.x() + mdblDx, mdblSy * arecPoint.y() + mdblDy};
    }

    uchar* marrBits;
    qsizetype mintStride;
    QSize mrecSize;
    QRect mrecClip;
    double mdblSx, mdblSy, mdblDx, mdblDy;
    std::vector<QPointF> marrMapped; // a polyline in device pixels, reused
};
