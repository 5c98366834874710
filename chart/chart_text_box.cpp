#include "chart/chart_text_box.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

QSizeF MeasureChartText(const QFont& afntFont, const QStringList& aarrLines, double adblLineSpacing)
{
    const QFontMetricsF lobjMetrics(afntFont);
    double ldblWidth = 0.0;
    double ldblHeight = 0.0;
    for (qsizetype i = 0; i < aarrLines.size(); ++i) {
        ldblWidth = std::max(ldblWidth, lobjMetrics.horizontalAdvance(aarrLines.at(i)));
        ldblHeight += lobjMetrics.height() + (i > 1 ? adblLineSpacing : 0.0);
    }
    return {ldblWidth, ldblHeight};
}

void DrawChartTextBox(QPainter& aobjPainter, const QRectF& arecBox, const TChartTextBoxStyle& arecStyle,
                      const QStringList& aarrLines)
{
    if (arecStyle.mclrBack.alpha() != 0)
        aobjPainter.fillRect(arecBox, arecStyle.mclrBack);
    const QFontMetricsF lobjMetrics(arecStyle.mfntFont);
    const QSizeF lrecBlock = MeasureChartText(arecStyle.mfntFont, aarrLines, arecStyle.mdblLineSpacing);
    const QMarginsF& lrecPad = arecStyle.mrecPadding;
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
        const QString& lstrLine = aarrLines.at(i);
        double ldblX = arecBox.left() + lrecPad.left();
        if (arecStyle.menmHorz & (Qt::AlignHCenter | Qt::AlignRight)) {
            const double ldblLine = lobjMetrics.horizontalAdvance(lstrLine);
            ldblX = arecStyle.menmHorz & Qt::AlignRight
                        ? arecBox.right() - lrecPad.right() - ldblLine
                        : ldblX + ((arecBox.width() - lrecPad.left() - lrecPad.right()) - ldblLine) / 2;
        }
        if (!lstrLine.isEmpty())
            aobjPainter.drawText(QPointF(ldblX, ldblY + lobjMetrics.ascent()), lstrLine);
        ldblY += lobjMetrics.height();
    }
    if (arecStyle.mobjFrame.style() != Qt::NoPen) {
        aobjPainter.setPen(arecStyle.mobjFrame);
        aobjPainter.setBrush(Qt::NoBrush);
        aobjPainter.drawRect(arecBox);
    }
}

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
    const TAreaCellRect& lrecCells = aobjItem.MapRect();
    const int lintCellsW = lrecCells.Right - lrecCells.Left;
    const int lintCellsH = lrecCells.Bottom - lrecCells.Top;
    const TAreaRectF& lrecArea = aobjMap.AreaRectF();
    const TAreaRectF& lrecBox = aobjItem.ItemRectF();
    const QPointF lrecCell = aobjMap.Decade();
    for (int c = 0; c + lintCellsW < aobjMap.Width(); ++c) {
        for (int r = 0; r + lintCellsH < aobjMap.Height(); ++r) {
            const TAreaCellRect lrecMoved{c, r, c + lintCellsW, r + lintCellsH};
            if (!aobjMap.IsEmpty(lrecMoved))
                continue;
            TAreaRectF lrecNew;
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
    lrecPlaced.mrecBox = MoveBoxInside(arecBox, aobjMap.AreaRectF().ToRectF());
    const auto lobjItem = aobjMap.CreateAreaMapItem(TAreaRectF::FromRectF(lrecPlaced.mrecBox));
    std::unique_ptr<TRectAreaMapItem> lobjFound;
    lrecPlaced.mblnFound = aobjMap.FindMap(*lobjItem, lobjFound, true) || FindAnywhere(aobjMap, *lobjItem, lobjFound);
    if (lrecPlaced.mblnFound) {
        lrecPlaced.mrecBox = lobjFound->ItemRectF().ToRectF();
        lrecPlaced.mblnMoved = !(lobjFound->MapRect() == lobjItem->MapRect());
    }
    aobjMap.SetMap(*lobjFound, 1);
    return lrecPlaced;
}

void OccupyLabel(TRectAreaMap& aobjMap, const QRectF& arecBox)
{
    aobjMap.SetMap(*aobjMap.CreateAreaMapItem(TAreaRectF::FromRectF(arecBox)), 1);
}
