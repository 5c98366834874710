/*
 * Sends every event through RunGuarded, which catches a TKVLError or a std::exception, passes its
 * message to the replaceable mevtShowError hook and reports the event as handled. The hook starts
 * out as a critical message box over the active window, titled with the display name. Exceptions
 * of other types are not caught here.
 */
#include "app/application.h"

#include "foundation/errors.h"

#include <QMessageBox>
#include <exception>

namespace {

void ShowErrorBox(const QString& astrMessage)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), astrMessage);
}

} // namespace

void (*TApplication::mevtShowError)(const QString&) = ShowErrorBox;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("Tessarine");
    setOrganizationName("Korvane Electric FA");
}

void TApplication::ShowUncaughtError(const QString& astrMessage)
{
    if (mevtShowError)
        mevtShowError(astrMessage);
}

bool TApplication::notify(QObject* aobjReceiver, QEvent* aobjEvent)
{
    return RunGuarded([&] { return QApplication::notify(aobjReceiver, aobjEvent); });
}

bool TApplication::RunGuarded(const std::function<bool()>& aevtWork)
{
    try {
        return aevtWork();
    } catch (const TKVLError& objError) {
        ShowUncaughtError(objError.Message());
    } catch (const std::exception& objError) {
        // what() gives a narrow string, read here in the local 8-bit encoding.
        ShowUncaughtError(QString::fromLocal8Bit(objError.what()));
    }
    // The event counts as handled: its action has ended.
    return true;
}
