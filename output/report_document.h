#pragma once

// The report as pages: the chart page, the diagram pages (one table row per item, headers repeated
// on every page, rows never split) and optional pages from other output modules (the CAD page of a
// print scale). The same painting serves the preview, the printer and the PDF file; everything is
// drawn as vectors and real text at the device's own resolution.

#include "output/report.h"
#include "output/title_block_layout.h"

#include <QPageLayout>
#include <QRectF>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class TChartScene;
class TKVLDataObject;
class TKVLFmxLang;
struct TPrintScale;
class ITSNComponentHost;

// Pages another module adds to the report. Painting uses device units; arecPaper is the whole
// sheet in those units.
class IReportPages
{
public:
    virtual ~IReportPages() = default;
    virtual int PageCount() const = 0;
    virtual QPageLayout PageLayout(int aintPage) const = 0;
    virtual void PaintPage(QPainter& aobjPainter, int aintPage, const QRectF& arecPaper) const = 0;
};

// What the CAD page is drawn from: the loaded print scale and the print colours.
struct TCADPageContext
{
    const TPrintScale* mobjScale = nullptr;
    bool mblnScaleColor = true;
    bool mblnCurveColor = true;
    ITSNComponentHost* mobjHost = nullptr;
    const TKVLDataObject* mobjDocument = nullptr;
    const TKVLFmxLang* mobjLang = nullptr;
    bool mblnCurveLabels = true; // the chart's "Legend" switch: curve labels on or off
    bool mblnLegend = false;     // a legend box of colour, item number and title
    // The title block of the sheet: the study's entries, the study file and the scale.
    std::vector<TTitleBlockEntry> marrTitleBlock;
    QString mstrFontName;
};
using TCADPageFactory = std::function<std::unique_ptr<IReportPages>(const TCADPageContext&)>;
// The CAD export module registers how it draws the CAD page; until then the report has none.
void SetCADPageFactory(TCADPageFactory aevtFactory);
const TCADPageFactory& CADPageFactory();

// Page geometry in millimetres (A4 landscape, 10 mm margins).
namespace ReportLayout {
inline constexpr double cdblMargin = 10.0;
inline constexpr double cdblRowHeight = 10.0;
inline constexpr double cdblHeaderHeight = 10.0;
inline constexpr double cdblTitleHeight = 10.0;
// The title block strip with the page number at the foot of every A4 page, and the gap above it.
inline constexpr double cdblTitleBlockHeight = 10.0;
inline constexpr double cdblFooterHeight = cdblTitleBlockHeight + 2.0;
// Rows on the first diagram page (below the title band) and on every further one.
int FirstPageRows();
int FollowingPageRows();
} // namespace ReportLayout

class TReportDocument
{
public:
    // The chart scene is drawn for the chart page; its title is left out while it is (the page
    // prints the title itself) and put back afterwards. It may be null when the chart page is off.
    TReportDocument(const TReportVariables& aobjVariables, const TReportDataSet& aobjDataSet,
                    TChartScene* aobjChart, const QString& astrFontName);
    ~TReportDocument();

    void SetChartPage(bool ablnVisible);
    void SetDiagramPage(bool ablnVisible);
    // Pages after the diagram pages (the CAD page); null for none.
    void SetExtraPages(std::unique_ptr<IReportPages> aobjPages);
    // The coordination table, between the diagram pages and the extra pages; null for none.
    void SetCoordinationPages(std::unique_ptr<IReportPages> aobjPages);
    // The title block printed at the foot of every A4 page, with the page number beside it.
    void SetTitleBlock(std::vector<TTitleBlockEntry> aarrEntries);
    // "Page n of N" over the whole report (aintPage 0-based).
    QString PageNoText(int aintPage) const;

    int PageCount() const;
    // Chart and diagram pages are A4 landscape; extra pages bring their own layout.
    QPageLayout PageLayout(int aintPage) const;
    // Paints one page (0-based) onto a painter in device units; arecPaper is the whole sheet.
    void PaintPage(QPainter& aobjPainter, int aintPage, const QRectF& arecPaper) const;
    // Paints pages aintFrom..aintTo (0-based, inclusive) onto a printer or PDF writer, each page with
    // its own layout. The device must not have begun painting.
    void Print(QPagedPaintDevice& aobjDevice, int aintFrom = 0, int aintTo = -1) const;
    // Writes the whole report as a PDF file safely (WriteFileSafely): a failure leaves an existing file
    // as it was, and a path that is one of aarrInputs is refused. Raises TKVLError naming the file.
    void WritePdf(const QString& astrPath, const QString& astrTitle, const QStringList& aarrInputs = {}) const;

    // Diagram page of a dataset row (0-based page within the diagram pages).
    static int DiagramPagesFor(int aintRows);

private:
    enum class TPageKind
    {
        Chart,
        Diagram,
        Coordination,
        Extra
    };
    struct TPageRef
    {
        TPageKind menmKind;
        int mintIndex;
        int mintCount;
    };
    std::vector<TPageRef> Pages() const;
    void PaintChartPage(QPainter& aobjPainter, const QRectF& arecPaper) const;
    void PaintDiagramPage(QPainter& aobjPainter, const QRectF& arecPaper, int aintIndex) const;
    // The title block strip and page number at the foot of an A4 page; on a page of its own paper
    // (the CAD page, which carries its title block on the sheet) only the page number, in the margin.
    void PaintFooter(QPainter& aobjPainter, const QRectF& arecPaper, int aintPage, bool ablnA4) const;

    const TReportVariables& mobjVariables;
    const TReportDataSet& mobjDataSet;
    TChartScene* mobjChart;
    QString mstrFontName;
    bool mblnChartPage = true;
    bool mblnDiagramPage = true;
    std::unique_ptr<IReportPages> mobjCoordinationPages;
    std::unique_ptr<IReportPages> mobjExtraPages;
    std::vector<TTitleBlockEntry> marrTitleBlock;
};
