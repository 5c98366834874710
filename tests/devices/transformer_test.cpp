/*
 * Tests the transformer device: how voltages pass down the component list, how the inrush current
 * and its decay curve are computed and bounded, and how curves below a transformer move on the
 * chart. It also covers the transformer's title and report row, loading a component without inrush
 * settings, and the property dialog. TVoltageHost overrides the host's voltage hooks so that they
 * read the document's own Components and base voltage, and it counts UpdateVoltage calls.
 * TransformerTest appends components directly; its LoadAll loads each one and then runs
 * UpdateVoltage, and the curve checks rely on that order. TransformerDialogTest drives the modal
 * dialog through TFormPropertyModalDriverScope during Append or Modify.
 */
#include "curves/voltage_levels.h"
#include "devices/transformer/form_property_transformer.h"
#include "devices/transformer/transformer.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The host with the main window's voltage rules: voltages walk down the document's components.
class TVoltageHost : public TPropertyTestHost
{
public:
    // Seeds the user options with the lists the dialog offers: voltages 200, 400 and 6600, and
    // capacities 50 and 1000 kVA.
    TVoltageHost()
    {
        TKVLDataObjectArray* lobjVoltages = mobjUserOptions.Data()->AddArray(u"VoltageList"_qs);
        for (const int lintVoltage : {200, 400, 6600})
            lobjVoltages->AddNumber(lintVoltage);
        TKVLDataObjectArray* lobjCapacities = mobjUserOptions.Data()->AddArray(u"TransformerCapacityList"_qs);
        for (const double ldblCapacity : {50.0, 1000.0})
            lobjCapacities->AddNumber(ldblCapacity);
    }
    // Resolves the voltages seen at a position from the document's Components and the base voltage
    // stored in the document.
    TTSNVoltageInfo GetVoltageFromIndex(int aintIndex) const override
    {
        const TKVLDataObjectDictionary* lobjRoot = mobjDocument.Data();
        return VoltageFromIndex(lobjRoot->GetArray(u"Components"_qs), DocumentBaseVoltage(lobjRoot), aintIndex);
    }
    void UpdateVoltage() override
    {
        // The count lets the dialog tests check how many voltage updates Modify triggered.
        ++mintUpdateVoltage;
        ::UpdateVoltage(*this, Components(), DocumentBaseVoltage(mobjDocument.Data()));
    }
    // The base voltage is the document's "Voltage" field, which DocumentBaseVoltage reads.
    void SetBaseVoltage(int aintVoltage) { mobjDocument.Data()->WriteAsInteger(u"Voltage"_qs, aintVoltage); }

    int mintUpdateVoltage = 0;
};

// The catalogue's Inrush block supplies the multiplier 10 and the decay time 0.1 s that a new
// dialog starts with.
const QString cstrTransformerData =
    u"{\"Category\": \"T\", \"SubCategory\": \"\", \"Manufacturer\": \"Korvane Electric\", "
    "\"ModelNo\": \"Transformer\", \"ModelName\": \"English=`Transformer`\", "
    "\"Inrush\": {\"CurrentMultiplier\": \"10\", \"DecayTimeConstant\": \"0.1\"}}"_qs;

// A breaker with one rating whose curve has a vertical start, a slope and a flat tail.
const QString cstrBreakerData =
    u"{\"Category\": \"MCCB\", \"SubCategory\": \"\", \"Manufacturer\": \"Korvane Electric\", "
    "\"ModelNo\": \"KV-100\", \"RatedCurrentValues\": \"100\", \"DefaultRatedCurrent\": \"100\", "
    "\"Plot\": [{\"RatedCurrent\": \"100\", \"Curves\": {\"Min\": \"100.00,300.00 150.00,200.00 200.00,100.00\", "
    "\"Center\": \"105.00,300.00 155.00,200.00 205.00,100.00\", "
    "\"Max\": \"110.00,300.00 160.00,200.00 210.00,100.00\"}}]}"_qs;

// The model number depends only on the category: "T" gives "Transformer", any other category gives
// "KV-100".
TTSNComponentInfo Info(const QString& astrCategory, const QString& astrData)
{
    TTSNComponentInfo lobjInfo;
    lobjInfo.mstrCategory = astrCategory;
    lobjInfo.mstrManufacturer = u"Korvane Electric"_qs;
    lobjInfo.mstrModelNo = astrCategory == u"T" ? u"Transformer"_qs : u"KV-100"_qs;
    lobjInfo.mstrData = astrData;
    return lobjInfo;
}

