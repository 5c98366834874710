#include "diagram/chart_labels.h"

#include "chart/chart_geometry.h"
#include "chart/chart_series.h"
#include "chart/chart_text_box.h"
#include "chart/rect_area_map.h"
#include "curves/curve_geometry.h"
#include "curves/unit_common.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// The grid curve labels are placed on: fixed whatever the chart's size, so a search costs at most
// 90 x 60 emptiness tests.
constexpr int cintMapColumns = 90;
constexpr int cintMapRows = 60;
// A curve label sits this far right of and below its anchor, with these inner margins.
const QPointF crecLabelOffset(5.0, 2.0);
const QMarginsF crecLabelPadding(2.0, 1.0, 2.0, 1.0);
const QColor cclrSelectedBack = QColor::fromRgba(0x80FFFFFFu);

// Restores the painter however the pass ends.
class TPainterState
{
public:
    explicit TPainterState(QPainter& aobjPainter) : mobjPainter(aobjPainter) { mobjPainter.save(); }
    ~TPainterState() { mobjPainter.restore(); }
    TPainterState(const TPainterState&) = delete;
    TPainterState& operator=(const TPainterState&) = delete;

private:
    QPainter& mobjPainter;
};

class TLabelPass
{
public:
    TLabelPass(QPainter& aobjPainter, const TChartFrame& aobjFrame, const TChartLabelInput& arecInput,
               TRectAreaMap& aobjMap, std::vector<TCurveLabel>& aarrLabels)
        : mobjPainter(aobjPainter), mobjFrame(aobjFrame), mrecInput(arecInput), mobjMap(aobjMap),
          marrLabels(aarrLabels), mrecArea(aobjFrame.PlotRect()),
          mdblZoom(ChartZoomFactor(aobjFrame, arecInput.mrecViewBoxA, arecInput.mrecViewBoxS))
    {
    }

    void Run()
    {
        marrLabels.clear();
        mobjMap.ResetMap(TAreaRectF::FromRectF(mrecArea), cintMapColumns, cintMapRows);
        const TKVLDataObjectArray* lobjComponents = mrecInput.mobjComponents;
        if (lobjComponents == nullptr)
            return;
        TPainterState lobjState(mobjPainter);
        mobjPainter.setClipRect(mrecArea, Qt::IntersectClip);
        mobjPainter.setRenderHint(QPainter::TextAntialiasing, true);
        for (int i = 0; i < lobjComponents->GetCount(); ++i)
            if (const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
                lobjComponent && IsTextTool(*lobjComponent))
                DrawTextTool(i, *lobjComponent);
        if (!mrecInput.mblnCurveLabels)
            return;
        for (int i = 0; i < lobjComponents->GetCount(); ++i) {
            const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
            if (lobjComponent == nullptr || IsTextTool(*lobjComponent))
                continue;
            try {
                DrawCurveLabel(i, *lobjComponent);
            } catch (const TKVLError&) {
                // An item whose texts cannot be read gets no label; the others still do.
            }
        }
    }

private:
    struct TAnchor
    {
        QPointF mrecPos;
        QColor mclrColor;
    };

    static const TKVLDataObjectDictionary* Section(const TKVLDataObjectDictionary& aobjComponent,
                                                   const char* astrKey)
    {
        const TKVLDataObjectItem* lobjItem = aobjComponent.GetValue(QString::fromLatin1(astrKey));
        return lobjItem ? lobjItem->AsDictionary() : nullptr;
    }

    static bool IsTextTool(const TKVLDataObjectDictionary& aobjComponent)
    {
        const TKVLDataObjectDictionary* lobjData = Section(aobjComponent, "Data");
        return lobjData && lobjData->ReadAsString(QStringLiteral("Category")) == u"TOOLS" &&
               lobjData->ReadAsString(QStringLiteral("SubCategory")) == u"Text";
    }

    QString Localised(const QString& astrText) const
    {
        return mrecInput.mobjLang ? mrecInput.mobjLang->LocaleText(astrText) : astrText;
    }

    void Record(int aintIndex, const QStringList& aarrLines, const QRectF& arecBox)
    {
        marrLabels.push_back({aintIndex, aarrLines.join(QLatin1Char('\n')), arecBox});
    }

    // ---- text tools ----

