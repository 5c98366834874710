/*
 * Builds, lays out and paints title blocks. StudyTitleBlockEntries turns a study's caption and
 * title-block fields into labelled entries with width weights. LayoutTitleBlock places the entries
 * into millimetre rectangles, using TitleBlockRows for the row count. PaintTitleBlock maps those
 * rectangles through a units-per-millimetre factor and draws frames, labels and values sized to
 * fit. Because the layout is in millimetres only, one set of cells serves painters at any scale.
 */
#include "output/title_block_layout.h"

#include "diagram/title_block.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// These are heights in millimetres; PaintTitleBlock turns them into pixel sizes by multiplying by
// adblUnitsPerMm.
constexpr double cdblLabelHeightMm = 1.6; // label text
constexpr double cdblValueHeightMm = 2.6; // value text at its largest
// This is the floor for the value-shrinking loop; a value that still overflows at this size is
// elided instead.
constexpr double cdblMinValueHeightMm = 1.5;
constexpr double cdblPaddingMm = 0.8;

// The label text is looked up as "TitleBlock." plus the key; an empty result falls back to the
// built-in Latin-1 text.
QString Label(const TKVLFmxLang& aobjLang, const QString& astrKey, const char* apszFallback)
{
    const QString strText = aobjLang.LabelText(QStringLiteral("TitleBlock.") + astrKey);
    return strText.isEmpty() ? QString::fromLatin1(apszFallback) : strText;
}

// The pixel size is rounded and kept at least 1. For example, 1.6 mm at 0.5 units/mm gives 0.8,
// which becomes 1.
QFont PixelFont(const QString& astrFamily, double adblPixels, bool ablnBold = false)
{
    QFont fntFont(astrFamily.isEmpty() ? QStringLiteral("DejaVu Sans") : astrFamily);
    fntFont.setPixelSize(std::max(1, int(std::lround(adblPixels))));
    fntFont.setBold(ablnBold);
    return fntFont;
}

} // namespace

std::vector<TTitleBlockEntry> StudyTitleBlockEntries(const TKVLDataObject& aobjDocument,
                                                     const TKVLFmxLang& aobjLang, const QDateTime& adtmNow)
{
    // A document without data yields a default title block and an empty title.
    const TKVLDataObjectDictionary* objRoot = aobjDocument.Data();
    const TTitleBlock objBlock = objRoot ? TTitleBlock::Read(*objRoot) : TTitleBlock();
    QString strTitle;
    if (objRoot) {
        // A caption that cannot be read raises TKVLError. The catch leaves the title empty instead
        // of failing the whole block.
        try {
            strTitle = aobjLang.LocaleText(objRoot->ReadAsString(QStringLiteral("Caption")));
        } catch (const TKVLError&) {
            strTitle.clear();
        }
    }
    QString strDate = objBlock.Value(TTitleBlock::tbfDate);
    if (strDate.isEmpty()) {
        const QString strFormat = aobjLang.LabelText(QStringLiteral("TitleBlock.DateFormat"));
        strDate = adtmNow.date().toString(strFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : strFormat);
    }
    using F = TTitleBlock;
    // The weights matter only in the one-row layout. They sum to 11.2, so the title takes 3/11.2,
    // about 27% of the width, and the revision about 4.5%.
    return {
        {Label(aobjLang, QStringLiteral("Title"), "Title"), strTitle.simplified(), 3.0},
        {Label(aobjLang, QStringLiteral("Project"), "Project"), objBlock.Value(F::tbfProject), 2.0},
        {Label(aobjLang, QStringLiteral("Client"), "Client"), objBlock.Value(F::tbfClient), 1.6},
        {Label(aobjLang, QStringLiteral("DrawingNo"), "Drawing No."), objBlock.Value(F::tbfDrawingNo), 1.1},
        {Label(aobjLang, QStringLiteral("Revision"), "Rev."), objBlock.Value(F::tbfRevision), 0.5},
        {Label(aobjLang, QStringLiteral("Engineer"), "Engineer"), objBlock.Value(F::tbfEngineer), 1.0},
        {Label(aobjLang, QStringLiteral("CheckedBy"), "Checked by"), objBlock.Value(F::tbfCheckedBy), 1.0},
        {Label(aobjLang, QStringLiteral("Date"), "Date"), strDate, 1.0},
    };
}