class TransformerTest : public ::testing::Test
{
protected:
    // Appends a component as a dialog would leave it; the properties given replace the template's.
    TKVLDataObjectDictionary& Add(const QString& astrCategory, const QString& astrData,
                                  const QList<std::pair<QString, QString>>& aarrProperties = {})
    {
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(mobjHost, Info(astrCategory, astrData));
        EXPECT_TRUE(lobjClass);
        TKVLDataObject lobjHolder;
        lobjHolder.Parse(u"{\"Data\": "_qs + astrData + u", \"Properties\": "_qs + lobjClass->DefaultProperty() +
                         u"}"_qs);
        // The clone is released and kept as a raw dictionary pointer so that the properties below
        // can be written to the copy the host owns.
        TKVLDataObjectDictionary* lobjComponent = lobjHolder.Data()->Clone().release()->AsDictionary();
        mobjHost.Components().Add(std::unique_ptr<TKVLDataObjectItem>(lobjComponent));
        for (const auto& [lstrKey, lstrValue] : aarrProperties)
            lobjComponent->GetDictionary(u"Properties"_qs)->WriteAsString(lstrKey, lstrValue);
        return *lobjComponent;
    }
    // Builds a three-phase 1000 kVA transformer with a multiplier of 10 and a decay time of 0.1 s.
    // InrushCurrentOff is the negation of ablnInrush, so by default the inrush curve is off.
    TKVLDataObjectDictionary& AddTransformer(int aintSecondary, bool ablnInrush = false)
    {
        TKVLDataObjectDictionary& lobjComponent = Add(u"T"_qs, cstrTransformerData,
                                                      {{u"NumberOfPhases"_qs, u"3"_qs},
                                                       {u"TransformerCapacity"_qs, u"1000"_qs},
                                                       {u"InrushCurrentMultiplier"_qs, u"10"_qs},
                                                       {u"DecayTimeConstant"_qs, u"0.1"_qs}});
        TKVLDataObjectDictionary& lobjProperties = *lobjComponent.GetDictionary(u"Properties"_qs);
        lobjProperties.WriteAsInteger(u"SecondaryVoltage"_qs, aintSecondary);
        lobjProperties.WriteAsBoolean(u"InrushCurrentOff"_qs, !ablnInrush);
        return lobjComponent;
    }
    TKVLDataObjectDictionary& AddBreaker()
    {
        return Add(u"MCCB"_qs, cstrBreakerData, {{u"RatedCurrent"_qs, u"100"_qs}});
    }
    TKVLDataObjectDictionary& Component(int aintIndex)
    {
        return *mobjHost.Components().GetValue(aintIndex)->AsDictionary();
    }
    // Lets every class draw its component, as opening a study does, then brings the voltages and the
    // computed inrush currents up to date, as a voltage change does.
    void LoadAll()
    {
        for (int i = 0; i < mobjHost.Components().GetCount(); ++i)
            TTSNComponentFactory::GetInstanceOfComponent(mobjHost, Component(i))->Load(Component(i));
        // Runs after every Load so that each component's voltages, and the inrush values computed
        // from them, reflect the whole list.
        UpdateVoltage(mobjHost, mobjHost.Components(), DocumentBaseVoltage(mobjHost.mobjDocument.Data()));
    }
    static TPointFArray Curve(const TKVLDataObjectDictionary& aobjComponent, const QString& astrKey = u"Center"_qs)
    {
        return TKVLPointFHelper::XYArrayFromString(
            aobjComponent.Find(u"Properties.Curves.@."_qs + astrKey)->AsString());
    }
    static QString Property(const TKVLDataObjectDictionary& aobjComponent, const QString& astrKey)
    {
        return aobjComponent.GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
    }
    // The chart width of one decade; a current factor V moves a curve by Decade() · log10(V).
    double Decade() const { return mobjHost.mobjCoordinates.DecadeSize(); }
    // Every point of b lies adblDx to the right of the same point of a (stored texts carry two decimals).
    static void ExpectShiftedBy(const TPointFArray& a, const TPointFArray& b, double adblDx)
    {
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.isEmpty());
        for (qsizetype i = 0; i < a.size(); ++i) {
            // The tolerances cover the two decimals of the stored texts on each of the two points
            // compared.
            EXPECT_NEAR(b[i].x() - a[i].x(), adblDx, 0.0101) << i;
            EXPECT_NEAR(b[i].y(), a[i].y(), 0.0051) << i;
        }
    }

    TVoltageHost mobjHost;
};

} // namespace

