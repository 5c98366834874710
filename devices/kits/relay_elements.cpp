/*
 * Turns catalogue curve text into relay element curves in chart coordinates and stores them in a
 * component's curve parts. FindRelayCurve locates the text by element, characteristic, key and
 * dial. TRelayElementBuilder reads the catalogue's offset and data voltage once at construction
 * and holds a reference to the chart coordinates, so those coordinates must outlive it. Every
 * conversion to chart units goes through their DecadeSize, AtoX and StoY. JoinElements writes a
 * curve key so that either the element parts or "@" holds a curve and the other layout is emptied.
 */
#include "devices/kits/relay_elements.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/voltage_levels.h"
#include "foundation/data_object.h"

QString FindRelayCurve(const TKVLDataObjectDictionary* aobjElement, const QString& astrCharacteristic,
                       const QString& astrCurveKey, QString& arstrDial, bool ablnFirstWhenAbsent)
{
    if (aobjElement == nullptr)
        return QString();
    // An empty characteristic skips the level; a characteristic that is not a dictionary of the
    // element leaves the element level in use.
    if (!astrCharacteristic.isEmpty()) {
        if (const TKVLDataObjectDictionary* lobjLevel = aobjElement->GetDictionary(astrCharacteristic))
            aobjElement = lobjLevel;
    }
    const TKVLDataObjectDictionary* lobjKey = aobjElement->GetDictionary(astrCurveKey);
    // An absent or empty key dictionary gives an empty text, which also keeps GetKey(0) below from
    // reading an empty dictionary.
    if (lobjKey == nullptr || lobjKey->GetCount() == 0)
        return QString();
    const TKVLDataObjectItem* lobjCurve = lobjKey->GetValue(arstrDial);
    // arstrDial changes only on this fallback: a dial "5" that is absent, with a first key "1",
    // leaves arstrDial as "1".
    if (lobjCurve == nullptr && ablnFirstWhenAbsent) {
        arstrDial = lobjKey->GetKey(0);
        lobjCurve = lobjKey->GetValueFromIndex(0);
    }
    // A value that is not a string, such as a nested dictionary, counts as no curve.
    return lobjCurve != nullptr && lobjCurve->IsString() ? lobjCurve->GetAsString() : QString();
}

namespace {

// Carries a flat tail that ends left of X out to X.
void KeepTailTo(TPointFArray& aarrCurve, double adblX)
{
    // Only a curve with a trailing flat run is lengthened; a curve that already reaches X keeps
    // its end.
    if (FindTrailingFlatRun(aarrCurve) >= 0 && aarrCurve.last().x() < adblX)
        aarrCurve.last().setX(adblX);
}

} // namespace

TRelayElementBuilder::TRelayElementBuilder(const TChartCoordinates& aobjCoordinates,
                                           const TKVLDataObjectDictionary& aobjData,
                                           const TTSNVoltageInfo& arecVoltage)
    : mobjCoordinates(aobjCoordinates), mrecVoltage(arecVoltage)
{
    // Parsed once here so that Prepare and SettingPoint apply the same offset and data voltage to
    // every curve.
    ParseOffsetText(aobjData.ReadAsString(u"Offset"_qs), mrecOffset);
    GetDataVoltage(aobjData.ReadAsString(u"Voltage"_qs), mdblDataPrimary, mdblDataSecondary);
}

TPointFArray TRelayElementBuilder::Prepare(const QString& astrText) const
{
    if (astrText.trimmed().isEmpty())
        return {};
    // The offset is applied before normalising, and the voltage move comes last, on the treated
    // curve.
    TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(astrText);
    OffsetCurve(larrCurve, mrecOffset);
    NormalizeCurve(larrCurve);
    // Equal data voltages mean the catalogue curve needs no voltage move.
    if (mdblDataPrimary != mdblDataSecondary)
        ShiftCurveByVoltage(larrCurve, mobjCoordinates.DecadeSize(), mdblDataSecondary, mdblDataPrimary);
    return larrCurve;
}

