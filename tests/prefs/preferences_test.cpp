// The preferences window on its own: what it shows, what Apply refuses, and what it writes.

#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "prefs/preferences.h"
#include "prefs/coordination_intervals_tab.h"

#include <QTableWidget>

#include <QComboBox>
#include <QLocale>
#include <QPushButton>

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Twelve categories: the eleventh is "T" and the twelfth "TOOLS".
const char* const cstrOptions = R"({
"Language": "English",
"ViewBox": {"MinA": 0.1, "MaxA": 100000, "MinS": 0.01, "MaxS": 1000},
"DefaultVoltage": 400,
"VoltageList": [400, 6600],
"DeviceSettings": {
"OCR": {"CurveColor": "#800080"}, "VCB": {"CurveColor": "#004040"}, "MVPF": {"CurveColor": "#FF0080"},
"ACB": {"CurveColor": "#0080C0"}, "MCCB": {"CurveColor": "#004080"}, "ELCB": {"CurveColor": "#800000"},
"MCB": {"CurveColor": "#400080"}, "OLR": {"CurveColor": "#FF8000"}, "MMS": {"CurveColor": "#008040"},
"CMC": {"CurveColor": "#008080"}, "T": {"CurveColor": "#123456"}, "TOOLS": {"CurveColor": "#654321"}
}
})";

// Both data objects are parsed from the same JSON, and SetUp then changes the system copy only.
// The form is expected to show the user options (MinA 0.1, MCCB #004080), while "Default" brings
// in the system values (MCCB #0000FF).
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Japanese is set first so the combo box shows it as the language in force; a later switch
        // to English changes the title to "Preferences".
        mobjLang.SetFolder(TSN_SOURCE_DIR "/resources/Languages");
        mobjLang.SetLanguage("Japanese");
        mobjSystem.Parse(QString::fromUtf8(cstrOptions));
        // These writes make the system parameters differ from the user options, so a test can tell
        // which of the two the form read.
        mobjSystem.FindAndWriteAsString("ViewBox.MinA", "0.001");
        mobjSystem.FindAndWriteAsString("ViewBox.MaxA", "1000000");
        mobjSystem.FindAndWriteAsString("ViewBox.MaxS", "10000");
        mobjSystem.FindAndWriteAsString("DeviceSettings.MCCB.CurveColor", "#0000FF");
        mobjOptions.Parse(QString::fromUtf8(cstrOptions));
    }

    // Each call builds a new form. The context holds raw pointers to fixture members, so no form
    // may outlive the fixture. The current range is given by its corners (0.1, 1000) and (100000,
    // 0.01).
    std::unique_ptr<TFormPreferences> Open()
    {
        TPreferencesContext objContext;
        objContext.mobjSystemParameters = &mobjSystem;
        objContext.mobjUserOptions = &mobjOptions;
        objContext.mobjLang = &mobjLang;
        objContext.mrecCurrentRangeAS = QRectF(QPointF(0.1, 1000), QPointF(100000, 0.01));
        objContext.marrVoltageList = {"400", "6600"};
        // Counts save requests: 0 after refused applies, 1 after one good Apply, and reject adds
        // none.
        objContext.mevtSaveUserOptions = [this] {
            ++mintSaved;
        };
        // Receives the default voltage as an int after a successful Apply, e.g. 6600.
        objContext.mevtApplied = [this](int aintVoltage) {
            marrApplied << aintVoltage;
        };
        // Gathers each warning so a test can check that Apply raised exactly one and read its
        // text.
        objContext.mevtWarning = [this](const QString& astrMessage) {
            marrWarnings << astrMessage;
        };
        return std::make_unique<TFormPreferences>(nullptr, objContext);
    }

    // Reads a category's curve colour from the user options by the path
    // "DeviceSettings.<category>.CurveColor".
    QString Color(const char* astrCategory) const
    {
        return mobjOptions.FindAndReadAsString(QString("DeviceSettings.%1.CurveColor").arg(astrCategory));
    }

    TKVLFmxLang mobjLang;
    TKVLDataObject mobjSystem, mobjOptions;
    int mintSaved = 0;
    QList<int> marrApplied;
    QStringList marrWarnings;
};