// Rated current is S / (√3 · V) for three phases: 1,000,000 / (1.732 · 6600) ≈ 87.477 A. Single
// phase is S / V: 50,000 / 230 ≈ 217.391 A. The first peak is rated · multiplier · √2 ≈ 1237.11 A.
TEST(TransformerInrush, RatedCurrentAndFirstPeak)
{
    // 3 phases, 1000 kVA, 6600 V; multiplier 10.
    const double ldblRated = TransformerRatedCurrent(1000, 6600, 3);
    EXPECT_NEAR(ldblRated, 87.4773, 1e-4);
    EXPECT_NEAR(InrushFirstPeakCurrent(ldblRated, 10), 1237.11, 0.01);
    EXPECT_NEAR(TransformerRatedCurrent(50, 230, 1), 217.391, 1e-3);
    // Nothing to compute without a primary voltage, a capacity or phases: never a division by zero.
    EXPECT_EQ(TransformerRatedCurrent(1000, 0, 3), 0.0);
    EXPECT_EQ(TransformerRatedCurrent(0, 6600, 3), 0.0);
    EXPECT_EQ(TransformerRatedCurrent(1000, 6600, 0), 0.0);
    EXPECT_EQ(InrushFirstPeakCurrent(0, 10), 0.0);
}

// With a multiplier of 10, peak / √2 is ten times the rated current. Decaying as e^(−t/τ), it
// reaches the rated current at T_end = τ ln 10 ≈ 0.230 s, where the vertical rated line from 5 s
// ends.
TEST(TransformerInrush, DecayCurveFollowsTheExponentialDownToTheLowestTime)
{
    const TChartCoordinates lobjCoordinates;
    const TChartRect& lrecRange = lobjCoordinates.RangeAS();
    const double ldblRated = TransformerRatedCurrent(1000, 6600, 3);
    const double ldblPeak = InrushFirstPeakCurrent(ldblRated, 10);
    const TPointFArray larrCurve = InrushCurveAS(ldblPeak, ldblRated, 0.1, lrecRange);

    // The rated-current line from 5 s to T_end = 0.1 ln 10, then 35 decay steps down to 0.01 s.
    const double ldblEnd = 0.1 * std::log(10.0);
    ASSERT_EQ(larrCurve.size(), 2 + 35);
    EXPECT_NEAR(larrCurve[0].x(), ldblRated, 1e-9);
    EXPECT_NEAR(larrCurve[0].y(), 5.0, 1e-12);
    EXPECT_NEAR(larrCurve[1].x(), ldblRated, 1e-9);
    EXPECT_NEAR(larrCurve[1].y(), ldblEnd, 1e-9);
    EXPECT_NEAR(larrCurve.last().y(), 0.01, 1e-12);
    // Starting at index 1 also checks that T_end itself lies on the exponential. The current never
    // falls while the time falls.
    for (qsizetype i = 1; i < larrCurve.size(); ++i) {
        const QPointF& p = larrCurve[i];
        EXPECT_NEAR(p.x(), ldblPeak / std::sqrt(2.0) * std::exp(-p.y() / 0.1), 1e-6 * p.x()) << i;
        EXPECT_GT(p.x(), larrCurve[i - 1].x() - 1e-9) << i;
        EXPECT_LT(p.y(), larrCurve[i - 1].y()) << i;
    }
    // 25 points per decade of time.
    EXPECT_NEAR(std::log10(larrCurve[1].y()) - std::log10(larrCurve[2].y()), (std::log10(ldblEnd) + 2) / 35, 1e-9);
}

// Each case must throw TKVLError rather than return points: an infinite peak, or a decay time that
// is NaN, infinite or 10^300 s.
TEST(TransformerInrush, InputsBeyondAnyTransformerAreRefused)
{
    const TChartRect lrecRange = TChartCoordinates().RangeAS();
    const double ldblInfinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* mstrCase;
        double mdblPeak, mdblRated, mdblTau;
    } larrCases[] = {
        {"infinite first peak", ldblInfinity, 87.5, 0.1},
        {"decay time not a number", 1237, 87.5, std::nan("")},
        {"infinite decay time", 1237, 87.5, ldblInfinity},
        // A finite time constant whose decay would last far beyond any plot.
        {"decay of 10^300 s", 1237, 87.5, 1e300},
    };
    for (const auto& c : larrCases)
        EXPECT_THROW(InrushCurveAS(c.mdblPeak, c.mdblRated, c.mdblTau, lrecRange), TKVLError) << c.mstrCase;
}

