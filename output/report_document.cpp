/*
 * Lays out and paints the report as a sequence of pages: an optional chart page, as many
 * diagram-table pages as the dataset needs, then the pages of the coordination and extra page
 * providers. Pages rebuilds this list from the current settings on every call. PageCount,
 * PageLayout, PaintPage and the footer all index into it, so they agree only while the settings
 * stay unchanged. Chart, diagram and coordination pages are A4 landscape, placed in millimetres
 * through TPageMapper, and share a title-block footer; extra pages use their own layout and get
 * only a centred page number. Print drives a paged device page by page, and WritePdf runs Print
 * into a QPdfWriter through WriteFileSafely.
 */
#include "output/report_document.h"

#include "chart/chart_scene.h"
#include "foundation/errors.h"
#include "foundation/safe_write.h"
#include "foundation/string_helper.h"
#include "output/report_text.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

// A function-local static, built on first use and shared by SetCADPageFactory and CADPageFactory.
TCADPageFactory& CADFactoryStore()
{
    static TCADPageFactory sevtFactory;
    return sevtFactory;
}

QPageLayout A4Landscape()
{
    // The report keeps its own margins; the device's origin is the paper's corner.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

// The A4 landscape paper (297 × 210 mm) less the margin on each side.
constexpr double cdblContentWidth = 297.0 - 2 * ReportLayout::cdblMargin;
constexpr double cdblContentHeight = 210.0 - 2 * ReportLayout::cdblMargin;

// Millimetres on the page to device units.
class TPageMapper
{
public:
    // The scale is device units per millimetre: A4 landscape at 1200 dpi is about 14031 units
    // across 297 mm, about 47.24 units/mm. Every Box is offset by the margin, so x and y start at
    // the content area's corner.
    TPageMapper(const QRectF& arecPaper, double adblPaperWidthMM)
        : mrecPaper(arecPaper), mdblScale(arecPaper.width() / adblPaperWidthMM)
    {
    }
    // A box given relative to the content area (inside the margins).
    QRectF Box(double adblX, double adblY, double adblWidth, double adblHeight) const
    {
        return QRectF(mrecPaper.left() + (ReportLayout::cdblMargin + adblX) * mdblScale,
                      mrecPaper.top() + (ReportLayout::cdblMargin + adblY) * mdblScale, adblWidth * mdblScale,
                      adblHeight * mdblScale);
    }
    // The content-relative point, as the corner of a zero-sized box.
    QPointF Point(double adblX, double adblY) const { return Box(adblX, adblY, 0, 0).topLeft(); }
    double Length(double adblMM) const { return adblMM * mdblScale; }

private:
    QRectF mrecPaper;
    double mdblScale;
};

QFont ReportFont(const QString& astrFamily, double adblPoints, bool ablnBold = false,
                 bool ablnUnderline = false)
{
    // An empty family name falls back to DejaVu Sans.
    QFont fntFont(astrFamily.isEmpty() ? QStringLiteral("DejaVu Sans") : astrFamily);
    fntFont.setPointSizeF(adblPoints);
    fntFont.setBold(ablnBold);
    fntFont.setUnderline(ablnUnderline);
    fntFont.setStyleStrategy(QFont::PreferAntialias);
    return fntFont;
}

// Draws the picture into the box, scaled to fit and centred, keeping its aspect.
void DrawPicture(QPainter& aobjPainter, const QRectF& arecBox, const QImage& aimgPicture)
{
    // A null or empty picture draws nothing, so a row without a logo leaves its box blank.
    if (aimgPicture.isNull() || aimgPicture.width() <= 0 || aimgPicture.height() <= 0)
        return;
    // The smaller ratio keeps the whole picture inside: a square symbol in a 13 × 9 mm box is
    // drawn 9 × 9 mm, with 2 mm spare on each side.
    const double dblScale =
        std::min(arecBox.width() / aimgPicture.width(), arecBox.height() / aimgPicture.height());
    const QSizeF recSize(aimgPicture.width() * dblScale, aimgPicture.height() * dblScale);
    const QRectF recTarget(arecBox.center() - QPointF(recSize.width() / 2, recSize.height() / 2), recSize);
    aobjPainter.save();
    aobjPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    aobjPainter.drawImage(recTarget, aimgPicture);
    aobjPainter.restore();
}

// Restores the chart's title however the chart page ends.
class TChartTitleGuard
{
public:
    // Clears the title for the render. The destructor puts it back even when Render throws.
    explicit TChartTitleGuard(TChartScene& aobjScene) : mobjScene(aobjScene), mstrTitle(aobjScene.Title())
    {
        mobjScene.SetTitle(QString());
    }
    ~TChartTitleGuard() { mobjScene.SetTitle(mstrTitle); }
    TChartTitleGuard(const TChartTitleGuard&) = delete;
    TChartTitleGuard& operator=(const TChartTitleGuard&) = delete;

private:
    TChartScene& mobjScene;
    QString mstrTitle;
};

// The column rules of the diagram table (x from the content's left edge).
constexpr double carrRules[] = {8.0, 22.0, 82.0};
constexpr double cdblTableWidth = 276.0;

} // namespace

