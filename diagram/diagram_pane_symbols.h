#pragma once

// The diagram symbols (the single-line-diagram pictures of the pane items and the report) and the small
// pictures of the pane (visibility eye, update hint, select-all check). The pictures are SVG files
// compiled into the program, drawn white for the screen's dark symbol tiles and black for printing.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QListWidget;
class TKVLDataObjectDictionary;
class TKVLFmxLang;

// Item data of the symbol lists and the pane: the "subtext" under an item's text.
inline constexpr int cintSubTextRole = Qt::UserRole + 1;

// The picture name of a symbol: "BMPDCW_..." for the screen, "BMPDCB_..." for printing. "Moter" (an old
// spelling found in documents) is the motor; any unknown name is the plain line.
QString SymbolPictureName(const QString& astrSymbol, bool ablnDoPrint);
// The symbol picture at a size in device-independent pixels, for a device pixel ratio.
QPixmap GetSymbolBitmap(const QString& astrSymbol, bool ablnDoPrint, int aintSize = 40,
                        qreal adblRatio = 1.0);
// The same picture as an image of exactly that many pixels (report rows, drawings).
QImage GetSymbolImage(const QString& astrSymbol, bool ablnDoPrint, int aintPixels);
// The symbol's display text: the language label "SymbolName." + name.
QString GetSymbolText(const TKVLFmxLang& aobjLang, const QString& astrSymbol);
// The names of the system parameters' "SymbolList", in order.
QStringList SymbolList(const TKVLDataObjectDictionary& aobjSystemParameters);

// The pane's own pictures by name: "BMPDIV_Visible", "BMPDIV_Hide", "BMPUPD_Updated",
// "BMPUPD_Deprecated", "BMPCB_Checked", "BMPCB_Unchecked", "BMPCB_Grayed", "BMPCB_Disabled".
QPixmap PanePicture(const QString& astrName, int aintSize, qreal adblRatio = 1.0);

// Fills a list with one item per symbol name (text = display text, subtext = name, picture = screen
// picture) and selects the entry equal to astrSymbol; none is selected when no entry is equal.
void SetSymbolList(QListWidget& aobjList, const QStringList& aarrSymbols, const TKVLFmxLang& aobjLang,
                   const QString& astrSymbol);

// Draws a symbol list item: the symbol on its dark tile, the text and, smaller, the subtext.
class TSymbolItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TSymbolItemDelegate(int aintItemHeight, QObject* aobjParent = nullptr);
    void paint(QPainter* aobjPainter, const QStyleOptionViewItem& aobjOption,
               const QModelIndex& aobjIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& aobjOption, const QModelIndex& aobjIndex) const override;

private:
    int mintItemHeight;
};

// The dark rounded tile a white symbol is drawn on.
void DrawSymbolTile(QPainter& aobjPainter, const QRect& arecTile, const QString& astrSymbol);
