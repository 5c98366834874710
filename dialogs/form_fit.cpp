/*
 * Adapts hand-placed dialog forms to the texts they end up showing. Labels, check and radio
 * buttons and combo boxes are widened into the free room to their right, and a control whose text
 * still does not fit gets that text as its tooltip. Combo-box drop-down lists are made wide enough
 * for their widest entry, and they open at the entry that matches the typed text. Read-only line
 * edits are restyled to read as text, and two helpers rework and search a form's focus chain.
 */
#include "dialogs/form_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

constexpr int cintGap = 4; // kept free between a grown control and its neighbour

// Before the list of an editable combo box opens, its current entry is made the one that equals the
// text shown, so the list opens there and not at whatever entry was current when it was filled.
class TDropDownSync : public QObject
{
public:
    explicit TDropDownSync(QComboBox* aobjCombo) : QObject(aobjCombo), mobjCombo(aobjCombo)
    {
        // The name lets FitDropDown find a filter already installed and add no second one.
        setObjectName(QStringLiteral("DropDownSync"));
    }

protected:
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override
    {
        const QEvent::Type lenmType = aobjEvent->type();
        // The sync runs before the combo box handles the press; returning false lets the event
        // through unchanged.
        if (aobjWatched == mobjCombo &&
            (lenmType == QEvent::MouseButtonPress || lenmType == QEvent::KeyPress))
            SyncCurrentToText();
        return false;
    }

private:
    void SyncCurrentToText()
    {
        if (!mobjCombo->isEditable())
            return;
        const QString lstrText = mobjCombo->currentText();
        // The text is trimmed and matched without regard to case, so " pump" finds the item
        // "Pump".
        const int lintIndex = mobjCombo->findText(lstrText.trimmed(), Qt::MatchFixedString);
        if (lintIndex < 0 || lintIndex == mobjCombo->currentIndex())
            return;
        // The text stays as typed; nobody is told of a change that changes nothing they see.
        const QSignalBlocker lobjBlocker(mobjCombo);
        // setCurrentIndex replaces the edit text with the item's text, so the typed text is put
        // back at once.
        mobjCombo->setCurrentIndex(lintIndex);
        mobjCombo->setEditText(lstrText);
    }

    QComboBox* mobjCombo;
};

// True only for a control whose parent's layout does not manage it; a layout would undo any resize
// made by hand.
bool PlacedByHand(const QWidget* aobjControl)
{
    const QWidget* lobjParent = aobjControl->parentWidget();
    return lobjParent != nullptr &&
           (lobjParent->layout() == nullptr || lobjParent->layout()->indexOf(aobjControl) < 0);
}

// Zero means there is nothing to fit: wrapped, empty or pixmap labels, push buttons, and buttons
// without text.
int TextWidthNeeded(QWidget* aobjControl)
{
    if (auto* lobjLabel = qobject_cast<QLabel*>(aobjControl)) {
        if (lobjLabel->wordWrap() || lobjLabel->text().isEmpty() || lobjLabel->pixmap().isNull() == false)
            return 0;
        return lobjLabel->sizeHint().width();
    }
    // Checked before QAbstractButton so that push buttons keep their size while check and radio
    // buttons are fitted.
    if (qobject_cast<QPushButton*>(aobjControl))
        return 0;
    if (auto* lobjButton = qobject_cast<QAbstractButton*>(aobjControl))
        return lobjButton->text().isEmpty() ? 0 : lobjButton->sizeHint().width();
    if (auto* lobjCombo = qobject_cast<QComboBox*>(aobjControl))
        return ComboBoxContentsWidth(lobjCombo);
    return 0;
}

QString ShownText(QWidget* aobjControl)
{
    if (auto* lobjLabel = qobject_cast<QLabel*>(aobjControl))
        return lobjLabel->text();
    if (auto* lobjButton = qobject_cast<QAbstractButton*>(aobjControl))
        return lobjButton->text();
    if (auto* lobjCombo = qobject_cast<QComboBox*>(aobjControl))
        return lobjCombo->currentText();
    return {};
}

} // namespace