void TRelayElementBuilder::ScaleCurrent(TPointFArray& aarrCurve, double adblFrom, double adblTo) const
{
    // Equal values skip the call, so no ratio check is made for them, even when both are zero.
    if (adblFrom != adblTo)
        ScaleCurveCurrent(aarrCurve, mobjCoordinates.DecadeSize(), adblFrom, adblTo);
}

TPointFArray TRelayElementBuilder::DefiniteTimeLine(double adblAmperes, double adblSeconds) const
{
    return DefiniteTimeLine(QPointF(mobjCoordinates.AtoX(adblAmperes), mobjCoordinates.StoY(adblSeconds)));
}

TPointFArray TRelayElementBuilder::SettingMark(double adblAmperes, double adblSeconds) const
{
    return SettingMark(QPointF(mobjCoordinates.AtoX(adblAmperes), mobjCoordinates.StoY(adblSeconds)));
}

TPointFArray TRelayElementBuilder::SettingMark(const QPointF& arecPoint) const
{
    const double ldblDecade = mobjCoordinates.DecadeSize();
    // With a decade of 100 and a point (300, 200), the mark is (300, 300), (300, 200), (350, 200).
    return {arecPoint + QPointF(0, ldblDecade), arecPoint, arecPoint + QPointF(0.5 * ldblDecade, 0)};
}

void TRelayElementBuilder::ShiftToVoltage(TPointFArray& aarrCurve) const
{
    ShiftCurveToBaseVoltage(aarrCurve, mobjCoordinates.DecadeSize(), mrecVoltage);
}

void TRelayElementBuilder::CutAtMinimumTime(TPointFArray& aarrCurve, double adblMinimumTime) const
{
    // With fewer than two points, or a time that is not positive, there is nothing to cut.
    if (aarrCurve.size() < 2 || adblMinimumTime <= 0)
        return;
    const double ldblY = mobjCoordinates.StoY(adblMinimumTime);
    // A curve whose end already lies at or past the minimum time's height is left whole.
    if (aarrCurve.last().y() >= ldblY)
        return;
    const TChartRect& lrecRange = mobjCoordinates.RangeXY();
    TKVLSegment lrecLine;
    lrecLine.Left = lrecRange.Left;
    lrecLine.Top = ldblY;
    lrecLine.Right = lrecRange.Right;
    lrecLine.Bottom = ldblY;
    // The cutting line spans the whole plot width at the minimum time's height.
    CutCurveAtLine(aarrCurve, lrecLine);
}

void TRelayElementBuilder::ScaleTime(TPointFArray& aarrCurve, double adblFrom, double adblTo) const
{
    if (adblFrom != adblTo)
        ScaleCurveTime(aarrCurve, mobjCoordinates.DecadeSize(), adblFrom, adblTo);
}

QPointF TRelayElementBuilder::SettingPoint(double adblCurrent, double adblTime) const
{
    // A one-point array lets the curve voltage moves apply to a single point, in the same order as
    // Prepare followed by ShiftToVoltage.
    TPointFArray larrPoint{QPointF(mobjCoordinates.AtoX(adblCurrent), mobjCoordinates.StoY(adblTime))};
    if (mdblDataPrimary != mdblDataSecondary)
        ShiftCurveByVoltage(larrPoint, mobjCoordinates.DecadeSize(), mdblDataSecondary, mdblDataPrimary);
    ShiftToVoltage(larrPoint);
    return larrPoint.first();
}

TPointFArray TRelayElementBuilder::DefiniteTimeLine(const QPointF& arecCorner) const
{
    const TChartRect& lrecRange = mobjCoordinates.RangeXY();
    // The three points are the plot top above the corner, the corner itself, and the right edge at
    // the corner's height.
    return {QPointF(arecCorner.x(), lrecRange.Top), arecCorner, QPointF(lrecRange.Right, arecCorner.y())};
}

