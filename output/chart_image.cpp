/*
 * Writes a TChartScene to a PNG or SVG file through the safe-write helpers, which also get the
 * paths the output must not replace. The PNG path renders the scene to an image of the requested
 * size; the SVG path paints the scene into a QSvgGenerator on the device that WriteFileSafely
 * supplies.
 */
#include "output/chart_image.h"

#include "chart/chart_scene.h"
#include "foundation/safe_write.h"

#include <QPainter>
#include <QSvgGenerator>

void WriteChartPng(const TChartScene& aobjScene, const QSize& arecSize, const QString& astrPath,
                   const QStringList& aarrInputs)
{
    WriteImageSafely(astrPath, aobjScene.RenderImage(arecSize), "PNG", aarrInputs);
}

void WriteChartSvg(const TChartScene& aobjScene, const QSize& arecSize, const QString& astrPath,
                   const QString& astrTitle, const QStringList& aarrInputs)
{
    WriteFileSafely(
        astrPath,
        [&](QIODevice& aobjDevice) {
            QSvgGenerator objSvg;
            objSvg.setOutputDevice(&aobjDevice);
            objSvg.setSize(arecSize);
            objSvg.setViewBox(QRect(QPoint(0, 0), arecSize));
            // One user unit is one logical pixel of the chart (96 per inch), as on the screen.
            objSvg.setResolution(96);
            objSvg.setTitle(astrTitle);
            QPainter objPainter;
            // Returning false, here or from end(), tells WriteFileSafely the write failed.
            if (!objPainter.begin(&objSvg))
                return false;
            const QRectF recTarget(QPointF(0, 0), QSizeF(arecSize));
            objPainter.fillRect(recTarget, Qt::white);
            aobjScene.Render(objPainter, recTarget, 1.0);
            return objPainter.end();
        },
        aarrInputs);
}
