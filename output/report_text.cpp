/*
 * Renders short report strings marked with a small HTML subset: b, i, u, sub, sup and font color.
 * ParseReportHtml splits the text at tags into runs, each carrying the look of the tags open at
 * that point; unknown tags are dropped and their inner text kept. DrawReportRuns paints those runs
 * on one shared baseline; the other helpers draw plain text clipped to a box, shrink wrapped text
 * down to a floor before eliding it, or shrink a single line before eliding it. Every drawing
 * helper saves the painter, clips to its box and restores the painter, so the caller's state comes
 * through unchanged.
 */
#include "output/report_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace {

QString DecodeEntities(QString astrText)
{
    astrText.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&nbsp;", QChar(0xA0));
    // &amp; is decoded last so that "&amp;lt;" becomes the literal "&lt;" rather than "<".
    return astrText.replace("&amp;", "&");
}

// Bold, italic and underline are counters so nested tags stay on until the outermost one closes;
// script and colour are stacks where the innermost tag wins.
struct TLook
{
    int mintBold = 0, mintItalic = 0, mintUnderline = 0;
    QList<int> marrScript;
    QList<QColor> marrColors;
};

void ApplyTag(TLook& aobjLook, const QString& astrTag)
{
    static const QRegularExpression cobjColor(R"(color\s*=\s*["']?([^"'\s>]+))",
                                              QRegularExpression::CaseInsensitiveOption);
    const bool blnClose = astrTag.startsWith('/');
    // The name is the first word, lower-cased: "/FONT" and "font color=red" both give "font".
    const QString strName = astrTag.mid(blnClose ? 1 : 0).section(' ', 0, 0).trimmed().toLower();
    const int intStep = blnClose ? -1 : 1;
    // Counters never go below zero, so a stray closing tag cannot cancel a later opening one.
    if (strName == "b")
        aobjLook.mintBold = qMax(0, aobjLook.mintBold + intStep);
    else if (strName == "i")
        aobjLook.mintItalic = qMax(0, aobjLook.mintItalic + intStep);
    else if (strName == "u")
        aobjLook.mintUnderline = qMax(0, aobjLook.mintUnderline + intStep);
    else if (strName == "sub" || strName == "sup") {
        if (blnClose) {
            if (!aobjLook.marrScript.isEmpty())
                aobjLook.marrScript.removeLast();
        } else {
            aobjLook.marrScript.append(strName == "sub" ? -1 : 1);
        }
    } else if (strName == "font") {
        if (blnClose) {
            if (!aobjLook.marrColors.isEmpty())
                aobjLook.marrColors.removeLast();
        } else {
            const QRegularExpressionMatch objMatch = cobjColor.match(astrTag);
            // "font color='#ff0000'" captures "#ff0000"; a font tag without a colour pushes an
            // invalid colour, so that its closing tag still pops the right entry.
            aobjLook.marrColors.append(objMatch.hasMatch() ? QColor(objMatch.captured(1)) : QColor());
        }
    }
}

QFont RunFont(const QFont& afntBase, const TReportTextRun& aobjRun)
{
    QFont fntRun = afntBase;
    // A bold base font stays bold even where the run is not.
    fntRun.setBold(aobjRun.mblnBold || afntBase.bold());
    fntRun.setItalic(aobjRun.mblnItalic);
    fntRun.setUnderline(aobjRun.mblnUnderline);
    // Sub- and superscripts are drawn at 70 percent of the base size: 10 pt becomes 7 pt.
    if (aobjRun.mintScript != 0)
        fntRun.setPointSizeF(afntBase.pointSizeF() * 0.7);
    return fntRun;
}

} // namespace