TEST_F(PreferencesTest, ShowsTheOptionsTheLanguageInForceAndTenColourRows)
{
    auto objForm = Open();
    EXPECT_EQ(objForm->NumberBoxMinA()->text().toStdString(), "0.1");
    EXPECT_EQ(objForm->NumberBoxMaxS()->text().toStdString(), "1000");
    EXPECT_EQ(objForm->ComboEditDefaultVoltage()->currentText(), "400");
    EXPECT_EQ(objForm->ComboBoxLanguage()->currentData().toString(), "Japanese");
    EXPECT_EQ(objForm->windowTitle(), mobjLang.UIText("FormPreferences.@"));
    int intVisible = 0;
    for (int n = 0; n < TFormPreferences::cintCategoryRows; ++n)
        intVisible += objForm->RowVisible(n) ? 1 : 0;
    // The test expects exactly 10 of the category rows to be visible; row 10 ("T") is one of the
    // hidden ones.
    EXPECT_EQ(intVisible, 10);
    EXPECT_EQ(objForm->RowCategory(10), "T");
    EXPECT_FALSE(objForm->RowVisible(10));
    // Row 4 is MCCB; its user-option colour #004080 with full alpha gives 0xFF004080.
    EXPECT_EQ(objForm->ColorButton(4)->Color(), 0xFF004080u);

    // With the voltage left empty, the test expects both Apply and OK to be disabled at once.
    objForm->ComboEditDefaultVoltage()->setCurrentText("");
    EXPECT_FALSE(objForm->ApplyButton()->isEnabled());
    EXPECT_FALSE(objForm->OkButton()->isEnabled());
}

TEST_F(PreferencesTest, ApplyRefusesCrossedOrEmptyRangesAndBadVoltagesWritingNothing)
{
    const QString strVoltage = mobjLang.UIText("FormPreferences.GroupBoxDefaultVoltage");
    const struct
    {
        const char* mstrMinA;
        const char* mstrMaxA;
        const char* mstrMinS;
        const char* mstrVoltage;
        QString mstrExpected;
    } arrCases[] = {
        {"1000", "10", "0.01", "400", mobjLang.MessageFormat("ErrorLessThanMinMax", {"1000", "10"})},
        {"10", "10", "0.01", "400", mobjLang.MessageFormat("ErrorZeroWidthRange", {"10", "10"})},
        {"10", "100", "5000", "400", mobjLang.MessageFormat("ErrorLessThanMinMax", {"5000", "1000"})},
        {"10", "100", "0.01", "", mobjLang.MessageFormat("ErrorEmptyValue", {strVoltage})},
        {"10", "100", "0.01", "400.5", mobjLang.MessageFormat("ErrorInvalidIntegerValue", {strVoltage})},
        {"1,5", "100", "0.01", "400", QString()}, // not a number: the conversion message names it
    };
    for (const auto& objCase : arrCases) {
        // Tags any failure with the case's MinA, MinS and voltage.
        SCOPED_TRACE(objCase.mstrMinA + std::string(" ") + objCase.mstrMinS + " " + objCase.mstrVoltage);
        auto objForm = Open();
        objForm->NumberBoxMinA()->setText(objCase.mstrMinA);
        objForm->NumberBoxMaxA()->setText(objCase.mstrMaxA);
        objForm->NumberBoxMinS()->setText(objCase.mstrMinS);
        objForm->ComboEditDefaultVoltage()->setCurrentText(objCase.mstrVoltage);
        // Cleared after the fields are filled, so only the warning that Apply raises is counted.
        marrWarnings.clear();
        EXPECT_FALSE(objForm->ButtonApplyClick());
        ASSERT_EQ(marrWarnings.size(), 1);
        if (objCase.mstrExpected.isEmpty())
            EXPECT_TRUE(marrWarnings[0].contains("1,5")) << marrWarnings[0].toStdString();
        else
            EXPECT_EQ(marrWarnings[0], objCase.mstrExpected);
    }
    EXPECT_EQ(mintSaved, 0);
    EXPECT_TRUE(marrApplied.isEmpty());
    // MinA still reads "0.1" after every refusal, which shows that nothing was written.
    EXPECT_EQ(mobjOptions.FindAndReadAsString("ViewBox.MinA"), "0.1");
}

TEST_F(PreferencesTest, ApplyWritesDotNotationNumbersLanguageAndCategoryColoursOnly)
{
    // Saves the current default locale; the German locale uses a decimal comma, yet the test
    // expects "0.5" to be written with a dot. The default is restored after Apply.
    const QLocale objPrevious;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto objForm = Open();
    objForm->NumberBoxMinA()->setText("0.5");
    objForm->NumberBoxMaxA()->setText("50000");
    objForm->NumberBoxMaxS()->setText("100");
    objForm->ComboEditDefaultVoltage()->setCurrentText("6600");
    objForm->ComboBoxLanguage()->setCurrentIndex(objForm->ComboBoxLanguage()->findData("English"));
    // Default puts the system colour into the button only; it reaches the options when Apply is
    // clicked.
    objForm->CornerButtonDefaultClick();
    EXPECT_EQ(objForm->ColorButton(4)->Color(), 0xFF0000FFu);
    ASSERT_TRUE(objForm->ButtonApplyClick());
    QLocale::setDefault(objPrevious);

    EXPECT_EQ(mobjOptions.FindAndReadAsString("ViewBox.MinA"), "0.5");
    EXPECT_EQ(mobjOptions.FindAndReadAsString("ViewBox.MaxS"), "100");
    EXPECT_EQ(mobjOptions.ReadAsString("DefaultVoltage"), "6600");
    EXPECT_EQ(mobjOptions.ReadAsString("Language"), "English");
    EXPECT_EQ(Color("MCCB"), "#0000FF");
    // The hidden categories T and TOOLS keep the colours they were loaded with.
    EXPECT_EQ(Color("T"), "#123456");
    EXPECT_EQ(Color("TOOLS"), "#654321");
    EXPECT_EQ(mintSaved, 1);
    EXPECT_EQ(marrApplied, QList<int>({6600}));
    // The window follows the language at once and keeps showing the one in force.
    EXPECT_EQ(mobjLang.Language(), "English");
    EXPECT_EQ(objForm->windowTitle(), "Preferences");
    EXPECT_EQ(objForm->ComboBoxLanguage()->currentData().toString(), "English");

    // "Reset" shows the saved colours again; neither it nor "Default" writes anything.
    objForm->CornerButtonDefaultClick();
    objForm->ColorButton(4)->SetColor(0xFF112233);
    // Reset goes back to the colour that the earlier Apply saved (#0000FF), dropping both the
    // Default and the manual change.
    objForm->CornerButtonResetClick();
    EXPECT_EQ(objForm->ColorButton(4)->Color(), 0xFF0000FFu);
    // Closing without Apply leaves the save count at 1.
    objForm->reject();
    EXPECT_EQ(mintSaved, 1);
}

