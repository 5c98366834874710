/*
 * Builds the element curves of electronic trip units and writes them into a component's curve
 * data. Catalogue texts are parsed into accuracy factors and time bands, which
 * DefiniteTimeElementFromData combines with the settings into a TDefiniteTimeElement.
 * ShortTimeCurve and GroundFaultCurve turn that element into chart points per curve key, and
 * PlaceCatalogueCurve moves catalogue curves onto the chart. A TSolidStateElements carries one
 * key's curves to StoreSolidStateElements, which stores them per part or merged through
 * MergeSolidStateElements. Parse and check failures are raised as exceptions whose text names the
 * value concerned.
 */
#include "devices/kits/solid_state_elements.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/voltage_levels.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"

#include <cmath>

namespace {

const std::array<QString, cintCurveKeyCount> carrCurveKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};

// The two numbers of an "a,b" text.
std::pair<double, double> NumberPair(const QString& astrText, const QString& astrWhat)
{
    // The text is split on every comma, so "0.1,0.2,0.3" or a text without a comma gives a count
    // other than two and is rejected. Each part is then trimmed, and StrToFloat raises for a part
    // that is no number.
    const QStringList larrParts = astrText.split(u',');
    if (larrParts.size() != 2)
        throw TKVLConvertError(u"The catalogue value \""_qs + astrText + u"\" of "_qs + astrWhat +
                               u" is not two numbers separated by a comma."_qs);
    return {StrToFloat(larrParts[0].trimmed()), StrToFloat(larrParts[1].trimmed())};
}

// Rejects zero, negatives, NaN and infinities; it is the test behind Check and the band parsers.
bool Drawable(double adblValue)
{
    return std::isfinite(adblValue) && adblValue > 0.0;
}

void SetPart(TKVLDataObjectDictionary& aobjCurves, const QString& astrPart, int aintKey,
             const TPointFArray& aarrCurve)
{
    // A component without this part gets no dictionary here, and its curve is dropped without an
    // error.
    TKVLDataObjectDictionary* lobjPart = aobjCurves.GetDictionary(astrPart);
    if (lobjPart != nullptr)
        lobjPart->WriteAsString(SolidStateCurveKey(aintKey), TKVLPointFHelper::XYArrayToString(aarrCurve));
}

} // namespace

const QString& SolidStateCurveKey(int aintKey)
{
    // std::array::at throws std::out_of_range for a key outside 0 to 2, so a bad key never reads
    // past the three names.
    return carrCurveKeys.at(static_cast<size_t>(aintKey));
}

TRelativeAccuracy ParseRelativeAccuracy(const QString& astrText, const QString& astrWhat)
{
    const auto [ldblLo, ldblHi] = NumberPair(astrText, astrWhat);
    // The negated comparison also rejects a NaN lower factor, and keeping lo above -1 keeps (1 +
    // lo) x the setting positive. Example: "-0.1,0.1" passes, while "-1,0.1" and "0.1,-0.1" throw.
    if (!(1.0 + ldblLo > 0.0) || ldblLo > ldblHi)
        throw TKVLError(u"The accuracy \""_qs + astrText + u"\" of "_qs + astrWhat +
                        u" must be two factors with the lower first and above -1."_qs);
    return {ldblLo, ldblHi};
}

TTimeBand ParseTimeBand(const QString& astrText, const QString& astrWhat)
{
    const auto [ldblMin, ldblMax] = NumberPair(astrText, astrWhat);
    if (!Drawable(ldblMin) || ldblMin > ldblMax)
        throw TKVLError(u"The time band \""_qs + astrText + u"\" of "_qs + astrWhat +
                        u" must be two positive times with the shorter first."_qs);
    return {ldblMin, ldblMax};
}

TTimeBand ParseTimeOffsetBand(const QString& astrText, double adblDelay, const QString& astrWhat)
{
    const auto [ldblA, ldblB] = NumberPair(astrText, astrWhat);
    // The delay is added before the check, so negative offsets are allowed while the result stays
    // positive. Delay 0.2 s with "-0.05,0.05" gives 0.15 to 0.25 s, while delay 0.04 s gives a
    // negative minimum and throws.
    const TTimeBand lrecBand{adblDelay + ldblA, adblDelay + ldblB};
    if (!Drawable(lrecBand.mdblMin) || ldblA > ldblB)
        throw TKVLError(u"The time offsets \""_qs + astrText + u"\" of "_qs + astrWhat +
                        u" must give a positive shortest time and list the smaller offset first."_qs);
    return lrecBand;
}

// ---------------------------------------------------------------------------------------------------
// Definite-time elements

