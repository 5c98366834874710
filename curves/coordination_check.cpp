/*
 * Checks whether pairs of protective devices coordinate by comparing their time-current bands in
 * the chart's own coordinates. Stored curve strings are sampled onto a grid of a hundred points
 * per decade (TCoordinationGrid, SampleComponentBand). CheckCoordinationPair then walks the
 * downstream band's slowest times against the upstream band's fastest, also reading the curves
 * exactly at their vertices, and gives a state to each current and a verdict to the pair.
 * TCoordinationIntervals supplies the required time interval for each pair of device kinds and can
 * keep its table in user options. Curves can be cut in place at a component's maximum fault
 * current, and bands are blanked beyond the limit current the caller passes.
 */
#include "curves/coordination_check.h"

#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cmath>

namespace {

// The user-options key of the interval table: one row per downstream kind, each holding one value
// per upstream kind, both named as DeviceKindName spells them.
const QString cstrIntervalsKey = QStringLiteral("CoordinationIntervals");
// One sample per hundredth of a decade: with a decade of 100 chart units, samples lie 1 unit
// apart.
constexpr int cintSamplesPerDecade = 100;
// Stored curves carry two decimals: bands closer than this touch.
constexpr double cdblTouch = 0.005;

// Lists every kind, so the constructor fills every cell of the table and WriteToUserOptions writes
// every cell.
constexpr std::array<TDeviceKind, cintDeviceKindCount> carrKinds{
    TDeviceKind::Relay, TDeviceKind::ThermalMagnetic, TDeviceKind::Electronic,
    TDeviceKind::Fuse,  TDeviceKind::Overload,        TDeviceKind::Other};

// Interval of one technology in seconds: relays 0.3, electronic units and fuses 0.1, and
// thermal-magnetic, overload and other kinds 0.2 through the default branch.
double KindInterval(TDeviceKind aenmKind)
{
    switch (aenmKind) {
    case TDeviceKind::Relay:
        return 0.3;
    case TDeviceKind::Electronic:
    case TDeviceKind::Fuse:
        return 0.1;
    default:
        return 0.2;
    }
}

} // namespace

// ---- intervals ----

TCoordinationIntervals::TCoordinationIntervals()
{
    // All 36 cells get a default, so Interval never reads an unset cell.
    for (TDeviceKind lenmDown : carrKinds)
        for (TDeviceKind lenmUp : carrKinds)
            SetInterval(lenmDown, lenmUp, DefaultInterval(lenmDown, lenmUp));
}

// Example: a fuse below a relay gets max(0.1, 0.3) = 0.3 s, and an electronic unit below a
// thermal-magnetic breaker gets 0.2 s. The result does not depend on which device is the
// downstream one.
double TCoordinationIntervals::DefaultInterval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream)
{
    // The slower technology of the two sets the interval: its own overtravel and tolerances dominate.
    return std::max(KindInterval(aenmDownstream), KindInterval(aenmUpstream));
}

double TCoordinationIntervals::Interval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream) const
{
    // The table is indexed by the enums' integer values: the row is the downstream kind and the
    // column is the upstream kind.
    return marrSeconds[int(aenmDownstream)][int(aenmUpstream)];
}

void TCoordinationIntervals::SetInterval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream, double adblSeconds)
{
    marrSeconds[int(aenmDownstream)][int(aenmUpstream)] = adblSeconds;
}

TCoordinationIntervals TCoordinationIntervals::FromUserOptions(const TKVLDataObject& aobjUserOptions)
{
    // Starts from the defaults, so a missing table, row or cell leaves its default in place.
    TCoordinationIntervals lobjIntervals;
    const TKVLDataObjectDictionary* lobjTable =
        aobjUserOptions.Data() ? aobjUserOptions.Data()->GetDictionary(cstrIntervalsKey) : nullptr;
    if (lobjTable == nullptr)
        return lobjIntervals;
    for (TDeviceKind lenmDown : carrKinds) {
        const TKVLDataObjectDictionary* lobjRow = lobjTable->GetDictionary(DeviceKindName(lenmDown));
        if (lobjRow == nullptr)
            continue;
        for (TDeviceKind lenmUp : carrKinds) {
            const TKVLDataObjectItem* lobjValue = lobjRow->GetValue(DeviceKindName(lenmUp));
            if (lobjValue == nullptr)
                continue;
            // A hand-edited entry that is no positive number keeps the default.
            try {
                // The -1.0 fallback fails the positive test below, so an unreadable value keeps
                // its default. A TKVLError raised while reading is caught below with the same
                // effect.
                const double ldblSeconds = lobjRow->ReadAsFloat(DeviceKindName(lenmUp), -1.0);
                if (ldblSeconds > 0.0 && std::isfinite(ldblSeconds))
                    lobjIntervals.SetInterval(lenmDown, lenmUp, ldblSeconds);
            } catch (const TKVLError&) {
            }
        }
    }
    return lobjIntervals;
}

