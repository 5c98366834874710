#include "app/cli_commands.h"

#include "devices/device_families.h"

#include <array>

namespace {

// One line per command; keep the list in the order the usage text shows it.
constexpr std::array carrCommands = {
    TCliCommand{"check", "FILE",
                "Check that a data object text file (settings, language, document text) parses.", &CliCheck},
    TCliCommand{"fmt", "FILE", "Print a data object text file in the program's own layout.", &CliFmt},
    TCliCommand{"info", "[--db PATH] [--lang NAME]", "Print the component database's version and the folders.", &CliInfo},
    TCliCommand{"catalogue", "SUBCOMMAND ...", "List catalogue entries as the browser does (catalogue --help).", &CliCatalogue},
    TCliCommand{"cat", "STUDY.tsnd", "Print the document text of a study.", &CliStudyCat},
    TCliCommand{"pack", "[--catalogue] [--draw] TEXT STUDY.tsnd", "Write a study from its document text.",
                &CliStudyPack},
    TCliCommand{"render", "STUDY.tsnd --png OUT.png [--size WxH]", "Draw the chart of a study into a PNG picture.",
                &CliStudyRender, true},
    TCliCommand{"report", "STUDY.tsnd --pdf OUT.pdf [--scale KEY] [--lang NAME]",
                "Write the printed report of a study as a PDF file.", &CliReport, true},
    TCliCommand{"export", "STUDY.tsnd --dxf OUT.dxf [--scale KEY] [--version R12|2000|2007]",
                "Export the curves of a study into a DXF scale template.", &CliExport},
    TCliCommand{"scale-templates", "SCALE_FOLDER", "Generate the DXF export templates of a scale list.",
                &CliScaleTemplates},
    TCliCommand{"points", "STUDY.tsnd [--item N] [--curve NAME] [--csv OUT.csv]",
                "Print or write the points of the drawn curves in amperes and seconds (CSV).", &CliPoints, true},
};

} // namespace

std::span<const TCliCommand> CliCommands()
{
    return carrCommands;
}

bool CliCommandDraws(const QString& astrName)
{
    for (const TCliCommand& objCommand : CliCommands()) {
        if (astrName == QLatin1String(objCommand.mpszName))
            return objCommand.mblnDraws;
    }
    return false;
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
        aobjOut << "  " << strCall.leftJustified(16) << "  " << objCommand.mpszSummary << "\n";
    }
    aobjOut.flush();
}

int RunCli(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    RegisterDeviceFamilies();
    if (aarrArgs.isEmpty() || aarrArgs.first() == QLatin1String("--help") ||
        aarrArgs.first() == QLatin1String("-h") || aarrArgs.first() == QLatin1String("help")) {
        PrintCliUsage(aobjStreams.mobjOut);
        return cintCliOk;
    }
    for (const TCliCommand& objCommand : CliCommands()) {
        if (aarrArgs.first() == QLatin1String(objCommand.mpszName)) {
            const int intCode = objCommand.mevtRun(aarrArgs.mid(1), aobjStreams);
            aobjStreams.mobjOut.flush();
            aobjStreams.mobjErr.flush();
            return intCode;
        }
    }
    aobjStreams.mobjErr << "tessarine-cli: unknown command \"" << aarrArgs.first() << "\".\n\n";
    aobjStreams.mobjErr.flush();
    PrintCliUsage(aobjStreams.mobjErr);
    return cintCliUsage;
}
