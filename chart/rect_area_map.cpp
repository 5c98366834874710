/*
 * Maps boxes onto a byte grid laid over an area so that label placement can test and mark occupied
 * cells. ResetMap sizes the grid and derives the cell size, and each TRectAreaMapItem turns a box
 * into inclusive cell indices from the area's left and top sides, clamped far from the int limits.
 * Every cell operation goes through Walk, which touches only cells inside the grid. FindMap
 * searches column by column for the first all-zero cell rectangle and turns it back into a box of
 * the original size.
 */
#include "chart/rect_area_map.h"

#include "foundation/errors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cell indices stay far enough from the int limits that a rectangle can be moved by a whole grid width
// without overflowing, whatever box (huge, infinite, NaN) a caller hands in.
constexpr int cintCellLimit = 1 << 28;
// The largest grid ResetMap accepts: 64 Mi one-byte cells. The product of the two sizes is taken
// in 64 bits, so two large ints cannot overflow before the test.
constexpr qint64 cintMaxCells = qint64(64) * 1024 * 1024;

int FloorCell(float afltValue)
{
    // NaN gets the most negative index, so a NaN side puts the cell rectangle before the grid,
    // where Walk touches nothing.
    if (std::isnan(afltValue))
        return -cintCellLimit;
    // The value is floored rather than truncated, so -0.5 gives cell -1 and not 0: a box sticking
    // out left of the area starts before the grid. Clamping in float before the cast keeps the
    // cast in the int range.
    const float lfltFloor = std::floor(afltValue);
    if (lfltFloor <= float(-cintCellLimit))
        return -cintCellLimit;
    if (lfltFloor >= float(cintCellLimit))
        return cintCellLimit;
    return static_cast<int>(lfltFloor);
}