double TDefiniteTimeElement::Pickup(int aintKey) const
{
    // Min (0) and Max (2) apply the catalogue accuracy; Center and any other key return the
    // setting. Example: setting 1000 A with accuracy "-0.1,0.1" gives 900, 1000 and 1100 A.
    switch (aintKey) {
    case 0:
        return (1.0 + mrecPickupAccuracy.mdblLo) * mdblPickup;
    case 2:
        return (1.0 + mrecPickupAccuracy.mdblHi) * mdblPickup;
    default:
        return mdblPickup;
    }
}

double TDefiniteTimeElement::Time(int aintKey) const
{
    switch (aintKey) {
    case 0:
        return mrecDelayBand.mdblMin;
    case 2:
        return mrecDelayBand.mdblMax;
    default:
        return mdblDelay;
    }
}

double TDefiniteTimeElement::RampStart(int aintKey) const
{
    // Example: pick-up 1000 A, I²t current 2000 A and a plateau of 0.1 s give a ratio of 2 and a
    // ramp start of 0.4 s. Both 1000² x 0.4 and 2000² x 0.1 equal 4e5, so I²t is the same at both
    // ends of the ramp.
    const double ldblRatio = mdblI2tCurrent / Pickup(aintKey);
    return Time(aintKey) * ldblRatio * ldblRatio;
}

bool TDefiniteTimeElement::HasRamp(int aintKey) const
{
    return mblnI2t && Pickup(aintKey) < mdblI2tCurrent;
}

void TDefiniteTimeElement::Check(const QString& astrWhat) const
{
    // The checks run in this order, so the first failing value names the error. The I²t current is
    // tested only with I²t on, so a zero current with I²t off passes.
    if (!Drawable(mdblPickup))
        throw TKVLError(astrWhat + u": the pick-up current must be a positive number of amperes."_qs);
    if (!Drawable(mdblDelay))
        throw TKVLError(astrWhat + u": the time delay must be a positive number of seconds."_qs);
    if (mblnI2t && !Drawable(mdblI2tCurrent))
        throw TKVLError(astrWhat + u": the I²t current of the catalogue must be a positive number."_qs);
}

const TKVLDataObjectItem& SettingEntry(const TKVLDataObjectDictionary& aobjParent, const QString& astrObject,
                                       const QString& astrSetting, const QString& astrSettingName)
{
    // A missing object and a missing setting entry end in the same error, so both paths give the
    // hint to choose a listed value.
    const TKVLDataObjectDictionary* lobjObject = aobjParent.GetDictionary(astrObject);
    const TKVLDataObjectItem* lobjItem = lobjObject ? lobjObject->GetValue(astrSetting) : nullptr;
    if (lobjItem == nullptr)
        throw TKVLError(u"The setting "_qs + astrSettingName + u" \""_qs + astrSetting +
                        u"\" is not offered by this model's catalogue data (an older study?). Open the "
                        u"component's settings and choose a listed value."_qs);
    return *lobjItem;
}

TDefiniteTimeElement DefiniteTimeElementFromData(const TKVLDataObjectDictionary& aobjData,
                                                 const QString& astrPickupKey, const QString& astrDelayKey,
                                                 double adblPickup, const QString& astrDelay, bool ablnI2t,
                                                 double adblI2tCurrent, const QString& astrWhat)
{
    TDefiniteTimeElement lrecElement;
    lrecElement.mdblPickup = adblPickup;
    lrecElement.mrecPickupAccuracy =
        ParseRelativeAccuracy(aobjData.ReadAsString(astrPickupKey), astrWhat + u" "_qs + astrPickupKey);
    lrecElement.mdblDelay = StrToFloat(astrDelay);
    // The band is looked up by the delay text, not its number, so the text must match the
    // catalogue's key exactly.
    lrecElement.mrecDelayBand =
        ParseTimeBand(SettingEntry(aobjData, astrDelayKey, astrDelay, astrDelayKey).GetAsString(),
                      astrWhat + u" "_qs + astrDelayKey);
    lrecElement.mblnI2t = ablnI2t;
    lrecElement.mdblI2tCurrent = adblI2tCurrent;
    // A delay of 0 is the element without intentional delay: it acts in the shortest time its band
    // gives, as a definite time (an I²t ramp has no delay to reach).
    if (lrecElement.mdblDelay == 0.0) {
        // Example: delay "0" with band "0.02,0.05" gives a Center plateau of 0.02 s, while Min and
        // Max still read 0.02 and 0.05 s from the band.
        lrecElement.mdblDelay = lrecElement.mrecDelayBand.mdblMin;
        lrecElement.mblnI2t = false;
    }
    // Checked after the zero-delay case, so a delay of 0 passes as the band's minimum instead of
    // failing as not positive.
    lrecElement.Check(astrWhat);
    return lrecElement;
}

