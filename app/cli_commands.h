#pragma once

// The commands of tessarine-cli. A command is one function in its own app/cli_*.cpp file, declared
// below and listed in the table in cli_commands.cpp; the dispatcher, the usage text and the exit
// codes are shared.

#include <QStringList>
#include <QTextStream>

#include <span>

// Exit codes: success, a failed check or an unreadable input, and a wrong command line.
inline constexpr int cintCliOk = 0;
inline constexpr int cintCliFailed = 1;
inline constexpr int cintCliUsage = 2;

// Where a command writes. The streams pass text through unchanged (no line-end translation), so a
// command that prints CR LF text prints exactly that.
struct TCliStreams
{
    QTextStream& mobjOut;
    QTextStream& mobjErr;
};

// aarrArgs are the arguments after the command name.
using TCliCommandRun = int (*)(const QStringList& aarrArgs, TCliStreams& aobjStreams);

struct TCliCommand
{
    const char* mpszName;
    const char* mpszArguments; // as shown in the usage text, e.g. "FILE"
    const char* mpszSummary;
    TCliCommandRun mevtRun;
    // The command draws (fonts, pictures): it runs in a GUI application on the offscreen platform.
    bool mblnDraws = false;
    // The command answers --help itself (it has subcommands of its own to explain).
    bool mblnOwnHelp = false;
};

// The command table.
std::span<const TCliCommand> CliCommands();

// Whether the command of that name draws (see TCliCommand::mblnDraws).
bool CliCommandDraws(const QString& astrName);

// Runs one command line (without the program name) and returns the exit code.
int RunCli(const QStringList& aarrArgs, TCliStreams& aobjStreams);

// Prints the usage text with every command of the table.
void PrintCliUsage(QTextStream& aobjOut);
// Prints one command's usage line and summary: what "COMMAND --help" (or -h) answers.
void PrintCliCommandHelp(const TCliCommand& aobjCommand, QTextStream& aobjOut);

// A message as one line of output, whatever texts from files it carries: the program's own CR LF
// line breaks become blanks, and every other control or line-separating character is shown escaped
// ("\r", "\n", "\x1B", "\u2028"), so that no file can forge lines or terminal sequences.
QString CliOneLine(const QString& astrMessage);

// --- Commands -------------------------------------------------------------------------------

// check FILE: parses a data object text file and prints "ok" or the parser's error text.
int CliCheck(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// fmt FILE: prints the file in the writer's layout.
int CliFmt(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// info [--db PATH] [--lang NAME]: the component database's version row and the program's folders.
int CliInfo(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// catalogue categories|manufacturers|frames|list ...: what the component browser would list.
int CliCatalogue(const QStringList& aarrArgs, TCliStreams& aobjStreams);

// cat STUDY.tsnd: prints the study's document text.
int CliStudyCat(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// pack [--catalogue] [--draw] TEXT STUDY.tsnd: writes a study from such a text. --catalogue gives
// every component the catalogue data of its model (the text may name models by category,
// manufacturer and model number alone); --draw lets every component's class compute its curves, as
// opening the study in the program would.
int CliStudyPack(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// render STUDY.tsnd [--png OUT.png] [--svg OUT.svg] [--size WxH]: draws the study's chart into a PNG
// picture and/or an SVG drawing.
int CliStudyRender(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// report STUDY.tsnd --pdf OUT.pdf [--scale KEY] [--lang NAME]: writes the study's report as a PDF.
int CliReport(const QStringList& aarrArgs, TCliStreams& aobjStreams);

// export STUDY.tsnd --dxf OUT.dxf [--scale KEY] [--version TAG] [--no-trim]: the study's curves drawn
// into the export template of the scale and format, saved as a DXF drawing.
int CliExport(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// scale-templates SCALE_FOLDER: writes the DXF templates of the folder's scale list.
int CliScaleTemplates(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// points STUDY.tsnd [--item N] [--curve NAME] [--csv OUT.csv]
int CliPoints(const QStringList& aarrArgs, TCliStreams& aobjStreams);
// coordination STUDY.tsnd [--pair-by-position] [--lang NAME]: the coordination table; exit code 1
// when a pair fails.
int CliCoordination(const QStringList& aarrArgs, TCliStreams& aobjStreams);
