#pragma once

// The preferences window: the chart's visible current and time range, the default system voltage,
// the language and each device category's curve colour. Apply writes them into the user options and
// their file and lets the main window bring the running program up to date at once (language, chart
// axes, curve colours, the voltages of the open diagram). The window knows nothing of the main window:
// what must happen there is the caller's mevtApplied.

#include "dialogs/input_range_and_step.h"

#include <QDialog>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TColorButton;
class TCoordinationIntervalsTab;
class TKVLDataObject;
class TKVLFmxColorDialog;
class TKVLFmxLang;
class TNumberBox;

struct TPreferencesContext
{
    const TKVLDataObject* mobjSystemParameters = nullptr;
    TKVLDataObject* mobjUserOptions = nullptr;
    TKVLFmxLang* mobjLang = nullptr;
    TKVLFmxColorDialog* mobjColorDialog = nullptr;
    // The chart's current range (Left = MinA, Top = MaxS, Right = MaxA, Bottom = MinS): what an empty
    // range box stands for.
    QRectF mrecCurrentRangeAS;
    // The voltages offered in the default voltage list.
    QStringList marrVoltageList;
    // Writes the user options file.
    std::function<void()> mevtSaveUserOptions;
    // After a successful Apply, with the new default voltage: the main window updates the chart axes,
    // the curve colours and the open diagram's voltage.
    std::function<void(int aintDefaultVoltage)> mevtApplied;
    // Shows a warning (the program's message dialog); a message box by default.
    std::function<void(const QString& astrMessage)> mevtWarning;
};

class TFormPreferences : public QDialog
{
    Q_OBJECT
public:
    static constexpr int cintCategoryRows = 11;

    TFormPreferences(QWidget* aobjParent, TPreferencesContext aobjContext);
    ~TFormPreferences() override;

    // Checks and writes the settings and applies them; false (with a warning shown and the focus on the
    // offending box) when a check fails. Nothing is written then.
    bool ButtonApplyClick();
    void ButtonOkClick();
    // "Default": the colour buttons show the factory colours; "Reset": the saved ones. Neither writes.
    void CornerButtonDefaultClick();
    void CornerButtonResetClick();
    void ColorButtonCategoryColorClick(int aintRow);

    TNumberBox* NumberBoxMinA() const { return mobjMinA; }
    TNumberBox* NumberBoxMaxA() const { return mobjMaxA; }
    TNumberBox* NumberBoxMinS() const { return mobjMinS; }
    TNumberBox* NumberBoxMaxS() const { return mobjMaxS; }
    // Ticked: every study shows the range above; unticked: a study opens fitted to its curves.
    QCheckBox* CheckBoxFixedRange() const { return mobjFixedRange; }
    QComboBox* ComboEditDefaultVoltage() const { return mobjVoltage; }
    QComboBox* ComboBoxLanguage() const { return mobjLanguage; }
    TColorButton* ColorButton(int aintRow) const { return marrRows.at(aintRow).mobjButton; }
    bool RowVisible(int aintRow) const;
    QString RowCategory(int aintRow) const;
    QPushButton* ApplyButton() const { return mobjApply; }
    QPushButton* OkButton() const { return mobjOk; }
    TCoordinationIntervalsTab* CoordinationTab() const { return mobjCoordinationTab; }

private:
    struct TColorRow
    {
        QLabel* mobjID = nullptr;
        QLabel* mobjName = nullptr;
        TColorButton* mobjButton = nullptr;
        QString mstrCategory;
    };

    void BuildControls();
    void Translate();
    void PrepareBoxes();
    void FillLanguageList();
    // Shows the rows of the "DeviceSettings" entries of aobjSource; with ablnColors also their colours.
    void FillColorRows(const TKVLDataObject& aobjSource, bool ablnColors);
    void UpdateButtons();
    void BoxLeft(QWidget* aobjBox);
    void Warn(QWidget* aobjFocus, const QString& astrMessage);
    // The number in a range box; an empty text is the range's empty value. False with a warning when
    // the text is not a number.
    bool ReadBox(TNumberBox* aobjBox, const TInputRangeAndStep& aobjRange, double& adblValue);

    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

    TPreferencesContext mobjContext;
    TInputRangeAndStep mobjRangeMinA, mobjRangeMaxA, mobjRangeMinS, mobjRangeMaxS, mobjRangeVoltage;
    TNumberBox* mobjMinA = nullptr;
    TNumberBox* mobjMaxA = nullptr;
    TNumberBox* mobjMinS = nullptr;
    TNumberBox* mobjMaxS = nullptr;
    QCheckBox* mobjFixedRange = nullptr;
    TCoordinationIntervalsTab* mobjCoordinationTab = nullptr;
    QComboBox* mobjVoltage = nullptr;
    QComboBox* mobjLanguage = nullptr;
    QGroupBox* mobjVoltageGroup = nullptr;
    std::vector<TColorRow> marrRows;
    QPushButton* mobjApply = nullptr;
    QPushButton* mobjOk = nullptr;
};