    void DrawTextTool(int aintIndex, const TKVLDataObjectDictionary& aobjComponent)
    {
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        if (lobjProperties == nullptr || !lobjProperties->ReadAsBoolean(QStringLiteral("Visible"), true))
            return;
        const auto& p = *lobjProperties;
        QString lstrText = Localised(p.ReadAsString(QStringLiteral("Text")));
        if (lstrText.isEmpty())
            lstrText = QStringLiteral(" ");
        const QStringList larrLines = lstrText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        const TPointFArray larrPosition =
            TKVLPointFHelper::XYArrayFromString(p.ReadAsString(QStringLiteral("Position")));
        if (larrPosition.isEmpty())
            return; // placed nowhere yet
        const QPointF lrecAnchor = mobjFrame.ValueToPixel(larrPosition.front());

        // Texts are sized for the whole view box and grow as the chart zooms in.
        TChartTextBoxStyle lrecStyle;
        lrecStyle.mclrFont = QColor::fromRgba(TKVLColorHelper::FromWebColor(p.ReadAsString(QStringLiteral("FontColor"))));
        const double ldblSize = p.ReadAsFloat(QStringLiteral("FontSize"), 11.0) / mdblZoom;
        lrecStyle.mfntFont = mrecInput.mfntLabel;
        lrecStyle.mfntFont.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(ldblSize, 4000.0)))));
        lrecStyle.mfntFont.setBold(false);
        ApplyFontStyles(lrecStyle.mfntFont, TextToFontStyles(p.ReadAsString(QStringLiteral("FontStyle"))));
        const THorzAlign lenmHorz = TextToHorzAlign(p.ReadAsString(QStringLiteral("HorzAlign"), QStringLiteral("Left")));
        const TVertAlign lenmVert = TextToVertAlign(p.ReadAsString(QStringLiteral("VertAlign"), QStringLiteral("Top")));
        const Qt::Alignment lenmAlign = ToQtAlignment(lenmHorz, lenmVert);
        lrecStyle.menmHorz = lenmAlign & Qt::AlignHorizontal_Mask;
        lrecStyle.menmVert = lenmAlign & Qt::AlignVertical_Mask;
        if (p.ReadAsBoolean(QStringLiteral("FrameVisible"), true)) {
            lrecStyle.mobjFrame = QPen(
                QColor::fromRgba(TKVLColorHelper::FromWebColor(p.ReadAsString(QStringLiteral("FrameColor")))),
                LineWidthToPixels(p.ReadAsString(QStringLiteral("FrameWidth"))) / mdblZoom,
                LineTypeToPenStyle(p.ReadAsString(QStringLiteral("FrameType"), QStringLiteral("Solid"))));
        }
        lrecStyle.mclrBack = QColor::fromRgba(TKVLColorHelper::FromWebColor(p.ReadAsString(QStringLiteral("BackColor"))));
        if (p.ReadAsBoolean(QStringLiteral("Transparent"), true))
            lrecStyle.mclrBack.setAlpha(0);
        const QFontMetricsF lobjMetrics(lrecStyle.mfntFont);
        const double ldblPadX = lobjMetrics.horizontalAdvance(QStringLiteral("W")) / 3;
        const double ldblPadY = lobjMetrics.height() / 10;
        lrecStyle.mrecPadding = QMarginsF(ldblPadX, ldblPadY, ldblPadX, ldblPadY);

        // The box hangs below its anchor, on the side the alignment names.
        const QSizeF lrecBlock = MeasureChartText(lrecStyle.mfntFont, larrLines);
        const double ldblWidth = ldblPadX + lrecBlock.width() + ldblPadX;
        const double ldblHeight = ldblPadY + lrecBlock.height() + ldblPadY;
        double ldblLeft = lrecAnchor.x();
        if (lenmHorz == THorzAlign::Right)
            ldblLeft -= ldblWidth;
        else if (lenmHorz == THorzAlign::Center)
            ldblLeft -= lrecBlock.width() / 2 + ldblPadX;
        const QRectF lrecBox(ldblLeft, lrecAnchor.y(), ldblWidth, ldblHeight);
        OccupyLabel(mobjMap, lrecBox);
        Record(aintIndex, larrLines, lrecBox);
        DrawChartTextBox(mobjPainter, lrecBox, lrecStyle, larrLines);
    }

    // ---- curve labels ----

    // The first point of a series inside the plot, else where it first crosses the plot's top edge,
    // else its left edge, else its first point; nothing when no part of it shows.
    std::optional<QPointF> SeriesAnchor(const TChartSeries& aobjSeries) const
    {
        const QList<QPointF>& larrPoints = aobjSeries.Points();
        if (larrPoints.isEmpty())
            return std::nullopt;
        marrPixels.resize(larrPoints.size());
        bool lblnShows = false;
        for (qsizetype i = 0; i < larrPoints.size(); ++i) {
            marrPixels[i] = mobjFrame.UnitsToPixel(larrPoints.at(i));
            lblnShows = lblnShows || mrecArea.contains(marrPixels[i]);
        }
        for (qsizetype i = 0; !lblnShows && i + 1 < larrPoints.size(); ++i)
            lblnShows = SegmentMeetsArea(marrPixels[i], marrPixels[i + 1]);
        if (!lblnShows)
            return std::nullopt;
        const QPointF& lrecFirst = marrPixels.front();
        if (lrecFirst.x() >= mrecArea.left() && lrecFirst.x() < mrecArea.right() &&
            lrecFirst.y() >= mrecArea.top() && lrecFirst.y() < mrecArea.bottom())
            return lrecFirst;
        const QPointF lrecTopLeft = mrecArea.topLeft();
        for (const QPointF& lrecEdgeEnd : {mrecArea.topRight(), mrecArea.bottomLeft()}) {
            for (std::size_t i = 0; i + 1 < marrPixels.size(); ++i) {
                QPointF lrecCross;
                if (SegmentCrossing(marrPixels[i], marrPixels[i + 1], lrecTopLeft, lrecEdgeEnd, lrecCross))
                    return lrecCross;
            }
        }
        return lrecFirst;
    }

    bool SegmentMeetsArea(QPointF arecA, QPointF arecB) const
    {
        return ClipSegment(arecA, arecB, mrecArea);
    }

    // The anchor of the first curve part whose group shows: its last series' candidate.
    std::optional<TAnchor> CurveAnchor(const TKVLDataObjectDictionary& aobjComponent) const
    {
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        const TKVLDataObjectItem* lobjCurvesItem =
            lobjProperties ? lobjProperties->GetValue(QStringLiteral("Curves")) : nullptr;
        const TKVLDataObjectDictionary* lobjCurves = lobjCurvesItem ? lobjCurvesItem->AsDictionary() : nullptr;
        if (lobjCurves == nullptr)
            return std::nullopt;
        for (int k = 0; k < lobjCurves->GetCount(); ++k) {
            const auto* lobjGroup = static_cast<const TChartSeriesGroup*>(lobjCurves->GetValueFromIndex(k)->ObjectReference());
            if (lobjGroup == nullptr || lobjGroup->Count() == 0 || !lobjGroup->Visible())
                continue;
            TAnchor lrecAnchor;
            for (qsizetype s = 0; s < lobjGroup->Count(); ++s) {
                const TChartSeries& lobjSeries = *lobjGroup->Series(s);
                if (!lobjSeries.Active())
                    continue;
                if (const std::optional<QPointF> lrecPos = SeriesAnchor(lobjSeries))
                    lrecAnchor.mrecPos = *lrecPos;
            }
            if (lrecAnchor.mrecPos.x() != 0.0 && lrecAnchor.mrecPos.y() != 0.0) {
                lrecAnchor.mclrColor = lobjGroup->Series(lobjGroup->Count() - 1)->Color();
                return lrecAnchor;
            }
        }
        return std::nullopt;
    }

    QStringList CurveLabelLines(int aintIndex, const TKVLDataObjectDictionary& aobjComponent) const
    {
        static const TKVLDataObjectDictionary cobjEmpty;
        const TKVLDataObjectDictionary* lobjData = Section(aobjComponent, "Data");
        const TKVLDataObjectDictionary* lobjProperties = Section(aobjComponent, "Properties");
        const TKVLDataObjectDictionary& d = lobjData ? *lobjData : cobjEmpty;
        const TKVLDataObjectDictionary& p = lobjProperties ? *lobjProperties : cobjEmpty;
        const QString lstrCategory = d.ReadAsString(QStringLiteral("Category"));
        const QString lstrNumber = QString::number(aintIndex + 1);
        QStringList larrLines;
        if (lstrCategory == u"TOOLS") {
            larrLines << QStringLiteral("%1. %2").arg(lstrNumber, Localised(p.ReadAsString(QStringLiteral("Caption"))));
        } else {
            if (lstrCategory == u"T") {
                larrLines << TransformerLine(lstrNumber, d, p);
            } else {
                QString lstrModel = Localised(d.ReadAsString(QStringLiteral("ModelType")));
                if (lstrModel.isEmpty())
                    lstrModel = d.ReadAsString(QStringLiteral("ModelNo"));
                larrLines << QStringLiteral("%1. %2").arg(lstrNumber, lstrModel);
            }
            const QString lstrCaption = Localised(p.ReadAsString(QStringLiteral("Caption")));
            if (!lstrCaption.isEmpty())
                larrLines << lstrCaption.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        }
        const QString lstrDescription = Localised(p.ReadAsString(QStringLiteral("Description")));
        if (!lstrDescription.isEmpty())
            larrLines << lstrDescription.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        return larrLines;
    }

    QString TransformerLine(const QString& astrNumber, const TKVLDataObjectDictionary& aobjData,
                            const TKVLDataObjectDictionary& aobjProperties) const
    {
        const QString lstrVoltages = QStringLiteral("%1V/%2V")
                                         .arg(aobjProperties.ReadAsInteger(QStringLiteral("PrimaryVoltage")))
                                         .arg(aobjProperties.ReadAsInteger(QStringLiteral("SecondaryVoltage")));
        const QString lstrPhases = aobjProperties.ReadAsString(QStringLiteral("NumberOfPhases"));
        const QString lstrCapacity = aobjProperties.ReadAsString(QStringLiteral("TransformerCapacity"));
        if (!lstrPhases.isEmpty() && !lstrCapacity.isEmpty()) {
            const QString lstrPhaseName =
                mrecInput.mobjLang
                    ? mrecInput.mobjLang->LabelText(QStringLiteral("Report\\Label\\NumberOfPhases\\") + lstrPhases,
                                                    QStringLiteral("\\"))
                    : lstrPhases;
            return QStringLiteral("%1. %2 %3kVA %4")
                .arg(astrNumber, lstrPhaseName,
                     QString::number(aobjProperties.ReadAsFloat(QStringLiteral("TransformerCapacity")), 'g', 15),
                     lstrVoltages);
        }
        return QStringLiteral("%1. %2 %3")
            .arg(astrNumber, Localised(aobjData.ReadAsString(QStringLiteral("ModelName"))), lstrVoltages);
    }

    void DrawCurveLabel(int aintIndex, const TKVLDataObjectDictionary& aobjComponent)
    {
        const std::optional<TAnchor> lrecAnchor = CurveAnchor(aobjComponent);
        if (!lrecAnchor)
            return;
        const QStringList larrLines = CurveLabelLines(aintIndex, aobjComponent);
        TChartTextBoxStyle lrecStyle;
        lrecStyle.mfntFont = mrecInput.mfntLabel;
        const bool lblnSelected = aintIndex == mrecInput.mintSelected;
        lrecStyle.mfntFont.setBold(lblnSelected);
        lrecStyle.mclrBack = lblnSelected ? cclrSelectedBack : QColor(Qt::transparent);
        lrecStyle.mrecPadding = crecLabelPadding;
        const QSizeF lrecBlock = MeasureChartText(lrecStyle.mfntFont, larrLines);
        const QRectF lrecAsked(lrecAnchor->mrecPos + crecLabelOffset,
                               QSizeF(crecLabelPadding.left() + lrecBlock.width() + crecLabelPadding.right(),
                                      crecLabelPadding.top() + lrecBlock.height() + crecLabelPadding.bottom()));
        const TPlacedLabel lrecPlaced = PlaceLabel(mobjMap, lrecAsked);
        Record(aintIndex, larrLines, lrecPlaced.mrecBox);
        DrawChartTextBox(mobjPainter, lrecPlaced.mrecBox, lrecStyle, larrLines);
        if (lrecPlaced.mblnMoved) {
            mobjPainter.setPen(QPen(lrecAnchor->mclrColor, 1.0, Qt::DashLine));
            mobjPainter.drawLine(lrecAnchor->mrecPos, lrecPlaced.mrecBox.topLeft() +
                                                          QPointF(crecLabelPadding.left(), crecLabelPadding.top()));
        }
    }

    QPainter& mobjPainter;
    const TChartFrame& mobjFrame;
    const TChartLabelInput& mrecInput;
    TRectAreaMap& mobjMap;
    std::vector<TCurveLabel>& marrLabels;
    const QRectF mrecArea;
    const double mdblZoom;
    mutable std::vector<QPointF> marrPixels; // one series in pixels, reused
};

} // namespace

double ChartZoomFactor(const TChartFrame& aobjFrame, const TChartRange& arecViewBoxA,
                       const TChartRange& arecViewBoxS)
{
    const TChartRange& lrecLeft = aobjFrame.LeftRange();
    if (!(arecViewBoxA.mdblMax - arecViewBoxA.mdblMin > 0.0) || !arecViewBoxS.IsValid() || !lrecLeft.IsValid())
        return 1.0;
    const double ldblFactor = (std::log10(lrecLeft.mdblMax) - std::log10(lrecLeft.mdblMin)) /
                              (std::log10(arecViewBoxS.mdblMax) - std::log10(arecViewBoxS.mdblMin));
    return std::isfinite(ldblFactor) && ldblFactor > 0.0 ? ldblFactor : 1.0;
}

QString DrawChartLabels(QPainter& aobjPainter, const TChartFrame& aobjFrame, const TChartLabelInput& arecInput,
                        TRectAreaMap& aobjMap, std::vector<TCurveLabel>& aarrLabels)
{
    try {
        TLabelPass(aobjPainter, aobjFrame, arecInput, aobjMap, aarrLabels).Run();
    } catch (const TKVLError& aobjError) {
        return aobjError.Message();
    }
    return QString();
}
