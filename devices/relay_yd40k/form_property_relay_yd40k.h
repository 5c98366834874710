#pragma once

// The settings dialog of the multi-element over-current relay: the dial relays' shared groups and
// lists (devices/relay_dial/form_property_relay_dial.h), a CT-tap row and one group per element. The
// OC pick-up, the CT tap and the ground-fault pick-up are lists; the multipliers and times are number
// boxes bounded by the catalogue's range texts. Each element can be locked when its first list offers
// "OFF" or "LOCK".

#include "devices/relay_dial/form_property_relay_dial.h"
#include "dialogs/input_range_and_step.h"

class TNumberBox;

class TFormPropertyOCR_YD40K : public TFormPropertyOCR_Dial
{
    Q_OBJECT
public:
    TFormPropertyOCR_YD40K(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                           TPropertyEditMode aenmEditMode);

    QComboBox* ComboBoxCTTap() const { return mobjCTTap; }
    QComboBox* ComboBoxOCCharacteristics() const { return mobjOCCharacteristics; }
    QComboBox* ComboBoxOCCurrent() const { return mobjOCCurrent; }
    QLineEdit* EditRatedOperatingCurrent() const { return mobjRatedOperatingCurrent; }
    TNumberBox* NumberBoxOCTime() const { return mobjOCTime; }
    TNumberBox* NumberBoxDTCurrent() const { return mobjDTCurrent; }
    TNumberBox* NumberBoxDTTime() const { return mobjDTTime; }
    TNumberBox* NumberBoxINSTCurrent() const { return mobjINSTCurrent; }
    QComboBox* ComboBoxGCurrent() const { return mobjGCurrent; }
    TNumberBox* NumberBoxGTime() const { return mobjGTime; }
    QGroupBox* GroupBoxOC() const { return mobjGroupBoxTD; }
    QGroupBox* GroupBoxDT() const { return mobjGroupBoxDT; }
    QGroupBox* GroupBoxG() const { return mobjGroupBoxG; }
    TLockCheckBox* CheckBoxOCOff() const { return mobjCheckBoxTDOff; }
    TLockCheckBox* CheckBoxDTOff() const { return mobjCheckBoxDTOff; }
    TLockCheckBox* CheckBoxGOff() const { return mobjCheckBoxGOff; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;
    void UpdateDerived() override;

private:
    TNumberBox* AddNumberBox(QGroupBox* aobjGroup, const QString& astrName, const QString& astrLabel,
                             int aintRow);
    // Fills a number box from a range-and-step text of Data and shows the stored value, else the Data
    // default. With a lock box, a range text that offers "OFF" or "LOCK" shows the box, checked by the
    // stored flag (or, without a stored value, by a default that is a lock word).
    void FillNumberBox(TNumberBox* aobjBox, TInputRangeAndStep& aobjRange, const QString& astrValuesKey,
                       const QString& astrDefaultKey, const QString& astrStored,
                       TLockCheckBox* aobjLock = nullptr, bool ablnStoredLocked = false);
    void ShowRatedOperatingCurrent(double adblValue);

    QGroupBox* mobjGroupBoxDT;
    QGroupBox* mobjGroupBoxG;
    TLockCheckBox* mobjCheckBoxDTOff = nullptr;
    TLockCheckBox* mobjCheckBoxGOff = nullptr;
    QComboBox* mobjCTTap;
    QComboBox* mobjOCCharacteristics;
    QComboBox* mobjOCCurrent;
    QLineEdit* mobjRatedOperatingCurrent;
    TNumberBox* mobjOCTime;
    TNumberBox* mobjDTCurrent;
    TNumberBox* mobjDTTime;
    TNumberBox* mobjINSTCurrent;
    QComboBox* mobjGCurrent;
    TNumberBox* mobjGTime;
    // The number boxes point at their ranges (hints and stepping), so the ranges live with the form.
    TInputRangeAndStep mobjOCTimeRange;
    TInputRangeAndStep mobjDTCurrentRange;
    TInputRangeAndStep mobjDTTimeRange;
    TInputRangeAndStep mobjINSTCurrentRange;
    TInputRangeAndStep mobjGTimeRange;
};
