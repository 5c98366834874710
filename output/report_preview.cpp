/*
 * Implements the preview's option dialog, the preview window and the print helper. The Options
 * button fills the dialog from the job's options and the listed print scales, runs it, and on OK
 * passes Result to TReportJob::ApplyOptions and rebuilds through ShowReport. ShowReport calls
 * Prepare and updatePreview, and the preview widget then asks for painting through paintRequested,
 * which prints the job's document onto the widget's own printer. PageChanged keeps the page box,
 * the page count label and the navigation buttons in step with the preview; the buttons, the keys,
 * the wheel and the page box all reach the page through GoToPage. The std::function hooks, when
 * set, replace the modal dialogs and the file opener.
 */
#include "output/report_preview.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "foundation/lang.h"
#include "output/report_job.h"
#include "output/select_scale_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

// ---------------------------------------------------------------------------------------------
// Option dialog

TFormPreviewOptionDialog::TFormPreviewOptionDialog(QWidget* aobjParent, const TKVLFmxLang& aobjLang)
    : QDialog(aobjParent)
{
    setObjectName("FormPreviewOptionDialog");
    setWindowTitle("Preview Options");
    auto* objLayout = new QVBoxLayout(this);

    auto* objPages = new QHBoxLayout;
    auto* objPagesLabel = new QLabel("Print pages:", this);
    objPagesLabel->setObjectName("LabelPrintPages");
    objPages->addWidget(objPagesLabel);
    // Every page box re-evaluates the OK button and the CAD controls when it is toggled.
    auto MakeBox = [this](const char* astrName, const char* astrText) {
        auto* objBox = new QCheckBox(astrText, this);
        objBox->setObjectName(astrName);
        connect(objBox, &QCheckBox::toggled, this, &TFormPreviewOptionDialog::UpdateState);
        return objBox;
    };
    mobjChart = MakeBox("CheckBoxChart", "Chart");
    mobjDiagram = MakeBox("CheckBoxDiagram", "Diagram");
    mobjCAD = MakeBox("CheckBoxCAD", "CAD");
    for (QCheckBox* objBox : {mobjChart, mobjDiagram, mobjCAD})
        objPages->addWidget(objBox);
    objPages->addStretch();
    objLayout->addLayout(objPages);

    mobjGrid = AddScaleGrid(this, *objLayout, 560, 200);

    auto* objColors = new QGridLayout;
    auto* objScaleColorLabel = new QLabel("Scale color:", this);
    objScaleColorLabel->setObjectName("LabelScaleColor");
    mobjScaleColor = new QCheckBox("Solid color (Black)", this);
    mobjScaleColor->setObjectName("CheckBoxScaleColor");
    auto* objCurveColorLabel = new QLabel("Curve color:", this);
    objCurveColorLabel->setObjectName("LabelCurveColor");
    mobjCurveColor = new QCheckBox("Solid color (Black)", this);
    mobjCurveColor->setObjectName("CheckBoxCurveColor");
    objColors->addWidget(objScaleColorLabel, 0, 0);
    objColors->addWidget(mobjScaleColor, 0, 1);
    objColors->addWidget(objCurveColorLabel, 1, 0);
    objColors->addWidget(mobjCurveColor, 1, 1);
    objColors->setColumnStretch(2, 1);
    objLayout->addLayout(objColors);

    auto* objButtons = new QDialogButtonBox(this);
    mobjOk = objButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    mobjOk->setObjectName("ButtonOk");
    mobjOk->setDefault(true);
    QPushButton* objCancel = objButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    objCancel->setObjectName("ButtonCancel");
    connect(objButtons, &QDialogButtonBox::accepted, this, [this] {
        // Without a page there is nothing to print: the focus goes to the first page box instead.
        if (!mobjOk->isEnabled()) {
            mobjChart->setFocus();
            return;
        }
        accept();
    });
    connect(objButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    objLayout->addWidget(objButtons);

    // Translation runs last, once every widget above exists.
    TranslateForm(this, aobjLang);
}

void TFormPreviewOptionDialog::Setup(const TPreviewOptions& aobjOptions,
                                     const QList<TScaleListEntry>& aarrScales)
{
    // The list is kept so that Result can map the selected grid row back to its scale key.
    marrScales = aarrScales;
    mobjGrid->setRowCount(int(aarrScales.size()));
    for (int i = 0; i < aarrScales.size(); ++i) {
        mobjGrid->setItem(i, 0, new QTableWidgetItem(aarrScales[i].mstrName));
        mobjGrid->setItem(i, 1, new QTableWidgetItem(aarrScales[i].mstrRangeA));
        mobjGrid->setItem(i, 2, new QTableWidgetItem(aarrScales[i].mstrRangeS));
    }
    // A negative row means there is no scale to select; the CAD page is then unticked and disabled
    // because it needs a scale.
    const int intRow = ChooseScaleRow(aarrScales, aobjOptions.mstrScaleName);
    if (intRow >= 0)
        mobjGrid->selectRow(intRow);
    mobjChart->setChecked(aobjOptions.mblnChartPage);
    mobjDiagram->setChecked(aobjOptions.mblnDiagramPage);
    mobjCAD->setChecked(aobjOptions.mblnCADPage && intRow >= 0);
    mobjCAD->setEnabled(intRow >= 0);
    // The colour boxes are inverted: ticked means solid black, which is the option value false.
    mobjScaleColor->setChecked(!aobjOptions.mblnScaleColor);
    mobjCurveColor->setChecked(!aobjOptions.mblnCurveColor);
    // Called explicitly because setChecked emits toggled only when the state changes, so a box
    // already in the right state would leave the buttons unset.
    UpdateState();
}

TPreviewOptions TFormPreviewOptionDialog::Result() const
{
    TPreviewOptions objOptions;
    objOptions.mblnChartPage = mobjChart->isChecked();
    objOptions.mblnDiagramPage = mobjDiagram->isChecked();
    objOptions.mblnCADPage = mobjCAD->isChecked();
    // Only the first selected range counts; its top row is checked against the stored list before
    // indexing it.
    const QList<QTableWidgetSelectionRange> arrRanges = mobjGrid->selectedRanges();
    if (!arrRanges.isEmpty() && arrRanges.first().topRow() < marrScales.size())
        objOptions.mstrScaleName = marrScales[arrRanges.first().topRow()].mstrKey;
    objOptions.mblnScaleColor = !mobjScaleColor->isChecked();
    objOptions.mblnCurveColor = !mobjCurveColor->isChecked();
    return objOptions;
}

void TFormPreviewOptionDialog::UpdateState()
{
    // OK needs at least one page to print; the accepted handler in the constructor relies on this
    // state.
    mobjOk->setEnabled(mobjChart->isChecked() || mobjDiagram->isChecked() || mobjCAD->isChecked());
    const bool blnCAD = mobjCAD->isChecked();
    // The scale grid and the colour choices matter only for the CAD page, so they follow its box.
    mobjGrid->setEnabled(blnCAD);
    mobjScaleColor->setEnabled(blnCAD);
    mobjCurveColor->setEnabled(blnCAD);
}

// ---------------------------------------------------------------------------------------------
// Preview window

TFormPreview::TFormPreview(QWidget* aobjParent, TReportJob& aobjJob, const TKVLFmxLang& aobjLang)
    : QDialog(aobjParent), mobjJob(aobjJob), mobjLang(aobjLang)
{
    setObjectName("FormPreview");
    setWindowTitle("Print Preview");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(800, 600);
    // setFullPage makes the page rectangle the whole paper rather than the printable area, so page
    // coordinates start at the paper's corner.
    mobjPrinter = new QPrinter(QPrinter::HighResolution);
    mobjPrinter->setFullPage(true);
    BuildControls();
    TranslateForm(this, aobjLang);
}

TFormPreview::~TFormPreview()
{
    // The preview is built on the printer, so it is deleted first; the printer is not a child
    // widget and is owned here.
    delete mobjPreview;
    delete mobjPrinter;
}

void TFormPreview::BuildControls()
{
    auto* objLayout = new QVBoxLayout(this);
    auto* objBar = new QHBoxLayout;
    auto MakeButton = [this, objBar](const char* astrName, const char* astrText) {
        auto* objButton = new QPushButton(astrText, this);
        objButton->setObjectName(astrName);
        // With autoDefault off, Enter, which commits a typed page number, does not press a toolbar
        // button as the dialog's default.
        objButton->setAutoDefault(false);
        objBar->addWidget(objButton);
        return objButton;
    };
    mobjPrint = MakeButton("ButtonPrint", "Print");
    QPushButton* objSaveAs = MakeButton("ButtonSaveAs", "Save As");
    QPushButton* objOptions = MakeButton("ButtonOptions", "Options");
    objBar->addSpacing(16);
    mobjFirst = MakeButton("ButtonFirst", "|<");
    mobjPrior = MakeButton("ButtonPrior", "<");
    mobjPageNo = new QSpinBox(this);
    mobjPageNo->setObjectName("NumberBoxPageNo");
    // The range stays 1 to 1 until PageChanged knows the real page count.
    mobjPageNo->setRange(1, 1);
    // Without keyboard tracking valueChanged fires only when editing ends, so typing "12" does not
    // first jump to page 1.
    mobjPageNo->setKeyboardTracking(false);
    // The arrow buttons are hidden; Up, Down and the wheel are handled in eventFilter instead.
    mobjPageNo->setButtonSymbols(QAbstractSpinBox::NoButtons);
    mobjPageNo->setAlignment(Qt::AlignRight);
    mobjPageNo->setMinimumWidth(60);
    mobjPageNo->installEventFilter(this);
    objBar->addWidget(mobjPageNo);
    auto* objOf = new QLabel("/", this);
    objOf->setObjectName("LabelPageOf");
    objBar->addWidget(objOf);
    mobjPageCount = new QLabel("0", this);
    mobjPageCount->setObjectName("LabelPageCount");
    objBar->addWidget(mobjPageCount);
    mobjNext = MakeButton("ButtonNext", ">");
    mobjLast = MakeButton("ButtonLast", ">|");
    objBar->addSpacing(16);
    mobjZoom = new QComboBox(this);
    mobjZoom->setObjectName("ComboBoxZoom");
    for (const char* strZoom : {"50%", "75%", "100%", "125%", "150%", "200%"})
        mobjZoom->addItem(strZoom);
    mobjZoom->addItem(mobjLang.LabelText("Report.Zoom.PageWidth"));
    // The fit entries carry translated labels, so ApplyZoom recognises them by index, not by text.
    mintPageWidthIndex = mobjZoom->count() - 1;
    mobjZoom->addItem(mobjLang.LabelText("Report.Zoom.WholePage"));
    mintWholePageIndex = mobjZoom->count() - 1;
    // Index 2 is "100%".
    mobjZoom->setCurrentIndex(2);
    objBar->addWidget(mobjZoom);
    objBar->addStretch();
    QPushButton* objClose = MakeButton("ButtonClose", "Close");
    objLayout->addLayout(objBar);

    mobjPreview = new QPrintPreviewWidget(mobjPrinter, this);
    mobjPreview->setObjectName("PreviewReport");
    objLayout->addWidget(mobjPreview, 1);

    // The preview emits paintRequested whenever it needs pages, and the whole document is painted
    // onto the preview's printer.
    connect(mobjPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* aobjPrinter) { mobjJob.Document().Print(*aobjPrinter); });
    // previewChanged also fires on rebuilds and resizes, keeping the page box and buttons current.
    connect(mobjPreview, &QPrintPreviewWidget::previewChanged, this, &TFormPreview::PageChanged);
    connect(mobjPrint, &QPushButton::clicked, this, &TFormPreview::ButtonPrintClick);
    connect(objSaveAs, &QPushButton::clicked, this, &TFormPreview::ButtonSaveAsClick);
    connect(objOptions, &QPushButton::clicked, this, &TFormPreview::ButtonOptionsClick);
    connect(objClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(mobjFirst, &QPushButton::clicked, this, [this] { GoToPage(1); });
    connect(mobjPrior, &QPushButton::clicked, this, [this] { GoToPage(CurrentPage() - 1); });
    connect(mobjNext, &QPushButton::clicked, this, [this] { GoToPage(CurrentPage() + 1); });
    connect(mobjLast, &QPushButton::clicked, this, [this] { GoToPage(mintPageCount); });
    // The guard skips a redundant GoToPage when the box already shows the page on view.
    connect(mobjPageNo, &QSpinBox::valueChanged, this, [this](int aintPage) {
        if (aintPage != CurrentPage())
            GoToPage(aintPage);
    });
    // A user's choice arrives here with the index already current, so SetZoomIndex goes straight
    // to ApplyZoom.
    connect(mobjZoom, &QComboBox::currentIndexChanged, this, &TFormPreview::SetZoomIndex);
}

void TFormPreview::ShowReport()
{
    mobjJob.Prepare();
    // Set before the preview is refreshed; PageChanged then reads the count from the preview
    // itself.
    mintPageCount = mobjJob.Document().PageCount();
    mobjPreview->updatePreview();
    // The zoom is reapplied after the refresh so the chosen entry still holds for the new pages.
    ApplyZoom();
    PageChanged();
}

int TFormPreview::CurrentPage() const
{
    return mobjPreview->currentPage();
}

void TFormPreview::GoToPage(int aintPage)
{
    if (mintPageCount <= 0)
        return;
    // Out-of-range requests are clamped: Prior on page 1 asks for 0 and stays on 1; Last on a
    // 5-page report goes to 5.
    mobjPreview->setCurrentPage(std::clamp(aintPage, 1, mintPageCount));
    PageChanged();
}

void TFormPreview::SetZoomIndex(int aintIndex)
{
    if (mobjZoom->currentIndex() != aintIndex) {
        // Through the signal the indexes match, so ApplyZoom runs once, not twice.
        mobjZoom->setCurrentIndex(aintIndex); // comes back here through the signal
        return;
    }
    ApplyZoom();
}

void TFormPreview::ApplyZoom()
{
    const int intIndex = mobjZoom->currentIndex();
    if (intIndex == mintPageWidthIndex) {
        mobjPreview->fitToWidth();
    } else if (intIndex == mintWholePageIndex) {
        mobjPreview->fitInView();
    } else {
        // The preview's factor 1 is the page at the screen's resolution: what "100%" means on screen.
        bool blnOk = false;
        // "125%" gives the section "125", so a factor of 1.25; text that fails to parse falls back
        // to 1.0.
        const double dblPercent = mobjZoom->currentText().section('%', 0, 0).trimmed().toDouble(&blnOk);
        // Switching to custom zoom first stops the preview from re-fitting the page on the next
        // resize.
        mobjPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        mobjPreview->setZoomFactor(blnOk && dblPercent > 0 ? dblPercent / 100.0 : 1.0);
    }
}

double TFormPreview::ZoomFactor() const
{
    return mobjPreview->zoomFactor();
}

void TFormPreview::PageChanged()
{
    // The count is read from the preview because this also runs on previewChanged, after the
    // preview has laid out the pages.
    mintPageCount = mobjPreview->pageCount();
    const int intPage = CurrentPage();
    mobjPageCount->setText(QString::number(mintPageCount));
    {
        // The blocker keeps the range and value changes from emitting valueChanged and calling
        // GoToPage again.
        const QSignalBlocker objBlocker(mobjPageNo);
        mobjPageNo->setRange(1, std::max(1, mintPageCount));
        // With zero pages the box still shows 1, its lowest value, and the count label shows 0.
        mobjPageNo->setValue(std::max(1, intPage));
    }
    const bool blnSeveral = mintPageCount > 1;
    mobjPrint->setEnabled(mintPageCount > 0);
    // On page 1 of 5, First and Prior are disabled and Next and Last enabled; with a single page
    // all four are disabled.
    mobjFirst->setEnabled(blnSeveral && intPage > 1);
    mobjPrior->setEnabled(blnSeveral && intPage > 1);
    mobjNext->setEnabled(blnSeveral && intPage < mintPageCount);
    mobjLast->setEnabled(blnSeveral && intPage < mintPageCount);
}

void TFormPreview::ButtonPrintClick()
{
    // The page on view is passed so that the print dialog can offer "current page".
    PrintReport(this, mobjJob, CurrentPage(), mevtExecPrintDialog);
    mobjPreview->setFocus();
}

void TFormPreview::ButtonSaveAsClick()
{
    const QString strDocument = mobjJob.Source().mstrDocumentPath;
    // A new document has no folder of its own, so the user's documents folder is offered instead.
    const QString strFolder = strDocument.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : QFileInfo(strDocument).absolutePath();
    // For "/data/plant.kvl" the suggested file is "/data/plant.pdf".
    const QString strInitial = QDir(strFolder).filePath(mobjJob.DocumentBaseName() + ".pdf");
    QString strFilter = mobjLang.LabelText("FileType.pdf");
    // Without a translated file type label the filter reads "PDF (*.pdf)".
    strFilter = QString("%1 (*.pdf)").arg(strFilter.isEmpty() ? QStringLiteral("PDF") : strFilter);
    QString strChosen;
    if (mevtAskSaveName)
        strChosen = mevtAskSaveName(strInitial, strFilter);
    else
        strChosen = QFileDialog::getSaveFileName(this, QString(), strInitial, strFilter);
    // An empty answer means the user cancelled, and nothing is written.
    if (strChosen.isEmpty())
        return;
    // The chosen name may lack the extension; PdfFileName appends it.
    const QString strPath = PdfFileName(strChosen);
    mobjJob.Document().WritePdf(strPath, mobjJob.DocumentBaseName(), {strDocument});
    bool blnOpen = false;
    if (mevtConfirmOpenSaved) {
        blnOpen = mevtConfirmOpenSaved(strPath);
    } else {
        // The translated text carries "%s" for the path, filled with native separators; the
        // built-in English fallback puts the path in unconverted.
        QString strText = mobjLang.MessageText(QStringLiteral("ConfirmOpenPdf"));
        strText =
            strText.isEmpty()
                ? QStringLiteral("The report was saved as\n%1\n\nDo you want to open it now?").arg(strPath)
                : QString(strText).replace(QLatin1String("%s"), QDir::toNativeSeparators(strPath));
        // No is the default button, so pressing Enter does not open the file.
        blnOpen = QMessageBox::question(this, windowTitle(), strText, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No) == QMessageBox::Yes;
    }
    if (!blnOpen)
        return;
    if (mevtOpenFile)
        mevtOpenFile(strPath);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
}

void TFormPreview::ButtonOptionsClick()
{
    TFormPreviewOptionDialog objDialog(this, mobjLang);
    // Without a scale list the dialog gets no rows, so its CAD box is disabled.
    const QList<TScaleListEntry> arrScales =
        mobjJob.Source().mobjScaleList ? ScaleEntries(*mobjJob.Source().mobjScaleList, cstrScaleKindPrint)
                                       : QList<TScaleListEntry>();
    objDialog.Setup(mobjJob.Options(), arrScales);
    const int intResult = mevtExecOptions ? mevtExecOptions(objDialog) : objDialog.exec();
    if (intResult != QDialog::Accepted)
        return;
    // ApplyOptions saves the choices and loads the scale; the report is then rebuilt with them.
    mobjJob.ApplyOptions(objDialog.Result());
    ShowReport();
}

void TFormPreview::keyPressEvent(QKeyEvent* aobjEvent)
{
    // Up and Down turn pages in the window instead of scrolling the preview.
    if (aobjEvent->key() == Qt::Key_Up || aobjEvent->key() == Qt::Key_Down) {
        GoToPage(CurrentPage() + (aobjEvent->key() == Qt::Key_Down ? 1 : -1));
        return;
    }
    QDialog::keyPressEvent(aobjEvent);
}

bool TFormPreview::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    // Only the page box is filtered; every other event goes on to the dialog.
    if (aobjWatched == mobjPageNo) {
        if (aobjEvent->type() == QEvent::KeyPress) {
            const int intKey = static_cast<QKeyEvent*>(aobjEvent)->key();
            if (intKey == Qt::Key_Up || intKey == Qt::Key_Down) {
                // Down turns to the next page, as in the window, not to the box's next lower
                // value.
                GoToPage(CurrentPage() + (intKey == Qt::Key_Down ? 1 : -1));
                return true;
            }
        } else if (aobjEvent->type() == QEvent::Wheel) {
            // Wheel down turns to the next page, as scrolling the pages would; the box's own step
            // (up = larger number) is not used.
            GoToPage(CurrentPage() + (static_cast<QWheelEvent*>(aobjEvent)->angleDelta().y() < 0 ? 1 : -1));
            return true;
        } else if (aobjEvent->type() == QEvent::FocusIn) {
            // Queued so that the selection happens after the box has handled the focus event
            // itself.
            QMetaObject::invokeMethod(mobjPageNo, &QSpinBox::selectAll, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}

bool PrintReport(QWidget* aobjParent, TReportJob& aobjJob, int aintCurrentPage,
                 const std::function<bool(QPrinter&)>& aevtExec)
{
    // A separate printer from the preview's, so that the print dialog's settings do not change the
    // preview.
    QPrinter objPrinter(QPrinter::HighResolution);
    objPrinter.setFullPage(true);
    objPrinter.setDocName(aobjJob.DocumentBaseName());
    const int intCount = aobjJob.Document().PageCount();
    bool blnPrint = false;
    if (aevtExec) {
        blnPrint = aevtExec(objPrinter);
    } else {
        QPrintDialog objDialog(&objPrinter, aobjParent);
        // The dialog's page range is 1 to the page count, and at least 1 when the report is empty.
        objDialog.setMinMax(1, std::max(1, intCount));
        objDialog.setOption(QAbstractPrintDialog::PrintCurrentPage, aintCurrentPage > 0);
        blnPrint = objDialog.exec() == QDialog::Accepted;
    }
    if (!blnPrint)
        return false;
    // The default 0 and -1 are passed when neither the current page nor a range was chosen.
    int intFrom = 0, intTo = -1;
    // The current-page choice without a page on view falls through to the defaults.
    if (objPrinter.printRange() == QPrinter::CurrentPage && aintCurrentPage > 0) {
        intFrom = intTo = aintCurrentPage - 1;
    } else if (objPrinter.printRange() == QPrinter::PageRange) {
        // The dialog's pages are 1-based and the document's are 0-based: pages 2 to 4 become 1 to
        // 3.
        intFrom = objPrinter.fromPage() - 1;
        intTo = objPrinter.toPage() - 1;
    }
    aobjJob.Document().Print(objPrinter, intFrom, intTo);
    return true;
}
