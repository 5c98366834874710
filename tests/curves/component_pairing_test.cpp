/*
 * Tests how breakers in a diagram are linked to the device above them for coordination, and the
 * helpers that checking relies on. The fixture builds a Components array of dictionaries, each
 * with a Data.Category and an empty Properties. It reads links back as positions through
 * UpstreamIndexOf, so expectations stay readable after the order changes. Links are held by stored
 * item ids, not by position: the tests pair by position, then move, copy and delete components and
 * expect the links to follow. The last tests cover device kinds by category, interval defaults and
 * user options, and cutting curves at the maximum fault current.
 */
#include "curves/component_pairing.h"
#include "curves/coordination_check.h"

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "curves/component_class.h"
#include "curves/curve_test_support.h"

#include <gtest/gtest.h>

namespace {

// A diagram of category names ("MCCB", "T", "TOOLS", ...), top down.
class ComponentPairingTest : public ::testing::Test
{
protected:
    // Starts from a freshly parsed document with an empty Components array; the third test relies
    // on a second call to start over with a lone TOOLS entry.
    void Build(std::initializer_list<const char*> aarrCategories)
    {
        mobjDocument.Parse(QStringLiteral("{\"Components\": []}"));
        for (const char* lstrCategory : aarrCategories) {
            TKVLDataObjectDictionary& lobjComponent = *Components().AddDictionary();
            lobjComponent.AddDictionary(QStringLiteral("Data"))
                ->WriteAsString(QStringLiteral("Category"), QString::fromLatin1(lstrCategory));
            lobjComponent.AddDictionary(QStringLiteral("Properties"));
        }
    }
    // Dereferences the array without a check, so Build must have run first; At below has the same
    // precondition and also needs an index inside the array.
    TKVLDataObjectArray& Components() { return *mobjDocument.Data()->GetArray(QStringLiteral("Components")); }
    TKVLDataObjectDictionary& At(int i) { return *Components().GetValue(i)->AsDictionary(); }
    // The upstream index of every component, -1 for none.
    std::vector<int> Upstreams()
    {
        // Positions come from UpstreamIndexOf on the current order, so after a move the vector
        // shows where the upstream device sits now, not where it sat when paired.
        std::vector<int> larrResult;
        for (int i = 0; i < Components().GetCount(); ++i)
            larrResult.push_back(UpstreamIndexOf(Components(), i));
        return larrResult;
    }

