/*
 * Keeps line series in chart units and the groups that own them, and turns every effective change
 * into a notification to the scene. A series setter returns early when nothing changes; otherwise
 * it calls its private Changed, which drops the cached bounds when points or activity changed and
 * forwards to the group, which forwards to the scene's NotifyChanged with a flag saying whether
 * geometry moved. Values in amperes and seconds pass through the scene's TChartUnits on the way in
 * and out, and the stored points are in chart units. BandPolygon and BandColor read a group's
 * active series to build a fill outline and its colour.
 */
#include "chart/chart_series.h"

#include "chart/chart_scene.h"

#include <algorithm>
#include <cmath>

// ---- TChartSeries ----------------------------------------------------------

TChartSeries::TChartSeries(TChartSeriesGroup* aobjGroup, int aintTag) : mobjGroup(aobjGroup), mintTag(aintTag)
{
}

// The flag separates geometry changes from pen-only changes: only point or activity changes
// invalidate the cached Bounds, and the same flag reaches the scene as its geometry flag.
void TChartSeries::Changed(bool ablnPointsChanged)
{
    if (ablnPointsChanged)
        mblnBoundsValid = false;
    mobjGroup->Changed(ablnPointsChanged);
}

// Unlike the other setters, the title is neither compared nor reported to the group.
void TChartSeries::SetTitle(const QString& astrTitle)
{
    mstrTitle = astrTitle;
}

void TChartSeries::SetColor(const QColor& aclrColor)
{
    if (aclrColor == mclrColor)
        return;
    mclrColor = aclrColor;
    Changed(false);
}

void TChartSeries::SetWidth(double adblWidth)
{
    // Negative widths are clamped to zero before the compare, so setting -1 on a series already at
    // width 0 changes nothing and sends nothing.
    adblWidth = std::max(0.0, adblWidth);
    if (adblWidth == mdblWidth)
        return;
    mdblWidth = adblWidth;
    Changed(false);
}

void TChartSeries::SetStyle(Qt::PenStyle aenmStyle)
{
    if (aenmStyle == menmStyle)
        return;
    menmStyle = aenmStyle;
    Changed(false);
}

// Activity is reported as a geometry change because an inactive series drops out of drawing, hit
// tests and band fills.
void TChartSeries::SetActive(bool ablnActive)
{
    if (ablnActive == mblnActive)
        return;
    mblnActive = ablnActive;
    Changed(true);
}

namespace {

bool IsFinitePoint(QPointF arecPoint)
{
    return std::isfinite(arecPoint.x()) && std::isfinite(arecPoint.y());
}

} // namespace

// A point that is not a finite number (a catalogue point so far off the chart that its amperes
// overflow) has no place on any picture: it is left out, and the line joins its neighbours.
void TChartSeries::SetPoints(QList<QPointF> aarrPoints)
{
    // Filtering before the move means marrPoints never holds a NaN or infinite coordinate, so
    // Bounds needs no such check.
    aarrPoints.removeIf([](QPointF arecPoint) { return !IsFinitePoint(arecPoint); });
    marrPoints = std::move(aarrPoints);
    Changed(true);
}

void TChartSeries::AddPoint(QPointF arecXY)
{
    // Same rule as SetPoints; a rejected point sends no notification.
    if (!IsFinitePoint(arecXY))
        return;
    marrPoints.append(arecXY);
    Changed(true);
}

void TChartSeries::Clear()
{
    // Clearing an already empty series sends no change.
    if (marrPoints.isEmpty())
        return;
    marrPoints.clear();
    Changed(true);
}

void TChartSeries::AddValue(double adblA, double adblS)
{
    // The pair is converted first and then goes through AddPoint, so the finite check applies to
    // the converted point: a value whose conversion overflows is dropped.
    AddPoint(mobjGroup->Scene()->Units().ValueToUnits({adblA, adblS}));
}

void TChartSeries::SetValues(const QList<QPointF>& aarrValues)
{
    // All values are converted before one SetPoints call, so a whole list costs one notification
    // instead of one per point.
    const TChartUnits& lrecUnits = mobjGroup->Scene()->Units();
    QList<QPointF> larrPoints;
    larrPoints.reserve(aarrValues.size());
    for (const QPointF& lrecValue : aarrValues)
        larrPoints.append(lrecUnits.ValueToUnits(lrecValue));
    SetPoints(std::move(larrPoints));
}

