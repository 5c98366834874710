/*
 * Does what the program needs before its window opens: it supplies the built-in system parameters
 * text, checks an options file's format number, parses the command line, and loads and upgrades
 * the user options. LoadUserOptions fills the options from the conf file or, failing that, from
 * the system parameters, and rejects an unsupported format. UpgradeUserOptions adds groups that
 * older files lack and writes the file back only when one exists. NewDocumentText gives the text
 * of an empty document at a given voltage.
 */
#include "app/startup.h"

#include "foundation/data_object.h"
#include "foundation/text_file.h"

#include <QFileInfo>

// Built on the first call and returned by reference, so every caller shares one string that lives
// until the program exits.
const QString& SystemParametersText()
{
    // One entry per line so that a single line can be commented out: the browser lists only the
    // categories named here.
    static const QString strText = QStringLiteral(
        "{\r\n"
        "  \"Region\": \"English=``\\tJapanese=``\",\r\n"
        "  \"Language\": \"\",\r\n"
        "  \"FormatNo\": 1.1,\r\n"
        "  \"PlotOrigin\": { \"X\": 40.0, \"Y\": 120.0, \"A\": 2.0, \"S\": 0.01, \"DecadeSize\": 43.429 "
        "},\r\n"
        "  \"ViewBox\": { \"MinX\": -103.36043168, \"MaxX\": 287.50056832, \"MinY\": 120.0, \"MaxY\": "
        "380.574, "
        "\"MinA\": 0.001, \"MaxA\": 1000000.0, \"MinS\": 0.01, \"MaxS\": 10000.0 },\r\n"
        "  \"TransformationBeta\": 31.428,\r\n"
        "  \"VoltageList\": [ 105, 120, 210, 230, 400, 420, 600, 3300, 6600, 22000, 24000, 33000, 36000 "
        "],\r\n"
        "  \"DefaultVoltage\": 6600,\r\n"
        "  \"CurrentList\": [ 20, 30, 40, 50, 60, 75, 100, 150, 200, 250, 300, 400 ],\r\n"
        "  \"DefaultCurrent\": 100,\r\n"
        "  \"TransformerCapacityList\": [ 0.5, 1.0, 1.5, 2.0, 3.0, 5.0, 7.5, 10, 15, 20, 30, 50, 75, 100, "
        "150, "
        "200, 300, 500, 750, 1000, 1500, 2000, 2500, 2750, 3000, 4000, 5000 ],\r\n"
        "  \"CurveWidth\": 3,\r\n"
        "  \"DeviceSettings\": {\r\n"
        "    \"OCR\": { \"CurveColor\": \"#800080\" },\r\n"
        "    \"VCB\": { \"CurveColor\": \"#004040\" },\r\n"
        "    \"MVPF\": { \"CurveColor\": \"#FF0080\" },\r\n"
        "    \"LVPF\": { \"CurveColor\": \"#FF8080\" },\r\n"
        "    \"ACB\": { \"CurveColor\": \"#0080C0\" },\r\n"
        "    \"MCCB\": { \"CurveColor\": \"#004080\" },\r\n"
        "    \"ELCB\": { \"CurveColor\": \"#800000\" },\r\n"
        "    \"MCB\": { \"CurveColor\": \"#400080\" },\r\n"
        "    \"OLR\": { \"CurveColor\": \"#FF8000\" },\r\n"
        "    \"MMS\": { \"CurveColor\": \"#008040\" },\r\n"
        "    \"CMC\": { \"CurveColor\": \"#008080\" },\r\n"
        "    \"T\": { \"CurveColor\": \"#000000\" },\r\n"
        "    \"TOOLS\": { \"CurveColor\": \"#000000\" }\r\n"
        "  },\r\n"
        "  \"SymbolList\": [ \"Line\", \"Cross\", \"Circle\", \"Point\", \"Heater\", \"Motor\", \"Lamp\", "
        "\"Transformer\", \"OCR\", \"CB\", \"CB+OCR\", \"ELCB\", \"PF\", \"OLR\", \"MMS\", \"CMC\" ],\r\n"
        "  \"CustomColors\": [ \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", "
        "\"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", \"#FFFFFF\", "
        "\"#FFFFFF\", "
        "\"#FFFFFF\", \"#FFFFFF\" ],\r\n"
        "  \"DefaultCategory\": \"MCCB\",\r\n"
        "  \"PreviewOptions\": {\r\n"
        "    \"PrintPages\": { \"Chart\": true, \"Diagram\": true, \"CAD\": true },\r\n"
        "    \"PrintScale\": \"English=``\\tJapanese=``\",\r\n"
        "    \"PrintColor\": { \"Scale\": true, \"Curve\": true }\r\n"
        "  },\r\n"
        "  \"ExportOptions\": {\r\n"
        "    \"ExportScale\": \"English=``\\tJapanese=``\",\r\n"
        "    \"Version\": \"\",\r\n"
        "    \"Trimming\": { \"Top\": true, \"Right\": true, \"Bottom\": true, \"Left\": true },\r\n"
        "    \"OpenFile\": true\r\n"
        "  }\r\n"
        "}\r\n");
    return strText;
}

