/*
 * Computes and paints the coordination check's layer over the time-current chart. Refresh runs the
 * study check, records which components are hidden, builds the maximum and minimum fault-current
 * marks with their colours and curve-end ticks, and folds the whole result into a fingerprint.
 * Paint draws each checked pair's spans as shaded bands between the downstream and upstream
 * curves, then the marks as vertical lines. Positions go from chart units to amperes and seconds
 * through the coordinates kept by Refresh, then to pixels through the frame. ApplyToPane copies
 * each downstream item's verdict and tip text into the list items' roles; Paint and ApplyToPane
 * read what the last Refresh or Clear left.
 */
#include "diagram/coordination_overlay.h"

#include "chart/chart_frame.h"
#include "diagram/diagram_pane_list.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Null when the index has no item or the item is not a dictionary.
const TKVLDataObjectDictionary* ComponentAt(const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    const TKVLDataObjectItem* lobjItem = aarrComponents.GetValue(aintIndex);
    return lobjItem ? lobjItem->AsDictionary() : nullptr;
}

// The component's own Properties.CurveColor wins; otherwise the user option
// DeviceSettings.<Category>.CurveColor is read. A text the colour helper rejects (it throws
// TKVLError) gives black.
QColor CurveColorOf(const TKVLDataObjectDictionary& aobjComponent, const TKVLDataObject& aobjUserOptions)
{
    const TKVLDataObjectDictionary* lobjProperties = aobjComponent.GetDictionary(QStringLiteral("Properties"));
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    QString lstrColor = lobjProperties ? lobjProperties->ReadAsString(QStringLiteral("CurveColor")) : QString();
    if (lstrColor.isEmpty() && lobjData)
        lstrColor = aobjUserOptions.FindAndReadAsString(QStringLiteral("DeviceSettings.") +
                                                        lobjData->ReadAsString(QStringLiteral("Category")) +
                                                        QStringLiteral(".CurveColor"));
    try {
        return QColor::fromRgba(TKVLColorHelper::FromWebColor(lstrColor));
    } catch (const TKVLError&) {
        return QColor(Qt::black);
    }
}

// The last points of the component's curves that lie on the cut (chart units).
std::vector<QPointF> CurveEndsAt(const TKVLDataObjectDictionary& aobjProperties, double adblX)
{
    // Every string entry of every part under Curves is parsed as a list of XY points. Each point
    // near the cut is collected, so a curve with several samples there adds several ends. No
    // Curves dictionary gives an empty list.
    std::vector<QPointF> larrEnds;
    const TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(QStringLiteral("Curves"));
    if (lobjCurves == nullptr)
        return larrEnds;
    for (int i = 0; i < lobjCurves->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        // A part that is not a dictionary yields null, and the inner loop is skipped for it.
        for (int k = 0; lobjPart && k < lobjPart->GetCount(); ++k) {
            const TKVLDataObjectItem* lobjText = lobjPart->GetValueFromIndex(k);
            if (!lobjText->IsString())
                continue;
            for (const QPointF& p : TKVLPointFHelper::XYArrayFromString(lobjText->GetAsString())) {
                // Stored with two decimals: points within a hundredth of a unit lie on the cut.
                if (std::fabs(p.x() - adblX) <= 0.011)
                    larrEnds.push_back(p);
            }
        }
    }
    return larrEnds;
}

// Multiplication binds before the XOR: the running hash is multiplied by the constant, then XORed
// with the hash of the value rounded to thousandths. So 1.2344 and 1.2341 both fold in as 1234,
// and changes smaller than that can leave the fingerprint unchanged.
quint64 Mix(quint64 aintHash, double adblValue)
{
    return aintHash * 1099511628211ULL ^ qHash(qint64(std::llround(adblValue * 1000.0)));
}

} // namespace

// These alphas hold only where the colours are used as they are; PaintCoordinationShading sets its
// own alpha on them.
QColor CoordinationFailsColor()
{
    return QColor(0xE0, 0x20, 0x20, 110);
}

QColor CoordinationMarginalColor()
{
    return QColor(0xF0, 0xA0, 0x00, 110);
}

