#include <QCoreApplication>
#include <QTextStream>

// The command-line companion. Commands are added as the modules behind them land.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "tessarine-cli: the command-line companion of Tessarine.\n"
           "Usage: tessarine-cli COMMAND [ARGS]\n";
    return argc > 1 && QString::fromLocal8Bit(argv[1]) != "--help" ? 2 : 0;
}
