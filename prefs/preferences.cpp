/*
 * A modal dialog that edits the user options: the chart scale ranges and a fixed-range flag, the
 * default voltage, the language, a curve colour for each device category, and the coordination
 * intervals. The constructor builds the widgets, translates them, and fills each one from the
 * system parameters and user options held in the context. Apply checks the inputs in a fixed order
 * and stops at the first failure, warning and focusing the control at fault. Only when every check
 * passes does it write the options, call the save callback, switch the language, retranslate and
 * report the voltage. OK runs Apply and closes only if it succeeds.
 */
#include "prefs/preferences.h"

#include "prefs/coordination_intervals_tab.h"

#include "diagram/chart_view.h"
#include "dialogs/property_controls.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Categories "T" and "TOOLS" get no visible colour row, and Apply never writes their colours.
bool IsHiddenCategory(const QString& astrCategory)
{
    return astrCategory == "T" || astrCategory == "TOOLS";
}

QString NumberText(double adblValue)
{
    return TKVLJSONHelper::NumberToText(adblValue);
}

// Returns the default when the path is missing and also when Find or AsFloat throws TKVLError.
double ReadOption(const TKVLDataObject& aobjOptions, const QString& astrPath, double adblDefault)
{
    try {
        const TKVLDataObjectItem* objItem = aobjOptions.Find(astrPath);
        return objItem ? objItem->AsFloat() : adblDefault;
    } catch (const TKVLError&) {
        return adblDefault;
    }
}

} // namespace

TFormPreferences::TFormPreferences(QWidget* aobjParent, TPreferencesContext aobjContext)
    : QDialog(aobjParent), mobjContext(std::move(aobjContext))
{
    setObjectName("FormPreferences");
    setWindowTitle("Preferences");
    // Each of the five ranges is rebuilt with the localised word for steps before PrepareBoxes
    // configures it.
    const QString strSteps = mobjContext.mobjLang->LabelText("Steps");
    for (TInputRangeAndStep* objRange :
         {&mobjRangeMinA, &mobjRangeMaxA, &mobjRangeMinS, &mobjRangeMaxS, &mobjRangeVoltage})
        *objRange = TInputRangeAndStep(strSteps);
    // Order matters. The controls must exist before Translate sets their texts and before the
    // boxes, lists and colour rows are filled, and UpdateButtons comes last because it reads the
    // voltage text that PrepareBoxes sets.
    BuildControls();
    Translate();
    PrepareBoxes();
    FillLanguageList();
    FillColorRows(*mobjContext.mobjUserOptions, true);
    mobjCoordinationTab->Load(TCoordinationIntervals::FromUserOptions(*mobjContext.mobjUserOptions));
    UpdateButtons();
}

TFormPreferences::~TFormPreferences() = default;