bool IsSupportedConfFormatNo(double adblFormatNo)
{
    // Inclusive at both ends. The 0.0 that ConfFormatNo gives for a missing or non-numeric entry
    // is always rejected.
    return adblFormatNo >= 1.0 && adblFormatNo <= cdblConfFormatNo;
}

double ConfFormatNo(const TKVLDataObject& aobjConf)
{
    try {
        return aobjConf.ReadAsFloat("FormatNo", 0.0);
    } catch (const TKVLError&) {
        return 0.0; // a "FormatNo" that is not a number is no format this program knows
    }
}

TCommandLine ParseCommandLine(const QStringList& aarrArguments, const QString& astrDocumentFolder)
{
    TCommandLine objLine;
    for (const QString& strArgument : aarrArguments) {
        // The scan stops at the first file argument, so {"-D", "a.tsnd", "-P"} sets debug and
        // opens a.tsnd but never reads "-P".
        if (strArgument == "-D") {
            objLine.mblnDebug = true;
        } else if (strArgument == "-P") {
            objLine.mblnVisiblePoints = true;
        } else if (strArgument == "-S") {
            objLine.mblnVisibleSeparateCurve = true;
        } else if (strArgument == "-") {
            // A lone "-" is skipped and does not end the scan.
            continue;
        } else {
            // An argument with a '/' is kept as given. A bare "a.tsnd" with the folder "/docs"
            // becomes "/docs/a.tsnd", and with an empty folder it stays bare.
            const bool blnHasFolder = strArgument.contains('/');
            objLine.mstrParamOpenFileName = blnHasFolder || astrDocumentFolder.isEmpty()
                                                ? strArgument
                                                : astrDocumentFolder + '/' + strArgument;
            break;
        }
    }
    return objLine;
}

namespace {

TKVLDataObjectDictionary* EnsureDictionary(TKVLDataObjectDictionary& aobjParent, const QString& astrKey,
                                           bool& ablnChanged)
{
    // An existing dictionary is kept with whatever it holds, and ablnChanged is left untouched.
    if (TKVLDataObjectDictionary* objFound = aobjParent.GetDictionary(astrKey))
        return objFound;
    ablnChanged = true;
    // A value of another kind under the key would hide the new group from every lookup.
    if (aobjParent.Exists(astrKey))
        aobjParent.Remove(astrKey);
    return aobjParent.AddDictionary(astrKey);
}

void EnsureFlags(TKVLDataObjectDictionary& aobjParent, const QString& astrKey, const QStringList& aarrFlags,
                 bool ablnValue, bool& ablnChanged)
{
    // A key present in any form, even one that is not a dictionary or lacks some flags, is left
    // alone. Only a missing group is created, with every flag set to ablnValue.
    if (aobjParent.Exists(astrKey))
        return;
    ablnChanged = true;
    TKVLDataObjectDictionary* objFlags = aobjParent.AddDictionary(astrKey);
    for (const QString& strFlag : aarrFlags)
        objFlags->AddBoolean(strFlag, ablnValue);
}

} // namespace

