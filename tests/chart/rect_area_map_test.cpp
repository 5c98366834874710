/*
 * Checks TRectAreaMap, a grid of byte cells laid over a rectangular area that records which cells
 * are taken, together with the TRectAreaMapItem boxes mapped onto it. Two helper maps cover the
 * same 180 x 120 area with 90 x 60 cells of 2 x 2 pixels, one with Y growing down and one with Y
 * up, and Occupy sets a cell rectangle to 1. The tests cover converting boxes to cells, resetting,
 * walking, adding and summing cells, and FindMap, which moves a box to a free place. They also
 * feed infinite, NaN and huge boxes to make sure nothing crashes or hangs.
 */
#include "chart/rect_area_map.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A 90 x 60 grid over a 180 x 120 pixel area starting at (10, 20): cells are 2 x 2 pixels.
TRectAreaMap ScreenMap()
{
    TRectAreaMap lobjMap;
    // Cell size is (190 - 10) / 90 = 2 by (140 - 20) / 60 = 2.
    lobjMap.ResetMap({10.0f, 20.0f, 190.0f, 140.0f}, 90, 60);
    return lobjMap;
}

// The same grid in drawing units with Y up: the area's top is its larger Y.
TRectAreaMap YUpMap()
{
    TRectAreaMap lobjMap;
    // Top is 140 and bottom 20, so rows count downward from Y 140.
    lobjMap.ResetMap({10.0f, 140.0f, 190.0f, 20.0f}, 90, 60);
    return lobjMap;
}

void Occupy(TRectAreaMap& aobjMap, const TAreaCellRect& arecCells)
{
    // The item's box is empty; only its cell rectangle matters to SetMap.
    aobjMap.SetMap(TRectAreaMapItem({}, arecCells), 1);
}

} // namespace

TEST(RectAreaMap, CellRectangleOfABox)
{
    const TRectAreaMap lobjScreen = ScreenMap();
    const TRectAreaMap lobjYUp = YUpMap();
    struct TCase
    {
        const char* mstrName;
        const TRectAreaMap& mobjMap;
        TAreaRectF mrecBox;
        TAreaCellRect mrecCells;
    };
    // Cells are floored from the area origin: left 31 gives (31 - 10) / 2 = 10.5, so 10, and right
    // 40.9 gives 15. Top 25 gives 2 and bottom 29 gives 4. Outside the area the results go
    // negative or past the grid: 5 gives -2.5, so -3.
    const TCase larrCases[] = {
        {"inside", lobjScreen, {31.0f, 25.0f, 40.9f, 29.0f}, {10, 2, 15, 4}},
        {"sides swapped left-right", lobjScreen, {40.9f, 25.0f, 31.0f, 29.0f}, {10, 2, 15, 4}},
        {"left of and above the area", lobjScreen, {5.0f, 15.0f, 12.0f, 21.0f}, {-3, -3, 1, 0}},
        {"beyond the right and bottom", lobjScreen, {185.0f, 130.0f, 200.0f, 150.0f}, {87, 55, 95, 65}},
        {"y up", lobjYUp, {31.0f, 135.0f, 40.9f, 131.0f}, {10, 2, 15, 4}},
        {"y up, sides swapped left-right", lobjYUp, {40.9f, 135.0f, 31.0f, 131.0f}, {10, 2, 15, 4}},
    };
    for (const TCase& lrecCase : larrCases) {
        const TRectAreaMapItem lobjItem(lrecCase.mrecBox, lrecCase.mobjMap);
        EXPECT_EQ(lobjItem.MapRect(), lrecCase.mrecCells) << lrecCase.mstrName;
        // The box is kept exactly as given, even with its sides swapped.
        EXPECT_EQ(lobjItem.ItemRectF(), lrecCase.mrecBox) << lrecCase.mstrName;
    }
}

TEST(RectAreaMap, GivenCellRectangleIsOrdered)
{
    // Given corners in either order, the cell rectangle is stored with min before max.
    const TRectAreaMapItem lobjItem({1.0f, 2.0f, 3.0f, 4.0f}, TAreaCellRect{7, 9, 3, 2});
    EXPECT_EQ(lobjItem.MapRect(), (TAreaCellRect{3, 2, 7, 9}));
}

