#pragma once

// Starting the main window in a test: the program folder of shell_fixture.h, no splash, English.

#include "app/main_window.h"
#include "app/startup.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace shelltest {

// Starts the window with the arguments and waits until start-up (and any document named on the
// command line) is through.
inline void Start(TFormMain& aobjForm, const TProgramFolder& aobjFolder,
                  const QStringList& aarrArguments = {})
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
    ASSERT_TRUE(shelltest::WaitFor([&] { return aobjForm.StartupCompleted(); }));
    shelltest::WaitFor([] { return false; }, 50); // the pane's deferred selection handling
}

} // namespace shelltest
