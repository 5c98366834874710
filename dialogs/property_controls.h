#pragma once

// The controls the settings dialogs are built from beyond Qt's own: number boxes, the curve colour
// button, multi-column value lists, callout panels, lock boxes and their covers; and the per-control
// settings the validation reads (accepted characters, hint text, value range).

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <QWidget>

class QLabel;
class QToolButton;
class TInputRangeAndStep;

// ---- per-control settings ----
// The characters a numeric control accepts; the text selects the typing pattern and the normalisation
// on leaving ("1234567890", "-123456789.0", ...). Empty: any text.
void SetFilterChar(QWidget* aobjControl, const QString& astrFilterChar);
QString FilterChar(const QWidget* aobjControl);
// The hint text of a control bound to a value range, shown in the hint callout.
void SetTagString(QWidget* aobjControl, const QString& astrText);
QString TagString(const QWidget* aobjControl);
// The value range a control is bound to (owned by the dialog, which outlives its controls' use).
void SetTagObject(QWidget* aobjControl, const TInputRangeAndStep* aobjRange);
const TInputRangeAndStep* TagObject(const QWidget* aobjControl);

// The typing pattern of an accepted-characters setting, empty for settings without one.
QString FilterCharPattern(const QString& astrFilterChar);
// Typing: whether the proposed text is acceptable to a control with that setting (an empty text
// always is).
bool FilterCharAccepts(const QString& astrFilterChar, const QString& astrText);
// Leaving: the text in its normal form ("007" -> "7", "1.50" -> "1.5", "+" -> ""). A text that passed
// the typing pattern without being a number (a lone ".") is a TKVLConvertError.
QString FilterCharNormalize(const QString& astrFilterChar, const QString& astrText);

// Refuses keystrokes that would make the text unmatched by the control's accepted characters (read
// when typing, so the setting may change later).
class TFilterCharValidator : public QValidator
{
    Q_OBJECT
public:
    explicit TFilterCharValidator(QWidget* aobjControl);
    State validate(QString& astrInput, int& aintPos) const override;

private:
    QWidget* mobjControl;
};

// Puts a TFilterCharValidator on a line edit, or on the edit of an editable combo box.
void InstallFilterCharValidator(QWidget* aobjControl);

// ---- number box ----
enum class TNumberValueType
{
    Integer,
    Float
};

// A one-line numeric entry with bounds. Its value is its text read as a number; the dialog steps and
// normalises it through the value range in its tag object.
class TNumberBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumberBox(QWidget* aobjParent = nullptr);

    double Min() const { return mdblMin; }
    void SetMin(double adblMin) { mdblMin = adblMin; }
    double Max() const { return mdblMax; }
    void SetMax(double adblMax) { mdblMax = adblMax; }
    int DecimalDigits() const { return mintDecimalDigits; }
    void SetDecimalDigits(int aintDigits) { mintDecimalDigits = aintDigits; }
    TNumberValueType ValueType() const { return menmValueType; }
    void SetValueType(TNumberValueType aenmType) { menmValueType = aenmType; }
    double VertIncrement() const { return mdblVertIncrement; }
    void SetVertIncrement(double adblIncrement) { mdblVertIncrement = adblIncrement; }
    // The text as a number (StrToFloat): a TKVLConvertError for a text that is not one.
    double Value() const;

private:
    double mdblMin = 0.0;
    double mdblMax = 100.0;
    int mintDecimalDigits = 2;
    TNumberValueType menmValueType = TNumberValueType::Float;
    double mdblVertIncrement = 1.0;
};

// ---- colour button ----
// Shows a colour (0xAARRGGBB) as a swatch; clicking is the dialog's business.
class TColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TColorButton(QWidget* aobjParent = nullptr);
    quint32 Color() const { return mintColor; }
    void SetColor(quint32 aintColor);

protected:
    void paintEvent(QPaintEvent* aobjEvent) override;

private:
    quint32 mintColor = 0xFF000000;
};

// ---- multi-column list ----
// A list whose items flow left to right over a fixed number of columns. With more than one column
// the Up and Down keys act as Left and Right: they move to the previous and next item.
class TColumnListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TColumnListBox(QWidget* aobjParent = nullptr);
    int Columns() const { return mintColumns; }
    void SetColumns(int aintColumns);
    // The first item whose text equals the text (trimmed), or -1.
    int IndexOfText(const QString& astrText) const;
    // The selected item's text, empty when none is selected.
    QString SelectedText() const;
    bool HasSelection() const;
    // Selects and shows the item equal to the stored value, else the one equal to the default, else
    // none (a stored value the catalogue no longer lists falls back to the default).
    void SelectTextOrDefault(const QString& astrStored, const QString& astrDefault);

protected:
    QModelIndex moveCursor(CursorAction aenmAction, Qt::KeyboardModifiers aenmModifiers) override;
    void resizeEvent(QResizeEvent* aobjEvent) override;

private:
    void UpdateGrid();
    int mintColumns = 1;
};

// ---- callout panel ----
// A rounded panel with a pointer on its top edge (the update notice and the hint of number boxes).
class TCalloutPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TCalloutPanel(QWidget* aobjParent = nullptr);
    // Pointer on the top edge: its base width, its length and the distance of its base from the left.
    void SetCallout(int aintWidth, int aintLength, int aintOffset);
    int CalloutWidth() const { return mintCalloutWidth; }
    int CalloutLength() const { return mintCalloutLength; }
    int CalloutOffset() const { return mintCalloutOffset; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* aobjEvent) override;
    void mouseReleaseEvent(QMouseEvent* aobjEvent) override;

private:
    int mintCalloutWidth = 12;
    int mintCalloutLength = 4;
    int mintCalloutOffset = 80;
};

// ---- lock box and cover ----
// Which corners of a frame are rounded.
enum TFrameCorner : int
{
    tfcTopLeft = 1,
    tfcTopRight = 2,
    tfcBottomLeft = 4,
    tfcBottomRight = 8,
    tfcAll = 15
};

// A check box drawn as a padlock button. While checked it joins the cover below it, so only its two
// top corners are rounded ("frame.Corners").
class TLockCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TLockCheckBox(QWidget* aobjParent = nullptr);
    int FrameCorners() const { return mintCorners; }
    void SetFrameCorners(int aintCorners);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* aobjEvent) override;
    bool hitButton(const QPoint& arecPos) const override;

private:
    int mintCorners = tfcAll;
};

// The cover laid over a locked setting: a dark, partly transparent rectangle with "LOCKED" on it,
// rounded except at the top right where the lock box sits. Name it "LockCover..." and its label
// "LockText..." so that form translation gives both their look.
class TLockCover : public QWidget
{
    Q_OBJECT
public:
    TLockCover(const QString& astrName, QWidget* aobjParent = nullptr);
    QLabel* TextLabel() const { return mobjText; }

protected:
    void paintEvent(QPaintEvent* aobjEvent) override;
    void resizeEvent(QResizeEvent* aobjEvent) override;

private:
    QLabel* mobjText;
};

// The small "catalogue entry changed" sign that brings the update notice back.
class TNoticeImage : public QWidget
{
    Q_OBJECT
public:
    explicit TNoticeImage(QWidget* aobjParent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* aobjEvent) override;
    void mouseReleaseEvent(QMouseEvent* aobjEvent) override;
};
