/*
 * Builds the report's CAD page as a single page that holds one pre-rendered CAD picture.
 * RegisterCadReportPage installs a factory that returns null unless the context has both a scale
 * and a host. Otherwise TCadReportPages copies the context's switches and title block into a
 * TCadPictureSource and renders the bitmap once, in its constructor. PaintPage then stretches that
 * bitmap over whatever paper rectangle the report passes in, and the page layout is the scale's
 * paper size with no margins.
 */
#include "output/cad_report_page.h"

#include "curves/component_host.h"
#include "foundation/data_object.h"
#include "output/cad_picture.h"
#include "output/report_document.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace {

class TCadReportPages : public IReportPages
{
public:
    explicit TCadReportPages(const TCADPageContext& aobjContext) : mrecPaper(aobjContext.mobjScale->mrecPaperSize)
    {
        // Shared empty array for a context with no document or no "Components" array, so the
        // picture source always points at an array that outlives every page.
        static const TKVLDataObjectArray cobjNoComponents;
        const TKVLDataObjectArray* objComponents =
            aobjContext.mobjDocument ? aobjContext.mobjDocument->Data()->GetArray(QStringLiteral("Components")) : nullptr;
        TCadPictureSource objSource;
        objSource.mobjComponents = objComponents ? objComponents : &cobjNoComponents;
        objSource.mobjCoordinates = &aobjContext.mobjHost->Coordinates();
        objSource.mobjUserOptions = &aobjContext.mobjHost->UserOptions();
        objSource.mobjLang = aobjContext.mobjLang;
        objSource.mblnCurveLabels = aobjContext.mblnCurveLabels;
        objSource.mblnLegend = aobjContext.mblnLegend;
        objSource.marrTitleBlock = aobjContext.marrTitleBlock;
        objSource.mstrFontName = aobjContext.mstrFontName;
        mobjPicture = CreateBitmapForPrintCAD(*aobjContext.mobjScale, objSource, aobjContext.mblnScaleColor,
                                              aobjContext.mblnCurveColor);
    }

    int PageCount() const override { return 1; }

    QPageLayout PageLayout(int) const override
    {
        // The paper of the scale as it is: its own width and height, no margins.
        const bool blnLandscape = mrecPaper.width() > mrecPaper.height();
        // QPageSize takes the portrait size and the orientation carries the rotation: 420 × 297 mm
        // paper becomes a 297 × 420 page size plus Landscape.
        const QSizeF recPortrait = blnLandscape ? mrecPaper.transposed() : mrecPaper;
        return QPageLayout(QPageSize(recPortrait, QPageSize::Millimeter),
                           blnLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    }

    void PaintPage(QPainter& aobjPainter, int, const QRectF& arecPaper) const override
    {
        aobjPainter.save();
        // The bitmap is drawn at 10 pixels per mm and resampled to the paper rectangle, so smooth
        // scaling is wanted; save and restore keep the hint from reaching later painting.
        aobjPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        aobjPainter.drawImage(arecPaper, mobjPicture);
        aobjPainter.restore();
    }

private:
    QSizeF mrecPaper;
    QImage mobjPicture;
};

} // namespace

void RegisterCadReportPage()
{
    SetCADPageFactory([](const TCADPageContext& aobjContext) -> std::unique_ptr<IReportPages> {
        // The constructor dereferences both the scale and the host, so a context missing either
        // gets no CAD page.
        if (!aobjContext.mobjScale || !aobjContext.mobjHost)
            return nullptr;
        return std::make_unique<TCadReportPages>(aobjContext);
    });
}