void TCoordinationIntervals::WriteToUserOptions(TKVLDataObject& aobjUserOptions) const
{
    TKVLDataObjectDictionary* lobjRoot = aobjUserOptions.Data();
    if (lobjRoot == nullptr)
        return;
    // The old table is removed and rewritten whole, so rows or cells under other names do not
    // survive. All 36 cells are written, defaults included.
    if (lobjRoot->Exists(cstrIntervalsKey))
        lobjRoot->Remove(cstrIntervalsKey);
    TKVLDataObjectDictionary* lobjTable = lobjRoot->AddDictionary(cstrIntervalsKey);
    for (TDeviceKind lenmDown : carrKinds) {
        TKVLDataObjectDictionary* lobjRow = lobjTable->AddDictionary(DeviceKindName(lenmDown));
        for (TDeviceKind lenmUp : carrKinds)
            lobjRow->WriteAsFloat(DeviceKindName(lenmUp), Interval(lenmDown, lenmUp));
    }
}

// ---- sampling ----

TCoordinationGrid::TCoordinationGrid(const TChartCoordinates& aobjCoordinates)
{
    // The grid starts at the view's left edge whichever way the rectangle is oriented. mdblBottomY
    // is the lowest time on the chart, where instantaneous tripping lies.
    const TChartRect& lrecRange = aobjCoordinates.RangeXY();
    mdblX0 = std::min(lrecRange.Left, lrecRange.Right);
    mdblStep = aobjCoordinates.DecadeSize() / cintSamplesPerDecade;
    mdblBottomY = std::min(lrecRange.Top, lrecRange.Bottom);
    const double ldblWidth = std::fabs(lrecRange.Right - lrecRange.Left);
    // A non-finite range, or a step that is not positive, leaves a grid of zero samples, which the
    // sampling and check functions below treat as nothing to do.
    if (!std::isfinite(ldblWidth) || !std::isfinite(mdblX0) || !(mdblStep > 0.0) || !std::isfinite(mdblStep)) {
        mintCount = 0;
        return;
    }
    // Counted in doubles: a view box of a hundred million units must not overflow an int, nor ask for
    // hundreds of millions of samples.
    const double ldblCount = std::floor(ldblWidth / mdblStep) + 1.0;
    // Example: a width of 300 units with a step of 1 gives 301 samples, the first and last on the
    // edges. Beyond the cap the step is stretched, so the capped count still spans the full width.
    if (ldblCount > cintCoordinationMaxSamples) {
        mintCount = cintCoordinationMaxSamples;
        mdblStep = ldblWidth / (cintCoordinationMaxSamples - 1);
    }
    else
        mintCount = int(ldblCount);
}

