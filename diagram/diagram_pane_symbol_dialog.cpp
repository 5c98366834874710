/*
 * Builds a modal dialog in which one diagram symbol is picked from a list whose rows
 * TSymbolItemDelegate draws with the picture, the display text and the name. SetSymbolList fills
 * the list with no preselection, and SetSymbolName can select an entry later. SymbolName reads the
 * choice back as the name stored under cintSubTextRole, and SymbolText reads the shown text.
 * UpdateButtons runs after construction, after SetSymbolName and on each selection change, so OK
 * is enabled only while an item is selected.
 */
#include "diagram/diagram_pane_symbol_dialog.h"

#include "diagram/diagram_pane_symbols.h"
#include "foundation/lang.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Row height given to the delegate. Its paint keeps 4 pixels above and below the tile, so a
// 56-pixel row gets a 48-pixel tile.
constexpr int cintSymbolItemHeight = 56;

} // namespace

TFormSelectDiagramSymbol::TFormSelectDiagramSymbol(QWidget* aobjOwner, const QStringList& aarrSymbols,
                                                   const TKVLFmxLang& aobjLang)
    : QDialog(aobjOwner)
{
    setObjectName(QStringLiteral("FormSelectDiagramSymbol"));
    setWindowTitle(QStringLiteral("Select Diagram Symbol"));
    setModal(true);
    resize(380, 520);

    mobjList = new QListWidget(this);
    mobjList->setObjectName(QStringLiteral("ListBoxDiagramSymbols"));
    // The delegate's parent is the list, so it is destroyed together with the list.
    mobjList->setItemDelegate(new TSymbolItemDelegate(cintSymbolItemHeight, mobjList));
    // Uniform sizes match the delegate, whose sizeHint returns the same height for every row.
    mobjList->setUniformItemSizes(true);
    mobjList->setSelectionMode(QAbstractItemView::SingleSelection);
    SetSymbolList(*mobjList, aarrSymbols, aobjLang, QString());

    mobjButtonOk = new QPushButton(QStringLiteral("OK"), this);
    mobjButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    mobjButtonOk->setDefault(true);
    mobjButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mobjButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // OK closes the dialog with result code 1 and Cancel with 2; exec() returns these codes to the
    // caller.
    connect(mobjButtonOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(mobjButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(mobjList, &QListWidget::itemSelectionChanged, this, &TFormSelectDiagramSymbol::UpdateButtons);
    // A double click is a choice made.
    connect(mobjList, &QListWidget::itemDoubleClicked, this, [this] {
        // The button's enabled state is the one test for a valid choice, so a double click closes
        // only when OK could be pressed.
        if (mobjButtonOk->isEnabled())
            done(1);
    });

    auto* lobjButtons = new QHBoxLayout;
    lobjButtons->addStretch(1);
    lobjButtons->addWidget(mobjButtonOk);
    lobjButtons->addWidget(mobjButtonCancel);
    // The list gets stretch factor 1 so it takes all extra height, while the stretch in the button
    // row pushes both buttons to the right.
    auto* lobjLayout = new QVBoxLayout(this);
    lobjLayout->addWidget(mobjList, 1);
    lobjLayout->addLayout(lobjButtons);

    // Runs once every widget and its object name exist.
    TranslateForm(this, aobjLang);
    UpdateButtons();
}

QString TFormSelectDiagramSymbol::SymbolName() const
{
    const QList<QListWidgetItem*> larrSelected = mobjList->selectedItems();
    // The list allows a single selection, so the first selected item is the only one.
    return larrSelected.isEmpty() ? QString() : larrSelected.first()->data(cintSubTextRole).toString();
}

void TFormSelectDiagramSymbol::SetSymbolName(const QString& astrSymbolName)
{
    // Clearing first means a name with no entry leaves nothing selected and OK disabled.
    mobjList->clearSelection();
    for (int i = 0; i < mobjList->count(); ++i) {
        if (mobjList->item(i)->data(cintSubTextRole).toString() == astrSymbolName) {
            mobjList->setCurrentRow(i);
            mobjList->item(i)->setSelected(true);
            mobjList->scrollToItem(mobjList->item(i));
            // Only the first entry with that name is selected when names repeat.
            break;
        }
    }
    UpdateButtons();
}

QString TFormSelectDiagramSymbol::SymbolText() const
{
    const QList<QListWidgetItem*> larrSelected = mobjList->selectedItems();
    return larrSelected.isEmpty() ? QString() : larrSelected.first()->text();
}

void TFormSelectDiagramSymbol::UpdateButtons()
{
    mobjButtonOk->setEnabled(!mobjList->selectedItems().isEmpty());
}
