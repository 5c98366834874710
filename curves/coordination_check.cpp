#include "curves/coordination_check.h"

#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cmath>

namespace {

const QString cstrIntervalsKey = QStringLiteral("CoordinationIntervals");
constexpr int cintSamplesPerDecade = 100;
// Stored curves carry two decimals: bands closer than this touch.
constexpr double cdblTouch = 0.005;

constexpr std::array<TDeviceKind, cintDeviceKindCount> carrKinds{
    TDeviceKind::Relay, TDeviceKind::ThermalMagnetic, TDeviceKind::Electronic,
    TDeviceKind::Fuse,  TDeviceKind::Overload,        TDeviceKind::Other};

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
    for (TDeviceKind lenmDown : carrKinds)
        for (TDeviceKind lenmUp : carrKinds)
            SetInterval(lenmDown, lenmUp, DefaultInterval(lenmDown, lenmUp));
}

double TCoordinationIntervals::DefaultInterval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream)
{
    // The slower technology of the two sets the interval: its own overtravel and tolerances dominate.
    return std::max(KindInterval(aenmDownstream), KindInterval(aenmUpstream));
}

double TCoordinationIntervals::Interval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream) const
{
    return marrSeconds[int(aenmDownstream)][int(aenmUpstream)];
}

void TCoordinationIntervals::SetInterval(TDeviceKind aenmDownstream, TDeviceKind aenmUpstream, double adblSeconds)
{
    marrSeconds[int(aenmDownstream)][int(aenmUpstream)] = adblSeconds;
}

TCoordinationIntervals TCoordinationIntervals::FromUserOptions(const TKVLDataObject& aobjUserOptions)
{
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
    const TChartRect& lrecRange = aobjCoordinates.RangeXY();
    mdblX0 = std::min(lrecRange.Left, lrecRange.Right);
    mdblStep = aobjCoordinates.DecadeSize() / cintSamplesPerDecade;
    const double ldblWidth = std::fabs(lrecRange.Right - lrecRange.Left);
    mintCount = mdblStep > 0.0 ? int(std::floor(ldblWidth / mdblStep)) + 1 : 0;
    mdblBottomY = std::min(lrecRange.Top, lrecRange.Bottom);
}

void SampleCurve(const TPointFArray& aarrCurve, const TCoordinationGrid& aobjGrid, std::vector<double>& aarrBand)
{
    const int lintCount = aobjGrid.mintCount;
    if (aarrCurve.isEmpty() || lintCount <= 0)
        return;
    auto lfncFirstAtOrAfter = [&](double adblX) {
        return std::clamp(int(std::ceil((adblX - aobjGrid.mdblX0) / aobjGrid.mdblStep - 1e-9)), 0, lintCount);
    };
    auto lfncLastAtOrBefore = [&](double adblX) {
        return std::clamp(int(std::floor((adblX - aobjGrid.mdblX0) / aobjGrid.mdblStep + 1e-9)), -1,
                          lintCount - 1);
    };
    auto lfncTake = [&](int g, double y) {
        if (y < aarrBand[g])
            aarrBand[g] = y;
    };
    for (qsizetype i = 0; i < aarrCurve.size(); ++i) {
        QPointF p = aarrCurve[i];
        QPointF q = i + 1 < aarrCurve.size() ? aarrCurve[i + 1] : p;
        if (q.x() < p.x())
            std::swap(p, q);
        const int lintFrom = lfncFirstAtOrAfter(p.x());
        const int lintTo = lfncLastAtOrBefore(q.x());
        for (int g = lintFrom; g <= lintTo; ++g) {
            const double x = aobjGrid.X(g);
            const double y = q.x() > p.x() ? p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x())
                                           : std::min(p.y(), q.y());
            lfncTake(g, y);
        }
    }
    // The rightmost point on the lowest time: instantaneous tripping goes on to the right.
    // The rightmost point, and of a vertical drop there its lowest one.
    const auto lit = std::max_element(aarrCurve.cbegin(), aarrCurve.cend(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() > b.y());
    });
    if (lit->y() <= aobjGrid.mdblBottomY + cdblTouch) {
        for (int g = lfncLastAtOrBefore(lit->x()) + 1; g < lintCount; ++g)
            lfncTake(g, aobjGrid.mdblBottomY);
    }
}

bool IsGroundFaultPart(const QString& astrPart)
{
    // Ground-fault elements answer earth faults only; the phase check compares the phase elements,
    // which are what a downstream phase fault meets on its way up.
    static const QStringList carrGround = {QStringLiteral("GF"), QStringLiteral("67DG/51G"), QStringLiteral("50G"),
                                           QStringLiteral("51G"), QStringLiteral("67DG")};
    return carrGround.contains(astrPart);
}

