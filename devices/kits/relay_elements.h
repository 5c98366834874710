#pragma once

// The element construction shared by the over-current relay families: the catalogue holds a relay's
// curves per element, characteristic and dial position for a reference pick-up; a family picks the
// curves for the dialled positions, and this kit moves them to the dialled pick-up, cuts the
// time-delay curve at a minimum operating time and joins the elements into the relay's trip curve.

#include "curves/component_host.h"
#include "curves/curve_geometry.h"
#include "foundation/text_formats.h"

#include <QList>
#include <QPointF>
#include <QString>

class TChartCoordinates;
class TKVLDataObjectDictionary;

// One protection element's curve for one curve key and the curve part it is stored under.
struct TRelayElementCurve
{
    QString mstrPart;
    TPointFArray marrCurve;
};

// The curve text at Element › [Characteristic] › CurveKey › Dial. The characteristic level is used
// only when the characteristic is a key of the element. With ablnFirstWhenAbsent a dial the key's
// dictionary lacks falls back to its first entry; arstrDial then tells which one was taken. Empty when
// there is no such curve.
QString FindRelayCurve(const TKVLDataObjectDictionary* aobjElement, const QString& astrCharacteristic,
                       const QString& astrCurveKey, QString& arstrDial, bool ablnFirstWhenAbsent = false);

class TRelayElementBuilder
{
public:
    TRelayElementBuilder(const TChartCoordinates& aobjCoordinates, const TKVLDataObjectDictionary& aobjData,
                         const TTSNVoltageInfo& arecVoltage);

    // A catalogue curve with the catalogue's own treatment: offset, normalised, moved from the
    // catalogue's voltage. Empty for an empty text.
    TPointFArray Prepare(const QString& astrText) const;
    // Currents scaled by adblTo / adblFrom (a pick-up other than the catalogue entry's); a ratio that
    // is not positive is a TKVLError (ScaleCurveCurrent).
    void ScaleCurrent(TPointFArray& aarrCurve, double adblFrom, double adblTo) const;
    // Times scaled by adblTo / adblFrom (a time multiplier other than the catalogue entry's), checked
    // the same way.
    void ScaleTime(TPointFArray& aarrCurve, double adblFrom, double adblTo) const;
    // A definite-time element built as a line at its pick-up and time, in the chart's own amperes and
    // seconds (no voltage treatment): down from the top of the plot, then flat to the right edge.
    TPointFArray DefiniteTimeLine(double adblAmperes, double adblSeconds) const;
    // The mark of a ground-fault setting: from one decade above the setting point down to it and half
    // a decade on to the right.
    TPointFArray SettingMark(double adblAmperes, double adblSeconds) const;
    // The same from a setting point in chart coordinates.
    TPointFArray SettingMark(const QPointF& arecPoint) const;
    // Moved to the voltage in force where the relay sits (transformers above it).
    void ShiftToVoltage(TPointFArray& aarrCurve) const;
    // The setting point (pick-up, time) of an element the relay builds as a line instead of taking it
    // from the catalogue, moved from the catalogue's voltage and to the voltage in force like the
    // catalogue curves.
    QPointF SettingPoint(double adblCurrent, double adblTime) const;
    // A definite-time element with its corner at arecCorner: down from the top of the plot to the
    // corner, then flat to the right edge.
    TPointFArray DefiniteTimeLine(const QPointF& arecCorner) const;
    // A time-delay curve that ends below adblMinimumTime seconds is cut where it reaches that time; the
    // joining then carries it on flat.
    void CutAtMinimumTime(TPointFArray& aarrCurve, double adblMinimumTime) const;
    // Stores one curve key of the relay: with separate curves each element under its own part ("TD",
    // "INST") and nothing under "@"; otherwise the merged trip curve under "@" and nothing under the
    // element parts. An empty curve is an element that is switched off or has no curve.
    void Join(TKVLDataObjectDictionary& aobjCurves, const QString& astrCurveKey, TPointFArray aarrTD,
              TPointFArray aarrINST, bool ablnSeparate) const;
    // The same for any number of phase elements, joined in their order; the first is the time-delay
    // element, whose end is carried on flat to the right edge before joining.
    void JoinElements(TKVLDataObjectDictionary& aobjCurves, const QString& astrCurveKey,
                      QList<TRelayElementCurve> aarrElements, bool ablnSeparate) const;
    // Writes one curve key of a curve part (an empty curve as an empty text); a part the component
    // does not have is skipped.
    static void StoreCurve(TKVLDataObjectDictionary& aobjCurves, const QString& astrPart,
                           const QString& astrCurveKey, const TPointFArray& aarrCurve);

private:
    const TChartCoordinates& mobjCoordinates;
    QPointF mrecOffset;
    double mdblDataPrimary = 0.0;
    double mdblDataSecondary = 0.0;
    TTSNVoltageInfo mrecVoltage;
};
