#pragma once

// The main window's Preferences command: opens the preferences window on the window's options and
// applies what it writes to the running program.

#include <QObject>

class TFormMain;
class TFormPreferences;

class TFormMainPreferences : public QObject
{
    Q_OBJECT
public:
    // A child of the window; binds the window's preferences actions.
    explicit TFormMainPreferences(TFormMain& aobjForm);
    ~TFormMainPreferences() override;

    void Preferences();
    // The preferences window on the main window's options, not yet shown (tests drive it).
    TFormPreferences* CreateDialog();

private:
    TFormMain& mobjForm;
};
