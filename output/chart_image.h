#pragma once

// The chart as a picture file, as the screen shows it (curves, shading, labels and text tools): a PNG
// image or an SVG drawing with vector curves and real text. Both are written safely
// (WriteFileSafely): a failure keeps an existing file and an input path is refused.

#include <QSize>
#include <QString>
#include <QStringList>

class TChartScene;

// aarrInputs: files the picture must not replace (the study).
void WriteChartPng(const TChartScene& aobjScene, const QSize& arecSize, const QString& astrPath,
                   const QStringList& aarrInputs = {});
void WriteChartSvg(const TChartScene& aobjScene, const QSize& arecSize, const QString& astrPath,
                   const QString& astrTitle, const QStringList& aarrInputs = {});
