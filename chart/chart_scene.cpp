/*
 * Serves the chart scene's non-drawing side: log-axis tick lists, value text, the settings of the
 * scene, the layout of its parts and hit tests against that layout. Every setter that changes a
 * stored value goes through NotifyChanged, which raises the revision and calls the change handler,
 * so observers learn of each change in one place. Layout works in unscaled units and measures the
 * axis labels through AxisExtents, which keeps the last measurement until the ranges or the label
 * font change. HitTest reads only the rectangles a TChartFrame from Layout holds, and HitSeries
 * walks the groups and their series from the last drawn to the first.
 */
#include "chart/chart_scene.h"

#include "chart/chart_scene_parts.h"

#include "chart/chart_geometry.h"
#include "chart/chart_raster.h"
#include "foundation/errors.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>


using namespace ChartScenePrivate;

// ---- ticks and labels --------------------------------------------------------

std::vector<TChartTick> ChartLogTicks(const TChartRange& arecRange)
{
    std::vector<TChartTick> larrTicks;
    if (!arecRange.IsValid())
        return larrTicks;
    // The bounds widen by a billionth of themselves, so a tick computed as m * 10^k that lands a
    // rounding error past an exact end of the range still counts.
    const double ldblLow = arecRange.mdblMin * (1.0 - 1e-9);
    const double ldblHigh = arecRange.mdblMax * (1.0 + 1e-9);
    // The 1e-9 nudges stop log10's rounding from pushing an exact power of ten into the next
    // decade. Example: 2 to 500 gives decades 0 to 3, and the ticks kept are 2..9, 10..90 and
    // 100..500.
    const int lintFirst = static_cast<int>(std::floor(std::log10(arecRange.mdblMin) + 1e-9));
    const int lintLast = static_cast<int>(std::ceil(std::log10(arecRange.mdblMax) - 1e-9));
    // More than 400 decades returns no ticks at all, which also bounds the loop below.
    if (lintLast - lintFirst > 400)
        return larrTicks; // nonsense range: a grid would be solid black anyway
    int lintMajors = 0;
    for (int k = lintFirst; k <= lintLast; ++k) {
        const double ldblDecade = std::pow(10.0, k);
        for (int m = 1; m <= 9; ++m) {
            const double ldblValue = m * ldblDecade;
            if (ldblValue < ldblLow || ldblValue > ldblHigh)
                continue;
            // Only the decade's first tick (m == 1) gets both flags; the others between it and the
            // next decade stay unmarked.
            larrTicks.push_back({ldblValue, m == 1, m == 1});
            lintMajors += m == 1 ? 1 : 0;
        }
    }
    // With fewer than two powers of ten in range, every tick is labelled. Example: 2 to 8 holds
    // none, 5 to 50 holds only 10; both label all their ticks.
    if (lintMajors < 2)
        for (TChartTick& lrecTick : larrTicks)
            lrecTick.mblnLabelled = true;
    return larrTicks;
}

// Gives an empty string for NaN or infinity, three significant digits for a nonzero magnitude
// under 0.0005, and otherwise comma-grouped text with at most three decimals.
QString FormatChartValue(double adblValue)
{
    if (!std::isfinite(adblValue))
        return QString();
    const bool lblnNegative = adblValue < 0.0;
    const double ldblAbs = std::fabs(adblValue);
    if (ldblAbs > 0.0 && ldblAbs < 0.0005)
        return QString::number(adblValue, 'g', 3);
    // Thousandths as an integer, so rounding happens once.
    const double ldblScaled = std::round(ldblAbs * 1000.0);
    // Example: 1234.5678 scales to 1234568, so the whole part is 1234 and the fraction 568, giving
    // "1,234.568".
    const double ldblWhole = std::floor(ldblScaled / 1000.0);
    const int lintFraction = static_cast<int>(ldblScaled - ldblWhole * 1000.0);
    QString lstrWhole = QString::number(ldblWhole, 'f', 0);
    // Commas go in from the right every three digits; i > 0 keeps one off the front. Example:
    // "1234567" takes a comma at 4, then at 1, giving "1,234,567".
    for (qsizetype i = lstrWhole.size() - 3; i > 0; i -= 3)
        lstrWhole.insert(i, QLatin1Char(','));
    QString lstrText = lstrWhole;
    if (lintFraction > 0) {
        // The fraction is padded to three digits before trailing zeros are cut, so 50 becomes "05"
        // (".05") and 500 becomes "5".
        QString lstrFraction = QStringLiteral("%1").arg(lintFraction, 3, 10, QLatin1Char('0'));
        while (lstrFraction.endsWith(QLatin1Char('0')))
            lstrFraction.chop(1);
        lstrText += QLatin1Char('.') + lstrFraction;
    }
    // A negative value whose rounded text is all zero gets no sign, so it never shows as "-0".
    if (lblnNegative && (ldblWhole > 0 || lintFraction > 0))
        lstrText.prepend(QLatin1Char('-'));
    return lstrText;
}