QList<TReportTextRun> ParseReportHtml(const QString& astrText)
{
    QList<TReportTextRun> arrRuns;
    TLook objLook;
    auto Append = [&](const QString& astrPiece) {
        // Empty pieces, such as the text between two adjacent tags, produce no run.
        if (astrPiece.isEmpty())
            return;
        TReportTextRun objRun;
        objRun.mstrText = DecodeEntities(astrPiece);
        objRun.mblnBold = objLook.mintBold > 0;
        objRun.mblnItalic = objLook.mintItalic > 0;
        objRun.mblnUnderline = objLook.mintUnderline > 0;
        objRun.mintScript = objLook.marrScript.isEmpty() ? 0 : objLook.marrScript.last();
        objRun.mclrColor = objLook.marrColors.isEmpty() ? QColor() : objLook.marrColors.last();
        arrRuns.append(objRun);
    };
    qsizetype intPos = 0;
    while (intPos < astrText.size()) {
        const qsizetype intOpen = astrText.indexOf('<', intPos);
        const qsizetype intClose = intOpen < 0 ? -1 : astrText.indexOf('>', intOpen);
        // A "<" with no ">" after it is kept as plain text, along with the rest of the string.
        if (intOpen < 0 || intClose < 0) {
            Append(astrText.mid(intPos));
            break;
        }
        Append(astrText.mid(intPos, intOpen - intPos));
        // "H<sub>2</sub>O" yields the runs "H", "2" with script -1, and "O".
        ApplyTag(objLook, astrText.mid(intOpen + 1, intClose - intOpen - 1).trimmed());
        intPos = intClose + 1;
    }
    return arrRuns;
}

QString ReportPlainText(const QString& astrText)
{
    QString strPlain;
    for (const TReportTextRun& objRun : ParseReportHtml(astrText))
        strPlain += objRun.mstrText;
    return strPlain;
}

void DrawReportRuns(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntBase,
                    const QList<TReportTextRun>& aarrRuns, Qt::Alignment aenmAlign)
{
    if (aarrRuns.isEmpty())
        return;
    QPaintDevice* objDevice = aobjPainter.device();
    double dblWidth = 0;
    for (const TReportTextRun& objRun : aarrRuns)
        dblWidth += QFontMetricsF(RunFont(afntBase, objRun), objDevice).horizontalAdvance(objRun.mstrText);
    const QFontMetricsF objBase(afntBase, objDevice);
    // The base font's ascent and descent centre the line vertically in the box; the vertical
    // alignment flags are not read.
    const double dblBaseline = arecBox.center().y() + (objBase.ascent() - objBase.descent()) / 2.0;
    double dblX = arecBox.left();
    if (aenmAlign & Qt::AlignRight)
        dblX = arecBox.right() - dblWidth;
    else if (aenmAlign & Qt::AlignHCenter)
        dblX = arecBox.center().x() - dblWidth / 2.0;
    aobjPainter.save();
    aobjPainter.setClipRect(arecBox, Qt::IntersectClip);
    // Runs without a valid colour use the pen the caller set.
    const QColor clrBase = aobjPainter.pen().color();
    for (const TReportTextRun& objRun : aarrRuns) {
        const QFont fntRun = RunFont(afntBase, objRun);
        aobjPainter.setFont(fntRun);
        aobjPainter.setPen(objRun.mclrColor.isValid() ? objRun.mclrColor : clrBase);
        double dblY = dblBaseline;
        // Offsets come from the base font's ascent: subscripts go down by a quarter of it,
        // superscripts up by 0.4 of it.
        if (objRun.mintScript < 0)
            dblY += objBase.ascent() * 0.25;
        else if (objRun.mintScript > 0)
            dblY -= objBase.ascent() * 0.4;
        aobjPainter.drawText(QPointF(dblX, dblY), objRun.mstrText);
        // Each run advances by its own font's width, so bold and small runs sit side by side
        // without gaps or overlaps.
        dblX += QFontMetricsF(fntRun, objDevice).horizontalAdvance(objRun.mstrText);
    }
    aobjPainter.restore();
}

void DrawReportText(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                    const QString& astrText, int aintFlags)
{
    if (astrText.isEmpty())
        return;
    aobjPainter.save();
    aobjPainter.setClipRect(arecBox, Qt::IntersectClip);
    aobjPainter.setFont(afntFont);
    aobjPainter.drawText(arecBox, aintFlags, astrText);
    aobjPainter.restore();
}

