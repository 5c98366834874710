/*
 * Holds the tessarine-cli command table and dispatches a command line through it. RunCli registers
 * the device families and the CAD report page, then answers general help. It looks up the command
 * by its exact name and answers "COMMAND --help" from the table unless the command explains
 * itself. Otherwise it runs the command's function with the remaining arguments and returns its
 * exit code. The same table feeds the usage text, the per-command help and CliCommandDraws.
 * CliOneLine makes file-borne messages safe to print as one line.
 */
#include "app/cli_commands.h"

#include "devices/device_families.h"
#include "output/cad_report_page.h"

#include <array>

namespace {

// One line per command; keep the list in the order the usage text shows it.
constexpr std::array carrCommands = {
    TCliCommand{"check", "FILE",
                "Check that a data object text file (settings, language, document text) parses.", &CliCheck},
    TCliCommand{"fmt", "FILE", "Print a data object text file in the program's own layout.", &CliFmt},
    TCliCommand{"info", "[--db PATH] [--lang NAME]",
                "Print the component database's version and the folders.", &CliInfo},
    TCliCommand{"catalogue", "SUBCOMMAND ...",
                "List catalogue entries as the browser does (catalogue --help).", &CliCatalogue, false, true},
    TCliCommand{"cat", "STUDY.tsnd", "Print the document text of a study.", &CliStudyCat},
    TCliCommand{"pack", "[--catalogue] [--draw] TEXT STUDY.tsnd", "Write a study from its document text.",
                &CliStudyPack},
    TCliCommand{"render", "STUDY.tsnd [--png OUT.png] [--svg OUT.svg] [--size WxH]",
                "Draw the chart of a study into a PNG picture or an SVG drawing.", &CliStudyRender, true},
    TCliCommand{"report", "STUDY.tsnd --pdf OUT.pdf [--scale KEY] [--lang NAME]",
                "Write the printed report of a study as a PDF file.", &CliReport, true},
    TCliCommand{"export", "STUDY.tsnd --dxf OUT.dxf [--scale KEY] [--version R12|2000|2007]",
                "Export the curves of a study into a DXF scale template (or --cad-png: the CAD picture).",
                &CliExport, true},
    TCliCommand{"scale-templates", "SCALE_FOLDER", "Generate the DXF export templates of a scale list.",
                &CliScaleTemplates},
    TCliCommand{"coordination", "STUDY.tsnd [--pair-by-position] [--lang NAME]",
                "Print the coordination check of every series pair; exit code 1 when a pair fails.",
                &CliCoordination},
    TCliCommand{"points", "STUDY.tsnd [--item N] [--curve NAME] [--csv OUT.csv]",
                "Print or write the points of the drawn curves in amperes and seconds (CSV).", &CliPoints,
                true},
};

} // namespace

std::span<const TCliCommand> CliCommands()
{
    // The span refers to the file's constant table, so it stays valid for the whole run.
    return carrCommands;
}

bool CliCommandDraws(const QString& astrName)
{
    for (const TCliCommand& objCommand : CliCommands()) {
        // The first entry whose name matches exactly (case-sensitive) decides. An unknown name
        // gives false.
        if (astrName == QLatin1String(objCommand.mpszName))
            return objCommand.mblnDraws;
    }
    return false;
}

QString CliOneLine(const QString& astrMessage)
{
    // CR LF pairs become one blank before the scan, so only a lone CR or LF is escaped. Example:
    // "a\r\nb\rc" becomes "a b\rc" with a literal backslash-r.
    const QString strText = QString(astrMessage).replace(QLatin1String("\r\n"), QLatin1String(" "));
    QString strLine;
    strLine.reserve(strText.size());
    for (const QChar chrChar : strText) {
        const char16_t intCode = chrChar.unicode();
        // The test covers C0 and C1 controls plus U+2028 and U+2029, the line and paragraph
        // separators. A tab is a control but is kept as it is.
        const bool blnBreaksOrControls =
            chrChar.category() == QChar::Other_Control || intCode == 0x2028 || intCode == 0x2029;
        if (intCode == u'\t' || !blnBreaksOrControls)
            strLine += chrChar;
        else if (intCode == u'\r')
            strLine += QLatin1String("\\r");
        else if (intCode == u'\n')
            strLine += QLatin1String("\\n");
        else if (intCode < 0x100)
            strLine += QLatin1String("\\x") + QString::number(intCode, 16).toUpper().rightJustified(2, u'0');
        else
            strLine += QLatin1String("\\u") + QString::number(intCode, 16).toUpper().rightJustified(4, u'0');
    }
    return strLine;
}

