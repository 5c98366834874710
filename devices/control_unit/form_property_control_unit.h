#pragma once

// The settings dialog of the control units. One form serves the eight classes: the traits of the
// class decide which settings it shows (rating plug or coarse pick-up, fine adjustments, operate
// characteristic, short-time delay, instantaneous and ground-fault locks, I²t switches). Each class's
// form is named "FormProperty" + the class name part; the texts every control unit shares are
// translated from "FormPropertyCtrlUnit" (and "FormPropertyCtrlUnit2" for the two simple units).

#include "devices/control_unit/control_unit.h"
#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"

#include <QMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TLockCheckBox;
class TLockCover;
class TNumberBox;

class TFormPropertyCtrlUnit : public TFormProperty
{
    Q_OBJECT
public:
    TFormPropertyCtrlUnit(TTSNComponentClassCtrlUnit& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                          TPropertyEditMode aenmEditMode, QWidget* aobjParent = nullptr);
    ~TFormPropertyCtrlUnit() override;

    static int Run(TTSNComponentClassCtrlUnit& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                   TPropertyEditMode aenmEditMode);

    // The setting controls by their form names ("ComboBoxIn", "NumberBoxIrAdjust", "CheckBoxIiOff",
    // ...); null for controls the unit does not have.
    QComboBox* Combo(const QString& astrName) const { return marrCombos.value(astrName); }
    QLineEdit* Display(const QString& astrName) const { return marrDisplays.value(astrName); }
    TNumberBox* NumberBoxIrAdjust() const { return mobjNumberBoxIrAdjust; }
    TNumberBox* NumberBoxIgAdjust() const { return mobjNumberBoxIgAdjust; }
    QLineEdit* EditIn() const { return mobjEditIn; }
    QCheckBox* CheckBoxtsdI2t() const { return mobjCheckBoxtsdI2t; }
    QCheckBox* CheckBoxtgI2t() const { return mobjCheckBoxtgI2t; }
    TLockCheckBox* CheckBoxIiOff() const { return mobjCheckBoxIiOff; }
    TLockCheckBox* CheckBoxIgOff() const { return mobjCheckBoxIgOff; }

    // Selects the item of a setting list by its text (as the user would); false when it is not listed.
    bool SelectSetting(const QString& astrCombo, const QString& astrText);

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    // ---- building ----
    QGroupBox* AddGroup(const QString& astrName, const QString& astrTitle, const QRect& arecGeometry);
    QLabel* AddRowLabel(QGroupBox* aobjGroup, int aintRow, const QString& astrName, const QString& astrText);
    QComboBox* AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting, const QString& astrLabel,
                        const QString& astrUnit);
    QLineEdit* AddDisplay(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting);
    TNumberBox* AddNumberBox(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                             const QString& astrLabel);
    QCheckBox* AddI2tBox(QGroupBox* aobjGroup, int aintRow, const QString& astrName);
    TLockCheckBox* AddLock(QGroupBox* aobjGroup, const QString& astrElement);
    void BuildControls();

    // ---- filling and following changes ----
    QString Stored(const QString& astrKey) const;
    QString Catalogue(const QString& astrKey) const;
    // The catalogue list of a key, or of the selected In when the key is an object keyed by In.
    QStringList CatalogueList(const QString& astrKey) const;
    void FillCombo(const QString& astrCombo, const QStringList& aarrItems, const QString& astrSelect,
                   const QStringList& aarrData = {});
    QString Selected(const QString& astrCombo) const;
    QString SelectedCode(const QString& astrCombo) const;
    void FillIsdAdjust(const QString& astrSelect);
    void FillIrAdjustRange(const QString& astrValue);
    void FillIgAdjustRange(const QString& astrValue);
    void FillGroundFaultDials(const QString& astrSelect);
    void ApplyI2tRule(QComboBox* aobjDelay, QCheckBox* aobjI2t, bool ablnTick);
    void UpdateEnabling();
    void UpdateDisplays();
    void SettingChanged(const QString& astrCombo);

    const TCtrlUnitTraits& mrecTraits;
    QMap<QString, QComboBox*> marrCombos;
    QMap<QString, QLineEdit*> marrDisplays;
    QLineEdit* mobjEditIn = nullptr;
    TNumberBox* mobjNumberBoxIrAdjust = nullptr;
    TNumberBox* mobjNumberBoxIgAdjust = nullptr;
    QCheckBox* mobjCheckBoxtsdI2t = nullptr;
    QCheckBox* mobjCheckBoxtgI2t = nullptr;
    TLockCheckBox* mobjCheckBoxIiOff = nullptr;
    TLockCheckBox* mobjCheckBoxIgOff = nullptr;
    QGroupBox* mobjGroupINST = nullptr;
    QGroupBox* mobjGroupGF = nullptr;
    bool mblnIsdOld = false;
    // The value lists of the form (key=value lines): IoValues, IiValues, IsdValues, IgValues, IrPlugValues,
    // IrValues, IDMTLValues.
    QMap<QString, QStringList> marrValueLists;
    double mdblIrAdjustStepValue = 1.0;
    double mdblIsdAdjustStepValue = 0.5;
    double mdblIgAdjustStepValue = 0.05;
    TInputRangeAndStep mobjIrAdjustRange;
    TInputRangeAndStep mobjIgAdjustRange;
    bool mblnFilling = false;
};
