/*
 * Builds a fixed-size read-only dialog that shows one diagram item's model, category and caption,
 * and the points of each curve the chart draws for it, one curve at a time. The constructor reads
 * the item's Data and Properties dictionaries, fills the selector from DrawnCurvesOf, and then
 * shows the first curve. Each selection runs SetPoints, which parses the curve's text into
 * marrRows, fills the grid and calls ShowVoltageColumns. When the item's secondary voltage differs
 * from the chart's base voltage, a fourth column gives each current at the item's own voltage.
 * Export writes marrRows as CSV to a path from the static mevtFileQuery hook, or from a save
 * dialog when no hook is set.
 */
#include "output/form_curve_info.h"

#include "curves/component_host.h"
#include "dialogs/curve_point_grid.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/string_helper.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

// Shared by every instance of the form and empty until SetFileQuery installs a function, so
// ButtonExportClick falls back to the save dialog.
TFormCurveInfo::TFileQuery TFormCurveInfo::mevtFileQuery;

namespace {

// Places a label and a read-only line edit on one row at aintTop, both parented to the form so Qt
// deletes them with it. The label's object name is "Label" plus the edit's name after its first
// four characters, e.g. "EditModelNo" gives "LabelModelNo".
QLineEdit* AddReadOnly(QWidget* aobjParent, const QString& astrName, const QString& astrLabel, int aintTop)
{
    auto* lobjLabel = new QLabel(astrLabel, aobjParent); // owned by the form
    lobjLabel->setObjectName(u"Label"_qs + astrName.mid(4));
    lobjLabel->setGeometry(16, aintTop + 3, 90, 20);
    auto* lobjEdit = new QLineEdit(aobjParent); // owned by the form
    lobjEdit->setObjectName(astrName);
    lobjEdit->setGeometry(110, aintTop, 330, 24);
    lobjEdit->setReadOnly(true);
    return lobjEdit;
}

} // namespace