// Two layers over the same area: a pale fill at alpha 45, then a hatch at alpha 200. Fails uses
// backward diagonals in red; any other verdict uses forward diagonals in amber. save and restore
// keep the caller's pen and brush.
void PaintCoordinationShading(QPainter& aobjPainter, const QPainterPath& aobjArea, TCoordinationVerdict aenmState)
{
    const bool lblnFails = aenmState == TCoordinationVerdict::Fails;
    QColor lclrColor = lblnFails ? CoordinationFailsColor() : CoordinationMarginalColor();
    aobjPainter.save();
    aobjPainter.setPen(Qt::NoPen);
    QColor lclrPale = lclrColor;
    lclrPale.setAlpha(45);
    aobjPainter.fillPath(aobjArea, lclrPale);
    lclrColor.setAlpha(200);
    QBrush lobjHatch(lclrColor, lblnFails ? Qt::BDiagPattern : Qt::FDiagPattern);
    // Hatching follows the page, not the painter's scale, so a printed page shows the same lines.
    lobjHatch.setTransform(QTransform::fromScale(1.5, 1.5));
    aobjPainter.fillPath(aobjArea, lobjHatch);
    aobjPainter.restore();
}

// The language's format is used when there is one and its text is not empty; otherwise an English
// format is used. The item is shown 1-based, and amperes become kA with three significant digits,
// so 12345 A reads "12.3". A format that fails gives the shorter "#n x kA".
QString FaultMarkerText(const TKVLFmxLang* aobjLang, const TFaultCurrentMarker& arecMarker)
{
    QString lstrFormat = aobjLang ? aobjLang->LabelText(arecMarker.mblnMaximum ? QStringLiteral("Chart.FaultMax")
                                                                               : QStringLiteral("Chart.FaultMin"))
                                  : QString();
    if (lstrFormat.isEmpty())
        lstrFormat = arecMarker.mblnMaximum ? QStringLiteral("#%d Ik max %s kA at %d V")
                                            : QStringLiteral("#%d Ik min %s kA at %d V");
    const QString lstrKA = QString::number(arecMarker.mdblAmperes / 1000.0, 'g', 3);
    const QVariantList larrArgs{arecMarker.mintItem + 1, lstrKA, arecMarker.mintVoltage};
    try {
        return TKVLStringHelper::Format(lstrFormat, larrArgs);
    } catch (const TKVLError&) {
        return QStringLiteral("#%1 %2 kA").arg(arecMarker.mintItem + 1).arg(lstrKA);
    }
}

// True only while shading is shown and at least one span of any pair has exactly that state.
bool OverlayShows(const TCoordinationOverlay& aobjOverlay, TCoordinationVerdict aenmState)
{
    if (!aobjOverlay.ShadingVisible())
        return false;
    for (const TCoordinationPairResult& lobjPair : aobjOverlay.Result().marrPairs)
        for (const TCoordinationSpan& lrecSpan : lobjPair.marrSpans)
            if (lrecSpan.menmState == aenmState)
                return true;
    return false;
}

// A fingerprint of 0 marks the cleared state.
void TCoordinationOverlay::Clear()
{
    mobjResult = {};
    marrMarkers.clear();
    marrHidden.clear();
    mintFingerprint = 0;
}

