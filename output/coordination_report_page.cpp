/*
 * Builds and paints the coordination table pages. CreateCoordinationReportPages reads the
 * document's components and runs the coordination check, using intervals from the user options. It
 * returns null when there are no components or no pairs; otherwise it turns the result into rows
 * with localised headings and a title, falling back to English, and passes them to
 * TCoordinationReportPages. That class splits the rows into fixed-size pages. Each page is laid
 * out in millimetres on A4 landscape and scaled to the paper rectangle it is given.
 */
#include "output/coordination_report_page.h"

#include "curves/component_host.h"
#include "curves/voltage_levels.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "output/report_text.h"

#include <QPageSize>
#include <QPainter>

namespace {

// Offset in mm of the whole table from the paper's top-left corner, added in lfncBox to every x
// and y.
constexpr double cdblMargin = 10.0;
constexpr double cdblTableWidth = 277.0;
constexpr double cdblTitleHeight = 12.0;
// Tall enough for three lines of the cell font: long item names and notes wrap instead of being cut.
constexpr double cdblRowHeight = 10.0;
// The report prints the title block and the page number below the table.
constexpr double cdblFooterHeight = ReportLayout::cdblFooterHeight;
// Millimetres available for the title, heading row, data rows and footer; RowsPerPage divides what
// is left after title and footer.
constexpr double cdblContentHeight = 190.0;
// Column left edges and widths in millimetres: downstream, upstream, verdict, margin, current (at two
// voltages below a transformer), note.
constexpr int cintColumns = 6;
// Each left edge is the sum of the widths before it (60, 60+60=120, 120+37=157, 157+20=177,
// 177+50=227), and the last column ends at 227+50=277, the table width.
constexpr std::array<double, cintColumns> carrLeft{0, 60, 120, 157, 177, 227};
constexpr std::array<double, cintColumns> carrWidth{60, 60, 37, 20, 50, 50};

QFont TableFont(const QString& astrFamily, double adblPoints, bool ablnBold = false)
{
    // An empty family name falls back to DejaVu Sans.
    QFont lfntFont(astrFamily.isEmpty() ? QStringLiteral("DejaVu Sans") : astrFamily);
    lfntFont.setPointSizeF(adblPoints);
    lfntFont.setBold(ablnBold);
    return lfntFont;
}

// Colour of the verdict column's text only; every verdict other than Fails and Marginal prints
// black.
QColor VerdictColor(TCoordinationVerdict aenmVerdict)
{
    switch (aenmVerdict) {
    case TCoordinationVerdict::Fails:
        return QColor(0xB0, 0x00, 0x00);
    case TCoordinationVerdict::Marginal:
        return QColor(0xA0, 0x60, 0x00);
    default:
        return Qt::black;
    }
}

} // namespace

TCoordinationReportPages::TCoordinationReportPages(std::vector<TCoordinationRow> aarrRows, QString astrTitle,
                                                   QStringList aarrHeaders, QString astrFontName)
    : marrRows(std::move(aarrRows)), mstrTitle(std::move(astrTitle)), marrHeaders(std::move(aarrHeaders)),
      mstrFontName(std::move(astrFontName))
{
    // Pads the headings to six so PaintPage can read indexes 0 to 5 when fewer are given; headings
    // past the sixth are kept but never drawn.
    while (marrHeaders.size() < cintColumns)
        marrHeaders.append(QString());
}

int TCoordinationReportPages::RowsPerPage()
{
    // 190 − 12 = 178 mm minus the footer, divided into 10 mm rows, less one row for the headings:
    // with a footer of F mm this gives floor((178 − F) / 10) − 1 data rows.
    return int((cdblContentHeight - cdblTitleHeight - cdblFooterHeight) / cdblRowHeight) - 1;
}

int TCoordinationReportPages::PageCount() const
{
    // Ceiling division with a floor of one page, so an empty table still prints its title and
    // headings: 25 rows at 15 per page give (25 + 14) / 15 = 2 pages.
    return std::max(1, int((marrRows.size() + RowsPerPage() - 1) / RowsPerPage()));
}

QPageLayout TCoordinationReportPages::PageLayout(int) const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