QPointF TChartSeries::Value(qsizetype aintIndex) const
{
    // at() requires aintIndex in [0, Count()); the point is converted back through the same scene
    // units used on entry.
    return mobjGroup->Scene()->Units().UnitsToValue(marrPoints.at(aintIndex));
}

QList<QPointF> TChartSeries::Values() const
{
    const TChartUnits& lrecUnits = mobjGroup->Scene()->Units();
    QList<QPointF> larrValues;
    larrValues.reserve(marrPoints.size());
    for (const QPointF& lrecPoint : marrPoints)
        larrValues.append(lrecUnits.UnitsToValue(lrecPoint));
    return larrValues;
}

// Computed lazily into mutable members; any setter that calls Changed(true) clears mblnBoundsValid
// so the next call recomputes.
QRectF TChartSeries::Bounds() const
{
    if (mblnBoundsValid)
        return mrecBounds;
    if (marrPoints.isEmpty()) {
        mrecBounds = QRectF();
    } else {
        // Seeding from the first point gives a single-point series a zero-size rect at that point,
        // e.g. (3,5) yields left = right = 3, top = bottom = 5.
        double ldblLeft = marrPoints.front().x(), ldblRight = ldblLeft;
        double ldblTop = marrPoints.front().y(), ldblBottom = ldblTop;
        for (const QPointF& lrecPoint : marrPoints) {
            ldblLeft = std::min(ldblLeft, lrecPoint.x());
            ldblRight = std::max(ldblRight, lrecPoint.x());
            ldblTop = std::min(ldblTop, lrecPoint.y());
            ldblBottom = std::max(ldblBottom, lrecPoint.y());
        }
        // Top is the smallest y, so the rect's top edge is the minimum chart-unit y whichever way
        // the axis is drawn.
        mrecBounds = QRectF(QPointF(ldblLeft, ldblTop), QPointF(ldblRight, ldblBottom));
    }
    mblnBoundsValid = true;
    return mrecBounds;
}

// ---- TChartSeriesGroup -----------------------------------------------------

TChartSeriesGroup::TChartSeriesGroup(TChartScene* aobjScene, const QString& astrTitle)
    : mobjScene(aobjScene), mstrTitle(astrTitle)
{
}

// Destroying the vector of unique_ptr destroys every series the group owns.
TChartSeriesGroup::~TChartSeriesGroup() = default;

void TChartSeriesGroup::Changed(bool ablnGeometry)
{
    mobjScene->NotifyChanged(ablnGeometry);
}

void TChartSeriesGroup::SetTitle(const QString& astrTitle)
{
    if (astrTitle == mstrTitle)
        return;
    mstrTitle = astrTitle;
    // Only the legend shows the title.
    if (mobjScene->LegendVisible())
        Changed(false);
}

// Visibility counts as geometry because a hidden group is neither drawn nor hit.
void TChartSeriesGroup::SetVisible(bool ablnVisible)
{
    if (ablnVisible == mblnVisible)
        return;
    mblnVisible = ablnVisible;
    Changed(true);
}

void TChartSeriesGroup::SetHighlighted(bool ablnHighlighted)
{
    if (ablnHighlighted == mblnHighlighted)
        return;
    mblnHighlighted = ablnHighlighted;
    Changed(false);
}

void TChartSeriesGroup::SetFillMode(TChartFillMode aenmFillMode)
{
    if (aenmFillMode == menmFillMode)
        return;
    menmFillMode = aenmFillMode;
    Changed(false);
}

TChartSeries* TChartSeriesGroup::AddSeries(int aintTag)
{
    // The series constructor is private, so series come only from here; the group keeps ownership,
    // and the raw pointer stays valid until RemoveSeries or ClearSeries destroys that series.
    marrSeries.push_back(std::unique_ptr<TChartSeries>(new TChartSeries(this, aintTag)));
    Changed(true);
    return marrSeries.back().get();
}