void SetCADPageFactory(TCADPageFactory aevtFactory)
{
    CADFactoryStore() = std::move(aevtFactory);
}

const TCADPageFactory& CADPageFactory()
{
    return CADFactoryStore();
}

int ReportLayout::FirstPageRows()
{
    // Rounds down, so a part row never overflows into the footer.
    return int((cdblContentHeight - cdblFooterHeight - cdblTitleHeight - cdblHeaderHeight) / cdblRowHeight);
}

int ReportLayout::FollowingPageRows()
{
    // Later pages have no title band, so they hold at least as many rows as the first page.
    return int((cdblContentHeight - cdblFooterHeight - cdblHeaderHeight) / cdblRowHeight);
}

TReportDocument::TReportDocument(const TReportVariables& aobjVariables, const TReportDataSet& aobjDataSet,
                                 TChartScene* aobjChart, const QString& astrFontName)
    : mobjVariables(aobjVariables), mobjDataSet(aobjDataSet), mobjChart(aobjChart), mstrFontName(astrFontName)
{
}

TReportDocument::~TReportDocument() = default;

void TReportDocument::SetChartPage(bool ablnVisible)
{
    mblnChartPage = ablnVisible;
}

void TReportDocument::SetDiagramPage(bool ablnVisible)
{
    mblnDiagramPage = ablnVisible;
}

void TReportDocument::SetExtraPages(std::unique_ptr<IReportPages> aobjPages)
{
    mobjExtraPages = std::move(aobjPages);
}

void TReportDocument::SetCoordinationPages(std::unique_ptr<IReportPages> aobjPages)
{
    mobjCoordinationPages = std::move(aobjPages);
}

void TReportDocument::SetTitleBlock(std::vector<TTitleBlockEntry> aarrEntries)
{
    marrTitleBlock = std::move(aarrEntries);
}

// If the first page held 12 rows and later pages 14, then 30 rows give 1 + (18 + 13) / 14 = 3
// pages. Zero rows still give one page, with only the header.
int TReportDocument::DiagramPagesFor(int aintRows)
{
    if (aintRows <= ReportLayout::FirstPageRows())
        return 1;
    const int intRest = aintRows - ReportLayout::FirstPageRows();
    return 1 + (intRest + ReportLayout::FollowingPageRows() - 1) / ReportLayout::FollowingPageRows();
}

std::vector<TReportDocument::TPageRef> TReportDocument::Pages() const
{
    std::vector<TPageRef> arrPages;
    // The chart page needs both the flag and a chart scene.
    if (mblnChartPage && mobjChart)
        arrPages.push_back({TPageKind::Chart, 0, 1});
    if (mblnDiagramPage) {
        const int intCount = DiagramPagesFor(int(mobjDataSet.size()));
        for (int i = 0; i < intCount; ++i)
            arrPages.push_back({TPageKind::Diagram, i, intCount});
    }
    if (mobjCoordinationPages) {
        const int intCount = mobjCoordinationPages->PageCount();
        for (int i = 0; i < intCount; ++i)
            arrPages.push_back({TPageKind::Coordination, i, intCount});
    }
    if (mobjExtraPages) {
        const int intCount = mobjExtraPages->PageCount();
        for (int i = 0; i < intCount; ++i)
            arrPages.push_back({TPageKind::Extra, i, intCount});
    }
    return arrPages;
}