// Takes the widest of the current text and every item, and adds the icon width plus 4 when any
// item has an icon. The style then adds its frame and arrow, and cintGap is added on top. For
// example, 80 px of text with 16 px icons goes to the style as 100 px.
int ComboBoxContentsWidth(const QComboBox* aobjCombo)
{
    const QFontMetrics lobjMetrics = aobjCombo->fontMetrics();
    int lintText = lobjMetrics.horizontalAdvance(aobjCombo->currentText());
    bool lblnIcons = false;
    for (int i = 0; i < aobjCombo->count(); ++i) {
        lintText = std::max(lintText, lobjMetrics.horizontalAdvance(aobjCombo->itemText(i)));
        lblnIcons = lblnIcons || !aobjCombo->itemIcon(i).isNull();
    }
    if (lblnIcons)
        lintText += aobjCombo->iconSize().width() + 4;
    QStyleOptionComboBox lrecOption;
    lrecOption.initFrom(aobjCombo);
    lrecOption.editable = aobjCombo->isEditable();
    lrecOption.frame = aobjCombo->hasFrame();
    // A little slack: the style's margins are not the whole story for every style.
    return aobjCombo->style()
               ->sizeFromContents(QStyle::CT_ComboBox, &lrecOption, QSize(lintText, lobjMetrics.height()),
                                  aobjCombo)
               .width() +
           cintGap;
}

void FitDropDown(QComboBox* aobjCombo)
{
    // Only direct children are searched, so the filter is installed once however often the form is
    // fitted.
    if (aobjCombo->findChild<QObject*>(QStringLiteral("DropDownSync"), Qt::FindDirectChildrenOnly) == nullptr)
        aobjCombo->installEventFilter(new TDropDownSync(aobjCombo)); // owned by the combo box
    QAbstractItemView* lobjView = aobjCombo->view();
    int lintWidest = 0;
    for (int i = 0; i < aobjCombo->count(); ++i)
        lintWidest =
            std::max(lintWidest, lobjView->sizeHintForIndex(aobjCombo->model()->index(i, 0)).width());
    // The list shows a scroll bar only when there are more items than it shows at once.
    const int lintScrollBar = aobjCombo->count() > aobjCombo->maxVisibleItems()
                                  ? lobjView->verticalScrollBar()->sizeHint().width()
                                  : 0;
    // Only the popup list's minimum width is set, with cintGap on both sides; the combo box itself
    // is not resized here.
    lobjView->setMinimumWidth(lintWidest + lintScrollBar + 2 * lobjView->frameWidth() + 2 * cintGap);
}

void GrowIntoFreeRoom(QWidget* aobjControl, int aintNeeded)
{
    // Never shrinks a control, and never widens one that a layout manages.
    if (aintNeeded <= aobjControl->width() || !PlacedByHand(aobjControl))
        return;
    const QWidget* lobjParent = aobjControl->parentWidget();
    const QRect lrecOwn = aobjControl->geometry();
    int lintRight = lobjParent->contentsRect().right() - cintGap;
    for (const QObject* lobjChild : lobjParent->children()) {
        const auto* lobjSibling = qobject_cast<const QWidget*>(lobjChild);
        if (lobjSibling == nullptr || lobjSibling == aobjControl || lobjSibling->isHidden() ||
            lobjSibling->isWindow())
            continue;
        const QRect lrecOther = lobjSibling->geometry();
        // A sibling is in the same row when the vertical spans overlap; only siblings that start
        // right of this control's left edge limit it.
        const bool lblnSameRow = lrecOther.top() <= lrecOwn.bottom() && lrecOther.bottom() >= lrecOwn.top();
        if (lblnSameRow && lrecOther.left() > lrecOwn.left())
            lintRight = std::min(lintRight, lrecOther.left() - cintGap);
    }
    // The +1 is needed because right() is inclusive. For example, a left edge at 10 and a sibling
    // at left 120 give lintRight 116 and a width of at most 107.
    const int lintWidth = std::min(aintNeeded, lintRight - lrecOwn.left() + 1);
    if (lintWidth > aobjControl->width())
        aobjControl->resize(lintWidth, aobjControl->height());
}

