/*
 * Tests how the main window applies a system voltage to a study and how the voltage dialog
 * validates its input. `Start` launches a `TFormMain` on a temporary program folder with the given
 * arguments and waits for startup. The first test then drives the window's `TFormMainVoltage`
 * child and reads stored curve points back through `FirstX`. The dialog tests build
 * `TFormEditVoltage` on their own from the language texts and options that `TVoltageDialogInputs`
 * loads.
 */
#include "app/form_edit_voltage.h"
#include "app/main_window.h"
#include "app/main_window_voltage.h"
#include "app/startup.h"
#include "curves/chart_coordinates.h"
#include "diagram/diagram_pane.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"
#include "shell_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

// Turning off quit-on-last-window keeps the application from quitting when a dialog or the form
// closes during the test.
void Start(TFormMain& aobjForm, const TProgramFolder& aobjFolder, const QStringList& aarrArguments)
{
    QApplication::setQuitOnLastWindowClosed(false);
    TStartupParams objParams;
    objParams.mstrExePath = aobjFolder.mobjFolders.mstrExePath;
    objParams.marrArguments = aarrArguments;
    objParams.mobjFolders = aobjFolder.mobjFolders;
    objParams.mobjLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    objParams.mblnShowSplash = false;
    aobjForm.FormCreate(objParams);
    aobjForm.show();
    // An `ASSERT` in a void helper returns only from `Start`, so the calling test goes on even if
    // startup did not complete.
    ASSERT_TRUE(shelltest::WaitFor([&] { return aobjForm.StartupCompleted(); }));
    // The predicate never holds, so this is only a wait bounded by 50, and its result is ignored.
    shelltest::WaitFor([] { return false; }, 50);
}

// X of the first point of a component's stored Min curve.
double FirstX(TFormMain& aobjForm, int aintIndex)
{
    // The component is looked up by its position in the document, not in the diagram. The `Min`
    // curve string must hold at least one point, because `first()` is taken on the parsed array.
    const TKVLDataObjectDictionary* objComponent = aobjForm.DocumentComponents()->GetValue(aintIndex)->AsDictionary();
    return TKVLPointFHelper::XYArrayFromString(objComponent->FindAndReadAsString("Properties.Curves.@.Min")).first().x();
}

// What the voltage dialog reads: the English texts and the built-in user options.
struct TVoltageDialogInputs
{
    // Both members must be ready before a `TFormEditVoltage` is built, since the dialog takes them
    // by reference.
    TVoltageDialogInputs()
    {
        mobjLang.SetFolder(TSN_SOURCE_DIR "/resources/Languages");
        mobjLang.SetLanguage("English");
        mobjOptions.SetItemsText(SystemParametersText());
        mobjOptions.Parse();
    }
    TKVLFmxLang mobjLang;
    TKVLDataObject mobjOptions;
};

} // namespace

TEST(MainWindowVoltage, BaseVoltageAndOrderMoveTheCurvesBelowTheTransformer)
{
    TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/substation.tsnd";
    // The study is copied so the edits made below never touch the example in the source tree.
    // `QFile::copy` fails if the target already exists.
    ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/substation.tsnd", strStudy));
    TFormMain objForm;
    Start(objForm, objFolder, {strStudy});
    TKVLDataObject objExample;
    ParseDocumentText(ReadDocumentFile(strStudy), objExample);
    // The diagram must show one item per component in the file, or the indices used below would
    // not line up.
    ASSERT_EQ(objForm.DiagramPane().List().count(), objExample.Data()->GetArray("Components")->GetCount());
    EXPECT_FALSE(objForm.IsDocumentModified());
    EXPECT_TRUE(objForm.Action("ActionAppendTransformer")->isEnabled());
    auto* objVoltage = objForm.findChild<TFormMainVoltage*>();
    ASSERT_NE(objVoltage, nullptr);
    // This is the expected horizontal shift of a curve on a logarithmic axis: decade size times
    // log10(6600/400) = log10(16.5) ≈ 1.2175 decades.
    const double dblDecades = TChartCoordinates().DecadeSize() * std::log10(6600.0 / 400.0);

    // A linear search that returns the first component whose `Data.ModelNo` matches, or -1 if none
    // does.
    auto IndexOf = [&](const QString& astrModelNo) {
        const TKVLDataObjectArray* objComponents = objForm.DocumentComponents();
        for (int i = 0; i < objComponents->GetCount(); ++i)
            if (objComponents->GetValue(i)->AsDictionary()->FindAndReadAsString("Data.ModelNo") == astrModelNo)
                return i;
        return -1;
    };
    const int intFeeder = IndexOf("KM-400");
    const int intIncomer = IndexOf("KA-16C6");
    const int intTransformer = IndexOf("Transformer");
    ASSERT_GE(intFeeder, 0);
    ASSERT_EQ(intIncomer, intTransformer + 1) << "the incomer sits right below the transformer";

    // The 400 A feeder below the 6600/400 V transformer: on a 400 V base it moves right by the ratio.
    const double dblAt6600 = FirstX(objForm, intFeeder);
    // Switching the base from 6600 to 400 is expected to move the feeder's curve right by
    // `dblDecades`. The switch should also update the status label, the stored default voltage and
    // the new-document voltage, and mark the document modified.
    objVoltage->ApplyVoltage(400);
    EXPECT_NEAR(FirstX(objForm, intFeeder) - dblAt6600, dblDecades, 0.011);
    EXPECT_EQ(objForm.findChild<QLabel*>("LabelVoltage")->text(), " Voltage: 400V");
    EXPECT_EQ(objForm.UserOptions().ReadAsString("DefaultVoltage"), "400");
    EXPECT_EQ(objForm.DocumentNew().ReadAsInteger("Voltage"), 400);
    EXPECT_TRUE(objForm.IsDocumentModified());

    // Going back to 6600 must return the curve to its first position within the same tolerance, so
    // the shift is reversible.
    objVoltage->ApplyVoltage(6600);
    EXPECT_NEAR(FirstX(objForm, intFeeder), dblAt6600, 0.011);

    // Moved above the transformer, the incomer's trip unit is drawn at the 6600 V base.
    const double dblIncomer = FirstX(objForm, intIncomer);
    // Moving the incomer up swaps it with the transformer, so afterwards the incomer sits at the
    // transformer's old index.
    objForm.DiagramPane().SelectItem(intIncomer);
    objForm.DiagramPane().MoveUp();
    EXPECT_EQ(objForm.DocumentComponents()->GetValue(intTransformer)->AsDictionary()->FindAndReadAsString("Data.ModelNo"),
              "KA-16C6");
    // The shift is measured against `dblIncomer`, which was captured before the move.
    EXPECT_NEAR(FirstX(objForm, intTransformer) - dblIncomer, dblDecades, 0.011);
    EXPECT_EQ(objForm.DocumentComponents()->GetValue(intTransformer)->AsDictionary()->FindAndReadAsString(
                  "Properties.SecondaryVoltage"),
              "6600");
}