bool UpgradeUserOptions(const TKVLDataObject& aobjSystemParameters, TKVLDataObject& aobjUserOptions,
                        const QString& astrPath)
{
    bool blnChanged = false;
    // Requires a root dictionary. LoadUserOptions clears the root but never removes it.
    TKVLDataObjectDictionary& objRoot = *aobjUserOptions.Data();

    TKVLDataObjectDictionary* objPreview = EnsureDictionary(objRoot, "PreviewOptions", blnChanged);
    EnsureFlags(*objPreview, "PrintPages", {"Chart", "Diagram", "CAD"}, true, blnChanged);
    // Each missing entry sets blnChanged, which decides whether the file is rewritten.
    if (!objPreview->Exists("PrintScale")) {
        objPreview->AddString("PrintScale");
        blnChanged = true;
    }
    EnsureFlags(*objPreview, "PrintColor", {"Scale", "Curve"}, true, blnChanged);

    // Older files get the settings the program used before these options existed: trimming on and
    // the R12 drawing format.
    TKVLDataObjectDictionary* objExport = EnsureDictionary(objRoot, "ExportOptions", blnChanged);
    if (!objExport->Exists("ExportScale")) {
        objExport->AddString("ExportScale");
        blnChanged = true;
    }
    if (!objExport->Exists("Version")) {
        objExport->AddString("Version", "R12");
        blnChanged = true;
    }
    EnsureFlags(*objExport, "Trimming", {"Top", "Right", "Bottom", "Left"}, true, blnChanged);
    if (!objExport->Exists("OpenFile")) {
        objExport->AddBoolean("OpenFile", true);
        blnChanged = true;
    }

    if (!objRoot.Exists("TransformerCapacityList")) {
        TKVLDataObjectArray* objList = objRoot.AddArray("TransformerCapacityList");
        // Copied from the system parameters as numbers. With no source list the new array stays
        // empty but still counts as a change.
        if (const TKVLDataObjectArray* objSource =
                aobjSystemParameters.Data()->GetArray("TransformerCapacityList"))
            for (int i = 0; i < objSource->GetCount(); ++i) {
                // The list offers capacities; an entry of a replaced configuration that is no number
                // would stop every later reader of the copy, so it is left out.
                try {
                    objList->AddNumber(objSource->ReadAsFloat(i));
                } catch (const TKVLError&) {
                    continue;
                }
            }
        blnChanged = true;
    }

    // Rewritten only when something was added and a file already exists at the path; options that
    // came from the system parameters alone stay in memory. The return value reports the change
    // either way.
    if (blnChanged && !astrPath.isEmpty() && QFileInfo::exists(astrPath))
        WriteTextFile(astrPath, aobjUserOptions.ToString());
    return blnChanged;
}

void LoadUserOptions(const TKVLDataObject& aobjSystemParameters, TKVLDataObject& aobjUserOptions,
                     const QString& astrConfPath)
{
    // Both the raw lines and the parsed tree are cleared, so nothing from an earlier load survives
    // a missing or broken file.
    aobjUserOptions.SetItems({});
    aobjUserOptions.Data()->Clear();
    if (QFileInfo(astrConfPath).isFile()) {
        try {
            const QStringList arrLines = TextToLines(ReadTextFile(astrConfPath));
            aobjUserOptions.SetItems(arrLines);
            aobjUserOptions.Parse();
        } catch (const TKVLError&) {
            // Unreadable or broken options are dropped: the program starts from its defaults.
            aobjUserOptions.SetItems({});
            aobjUserOptions.Data()->Clear();
        }
    }
    // A missing file, a broken one, or one holding only blanks all fall back to a copy of the
    // system parameters' lines.
    if (aobjUserOptions.ItemsText().trimmed().isEmpty()) {
        aobjUserOptions.SetItems(aobjSystemParameters.Items());
        aobjUserOptions.Parse();
    }
    // Checked after the fallback, so a readable file with an unsupported FormatNo stops startup
    // with its own exit code instead of being replaced by the defaults.
    if (!IsSupportedConfFormatNo(ConfFormatNo(aobjUserOptions)))
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
}

QString NewDocumentText(qint64 aintVoltage)
{
    TKVLDataObject objDocument;
    // The template is parsed and then filled, so the output takes the data object's own
    // formatting. A voltage of 6600 gives a document with FormatNo 1 and Voltage 6600.
    objDocument.Parse("{  \"FormatNo\": 0,  \"Caption\": \"\",  \"Description\": \"\",  \"Voltage\": 0,  "
                      "\"Components\": [  ]}");
    objDocument.WriteAsInteger("FormatNo", 1);
    objDocument.WriteAsInteger("Voltage", aintVoltage);
    return objDocument.ToString();
}