// ---- TChartScene: groups and settings ----------------------------------------------

TChartScene::TChartScene()
    : mfntLabel(MakeFont(15)), mfntTitle(MakeFont(16)), mfntAxisTitle(MakeFont(15, true)),
      mfntLegend(MakeFont(11))
{
    mfntTitle.setUnderline(true);
}

// The handler is cleared first, so whatever the groups do to the scene while being destroyed
// raises no notification.
TChartScene::~TChartScene()
{
    // Groups reach back into the scene while they go; keep the handler quiet.
    mevtChanged = nullptr;
    // Groups are destroyed one at a time, last added first.
    while (!marrGroups.empty())
        marrGroups.pop_back();
}

// The revision rises on every call, with or without a handler set.
void TChartScene::NotifyChanged(bool ablnGeometry)
{
    ++mintRevision;
    if (mevtChanged)
        mevtChanged(ablnGeometry);
}

TChartSeriesGroup* TChartScene::AddGroup(const QString& astrTitle)
{
    // The scene owns the group; the returned pointer stays usable until RemoveGroup, ClearGroups
    // or the scene's destruction removes it.
    marrGroups.push_back(std::unique_ptr<TChartSeriesGroup>(new TChartSeriesGroup(this, astrTitle)));
    NotifyChanged();
    return marrGroups.back().get();
}

void TChartScene::RemoveGroup(TChartSeriesGroup* aobjGroup)
{
    // A group the scene does not hold is ignored, with no notification.
    const qsizetype lintIndex = IndexOfGroup(aobjGroup);
    if (lintIndex < 0)
        return;
    marrGroups.erase(marrGroups.begin() + lintIndex);
    NotifyChanged();
}

void TChartScene::ClearGroups()
{
    // Clearing an empty scene sends no notification.
    if (marrGroups.empty())
        return;
    while (!marrGroups.empty())
        marrGroups.pop_back();
    NotifyChanged();
}

qsizetype TChartScene::IndexOfGroup(const TChartSeriesGroup* aobjGroup) const
{
    for (size_t i = 0; i < marrGroups.size(); ++i)
        if (marrGroups[i].get() == aobjGroup)
            return static_cast<qsizetype>(i);
    return -1;
}

void TChartScene::SetHighlightedGroups(const QList<TChartSeriesGroup*>& aarrGroups)
{
    // Each group is set, so one missing from the list loses its highlight. No notification is sent
    // here.
    for (const auto& lobjGroup : marrGroups)
        lobjGroup->SetHighlighted(aarrGroups.contains(lobjGroup.get()));
}

void TChartScene::SetUnits(const TChartUnits& arecUnits)
{
    // The negated test also rejects NaN; the throw leaves the stored units unchanged.
    if (!(arecUnits.mdblDecadeSize > 0.0) || !std::isfinite(arecUnits.mdblDecadeSize))
        throw TKVLError(QStringLiteral("Invalid chart decade size."));
    mrecUnits = arecUnits;
    NotifyChanged();
}

TChartRange TChartScene::AxisRange(TChartAxisId aenmAxis) const
{
    return aenmAxis == TChartAxisId::Bottom ? mrecBottom : mrecLeft;
}

void TChartScene::SetAxisRange(TChartAxisId aenmAxis, const TChartRange& arecRange)
{
    // An invalid range throws and leaves the axis as it was; an equal range returns without
    // notifying.
    if (!arecRange.IsValid())
        throw TKVLError(QStringLiteral("Invalid chart axis range %1 to %2.")
                            .arg(arecRange.mdblMin)
                            .arg(arecRange.mdblMax));
    TChartRange& lrecRange = aenmAxis == TChartAxisId::Bottom ? mrecBottom : mrecLeft;
    if (lrecRange == arecRange)
        return;
    lrecRange = arecRange;
    NotifyChanged();
}

TChartRange TChartScene::LabelRange(TChartAxisId aenmAxis) const
{
    return aenmAxis == TChartAxisId::Bottom ? mrecBottomLabels : mrecLeftLabels;
}

