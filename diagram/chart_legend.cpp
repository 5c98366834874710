/*
 * Builds the legend rows from the document's items and the overlay's shadings, works out the box
 * those rows need, and paints it. ChartLegendEntries picks the items and gives each its colour and
 * text. ChartLegendSize and DrawChartLegend share one row geometry: the padding, sample and gap
 * constants below and the font's line height. Because of this, a box measured by one fits the rows
 * the other draws. Nothing is kept between calls, and the painter's state is saved around the
 * drawing and restored after it.
 */
#include "diagram/chart_legend.h"

#include "diagram/coordination_overlay.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Row geometry in the legend font's line height: sample, gap, text.
constexpr double cdblSampleWidth = 22.0;
constexpr double cdblGap = 6.0;
// The padding is used on all four sides of the box: left of the samples, right of the texts, above
// the first row and below the last.
constexpr double cdblPadding = 5.0;

// The item's own "CurveColor" property wins; when it is empty, the colour the user options set for
// the item's category is read instead. A text that TKVLColorHelper rejects with a TKVLError
// becomes black, so a bad setting gives a black row rather than an error.
QColor ItemColor(const TKVLDataObjectDictionary& aobjData, const TKVLDataObjectDictionary& aobjProperties,
                 const TKVLDataObject& aobjUserOptions)
{
    QString lstrColor = aobjProperties.ReadAsString(QStringLiteral("CurveColor"));
    if (lstrColor.isEmpty())
        lstrColor = aobjUserOptions.FindAndReadAsString(QStringLiteral("DeviceSettings.") +
                                                        aobjData.ReadAsString(QStringLiteral("Category")) +
                                                        QStringLiteral(".CurveColor"));
    try {
        return QColor::fromRgba(TKVLColorHelper::FromWebColor(lstrColor));
    } catch (const TKVLError&) {
        return QColor(Qt::black);
    }
}