// A count of 0 means no curve at all. -1 means the vertical rated-current line alone, checked
// below.
TEST(TransformerInrush, LimitsOfThePlotAndOfTheSettings)
{
    const TChartCoordinates lobjCoordinates;
    const TChartRect& lrecRange = lobjCoordinates.RangeAS();
    const struct
    {
        const char* mstrCase;
        double mdblPeak, mdblRated, mdblTau;
        qsizetype mintPoints; // -1: the line only
    } larrCases[] = {
        {"rated current above the plot", 1.0e8, 2.0e6, 0.1, 0},
        {"rated current below the plot", 1.0e-4, 1.0e-4, 0.1, 0},
        {"no first peak", 0, 87.5, 0.1, 0},
        {"no decay time", 1237, 87.5, 0, 0},
        // The decay reaches the rated current before the lowest time: only the line.
        {"decay below the plot", 1237, 87.5, 0.001, -1},
        // A multiplier of 1: the inrush never exceeds the rated current; the line ends on the plot.
        {"multiplier 1", std::sqrt(2.0) * 87.5, 87.5, 0.1, -1},
    };
    for (const auto& c : larrCases) {
        const TPointFArray larrCurve = InrushCurveAS(c.mdblPeak, c.mdblRated, c.mdblTau, lrecRange);
        if (c.mintPoints >= 0) {
            EXPECT_EQ(larrCurve.size(), c.mintPoints) << c.mstrCase;
            continue;
        }
        ASSERT_EQ(larrCurve.size(), 2) << c.mstrCase;
        EXPECT_EQ(larrCurve[0], QPointF(c.mdblRated, 5.0)) << c.mstrCase;
        EXPECT_EQ(larrCurve[1].x(), c.mdblRated) << c.mstrCase;
        EXPECT_GT(larrCurve[1].y(), 0.0) << c.mstrCase;
        EXPECT_TRUE(std::isfinite(lobjCoordinates.AStoXY(larrCurve[1]).y())) << c.mstrCase;
    }
}

// Five components on a 66000 V base. The expected table shows that a transformer counts itself and
// gets its own secondary voltage, and that a position below it keeps the primary of the last
// transformer above. Index -1 gives the values at the end of the list.
TEST_F(TransformerTest, VoltagesWalkDownTheDiagram)
{
    mobjHost.SetBaseVoltage(66000);
    AddBreaker();           // 0: 66000
    AddTransformer(6600);   // 1: 66000 / 6600
    AddBreaker();           // 2: 6600
    AddTransformer(400);    // 3: 6600 / 400
    AddBreaker();           // 4: 400
    const TKVLDataObjectArray* lobjComponents = &mobjHost.Components();
    const struct
    {
        int mintIndex, mintPrimary, mintSecondary, mintCount;
    } larrCases[] = {{0, 66000, 66000, 0}, {1, 66000, 6600, 1}, {2, 66000, 6600, 1},
                     {3, 6600, 400, 2},    {4, 6600, 400, 2},    {-1, 6600, 400, 2}};
    for (const auto& c : larrCases) {
        const TTSNVoltageInfo lrecVoltage = VoltageFromIndex(lobjComponents, 66000, c.mintIndex);
        EXPECT_EQ(lrecVoltage.mintBaseVoltage, 66000) << c.mintIndex;
        EXPECT_EQ(lrecVoltage.mintPrimaryVoltage, c.mintPrimary) << c.mintIndex;
        EXPECT_EQ(lrecVoltage.mintSecondaryVoltage, c.mintSecondary) << c.mintIndex;
        EXPECT_EQ(lrecVoltage.mintTransformerCount, c.mintCount) << c.mintIndex;
    }
    // The first transformer is the component at index 1.
    EXPECT_EQ(GetFirstTransformerIndex(lobjComponents), 1);

    // WriteVoltages stores into each component's properties the same primary and secondary
    // voltages that VoltageFromIndex gives for its position.
    WriteVoltages(mobjHost.Components(), 66000);
    const int larrPrimary[] = {66000, 66000, 66000, 6600, 6600};
    const int larrSecondary[] = {66000, 6600, 6600, 400, 400};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Property(Component(i), u"PrimaryVoltage"_qs).toInt(), larrPrimary[i]) << i;
        EXPECT_EQ(Property(Component(i), u"SecondaryVoltage"_qs).toInt(), larrSecondary[i]) << i;
    }
}