void TChartScene::SetLabelRange(TChartAxisId aenmAxis, const TChartRange& arecRange)
{
    // Unlike SetAxisRange this accepts an invalid range: AxisExtents then falls back to the axis
    // range itself.
    TChartRange& lrecRange = aenmAxis == TChartAxisId::Bottom ? mrecBottomLabels : mrecLeftLabels;
    if (lrecRange == arecRange)
        return;
    lrecRange = arecRange;
    NotifyChanged();
}

TChartAxisExtents TChartScene::AxisExtents() const
{
    const TChartRange lrecBottom = mrecBottomLabels.IsValid() ? mrecBottomLabels : mrecBottom;
    const TChartRange lrecLeft = mrecLeftLabels.IsValid() ? mrecLeftLabels : mrecLeft;
    // Measuring every tick's text is the costly part of a layout; it changes
    // only with the ranges and the font.
    if (!mrecExtentsCache.mblnValid || !(mrecExtentsCache.mrecBottom == lrecBottom) ||
        !(mrecExtentsCache.mrecLeft == lrecLeft) || mrecExtentsCache.mfntLabel != mfntLabel) {
        // This const method rewrites the cache; the key is both label ranges plus the label font.
        mrecExtentsCache.mrecExtents = MeasureAxes(mfntLabel, lrecBottom, lrecLeft);
        mrecExtentsCache.mrecBottom = lrecBottom;
        mrecExtentsCache.mrecLeft = lrecLeft;
        mrecExtentsCache.mfntLabel = mfntLabel;
        mrecExtentsCache.mblnValid = true;
    }
    return mrecExtentsCache.mrecExtents;
}

void TChartScene::SetTitle(const QString& astrTitle)
{
    if (astrTitle == mstrTitle)
        return;
    mstrTitle = astrTitle;
    NotifyChanged();
}

QString TChartScene::AxisTitle(TChartAxisId aenmAxis) const
{
    return aenmAxis == TChartAxisId::Bottom ? mstrBottomTitle : mstrLeftTitle;
}

void TChartScene::SetAxisTitle(TChartAxisId aenmAxis, const QString& astrTitle)
{
    QString& lstrTitle = aenmAxis == TChartAxisId::Bottom ? mstrBottomTitle : mstrLeftTitle;
    if (lstrTitle == astrTitle)
        return;
    lstrTitle = astrTitle;
    NotifyChanged();
}

void TChartScene::SetLabelFont(const QFont& afntFont)
{
    mfntLabel = afntFont;
    NotifyChanged();
}

void TChartScene::SetTitleFont(const QFont& afntFont)
{
    mfntTitle = afntFont;
    NotifyChanged();
}

void TChartScene::SetAxisTitleFont(const QFont& afntFont)
{
    mfntAxisTitle = afntFont;
    NotifyChanged();
}

void TChartScene::SetLegendFont(const QFont& afntFont)
{
    mfntLegend = afntFont;
    NotifyChanged();
}

void TChartScene::SetLegendVisible(bool ablnVisible)
{
    if (ablnVisible == mblnLegendVisible)
        return;
    mblnLegendVisible = ablnVisible;
    NotifyChanged();
}

void TChartScene::SetAntialiased(bool ablnAntialiased)
{
    if (ablnAntialiased == mblnAntialiased)
        return;
    mblnAntialiased = ablnAntialiased;
    NotifyChanged();
}

// ---- layout ------------------------------------------------------------------------