// Folds one curve into a band by keeping, at each grid sample, the lowest time any of its segments
// reaches there. The band must already hold mintCount entries, starting at cdblNoTime or at times
// from curves folded in earlier.
void SampleCurve(const TPointFArray& aarrCurve, const TCoordinationGrid& aobjGrid, std::vector<double>& aarrBand)
{
    const int lintCount = aobjGrid.mintCount;
    if (aarrCurve.isEmpty() || lintCount <= 0)
        return;
    // Clamped as doubles before the cast: a point far outside the grid must not overflow an int.
    auto lfncFirstAtOrAfter = [&](double adblX) {
        // Index of the first sample at or right of adblX, clamped to 0..count so that a segment
        // wholly right of the grid gives an empty loop. The 1e-9 lets a point lying on a sample,
        // up to rounding, count as on it.
        return int(std::clamp(std::ceil((adblX - aobjGrid.mdblX0) / aobjGrid.mdblStep - 1e-9), 0.0, double(lintCount)));
    };
    auto lfncLastAtOrBefore = [&](double adblX) {
        // Index of the last sample at or left of adblX, clamped to -1..count-1 so that a segment
        // wholly left of the grid gives an empty loop.
        return int(std::clamp(std::floor((adblX - aobjGrid.mdblX0) / aobjGrid.mdblStep + 1e-9), -1.0,
                              double(lintCount - 1)));
    };
    auto lfncTake = [&](int g, double y) {
        if (y < aarrBand[g])
            aarrBand[g] = y;
    };
    for (qsizetype i = 0; i < aarrCurve.size(); ++i) {
        QPointF p = aarrCurve[i];
        // The last point pairs with itself, so a lone point or a curve's end still marks a sample
        // it lies on.
        QPointF q = i + 1 < aarrCurve.size() ? aarrCurve[i + 1] : p;
        // Segments may run right to left; the swap lets the index range and the interpolation work
        // either way.
        if (q.x() < p.x())
            std::swap(p, q);
        const int lintFrom = lfncFirstAtOrAfter(p.x());
        const int lintTo = lfncLastAtOrBefore(q.x());
        for (int g = lintFrom; g <= lintTo; ++g) {
            const double x = aobjGrid.X(g);
            // Linear interpolation between the segment's ends; a vertical segment (equal x) takes
            // its lower end, the faster trip at that current. Example: p=(10,50) and q=(20,30)
            // give y=40 at the sample x=15.
            const double y = q.x() > p.x() ? p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x())
                                           : std::min(p.y(), q.y());
            lfncTake(g, y);
        }
    }
    // The rightmost point, and of a vertical drop there its lowest one: on the lowest time,
    // instantaneous tripping goes on to the right.
    const auto lit = std::max_element(aarrCurve.cbegin(), aarrCurve.cend(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() > b.y());
    });
    // A curve whose right end lies more than cdblTouch above the bottom is not extended, so it has
    // no time right of its end.
    if (lit->y() <= aobjGrid.mdblBottomY + cdblTouch) {
        for (int g = lfncLastAtOrBefore(lit->x()) + 1; g < lintCount; ++g)
            lfncTake(g, aobjGrid.mdblBottomY);
    }
}

// Reads the lowest time the curves give at one exact current. It uses the same segment rule and
// bottom extension as SampleCurve, so exact readings agree with the grid bands. Returns cdblNoTime
// when no curve reaches adblX.
double CurvesTimeAt(const std::vector<TPointFArray>& aarrCurves, double adblX, double adblBottomY)
{
    // Stored points carry two decimals: a curve cut at a current ends within this of it.
    constexpr double cdblEndSlack = 0.006;
    double ldblTime = cdblNoTime;
    for (const TPointFArray& larrCurve : aarrCurves) {
        if (larrCurve.isEmpty())
            continue;
        for (qsizetype i = 0; i < larrCurve.size(); ++i) {
            QPointF p = larrCurve[i];
            QPointF q = i + 1 < larrCurve.size() ? larrCurve[i + 1] : p;
            if (q.x() < p.x())
                std::swap(p, q);
            if (adblX < p.x() || adblX > q.x())
                continue;
            const double y = q.x() > p.x() ? p.y() + (q.y() - p.y()) * (adblX - p.x()) / (q.x() - p.x())
                                           : std::min(p.y(), q.y());
            ldblTime = std::min(ldblTime, y);
        }
        const auto lit = std::max_element(larrCurve.cbegin(), larrCurve.cend(), [](const QPointF& a, const QPointF& b) {
            return a.x() < b.x() || (a.x() == b.x() && a.y() > b.y());
        });
        // Right of a curve's end: if the end lies on the bottom, the bottom time runs on.
        // Otherwise the end point's time counts only within cdblEndSlack, e.g. a curve ending at
        // x=250.00 still answers at 250.004 but not at 250.01.
        if (adblX > lit->x() && lit->y() <= adblBottomY + cdblTouch)
            ldblTime = std::min(ldblTime, adblBottomY);
        else if (adblX > lit->x() && adblX <= lit->x() + cdblEndSlack)
            ldblTime = std::min(ldblTime, double(lit->y()));
    }
    return ldblTime;
}

