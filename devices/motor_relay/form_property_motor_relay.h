#pragma once

// The settings dialog of the motor-protection relay: the CT ratio, then one group per element the
// catalogue row offers. Settings are typed into number boxes checked against the catalogue's ranges;
// a range that offers "OFF", "LOCK" or "NON" shows the element's lock box. Absent elements' groups
// are disabled or hidden, and the form shrinks when a whole row of groups is absent.

#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"

#include <map>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TFormPropertyOCR_NVLR : public TFormProperty
{
    Q_OBJECT
public:
    static constexpr int cintDesignHeight = 768;

    TFormPropertyOCR_NVLR(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                          TPropertyEditMode aenmEditMode);
    ~TFormPropertyOCR_NVLR() override;

    QString QueryUIText(const QString& astrName, const QString& astrText) override;

    // The groups and controls by their design names (tests play the user through them).
    QGroupBox* Group(const QString& astrName) const;
    TNumberBox* NumberBox(const QString& astrName) const;
    TLockCheckBox* LockBox(const QString& astrElement) const;
    QComboBox* ComboBoxCTRatioSecondaryCurrent() const { return mobjCTSecondary; }
    QComboBox* ComboBoxOCCharacteristics() const { return mobjOCCharacteristics; }
    QComboBox* ComboBox51GCharacteristics() const { return mobj51GCharacteristics; }
    QLineEdit* Edit51GCharacteristics_DT() const { return mobj51GCharacteristicsDT; }
    QRadioButton* RadioButton51OC_OC() const { return mobjRadioOC; }
    QRadioButton* RadioButton51OC_OL() const { return mobjRadioOL; }
    QRadioButton* RadioButton51G_DT() const { return mobjRadio51GDT; }
    QRadioButton* RadioButton51G_IT() const { return mobjRadio51GIT; }
    QLabel* LabelGCurrentUnit() const { return mobjLabelGCurrentUnit; }
    QLabel* Label51GTimeUnit() const { return mobjLabel51GTimeUnit; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    bool CheckSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    struct TNumberSetting
    {
        TNumberBox* mobjBox = nullptr;
        TInputRangeAndStep mobjRange;
    };

    QGroupBox* AddElementGroup(const QString& astrName, const QString& astrTitle, const QRect& arecGeometry);
    TNumberBox* AddNumber(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting, const QString& astrLabel,
                          const QString& astrUnit, QLabel** aobjUnitLabel = nullptr);
    QRadioButton* AddRadio(QGroupBox* aobjGroup, const QString& astrName, const QString& astrText, int aintRow,
                           int aintLeft);
    TLockCheckBox* AddElementLock(QGroupBox* aobjGroup, const QString& astrElement);
    void CreateGroups();
    void ArrangeGroups();
    void BuildSettingChain();

    const TKVLDataObjectDictionary& Data() const;
    const TKVLDataObjectDictionary& Properties() const;
    bool ElementExists(const QString& astrCurrentValuesKey) const;
    // Prepares a number box from its catalogue range and shows the stored value, else the default. The
    // element's lock box (when given) is shown when the range offers a lock and starts checked by the
    // stored flag, or without a stored value by a default that is a lock word.
    void FillNumber(const QString& astrSetting, const QString& astrValuesKey, const QString& astrDefaultKey,
                    TLockCheckBox* aobjLock = nullptr, const QString& astrOffKey = QString());
    void FillCharacteristics();
    void Select51GVariant(bool ablnDefinite);
    void UpdateStates();
    bool BoxesFilled(std::initializer_list<const char*> aarrNames) const;
    QString BoxText(const QString& astrName) const;
    QString StepUnitOf(const QString& astrValuesKey, const QString& astrDefault) const;
    QString UnitLabel(const QString& astrTemplate, const QString& astrUnit) const;

    std::map<QString, std::unique_ptr<TNumberSetting>> marrNumbers;
    std::map<QString, QGroupBox*> marrGroups;
    std::map<QString, TLockCheckBox*> marrLocks;
    QComboBox* mobjCTSecondary = nullptr;
    QComboBox* mobjOCCharacteristics = nullptr;
    QComboBox* mobj51GCharacteristics = nullptr;
    QLineEdit* mobj51GCharacteristicsDT = nullptr;
    QLabel* mobjLabelOCOLSwitch = nullptr;
    QRadioButton* mobjRadioOC = nullptr;
    QRadioButton* mobjRadioOL = nullptr;
    QLabel* mobjLabel51GDT_IT = nullptr;
    QRadioButton* mobjRadio51GDT = nullptr;
    QRadioButton* mobjRadio51GIT = nullptr;
    QLabel* mobjLabelGCurrentUnit = nullptr;
    QLabel* mobjLabel51GTimeUnit = nullptr;
    QGroupBox* mobjGroupBoxBlankCap = nullptr;
    bool mblnOLExists = false;
    bool mbln51GDefiniteExists = false;
    bool mbln51GInverseExists = false;
    bool mblnUpdating = false;
};
