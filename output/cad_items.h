#pragma once

// What the drawing outputs (the DXF export and the CAD picture) read of a diagram item: whether it is
// a given tool, its drawn curves, its colour and its place on a scale sheet.

#include "foundation/text_formats.h"

#include <QColor>
#include <QStringView>

#include <vector>

class TKVLDataObject;
class TKVLDataObjectDictionary;

// Data.Category "TOOLS" with that Data.SubCategory ("Text", "CircleMark", …).
bool IsToolItem(const TKVLDataObjectDictionary& aobjComponent, QStringView astrSubCategory);
// Properties.Visible (true when absent).
bool IsVisibleItem(const TKVLDataObjectDictionary& aobjComponent);

// The stored curves that are drawn, in chart coordinates: every point text that is not empty under a
// curve key switched on in Properties.CurveVisible, part by part and, inside a part, key by key (or
// from the last key to the first). A point text that cannot be read raises TKVLConvertError.
std::vector<TPointFArray> DrawnCurves(const TKVLDataObjectDictionary& aobjProperties, bool ablnLastKeyFirst = false);

// Properties.CurveColor, else the user option "DeviceSettings.<category>.CurveColor". A colour text
// that cannot be read raises TKVLConvertError.
QColor ItemColor(const TKVLDataObjectDictionary& aobjComponent, const TKVLDataObject* aobjUserOptions);

// The first point of Properties.Position, in amperes and seconds (a circle mark's centre, a text
// tool's anchor). TKVLConvertError when there is none.
QPointF ItemPosition(const TKVLDataObjectDictionary& aobjProperties);
