#include "devices/kits/relay_elements.h"

#include "curves/chart_coordinates.h"
#include "curves/voltage_levels.h"
#include "curves/curve_ops.h"
#include "foundation/data_object.h"

QString FindRelayCurve(const TKVLDataObjectDictionary* aobjElement, const QString& astrCharacteristic,
                       const QString& astrCurveKey, QString& arstrDial, bool ablnFirstWhenAbsent)
{
    if (aobjElement == nullptr)
        return QString();
    if (!astrCharacteristic.isEmpty()) {
        if (const TKVLDataObjectDictionary* lobjLevel = aobjElement->GetDictionary(astrCharacteristic))
            aobjElement = lobjLevel;
    }
    const TKVLDataObjectDictionary* lobjKey = aobjElement->GetDictionary(astrCurveKey);
    if (lobjKey == nullptr || lobjKey->GetCount() == 0)
        return QString();
    const TKVLDataObjectItem* lobjCurve = lobjKey->GetValue(arstrDial);
    if (lobjCurve == nullptr && ablnFirstWhenAbsent) {
        arstrDial = lobjKey->GetKey(0);
        lobjCurve = lobjKey->GetValueFromIndex(0);
    }
    return lobjCurve != nullptr && lobjCurve->IsString() ? lobjCurve->GetAsString() : QString();
}

void StoreRelayCurve(TKVLDataObjectDictionary& aobjCurves, const QString& astrPart, const QString& astrCurveKey,
                     const TPointFArray& aarrCurve)
{
    if (TKVLDataObjectDictionary* lobjPart = aobjCurves.GetDictionary(astrPart))
        lobjPart->WriteAsString(astrCurveKey,
                                aarrCurve.isEmpty() ? QString() : TKVLPointFHelper::XYArrayToString(aarrCurve));
}

namespace {

// Carries a flat tail that ends left of X out to X.
void KeepTailTo(TPointFArray& aarrCurve, double adblX)
{
    if (FindTrailingFlatRun(aarrCurve) >= 0 && aarrCurve.last().x() < adblX)
        aarrCurve.last().setX(adblX);
}

} // namespace

TRelayElementBuilder::TRelayElementBuilder(const TChartCoordinates& aobjCoordinates,
                                           const TKVLDataObjectDictionary& aobjData,
                                           const TTSNVoltageInfo& arecVoltage)
    : mobjCoordinates(aobjCoordinates), mrecVoltage(arecVoltage)
{
    ParseOffsetText(aobjData.ReadAsString(u"Offset"_qs), mrecOffset);
    GetDataVoltage(aobjData.ReadAsString(u"Voltage"_qs), mdblDataPrimary, mdblDataSecondary);
}

TPointFArray TRelayElementBuilder::Prepare(const QString& astrText) const
{
    if (astrText.trimmed().isEmpty())
        return {};
    TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(astrText);
    OffsetCurve(larrCurve, mrecOffset);
    NormalizeCurve(larrCurve);
    if (mdblDataPrimary != mdblDataSecondary)
        ShiftCurveByVoltage(larrCurve, mobjCoordinates.DecadeSize(), mdblDataSecondary, mdblDataPrimary);
    return larrCurve;
}

void TRelayElementBuilder::ScaleCurrent(TPointFArray& aarrCurve, double adblFrom, double adblTo) const
{
    if (adblFrom != adblTo)
        ShiftCurveByVoltage(aarrCurve, mobjCoordinates.DecadeSize(), adblFrom, adblTo);
}

void TRelayElementBuilder::ScaleTime(TPointFArray& aarrCurve, double adblFrom, double adblTo) const
{
    if (adblFrom != adblTo)
        ShiftCurveTimeByRatio(aarrCurve, mobjCoordinates.DecadeSize(), adblFrom, adblTo);
}