void TRelayElementBuilder::StoreCurve(TKVLDataObjectDictionary& aobjCurves, const QString& astrPart,
                                      const QString& astrCurveKey, const TPointFArray& aarrCurve)
{
    // A part the component lacks is skipped; an empty curve writes an empty text, clearing what
    // was stored.
    if (TKVLDataObjectDictionary* lobjPart = aobjCurves.GetDictionary(astrPart))
        lobjPart->WriteAsString(
            astrCurveKey, aarrCurve.isEmpty() ? QString() : TKVLPointFHelper::XYArrayToString(aarrCurve));
}

void TRelayElementBuilder::Join(TKVLDataObjectDictionary& aobjCurves, const QString& astrCurveKey,
                                TPointFArray aarrTD, TPointFArray aarrINST, bool ablnSeparate) const
{
    // TD comes first, so it is the element whose end is carried to the right edge.
    JoinElements(aobjCurves, astrCurveKey, {{u"TD"_qs, std::move(aarrTD)}, {u"INST"_qs, std::move(aarrINST)}},
                 ablnSeparate);
}

void TRelayElementBuilder::JoinElements(TKVLDataObjectDictionary& aobjCurves, const QString& astrCurveKey,
                                        QList<TRelayElementCurve> aarrElements, bool ablnSeparate) const
{
    const TChartRect& lrecRange = mobjCoordinates.RangeXY();
    const double ldblDecade = mobjCoordinates.DecadeSize();
    // The flat tail is limited to a decade past its corner, but never cut short of where the
    // catalogue's own time-delay curve reaches (a definite-time curve is flat from its pick-up).
    const TPointFArray* larrFirst = aarrElements.isEmpty() ? nullptr : &aarrElements.first().marrCurve;
    // The end is taken before any extension; with no first curve, the plot's left edge leaves
    // KeepTailTo with nothing to carry.
    const double ldblFirstEnd =
        larrFirst == nullptr || larrFirst->isEmpty() ? lrecRange.Left : larrFirst->last().x();
    if (ablnSeparate) {
        StoreCurve(aobjCurves, u"@"_qs, astrCurveKey, {});
        for (qsizetype i = 0; i < aarrElements.size(); ++i) {
            TPointFArray& larrCurve = aarrElements[i].marrCurve;
            // Every element's flat tail is limited, but only the first one is carried back out to
            // its catalogue end.
            LimitFlatTail(larrCurve, lrecRange.Right, 1, ldblDecade);
            if (i == 0)
                KeepTailTo(larrCurve, ldblFirstEnd);
            StoreCurve(aobjCurves, aarrElements[i].mstrPart, astrCurveKey, larrCurve);
        }
        return;
    }
    TPointFArray larrTrip;
    for (qsizetype i = 0; i < aarrElements.size(); ++i) {
        TPointFArray& larrCurve = aarrElements[i].marrCurve;
        // Only the first element is carried to the right; the others are extended over the whole
        // range before merging.
        if (i == 0)
            ExtendEndToRight(larrCurve, lrecRange);
        else
            ExtendCurveToRange(larrCurve, lrecRange);
        // Merging into an empty trip curve copies; a switched-off element takes no part.
        larrTrip = MergeCurves(larrTrip, larrCurve);
        // The merged curve takes the elements' place, so their parts are emptied.
        StoreCurve(aobjCurves, aarrElements[i].mstrPart, astrCurveKey, {});
    }
    // The tail limit and the carry to the first element's end are applied to the merged curve
    // once, after all merges.
    LimitFlatTail(larrTrip, lrecRange.Right, 1, ldblDecade);
    KeepTailTo(larrTrip, ldblFirstEnd);
    StoreCurve(aobjCurves, u"@"_qs, astrCurveKey, larrTrip);
}
