#pragma once

// Reading generator parameters and writing catalogue curves, shared by the catalogue generators.
// Every reader raises TCatalogueParameterError with the parameter's path, so that the compiler can
// point at the line of the faulty value.

#include "foundation/text_formats.h"

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

class TKVLDataObjectDictionary;
class TKVLDataObjectItem;

namespace CatalogueGenerator {

// The catalogue is stored in the chart coordinates of the built-in plot parameters: 2 A at X 40,
// 0.01 s at Y 120, 43.429 units per decade.
inline constexpr double cdblDecadeSize = 43.429;
inline constexpr double cdblOriginX = 40.0;
inline constexpr double cdblOriginA = 2.0;
inline constexpr double cdblOriginY = 120.0;
inline constexpr double cdblOriginS = 0.01;
// Curves start at the top of the plot.
inline constexpr double cdblTopTime = 10000.0;

[[noreturn]] void Fail(const QString& astrKey, const QString& astrReason);
// The shortest text of a number, as list items and entry keys are written.
QString Number(double adblValue);
QString Join(const QString& astrPath, const QString& astrKey);
void CheckKeys(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrPath,
               const QStringList& aarrAllowed);
const TKVLDataObjectDictionary* OptionalDictionary(const TKVLDataObjectDictionary& aobjParent,
                                                   const QString& astrPath, const QString& astrKey);
const TKVLDataObjectDictionary& RequiredDictionary(const TKVLDataObjectDictionary& aobjParent,
                                                   const QString& astrPath, const QString& astrKey);
double PositiveNumber(const TKVLDataObjectItem& aobjItem, const QString& astrPath);
std::optional<double> OptionalNumber(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey);
double RequiredNumber(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                      const QString& astrKey);
QString RequiredText(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                     const QString& astrKey);
// A non-empty list of positive numbers in strictly ascending order; their texts become list items,
// so duplicates would make ambiguous entries.
std::vector<double> AscendingNumbers(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey);
// The given default, which must be one of the values; without one the largest value.
double ChosenDefault(const std::optional<double>& aobjDefault, const std::vector<double>& aarrValues,
                     const QString& astrPath);
QString JoinNumbers(const std::vector<double>& aarrValues);

// A point of the built-in plot, rounded to the two decimals it is stored with.
QPointF ChartPoint(double adblAmperes, double adblSeconds);
// Appends a point unless it repeats the last one; inner points of a vertical run are dropped.
void AppendPoint(TPointFArray& aarrCurve, const QPointF& aobjPoint);

} // namespace CatalogueGenerator