void TFormPreferences::BuildControls()
{
    auto* objLayout = new QVBoxLayout(this);
    auto* objTabs = new QTabWidget(this);
    objTabs->setObjectName("TabControlPreferences");
    objLayout->addWidget(objTabs);

    // View configuration
    auto* objView = new QWidget(objTabs);
    objView->setObjectName("TabItemViewConfiguration");
    auto* objViewLayout = new QVBoxLayout(objView);
    auto* objScale = new QGroupBox("Chart Scale", objView);
    objScale->setObjectName("GroupBoxChartScale");
    auto* objScaleLayout = new QGridLayout(objScale);
    auto MakeBox = [this, objScale](const char* astrName) {
        auto* objBox = new TNumberBox(objScale);
        objBox->setObjectName(astrName);
        objBox->setAlignment(Qt::AlignRight);
        // The dialog filters each number box for focus in, focus out and Enter (see eventFilter),
        // and every edit re-evaluates whether Apply and OK are enabled.
        objBox->installEventFilter(this);
        connect(objBox, &QLineEdit::textChanged, this, &TFormPreferences::UpdateButtons);
        return objBox;
    };
    mobjMinA = MakeBox("NumberBoxMinA");
    mobjMaxA = MakeBox("NumberBoxMaxA");
    mobjMinS = MakeBox("NumberBoxMinS");
    mobjMaxS = MakeBox("NumberBoxMaxS");
    // Puts the label, minimum box, dash, maximum box and unit into columns 0 to 4 of one grid row;
    // the dash and unit names are built from the label's name.
    auto AddRow = [&](int aintRow, const char* astrLabel, const char* astrText, TNumberBox* aobjMin,
                      TNumberBox* aobjMax, const char* astrUnit) {
        auto* objLabel = new QLabel(astrText, objScale);
        objLabel->setObjectName(astrLabel);
        auto* objDash = new QLabel("-", objScale);
        objDash->setObjectName(QString(astrLabel) + "Dash");
        auto* objUnit = new QLabel(astrUnit, objScale);
        objUnit->setObjectName(QString(astrLabel) + "Unit");
        objScaleLayout->addWidget(objLabel, aintRow, 0);
        objScaleLayout->addWidget(aobjMin, aintRow, 1);
        objScaleLayout->addWidget(objDash, aintRow, 2);
        objScaleLayout->addWidget(aobjMax, aintRow, 3);
        objScaleLayout->addWidget(objUnit, aintRow, 4);
    };
    AddRow(0, "LabelCurrent", "Current", mobjMinA, mobjMaxA, "[A]");
    AddRow(1, "LabelTime", "Time", mobjMinS, mobjMaxS, "[s]");
    mobjFixedRange =
        new QCheckBox("Show this range for every study (do not fit a study to its curves)", objScale);
    mobjFixedRange->setObjectName("CheckBoxFixedRange");
    // The checkbox spans all five columns of row 2, under the two range rows.
    objScaleLayout->addWidget(mobjFixedRange, 2, 0, 1, 5);
    objViewLayout->addWidget(objScale);

    mobjVoltageGroup = new QGroupBox("Default Voltage", objView);
    mobjVoltageGroup->setObjectName("GroupBoxDefaultVoltage");
    auto* objVoltageLayout = new QHBoxLayout(mobjVoltageGroup);
    mobjVoltage = new QComboBox(mobjVoltageGroup);
    mobjVoltage->setObjectName("ComboEditDefaultVoltage");
    // The combo is editable with NoInsert, so a typed voltage is read through currentText and
    // never added to the list. The filter goes on both the combo and its line edit, because the
    // inner line edit receives the keys and focus while the user edits.
    mobjVoltage->setEditable(true);
    mobjVoltage->setInsertPolicy(QComboBox::NoInsert);
    mobjVoltage->installEventFilter(this);
    mobjVoltage->lineEdit()->installEventFilter(this);
    connect(mobjVoltage, &QComboBox::currentTextChanged, this, &TFormPreferences::UpdateButtons);
    auto* objVoltageUnit = new QLabel("[V]", mobjVoltageGroup);
    objVoltageUnit->setObjectName("LabelDefaultVoltageUnit");
    objVoltageLayout->addWidget(mobjVoltage);
    objVoltageLayout->addWidget(objVoltageUnit);
    objVoltageLayout->addStretch();
    objViewLayout->addWidget(mobjVoltageGroup);

    auto* objLanguageGroup = new QGroupBox("Language", objView);
    objLanguageGroup->setObjectName("GroupBoxLanguage");
    auto* objLanguageLayout = new QHBoxLayout(objLanguageGroup);
    mobjLanguage = new QComboBox(objLanguageGroup);
    mobjLanguage->setObjectName("ComboBoxLanguage");
    mobjLanguage->setMinimumWidth(200);
    objLanguageLayout->addWidget(mobjLanguage);
    objLanguageLayout->addStretch();
    objViewLayout->addWidget(objLanguageGroup);
    objViewLayout->addStretch();
    objTabs->addTab(objView, "View Configuration");

    // Curve colours
    auto* objColors = new QWidget(objTabs);
    objColors->setObjectName("TabItemCurveColors");
    auto* objColorsLayout = new QGridLayout(objColors);
    // Rows are created for all cintCategoryRows slots up front, and FillColorRows later shows only
    // those that match a DeviceSettings entry. intRow is captured by value so each button reports
    // its own row.
    for (int n = 1; n <= cintCategoryRows; ++n) {
        TColorRow objRow;
        objRow.mobjID = new QLabel(objColors);
        objRow.mobjID->setObjectName(QString("LabelCategoryColorCategoryID%1").arg(n));
        objRow.mobjName = new QLabel(objColors);
        objRow.mobjName->setObjectName(QString("LabelCategoryColorCategoryName%1").arg(n));
        objRow.mobjButton = new TColorButton(objColors);
        objRow.mobjButton->setObjectName(QString("ColorButtonCategoryColor%1").arg(n));
        objRow.mobjButton->setFixedSize(64, 22);
        const int intRow = n - 1;
        connect(objRow.mobjButton, &QPushButton::clicked, this,
                [this, intRow] { ColorButtonCategoryColorClick(intRow); });
        objColorsLayout->addWidget(objRow.mobjID, intRow, 0);
        objColorsLayout->addWidget(objRow.mobjName, intRow, 1);
        objColorsLayout->addWidget(objRow.mobjButton, intRow, 2);
        marrRows.push_back(objRow);
    }
    auto* objCorner = new QHBoxLayout;
    auto* objReset = new QPushButton("Reset", objColors);
    objReset->setObjectName("CornerButtonReset");
    auto* objDefault = new QPushButton("Default", objColors);
    objDefault->setObjectName("CornerButtonDefault");
    connect(objReset, &QPushButton::clicked, this, &TFormPreferences::CornerButtonResetClick);
    connect(objDefault, &QPushButton::clicked, this, &TFormPreferences::CornerButtonDefaultClick);
    objCorner->addStretch();
    objCorner->addWidget(objReset);
    objCorner->addWidget(objDefault);
    // The Reset and Default buttons sit below the last colour row and span all three columns.
    objColorsLayout->addLayout(objCorner, cintCategoryRows, 0, 1, 3);
    objColorsLayout->setColumnStretch(1, 1);
    objTabs->addTab(objColors, "Curve Colors");

    mobjCoordinationTab = new TCoordinationIntervalsTab(objTabs);
    objTabs->addTab(mobjCoordinationTab, "Coordination");

    auto* objButtons = new QHBoxLayout;
    objButtons->addStretch();
    mobjApply = new QPushButton("Apply", this);
    mobjApply->setObjectName("ButtonApply");
    mobjOk = new QPushButton("OK", this);
    mobjOk->setObjectName("ButtonOk");
    auto* objCancel = new QPushButton("Cancel", this);
    objCancel->setObjectName("ButtonCancel");
    // Auto-default is off so that a focused button does not act as the dialog's default button
    // when Enter is pressed.
    for (QPushButton* objButton : {mobjApply, mobjOk, objCancel}) {
        objButton->setAutoDefault(false);
        objButtons->addWidget(objButton);
    }
    // The bool result of ButtonApplyClick is ignored here; only ButtonOkClick uses it.
    connect(mobjApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
    connect(mobjOk, &QPushButton::clicked, this, &TFormPreferences::ButtonOkClick);
    // Cancel closes the dialog without writing anything.
    connect(objCancel, &QPushButton::clicked, this, &QDialog::reject);
    objLayout->addLayout(objButtons);
}

void TFormPreferences::Translate()
{
    TranslateForm(this, *mobjContext.mobjLang);
    if (mobjCoordinationTab)
        mobjCoordinationTab->Translate(*mobjContext.mobjLang);
}

void TFormPreferences::PrepareBoxes()
{
    const TKVLDataObject& objSystem = *mobjContext.mobjSystemParameters;
    const TKVLDataObject& objOptions = *mobjContext.mobjUserOptions;
    // The chart's current range supplies the value an empty box stands for: left and right for
    // current, bottom and top for time.
    const QRectF& recCurrent = mobjContext.mrecCurrentRangeAS;
    // The limits of both axes come from the system parameters, with fixed fallbacks when an entry
    // is missing or unreadable.
    const double dblMinA = ReadOption(objSystem, "ViewBox.MinA", 0.001);
    const double dblMaxA = ReadOption(objSystem, "ViewBox.MaxA", 1000000);
    const double dblMinS = ReadOption(objSystem, "ViewBox.MinS", 0.01);
    const double dblMaxS = ReadOption(objSystem, "ViewBox.MaxS", 10000);
    struct TBox
    {
        TNumberBox* mobjBox;
        TInputRangeAndStep& mobjRange;
        double mdblMin, mdblMax, mdblEmpty;
        const char* mstrOption;
        int mintLength;
    };
    const TBox arrBoxes[] = {
        {mobjMinA, mobjRangeMinA, dblMinA, dblMaxA, recCurrent.left(), "ViewBox.MinA", 10},
        {mobjMaxA, mobjRangeMaxA, dblMinA, dblMaxA, recCurrent.right(), "ViewBox.MaxA", 10},
        {mobjMinS, mobjRangeMinS, dblMinS, dblMaxS, recCurrent.bottom(), "ViewBox.MinS", 7},
        {mobjMaxS, mobjRangeMaxS, dblMinS, dblMaxS, recCurrent.top(), "ViewBox.MaxS", 7},
    };
    for (const TBox& objBox : arrBoxes) {
        // Each box's range is bounded by the system limits of its axis, so a user value outside
        // them is refused when read.
        objBox.mobjRange.Init(QString("%1,%2,0").arg(NumberText(objBox.mdblMin), NumberText(objBox.mdblMax)));
        // Shown in their shortest "." form; an empty box reads as the chart's current range (ReadBox),
        // but a value equal to it is still shown.
        objBox.mobjRange.SetSimpleFormat(true);
        objBox.mobjRange.SetDefaultValue(objBox.mdblEmpty);
        objBox.mobjRange.SetNumberBoxProperties(objBox.mobjBox,
                                                ReadOption(objOptions, objBox.mstrOption, objBox.mdblEmpty));
        objBox.mobjBox->setMaxLength(objBox.mintLength);
        objBox.mobjBox->setToolTip(objBox.mobjRange.Hint());
    }
    // The fixed-range flag starts unchecked when the option is absent.
    mobjFixedRange->setChecked(
        objOptions.Data()->ReadAsBoolean(QString::fromLatin1(cstrFixedRangeOption), false));

    // The bounds 1 and 1000000 match the integer check in ButtonApplyClick. Empty text is allowed
    // here and stands for 0.
    mobjRangeVoltage.Init("1,1000000,0");
    mobjRangeVoltage.SetEmptyValueEnabled(true);
    mobjRangeVoltage.SetEmptyValue(0);
    mobjRangeVoltage.SetSimpleFormat(true);
    {
        // The blocker stops clear and addItems from emitting currentTextChanged, and so calling
        // UpdateButtons, while the list is only partly filled.
        const QSignalBlocker objBlocker(mobjVoltage);
        mobjVoltage->clear();
        mobjVoltage->addItems(mobjContext.marrVoltageList);
    }
    // A missing or unreadable DefaultVoltage counts as 0.
    qint64 intVoltage = 0;
    try {
        intVoltage = objOptions.ReadAsInteger("DefaultVoltage", 0);
    } catch (const TKVLError&) {
        intVoltage = 0;
    }
    mobjRangeVoltage.SetComboEditProperties(mobjVoltage, double(intVoltage));
    // Zero or a negative value means there is no default, so the text is cleared. An empty voltage
    // leaves Apply and OK disabled once the constructor calls UpdateButtons.
    if (intVoltage <= 0)
        mobjVoltage->setCurrentText(QString());
    mobjVoltage->setToolTip(mobjRangeVoltage.Hint());
}

void TFormPreferences::FillLanguageList()
{
    // The blocker keeps the combo quiet while its items are rebuilt, which happens here after
    // every Apply as well.
    const QSignalBlocker objBlocker(mobjLanguage);
    mobjLanguage->clear();
    const QString strCurrent = mobjContext.mobjLang->Language();
    for (const QString& strEntry : mobjContext.mobjLang->List()) {
        // Each entry is split at its first '='. For example "en=English" shows "English" and
        // stores "en" as item data, which Apply writes as Language. An entry with no display part
        // shows its name.
        const QString strName = strEntry.section('=', 0, 0);
        const QString strDisplay = strEntry.section('=', 1);
        mobjLanguage->addItem(strDisplay.isEmpty() ? strName : strDisplay, strName);
    }
    // The language in force is the one shown, not merely the first of the list.
    const int intCurrent = mobjLanguage->findData(strCurrent);
    // Falls back to the first entry when the current language is not listed, and to -1 when the
    // list is empty.
    mobjLanguage->setCurrentIndex(intCurrent >= 0 ? intCurrent : (mobjLanguage->count() > 0 ? 0 : -1));
}

void TFormPreferences::FillColorRows(const TKVLDataObject& aobjSource, bool ablnColors)
{
    // Row n follows the n-th key of the source's DeviceSettings. Rows past the dictionary's count,
    // and the hidden categories, are hidden; past the count the category is also empty.
    const TKVLDataObjectDictionary* objSettings = aobjSource.Data()->GetDictionary("DeviceSettings");
    for (int n = 0; n < cintCategoryRows; ++n) {
        TColorRow& objRow = marrRows[n];
        const bool blnEntry = objSettings && n < objSettings->GetCount();
        objRow.mstrCategory = blnEntry ? objSettings->GetKey(n) : QString();
        const bool blnVisible = blnEntry && !IsHiddenCategory(objRow.mstrCategory);
        for (QWidget* objWidget :
             {static_cast<QWidget*>(objRow.mobjID), static_cast<QWidget*>(objRow.mobjName),
              static_cast<QWidget*>(objRow.mobjButton)})
            objWidget->setVisible(blnVisible);
        if (!blnVisible)
            continue;
        objRow.mobjID->setText(objRow.mstrCategory);
        objRow.mobjName->setText(mobjContext.mobjLang->LabelText("DeviceCategory." + objRow.mstrCategory));
        // With ablnColors false, as after Apply, only the labels are refreshed, so colours the
        // user has picked are kept.
        if (!ablnColors)
            continue;
        // Black, the same as the "#000000" default, is used when the colour text cannot be
        // converted.
        quint32 intColor = 0xFF000000;
        try {
            intColor = TKVLColorHelper::FromWebColor(aobjSource.FindAndReadAsString(
                "DeviceSettings." + objRow.mstrCategory + ".CurveColor", "#000000"));
        } catch (const TKVLError&) {
            intColor = 0xFF000000;
        }
        objRow.mobjButton->SetColor(intColor);
    }
}

bool TFormPreferences::RowVisible(int aintRow) const
{
    // Reads the button's own hidden flag, which FillColorRows sets on all three widgets alike.
    // Unlike isVisible, this flag does not depend on whether the colour tab is on screen.
    return !marrRows.at(aintRow).mobjButton->isHidden();
}

QString TFormPreferences::RowCategory(int aintRow) const
{
    return marrRows.at(aintRow).mstrCategory;
}

void TFormPreferences::UpdateButtons()
{
    // Only an empty voltage disables Apply and OK; every other input is checked when Apply runs.
    const bool blnVoltage = !mobjVoltage->currentText().trimmed().isEmpty();
    mobjApply->setEnabled(blnVoltage);
    mobjOk->setEnabled(blnVoltage);
}

void TFormPreferences::BoxLeft(QWidget* aobjBox)
{
    // A typed value is shown as the range reads it ("." notation, inside the bounds).
    auto Normalise = [](QLineEdit* aobjEdit, const TInputRangeAndStep& aobjRange) {
        // Empty text is left empty, because it has its own meaning when the box is read.
        if (aobjEdit->text().trimmed().isEmpty())
            return;
        try {
            aobjEdit->setText(aobjRange.GetValueAsText(aobjEdit->text().trimmed(), 0));
        } catch (const TKVLError&) {
            // Left as typed: Apply names the text that is not a number.
        }
    };
    if (aobjBox == mobjMinA)
        Normalise(mobjMinA, mobjRangeMinA);
    else if (aobjBox == mobjMaxA)
        Normalise(mobjMaxA, mobjRangeMaxA);
    else if (aobjBox == mobjMinS)
        Normalise(mobjMinS, mobjRangeMinS);
    else if (aobjBox == mobjMaxS)
        Normalise(mobjMaxS, mobjRangeMaxS);
    else if (aobjBox == mobjVoltage->lineEdit())
        Normalise(mobjVoltage->lineEdit(), mobjRangeVoltage);
    UpdateButtons();
}

bool TFormPreferences::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    auto* objWidget = qobject_cast<QWidget*>(aobjWatched);
    // Leaving a box normalises its text.
    if (objWidget && aobjEvent->type() == QEvent::FocusOut)
        BoxLeft(objWidget);
    if (objWidget && aobjEvent->type() == QEvent::FocusIn) {
        // The select-all is queued, so it runs after Qt has finished handling the focus event.
        if (auto* objEdit = qobject_cast<QLineEdit*>(objWidget))
            QMetaObject::invokeMethod(objEdit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (objWidget && aobjEvent->type() == QEvent::KeyPress) {
        const int intKey = static_cast<QKeyEvent*>(aobjEvent)->key();
        if (intKey == Qt::Key_Return || intKey == Qt::Key_Enter) {
            // Enter walks the boxes in reading order and ends at the language list.
            QWidget* objNext = nullptr;
            if (objWidget == mobjMinA)
                objNext = mobjMaxA;
            else if (objWidget == mobjMaxA)
                objNext = mobjMinS;
            else if (objWidget == mobjMinS)
                objNext = mobjMaxS;
            else if (objWidget == mobjMaxS)
                objNext = mobjVoltage;
            else if (objWidget == mobjVoltage || objWidget == mobjVoltage->lineEdit())
                objNext = mobjLanguage;
            // Enter is consumed only when a next widget is defined; on any other widget it falls
            // through to the dialog's normal handling.
            if (objNext) {
                objNext->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}

void TFormPreferences::Warn(QWidget* aobjFocus, const QString& astrMessage)
{
    // Focus moves to the faulty control first, then the message goes to the context's warning
    // callback, or to a message box when there is none.
    if (aobjFocus)
        aobjFocus->setFocus();
    if (mobjContext.mevtWarning)
        mobjContext.mevtWarning(astrMessage);
    else
        QMessageBox::warning(this, windowTitle(), astrMessage);
}

bool TFormPreferences::ReadBox(TNumberBox* aobjBox, const TInputRangeAndStep& aobjRange, double& adblValue)
{
    try {
        // The warning text comes from the exception itself, and focus goes to the box that failed.
        adblValue = aobjRange.GetValue(aobjBox->text().trimmed(), 0);
        return true;
    } catch (const TKVLError& objError) {
        Warn(aobjBox, objError.Message());
        return false;
    }
}

bool TFormPreferences::ButtonApplyClick()
{
    TKVLFmxLang& objLang = *mobjContext.mobjLang;
    double dblMinA = 0, dblMaxA = 0, dblMinS = 0, dblMaxS = 0;
    // The checks short-circuit, so only the first bad box raises a warning.
    if (!ReadBox(mobjMinA, mobjRangeMinA, dblMinA) || !ReadBox(mobjMaxA, mobjRangeMaxA, dblMaxA) ||
        !ReadBox(mobjMinS, mobjRangeMinS, dblMinS) || !ReadBox(mobjMaxS, mobjRangeMaxS, dblMaxS))
        return false;
    // An axis whose ends meet, or cross, shows nothing: both are refused.
    const struct
    {
        TNumberBox* mobjMinBox;
        TNumberBox* mobjMaxBox;
        double mdblMin, mdblMax;
    } arrRanges[] = {{mobjMinA, mobjMaxA, dblMinA, dblMaxA}, {mobjMinS, mobjMaxS, dblMinS, dblMaxS}};
    for (const auto& objRange : arrRanges) {
        // Example: a minimum of 100 and a maximum of 10 gives ErrorLessThanMinMax, while 5 and 5
        // gives ErrorZeroWidthRange. Both messages quote the boxes' texts as typed, and the
        // current axis is checked before the time axis.
        if (objRange.mdblMin > objRange.mdblMax) {
            Warn(objRange.mobjMinBox,
                 objLang.MessageFormat("ErrorLessThanMinMax",
                                       {objRange.mobjMinBox->text(), objRange.mobjMaxBox->text()}));
            return false;
        }
        if (objRange.mdblMin == objRange.mdblMax) {
            Warn(objRange.mobjMinBox,
                 objLang.MessageFormat("ErrorZeroWidthRange",
                                       {objRange.mobjMinBox->text(), objRange.mobjMaxBox->text()}));
            return false;
        }
    }
    const QString strVoltage = mobjVoltage->currentText().trimmed();
    if (strVoltage.isEmpty()) {
        Warn(mobjVoltage, objLang.MessageFormat("ErrorEmptyValue", {mobjVoltageGroup->title()}));
        return false;
    }
    bool blnInteger = false;
    // toLongLong needs a plain integer, so "230.0" or "230 V" is refused, not rounded. The 1 to
    // 1000000 check also makes the int conversion below lossless.
    const qint64 intRead = strVoltage.toLongLong(&blnInteger);
    if (!blnInteger || intRead < 1 || intRead > 1000000) {
        Warn(mobjVoltage, objLang.MessageFormat("ErrorInvalidIntegerValue", {mobjVoltageGroup->title()}));
        return false;
    }
    const int intVoltage = int(intRead);
    TCoordinationIntervals objIntervals;
    // The intervals are checked last. Nothing is written to the options until this check and every
    // check above have passed.
    if (QTableWidgetItem* objBad = mobjCoordinationTab->Read(objIntervals)) {
        Warn(mobjCoordinationTab->Table(), objLang.MessageFormat("ErrorCoordinationInterval", {objBad->text()}));
        return false;
    }

    TKVLDataObject& objOptions = *mobjContext.mobjUserOptions;
    // All writes go to the options in memory; the file is saved only through the save callback
    // below.
    objOptions.WriteAsString("DefaultVoltage", QString::number(intVoltage));
    objOptions.FindAndWriteAsString("ViewBox.MinA", NumberText(dblMinA));
    objOptions.FindAndWriteAsString("ViewBox.MaxA", NumberText(dblMaxA));
    objOptions.FindAndWriteAsString("ViewBox.MinS", NumberText(dblMinS));
    objOptions.FindAndWriteAsString("ViewBox.MaxS", NumberText(dblMaxS));
    // Written once the engineer has chosen, so an untouched options file keeps its contents.
    const QString strFixed = QString::fromLatin1(cstrFixedRangeOption);
    // The flag is written when it is checked, or when the key already exists so that unchecking it
    // is recorded.
    if (mobjFixedRange->isChecked() || objOptions.Data()->Exists(strFixed))
        objOptions.Data()->WriteAsBoolean(strFixed, mobjFixedRange->isChecked());
    const QString strLanguage = mobjLanguage->currentData().toString();
    // An empty language list leaves the Language option unchanged.
    if (!strLanguage.isEmpty())
        objOptions.WriteAsString("Language", strLanguage);
    for (const TColorRow& objRow : marrRows) {
        // Rows with no category, which lie past the dictionary's end, and the hidden categories
        // are skipped.
        if (objRow.mstrCategory.isEmpty() || IsHiddenCategory(objRow.mstrCategory))
            continue;
        objOptions.FindAndWriteAsString("DeviceSettings." + objRow.mstrCategory + ".CurveColor",
                                        TKVLColorHelper::ToWebColor(objRow.mobjButton->Color()));
    }
    // Options files stay free of the table until the engineer departs from what is in force.
    if (!(objIntervals == TCoordinationIntervals::FromUserOptions(objOptions)))
        objIntervals.WriteToUserOptions(objOptions);
    if (mobjContext.mevtSaveUserOptions)
        mobjContext.mevtSaveUserOptions();

    // The language switches after saving; Translate and FillLanguageList then redo all texts, and
    // FillColorRows with false renames the categories without touching the colours.
    if (!strLanguage.isEmpty())
        objLang.SetLanguage(strLanguage);
    Translate();
    FillLanguageList();
    FillColorRows(objOptions, false);
    if (mobjContext.mevtApplied)
        mobjContext.mevtApplied(intVoltage);
    return true;
}

void TFormPreferences::ButtonOkClick()
{
    // On failure the dialog stays open, with focus on the control that Warn pointed to.
    if (ButtonApplyClick())
        accept();
}

void TFormPreferences::CornerButtonDefaultClick()
{
    // Takes both the rows and the colours from the system parameters' DeviceSettings, replacing
    // the unapplied picks.
    FillColorRows(*mobjContext.mobjSystemParameters, true);
}

void TFormPreferences::CornerButtonResetClick()
{
    // Takes the colours from the user options as last applied, discarding any picks since then.
    FillColorRows(*mobjContext.mobjUserOptions, true);
}

void TFormPreferences::ColorButtonCategoryColorClick(int aintRow)
{
    TKVLFmxColorDialog* objDialog = mobjContext.mobjColorDialog;
    // With no colour dialog in the context, a click does nothing.
    if (objDialog == nullptr)
        return;
    TColorButton* objButton = marrRows.at(aintRow).mobjButton;
    quint32 intColor = objButton->Color();
    // The colour changes only when the dialog returns true. The custom colours are written to the
    // user options in memory either way, but are not saved here.
    if (objDialog->ShowColorDialog(this, intColor))
        objButton->SetColor(intColor);
    // The picker may have changed its custom colours either way.
    for (int i = 0; i < TKVLFmxColorDialog::cintCustomColorCount; ++i)
        mobjContext.mobjUserOptions->WriteAsString(QString("CustomColors[%1]").arg(i),
                                                   TKVLColorHelper::ToWebColor(objDialog->GetCustomColor(i)));
}
