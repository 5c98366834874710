#pragma once

// The settings dialogs of the dial-set over-current relays: the shared groups, a current-transformer
// row, and one group per element (TD, INST) whose dials are combo boxes filled from the catalogue's
// value lists. A list that offers "OFF" or "LOCK" shows the element's lock box instead of the entry.

#include "dialogs/form_property.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

class TFormPropertyOCR_Dial : public TFormProperty
{
    Q_OBJECT
public:
    static constexpr int cintDesignHeight = 606;

    // The setting value behind the selected item ("" without a selection).
    static QString SelectedValue(const QComboBox* aobjCombo);

    QGroupBox* GroupBoxCT() const { return mobjGroupBoxCT; }
    QGroupBox* GroupBoxTD() const { return mobjGroupBoxTD; }
    QGroupBox* GroupBoxINST() const { return mobjGroupBoxINST; }
    TLockCheckBox* CheckBoxTDOff() const { return mobjCheckBoxTDOff; }
    TLockCheckBox* CheckBoxINSTOff() const { return mobjCheckBoxINSTOff; }

protected:
    TFormPropertyOCR_Dial(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                          TPropertyEditMode aenmEditMode, const QString& astrFormName,
                          const QString& astrDesignCaption);

    // A labelled combo box in row aintRow of a group; every combo box made here must have a selection
    // before OK (unless it is the minimum-time list without catalogue values).
    QComboBox* AddCombo(QGroupBox* aobjGroup, const QString& astrName, const QString& astrLabel, int aintRow,
                        bool ablnRequired = true);
    QLineEdit* AddReadOnly(QGroupBox* aobjGroup, const QString& astrName, const QString& astrLabel,
                           int aintRow);
    // The lock box and cover of an element group ("TD" or "INST"), hidden until a list offers a lock.
    TLockCheckBox* AddElementLock(QGroupBox* aobjGroup, const QString& astrElement);

    const TKVLDataObjectDictionary& Data() const;
    const TKVLDataObjectDictionary& Properties() const;
    // Fills a combo box from a comma-separated Data list (lock words left out) and selects the stored
    // value, else the Data default. Items show the label under astrLabelPrefix + value when given.
    // With a lock box, a lock word in the list shows the box, which starts checked by the stored flag
    // (or, without a stored value, by a default that is a lock word).
    void FillCombo(QComboBox* aobjCombo, const QString& astrValuesKey, const QString& astrDefaultKey,
                   const QString& astrStored, TLockCheckBox* aobjLock = nullptr,
                   bool ablnStoredLocked = false, const QString& astrLabelPrefix = QString(),
                   const QString& astrDelimiter = u"\\"_qs);
    // The minimum-time list: the catalogue's values, else the placeholder "-" with nothing selected.
    void FillMinimumTime(QComboBox* aobjCombo, const QString& astrStored);
    static QString MinimumTimeValue(const QComboBox* aobjCombo);

    bool SettingsComplete() const override;
    // Recomputes the derived read-only fields after a dial change.
    virtual void UpdateDerived() {}
    void WatchCombos();
    // Enter in the time-delay element's operating current goes on to its time dial; in the
    // instantaneous one's, on to the buttons.
    void SetOperatingCurrentEnterMoves(QLineEdit* aobjTDOperating, QComboBox* aobjTDTime,
                                       QLineEdit* aobjINSTOperating);

    QGroupBox* mobjGroupBoxCT = nullptr;
    QGroupBox* mobjGroupBoxTD = nullptr;
    QGroupBox* mobjGroupBoxINST = nullptr;
    TLockCheckBox* mobjCheckBoxTDOff = nullptr;
    TLockCheckBox* mobjCheckBoxINSTOff = nullptr;
    QComboBox* mobjMinimumTime = nullptr;

private:
    QList<QComboBox*> marrCombos;
};

