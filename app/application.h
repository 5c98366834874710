#pragma once

#include <QApplication>
#include <functional>

// The program's application object. An error that no handler catches ends only the event (the
// user's action) that raised it: it is shown in the platform's standard error box and the program
// goes on.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* aobjReceiver, QEvent* aobjEvent) override;

    // Runs one piece of event handling; an error escaping it is shown and the handling counts as
    // done (true), so the program carries on with the next event.
    static bool RunGuarded(const std::function<bool()>& aevtWork);

    // Shows an error that reached the application; also used by the entry point.
    static void ShowUncaughtError(const QString& astrMessage);

    // Tests replace the error box to see what would be shown.
    static void (*mevtShowError)(const QString& astrMessage);
};
