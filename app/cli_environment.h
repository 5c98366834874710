#pragma once

// What the study commands of tessarine-cli need to draw a study as the program does, found the way
// the program finds it: system parameters (a ".conf" beside the program replaces the built-in ones),
// the user's options (curve colours, view box, print choices), the language resource and the catalogue.

#include "app/folders.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

class TApplicationDataModule;

class TStudyEnvironment
{
public:
    // astrLanguage names the language to use; empty chooses it as the program does at start-up.
    explicit TStudyEnvironment(const QString& astrLanguage = QString());
    ~TStudyEnvironment();

    TTSNDocumentHost& Host() { return *mobjHost; }
    const TProgramFolders& Folders() const { return mobjFolders; }
    TKVLDataObject& UserOptions() { return mobjUserOptions; }
    TKVLFmxLang& Lang() { return mobjLang; }

private:
    TProgramFolders mobjFolders;
    TKVLDataObject mobjSystemParameters;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
};

// Prints the notices of components that could not be drawn as warnings, one line each.
void PrintNotices(const QStringList& aarrNotices, QTextStream& aobjErr);

// Hides the items of the loaded study that an output could not read (HideUnreadableItems) and prints
// them as one warning line.
void LeaveOutUnreadableItems(TStudyEnvironment& aobjEnvironment, TKVLDataObject& aobjDocument, bool ablnReportRows,
                             QTextStream& aobjErr);