TPointFArray ShortTimeCurve(const TChartCoordinates& aobjCoordinates, const TDefiniteTimeElement& arecElement,
                            int aintKey)
{
    // Without the ramp the curve is three points: top of the plot at the keyed pick-up, the
    // plateau corner, and the plateau's end at the right edge. With the ramp a fourth point splits
    // the vertical at the ramp start, and the ramp ends at the I²t current's x at plateau height.
    const TChartRect& lrecRange = aobjCoordinates.RangeXY();
    const double ldblX = aobjCoordinates.AtoX(arecElement.Pickup(aintKey));
    const double ldblY = aobjCoordinates.StoY(arecElement.Time(aintKey));
    if (!arecElement.HasRamp(aintKey))
        return {{ldblX, lrecRange.Top}, {ldblX, ldblY}, {lrecRange.Right, ldblY}};
    return {{ldblX, lrecRange.Top},
            {ldblX, aobjCoordinates.StoY(arecElement.RampStart(aintKey))},
            {aobjCoordinates.AtoX(arecElement.mdblI2tCurrent), ldblY},
            {lrecRange.Right, ldblY}};
}

TPointFArray GroundFaultCurve(const TChartCoordinates& aobjCoordinates,
                              const TDefiniteTimeElement& arecElement, int aintKey)
{
    const double ldblDecade = aobjCoordinates.DecadeSize();
    const double ldblX = aobjCoordinates.AtoX(arecElement.Pickup(aintKey));
    const double ldblY = aobjCoordinates.StoY(arecElement.Time(aintKey));
    // Every key's vertical starts at the same height: a decade above the slowest start.
    const double ldblMaxStart = arecElement.HasRamp(2) ? arecElement.RampStart(2) : arecElement.Time(2);
    const double ldblTop = aobjCoordinates.StoY(ldblMaxStart) + ldblDecade;
    // Without the ramp every key's plateau ends at the set pick-up's x plus half a decade, not at
    // its own pick-up, so the three curves end together short of the right edge.
    if (!arecElement.HasRamp(aintKey))
        return {{ldblX, ldblTop},
                {ldblX, ldblY},
                {aobjCoordinates.AtoX(arecElement.mdblPickup) + ldblDecade / 2, ldblY}};
    const double ldblI2tX = aobjCoordinates.AtoX(arecElement.mdblI2tCurrent);
    return {{ldblX, ldblTop},
            {ldblX, aobjCoordinates.StoY(arecElement.RampStart(aintKey))},
            {ldblI2tX, ldblY},
            {ldblI2tX + ldblDecade / 2, ldblY}};
}

// ---------------------------------------------------------------------------------------------------
// Catalogue curves

TCatalogueCurvePlacement TCatalogueCurvePlacement::FromData(const TKVLDataObjectDictionary& aobjData,
                                                            const TTSNVoltageInfo& arecVoltage)
{
    TCatalogueCurvePlacement lrecPlacement;
    ParseOffsetText(aobjData.ReadAsString(u"Offset"_qs), lrecPlacement.mrecOffset);
    GetDataVoltage(aobjData.ReadAsString(u"Voltage"_qs), lrecPlacement.mdblDataPrimary,
                   lrecPlacement.mdblDataSecondary);
    lrecPlacement.mrecVoltage = arecVoltage;
    return lrecPlacement;
}

TPointFArray PlaceCatalogueCurve(const QString& astrText, double adblDecadeSize,
                                 const TCatalogueCurvePlacement& arecPlacement, double adblCurrentFrom,
                                 double adblCurrentTo, double adblTimeFrom, double adblTimeTo)
{
    TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(astrText.trimmed());
    OffsetCurve(larrCurve, arecPlacement.mrecOffset);
    NormalizeCurve(larrCurve);
    // Equal data voltages need no shift; the shift receives the secondary voltage first and the
    // primary second.
    if (arecPlacement.mdblDataPrimary != arecPlacement.mdblDataSecondary)
        ShiftCurveByVoltage(larrCurve, adblDecadeSize, arecPlacement.mdblDataSecondary,
                            arecPlacement.mdblDataPrimary);
    if (adblCurrentFrom != adblCurrentTo)
        ScaleCurveCurrent(larrCurve, adblDecadeSize, adblCurrentFrom, adblCurrentTo);
    // Both 0 is the default meaning no time scaling, and equal nonzero values skip it as well,
    // since scaling a time to itself changes nothing.
    if ((adblTimeFrom != 0.0 || adblTimeTo != 0.0) && adblTimeFrom != adblTimeTo)
        ScaleCurveTime(larrCurve, adblDecadeSize, adblTimeFrom, adblTimeTo);
    return larrCurve;
}