    TKVLDataObject mobjDocument;
};

TEST_F(ComponentPairingTest, PairByPositionSkipsTransformersAndTools)
{
    Build({"MCCB", "TOOLS", "T", "MCCB", "TOOLS", "MCB"});
    // The serialized text must match before and after the read-only calls, which shows
    // CoordinationPairs and UpstreamState write nothing into a study that was never paired.
    const QString lstrBefore = mobjDocument.ToString();
    EXPECT_TRUE(CoordinationPairs(Components()).empty());
    EXPECT_EQ(UpstreamState(At(0)), TUpstreamState::Unset);
    EXPECT_EQ(mobjDocument.ToString(), lstrBefore) << "reading pairs must not touch an unpaired study";

    // With MCCB, TOOLS, T, MCCB, TOOLS, MCB, the MCCB at 3 skips TOOLS and T to reach 0, and the
    // MCB at 5 skips TOOLS to reach 3; entries 1, 2 and 4 get no upstream.
    PairByPosition(Components());
    EXPECT_EQ(Upstreams(), (std::vector<int>{-1, -1, -1, 0, -1, 3}));
    // Pairing moves the top breaker from Unset to None: it was considered and has nothing above
    // it.
    EXPECT_EQ(UpstreamState(At(0)), TUpstreamState::None);
    EXPECT_TRUE(ComponentItemId(At(1)).isEmpty()) << "tools get no identity";
    // Pairs come as (downstream, upstream) positions.
    EXPECT_EQ(CoordinationPairs(Components()), (std::vector<std::pair<int, int>>{{3, 0}, {5, 3}}));
}

TEST_F(ComponentPairingTest, PairingSurvivesReorderDuplicateAndRemove)
{
    Build({"ACB", "MCCB", "MCCB"});
    PairByPosition(Components());
    // Reorder: the last breaker moves to the top; it still names the middle one.
    Components().Insert(0, Components().Extract(2));
    EXPECT_EQ(Upstreams(), (std::vector<int>{2, -1, 1}));

    // A duplicate gets its own identity and keeps the upstream device.
    TKVLDataObject lobjCopy;
    // A round trip through text gives an independent copy of the component before its identity is
    // renewed.
    lobjCopy.Parse(At(0).ToString());
    auto* lobjCopyComponent = lobjCopy.Data();
    RenewItemId(*lobjCopyComponent);
    EXPECT_NE(ComponentItemId(*lobjCopyComponent), ComponentItemId(At(0)));
    EXPECT_EQ(UpstreamItemId(*lobjCopyComponent), UpstreamItemId(At(0)));

    // Removing the middle breaker leaves the one it backed up unpaired, not dangling.
    ClearReferencesTo(Components(), ComponentItemId(At(2)));
    Components().Delete(2);
    // The component that named it goes back to Unset, not None, so it reads as never paired.
    EXPECT_EQ(UpstreamState(At(0)), TUpstreamState::Unset);
    EXPECT_EQ(Upstreams(), (std::vector<int>{-1, -1}));
}

TEST_F(ComponentPairingTest, NewComponentTakesNearestDeviceAboveUnlessAlreadyPaired)
{
    Build({"MCCB", "T", "TOOLS"});
    TKVLDataObject lobjNew;
    lobjNew.Parse(QStringLiteral("{\"Data\": {\"Category\": \"MCCB\"}, \"Properties\": {}}"));
    // The new MCCB skips the T and TOOLS entries, links to the MCCB at 0, and gets an id of its
    // own.
    PairNewComponent(Components(), *lobjNew.Data());
    EXPECT_EQ(UpstreamItemId(*lobjNew.Data()), ComponentItemId(At(0)));
    EXPECT_FALSE(ComponentItemId(*lobjNew.Data()).isEmpty());

    TKVLDataObject lobjFirst;
    lobjFirst.Parse(QStringLiteral("{\"Data\": {\"Category\": \"MCCB\"}, \"Properties\": {}}"));
    Build({"TOOLS"});
    // With only a TOOLS entry there is no device above, so the new component is marked None.
    PairNewComponent(Components(), *lobjFirst.Data());
    EXPECT_EQ(UpstreamState(*lobjFirst.Data()), TUpstreamState::None);
}

TEST(DeviceKindTest, KindsFollowTheComponentClass)
{
    struct TCase
    {
        const char* mstrCategory;
        const char* mstrSubCategory;
        TDeviceKind menmKind;
    };
    // The sub-category can change the kind within one category: in this table MCCB with a
    // SolidState prefix is Electronic while ThermalMagnetic stays thermal-magnetic, and an unknown
    // category falls to Other.
    for (const TCase& c : {TCase{"MCCB", "ThermalMagnetic", TDeviceKind::ThermalMagnetic},
                           TCase{"MCB", "", TDeviceKind::ThermalMagnetic},
                           TCase{"MCCB", "ThermalMagnetic.PQ-N", TDeviceKind::ThermalMagnetic},
                           TCase{"MCCB", "SolidState.RZ-S.225-1600AF", TDeviceKind::Electronic},
                           TCase{"ACB", "OCR.KLX-1L", TDeviceKind::Electronic},
                           TCase{"OCR", "R", TDeviceKind::Relay},
                           TCase{"LVPF", "", TDeviceKind::Fuse},
                           TCase{"OLR", "", TDeviceKind::Overload},
                           TCase{"MMS", "", TDeviceKind::Overload},
                           TCase{"XYZ", "", TDeviceKind::Other}})
        EXPECT_EQ(DeviceKindOf(QString::fromLatin1(c.mstrCategory), QString::fromLatin1(c.mstrSubCategory)),
                  c.menmKind)
            << c.mstrCategory << "." << c.mstrSubCategory;
}

TEST(CoordinationIntervalsTest, DefaultsAndUserOptions)
{
    // A default-constructed object already holds intervals for kind pairs, so lookups work without
    // any options.
    const TCoordinationIntervals lobjDefaults;
    EXPECT_DOUBLE_EQ(lobjDefaults.Interval(TDeviceKind::ThermalMagnetic, TDeviceKind::ThermalMagnetic), 0.2);
    EXPECT_DOUBLE_EQ(lobjDefaults.Interval(TDeviceKind::Electronic, TDeviceKind::Electronic), 0.1);
    EXPECT_DOUBLE_EQ(lobjDefaults.Interval(TDeviceKind::Electronic, TDeviceKind::Relay), 0.3);

    TKVLDataObject lobjOptions;
    // Options nest kind under kind; a number is read, while non-numeric text or a negative value
    // is ignored and that pair keeps its default.
    lobjOptions.Parse(QStringLiteral("{\"CoordinationIntervals\": {\"Electronic\": {\"Electronic\": 0.07, "
                                     "\"Fuse\": \"abc\", \"Relay\": -1}}}"));
    TCoordinationIntervals lobjRead = TCoordinationIntervals::FromUserOptions(lobjOptions);
    EXPECT_DOUBLE_EQ(lobjRead.Interval(TDeviceKind::Electronic, TDeviceKind::Electronic), 0.07);
    EXPECT_DOUBLE_EQ(lobjRead.Interval(TDeviceKind::Electronic, TDeviceKind::Fuse), 0.1) << "bad entry: default";
    EXPECT_DOUBLE_EQ(lobjRead.Interval(TDeviceKind::Electronic, TDeviceKind::Relay), 0.3) << "bad entry: default";

    lobjRead.SetInterval(TDeviceKind::Relay, TDeviceKind::Relay, 0.4);
    // Reading back after the write keeps both the value set in code and the 0.07 that came from
    // the options.
    lobjRead.WriteToUserOptions(lobjOptions);
    const TCoordinationIntervals lobjBack = TCoordinationIntervals::FromUserOptions(lobjOptions);
    EXPECT_DOUBLE_EQ(lobjBack.Interval(TDeviceKind::Relay, TDeviceKind::Relay), 0.4);
    EXPECT_DOUBLE_EQ(lobjBack.Interval(TDeviceKind::Electronic, TDeviceKind::Electronic), 0.07);
}

TEST(FaultCurrentTest, CurvesEndAtTheFaultCurrentOnTheBaseAxis)
{
    const TChartCoordinates lobjCoordinates;
    TKVLDataObject lobjProperties;
    // The fault current is text in kA; Center is a space-separated list of x,y chart points and
    // Min is empty.
    lobjProperties.Parse(QStringLiteral("{\"FaultCurrentMax\": \"2\", \"Curves\": {\"@\": {\"Min\": \"\", "
                                        "\"Center\": \"10,200 50,150 90,100 130,120\"}}}"));
    // 2 kA at 400 V below a transformer from 6600 V: 121.2 A on the 6600 V axis.
    const TTSNVoltageInfo lrecVoltage{6600, 6600, 400, 1};
    EXPECT_NEAR(FaultCurrentOnBase(2.0, lrecVoltage), 2000.0 * 400 / 6600, 1e-9);
    // With 400 V throughout there is no ratio, and 2 kA stays 2000 A.
    EXPECT_DOUBLE_EQ(FaultCurrentOnBase(2.0, {400, 400, 400, 0}), 2000.0);

    // The expected cut in chart X comes from the same amps-to-X conversion the cut uses, and is
    // checked within 0.006 chart units.
    const double ldblX = lobjCoordinates.AtoX(2000.0 * 400 / 6600);
    CutCurvesAtFaultCurrent(*lobjProperties.Data(), lrecVoltage, lobjCoordinates);
    const TPointFArray larrCut = TKVLPointFHelper::XYArrayFromString(
        lobjProperties.Data()->FindAndReadAsString(QStringLiteral("Curves.@.Center")));
    // ASSERT rather than EXPECT, so back() below is never reached on a too-short result.
    ASSERT_GE(larrCut.size(), 2);
    EXPECT_NEAR(larrCut.back().x(), ldblX, 0.006);
    for (const QPointF& p : larrCut)
        EXPECT_LE(p.x(), ldblX + 0.006);
    EXPECT_TRUE(lobjProperties.Data()->FindAndReadAsString(QStringLiteral("Curves.@.Min")).isEmpty());

    // A curve that turns back across the limit keeps both crossings.
    TPointFArray larrBack{{0, 10}, {20, 10}, {0, 5}};
    // Cutting at x 10: the first segment ends at (10,10), the point at x 20 goes, and the way back
    // to (0,5) is cut at its midpoint (10,7.5), so both crossings stay.
    CutCurveAtX(larrBack, 10);
    EXPECT_TRUE(CurvesNear(larrBack, {{0, 10}, {10, 10}, {10, 7.5}, {0, 5}}));

    // Zero, a negative value and non-numeric text are each rejected with TTSNComponentEntryError
    // instead of being read as a fault current.
    for (const char* lstrBad : {"0", "-3", "abc"}) {
        TKVLDataObject lobjBad;
        lobjBad.Parse(QStringLiteral("{\"FaultCurrentMax\": \"%1\"}").arg(QString::fromLatin1(lstrBad)));
        EXPECT_THROW(FaultCurrentKA(*lobjBad.Data(), cstrFaultCurrentMaxKey), TTSNComponentEntryError) << lstrBad;
    }
}

} // namespace