// Whether any curve of the item holds points (what the chart draws for it).
bool HasDrawnCurve(const TKVLDataObjectDictionary& aobjProperties)
{
    // "Curves" is read as a dictionary of parts, each a dictionary of curves; a missing "Curves",
    // a part that is not a dictionary and values that are not strings are passed over, and a
    // string of only white space counts as no points.
    const TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(QStringLiteral("Curves"));
    for (int i = 0; lobjCurves && i < lobjCurves->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        for (int k = 0; lobjPart && k < lobjPart->GetCount(); ++k) {
            const TKVLDataObjectItem* lobjCurve = lobjPart->GetValueFromIndex(k);
            if (lobjCurve->IsString() && !lobjCurve->GetAsString().trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// The language's text for the verdict, or the given fallback when there is no language or its text
// is empty.
QString VerdictText(const TKVLFmxLang* aobjLang, TCoordinationVerdict aenmVerdict, const char* astrFallback)
{
    const QString lstrText = aobjLang ? CoordinationVerdictText(*aobjLang, aenmVerdict) : QString();
    return lstrText.isEmpty() ? QString::fromLatin1(astrFallback) : lstrText;
}

} // namespace

std::vector<TChartLegendEntry> ChartLegendEntries(const TKVLDataObjectArray& aarrComponents,
                                                  const TKVLDataObject& aobjUserOptions,
                                                  const TKVLFmxLang* aobjLang,
                                                  const TCoordinationOverlay* aobjOverlay)
{
    std::vector<TChartLegendEntry> larrEntries;
    // Each row keeps the item's index i in Components, and rows follow the document's order.
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = aarrComponents.GetValue(i)->AsDictionary();
        const TKVLDataObjectDictionary* lobjData =
            lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Data")) : nullptr;
        const TKVLDataObjectDictionary* lobjProperties =
            lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
        // An item is left out when it is not a dictionary, lacks Data or Properties, has "Visible"
        // false (a missing flag counts as visible) or holds no curve with points.
        if (lobjData == nullptr || lobjProperties == nullptr ||
            !lobjProperties->ReadAsBoolean(QStringLiteral("Visible"), true) ||
            !HasDrawnCurve(*lobjProperties))
            continue;
        // Text tools are left out even when they hold curve strings.
        if (lobjData->ReadAsString(QStringLiteral("Category")) == u"TOOLS" &&
            lobjData->ReadAsString(QStringLiteral("SubCategory")) == u"Text")
            continue;
        try {
            TChartLegendEntry lrecEntry;
            lrecEntry.mintIndex = i;
            lrecEntry.mclrColor = ItemColor(*lobjData, *lobjProperties, aobjUserOptions);
            // Only the first label line goes in the row; value(0) gives an empty text when the
            // label has no lines.
            lrecEntry.mstrText = CurveLabelLines(i, *lobjComponent, aobjLang).value(0);
            larrEntries.push_back(std::move(lrecEntry));
        } catch (const TKVLError&) {
            // An item whose texts cannot be read is left out, as its label is.
        }
    }
    // Shading rows come after all item rows, Fails before Marginal, each only when the overlay
    // shows that verdict; index -1 marks that no item stands behind them.
    if (aobjOverlay) {
        if (OverlayShows(*aobjOverlay, TCoordinationVerdict::Fails))
            larrEntries.push_back({TChartLegendEntry::TKind::Fails, -1, CoordinationFailsColor(),
                                   VerdictText(aobjLang, TCoordinationVerdict::Fails, "Fails")});
        if (OverlayShows(*aobjOverlay, TCoordinationVerdict::Marginal))
            larrEntries.push_back({TChartLegendEntry::TKind::Marginal, -1, CoordinationMarginalColor(),
                                   VerdictText(aobjLang, TCoordinationVerdict::Marginal, "Marginal")});
    }
    return larrEntries;
}

QSizeF ChartLegendSize(const QFont& afntFont, const std::vector<TChartLegendEntry>& aarrEntries,
                       double adblMaxWidth)
{
    // No rows give a zero size.
    if (aarrEntries.empty())
        return {};
    const QFontMetricsF lobjMetrics(afntFont);
    double ldblText = 0.0;
    for (const TChartLegendEntry& lrecEntry : aarrEntries)
        ldblText = std::max(ldblText, lobjMetrics.horizontalAdvance(lrecEntry.mstrText));
    const double ldblFixed = 2 * cdblPadding + cdblSampleWidth + cdblGap;
    // The fixed part is 38 pixels (padding 5 twice, sample 22, gap 6). The extra pixel leaves the
    // text column one pixel wider than the widest text, so DrawChartLegend elides nothing when the
    // cap allows. The cap is adblMaxWidth but never under 58: a widest text of 200 with a limit of
    // 150 gives min(239, 150) = 150, and a limit of 30 still gives 58.
    const double ldblWidth = std::min(ldblFixed + ldblText + 1.0, std::max(adblMaxWidth, ldblFixed + 20.0));
    // One font line per row plus padding above and below: three rows of 16-pixel lines give 10 +
    // 48 = 58.
    return {ldblWidth, 2 * cdblPadding + lobjMetrics.height() * double(aarrEntries.size())};
}

void DrawChartLegend(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                     const std::vector<TChartLegendEntry>& aarrEntries)
{
    // With no rows or an empty box nothing is drawn and the painter is not touched.
    if (aarrEntries.empty() || arecBox.isEmpty())
        return;
    // save and restore keep the caller's pen, brush, font and antialiasing as they were.
    aobjPainter.save();
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    aobjPainter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.0));
    aobjPainter.setBrush(Qt::white);
    aobjPainter.drawRect(arecBox);
    aobjPainter.setFont(afntFont);
    const QFontMetricsF lobjMetrics(afntFont);
    const double ldblRow = lobjMetrics.height();
    // The text column starts 33 pixels in from the box's left edge and stops at the right padding;
    // a longer text is cut with an ellipsis at its right end.
    const double ldblTextLeft = arecBox.left() + cdblPadding + cdblSampleWidth + cdblGap;
    const double ldblTextWidth = arecBox.right() - cdblPadding - ldblTextLeft;
    double y = arecBox.top() + cdblPadding;
    for (const TChartLegendEntry& lrecEntry : aarrEntries) {
        // The sample sits at the left of each row, two pixels in from the row's top and bottom.
        const QRectF lrecSample(arecBox.left() + cdblPadding, y + 2.0, cdblSampleWidth, ldblRow - 4.0);
        if (lrecEntry.menmKind == TChartLegendEntry::TKind::Item) {
            // A band sample under the curve line, as the chart draws a device.
            QColor lclrBand = lrecEntry.mclrColor;
            // A faint band at alpha 0x30 with a 2.5-pixel line of the full colour through its
            // middle.
            lclrBand.setAlpha(0x30);
            aobjPainter.fillRect(lrecSample, lclrBand);
            aobjPainter.setPen(QPen(lrecEntry.mclrColor, 2.5));
            aobjPainter.drawLine(QPointF(lrecSample.left(), lrecSample.center().y()),
                                 QPointF(lrecSample.right(), lrecSample.center().y()));
        } else {
            QPainterPath lobjSample;
            lobjSample.addRect(lrecSample);
            // Shading rows fill the sample rectangle with PaintCoordinationShading for the row's
            // verdict.
            PaintCoordinationShading(aobjPainter, lobjSample,
                                     lrecEntry.menmKind == TChartLegendEntry::TKind::Fails
                                         ? TCoordinationVerdict::Fails
                                         : TCoordinationVerdict::Marginal);
        }
        aobjPainter.setPen(Qt::black);
        aobjPainter.drawText(QRectF(ldblTextLeft, y, ldblTextWidth, ldblRow),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             lobjMetrics.elidedText(lrecEntry.mstrText, Qt::ElideRight, ldblTextWidth));
        y += ldblRow;
    }
    aobjPainter.restore();
}
