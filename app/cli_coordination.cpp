// tessarine-cli coordination: the coordination table of a study (each series pair, its verdict, the
// worst margin, the current where it occurs and a note), with exit code 1 when any pair fails, so that a study
// kept in version control can be checked on every change. --pair-by-position first pairs every
// protective item with the nearest one above it and writes the study back.

#include "app/cli_commands.h"
#include "app/cli_environment.h"
#include "curves/component_pairing.h"
#include "curves/voltage_levels.h"
#include "diagram/coordination_study.h"
#include "diagram/document.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"

namespace {

// Pairs the study in its file: only the pairing keys change, the curves stay as stored.
void PairStudyFile(const QString& astrPath)
{
    // The document is read and parsed, its Components array is paired in place, and the result is
    // written to the same path. A document without that array is written back without pairing.
    TKVLDataObject lobjDocument;
    ParseDocumentUtf8(ReadDocumentFileUtf8(astrPath), lobjDocument);
    if (TKVLDataObjectArray* lobjComponents = lobjDocument.Data()->GetArray(QStringLiteral("Components")))
        PairByPosition(*lobjComponents);
    WriteDocumentFile(astrPath, lobjDocument);
}

void PrintTable(const std::vector<TCoordinationRow>& aarrRows, const TKVLFmxLang& aobjLang, QTextStream& aobjOut)
{
    // Each header comes from the language resource under Coordination.Header.<key>, or from the
    // English fallback when the label is empty.
    auto lfncHeader = [&](const QString& astrKey, const char* astrFallback) {
        const QString lstrText = aobjLang.LabelText(QStringLiteral("Coordination.Header.") + astrKey);
        return lstrText.isEmpty() ? QString::fromLatin1(astrFallback) : lstrText;
    };
    aobjOut << lfncHeader(QStringLiteral("Downstream"), "Downstream") << "\t"
            << lfncHeader(QStringLiteral("Upstream"), "Upstream") << "\t"
            << lfncHeader(QStringLiteral("Verdict"), "Verdict") << "\t"
            << lfncHeader(QStringLiteral("Margin"), "Worst margin") << "\t"
            << lfncHeader(QStringLiteral("Current"), "At current") << "\t"
            << lfncHeader(QStringLiteral("Note"), "Note") << "\n";
    // Item names and notes come from the study file, so they pass through CliOneLine. Verdict,
    // margin and current are printed as they are.
    for (const TCoordinationRow& lrecRow : aarrRows)
        aobjOut << CliOneLine(lrecRow.mstrDownstream) << "\t" << CliOneLine(lrecRow.mstrUpstream) << "\t"
                << lrecRow.mstrVerdict << "\t" << lrecRow.mstrMargin << "\t" << lrecRow.mstrCurrent << "\t"
                << CliOneLine(lrecRow.mstrNote) << "\n";
}

} // namespace

int CliCoordination(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString lstrStudy;
    QString lstrLanguage;
    bool lblnPair = false;
    bool lblnUsage = false;
    // Arguments may come in any order, and the loop stops at the first bad one. Example: a second
    // study name, an unknown --option, or --lang as the last argument each lead to the usage text.
    for (qsizetype i = 0; i < aarrArgs.size() && !lblnUsage; ++i) {
        const QString& lstrArg = aarrArgs.at(i);
        if (lstrArg == u"--pair-by-position")
            lblnPair = true;
        else if (lstrArg == u"--lang" && i + 1 < aarrArgs.size())
            lstrLanguage = aarrArgs.at(++i);
        else if (!lstrArg.startsWith(u"--") && lstrStudy.isEmpty())
            lstrStudy = lstrArg;
        else
            lblnUsage = true;
    }
    if (lblnUsage || lstrStudy.isEmpty()) {
        aobjStreams.mobjErr << "Usage: tessarine-cli coordination STUDY.tsnd [--pair-by-position] [--lang NAME]\n"
                               "  Prints every series pair with its verdict, worst margin, the current where it\n"
                               "  occurs (at the downstream item's voltage, and at the base voltage where they\n"
                               "  differ) and a note: a starter combination's crossover current, why a pair\n"
                               "  was not checked, warnings. Exit code 1 when a pair fails.\n"
                               "  --pair-by-position first pairs each item with the nearest one above it and\n"
                               "  writes the study back.\n";
        return cintCliUsage;
    }
    try {
        // Pairing rewrites the file before the study is loaded, so the check sees the new pairing.
        // The file stays changed even when a later step fails.
        if (lblnPair)
            PairStudyFile(lstrStudy);
        TStudyEnvironment lobjEnvironment(lstrLanguage);
        TTSNDocumentHost& lobjHost = lobjEnvironment.Host();
        TKVLDataObject lobjDocument;
        // Load notices go to stderr, so stdout carries only the table or a one-line message.
        PrintNotices(lobjHost.LoadStudy(lstrStudy, lobjDocument), aobjStreams.mobjErr);
        const TKVLDataObjectArray* lobjComponents = lobjDocument.Data()->GetArray(QStringLiteral("Components"));
        // A study without a Components array is not a failure: exit code 0.
        if (lobjComponents == nullptr) {
            aobjStreams.mobjOut << "The study has no items.\n";
            return cintCliOk;
        }
        // The coordination intervals come from the environment's user options, and the base
        // voltage comes from the document.
        const TCoordinationStudyResult lobjResult = CheckStudyCoordination(
            *lobjComponents, DocumentBaseVoltage(lobjDocument.Data()), lobjHost.Coordinates(),
            TCoordinationIntervals::FromUserOptions(lobjEnvironment.UserOptions()));
        // Items that exist but are not paired also give exit code 0, with a hint at
        // --pair-by-position.
        if (lobjResult.marrPairs.empty()) {
            aobjStreams.mobjOut << "The study pairs no items (tessarine-cli coordination STUDY.tsnd "
                                   "--pair-by-position pairs them by position).\n";
            return cintCliOk;
        }
        PrintTable(CoordinationRows(lobjResult, *lobjComponents, lobjEnvironment.Lang()), lobjEnvironment.Lang(),
                   aobjStreams.mobjOut);
        // One failing pair is enough for exit code 1. Pairs that were not checked do not fail the
        // run here unless AnyFails counts them.
        return lobjResult.AnyFails() ? cintCliFailed : cintCliOk;
    } catch (const TKVLError& lobjError) {
        // A TKVLError from pairing, loading or checking becomes one escaped line on stderr and
        // exit code 1.
        aobjStreams.mobjErr << CliOneLine(lobjError.Message()) << "\n";
        return cintCliFailed;
    }
}
