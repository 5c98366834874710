#pragma once

// One print, preview or PDF run of the report: the page choices and print scale from the user
// options, the report data built from the document, and the pages ready to paint. The preview window,
// the print command and the command line share it.

#include "output/report.h"
#include "output/report_document.h"
#include "output/scale.h"
#include "output/scale_options.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ITSNComponentHost;
class TChartScene;
class TKVLDataObject;
class TKVLDataObjectDictionary;
class TKVLFmxLang;

// Everything a report run reads from the program.
struct TReportSource
{
    ITSNComponentHost* mobjHost = nullptr;
    const TKVLDataObject* mobjDocument = nullptr;
    TChartScene* mobjChart = nullptr;
    const TKVLFmxLang* mobjLang = nullptr;
    const TKVLDataObjectDictionary* mobjScaleList = nullptr;
    QString mstrScaleFolder;
    TKVLDataObject* mobjUserOptions = nullptr;
    // Writes the user options file (the remembered choices are saved at once).
    std::function<void()> mevtSaveUserOptions;
    // The document's file; empty for a new document.
    QString mstrDocumentPath;
    // The clock of the timestamp (tests fix it).
    std::function<QDateTime()> mevtNow;
    // The chart's curve-label switch (the "Legend" command), which the CAD page follows.
    bool mblnCurveLabels = true;
    // A legend box on the CAD page even with curve labels on (without labels it always has one).
    bool mblnLegend = false;
};

class TReportJob
{
public:
    explicit TReportJob(TReportSource aobjSource);
    ~TReportJob();

    const TReportSource& Source() const { return mobjSource; }
    const TPreviewOptions& Options() const { return mobjOptions; }

    // Reads the remembered page flags and print scale. The scale is the remembered key when the list
    // names it, else the default print scale; without any, the CAD page is switched off and that is
    // saved. A listed scale whose file is missing raises "ErrorPrintScaleFileNotFound".
    void ReadOptions();
    // Takes new choices (the option dialog's OK): stores and saves them and loads the scale.
    void ApplyOptions(const TPreviewOptions& aobjOptions);
    // The print scale key in use and its loaded contents (none without a key).
    const QString& ScaleName() const { return mobjOptions.mstrScaleName; }
    const std::optional<TPrintScale>& ScaleData() const { return mobjScale; }
    void SetScaleName(const QString& astrKey);

    // Builds the report data and the pages afresh.
    void Prepare();
    const TReportVariables& Variables() const { return mobjVariables; }
    const TReportDataSet& DataSet() const { return mobjDataSet; }
    TReportDocument& Document() const { return *mobjDocument; }

    // The PDF title: the document's file name without extension.
    QString DocumentBaseName() const;

private:
    TReportSource mobjSource;
    TPreviewOptions mobjOptions;
    std::optional<TPrintScale> mobjScale;
    TReportVariables mobjVariables;
    TReportDataSet mobjDataSet;
    std::unique_ptr<TReportDocument> mobjDocument;
    std::unique_ptr<TKVLDataObject> mobjScaleData;
};

// The file name a "Save As" PDF gets: a name ending in ".pdf" in any case is kept as typed; any other
// name gets ".pdf" appended.
QString PdfFileName(const QString& astrChosen);