void FitFormTexts(QWidget* aobjForm)
{
    for (QComboBox* lobjCombo : aobjForm->findChildren<QComboBox*>())
        FitDropDown(lobjCombo);
    for (QWidget* lobjControl : aobjForm->findChildren<QWidget*>()) {
        const int lintNeeded = TextWidthNeeded(lobjControl);
        if (lintNeeded <= 0)
            continue;
        GrowIntoFreeRoom(lobjControl, lintNeeded);
        // A tooltip set elsewhere is kept; only a control still too narrow after growing gets its
        // full text as its tooltip.
        if (lintNeeded > lobjControl->width() && lobjControl->toolTip().isEmpty())
            lobjControl->setToolTip(ShownText(lobjControl));
    }
}

void ShowReadOnlyEditsAsText(QWidget* aobjForm)
{
    for (QLineEdit* lobjEdit : aobjForm->findChildren<QLineEdit*>()) {
        // The edit of a combo box belongs to the combo box.
        if (!lobjEdit->isReadOnly() || qobject_cast<QComboBox*>(lobjEdit->parentWidget()))
            continue;
        // The frame goes, and Base takes the Window colour in all three colour groups, so the edit
        // reads as text on the form. Click focus keeps it out of the Tab chain while a click still
        // focuses it.
        lobjEdit->setFrame(false);
        QPalette lobjPalette = lobjEdit->palette();
        for (QPalette::ColorGroup lenmGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            lobjPalette.setColor(lenmGroup, QPalette::Base, lobjPalette.color(lenmGroup, QPalette::Window));
        lobjEdit->setPalette(lobjPalette);
        lobjEdit->setFocusPolicy(Qt::ClickFocus);
    }
}

// The first pass finds the last Tab-focusable control in the form's chain outside the moved ones.
// The moved controls are then chained after it in list order, with null entries skipped. When no
// such control exists, the first moved control keeps its place and the others follow it.
void MoveToEndOfTabOrder(QWidget* aobjForm, const QList<QWidget*>& aarrControls)
{
    // The last control of the chain that is not one of those moved.
    QWidget* lobjLast = nullptr;
    for (QWidget* lobjWidget = aobjForm->nextInFocusChain(); lobjWidget && lobjWidget != aobjForm;
         lobjWidget = lobjWidget->nextInFocusChain()) {
        const bool lblnMoved =
            std::any_of(aarrControls.begin(), aarrControls.end(), [&](QWidget* aobjControl) {
                return aobjControl && (aobjControl == lobjWidget || aobjControl->isAncestorOf(lobjWidget));
            });
        if (!lblnMoved && (lobjWidget->focusPolicy() & Qt::TabFocus) && aobjForm->isAncestorOf(lobjWidget))
            lobjLast = lobjWidget;
    }
    for (QWidget* lobjControl : aarrControls) {
        if (lobjControl == nullptr)
            continue;
        if (lobjLast)
            QWidget::setTabOrder(lobjLast, lobjControl);
        lobjLast = lobjControl;
    }
}

// Walks the form's focus chain from its start. Returns the first control that takes Tab focus, is
// enabled, belongs to the form, has no focus proxy, is visible to the form and is not inside an
// excluded control, or null when there is none.
QWidget* FirstTabStopOutside(QWidget* aobjForm, const QList<QWidget*>& aarrExcluded)
{
    for (QWidget* lobjWidget = aobjForm->nextInFocusChain(); lobjWidget && lobjWidget != aobjForm;
         lobjWidget = lobjWidget->nextInFocusChain()) {
        if (!(lobjWidget->focusPolicy() & Qt::TabFocus) || !lobjWidget->isEnabled() ||
            !aobjForm->isAncestorOf(lobjWidget) || lobjWidget->focusProxy() != nullptr)
            continue;
        // Hidden, or inside a hidden parent, as the form sees it before it is on the screen.
        if (!lobjWidget->isVisibleTo(aobjForm))
            continue;
        const bool lblnExcluded =
            std::any_of(aarrExcluded.begin(), aarrExcluded.end(), [&](QWidget* aobjOther) {
                return aobjOther && (aobjOther == lobjWidget || aobjOther->isAncestorOf(lobjWidget));
            });
        if (!lblnExcluded)
            return lobjWidget;
    }
    return nullptr;
}