TEST_F(TransformerTest, WithoutTransformersEveryPositionSeesTheBaseVoltage)
{
    mobjHost.SetBaseVoltage(400);
    AddBreaker();
    AddBreaker();
    EXPECT_EQ(GetFirstTransformerIndex(&mobjHost.Components()), -1);
    // A null list has no transformer either.
    EXPECT_EQ(GetFirstTransformerIndex(nullptr), -1);
    WriteVoltages(mobjHost.Components(), 400);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Property(Component(i), u"PrimaryVoltage"_qs).toInt(), 400);
        EXPECT_EQ(Property(Component(i), u"SecondaryVoltage"_qs).toInt(), 400);
    }
}

TEST_F(TransformerTest, BreakerBelowATransformerDrawsAtTheBaseVoltage)
{
    // The same breaker on a 400 V diagram without a transformer ...
    mobjHost.SetBaseVoltage(400);
    AddBreaker();
    LoadAll();
    // The reference curve is taken on a 400 V base with nothing above the breaker.
    const TPointFArray larrAt400 = Curve(Component(0), u"Min"_qs);

    // ... and below a 6600/400 V transformer on a 6600 V base lies log10(6600/400) decades left.
    mobjHost.Components().Clear();
    mobjHost.SetBaseVoltage(6600);
    AddBreaker();
    AddTransformer(400);
    AddBreaker();
    LoadAll();
    // Below 6600/400 V the breaker's currents are scaled by 400/6600: log10(16.5) ≈ 1.22 decades
    // to the left.
    ExpectShiftedBy(larrAt400, Curve(Component(2), u"Min"_qs), -Decade() * std::log10(6600.0 / 400.0));
    // Above the transformer nothing moves.
    ExpectShiftedBy(larrAt400, Curve(Component(0), u"Min"_qs), 0.0);

    // A new secondary voltage moves every curve below the transformer, none above.
    Component(1).GetDictionary(u"Properties"_qs)->WriteAsInteger(u"SecondaryVoltage"_qs, 200);
    // UpdateVoltage, not LoadAll, has to carry the new secondary voltage down to the breaker and
    // redraw it.
    mobjHost.UpdateVoltage();
    ExpectShiftedBy(Curve(Component(0), u"Max"_qs), Curve(Component(2), u"Max"_qs),
                    -Decade() * std::log10(6600.0 / 200.0));
    EXPECT_EQ(Property(Component(2), u"SecondaryVoltage"_qs).toInt(), 200);
}

TEST_F(TransformerTest, UnsetVoltagesDrawUnscaledCurves)
{
    // A diagram without a base voltage, and a transformer without a secondary voltage: no shift by the
    // logarithm of 0, no infinite curve.
    for (const auto& [lintBase, lintSecondary] : {std::pair{0, 400}, std::pair{6600, 0}}) {
        mobjHost.Components().Clear();
        mobjHost.SetBaseVoltage(lintBase);
        AddBreaker();
        AddTransformer(lintSecondary, true);
        AddBreaker();
        EXPECT_NO_THROW(LoadAll());
        ExpectShiftedBy(Curve(Component(0), u"Min"_qs), Curve(Component(2), u"Min"_qs), 0.0);
        // The transformer has no primary voltage on a diagram without one: no rated current, no curve.
        if (lintBase == 0) {
            // With a primary voltage of 0 the rated current stays an empty text, not "0".
            EXPECT_EQ(Property(Component(1), u"RatedPrimaryCurrent"_qs), QString());
            EXPECT_TRUE(Curve(Component(1)).isEmpty());
        }
    }
}

