#pragma once

// The Coordination pane: every series pair of the study in one table (downstream and upstream device,
// verdict, worst margin, the current at the item's and the base voltage, and the note that explains a
// starter combination, a pair not checked or a warning). Activating a row asks the window to show
// that pair: select both items and zoom to where the pair is tightest.

#include "diagram/coordination_study.h"

#include <QWidget>

class QTableWidget;

class TCoordinationPane : public QWidget
{
    Q_OBJECT
public:
    explicit TCoordinationPane(QWidget* aobjParent = nullptr);

    // Shows the rows of the result (one per pair, in the same order); keeps the selected row where the
    // same pair is still listed.
    void SetRows(const TCoordinationStudyResult& aobjResult, const std::vector<TCoordinationRow>& aarrRows,
                 const TKVLFmxLang& aobjLang);
    QTableWidget& Table() const { return *mobjTable; }
    // The pair of a row: downstream and upstream item indexes; {-1, -1} when there is none.
    std::pair<int, int> PairOfRow(int aintRow) const;

signals:
    // A row was clicked or chosen with the keyboard.
    void PairActivated(int aintRow);

private:
    QTableWidget* mobjTable = nullptr;
    std::vector<std::pair<int, int>> marrPairs;
};