void TCoordinationOverlay::Refresh(const TKVLDataObjectArray* aarrComponents, int aintBaseVoltage,
                                   const TChartCoordinates& aobjCoordinates, const TKVLDataObject& aobjUserOptions)
{
    // Clearing first means a null component array leaves an empty overlay, though the coordinates
    // are still taken.
    Clear();
    mobjCoordinates = aobjCoordinates;
    if (aarrComponents == nullptr)
        return;
    mobjResult = CheckStudyCoordination(*aarrComponents, aintBaseVoltage, aobjCoordinates,
                                        TCoordinationIntervals::FromUserOptions(aobjUserOptions));
    // One flag per component. An item counts as hidden only when it has Properties whose Visible
    // is false; missing Properties count as visible.
    marrHidden.assign(aarrComponents->GetCount(), false);
    for (int i = 0; i < aarrComponents->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(*aarrComponents, i);
        const TKVLDataObjectDictionary* lobjProperties =
            lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
        marrHidden[i] = lobjProperties && !lobjProperties->ReadAsBoolean(QStringLiteral("Visible"), true);
    }
    // Maximum marks are built first, then minimum ones, and marrMarkers keeps that order.
    for (const bool lblnMaximum : {true, false}) {
        const std::vector<double> larrLimits = FaultCurrentLimitsX(
            *aarrComponents, aintBaseVoltage, aobjCoordinates,
            lblnMaximum ? cstrFaultCurrentMaxKey : cstrFaultCurrentMinKey);
        for (int i = 0; i < int(larrLimits.size()); ++i) {
            // A non-finite limit means the item has no mark of this kind. Hidden items get none
            // either.
            if (!std::isfinite(larrLimits[i]) || marrHidden[i])
                continue;
            const TKVLDataObjectDictionary& lobjComponent = *ComponentAt(*aarrComponents, i);
            TFaultCurrentMarker lrecMarker;
            lrecMarker.mdblX = larrLimits[i];
            lrecMarker.mclrColor = CurveColorOf(lobjComponent, aobjUserOptions);
            lrecMarker.mblnMaximum = lblnMaximum;
            lrecMarker.mintItem = i;
            // The mark is drawn on the base voltage's axis; its label names the item's own amperes.
            const TKVLDataObjectDictionary* lobjProperties = lobjComponent.GetDictionary(QStringLiteral("Properties"));
            lrecMarker.mintVoltage = lobjProperties ? int(lobjProperties->ReadAsInteger(QStringLiteral("SecondaryVoltage"), 0)) : 0;
            // The limit's x is turned into amperes on the base-voltage axis, then scaled to the
            // item's own voltage. For example, 5000 A at a 400 V base for an 11000 V item gives
            // 5000·400/11000 ≈ 181.8 A. When either voltage is 0, the base amperes stay.
            const double ldblBase = aobjCoordinates.XYtoAS(QPointF(larrLimits[i], 0.0)).x();
            lrecMarker.mdblAmperes = aintBaseVoltage > 0 && lrecMarker.mintVoltage > 0
                                         ? ldblBase * aintBaseVoltage / lrecMarker.mintVoltage
                                         : ldblBase;
            // Only maximum marks carry ticks where the curves end on the cut.
            if (lblnMaximum)
                lrecMarker.marrCurveEnds =
                    CurveEndsAt(*lobjComponent.GetDictionary(QStringLiteral("Properties")), larrLimits[i]);
            marrMarkers.push_back(std::move(lrecMarker));
        }
    }

    // Folds in, for each pair, its two indices, its verdict, its worst margin (−1e9 when it has
    // none) and the first and last x of each span. It then adds the marks' x and colour and every
    // hidden flag, so equal inputs give equal fingerprints.
    quint64 lintHash = 14695981039346656037ULL;
    for (const TCoordinationPairResult& lobjPair : mobjResult.marrPairs) {
        lintHash = Mix(Mix(Mix(lintHash, lobjPair.mintDownstream), lobjPair.mintUpstream), int(lobjPair.menmVerdict));
        lintHash = Mix(lintHash, lobjPair.HasMargin() ? lobjPair.mdblWorstMargin : -1e9);
        for (const TCoordinationSpan& lrecSpan : lobjPair.marrSpans)
            lintHash = Mix(Mix(lintHash, lrecSpan.marrX.front()), lrecSpan.marrX.back());
    }
    for (const TFaultCurrentMarker& lrecMarker : marrMarkers)
        lintHash = Mix(Mix(lintHash, lrecMarker.mdblX), lrecMarker.mclrColor.rgba());
    for (const bool lblnHidden : marrHidden)
        lintHash = Mix(lintHash, lblnHidden);
    mintFingerprint = lintHash;
}

// Chart units go to amperes and seconds through the coordinates stored by Refresh, then to pixels
// through the frame.
QPointF TCoordinationOverlay::ToPixel(const TChartFrame& aobjFrame, const QPointF& arecXY) const
{
    return aobjFrame.ValueToPixel(mobjCoordinates.XYtoAS(arecXY));
}

