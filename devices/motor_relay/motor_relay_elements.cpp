#include "devices/motor_relay/motor_relay_elements.h"

#include "curves/chart_coordinates.h"
#include "curves/component_class.h"
#include "curves/curve_ops.h"
#include "curves/min_max_accuracy.h"
#include "devices/kits/relay_elements.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"

#include <optional>

namespace MotorRelay {

namespace {

// Currents, times and multipliers of an element that is on: 0 or a negative number would draw the
// element at the catalogue's own pick-up or nowhere.
double Setting(const TKVLDataObjectDictionary& p, const QString& astrKey)
{
    return ReadPositiveSetting(p, astrKey);
}

// Minimum times are copied from the catalogue; a model without one stores nothing.
double OptionalSetting(const TKVLDataObjectDictionary& p, const QString& astrKey)
{
    return ReadOptionalSetting(p, astrKey);
}

// A number of the catalogue entry; anything else is a fault of the catalogue row, named as such.
double DataNumber(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    try {
        return StrToFloat(aobjEntry.ReadAsString(astrKey));
    } catch (const TKVLError&) {
        const TKVLDataObjectItem* lobjValue = aobjEntry.GetValue(astrKey);
        throw TTSNComponentEntryError(TTSNComponentEntryError::tsnEntryData, astrKey,
                                      lobjValue ? TTSNComponentEntryError::ValueTextOf(*lobjValue) : QString());
    }
}

const TKVLDataObjectDictionary* FirstPlotEntry(const TKVLDataObjectDictionary& aobjData)
{
    const TKVLDataObjectArray* lobjPlot = aobjData.GetArray(u"Plot"_qs);
    if (lobjPlot == nullptr || lobjPlot->GetCount() == 0)
        return nullptr;
    return lobjPlot->GetValue(0)->AsDictionary();
}

// The curve set of an element's characteristic (Plot[0].Curves.<element>.<characteristic>); a
// characteristic the catalogue no longer lists is a setting that cannot be used.
const TKVLDataObjectDictionary* CharacteristicCurves(const TKVLDataObjectDictionary& aobjEntry,
                                                     const QString& astrElement, const QString& astrSettingKey,
                                                     const QString& astrCharacteristic)
{
    const TKVLDataObjectDictionary* lobjCurves = aobjEntry.GetDictionary(u"Curves"_qs);
    const TKVLDataObjectDictionary* lobjElement = lobjCurves ? lobjCurves->GetDictionary(astrElement) : nullptr;
    if (lobjElement == nullptr)
        return nullptr;
    const TKVLDataObjectDictionary* lobjSet = lobjElement->GetDictionary(astrCharacteristic);
    if (lobjSet == nullptr)
        throw TTSNComponentEntryError(TTSNComponentEntryError::tsnEntrySetting, astrSettingKey,
                                      u"\""_qs + astrCharacteristic + u"\""_qs);
    return lobjSet;
}

QString CurveText(const TKVLDataObjectDictionary* aobjSet, const QString& astrKey)
{
    const TKVLDataObjectItem* lobjText = aobjSet ? aobjSet->GetValue(astrKey) : nullptr;
    return lobjText != nullptr && lobjText->IsString() ? lobjText->GetAsString() : QString();
}

// An accuracy band of the catalogue, absent when the catalogue gives none.
std::optional<TMinMaxAccuracy> Accuracy(const TKVLDataObjectDictionary& aobjData, const QString& astrKey,
                                        double adblMultiplier = 1.0)
{
    const QString lstrText = aobjData.ReadAsString(astrKey);
    if (lstrText.trimmed().isEmpty())
        return std::nullopt;
    return TMinMaxAccuracy(lstrText, adblMultiplier);
}

// Moves a line or mark to the edge of its bands for the minimum and maximum curves.
void ApplyBand(TPointFArray& aarrCurve, const TChartCoordinates& aobjCoordinates, const QString& astrKey,
               const std::optional<TMinMaxAccuracy>& aobjCurrent, const std::optional<TMinMaxAccuracy>& aobjTime)
{
    const TMinMaxAccuracy* lobjX = aobjCurrent ? &*aobjCurrent : nullptr;
    const TMinMaxAccuracy* lobjY = aobjTime ? &*aobjTime : nullptr;
    if (astrKey == u"Min")
        aobjCoordinates.OffsetMinAccuracy(aarrCurve, lobjX, lobjY);
    else if (astrKey == u"Max")
        aobjCoordinates.OffsetMaxAccuracy(aarrCurve, lobjX, lobjY);
}

// A catalogue inverse curve moved to the pick-up and time multiplier set, cut at the minimum time.
TPointFArray InverseCurve(const QString& astrText, const TRelayElementBuilder& aobjBuilder,
                          const TChartCoordinates& aobjCoordinates, double adblRecordedPickup,
                          double adblPickup, double adblRecordedTime, double adblTime, double adblMinTime)
{
    TPointFArray larrCurve = aobjBuilder.Prepare(astrText);
    if (larrCurve.isEmpty())
        return larrCurve;
    aobjBuilder.ScaleCurrent(larrCurve, adblRecordedPickup, adblPickup);
    aobjBuilder.ScaleTime(larrCurve, adblRecordedTime, adblTime);
    // Another multiplier moves the catalogue curve's start off the top of the plot: a larger one is cut
    // there, and after a smaller one the start is carried up to the top again (the characteristic runs
    // on up towards its pick-up).
    ClipCurveToRectSides(larrCurve, aobjCoordinates.RangeXY(), tccClipTop);
    ExtendStartToTop(larrCurve, aobjCoordinates.RangeXY());
    aobjBuilder.ShiftToVoltage(larrCurve);
    aobjBuilder.CutAtMinimumTime(larrCurve, adblMinTime);
    return larrCurve;
}

TKVLSegment Segment(const QPointF& arecFrom, const QPointF& arecTo)
{
    TKVLSegment lrecSegment;
    lrecSegment.Left = arecFrom.x();
    lrecSegment.Top = arecFrom.y();
    lrecSegment.Right = arecTo.x();
    lrecSegment.Bottom = arecTo.y();
    return lrecSegment;
}

// The vertical part of a line or mark: its first two points.
TKVLSegment VerticalPart(const TPointFArray& aarrLine)
{
    return Segment(aarrLine[0], aarrLine[1]);
}

// The vertical through X across the whole plot.
TKVLSegment VerticalThrough(double adblX, const TChartCoordinates& aobjCoordinates)
{
    const TChartRect& lrecRange = aobjCoordinates.RangeXY();
    return Segment(QPointF(adblX, lrecRange.Top), QPointF(adblX, lrecRange.Bottom));
}

// Lower envelope of the curves given, empty ones left out.
TPointFArray Envelope(std::initializer_list<const TPointFArray*> aarrCurves)
{
    TPointFArray larrOut;
    for (const TPointFArray* lobjCurve : aarrCurves) {
        if (!lobjCurve->isEmpty())
            larrOut = MergeCurves(larrOut, *lobjCurve);
    }
    return larrOut;
}

} // namespace

TSettings TSettings::Read(const TKVLDataObjectDictionary& p)
{
    // An element named astrName: "<name>Exists" (when it may be absent), "<name>Off", "<name>Current"
    // and "<name>Time".
    auto lfncElement = [&p](const QString& astrName, bool ablnMayBeAbsent) {
        TElementSetting e;
        e.mblnExists = !ablnMayBeAbsent || p.ReadAsBoolean(astrName + u"Exists"_qs);
        e.mblnOn = e.mblnExists && !p.ReadAsBoolean(astrName + u"Off"_qs);
        if (e.mblnOn) {
            e.mdblCurrent = Setting(p, astrName + u"Current"_qs);
            e.mdblTime = Setting(p, astrName + u"Time"_qs);
        }
        return e;
    };
    TSettings s;
    s.mdblCTPrimary = Setting(p, u"CTRatioPrimaryCurrent"_qs);
    s.mstrOCCharacteristic = p.ReadAsString(u"OCCharacteristics"_qs);
    s.mblnOCOn = !p.ReadAsBoolean(u"OCOff"_qs);
    s.mblnOLMode = p.ReadAsBoolean(u"OLExists"_qs) && p.ReadAsBoolean(u"OLOn"_qs);
    if (s.mblnOCOn) {
        s.mdblOCPercent = Setting(p, u"OCCurrent"_qs);
        s.mdblOCTime = Setting(p, u"OCTime"_qs);
        s.mdblOCMinTime = OptionalSetting(p, u"OCMinTime"_qs);
    }
    s.DT = lfncElement(u"DT"_qs, false);
    s.DT2 = lfncElement(u"DT2"_qs, true);
    // The instantaneous time is the catalogue's, copied by the dialog.
    s.INST = lfncElement(u"INST"_qs, false);
    s.G = lfncElement(u"G"_qs, true);
    s.mblnGInTimes = p.ReadAsString(u"GCurrentUnit"_qs, u"A"_qs) == u"X";
    s.G50 = lfncElement(u"50G"_qs, true);
    s.G51 = lfncElement(u"51G"_qs, true);
    if (s.G51.mblnOn) {
        s.mstr51GCharacteristic = p.ReadAsString(u"51GCharacteristics"_qs);
        s.mdbl51GMinTime = OptionalSetting(p, u"51GMinTime"_qs);
    }
    s.G67 = lfncElement(u"67DG"_qs, true);
    return s;
}

bool BuildElements(const TKVLDataObjectDictionary& aobjData, const TSettings& s,
                   const TRelayElementBuilder& aobjBuilder, const TChartCoordinates& aobjCoordinates,
                   const QString& astrKey, TElementCurves& c)
{
    const TKVLDataObjectDictionary* lobjEntry = FirstPlotEntry(aobjData);
    if (lobjEntry == nullptr)
        return false;
    const QString lstrOCText = CurveText(
        CharacteristicCurves(*lobjEntry, u"OC"_qs, u"OCCharacteristics"_qs, s.mstrOCCharacteristic), astrKey);
    if (lstrOCText.trimmed().isEmpty())
        return false;
    const double P = s.mdblCTPrimary;

    if (s.mblnOCOn) {
        // The catalogue's pick-up as a percentage of this CT's primary, against the one set.
        const double ldblRecorded = DataNumber(*lobjEntry, u"OCCurrentSettingValue"_qs) / P * 100.0;
        c.OC = InverseCurve(lstrOCText, aobjBuilder, aobjCoordinates, ldblRecorded, s.mdblOCPercent,
                            DataNumber(*lobjEntry, u"OCTimeSettingValue"_qs), s.mdblOCTime, s.mdblOCMinTime);
    }

    // A definite-time line or ground mark moved to the edge of its bands, then to the relay's voltage.
    auto lfncBanded = [&](TPointFArray aarrShape, const QString& astrCurrentAccuracy, double adblMultiplier,
                          const QString& astrTimeAccuracy) {
        ApplyBand(aarrShape, aobjCoordinates, astrKey, Accuracy(aobjData, astrCurrentAccuracy, adblMultiplier),
                  astrTimeAccuracy.isEmpty() ? std::nullopt : Accuracy(aobjData, astrTimeAccuracy));
        aobjBuilder.ShiftToVoltage(aarrShape);
        return aarrShape;
    };
    auto lfncLine = [&](const TElementSetting& e, double adblUnit, const QString& astrName, bool ablnTimeBand) {
        return e.mblnOn ? lfncBanded(aobjBuilder.DefiniteTimeLine(adblUnit * e.mdblCurrent, e.mdblTime),
                                     astrName + u"CurrentAccuracy"_qs, adblUnit,
                                     ablnTimeBand ? astrName + u"TimeAccuracy"_qs : QString())
                        : TPointFArray();
    };
    c.DT = lfncLine(s.DT, P, u"DT"_qs, true);
    c.DT2 = lfncLine(s.DT2, P / 100.0, u"DT2"_qs, true);
    c.INST = lfncLine(s.INST, P, u"INST"_qs, false);
    // The ground elements' accuracy ranges are taken as written.
    auto lfncMark = [&](const TElementSetting& e, double adblUnit, const QString& astrName,
                        const QString& astrSuffix = QString()) {
        return e.mblnOn ? lfncBanded(aobjBuilder.SettingMark(adblUnit * e.mdblCurrent, e.mdblTime),
                                     astrName + u"CurrentAccuracy"_qs + astrSuffix, 1.0,
                                     astrName + u"TimeAccuracy"_qs + astrSuffix)
                        : TPointFArray();
    };
    c.G = lfncMark(s.G, s.mblnGInTimes ? P : 1.0, u"G"_qs);
    c.G50 = lfncMark(s.G50, P, u"50G"_qs);
    c.G67 = lfncMark(s.G67, P, u"67DG"_qs);
    if (s.G51.mblnOn && !s.Inverse51G()) {
        c.G51 = lfncMark(s.G51, P, u"51G"_qs, u"_DT"_qs);
    } else if (s.G51.mblnOn) {
        const QString lstrText = CurveText(
            CharacteristicCurves(*lobjEntry, u"51G"_qs, u"51GCharacteristics"_qs, s.mstr51GCharacteristic),
            astrKey);
        if (!lstrText.trimmed().isEmpty())
            c.G51 = InverseCurve(lstrText, aobjBuilder, aobjCoordinates, DataNumber(*lobjEntry, u"51GCurrentSettingValue"_qs) / P,
                                 s.G51.mdblCurrent, DataNumber(*lobjEntry, u"51GTimeSettingValue"_qs),
                                 s.G51.mdblTime, s.mdbl51GMinTime);
    }
    return true;
}

void SplitOverload(const TSettings& s, const TChartCoordinates& aobjCoordinates, TElementCurves& c)
{
    if (!s.mblnOLMode || !s.mblnOCOn || !s.DT.mblnOn || c.OC.isEmpty() || c.DT.size() < 3)
        return;
    ExtendEndToRight(c.OC, aobjCoordinates.RangeXY());
    c.OL = c.OC;

    // Above the pick-up of DT2 or INST those elements trip first: neither part goes beyond them.
    for (const TPointFArray* lobjLine : {&c.DT2, &c.INST}) {
        if (lobjLine->size() < 2)
            continue;
        const TKVLSegment lrecVertical = VerticalPart(*lobjLine);
        if (TrimCurveEndAtLine(c.OL, lrecVertical))
            TrimCurveEndAtLine(c.OC, lrecVertical);
        else if (!c.OL.isEmpty() && c.OL.first().x() > lrecVertical.Left)
            c.OL.clear();
    }

    const TKVLSegment lrecDTVertical = VerticalPart(c.DT);
    const TKVLSegment lrecDTHorizontal =
        Segment(QPointF(c.DT.first().x(), c.DT.last().y()), c.DT.last());
    auto lfncCutDTAtOCEnd = [&] {
        if (!c.OC.isEmpty())
            TrimCurveStartAtLine(c.DT, VerticalThrough(c.OC.last().x(), aobjCoordinates));
    };
    if (TrimCurveEndAtLine(c.OL, lrecDTVertical)) {
        // The curve reaches the DT pick-up above the DT time: left of it the overload part, right of it
        // the inverse curve down to the DT time, then the DT line.
        TrimCurveStartAtLine(c.OC, lrecDTVertical);
        if (TrimCurveEndAtLine(c.OC, lrecDTHorizontal))
            lfncCutDTAtOCEnd();
        else
            c.DT.clear();
    } else if (TrimCurveStartAtLine(c.OL, lrecDTHorizontal)) {
        TrimCurveEndAtLine(c.OC, lrecDTHorizontal);
        lfncCutDTAtOCEnd();
    } else if (!c.OL.isEmpty()) {
        if (c.OL.first().x() > lrecDTVertical.Left) {
            c.OL.clear();
            c.DT.clear();
        } else {
            c.OC.clear();
        }
    }
}

void StoreCurves(TKVLDataObjectDictionary& aobjCurves, const QString& astrKey, const TSettings& s,
                 const TChartCoordinates& aobjCoordinates, TElementCurves c, bool ablnSeparate)
{
    const TChartRect& lrecRange = aobjCoordinates.RangeXY();
    const double ldblDecade = aobjCoordinates.DecadeSize();
    auto lfncStore = [&](const QString& astrPart, const TPointFArray& aarrCurve) {
        TRelayElementBuilder::StoreCurve(aobjCurves, astrPart, astrKey, aarrCurve);
    };
    auto lfncLimitTail = [&](TPointFArray& aarrCurve) { LimitFlatTail(aarrCurve, lrecRange.Right, 1, ldblDecade); };
    lfncStore(u"OL"_qs, s.mblnOLMode ? c.OL : TPointFArray());

    if (ablnSeparate) {
        for (TPointFArray* lobjCurve : {&c.OC, &c.DT, &c.DT2, &c.INST, &c.G, &c.G50, &c.G51, &c.G67})
            lfncLimitTail(*lobjCurve);
        lfncStore(u"@"_qs, {});
        lfncStore(u"GF"_qs, {});
        lfncStore(u"OC"_qs, c.OC);
        lfncStore(u"DT"_qs, c.DT);
        lfncStore(u"DT2"_qs, c.DT2);
        lfncStore(u"INST"_qs, c.INST);
        lfncStore(u"67DG/51G"_qs, c.G);
        lfncStore(u"50G"_qs, c.G50);
        lfncStore(u"51G"_qs, c.G51);
        lfncStore(u"67DG"_qs, c.G67);
        return;
    }

    ExtendEndToRight(c.OC, lrecRange);
    TPointFArray larrTrip = Envelope({&c.OC, &c.DT, &c.DT2, &c.INST});
    lfncLimitTail(larrTrip);
    lfncStore(u"@"_qs, larrTrip);

    TPointFArray larrGround;
    if (s.G.mblnExists) {
        larrGround = c.G;
    } else if (s.SeparateGroundExists()) {
        ExtendCurveToRange(c.G50, lrecRange);
        ExtendCurveToRange(c.G67, lrecRange);
        if (s.Inverse51G())
            ExtendEndToRight(c.G51, lrecRange);
        else
            ExtendCurveToRange(c.G51, lrecRange);
        larrGround = Envelope({&c.G50, &c.G51, &c.G67});
        if (!larrGround.isEmpty()) {
            LimitVerticalStart(larrGround, lrecRange.Top, 1, ldblDecade);
            lfncLimitTail(larrGround);
        }
    }
    lfncStore(u"GF"_qs, larrGround);
    for (const QString& lstrPart :
         {u"OC"_qs, u"DT"_qs, u"DT2"_qs, u"INST"_qs, u"67DG/51G"_qs, u"50G"_qs, u"51G"_qs, u"67DG"_qs})
        lfncStore(lstrPart, {});
}

} // namespace MotorRelay
