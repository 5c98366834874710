#pragma once

// The main window's Export command: the study's curves drawn into the chosen DXF scale template and
// saved under a name the user picks.

#include <QObject>
#include <QString>

#include <functional>

class TFormMain;

class TFormMainExport : public QObject
{
    Q_OBJECT
public:
    // A child of the window; binds the Export actions of the menu and the tool bar.
    explicit TFormMainExport(TFormMain& aobjForm);

    // The whole command: scale dialog, save dialog, export, completion notice. Errors are shown in
    // the message dialog; the document is never changed.
    void Export();

    // The save dialog's answer; tests set it to play the user (an empty text cancels).
    std::function<QString(const QString& astrFilter, const QString& astrSuffix, const QString& astrFolder,
                          const QString& astrName)>
        mevtAskFileName;

private:
    TFormMain& mobjForm;
};