TEST(MainWindowVoltage, VoltageDialogRefusesAnEmptyFieldAndNeverGivesZero)
{
    const TVoltageDialogInputs objInputs;
    const TKVLFmxLang& objLang = objInputs.mobjLang;
    const TKVLDataObject& objOptions = objInputs.mobjOptions;

    // The dialog starts with the given voltage in its field, and its list includes 400.
    TFormEditVoltage objDialog(objLang, objOptions, 6600);
    EXPECT_EQ(objDialog.ComboEditVoltage()->currentText(), "6600");
    EXPECT_GE(objDialog.ComboEditVoltage()->findText("400"), 0);
    QStringList arrWarnings;
    // Warnings are collected here so the test can compare their texts.
    objDialog.mevtWarning = [&](const QString& astrMessage) { arrWarnings << astrMessage; };

    // With an empty field OK is disabled, yet a direct call to the click handler still has to warn
    // and leave the result at 0.
    objDialog.ComboEditVoltage()->setCurrentText("");
    EXPECT_FALSE(objDialog.ButtonOk()->isEnabled());
    objDialog.ButtonOkClick();
    EXPECT_EQ(arrWarnings, QStringList{"Enter a value for \"Voltage\"."});
    EXPECT_EQ(objDialog.result(), 0);

    // "0" is accepted, but the voltage the dialog reports is 1.
    objDialog.ComboEditVoltage()->setCurrentText("0");
    objDialog.ButtonOkClick();
    EXPECT_EQ(objDialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(objDialog.Voltage(), 1);
}

TEST(MainWindowVoltage, EnterInTheVoltageFieldPressesOk)
{
    const TVoltageDialogInputs objInputs;
    const TKVLFmxLang& objLang = objInputs.mobjLang;
    const TKVLDataObject& objOptions = objInputs.mobjOptions;

    TFormEditVoltage objDialog(objLang, objOptions, 6600);
    objDialog.show();
    // The dialog is made the active window so the key click reaches the focused widget.
    QApplication::setActiveWindow(&objDialog);
    objDialog.ComboEditVoltage()->setFocus();
    objDialog.ComboEditVoltage()->setEditText("415");
    // Return in the combo's editor acts as OK and accepts 415.
    QTest::keyClick(objDialog.ComboEditVoltage(), Qt::Key_Return);
    EXPECT_EQ(objDialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(objDialog.Voltage(), 415);

    // Enter on Cancel is Cancel.
    TFormEditVoltage objSecond(objLang, objOptions, 6600);
    objSecond.show();
    QApplication::setActiveWindow(&objSecond);
    // With focus on Cancel, Return rejects the dialog and hides it rather than pressing OK.
    objSecond.ButtonCancel()->setFocus();
    QTest::keyClick(objSecond.ButtonCancel(), Qt::Key_Return);
    EXPECT_EQ(objSecond.result(), int(QDialog::Rejected));
    EXPECT_FALSE(objSecond.isVisible());
}
