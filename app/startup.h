#pragma once

#include "foundation/errors.h"

#include <QString>
#include <QStringList>

class TKVLDataObject;

// The built-in system parameters: the model constants, the default configuration and the template
// of a new user options file. A file named like the program with the extension ".conf" beside the
// program replaces it.
const QString& SystemParametersText();

// The user options format this program writes, and the range of formats it reads.
inline constexpr double cdblConfFormatNo = 1.1;
bool IsSupportedConfFormatNo(double adblFormatNo);
// "FormatNo" of a configuration; 0 when absent or not a number.
double ConfFormatNo(const TKVLDataObject& aobjConf);

// The three start-up failures that happen before any language resource is loaded keep their fixed
// English texts.
inline constexpr const char* cstrErrorUnsupportedConf =
    "Unsupported configuration file format.\r\nAbort this appliation.";
inline constexpr const char* cstrErrorUndefinedLanguage = "Undefined language.\r\nAbort this appliation.";
inline constexpr const char* cstrErrorLanguageLoad =
    "Failed to open language resource.\r\nAbort this appliation.";

// Exit codes of a start that had to be abandoned.
enum TStartupExitCode
{
    cintExitUnsupportedConf = 3,
    cintExitUndefinedLanguage = 4,
    cintExitLanguageLoad = 5,
    cintExitDatabaseNotFound = 6,
    cintExitDatabaseOpenFailed = 7,
    cintExitDatabaseVersion = 8
};

// A start that cannot go on: the message is shown as an error and the program ends with the code.
class TStartupError : public TKVLError
{
public:
    TStartupError(const QString& astrMessage, int aintExitCode)
        : TKVLError(astrMessage), mintExitCode(aintExitCode)
    {
    }
    int ExitCode() const { return mintExitCode; }

private:
    int mintExitCode;
};

// The switches and the document name of the command line.
struct TCommandLine
{
    bool mblnDebug = false;
    bool mblnVisiblePoints = false;
    bool mblnVisibleSeparateCurve = false;
    QString mstrParamOpenFileName;
};

// Reads the arguments (the program name excluded) left to right: "-D", "-P", "-S" set their switch,
// "-" is skipped, and the first other argument names the document, which ends the reading. A name
// without a folder part is taken from astrDocumentFolder.
TCommandLine ParseCommandLine(const QStringList& aarrArguments, const QString& astrDocumentFolder);

// Brings user options written by an older program up to date by adding the option groups it did
// not know. When anything was added and the file at astrPath exists, the options are written back
// to it at once; a failed write raises TKVLError with the options already upgraded in memory.
// Returns whether anything was added.
bool UpgradeUserOptions(const TKVLDataObject& aobjSystemParameters, TKVLDataObject& aobjUserOptions,
                        const QString& astrPath);

// Reads the user options file when there is one; a file that cannot be read or parsed is ignored.
// Without usable lines the options start as a copy of the system parameters. Raises
// TStartupError when the options' format is not one this program reads.
void LoadUserOptions(const TKVLDataObject& aobjSystemParameters, TKVLDataObject& aobjUserOptions,
                     const QString& astrConfPath);

// The text of a new, empty document: format 1 at the given voltage, in the writer's layout.
QString NewDocumentText(qint64 aintVoltage);
