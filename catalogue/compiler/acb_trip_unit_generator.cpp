/*
 * Builds the catalogue data of air-circuit-breaker trip units, dispatching on Unit in
 * GenerateAcbTripUnitData. KLX-1L and KLX-2R go to GenerateKLX, and KLX-2R also offers long-time
 * curve types; PQ-N goes to GeneratePQN; any other unit is refused. GenerateKLX writes each
 * setting list with its default and optional lock, the tolerance bands, and the STD and GF delay
 * bands. It then adds one Plot entry per ICT with long-time and instantaneous curves. GeneratePQN
 * checks two thermal band edges against the IEC 60947-2 trip conditions and draws the thermal and
 * magnetic curves for Min, Center and Max per rating. The three-element band arrays are paired
 * with cobjKeys by index.
 */
#include "catalogue/compiler/acb_trip_unit_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/electronic_release.h"
#include "catalogue/compiler/generator_support.h"
#include "catalogue/compiler/thermal_magnetic_generator.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"

#include <array>
#include <cmath>

namespace {

using namespace CatalogueGenerator;

// IEC 60947-2: the thermal release does not trip at 1.05 x Ir and trips at 1.30 x Ir within the
// conventional time (1 h up to 63 A, 2 h above; taken as 1 h throughout); the magnetic release
// operates within +/-20 % of its setting.
constexpr double cdblNonTripping = 1.05;
constexpr double cdblTripping = 1.30;
// The conventional time of 1 h, in seconds.
constexpr double cdblConventionalTime = 3600.0;
constexpr double cdblMagneticTolerance = 0.20;
// The thermal curves are sampled every 0.075 decade of time down to this time.
constexpr double cdblThermalBottom = 0.01;
// 0.075 decade per sample gives about 13.3 samples per decade; ThermalCurve rounds the total up.
constexpr double cdblThermalStep = 0.075;

// Setting lists such units offer: In 0.4-1 x ICT, IR 0.4-1 x In, tR 2-30 s, Isd 1.5-10 x In,
// tsd 0.1-0.5 s, Ii 2-15 x In, Ig 0.2-1 x ICT, tg 0.1-1 s.
const QStringList cobjKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};

// One entry per setting key with its lowest and highest value; every list read by SettingList is
// checked against this table.
constexpr TSettingRange carrRanges[] = {{"In", 0.4, 1.0},   {"IR", 0.4, 1.0},  {"tR", 2.0, 30.0},
                                        {"Isd", 1.5, 10.0}, {"tsd", 0.1, 0.5}, {"Ii", 2.0, 15.0},
                                        {"Ig", 0.2, 1.0},   {"tg", 0.1, 1.0}};

// A setting list: the source's, else the default; checked against the range such units offer.
std::vector<double> SettingList(const TKVLDataObjectDictionary& p, const QString& astrKey,
                                std::vector<double> aarrDefault)
{
    // A present list replaces the default whole; the default list is moved, not copied.
    std::vector<double> larrValues =
        p.GetValue(astrKey) ? AscendingNumbers(p, QString(), astrKey) : std::move(aarrDefault);
    CheckSettingRange(carrRanges, larrValues, astrKey);
    return larrValues;
}

// Absent gives the default; a present non-boolean is refused.
bool Flag(const TKVLDataObjectDictionary& p, const QString& astrKey, bool ablnDefault)
{
    const TKVLDataObjectItem* lobjItem = p.GetValue(astrKey);
    if (lobjItem == nullptr)
        return ablnDefault;
    if (!lobjItem->IsBoolean())
        Fail(astrKey, QStringLiteral("must be true or false"));
    return lobjItem->AsBoolean();
}

// Read in percent and returned as a fraction: 20 becomes 0.2. The negated test refuses zero,
// negatives and NaN, and anything above the limit is refused.
double Percent(const TKVLDataObjectDictionary& p, const QString& astrKey, double adblDefault,
               double adblLimit)
{
    const double ldblValue = OptionalNumber(p, QString(), astrKey).value_or(adblDefault);
    if (!(ldblValue > 0.0) || ldblValue > adblLimit)
        Fail(astrKey, QStringLiteral("must lie above 0 and at most %1 %").arg(Number(adblLimit)));
    return ldblValue / 100.0;
}

// ---------------------------------------------------------------------------------------------------
// KLX electronic units

