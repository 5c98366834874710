#include "catalogue/compiler/catalogue_compiler.h"

#include <QCoreApplication>
#include <QTextStream>

// Build step: compiles the catalogue sources into the component database.
//   tsn-catalogue-compiler CATALOGUE_FOLDER OUTPUT_DB
// A fault is printed as "file:line: reason" and fails the build.
int main(int argc, char** argv)
{
    QCoreApplication lobjApp(argc, argv);
    QTextStream lobjErr(stderr);
    const QStringList larrArgs = QCoreApplication::arguments();
    if (larrArgs.size() != 3) {
        lobjErr << "Usage: tsn-catalogue-compiler CATALOGUE_FOLDER OUTPUT_DB\n";
        return 2;
    }
    try {
        const int lintRows = CompileCatalogue(larrArgs[1], larrArgs[2]);
        QTextStream(stdout) << "Wrote " << lintRows << " catalogue rows to " << larrArgs[2] << "\n";
        return 0;
    } catch (const TKVLError& e) {
        lobjErr << e.Message() << "\n";
    } catch (const std::exception& e) {
        lobjErr << "error: " << e.what() << "\n";
    }
    return 1;
}
