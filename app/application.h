#pragma once

#include <QApplication>

// The program's application object. An error that no handler catches ends only the event (the
// user's action) that raised it: it is shown in the platform's standard error box and the program
// goes on.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* aobjReceiver, QEvent* aobjEvent) override;

    // Shows an error that reached the application; also used by the entry point.
    static void ShowUncaughtError(const QString& astrMessage);

    // Tests replace the error box to see what would be shown.
    static void (*mevtShowError)(const QString& astrMessage);
};
