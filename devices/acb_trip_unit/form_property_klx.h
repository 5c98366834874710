#pragma once

// The settings dialog of the KLX trip units: every setting is a drop-down list; the four elements each
// have a lock box, shown when the catalogue list of the element's pick-up offers "OFF" or "NON", which
// disables the element's rows and lays the LOCKED cover over them. KLX2R adds the list of long-time
// characteristics. Each class's form is named "FormPropertyTripUnit_" + its name part.

#include "devices/acb_trip_unit/klx_trip_unit.h"
#include "dialogs/form_property.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class TLockCheckBox;

class TFormPropertyTripUnit_KLX : public TFormProperty
{
    Q_OBJECT
public:
    TFormPropertyTripUnit_KLX(TTSNComponentClassTripUnit_KLX& aobjTSNObject,
                              TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                              QWidget* aobjParent = nullptr);
    ~TFormPropertyTripUnit_KLX() override;

    template <class TForm>
    static int Run(TTSNComponentClassTripUnit_KLX& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                   TPropertyEditMode aenmEditMode)
    {
        TForm lobjForm(aobjTSNObject, aobjComponent, aenmEditMode);
        return lobjForm.Execute();
    }

    // The setting controls by their form names ("ComboBoxIR", "CheckBoxIsdOff", "CheckBoxtsdI2t", ...).
    QComboBox* Combo(const QString& astrName) const { return marrCombos.value(astrName); }
    TLockCheckBox* Lock(const QString& astrName) const { return marrLocks.value(astrName); }
    QCheckBox* I2tBox(const QString& astrName) const { return marrI2tBoxes.value(astrName); }
    // Selects the item of a setting list by its text (as the user would); false when it is not listed.
    bool SelectSetting(const QString& astrCombo, const QString& astrText);

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    struct TElement
    {
        QString mstrLockKey; // "IROff"
        QString mstrPickup;  // "IR"
        QStringList marrCombos;
    };

    QComboBox* AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                        const QString& astrLabel, const QString& astrUnit);
    void AddLock(QGroupBox* aobjGroup, const QString& astrLockKey, const QString& astrElement);
    void BuildControls();
    QString Stored(const QString& astrKey) const;
    void FillCombo(const QString& astrCombo, const QStringList& aarrItems, const QStringList& aarrData,
                   const QString& astrSelect);
    QString Selected(const QString& astrCombo) const;

    bool mblnCurveType;
    QMap<QString, QComboBox*> marrCombos;
    QMap<QString, TLockCheckBox*> marrLocks;
    QMap<QString, QCheckBox*> marrI2tBoxes;
    // The characteristic codes and their labels, code=label.
    QStringList marrIRCurveTypes;
};

class TFormPropertyTripUnit_KLX1L : public TFormPropertyTripUnit_KLX
{
    Q_OBJECT
public:
    using TFormPropertyTripUnit_KLX::TFormPropertyTripUnit_KLX;
};

class TFormPropertyTripUnit_KLX2R : public TFormPropertyTripUnit_KLX
{
    Q_OBJECT
public:
    using TFormPropertyTripUnit_KLX::TFormPropertyTripUnit_KLX;
};
