/*
 * Expands a solid-state MCCB series with IEC 60947-2 electronic releases into the value lists its
 * dialog offers and the "Plot" curves its class draws. GenerateSolidStateMCCBData first has
 * ReadBreaker check and read the parameters into a TBreaker, using ListOr, ReadGroundFault and
 * ReadDials. It then writes text entries and either a single frame plot (2000-3200AF) or the dial
 * data and dial plot (225-1600AF). Each curve is a TEnvelope, the lower envelope of its long-time,
 * short-time and instantaneous elements, and EnvelopeCurve samples it into chart points. Index k
 * 0, 1, 2 means Min, Center, Max in every per-key array.
 */
#include "catalogue/compiler/solid_state_mccb_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace CatalogueGenerator;

// IEC 60947-2 electronic releases as the project's notes give them: long-time pick-up within
// 1.05-1.20 x Ir, the long-time delay given at 6 x Ir on an I²t = constant law, short-time and
// ground-fault pick-ups within about +/-10 %, ground-fault settings 0.2-1 x In.
constexpr std::array<double, 3> carrPickup = {1.05, 1.125, 1.20};
// tR settings are the long-time delay at this multiple of IR, which LongTimeConstant uses.
constexpr double cdblTrMultiple = 6.0;
// In percent; ReadBreaker compares it with the tolerance fraction times 100.
constexpr double cdblMaxPickupTolerance = 10.0;
// Short-time and ground-fault operating times: the setting -0.04 s / +0.06 s.
constexpr std::array<double, 2> carrDelayOffsets = {-0.04, 0.06};
// Instantaneous operating times of the Min, Center and Max curves.
constexpr std::array<double, 3> carrInstantaneousTime = {0.02, 0.03, 0.05};
// A curve with only a long-time element stops once its time reaches this many seconds.
constexpr double cdblBottomTime = 0.01;
// A curve with only a long-time element ends at this multiple of its pick-up.
constexpr double cdblLongTimeEnd = 200.0;
// Log step between samples: 0.025 decades, that is 40 samples per decade of current.
constexpr double cdblCurrentStepDecades = 0.025;

