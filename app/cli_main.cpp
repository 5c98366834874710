#include "app/cli_commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIODevice>

#include <cstdio>
#include <memory>

// The command-line companion: every command lives in the table of cli_commands.cpp.
int main(int argc, char** argv)
{
    // Commands that draw need fonts and a paint engine, but never a display.
    const bool blnDraws = argc > 1 && CliCommandDraws(QString::fromLocal8Bit(argv[1]));
    if (blnDraws)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> objApp = blnDraws
                                                         ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    // Both streams write UTF-8 and pass CR LF through untouched.
    QTextStream objOut(stdout, QIODevice::WriteOnly);
    QTextStream objErr(stderr, QIODevice::WriteOnly);
    TCliStreams objStreams{objOut, objErr};
    return RunCli(QCoreApplication::arguments().mid(1), objStreams);
}