void TChartSeriesGroup::RemoveSeries(TChartSeries* aobjSeries)
{
    // IndexOf compares pointers, so a series of another group gives -1 and nothing is erased or
    // reported.
    const qsizetype lintIndex = IndexOf(aobjSeries);
    if (lintIndex < 0)
        return;
    marrSeries.erase(marrSeries.begin() + lintIndex);
    Changed(true);
}

void TChartSeriesGroup::ClearSeries()
{
    if (marrSeries.empty())
        return;
    marrSeries.clear();
    Changed(true);
}

qsizetype TChartSeriesGroup::IndexOf(const TChartSeries* aobjSeries) const
{
    for (size_t i = 0; i < marrSeries.size(); ++i)
        if (marrSeries[i].get() == aobjSeries)
            return static_cast<qsizetype>(i);
    return -1;
}

int TChartSeriesGroup::ActiveCount() const
{
    // Counts active series regardless of the group's own visibility.
    return static_cast<int>(std::count_if(marrSeries.begin(), marrSeries.end(),
                                          [](const auto& aobjSeries) { return aobjSeries->Active(); }));
}

void TChartSeriesGroup::SetColor(const QColor& aclrColor)
{
    // Each series compares and notifies on its own, so three series that all change send three
    // notifications.
    for (const auto& lobjSeries : marrSeries)
        lobjSeries->SetColor(aclrColor);
}

void TChartSeriesGroup::SetWidth(double adblWidth)
{
    for (const auto& lobjSeries : marrSeries)
        lobjSeries->SetWidth(adblWidth);
}

// ---- Band --------------------------------------------------------------------

QColor BandColor(const QColor& aclrSeries)
{
    const QRgb lintArgb = aclrSeries.rgba() + 0x20000000u; // wraps, as a 32-bit ARGB sum
    return QColor::fromRgba(lintArgb);
}

QList<QPointF> BandPolygon(const TChartSeriesGroup& aobjGroup, QColor* aclrColor)
{
    // Collects at most three active series in group order; meeting a fourth active one returns an
    // empty list at once.
    const TChartSeries* larrActive[3] = {};
    int lintActive = 0;
    for (qsizetype i = 0; i < aobjGroup.Count(); ++i) {
        const TChartSeries* lobjSeries = aobjGroup.Series(i);
        if (!lobjSeries->Active())
            continue;
        if (lintActive == 3)
            return {}; // more than three: no band
        larrActive[lintActive++] = lobjSeries;
    }

    QList<QPointF> larrPolygon;
    // Two series: S1 forward, S2 backward, closed on S1's first point, e.g. S1 (a,b) and S2 (c,d)
    // give a, b, d, c, a.
    if (lintActive == 2) {
        const auto& larrS1 = larrActive[0]->Points();
        const auto& larrS2 = larrActive[1]->Points();
        larrPolygon.reserve(larrS1.size() + larrS2.size() + 1);
        larrPolygon.append(larrS1);
        for (qsizetype i = larrS2.size() - 1; i >= 0; --i)
            larrPolygon.append(larrS2.at(i));
        if (!larrS1.isEmpty())
            larrPolygon.append(larrS1.front());
        // With two series the fill colour comes from the first.
        if (aclrColor)
            *aclrColor = BandColor(larrActive[0]->Color());
    } else if (lintActive == 3) {
        const auto& larrS1 = larrActive[0]->Points();
        const auto& larrS2 = larrActive[1]->Points();
        const auto& larrS3 = larrActive[2]->Points();
        larrPolygon.reserve(larrS1.size() + larrS3.size() + 3);
        larrPolygon.append(larrS1);
        if (!larrS2.isEmpty())
            larrPolygon.append(larrS2.back());
        for (qsizetype i = larrS3.size() - 1; i >= 0; --i)
            larrPolygon.append(larrS3.at(i));
        if (!larrS2.isEmpty())
            larrPolygon.append(larrS2.front());
        if (!larrS1.isEmpty())
            larrPolygon.append(larrS1.front());
        if (aclrColor)
            *aclrColor = BandColor(larrActive[1]->Color());
    }
    // Fewer than two or more than three active series leave the list empty; a list of at most two
    // points encloses no area, so it is treated the same.
    if (larrPolygon.size() <= 2)
        return {};
    return larrPolygon;
}
