/*
 * Maps symbol names to SVG pictures compiled into the library's "symbols" resource, renders them
 * into transparent images and keeps the screen pixmaps in QPixmapCache by picture name and pixel
 * size. SymbolPictureName chooses the screen or print variant and falls back to the line picture.
 * GetSymbolBitmap and PanePicture go through the cache, while GetSymbolImage renders anew on each
 * call. SetSymbolList fills list items with the text, the name under cintSubTextRole and the
 * screen picture. TSymbolItemDelegate paints such rows, drawing each picture on a dark tile
 * through DrawSymbolTile.
 */
#include "diagram/diagram_pane_symbols.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSvgRenderer>

// The pictures live in a resource of this static library; nothing outside it refers to the resource's
// initialiser, so it is called here before the first picture is read.
static void InitSymbolResources()
{
    // The function-local static runs its initialiser once, even when several threads call at the
    // same time. The function stands outside the anonymous namespace because Q_INIT_RESOURCE
    // cannot be used inside a namespace.
    static const bool lblnDone = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(lblnDone);
}

namespace {

// Dark tile colour that the white screen pictures are drawn on.
const QColor cclrTile(0x2C, 0x3E, 0x50);

const QHash<QString, QString>& PictureSuffixes()
{
    // Symbol name to picture suffix. Any name missing here falls back to "Line" in
    // SymbolPictureName.
    static const QHash<QString, QString> lobjSuffixes = {
        {"Transformer", "06_09_01_Transformer"},
        {"OCR", "07_17_14_OCR"},
        {"CB", "07_13_05_ACB_VCB_GCB"},
        {"CB+OCR", "CB_with_OCR"},
        {"PF", "07_21_01_PF"},
        {"ELCB", "xx_xx_xx_ELCB"},
        {"OLR", "07_13_21_THR"},
        {"MMS", "xx_xx_xx_MMS"},
        {"CMC", "xx_xx_xx_CMC"},
        {"Heater", "xx_xx_xx_H"},
        {"Motor", "xx_xx_xx_M"},
        {"Moter", "xx_xx_xx_M"},
        {"Lamp", "08_10_01_LAMP"},
        {"Cross", "Cross"},
        {"Circle", "Circle"},
        {"Point", "Point"},
        {"Line", "Line"},
    };
    return lobjSuffixes;
}

// Renders a compiled-in picture into a transparent image of the given pixel size.
QImage RenderPicture(const QString& astrPictureName, QSize arecPixels)
{
    InitSymbolResources();
    // The image starts fully transparent, so only the SVG's strokes cover it and the tile behind
    // shows through.
    QImage lobjImage(arecPixels, QImage::Format_ARGB32_Premultiplied);
    lobjImage.fill(Qt::transparent);
    // The path is ":/symbols/<picture name>.svg". A name with no such file gives an invalid
    // renderer, and the blank image is returned instead of an error.
    QSvgRenderer lobjRenderer(QStringLiteral(":/symbols/%1.svg").arg(astrPictureName));
    if (lobjRenderer.isValid()) {
        QPainter lobjPainter(&lobjImage);
        lobjPainter.setRenderHint(QPainter::Antialiasing);
        // The SVG is stretched to the whole square whatever its own aspect ratio.
        lobjRenderer.render(&lobjPainter, QRectF(QPointF(0, 0), QSizeF(arecPixels)));
    }
    return lobjImage;
}

QPixmap CachedPicture(const QString& astrPictureName, int aintSize, qreal adblRatio)
{
    // Physical pixels: a size of 40 at ratio 1.5 gives 60. qMax keeps at least one pixel for a
    // zero or negative size.
    const int lintPixels = qMax(1, qRound(aintSize * adblRatio));
    // The key holds the pixel count, not the ratio, so 40 at 1.5 and 60 at 1.0 share one cached
    // 60-pixel entry.
    const QString lstrKey = QStringLiteral("tsn-symbol:%1:%2").arg(astrPictureName).arg(lintPixels);
    QPixmap lobjPixmap;
    // The cache may evict entries; a missing one is rendered and inserted again.
    if (!QPixmapCache::find(lstrKey, &lobjPixmap)) {
        lobjPixmap = QPixmap::fromImage(RenderPicture(astrPictureName, QSize(lintPixels, lintPixels)));
        QPixmapCache::insert(lstrKey, lobjPixmap);
    }
    // The ratio is set after the lookup because the key does not hold it. The pixmap then paints
    // at aintSize logical pixels.
    lobjPixmap.setDevicePixelRatio(adblRatio);
    return lobjPixmap;
}

} // namespace