// Where the minimum and maximum curves draw a pickup as the same single vertical step, spreads
// that step into a band. The minimum's step moves left by the lower tolerance and the maximum's
// moves right by the upper, in log-axis chart units. Steps the two curves already draw apart stay
// put. Nothing happens for a tolerance outside (0, 100) percent or for a decade that is not
// positive.
void WidenUnbandedPickups(TPointFArray& aarrMin, TPointFArray& aarrMax, double adblTolerancePercent, double adblDecade)
{
    if (!(adblTolerancePercent > 0.0) || adblTolerancePercent >= 100.0 || !(adblDecade > 0.0))
        return;
    // Two points on one current (within the stored precision) that do not share a time.
    auto lfncVerticals = [](const TPointFArray& aarrCurve) {
        std::vector<qsizetype> larrStarts;
        for (qsizetype i = 0; i + 1 < aarrCurve.size(); ++i)
            if (std::fabs(aarrCurve[i].x() - aarrCurve[i + 1].x()) <= cdblTouch &&
                std::fabs(aarrCurve[i].y() - aarrCurve[i + 1].y()) > cdblTouch)
                larrStarts.push_back(i);
        return larrStarts;
    };
    const std::vector<qsizetype> larrMin = lfncVerticals(aarrMin);
    const std::vector<qsizetype> larrMax = lfncVerticals(aarrMax);
    // Example: 10 % on a decade of 100 units shifts by 100·log10(0.9) ≈ -4.58 and 100·log10(1.1) ≈
    // +4.14; the log axis makes the two sides unequal.
    const double ldblLeft = adblDecade * std::log10(1.0 - adblTolerancePercent / 100.0);
    const double ldblRight = adblDecade * std::log10(1.0 + adblTolerancePercent / 100.0);
    auto lfncShared = [](const TPointFArray& aarrOther, const std::vector<qsizetype>& aarrOtherStarts, double x) {
        return std::any_of(aarrOtherStarts.cbegin(), aarrOtherStarts.cend(),
                           [&](qsizetype k) { return std::fabs(aarrOther[k].x() - x) <= 2 * cdblTouch; });
    };
    // Decided on the unmoved curves first, then moved: the two curves are tested against each other.
    std::vector<qsizetype> larrMoveMin, larrMoveMax;
    for (qsizetype k : larrMin)
        if (lfncShared(aarrMax, larrMax, aarrMin[k].x()))
            larrMoveMin.push_back(k);
    for (qsizetype k : larrMax)
        if (lfncShared(aarrMin, larrMin, aarrMax[k].x()))
            larrMoveMax.push_back(k);
    auto lfncMove = [](TPointFArray& aarrCurve, const std::vector<qsizetype>& aarrStarts, double adblShift) {
        // A point shared by two adjacent steps of a staircase moves once, not twice.
        std::vector<bool> larrMoved(size_t(aarrCurve.size()), false);
        for (qsizetype k : aarrStarts)
            for (qsizetype i : {k, k + 1})
                if (!larrMoved[size_t(i)]) {
                    aarrCurve[i].rx() += adblShift;
                    larrMoved[size_t(i)] = true;
                }
    };
    lfncMove(aarrMin, larrMoveMin, ldblLeft);
    lfncMove(aarrMax, larrMoveMax, ldblRight);
}

// Part keys that name ground-fault elements. The match is exact and case-sensitive, so any other
// key counts as a phase element.
bool IsGroundFaultPart(const QString& astrPart)
{
    // Ground-fault elements answer earth faults only; the phase check compares the phase elements,
    // which are what a downstream phase fault meets on its way up.
    static const QStringList carrGround = {QStringLiteral("GF"), QStringLiteral("67DG/51G"), QStringLiteral("50G"),
                                           QStringLiteral("51G"), QStringLiteral("67DG")};
    return carrGround.contains(astrPart);
}