// With no parent given, the host's DialogOwner becomes the dialog's parent.
TFormCurveInfo::TFormCurveInfo(ITSNComponentHost& aobjHost, const TKVLDataObjectDictionary& aobjComponent,
                               QWidget* aobjParent)
    : QDialog(aobjParent ? aobjParent : aobjHost.DialogOwner()), mobjHost(aobjHost)
{
    setObjectName(u"FormCurveInfo"_qs);
    setWindowTitle(u"Curve Info"_qs);
    // The base size; it grows by 140 px when the extra voltage column is needed.
    setFixedSize(456, 520);
    mobjModelNo = AddReadOnly(this, u"EditModelNo"_qs, u"Model"_qs, 12);
    mobjCategory = AddReadOnly(this, u"EditCategory"_qs, u"Category"_qs, 42);
    mobjCaption = AddReadOnly(this, u"EditCaption"_qs, u"Caption"_qs, 72);
    auto* lobjCurveLabel = new QLabel(u"Curve"_qs, this); // owned by the form
    lobjCurveLabel->setObjectName(u"LabelCurveSelector"_qs);
    lobjCurveLabel->setGeometry(16, 105, 90, 20);
    mobjSelector = new QComboBox(this); // owned by the form
    mobjSelector->setObjectName(u"ComboBoxCurveSelector"_qs);
    mobjSelector->setGeometry(110, 102, 330, 24);

    mobjGrid = CreateCurvePointGrid(this, aobjHost.MultiLang());
    mobjGrid->setGeometry(16, 136, 424, 330);
    // Edits are refused because the rows shown live in marrRows, and Points reads those, not the
    // cells.
    mobjGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    mobjExport = new QPushButton(u"Export CSV..."_qs, this); // owned by the form
    mobjExport->setObjectName(u"ButtonExport"_qs);
    mobjExport->setGeometry(16, 478, 140, 28);
    mobjClose = new QPushButton(u"Close"_qs, this); // owned by the form
    mobjClose->setObjectName(u"ButtonClose"_qs);
    mobjClose->setGeometry(344, 478, 96, 28);
    connect(mobjExport, &QPushButton::clicked, this, &TFormCurveInfo::ButtonExportClick);
    connect(mobjClose, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before the selector is filled, so adding the first curve, which makes index 0
    // current, already fills the grid; marrCurves must therefore be assigned before the items are
    // added.
    connect(mobjSelector, &QComboBox::currentIndexChanged, this,
            &TFormCurveInfo::ComboBoxCurveSelectorChange);

    // The item's texts and its drawn curves.
    const TKVLFmxLang& lobjLang = aobjHost.MultiLang();
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(u"Data"_qs);
    const TKVLDataObjectDictionary* lobjProperties = aobjComponent.GetDictionary(u"Properties"_qs);
    if (lobjData != nullptr) {
        const QString lstrType = lobjLang.LocaleText(lobjData->ReadAsString(u"ModelType"_qs));
        // The localised ModelType is shown, or ModelNo when that text comes back empty.
        mobjModelNo->setText(lstrType.isEmpty() ? lobjData->ReadAsString(u"ModelNo"_qs) : lstrType);
        const QString lstrSub = lobjData->ReadAsString(u"SubCategory"_qs);
        // Shown as "Category.SubCategory", or Category alone when the sub-category is empty, e.g.
        // "CB" and "2" give "CB.2".
        mobjCategory->setText(lobjData->ReadAsString(u"Category"_qs) +
                              (lstrSub.isEmpty() ? QString() : u"."_qs + lstrSub));
    }
    if (lobjProperties != nullptr) {
        mobjCaption->setText(lobjLang.LocaleText(lobjProperties->ReadAsString(u"Caption"_qs)));
        // Defaults to 0, which later means no column of the item's own amperes.
        mintItemVoltage = int(lobjProperties->ReadAsInteger(u"SecondaryVoltage"_qs, 0));
    }
    mintBaseVoltage = aobjHost.GetVoltageFromIndex(-1).mintBaseVoltage;
    // The same test ShowVoltageColumns uses to add column 3, so the extra 140 px always match that
    // column; Close moves with the right edge, Export stays at the left.
    if (mintBaseVoltage > 0 && mintItemVoltage > 0 && mintItemVoltage != mintBaseVoltage) {
        // Room for the column of the item's own amperes.
        setFixedSize(width() + 140, height());
        mobjGrid->resize(mobjGrid->width() + 140, mobjGrid->height());
        mobjClose->move(mobjClose->x() + 140, mobjClose->y());
    }
    marrCurves = DrawnCurvesOf(aobjComponent);
    // Runs once every child widget exists.
    TranslateForm(this, lobjLang);
    for (const TCurvePoints& lobjCurve : marrCurves)
        mobjSelector->addItem(lobjCurve.mstrName);
    if (mobjSelector->count() > 0)
        mobjSelector->setCurrentIndex(0);
    // Also runs with no curves at all: index −1 then gives an empty point list, so the grid and
    // the headers are still set up.
    ComboBoxCurveSelectorChange();
}

// Looks up a label in the host's language resource; used for the CSV file filter's name.
QString TFormCurveInfo::LabelText(const QString& astrKey) const
{
    return mobjHost.MultiLang().LabelText(astrKey);
}

// An index outside marrCurves (−1 when the selector is empty) shows no points instead of reading
// out of range.
void TFormCurveInfo::ComboBoxCurveSelectorChange()
{
    const int lintIndex = mobjSelector->currentIndex();
    SetPoints(lintIndex < 0 || lintIndex >= marrCurves.size() ? QString()
                                                              : marrCurves.at(lintIndex).mstrPoints);
}

// ShowVoltageColumns must follow each fill, because it rewrites header 1 and recomputes column 3
// from the new marrRows.
void TFormCurveInfo::SetPoints(const QString& astrPoints)
{
    marrRows = CurvePointRows(astrPoints);
    FillCurvePointGrid(*mobjGrid, marrRows);
    ShowVoltageColumns();
}

void TFormCurveInfo::ShowVoltageColumns()
{
    // Without a known base voltage, the headers from FillCurvePointGrid stay as they are.
    if (mintBaseVoltage <= 0)
        return;
    // The stored curves are on the chart's axis, at the base voltage; an item below a transformer
    // carries its own amperes too, so a 400 A breaker reads 400 A, not 400/6600 of it.
    const TKVLFmxLang& lobjLang = mobjHost.MultiLang();
    const QString lstrCurrent = lobjLang.LabelText(u"CSVImport.Header.Current"_qs);
    // Formats the current label with a voltage through the language's "Chart.HeaderAtVoltage", or
    // "%s at %d V" when that is empty; a format that fails on a string and an integer gives the
    // bare current label.
    auto lfncHeader = [&](int aintVoltage) {
        QString lstrFormat = lobjLang.LabelText(u"Chart.HeaderAtVoltage"_qs);
        if (lstrFormat.isEmpty())
            lstrFormat = u"%s at %d V"_qs;
        try {
            return TKVLStringHelper::Format(lstrFormat, {lstrCurrent, aintVoltage});
        } catch (const TKVLError&) {
            return lstrCurrent;
        }
    };
    mobjGrid->horizontalHeaderItem(1)->setText(lfncHeader(mintBaseVoltage));
    if (mintItemVoltage <= 0 || mintItemVoltage == mintBaseVoltage)
        return;
    // Column 3 follows the grid's existing columns and takes the width of column 1, the
    // base-voltage current.
    mobjGrid->setColumnCount(4);
    mobjGrid->setHorizontalHeaderItem(3, new QTableWidgetItem(lfncHeader(mintItemVoltage)));
    mobjGrid->setColumnWidth(3, mobjGrid->columnWidth(1));
    // Each current is multiplied by base over item voltage: with base 6600 V and item 400 V the
    // ratio is 16.5, so "10.0" becomes "165.0" and "12" becomes "198".
    const double ldblRatio = double(mintBaseVoltage) / mintItemVoltage;
    for (int i = 0; i < marrRows.size(); ++i) {
        bool lblnNumber = false;
        const double ldblBase = marrRows[i].mstrCurrent.toDouble(&lblnNumber);
        // The digits after the first '.' set the precision kept: "10.0" keeps one decimal, "12"
        // has none. A text that is not a number gives an empty cell.
        const int lintDecimals = int(marrRows[i].mstrCurrent.section(u'.', 1).size());
        auto* lobjCell = new QTableWidgetItem(
            lblnNumber ? QString::number(ldblBase * ldblRatio, 'f', lintDecimals) : QString());
        lobjCell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mobjGrid->setItem(i, 3, lobjCell);
    }
}

QString TFormCurveInfo::Points() const
{
    // Rebuilt from marrRows, so the converted column 3 never enters the text.
    return CurvePointRowsText(marrRows);
}

void TFormCurveInfo::SetFileQuery(TFileQuery aevtQuery)
{
    // Static, so it applies to every form; an empty function brings the save dialog back.
    mevtFileQuery = std::move(aevtQuery);
}

void TFormCurveInfo::ButtonExportClick()
{
    QString lstrPath;
    // A hook answers in place of the dialog; an empty answer means Cancel.
    if (mevtFileQuery) {
        lstrPath = mevtFileQuery(*this);
    } else {
        const QString lstrFilter =
            TKVLStringHelper::Format(u"%s (*.%s)"_qs, {LabelText(u"FileType.csv"_qs), u"csv"_qs});
        // The Documents folder when there is one (a missing folder would be offered as a file name).
        QString lstrFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // A Documents path that does not exist is replaced by the home folder.
        if (!QDir(lstrFolder).exists())
            lstrFolder = QDir::homePath();
        QFileDialog lobjDialog(this, QString(), lstrFolder, lstrFilter);
        lobjDialog.setAcceptMode(QFileDialog::AcceptSave);
        lobjDialog.setDefaultSuffix(u"csv"_qs);
        // Writing over a file is asked first: an export must not silently replace earlier work.
        lobjDialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        // Cancel or an empty selection leaves the path empty, and nothing is written.
        if (lobjDialog.exec() == QDialog::Accepted && !lobjDialog.selectedFiles().isEmpty())
            lstrPath = lobjDialog.selectedFiles().first();
    }
    if (!lstrPath.isEmpty())
        ExportTo(lstrPath);
}

// Reads the base voltage from the host again rather than using mintBaseVoltage, and reports both
// outcomes through the host's messages. Only a TKVLError counts as a failure and returns false.
bool TFormCurveInfo::ExportTo(const QString& astrPath)
{
    const TKVLFmxLang& lobjLang = mobjHost.MultiLang();
    try {
        // The grid's currents are on the chart's axis: the header names its voltage.
        WriteCurvePointsCsv(astrPath,
                            CurvePointsCsvLines(marrRows, mobjHost.GetVoltageFromIndex(-1).mintBaseVoltage));
    } catch (const TKVLError&) {
        mobjHost.ShowMessage(lobjLang.MessageText(u"ErrorCSVFileSaveFailed"_qs), TTSNHostMessage::Error);
        return false;
    }
    mobjHost.ShowMessage(lobjLang.MessageText(u"InfoCompleted"_qs), TTSNHostMessage::Information);
    return true;
}