// Index of the cell holding a distance from the area's edge; a zero cell size (an empty map) puts
// everything at column or row 0 rather than dividing by zero.
int CellOf(float afltDistance, float afltCellSize)
{
    if (afltCellSize == 0.0f)
        return 0;
    return FloorCell(afltDistance / afltCellSize);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TAreaRectF

TAreaRectF TAreaRectF::FromRectF(const QRectF& arecRect)
{
    return {float(arecRect.left()), float(arecRect.top()), float(arecRect.right()), float(arecRect.bottom())};
}

QRectF TAreaRectF::ToRectF() const
{
    return QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
}

// ---------------------------------------------------------------------------------------------------
// TRectAreaMapItem

TRectAreaMapItem::TRectAreaMapItem(const TAreaRectF& arecItemRectF, const TRectAreaMap& aobjMap)
    : mrecItemRectF(arecItemRectF)
{
    const TAreaRectF& lrecArea = aobjMap.mrecAreaRectF;
    const float lfltCellW = aobjMap.mrecDecade.X;
    const float lfltCellH = aobjMap.mrecDecade.Y;
    TAreaRectF lrecBox = arecItemRectF;
    // Only the horizontal sides are ordered; the vertical order is left as given because it tells
    // which orientation the box uses.
    if (lrecBox.Left > lrecBox.Right)
        std::swap(lrecBox.Left, lrecBox.Right);
    mrecMapRect.Left = CellOf(lrecBox.Left - lrecArea.Left, lfltCellW);
    mrecMapRect.Right = CellOf(lrecBox.Right - lrecArea.Left, lfltCellW);
    // Screen example: area Top 0, cell height 10, box Top 25 and Bottom 38 give rows 2 to 3. Y-up
    // example below: area Top 100, box Top 80 and Bottom 60 give rows floor(20/10) = 2 and
    // floor(40/10) = 4.
    if (arecItemRectF.Top <= arecItemRectF.Bottom) {
        // Screen orientation: rows count down from the area's top.
        mrecMapRect.Top = CellOf(lrecBox.Top - lrecArea.Top, lfltCellH);
        mrecMapRect.Bottom = CellOf(lrecBox.Bottom - lrecArea.Top, lfltCellH);
    } else {
        // Y up: the box's top is the larger value, and rows still count down from the area's top.
        mrecMapRect.Top = CellOf(lrecArea.Top - lrecBox.Top, lfltCellH);
        mrecMapRect.Bottom = CellOf(lrecArea.Top - lrecBox.Bottom, lfltCellH);
    }
}

TRectAreaMapItem::TRectAreaMapItem(const TAreaRectF& arecItemRectF, const TAreaCellRect& arecMapRect)
    : mrecItemRectF(arecItemRectF), mrecMapRect(arecMapRect)
{
    // Ordering both pairs lets Walk and FindMap rely on Left <= Right and Top <= Bottom.
    if (mrecMapRect.Left > mrecMapRect.Right)
        std::swap(mrecMapRect.Left, mrecMapRect.Right);
    if (mrecMapRect.Top > mrecMapRect.Bottom)
        std::swap(mrecMapRect.Top, mrecMapRect.Bottom);
}

// ---------------------------------------------------------------------------------------------------
// TRectAreaMap

void TRectAreaMap::ResetMap(const TAreaRectF& arecAreaRect, int aintWidth, int aintHeight)
{
    aintWidth = std::max(aintWidth, 0);
    aintHeight = std::max(aintHeight, 0);
    // The size is checked before anything is stored, so a refused grid leaves the map exactly as
    // it was.
    if (qint64(aintWidth) * aintHeight > cintMaxCells)
        throw TKVLError(QStringLiteral("The occupancy grid of %1 x %2 cells is too large.")
                            .arg(aintWidth)
                            .arg(aintHeight));
    mrecAreaRectF = arecAreaRect;
    mintWidth = aintWidth;
    mintHeight = aintHeight;
    // Example: an area 800 wide with 80 columns gives cells 10 wide. A zero column count gives a
    // zero cell size, which CellOf maps to column 0.
    mrecDecade.X = aintWidth > 0 ? arecAreaRect.Width() / float(aintWidth) : 0.0f;
    // The absolute height keeps the cell height positive for a Y-up area, whose Height() is
    // negative.
    mrecDecade.Y = aintHeight > 0 ? std::abs(arecAreaRect.Height()) / float(aintHeight) : 0.0f;
    mbytMap.assign(std::size_t(aintWidth) * std::size_t(aintHeight), 0);
}

void TRectAreaMap::ClearMap()
{
    std::fill(mbytMap.begin(), mbytMap.end(), 0);
}

std::unique_ptr<TRectAreaMapItem> TRectAreaMap::CreateAreaMapItem(const TAreaRectF& arecItemRectF) const
{
    return std::make_unique<TRectAreaMapItem>(arecItemRectF, *this);
}

unsigned char TRectAreaMap::Cell(int aintColumn, int aintRow) const
{
    if (aintColumn < 0 || aintColumn >= mintWidth || aintRow < 0 || aintRow >= mintHeight)
        return 0;
    // Cells are stored row after row, so (column 3, row 2) on a grid 10 wide is byte 23.
    return mbytMap[std::size_t(aintRow) * std::size_t(mintWidth) + std::size_t(aintColumn)];
}

template <class TVisit> void TRectAreaMap::Walk(const TAreaCellRect& arecMapRect, TVisit&& aevtVisit) const
{
    for (int r = arecMapRect.Top; r <= arecMapRect.Bottom; ++r) {
        if (r < 0 || r >= mintHeight)
            return;
        const std::size_t lintRowStart = std::size_t(r) * std::size_t(mintWidth);
        for (int c = arecMapRect.Left; c <= arecMapRect.Right; ++c) {
            if (c < 0 || c >= mintWidth)
                break;
            // The visitor gets the flat byte index and returns false to end the whole walk, not
            // just the current row.
            if (!aevtVisit(lintRowStart + std::size_t(c)))
                return;
        }
    }
}

void TRectAreaMap::SetMap(const TRectAreaMapItem& aobjAreaMapItem, unsigned char abytValue)
{
    Walk(aobjAreaMapItem.MapRect(), [&](std::size_t aintCell) {
        mbytMap[aintCell] = abytValue;
        return true;
    });
}

void TRectAreaMap::AddMap(const TRectAreaMapItem& aobjAreaMapItem, unsigned char abytValue)
{
    Walk(aobjAreaMapItem.MapRect(), [&](std::size_t aintCell) {
        // Example: a cell holding 255 plus 1 becomes 0.
        mbytMap[aintCell] = static_cast<unsigned char>(mbytMap[aintCell] + abytValue);
        return true;
    });
}

int TRectAreaMap::SumMap(const TRectAreaMapItem& aobjAreaMapItem) const
{
    int lintSum = 0;
    Walk(aobjAreaMapItem.MapRect(), [&](std::size_t aintCell) {
        lintSum += mbytMap[aintCell];
        return true;
    });
    return lintSum;
}

bool TRectAreaMap::IsEmpty(const TRectAreaMapItem& aobjAreaMapItem) const
{
    return IsEmpty(aobjAreaMapItem.MapRect());
}

bool TRectAreaMap::IsEmpty(const TAreaCellRect& arecMapRect) const
{
    bool lblnEmpty = true;
    Walk(arecMapRect, [&](std::size_t aintCell) {
        // The walk stops at the first taken cell. A rectangle with no cell inside the grid leaves
        // the flag true, so it counts as empty.
        lblnEmpty = mbytMap[aintCell] == 0;
        return lblnEmpty;
    });
    return lblnEmpty;
}

bool TRectAreaMap::FindMap(const TRectAreaMapItem& aobjAreaMapItem,
                           std::unique_ptr<TRectAreaMapItem>& aobjFoundAreaMapItem, bool ablnWhollyInside) const
{
    const TAreaRectF& lrecBox = aobjAreaMapItem.ItemRectF();
    const TAreaCellRect& lrecCells = aobjAreaMapItem.MapRect();
    // The result is preset to a copy of the item, so the caller always gets an item back, even
    // when the search fails.
    aobjFoundAreaMapItem = std::make_unique<TRectAreaMapItem>(lrecBox, lrecCells);
    // Because off-grid cells count as empty, an item whose cells lie wholly outside the grid is
    // accepted at its own place.
    if (IsEmpty(lrecCells))
        return true;
    // No row of the search lies inside the grid: nothing can be found, however many columns there are.
    if (lrecCells.Top > mintHeight - 1)
        return false;

    const int lintCellsW = lrecCells.Right - lrecCells.Left;
    const int lintCellsH = lrecCells.Bottom - lrecCells.Top;
    const float lfltBoxW = std::abs(lrecBox.Width());
    const float lfltBoxH = std::abs(lrecBox.Height());
    const bool lblnScreen = IsScreenOrientation();
    // Example: on a grid 20 wide, a box spanning 3 columns (span 2) may start no further right
    // than column 17 when it must lie wholly inside, so that it ends on column 19.
    const int lintLastColumn = ablnWhollyInside ? mintWidth - 1 - lintCellsW : mintWidth - 1;
    const int lintLastRow = ablnWhollyInside ? mintHeight - 1 - lintCellsH : mintHeight - 1;
    // The search starts one column right of the box; the box's own column is only tried at its own
    // place above.
    for (int c = lrecCells.Left + 1; c <= lintLastColumn; ++c) {
        for (int r = lrecCells.Top; r <= lintLastRow; ++r) {
            const TAreaCellRect lrecMoved{c, r, c + lintCellsW, r + lintCellsH};
            if (!IsEmpty(lrecMoved))
                continue;
            TAreaRectF lrecNew;
            // The box keeps its measured width and height, and only its position snaps to the
            // cell: with cells 10 wide and the area's left at 0, column 4 gives Left = 40.
            lrecNew.Left = float(c) * mrecDecade.X + mrecAreaRectF.Left;
            lrecNew.Right = lrecNew.Left + lfltBoxW;
            if (lblnScreen) {
                lrecNew.Top = float(r) * mrecDecade.Y + mrecAreaRectF.Top;
                // A box that only moves sideways keeps its own height on the chart instead of jumping
                // up to the top of its row.
                if (r == lrecCells.Top && lrecNew.Top < lrecBox.Top)
                    lrecNew.Top = lrecBox.Top;
                lrecNew.Bottom = lrecNew.Top + lfltBoxH;
            } else {
                lrecNew.Top = mrecAreaRectF.Top - float(r) * mrecDecade.Y;
                lrecNew.Bottom = lrecNew.Top - lfltBoxH;
            }
            // The found item carries the moved cells directly, so they need not be worked out
            // again from floats that may not round back to the same cells.
            aobjFoundAreaMapItem = std::make_unique<TRectAreaMapItem>(lrecNew, lrecMoved);
            return true;
        }
    }
    return false;
}