QString SymbolPictureName(const QString& astrSymbol, bool ablnDoPrint)
{
    // Example: "Moter" on screen gives "BMPDCW_xx_xx_xx_M", and an unknown name "X" gives
    // "BMPDCW_Line".
    const QString lstrSuffix = PictureSuffixes().value(astrSymbol, QStringLiteral("Line"));
    return (ablnDoPrint ? QStringLiteral("BMPDCB_") : QStringLiteral("BMPDCW_")) + lstrSuffix;
}

QPixmap GetSymbolBitmap(const QString& astrSymbol, bool ablnDoPrint, int aintSize, qreal adblRatio)
{
    return CachedPicture(SymbolPictureName(astrSymbol, ablnDoPrint), aintSize, adblRatio);
}

QImage GetSymbolImage(const QString& astrSymbol, bool ablnDoPrint, int aintPixels)
{
    // Rendered without the cache, at exactly aintPixels square and with no device pixel ratio.
    return RenderPicture(SymbolPictureName(astrSymbol, ablnDoPrint), QSize(aintPixels, aintPixels));
}

QString GetSymbolText(const TKVLFmxLang& aobjLang, const QString& astrSymbol)
{
    // For "CB" the label key is "SymbolName.CB".
    return aobjLang.LabelText(QStringLiteral("SymbolName.") + astrSymbol);
}

QStringList SymbolList(const TKVLDataObjectDictionary& aobjSystemParameters)
{
    QStringList larrSymbols;
    // Without a "SymbolList" array the result is empty; otherwise the array's order is kept.
    if (const TKVLDataObjectArray* lobjList = aobjSystemParameters.GetArray(QStringLiteral("SymbolList")))
        for (int i = 0; i < lobjList->GetCount(); ++i)
            larrSymbols << lobjList->GetValue(i)->AsString();
    return larrSymbols;
}

QPixmap PanePicture(const QString& astrName, int aintSize, qreal adblRatio)
{
    // Pane pictures are named directly and skip the symbol mapping.
    return CachedPicture(astrName, aintSize, adblRatio);
}

void SetSymbolList(QListWidget& aobjList, const QStringList& aarrSymbols, const TKVLFmxLang& aobjLang,
                   const QString& astrSymbol)
{
    // clear() deletes the old items before new ones are added.
    aobjList.clear();
    QListWidgetItem* lobjSelected = nullptr;
    for (const QString& lstrSymbol : aarrSymbols) {
        // Constructing the item with the list as parent appends it to the list.
        auto* lobjItem = new QListWidgetItem(GetSymbolText(aobjLang, lstrSymbol), &aobjList);
        lobjItem->setData(cintSubTextRole, lstrSymbol);
        // The screen picture at the default 40 pixels and ratio 1.
        lobjItem->setData(Qt::DecorationRole, GetSymbolBitmap(lstrSymbol, false));
        // With duplicate names only the first matching item is selected.
        if (lstrSymbol == astrSymbol && lobjSelected == nullptr)
            lobjSelected = lobjItem;
    }
    // A null current item and the clearSelection below leave no entry selected when nothing
    // matched.
    aobjList.setCurrentItem(lobjSelected);
    if (lobjSelected == nullptr)
        aobjList.clearSelection();
}

