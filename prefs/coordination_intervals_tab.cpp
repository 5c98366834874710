/*
 * Shows a square grid of coordination intervals in seconds, with one row and one column per device
 * kind, and moves values between the grid and a TCoordinationIntervals object. The constructor
 * creates one right-aligned item for every cell and then fills the grid with the defaults.
 * Translate sets the header titles and a minimum table width. Load writes each interval as text,
 * and Read parses every cell back, stopping at the first cell that is not a number above 0 and at
 * most 10.
 */
#include "prefs/coordination_intervals_tab.h"

#include "foundation/lang.h"
#include "foundation/errors.h"
#include "foundation/number_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Inclusive upper bound checked by Read; the lower bound, zero, is exclusive.
constexpr double cdblMaxInterval = 10.0;

// Row and column indices map to device kinds by the enum's underlying values, 0 to
// cintDeviceKindCount - 1, so table order follows enum order.
TDeviceKind KindAt(int aintIndex)
{
    return static_cast<TDeviceKind>(aintIndex);
}

// A column title of more than one word goes on two lines, broken at the space (or after the hyphen)
// nearest its middle, so that six device kinds fit side by side.
QString TwoLineTitle(const QString& astrTitle)
{
    // Keeps the break character nearest the middle. On a tie the earlier one stays, because only a
    // strictly smaller distance replaces it. Example: "Circuit Breaker" (size 15, middle 7) has
    // its only space at index 7.
    int lintBest = -1;
    for (int i = 0; i < astrTitle.size(); ++i) {
        const QChar lchrChar = astrTitle.at(i);
        if (lchrChar != u' ' && lchrChar != u'-' && lchrChar != u'\u30FB') // the Japanese middle dot
            continue;
        if (lintBest < 0 || std::abs(i - astrTitle.size() / 2) < std::abs(lintBest - astrTitle.size() / 2))
            lintBest = i;
    }
    // A title with no break character, such as a single word, stays on one line.
    if (lintBest < 0)
        return astrTitle;
    // A hyphen or middle dot stays at the end of the first line, while a space is dropped and
    // trimming removes any blanks next to it. Example: "Low-Voltage" breaks at index 3 into "Low-"
    // and "Voltage".
    return astrTitle.at(lintBest) != u' '
               ? astrTitle.left(lintBest + 1) + u'\n' + astrTitle.mid(lintBest + 1)
               : astrTitle.left(lintBest).trimmed() + u'\n' + astrTitle.mid(lintBest + 1).trimmed();
}

} // namespace

TCoordinationIntervalsTab::TCoordinationIntervalsTab(QWidget* aobjParent) : QWidget(aobjParent)
{
    setObjectName(QStringLiteral("TabItemCoordination"));
    auto* lobjLayout = new QVBoxLayout(this); // owned by the page
    auto* lobjNote = new QLabel(QStringLiteral("Coordination time interval [s]: downstream device (row) "
                                               "against upstream device (column)"),
                                this);
    lobjNote->setObjectName(QStringLiteral("LabelCoordinationIntervals"));
    lobjNote->setWordWrap(true);
    lobjLayout->addWidget(lobjNote);
    mobjTable = new QTableWidget(cintDeviceKindCount, cintDeviceKindCount, this);
    mobjTable->setObjectName(QStringLiteral("GridCoordinationIntervals"));
    mobjTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mobjTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lobjLayout->addWidget(mobjTable, 1);
    auto* lobjDefault = new QPushButton(QStringLiteral("Default"), this);
    lobjDefault->setObjectName(QStringLiteral("ButtonCoordinationDefault"));
    // With auto-default off, the button does not become the dialog's default when it gets focus,
    // so Enter cannot reset the table.
    lobjDefault->setAutoDefault(false);
    connect(lobjDefault, &QPushButton::clicked, this, &TCoordinationIntervalsTab::ResetToDefaults);
    auto* lobjCorner = new QHBoxLayout;
    lobjCorner->addStretch();
    lobjCorner->addWidget(lobjDefault);
    lobjLayout->addLayout(lobjCorner);
    // Every cell gets its item here, before ResetToDefaults, because Load and Read use item(r, c)
    // without a null check.
    for (int r = 0; r < cintDeviceKindCount; ++r)
        for (int c = 0; c < cintDeviceKindCount; ++c) {
            auto* lobjItem = new QTableWidgetItem; // owned by the table
            lobjItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mobjTable->setItem(r, c, lobjItem);
        }
    // The table holds the defaults until the owner calls Load with stored values.
    ResetToDefaults();
}