// Order matches k = 0, 1, 2 in carrPickup, carrInstantaneousTime and the band arrays.
const QStringList cobjKeys = {QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")};

// A characteristic of one curve key as a lower envelope of its elements: the long time t = C / I²
// from its pick-up, the definite short time from Isd and the instantaneous drop at Ii. An element
// with a zero current is absent.
struct TEnvelope
{
    double mdblLongTimePickup = 0.0; // amperes
    double mdblLongTimeConstant = 0.0;
    // Short-time and instantaneous pick-ups are in amperes and their times in seconds.
    double mdblIsd = 0.0;
    double mdblTsd = 0.0;
    double mdblIi = 0.0;
    double mdblTi = 0.0;

    // Returns the first present pick-up in the order long time, Isd, Ii, and 0 when all are
    // absent; an instantaneous-only envelope starts at Ii.
    double Start() const
    {
        for (double ldblCurrent : {mdblLongTimePickup, mdblIsd, mdblIi})
            if (ldblCurrent > 0.0)
                return ldblCurrent;
        return 0.0;
    }
    // The operating time at a current; bAtOrAbove decides the side of a pick-up.
    double Time(double adblCurrent) const
    {
        // Below every pick-up the time stays at cdblTopTime, and each element at or above its
        // pick-up can only lower it. Example: C = 4.32e6, Isd = 600 A, tsd = 0.2 s; at 1000 A the
        // long time is 4.32 s, so 0.2 s is returned.
        double t = cdblTopTime;
        if (mdblLongTimePickup > 0.0 && adblCurrent >= mdblLongTimePickup)
            t = std::min(t, mdblLongTimeConstant / (adblCurrent * adblCurrent));
        if (mdblIsd > 0.0 && adblCurrent >= mdblIsd)
            t = std::min(t, mdblTsd);
        if (mdblIi > 0.0 && adblCurrent >= mdblIi)
            t = std::min(t, mdblTi);
        return t;
    }
    // The curve runs to 10 x the highest present element, or to 200 x the long-time pick-up when
    // that element is alone.
    double End() const
    {
        if (mdblIi > 0.0)
            return mdblIi * 10.0;
        if (mdblIsd > 0.0)
            return mdblIsd * 10.0;
        return mdblLongTimePickup * cdblLongTimeEnd;
    }
};

// The envelope sampled on the log current axis, with its vertical drops exactly at the pick-ups and
// flat parts written by their ends only.
QString EnvelopeCurve(const TEnvelope& e)
{
    TPointFArray larrCurve;
    const double ldblStart = e.Start();
    const double ldblEnd = e.End();
    std::vector<double> larrCurrents;
    // Steps counted from the start, so that the first current is the pick-up itself.
    const int lintSteps = int(std::ceil(std::log10(ldblEnd / ldblStart) / cdblCurrentStepDecades));
    for (int i = 0; i < lintSteps; ++i)
        larrCurrents.push_back(ldblStart * std::pow(10.0, i * cdblCurrentStepDecades));
    // Pick-ups and the end are inserted so that the drops fall exactly on them; sorting puts them
    // among the samples.
    for (double ldblBreak : {e.mdblIsd, e.mdblIi, ldblEnd})
        if (ldblBreak > 0.0)
            larrCurrents.push_back(ldblBreak);
    std::sort(larrCurrents.begin(), larrCurrents.end());
    // The first point at the top time, so that the curve begins with a vertical line down to the
    // start current.
    AppendPoint(larrCurve, ChartPoint(ldblStart, cdblTopTime));
    double ldblPrevious = ldblStart;
    for (double I : larrCurrents) {
        // A break below the start, such as an Isd under the long-time pick-up, would go left of
        // the first point, so it is skipped.
        if (I < ldblStart)
            continue;
        const double ldblBefore = e.Time(I * (1.0 - 1e-9));
        const double t = e.Time(I);
        // Uses the same expression as Time, so it is true exactly when the long time won the
        // minimum at I.
        const bool lblnLongTime = e.mdblLongTimePickup > 0.0 && t == e.mdblLongTimeConstant / (I * I);
        // The long time dipping below a flat part: the corner where it takes over.
        if (lblnLongTime && e.Time(ldblPrevious) < e.mdblLongTimeConstant / (ldblPrevious * ldblPrevious)) {
            const double ldblFlat = e.Time(ldblPrevious);
            AppendPoint(larrCurve, ChartPoint(std::sqrt(e.mdblLongTimeConstant / ldblFlat), ldblFlat));
        }
        // A vertical drop: the point at the time from before the pick-up comes first.
        if (ldblBefore != t)
            AppendPoint(larrCurve, ChartPoint(I, ldblBefore));
        // Curved long-time samples, drops and the end point are written; samples inside a flat
        // part are skipped because its ends already define it.
        if (lblnLongTime || ldblBefore != t || I == ldblEnd)
            AppendPoint(larrCurve, ChartPoint(I, t));
        ldblPrevious = I;
        // Only a pure long-time curve stops at the bottom time; with Isd or Ii present the loop
        // runs on to the end.
        if (lblnLongTime && t <= cdblBottomTime && e.mdblIsd <= 0.0 && e.mdblIi <= 0.0)
            break;
    }
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

// Writes the two numbers as text joined by a comma, e.g. -0.1 and 0.1.
QString Pair(double adblA, double adblB)
{
    return Number(adblA) + u',' + Number(adblB);
}

// Writes a factor as a percentage rounded to three decimals: 1.125 gives "112.5%", -0.1 gives
// "-10%".
QString Percent(double adblFactor)
{
    return Number(std::round(adblFactor * 100000.0) / 1000.0) + u'%';
}

// Uses the parameters' ascending list when the key is given, otherwise the default list. Every
// value must lie within low to high, allowing 1e-9 of slack, or Fail reports the key.
std::vector<double> ListOr(const TKVLDataObjectDictionary& p, const QString& astrKey, std::vector<double> aarrDefault,
                           double adblLow, double adblHigh)
{
    std::vector<double> larrValues =
        p.GetValue(astrKey) ? AscendingNumbers(p, QString(), astrKey) : std::move(aarrDefault);
    for (double ldblValue : larrValues)
        if (ldblValue < adblLow - 1e-9 || ldblValue > adblHigh + 1e-9)
            Fail(astrKey, QStringLiteral("%1 lies outside the %2 to %3 such units offer")
                              .arg(Number(ldblValue), Number(adblLow), Number(adblHigh)));
    return larrValues;
}

// One position of the characteristics dial. tR is the long-time delay at 6 x IR, Isd is a multiple
// of IR, and tsd is in seconds.
struct TDial
{
    QString mstrCode;
    double mdbltR = 0.0;
    double mdblIsd = 0.0; // x IR
    double mdbltsd = 0.0;
};

// Settings read from the parameters. Tolerances are stored as fractions, so 20 % is kept as 0.2.
// Which group of fields is filled depends on mblnLargeFrame.
struct TBreaker
{
    bool mblnLargeFrame = false;
    // Read and used only for the 225-1600AF frame.
    int mintRevision = 2;
    double mdblICT = 0.0;
    double mdblTimeTolerance = 0.2;
    double mdblPickupTolerance = 0.1;
    // Ground fault (present when mblnGF).
    bool mblnGF = false;
    QString mstrDefaultGF;
    // 225-1600AF.
    std::vector<double> marrIR;
    double mdblDefaultIR = 0.0;
    std::vector<TDial> marrDials;
    QString mstrDefaultDial;
    // Ii as a multiple of IR; the amperes are rounded to whole numbers when written.
    double mdblIiMultiple = 14.0;
    double mdblIg = 0.0;
    double mdbltg = 0.0;
    // The keys whose long-time curve revision 3 writes; the others get an empty string.
    QStringList marrLongTimeKeys = cobjKeys;
    // 2000-3200AF.
    std::vector<double> marrI1, marrT1, marrI2, marrT2, marrI3, marrIG, marrTG;
    double mdblDefaultI1 = 0, mdblDefaultT1 = 0, mdblDefaultI2 = 0, mdblDefaultT2 = 0, mdblDefaultI3 = 0,
           mdblDefaultIG = 0, mdblDefaultTG = 0;
    // Copied unchanged into the STD entry.
    double mdblI2t = 8.0;
};

// An absent GroundFault dictionary leaves mblnGF false. mblnLargeFrame and mdblICT must be set
// before this call, because the bounds use ICT and the large frame reads only Default here.
void ReadGroundFault(const TKVLDataObjectDictionary& p, TBreaker& b)
{
    const TKVLDataObjectDictionary* g = OptionalDictionary(p, QString(), QStringLiteral("GroundFault"));
    if (g == nullptr)
        return;
    const QString lstrPath = QStringLiteral("GroundFault");
    CheckKeys(*g, lstrPath, {QStringLiteral("Default"), QStringLiteral("Ig"), QStringLiteral("tg")});
    b.mblnGF = true;
    b.mstrDefaultGF = RequiredText(*g, lstrPath, QStringLiteral("Default"));
    if (b.mstrDefaultGF != u"ON" && b.mstrDefaultGF != u"OFF")
        Fail(Join(lstrPath, QStringLiteral("Default")), QStringLiteral("\"ON\" or \"OFF\""));
    if (b.mblnLargeFrame)
        return;
    // The pick-up may be a fraction of an ampere; it is kept as given.
    b.mdblIg = RequiredNumber(*g, lstrPath, QStringLiteral("Ig"));
    // Example: ICT 400 A allows Ig from 80 to 400 A.
    if (b.mdblIg < 0.2 * b.mdblICT - 1e-9 || b.mdblIg > b.mdblICT + 1e-9)
        Fail(Join(lstrPath, QStringLiteral("Ig")), QStringLiteral("ground-fault settings lie within 0.2-1 x ICT"));
    b.mdbltg = RequiredNumber(*g, lstrPath, QStringLiteral("tg"));
    if (b.mdbltg < 0.1 - 1e-9 || b.mdbltg > 0.4 + 1e-9)
        Fail(Join(lstrPath, QStringLiteral("tg")), QStringLiteral("ground-fault delays lie within 0.1-0.4 s"));
}

// Without a Dials dictionary the four dials A to D are used. Otherwise each key becomes a dial
// code, in the dictionary's order, and must hold tR, Isd and tsd.
void ReadDials(const TKVLDataObjectDictionary& p, TBreaker& b)
{
    const TKVLDataObjectDictionary* lobjDials = OptionalDictionary(p, QString(), QStringLiteral("Dials"));
    if (lobjDials == nullptr) {
        b.marrDials = {{u"A"_qs, 4, 4, 0.1}, {u"B"_qs, 8, 6, 0.2}, {u"C"_qs, 12, 8, 0.3}, {u"D"_qs, 16, 10, 0.4}};
    } else {
        for (int i = 0; i < lobjDials->GetCount(); ++i) {
            const QString lstrPath = Join(QStringLiteral("Dials"), lobjDials->GetKey(i));
            const TKVLDataObjectDictionary& d = RequiredDictionary(*lobjDials, QStringLiteral("Dials"),
                                                                   lobjDials->GetKey(i));
            CheckKeys(d, lstrPath, {QStringLiteral("tR"), QStringLiteral("Isd"), QStringLiteral("tsd")});
            b.marrDials.push_back({lobjDials->GetKey(i), RequiredNumber(d, lstrPath, QStringLiteral("tR")),
                                   RequiredNumber(d, lstrPath, QStringLiteral("Isd")),
                                   RequiredNumber(d, lstrPath, QStringLiteral("tsd"))});
            // Isd from 2.5 x IR keeps the long time alone up to 2 x IR, where the band is checked.
            if (b.marrDials.back().mdblIsd < 2.5 || b.marrDials.back().mdblIsd > 10.0)
                Fail(Join(lstrPath, QStringLiteral("Isd")), QStringLiteral("lies outside 2.5 to 10 x IR"));
            if (b.marrDials.back().mdbltsd < 0.1 || b.marrDials.back().mdbltsd > 0.4)
                Fail(Join(lstrPath, QStringLiteral("tsd")), QStringLiteral("lies outside 0.1 to 0.4 s"));
        }
        if (b.marrDials.empty())
            Fail(QStringLiteral("Dials"), QStringLiteral("at least one dial position"));
    }
    // An explicit DefaultDial wins; otherwise the first dial is the default. Either way it must
    // name an existing dial.
    b.mstrDefaultDial = p.GetValue(QStringLiteral("DefaultDial"))
                            ? RequiredText(p, QString(), QStringLiteral("DefaultDial"))
                            : b.marrDials.front().mstrCode;
    if (std::none_of(b.marrDials.begin(), b.marrDials.end(),
                     [&](const TDial& d) { return d.mstrCode == b.mstrDefaultDial; }))
        Fail(QStringLiteral("DefaultDial"), QStringLiteral("must be one of the dial positions"));
}

// Step order matters. The frame, ICT and tolerances are read before ReadGroundFault, which needs
// them. ReadDials runs before the Ii check, which walks the dials.
TBreaker ReadBreaker(const TKVLDataObjectDictionary& p)
{
    CheckKeys(p, QString(),
              {QStringLiteral("Standard"), QStringLiteral("Frame"), QStringLiteral("Revision"), QStringLiteral("ICT"),
               QStringLiteral("IR"), QStringLiteral("DefaultIR"), QStringLiteral("Dials"),
               QStringLiteral("DefaultDial"), QStringLiteral("Ii"), QStringLiteral("LongTimeKeys"),
               QStringLiteral("I1"), QStringLiteral("DefaultI1"), QStringLiteral("T1"), QStringLiteral("DefaultT1"),
               QStringLiteral("I2"), QStringLiteral("DefaultI2"), QStringLiteral("T2"), QStringLiteral("DefaultT2"),
               QStringLiteral("I3"), QStringLiteral("DefaultI3"), QStringLiteral("IG"), QStringLiteral("DefaultIG"),
               QStringLiteral("TG"), QStringLiteral("DefaultTG"), QStringLiteral("I2t"),
               QStringLiteral("GroundFault"), QStringLiteral("LongTimeTolerance"),
               QStringLiteral("PickupTolerance")});
    if (RequiredText(p, QString(), QStringLiteral("Standard")) != u"IEC 60947-2")
        Fail(QStringLiteral("Standard"), QStringLiteral("solid-state MCCBs follow \"IEC 60947-2\""));
    TBreaker b;
    const QString lstrFrame = RequiredText(p, QString(), QStringLiteral("Frame"));
    if (lstrFrame != u"225-1600AF" && lstrFrame != u"2000-3200AF")
        Fail(QStringLiteral("Frame"), QStringLiteral("\"225-1600AF\" or \"2000-3200AF\""));
    b.mblnLargeFrame = lstrFrame == u"2000-3200AF";
    b.mdblICT = RequiredNumber(p, QString(), QStringLiteral("ICT"));
    // Percent becomes a fraction, e.g. 20 gives 0.2. Below 50 % the Min time factor 1 - tolerance
    // stays above 0.5.
    b.mdblTimeTolerance = OptionalNumber(p, QString(), QStringLiteral("LongTimeTolerance")).value_or(20) / 100;
    if (b.mdblTimeTolerance >= 0.5)
        Fail(QStringLiteral("LongTimeTolerance"), QStringLiteral("must stay below 50 %"));
    b.mdblPickupTolerance = OptionalNumber(p, QString(), QStringLiteral("PickupTolerance")).value_or(10) / 100;
    // Example: 12 gives 0.12, and 12 > 10 fails.
    if (b.mdblPickupTolerance * 100 > cdblMaxPickupTolerance)
        Fail(QStringLiteral("PickupTolerance"), QStringLiteral("pick-ups hold +/-%1 %").arg(cdblMaxPickupTolerance));
    ReadGroundFault(p, b);
    // Reads a list and picks its default, which goes into adblOut. An explicit DefaultKEY comes
    // first, then the series default when above 0, else no preference is passed to ChosenDefault.
    auto lfncList = [&](const QString& astrKey, std::vector<double> aarrDefault, double adblDefault, double adblLow,
                        double adblHigh, double& adblOut) {
        std::vector<double> larrValues = ListOr(p, astrKey, std::move(aarrDefault), adblLow, adblHigh);
        const std::optional<double> lobjDefault = OptionalNumber(p, QString(), u"Default"_qs + astrKey);
        // Without a default of the series' own (0), the largest value.
        const std::optional<double> lobjSeries =
            adblDefault > 0.0 ? std::optional<double>(adblDefault) : std::nullopt;
        adblOut = ChosenDefault(lobjDefault ? lobjDefault : lobjSeries, larrValues, u"Default"_qs + astrKey);
        return larrValues;
    };
    if (b.mblnLargeFrame) {
        // I1 and I3 are multiples of ICT, as the output and AddFramePlot scale them. IG is later
        // written unscaled.
        b.marrI1 = lfncList(u"I1"_qs, {0.5, 0.6, 0.7, 0.8, 0.9, 1}, 1, 0.4, 1, b.mdblDefaultI1);
        b.marrT1 = lfncList(u"T1"_qs, {4, 8, 12, 16, 20, 24}, 12, 2, 30, b.mdblDefaultT1);
        b.marrI2 = lfncList(u"I2"_qs, {1.5, 2, 2.5, 3, 4, 5, 6, 8, 10}, 4, 1.5, 10, b.mdblDefaultI2);
        b.marrT2 = lfncList(u"T2"_qs, {0.1, 0.2, 0.3, 0.4}, 0.2, 0.1, 0.4, b.mdblDefaultT2);
        b.marrI3 = lfncList(u"I3"_qs, {2, 4, 6, 8, 10, 12, 15}, 10, 2, 15, b.mdblDefaultI3);
        b.marrIG = lfncList(u"IG"_qs, {0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1}, 0.2, 0.2, 1, b.mdblDefaultIG);
        b.marrTG = lfncList(u"TG"_qs, {0.1, 0.2, 0.3, 0.4}, 0.2, 0.1, 0.4, b.mdblDefaultTG);
        b.mdblI2t = OptionalNumber(p, QString(), QStringLiteral("I2t")).value_or(8);
        return b;
    }
    const double ldblRevision = RequiredNumber(p, QString(), QStringLiteral("Revision"));
    if (ldblRevision != 2 && ldblRevision != 3)
        Fail(QStringLiteral("Revision"), QStringLiteral("catalogue data revision 2 or 3"));
    b.mintRevision = int(ldblRevision);
    // IR has no built-in list; its values must lie within 0.4 to 1 x ICT.
    b.marrIR = lfncList(u"IR"_qs, {}, 0, 0.4 * b.mdblICT, b.mdblICT, b.mdblDefaultIR);
    ReadDials(p, b);
    b.mdblIiMultiple = OptionalNumber(p, QString(), QStringLiteral("Ii")).value_or(14);
    // The instantaneous band must clear the short-time band of every dial.
    for (const TDial& d : b.marrDials)
        if (b.mdblIiMultiple * (1 - b.mdblPickupTolerance) <= d.mdblIsd * (1 + b.mdblPickupTolerance))
            Fail(QStringLiteral("Ii"), QStringLiteral("the instantaneous band overlaps the short time of dial %1")
                                           .arg(d.mstrCode));
    // A given list replaces the default keys; a value that is not an array leaves the list empty,
    // which fails.
    if (const TKVLDataObjectItem* lobjKeys = p.GetValue(QStringLiteral("LongTimeKeys"))) {
        b.marrLongTimeKeys.clear();
        const TKVLDataObjectArray* lobjArray = lobjKeys->AsArray();
        for (int i = 0; lobjArray && i < lobjArray->GetCount(); ++i)
            b.marrLongTimeKeys << lobjArray->GetValue(i)->GetAsString();
        if (b.marrLongTimeKeys.isEmpty() ||
            std::any_of(b.marrLongTimeKeys.begin(), b.marrLongTimeKeys.end(),
                        [](const QString& k) { return !cobjKeys.contains(k); }))
            Fail(QStringLiteral("LongTimeKeys"), QStringLiteral("a list of \"Min\", \"Center\", \"Max\""));
    }
    return b;
}

// The long-time constant of key k: through tR x the time factor at 6 x IR, scaled in current by the
// key's pick-up relative to the Center's.
double LongTimeConstant(double adblIR, double adbltR, int k, double adblTimeFactor)
{
    // Example: IR 100, tR 12, Max (k = 2), factor 1.2 gives I = 600 x 1.2 / 1.125 = 640 A and C =
    // 12 x 1.2 x 640² = 5,898,240. So the time at 640 A is 14.4 s.
    const double ldblI = cdblTrMultiple * adblIR * carrPickup[size_t(k)] / carrPickup[1];
    return adbltR * adblTimeFactor * ldblI * ldblI;
}

// Writes tR, Isd and tsd as dictionaries keyed by dial code, plus the dial list and its default.
// Ii is written per IR in rounded amperes, e.g. IR 125 x 14 = 1750.
void AddDialData(TKVLDataObjectDictionary& d, const TBreaker& b)
{
    QStringList larrCodes;
    TKVLDataObjectDictionary* lobjtR = d.AddDictionary(QStringLiteral("tR"));
    TKVLDataObjectDictionary* lobjIsd = d.AddDictionary(QStringLiteral("Isd"));
    TKVLDataObjectDictionary* lobjtsd = d.AddDictionary(QStringLiteral("tsd"));
    for (const TDial& lrecDial : b.marrDials) {
        larrCodes << lrecDial.mstrCode;
        lobjtR->AddString(lrecDial.mstrCode, Number(lrecDial.mdbltR));
        lobjIsd->AddString(lrecDial.mstrCode, Number(lrecDial.mdblIsd));
        lobjtsd->AddString(lrecDial.mstrCode, Number(lrecDial.mdbltsd));
    }
    d.AddString(QStringLiteral("CharacteristicsDial"), larrCodes.join(u','));
    d.AddString(QStringLiteral("DefaultCharacteristicsDial"), b.mstrDefaultDial);
    TKVLDataObjectDictionary* lobjIi = d.AddDictionary(QStringLiteral("Ii"));
    for (double ldblIR : b.marrIR)
        lobjIi->AddString(Number(ldblIR), Number(std::round(ldblIR * b.mdblIiMultiple)));
}

// Each plot entry holds, for every dial, the Min, Center and Max envelopes. Min takes the low
// pick-up band, short times and the negative delay offset; Max takes the opposite.
void AddDialPlot(TKVLDataObjectDictionary& d, const TBreaker& b)
{
    const double tol = b.mdblPickupTolerance;
    const std::array<double, 3> larrBand = {1 - tol, 1, 1 + tol};
    const std::array<double, 3> larrTime = {1 - b.mdblTimeTolerance, 1, 1 + b.mdblTimeTolerance};
    TKVLDataObjectArray* lobjPlot = d.AddArray(QStringLiteral("Plot"));
    // Revision 2 draws each IR's whole characteristic (its Ii is rounded to whole amperes); revision 3
    // the long time of the largest IR, which the class moves to the setting.
    const std::vector<double> larrIR =
        b.mintRevision == 2 ? b.marrIR : std::vector<double>{b.marrIR.back()};
    for (double ldblIR : larrIR) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        lobjEntry->AddString(QStringLiteral("IR"), Number(ldblIR));
        TKVLDataObjectDictionary* lobjDials =
            lobjEntry->AddDictionary(QStringLiteral("Curves"))->AddDictionary(QStringLiteral("CharacteristicsDial"));
        // Rounded as in AddDialData, so the curves drop at the same Ii the dialog lists.
        const double ldblIi = std::round(ldblIR * b.mdblIiMultiple);
        for (const TDial& lrecDial : b.marrDials) {
            TKVLDataObjectDictionary* lobjCurves = lobjDials->AddDictionary(lrecDial.mstrCode);
            for (int k = 0; k < 3; ++k) {
                TEnvelope e;
                e.mdblLongTimePickup = carrPickup[size_t(k)] * ldblIR;
                if (b.mintRevision == 3) {
                    // The class moves the times to the tR band's edges.
                    e.mdblLongTimeConstant = LongTimeConstant(ldblIR, lrecDial.mdbltR, k, 1.0);
                    // Revision 3 writes only the long-time curve, at the nominal time factor.
                    lobjCurves->AddString(cobjKeys[k], b.marrLongTimeKeys.contains(cobjKeys[k])
                                                           ? EnvelopeCurve(e)
                                                           : QString());
                    continue;
                }
                // Revision 2 applies the time tolerance: with 20 %, Min uses 0.8 x tR and Max uses
                // 1.2 x tR.
                e.mdblLongTimeConstant = LongTimeConstant(ldblIR, lrecDial.mdbltR, k, larrTime[size_t(k)]);
                e.mdblIsd = lrecDial.mdblIsd * ldblIR * larrBand[size_t(k)];
                // Example: tsd 0.2 s gives 0.16, 0.2 and 0.26 s for Min, Center and Max.
                e.mdblTsd = lrecDial.mdbltsd + (k == 0 ? carrDelayOffsets[0] : k == 2 ? carrDelayOffsets[1] : 0.0);
                e.mdblIi = ldblIi * larrBand[size_t(k)];
                e.mdblTi = carrInstantaneousTime[size_t(k)];
                lobjCurves->AddString(cobjKeys[k], EnvelopeCurve(e));
            }
        }
    }
}

// Writes one plot entry with separate curves. LTD holds the long time alone at I1 = ICT with the
// default T1. INST holds only the instantaneous drop at I3.
void AddFramePlot(TKVLDataObjectDictionary& d, const TBreaker& b)
{
    const double tol = b.mdblPickupTolerance;
    const std::array<double, 3> larrBand = {1 - tol, 1, 1 + tol};
    const std::array<double, 3> larrTime = {1 - b.mdblTimeTolerance, 1, 1 + b.mdblTimeTolerance};
    // Drawn for I1 = ICT with the default T1 and I3; the class moves them to the settings.
    const double ldblI1 = b.mdblICT;
    // Example: ICT 2000 A with default I3 10 places the instantaneous pick-up at 20000 A.
    const double ldblI3 = b.mdblICT * b.mdblDefaultI3;
    TKVLDataObjectDictionary* lobjEntry = d.AddArray(QStringLiteral("Plot"))->AddDictionary();
    lobjEntry->AddString(QStringLiteral("I1"), Number(ldblI1));
    lobjEntry->AddString(QStringLiteral("T1"), Number(b.mdblDefaultT1));
    lobjEntry->AddString(QStringLiteral("I3"), Number(ldblI3));
    TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(QStringLiteral("Curves"));
    TKVLDataObjectDictionary* lobjLTD = lobjCurves->AddDictionary(QStringLiteral("LTD"));
    TKVLDataObjectDictionary* lobjINST = lobjCurves->AddDictionary(QStringLiteral("INST"));
    for (int k = 0; k < 3; ++k) {
        TEnvelope lrecLong;
        lrecLong.mdblLongTimePickup = carrPickup[size_t(k)] * ldblI1;
        lrecLong.mdblLongTimeConstant = LongTimeConstant(ldblI1, b.mdblDefaultT1, k, larrTime[size_t(k)]);
        lobjLTD->AddString(cobjKeys[k], EnvelopeCurve(lrecLong));
        TEnvelope lrecInst;
        lrecInst.mdblIi = ldblI3 * larrBand[size_t(k)];
        lrecInst.mdblTi = carrInstantaneousTime[size_t(k)];
        lobjINST->AddString(cobjKeys[k], EnvelopeCurve(lrecInst));
    }
}

} // namespace