QString DelayBands(TKVLDataObjectDictionary& aobjParent, const QString& astrKey,
                   const std::vector<double>& aarrDelays)
{
    // The operating-time band of a delay setting: -0.04 s / +0.06 s around it.
    TKVLDataObjectDictionary* lobjBands = aobjParent.AddDictionary(astrKey);
    // Each delay is keyed by its own text: 0.2 gives the band 0.16 to 0.26. Rounding to six
    // decimals strips binary noise from the subtraction and the addition.
    for (double ldblDelay : aarrDelays)
        lobjBands->AddString(Number(ldblDelay), Pair(std::round((ldblDelay - 0.04) * 1e6) / 1e6,
                                                     std::round((ldblDelay + 0.06) * 1e6) / 1e6));
    return JoinNumbers(aarrDelays);
}

// ablnCurveTypes is true only for KLX-2R, which offers several long-time characteristics and nests
// their curves by code.
std::unique_ptr<TKVLDataObjectDictionary> GenerateKLX(const TKVLDataObjectDictionary& p, bool ablnCurveTypes)
{
    CheckKeys(p, QString(),
              {u"Standard"_qs,
               u"Unit"_qs,
               u"ICT"_qs,
               u"DefaultICT"_qs,
               u"In"_qs,
               u"DefaultIn"_qs,
               u"IRCurveTypes"_qs,
               u"DefaultIRCurveType"_qs,
               u"IR"_qs,
               u"DefaultIR"_qs,
               u"tR"_qs,
               u"DefaulttR"_qs,
               u"Isd"_qs,
               u"DefaultIsd"_qs,
               u"tsd"_qs,
               u"Defaulttsd"_qs,
               u"Ii"_qs,
               u"DefaultIi"_qs,
               u"Ig"_qs,
               u"DefaultIg"_qs,
               u"tg"_qs,
               u"Defaulttg"_qs,
               u"LongTimeLock"_qs,
               u"ShortTimeLock"_qs,
               u"InstantaneousLock"_qs,
               u"GroundFaultLock"_qs,
               u"GroundFaultDefaultLocked"_qs,
               u"LongTimeTolerance"_qs,
               u"PickupTolerance"_qs,
               u"I2t"_qs,
               u"GroundFaultI2t"_qs});
    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    auto lfncText = [&](const QString& astrKey, const QString& astrValue) {
        lobjData->AddString(astrKey, astrValue);
    };
    const std::vector<double> larrICT = AscendingNumbers(p, QString(), u"ICT"_qs);
    // Capped at 49 %, so the long-time delay band stays below ±50 %.
    const double ldblTimeTolerance = Percent(p, u"LongTimeTolerance"_qs, 20, 49);
    const double ldblPickupTolerance = Percent(p, u"PickupTolerance"_qs, 10, cdblMaxDefiniteTolerance);
    lfncText(u"Standard"_qs, u"IEC 60947-2"_qs);
    // The bands the curves were made to, so that the shipped catalogue can be checked without its sources.
    lfncText(u"LongTimePickupBand"_qs, Pair(cdblLongTimeLow, cdblLongTimeHigh));
    lfncText(u"LongTimeDelayBand"_qs, Pair(-ldblTimeTolerance, ldblTimeTolerance));
    lfncText(u"PickupBand"_qs, Pair(-ldblPickupTolerance, ldblPickupTolerance));

    // One list with its default; "NON" offers the element's lock. A default of "NON" starts it locked.
    auto lfncList = [&](const QString& astrKey, std::vector<double> aarrDefault, double adblDefault,
                        const QString& astrLockKey = QString(), bool ablnLocked = false) {
        // The source's list, else the given default list, checked against carrRanges. The default
        // comes from "Default" plus the key, else adblDefault, and ChosenDefault is given it with
        // the list. A lock is read only when a lock key is passed, and it defaults to on. With the
        // lock, "IR" is written as "0.4,…,1,NON". The default becomes "NON" only when the lock is
        // on and ablnLocked is set. The numeric default is returned either way.
        const std::vector<double> larrValues = SettingList(p, astrKey, std::move(aarrDefault));
        const std::optional<double> lobjDefault = OptionalNumber(p, QString(), u"Default"_qs + astrKey);
        const double ldblDefault =
            ChosenDefault(lobjDefault ? lobjDefault : std::optional<double>(adblDefault), larrValues,
                          u"Default"_qs + astrKey);
        const bool lblnLock = !astrLockKey.isEmpty() && Flag(p, astrLockKey, true);
        lfncText(astrKey, JoinNumbers(larrValues) + (lblnLock ? u",NON"_qs : QString()));
        lfncText(u"Default"_qs + astrKey, lblnLock && ablnLocked ? u"NON"_qs : Number(ldblDefault));
        return std::pair{larrValues, ldblDefault};
    };
    const double ldblDefaultICT =
        ChosenDefault(OptionalNumber(p, QString(), u"DefaultICT"_qs), larrICT, u"DefaultICT"_qs);
    lfncText(u"ICT"_qs, JoinNumbers(larrICT));
    lfncText(u"DefaultICT"_qs, Number(ldblDefaultICT));
    // In is a multiple of ICT; its returned values are not needed.
    lfncList(u"In"_qs, {0.4, 0.5, 0.63, 0.8, 1}, 1);
    // With one I2t law, KLX-1L writes its long-time curves straight into LTD, with no code level.
    std::vector<const TCharacteristicLaw*> larrLaws{CharacteristicLaw(u"I2t"_qs)};
    if (ablnCurveTypes) {
        larrLaws.clear();
        QStringList larrCodes;
        const TKVLDataObjectItem* lobjCodes = p.GetValue(u"IRCurveTypes"_qs);
        // Without IRCurveTypes, every characteristic in carrCharacteristicLaws is offered, in
        // table order.
        if (lobjCodes == nullptr) {
            for (const TCharacteristicLaw& lobjLaw : carrCharacteristicLaws)
                larrCodes << QLatin1String(lobjLaw.mstrCode);
        } else {
            larrCodes = SplitListText(RequiredText(p, QString(), u"IRCurveTypes"_qs));
        }
        for (const QString& lstrCode : larrCodes) {
            // Each listed code must name a known law; unknown text is refused with the offending
            // code in the message.
            if (CharacteristicLaw(lstrCode) == nullptr)
                Fail(u"IRCurveTypes"_qs,
                     QStringLiteral("\"%1\" names no characteristic (I2t, SI, VI, EI)").arg(lstrCode));
            larrLaws.push_back(CharacteristicLaw(lstrCode));
        }
        // Without DefaultIRCurveType, the first listed code is the default.
        const QString lstrDefault = p.GetValue(u"DefaultIRCurveType"_qs)
                                        ? RequiredText(p, QString(), u"DefaultIRCurveType"_qs)
                                        : larrCodes.first();
        if (!larrCodes.contains(lstrDefault))
            Fail(u"DefaultIRCurveType"_qs, u"must be one of IRCurveTypes"_qs);
        lfncText(u"IRCurveTypes"_qs, larrCodes.join(u','));
        lfncText(u"DefaultIRCurveType"_qs, lstrDefault);
    }
    lfncList(u"IR"_qs, {0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1}, 1, u"LongTimeLock"_qs);
    // The default tR (12 s unless given) is the delay the Plot curves are drawn at.
    const double ldblTr = lfncList(u"tR"_qs, {2, 4, 8, 12, 16, 20, 24}, 12).second;
    lfncList(u"Isd"_qs, {1.5, 2, 2.5, 3, 4, 5, 6, 8, 10}, 4, u"ShortTimeLock"_qs);
    const std::vector<double> larrTsd = lfncList(u"tsd"_qs, {0.1, 0.2, 0.3, 0.4}, 0.2).first;
    lfncText(u"DefaulttsdI2t"_qs, u"OFF"_qs);
    // The default Ii (12 x In unless given) places the instantaneous curves.
    const double ldblIi = lfncList(u"Ii"_qs, {2, 3, 4, 6, 8, 10, 12, 15}, 12, u"InstantaneousLock"_qs).second;
    // The ground-fault default starts locked only when GroundFaultDefaultLocked is set and the
    // lock is offered (GroundFaultLock, on by default).
    lfncList(u"Ig"_qs, {0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1}, 0.4, u"GroundFaultLock"_qs,
             Flag(p, u"GroundFaultDefaultLocked"_qs, false));
    const std::vector<double> larrTg = lfncList(u"tg"_qs, {0.1, 0.2, 0.3, 0.4}, 0.2).first;
    lfncText(u"DefaulttgI2t"_qs, u"OFF"_qs);

    // The short-time section: the pick-up band, the I²t value (10 unless given) and a band per tsd
    // setting.
    TKVLDataObjectDictionary* lobjSTD = lobjData->AddDictionary(u"STD"_qs);
    lobjSTD->AddString(u"Isd"_qs, Pair(-ldblPickupTolerance, ldblPickupTolerance));
    lobjSTD->AddString(u"I2t"_qs, Number(OptionalNumber(p, QString(), u"I2t"_qs).value_or(10)));
    DelayBands(*lobjSTD, u"tsd"_qs, larrTsd);
    // The ground-fault section mirrors it, with an I²t value of 2 unless given.
    TKVLDataObjectDictionary* lobjGF = lobjData->AddDictionary(u"GF"_qs);
    lobjGF->AddString(u"Ig"_qs, Pair(-ldblPickupTolerance, ldblPickupTolerance));
    lobjGF->AddString(u"I2t"_qs, Number(OptionalNumber(p, QString(), u"GroundFaultI2t"_qs).value_or(2)));
    DelayBands(*lobjGF, u"tg"_qs, larrTg);

    // Curves drawn for In = ICT and IR = In, the default tR and Ii; the classes move them to the settings.
    const std::array<double, 3> larrBand = {1 - ldblPickupTolerance, 1, 1 + ldblPickupTolerance};
    // Each band edge has its own operating time: Min drops at 0.02 s, Center at 0.03 s, Max at
    // 0.05 s.
    const std::array<double, 3> larrInstantaneousTime = {0.02, 0.03, 0.05};
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(u"Plot"_qs);
    // For ICT 1000, Ii 12 and a 10 % pick-up tolerance, the INST curves drop at 10800 A, 12000 A
    // and 13200 A.
    for (double ldblICT : larrICT) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        lobjEntry->AddString(u"IR"_qs, Number(ldblICT));
        lobjEntry->AddString(u"tR"_qs, Number(ldblTr));
        lobjEntry->AddString(u"Ii"_qs, Number(ldblICT * ldblIi));
        TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(u"Curves"_qs);
        TKVLDataObjectDictionary* lobjLTD = lobjCurves->AddDictionary(u"LTD"_qs);
        for (const TCharacteristicLaw* lobjLaw : larrLaws) {
            TKVLDataObjectDictionary* lobjTarget =
                ablnCurveTypes ? lobjLTD->AddDictionary(QLatin1String(lobjLaw->mstrCode)) : lobjLTD;
            AddLongTimeCurves(*lobjTarget, *lobjLaw, ldblICT, ldblTr, ldblTimeTolerance);
        }
        TKVLDataObjectDictionary* lobjINST = lobjCurves->AddDictionary(u"INST"_qs);
        for (int k = 0; k < 3; ++k)
            lobjINST->AddString(cobjKeys[k],
                                DropCurve(ldblICT * ldblIi * larrBand[k], larrInstantaneousTime[k]));
    }
    return lobjData;
}

