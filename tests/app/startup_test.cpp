/*
 * Tests the start-up helpers without a window: the built-in system parameters text, which
 * options-file format numbers are read, how the command line splits into switches and a document
 * name, how a user options file is upgraded and loaded, and the text of a new document. Each test
 * parses text into a TKVLDataObject and checks keys, counts or values read by dotted path. The
 * options tests write their files into a QTemporaryDir, so nothing outside the test folder is read
 * or written.
 */
#include "app/startup.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads raw bytes so a test can check the exact start of a file, byte order mark included; a file
// that cannot be opened gives an empty array instead of an error.
QByteArray ReadBytes(const QString& astrPath)
{
    QFile objFile(astrPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

// The items text is set first and Parse then works on it, which is why Parse is called here with
// no argument.
void ParseSystemParameters(TKVLDataObject& aobjSys)
{
    aobjSys.SetItemsText(SystemParametersText());
    aobjSys.Parse();
}

TEST(SystemParameters, BuiltInTextHoldsTheModelConstantsAndDefaults)
{
    TKVLDataObject objSys;
    ParseSystemParameters(objSys);
    const TKVLDataObjectDictionary& objRoot = *objSys.Data();
    QStringList arrKeys;
    for (int i = 0; i < objRoot.GetCount(); ++i)
        arrKeys << objRoot.GetKey(i);
    // The expected list is in document order, so a key that is moved in the built-in text fails
    // here just as one that is added or dropped.
    EXPECT_EQ(arrKeys,
              (QStringList{"Region", "Language", "FormatNo", "PlotOrigin", "ViewBox", "TransformationBeta",
                           "VoltageList", "DefaultVoltage", "CurrentList", "DefaultCurrent",
                           "TransformerCapacityList", "CurveWidth", "DeviceSettings", "SymbolList",
                           "CustomColors", "DefaultCategory", "PreviewOptions", "ExportOptions"}));
    // FormatNo is compared as a number, while the PlotOrigin and ViewBox constants are compared as
    // their exact text, so a change in how those numbers are written fails too.
    EXPECT_DOUBLE_EQ(objSys.ReadAsFloat("FormatNo"), 1.1);
    EXPECT_EQ(objSys.FindAndReadAsString("PlotOrigin.DecadeSize"), "43.429");
    EXPECT_EQ(objSys.FindAndReadAsString("ViewBox.MinX"), "-103.36043168");
    EXPECT_EQ(objSys.FindAndReadAsString("ViewBox.MaxA"), "1000000");
    // These counts pin the lengths of the built-in lists; adding or removing an entry in the text
    // changes them.
    EXPECT_EQ(objRoot.GetArray("VoltageList")->GetCount(), 13);
    EXPECT_EQ(objRoot.GetArray("TransformerCapacityList")->GetCount(), 27);
    EXPECT_EQ(objRoot.GetArray("SymbolList")->GetCount(), 16);
    EXPECT_EQ(objRoot.GetArray("CustomColors")->GetCount(), 16);
    EXPECT_EQ(objSys.ReadAsInteger("DefaultVoltage"), 6600);
    // Region holds one empty value per language in the tab-separated "Language=`value`" form.
    EXPECT_EQ(objSys.ReadAsString("Region"), "English=``\tJapanese=``");

    // Every category of the catalogue, in the browser's order.
    const TKVLDataObjectDictionary* objDevices = objRoot.GetDictionary("DeviceSettings");
    QStringList arrCategories;
    for (int i = 0; i < objDevices->GetCount(); ++i)
        arrCategories << objDevices->GetKey(i);
    EXPECT_EQ(arrCategories, (QStringList{"OCR", "VCB", "MVPF", "LVPF", "ACB", "MCCB", "ELCB", "MCB", "OLR",
                                          "MMS", "CMC", "T", "TOOLS"}));
    EXPECT_EQ(objSys.FindAndReadAsString("DeviceSettings.MCCB.CurveColor"), "#004080");
    EXPECT_EQ(objSys.FindAndReadAsString("ExportOptions.Version"), "");
    // Curves are cut at the sheet by default, as the command line cuts them: one study, one drawing.
    for (const char* pszSide : {"Top", "Right", "Bottom", "Left"})
        EXPECT_EQ(objSys.FindAndReadAsString(QStringLiteral("ExportOptions.Trimming.") + pszSide), "true")
            << pszSide;
    EXPECT_EQ(objSys.FindAndReadAsString("PreviewOptions.PrintPages.CAD"), "true");
}

TEST(SystemParameters, FormatNumbersReadByThisProgram)
{
    // The cases fix the edges: 0 and 0.99 are refused, 1.0, 1.05 and 1.1 are read, and 1.2 is
    // refused.
    const std::pair<double, bool> arrCases[] = {{0, false},   {0.99, false}, {1.0, true},
                                                {1.05, true}, {1.1, true},   {1.2, false}};
    for (const auto& [dblFormat, blnSupported] : arrCases)
        EXPECT_EQ(IsSupportedConfFormatNo(dblFormat), blnSupported) << dblFormat;

    // ConfFormatNo gives 0.0 both when FormatNo is absent and when its value is not a number; 0 is
    // refused by the cases above, so such files count as unsupported.
    TKVLDataObject objConf;
    objConf.Parse("{ \"Language\": \"\" }");
    EXPECT_EQ(ConfFormatNo(objConf), 0.0);
    objConf.Parse("{ \"FormatNo\": \"new\" }");
    EXPECT_EQ(ConfFormatNo(objConf), 0.0);
}

TEST(CommandLine, SwitchesAndDocumentName)
{
    struct TCase
    {
        QStringList marrArguments;
        bool mblnDebug, mblnPoints, mblnSeparate;
        const char* mstrDocument;
    };
    // Traced cases: a bare name such as plant.tsnd is joined to the documents folder, an absolute
    // path is kept as given, a relative path with a folder stays relative, only the first name is
    // taken, a lone "-" is passed over, and an unknown switch such as -x becomes a document name.
    const TCase arrCases[] = {
        {{}, false, false, false, ""},
        // Reading stops at the document: the -D after it is not a switch.
        {{"-P", "-S", "plant.tsnd", "-D"}, false, true, true, "/home/u/Documents/plant.tsnd"},
        {{"-D", "-", "/data/studies/a.tsnd"}, true, false, false, "/data/studies/a.tsnd"},
        {{"sub/b.tsnd", "c.tsnd"}, false, false, false, "sub/b.tsnd"},
        {{"-x"}, false, false, false, "/home/u/Documents/-x"},
    };
    for (const TCase& objCase : arrCases) {
        // The joined arguments label each failure, so the failing case can be told apart from the
        // others.
        SCOPED_TRACE(objCase.marrArguments.join(' ').toStdString());
        const TCommandLine objLine = ParseCommandLine(objCase.marrArguments, "/home/u/Documents");
        EXPECT_EQ(objLine.mblnDebug, objCase.mblnDebug);
        EXPECT_EQ(objLine.mblnVisiblePoints, objCase.mblnPoints);
        EXPECT_EQ(objLine.mblnVisibleSeparateCurve, objCase.mblnSeparate);
        EXPECT_EQ(objLine.mstrParamOpenFileName, objCase.mstrDocument);
    }
}

TEST(UserOptions, UpgradeAddsMissingGroupsAndRewritesTheFileAtOnce)
{
    TKVLDataObject objSys;
    ParseSystemParameters(objSys);
    QTemporaryDir objDir;
    const QString strPath = objDir.path() + "/Settings.conf";
    // An options file of format 1.0 holding only a language, so every group the built-in
    // parameters have must be added by the upgrade.
    WriteTextFile(strPath, "{ \"FormatNo\": 1.0, \"Language\": \"Japanese\" }\r\n");

    TKVLDataObject objUser;
    objUser.Parse(ReadTextFile(strPath));
    // True means something was added; with a path given, the file is rewritten in the same call.
    EXPECT_TRUE(UpgradeUserOptions(objSys, objUser, strPath));
    // Added defaults include R12 and the last of the 27 transformer capacities (index 26), while
    // the user's own Language stays Japanese.
    const char* const arrExpected[][2] = {
        {"PreviewOptions.PrintPages.Chart", "true"}, {"PreviewOptions.PrintPages.CAD", "true"},
        {"PreviewOptions.PrintScale", ""},           {"PreviewOptions.PrintColor.Curve", "true"},
        {"ExportOptions.ExportScale", ""},           {"ExportOptions.Version", "R12"},
        {"ExportOptions.Trimming.Left", "true"},     {"ExportOptions.OpenFile", "true"},
        {"TransformerCapacityList[26]", "5000"},     {"Language", "Japanese"},
    };
    for (const auto& arrPair : arrExpected)
        EXPECT_EQ(objUser.FindAndReadAsString(arrPair[0], "?"), arrPair[1]) << arrPair[0];

    // The rewritten file starts with a UTF-8 byte order mark and CRLF line ends, and reading it
    // back gives an object equal to the upgraded one.
    const QByteArray bytWritten = ReadBytes(strPath);
    EXPECT_TRUE(bytWritten.startsWith("\xEF\xBB\xBF{\r\n"));
    TKVLDataObject objReread;
    objReread.Parse(ReadTextFile(strPath));
    EXPECT_TRUE(objReread.Compare(objUser));

    // Up to date now: nothing is added and the file is left alone.
    QFile::remove(strPath);
    // A marker text replaces the file; it still reading "untouched" afterwards shows that a false
    // result leaves the file unwritten.
    WriteTextFile(strPath, "untouched");
    EXPECT_FALSE(UpgradeUserOptions(objSys, objUser, strPath));
    EXPECT_EQ(ReadTextFile(strPath), "untouched");
}

TEST(UserOptions, UpgradeCompletesPartialGroupsAndNeverCreatesAFile)
{
    TKVLDataObject objSys;
    ParseSystemParameters(objSys);
    TKVLDataObject objUser;
    // Groups are only partly present here: the user's PrintScale "x", Version R2000 and
    // Trimming.Top false must survive, and the one-entry capacity list must not be lengthened.
    objUser.Parse(
        "{ \"PreviewOptions\": { \"PrintScale\": \"x\" }, \"ExportOptions\": { \"Version\": \"R2000\", "
        "\"Trimming\": { \"Top\": false } }, \"TransformerCapacityList\": [ 1 ] }");
    QTemporaryDir objDir;
    const QString strPath = objDir.path() + "/Settings.conf";
    // The path names no existing file; changes are still reported, yet no file is created.
    EXPECT_TRUE(UpgradeUserOptions(objSys, objUser, strPath));
    EXPECT_FALSE(QFileInfo::exists(strPath));
    EXPECT_EQ(objUser.FindAndReadAsString("PreviewOptions.PrintScale"), "x");
    EXPECT_EQ(objUser.FindAndReadAsString("PreviewOptions.PrintPages.Diagram"), "true");
    EXPECT_EQ(objUser.FindAndReadAsString("ExportOptions.Version"), "R2000");
    EXPECT_EQ(objUser.FindAndReadAsString("ExportOptions.Trimming.Top"), "false");
    // Trimming already exists, so Left is not added to it, whereas the missing PrintPages group
    // was added inside the existing PreviewOptions.
    EXPECT_EQ(objUser.FindAndReadAsString("ExportOptions.Trimming.Left", "absent"), "absent");
    EXPECT_EQ(objUser.Data()->GetArray("TransformerCapacityList")->GetCount(), 1);

    // A new options file is a copy of the template and needs nothing.
    TKVLDataObject objFresh;
    objFresh.Parse(SystemParametersText());
    // An empty path is passed; with nothing to add the result is false.
    EXPECT_FALSE(UpgradeUserOptions(objSys, objFresh, QString()));
}

TEST(UserOptions, LoadingFallsBackToTheSystemParametersOrRefusesTheFormat)
{
    TKVLDataObject objSys;
    ParseSystemParameters(objSys);
    QTemporaryDir objDir;
    const QString strPath = objDir.path() + "/Settings.conf";
    struct TCase
    {
        const char* mstrName;
        const char* mstrFile; // null: no file
        bool mblnRefused;
        const char* mstrLanguage;
    };
    // Traced cases: a missing, unparsable or empty file falls back to the system parameters,
    // formats 1.0 and 1.1 keep the user's language, and 1.2 or a file without FormatNo is refused.
    const TCase arrCases[] = {
        {"no file", nullptr, false, ""},
        {"not data object text", "{ \"Language\": \"Japanese\", oops", false, ""},
        {"empty file", "", false, ""},
        {"a usable file", "{ \"FormatNo\": 1.1, \"Language\": \"Japanese\" }", false, "Japanese"},
        {"format 1.0", "{ \"FormatNo\": 1.0, \"Language\": \"Japanese\" }", false, "Japanese"},
        {"format 1.2", "{ \"FormatNo\": 1.2, \"Language\": \"Japanese\" }", true, ""},
        {"no format", "{ \"Language\": \"Japanese\" }", true, ""},
    };
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mstrName);
        // Removing the file first keeps one case's file from carrying into the next, which the
        // no-file case needs.
        QFile::remove(strPath);
        if (objCase.mstrFile)
            WriteTextFile(strPath, objCase.mstrFile);
        TKVLDataObject objUser;
        if (objCase.mblnRefused) {
            // Refusal is a thrown TStartupError carrying a message and an exit code; reaching
            // ADD_FAILURE means nothing was thrown.
            try {
                LoadUserOptions(objSys, objUser, strPath);
                ADD_FAILURE() << "not refused";
            } catch (const TStartupError& objError) {
                EXPECT_EQ(objError.Message(),
                          "Unsupported configuration file format.\r\nAbort this appliation.");
                EXPECT_EQ(objError.ExitCode(), cintExitUnsupportedConf);
            }
            continue;
        }
        LoadUserOptions(objSys, objUser, strPath);
        EXPECT_EQ(objUser.ReadAsString("Language"), objCase.mstrLanguage);
        // An empty expected language marks a fallback case, where the loaded options must equal
        // the system parameters both as item text and by Compare.
        if (QString(objCase.mstrLanguage).isEmpty()) {
            EXPECT_EQ(objUser.Items(), objSys.Items());
            EXPECT_TRUE(objUser.Compare(objSys));
        }
    }
}

TEST(NewDocument, TemplateIsFormatOneAtTheDefaultVoltage)
{
    TKVLDataObject objDocument;
    // NewDocumentText takes the voltage to write; 6600 is the default voltage of the built-in
    // parameters.
    objDocument.Parse(NewDocumentText(6600));
    QStringList arrKeys;
    for (int i = 0; i < objDocument.Data()->GetCount(); ++i)
        arrKeys << objDocument.Data()->GetKey(i);
    // Key order is part of the template, so the expected list is in document order.
    EXPECT_EQ(arrKeys, (QStringList{"FormatNo", "Caption", "Description", "Voltage", "Components"}));
    EXPECT_EQ(objDocument.ReadAsInteger("FormatNo"), 1);
    EXPECT_EQ(objDocument.ReadAsInteger("Voltage"), 6600);
    ASSERT_NE(objDocument.Data()->GetArray("Components"), nullptr);
    EXPECT_EQ(objDocument.Data()->GetArray("Components")->GetCount(), 0);
    // The voltage is written as a bare number followed by a comma and CRLF, checked here at the
    // edge value 0.
    EXPECT_TRUE(NewDocumentText(0).contains("\"Voltage\": 0,\r\n"));
}

} // namespace
