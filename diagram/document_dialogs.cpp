/*
 * Builds the modal dialogs the document flows show and the file dialog they ask paths with.
 * TFormDiagramProperty edits a TDiagramProperties: SetProperties fills its fields before the
 * dialog runs, and Properties reads them back once it was accepted. TFormUpdateComponentList shows
 * the rows of CheckDocumentUpdates in a read-only five-column table filled by SetRows. Both forms
 * are built with English texts and object names, then passed through TranslateForm when a language
 * is given, so the English texts are what shows without one. ShowDocumentFileDialog turns a
 * TDocumentFileDialogSetup into a Qt open or save dialog and returns the chosen path.
 */
#include "diagram/document_dialogs.h"

#include "foundation/lang.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The button is parented to the dialog, so Qt deletes it with the dialog; the object name tells it
// apart from the form's other widgets.
QPushButton* MakeButton(QWidget* aobjParent, const char* astrName, const QString& astrText)
{
    auto* objButton = new QPushButton(astrText, aobjParent);
    objButton->setObjectName(astrName);
    return objButton;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TFormDiagramProperty

TFormDiagramProperty::TFormDiagramProperty(QWidget* aobjOwner, const TKVLFmxLang* aobjLang)
    : QDialog(aobjOwner)
{
    setObjectName("FormDiagramProperty");
    setWindowTitle("Diagram Properties");
    setModal(true);

    auto* objLayout = new QGridLayout(this);
    auto* objLabelCaption = new QLabel("Caption", this);
    objLabelCaption->setObjectName("LabelCaption");
    mobjEditCaption = new QLineEdit(this);
    mobjEditCaption->setObjectName("EditCaption");
    // Typing stops at cintMaxCaptionLength characters; SetCaption cuts a stored caption to the
    // same length before showing it.
    mobjEditCaption->setMaxLength(cintMaxCaptionLength);
    auto* objLabelDescription = new QLabel("Description", this);
    objLabelDescription->setObjectName("LabelDescription");
    mobjMemoDescription = new QPlainTextEdit(this);
    mobjMemoDescription->setObjectName("MemoDescription");
    // Tab moves on to the next field instead of putting a tab character into the description.
    mobjMemoDescription->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length of its own, so LimitDescription cuts the text after
    // every change.
    connect(mobjMemoDescription, &QPlainTextEdit::textChanged, this, &TFormDiagramProperty::LimitDescription);
    objLabelCaption->setBuddy(mobjEditCaption);
    objLabelDescription->setBuddy(mobjMemoDescription);
    // Entering a field selects all its text, so typing replaces it.
    mobjEditCaption->installEventFilter(this);
    mobjMemoDescription->installEventFilter(this);

    mobjButtonOk = MakeButton(this, "ButtonOk", "OK");
    mobjButtonOk->setDefault(true);
    mobjButtonCancel = MakeButton(this, "ButtonCancel", "Cancel");
    // done() ends exec() with this result: OK accepts, Cancel rejects, and the caller reads the
    // fields only on Accepted.
    connect(mobjButtonOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(mobjButtonCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* objButtons = new QHBoxLayout;
    objButtons->addStretch(1);
    objButtons->addWidget(mobjButtonOk);
    objButtons->addWidget(mobjButtonCancel);

    objLayout->addWidget(objLabelCaption, 0, 0);
    objLayout->addWidget(mobjEditCaption, 0, 1);
    objLayout->addWidget(objLabelDescription, 1, 0, Qt::AlignTop);
    objLayout->addWidget(mobjMemoDescription, 1, 1);

    // The title block printed on every report page, the CAD page and the drawing.
    auto* objBlockBox = new QGroupBox(QStringLiteral("Title block"), this);
    objBlockBox->setObjectName("GroupBoxTitleBlock");
    auto* objBlockLayout = new QFormLayout(objBlockBox);
    // Labels in TTitleBlock::TField order; the loop reads entry i for every i below tbfCount, so
    // the array needs at least tbfCount entries.
    static const char* const carrDefaultLabels[] = {"Project", "Client",   "Engineer",   "Checked by",
                                                    "Date",    "Revision", "Drawing No."};
    for (int i = 0; i < TTitleBlock::tbfCount; ++i) {
        const auto enmField = TTitleBlock::TField(i);
        auto* objEdit = new QLineEdit(objBlockBox);
        // Each edit and its label get names derived from the field, so each title block field has
        // its own widget names.
        objEdit->setObjectName(TTitleBlock::EditName(enmField));
        objEdit->setMaxLength(cintMaxCaptionLength);
        // The dialog filters these edits as well; eventFilter's last branch selects their text on
        // focus.
        objEdit->installEventFilter(this);
        auto* objLabel = new QLabel(QString::fromLatin1(carrDefaultLabels[i]), objBlockBox);
        objLabel->setObjectName(QStringLiteral("Label") + QLatin1String(TTitleBlock::Key(enmField)));
        objLabel->setBuddy(objEdit);
        objBlockLayout->addRow(objLabel, objEdit);
        // Kept by field index, which is how TitleBlock and SetTitleBlock find the edit of each
        // field.
        marrTitleBlock[std::size_t(i)] = objEdit;
    }
    objLayout->addWidget(objBlockBox, 2, 0, 1, 2);
    objLayout->addLayout(objButtons, 3, 0, 1, 2);
    // Extra height goes to the description row, extra width to the column of fields.
    objLayout->setRowStretch(1, 1);
    objLayout->setColumnStretch(1, 1);
    resize(520, 480);

    if (aobjLang)
        TranslateForm(this, *aobjLang);
}

QString TFormDiagramProperty::Caption() const
{
    return mobjEditCaption->text();
}

void TFormDiagramProperty::SetCaption(const QString& astrCaption)
{
    mobjEditCaption->setText(astrCaption.left(cintMaxCaptionLength));
}

QString TFormDiagramProperty::Description() const
{
    return mobjMemoDescription->toPlainText();
}

void TFormDiagramProperty::SetDescription(const QString& astrDescription)
{
    QString strText = astrDescription;
    // Stored text may end its lines with CR LF; the editor works with LF, so "a\r\nb\r\n" is shown
    // as "a\nb".
    strText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (strText.endsWith(QLatin1Char('\n')))
        strText.chop(1); // the line end after the last line is the storage's, not a line of its own
    mobjMemoDescription->setPlainText(strText);
}

TTitleBlock TFormDiagramProperty::TitleBlock() const
{
    TTitleBlock objBlock;
    for (int i = 0; i < TTitleBlock::tbfCount; ++i)
        objBlock.SetValue(TTitleBlock::TField(i), marrTitleBlock[std::size_t(i)]->text().trimmed());
    return objBlock;
}

void TFormDiagramProperty::SetTitleBlock(const TTitleBlock& aobjTitleBlock)
{
    for (int i = 0; i < TTitleBlock::tbfCount; ++i)
        marrTitleBlock[std::size_t(i)]->setText(aobjTitleBlock.Value(TTitleBlock::TField(i)));
}

// Gives back what SetProperties set except for these changes: trimmed title block values, a
// caption cut to its maximum, and a description with LF line ends and no final line end.
TDiagramProperties TFormDiagramProperty::Properties() const
{
    return {Caption(), Description(), TitleBlock()};
}

void TFormDiagramProperty::SetProperties(const TDiagramProperties& aobjProperties)
{
    SetCaption(aobjProperties.mstrCaption);
    SetDescription(aobjProperties.mstrDescription);
    SetTitleBlock(aobjProperties.mobjTitleBlock);
}

// Runs on every textChanged: a paste that goes over the limit keeps only the first
// cintMaxDescriptionLength characters.
void TFormDiagramProperty::LimitDescription()
{
    const QString strText = mobjMemoDescription->toPlainText();
    if (strText.size() <= cintMaxDescriptionLength)
        return;
    // Without the blocker, setPlainText would emit textChanged and call this method again; the
    // cursor is moved to the end because setPlainText leaves it at the start.
    const QSignalBlocker objBlocker(mobjMemoDescription);
    mobjMemoDescription->setPlainText(strText.left(cintMaxDescriptionLength));
    mobjMemoDescription->moveCursor(QTextCursor::End);
}

bool TFormDiagramProperty::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    if (aobjEvent->type() == QEvent::FocusIn) {
        // After the focus change has finished, or the click that gave the focus moves the cursor again.
        if (aobjWatched == mobjEditCaption)
            QTimer::singleShot(0, mobjEditCaption, &QLineEdit::selectAll);
        else if (aobjWatched == mobjMemoDescription)
            QTimer::singleShot(0, mobjMemoDescription, &QPlainTextEdit::selectAll);
        else if (auto* objEdit = qobject_cast<QLineEdit*>(aobjWatched))
            QTimer::singleShot(0, objEdit, &QLineEdit::selectAll);
    }
    // The event is passed on rather than consumed, so the widgets still take the focus normally.
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}

// ---------------------------------------------------------------------------------------------------
// TFormUpdateComponentList

TFormUpdateComponentList::TFormUpdateComponentList(QWidget* aobjOwner, const TKVLFmxLang* aobjLang)
    : QDialog(aobjOwner)
{
    setObjectName("FormUpdateComponentList");
    setWindowTitle("Notification");
    setModal(true);

    auto* objLayout = new QVBoxLayout(this);
    mobjLabelList = new QLabel("The following components have been changed in the catalogue.", this);
    mobjLabelList->setObjectName("LabelList");
    mobjLabelList->setWordWrap(true);
    objLayout->addWidget(mobjLabelList);

    // Starts with no rows; SetRows sets the row count.
    mobjStringGridList = new QTableWidget(0, 5, this);
    mobjStringGridList->setObjectName("StringGridList");
    // The list only informs: cells cannot be edited, and a click selects the whole row.
    mobjStringGridList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mobjStringGridList->setSelectionBehavior(QAbstractItemView::SelectRows);
    mobjStringGridList->verticalHeader()->hide();
    const std::pair<const char*, const char*> arrColumns[] = {
        {"StringColumnNo", "No."},
        {"StringColumnModelNo", "Model"},
        {"StringColumnUpdate", "Update"},
        {"StringColumnReplacement", "Replacement"},
        {"StringColumnDescription", "Description"},
    };
    for (int i = 0; i < 5; ++i) {
        auto* objHeader = new QTableWidgetItem(QString::fromUtf8(arrColumns[i].second));
        // The language resource names the columns by these names.
        objHeader->setData(Qt::UserRole, QString::fromUtf8(arrColumns[i].first));
        mobjStringGridList->setHorizontalHeaderItem(i, objHeader);
    }
    QHeaderView* objHeader = mobjStringGridList->horizontalHeader();
    objHeader->setSectionResizeMode(QHeaderView::Interactive);
    // The last (description) column takes whatever width is left; the others start at these widths
    // and can be dragged.
    objHeader->setStretchLastSection(true);
    mobjStringGridList->setColumnWidth(0, 48);
    mobjStringGridList->setColumnWidth(1, 150);
    mobjStringGridList->setColumnWidth(2, 100);
    mobjStringGridList->setColumnWidth(3, 170);
    objLayout->addWidget(mobjStringGridList, 1);

    mobjButtonOk = MakeButton(this, "ButtonOk", "OK");
    mobjButtonOk->setDefault(true);
    connect(mobjButtonOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The designed form has a Cancel button too; the list only informs, so it stays hidden.
    QPushButton* objCancel = MakeButton(this, "ButtonCancel", "Cancel");
    // Hidden but still in the layout, so the form keeps its named Cancel button.
    objCancel->hide();
    auto* objButtons = new QHBoxLayout;
    objButtons->addStretch(1);
    objButtons->addWidget(mobjButtonOk);
    objButtons->addWidget(objCancel);
    objLayout->addLayout(objButtons);

    setMinimumSize(cintMinClientWidth, cintMinClientHeight);
    resize(cintMinClientWidth + 80, cintMinClientHeight + 60);
    if (aobjLang)
        TranslateForm(this, *aobjLang);
}

void TFormUpdateComponentList::SetRows(const std::vector<TTSNUpdateListRow>& aarrRows)
{
    // Each call replaces the table's contents: rows beyond the new count are dropped, and setItem
    // replaces any item already in a cell, the table owning the new one.
    mobjStringGridList->setRowCount(int(aarrRows.size()));
    for (int i = 0; i < int(aarrRows.size()); ++i) {
        const TTSNUpdateListRow& objRow = aarrRows[size_t(i)];
        const QString arrTexts[] = {QString::number(objRow.mintPosition), objRow.mstrModel, objRow.mstrUpdate,
                                    objRow.mstrReplacement, objRow.mstrDescription};
        for (int c = 0; c < 5; ++c) {
            auto* objItem = new QTableWidgetItem(arrTexts[c]);
            // The tooltip shows the full text when a column is too narrow for it, as a long
            // catalogue description often is.
            objItem->setToolTip(arrTexts[c]);
            mobjStringGridList->setItem(i, c, objItem);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// File dialogs

QString ShowDocumentFileDialog(QWidget* aobjOwner, bool ablnOpen, const TDocumentFileDialogSetup& aobjSetup,
                               const QString& astrTitle)
{
    // The dialog opens in the setup's folder: the current document's or the Documents folder.
    QFileDialog objDialog(aobjOwner, astrTitle, aobjSetup.mstrFolder);
    objDialog.setAcceptMode(ablnOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening accepts only an existing file; saving accepts any name, and the default suffix adds
    // ".tsnd" when the typed name has none.
    objDialog.setFileMode(ablnOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // For opening, "name|*.tsnd|name|*.*" becomes "name (*.tsnd);;name (*)", which splits into two
    // filters; the first one, the document filter, is selected.
    const QStringList arrFilters = QtFileDialogFilter(aobjSetup.mstrFilter).split(QLatin1String(";;"));
    objDialog.setNameFilters(arrFilters);
    if (!arrFilters.isEmpty())
        objDialog.selectNameFilter(arrFilters.first());
    objDialog.setDefaultSuffix(aobjSetup.mstrDefaultSuffix);
    // Only saving setups carry a file name, the document's, which is offered as the name to save
    // under.
    if (!aobjSetup.mstrFileName.isEmpty())
        objDialog.selectFile(aobjSetup.mstrFileName);
    // Cancelling, or accepting with no file, yields an empty text, which the callers of
    // AskOpenFileName and AskSaveFileName take as cancelled.
    if (objDialog.exec() != QDialog::Accepted || objDialog.selectedFiles().isEmpty())
        return {};
    return objDialog.selectedFiles().first();
}
