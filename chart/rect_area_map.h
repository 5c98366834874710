#pragma once

// A coarse occupancy grid over a rectangle, used to place labels so that they do not cover each other:
// on the chart (pixels, Y down) and in drawings (drawing units, Y up). A box is mapped to the cells it
// touches; a label that would land on occupied cells is moved to the first free place further right
// (or further down in a column further right).

#include <QRectF>

#include <memory>
#include <vector>

// A rectangle of 32-bit floats given by its sides. Unlike QRectF it keeps Top and Bottom as given, so
// it can describe an area whose Top is numerically larger than its Bottom (Y up).
struct TAreaRectF
{
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
    bool operator==(const TAreaRectF&) const = default;

    // Screen rectangles (Y down).
    static TAreaRectF FromRectF(const QRectF& arecRect);
    QRectF ToRectF() const;
};

// A rectangle of cell indices, sides inclusive: column 0 at the area's left side, row 0 at its top side.
struct TAreaCellRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TAreaCellRect&) const = default;
};

class TRectAreaMap;

// One box placed (or to be placed) on a map, with the cells it covers.
class TRectAreaMapItem
{
public:
    // The cells of the box on that map.
    TRectAreaMapItem(const TAreaRectF& arecItemRectF, const TRectAreaMap& aobjMap);
    // A box with a given cell rectangle; the cell rectangle's sides are ordered (Left <= Right,
    // Top <= Bottom).
    TRectAreaMapItem(const TAreaRectF& arecItemRectF, const TAreaCellRect& arecMapRect);

    const TAreaRectF& ItemRectF() const { return mrecItemRectF; }
    const TAreaCellRect& MapRect() const { return mrecMapRect; }

private:
    TAreaRectF mrecItemRectF;
    TAreaCellRect mrecMapRect;
};

class TRectAreaMap
{
public:
    // An empty map: zero area, zero size, no cells.
    TRectAreaMap() = default;

    // Stores the area and the grid size, sizes the grid to aintHeight rows of aintWidth cells and clears
    // it. Negative sizes count as 0; a grid of more than 64 Mi cells is refused with TKVLError.
    void ResetMap(const TAreaRectF& arecAreaRect, int aintWidth, int aintHeight);
    // Frees every cell.
    void ClearMap();

    // A new item for a box in this map's area.
    std::unique_ptr<TRectAreaMapItem> CreateAreaMapItem(const TAreaRectF& arecItemRectF) const;

    // The cell walks only touch cells inside the grid (see Walk).
    void SetMap(const TRectAreaMapItem& aobjAreaMapItem, unsigned char abytValue);
    // Adds with byte arithmetic (wrapping).
    void AddMap(const TRectAreaMapItem& aobjAreaMapItem, unsigned char abytValue);
    int SumMap(const TRectAreaMapItem& aobjAreaMapItem) const;
    bool IsEmpty(const TRectAreaMapItem& aobjAreaMapItem) const;
    bool IsEmpty(const TAreaCellRect& arecMapRect) const;

    // Searches a free place for the item: its own place when that is free, else the first free one
    // moving right column by column and, within a column, down from the item's own row. Always
    // creates the found item (the item's own box and cells when nothing is free); returns whether a
    // place was found. A place that runs off the right or bottom of the grid counts as free when its
    // part inside is free, unless ablnWhollyInside asks for places that lie wholly inside.
    bool FindMap(const TRectAreaMapItem& aobjAreaMapItem, std::unique_ptr<TRectAreaMapItem>& aobjFoundAreaMapItem,
                 bool ablnWhollyInside = false) const;

    const TAreaRectF& AreaRectF() const { return mrecAreaRectF; }
    // Cell size: X = area width / columns, Y = |area height| / rows.
    QPointF Decade() const { return QPointF(mrecDecade.X, mrecDecade.Y); }
    int Width() const { return mintWidth; }
    int Height() const { return mintHeight; }
    // The cell at (column, row); 0 outside the grid.
    unsigned char Cell(int aintColumn, int aintRow) const;

private:
    // Walks rows from Top to Bottom and, in each row, columns from Left to Right. The walk ends at the
    // first row outside the grid, and a row ends at its first column outside the grid, so a rectangle
    // that starts above or left of the grid touches nothing. The visitor returns false to stop.
    template <class TVisit> void Walk(const TAreaCellRect& arecMapRect, TVisit&& aevtVisit) const;
    bool IsScreenOrientation() const { return mrecAreaRectF.Top <= mrecAreaRectF.Bottom; }

    TAreaRectF mrecAreaRectF;
    struct
    {
        float X = 0.0f;
        float Y = 0.0f;
    } mrecDecade;
    int mintWidth = 0;
    int mintHeight = 0;
    // mintHeight rows of mintWidth cells, row after row.
    std::vector<unsigned char> mbytMap;

    friend class TRectAreaMapItem;
};