class TFormPropertyOCR_WMT_A_B : public TFormPropertyOCR_Dial
{
    Q_OBJECT
public:
    TFormPropertyOCR_WMT_A_B(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                             TPropertyEditMode aenmEditMode);

    QComboBox* ComboBoxPrimaryCurrentSettingDial() const { return mobjPrimary; }
    QComboBox* ComboBoxTDCurrentDial() const { return mobjTDCurrent; }
    QComboBox* ComboBoxTDTimeDial() const { return mobjTDTime; }
    QComboBox* ComboBoxINSTCurrentDial() const { return mobjINSTCurrent; }
    QLineEdit* EditTDOperatingCurrent() const { return mobjTDOperating; }
    QLineEdit* EditINSTOperatingCurrent() const { return mobjINSTOperating; }

protected:
    void LoadSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;
    void UpdateDerived() override;

private:
    QComboBox* mobjPrimary;
    QComboBox* mobjTDCurrent;
    QComboBox* mobjTDTime;
    QComboBox* mobjINSTCurrent;
    QLineEdit* mobjTDOperating;
    QLineEdit* mobjINSTOperating;
};

class TFormPropertyOCR_WMT_C : public TFormPropertyOCR_Dial
{
    Q_OBJECT
public:
    TFormPropertyOCR_WMT_C(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                           TPropertyEditMode aenmEditMode);

    QComboBox* ComboBoxPrimaryCurrentDial() const { return mobjPrimary; }
    QComboBox* ComboBoxTDCharacteristics() const { return mobjTDCharacteristics; }
    QComboBox* ComboBoxTDCurrentDial() const { return mobjTDCurrent; }
    QComboBox* ComboBoxTDTimeDial() const { return mobjTDTime; }
    QComboBox* ComboBoxTDMinTime() const { return mobjMinimumTime; }
    QComboBox* ComboBoxINSTCharacteristics() const { return mobjINSTCharacteristics; }
    QComboBox* ComboBoxINSTCurrentDial() const { return mobjINSTCurrent; }
    QLineEdit* EditTDOperatingCurrent() const { return mobjTDOperating; }
    QLineEdit* EditINSTOperatingCurrent() const { return mobjINSTOperating; }

protected:
    void LoadSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;
    void UpdateDerived() override;

private:
    QComboBox* mobjPrimary;
    QComboBox* mobjTDCharacteristics;
    QComboBox* mobjTDCurrent;
    QComboBox* mobjTDTime;
    QComboBox* mobjINSTCharacteristics;
    QComboBox* mobjINSTCurrent;
    QLineEdit* mobjTDOperating;
    QLineEdit* mobjINSTOperating;
};

class TFormPropertyOCR_R : public TFormPropertyOCR_Dial
{
    Q_OBJECT
public:
    TFormPropertyOCR_R(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                       TPropertyEditMode aenmEditMode);

    QComboBox* ComboBoxTDCharacteristics() const { return mobjTDCharacteristics; }
    QComboBox* ComboBoxTDCurrent() const { return mobjTDCurrent; }
    QComboBox* ComboBoxTDTime() const { return mobjTDTime; }
    QComboBox* ComboBoxTDMinTime() const { return mobjMinimumTime; }
    QComboBox* ComboBoxINSTCharacteristics() const { return mobjINSTCharacteristics; }
    QComboBox* ComboBoxINSTCurrent() const { return mobjINSTCurrent; }
    QComboBox* ComboEditCTRatioPrimaryCurrent() const { return mobjCTPrimary; }
    QLineEdit* EditCTRatioSecondaryCurrent() const { return mobjCTSecondary; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    bool CheckSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    QComboBox* mobjTDCharacteristics;
    QComboBox* mobjTDCurrent;
    QComboBox* mobjTDTime;
    QComboBox* mobjINSTCharacteristics;
    QComboBox* mobjINSTCurrent;
    QComboBox* mobjCTPrimary;
    QLineEdit* mobjCTSecondary;
};