// ---------------------------------------------------------------------------------------------------
// PQN thermal-magnetic unit

TThermalRelease ThermalEdge(const TKVLDataObjectDictionary& p, const QString& astrKey)
{
    // The dotted path names the edge, such as Thermal.Min, in messages. Each edge dictionary may
    // hold only Pickup and TimeConstant, and both are required.
    const QString lstrPath = Join(u"Thermal"_qs, astrKey);
    const TKVLDataObjectDictionary& lobjEdge =
        RequiredDictionary(RequiredDictionary(p, QString(), u"Thermal"_qs), u"Thermal"_qs, astrKey);
    CheckKeys(lobjEdge, lstrPath, {u"Pickup"_qs, u"TimeConstant"_qs});
    return {RequiredNumber(lobjEdge, lstrPath, u"Pickup"_qs),
            RequiredNumber(lobjEdge, lstrPath, u"TimeConstant"_qs)};
}

// The thermal curve of one band edge for Ir: from the top of the plot down the thermal law.
QString ThermalCurve(const TThermalRelease& aobjEdge, double adblIr)
{
    TPointFArray larrCurve;
    // Samples run geometrically from cdblTopTime down to 0.01 s, both ends included, because i /
    // lintSteps runs from 0 to 1. Each time becomes the edge's multiple at that time, scaled by Ir
    // into amperes.
    const int lintSteps = int(std::ceil(std::log10(cdblTopTime / cdblThermalBottom) / cdblThermalStep));
    for (int i = 0; i <= lintSteps; ++i) {
        const double ldblTime =
            cdblTopTime * std::pow(cdblThermalBottom / cdblTopTime, double(i) / lintSteps);
        AppendPoint(larrCurve, ChartPoint(aobjEdge.MultipleAt(ldblTime) * adblIr, ldblTime));
    }
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

std::unique_ptr<TKVLDataObjectDictionary> GeneratePQN(const TKVLDataObjectDictionary& p)
{
    CheckKeys(p, QString(),
              {u"Standard"_qs, u"Unit"_qs, u"In"_qs, u"DefaultIn"_qs, u"Ir"_qs, u"DefaultIr"_qs, u"Im"_qs,
               u"DefaultIm"_qs, u"Thermal"_qs, u"MagneticTolerance"_qs, u"ClearingTime"_qs});
    const std::vector<double> larrIn = AscendingNumbers(p, QString(), u"In"_qs);
    const double ldblDefaultIn =
        ChosenDefault(OptionalNumber(p, QString(), u"DefaultIn"_qs), larrIn, u"DefaultIn"_qs);
    // Only the first and last values are compared to 0.4 and 1; the list is ascending, so this
    // covers all of them.
    const std::vector<double> larrIr = p.GetValue(u"Ir"_qs) ? AscendingNumbers(p, QString(), u"Ir"_qs)
                                                            : std::vector<double>{0.63, 0.8, 0.9, 1};
    if (larrIr.front() < 0.4 || larrIr.back() > 1.0)
        Fail(u"Ir"_qs, u"thermal settings lie from 0.4 to 1 x In"_qs);
    const double ldblDefaultIr =
        ChosenDefault(OptionalNumber(p, QString(), u"DefaultIr"_qs), larrIr, u"DefaultIr"_qs);
    // Im is a multiple of In: 5, 6, 8 and 10 unless given.
    const std::vector<double> larrIm =
        p.GetValue(u"Im"_qs) ? AscendingNumbers(p, QString(), u"Im"_qs) : std::vector<double>{5, 6, 8, 10};
    const double ldblDefaultIm =
        ChosenDefault(OptionalNumber(p, QString(), u"DefaultIm"_qs), larrIm, u"DefaultIm"_qs);
    const double ldblTolerance = Percent(p, u"MagneticTolerance"_qs, 20, cdblMaxInstantaneousTolerance);
    const double ldblClearing = OptionalNumber(p, QString(), u"ClearingTime"_qs).value_or(0.01);
    // The negated form also refuses NaN. The clearing time must be above 0 and below 0.1 s.
    if (!(ldblClearing > 0.0 && ldblClearing < 0.1))
        Fail(u"ClearingTime"_qs, u"must lie above 0 and below 0.1 s"_qs);
    const TThermalRelease lobjMin = ThermalEdge(p, u"Min"_qs);
    const TThermalRelease lobjMax = ThermalEdge(p, u"Max"_qs);
    // The centre edge is the geometric mean of the two edges: pick-ups of 1.05 and 1.30 give about
    // 1.168.
    const TThermalRelease lobjCenter{std::sqrt(lobjMin.mdblPickup * lobjMax.mdblPickup),
                                     std::sqrt(lobjMin.mdblTimeConstant * lobjMax.mdblTimeConstant)};
    // A Min pick-up below 1.05 would trip where the standard demands no trip.
    if (lobjMin.mdblPickup < cdblNonTripping)
        Fail(u"Thermal.Min"_qs,
             QStringLiteral("trips at %1 x Ir; the standard requires no trip").arg(Number(cdblNonTripping)));
    // Max may not lie below Min, and its trip time at 1.30 x Ir may not exceed 3600 s.
    if (lobjMax.mdblPickup < lobjMin.mdblPickup || lobjMax.TripTime(cdblTripping) > cdblConventionalTime)
        Fail(u"Thermal.Max"_qs,
             QStringLiteral("must trip at %1 x Ir within 1 h, and not below Min").arg(Number(cdblTripping)));
    // The magnetic band is held 1 % inside the standard's +/-20 %, so two-decimal rounding cannot cross it.
    const std::array<double, 3> larrBand = {1 - 0.99 * ldblTolerance, 1, 1 + 0.99 * ldblTolerance};
    // The pointers refer to the local edges, so the array lives only in this call; its index
    // matches cobjKeys and larrBand.
    const std::array<const TThermalRelease*, 3> larrThermal = {&lobjMin, &lobjCenter, &lobjMax};
    // With a 20 % tolerance the low edge is 0.802, so the smallest Im of 5 gives 4.01, which must
    // exceed the Max thermal pick-up.
    if (larrBand[0] * larrIm.front() <= lobjMax.mdblPickup)
        Fail(u"Im"_qs, u"the magnetic release must lie above the thermal pick-up"_qs);

    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    lobjData->AddString(u"Standard"_qs, u"IEC 60947-2"_qs);
    lobjData->AddString(u"ThermalBand"_qs, Pair(cdblNonTripping, cdblTripping));
    lobjData->AddString(u"MagneticBand"_qs, Pair(-ldblTolerance, ldblTolerance));
    lobjData->AddString(u"In"_qs, JoinNumbers(larrIn));
    lobjData->AddString(u"DefaultIn"_qs, Number(ldblDefaultIn));
    lobjData->AddString(u"Ir"_qs, JoinNumbers(larrIr));
    lobjData->AddString(u"DefaultIr"_qs, Number(ldblDefaultIr));
    // Per rating, the Ir settings in amperes rounded to two decimals: In 100 gives 63, 80, 90 and
    // 100.
    TKVLDataObjectDictionary* lobjLabels = lobjData->AddDictionary(u"IrLabels"_qs);
    // Per rating, Im in whole amperes: In 100 gives 500, 600, 800 and 1000.
    TKVLDataObjectDictionary* lobjIm = lobjData->AddDictionary(u"Im"_qs);
    for (double ldblIn : larrIn) {
        std::vector<double> larrAmps;
        for (double ldblIr : larrIr)
            larrAmps.push_back(std::round(ldblIn * ldblIr * 100) / 100);
        lobjLabels->AddString(Number(ldblIn), JoinNumbers(larrAmps));
        larrAmps.clear();
        for (double ldblIm : larrIm)
            larrAmps.push_back(std::round(ldblIn * ldblIm));
        lobjIm->AddString(Number(ldblIn), JoinNumbers(larrAmps));
    }
    // Drawn for Ir = In and the default Im, one entry per rating.
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(u"Plot"_qs);
    for (double ldblIn : larrIn) {
        TKVLDataObjectDictionary* lobjEntry = lobjPlot->AddDictionary();
        // In 100 with a default Im of 10 gives 1000 A; with a 20 % tolerance the INST Min curve
        // drops at 802 A.
        const double ldblIm = std::round(ldblIn * ldblDefaultIm);
        lobjEntry->AddString(u"In"_qs, Number(ldblIn));
        lobjEntry->AddString(u"Im"_qs, Number(ldblIm));
        TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(u"Curves"_qs);
        TKVLDataObjectDictionary* lobjLTD = lobjCurves->AddDictionary(u"LTD"_qs);
        TKVLDataObjectDictionary* lobjINST = lobjCurves->AddDictionary(u"INST"_qs);
        for (int k = 0; k < 3; ++k) {
            // The thermal curves are drawn at Ir = In.
            lobjLTD->AddString(cobjKeys[k], ThermalCurve(*larrThermal[k], ldblIn));
            lobjINST->AddString(cobjKeys[k], DropCurve(ldblIm * larrBand[k], ldblClearing));
        }
    }
    return lobjData;
}

} // namespace

std::unique_ptr<TKVLDataObjectDictionary>
GenerateAcbTripUnitData(const TKVLDataObjectDictionary& aobjParameters)
{
    // The standard is checked before the unit, so a wrong standard is reported first.
    if (RequiredText(aobjParameters, QString(), u"Standard"_qs) != u"IEC 60947-2")
        Fail(u"Standard"_qs, u"trip units follow \"IEC 60947-2\""_qs);
    const QString lstrUnit = RequiredText(aobjParameters, QString(), u"Unit"_qs);
    // Both KLX units share one generator; only KLX-2R adds curve types.
    if (lstrUnit == u"KLX-1L" || lstrUnit == u"KLX-2R")
        return GenerateKLX(aobjParameters, lstrUnit == u"KLX-2R");
    if (lstrUnit == u"PQ-N")
        return GeneratePQN(aobjParameters);
    // Any other unit text, including a case variant such as "klx-1l", is refused.
    Fail(u"Unit"_qs, u"one of \"KLX-1L\", \"KLX-2R\", \"PQ-N\""_qs);
}