TEST_F(TransformerTest, InrushCurveOnTheChartAndBelowAnotherTransformer)
{
    mobjHost.SetBaseVoltage(6600);
    TKVLDataObjectDictionary& lobjFirst = AddTransformer(400, true);
    LoadAll();
    // Refresh computes the rated current from the primary voltage in force, written with the dialog's
    // two decimals so that a recomputation alone does not change the saved study.
    EXPECT_EQ(Property(lobjFirst, u"RatedPrimaryCurrent"_qs), u"87.48"_qs);
    EXPECT_NEAR(StrToFloat(Property(lobjFirst, u"InrushFirstPeakCurrent"_qs)), 1237.11, 0.01);
    const TPointFArray larrAlone = Curve(lobjFirst);
    // As in the decay test: the two points of the rated line plus 35 decay steps.
    ASSERT_EQ(larrAlone.size(), 37);
    const QPointF lrecTop = mobjHost.mobjCoordinates.XYtoAS(larrAlone[0]);
    EXPECT_NEAR(lrecTop.x(), 87.48, 0.01);
    EXPECT_NEAR(lrecTop.y(), 5.0, 0.01);
    // Only the Center curve is drawn for the inrush; Min and Max stay empty.
    EXPECT_TRUE(Curve(lobjFirst, u"Min"_qs).isEmpty());
    EXPECT_TRUE(Curve(lobjFirst, u"Max"_qs).isEmpty());

    // The same 6600 V transformer below a 66000/6600 V one on a 66000 V base: its inrush flows on the
    // 6600 V side, drawn one decade left.
    mobjHost.Components().Clear();
    mobjHost.SetBaseVoltage(66000);
    AddTransformer(6600);
    TKVLDataObjectDictionary& lobjSecond = AddTransformer(400, true);
    LoadAll();
    // 66000/6600 is a factor of 10, so the curve moves exactly one decade to the left.
    ExpectShiftedBy(larrAlone, Curve(lobjSecond), -Decade());
}

TEST_F(TransformerTest, TitleAndReportRow)
{
    mobjHost.SetBaseVoltage(6600);
    TKVLDataObjectDictionary& lobjTransformer = AddTransformer(400, true);
    LoadAll();
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(mobjHost, lobjTransformer);
    // The title combines phases, capacity and the secondary voltage.
    EXPECT_EQ(lobjClass->ComponentTitle(lobjTransformer), u"Three-Phase 1000kVA [400V]"_qs);

    TTSNReportRow lobjRow;
    lobjClass->Print(lobjTransformer, lobjRow);
    // The report's model text has two spaces before the capacity, and its Voltage cell ends with a
    // space.
    EXPECT_EQ(lobjRow[u"ModelNo"_qs], u"Three-Phase  1000kVA"_qs);
    EXPECT_EQ(lobjRow[u"Voltage"_qs], u"6600V / 400V "_qs);
    // SettingsU lists the rated current (bold and underlined), the multiplier and the decay time.
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"<b><u>87.48rmsA</u></b>"_qs)) << lobjRow[u"SettingsU"_qs].toStdString();
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"x10"_qs));
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"0.1s"_qs));

    // Without phases and capacity: the model name, and no inrush line in the report.
    TKVLDataObjectDictionary& lobjProperties = *lobjTransformer.GetDictionary(u"Properties"_qs);
    lobjProperties.WriteAsString(u"TransformerCapacity"_qs, QString());
    lobjProperties.WriteAsBoolean(u"InrushCurrentOff"_qs, true);
    // Without a capacity the title falls back to the catalogue's ModelName.
    EXPECT_EQ(lobjClass->ComponentTitle(lobjTransformer), u"Transformer [400V]"_qs);
    // The same row object is reused, so SettingsU must be cleared by Print itself when the inrush
    // is off.
    lobjClass->Print(lobjTransformer, lobjRow);
    EXPECT_EQ(lobjRow[u"ModelNo"_qs], u"Three-Phase"_qs);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs], QString());
}

// The component's properties hold only Symbol and the voltages. Load must fill in the inrush
// defaults with the curve off, and replace the empty Symbol with "Transformer".
TEST_F(TransformerTest, OldDocumentOpensWithTheInrushCurveOff)
{
    mobjHost.SetBaseVoltage(6600);
    TKVLDataObject lobjHolder;
    lobjHolder.Parse(u"{\"Data\": "_qs + cstrTransformerData +
                     u", \"Properties\": {\"Symbol\": \"\", \"PrimaryVoltage\": 6600, \"SecondaryVoltage\": 400}}"_qs);
    mobjHost.Components().Add(lobjHolder.Data()->Clone());
    LoadAll();
    const TKVLDataObjectDictionary& lobjProperties = *Component(0).GetDictionary(u"Properties"_qs);
    EXPECT_TRUE(lobjProperties.ReadAsBoolean(u"InrushCurrentOff"_qs));
    EXPECT_EQ(lobjProperties.ReadAsString(u"Symbol"_qs), u"Transformer"_qs);
    EXPECT_TRUE(lobjProperties.Exists(u"DecayTimeConstant"_qs));
    EXPECT_TRUE(Curve(Component(0)).isEmpty());
}