TChartFrame TChartScene::Layout(const QRectF& arecTarget, double adblScale, bool ablnScreen) const
{
    // A zero, negative or NaN scale counts as 1.
    if (!(adblScale > 0.0))
        adblScale = 1.0;
    // The area starts at the origin in unscaled units, so the target's position is dropped.
    // Example: 800 by 600 at scale 2 gives a 400 by 300 area.
    const QRectF lrecArea(0.0, 0.0, arecTarget.width() / adblScale, arecTarget.height() / adblScale);
    const TChartAxisExtents lrecExtents = AxisExtents();
    const QFontMetricsF lobjTitleMetrics(mfntTitle);
    const bool lblnTitle = !mstrTitle.trimmed().isEmpty();
    const double ldblAxisTitle = std::max(TextLineHeight(mfntAxisTitle, mstrLeftTitle),
                                          TextLineHeight(mfntAxisTitle, mstrBottomTitle));

    // The top margin is the largest of the fixed margin, the title's height and gap, and half a
    // label height plus 4.
    double ldblTop = cdblMarginTop;
    if (lblnTitle)
        ldblTop = std::max(ldblTop, 4.0 + lobjTitleMetrics.height() + cdblTitleGap);
    ldblTop = std::max(ldblTop, lrecExtents.mdblLabelHeight / 2 + 4.0);
    // The left title and its gap count only when that title is non-empty; then come the widest
    // left label, the label gap and the major tick.
    const double ldblLeft = cdblMarginLeft + (mstrLeftTitle.isEmpty() ? 0.0 : ldblAxisTitle + cdblTitleGap) +
                            lrecExtents.mdblLeftLabelWidth + cdblLabelGap + cdblMajorTick;
    const double ldblRight = cdblMarginRight + lrecExtents.mdblLabelHeight / 2;
    const double ldblBottom = cdblMarginBottom +
                              (mstrBottomTitle.isEmpty() ? 0.0 : ldblAxisTitle + cdblTitleGap) +
                              lrecExtents.mdblBottomLabelLength + cdblLabelGap + cdblMajorTick;

    // A target too small for the decorations still gets a (tiny) plot, so the
    // maps stay finite.
    const double ldblWidth = std::max(1.0, lrecArea.width() - ldblLeft - ldblRight);
    // Example: a 400 wide area with 60 on the left and 10 on the right leaves 330; a 50 wide one
    // would give -20, raised to 1.
    const double ldblHeight = std::max(1.0, lrecArea.height() - ldblTop - ldblBottom);
    const QRectF lrecPlot(ldblLeft, ldblTop, ldblWidth, ldblHeight);

    TChartFrame lobjFrame(lrecPlot, mrecBottom, mrecLeft, mrecUnits);
    lobjFrame.mrecTarget = lrecArea;
    lobjFrame.mdblScale = adblScale;
    lobjFrame.mblnScreen = ablnScreen;
    if (lblnTitle) {
        const double ldblTitleWidth = lobjTitleMetrics.horizontalAdvance(mstrTitle);
        // The title is centred over the plot, not the whole area, 4 units from the top.
        lobjFrame.mrecTitle = QRectF(lrecPlot.center().x() - ldblTitleWidth / 2, 4.0, ldblTitleWidth,
                                     lobjTitleMetrics.height());
    }
    // The bottom axis band starts one unit below the plot and reaches the area's bottom; the max
    // keeps its height from going negative.
    lobjFrame.mrecBottomAxis = QRectF(lrecPlot.left(), lrecPlot.bottom() + 1, lrecPlot.width(),
                                      std::max(0.0, lrecArea.bottom() - lrecPlot.bottom() - 1));
    // The left axis band runs from x 0 to one unit left of the plot.
    lobjFrame.mrecLeftAxis =
        QRectF(0.0, lrecPlot.top(), std::max(0.0, lrecPlot.left() - 1), lrecPlot.height());

    if (mblnLegendVisible) {
        const QFontMetricsF lobjLegendMetrics(mfntLegend);
        double ldblTextWidth = 0.0;
        int lintRows = 0;
        // Only visible groups with at least one active series get a legend row; the box width
        // follows the widest of their titles.
        for (const auto& lobjGroup : marrGroups) {
            if (!lobjGroup->Visible() || lobjGroup->ActiveCount() == 0)
                continue;
            ldblTextWidth = std::max(ldblTextWidth, lobjLegendMetrics.horizontalAdvance(lobjGroup->Title()));
            ++lintRows;
        }
        const double ldblRowHeight = lobjLegendMetrics.height() + 2.0;
        // Rows beyond what the plot height less 16 can hold are dropped. Example: a plot 100 high
        // with 18-unit rows fits 84 / 18 = 4 rows.
        const int lintFit = static_cast<int>((lrecPlot.height() - 16.0) / ldblRowHeight);
        lintRows = std::min(lintRows, std::max(0, lintFit));
        if (lintRows > 0) {
            // Width is padding 8, a 24-unit sample, gap 6, the text and padding 8, capped at the
            // plot width less 16; the box sits 8 inside the plot's top-right corner.
            const double ldblBoxWidth =
                std::min(lrecPlot.width() - 16.0, 8.0 + 24.0 + 6.0 + ldblTextWidth + 8.0);
            const double ldblBoxHeight = 6.0 + lintRows * ldblRowHeight + 6.0;
            lobjFrame.mrecLegend = QRectF(lrecPlot.right() - 8.0 - ldblBoxWidth, lrecPlot.top() + 8.0,
                                          ldblBoxWidth, ldblBoxHeight);
        }
    }
    return lobjFrame;
}

// ---- hit-testing ------------------------------------------------------------------------