void PrintCliUsage(QTextStream& aobjOut)
{
    aobjOut << "tessarine-cli: the command-line companion of Tessarine.\n"
               "Usage: tessarine-cli COMMAND [ARGS]\n"
               "       tessarine-cli --help\n"
               "\nCommands:\n";
    for (const TCliCommand& objCommand : CliCommands()) {
        const QString strCall = QStringLiteral("%1 %2").arg(QLatin1String(objCommand.mpszName),
                                                            QLatin1String(objCommand.mpszArguments));
        // leftJustified pads to 16 characters but does not cut. A longer call, such as that of
        // render, pushes its summary further right.
        aobjOut << "  " << strCall.leftJustified(16) << "  " << objCommand.mpszSummary << "\n";
    }
    aobjOut.flush();
}

void PrintCliCommandHelp(const TCliCommand& aobjCommand, QTextStream& aobjOut)
{
    aobjOut << "Usage: tessarine-cli " << aobjCommand.mpszName << " " << aobjCommand.mpszArguments << "\n\n"
            << aobjCommand.mpszSummary << "\n";
    aobjOut.flush();
}

namespace {

bool IsHelpSwitch(const QString& astrArg)
{
    return astrArg == QLatin1String("--help") || astrArg == QLatin1String("-h");
}

} // namespace

int RunCli(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    // Registered on each call, before any command runs. A "help COMMAND" line calls RunCli again,
    // so these run twice then.
    RegisterDeviceFamilies();
    RegisterCadReportPage();
    // "help COMMAND" is "COMMAND --help".
    if (aarrArgs.size() == 2 && aarrArgs.first() == QLatin1String("help"))
        return RunCli({aarrArgs.at(1), QStringLiteral("--help")}, aobjStreams);
    // Empty arguments, a leading --help or -h, or "help" with no name or with more than one word
    // print the general usage to stdout and exit 0. Example: "help nosuch" recurses and ends as an
    // unknown command with exit code 2.
    if (aarrArgs.isEmpty() || IsHelpSwitch(aarrArgs.first()) || aarrArgs.first() == QLatin1String("help")) {
        PrintCliUsage(aobjStreams.mobjOut);
        return cintCliOk;
    }
    for (const TCliCommand& objCommand : CliCommands()) {
        if (aarrArgs.first() == QLatin1String(objCommand.mpszName)) {
            // Every command answers --help before it reads anything; one with subcommands answers it
            // itself, in more detail.
            if (aarrArgs.size() > 1 && IsHelpSwitch(aarrArgs.at(1)) && !objCommand.mblnOwnHelp) {
                PrintCliCommandHelp(objCommand, aobjStreams.mobjOut);
                return cintCliOk;
            }
            // Both streams are flushed, so everything the command wrote is out before its exit
            // code returns.
            const int intCode = objCommand.mevtRun(aarrArgs.mid(1), aobjStreams);
            aobjStreams.mobjOut.flush();
            aobjStreams.mobjErr.flush();
            return intCode;
        }
    }
    // An unknown name gets the message and then the full usage on stderr, with exit code 2.
    aobjStreams.mobjErr << "tessarine-cli: unknown command \"" << aarrArgs.first() << "\".\n\n";
    aobjStreams.mobjErr.flush();
    PrintCliUsage(aobjStreams.mobjErr);
    return cintCliUsage;
}
