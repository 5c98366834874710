#pragma once

// The settings dialogs of the solid-state MCCBs. In the 225-1600AF dialog the engineer chooses the
// rated current and the characteristics dial; every other value is a read-only display of what the
// catalogue derives from them. The 2000-3200AF dialog is set like a control unit. Both show the
// ground-fault group only for models that have the element.

#include "dialogs/form_property.h"

#include <QMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TLockCheckBox;
class TLockCover;

// What both dialogs share: their setting rows and the ground-fault lock.
class TFormPropertySolidStateMCCB : public TFormProperty
{
    Q_OBJECT
public:
    TFormPropertySolidStateMCCB(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                TPropertyEditMode aenmEditMode, const QString& astrFormName);

    // The setting controls by their form names ("ComboBoxIR", "EditIsd", ...); null when absent.
    QComboBox* Combo(const QString& astrName) const { return marrCombos.value(astrName); }
    QLineEdit* Edit(const QString& astrName) const { return marrEdits.value(astrName); }
    QGroupBox* GroupBoxGF() const { return mobjGroupBoxGF; }
    TLockCheckBox* CheckBoxGFOff() const { return mobjCheckBoxGFOff; }
    // Selects the item of a setting list by its text (as the user would); false when it is not listed.
    bool SelectSetting(const QString& astrCombo, const QString& astrText);

protected:
    QGroupBox* AddSettingGroup(const QString& astrName, const QString& astrTitle, int aintLeft, int aintTop,
                               int aintRows);
    QComboBox* AddComboRow(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting, const QString& astrLabel,
                           const QString& astrUnit);
    // A read-only display; astrName is its form name, astrLabelName that of its label.
    QLineEdit* AddDisplayRow(QGroupBox* aobjGroup, int aintRow, const QString& astrName,
                             const QString& astrLabelName, const QString& astrLabel, const QString& astrUnit);
    // The ground-fault group with its lock box and cover (built last in its column).
    QGroupBox* AddGroundFaultGroup(int aintLeft, int aintTop, int aintRows);
    // Places the button bar below the lowest group; hides the ground-fault group for models without one.
    void FinishLayout(bool ablnHasGF);

    QString Stored(const QString& astrKey) const;
    QString Catalogue(const QString& astrKey) const;
    bool CatalogueHas(const QString& astrKey) const;
    QString Initial(const QString& astrKey, const QString& astrCatalogueKey) const;
    void FillCombo(const QString& astrCombo, const QStringList& aarrItems, const QString& astrSelect);
    QString Selected(const QString& astrCombo) const;
    // The lock box starts ticked for a stored locked element, or for a new one the catalogue locks.
    bool InitiallyLocked() const;
    bool GFLocked() const;
    // Reacts to a changed selection (not while the dialog fills its lists).
    virtual void SettingChanged(const QString& astrCombo) = 0;

    QMap<QString, QComboBox*> marrCombos;
    QMap<QString, QLineEdit*> marrEdits;
    QGroupBox* mobjGroupBoxGF = nullptr;
    TLockCheckBox* mobjCheckBoxGFOff = nullptr;
    bool mblnFilling = false;
};

class TFormPropertyMCCB_SolidState_RZ_S_225_1600AF : public TFormPropertySolidStateMCCB
{
    Q_OBJECT
public:
    TFormPropertyMCCB_SolidState_RZ_S_225_1600AF(TTSNComponentClass& aobjTSNObject,
                                                  TKVLDataObjectDictionary& aobjComponent,
                                                  TPropertyEditMode aenmEditMode);

    // The value lists of the form (key=value lines): tRValues, IsdValues, tsdValues, IiValues.
    QStringList ValueList(const QString& astrName) const { return marrValueLists.value(astrName); }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;
    void SettingChanged(const QString& astrCombo) override;

private:
    QString ValueOf(const QString& astrList, const QString& astrKey) const;
    void UpdateDisplays();

    QMap<QString, QStringList> marrValueLists;
};

class TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF : public TFormPropertySolidStateMCCB
{
    Q_OBJECT
public:
    TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF(TTSNComponentClass& aobjTSNObject,
                                                   TKVLDataObjectDictionary& aobjComponent,
                                                   TPropertyEditMode aenmEditMode);

    QCheckBox* CheckBoxT2I2t() const { return mobjCheckBoxT2I2t; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;
    void SettingChanged(const QString& astrCombo) override;

private:
    void UpdateDisplays();

    QCheckBox* mobjCheckBoxT2I2t = nullptr;
};
