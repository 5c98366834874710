/*
 * Turns a control-unit series' parameters into its catalogue data. ReadUnit checks the parameters
 * and turns them into a TUnit, filling any absent setting list or default with a built-in one.
 * GenerateControlUnitData then writes the setting lists, the accuracy bands and one Plot entry per
 * rated current from that TUnit. Which keys get written depends on three facts taken from the unit
 * code and range: unit "2" or another unit, the 630-6300AF range or not, and whether the code
 * starts with 6 (ground fault) or ends with P (a choice of long-time law). All checks run in
 * ReadUnit, before any output is built, and the curve shapes come from the shared
 * electronic-release helpers.
 */
#include "catalogue/compiler/control_unit_generator.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "catalogue/compiler/electronic_release.h"
#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"

#include <array>
#include <cmath>

namespace {

using namespace CatalogueGenerator;

// IEC 60947-2 electronic releases as the project's notes give them: long-time pick-up within
// 1.05-1.20 x Ir, short-time and ground-fault pick-ups within +/-10 %, instantaneous releases within
// +/-20 %; the setting ranges such units offer.
// Setting lists: Ir 0.4-1 x In, Isd 1.5-10 x Ir, tsd 0.1-0.4 s, Ii 2-15 x In, Ig 0.2-1 x In.
constexpr TSettingRange carrRanges[] = {
    {"Ir", 0.4, 1.0}, {"Isd", 1.5, 10.0}, {"tsd", 0.1, 0.4}, {"Ii", 2.0, 15.0}, {"Ig", 0.2, 1.0}};

// Keys of the lower, nominal and upper curve of each tolerance band, in that order; index k
// matches the k-th entry of the band and time arrays in AddPlotEntry.
const QStringList cobjKeys = {QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")};
// Names for the Ig positions of large units, one letter per value; ReadUnit refuses more Ig values
// than there are letters, so indexing this list in GenerateControlUnitData stays in range.
const QStringList cobjDials = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                               QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("J")};

// The checked parameters of one series. Setting lists hold multiples (Ir of In, Isd of Ir, Ii and
// Ig of In) or seconds (tr, tsd); each default is what ChosenDefault returned for its list.
struct TUnit
{
    QString mstrUnit; // "2", "5", "6", "5P", "6P"
    bool mblnLarge = false;
    std::vector<double> marrIn;
    double mdblDefaultIn = 0;
    std::vector<double> marrTr, marrIr, marrIsd, marrTsd, marrIi, marrIg, marrIoFactors;
    double mdblDefaultTr = 0, mdblDefaultIr = 0, mdblDefaultIsd = 0, mdblDefaultTsd = 0, mdblDefaultIi = 0,
           mdblDefaultIg = 0;
    // Stays true unless a present InstantaneousOff is anything other than boolean true; it adds
    // the OFF choice to the instantaneous lists of all but the small unit 2.
    bool mblnInstantaneousOff = true;
    double mdblTimeTolerance = 0.2;   // long-time delay band, relative
    double mdblPickupTolerance = 0.1; // short-time, ground-fault and instantaneous pick-ups
    // Offsets in seconds added to a tsd or tg setting to give its operating band, e.g. tsd 0.2
    // gives 0.16 to 0.26; no parameter sets them.
    std::array<double, 2> marrTsdBand{-0.04, 0.06};
    // Operating times of the Min, Center and Max instantaneous curves.
    std::array<double, 3> marrInstantaneousTime{0.02, 0.03, 0.05};
    // Written as the STD I2t value of units other than 2; it is 10 unless the I2t parameter gives
    // another value.
    double mdblI2t = 10;