// Builds a component's band from the parts under its "Curves" dictionary. Each phase part's Min
// curve (Center when Min is missing) folds into marrMin, and its Max curve (or Center) into
// marrMax. The widened curves are kept for exact readings, and samples right of adblLimitX are
// blanked afterwards. Without "Curves" every sample holds cdblNoTime.
TCoordinationBand SampleComponentBand(const TKVLDataObjectDictionary& aobjProperties,
                                      const TCoordinationGrid& aobjGrid, double adblLimitX,
                                      double adblPickupTolerance, double adblDecade)
{
    TCoordinationBand lobjBand;
    lobjBand.mdblLimitX = adblLimitX;
    lobjBand.marrMin.assign(std::max(aobjGrid.mintCount, 0), cdblNoTime);
    lobjBand.marrMax.assign(std::max(aobjGrid.mintCount, 0), cdblNoTime);
    const TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(QStringLiteral("Curves"));
    if (lobjCurves == nullptr)
        return lobjBand;
    auto lfncText = [](const TKVLDataObjectDictionary& aobjPart, const QString& astrKey) {
        const TKVLDataObjectItem* lobjItem = aobjPart.GetValue(astrKey);
        // A missing or non-text entry reads as empty, which brings in the Center fallback below.
        return lobjItem && lobjItem->IsString() ? aobjPart.ReadAsString(astrKey) : QString();
    };
    // A grid step of a hundredth of a decade gives the decade when the caller does not.
    const double ldblDecade = adblDecade > 0.0 ? adblDecade : aobjGrid.mdblStep * cintSamplesPerDecade;
    for (int i = 0; i < lobjCurves->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        if (lobjPart == nullptr || IsGroundFaultPart(lobjCurves->GetKey(i)))
            continue;
        const QString lstrCenter = lfncText(*lobjPart, QStringLiteral("Center"));
        QString lstrMin = lfncText(*lobjPart, QStringLiteral("Min"));
        QString lstrMax = lfncText(*lobjPart, QStringLiteral("Max"));
        if (lstrMin.isEmpty())
            lstrMin = lstrCenter;
        if (lstrMax.isEmpty())
            lstrMax = lstrCenter;
        TPointFArray larrMin = TKVLPointFHelper::XYArrayFromString(lstrMin);
        TPointFArray larrMax = TKVLPointFHelper::XYArrayFromString(lstrMax);
        // Widening runs before both sampling and storing, so grid samples and exact readings see
        // the same moved steps. When Min and Max both come from Center, every vertical step is
        // shared and so gets widened.
        WidenUnbandedPickups(larrMin, larrMax, adblPickupTolerance, ldblDecade);
        SampleCurve(larrMin, aobjGrid, lobjBand.marrMin);
        SampleCurve(larrMax, aobjGrid, lobjBand.marrMax);
        lobjBand.marrMinCurves.push_back(std::move(larrMin));
        lobjBand.marrMaxCurves.push_back(std::move(larrMax));
    }
    // Beyond the fault current nothing flows, so the device has no curve there.
    for (int g = 0; g < aobjGrid.mintCount; ++g) {
        // The 1e-9 keeps a sample lying on the limit, up to rounding, inside the curve.
        if (aobjGrid.X(g) > adblLimitX + 1e-9) {
            lobjBand.marrMin[g] = cdblNoTime;
            lobjBand.marrMax[g] = cdblNoTime;
        }
    }
    return lobjBand;
}

// ---- the check ----

QString CoordinationVerdictName(TCoordinationVerdict aenmVerdict)
{
    switch (aenmVerdict) {
    case TCoordinationVerdict::Coordinates:
        return QStringLiteral("Coordinates");
    case TCoordinationVerdict::NotSelective:
        return QStringLiteral("NotSelective");
    case TCoordinationVerdict::Marginal:
        return QStringLiteral("Marginal");
    case TCoordinationVerdict::Fails:
        return QStringLiteral("Fails");
    case TCoordinationVerdict::NotChecked:
        return QStringLiteral("NotChecked");
    case TCoordinationVerdict::NoOverlap:
        break;
    }
    // Reached for NoOverlap and for any value the switch does not list.
    return QStringLiteral("NoOverlap");
}

// Gives the amperes spanned by all spans of one state: the lowest first current and the highest
// last current, converted through XYtoAS. Returns false, leaving both outputs untouched, when no
// span of that state has a reading.
bool TCoordinationPairResult::RangeOf(TCoordinationVerdict aenmState, const TChartCoordinates& aobjCoordinates,
                                      double& adblFrom, double& adblTo) const
{
    bool lblnFound = false;
    for (const TCoordinationSpan& lrecSpan : marrSpans) {
        if (lrecSpan.menmState != aenmState || lrecSpan.marrX.empty())
            continue;
        const double ldblFrom = aobjCoordinates.XYtoAS(QPointF(lrecSpan.marrX.front(), 0.0)).x();
        const double ldblTo = aobjCoordinates.XYtoAS(QPointF(lrecSpan.marrX.back(), 0.0)).x();
        adblFrom = lblnFound ? std::min(adblFrom, ldblFrom) : ldblFrom;
        adblTo = lblnFound ? std::max(adblTo, ldblTo) : ldblTo;
        lblnFound = true;
    }
    return lblnFound;
}

