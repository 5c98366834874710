/*
 * Measures, wraps and draws multi-line text boxes for chart labels, and places label rectangles on
 * a cell grid so they avoid one another. Measuring and drawing share a per-thread cache of
 * prepared static text lines and font line heights, so the sizes used to lay out a box match those
 * used to paint it. FitChartTextLines works from font metrics directly, wrapping at spaces,
 * eliding overlong words and cutting lines to the available height. PlaceLabel clamps a box into
 * the map area, asks the map for a free spot, falls back to a full scan and marks the chosen cells
 * taken; OccupyLabel marks cells without searching.
 */
#include "chart/chart_text_box.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Labels are redrawn with the same few texts on every paint; shaping a text is most of what drawing it
// costs, so each line is laid out once per font and kept. The pass runs on one thread at a time, but a
// cache per thread keeps any other thread safe.
class TTextCache
{
public:
    // The key joins the font key, a 0x1F separator and the text, so one hash serves every font and
    // the two parts stay apart.
    const QStaticText& Line(const QFont& afntFont, const QString& astrLine)
    {
        // Past cintLimit entries the whole hash is dropped instead of evicting single entries,
        // which bounds its size at the cost of re-preparing every line afterwards.
        if (mobjLines.size() > cintLimit)
            mobjLines.clear();
        const QString lstrKey = FontKey(afntFont) + QChar(0x1F) + astrLine;
        auto lobjIter = mobjLines.find(lstrKey);
        if (lobjIter == mobjLines.end()) {
            // Plain text format keeps markup in a label from being interpreted; prepare with an
            // identity transform and the font does the layout now, before the first draw.
            QStaticText lobjText(astrLine);
            lobjText.setTextFormat(Qt::PlainText);
            lobjText.setPerformanceHint(QStaticText::AggressiveCaching);
            lobjText.prepare(QTransform(), afntFont);
            lobjIter = mobjLines.insert(lstrKey, lobjText);
        }
        // The returned reference points into the hash and a later Line call that inserts or clears
        // can invalidate it, so callers use it before asking for another line.
        return *lobjIter;
    }
    double LineHeight(const QFont& afntFont)
    {
        const QString& lstrKey = FontKey(afntFont);
        auto lobjIter = mobjHeights.find(lstrKey);
        if (lobjIter == mobjHeights.end())
            lobjIter = mobjHeights.insert(lstrKey, QFontMetricsF(afntFont).height());
        return *lobjIter;
    }

private:
    // QFont::key() writes the whole description out, numbers and all; a pass uses two or three fonts,
    // so their keys are kept.
    const QString& FontKey(const QFont& afntFont)
    {
        // A linear search by QFont equality suits the handful of fonts a pass uses; once 16 are
        // held the list is emptied and refilled.
        for (const auto& [lfntFont, lstrKey] : marrKeys)
            if (lfntFont == afntFont)
                return lstrKey;
        if (marrKeys.size() >= 16)
            marrKeys.clear();
        marrKeys.emplace_back(afntFont, afntFont.key());
        // The reference into the vector stays valid until the next FontKey call appends or clears;
        // Line copies it into a new key and LineHeight finishes with it before any such call.
        return marrKeys.back().second;
    }

    static constexpr qsizetype cintLimit = 8192;
    std::vector<std::pair<QFont, QString>> marrKeys;
    QHash<QString, QStaticText> mobjLines;
    QHash<QString, double> mobjHeights;
};

TTextCache& TextCache()
{
    thread_local TTextCache lobjCache;
    return lobjCache;
}

} // namespace

QSizeF MeasureChartText(const QFont& afntFont, const QStringList& aarrLines, double adblLineSpacing)
{
    TTextCache& lobjCache = TextCache();
    const double ldblLine = lobjCache.LineHeight(afntFont);
    double ldblWidth = 0.0;
    double ldblHeight = 0.0;
    for (qsizetype i = 0; i < aarrLines.size(); ++i) {
        ldblWidth = std::max(ldblWidth, lobjCache.Line(afntFont, aarrLines.at(i)).size().width());
        ldblHeight += ldblLine + (i > 1 ? adblLineSpacing : 0.0);
    }
    return {ldblWidth, ldblHeight};
}