TEST_F(TransformerTest, InrushTextThatIsNotANumberIsReported)
{
    mobjHost.SetBaseVoltage(6600);
    TKVLDataObjectDictionary& lobjTransformer = AddTransformer(400, true);
    lobjTransformer.GetDictionary(u"Properties"_qs)->WriteAsString(u"DecayTimeConstant"_qs, u"fast"_qs);
    // A text that is not a number must throw TKVLConvertError during LoadAll; reaching FAIL means
    // nothing was thrown.
    try {
        LoadAll();
        FAIL() << "no error";
    } catch (const TKVLConvertError& e) {
        EXPECT_EQ(e.Message(), u"'fast' is not a valid floating point value"_qs);
    }
}

// ---------------------------------------------------------------------------------------------------
// The dialog

namespace {

class TransformerDialogTest : public TransformerTest
{
protected:
    using TDriver = std::function<void(TFormPropertyTransformer&)>;

    // Creates the class from the catalogue data, as for a new transformer, and returns the modal
    // result of Append while aevtDriver works the dialog.
    int Append(const TDriver& aevtDriver)
    {
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(mobjHost, Info(u"T"_qs, cstrTransformerData));
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(dynamic_cast<TFormPropertyTransformer&>(aobjForm)); });
        return lobjClass->Append();
    }
    // Opens the dialog for the existing component at aintIndex and returns the modal result of
    // Modify.
    int Modify(int aintIndex, const TDriver& aevtDriver)
    {
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(mobjHost, Component(aintIndex));
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(dynamic_cast<TFormPropertyTransformer&>(aobjForm)); });
        return lobjClass->Modify(Component(aintIndex));
    }
};

} // namespace

