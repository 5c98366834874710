#pragma once

// The settings dialog of the PQN trip unit: three lists, the rated current and the thermal and
// magnetic pick-ups, whose contents follow the rated current (the catalogue labels the thermal
// positions in amperes per rating and lists the magnetic pick-ups per rating).

#include "devices/acb_trip_unit/pqn_trip_unit.h"
#include "dialogs/form_property.h"

class QComboBox;

class TFormPropertyTripUnit_PQN : public TFormProperty
{
    Q_OBJECT
public:
    TFormPropertyTripUnit_PQN(TTSNComponentClassTripUnit_PQN& aobjTSNObject,
                              TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                              QWidget* aobjParent = nullptr);

    QComboBox* ComboBoxIn() const { return mobjComboBoxIn; }
    QComboBox* ComboBoxIr() const { return mobjComboBoxIr; }
    QComboBox* ComboBoxIm() const { return mobjComboBoxIm; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    // The list the catalogue object astrKey ("IrLabels", "Im") gives the rated current.
    QStringList ListOfIn(const QString& astrKey, const QString& astrIn) const;
    static void Fill(QComboBox* aobjCombo, const QStringList& aarrItems, int aintIndex);
    void ComboBoxInChange();

    QComboBox* mobjComboBoxIn = nullptr;
    QComboBox* mobjComboBoxIr = nullptr;
    QComboBox* mobjComboBoxIm = nullptr;
    // The catalogue's thermal positions (multiples of In), one per label.
    QStringList marrIrValues;
};
