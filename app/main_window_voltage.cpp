/*
 * Handles the base voltage and the transformer command. The voltage is edited from the
 * ImageChangeVoltage button, or by double-clicking LabelVoltage once startup has completed. An
 * accepted dialog goes to ApplyVoltage, which stores the value as the default and writes it into
 * the new-document template and the open study. It also records one history step with the old and
 * new text and refreshes the window. AppendTransformer appends the catalogue's Transformer
 * component inside a history record and selects the last item.
 */
#include "app/main_window_voltage.h"

#include "app/form_edit_voltage.h"
#include "app/main_window.h"
#include "app/main_window_history.h"
#include "app/message_dialog.h"
#include "curves/component_class.h"
#include "diagram/diagram_pane.h"
#include "foundation/data_object.h"
#include "library/component_database.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QListWidget>

#include <vector>

TFormMainVoltage::TFormMainVoltage(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName(QStringLiteral("FormMainVoltage"));
    if (auto* objImage = mobjForm.findChild<QAbstractButton*>(QStringLiteral("ImageChangeVoltage"))) {
        objImage->setEnabled(true);
        connect(objImage, &QAbstractButton::clicked, this, &TFormMainVoltage::EditVoltage);
    }
    if (auto* objLabel = mobjForm.findChild<QLabel*>(QStringLiteral("LabelVoltage")))
        objLabel->installEventFilter(this);
    mobjForm.BindAction(QStringLiteral("ActionAppendTransformer"), [this] { AppendTransformer(); });
}

bool TFormMainVoltage::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    // A double-click before startup completes, and every other event, is passed on unhandled.
    if (aobjEvent->type() == QEvent::MouseButtonDblClick && mobjForm.StartupCompleted()) {
        EditVoltage();
        return true;
    }
    return QObject::eventFilter(aobjWatched, aobjEvent);
}

void TFormMainVoltage::EditVoltage()
{
    TFormEditVoltage objDialog(mobjForm.MultiLang(), mobjForm.UserOptions(), mobjForm.BaseVoltage(), &mobjForm);
    objDialog.mevtWarning = [](const QString& astrMessage) {
        TFormMessageDialog::MessageDlg(astrMessage, mtWarning, mbsOK, 0);
    };
    if (objDialog.exec() == QDialog::Accepted)
        ApplyVoltage(objDialog.Voltage());
}

void TFormMainVoltage::ApplyVoltage(int aintVoltage)
{
    // The default is stored as text and used as the start value for later voltage dialogs.
    mobjForm.UserOptions().WriteAsString(QStringLiteral("DefaultVoltage"), QString::number(aintVoltage));
    TKVLDataObject& objNew = mobjForm.DocumentNew();
    objNew.WriteAsInteger(QStringLiteral("Voltage"), aintVoltage);
    // A new document starts from the template's text.
    objNew.SetItemsText(objNew.ToString());
    TKVLDataObjectDictionary* objRoot = mobjForm.DocumentEdit().Data();
    const TKVLDataObjectItem* objBefore = objRoot->GetValue(QStringLiteral("Voltage"));
    // An absent Voltage key is recorded as an empty before value.
    const QString strBefore = objBefore ? objBefore->ToString() : QString();
    mobjForm.DocumentEdit().WriteAsInteger(QStringLiteral("Voltage"), aintVoltage);
    TStudyHistory& objHistory = mobjForm.History().History();
    std::unique_ptr<TStudyStep> objStep = objHistory.NewStep(
        objHistory.StepText(QStringLiteral("BaseVoltage"), QStringLiteral("Change the base voltage")));
    // The after value is read back from the document, so the step holds the stored text form.
    objStep->RecordValue(QStringLiteral("Voltage"), strBefore, objRoot->GetValue(QStringLiteral("Voltage"))->ToString());
    // The selection is the same before and after, so undo and redo leave the list selection where
    // it is.
    objStep->SetSelection(mobjForm.SelectedIndex(), mobjForm.SelectedIndex());
    objHistory.Push(std::move(objStep));
    mobjForm.UpdateVoltage();
    mobjForm.UpdateUIState();
    mobjForm.UpdateStatusBar();
}

void TFormMainVoltage::AppendTransformer()
{
    const TApplicationDataModule* objDatabase = mobjForm.DataModule();
    if (objDatabase == nullptr)
        return;
    std::vector<TTSNComponentListItem> arrRows;
    objDatabase->QueryComponents(arrRows, QStringLiteral("T"), QStringLiteral("Transformer"), QString(),
                                 QString(), true, tsqSortOrder_ModelNo);
    // The model filter is a prefix: only the row named exactly "Transformer" is the transformer.
    const auto itRow = std::find_if(arrRows.begin(), arrRows.end(), [](const TTSNComponentListItem& arecRow) {
        return arecRow.mstrModelNo == QStringLiteral("Transformer");
    });
    if (itRow == arrRows.end())
        return;
    mobjForm.History().RecordAppend([&] {
        // If the factory returns no class, nothing is appended, but the last existing item is
        // still selected.
        if (TTSNComponentClassPtr objClass = TTSNComponentFactory::GetInstanceOfID(mobjForm, itRow->mintID))
            objClass->Append();
    });
    QListWidget& objList = mobjForm.DiagramPane().List();
    if (objList.count() > 0)
        mobjForm.SelectDiagramItem(objList.count() - 1);
    objList.setFocus();
    mobjForm.UpdateUIState();
    mobjForm.UpdateStatusBar();
}