namespace {

// The currents between the grid samples where the bands must be read exactly: every vertex of the
// downstream maximum and the upstream minimum curves (and just left of it, where a drop begins), and
// the downstream fault current, within the grid and up to that fault current.
std::vector<double> ExactCurrents(const TCoordinationBand& aobjDownstream, const TCoordinationBand& aobjUpstream,
                                  const TCoordinationGrid& aobjGrid, double adblLimitX)
{
    // A vertical drop reads its lower end at its own current (see CurvesTimeAt), so a reading 1e-6
    // to its left catches the time just before the drop.
    constexpr double cdblLeftOf = 1e-6;
    const double ldblFrom = aobjGrid.X(0);
    // Needs at least one grid sample; CheckCoordinationPair returns before calling this on an
    // empty grid.
    const double ldblTo = std::min(aobjGrid.X(aobjGrid.mintCount - 1), adblLimitX);
    std::vector<double> larrX;
    auto lfncAdd = [&](double x) {
        if (x >= ldblFrom && x <= ldblTo)
            larrX.push_back(x);
    };
    // The gap between two piecewise-linear curves is narrowest only at a vertex of one of them, so
    // reading at every vertex finds the narrowest clearance, which the grid samples could step
    // over.
    for (const auto* larrCurves : {&aobjDownstream.marrMaxCurves, &aobjUpstream.marrMinCurves})
        for (const TPointFArray& larrCurve : *larrCurves)
            for (const QPointF& p : larrCurve) {
                lfncAdd(p.x());
                lfncAdd(p.x() - cdblLeftOf);
            }
    if (std::isfinite(adblLimitX))
        lfncAdd(adblLimitX);
    // Sorted and deduplicated, so the caller can merge these currents with the ascending grid in
    // one pass.
    std::sort(larrX.begin(), larrX.end());
    larrX.erase(std::unique(larrX.begin(), larrX.end()), larrX.end());
    return larrX;
}

} // namespace