TChartHit TChartScene::HitTest(const TChartFrame& aobjFrame, QPointF arecPos, double adblTolerance) const
{
    TChartHit lrecHit;
    // The legend is tested first because it lies over the plot.
    if (aobjFrame.mrecLegend.contains(arecPos)) {
        lrecHit.menmPart = TChartPart::Legend;
        return lrecHit;
    }
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    if (arecPos.x() >= lrecPlot.left() && arecPos.x() <= lrecPlot.right() && arecPos.y() >= lrecPlot.top() &&
        arecPos.y() <= lrecPlot.bottom()) {
        lrecHit = HitSeries(aobjFrame, arecPos, adblTolerance);
        if (lrecHit.menmPart == TChartPart::None)
            lrecHit.menmPart = TChartPart::PlotArea;
        return lrecHit;
    }
    // Outside the plot the title wins over the axes, then the bottom axis over the left; anything
    // else stays None.
    if (aobjFrame.mrecTitle.contains(arecPos))
        lrecHit.menmPart = TChartPart::Title;
    else if (aobjFrame.mrecBottomAxis.contains(arecPos))
        lrecHit.menmPart = TChartPart::BottomAxis;
    else if (aobjFrame.mrecLeftAxis.contains(arecPos))
        lrecHit.menmPart = TChartPart::LeftAxis;
    return lrecHit;
}

TChartHit TChartScene::HitSeries(const TChartFrame& aobjFrame, QPointF arecPos, double adblTolerance) const
{
    TChartHit lrecBest;
    double ldblBest = 0.0; // distance beyond the series' own reach; lower is better
    // Top-most first, so among equally near lines the one drawn last wins.
    for (auto lobjIter = marrGroups.rbegin(); lobjIter != marrGroups.rend(); ++lobjIter) {
        TChartSeriesGroup* lobjGroup = lobjIter->get();
        if (!lobjGroup->Visible())
            continue;
        // Series also go from last to first, matching the top-most-first order of the groups.
        for (qsizetype s = lobjGroup->Count() - 1; s >= 0; --s) {
            TChartSeries* lobjSeries = lobjGroup->Series(s);
            // Skipping empty series is what makes front() below valid.
            if (!lobjSeries->Active() || lobjSeries->IsEmpty() || lobjSeries->Style() == Qt::NoPen)
                continue;
            // A point counts if it lies within the tolerance of the line's edge, not only its
            // centre.
            const double ldblReach = adblTolerance + lobjSeries->Width() / 2;
            // Cheap rejection on the cached bounds before walking the points.
            const QRectF lrecUnits = lobjSeries->Bounds();
            // The units box is converted and normalized, so it is valid whichever way the mapping
            // turns its corners.
            const QRectF lrecBox = QRectF(aobjFrame.UnitsToPixel(lrecUnits.topLeft()),
                                          aobjFrame.UnitsToPixel(lrecUnits.bottomRight()))
                                       .normalized()
                                       .adjusted(-ldblReach, -ldblReach, ldblReach, ldblReach);
            if (!lrecBox.contains(arecPos))
                continue;
            const auto& larrPoints = lobjSeries->Points();
            // Starting from the first point means a one-point series is measured to that point.
            QPointF lrecPrev = aobjFrame.UnitsToPixel(larrPoints.front());
            double ldblNearest = std::hypot(arecPos.x() - lrecPrev.x(), arecPos.y() - lrecPrev.y());
            qsizetype lintNearest = 0;
            for (qsizetype i = 1; i < larrPoints.size(); ++i) {
                const QPointF lrecCur = aobjFrame.UnitsToPixel(larrPoints.at(i));
                double ldblT = 0.0;
                // ldblT places the nearest spot on the segment; the closer end becomes the hit
                // point. Example: t 0.3 between points 4 and 5 picks 4.
                const double ldblDistance = DistanceToSegment(arecPos, lrecPrev, lrecCur, &ldblT);
                if (ldblDistance < ldblNearest) {
                    ldblNearest = ldblDistance;
                    lintNearest = ldblT <= 0.5 ? i - 1 : i;
                }
                lrecPrev = lrecCur;
            }
            if (ldblNearest > ldblReach)
                continue;
            // Subtracting half the width favours thick lines: 5 units from an 8-wide line scores 1
            // and beats 3 units from a 2-wide line, which scores 2.
            const double ldblScore = ldblNearest - lobjSeries->Width() / 2;
            // The strict comparison keeps the first series found on a tie, which is the top-most.
            if (lrecBest.mobjSeries == nullptr || ldblScore < ldblBest) {
                ldblBest = ldblScore;
                lrecBest.menmPart = TChartPart::Series;
                lrecBest.mobjGroup = lobjGroup;
                lrecBest.mobjSeries = lobjSeries;
                lrecBest.mintPointIndex = lintNearest;
                // The raw distance is stored, not the width-adjusted score.
                lrecBest.mdblDistance = ldblNearest;
            }
        }
    }
    return lrecBest;
}