TCoordinationBand SampleComponentBand(const TKVLDataObjectDictionary& aobjProperties,
                                      const TCoordinationGrid& aobjGrid, double adblLimitX)
{
    TCoordinationBand lobjBand;
    lobjBand.marrMin.assign(std::max(aobjGrid.mintCount, 0), cdblNoTime);
    lobjBand.marrMax.assign(std::max(aobjGrid.mintCount, 0), cdblNoTime);
    const TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(QStringLiteral("Curves"));
    if (lobjCurves == nullptr)
        return lobjBand;
    auto lfncText = [](const TKVLDataObjectDictionary& aobjPart, const QString& astrKey) {
        const TKVLDataObjectItem* lobjItem = aobjPart.GetValue(astrKey);
        return lobjItem && lobjItem->IsString() ? aobjPart.ReadAsString(astrKey) : QString();
    };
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
        SampleCurve(TKVLPointFHelper::XYArrayFromString(lstrMin), aobjGrid, lobjBand.marrMin);
        SampleCurve(TKVLPointFHelper::XYArrayFromString(lstrMax), aobjGrid, lobjBand.marrMax);
    }
    // Beyond the fault current nothing flows, so the device has no curve there.
    for (int g = 0; g < aobjGrid.mintCount; ++g) {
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
    case TCoordinationVerdict::NoOverlap:
        break;
    }
    return QStringLiteral("NoOverlap");
}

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

TCoordinationPairResult CheckCoordinationPair(const TCoordinationBand& aobjDownstream,
                                              const TCoordinationBand& aobjUpstream, double adblInterval,
                                              const TCoordinationGrid& aobjGrid,
                                              const TChartCoordinates& aobjCoordinates, double adblLimitX)
{
    TCoordinationPairResult lobjResult;
    lobjResult.mdblInterval = adblInterval;
    if (aobjDownstream.IsEmpty() || aobjUpstream.IsEmpty())
        return lobjResult;
    const double ldblBottom = aobjGrid.mdblBottomY + cdblTouch;
    const double ldblOffsetY = aobjCoordinates.OffsetXY().y();
    const double ldblDecade = aobjCoordinates.DecadeSize();
    auto lfncSeconds = [&](double y) { return std::pow(10.0, (y + ldblOffsetY) / ldblDecade); };

    bool lblnAny = false;
    bool lblnInstantaneous = false;
    double ldblWorstX = 0.0;
    TCoordinationSpan* lobjOpen = nullptr;
    for (int g = 0; g < aobjGrid.mintCount; ++g) {
        const double x = aobjGrid.X(g);
        const double yD = aobjDownstream.marrMax[g];
        const double yU = aobjUpstream.marrMin[g];
        TCoordinationVerdict lenmState = TCoordinationVerdict::Coordinates;
        if (x > adblLimitX + 1e-9 || yD == cdblNoTime || yU == cdblNoTime) {
            lobjOpen = nullptr;
            continue;
        }
        lblnAny = true;
        if (yD <= ldblBottom && yU <= ldblBottom) {
            if (!lblnInstantaneous)
                lobjResult.mdblInstantaneousFrom = aobjCoordinates.XYtoAS(QPointF(x, 0.0)).x();
            lblnInstantaneous = true;
            lobjOpen = nullptr;
            continue;
        }
        // Only the crossing test decides a failure, in chart units; the margin in seconds is for the
        // interval and the read-out.
        const double ldblMargin = lfncSeconds(yU) - lfncSeconds(yD);
        if (yU <= yD + cdblTouch)
            lenmState = TCoordinationVerdict::Fails;
        else if (ldblMargin < adblInterval)
            lenmState = TCoordinationVerdict::Marginal;
        if (!lobjResult.HasMargin() || ldblMargin < lobjResult.mdblWorstMargin) {
            lobjResult.mdblWorstMargin = ldblMargin;
            ldblWorstX = x;
        }
        if (lenmState == TCoordinationVerdict::Coordinates) {
            lobjOpen = nullptr;
            continue;
        }
        if (lobjOpen == nullptr || lobjOpen->menmState != lenmState) {
            lobjResult.marrSpans.emplace_back();
            lobjOpen = &lobjResult.marrSpans.back();
            lobjOpen->menmState = lenmState;
        }
        lobjOpen->marrX.push_back(x);
        lobjOpen->marrDownstreamY.push_back(yD);
        lobjOpen->marrUpstreamY.push_back(yU);
    }
    if (lobjResult.HasMargin())
        lobjResult.mdblWorstCurrent = aobjCoordinates.XYtoAS(QPointF(ldblWorstX, 0.0)).x();

    auto lfncHas = [&](TCoordinationVerdict aenmState) {
        return std::any_of(lobjResult.marrSpans.cbegin(), lobjResult.marrSpans.cend(),
                           [&](const TCoordinationSpan& s) { return s.menmState == aenmState; });
    };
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
