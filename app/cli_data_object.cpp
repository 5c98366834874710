#include "app/cli_commands.h"

#include "foundation/data_object.h"
#include "foundation/text_file.h"

namespace {

// The one FILE argument of a command; false (after saying why) when the command line is wrong.
bool SingleFileArgument(const char* apszCommand, const QStringList& aarrArgs, TCliStreams& aobjStreams,
                        QString& astrPath)
{
    if (aarrArgs.size() != 1) {
        aobjStreams.mobjErr << "Usage: tessarine-cli " << apszCommand << " FILE\n";
        return false;
    }
    astrPath = aarrArgs.first();
    return true;
}

// Reads and parses the file; on failure prints the reason and returns false.
bool LoadDataObject(const QString& astrPath, TKVLDataObject& aobjDocument, QTextStream& aobjReadErrors,
                    QTextStream& aobjParseErrors)
{
    QString strText;
    try {
        strText = ReadTextFile(astrPath);
    } catch (const TKVLError& e) {
        aobjReadErrors << CliOneLine(e.Message()) << "\n";
        return false;
    }
    try {
        aobjDocument.Parse(strText);
    } catch (const TKVLParseError& e) {
        aobjParseErrors << CliOneLine(e.Message()) << "\n";
        return false;
    }
    return true;
}

} // namespace

int CliCheck(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString strPath;
    if (!SingleFileArgument("check", aarrArgs, aobjStreams, strPath)) {
        return cintCliUsage;
    }
    // The verdict is the command's answer, so both "ok" and the parse error go to standard output.
    TKVLDataObject objDocument;
    if (!LoadDataObject(strPath, objDocument, aobjStreams.mobjErr, aobjStreams.mobjOut)) {
        return cintCliFailed;
    }
    aobjStreams.mobjOut << "ok\n";
    return cintCliOk;
}

int CliFmt(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString strPath;
    if (!SingleFileArgument("fmt", aarrArgs, aobjStreams, strPath)) {
        return cintCliUsage;
    }
    TKVLDataObject objDocument;
    if (!LoadDataObject(strPath, objDocument, aobjStreams.mobjErr, aobjStreams.mobjErr)) {
        return cintCliFailed;
    }
    aobjStreams.mobjOut << objDocument.ToString();
    return cintCliOk;
}