// ---------------------------------------------------------------------------------------------------
// Merging and storing

QString SolidStatePropertyTemplate(const QStringList& aarrSettings, const QStringList& aarrFlags,
                                   const QStringList& aarrParts)
{
    // Built as JSON text by concatenation. Example: settings Ir and LockLTD, with LockLTD listed
    // as a flag, and part "LTD" give ..., "Ir": "", "LockLTD": false, "Curves": {"LTD": {"Min":
    // "", "Center": "", "Max": ""}}}. With no parts, "Curves" is an empty object.
    QString lstrText =
        u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, "
        "\"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
        "\"CurveVisible\": {\"Min\": true, \"Center\": true, \"Max\": true}, \"Visible\": true"_qs;
    for (const QString& lstrKey : aarrSettings)
        lstrText += u", \""_qs + lstrKey + (aarrFlags.contains(lstrKey) ? u"\": false"_qs : u"\": \"\""_qs);
    lstrText += u", \"Curves\": {"_qs;
    for (qsizetype i = 0; i < aarrParts.size(); ++i)
        lstrText += (i ? u", \""_qs : u"\""_qs) + aarrParts[i] +
                    u"\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}"_qs;
    return lstrText + u"}}"_qs;
}

TPointFArray MergeSolidStateElements(const TChartCoordinates& aobjCoordinates,
                                     const TSolidStateElements& arecElements)
{
    const TChartRect& lrecRange = aobjCoordinates.RangeXY();
    TPointFArray larrLTD = arecElements.marrLTD;
    TPointFArray larrSTD = arecElements.marrSTD;
    if (arecElements.mblnTrimLTDAtINST && !arecElements.marrINST.isEmpty()) {
        // Beyond the instantaneous pick-up the unit trips instantaneously: no slower element may run on
        // below that level.
        const double ldblY = arecElements.marrINST.back().y();
        // The last point of the instantaneous curve gives the level. LTD and STD are cut, on
        // copies, at a horizontal line at that height spanning the whole plot width.
        for (TPointFArray* lobjElement : {&larrLTD, &larrSTD})
            TrimCurveEndAtLine(*lobjElement, TKVLSegment{lrecRange.Left, ldblY, lrecRange.Right, ldblY});
    }
    TPointFArray larrCombined;
    for (const TPointFArray* lobjElement :
         std::initializer_list<const TPointFArray*>{&larrLTD, &larrSTD, &arecElements.marrINST}) {
        // An element without points adds nothing; the merge runs LTD, STD, then INST, starting
        // from an empty curve.
        if (lobjElement->isEmpty())
            continue;
        TPointFArray larrElement = *lobjElement;
        ExtendCurveToRange(larrElement, lrecRange);
        larrCombined = MergeCurves(larrCombined, larrElement);
    }
    LimitFlatTail(larrCombined, lrecRange.Right, 1, aobjCoordinates.DecadeSize());
    return larrCombined;
}

void StoreSolidStateElements(TKVLDataObjectDictionary& aobjCurves, int aintKey,
                             const TChartCoordinates& aobjCoordinates, bool ablnSeparate,
                             TSolidStateElements arecElements)
{
    // arecElements is taken by value, so the tail limiting below works on copies.
    const double ldblRight = aobjCoordinates.RangeXY().Right;
    const double ldblDecade = aobjCoordinates.DecadeSize();
    LimitFlatTail(arecElements.marrGF, ldblRight, 1, ldblDecade);
    SetPart(aobjCurves, u"GF"_qs, aintKey, arecElements.marrGF);
    if (ablnSeparate) {
        for (TPointFArray* lobjElement :
             {&arecElements.marrLTD, &arecElements.marrSTD, &arecElements.marrINST})
            LimitFlatTail(*lobjElement, ldblRight, 1, ldblDecade);
        // The part not used in this mode is written empty, so a curve stored earlier in the other
        // mode does not remain under this key.
        SetPart(aobjCurves, u"@"_qs, aintKey, {});
        SetPart(aobjCurves, u"LTD"_qs, aintKey, arecElements.marrLTD);
        SetPart(aobjCurves, u"STD"_qs, aintKey, arecElements.marrSTD);
        SetPart(aobjCurves, u"INST"_qs, aintKey, arecElements.marrINST);
        return;
    }
    // The merge limits its own flat tail, so the phase elements go in without their tails limited
    // here.
    SetPart(aobjCurves, u"@"_qs, aintKey, MergeSolidStateElements(aobjCoordinates, arecElements));
    SetPart(aobjCurves, u"LTD"_qs, aintKey, {});
    SetPart(aobjCurves, u"STD"_qs, aintKey, {});
    SetPart(aobjCurves, u"INST"_qs, aintKey, {});
}
