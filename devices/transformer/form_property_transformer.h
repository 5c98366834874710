#pragma once

// The transformer's settings dialog: caption and description, the curve colour, the rating group
// (phases, capacity, primary and secondary voltage) and the magnetising inrush (switch, first peak and
// rated current computed, multiplier and decay time constant typed).

#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TLockCheckBox;
class TLockCover;

class TFormPropertyTransformer : public TFormProperty
{
    Q_OBJECT
public:
    static constexpr int cintDesignHeight = 534;

    TFormPropertyTransformer(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                             TPropertyEditMode aenmEditMode, QWidget* aobjParent = nullptr);

    static int ShowPropertyDialog(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                  TPropertyEditMode aenmEditMode);

    QComboBox* ComboBoxPhases() const { return mobjComboBoxPhases; }
    QComboBox* ComboEditCapacity() const { return mobjComboEditCapacity; }
    QLineEdit* EditTransformerPrimaryVoltage() const { return mobjEditPrimaryVoltage; }
    QComboBox* ComboEditSecondaryVoltage() const { return mobjComboEditSecondaryVoltage; }
    TLockCheckBox* CheckBoxInrushCurrentOff() const { return mobjCheckBoxInrushCurrentOff; }
    QLineEdit* EditInrushFirstPeakCurrent() const { return mobjEditInrushFirstPeakCurrent; }
    QLineEdit* EditInrushRatedPrimaryCurrent() const { return mobjEditInrushRatedPrimaryCurrent; }
    QLineEdit* EditInrushCurrentMultiplier() const { return mobjEditInrushCurrentMultiplier; }
    QLineEdit* EditInrushDecayTimeConstant() const { return mobjEditInrushDecayTimeConstant; }

    // OK and Apply check the settings first; false (with the message shown and the focus on the field)
    // when one is missing.
    bool VerifySettings();
    // Rule of the computed fields: rated current and first peak from phases, capacity, primary voltage
    // and multiplier, as "%.2f", or empty while any of them is unknown or zero.
    void UpdateInrushCurrents();

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    void BuildSpecificationGroup();
    void BuildInrushGroup();
    void InrushOffToggled(bool ablnOff);
    // Puts the text of an edit (or combo edit) onto its range when it is left.
    void NormalizeOnLeave(QLineEdit* aobjEdit, const TInputRangeAndStep& aobjRange);
    QString FieldLabel(const QString& astrLabelName) const;
    bool FailEmpty(const QString& astrLabelName, QWidget* aobjField);
    int PrimaryVoltage() const;

    TInputRangeAndStep mobjCapacityRange;
    TInputRangeAndStep mobjVoltageRange;
    TInputRangeAndStep mobjMultiplierRange;
    TInputRangeAndStep mobjDecayRange;

    QGroupBox* mobjGroupBoxSpecification = nullptr;
    QComboBox* mobjComboBoxPhases = nullptr;
    QComboBox* mobjComboEditCapacity = nullptr;
    QLineEdit* mobjEditPrimaryVoltage = nullptr;
    QComboBox* mobjComboEditSecondaryVoltage = nullptr;
    QGroupBox* mobjGroupBoxInrushCurrent = nullptr;
    TLockCheckBox* mobjCheckBoxInrushCurrentOff = nullptr;
    TLockCover* mobjLockCoverInrushCurrent = nullptr;
    QLineEdit* mobjEditInrushFirstPeakCurrent = nullptr;
    QLineEdit* mobjEditInrushRatedPrimaryCurrent = nullptr;
    QLineEdit* mobjEditInrushCurrentMultiplier = nullptr;
    QLineEdit* mobjEditInrushDecayTimeConstant = nullptr;
};
