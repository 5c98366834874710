/*
 * Declares the shared thermal-magnetic settings dialog and its three per-category subclasses,
 * whose only differences are the form name and caption they pass in. The base class exposes its
 * two groups and lists, fixes the design height and the list column count, and overrides the
 * TFormProperty load, completeness and save hooks. Each subclass's static ShowPropertyDialog goes
 * through Run, which builds the form and executes it modally.
 */
#pragma once

// The settings dialog of the thermal-magnetic breakers: the shared groups plus a rated-current list
// and, for models with a choice, an instantaneous-trip list. The three device categories use the same
// dialog under their own form names (their texts are translated by those names).

#include "dialogs/form_property.h"

// Forward declarations are enough here, because the header only holds pointers to these widgets.
class QGroupBox;
class TColumnListBox;

class TFormPropertyThermalMagnetic : public TFormProperty
{
    Q_OBJECT
public:
    // The designed client height with the instantaneous group; without it the form is
    // cintInstantaneousGroupSpan shorter.
    static constexpr int cintDesignHeight = 548;
    // The span is the 96-high list group plus a 16-unit gap; the button bar sits this far below
    // the group's top.
    static constexpr int cintInstantaneousGroupSpan = 112;
    // The number of columns each value list lays its entries out in.
    static constexpr int cintListColumns = 12;

    TFormPropertyThermalMagnetic(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                 TPropertyEditMode aenmEditMode, const QString& astrFormName,
                                 const QString& astrDesignCaption, QWidget* aobjParent = nullptr);

    // Plain accessors for the widgets, which are created in the constructor and owned by the form.
    QGroupBox* GroupBoxRatedCurrent() const { return mobjGroupBoxRatedCurrent; }
    TColumnListBox* ListBoxRatedCurrent() const { return mobjListBoxRatedCurrent; }
    QGroupBox* GroupBoxInstantaneousTripValue() const { return mobjGroupBoxInstantaneousTripValue; }
    TColumnListBox* ListBoxInstantaneousTripValue() const { return mobjListBoxInstantaneousTripValue; }

    // Builds the named dialog for the component, runs it and returns its modal result.
    template <class TForm>
    static int Run(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                   TPropertyEditMode aenmEditMode)
    {
        // The form lives on the stack, so it is destroyed when Run returns; only Execute's result
        // leaves the function.
        TForm lobjForm(aobjTSNObject, aobjComponent, aenmEditMode);
        return lobjForm.Execute();
    }

protected:
    // Fills the lists from the component's Data and Properties.
    void LoadSettings() override;
    // Requires a rated-current selection, plus an instantaneous one while that choice is offered.
    bool SettingsComplete() const override;
    // Writes the selections into the given Properties.
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    // True while the instantaneous group has not been explicitly hidden.
    bool InstantaneousChoice() const;

    // Null until the constructor creates them, and then parented to the form.
    QGroupBox* mobjGroupBoxRatedCurrent = nullptr;
    TColumnListBox* mobjListBoxRatedCurrent = nullptr;
    QGroupBox* mobjGroupBoxInstantaneousTripValue = nullptr;
    TColumnListBox* mobjListBoxInstantaneousTripValue = nullptr;
};

class TFormPropertyMCCB_ThermalMagnetic : public TFormPropertyThermalMagnetic
{
    Q_OBJECT
public:
    TFormPropertyMCCB_ThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                      TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                                      QWidget* aobjParent = nullptr);
    // The static entry point that the matching component class calls to open this dialog.
    static int ShowPropertyDialog(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                  TPropertyEditMode aenmEditMode)
    {
        return Run<TFormPropertyMCCB_ThermalMagnetic>(aobjTSNObject, aobjComponent, aenmEditMode);
    }
};

class TFormPropertyELCB_ThermalMagnetic : public TFormPropertyThermalMagnetic
{
    Q_OBJECT
public:
    TFormPropertyELCB_ThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                      TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                                      QWidget* aobjParent = nullptr);
    static int ShowPropertyDialog(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                  TPropertyEditMode aenmEditMode)
    {
        return Run<TFormPropertyELCB_ThermalMagnetic>(aobjTSNObject, aobjComponent, aenmEditMode);
    }
};

class TFormPropertyMCB_ThermalMagnetic : public TFormPropertyThermalMagnetic
{
    Q_OBJECT
public:
    TFormPropertyMCB_ThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                     TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                                     QWidget* aobjParent = nullptr);
    static int ShowPropertyDialog(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                  TPropertyEditMode aenmEditMode)
    {
        return Run<TFormPropertyMCB_ThermalMagnetic>(aobjTSNObject, aobjComponent, aenmEditMode);
    }
};