    // Unit "2" is the simplest release: small ones have fixed long-time and short-time delays, and
    // large ones have no separate instantaneous element and use Isd for it.
    bool Unit2() const { return mstrUnit == u"2"; }
    // Codes "6" and "6P" add the ground-fault element.
    bool HasGF() const { return mstrUnit.startsWith(u'6'); }
    // Codes "5P" and "6P" offer a choice among the characteristic laws; ReadUnit allows them only
    // in the large range.
    bool IDMTL() const { return mstrUnit.endsWith(u'P'); }
};

// Uses the built-in list only when the key is absent altogether; a present key is read by
// AscendingNumbers with no fallback.
std::vector<double> ListOr(const TKVLDataObjectDictionary& aobjParameters, const QString& astrKey,
                           std::vector<double> aarrDefault)
{
    return aobjParameters.GetValue(astrKey) ? AscendingNumbers(aobjParameters, QString(), astrKey)
                                            : aarrDefault;
}

// Keys with no entry in carrRanges, such as tr, pass unchecked.
void CheckRange(const std::vector<double>& aarrValues, const QString& astrKey)
{
    CheckSettingRange(carrRanges, aarrValues, astrKey);
}

// Reads and checks the whole parameter dictionary; each rejection goes through Fail with the
// offending key, so the compiler can point at the line of that value.
TUnit ReadUnit(const TKVLDataObjectDictionary& p)
{
    CheckKeys(p, QString(),
              {QStringLiteral("Standard"),
               QStringLiteral("Unit"),
               QStringLiteral("Range"),
               QStringLiteral("In"),
               QStringLiteral("DefaultIn"),
               QStringLiteral("tr"),
               QStringLiteral("Defaulttr"),
               QStringLiteral("Ir"),
               QStringLiteral("DefaultIr"),
               QStringLiteral("Isd"),
               QStringLiteral("DefaultIsd"),
               QStringLiteral("tsd"),
               QStringLiteral("Defaulttsd"),
               QStringLiteral("Ii"),
               QStringLiteral("DefaultIi"),
               QStringLiteral("InstantaneousOff"),
               QStringLiteral("Ig"),
               QStringLiteral("DefaultIg"),
               QStringLiteral("LongTimeTolerance"),
               QStringLiteral("PickupTolerance"),
               QStringLiteral("I2t")});
    // Standard is required and must match exactly.
    if (RequiredText(p, QString(), QStringLiteral("Standard")) != u"IEC 60947-2")
        Fail(QStringLiteral("Standard"), QStringLiteral("control units follow \"IEC 60947-2\""));
    TUnit u;
    u.mstrUnit = RequiredText(p, QString(), QStringLiteral("Unit"));
    if (!QStringList{u"2"_qs, u"5"_qs, u"6"_qs, u"5P"_qs, u"6P"_qs}.contains(u.mstrUnit))
        Fail(QStringLiteral("Unit"), QStringLiteral("one of \"2\", \"5\", \"6\", \"5P\", \"6P\""));
    const QString lstrRange = RequiredText(p, QString(), QStringLiteral("Range"));
    if (lstrRange != u"100-630AF" && lstrRange != u"630-6300AF")
        Fail(QStringLiteral("Range"), QStringLiteral("\"100-630AF\" or \"630-6300AF\""));
    // Any range other than these two was refused above, so false here means 100-630AF.
    u.mblnLarge = lstrRange == u"630-6300AF";
    if (u.IDMTL() && !u.mblnLarge)
        Fail(QStringLiteral("Unit"),
             QStringLiteral("an operate-characteristic choice needs the 630-6300AF range"));
    // In has no built-in list; each of its values later gets its own Io, Ii, Ig and Plot entries,
    // as the unit requires.
    u.marrIn = AscendingNumbers(p, QString(), QStringLiteral("In"));
    u.mdblDefaultIn = ChosenDefault(OptionalNumber(p, QString(), QStringLiteral("DefaultIn")), u.marrIn,
                                    QStringLiteral("DefaultIn"));
    // Reads one setting list, taking the source's values or else aarrDefault, and checks it
    // against carrRanges. Its default comes from "Default"+key when given, or else from
    // adblDefault, and then passes ChosenDefault against the list actually used. So a source that
    // replaces a list without naming its default still has the built-in default checked against
    // its own list. E.g. with no tr and no Defaulttr, the list is 2,4,...,24 and the default is 8.
    auto lfncList = [&](const QString& astrKey, std::vector<double> aarrDefault, double adblDefault,
                        double& adblOut) {
        std::vector<double> larrValues = ListOr(p, astrKey, std::move(aarrDefault));
        CheckRange(larrValues, astrKey);
        const std::optional<double> lobjDefault = OptionalNumber(p, QString(), u"Default"_qs + astrKey);
        adblOut = ChosenDefault(lobjDefault ? lobjDefault : std::optional<double>(adblDefault), larrValues,
                                u"Default"_qs + astrKey);
        return larrValues;
    };
    u.marrTr = lfncList(u"tr"_qs, {2, 4, 8, 12, 16, 20, 24}, 8, u.mdblDefaultTr);
    // The built-in Ir list depends on the range: 0.4 to 1 for large units, 0.8 to 1 for small
    // ones.
    u.marrIr = lfncList(u"Ir"_qs,
                        u.mblnLarge ? std::vector<double>{0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1}
                                    : std::vector<double>{0.8, 0.85, 0.9, 0.95, 1},
                        1, u.mdblDefaultIr);
    u.marrIsd = lfncList(u"Isd"_qs, {1.5, 2, 2.5, 3, 4, 5, 6, 8, 10}, 5, u.mdblDefaultIsd);
    u.marrTsd = lfncList(u"tsd"_qs, {0.1, 0.2, 0.3, 0.4}, 0.2, u.mdblDefaultTsd);
    u.marrIi = lfncList(u"Ii"_qs, {2, 3, 4, 6, 8, 10, 12, 15}, 12, u.mdblDefaultIi);
    u.marrIg = lfncList(u"Ig"_qs, {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}, 0.4, u.mdblDefaultIg);
    // Large units name each Ig value by a dial letter, so the list may not be longer than
    // cobjDials.
    if (u.marrIg.size() > size_t(cobjDials.size()))
        Fail(QStringLiteral("Ig"), QStringLiteral("at most %1 dial positions").arg(cobjDials.size()));
    // Fixed fractions of In; GenerateControlUnitData writes them, rounded to amperes, for small
    // units only.
    u.marrIoFactors = {0.4, 0.5, 0.63, 0.8, 1};
    // A present key that is not boolean counts as false and drops the OFF choice.
    if (const TKVLDataObjectItem* lobjOff = p.GetValue(QStringLiteral("InstantaneousOff")))
        u.mblnInstantaneousOff = lobjOff->IsBoolean() && lobjOff->AsBoolean();
    // Given in percent and stored as a fraction: an absent value means 20 %, or 0.2.
    u.mdblTimeTolerance =
        OptionalNumber(p, QString(), QStringLiteral("LongTimeTolerance")).value_or(20) / 100;
    // Keeps 1 - tolerance, the time factor of the Min long-time curve, above 0.5.
    if (u.mdblTimeTolerance >= 0.5)
        Fail(QStringLiteral("LongTimeTolerance"), QStringLiteral("must stay below 50 %"));
    // Also given in percent; the same fraction widens the short-time, ground-fault and
    // instantaneous pick-up bands.
    u.mdblPickupTolerance =
        OptionalNumber(p, QString(), QStringLiteral("PickupTolerance")).value_or(10) / 100;
    if (u.mdblPickupTolerance * 100 > cdblMaxDefiniteTolerance)
        Fail(QStringLiteral("PickupTolerance"),
             QStringLiteral("short-time and ground-fault pick-ups hold +/-%1 %")
                 .arg(Number(cdblMaxDefiniteTolerance)));
    // Instantaneous curves use this same pick-up tolerance, so the limit checked above must not
    // exceed the instantaneous one.
    static_assert(cdblMaxDefiniteTolerance <= cdblMaxInstantaneousTolerance);
    u.mdblI2t = OptionalNumber(p, QString(), QStringLiteral("I2t")).value_or(10);
    return u;
}

// The operating-time band of a delay setting, in seconds.
QString DelayBand(double adblDelay, const TUnit& u)
{
    // Rounds to a millionth to drop binary noise such as 0.1 + 0.06 = 0.16000000000000003 before
    // formatting.
    auto lfncRound = [](double adblValue) {
        return std::round(adblValue * 1e6) / 1e6;
    };
    return Pair(lfncRound(adblDelay + u.marrTsdBand[0]), lfncRound(adblDelay + u.marrTsdBand[1]));
}

// Rounds to two decimals, for the amperes of the plot's Isd and Ii.
QString Rounded(double adblValue)
{
    return Number(std::round(adblValue * 100.0) / 100.0);
}

// Adds the Plot entry of one rated current: the settings it was drawn at and, under Curves, the
// Min, Center and Max curves of each element the unit shows. E.g. In 400 with the defaults Isd 5
// and Ii 12 gives Isd 2000 A and Ii 4800 A.
void AddPlotEntry(TKVLDataObjectArray& aobjPlot, const TUnit& u, double adblIn)
{
    TKVLDataObjectDictionary* lobjEntry = aobjPlot.AddDictionary();
    // Drawn for Ir = In; the classes move the curves to the settings.
    const double ldblIr = adblIn;
    lobjEntry->AddString(QStringLiteral("Ir"), Number(ldblIr));
    // Also for the simple small unit, whose delay is fixed: it tells which tr the curves show.
    lobjEntry->AddString(QStringLiteral("tr"), Number(u.mdblDefaultTr));
    const double ldblIsd = ldblIr * u.mdblDefaultIsd;
    const double ldblIi = adblIn * u.mdblDefaultIi;
    // Only unit 2 states its Isd; for the large one that value is also the instantaneous pick-up.
    if (u.Unit2())
        lobjEntry->AddString(QStringLiteral("Isd"), Rounded(ldblIsd));
    // Large unit 2 has no Ii; its instantaneous curve uses Isd instead.
    if (!(u.Unit2() && u.mblnLarge))
        lobjEntry->AddString(QStringLiteral("Ii"), Rounded(ldblIi));
    TKVLDataObjectDictionary* lobjCurves = lobjEntry->AddDictionary(QStringLiteral("Curves"));
    // Pick-up factors of the Min, Center and Max definite-time curves, e.g. 0.9, 1 and 1.1 at 10
    // %.
    const std::array<double, 3> larrBand = {1 - u.mdblPickupTolerance, 1, 1 + u.mdblPickupTolerance};
    TKVLDataObjectDictionary* lobjLTD = lobjCurves->AddDictionary(QStringLiteral("LTD"));
    const double ldblTr = u.mdblDefaultTr;
    // Units without a choice of law draw only the I2t law, straight into LTD; P units get one
    // sub-dictionary per law code.
    for (const TCharacteristicLaw& lobjLaw : carrCharacteristicLaws) {
        if (!u.IDMTL() && QLatin1String(lobjLaw.mstrCode) != u"I2t")
            continue;
        TKVLDataObjectDictionary* lobjTarget =
            u.IDMTL() ? lobjLTD->AddDictionary(QLatin1String(lobjLaw.mstrCode)) : lobjLTD;
        AddLongTimeCurves(*lobjTarget, lobjLaw, ldblIr, ldblTr, u.mdblTimeTolerance);
    }
    // E.g. a first tsd of 0.1 gives delays of 0.06, 0.1 and 0.16 s for Min, Center and Max.
    if (u.Unit2() && !u.mblnLarge) {
        // The simple unit's short time is a fixed delay with the band of its first tsd.
        TKVLDataObjectDictionary* lobjSTD = lobjCurves->AddDictionary(QStringLiteral("STD"));
        const double ldblTsd = u.marrTsd.front();
        const std::array<double, 3> larrDelay = {ldblTsd + u.marrTsdBand[0], ldblTsd,
                                                 ldblTsd + u.marrTsdBand[1]};
        for (int k = 0; k < 3; ++k)
            lobjSTD->AddString(cobjKeys[k], DropCurve(ldblIsd * larrBand[k], larrDelay[k]));
    }
    TKVLDataObjectDictionary* lobjINST = lobjCurves->AddDictionary(QStringLiteral("INST"));
    const double ldblInst = u.Unit2() && u.mblnLarge ? ldblIsd : ldblIi;
    // Each instantaneous curve drops at its banded pick-up to its own operating time from
    // marrInstantaneousTime.
    for (int k = 0; k < 3; ++k)
        lobjINST->AddString(cobjKeys[k], DropCurve(ldblInst * larrBand[k], u.marrInstantaneousTime[k]));
}

} // namespace