int TReportDocument::PageCount() const
{
    return int(Pages().size());
}

// An index out of range, and every page not from the extra provider, is A4 landscape.
QPageLayout TReportDocument::PageLayout(int aintPage) const
{
    const std::vector<TPageRef> arrPages = Pages();
    if (aintPage >= 0 && aintPage < int(arrPages.size()) && arrPages[aintPage].menmKind == TPageKind::Extra)
        return mobjExtraPages->PageLayout(arrPages[aintPage].mintIndex);
    return A4Landscape();
}

// aintPage is zero-based and printed one-based. A format that fails on two integers falls back to
// fixed English text.
QString TReportDocument::PageNoText(int aintPage) const
{
    const int intCount = PageCount();
    const QString strFormat = mobjVariables.Value("PageNoFormat");
    try {
        return TKVLStringHelper::Format(strFormat.isEmpty() ? QStringLiteral("Page %d of %d") : strFormat,
                                        {aintPage + 1, intCount});
    } catch (const TKVLError&) {
        return QString("Page %1 of %2").arg(aintPage + 1).arg(intCount);
    }
}

// ablnA4 is false only for extra pages. They get the number centred in a 6 mm band that ends 2 mm
// above the paper's bottom, measured in the page's own units per millimetre. A4 pages get the
// title block with the page number appended as its last entry, laid out in millimetres at the
// bottom of the content area and scaled by dblUnits.
void TReportDocument::PaintFooter(QPainter& aobjPainter, const QRectF& arecPaper, int aintPage,
                                  bool ablnA4) const
{
    if (!ablnA4) {
        // The page's own paper: the number in the bottom margin, below the sheet.
        const double dblUnits =
            arecPaper.width() / PageLayout(aintPage).fullRect(QPageLayout::Millimeter).width();
        const QRectF recBox(arecPaper.left(), arecPaper.bottom() - 8.0 * dblUnits, arecPaper.width(),
                            6.0 * dblUnits);
        aobjPainter.setPen(Qt::black);
        DrawReportText(aobjPainter, recBox, ReportFont(mstrFontName, 8), PageNoText(aintPage),
                       Qt::AlignCenter);
        return;
    }
    const double dblUnits = arecPaper.width() / 297.0;
    std::vector<TTitleBlockEntry> arrEntries = marrTitleBlock;
    arrEntries.push_back({QString(), PageNoText(aintPage), 1.1});
    const QRectF recStrip(ReportLayout::cdblMargin,
                          ReportLayout::cdblMargin + cdblContentHeight - ReportLayout::cdblTitleBlockHeight,
                          cdblContentWidth, ReportLayout::cdblTitleBlockHeight);
    aobjPainter.save();
    // The strip is in millimetres from the paper's corner, so the painter is moved to that corner
    // first.
    aobjPainter.translate(arecPaper.topLeft());
    PaintTitleBlock(aobjPainter, LayoutTitleBlock(arrEntries, recStrip, int(arrEntries.size())), dblUnits,
                    mstrFontName);
    aobjPainter.restore();
}

