#pragma once

// What the study benchmarks share: the program's surroundings without a window (the built-in system
// parameters, default user options, the English language, optionally the built catalogue, and the
// windowless host that loads and draws studies), studies made of catalogue rows or of an example's
// items repeated, and the main that builds the fixture before anything is timed.

#include "app/startup.h"
#include "curves/component_class.h"
#include "devices/device_families.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QApplication>
#include <QDir>
#include <QList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class TBenchEnvironment
{
public:
    // With ablnCatalogue the host reads the built Components.db, as the program does for update checks.
    explicit TBenchEnvironment(bool ablnCatalogue)
    {
        mobjSystemParameters.SetItemsText(SystemParametersText());
        mobjSystemParameters.Parse();
        mobjUserOptions.Assign(mobjSystemParameters);
        mobjLang.SetFolder(TSN_BIN_DIR "/Languages");
        mobjLang.SetLanguage("English");
        if (ablnCatalogue)
            mobjDatabase = std::make_unique<TApplicationDataModule>(CataloguePath(), "English");
        mobjHost = std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang,
                                                      mobjDatabase.get());
    }

    static QString CataloguePath() { return QStringLiteral(TSN_BIN_DIR "/Data/Components.db"); }

    TTSNDocumentHost& Host() { return *mobjHost; }
    TKVLDataObject& UserOptions() { return mobjUserOptions; }
    TKVLFmxLang& Lang() { return mobjLang; }

    // The rows a query of the built catalogue selects (their first column is F_ID); never empty.
    static QList<qint64> CatalogueIDs(const char* apszQuery)
    {
        TSQLiteConnection objDb(CataloguePath(), TSQLiteConnection::TOpenMode::ReadOnly);
        TSQLiteStatement objQuery = objDb.Prepare(apszQuery);
        QList<qint64> arrIDs;
        while (objQuery.Step())
            arrIDs << objQuery.ColumnInteger(0);
        if (arrIDs.isEmpty())
            throw TKVLError(QStringLiteral("The catalogue has no rows for: %1").arg(apszQuery));
        return arrIDs;
    }

    // Every current thermal-magnetic breaker of the built catalogue.
    static QList<qint64> BreakerIDs()
    {
        return CatalogueIDs("SELECT F_ID FROM M_Components WHERE F_Category IN ('MCCB', 'ELCB', 'MCB') "
                            "AND F_SubCategory = 'ThermalMagnetic' AND F_Deprecated = 0 ORDER BY F_ID");
    }

    // Appends the component of catalogue row aintID with its class's new Properties, set by aevtSettings
    // (Properties, Data); none sets a breaker to its default rating and instantaneous value.
    void AddComponent(TKVLDataObjectArray& aobjComponents, qint64 aintID,
                      const std::function<void(TKVLDataObject&, const TKVLDataObject&)>& aevtSettings = {})
    {
        TTSNComponentClassPtr objClass = TTSNComponentFactory::GetInstanceOfID(*mobjHost, aintID);
        if (!objClass)
            throw TKVLError(QStringLiteral("Catalogue row %1 has no class.").arg(aintID));
        TKVLDataObject objData, objProperties;
        objData.Parse(objClass->Info().mstrData);
        objProperties.Parse(objClass->DefaultProperty());
        if (aevtSettings) {
            aevtSettings(objProperties, objData);
        } else {
            objProperties.WriteAsString("RatedCurrent", objData.ReadAsString("DefaultRatedCurrent"));
            objProperties.WriteAsString("InstantaneousTripValue",
                                        objData.ReadAsString("DefaultInstantaneousTripValue"));
        }
        TKVLDataObjectDictionary* objComponent = aobjComponents.AddDictionary();
        objComponent->Add("Data", objData.Data()->Clone());
        objComponent->Add("Properties", objProperties.Data()->Clone());
    }

    // The shipped example's items, loaded and drawn, repeated into aobjComponents up to aintCount items.
    void RepeatExample(const char* apszExample, TKVLDataObjectArray& aobjComponents, int aintCount)
    {
        RepeatExamples({QString::fromUtf8(apszExample)}, aobjComponents, aintCount);
    }

    // The items of several shipped examples, loaded and drawn, taken in turn (one of each example, then
    // the next of each) until aobjComponents holds aintCount items: a study that mixes their families.
    void RepeatExamples(const QStringList& arrExamples, TKVLDataObjectArray& aobjComponents, int aintCount)
    {
        std::vector<std::unique_ptr<TKVLDataObject>> arrLoaded;
        for (const QString& strExample : arrExamples) {
            auto objExample = std::make_unique<TKVLDataObject>();
            mobjHost->LoadStudy(QStringLiteral(TSN_SOURCE_DIR "/examples/%1").arg(strExample), *objExample);
            const TKVLDataObjectArray* objDrawn = objExample->Data()->GetArray("Components");
            if (!objDrawn || objDrawn->GetCount() == 0)
                throw TKVLError(QStringLiteral("The example %1 has no components.").arg(strExample));
            arrLoaded.push_back(std::move(objExample));
        }
        int intLongest = 0;
        for (const auto& objExample : arrLoaded)
            intLongest = std::max(intLongest, objExample->Data()->GetArray("Components")->GetCount());
        while (aobjComponents.GetCount() < aintCount) {
            for (int i = 0; i < intLongest; ++i) {
                for (const auto& objExample : arrLoaded) {
                    const TKVLDataObjectArray* objDrawn = objExample->Data()->GetArray("Components");
                    if (i < objDrawn->GetCount() && aobjComponents.GetCount() < aintCount)
                        aobjComponents.Add(objDrawn->GetValue(i)->Clone());
                }
            }
        }
    }

    // Every example study shipped in examples/.
    static QStringList ExampleStudies()
    {
        return QDir(QStringLiteral(TSN_SOURCE_DIR "/examples")).entryList({"*.tsnd"}, QDir::Files, QDir::Name);
    }

private:
    TKVLDataObject mobjSystemParameters;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
};

// The main of a study benchmark: a GUI application without a display (fonts and paint engines), the
// device families, and the fixture built by aevtSetUp before anything is timed, so a broken catalogue
// or example stops the run with its message instead of timing nothing.
inline int RunStudyBenchmarks(int argc, char** argv, const char* apszName, const std::function<void()>& aevtSetUp)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication objApp(argc, argv);
    RegisterDeviceFamilies();
    benchmark::Initialize(&argc, argv);
    try {
        aevtSetUp();
    } catch (const TKVLError& objError) {
        std::fprintf(stderr, "%s: %s\n", apszName, qUtf8Printable(objError.Message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