// Builds Data from the checked unit; the set of keys varies with it. For example, the small unit 2
// gets Io and a flat Ir list but no tr or tsd, while a large 6P unit gets IrPlug, IDMTL, tr, tsd,
// STD, Ii, Ig and GF.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateControlUnitData(const TKVLDataObjectDictionary& aobjParameters)
{
    const TUnit u = ReadUnit(aobjParameters);
    auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
    auto lfncText = [&](const QString& astrKey, const QString& astrValue) {
        lobjData->AddString(astrKey, astrValue);
    };
    lfncText(QStringLiteral("Standard"), QStringLiteral("IEC 60947-2"));
    // The band the curves were made to, so that the shipped catalogue can be checked without its sources.
    lfncText(QStringLiteral("LongTimePickupBand"), Pair(cdblLongTimeLow, cdblLongTimeHigh));
    lfncText(QStringLiteral("LongTimeDelayBand"), Pair(-u.mdblTimeTolerance, u.mdblTimeTolerance));
    lfncText(QStringLiteral("PickupBand"), Pair(-u.mdblPickupTolerance, u.mdblPickupTolerance));
    lfncText(QStringLiteral("In"), JoinNumbers(u.marrIn));
    lfncText(QStringLiteral("DefaultIn"), Number(u.mdblDefaultIn));
    const bool lblnSmall2 = u.Unit2() && !u.mblnLarge;
    // Suffix that offers the OFF choice after an instantaneous list, when InstantaneousOff allows
    // it.
    const QString lstrOff = u.mblnInstantaneousOff ? QStringLiteral(",OFF") : QString();

    // Small units list Io, the rounded amperes of each In, keyed by In: In 100 gives
    // 40,50,63,80,100.
    if (!u.mblnLarge) {
        TKVLDataObjectDictionary* lobjIo = lobjData->AddDictionary(QStringLiteral("Io"));
        for (double ldblIn : u.marrIn) {
            std::vector<double> larrIo;
            for (double f : u.marrIoFactors)
                larrIo.push_back(std::round(ldblIn * f));
            lobjIo->AddString(Number(ldblIn), JoinNumbers(larrIo));
        }
        // Only the small unit 2 writes a flat Ir list; other small units write no Ir list at all.
        if (lblnSmall2) {
            lfncText(QStringLiteral("Ir"), JoinNumbers(u.marrIr));
            lfncText(QStringLiteral("DefaultIr"), Number(u.mdblDefaultIr));
        }
    } else {
        // Large units write Ir under the Standard plug, and the plug choice itself is Standard or
        // Off.
        lfncText(QStringLiteral("IrPlug"), QStringLiteral("Standard,Off"));
        lfncText(QStringLiteral("DefaultIrPlug"), QStringLiteral("Standard"));
        lobjData->AddDictionary(QStringLiteral("Ir"))
            ->AddString(QStringLiteral("Standard"), JoinNumbers(u.marrIr));
        lfncText(QStringLiteral("DefaultIr"), Number(u.mdblDefaultIr));
        // Lists every law code; I2t is the default and is also the one law drawn for units without
        // the choice.
        if (u.IDMTL()) {
            QStringList larrCodes;
            for (const TCharacteristicLaw& lobjLaw : carrCharacteristicLaws)
                larrCodes << QLatin1String(lobjLaw.mstrCode);
            lfncText(QStringLiteral("IDMTL"), larrCodes.join(u','));
            lfncText(QStringLiteral("DefaultIDMTL"), QStringLiteral("I2t"));
        }
    }
    // The small unit 2 has a fixed delay and so no tr list; its plot still records the default tr.
    if (!lblnSmall2) {
        lfncText(QStringLiteral("tr"), JoinNumbers(u.marrTr));
        lfncText(QStringLiteral("Defaulttr"), Number(u.mdblDefaultTr));
    }
    lfncText(QStringLiteral("Isd"), JoinNumbers(u.marrIsd));
    lfncText(QStringLiteral("DefaultIsd"), Number(u.mdblDefaultIsd));
    // Unit 2 has no adjustable tsd. The other units get the tsd list, the accuracy band of the Isd
    // pick-up, the I2t value and, for each tsd, its operating band from DelayBand.
    if (!u.Unit2()) {
        lfncText(QStringLiteral("tsd"), JoinNumbers(u.marrTsd));
        lfncText(QStringLiteral("Defaulttsd"), Number(u.mdblDefaultTsd));
        lfncText(QStringLiteral("DefaulttsdI2t"), QStringLiteral("OFF"));
        TKVLDataObjectDictionary* lobjSTD = lobjData->AddDictionary(QStringLiteral("STD"));
        lobjSTD->AddString(QStringLiteral("Isd"), Pair(-u.mdblPickupTolerance, u.mdblPickupTolerance));
        lobjSTD->AddString(QStringLiteral("I2t"), Number(u.mdblI2t));
        TKVLDataObjectDictionary* lobjBands = lobjSTD->AddDictionary(QStringLiteral("tsd"));
        for (double ldblTsd : u.marrTsd)
            lobjBands->AddString(Number(ldblTsd), DelayBand(ldblTsd, u));
    }
    // Instantaneous: multiples of In, in amperes per In for the simple small unit.
    if (!(u.Unit2() && u.mblnLarge)) {
        // Large units give Ii as multiples of In in one list; small units key a list by each In.
        if (u.mblnLarge) {
            lfncText(QStringLiteral("Ii"), JoinNumbers(u.marrIi) + lstrOff);
            lfncText(QStringLiteral("DefaultIi"), Number(u.mdblDefaultIi));
        } else {
            TKVLDataObjectDictionary* lobjIi = lobjData->AddDictionary(QStringLiteral("Ii"));
            for (double ldblIn : u.marrIn) {
                std::vector<double> larrIi = u.marrIi;
                // The small unit 2 states amperes: Ii 12 at In 100 becomes 1200, and its default
                // is DefaultIi times DefaultIn, rounded. It never gets the OFF choice.
                if (lblnSmall2)
                    for (double& ldblValue : larrIi)
                        ldblValue = std::round(ldblValue * ldblIn);
                lobjIi->AddString(Number(ldblIn), JoinNumbers(larrIi) + (lblnSmall2 ? QString() : lstrOff));
            }
            lfncText(QStringLiteral("DefaultIi"),
                     Number(lblnSmall2 ? std::round(u.mdblDefaultIi * u.mdblDefaultIn) : u.mdblDefaultIi));
        }
    }
    // Ground fault, for codes 6 and 6P; its accuracy and tg bands reuse the pick-up tolerance, the
    // tsd list and the tsd default.
    if (u.HasGF()) {
        TKVLDataObjectDictionary* lobjIg = lobjData->AddDictionary(QStringLiteral("Ig"));
        TKVLDataObjectDictionary* lobjGF = lobjData->AddDictionary(QStringLiteral("GF"));
        lobjGF->AddString(QStringLiteral("Ig"), Pair(-u.mdblPickupTolerance, u.mdblPickupTolerance));
        if (u.mblnLarge) {
            // Dials A, B, ... give the amperes of each In; "OFF" locks the element.
            int lintDefault = 0;
            for (double ldblIn : u.marrIn) {
                TKVLDataObjectDictionary* lobjDials = lobjIg->AddDictionary(Number(ldblIn));
                for (size_t i = 0; i < u.marrIg.size(); ++i) {
                    // Amperes of the dial: Ig 0.4 at In 1000 gives 400.
                    lobjDials->AddString(cobjDials[int(i)], Number(std::round(u.marrIg[i] * ldblIn)));
                    if (u.marrIg[i] == u.mdblDefaultIg)
                        lintDefault = int(i);
                }
                lobjDials->AddString(QStringLiteral("OFF"), QStringLiteral("OFF"));
            }
            lfncText(QStringLiteral("DefaultIg"), cobjDials[lintDefault]);
            // One I2t figure for the whole unit: the last In of the list.
            lobjGF->AddString(QStringLiteral("I2t"), Number(u.marrIn.back()));
        } else {
            TKVLDataObjectDictionary* lobjI2t = lobjGF->AddDictionary(QStringLiteral("I2t"));
            for (double ldblIn : u.marrIn) {
                // Small units give Ig as multiples of In for each In, always with OFF, and I2t as
                // twice each In.
                lobjIg->AddString(Number(ldblIn), JoinNumbers(u.marrIg) + QStringLiteral(",OFF"));
                lobjI2t->AddString(Number(ldblIn), Number(2 * ldblIn));
            }
            lfncText(QStringLiteral("DefaultIg"), Number(u.mdblDefaultIg));
        }
        lfncText(QStringLiteral("Defaulttg"), Number(u.mdblDefaultTsd));
        lfncText(QStringLiteral("DefaulttgI2t"), QStringLiteral("OFF"));
        TKVLDataObjectDictionary* lobjBands = lobjGF->AddDictionary(QStringLiteral("tg"));
        for (double ldblTsd : u.marrTsd)
            lobjBands->AddString(Number(ldblTsd), DelayBand(ldblTsd, u));
    }
    // One Plot entry per In, in list order.
    TKVLDataObjectArray* lobjPlot = lobjData->AddArray(QStringLiteral("Plot"));
    for (double ldblIn : u.marrIn)
        AddPlotEntry(*lobjPlot, u, ldblIn);
    return lobjData;
}