void DrawReportTitle(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                     const QString& astrText)
{
    // A title may shrink to two thirds of its size before it is cut off.
    DrawReportWrapped(aobjPainter, arecBox, afntFont, astrText, Qt::AlignHCenter | Qt::AlignTop, 2.0 / 3.0);
}

void DrawReportWrapped(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                       const QString& astrText, int aintAlignment, double adblSmallest)
{
    // simplified folds line breaks and runs of spaces into single spaces, so the box's word wrap
    // alone decides the lines.
    const QString strText = astrText.simplified();
    if (strText.isEmpty())
        return;
    const int cintFlags = aintAlignment | Qt::TextWordWrap;
    aobjPainter.save();
    QFont fntFont = afntFont;
    // A font sized in pixels reports no point size, so 10 points is used as the base.
    const double dblBase = afntFont.pointSizeF() > 0 ? afntFont.pointSizeF() : 10.0;
    // Measure on the painter's device so that the sizes are those that will be drawn.
    const auto Fits = [&](const QFont& afntTry) {
        const QFontMetricsF objMetrics(afntTry, aobjPainter.device());
        const QRectF recNeeded = objMetrics.boundingRect(arecBox, cintFlags, strText);
        // The half-unit tolerance lets text that fits up to rounding count as fitting.
        return recNeeded.height() <= arecBox.height() + 0.5 && recNeeded.width() <= arecBox.width() + 0.5;
    };
    // Sizes step down by a twelfth of the base: 12 pt tries 12, 11, 10, 9 and 8, with 2/3 as the
    // floor; the tiny epsilon keeps the floor size from being skipped through rounding.
    for (double dblSize = dblBase; dblSize >= dblBase * adblSmallest - 1e-9; dblSize -= dblBase / 12.0) {
        fntFont.setPointSizeF(dblSize);
        if (Fits(fntFont))
            break;
    }
    QString strShown = strText;
    // When no size fitted, the font stays at the smallest size tried.
    if (!Fits(fntFont)) {
        // Still too long: as many whole lines as fit, the last one ending in an ellipsis.
        const QFontMetricsF objMetrics(fntFont, aobjPainter.device());
        const int intLines = std::max(1, int(arecBox.height() / objMetrics.lineSpacing()));
        // The text is elided to the width of all lines laid end to end, less 5 percent for the
        // space word wrap loses: three lines of width 100 allow 285.
        strShown = objMetrics.elidedText(strText, Qt::ElideRight, arecBox.width() * intLines * 0.95);
    }
    aobjPainter.setClipRect(arecBox, Qt::IntersectClip);
    aobjPainter.setFont(fntFont);
    aobjPainter.drawText(arecBox, cintFlags, strShown);
    aobjPainter.restore();
}

void DrawReportFittedLine(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                          const QString& astrText, int aintFlags)
{
    if (astrText.isEmpty())
        return;
    QFont fntFont = afntFont;
    // A pixel-sized font falls back to a 7-point base.
    const double dblBase = afntFont.pointSizeF() > 0 ? afntFont.pointSizeF() : 7.0;
    QFontMetricsF objMetrics(fntFont, aobjPainter.device());
    // The size shrinks in twentieths of the base until the line fits or about three quarters of
    // the base is reached.
    for (double dblSize = dblBase;
         objMetrics.horizontalAdvance(astrText) > arecBox.width() && dblSize > dblBase * 0.75;) {
        dblSize -= dblBase / 20.0;
        fntFont.setPointSizeF(dblSize);
        objMetrics = QFontMetricsF(fntFont, aobjPainter.device());
    }
    // Whatever still overflows at the smallest size is cut with an ellipsis to the box width.
    DrawReportText(aobjPainter, arecBox, fntFont,
                   objMetrics.elidedText(astrText, Qt::ElideRight, arecBox.width()), aintFlags);
}