void TReportDocument::PaintPage(QPainter& aobjPainter, int aintPage, const QRectF& arecPaper) const
{
    const std::vector<TPageRef> arrPages = Pages();
    // An invalid index paints nothing, not even a footer.
    if (aintPage < 0 || aintPage >= int(arrPages.size()))
        return;
    const TPageRef& objPage = arrPages[aintPage];
    // Saved and restored around each page, so pen or transform changes made by a page never reach
    // the next one.
    aobjPainter.save();
    aobjPainter.setPen(Qt::black);
    switch (objPage.menmKind) {
    case TPageKind::Chart:
        PaintChartPage(aobjPainter, arecPaper);
        break;
    case TPageKind::Diagram:
        PaintDiagramPage(aobjPainter, arecPaper, objPage.mintIndex);
        break;
    case TPageKind::Coordination:
        mobjCoordinationPages->PaintPage(aobjPainter, objPage.mintIndex, arecPaper);
        break;
    case TPageKind::Extra:
        mobjExtraPages->PaintPage(aobjPainter, objPage.mintIndex, arecPaper);
        break;
    }
    // The footer is painted last, on top of the page content.
    PaintFooter(aobjPainter, arecPaper, aintPage, objPage.menmKind != TPageKind::Extra);
    aobjPainter.restore();
}

void TReportDocument::PaintChartPage(QPainter& aobjPainter, const QRectF& arecPaper) const
{
    // The title spans 55–205 mm of the content width, the voltage sits at the left (10–54 mm) and
    // the timestamp at the right (206–270 mm).
    const TPageMapper objMap(arecPaper, 297.0);
    // The title between the voltage and the timestamp, wrapped rather than cut.
    DrawReportTitle(aobjPainter, objMap.Box(55, 0, 150, 10), ReportFont(mstrFontName, 10, false, true),
                    mobjVariables.Value("ReportTitle"));
    DrawReportText(aobjPainter, objMap.Box(10, 5, 44, 5), ReportFont(mstrFontName, 8),
                   mobjVariables.Value("PrimaryVoltage"), Qt::AlignLeft | Qt::AlignVCenter);
    DrawReportText(aobjPainter, objMap.Box(206, 5, 64, 5), ReportFont(mstrFontName, 8),
                   mobjVariables.Value("Timestamp"), Qt::AlignRight | Qt::AlignVCenter);
    if (mobjChart) {
        const TChartTitleGuard objGuard(*mobjChart);
        aobjPainter.save();
        // The chart fills a 260 mm wide box from 10 mm down to the footer.
        mobjChart->Render(aobjPainter,
                          objMap.Box(10, 10, 260, cdblContentHeight - ReportLayout::cdblFooterHeight - 10),
                          0.0);
        aobjPainter.restore();
    }
}

