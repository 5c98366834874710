#pragma once

// The preferences page of the coordination time intervals: a table of seconds by the kinds of the
// downstream device (rows) and the upstream device (columns), kept in the user options.

#include "curves/coordination_check.h"

#include <QWidget>

class QTableWidget;
class QTableWidgetItem;
class TKVLFmxLang;

class TCoordinationIntervalsTab : public QWidget
{
    Q_OBJECT
public:
    explicit TCoordinationIntervalsTab(QWidget* aobjParent = nullptr);

    QTableWidget* Table() const { return mobjTable; }
    // Row and column titles in the current language.
    void Translate(const TKVLFmxLang& aobjLang);
    void Load(const TCoordinationIntervals& aobjIntervals);
    // The table read back; null when every cell holds a number of seconds above 0 and at most 10,
    // else the first cell that does not (selected).
    QTableWidgetItem* Read(TCoordinationIntervals& aobjIntervals) const;
    // Puts the defaults into the table.
    void ResetToDefaults();

private:
    QTableWidget* mobjTable = nullptr;
};
