#pragma once

#include "foundation/errors.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class TKVLDataObjectDictionary;

// A fault in a catalogue source; the message reads "file:line: reason".
class TCatalogueSourceError : public TKVLError
{
public:
    TCatalogueSourceError(const QString& astrFile, int aintLine, const QString& astrReason)
        : TKVLError(QStringLiteral("%1:%2: %3").arg(astrFile).arg(aintLine).arg(astrReason))
    {
    }
};

// Expands a model's "Parameters" into its "Data" dictionary. Breaker
// series, for example, describe their characteristic by a few parameters and
// let a generator compute the point arrays. Raise TKVLError with a reason;
// the compiler adds the file and line.
using TCatalogueDataGenerator =
    std::function<std::unique_ptr<TKVLDataObjectDictionary>(const TKVLDataObjectDictionary& aobjParameters)>;

// The generators a source may name under "Generator".
std::map<QString, TCatalogueDataGenerator>& CatalogueDataGenerators();

// Compiles the catalogue folder (catalogue.conf and sources/**/*.cat) into a
// component database. The database is written to a temporary file beside
// astrOutputPath and renamed over it only when complete.
// Returns the number of model rows written.
int CompileCatalogue(const QString& astrCatalogueFolder, const QString& astrOutputPath);
