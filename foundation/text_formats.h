#pragma once

// The string forms in which curves, segments and colours are kept inside data
// objects, and the helpers that write and read them. Including this header
// gives every text helper of the foundation.

#include "foundation/errors.h"
#include "foundation/string_helper.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringView>

// Points are Qt's own double-precision QPointF so that the chart and the
// painters take them as they are. The stored form of a curve keeps only two
// decimals, far below single precision's resolution at chart scale, so using
// doubles where single-precision floats would do changes no stored text.
using TPointFArray = QList<QPointF>;

// One straight piece of a curve, from (Left, Top) to (Right, Bottom). It is not
// normalised: Right may be smaller than Left and Bottom larger than Top.
struct TKVLSegment
{
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    friend bool operator==(const TKVLSegment&, const TKVLSegment&) = default;
};

using TKVLSegmentArray = QList<TKVLSegment>;

// Orders points from left-top to right-bottom: x ascending, and for equal x
// the higher point (larger y) first.
struct TPointFComparerLTtoRB
{
    bool operator()(const QPointF& aobjLeft, const QPointF& aobjRight) const;
};

// Orders segments by Left ascending, Top descending, slope ascending (a
// vertical segment counting as the most negative slope), Right ascending and
// Bottom descending.
struct TRectFComparerLTtoRB
{
    bool operator()(const TKVLSegment& aobjLeft, const TKVLSegment& aobjRight) const;

    // (Bottom - Top) / (Right - Left); a vertical segment gives the lowest double.
    static double Slope(const TKVLSegment& aobjSegment);
};

// Point array text: "x,y" pairs, each number in fixed notation with two
// decimals and "." as separator, joined by single spaces.
class TKVLPointFHelper
{
public:
    TKVLPointFHelper() = delete;

    // Throws TKVLConvertError for a coordinate that is not finite: such a text
    // could never be read back.
    static QString XYArrayToString(const TPointFArray& aarrPointF);

    // Accepts exactly what the writer produces plus one trailing space, and
    // numbers with any number of decimals and an exponent. Anything else is a
    // TKVLConvertError naming the bad piece; there are no partial results.
    static TPointFArray XYArrayFromString(QStringView astrXY);

    static void SortArrayLTtoRB(TPointFArray& aarrPointF);
};

// One "x,y" pair held as two texts (the text tool and the chart view edit the
// coordinates as texts).
class TKVLPointStrHelper
{
public:
    TKVLPointStrHelper() = delete;

    static QString EncodeXYText(QStringView astrX, QStringView astrY);
    // Without a comma the whole text is X and Y is empty.
    static void DecodeXYText(QStringView astrXY, QString& astrX, QString& astrY);
};

// Segment lists derived from point arrays, and their text form
// "left,top,right,bottom" joined by single spaces.
class TKVLRectFHelper
{
public:
    TKVLRectFHelper() = delete;

    // n >= 2 points give n - 1 segments; one point gives one zero-length
    // segment. An empty array has no segments to give and is a TKVLConvertError.
    static TKVLSegmentArray ArrayFromPoints(const TPointFArray& aarrPointF);
    static TKVLSegmentArray ArrayFromPoints(QStringView astrXY);

    // The inverse of ArrayFromPoints; a gap between two segments keeps both
    // the end of the one and the start of the next.
    static TPointFArray ArrayToPoints(const TKVLSegmentArray& aarrSegment);

    static void SortArrayLTtoRB(TKVLSegmentArray& aarrSegment);

    static QString ArrayToString(const TKVLSegmentArray& aarrSegment);
    static TKVLSegmentArray ArrayFromString(QStringView astrLTRB);

    static QString EncodeLTRBText(QStringView astrLeft, QStringView astrTop, QStringView astrRight,
                                  QStringView astrBottom);
    // Missing parts come back empty.
    static void DecodeLTRBText(QStringView astrLTRB, QString& astrLeft, QString& astrTop, QString& astrRight,
                               QString& astrBottom);
};

// Web colour text "#RRGGBB" for colours held as 0xAARRGGBB.
class TKVLColorHelper
{
public:
    TKVLColorHelper() = delete;

    static QString ToWebColor(quint32 aintColor);
    // The first character is dropped whatever it is; the rest is hexadecimal
    // (empty counts as 0) and the result is always opaque.
    static quint32 FromWebColor(QStringView astrColor);
};
