/*
 * Draws the diagram pane's items and turns mouse and key input on them into signals.
 * TDiagramItemLayout::Of splits an item rectangle into check box, number, symbol, text, hint and
 * eye areas; the delegate's paint and tooltip and the list's mouse handlers all use it, so what is
 * hit is what is drawn. The delegate paints only from item data roles. The list toggles check
 * boxes itself, reports eye clicks, and runs its own drag, which only frames a target row while
 * the mouse moves and emits ItemDropped with the rows as they were before any move.
 */
#include "diagram/diagram_pane_list.h"

#include "diagram/diagram_pane_symbols.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor cclrSelected(0xD6, 0xE6, 0xF5);
const QColor cclrSelectedBar(0x2F, 0x5C, 0x8A);
const QColor cclrSeparator(0xE3, 0xE7, 0xEB);
const QColor cclrCaption(0x6A, 0x75, 0x80);

const QColor cclrCoordinationFails(0xD0, 0x20, 0x20);
const QColor cclrCoordinationMarginal(0xE8, 0x9A, 0x00);
const QColor cclrCoordinationUnchecked(0x80, 0x80, 0x80);

// Where the coordination mark sits on the symbol tile.
QRectF CoordinationMarkRect(const QRect& arecSymbol)
{
    // The 14-pixel square overhangs the tile's upper right corner: with a tile whose right pixel
    // is 95 and top is 4 it spans x 84 to 98 and y 2 to 16.
    return QRectF(arecSymbol.right() - 11, arecSymbol.top() - 2, 14, 14);
}

