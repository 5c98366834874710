#pragma once

// The list of the diagram pane: one 48-pixel item per component with its position number, symbol tile,
// title and caption, update hint, visibility eye and a check box for multiple selection. Items are
// reordered by dragging them onto another item.

#include <QListWidget>
#include <QPoint>
#include <QStyledItemDelegate>

// Item data besides the text (title), the subtext (caption, cintSubTextRole) and the check state.
inline constexpr int cintItemNoRole = Qt::UserRole + 2;    // "itemno": position + 1 as text
inline constexpr int cintSymbolRole = Qt::UserRole + 3;    // symbol name
inline constexpr int cintVisibleRole = Qt::UserRole + 4;   // bool: the eye picture
inline constexpr int cintHintRole = Qt::UserRole + 5;      // TDiagramHint
inline constexpr int cintComponentRole = Qt::UserRole + 6; // quintptr of the component's entry in Components
// The coordination check of the pair the item is the downstream device of: TDiagramCoordination, and
// the text its tooltip adds (the verdict and the worst margin).
inline constexpr int cintCoordinationRole = Qt::UserRole + 7;
inline constexpr int cintCoordinationTipRole = Qt::UserRole + 8;
// True on the upstream item of the pair the Coordination pane shows: drawn selected beside the selection.
inline constexpr int cintPairPartnerRole = Qt::UserRole + 9;

enum class TDiagramCoordination
{
    None,
    Marginal,
    Fails,
    Unchecked // not checked, or no current in common: the pair says nothing yet
};

// The update hint shown on an item.
enum class TDiagramHint
{
    None,
    Updated,
    Deprecated
};

// Where the parts of an item lie inside its rectangle.
struct TDiagramItemLayout
{
    QRect mrecCheck;
    QRect mrecNumber;
    QRect mrecSymbol;
    QRect mrecText;
    QRect mrecHint;
    QRect mrecEye;

    static TDiagramItemLayout Of(const QRect& arecItem);
};

class TDiagramItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* aobjPainter, const QStyleOptionViewItem& aobjOption,
               const QModelIndex& aobjIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& aobjOption, const QModelIndex& aobjIndex) const override;
    // Check boxes and eyes are handled by the list itself, which knows the item layout.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }
    // Titles and captions are cut to the pane's width; the tooltip shows them whole.
    bool helpEvent(QHelpEvent* aobjEvent, QAbstractItemView* aobjView, const QStyleOptionViewItem& aobjOption,
                   const QModelIndex& aobjIndex) override;
    // The item's whole title and caption, then its update notice (the item's own tooltip) if any.
    static QString ItemToolTip(const QModelIndex& aobjIndex);
};

class TListBoxDiagram : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int cintItemHeight = 48;

    explicit TListBoxDiagram(QWidget* aobjParent = nullptr);

    // The drag state of the last press (chart-independent copy of the press that may start a drag).
    QPoint ClickPos() const { return mrecClickPos; }
    Qt::MouseButton ClickButton() const { return menmClickButton; }
    Qt::KeyboardModifiers ClickShift() const { return msetClickShift; }
    bool Dragging() const { return mblnDragging; }
    int DropIndicatorRow() const { return mintDropRow; }

signals:
    // The eye of the item was clicked.
    void VisibilityClicked(int aintRow);
    // An item was dropped onto another one (rows in the list before the move).
    void ItemDropped(int aintFromRow, int aintToRow);
    // A left double click on an item.
    void ItemDoubleClicked(int aintRow);
    // A right-button release over an item without modifier keys.
    void ContextMenuAt(const QPoint& arecGlobalPos);
    // The Delete key was pressed in the list.
    void DeletePressed();

protected:
    void mousePressEvent(QMouseEvent* aobjEvent) override;
    void mouseMoveEvent(QMouseEvent* aobjEvent) override;
    void mouseReleaseEvent(QMouseEvent* aobjEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* aobjEvent) override;
    void leaveEvent(QEvent* aobjEvent) override;
    void keyPressEvent(QKeyEvent* aobjEvent) override;
    void paintEvent(QPaintEvent* aobjEvent) override;

private:
    int RowAt(const QPoint& arecPos) const;
    void UpdateHoverCursor(const QPoint& arecPos);
    void EndDrag();

    QPoint mrecClickPos{-1, -1};
    Qt::MouseButton menmClickButton = Qt::NoButton;
    Qt::KeyboardModifiers msetClickShift;
    bool mblnPressOnItemBody = false;
    bool mblnDragging = false;
    int mintDropRow = -1;
};