// The coordination time intervals: the table shows what is in force, a cell that is no sensible
// number of seconds stops Apply with nothing written, and an edited table is written whole.
TEST_F(PreferencesTest, CoordinationColumnsShowTheirDeviceKindsWhole)
{
    auto objForm = Open();
    auto* objTabs = objForm->findChild<QTabWidget*>("TabControlPreferences");
    ASSERT_NE(objTabs, nullptr);
    // The tab is made current and the form shown, with events processed, so header sections have
    // real sizes before they are measured.
    objTabs->setCurrentWidget(objForm->CoordinationTab());
    objForm->show();
    QApplication::processEvents();
    QTableWidget* objTable = objForm->CoordinationTab()->Table();
    QHeaderView* objHeader = objTable->horizontalHeader();
    const QFontMetrics objMetrics = objHeader->fontMetrics();
    for (int i = 0; i < objTable->columnCount(); ++i) {
        const QString strTitle = objTable->horizontalHeaderItem(i)->text();
        // Two-word kinds go on two lines; every line fits its column.
        EXPECT_LE(strTitle.count('\n'), 1) << strTitle.toStdString();
        // Each line of a column title is measured with the header's own font against that column's
        // width.
        for (const QString& strLine : strTitle.split('\n'))
            EXPECT_LE(objMetrics.horizontalAdvance(strLine), objHeader->sectionSize(i))
                << strLine.toStdString();
    }
    // The row titles keep one line; the column titles say the same on two.
    for (int i = 0; i < objTable->columnCount(); ++i)
        EXPECT_EQ(objTable->horizontalHeaderItem(i)->text().remove('\n').remove(' '),
                  objTable->verticalHeaderItem(i)->text().remove(' '));
}

TEST_F(PreferencesTest, CoordinationIntervalsAreEditedAsATable)
{
    auto objForm = Open();
    QTableWidget* objTable = objForm->CoordinationTab()->Table();
    // The device kind's enum value serves as both the row and the column index.
    const int intTM = int(TDeviceKind::ThermalMagnetic);
    EXPECT_EQ(objTable->item(intTM, intTM)->text(), "0.2");
    ASSERT_TRUE(objForm->ButtonApplyClick());
    // Applying the default table unchanged is expected to leave the options without a
    // "CoordinationIntervals" dictionary.
    EXPECT_EQ(mobjOptions.Data()->GetDictionary("CoordinationIntervals"), nullptr) << "defaults are not written";

    // The test expects zero, a non-number, 11 and a negative value each to be refused with one
    // warning that names the value.
    for (const char* strBad : {"0", "abc", "11", "-0.1"}) {
        objTable->item(intTM, intTM)->setText(strBad);
        marrWarnings.clear();
        EXPECT_FALSE(objForm->ButtonApplyClick()) << strBad;
        ASSERT_EQ(marrWarnings.size(), 1);
        EXPECT_TRUE(marrWarnings[0].contains(strBad)) << marrWarnings[0].toStdString();
    }
    EXPECT_EQ(mobjOptions.Data()->GetDictionary("CoordinationIntervals"), nullptr);

    objTable->item(intTM, intTM)->setText("0.25");
    ASSERT_TRUE(objForm->ButtonApplyClick());
    const TCoordinationIntervals objRead = TCoordinationIntervals::FromUserOptions(mobjOptions);
    EXPECT_DOUBLE_EQ(objRead.Interval(TDeviceKind::ThermalMagnetic, TDeviceKind::ThermalMagnetic), 0.25);
    // The Relay/Relay cell was never edited, yet after the table is written it reads its default
    // of 0.3.
    EXPECT_DOUBLE_EQ(objRead.Interval(TDeviceKind::Relay, TDeviceKind::Relay), 0.3);
}

} // namespace