// Compares the downstream band's maximum (slowest clearing) with the upstream band's minimum
// (fastest tripping) at each grid sample and exact current up to adblLimitX. A reading Fails when
// the upstream time is not above the downstream time by more than cdblTouch chart units. It is
// Marginal when the gap in seconds is below adblInterval, and Coordinates otherwise. Consecutive
// readings in the same non-Coordinates state form a span.
TCoordinationPairResult CheckCoordinationPair(const TCoordinationBand& aobjDownstream,
                                              const TCoordinationBand& aobjUpstream, double adblInterval,
                                              const TCoordinationGrid& aobjGrid,
                                              const TChartCoordinates& aobjCoordinates, double adblLimitX)
{
    TCoordinationPairResult lobjResult;
    lobjResult.mdblInterval = adblInterval;
    if (aobjDownstream.IsEmpty() || aobjUpstream.IsEmpty() || aobjGrid.mintCount <= 0)
        return lobjResult;
    const double ldblBottom = aobjGrid.mdblBottomY + cdblTouch;
    const double ldblOffsetY = aobjCoordinates.OffsetXY().y();
    const double ldblDecade = aobjCoordinates.DecadeSize();
    // Converts chart y to seconds on the log time axis: y plus the offset, divided by the decade
    // size, as a power of ten. Example: with a decade of 100 and an offset of 0, y=100 is 10 s and
    // y=-30 is about 0.5 s.
    auto lfncSeconds = [&](double y) { return std::pow(10.0, (y + ldblOffsetY) / ldblDecade); };
    auto lfncAmperes = [&](double x) { return aobjCoordinates.XYtoAS(QPointF(x, 0.0)).x(); };

    bool lblnAny = false;
    bool lblnInstantaneous = false;
    double ldblWorstX = 0.0;
    double ldblWorstY = 0.0;
    double ldblLastX = 0.0;
    // The last common sample before the bands touch, and its clearance in chart units.
    bool lblnCrossed = false;
    bool lblnClearBefore = false;
    double ldblClearX = 0.0;
    double ldblLastClearance = 0.0;
    TCoordinationSpan* lobjOpen = nullptr;
    auto lfncVisit = [&](double x, double yD, double yU) {
        TCoordinationVerdict lenmState = TCoordinationVerdict::Coordinates;
        // A reading beyond the fault current, or one where either band has no time, is skipped and
        // closes any open span, so a span never bridges a gap.
        if (x > adblLimitX + 1e-9 || yD == cdblNoTime || yU == cdblNoTime) {
            lobjOpen = nullptr;
            return;
        }
        lblnAny = true;
        ldblLastX = x;
        // When both devices sit on the bottom they trip instantaneously together, which no time
        // interval can separate. This is recorded once, by its first current, and kept out of the
        // margins and spans.
        if (yD <= ldblBottom && yU <= ldblBottom) {
            if (!lblnInstantaneous)
                lobjResult.mdblInstantaneousFrom = lfncAmperes(x);
            lblnInstantaneous = true;
            lobjOpen = nullptr;
            return;
        }
        // Only the crossing test decides a failure, in chart units; the margin in seconds is for the
        // interval and the read-out.
        const double ldblMargin = lfncSeconds(yU) - lfncSeconds(yD);
        const double ldblClearance = yU - yD - cdblTouch;
        if (ldblClearance <= 0.0) {
            lenmState = TCoordinationVerdict::Fails;
            if (!lblnCrossed) {
                lblnCrossed = true;
                // Both bands are nearly straight between neighbouring readings: they touch where the
                // clearance runs out.
                const double ldblAt =
                    lblnClearBefore ? ldblClearX + (x - ldblClearX) * ldblLastClearance / (ldblLastClearance - ldblClearance)
                                    : x;
                // Example of the interpolation above: a clearance of 2 at x=200 and -1 at x=201
                // puts the touch at 200 + 1·2/3 ≈ 200.67. Only the first crossing is recorded, and
                // the focus time is the downstream time at the failing reading.
                lobjResult.mdblCrossoverCurrent = lfncAmperes(ldblAt);
                lobjResult.mdblFocusTime = lfncSeconds(yD);
            }
        }
        else if (ldblMargin < adblInterval)
            lenmState = TCoordinationVerdict::Marginal;
        // Only clear readings before the first crossing feed the interpolation, so later
        // recoveries and crossings leave mdblCrossoverCurrent unchanged.
        if (!lblnCrossed && ldblClearance > 0.0) {
            lblnClearBefore = true;
            ldblClearX = x;
            ldblLastClearance = ldblClearance;
        }
        // The worst margin is the smallest gap in seconds over all timed readings outside the
        // instantaneous region, failing ones included.
        if (!lobjResult.HasMargin() || ldblMargin < lobjResult.mdblWorstMargin) {
            lobjResult.mdblWorstMargin = ldblMargin;
            ldblWorstX = x;
            ldblWorstY = yD;
        }
        if (lenmState == TCoordinationVerdict::Coordinates) {
            lobjOpen = nullptr;
            return;
        }
        // A new span starts when none is open or when the state changes; Marginal followed by
        // Fails gives two spans. lobjOpen is taken from back() right after emplace_back, because a
        // growing vector may move its elements.
        if (lobjOpen == nullptr || lobjOpen->menmState != lenmState) {
            lobjResult.marrSpans.emplace_back();
            lobjOpen = &lobjResult.marrSpans.back();
            lobjOpen->menmState = lenmState;
        }
        lobjOpen->marrX.push_back(x);
        lobjOpen->marrDownstreamY.push_back(yD);
        lobjOpen->marrUpstreamY.push_back(yU);
    };

    const std::vector<double> larrExact = ExactCurrents(aobjDownstream, aobjUpstream, aobjGrid, adblLimitX);
    auto lfncVisitExact = [&](double x) {
        lfncVisit(x, CurvesTimeAt(aobjDownstream.marrMaxCurves, x, aobjGrid.mdblBottomY),
                  CurvesTimeAt(aobjUpstream.marrMinCurves, x, aobjGrid.mdblBottomY));
    };
    size_t k = 0;
    // Exact currents are visited in ascending order before the grid sample that follows them, so
    // spans and the crossing interpolation see every reading in current order.
    for (int g = 0; g < aobjGrid.mintCount; ++g) {
        const double x = aobjGrid.X(g);
        for (; k < larrExact.size() && larrExact[k] < x - 1e-7; ++k)
            lfncVisitExact(larrExact[k]);
        if (k < larrExact.size() && std::fabs(larrExact[k] - x) <= 1e-7)
            ++k; // the sample is that current
        // Grid readings use the sampled bands, which are already blanked past each band's own
        // limit; lfncVisit also stops at adblLimitX.
        lfncVisit(x, aobjDownstream.marrMax[g], aobjUpstream.marrMin[g]);
    }
    if (lobjResult.HasMargin()) {
        lobjResult.mdblWorstCurrent = lfncAmperes(ldblWorstX);
        // Without a crossing, the focus time is the downstream time at the worst margin.
        if (!lblnCrossed)
            lobjResult.mdblFocusTime = lfncSeconds(ldblWorstY);
    }
    // The highest current that was read, instantaneous readings included.
    if (lblnAny)
        lobjResult.mdblLastCommonCurrent = lfncAmperes(ldblLastX);

    auto lfncHas = [&](TCoordinationVerdict aenmState) {
        return std::any_of(lobjResult.marrSpans.cbegin(), lobjResult.marrSpans.cend(),
                           [&](const TCoordinationSpan& s) { return s.menmState == aenmState; });
    };
    // Priority: with no reading at all the verdict is NoOverlap; then any Fails span wins, then
    // any Marginal span. A pair with no spans that shares instantaneous tripping is NotSelective.
    if (!lblnAny)
        lobjResult.menmVerdict = TCoordinationVerdict::NoOverlap;
    else if (lfncHas(TCoordinationVerdict::Fails))
        lobjResult.menmVerdict = TCoordinationVerdict::Fails;
    else if (lfncHas(TCoordinationVerdict::Marginal))
        lobjResult.menmVerdict = TCoordinationVerdict::Marginal;
    else if (lblnInstantaneous)
        lobjResult.menmVerdict = TCoordinationVerdict::NotSelective;
    else
        lobjResult.menmVerdict = TCoordinationVerdict::Coordinates;
    return lobjResult;
}