TEST(RectAreaMap, ResetSizesAndClearsTheGrid)
{
    TRectAreaMap lobjMap = ScreenMap();
    // Decade reports the cell size.
    EXPECT_EQ(lobjMap.Decade(), QPointF(2.0, 2.0));
    Occupy(lobjMap, {0, 0, 89, 59});
    // The new cell size is 30 / 3 = 10 by 10 / 5 = 2.
    lobjMap.ResetMap({0.0f, 0.0f, 30.0f, 10.0f}, 3, 5);
    EXPECT_EQ(lobjMap.Width(), 3);
    EXPECT_EQ(lobjMap.Height(), 5);
    EXPECT_EQ(lobjMap.Decade(), QPointF(10.0, 2.0));
    // Resetting also clears the cells Occupy set before.
    EXPECT_TRUE(lobjMap.IsEmpty(TAreaCellRect{0, 0, 2, 4}));

    Occupy(lobjMap, {0, 0, 2, 4});
    lobjMap.ClearMap();
    EXPECT_TRUE(lobjMap.IsEmpty(TAreaCellRect{0, 0, 2, 4}));

    // A Y-up area has the same positive cell height.
    EXPECT_EQ(YUpMap().Decade(), QPointF(2.0, 2.0));
    // A grid of 100000 x 100000 cells is refused with TKVLError.
    EXPECT_THROW(lobjMap.ResetMap({}, 100000, 100000), TKVLError);
}

// The walks stop at the first row outside the grid and, within a row, at the first column outside it:
// a rectangle starting above or left of the grid touches nothing at all.
TEST(RectAreaMap, CellWalksStopAtTheGridEdge)
{
    struct TCase
    {
        const char* mstrName;
        TAreaCellRect mrecCells;
        int mintTouched;
    };
    // Counted cells: 3 x 2 = 6 inside; only columns 88 and 89 at the right edge; only rows 58 and
    // 59 at the bottom.
    const TCase larrCases[] = {
        {"inside", {1, 1, 3, 2}, 6},
        {"runs off the right edge", {88, 0, 95, 0}, 2},
        {"runs off the bottom edge", {0, 58, 0, 70}, 2},
        {"starts above the grid", {0, -1, 0, 5}, 0},
        {"starts left of the grid", {-1, 0, 5, 5}, 0},
    };
    for (const TCase& lrecCase : larrCases) {
        TRectAreaMap lobjMap = ScreenMap();
        const TRectAreaMapItem lobjItem({}, lrecCase.mrecCells);
        lobjMap.SetMap(lobjItem, 1);
        int lintTouched = 0;
        for (int r = 0; r < lobjMap.Height(); ++r)
            for (int c = 0; c < lobjMap.Width(); ++c)
                lintTouched += lobjMap.Cell(c, r);
        EXPECT_EQ(lintTouched, lrecCase.mintTouched) << lrecCase.mstrName;
        EXPECT_EQ(lobjMap.SumMap(lobjItem), lrecCase.mintTouched) << lrecCase.mstrName;

        TRectAreaMap lobjFull = ScreenMap();
        Occupy(lobjFull, {0, 0, 89, 59});
        // On a full map, IsEmpty is true exactly when the walk touches no cell.
        EXPECT_EQ(lobjFull.IsEmpty(lobjItem), lrecCase.mintTouched == 0) << lrecCase.mstrName;
    }
    // Rectangles with their sides the wrong way round touch nothing.
    TRectAreaMap lobjFull = ScreenMap();
    Occupy(lobjFull, {0, 0, 89, 59});
    EXPECT_TRUE(lobjFull.IsEmpty(TAreaCellRect{0, 5, 0, 4}));
    EXPECT_TRUE(lobjFull.IsEmpty(TAreaCellRect{5, 0, 4, 0}));
}

