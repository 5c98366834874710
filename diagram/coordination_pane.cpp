/*
 * Fills the Coordination table from the study's rows and maps each row back to the pair of item
 * indexes it shows. The constructor builds a read-only table with single-row selection and turns
 * clicks and keyboard moves into PairActivated with the row number. PairOfRow resolves that row
 * through marrPairs, which SetRows rebuilds in the result's pair order on every refresh. SetRows
 * blocks the table's signals while it rewrites the rows, so a refresh never reports an activation,
 * and it reselects the row of the pair that was selected before, wherever that pair now stands.
 */
#include "diagram/coordination_pane.h"

#include "diagram/coordination_overlay.h"
#include "foundation/lang.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column order of the table; colCount sizes both the table and the per-row text array in SetRows,
// so a new column must go before it and needs a header and a text there too.
enum TColumn
{
    colDownstream,
    colUpstream,
    colVerdict,
    colMargin,
    colCurrent,
    colNote,
    colCount
};

// Looks up "Coordination.Header.<key>" in the language; an empty translation falls back to the
// English text given.
QString HeaderText(const TKVLFmxLang& aobjLang, const char* astrKey, const char* astrFallback)
{
    const QString lstrText =
        aobjLang.LabelText(QStringLiteral("Coordination.Header.") + QLatin1String(astrKey));
    return lstrText.isEmpty() ? QString::fromUtf8(astrFallback) : lstrText;
}

} // namespace

TCoordinationPane::TCoordinationPane(QWidget* aobjParent) : QWidget(aobjParent)
{
    setObjectName(QStringLiteral("PanelCoordination"));
    auto* lobjLayout = new QVBoxLayout(this);
    lobjLayout->setContentsMargins(0, 0, 0, 0);
    mobjTable = new QTableWidget(0, colCount, this);
    mobjTable->setObjectName(QStringLiteral("TableCoordination"));
    mobjTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mobjTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mobjTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mobjTable->verticalHeader()->hide();
    mobjTable->horizontalHeader()->setStretchLastSection(true);
    mobjTable->setWordWrap(false);
    lobjLayout->addWidget(mobjTable);
    // Emits the row index, not the pair; receivers map it with PairOfRow, which is only valid for
    // the rows set by the last SetRows.
    connect(mobjTable, &QTableWidget::cellClicked, this,
            [this](int aintRow, int) { emit PairActivated(aintRow); });
    connect(mobjTable, &QTableWidget::currentCellChanged, this,
            [this](int aintRow, int, int aintOldRow, int) {
                // Clicks report themselves; this is the keyboard moving the current row.
                if (aintRow >= 0 && aintRow != aintOldRow && mobjTable->hasFocus())
                    emit PairActivated(aintRow);
            });
}

std::pair<int, int> TCoordinationPane::PairOfRow(int aintRow) const
{
    if (aintRow < 0 || size_t(aintRow) >= marrPairs.size())
        return {-1, -1};
    return marrPairs[size_t(aintRow)];
}

void TCoordinationPane::SetRows(const TCoordinationStudyResult& aobjResult,
                                const std::vector<TCoordinationRow>& aarrRows, const TKVLFmxLang& aobjLang)
{
    // Taken before the rows are rewritten, so the same pair can be reselected even if a change of
    // the study moved it to another row.
    const std::pair<int, int> lrecSelected = PairOfRow(mobjTable->currentRow());
    // Stays blocked until the function returns, including the reselection below, so neither
    // setRowCount nor selectRow emits currentCellChanged and thus PairActivated.
    const QSignalBlocker lobjBlocker(mobjTable);
    mobjTable->setHorizontalHeaderLabels(
        {HeaderText(aobjLang, "Downstream", "Downstream device"),
         HeaderText(aobjLang, "Upstream", "Upstream device"), HeaderText(aobjLang, "Verdict", "Verdict"),
         HeaderText(aobjLang, "Margin", "Worst margin"), HeaderText(aobjLang, "Current", "At current"),
         HeaderText(aobjLang, "Note", "Note")});
    marrPairs.clear();
    mobjTable->setRowCount(int(aarrRows.size()));
    int lintReselect = -1;
    for (size_t i = 0; i < aarrRows.size(); ++i) {
        const TCoordinationRow& lrecRow = aarrRows[i];
        // Rows and result pairs are read by the same index: aarrRows must be built from this
        // result, one row per pair in order, as CoordinationRows does.
        const TCoordinationPairResult& lobjPair = aobjResult.marrPairs[i];
        marrPairs.emplace_back(lobjPair.mintDownstream, lobjPair.mintUpstream);
        if (marrPairs.back() == lrecSelected)
            lintReselect = int(i);
        const QString larrTexts[colCount] = {lrecRow.mstrDownstream, lrecRow.mstrUpstream,
                                             lrecRow.mstrVerdict,    lrecRow.mstrMargin,
                                             lrecRow.mstrCurrent,    lrecRow.mstrNote};
        const QString lstrTip = CoordinationRowSummary(lrecRow, aobjLang);
        for (int c = 0; c < colCount; ++c) {
            // Items of rows that already existed are reused and overwritten; setRowCount has
            // dropped surplus rows and only new rows need new items.
            QTableWidgetItem* lobjItem = mobjTable->item(int(i), c);
            if (lobjItem == nullptr) {
                lobjItem = new QTableWidgetItem;
                mobjTable->setItem(int(i), c, lobjItem);
            }
            lobjItem->setText(larrTexts[c]);
            lobjItem->setToolTip(lstrTip);
            // A default QColor is invalid, so every other column and verdict gets an empty brush,
            // which also clears a colour a reused item kept from an earlier verdict.
            QColor lclrBack;
            if (c == colVerdict && lrecRow.menmVerdict == TCoordinationVerdict::Fails)
                lclrBack = CoordinationFailsColor();
            else if (c == colVerdict && lrecRow.menmVerdict == TCoordinationVerdict::Marginal)
                lclrBack = CoordinationMarginalColor();
            lobjItem->setBackground(lclrBack.isValid() ? QBrush(lclrBack) : QBrush());
        }
    }
    mobjTable->resizeColumnsToContents();
    // When the old pair is no longer listed, nothing stays selected; no activation is emitted
    // either way.
    if (lintReselect >= 0)
        mobjTable->selectRow(lintReselect);
    else
        mobjTable->clearSelection();
}