void DrawSymbolTile(QPainter& aobjPainter, const QRect& arecTile, const QString& astrSymbol)
{
    // save and restore keep the caller's pen, brush and hints unchanged after the tile is drawn.
    aobjPainter.save();
    aobjPainter.setRenderHint(QPainter::Antialiasing);
    aobjPainter.setPen(Qt::NoPen);
    aobjPainter.setBrush(cclrTile);
    aobjPainter.drawRoundedRect(QRectF(arecTile), 5, 5);
    // The paint device's ratio lets the picture render sharply on high-density screens; a painter
    // without a device uses 1.
    const qreal ldblRatio = aobjPainter.device() ? aobjPainter.device()->devicePixelRatioF() : 1.0;
    // The picture is 4 pixels smaller than the tile: a 48-pixel tile holds a 44-pixel picture.
    const int lintInner = arecTile.height() - 4;
    const QPixmap lobjPicture = GetSymbolBitmap(astrSymbol, false, lintInner, ldblRatio);
    // For a 48-pixel tile at (0,0), center() is (23,23). Subtracting (21,21) places the 44-pixel
    // picture at (2,2) to (45,45), leaving 2 pixels on each side.
    aobjPainter.drawPixmap(
        QRect(arecTile.center() - QPoint(lintInner / 2 - 1, lintInner / 2 - 1), QSize(lintInner, lintInner)),
        lobjPicture);
    aobjPainter.restore();
}

// ---------------------------------------------------------------------------------------------------
// TSymbolItemDelegate

TSymbolItemDelegate::TSymbolItemDelegate(int aintItemHeight, QObject* aobjParent)
    : QStyledItemDelegate(aobjParent), mintItemHeight(aintItemHeight)
{
}

QSize TSymbolItemDelegate::sizeHint(const QStyleOptionViewItem& aobjOption,
                                    const QModelIndex& aobjIndex) const
{
    // The width comes from the base delegate, and the height is always the fixed item height.
    return QSize(QStyledItemDelegate::sizeHint(aobjOption, aobjIndex).width(), mintItemHeight);
}

void TSymbolItemDelegate::paint(QPainter* aobjPainter, const QStyleOptionViewItem& aobjOption,
                                const QModelIndex& aobjIndex) const
{
    const QRect lrecItem = aobjOption.rect;
    aobjPainter->save();
    const bool lblnSelected = aobjOption.state & QStyle::State_Selected;
    aobjPainter->fillRect(lrecItem,
                          lblnSelected ? QColor(0xD6, 0xE6, 0xF5) : aobjOption.palette.base().color());
    // The tile is square, with 6 pixels of margin on the left and 4 above and below: a 56-pixel
    // row gives a 48-pixel tile.
    const int lintTile = lrecItem.height() - 8;
    const QRect lrecTile(lrecItem.left() + 6, lrecItem.top() + 4, lintTile, lintTile);
    DrawSymbolTile(*aobjPainter, lrecTile, aobjIndex.data(cintSubTextRole).toString());

    // The text starts 10 pixels right of the tile and stops short of the row's right edge.
    const QRect lrecText(lrecTile.right() + 10, lrecItem.top() + 4, lrecItem.right() - lrecTile.right() - 16,
                         lrecItem.height() - 8);
    QFont lfntTitle = aobjOption.font;
    lfntTitle.setBold(true);
    aobjPainter->setFont(lfntTitle);
    aobjPainter->setPen(aobjOption.palette.text().color());
    // The title fills the upper half and sits at its bottom, while the subtext fills the lower
    // half and sits at its top, so the two lines meet near the middle.
    const QRect lrecTitle(lrecText.left(), lrecText.top(), lrecText.width(), lrecText.height() / 2);
    aobjPainter->drawText(lrecTitle, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetrics(lfntTitle).elidedText(aobjIndex.data(Qt::DisplayRole).toString(),
                                                             Qt::ElideRight, lrecTitle.width()));
    QFont lfntSub = aobjOption.font;
    // The subtext is 90% of the item font's size and is drawn in grey below.
    lfntSub.setPointSizeF(lfntSub.pointSizeF() * 0.9);
    aobjPainter->setFont(lfntSub);
    aobjPainter->setPen(QColor(0x6A, 0x75, 0x80));
    const QRect lrecSub(lrecText.left(), lrecTitle.bottom() + 2, lrecText.width(), lrecText.height() / 2 - 2);
    aobjPainter->drawText(lrecSub, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(lfntSub).elidedText(aobjIndex.data(cintSubTextRole).toString(),
                                                           Qt::ElideRight, lrecSub.width()));
    aobjPainter->restore();
}