QStringList FitChartTextLines(const QFont& afntFont, const QStringList& aarrLines, double adblMaxWidth,
                              double adblMaxHeight)
{
    const QFontMetricsF lobjMetrics(afntFont);
    // The width never drops below that of "W...", so elision always has room for a letter and the
    // ellipsis even in a tiny box.
    const double ldblWidth = std::max(adblMaxWidth, lobjMetrics.horizontalAdvance(QStringLiteral("W...")));
    QStringList larrFitted;
    for (const QString& lstrLine : aarrLines) {
        // Lines that already fit are kept whole and never split.
        if (lobjMetrics.horizontalAdvance(lstrLine) <= ldblWidth) {
            larrFitted << lstrLine;
            continue;
        }
        QString lstrCurrent;
        for (const QString& lstrWord : lstrLine.split(QLatin1Char(' '))) {
            const QString lstrTried =
                lstrCurrent.isEmpty() ? lstrWord : lstrCurrent + QLatin1Char(' ') + lstrWord;
            // The first word of a line is taken even when too wide, so no line is empty and no
            // word is lost; such a word is elided below.
            if (lobjMetrics.horizontalAdvance(lstrTried) <= ldblWidth || lstrCurrent.isEmpty()) {
                lstrCurrent = lstrTried;
                continue;
            }
            // The current line is full: emit it and start the next line with the word that did not
            // fit.
            larrFitted << lstrCurrent;
            lstrCurrent = lstrWord;
        }
        larrFitted << lstrCurrent;
    }
    // Only single words wider than the box can still overflow at this point; they are cut with a
    // trailing ellipsis.
    for (QString& lstrLine : larrFitted)
        if (lobjMetrics.horizontalAdvance(lstrLine) > ldblWidth)
            lstrLine = lobjMetrics.elidedText(lstrLine, Qt::ElideRight, ldblWidth);
    // At least one line survives even when the height holds none; e.g. a height of 30 with 14 px
    // lines keeps 2, dropping the rest from the end.
    const qsizetype lintFit = std::max<qsizetype>(1, qsizetype(adblMaxHeight / lobjMetrics.height()));
    if (larrFitted.size() > lintFit)
        larrFitted = larrFitted.mid(0, lintFit);
    return larrFitted;
}

void DrawChartTextBox(QPainter& aobjPainter, const QRectF& arecBox, const TChartTextBoxStyle& arecStyle,
                      const QStringList& aarrLines)
{
    // A fully transparent background is not filled at all.
    if (arecStyle.mclrBack.alpha() != 0)
        aobjPainter.fillRect(arecBox, arecStyle.mclrBack);
    TTextCache& lobjCache = TextCache();
    const double ldblLineHeight = lobjCache.LineHeight(arecStyle.mfntFont);
    const QSizeF lrecBlock = MeasureChartText(arecStyle.mfntFont, aarrLines, arecStyle.mdblLineSpacing);
    const QMarginsF& lrecPad = arecStyle.mrecPadding;
    // Top alignment is the default when neither VCenter nor Bottom is set; the measured block
    // height centres or bottom-aligns the whole block.
    double ldblY = arecBox.top() + lrecPad.top();
    if (arecStyle.menmVert & Qt::AlignVCenter)
        ldblY += ((arecBox.height() - lrecPad.top() - lrecPad.bottom()) - lrecBlock.height()) / 2;
    else if (arecStyle.menmVert & Qt::AlignBottom)
        ldblY = arecBox.bottom() - lrecPad.bottom() - lrecBlock.height();
    aobjPainter.setFont(arecStyle.mfntFont);
    aobjPainter.setPen(arecStyle.mclrFont);
    for (qsizetype i = 0; i < aarrLines.size(); ++i) {
        if (i > 1)
            ldblY += arecStyle.mdblLineSpacing;
        const QStaticText& lobjLine = lobjCache.Line(arecStyle.mfntFont, aarrLines.at(i));
        double ldblX = arecBox.left() + lrecPad.left();
        // Left is the default; right places the line against the right padding, centre splits the
        // leftover inner width, e.g. inner width 100 and a 60 px line start 20 px after the left
        // padding.
        if (arecStyle.menmHorz & (Qt::AlignHCenter | Qt::AlignRight)) {
            const double ldblLine = lobjLine.size().width();
            ldblX = arecStyle.menmHorz & Qt::AlignRight
                        ? arecBox.right() - lrecPad.right() - ldblLine
                        : ldblX + ((arecBox.width() - lrecPad.left() - lrecPad.right()) - ldblLine) / 2;
        }
        // An empty line draws nothing but still advances one line height, so blank lines keep
        // their space.
        if (!aarrLines.at(i).isEmpty())
            aobjPainter.drawStaticText(QPointF(ldblX, ldblY), lobjLine);
        ldblY += ldblLineHeight;
    }
    // The frame is drawn last, over the text, and only when its pen has a style.
    if (arecStyle.mobjFrame.style() != Qt::NoPen) {
        aobjPainter.setPen(arecStyle.mobjFrame);
        aobjPainter.setBrush(Qt::NoBrush);
        aobjPainter.drawRect(arecBox);
    }
}

