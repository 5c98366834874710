#pragma once

// The base-voltage dialog: one combo edit for the document's voltage in volts (1 to 1 000 000, the
// user option "VoltageList" offered), OK and Cancel. OK refuses an empty field with a warning.

#include "dialogs/input_range_and_step.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TKVLDataObject;
class TKVLFmxLang;

class TFormEditVoltage : public QDialog
{
    Q_OBJECT
public:
    // Preset with aintVoltage when it is above 0, else empty.
    TFormEditVoltage(const TKVLFmxLang& aobjLang, const TKVLDataObject& aobjUserOptions, int aintVoltage,
                     QWidget* aobjParent = nullptr);

    QComboBox* ComboEditVoltage() const { return mobjComboEditVoltage; }
    QPushButton* ButtonOk() const { return mobjButtonOk; }
    QPushButton* ButtonCancel() const { return mobjButtonCancel; }
    // The accepted voltage (valid after OK).
    int Voltage() const { return mintVoltage; }

    // Shows the warning of an empty field; the main window sets its message box (tests record).
    std::function<void(const QString&)> mevtWarning;

    void ButtonOkClick();

private:
    void Normalize();

    const TKVLFmxLang& mobjLang;
    TInputRangeAndStep mobjRange;
    QLabel* mobjLabelVoltage = nullptr;
    QComboBox* mobjComboEditVoltage = nullptr;
    QPushButton* mobjButtonOk = nullptr;
    QPushButton* mobjButtonCancel = nullptr;
    int mintVoltage = 0;
};
