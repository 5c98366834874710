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

// A fault in one generator parameter. The key is the parameter's path inside
// "Parameters" (e.g. "Thermal.Min.Pickup"), so that the report can point at
// the line of the value itself rather than at the whole dictionary.
class TCatalogueParameterError : public TKVLError
{
public:
    TCatalogueParameterError(QString astrKey, const QString& astrReason)
        : TKVLError(QStringLiteral("%1: %2").arg(astrKey, astrReason)), mstrKey(std::move(astrKey))
    {
    }
    const QString& Key() const noexcept { return mstrKey; }

private:
    QString mstrKey;
};

// Expands a model's "Parameters" into its "Data" dictionary. Breaker
// series, for example, describe their characteristic by a few parameters and
// let a generator compute the point arrays. The parameters are the series'
// "Parameters" with the model's own entries replacing them key by key. Raise
// TCatalogueParameterError (or TKVLError) with a reason; the compiler adds
// the file and line.
using TCatalogueDataGenerator =
    std::function<std::unique_ptr<TKVLDataObjectDictionary>(const TKVLDataObjectDictionary& aobjParameters)>;

// The generators a source may name under "Generator".
std::map<QString, TCatalogueDataGenerator>& CatalogueDataGenerators();

// Compiles the catalogue folder (catalogue.conf and sources/**/*.cat) into a
// component database. The database is written to a temporary file beside
// astrOutputPath and renamed over it only when complete.
// Returns the number of model rows written.
int CompileCatalogue(const QString& astrCatalogueFolder, const QString& astrOutputPath);
