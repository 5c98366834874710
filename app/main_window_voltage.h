#pragma once

// The main window's voltage commands: the base-voltage dialog (the change picture beside the voltage
// label, or a double-click on the label) and the Transformer append action.

#include <QObject>

class TFormMain;

class TFormMainVoltage : public QObject
{
    Q_OBJECT
public:
    // A child of the window; binds the voltage picture, the label and the Transformer action.
    explicit TFormMainVoltage(TFormMain& aobjForm);

    // ImageChangeVoltageClick and LabelVoltageDblClick: the base-voltage dialog; OK applies it.
    void EditVoltage();
    // What OK of the dialog does: the voltage becomes the user option "DefaultVoltage" and the voltage of
    // the new-document template and of the open document; every curve is redrawn at it.
    void ApplyVoltage(int aintVoltage);
    // ActionAppendTransformerExecute: the catalogue's transformer is appended through its dialog.
    void AppendTransformer();

protected:
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

private:
    TFormMain& mobjForm;
};
