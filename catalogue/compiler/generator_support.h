#pragma once

// What the catalogue data generators share: reading and checking their parameters (each fault is a
// TCatalogueParameterError naming the parameter's path) and writing curve points in the chart
// coordinates the catalogue is stored in.

#include "foundation/text_formats.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TKVLDataObjectDictionary;
class TKVLDataObjectItem;

// The catalogue is stored in the chart coordinates of the built-in plot
// parameters: 2 A at X 40, 0.01 s at Y 120, 43.429 units per decade.
inline constexpr double cdblDecadeSize = 43.429;
inline constexpr double cdblOriginX = 40.0;
inline constexpr double cdblOriginA = 2.0;
inline constexpr double cdblOriginY = 120.0;
inline constexpr double cdblOriginS = 0.01;
// Curves start at the top of the plot.
inline constexpr double cdblTopTime = 10000.0;

[[noreturn]] void Fail(const QString& astrKey, const QString& astrReason);
QString Number(double adblValue);
QString Join(const QString& astrPath, const QString& astrKey);
// Unknown keys are faults: a misspelt parameter would otherwise be ignored.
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
// A non-empty list of positive numbers in strictly ascending order.
std::vector<double> AscendingNumbers(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey);
// The listed default, or the last value without one.
double ChosenDefault(const std::optional<double>& aobjDefault, const std::vector<double>& aarrValues,
                     const QString& astrPath);
QString JoinNumbers(const std::vector<double>& aarrValues);

// A point in catalogue chart coordinates, rounded to the two decimals it is stored with.
QPointF ChartPoint(double adblAmperes, double adblSeconds);
// Appends a point, dropping repeats and the inner points of vertical runs.
void AppendPoint(TPointFArray& aarrCurve, const QPointF& aobjPoint);