void TCoordinationIntervalsTab::Translate(const TKVLFmxLang& aobjLang)
{
    QStringList larrTitles;
    for (int i = 0; i < cintDeviceKindCount; ++i) {
        const QString lstrName = DeviceKindName(KindAt(i));
        const QString lstrText = aobjLang.LabelText(QStringLiteral("Coordination.Kind.") + lstrName);
        // If the language has no text for "Coordination.Kind.<name>", the kind's own name is used.
        larrTitles << (lstrText.isEmpty() ? lstrName : lstrText);
    }
    QStringList larrColumnTitles;
    for (const QString& lstrTitle : larrTitles)
        larrColumnTitles << TwoLineTitle(lstrTitle);
    mobjTable->setHorizontalHeaderLabels(larrColumnTitles);
    // Only the column titles are broken into two lines; the row titles keep one line because the
    // vertical header sizes to its contents.
    mobjTable->setVerticalHeaderLabels(larrTitles);
    // The table is never narrower than its titles need: the dialog grows instead of cutting them. The
    // columns share the width equally, so each gets what the widest title needs.
    QHeaderView* lobjHeader = mobjTable->horizontalHeader();
    // The minimum width adds the row-title width, both frame edges, one column per kind at the
    // widest header hint, and room for a vertical scroll bar, so that the columns are not squeezed
    // when the scroll bar appears.
    int lintColumn = lobjHeader->minimumSectionSize();
    for (int i = 0; i < cintDeviceKindCount; ++i)
        lintColumn = std::max(lintColumn, lobjHeader->sectionSizeHint(i));
    mobjTable->setMinimumWidth(mobjTable->verticalHeader()->sizeHint().width() + 2 * mobjTable->frameWidth() +
                               cintDeviceKindCount * lintColumn +
                               mobjTable->verticalScrollBar()->sizeHint().width());
}

void TCoordinationIntervalsTab::Load(const TCoordinationIntervals& aobjIntervals)
{
    for (int r = 0; r < cintDeviceKindCount; ++r)
        for (int c = 0; c < cintDeviceKindCount; ++c)
            mobjTable->item(r, c)->setText(QString::number(aobjIntervals.Interval(KindAt(r), KindAt(c)), 'g', 6));
}

void TCoordinationIntervalsTab::ResetToDefaults()
{
    Load(TCoordinationIntervals());
}

QTableWidgetItem* TCoordinationIntervalsTab::Read(TCoordinationIntervals& aobjIntervals) const
{
    for (int r = 0; r < cintDeviceKindCount; ++r)
        for (int c = 0; c < cintDeviceKindCount; ++c) {
            QTableWidgetItem* lobjItem = mobjTable->item(r, c);
            double ldblSeconds = 0.0;
            // Text that StrToFloat rejects with TKVLError becomes -1, so the range test below
            // refuses it just as it refuses a negative value.
            try {
                ldblSeconds = StrToFloat(lobjItem->text().trimmed());
            } catch (const TKVLError&) {
                ldblSeconds = -1.0;
            }
            // The negated form also refuses NaN, because every comparison with NaN is false.
            // Example: "0" and "10.5" fail, while "10" passes.
            if (!(ldblSeconds > 0.0 && ldblSeconds <= cdblMaxInterval)) {
                // The bad cell is selected and returned at once, so aobjIntervals may already hold
                // the cells read before it.
                mobjTable->setCurrentItem(lobjItem);
                return lobjItem;
            }
            aobjIntervals.SetInterval(KindAt(r), KindAt(c), ldblSeconds);
        }
    return nullptr;
}
