/*
 * Opens the Preferences window and applies what it writes. Preferences builds a
 * TPreferencesContext from the main window's parameters, options, language, colour dialog and axis
 * range, then runs the dialog modally. The context's callbacks save the user options to the
 * options file and call ApplyPreferences, a TFormMain method. ApplyPreferences passes the new
 * default voltage to the new-document template, and to the open study only while that study is
 * still untouched.
 */
#include "app/main_window_preferences.h"

#include "app/main_window.h"
#include "app/main_window_history.h"
#include "app/message_dialog.h"
#include "chart/chart.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"
#include "prefs/preferences.h"

#include <QUndoStack>

#include <memory>

TFormMainPreferences::TFormMainPreferences(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName("FormMainPreferences");
    // The menu item and the tool bar button open the same dialog.
    mobjForm.BindAction("ActionMainMenuOptions_Preferences", [this] { Preferences(); });
    mobjForm.BindAction("ActionToolBarPreferences", [this] { Preferences(); });
}

TFormMainPreferences::~TFormMainPreferences() = default;

// The dialog is parented to the window, but the caller owns the returned object: Preferences
// deletes it when exec returns. Without a VoltageList array, the dialog's voltage list stays
// empty.
TFormPreferences* TFormMainPreferences::CreateDialog()
{
    TPreferencesContext objContext;
    objContext.mobjSystemParameters = &mobjForm.SystemParameters();
    objContext.mobjUserOptions = &mobjForm.UserOptions();
    objContext.mobjLang = &mobjForm.MultiLang();
    objContext.mobjColorDialog = mobjForm.ColorDialog();
    objContext.mrecCurrentRangeAS = mobjForm.ChartAxisAS();
    if (const TKVLDataObjectArray* arrVoltages = mobjForm.UserOptions().Data()->GetArray("VoltageList"))
        for (int i = 0; i < arrVoltages->GetCount(); ++i)
            objContext.marrVoltageList << arrVoltages->ReadAsString(i);
    objContext.mevtSaveUserOptions = [this] {
        WriteTextFile(mobjForm.ConfPath(), mobjForm.UserOptions().ToString());
    };
    objContext.mevtApplied = [this](int aintVoltage) {
        mobjForm.ApplyPreferences(aintVoltage);
    };
    objContext.mevtWarning = [](const QString& astrMessage) {
        TFormMessageDialog::MessageDlg(astrMessage, mtWarning, mbsOK, 0);
    };
    return new TFormPreferences(&mobjForm, std::move(objContext));
}

void TFormMainPreferences::Preferences()
{
    std::unique_ptr<TFormPreferences> objDialog(CreateDialog());
    objDialog->exec();
}

void TFormMain::ApplyPreferences(int aintDefaultVoltage)
{
    // New documents start at the default voltage. A preference is no edit of the open study: only a
    // new one nobody has touched yet, which is still the template, takes it too.
    mobjDocumentNew->WriteAsInteger("Voltage", aintDefaultVoltage);
    // The template's item text is rebuilt from its data so that it carries the voltage just
    // written.
    mobjDocumentNew->SetItemsText(mobjDocumentNew->ToString());
    ApplyCustomColorsAndViewBox();
    ApplyChartViewBox();
    UpdateCurveColor();
    const TKVLDataObjectArray* objComponents = DocumentComponents();
    // All four must hold: a new study, not modified, an empty undo stack, and no components.
    if (IsNewDocument() && !IsDocumentModified() && History().Stack().count() == 0 &&
        (objComponents == nullptr || objComponents->GetCount() == 0))
        mobjDocumentEdit->WriteAsInteger("Voltage", aintDefaultVoltage);
    UpdateVoltage();
    UpdateUIState();
    UpdateStatusBar();
}
