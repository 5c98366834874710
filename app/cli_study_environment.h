#pragma once

// Everything a study needs to be drawn or exported as the program does it, found the way the program
// finds it: system parameters (a ".conf" beside the program replaces the built-in ones), the user's
// options (for the curve colours and the view box), the language resource and the catalogue. Shared
// by the command-line study commands.

#include "app/folders.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

class TApplicationDataModule;
class TTSNDocumentHost;

class TStudyEnvironment
{
public:
    TStudyEnvironment();
    ~TStudyEnvironment();

    TTSNDocumentHost& Host() { return *mobjHost; }
    const TProgramFolders& Folders() const { return mobjFolders; }
    const TKVLFmxLang& Lang() const { return mobjLang; }
    const TKVLDataObject& UserOptions() const { return mobjUserOptions; }
    // The current language's scale folder: languages folder, language, "Scale".
    QString ScaleFolder() const;

private:
    TProgramFolders mobjFolders;
    TKVLDataObject mobjSystemParameters;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
};

// The notices of components that could not be drawn, one "warning:" line each.
void PrintNotices(const QStringList& aarrNotices, QTextStream& aobjErr);
