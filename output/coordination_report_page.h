#pragma once

// The report's coordination table: one row per series pair (downstream item, upstream item, verdict,
// worst margin and the current where it occurs), on A4 landscape pages after the diagram pages.

#include "diagram/coordination_study.h"
#include "output/report_document.h"

#include <memory>

class ITSNComponentHost;
class TKVLDataObject;
class TKVLFmxLang;

class TCoordinationReportPages : public IReportPages
{
public:
    // astrTitle heads the first page; aarrHeaders are the five column titles.
    TCoordinationReportPages(std::vector<TCoordinationRow> aarrRows, QString astrTitle, QStringList aarrHeaders,
                             QString astrFontName);

    static int RowsPerPage();
    int PageCount() const override;
    QPageLayout PageLayout(int aintPage) const override;
    void PaintPage(QPainter& aobjPainter, int aintPage, const QRectF& arecPaper) const override;
    const std::vector<TCoordinationRow>& Rows() const { return marrRows; }

private:
    std::vector<TCoordinationRow> marrRows;
    QString mstrTitle;
    QStringList marrHeaders;
    QString mstrFontName;
};

// The coordination pages of a document, or null when it pairs no items. The intervals come from the
// user options (the defaults without them).
std::unique_ptr<TCoordinationReportPages> CreateCoordinationReportPages(ITSNComponentHost& aobjHost,
                                                                        const TKVLDataObject& aobjDocument,
                                                                        const TKVLDataObject* aobjUserOptions,
                                                                        const TKVLFmxLang& aobjLang,
                                                                        const QString& astrFontName);