TEST(RectAreaMap, AddAndSumUseByteArithmetic)
{
    TRectAreaMap lobjMap = ScreenMap();
    const TRectAreaMapItem lobjItem({}, TAreaCellRect{4, 4, 5, 4});
    // Cells wrap at 256: 200 + 100 = 300 leaves 44, and the sum over the two cells is 88.
    lobjMap.AddMap(lobjItem, 200);
    lobjMap.AddMap(lobjItem, 100);
    EXPECT_EQ(lobjMap.Cell(4, 4), 44);
    EXPECT_EQ(lobjMap.SumMap(lobjItem), 88);
    EXPECT_FALSE(lobjMap.IsEmpty(lobjItem));
    // Setting 0 clears the cells again.
    lobjMap.SetMap(lobjItem, 0);
    EXPECT_TRUE(lobjMap.IsEmpty(lobjItem));
}

TEST(RectAreaMap, FindMapOnTheScreen)
{
    // The box covers cells (10, 2) to (15, 4); its top lies inside row 2, 1 pixel below the row's top.
    const TAreaRectF lrecBox{31.0f, 25.0f, 40.9f, 29.0f};
    struct TCase
    {
        const char* mstrName;
        std::vector<TAreaCellRect> marrOccupied;
        bool mblnFound;
        TAreaCellRect mrecCells;
        TAreaRectF mrecBox;
    };
    // Shifting one column moves the box 2 pixels right with its top unchanged. When moved down to
    // row 6 its top snaps to 20 + 6 x 2 = 32 and keeps its height of 4. Column 89 gives left 10 +
    // 89 x 2 = 188.
    const std::vector<TCase> larrCases = {
        {"free: stays", {}, true, {10, 2, 15, 4}, lrecBox},
        {"taken: next column, same row, own height",
         {{10, 3, 10, 3}},
         true,
         {11, 2, 16, 4},
         {32.0f, 25.0f, 41.9f, 29.0f}},
        {"next column blocked near the top: lower in that column, snapped to its row",
         {{10, 2, 10, 2}, {11, 2, 11, 5}},
         true,
         {11, 6, 16, 8},
         {32.0f, 32.0f, 41.9f, 36.0f}},
        {"a place running off the right edge counts when its inside part is free",
         {{10, 2, 88, 59}},
         true,
         {89, 2, 94, 4},
         {188.0f, 25.0f, 197.9f, 29.0f}},
        {"nothing free: keeps its own place", {{10, 0, 89, 59}}, false, {10, 2, 15, 4}, lrecBox},
    };
    for (const TCase& lrecCase : larrCases) {
        TRectAreaMap lobjMap = ScreenMap();
        for (const TAreaCellRect& lrecCells : lrecCase.marrOccupied)
            Occupy(lobjMap, lrecCells);
        std::unique_ptr<TRectAreaMapItem> lobjItem = lobjMap.CreateAreaMapItem(lrecBox);
        std::unique_ptr<TRectAreaMapItem> lobjFound;
        EXPECT_EQ(lobjMap.FindMap(*lobjItem, lobjFound), lrecCase.mblnFound) << lrecCase.mstrName;
        // FindMap fills the result even when it returns false, with the box's own place.
        ASSERT_TRUE(lobjFound) << lrecCase.mstrName;
        EXPECT_EQ(lobjFound->MapRect(), lrecCase.mrecCells) << lrecCase.mstrName;
        EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Left, lrecCase.mrecBox.Left) << lrecCase.mstrName;
        EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Top, lrecCase.mrecBox.Top) << lrecCase.mstrName;
        EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Right, lrecCase.mrecBox.Right) << lrecCase.mstrName;
        EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Bottom, lrecCase.mrecBox.Bottom) << lrecCase.mstrName;
    }
}