void TCoordinationReportPages::PaintPage(QPainter& aobjPainter, int aintPage, const QRectF& arecPaper) const
{
    // The layout is A4 landscape, 297 mm wide, so this is device units per millimetre; lfncBox
    // uses it to turn millimetres from the margin into device coordinates.
    const double ldblScale = arecPaper.width() / 297.0;
    auto lfncBox = [&](double x, double y, double w, double h) {
        return QRectF(arecPaper.left() + (cdblMargin + x) * ldblScale,
                      arecPaper.top() + (cdblMargin + y) * ldblScale, w * ldblScale, h * ldblScale);
    };
    const QFont lfntCell = TableFont(mstrFontName, 7);
    const QFont lfntHeader = TableFont(mstrFontName, 7, true);
    DrawReportTitle(aobjPainter, lfncBox(0, 0, cdblTableWidth, cdblTitleHeight - 2),
                    TableFont(mstrFontName, 10, true), mstrTitle);

    QPen lobjRule(Qt::black);
    lobjRule.setWidthF(0.2 * ldblScale);
    // Draws six cell borders with a thin rule, then the texts; the verdict column (index 2) takes
    // the verdict colour, and margin and current (3 and 4) are right-aligned.
    auto lfncRow = [&](double y, const std::array<QString, cintColumns>& aarrTexts, const QFont& afntFont,
                       const QColor& aclrVerdict) {
        aobjPainter.setPen(lobjRule);
        aobjPainter.setBrush(Qt::NoBrush);
        for (int c = 0; c < cintColumns; ++c)
            aobjPainter.drawRect(lfncBox(carrLeft[c], y, carrWidth[c], cdblRowHeight));
        for (int c = 0; c < cintColumns; ++c) {
            aobjPainter.setPen(c == 2 ? aclrVerdict : QColor(Qt::black));
            const Qt::Alignment lenmAlign = c == 3 || c == 4 ? Qt::AlignRight : Qt::AlignLeft;
            const QRectF lrecCell = lfncBox(carrLeft[c] + 1, y, carrWidth[c] - 2, cdblRowHeight);
            // Headings stay on one line, so that each reads (and is found in the PDF) as one phrase.
            if (&afntFont == &lfntHeader)
                DrawReportFittedLine(aobjPainter, lrecCell, afntFont, aarrTexts[c],
                                     int(lenmAlign | Qt::AlignVCenter));
            else
                DrawReportWrapped(aobjPainter, lrecCell, afntFont, aarrTexts[c],
                                  int(lenmAlign | Qt::AlignVCenter), 0.7);
        }
    };
    double y = cdblTitleHeight;
    lfncRow(y,
            {marrHeaders[0], marrHeaders[1], marrHeaders[2], marrHeaders[3], marrHeaders[4], marrHeaders[5]},
            lfntHeader, Qt::black);
    y += cdblRowHeight;
    // Page aintPage shows rows from aintPage·n up to, but not including, min(row count, (aintPage
    // + 1)·n), where n is RowsPerPage; the heading row is repeated on every page.
    const int lintFirst = aintPage * RowsPerPage();
    const int lintEnd = std::min<int>(int(marrRows.size()), lintFirst + RowsPerPage());
    for (int r = lintFirst; r < lintEnd; ++r, y += cdblRowHeight) {
        const TCoordinationRow& lrecRow = marrRows[r];
        lfncRow(y,
                {lrecRow.mstrDownstream, lrecRow.mstrUpstream, lrecRow.mstrVerdict, lrecRow.mstrMargin,
                 lrecRow.mstrCurrent, lrecRow.mstrNote},
                lfntCell, VerdictColor(lrecRow.menmVerdict));
    }
    // Leaves the pen black for whatever the report paints after the table.
    aobjPainter.setPen(Qt::black);
}

std::unique_ptr<TCoordinationReportPages> CreateCoordinationReportPages(ITSNComponentHost& aobjHost,
                                                                        const TKVLDataObject& aobjDocument,
                                                                        const TKVLDataObject* aobjUserOptions,
                                                                        const TKVLFmxLang& aobjLang,
                                                                        const QString& astrFontName)
{
    // A document without data, or without a "Components" array, gets no coordination pages.
    const TKVLDataObjectArray* lobjComponents =
        aobjDocument.Data() ? aobjDocument.Data()->GetArray(QStringLiteral("Components")) : nullptr;
    if (lobjComponents == nullptr)
        return nullptr;
    // Without user options the interval defaults apply.
    const TCoordinationIntervals lobjIntervals =
        aobjUserOptions ? TCoordinationIntervals::FromUserOptions(*aobjUserOptions)
                        : TCoordinationIntervals();
    const TCoordinationStudyResult lobjResult = CheckStudyCoordination(
        *lobjComponents, DocumentBaseVoltage(aobjDocument.Data()), aobjHost.Coordinates(), lobjIntervals);
    if (lobjResult.marrPairs.empty())
        return nullptr;
    // Looks each label up under the "Coordination." prefix; an empty translation falls back to the
    // English text given here.
    auto lfncLabel = [&](const QString& astrKey, const char* astrFallback) {
        const QString lstrText = aobjLang.LabelText(QStringLiteral("Coordination.") + astrKey);
        return lstrText.isEmpty() ? QString::fromLatin1(astrFallback) : lstrText;
    };
    const QStringList larrHeaders{lfncLabel(QStringLiteral("Header.Downstream"), "Downstream"),
                                  lfncLabel(QStringLiteral("Header.Upstream"), "Upstream"),
                                  lfncLabel(QStringLiteral("Header.Verdict"), "Verdict"),
                                  lfncLabel(QStringLiteral("Header.Margin"), "Worst margin"),
                                  lfncLabel(QStringLiteral("Header.Current"), "At current"),
                                  lfncLabel(QStringLiteral("Header.Note"), "Note")};
    return std::make_unique<TCoordinationReportPages>(CoordinationRows(lobjResult, *lobjComponents, aobjLang),
                                                      lfncLabel(QStringLiteral("Title"), "Coordination"),
                                                      larrHeaders, astrFontName);
}
