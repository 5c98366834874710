#pragma once

// The coordination check over a whole diagram: every series pair the components name, checked on the
// curves they hold, each downstream device up to its maximum fault current. Shared by the chart, the
// pane, the report and the command line; cheap enough to run after every change.

#include "curves/coordination_check.h"

#include <QString>
#include <QStringList>
#include <vector>

class TKVLDataObjectArray;
class TKVLFmxLang;

struct TCoordinationStudyResult
{
    std::vector<TCoordinationPairResult> marrPairs;
    bool AnyFails() const;
    // The result of the pair whose downstream device is component aintIndex, null when it has none.
    const TCoordinationPairResult* PairOfDownstream(int aintIndex) const;
};

// Checks every pair of the components (base voltage aintBaseVoltage, for the fault currents of items
// below transformers).
TCoordinationStudyResult CheckStudyCoordination(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage,
                                                const TChartCoordinates& aobjCoordinates,
                                                const TCoordinationIntervals& aobjIntervals);

// The maximum fault current of each component as chart X on the base voltage's axis; +inf where none
// is given (or the entry cannot be read: drawing the component reports that).
std::vector<double> FaultCurrentLimitsX(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage,
                                        const TChartCoordinates& aobjCoordinates, const QString& astrKey);

// One row of the coordination table as the report, the command line and the window show it.
struct TCoordinationRow
{
    QString mstrDownstream; // "#3 ModelType Caption"
    QString mstrUpstream;
    QString mstrVerdict;  // translated
    QString mstrMargin;   // "0.152 s", "-" without a margin
    QString mstrCurrent;  // "1250 A", "17600 A at 400 V (1070 A at 6600 V)", "-" without a margin
    QString mstrNote;     // the starter combination, the reason a pair is not checked, warnings
    TCoordinationVerdict menmVerdict = TCoordinationVerdict::NoOverlap;
};
TCoordinationRow CoordinationRowOf(const TCoordinationPairResult& aobjPair, const TKVLDataObjectArray& aarrComponents,
                                   const TKVLFmxLang& aobjLang);
std::vector<TCoordinationRow> CoordinationRows(const TCoordinationStudyResult& aobjResult,
                                               const TKVLDataObjectArray& aarrComponents,
                                               const TKVLFmxLang& aobjLang);
// The row as a few lines of text for tooltips and the settings dialog: the pair, the verdict with its
// margin and current, and the note.
QString CoordinationRowSummary(const TCoordinationRow& arecRow, const TKVLFmxLang& aobjLang);
// The translated verdict ("Label" › "Coordination" › name).
QString CoordinationVerdictText(const TKVLFmxLang& aobjLang, TCoordinationVerdict aenmVerdict);
// How an item is named in the table: its position, model and caption.
QString CoordinationItemName(const TKVLFmxLang& aobjLang, const TKVLDataObjectArray& aarrComponents,
                             int aintIndex);
// A margin in seconds and a current in amperes as the table writes them ("." whatever the locale).
QString CoordinationMarginText(double adblSeconds);
QString CoordinationCurrentText(double adblAmperes);
// A current on the base axis read at the item's own voltage, and at the base voltage where they differ:
// "17600 A at 400 V (1070 A at 6600 V)"; "1250 A" where they do not.
QString CoordinationCurrentAtVoltages(const TKVLFmxLang& aobjLang, double adblBaseAmperes, int aintItemVoltage,
                                      int aintBaseVoltage);
// The chart X of the place a pair is best looked at: the crossing, else the tightest margin; NaN for none.
double CoordinationFocusCurrent(const TCoordinationPairResult& aobjPair);