TPointFArray TRelayElementBuilder::DefiniteTimeLine(double adblAmperes, double adblSeconds) const
{
    const TChartRect& lrecRange = mobjCoordinates.RangeXY();
    const double ldblX = mobjCoordinates.AtoX(adblAmperes);
    const double ldblY = mobjCoordinates.StoY(adblSeconds);
    return {QPointF(ldblX, lrecRange.Top), QPointF(ldblX, ldblY), QPointF(lrecRange.Right, ldblY)};
}

TPointFArray TRelayElementBuilder::SettingMark(double adblAmperes, double adblSeconds) const
{
    const double ldblDecade = mobjCoordinates.DecadeSize();
    const double ldblX = mobjCoordinates.AtoX(adblAmperes);
    const double ldblY = mobjCoordinates.StoY(adblSeconds);
    return {QPointF(ldblX, ldblY + ldblDecade), QPointF(ldblX, ldblY), QPointF(ldblX + 0.5 * ldblDecade, ldblY)};
}

void TRelayElementBuilder::ShiftToVoltage(TPointFArray& aarrCurve) const
{
    ShiftCurveToBaseVoltage(aarrCurve, mobjCoordinates.DecadeSize(), mrecVoltage);
}

void TRelayElementBuilder::CutAtMinimumTime(TPointFArray& aarrCurve, double adblMinimumTime) const
{
    if (aarrCurve.size() < 2 || adblMinimumTime <= 0)
        return;
    const double ldblY = mobjCoordinates.StoY(adblMinimumTime);
    if (aarrCurve.last().y() >= ldblY)
        return;
    const TChartRect& lrecRange = mobjCoordinates.RangeXY();
    TKVLSegment lrecLine;
    lrecLine.Left = lrecRange.Left;
    lrecLine.Top = ldblY;
    lrecLine.Right = lrecRange.Right;
    lrecLine.Bottom = ldblY;
    CutCurveAtLine(aarrCurve, lrecLine);
}

void TRelayElementBuilder::Join(TKVLDataObjectDictionary& aobjCurves, const QString& astrCurveKey,
                                TPointFArray aarrTD, TPointFArray aarrINST, bool ablnSeparate) const
{
    const TChartRect& lrecRange = mobjCoordinates.RangeXY();
    const double ldblDecade = mobjCoordinates.DecadeSize();
    auto lfncStore = [&](const QString& astrPart, const TPointFArray& aarrCurve) {
        StoreRelayCurve(aobjCurves, astrPart, astrCurveKey, aarrCurve);
    };
    if (ablnSeparate) {
        const double ldblEnd = aarrTD.isEmpty() ? lrecRange.Left : aarrTD.last().x();
        LimitFlatTail(aarrTD, lrecRange.Right, 1, ldblDecade);
        KeepTailTo(aarrTD, ldblEnd);
        LimitFlatTail(aarrINST, lrecRange.Right, 1, ldblDecade);
        lfncStore(u"@"_qs, {});
        lfncStore(u"TD"_qs, aarrTD);
        lfncStore(u"INST"_qs, aarrINST);
        return;
    }
    // The flat tail is limited to a decade past its corner, but never cut short of where the
    // catalogue's own time-delay curve reaches (a definite-time curve is flat from its pick-up).
    const double ldblTDEnd = aarrTD.isEmpty() ? lrecRange.Left : aarrTD.last().x();
    ExtendEndToRight(aarrTD, lrecRange);
    ExtendCurveToRange(aarrINST, lrecRange);
    TPointFArray larrTrip;
    if (!aarrTD.isEmpty() || !aarrINST.isEmpty())
        larrTrip = MergeCurves(aarrTD, aarrINST);
    LimitFlatTail(larrTrip, lrecRange.Right, 1, ldblDecade);
    KeepTailTo(larrTrip, ldblTDEnd);
    lfncStore(u"@"_qs, larrTrip);
    lfncStore(u"TD"_qs, {});
    lfncStore(u"INST"_qs, {});
}