void TCoordinationOverlay::Paint(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    aobjPainter.save();
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    if (mblnShadingVisible) {
        aobjPainter.setPen(Qt::NoPen);
        for (const TCoordinationPairResult& lobjPair : mobjResult.marrPairs) {
            // Indices outside the hidden flags count as visible, so their pair is still shaded.
            const auto lfncHidden = [&](int i) { return i >= 0 && i < int(marrHidden.size()) && marrHidden[i]; };
            if (lfncHidden(lobjPair.mintDownstream) || lfncHidden(lobjPair.mintUpstream))
                continue;
            for (const TCoordinationSpan& lrecSpan : lobjPair.marrSpans) {
                const size_t lintCount = lrecSpan.marrX.size();
                if (lintCount == 0)
                    continue;
                // Half a grid step either side, so that a single sample still shows.
                const double ldblHalf = lintCount > 1 ? (lrecSpan.marrX[1] - lrecSpan.marrX[0]) / 2 : 0.2;
                QPolygonF lobjArea;
                lobjArea.reserve(qsizetype(2 * lintCount));
                // The outline runs along the downstream curve left to right, then back along the
                // upstream curve right to left. Only the end samples are pushed outward: x = 1.0,
                // 1.2, 1.4 with half step 0.1 becomes 0.9, 1.2, 1.5.
                for (size_t i = 0; i < lintCount; ++i) {
                    const double x = lrecSpan.marrX[i] + (i == 0 ? -ldblHalf : i + 1 == lintCount ? ldblHalf : 0.0);
                    lobjArea << ToPixel(aobjFrame, QPointF(x, lrecSpan.marrDownstreamY[i]));
                }
                for (size_t i = lintCount; i-- > 0;) {
                    const double x = lrecSpan.marrX[i] + (i == 0 ? -ldblHalf : i + 1 == lintCount ? ldblHalf : 0.0);
                    lobjArea << ToPixel(aobjFrame, QPointF(x, lrecSpan.marrUpstreamY[i]));
                }
                QPainterPath lobjPath;
                lobjPath.addPolygon(lobjArea);
                lobjPath.closeSubpath();
                PaintCoordinationShading(aobjPainter, lobjPath, lrecSpan.menmState);
            }
        }
    }
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    // Marks are drawn whether or not shading is shown. Maximum marks are dashed and minimum marks
    // dotted, each spanning the plot from top to bottom. Each curve end gets a 14-pixel vertical
    // tick.
    for (const TFaultCurrentMarker& lrecMarker : marrMarkers) {
        // The painter works in the chart's logical pixels: line widths need no scaling.
        const double ldblX = ToPixel(aobjFrame, QPointF(lrecMarker.mdblX, 0.0)).x();
        aobjPainter.setPen(QPen(lrecMarker.mclrColor, 1.2, lrecMarker.mblnMaximum ? Qt::DashLine : Qt::DotLine));
        aobjPainter.drawLine(QPointF(ldblX, lrecPlot.top()), QPointF(ldblX, lrecPlot.bottom()));
        aobjPainter.setPen(QPen(lrecMarker.mclrColor, 2.5, Qt::SolidLine, Qt::FlatCap));
        for (const QPointF& lrecEnd : lrecMarker.marrCurveEnds) {
            const QPointF lrecPixel = ToPixel(aobjFrame, lrecEnd);
            aobjPainter.drawLine(lrecPixel - QPointF(0, 7), lrecPixel + QPointF(0, 7));
        }
    }
    aobjPainter.restore();
}

void TCoordinationOverlay::ApplyToPane(QListWidget& aobjList, const TKVLFmxLang& aobjLang,
                                       const TKVLDataObjectArray* aarrComponents) const
{
    for (int i = 0; i < aobjList.count(); ++i) {
        QListWidgetItem* lobjItem = aobjList.item(i);
        // List row i is looked up as the downstream index of a pair. Fails and Marginal map to
        // their own marks, NotChecked and NoOverlap map to Unchecked, and anything else or no pair
        // gives None.
        const TCoordinationPairResult* lobjPair = mobjResult.PairOfDownstream(i);
        TDiagramCoordination lenmState = TDiagramCoordination::None;
        QString lstrTip;
        if (lobjPair && (lobjPair->menmVerdict == TCoordinationVerdict::Fails ||
                         lobjPair->menmVerdict == TCoordinationVerdict::Marginal))
            lenmState = lobjPair->menmVerdict == TCoordinationVerdict::Fails ? TDiagramCoordination::Fails
                                                                              : TDiagramCoordination::Marginal;
        else if (lobjPair && (lobjPair->menmVerdict == TCoordinationVerdict::NotChecked ||
                              lobjPair->menmVerdict == TCoordinationVerdict::NoOverlap))
            lenmState = TDiagramCoordination::Unchecked;
        // The mark explains itself; so does a pair that was not checked or carries a warning.
        if (lobjPair && aarrComponents) {
            const TCoordinationRow lrecRow = CoordinationRowOf(*lobjPair, *aarrComponents, aobjLang);
            if (lenmState != TDiagramCoordination::None || !lrecRow.mstrNote.isEmpty())
                lstrTip = CoordinationRowSummary(lrecRow, aobjLang);
        }
        // Each role is written only when its stored value differs from the new one.
        if (lobjItem->data(cintCoordinationRole).toInt() != int(lenmState))
            lobjItem->setData(cintCoordinationRole, int(lenmState));
        if (lobjItem->data(cintCoordinationTipRole).toString() != lstrTip)
            lobjItem->setData(cintCoordinationTipRole, lstrTip);
    }
}