void TReportDocument::PaintDiagramPage(QPainter& aobjPainter, const QRectF& arecPaper, int aintIndex) const
{
    using namespace ReportLayout;
    const TPageMapper objMap(arecPaper, 297.0);
    const QFont fntCell = ReportFont(mstrFontName, 7);
    const QFont fntHeader = ReportFont(mstrFontName, 7, true);
    double dblY = 0;
    // Only the first diagram page carries the title band; later pages start with the header at the
    // top.
    if (aintIndex == 0) {
        DrawReportTitle(aobjPainter, objMap.Box(70, 0, 137, cdblTitleHeight),
                        ReportFont(mstrFontName, 10, false, true), mobjVariables.Value("ReportTitle"));
        DrawReportText(aobjPainter, objMap.Box(0, 5, 30, 5), ReportFont(mstrFontName, 9),
                       mobjVariables.Value("PrimaryVoltage"), Qt::AlignLeft | Qt::AlignVCenter);
        DrawReportText(aobjPainter, objMap.Box(cdblTableWidth - 47, 5, 47, 5), ReportFont(mstrFontName, 9),
                       mobjVariables.Value("Timestamp"), Qt::AlignRight | Qt::AlignVCenter);
        dblY = cdblTitleHeight;
    }
    QPen objRule(Qt::black);
    objRule.setWidthF(objMap.Length(0.2));
    auto Frame = [&](double adblTop, double adblHeight) {
        aobjPainter.setPen(objRule);
        aobjPainter.setBrush(Qt::NoBrush);
        aobjPainter.drawRect(objMap.Box(0, adblTop, cdblTableWidth, adblHeight));
        for (const double dblX : carrRules)
            aobjPainter.drawLine(objMap.Point(dblX, adblTop), objMap.Point(dblX, adblTop + adblHeight));
        aobjPainter.setPen(Qt::black);
    };

    // The header repeats on every page.
    const double dblHalf = cdblHeaderHeight / 2;
    Frame(dblY, cdblHeaderHeight);
    DrawReportText(aobjPainter, objMap.Box(0, dblY, 8, cdblHeaderHeight), fntHeader,
                   mobjVariables.Value("Header_No"), Qt::AlignCenter);
    DrawReportText(aobjPainter, objMap.Box(8, dblY, 14, cdblHeaderHeight), fntHeader,
                   mobjVariables.Value("Header_Diagram"), Qt::AlignCenter);
    DrawReportText(aobjPainter, objMap.Box(23, dblY, 58, dblHalf), fntHeader,
                   mobjVariables.Value("Header_ModelNo"), Qt::AlignLeft | Qt::AlignVCenter);
    DrawReportText(aobjPainter, objMap.Box(23, dblY + dblHalf, 58, dblHalf), fntHeader,
                   mobjVariables.Value("Header_Caption"), Qt::AlignLeft | Qt::AlignVCenter);
    DrawReportText(aobjPainter, objMap.Box(83, dblY, 193, cdblHeaderHeight), fntHeader,
                   mobjVariables.Value("Header_Settings"), Qt::AlignLeft | Qt::AlignVCenter);
    dblY += cdblHeaderHeight;

    // Page 0 shows rows from 0 up to the first-page count; page k starts after the first page and
    // k−1 following pages. With 12 and 14 rows, page 2 shows rows 26 to 39, or fewer at the end of
    // the data.
    const int intFirst = aintIndex == 0 ? 0 : FirstPageRows() + (aintIndex - 1) * FollowingPageRows();
    const int intRows = aintIndex == 0 ? FirstPageRows() : FollowingPageRows();
    const int intEnd = std::min<int>(int(mobjDataSet.size()), intFirst + intRows);
    const double dblLine = 4.5;
    for (int r = intFirst; r < intEnd; ++r, dblY += cdblRowHeight) {
        const TReportRow& objRow = mobjDataSet[r];
        Frame(dblY, cdblRowHeight);
        DrawReportText(aobjPainter, objMap.Box(0, dblY, 8, cdblRowHeight), fntCell,
                       QString::number(objRow.mintNo), Qt::AlignCenter);
        DrawPicture(aobjPainter, objMap.Box(8.5, dblY + 0.5, 13, cdblRowHeight - 1), objRow.mimgSymbol);
        // The model number leaves room for the voltage or the logo on its line; the caption has the width.
        double dblModelWidth = (objRow.mimgManufacturerLogo.isNull() ? 81 : 68) - 23;
        if (!objRow.mstrVoltage.isEmpty())
            dblModelWidth -= 2 + QFontMetricsF(ReportFont(mstrFontName, 7, true), aobjPainter.device())
                                         .horizontalAdvance(ReportPlainText(objRow.mstrVoltage)) /
                                     objMap.Length(1.0);
        DrawReportFittedLine(aobjPainter, objMap.Box(23, dblY, dblModelWidth, dblLine), fntCell,
                             objRow.mstrModelNo, Qt::AlignLeft | Qt::AlignVCenter);
        DrawReportFittedLine(aobjPainter, objMap.Box(23, dblY + dblLine, 58, cdblRowHeight - dblLine),
                             fntCell, objRow.mstrCaption, Qt::AlignLeft | Qt::AlignVCenter);
        // The voltage ends where the maker's logo begins, so that the two never overlap.
        const bool blnLogo = !objRow.mimgManufacturerLogo.isNull();
        // Right-aligned in a box that ends at 68 mm beside a logo or at 81 mm without one; the
        // logo occupies 69–81 mm.
        DrawReportRuns(aobjPainter, objMap.Box(41, dblY, blnLogo ? 27 : 40, dblLine),
                       ReportFont(mstrFontName, 7, true), ParseReportHtml(objRow.mstrVoltage),
                       Qt::AlignRight);
        DrawPicture(aobjPainter, objMap.Box(69, dblY + 1, 12, 5), objRow.mimgManufacturerLogo);
        // The label and the description cover the same cells as the model/caption pair and the
        // settings lines; empty texts draw nothing, so a row shows one set or the other.
        DrawReportText(aobjPainter, objMap.Box(23, dblY + 0.5, 58, 9), fntCell, objRow.mstrLabel,
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        DrawReportRuns(aobjPainter, objMap.Box(83, dblY, 193, dblLine), fntCell,
                       ParseReportHtml(objRow.mstrSettingsU), Qt::AlignLeft);
        DrawReportRuns(aobjPainter, objMap.Box(83, dblY + dblLine, 193, cdblRowHeight - dblLine), fntCell,
                       ParseReportHtml(objRow.mstrSettingsL), Qt::AlignLeft);
        DrawReportText(aobjPainter, objMap.Box(83, dblY + 0.5, 193, 9), fntCell, objRow.mstrDescription,
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    }
}

void TReportDocument::Print(QPagedPaintDevice& aobjDevice, int aintFrom, int aintTo) const
{
    const int intCount = PageCount();
    // A negative or too large end means the last page; a negative start means the first. An empty
    // range prints nothing and never starts the painter.
    if (aintTo < 0 || aintTo >= intCount)
        aintTo = intCount - 1;
    aintFrom = std::max(0, aintFrom);
    if (aintFrom > aintTo)
        return;
    // The first page's layout is set before the painter begins, since beginning opens the first
    // page.
    aobjDevice.setPageLayout(PageLayout(aintFrom));
    QPainter objPainter;
    // Failing to begin throws, so a caller never gets a silently empty output.
    if (!objPainter.begin(&aobjDevice))
        throw TKVLError(QStringLiteral("The report could not be started on the output device."));
    for (int intPage = aintFrom; intPage <= aintTo; ++intPage) {
        const QPageLayout objLayout = PageLayout(intPage);
        if (intPage > aintFrom) {
            // PDF pages take their own paper; a printer keeps the paper it started with.
            if (!objLayout.isEquivalentTo(aobjDevice.pageLayout()))
                aobjDevice.setPageLayout(objLayout);
            aobjDevice.newPage();
        }
        // Both rectangles use the device's resolution, so sizes compare in the same units.
        const int intResolution = aobjDevice.logicalDpiX();
        const QRectF recWanted(objLayout.fullRectPixels(intResolution));
        const QRectF recActual(aobjDevice.pageLayout().fullRectPixels(intResolution));
        // When the device took the page's paper, the page is painted straight into its full
        // rectangle.
        if (recWanted.size() == recActual.size()) {
            PaintPage(objPainter, intPage, recWanted);
            continue;
        }
        // A page whose paper the device could not take is scaled onto the paper it has.
        const double dblScale =
            std::min(recActual.width() / recWanted.width(), recActual.height() / recWanted.height());
        objPainter.save();
        objPainter.translate(recActual.left() + (recActual.width() - recWanted.width() * dblScale) / 2,
                             recActual.top() + (recActual.height() - recWanted.height() * dblScale) / 2);
        objPainter.scale(dblScale, dblScale);
        PaintPage(objPainter, intPage, QRectF(QPointF(0, 0), recWanted.size()));
        objPainter.restore();
    }
    objPainter.end();
}

void TReportDocument::WritePdf(const QString& astrPath, const QString& astrTitle,
                               const QStringList& aarrInputs) const
{
    // WriteFileSafely hands in the device to write to, and aarrInputs passes through to it
    // unchanged.
    WriteFileSafely(
        astrPath,
        [&](QIODevice& aobjDevice) {
            QPdfWriter objWriter(&aobjDevice);
            // At 1200 dpi one millimetre is about 47.24 device units, which sets TPageMapper's
            // scale for every page.
            objWriter.setResolution(1200);
            objWriter.setTitle(astrTitle);
            objWriter.setCreator(QStringLiteral("Korvane Electric FA"));
            Print(objWriter);
            return true;
        },
        aarrInputs);
}