// ---- fault-current cut ----

void CutCurveAtX(TPointFArray& aarrCurve, double adblLimitX)
{
    // Keeps the points at or left of adblLimitX and adds a point on the limit wherever a segment
    // crosses it strictly. Example: (90,10),(110,20) with a limit of 100 becomes (90,10),(100,15).
    // A point exactly on the limit is kept and no point is added; a curve that crosses back left
    // of the limit gets a second limit point.
    TPointFArray larrCut;
    larrCut.reserve(aarrCurve.size() + 1);
    for (qsizetype i = 0; i < aarrCurve.size(); ++i) {
        const QPointF& p = aarrCurve[i];
        if (i > 0) {
            const QPointF& q = aarrCurve[i - 1];
            const bool lblnCrosses = (q.x() < adblLimitX && p.x() > adblLimitX) || (q.x() > adblLimitX && p.x() < adblLimitX);
            if (lblnCrosses)
                larrCut.append(QPointF(adblLimitX, q.y() + (p.y() - q.y()) * (adblLimitX - q.x()) / (p.x() - q.x())));
        }
        if (p.x() <= adblLimitX)
            larrCut.append(p);
    }
    aarrCurve = std::move(larrCut);
}

// Cuts every non-empty text curve of every part under "Curves", ground-fault parts included, and
// writes each back in place. The cut is at the maximum fault current, converted to base amperes
// and then to chart x. Nothing changes without a FaultCurrentMax or without "Curves"; an invalid
// fault-current text raises the error FaultCurrentKA reports.
void CutCurvesAtFaultCurrent(TKVLDataObjectDictionary& aobjProperties, const TTSNVoltageInfo& arecVoltage,
                             const TChartCoordinates& aobjCoordinates)
{
    const std::optional<double> ldblKA = FaultCurrentKA(aobjProperties, cstrFaultCurrentMaxKey);
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(QStringLiteral("Curves"));
    if (!ldblKA || lobjCurves == nullptr)
        return;
    const double ldblLimitX = aobjCoordinates.AtoX(FaultCurrentOnBase(*ldblKA, arecVoltage));
    for (int i = 0; i < lobjCurves->GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        if (lobjPart == nullptr)
            continue;
        for (int k = 0; k < lobjPart->GetCount(); ++k) {
            // Only text entries hold point lists; other entries are left as they are.
            if (!lobjPart->GetValueFromIndex(k)->IsString())
                continue;
            const QString lstrKey = lobjPart->GetKey(k);
            const QString lstrText = lobjPart->ReadAsString(lstrKey);
            if (lstrText.isEmpty())
                continue;
            TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(lstrText);
            CutCurveAtX(larrCurve, ldblLimitX);
            lobjPart->WriteAsString(lstrKey, TKVLPointFHelper::XYArrayToString(larrCurve));
        }
    }
}
