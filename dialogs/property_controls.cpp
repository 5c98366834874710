/*
 * Implements the custom dialog controls and the per-control settings, which are kept as dynamic Qt
 * properties on each widget. The accepted-characters setting works in two stages:
 * FilterCharAccepts checks each keystroke against a fixed regular expression through
 * TFilterCharValidator, and FilterCharNormalize rewrites a finished text to its normal numeric
 * form. The tag object is stored only as a raw pointer, so the range must outlive any read of it.
 * The painted widgets draw themselves with QPainter and share CornerPath for frames rounded on
 * chosen corners. TColumnListBox recomputes its grid whenever items, their data or its size
 * change.
 */
#include "dialogs/property_controls.h"

#include "dialogs/input_range_and_step.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>

namespace {

// Dynamic property names for the per-control settings; a widget that never had one set reads back
// an empty text or a null pointer.
const char* const cstrFilterChar = "FilterChar";
const char* const cstrTagString = "TagString";
const char* const cstrTagObject = "TagObject";

// A rounded rectangle with a chosen set of rounded corners.
QPainterPath CornerPath(const QRectF& arecRect, double adblRadius, int aintCorners)
{
    QPainterPath lobjPath;
    const double r = adblRadius;
    const QRectF& q = arecRect;
    auto lfncRound = [aintCorners](int aintCorner) {
        return (aintCorners & aintCorner) != 0;
    };
    // Starts on the top edge, inset by r when the top-left corner is rounded, and runs clockwise.
    // Each rounded corner is a line to r short of the corner, then a quadratic curve with the
    // corner as its control point, which approximates a quarter arc.
    lobjPath.moveTo(q.left() + (lfncRound(tfcTopLeft) ? r : 0), q.top());
    if (lfncRound(tfcTopRight)) {
        lobjPath.lineTo(q.right() - r, q.top());
        lobjPath.quadTo(q.right(), q.top(), q.right(), q.top() + r);
    } else {
        lobjPath.lineTo(q.right(), q.top());
    }
    if (lfncRound(tfcBottomRight)) {
        lobjPath.lineTo(q.right(), q.bottom() - r);
        lobjPath.quadTo(q.right(), q.bottom(), q.right() - r, q.bottom());
    } else {
        lobjPath.lineTo(q.right(), q.bottom());
    }
    if (lfncRound(tfcBottomLeft)) {
        lobjPath.lineTo(q.left() + r, q.bottom());
        lobjPath.quadTo(q.left(), q.bottom(), q.left(), q.bottom() - r);
    } else {
        lobjPath.lineTo(q.left(), q.bottom());
    }
    if (lfncRound(tfcTopLeft)) {
        lobjPath.lineTo(q.left(), q.top() + r);
        lobjPath.quadTo(q.left(), q.top(), q.left() + r, q.top());
    } else {
        // With a square top-left corner, closing the subpath draws the left edge back to the
        // starting point.
        lobjPath.closeSubpath();
    }
    // After a rounded top-left curve the path already ends at its start; this marks the outline
    // closed.
    lobjPath.closeSubpath();
    return lobjPath;
}

// The sign kept by the signed settings: "+" stays when typed, "-" is part of the number.
QString SignPrefix(const QString& astrText)
{
    // Only a leading "+" is split off and restored, because the conversions keep a "-" inside the
    // number.
    return astrText.startsWith(u'+') ? u"+"_qs : QString();
}

QString WithoutPlus(const QString& astrText)
{
    return astrText.startsWith(u'+') ? astrText.mid(1) : astrText;
}

QString IntegerText(const QString& astrText)
{
    // Reformats through an integer, so "007" becomes "7". A failed conversion is thrown again with
    // the offending text in its message.
    try {
        return QString::number(TKVLJSONHelper::TextToInteger(astrText));
    } catch (const TKVLConvertError&) {
        throw TKVLConvertError(u"'%1' is not a valid integer value"_qs.arg(astrText));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Per-control settings

void SetFilterChar(QWidget* aobjControl, const QString& astrFilterChar)
{
    aobjControl->setProperty(cstrFilterChar, astrFilterChar);
}

QString FilterChar(const QWidget* aobjControl)
{
    return aobjControl->property(cstrFilterChar).toString();
}

void SetTagString(QWidget* aobjControl, const QString& astrText)
{
    aobjControl->setProperty(cstrTagString, astrText);
}

QString TagString(const QWidget* aobjControl)
{
    return aobjControl->property(cstrTagString).toString();
}

void SetTagObject(QWidget* aobjControl, const TInputRangeAndStep* aobjRange)
{
    // The pointer is stored as an integer in a QVariant. No ownership is taken and nothing clears
    // it, so the range must stay alive for as long as the control may read it.
    aobjControl->setProperty(cstrTagObject, QVariant::fromValue(reinterpret_cast<quintptr>(aobjRange)));
}

const TInputRangeAndStep* TagObject(const QWidget* aobjControl)
{
    // A control without the property gives a null pointer, because an invalid variant converts to
    // 0.
    return reinterpret_cast<const TInputRangeAndStep*>(
        aobjControl->property(cstrTagObject).value<quintptr>());
}

QString FilterCharPattern(const QString& astrFilterChar)
{
    // Exactly six settings have a pattern. The variants with "." allow at most one decimal point
    // anywhere, so a lone "." or a trailing "." passes. The signed variants allow one leading
    // sign. Any other setting maps to an empty pattern.
    static const QHash<QString, QString> sobjPatterns = {
        {u"1234567890"_qs, u"^[0-9]*$"_qs},
        {u"+-1234567890"_qs, u"^[-+]?[0-9]*$"_qs},
        {u"-1234567890"_qs, u"^[-]?[0-9]*$"_qs},
        {u"123456789.0"_qs, u"^[0-9]*[.]?[0-9]*$"_qs},
        {u"+-123456789.0"_qs, u"^[-+]?[0-9]*[.]?[0-9]*$"_qs},
        {u"-123456789.0"_qs, u"^[-]?[0-9]*[.]?[0-9]*$"_qs},
    };
    return sobjPatterns.value(astrFilterChar);
}

bool FilterCharAccepts(const QString& astrFilterChar, const QString& astrText)
{
    const QString lstrPattern = FilterCharPattern(astrFilterChar);
    // Empty text and settings without a pattern accept anything, so a field can always be cleared.
    // For example, "-" passes "-1234567890" but fails "1234567890".
    if (astrText.isEmpty() || lstrPattern.isEmpty())
        return true;
    const QRegularExpression lobjPattern(lstrPattern);
    return lobjPattern.match(astrText).hasMatch();
}

QString FilterCharNormalize(const QString& astrFilterChar, const QString& astrText)
{
    // Empty text comes back unchanged for every setting.
    if (astrText.isEmpty())
        return astrText;
    if (astrFilterChar == u"1234567890")
        return IntegerText(astrText);
    // A lone sign is a number still being typed and normalises to empty. Otherwise the "+" is
    // split off, the rest is normalised and the "+" is put back, so "+007" becomes "+7".
    if (astrFilterChar == u"+-1234567890") {
        if (astrText == u"+" || astrText == u"-")
            return QString();
        return SignPrefix(astrText) + IntegerText(WithoutPlus(astrText));
    }
    if (astrFilterChar == u"-1234567890")
        return astrText == u"-" ? QString() : IntegerText(astrText);
    // Decimal settings go through StrToFloat and back to the shortest text, so "1.50" becomes
    // "1.5". A lone "." passes the pattern, but it is not a number, so the conversion throws.
    if (astrFilterChar == u"123456789.0")
        return TKVLJSONHelper::NumberToText(StrToFloat(astrText));
    if (astrFilterChar == u"+-123456789.0") {
        if (astrText == u"+" || astrText == u"-")
            return QString();
        return SignPrefix(astrText) + TKVLJSONHelper::NumberToText(StrToFloat(WithoutPlus(astrText)));
    }
    if (astrFilterChar == u"-123456789.0")
        return astrText == u"-" ? QString() : TKVLJSONHelper::NumberToText(StrToFloat(astrText));
    // Settings outside the six known ones leave the text as typed.
    return astrText;
}

// The control is the validator's parent, so Qt deletes the validator with the control.
TFilterCharValidator::TFilterCharValidator(QWidget* aobjControl)
    : QValidator(aobjControl), mobjControl(aobjControl)
{
}

QValidator::State TFilterCharValidator::validate(QString& astrInput, int&) const
{
    // The setting is read on every keystroke, so a later change applies without reinstalling. A
    // rejected text is Invalid, never Intermediate, so the edit refuses the keystroke.
    return FilterCharAccepts(FilterChar(mobjControl), astrInput) ? Acceptable : Invalid;
}

void InstallFilterCharValidator(QWidget* aobjControl)
{
    QLineEdit* lobjEdit = qobject_cast<QLineEdit*>(aobjControl);
    if (auto* lobjCombo = qobject_cast<QComboBox*>(aobjControl))
        lobjEdit = lobjCombo->lineEdit();
    // Skips widgets that are neither line edits nor editable combo boxes, since a non-editable
    // combo has no line edit. Also skips edits that already carry this validator, so a second
    // install adds nothing.
    if (lobjEdit == nullptr || qobject_cast<const TFilterCharValidator*>(lobjEdit->validator()))
        return;
    // The combo box holds the setting; its edit only carries the validator.
    lobjEdit->setValidator(new TFilterCharValidator(aobjControl)); // owned by the control
}

// ---------------------------------------------------------------------------------------------------
// TNumberBox

TNumberBox::TNumberBox(QWidget* aobjParent) : QLineEdit(aobjParent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumberBox::Value() const
{
    return StrToFloat(text());
}

// ---------------------------------------------------------------------------------------------------
// TColorButton

TColorButton::TColorButton(QWidget* aobjParent) : QPushButton(aobjParent) {}

void TColorButton::SetColor(quint32 aintColor)
{
    mintColor = aintColor;
    update();
}

void TColorButton::paintEvent(QPaintEvent* aobjEvent)
{
    QPushButton::paintEvent(aobjEvent);
    QPainter lobjPainter(this);
    // The swatch is inset from every edge and painted over the button's own styled look.
    const QRect lrecSwatch = rect().adjusted(5, 5, -6, -6);
    // The colour is read as 0xAARRGGBB, so its alpha applies and a partly transparent colour shows
    // the button through the swatch.
    lobjPainter.fillRect(lrecSwatch, QColor::fromRgba(mintColor));
    lobjPainter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    lobjPainter.drawRect(lrecSwatch);
}

// ---------------------------------------------------------------------------------------------------
// TColumnListBox

TColumnListBox::TColumnListBox(QWidget* aobjParent) : QListWidget(aobjParent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Each entry as wide as its own text: with one size for all, taken from the first entry, longer
    // entries read "...".
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // The columns follow the widest entry: a list filled later must be measured again.
    for (auto lptrSignal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), lptrSignal, this, [this] { UpdateGrid(); });
    // (Not on a model reset: the list's model resets as the list is destroyed.)
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { UpdateGrid(); });
}

void TColumnListBox::SetColumns(int aintColumns)
{
    // Fewer than one column is treated as one. With more than one column, items flow left to right
    // and wrap into rows, and only a vertical scroll bar is possible.
    mintColumns = std::max(1, aintColumns);
    setFlow(mintColumns > 1 ? QListView::LeftToRight : QListView::TopToBottom);
    setWrapping(mintColumns > 1);
    setHorizontalScrollBarPolicy(mintColumns > 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    UpdateGrid();
}

int TColumnListBox::IndexOfText(const QString& astrText) const
{
    // Only the search text is trimmed; item texts are compared exactly as stored.
    const QString lstrText = astrText.trimmed();
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text() == lstrText)
            return i;
    }
    return -1;
}

QString TColumnListBox::SelectedText() const
{
    const QList<QListWidgetItem*> larrSelected = selectedItems();
    return larrSelected.isEmpty() ? QString() : larrSelected.first()->text();
}

bool TColumnListBox::HasSelection() const
{
    return !selectedItems().isEmpty();
}

void TColumnListBox::SelectTextOrDefault(const QString& astrStored, const QString& astrDefault)
{
    // A blank stored value goes straight to the default. If neither value is listed, both the
    // selection and the current row are cleared.
    int lintIndex = astrStored.trimmed().isEmpty() ? -1 : IndexOfText(astrStored);
    if (lintIndex < 0)
        lintIndex = IndexOfText(astrDefault);
    if (lintIndex < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(lintIndex);
    scrollToItem(item(lintIndex));
    // Selected while the dialog fills its lists, before the list is laid out: shown again once it is.
    QTimer::singleShot(0, this, [this] {
        // The list is the context object, so the call is dropped if the list is destroyed first.
        // It scrolls to whichever item is current when it runs.
        if (QListWidgetItem* lobjItem = currentItem())
            scrollToItem(lobjItem);
    });
}

QModelIndex TColumnListBox::moveCursor(CursorAction aenmAction, Qt::KeyboardModifiers aenmModifiers)
{
    // In multi-column mode, Up and Left go to the previous row and Down and Right to the next,
    // clamped to the first and last item. With no current row, both directions give row 0. All
    // other moves and single-column lists use the default behaviour.
    if (mintColumns > 1 && count() > 0) {
        const int lintRow = currentRow();
        if (aenmAction == MoveUp || aenmAction == MoveLeft)
            return model()->index(std::max(0, lintRow - 1), 0);
        if (aenmAction == MoveDown || aenmAction == MoveRight)
            return model()->index(lintRow < 0 ? 0 : std::min(count() - 1, lintRow + 1), 0);
    }
    return QListWidget::moveCursor(aenmAction, aenmModifiers);
}

void TColumnListBox::resizeEvent(QResizeEvent* aobjEvent)
{
    QListWidget::resizeEvent(aobjEvent);
    UpdateGrid();
}

void TColumnListBox::UpdateGrid()
{
    // A single column drops the grid with an invalid size, so items take their natural size.
    if (mintColumns <= 1) {
        setGridSize(QSize());
        return;
    }
    // Sized from the frame, not the viewport, which is laid out only once shown; room is kept for
    // the vertical scroll bar so that a long list does not push its last column out of sight.
    const int lintViewport =
        std::max(1, width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width());
    // As many of the designed columns as fit the widest entry whole: "0.63" must not read "...".
    const QFontMetrics lobjMetrics = fontMetrics();
    int lintWidest = 0;
    for (int i = 0; i < count(); ++i)
        lintWidest = std::max(lintWidest, lobjMetrics.horizontalAdvance(item(i)->text()));
    // The item's own margins and focus frame on both sides.
    lintWidest += 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    // Example: a 300-pixel viewport and a widest entry of 60 including margins fit 5 columns. With
    // 4 designed columns, 4 are used, each 75 pixels wide.
    const int lintColumns = std::clamp(lintViewport / lintWidest, 1, mintColumns);
    const int lintWidth = std::max(1, lintViewport / lintColumns);
    const QSize lrecGrid(lintWidth, fontMetrics().height() + 6);
    // Set only on a change, because setting the grid lays the items out again and this runs on
    // every insert, removal, data change and resize.
    if (gridSize() != lrecGrid)
        setGridSize(lrecGrid);
}

// ---------------------------------------------------------------------------------------------------
// TCalloutPanel

TCalloutPanel::TCalloutPanel(QWidget* aobjParent) : QWidget(aobjParent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TCalloutPanel::SetCallout(int aintWidth, int aintLength, int aintOffset)
{
    mintCalloutWidth = aintWidth;
    mintCalloutLength = aintLength;
    mintCalloutOffset = aintOffset;
    // The top margin includes the pointer length, so child content sits in the body below the
    // pointer.
    setContentsMargins(8, 6 + mintCalloutLength, 8, 6);
    update();
}

void TCalloutPanel::paintEvent(QPaintEvent*)
{
    QPainter lobjPainter(this);
    lobjPainter.setRenderHint(QPainter::Antialiasing);
    // The body begins below the pointer. The half-pixel insets put the 1-pixel pen on pixel
    // centres for crisp antialiased edges.
    const QRectF lrecBody = QRectF(rect()).adjusted(0.5, mintCalloutLength + 0.5, -0.5, -0.5);
    QPainterPath lobjPath;
    lobjPath.addRoundedRect(lrecBody, 4, 4);
    QPolygonF lobjPointer;
    // The pointer is a triangle from the offset to offset plus width, with its tip at the top
    // edge. Its base sits one pixel inside the body, so the union leaves no seam. Example: offset
    // 80 and width 12 put the tip at x 86.
    lobjPointer << QPointF(mintCalloutOffset, lrecBody.top() + 1)
                << QPointF(mintCalloutOffset + mintCalloutWidth / 2.0, 0.5)
                << QPointF(mintCalloutOffset + mintCalloutWidth, lrecBody.top() + 1);
    QPainterPath lobjPointerPath;
    lobjPointerPath.addPolygon(lobjPointer);
    lobjPointerPath.closeSubpath();
    lobjPath = lobjPath.united(lobjPointerPath);
    lobjPainter.setPen(QPen(palette().color(QPalette::Mid), 1));
    lobjPainter.setBrush(palette().color(QPalette::ToolTipBase));
    lobjPainter.drawPath(lobjPath);
}

void TCalloutPanel::mouseReleaseEvent(QMouseEvent* aobjEvent)
{
    // Emits only when the left button is released inside the panel, so moving out before release
    // cancels the click.
    if (aobjEvent->button() == Qt::LeftButton && rect().contains(aobjEvent->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(aobjEvent);
}

// ---------------------------------------------------------------------------------------------------
// TLockCheckBox

TLockCheckBox::TLockCheckBox(QWidget* aobjParent) : QCheckBox(aobjParent)
{
    setProperty("StyleLookup", u"lockbuttonstyle"_qs);
    setCursor(Qt::PointingHandCursor);
}

void TLockCheckBox::SetFrameCorners(int aintCorners)
{
    mintCorners = aintCorners;
    update();
}

QSize TLockCheckBox::sizeHint() const
{
    return {24, 24};
}

bool TLockCheckBox::hitButton(const QPoint& arecPos) const
{
    // The whole widget is clickable, not just the style's indicator area.
    return rect().contains(arecPos);
}

void TLockCheckBox::paintEvent(QPaintEvent*)
{
    QPainter lobjPainter(this);
    lobjPainter.setRenderHint(QPainter::Antialiasing);
    const QRectF lrecFrame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor lclrFrame = isChecked() ? QColor::fromRgba(0xFF202020) : palette().color(QPalette::Mid);
    lobjPainter.setPen(QPen(lclrFrame, 1));
    lobjPainter.setBrush(isChecked() ? QColor::fromRgba(0xFF505050) : palette().color(QPalette::Button));
    lobjPainter.drawPath(CornerPath(lrecFrame, 4, mintCorners));

    // The padlock: body and shackle, the shackle open while unlocked.
    const QColor lclrGlyph = isChecked() ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
    const double w = width(), h = height();
    // The glyph scales with the widget. At 24 by 24, the body is about 10.6 by 7.9 pixels.
    const QRectF lrecBody(w * 0.28, h * 0.47, w * 0.44, h * 0.33);
    lobjPainter.setPen(Qt::NoPen);
    lobjPainter.setBrush(isEnabled() ? lclrGlyph : palette().color(QPalette::Mid));
    lobjPainter.drawRoundedRect(lrecBody, 1.5, 1.5);
    lobjPainter.setBrush(Qt::NoBrush);
    lobjPainter.setPen(QPen(isEnabled() ? lclrGlyph : palette().color(QPalette::Mid), 1.8));
    // While unchecked, the shackle is raised by 8% of the height and its right leg is not drawn,
    // so the lock looks open.
    const double ldblLift = isChecked() ? 0.0 : h * 0.08;
    const QRectF lrecShackle(w * 0.36, h * 0.22 - ldblLift, w * 0.28, h * 0.36);
    // Angles are in sixteenths of a degree, so this draws the upper half of the ellipse.
    lobjPainter.drawArc(lrecShackle, 0, 180 * 16);
    lobjPainter.drawLine(QPointF(lrecShackle.left(), lrecShackle.center().y()),
                         QPointF(lrecShackle.left(), lrecBody.top()));
    if (isChecked())
        lobjPainter.drawLine(QPointF(lrecShackle.right(), lrecShackle.center().y()),
                             QPointF(lrecShackle.right(), lrecBody.top()));
    if (hasFocus()) {
        lobjPainter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        lobjPainter.setBrush(Qt::NoBrush);
        // The focus frame is inset 2 pixels with a smaller radius and the same rounded corners, so
        // it follows the outer frame.
        lobjPainter.drawPath(CornerPath(lrecFrame.adjusted(2, 2, -2, -2), 3, mintCorners));
    }
}

// ---------------------------------------------------------------------------------------------------
// TLockCover

TLockCover::TLockCover(const QString& astrName, QWidget* aobjParent) : QWidget(aobjParent)
{
    setObjectName(u"LockCover"_qs + astrName);
    QPalette lobjPalette = palette();
    // A low alpha lets the setting under the cover stay visible.
    lobjPalette.setColor(QPalette::Window, QColor::fromRgba(0x20202020));
    setPalette(lobjPalette);
    mobjText = new QLabel(u"LOCKED"_qs, this); // owned by the cover
    mobjText->setObjectName(u"LockText"_qs + astrName);
    mobjText->setAlignment(Qt::AlignCenter);
    // The label passes mouse events through, so clicks reach the cover rather than the label.
    mobjText->setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TLockCover::paintEvent(QPaintEvent*)
{
    QPainter lobjPainter(this);
    lobjPainter.setRenderHint(QPainter::Antialiasing);
    lobjPainter.setPen(QPen(QColor::fromRgba(0xFF202020), 1));
    lobjPainter.setBrush(palette().color(QPalette::Window));
    lobjPainter.drawPath(CornerPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4,
                                    tfcTopLeft | tfcBottomLeft | tfcBottomRight));
}

void TLockCover::resizeEvent(QResizeEvent* aobjEvent)
{
    QWidget::resizeEvent(aobjEvent);
    // The label always fills the cover, so "LOCKED" stays centred at any size.
    mobjText->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------------
// TNoticeImage

TNoticeImage::TNoticeImage(QWidget* aobjParent) : QWidget(aobjParent)
{
    setCursor(Qt::PointingHandCursor);
    resize(12, 12);
}

void TNoticeImage::paintEvent(QPaintEvent*)
{
    QPainter lobjPainter(this);
    lobjPainter.setRenderHint(QPainter::Antialiasing);
    const QRectF lrecCircle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    lobjPainter.setPen(Qt::NoPen);
    lobjPainter.setBrush(QColor(0xE0, 0x80, 0x00));
    lobjPainter.drawEllipse(lrecCircle);
    // The pen width grows with the widget but is never below 1.5; at 12 pixels it is about 1.7.
    // The round cap makes the single point below draw as a dot.
    lobjPainter.setPen(QPen(Qt::white, std::max(1.5, width() / 7.0), Qt::SolidLine, Qt::RoundCap));
    const double x = width() / 2.0;
    lobjPainter.drawLine(QPointF(x, height() * 0.22), QPointF(x, height() * 0.58));
    lobjPainter.drawPoint(QPointF(x, height() * 0.78));
}

void TNoticeImage::mouseReleaseEvent(QMouseEvent* aobjEvent)
{
    // As with the callout panel, only a left-button release inside the widget counts as a click.
    if (aobjEvent->button() == Qt::LeftButton && rect().contains(aobjEvent->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(aobjEvent);
}