// A round warning sign on the symbol tile's upper right corner: red where the item's pair fails,
// amber where its margin is short.
void DrawCoordinationMark(QPainter& aobjPainter, const QRect& arecSymbol, TDiagramCoordination aenmState)
{
    // None draws nothing; Unchecked gets the gray fill and a question mark, Marginal and Fails
    // their own fill and an exclamation mark.
    if (aenmState == TDiagramCoordination::None)
        return;
    const QRectF lrecMark = CoordinationMarkRect(arecSymbol);
    // save and restore keep the antialiasing, pen, brush and font changes from reaching the rest
    // of the item's painting.
    aobjPainter.save();
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    aobjPainter.setPen(QPen(Qt::white, 1.5));
    aobjPainter.setBrush(aenmState == TDiagramCoordination::Fails      ? cclrCoordinationFails
                         : aenmState == TDiagramCoordination::Marginal ? cclrCoordinationMarginal
                                                                       : cclrCoordinationUnchecked);
    aobjPainter.drawEllipse(lrecMark);
    QFont lfntMark = aobjPainter.font();
    lfntMark.setBold(true);
    lfntMark.setPixelSize(10);
    aobjPainter.setFont(lfntMark);
    aobjPainter.setPen(Qt::white);
    aobjPainter.drawText(lrecMark, Qt::AlignCenter,
                         aenmState == TDiagramCoordination::Unchecked ? QStringLiteral("?") : QStringLiteral("!"));
    aobjPainter.restore();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TDiagramItemLayout

TDiagramItemLayout TDiagramItemLayout::Of(const QRect& arecItem)
{
    TDiagramItemLayout lrecLayout;
    // Example for a 300-pixel-wide, 48-pixel-high item at x 0: mid 24, check x 6 to 23, number x
    // 25 to 50, symbol 40 by 40 from x 56, eye x 273 to 292, hint x 251 to 268, text from x 103
    // with width 144.
    const int lintMid = arecItem.center().y();
    lrecLayout.mrecCheck = QRect(arecItem.left() + 6, lintMid - 9, 18, 18);
    lrecLayout.mrecNumber = QRect(lrecLayout.mrecCheck.right() + 2, arecItem.top(), 26, arecItem.height());
    lrecLayout.mrecSymbol = QRect(lrecLayout.mrecNumber.right() + 6, arecItem.top() + 4,
                                  arecItem.height() - 8, arecItem.height() - 8);
    lrecLayout.mrecEye = QRect(arecItem.right() - 26, lintMid - 10, 20, 20);
    lrecLayout.mrecHint = QRect(lrecLayout.mrecEye.left() - 22, lintMid - 9, 18, 18);
    const int lintTextLeft = lrecLayout.mrecSymbol.right() + 8;
    lrecLayout.mrecText =
        QRect(lintTextLeft, arecItem.top() + 3, qMax(0, lrecLayout.mrecHint.left() - 4 - lintTextLeft),
              arecItem.height() - 6);
    return lrecLayout;
}

// ---------------------------------------------------------------------------------------------------
// TDiagramItemDelegate

QString TDiagramItemDelegate::ItemToolTip(const QModelIndex& aobjIndex)
{
    // The parts are joined title, caption on the next line, then the notice and the coordination
    // text each after a blank line; empty parts are left out, so an item with only a title shows
    // just the title.
    QString lstrText = aobjIndex.data(Qt::DisplayRole).toString();
    const QString lstrCaption = aobjIndex.data(cintSubTextRole).toString();
    if (!lstrCaption.isEmpty())
        lstrText += u'\n' + lstrCaption;
    const QString lstrNotice = aobjIndex.data(Qt::ToolTipRole).toString();
    if (!lstrNotice.isEmpty())
        lstrText += QStringLiteral("\n\n") + lstrNotice;
    const QString lstrCoordination = aobjIndex.data(cintCoordinationTipRole).toString();
    if (!lstrCoordination.isEmpty())
        lstrText += QStringLiteral("\n\n") + lstrCoordination;
    return lstrText;
}

bool TDiagramItemDelegate::helpEvent(QHelpEvent* aobjEvent, QAbstractItemView* aobjView,
                                     const QStyleOptionViewItem& aobjOption, const QModelIndex& aobjIndex)
{
    // Other help events, a null event and an invalid index go to the base delegate unchanged.
    if (aobjEvent == nullptr || aobjEvent->type() != QEvent::ToolTip || !aobjIndex.isValid())
        return QStyledItemDelegate::helpEvent(aobjEvent, aobjView, aobjOption, aobjIndex);
    // Over the coordination mark the tooltip is the mark's own: the pair and its verdict.
    const QString lstrMarkTip = aobjIndex.data(cintCoordinationTipRole).toString();
    // The mark counts only when the item has a coordination tip; its hit area is the drawn mark
    // grown by 2 pixels on each side.
    const bool lblnOnMark = !lstrMarkTip.isEmpty() &&
                            CoordinationMarkRect(TDiagramItemLayout::Of(aobjOption.rect).mrecSymbol)
                                .adjusted(-2, -2, 2, 2)
                                .contains(aobjEvent->pos());
    const QString lstrText = lblnOnMark ? lstrMarkTip : ItemToolTip(aobjIndex);
    // An empty text hides any tooltip shown, instead of letting the base show the item's own
    // tooltip role alone.
    if (lstrText.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(aobjEvent->globalPos(), lstrText, aobjView->viewport(), aobjOption.rect);
    return true;
}

QSize TDiagramItemDelegate::sizeHint(const QStyleOptionViewItem& aobjOption,
                                     const QModelIndex& aobjIndex) const
{
    // Every row is cintItemHeight high whatever its content, which is what setUniformItemSizes in
    // the constructor relies on.
    return QSize(QStyledItemDelegate::sizeHint(aobjOption, aobjIndex).width(),
                 TListBoxDiagram::cintItemHeight);
}

void TDiagramItemDelegate::paint(QPainter* aobjPainter, const QStyleOptionViewItem& aobjOption,
                                 const QModelIndex& aobjIndex) const
{
    const QRect lrecItem = aobjOption.rect;
    const TDiagramItemLayout lrecLayout = TDiagramItemLayout::Of(lrecItem);
    // The device pixel ratio (1.0 when the painter has no device) is passed to PanePicture with
    // each picture's size.
    const qreal ldblRatio = aobjPainter->device() ? aobjPainter->device()->devicePixelRatioF() : 1.0;
    aobjPainter->save();

    // An item is drawn selected either when the view selects it or when its pair-partner role is
    // true, so the upstream item of the shown pair gets the same fill and 3-pixel bar.
    const bool lblnSelected =
        (aobjOption.state & QStyle::State_Selected) || aobjIndex.data(cintPairPartnerRole).toBool();
    aobjPainter->fillRect(lrecItem, lblnSelected ? cclrSelected : aobjOption.palette.base().color());
    if (lblnSelected)
        aobjPainter->fillRect(QRect(lrecItem.left(), lrecItem.top(), 3, lrecItem.height()), cclrSelectedBar);
    aobjPainter->setPen(cclrSeparator);
    aobjPainter->drawLine(lrecItem.bottomLeft(), lrecItem.bottomRight());

    // Only Qt::Checked shows the checked picture; a partial or missing state shows the unchecked
    // one.
    const Qt::CheckState lenmCheck = aobjIndex.data(Qt::CheckStateRole).value<Qt::CheckState>();
    aobjPainter->drawPixmap(lrecLayout.mrecCheck,
                            PanePicture(lenmCheck == Qt::Checked ? QStringLiteral("BMPCB_Checked")
                                                                 : QStringLiteral("BMPCB_Unchecked"),
                                        lrecLayout.mrecCheck.width(), ldblRatio));

    // The position is the row: whatever moved the items, the numbers read 1, 2, 3 from the top.
    QFont lfntNumber = aobjOption.font;
    lfntNumber.setBold(true);
    aobjPainter->setFont(lfntNumber);
    aobjPainter->setPen(cclrSelectedBar);
    aobjPainter->drawText(lrecLayout.mrecNumber, Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(aobjIndex.row() + 1));

    DrawSymbolTile(*aobjPainter, lrecLayout.mrecSymbol, aobjIndex.data(cintSymbolRole).toString());
    DrawCoordinationMark(*aobjPainter, lrecLayout.mrecSymbol,
                         static_cast<TDiagramCoordination>(aobjIndex.data(cintCoordinationRole).toInt()));

    const TDiagramHint lenmHint = static_cast<TDiagramHint>(aobjIndex.data(cintHintRole).toInt());
    // Without a hint the texts may use its place.
    QRect lrecText = lrecLayout.mrecText;
    // Without a hint the text ends 4 pixels before the eye, gaining the hint's 22 pixels.
    if (lenmHint == TDiagramHint::None)
        lrecText.setRight(lrecLayout.mrecEye.left() - 4);
    // The title takes the upper half and the caption the rest less one pixel: a 42-pixel text area
    // gives 21 for the title and 20 for the caption.
    const QRect lrecTitle(lrecText.left(), lrecText.top(), lrecText.width(), lrecText.height() / 2);
    const QRect lrecCaption(lrecText.left(), lrecTitle.bottom() + 1, lrecText.width(),
                            lrecText.height() - lrecTitle.height() - 1);
    QFont lfntTitle = aobjOption.font;
    lfntTitle.setBold(true);
    aobjPainter->setFont(lfntTitle);
    const bool lblnVisible = aobjIndex.data(cintVisibleRole).toBool();
    // A hidden component's title is drawn in the caption colour, matching its closed eye.
    aobjPainter->setPen(lblnVisible ? aobjOption.palette.text().color() : cclrCaption);
    aobjPainter->drawText(lrecTitle, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetrics(lfntTitle).elidedText(aobjIndex.data(Qt::DisplayRole).toString(),
                                                             Qt::ElideRight, lrecTitle.width()));
    aobjPainter->setFont(aobjOption.font);
    aobjPainter->setPen(cclrCaption);
    aobjPainter->drawText(
        lrecCaption, Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(aobjOption.font)
            .elidedText(aobjIndex.data(cintSubTextRole).toString(), Qt::ElideRight, lrecCaption.width()));

    switch (lenmHint) {
    case TDiagramHint::Updated:
        aobjPainter->drawPixmap(lrecLayout.mrecHint, PanePicture(QStringLiteral("BMPUPD_Updated"),
                                                                 lrecLayout.mrecHint.width(), ldblRatio));
        break;
    case TDiagramHint::Deprecated:
        aobjPainter->drawPixmap(lrecLayout.mrecHint, PanePicture(QStringLiteral("BMPUPD_Deprecated"),
                                                                 lrecLayout.mrecHint.width(), ldblRatio));
        break;
    case TDiagramHint::None:
        break;
    }
    aobjPainter->drawPixmap(lrecLayout.mrecEye, PanePicture(lblnVisible ? QStringLiteral("BMPDIV_Visible")
                                                                        : QStringLiteral("BMPDIV_Hide"),
                                                            lrecLayout.mrecEye.width(), ldblRatio));
    aobjPainter->restore();
}

// ---------------------------------------------------------------------------------------------------
// TListBoxDiagram

TListBoxDiagram::TListBoxDiagram(QWidget* aobjParent) : QListWidget(aobjParent)
{
    setItemDelegate(new TDiagramItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Tracking delivers moves without a pressed button, which mouseMoveEvent uses to switch the
    // hover cursor.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Dragging is the list's own (see mouseMoveEvent), so that a drop only ever moves an item within
    // this list and both the list and the document are moved by the same code.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
}

int TListBoxDiagram::RowAt(const QPoint& arecPos) const
{
    const QModelIndex lobjIndex = indexAt(arecPos);
    // Positions below the last item give -1; every handler here treats a negative row as no item.
    return lobjIndex.isValid() ? lobjIndex.row() : -1;
}

void TListBoxDiagram::mousePressEvent(QMouseEvent* aobjEvent)
{
    const QPoint lrecPos = aobjEvent->position().toPoint();
    // Every press is stored, because the drag start distance and the dropped item's source row are
    // both taken from it later.
    mrecClickPos = lrecPos;
    menmClickButton = aobjEvent->button();
    msetClickShift = aobjEvent->modifiers();
    mblnPressOnItemBody = false;
    const int lintRow = RowAt(lrecPos);
    if (lintRow >= 0 && aobjEvent->button() == Qt::LeftButton) {
        const TDiagramItemLayout lrecLayout = TDiagramItemLayout::Of(visualRect(model()->index(lintRow, 0)));
        // The check box reacts in an area 4 pixels wider and 8 taller on each side (26 by 34
        // around the 18 by 18 picture); the event is swallowed, so the press neither changes the
        // selection nor can start a drag.
        if (lrecLayout.mrecCheck.adjusted(-4, -8, 4, 8).contains(lrecPos)) {
            QListWidgetItem* lobjItem = item(lintRow);
            lobjItem->setCheckState(lobjItem->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            aobjEvent->accept();
            return;
        }
        // The eye area grows by 3 and 6 pixels; the list only reports the click, the visibility
        // change is left to whoever receives the signal.
        if (lrecLayout.mrecEye.adjusted(-3, -6, 3, 6).contains(lrecPos)) {
            emit VisibilityClicked(lintRow);
            aobjEvent->accept();
            return;
        }
        // Only a left press on the item body, outside check box and eye, can start a drag.
        mblnPressOnItemBody = true;
    }
    QListWidget::mousePressEvent(aobjEvent);
}

void TListBoxDiagram::mouseMoveEvent(QMouseEvent* aobjEvent)
{
    const QPoint lrecPos = aobjEvent->position().toPoint();
    if ((aobjEvent->buttons() & Qt::LeftButton) && mblnPressOnItemBody) {
        if (!mblnDragging &&
            (lrecPos - mrecClickPos).manhattanLength() >= QApplication::startDragDistance()) {
            mblnDragging = true;
            viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (mblnDragging) {
            const int lintRow = RowAt(lrecPos);
            // Repaint only when the target row changes; a row of -1 removes the frame.
            if (lintRow != mintDropRow) {
                mintDropRow = lintRow;
                viewport()->update();
            }
            aobjEvent->accept();
            // While dragging the base class never sees the moves, so the selection does not follow
            // the mouse.
            return;
        }
    }
    UpdateHoverCursor(lrecPos);
    QListWidget::mouseMoveEvent(aobjEvent);
}

void TListBoxDiagram::mouseReleaseEvent(QMouseEvent* aobjEvent)
{
    const QPoint lrecPos = aobjEvent->position().toPoint();
    if (mblnDragging && aobjEvent->button() == Qt::LeftButton) {
        // Both rows are read before anything moves: a press on row 2 released over row 0 emits
        // ItemDropped(2, 0); a release on the same row or outside the items emits nothing.
        const int lintFrom = RowAt(mrecClickPos);
        const int lintTo = RowAt(lrecPos);
        // The drag state is cleared before the signal, so a receiver that changes the list finds
        // no drag in progress.
        EndDrag();
        UpdateHoverCursor(lrecPos);
        if (lintFrom >= 0 && lintTo >= 0 && lintFrom != lintTo)
            emit ItemDropped(lintFrom, lintTo);
        aobjEvent->accept();
        return;
    }
    mblnPressOnItemBody = false;
    QListWidget::mouseReleaseEvent(aobjEvent);
    // The menu request follows the base release, so the right-clicked item's selection is handled
    // first; the position is in global coordinates.
    if (aobjEvent->button() == Qt::RightButton && aobjEvent->modifiers() == Qt::NoModifier &&
        RowAt(lrecPos) >= 0)
        emit ContextMenuAt(viewport()->mapToGlobal(lrecPos));
}

void TListBoxDiagram::mouseDoubleClickEvent(QMouseEvent* aobjEvent)
{
    const QPoint lrecPos = aobjEvent->position().toPoint();
    const int lintRow = RowAt(lrecPos);
    if (aobjEvent->button() != Qt::LeftButton || lintRow < 0) {
        QListWidget::mouseDoubleClickEvent(aobjEvent);
        return;
    }
    // A double click on the check box or the eye is two quick clicks on them, not an edit request.
    const TDiagramItemLayout lrecLayout = TDiagramItemLayout::Of(visualRect(model()->index(lintRow, 0)));
    // Forwarding the second click as a press toggles the check box back or reports the eye a
    // second time.
    if (lrecLayout.mrecCheck.adjusted(-4, -8, 4, 8).contains(lrecPos) ||
        lrecLayout.mrecEye.adjusted(-3, -6, 3, 6).contains(lrecPos)) {
        mousePressEvent(aobjEvent);
        return;
    }
    // The row is made current before the signal, so a receiver reading the selection finds the
    // double-clicked item.
    setCurrentRow(lintRow);
    emit ItemDoubleClicked(lintRow);
    aobjEvent->accept();
}

void TListBoxDiagram::keyPressEvent(QKeyEvent* aobjEvent)
{
    // Delete is caught both as the platform's delete sequence and as the plain key, and never
    // reaches the base class.
    if (aobjEvent->matches(QKeySequence::Delete) || aobjEvent->key() == Qt::Key_Delete) {
        emit DeletePressed();
        aobjEvent->accept();
        return;
    }
    QListWidget::keyPressEvent(aobjEvent);
}

void TListBoxDiagram::leaveEvent(QEvent* aobjEvent)
{
    QListWidget::leaveEvent(aobjEvent);
    // During a drag the drag cursor stays even when the mouse leaves the list.
    if (!mblnDragging)
        viewport()->unsetCursor();
}

void TListBoxDiagram::UpdateHoverCursor(const QPoint& arecPos)
{
    // Over an item the cursor becomes a pointing hand; elsewhere the default cursor returns.
    if (RowAt(arecPos) >= 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void TListBoxDiagram::EndDrag()
{
    // Resets every drag field; the cursor is left to the caller, as mouseReleaseEvent shows.
    mblnDragging = false;
    mblnPressOnItemBody = false;
    mintDropRow = -1;
    viewport()->update();
}

void TListBoxDiagram::paintEvent(QPaintEvent* aobjEvent)
{
    QListWidget::paintEvent(aobjEvent);
    // The frame is drawn after the base paint so it lies on top of the target item.
    if (!mblnDragging || mintDropRow < 0)
        return;
    // The target item gets a frame: the dragged item takes its position.
    QPainter lobjPainter(viewport());
    lobjPainter.setPen(QPen(QColor(0x2F, 0x5C, 0x8A), 2, Qt::DashLine));
    lobjPainter.setBrush(Qt::NoBrush);
    // Shrinking by 1 and 2 pixels keeps the 2-pixel dashed pen inside the target item's rectangle.
    lobjPainter.drawRect(visualRect(model()->index(mintDropRow, 0)).adjusted(1, 1, -2, -2));
}