// Reads and checks the parameters first, so a bad source fails before any output is built. Then
// writes the common bands and either the large-frame lists and plot or the small-frame lists,
// dials, accuracies and plot.
std::unique_ptr<TKVLDataObjectDictionary> GenerateSolidStateMCCBData(const TKVLDataObjectDictionary& aobjParameters)
{
    const TBreaker b = ReadBreaker(aobjParameters);
    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    TKVLDataObjectDictionary& d = *lobjData;
    auto lfncText = [&](const QString& astrKey, const QString& astrValue) {
        d.AddString(astrKey, astrValue);
    };
    // The pick-up band and the delay offsets as comma-joined text, reused by the STD, GF and
    // accuracy entries.
    const QString lstrPickupBand = Pair(-b.mdblPickupTolerance, b.mdblPickupTolerance);
    const QString lstrOffsets = Pair(carrDelayOffsets[0], carrDelayOffsets[1]);
    lfncText(QStringLiteral("Standard"), QStringLiteral("IEC 60947-2"));
    // The bands the curves were made to, so that the shipped catalogue can be checked without its sources.
    lfncText(QStringLiteral("LongTimePickupBand"), Pair(carrPickup[0], carrPickup[2]));
    lfncText(QStringLiteral("LongTimeDelayBand"), Pair(-b.mdblTimeTolerance, b.mdblTimeTolerance));
    lfncText(QStringLiteral("PickupBand"), lstrPickupBand);
    lfncText(QStringLiteral("DelayOffsets"), lstrOffsets);
    lfncText(QStringLiteral("ICT"), Number(b.mdblICT));
    if (b.mblnGF)
        lfncText(QStringLiteral("DefaultGF"), b.mstrDefaultGF);

    if (b.mblnLargeFrame) {
        std::vector<double> larrI1;
        for (double f : b.marrI1)
            larrI1.push_back(std::round(f * b.mdblICT));
        lfncText(QStringLiteral("I1"), JoinNumbers(larrI1));
        lfncText(QStringLiteral("DefaultI1"), Number(std::round(b.mdblDefaultI1 * b.mdblICT)));
        for (const auto& [lstrKey, larrValues, ldblDefault] :
             {std::tuple{u"T1"_qs, b.marrT1, b.mdblDefaultT1}, std::tuple{u"I2"_qs, b.marrI2, b.mdblDefaultI2},
              std::tuple{u"T2"_qs, b.marrT2, b.mdblDefaultT2}, std::tuple{u"I3"_qs, b.marrI3, b.mdblDefaultI3}}) {
            lfncText(lstrKey, JoinNumbers(larrValues));
            lfncText(u"Default"_qs + lstrKey, Number(ldblDefault));
        }
        // Always written as "OFF"; it is not read from the parameters.
        lfncText(QStringLiteral("DefaultT2I2t"), QStringLiteral("OFF"));
        TKVLDataObjectDictionary* lobjSTD = d.AddDictionary(QStringLiteral("STD"));
        lobjSTD->AddString(QStringLiteral("I2"), lstrPickupBand);
        lobjSTD->AddString(QStringLiteral("I2t"), Number(b.mdblI2t));
        lobjSTD->AddString(QStringLiteral("T2"), lstrOffsets);
        if (b.mblnGF) {
            lfncText(QStringLiteral("IG"), JoinNumbers(b.marrIG));
            lfncText(QStringLiteral("DefaultIG"), Number(b.mdblDefaultIG));
            lfncText(QStringLiteral("TG"), JoinNumbers(b.marrTG));
            lfncText(QStringLiteral("DefaultTG"), Number(b.mdblDefaultTG));
            TKVLDataObjectDictionary* lobjGF = d.AddDictionary(QStringLiteral("GF"));
            lobjGF->AddString(QStringLiteral("IG"), lstrPickupBand);
            lobjGF->AddString(QStringLiteral("TG"), lstrOffsets);
        }
        AddFramePlot(d, b);
        return lobjData;
    }

    lfncText(QStringLiteral("IR"), JoinNumbers(b.marrIR));
    lfncText(QStringLiteral("DefaultIR"), Number(b.mdblDefaultIR));
    AddDialData(d, b);
    if (b.mblnGF) {
        lfncText(QStringLiteral("Ig"), Number(b.mdblIg));
        lfncText(QStringLiteral("tg"), Number(b.mdbltg));
    }
    if (b.mintRevision == 2) {
        if (b.mblnGF) {
            TKVLDataObjectDictionary* lobjGF = d.AddDictionary(QStringLiteral("GF"));
            lobjGF->AddString(QStringLiteral("Ig"), lstrPickupBand);
            lobjGF->AddString(QStringLiteral("tg"), lstrOffsets);
        }
    } else {
        // Example: 10 % tolerance gives "-10%,+10%". IRAccuracy becomes "105%,112.5%,120%".
        const QString lstrPercent = Percent(-b.mdblPickupTolerance) + u',' + u'+' + Percent(b.mdblPickupTolerance);
        QStringList larrIR;
        for (double f : carrPickup)
            larrIR << Percent(f);
        lfncText(QStringLiteral("IRAccuracy"), larrIR.join(u','));
        lfncText(QStringLiteral("tRAccuracy"),
                 Percent(-b.mdblTimeTolerance) + u',' + u'+' + Percent(b.mdblTimeTolerance));
        lfncText(QStringLiteral("IsdAccuracy"), lstrPercent);
        lfncText(QStringLiteral("tsdAccuracy"), Number(carrDelayOffsets[0]) + u',' + u'+' + Number(carrDelayOffsets[1]));
        lfncText(QStringLiteral("IiAccuracy"), lstrPercent);
        if (b.mblnGF) {
            lfncText(QStringLiteral("IgAccuracy"), lstrPercent);
            lfncText(QStringLiteral("tgAccuracy"),
                     Number(carrDelayOffsets[0]) + u',' + u'+' + Number(carrDelayOffsets[1]));
        }
    }
    AddDialPlot(d, b);
    return lobjData;
}
