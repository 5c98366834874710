/*
 * Builds the export-scale dialog and runs the whole choice with it. The constructor lays out a
 * single-selection scale grid, a version combo box, four trimming check boxes around a clickable
 * preview, and the legend and open-file boxes. Setup then fills them from the scale list and the
 * remembered options. The check boxes, SetTrimming, RectangleDrawClick and the preview all share
 * one int, msetTrimming: each box toggles its own side bit, and the preview reads that int by
 * reference on every paint. ChooseExportScale creates the dialog on the stack, calls Setup before
 * running it, reads the selection back afterwards, stores the options and resolves the template
 * path.
 */
#include "output/select_scale_dialog.h"

#include "foundation/lang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The small preview: an ivory sheet with a thick L-shaped curve; white bands cover the trimmed sides.
class TScaleTrimPreview : public QWidget
{
public:
    // The preview keeps a reference to the dialog's msetTrimming rather than a copy, so every
    // repaint shows the current bits without being told the value. It must not outlive the dialog
    // that owns the int.
    TScaleTrimPreview(QWidget* aobjParent, const int& asetTrimming)
        : QWidget(aobjParent), msetTrimming(asetTrimming)
    {
        setObjectName("RectangleDraw");
        setFixedSize(120, 90);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter objPainter(this);
        // In the fixed 120×90 widget the sheet spans 2..118 by 2..88, so the curve's vertical leg
        // sits at x=24 and its horizontal leg at y=66. Its ends run 4 px past the sheet's top and
        // right edges, where the 12 px top and right bands cut them; the left and bottom bands
        // (x≤12, y≥78) only blank the margin.
        const QRectF recSheet = QRectF(rect()).adjusted(2, 2, -2, -2);
        objPainter.fillRect(rect(), Qt::white);
        objPainter.fillRect(recSheet, QColor(255, 255, 240));
        objPainter.setPen(QPen(Qt::gray, 1));
        objPainter.drawRect(recSheet);
        objPainter.setPen(QPen(QColor(0, 64, 128), 5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        const QPolygonF arrCurve{QPointF(recSheet.left() + 22, recSheet.top() - 4),
                                 QPointF(recSheet.left() + 22, recSheet.bottom() - 22),
                                 QPointF(recSheet.right() + 4, recSheet.bottom() - 22)};
        objPainter.drawPolyline(arrCurve);
        const double dblBand = 12;
        // The bands are painted last, over the sheet and the curve, so each set side blanks
        // everything within 12 px of that widget edge.
        if (msetTrimming & tsTop)
            objPainter.fillRect(QRectF(0, 0, width(), dblBand), Qt::white);
        if (msetTrimming & tsBottom)
            objPainter.fillRect(QRectF(0, height() - dblBand, width(), dblBand), Qt::white);
        if (msetTrimming & tsLeft)
            objPainter.fillRect(QRectF(0, 0, dblBand, height()), Qt::white);
        if (msetTrimming & tsRight)
            objPainter.fillRect(QRectF(width() - dblBand, 0, dblBand, height()), Qt::white);
    }

private:
    const int& msetTrimming;
};

} // namespace

// The label and grid are created as children of aobjParent, which frees them with itself. The grid
// starts with no rows; only the name column stretches. Whole-row, single selection with editing
// off means SelectedScaleRow sees at most one row.
QTableWidget* AddScaleGrid(QWidget* aobjParent, QVBoxLayout& aobjLayout, int aintMinWidth, int aintMinHeight)
{
    auto* objLabel = new QLabel("Select scale.", aobjParent);
    objLabel->setObjectName("LabelScaleList");
    aobjLayout.addWidget(objLabel);
    auto* objGrid = new QTableWidget(0, 3, aobjParent);
    objGrid->setObjectName("StringGridScaleList");
    objGrid->setHorizontalHeaderLabels({"Name", "Range [A]", "Range [s]"});
    objGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    objGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    objGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    objGrid->verticalHeader()->hide();
    objGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    objGrid->setMinimumSize(aintMinWidth, aintMinHeight);
    aobjLayout.addWidget(objGrid);
    return objGrid;
}

TFormSelectScaleDialog::TFormSelectScaleDialog(QWidget* aobjParent, const TKVLFmxLang& aobjLang)
    : QDialog(aobjParent)
{
    setObjectName("FormSelectScaleDialog");
    setWindowTitle("DXF Scale");
    // The dialog lives on the stack in ChooseExportScale and its selection is read after exec
    // returns, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* objLayout = new QVBoxLayout(this);
    mobjGrid = AddScaleGrid(this, *objLayout, 520, 180);

    auto* objOptions = new QGridLayout;
    auto* objFormatLabel = new QLabel("Version:", this);
    objFormatLabel->setObjectName("LabelFormat");
    mobjFormat = new QComboBox(this);
    mobjFormat->setObjectName("ComboBoxFormat");
    objOptions->addWidget(objFormatLabel, 0, 0);
    objOptions->addWidget(mobjFormat, 0, 1);
    auto* objTrimLabel = new QLabel("Trimming:", this);
    objTrimLabel->setObjectName("LabelTrimming");
    objOptions->addWidget(objTrimLabel, 1, 0, Qt::AlignTop);
    auto* objTrim = new QGridLayout;
    // Each box's handler sets or clears only its own side bit, then repaints mobjPreview.
    // mobjPreview is created after the four boxes, so no box may be toggled before that
    // assignment.
    auto MakeBox = [this](const char* astrName, const char* astrText, int aintSide) {
        auto* objBox = new QCheckBox(astrText, this);
        objBox->setObjectName(astrName);
        connect(objBox, &QCheckBox::toggled, this, [this, aintSide](bool ablnChecked) {
            // For example, with the top and left bits set, unchecking Top leaves only the left
            // bit; checking an already-set side changes nothing.
            msetTrimming = ablnChecked ? (msetTrimming | aintSide) : (msetTrimming & ~aintSide);
            mobjPreview->update();
        });
        return objBox;
    };
    mobjTrimTop = MakeBox("CheckBoxTrimTop", "Top", tsTop);
    mobjTrimRight = MakeBox("CheckBoxTrimRight", "Right", tsRight);
    mobjTrimBottom = MakeBox("CheckBoxTrimBottom", "Bottom", tsBottom);
    mobjTrimLeft = MakeBox("CheckBoxTrimLeft", "Left", tsLeft);
    mobjPreview = new TScaleTrimPreview(this, msetTrimming);
    // The dialog filters the preview's events, so a left-button release on it reaches
    // RectangleDrawClick through eventFilter.
    mobjPreview->installEventFilter(this);
    // The boxes sit on the side of the preview they trim: Top above, Left and Right beside it,
    // Bottom below.
    objTrim->addWidget(mobjTrimTop, 0, 1, Qt::AlignHCenter);
    objTrim->addWidget(mobjTrimLeft, 1, 0);
    objTrim->addWidget(mobjPreview, 1, 1);
    objTrim->addWidget(mobjTrimRight, 1, 2);
    objTrim->addWidget(mobjTrimBottom, 2, 1, Qt::AlignHCenter);
    objOptions->addLayout(objTrim, 1, 1);
    objLayout->addLayout(objOptions);

    mobjLegend = new QCheckBox("Legend", this);
    mobjLegend->setObjectName("CheckBoxLegend");
    objLayout->addWidget(mobjLegend);

    mobjOpenFile = new QCheckBox("Open file after output.", this);
    mobjOpenFile->setObjectName("CheckBoxOpenFile");
    // This is only the default before Setup, which overwrites it with the remembered option.
    mobjOpenFile->setChecked(true);
    objLayout->addWidget(mobjOpenFile);

    auto* objButtons = new QDialogButtonBox(this);
    QPushButton* objOk = objButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    objOk->setObjectName("ButtonOk");
    objOk->setDefault(true);
    QPushButton* objCancel = objButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    objCancel->setObjectName("ButtonCancel");
    // accept and reject set the result that ChooseExportScale compares with QDialog::Accepted.
    connect(objButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(objButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    objLayout->addWidget(objButtons);

    // This runs last, so every child widget created above already exists when the form is
    // translated.
    TranslateForm(this, aobjLang);
}

void TFormSelectScaleDialog::Setup(const QList<TScaleListEntry>& aarrScales,
                                   const QList<TScaleFormat>& aarrFormats, const TExportOptions& aobjOptions)
{
    // Each row's three items are handed to the grid, which owns them. The row count equals
    // aarrScales' size, so any selected row indexes aarrScales.
    mobjGrid->setRowCount(int(aarrScales.size()));
    for (int i = 0; i < aarrScales.size(); ++i) {
        const TScaleListEntry& objEntry = aarrScales[i];
        mobjGrid->setItem(i, 0, new QTableWidgetItem(objEntry.mstrName));
        mobjGrid->setItem(i, 1, new QTableWidgetItem(objEntry.mstrRangeA));
        mobjGrid->setItem(i, 2, new QTableWidgetItem(objEntry.mstrRangeS));
    }
    // When ChooseScaleRow gives a negative row, nothing is selected. SelectedScaleRow then returns
    // -1, and OK without a click returns false.
    if (const int intRow = ChooseScaleRow(aarrScales, aobjOptions.mstrScaleName); intRow >= 0)
        mobjGrid->selectRow(intRow);
    mobjFormat->clear();
    for (const TScaleFormat& objFormat : aarrFormats)
        mobjFormat->addItem(objFormat.mstrName);
    // A -1 from ChooseFormatRow leaves the combo box with no current item, so SelectedFormatRow
    // also returns -1.
    mobjFormat->setCurrentIndex(ChooseFormatRow(aarrFormats, aobjOptions.mstrVersion));
    // SetTrimming only checks or unchecks boxes; their toggled handlers rewrite msetTrimming bit
    // by bit. This keeps the int equal to the boxes' state, as long as no code assigns it
    // directly.
    SetTrimming(aobjOptions.msetTrimming);
    mobjOpenFile->setChecked(aobjOptions.mblnOpenFile);
    mobjLegend->setChecked(aobjOptions.mblnLegend);
}

// Any value other than the first three sides, tsRight included, maps to the right box.
QCheckBox* TFormSelectScaleDialog::TrimBox(int aintSide) const
{
    switch (aintSide) {
    case tsTop:
        return mobjTrimTop;
    case tsLeft:
        return mobjTrimLeft;
    case tsBottom:
        return mobjTrimBottom;
    default:
        return mobjTrimRight;
    }
}

void TFormSelectScaleDialog::SetTrimming(int asetTrimming)
{
    // Only the four side bits of asetTrimming are read; any other bits are ignored.
    for (const int intSide : {int(tsTop), int(tsLeft), int(tsBottom), int(tsRight)})
        TrimBox(intSide)->setChecked((asetTrimming & intSide) != 0);
}

int TFormSelectScaleDialog::SelectedScaleRow() const
{
    const QList<QTableWidgetSelectionRange> arrRanges = mobjGrid->selectedRanges();
    // With single selection the first range is the only one, and its top row is the selected row.
    return arrRanges.isEmpty() ? -1 : arrRanges.first().topRow();
}

int TFormSelectScaleDialog::SelectedFormatRow() const
{
    // This is -1 when the combo box is empty or has no current item.
    return mobjFormat->currentIndex();
}

bool TFormSelectScaleDialog::OpenFile() const
{
    return mobjOpenFile->isChecked();
}

bool TFormSelectScaleDialog::Legend() const
{
    return mobjLegend->isChecked();
}

void TFormSelectScaleDialog::RectangleDrawClick()
{
    // The toggle compares for equality: msetTrimming equal to cintTrimAll clears all four boxes,
    // and any other mix, such as only Top, gets SetTrimming(cintTrimAll).
    SetTrimming(msetTrimming == cintTrimAll ? 0 : cintTrimAll);
}

bool TFormSelectScaleDialog::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    // The left-button release on the preview is consumed; other events and other watched objects
    // go on to QDialog.
    if (aobjWatched == mobjPreview && aobjEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(aobjEvent)->button() == Qt::LeftButton) {
        RectangleDrawClick();
        return true;
    }
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}

bool ChooseExportScale(QWidget* aobjParent, const TKVLFmxLang& aobjLang,
                       const TKVLDataObjectDictionary& aobjScaleList, const QString& astrScaleFolder,
                       TKVLDataObject& aobjUserOptions, const std::function<void()>& aevtSaveOptions,
                       TExportScaleChoice& aobjChoice,
                       const std::function<int(TFormSelectScaleDialog&)>& aevtExec)
{
    // Only "Export" entries are offered. An empty list raises before any dialog is built, so the
    // dialog never shows an empty grid.
    const QList<TScaleListEntry> arrScales = ScaleEntries(aobjScaleList, cstrScaleKindExport);
    if (arrScales.isEmpty())
        throw TKVLError(aobjLang.MessageText("ErrorScaleListFileNotFound"));
    const QList<TScaleFormat> arrFormats = ScaleFormats(aobjScaleList);
    const TExportOptions objOptions = GetExportOptions(aobjUserOptions, aobjLang.Language());

    TFormSelectScaleDialog objDialog(aobjParent, aobjLang);
    objDialog.Setup(arrScales, arrFormats, objOptions);
    // With aevtExec set, the caller runs the dialog and supplies the result code; otherwise exec
    // shows it modally.
    const int intResult = aevtExec ? aevtExec(objDialog) : objDialog.exec();
    // The selection is read before the result is checked, so cancel and "nothing selected" take
    // the same false path.
    const int intRow = objDialog.SelectedScaleRow();
    const int intFormat = objDialog.SelectedFormatRow();
    // The format index is checked against arrFormats itself. The row needs only the negative
    // check, because Setup made exactly one grid row per entry of arrScales.
    if (intResult != QDialog::Accepted || intRow < 0 || intFormat < 0 || intFormat >= arrFormats.size())
        return false;

    aobjChoice.mstrScaleKey = arrScales[intRow].mstrKey;
    aobjChoice.mobjFormat = arrFormats[intFormat];
    aobjChoice.msetTrimming = objDialog.GetTrimming();
    aobjChoice.mblnOpenFile = objDialog.OpenFile();
    aobjChoice.mblnLegend = objDialog.Legend();
    // The options are stored and saved before the template is looked up. A missing template file
    // therefore still leaves this choice remembered when the error is raised.
    SetExportOptions(aobjUserOptions, aobjLang.Language(),
                     {aobjChoice.mstrScaleKey, aobjChoice.mobjFormat.mstrVersion, aobjChoice.msetTrimming,
                      aobjChoice.mblnOpenFile, aobjChoice.mblnLegend});
    if (aevtSaveOptions)
        aevtSaveOptions();
    // An empty path or a path that is not a regular file raises. aobjChoice is already filled in
    // at that point.
    aobjChoice.mstrTemplatePath = ExportTemplateFilePath(astrScaleFolder, aobjScaleList,
                                                         aobjChoice.mstrScaleKey, aobjChoice.mobjFormat);
    if (aobjChoice.mstrTemplatePath.isEmpty() || !QFileInfo(aobjChoice.mstrTemplatePath).isFile())
        throw TKVLError(aobjLang.MessageText("ErrorExportScaleFileNotFound"));
    return true;
}