// One row is used when every entry fits in a single row; otherwise the title row is added to
// ceil((n−1)/c). For example, 8 entries in 3 columns give 1 + (7+2)/3 = 4 rows. Zero or fewer
// entries give 0 rows; columns below 1 count as 1.
int TitleBlockRows(int aintEntries, int aintColumns)
{
    if (aintEntries <= 0)
        return 0;
    aintColumns = std::max(1, aintColumns);
    if (aintColumns >= aintEntries)
        return 1;
    return 1 + (aintEntries - 1 + aintColumns - 1) / aintColumns;
}

std::vector<TTitleBlockCell> LayoutTitleBlock(const std::vector<TTitleBlockEntry>& aarrEntries,
                                              const QRectF& arecBox, int aintColumns)
{
    std::vector<TTitleBlockCell> arrCells;
    const int intCount = int(aarrEntries.size());
    if (intCount == 0)
        return arrCells;
    aintColumns = std::max(1, aintColumns);
    // This is the one-row case: each width is its weight's share of the box width, and the cells
    // are laid edge to edge from the left.
    if (aintColumns >= intCount) {
        const double dblTotal =
            std::accumulate(aarrEntries.begin(), aarrEntries.end(), 0.0,
                            [](double a, const TTitleBlockEntry& e) { return a + e.mdblWeight; });
        double dblX = arecBox.left();
        for (const TTitleBlockEntry& objEntry : aarrEntries) {
            const double dblWidth = arecBox.width() * objEntry.mdblWeight / dblTotal;
            arrCells.push_back({QRectF(dblX, arecBox.top(), dblWidth, arecBox.height()), objEntry.mstrLabel,
                                objEntry.mstrValue});
            dblX += dblWidth;
        }
        return arrCells;
    }
    const int intRows = TitleBlockRows(intCount, aintColumns);
    // All rows share the box height equally, the title's row included.
    const double dblRow = arecBox.height() / intRows;
    arrCells.push_back({QRectF(arecBox.left(), arecBox.top(), arecBox.width(), dblRow),
                        aarrEntries[0].mstrLabel, aarrEntries[0].mstrValue});
    for (int i = 1; i < intCount; ++i) {
        // Entry i (i ≥ 1) goes to row 1+(i−1)/c, column (i−1)%c. For example, with 3 columns,
        // entry 4 lands in row 2, column 0.
        const int intRow = 1 + (i - 1) / aintColumns;
        const int intColumn = (i - 1) % aintColumns;
        // This is the number of cells in this row, so a short last row is widened. For example, 8
        // entries in 3 columns put entry 7 alone in row 3: min(3, 7−6) = 1, so it spans the full
        // width.
        const int intInRow = std::min(aintColumns, intCount - 1 - (intRow - 1) * aintColumns);
        const double dblWidth = arecBox.width() / intInRow;
        arrCells.push_back(
            {QRectF(arecBox.left() + intColumn * dblWidth, arecBox.top() + intRow * dblRow, dblWidth, dblRow),
             aarrEntries[std::size_t(i)].mstrLabel, aarrEntries[std::size_t(i)].mstrValue});
    }
    return arrCells;
}