// Each edge is checked in turn; a box larger than the area ends aligned to the right and bottom
// edges, since those moves come last.
QRectF MoveBoxInside(const QRectF& arecBox, const QRectF& arecArea)
{
    QRectF lrecBox = arecBox;
    if (lrecBox.left() < arecArea.left())
        lrecBox.moveLeft(arecArea.left());
    if (lrecBox.top() < arecArea.top())
        lrecBox.moveTop(arecArea.top());
    if (lrecBox.right() > arecArea.right())
        lrecBox.moveRight(arecArea.right());
    if (lrecBox.bottom() > arecArea.bottom())
        lrecBox.moveBottom(arecArea.bottom());
    return lrecBox;
}

namespace {

// The grid's own search only looks right of a label and below its row; on a crowded chart the free
// room may lie left or above. This looks everywhere, column by column from the left, so that a label
// lands on free cells whenever the plot has any.
bool FindAnywhere(const TRectAreaMap& aobjMap, const TRectAreaMapItem& aobjItem,
                  std::unique_ptr<TRectAreaMapItem>& aobjFound)
{
    // The item's size in cells stays fixed while its origin moves over every column and row.
    const TAreaCellRect& lrecCells = aobjItem.MapRect();
    const int lintCellsW = lrecCells.Right - lrecCells.Left;
    const int lintCellsH = lrecCells.Bottom - lrecCells.Top;
    const TAreaRectF& lrecArea = aobjMap.AreaRectF();
    const TAreaRectF& lrecBox = aobjItem.ItemRectF();
    const QPointF lrecCell = aobjMap.Decade();
    // Columns outside and rows inside, so the leftmost free column wins and within it the topmost
    // row; the strict comparisons keep the moved rect's right and bottom below Width and Height.
    for (int c = 0; c + lintCellsW < aobjMap.Width(); ++c) {
        for (int r = 0; r + lintCellsH < aobjMap.Height(); ++r) {
            const TAreaCellRect lrecMoved{c, r, c + lintCellsW, r + lintCellsH};
            if (!aobjMap.IsEmpty(lrecMoved))
                continue;
            TAreaRectF lrecNew;
            // Cell indices become area coordinates through the map's Decade cell size, and the box
            // keeps its original width and height.
            lrecNew.Left = lrecArea.Left + float(c * lrecCell.x());
            lrecNew.Top = lrecArea.Top + float(r * lrecCell.y());
            lrecNew.Right = lrecNew.Left + lrecBox.Width();
            lrecNew.Bottom = lrecNew.Top + lrecBox.Height();
            aobjFound = std::make_unique<TRectAreaMapItem>(lrecNew, lrecMoved);
            return true;
        }
    }
    return false;
}

} // namespace

TPlacedLabel PlaceLabel(TRectAreaMap& aobjMap, const QRectF& arecBox)
{
    TPlacedLabel lrecPlaced;
    // The box is pulled inside the map area first so its cell rectangle lies on the grid.
    lrecPlaced.mrecBox = MoveBoxInside(arecBox, aobjMap.AreaRectF().ToRectF());
    const auto lobjItem = aobjMap.CreateAreaMapItem(TAreaRectF::FromRectF(lrecPlaced.mrecBox));
    std::unique_ptr<TRectAreaMapItem> lobjFound;
    lrecPlaced.mblnFound =
        aobjMap.FindMap(*lobjItem, lobjFound, true) || FindAnywhere(aobjMap, *lobjItem, lobjFound);
    if (lrecPlaced.mblnFound) {
        lrecPlaced.mrecBox = lobjFound->ItemRectF().ToRectF();
        // Moved is true only when the chosen cells differ from those of the clamped box.
        lrecPlaced.mblnMoved = !(lobjFound->MapRect() == lobjItem->MapRect());
    }
    // The chosen cells are marked with 1 so later labels on the same map avoid them.
    aobjMap.SetMap(*lobjFound, 1);
    return lrecPlaced;
}

void OccupyLabel(TRectAreaMap& aobjMap, const QRectF& arecBox)
{
    // Marks the box's cells as taken without any search, so PlaceLabel calls made afterwards treat
    // them as occupied.
    aobjMap.SetMap(*aobjMap.CreateAreaMapItem(TAreaRectF::FromRectF(arecBox)), 1);
}
