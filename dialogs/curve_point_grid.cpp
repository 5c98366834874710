/*
 * Creates the curve-point table as a child of the given widget and fills it from TCurvePointRow
 * values. There is one row per point, numbered from 1.
 */
#include "dialogs/curve_point_grid.h"

#include "foundation/lang.h"
#include "foundation/string_helper.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

QTableWidget* CreateCurvePointGrid(QWidget* aobjParent, const TKVLFmxLang& aobjLang)
{
    auto* lobjGrid = new QTableWidget(0, 3, aobjParent); // owned by the parent
    lobjGrid->setObjectName(u"StringGridPoints"_qs);
    lobjGrid->verticalHeader()->hide();
    QStringList larrHeaders;
    // The header labels are looked up under keys like "CSVImport.Header.Current".
    for (const QString& lstrColumn : {u"No"_qs, u"Current"_qs, u"Time"_qs})
        larrHeaders.append(aobjLang.LabelText(
            TKVLStringHelper::Format(u"%s.%s.%s"_qs, {u"CSVImport"_qs, u"Header"_qs, lstrColumn})));
    lobjGrid->setHorizontalHeaderLabels(larrHeaders);
    const QFontMetrics lobjMetrics(lobjGrid->font());
    // Widths follow the grid's font, each column fitting a sample text: six digits for the number,
    // and a nine-digit, five-decimal value for current and time, plus 8 pixels.
    lobjGrid->setColumnWidth(0, lobjMetrics.horizontalAdvance(u"000000"_qs) + 8);
    lobjGrid->setColumnWidth(1, lobjMetrics.horizontalAdvance(u"000000000.00000"_qs) + 8);
    lobjGrid->setColumnWidth(2, lobjMetrics.horizontalAdvance(u"000000000.00000"_qs) + 8);
    return lobjGrid;
}

void FillCurvePointGrid(QTableWidget& aobjGrid, const QList<TCurvePointRow>& aarrRows)
{
    // Blocked so that refilling sends no per-cell change signals to the grid's listeners.
    const QSignalBlocker lobjBlocker(&aobjGrid);
    // Going to zero rows first deletes every old item, so no cell of the previous fill survives
    // under the new count.
    aobjGrid.setRowCount(0);
    aobjGrid.setRowCount(int(aarrRows.size()));
    for (int i = 0; i < aarrRows.size(); ++i) {
        auto* lobjNo = new QTableWidgetItem(QString::number(i + 1));
        // Enabled only: the number can be neither selected nor edited, while the value cells keep
        // the default flags and stay editable.
        lobjNo->setFlags(Qt::ItemIsEnabled);
        lobjNo->setTextAlignment(Qt::AlignCenter);
        aobjGrid.setItem(i, 0, lobjNo);
        for (int c = 1; c <= 2; ++c) {
            auto* lobjCell = new QTableWidgetItem(c == 1 ? aarrRows[i].mstrCurrent : aarrRows[i].mstrTime);
            lobjCell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            aobjGrid.setItem(i, c, lobjCell);
        }
    }
}