void PaintTitleBlock(QPainter& aobjPainter, const std::vector<TTitleBlockCell>& aarrCells,
                     double adblUnitsPerMm, const QString& astrFontFamily, double adblLineWidthMm)
{
    // Both position and size are scaled. For example, at 10 units/mm a cell at (5, 2) mm sized
    // 30×8 mm becomes (50, 20) sized 300×80.
    const auto Units = [adblUnitsPerMm](const QRectF& arecMm) {
        return QRectF(arecMm.topLeft() * adblUnitsPerMm, arecMm.size() * adblUnitsPerMm);
    };
    // The outer save and restore keep the pen, brush and font changes of this function from
    // leaking into the caller's painter.
    aobjPainter.save();
    QPen objPen(Qt::black);
    objPen.setWidthF(adblLineWidthMm * adblUnitsPerMm);
    const QFont fntLabel = PixelFont(astrFontFamily, cdblLabelHeightMm * adblUnitsPerMm);
    for (const TTitleBlockCell& objCell : aarrCells) {
        const QRectF recCell = Units(objCell.mrecBox);
        aobjPainter.setPen(objPen);
        aobjPainter.setBrush(Qt::white);
        aobjPainter.drawRect(recCell);
        const double dblPad = cdblPaddingMm * adblUnitsPerMm;
        // The padding is full on the left and right but halved at the top and bottom.
        const QRectF recInner = recCell.adjusted(dblPad, dblPad * 0.5, -dblPad, -dblPad * 0.5);
        aobjPainter.setPen(QColor(0x50, 0x50, 0x50));
        aobjPainter.setFont(fntLabel);
        // The label takes one line height from the inner top; the value gets whatever lies below
        // it.
        const double dblLabelBottom = recInner.top() + QFontMetricsF(fntLabel).height();
        aobjPainter.drawText(
            QRectF(recInner.left(), recInner.top(), recInner.width(), dblLabelBottom - recInner.top()),
            Qt::AlignLeft | Qt::AlignTop, objCell.mstrLabel);
        // An empty value leaves just the framed cell and its label.
        if (objCell.mstrValue.isEmpty())
            continue;
        // The value: the largest size up to the nominal one at which it fits, on one line or, in a tall
        // enough cell, wrapped onto two.
        const QRectF recValue(recInner.left(), dblLabelBottom, recInner.width(),
                              recInner.bottom() - dblLabelBottom);
        const int intFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        // The start is the nominal 2.6 mm or the value area's height divided by 1.25, whichever is
        // smaller. For example, a 2.5 mm area starts at 2.0 mm.
        double dblSize = std::min(cdblValueHeightMm, recValue.height() / adblUnitsPerMm / 1.25);
        QFont fntValue = PixelFont(astrFontFamily, dblSize * adblUnitsPerMm, true);
        // Each step shrinks by 10%. From 2.6 mm: 2.34, 2.11, 1.90, 1.71, 1.54, then 1.38, where
        // the loop stops even if the value still does not fit. A 0.5-unit overhang still counts as
        // fitting.
        while (dblSize > cdblMinValueHeightMm) {
            const QRectF recNeeded =
                QFontMetricsF(fntValue).boundingRect(recValue, intFlags, objCell.mstrValue);
            if (recNeeded.width() <= recValue.width() + 0.5 && recNeeded.height() <= recValue.height() + 0.5)
                break;
            dblSize *= 0.9;
            fntValue = PixelFont(astrFontFamily, dblSize * adblUnitsPerMm, true);
        }
        aobjPainter.setPen(Qt::black);
        aobjPainter.setFont(fntValue);
        aobjPainter.save();
        // Clipping to the cell keeps an oversized or wrapped value out of neighbouring cells. The
        // inner restore drops the clip before the next cell.
        aobjPainter.setClipRect(recCell, Qt::IntersectClip);
        // A value still too tall at the final size is elided to the area's width.
        const QString strShown =
            QFontMetricsF(fntValue).boundingRect(recValue, intFlags, objCell.mstrValue).height() <=
                    recValue.height() + 0.5
                ? objCell.mstrValue
                : QFontMetricsF(fntValue).elidedText(objCell.mstrValue, Qt::ElideRight, recValue.width());
        aobjPainter.drawText(recValue, intFlags, strShown);
        aobjPainter.restore();
    }
    aobjPainter.restore();
}