TEST(RectAreaMap, FindMapWithYUpSnapsToTheRowTop)
{
    TRectAreaMap lobjMap = YUpMap();
    const TAreaRectF lrecBox{31.0f, 135.0f, 40.9f, 131.0f}; // cells (10, 2) to (15, 4)
    // Cell (10, 2) is taken, which pushes the box one column right.
    Occupy(lobjMap, {10, 2, 10, 2});
    std::unique_ptr<TRectAreaMapItem> lobjFound;
    ASSERT_TRUE(lobjMap.FindMap(*lobjMap.CreateAreaMapItem(lrecBox), lobjFound));
    EXPECT_EQ(lobjFound->MapRect(), (TAreaCellRect{11, 2, 16, 4}));
    // Top = area top - row * cell height; the box keeps its size.
    EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Left, 32.0f);
    EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Top, 136.0f);
    EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Right, 41.9f);
    EXPECT_FLOAT_EQ(lobjFound->ItemRectF().Bottom, 132.0f);
}

// Two labels at the same anchor: the second goes to the first free place in a column further right,
// here just below the first one, one column over.
TEST(RectAreaMap, SecondLabelAtTheSameSpotMovesToAFreePlace)
{
    TRectAreaMap lobjMap = ScreenMap();
    const TAreaRectF lrecBox{50.0f, 60.0f, 80.0f, 70.0f}; // cells (20, 20) to (35, 25)
    std::unique_ptr<TRectAreaMapItem> lobjFirst;
    ASSERT_TRUE(lobjMap.FindMap(*lobjMap.CreateAreaMapItem(lrecBox), lobjFirst));
    EXPECT_EQ(lobjFirst->MapRect(), (TAreaCellRect{20, 20, 35, 25}));
    // Marking the first box taken forces the second search elsewhere.
    lobjMap.SetMap(*lobjFirst, 1);
    std::unique_ptr<TRectAreaMapItem> lobjSecond;
    ASSERT_TRUE(lobjMap.FindMap(*lobjMap.CreateAreaMapItem(lrecBox), lobjSecond));
    // Row 26 is the first row below the first box (rows 20 to 25), and the top becomes 20 + 26 x 2
    // = 72.
    EXPECT_EQ(lobjSecond->MapRect(), (TAreaCellRect{21, 26, 36, 31}));
    EXPECT_FLOAT_EQ(lobjSecond->ItemRectF().Left, 52.0f);
    EXPECT_FLOAT_EQ(lobjSecond->ItemRectF().Top, 72.0f);
    EXPECT_TRUE(lobjMap.IsEmpty(*lobjSecond));
}

TEST(RectAreaMap, DegenerateInputNeitherCrashesNorHangs)
{
    constexpr float lfltInf = std::numeric_limits<float>::infinity();
    constexpr float lfltNaN = std::numeric_limits<float>::quiet_NaN();
    const TAreaRectF larrBoxes[] = {
        {-lfltInf, -lfltInf, lfltInf, lfltInf},
        {lfltNaN, lfltNaN, lfltNaN, lfltNaN},
        {-1e30f, 1e30f, -1e30f, 1e30f},
        {-1e30f, 1e30f, 1e30f, 1e31f},
    };
    // A map never reset has no grid at all, width 0.
    TRectAreaMap lobjEmpty;
    TRectAreaMap lobjFull = ScreenMap();
    Occupy(lobjFull, {0, 0, 89, 59});
    for (const TAreaRectF& lrecBox : larrBoxes) {
        // Every degenerate box is tried against a map with no grid and against a full one.
        for (TRectAreaMap* lobjMap : {&lobjEmpty, &lobjFull}) {
            std::unique_ptr<TRectAreaMapItem> lobjItem = lobjMap->CreateAreaMapItem(lrecBox);
            std::unique_ptr<TRectAreaMapItem> lobjFound;
            lobjMap->FindMap(*lobjItem, lobjFound);
            // FindMap must always return an item, even for these boxes.
            EXPECT_TRUE(lobjFound);
            lobjMap->AddMap(*lobjItem, 1);
            lobjMap->SumMap(*lobjItem);
        }
    }
    // Adding into a map with no grid leaves it empty and still zero wide.
    EXPECT_TRUE(lobjEmpty.IsEmpty(TAreaCellRect{0, 0, 10, 10}));
    EXPECT_EQ(lobjEmpty.Width(), 0);
}
