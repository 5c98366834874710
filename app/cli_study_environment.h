#pragma once

#include "app/folders.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "library/component_database.h"

#include <memory>

// Everything a study needs to be drawn as the program draws it, found the way the program finds it:
// system parameters (a ".conf" beside the program replaces the built-in ones), the user's options
// (for the curve colours and the view box), the language resource and the catalogue.
class TStudyEnvironment
{
public:
    TStudyEnvironment();

    TTSNDocumentHost& Host() { return *mobjHost; }

private:
    TProgramFolders mobjFolders;
    TKVLDataObject mobjSystemParameters;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
};