// With an empty diagram the primary voltage is the document's base voltage. The secondary voltage
// starts empty, so OK starts disabled.
TEST_F(TransformerDialogTest, NewTransformerComputesItsCurrentsAndIsSaved)
{
    mobjHost.SetBaseVoltage(6600);
    const int lintResult = Append([](TFormPropertyTransformer& f) {
        // Primary voltage from the end of the diagram; the catalogue's starting values.
        EXPECT_EQ(f.EditTransformerPrimaryVoltage()->text(), u"6600"_qs);
        EXPECT_EQ(f.ComboEditSecondaryVoltage()->currentText(), QString());
        EXPECT_EQ(f.EditInrushCurrentMultiplier()->text(), u"10"_qs);
        EXPECT_EQ(f.EditInrushDecayTimeConstant()->text(), u"0.1"_qs);
        EXPECT_TRUE(f.CheckBoxInrushCurrentOff()->isChecked());
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        EXPECT_GE(f.ComboEditSecondaryVoltage()->findText(u"400"_qs), 0);

        f.ComboBoxPhases()->setCurrentIndex(f.ComboBoxPhases()->findData(u"3"_qs));
        f.ComboEditCapacity()->setCurrentText(u"1000"_qs);
        // The currents are filled in as soon as phases and capacity are known, before OK.
        EXPECT_EQ(f.EditInrushRatedPrimaryCurrent()->text(), u"87.48"_qs);
        EXPECT_EQ(f.EditInrushFirstPeakCurrent()->text(), u"1237.12"_qs);
        f.ComboEditSecondaryVoltage()->setCurrentText(u"400"_qs);
        f.CheckBoxInrushCurrentOff()->setChecked(false);
        // Entering the secondary voltage is what enables OK.
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(lintResult, cintModalResultOk);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    const TKVLDataObjectDictionary& lobjComponent = Component(0);
    EXPECT_EQ(Property(lobjComponent, u"SecondaryVoltage"_qs).toInt(), 400);
    EXPECT_EQ(Property(lobjComponent, u"PrimaryVoltage"_qs).toInt(), 6600);
    EXPECT_EQ(Property(lobjComponent, u"NumberOfPhases"_qs), u"3"_qs);
    EXPECT_EQ(Property(lobjComponent, u"RatedPrimaryCurrent"_qs), u"87.48"_qs);
    EXPECT_FALSE(lobjComponent.GetDictionary(u"Properties"_qs)->ReadAsBoolean(u"InrushCurrentOff"_qs));
    EXPECT_EQ(Curve(lobjComponent).size(), 37);
    // A complete dialog raises no message at all.
    EXPECT_TRUE(mobjHost.marrMessages.empty());
}

// VerifySettings reports one missing setting at a time, as a warning, in this order: secondary
// voltage, then phases, capacity and decay time for the inrush curve.
TEST_F(TransformerDialogTest, MissingSettingsAreNamedInOrder)
{
    mobjHost.SetBaseVoltage(6600);
    Append([this](TFormPropertyTransformer& f) {
        // The secondary voltage first.
        f.VerifySettings();
        ASSERT_EQ(mobjHost.marrMessages.size(), 1u);
        EXPECT_EQ(mobjHost.marrMessages.back().first, u"Enter a value for \"Secondary voltage\"."_qs);
        EXPECT_EQ(mobjHost.marrMessages.back().second, TTSNHostMessage::Warning);

        // Switching the inrush on without phases or capacity says what the curve needs.
        f.ComboEditSecondaryVoltage()->setCurrentText(u"400"_qs);
        // Turning the inrush on reports what the curve needs as information, not as a warning, and
        // OK stays disabled.
        f.CheckBoxInrushCurrentOff()->setChecked(false);
        ASSERT_EQ(mobjHost.marrMessages.size(), 2u);
        EXPECT_EQ(mobjHost.marrMessages.back().second, TTSNHostMessage::Information);
        EXPECT_TRUE(mobjHost.marrMessages.back().first.contains(u"number of phases"_qs));
        EXPECT_FALSE(f.ButtonOk()->isEnabled());

        f.ComboBoxPhases()->setCurrentIndex(f.ComboBoxPhases()->findData(u"1"_qs));
        EXPECT_FALSE(f.VerifySettings());
        EXPECT_EQ(mobjHost.marrMessages.back().first, u"Enter a value for \"Transformer capacity\"."_qs);
        f.ComboEditCapacity()->setCurrentText(u"50"_qs);
        f.EditInrushDecayTimeConstant()->clear();
        EXPECT_FALSE(f.VerifySettings());
        EXPECT_EQ(mobjHost.marrMessages.back().first, u"Enter a value for \"Decay time constant\"."_qs);
        f.ButtonCancel()->click();
    });
    EXPECT_EQ(mobjHost.Components().GetCount(), 0);
}

// With no base voltage there is no rated current. The inrush curve is refused while it is on, but
// with it off the transformer can still be placed.
TEST_F(TransformerDialogTest, NoPrimaryVoltageRefusesTheInrushCurve)
{
    // A diagram without a base voltage: the transformer's primary is 0.
    mobjHost.SetBaseVoltage(0);
    Append([this](TFormPropertyTransformer& f) {
        f.ComboBoxPhases()->setCurrentIndex(f.ComboBoxPhases()->findData(u"3"_qs));
        f.ComboEditCapacity()->setCurrentText(u"1000"_qs);
        f.ComboEditSecondaryVoltage()->setCurrentText(u"400"_qs);
        EXPECT_EQ(f.EditInrushRatedPrimaryCurrent()->text(), QString());
        f.CheckBoxInrushCurrentOff()->setChecked(false);
        EXPECT_TRUE(mobjHost.marrMessages.back().first.startsWith(u"The primary voltage is 0 V"_qs));
        EXPECT_FALSE(f.VerifySettings());
        // With the curve off the transformer itself can be placed.
        f.CheckBoxInrushCurrentOff()->setChecked(true);
        EXPECT_TRUE(f.VerifySettings());
        f.ButtonOk()->click();
    });
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    EXPECT_TRUE(Curve(Component(0)).isEmpty());
}

// Lowering the secondary voltage from 400 to 200 V runs one voltage update and moves the breaker
// below by log10(200/400) ≈ −0.30 decades. A cancelled dialog still counts one more update.
TEST_F(TransformerDialogTest, ModifyMovesTheCurvesBelow)
{
    mobjHost.SetBaseVoltage(6600);
    AddTransformer(400);
    AddBreaker();
    LoadAll();
    const TPointFArray larrBefore = Curve(Component(1), u"Min"_qs);
    Modify(0, [](TFormPropertyTransformer& f) {
        f.ComboEditSecondaryVoltage()->setCurrentText(u"200"_qs);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjHost.mintUpdateVoltage, 1);
    EXPECT_EQ(Property(Component(1), u"SecondaryVoltage"_qs).toInt(), 200);
    ExpectShiftedBy(larrBefore, Curve(Component(1), u"Min"_qs), Decade() * std::log10(200.0 / 400.0));
    // Cancel changes nothing below.
    Modify(0, [](TFormPropertyTransformer& f) { f.ButtonCancel()->click(); });
    EXPECT_EQ(mobjHost.mintUpdateVoltage, 2);
}
