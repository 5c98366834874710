/*
 * Builds the base-voltage dialog by hand with fixed geometry and lets TInputRangeAndStep check and
 * format what is typed. The combo is filled from the user options and preset through the range
 * helper, and OK stays disabled while the field is empty. Normalize runs when editing finishes and
 * again inside ButtonOkClick, so the text OK reads has either passed the range helper or been
 * emptied.
 */
#include "app/form_edit_voltage.h"

#include "dialogs/form_fit.h"
#include "dialogs/option_lists.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString cstrVoltageRange = QStringLiteral("1,1000000,0");

} // namespace

TFormEditVoltage::TFormEditVoltage(const TKVLFmxLang& aobjLang, const TKVLDataObject& aobjUserOptions,
                                   int aintVoltage, QWidget* aobjParent)
    : QDialog(aobjParent), mobjLang(aobjLang), mobjRange(aobjLang.LabelText(QStringLiteral("Steps")))
{
    setObjectName(QStringLiteral("FormEditVoltage"));
    setWindowTitle(QStringLiteral("Voltage"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(320, 112);
    setModal(true);

    mobjLabelVoltage = new QLabel(QStringLiteral("Voltage"), this); // owned by the dialog
    mobjLabelVoltage->setObjectName(QStringLiteral("LabelVoltage"));
    mobjLabelVoltage->setGeometry(16, 20, 100, 24);
    mobjComboEditVoltage = new QComboBox(this); // owned by the dialog
    mobjComboEditVoltage->setObjectName(QStringLiteral("ComboEditVoltage"));
    mobjComboEditVoltage->setEditable(true);
    mobjComboEditVoltage->setInsertPolicy(QComboBox::NoInsert);
    mobjComboEditVoltage->setGeometry(120, 20, 140, 24);
    mobjComboEditVoltage->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* objUnit = new QLabel(QStringLiteral("[V]"), this); // owned by the dialog
    objUnit->setObjectName(QStringLiteral("LabelVoltageUnit"));
    objUnit->setGeometry(266, 20, 40, 24);

    mobjButtonOk = new QPushButton(QStringLiteral("OK"), this); // owned by the dialog
    mobjButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    mobjButtonOk->setGeometry(112, 68, 92, 28);
    mobjButtonCancel = new QPushButton(QStringLiteral("Cancel"), this); // owned by the dialog
    mobjButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    mobjButtonCancel->setGeometry(212, 68, 92, 28);
    // Enter presses OK wherever the focus is, except on Cancel, where it presses Cancel.
    mobjButtonOk->setDefault(true);
    mobjButtonCancel->setAutoDefault(true);
    connect(mobjButtonOk, &QPushButton::clicked, this, &TFormEditVoltage::ButtonOkClick);
    connect(mobjButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A voltage of 0 or less presets an empty text.
    mobjRange.Init(cstrVoltageRange);
    mobjRange.SetEmptyValueEnabled(true);
    mobjRange.SetSimpleFormat(true);
    SetVoltageList(mobjComboEditVoltage, aobjUserOptions);
    mobjRange.SetComboEditProperties(mobjComboEditVoltage,
                                     aintVoltage > 0 ? QString::number(aintVoltage) : QString());
    // The list opens at the voltage in the field, not at the first of the list.
    FitDropDown(mobjComboEditVoltage);
    // OK follows the text as it changes, and text made of spaces alone counts as empty.
    connect(mobjComboEditVoltage, &QComboBox::currentTextChanged, this, [this](const QString& astrText) {
        mobjButtonOk->setEnabled(!astrText.trimmed().isEmpty());
    });
    // Set once by hand, because the preset was made before this connection existed.
    mobjButtonOk->setEnabled(!mobjComboEditVoltage->currentText().trimmed().isEmpty());
    // Rewrites the text in the range helper's format as soon as editing ends.
    connect(mobjComboEditVoltage->lineEdit(), &QLineEdit::editingFinished, this,
            &TFormEditVoltage::Normalize);

    TranslateForm(this, aobjLang);
}

void TFormEditVoltage::Normalize()
{
    const QString strText = mobjComboEditVoltage->currentText().trimmed();
    if (strText.isEmpty())
        return;
    try {
        // Precision 0 is passed. The comparison is with the untrimmed text, so " 230" is
        // rewritten, while an already normal value causes no setCurrentText and fires no change
        // signal.
        const QString strNormal = mobjRange.GetValueAsText(strText, 0);
        if (strNormal != mobjComboEditVoltage->currentText())
            mobjComboEditVoltage->setCurrentText(strNormal);
    } catch (const TKVLConvertError&) {
        // Text the range helper cannot convert is cleared, which also disables OK through the
        // text-changed connection.
        mobjComboEditVoltage->setCurrentText(QString());
    }
}

void TFormEditVoltage::ButtonOkClick()
{
    // Runs first, so an entry that cannot be converted is empty by the time of the check below.
    Normalize();
    const QString strText = mobjComboEditVoltage->currentText().trimmed();
    if (strText.isEmpty()) {
        const QString strMessage =
            mobjLang.MessageFormat(QStringLiteral("ErrorEmptyValue"), {mobjLabelVoltage->text()});
        // With no warning handler set, the message is dropped, but focus still returns to the
        // field and the dialog stays open.
        if (mevtWarning)
            mevtWarning(strMessage);
        mobjComboEditVoltage->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The int conversion drops any fraction the normalized text still holds.
    mintVoltage = int(StrToFloat(strText));
    accept();
}
