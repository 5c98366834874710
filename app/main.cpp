/*
 * Starts the program: the application object comes first, device families are registered, and the
 * main window is created from the executable's path and the arguments. A start that throws prints
 * its message to stderr and shows it in a dialog, then returns an exit code without opening the
 * window. Otherwise the window is shown and the event loop runs until it ends.
 */
#include "app/application.h"
#include "app/main_window.h"
#include "app/message_dialog.h"
#include "app/startup.h"
#include "devices/device_families.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TApplication objApplication(argc, argv);
    RegisterDeviceFamilies();
    QStringList arrArguments = QApplication::arguments();
    // arguments() begins with the program's own path, so only the user's arguments remain.
    arrArguments.removeFirst();

    TFormMain objFormMain;
    try {
        TStartupParams objParams;
        objParams.mstrExePath = QApplication::applicationFilePath();
        objParams.marrArguments = arrArguments;
        objFormMain.FormCreate(objParams);
    } catch (const TStartupError& objError) {
        // Also on the terminal, for starts without anyone watching the screen.
        std::fprintf(stderr, "tessarine: %s\n",
                     qUtf8Printable(QString(objError.Message()).replace("\r\n", " ")));
        TFormMessageDialog::MessageDlg(objError.Message(), mtError, mbsOK, 0);
        // A startup error brings its own exit code; the other kinds return 1.
        return objError.ExitCode();
    } catch (const TKVLError& objError) {
        // Anything else a start can raise ends it the same clean way, never in an abort.
        std::fprintf(stderr, "tessarine: %s\n",
                     qUtf8Printable(QString(objError.Message()).replace("\r\n", " ")));
        TFormMessageDialog::MessageDlg(objError.Message(), mtError, mbsOK, 0);
        return 1;
    } catch (const std::exception& objError) {
        std::fprintf(stderr, "tessarine: %s\n", objError.what());
        TFormMessageDialog::MessageDlg(QString::fromLocal8Bit(objError.what()), mtError, mbsOK, 0);
        return 1;
    }
    objFormMain.show();
    return objApplication.exec();
}
