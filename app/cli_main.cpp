#include "app/cli_commands.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstdio>

// The command-line companion: every command lives in the table of cli_commands.cpp.
int main(int argc, char** argv)
{
    QCoreApplication objApp(argc, argv);
    // Both streams write UTF-8 and pass CR LF through untouched.
    QTextStream objOut(stdout, QIODevice::WriteOnly);
    QTextStream objErr(stderr, QIODevice::WriteOnly);
    TCliStreams objStreams{objOut, objErr};
    return RunCli(QCoreApplication::arguments().mid(1), objStreams);
}
