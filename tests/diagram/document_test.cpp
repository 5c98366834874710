/*
 * Tests TDiagramDocument against a fake window, a temporary SQLite catalogue of five MCCB models
 * and a component class that draws a fixed curve. TFakeWindow records every error, save question,
 * file-dialog setup, update list and properties dialog the document raises, and answers each from
 * values the test sets beforehand. Each test therefore presets answers, calls one document action,
 * then checks the records together with the host's pane items, chart groups and the edit and open
 * holders. The fixture builds a fresh directory, catalogue, window and document for every test.
 * The language object is loaded once and shared by the whole suite.
 */
#include "diagram/document.h"
#include "diagram/document_dialogs.h"
#include "diagram/document_host.h"

#include "curves/component_class.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <csignal>
#include <deque>
#include <optional>
#include <sys/resource.h>

#include <gtest/gtest.h>

// Readable failure output for texts.
static void PrintTo(const QString& astrText, std::ostream* aobjStream)
{
    *aobjStream << '"' << astrText.toStdString() << '"';
}

namespace {

// ---------------------------------------------------------------------------------------------------
// Fixtures: a small catalogue, a family that draws a fixed curve, and the window of the flows.

const char* const cstrSystemParameters = R"({
"PlotOrigin": {"X": 40.0, "Y": 120.0, "A": 2.0, "S": 0.01, "DecadeSize": 43.429},
"DeviceSettings": {"MCCB": {"CurveColor": "#004080"}}
})";

// Parses the literal and returns the text the data object writes back. The window loads this text
// into both its New and Edit holders, so a fresh document starts equal to the new-document
// template.
QString NewDocumentText()
{
    TKVLDataObject objDocument;
    objDocument.Parse(
        R"({"FormatNo": 1, "Caption": "", "Description": "", "Voltage": 400, "Components": []})");
    return objDocument.ToString();
}

// The Data of a catalogue model; the family below draws it.
QString ModelData(const QString& astrModelNo, int aintRevision, const QString& astrCreate,
                  const QString& astrCategory = "MCCB", bool ablnFail = false)
{
    // Builds the Data dictionary key by key. For example, ModelData("KM-400", 1, ...) gives
    // Category MCCB, ModelNo KM-400, ModelType "English=`KM-400 type`" and Revision 1. The
    // language-tagged ModelType is why pane titles and messages read "KM-400 type".
    TKVLDataObject objData;
    objData.Parse("{}");
    objData.WriteAsString("Category", astrCategory);
    objData.WriteAsString("SubCategory", "");
    objData.WriteAsString("Manufacturer", "Korvane Electric");
    objData.WriteAsString("ModelNo", astrModelNo);
    objData.WriteAsString("ModelType", "English=`" + astrModelNo + " type`");
    objData.WriteAsInteger("Revision", aintRevision);
    objData.WriteAsString("Create", astrCreate);
    // The Fail key is written only when it is asked for, so ordinary models carry no such key;
    // TFixedCurveClass::Draw throws when it finds it.
    if (ablnFail)
        objData.WriteAsBoolean("Fail", true);
    return objData.ToString();
}

// One row of M_Components. mintDeprecated goes into F_Deprecated, mpszReplacedTo holds
// pipe-separated model numbers, and mpszNotification holds a language-tagged notice.
struct TCatalogueRow
{
    const char* mpszModelNo;
    int mintRevision;
    const char* mpszCreate;
    int mintDeprecated;
    const char* mpszReplacedTo;
    const char* mpszNotification;
};

// Against documents made with revision 1 of 20240101: KM-100 was revised, KM-OLD withdrawn,
// KM-200 and KM-300 re-issued (only KM-200 with a notice), KM-400 is unchanged.
const TCatalogueRow carrCatalogue[] = {
    {"KM-100", 2, "20240101", 0, "", ""},
    {"KM-OLD", 1, "20240101", 1, "KM-100|KM-NONE|KM-200", ""},
    {"KM-200", 1, "20240601", 0, "", "English=`Trip curve\r\nrevised`"},
    {"KM-300", 1, "20240601", 0, "", ""},
    {"KM-400", 1, "20240101", 0, "", ""},
};

// Creates the database file, applies the application schema, adds one version row and inserts
// every carrCatalogue row as an MCCB model. Each row's Data column holds the deflated ModelData
// for that row's model, revision and Create text. The path is returned so it can be passed
// straight to the data module constructor.
QString CreateCatalogue(const QString& astrPath)
{
    TSQLiteConnection objDb(astrPath, TSQLiteConnection::TOpenMode::Create);
    objDb.Execute(TApplicationDataModule::SchemaSql());
    objDb.Execute("INSERT INTO M_Version VALUES (1.2, '20261213', '1', 'Global', 'Fixture', '20261201')");
    TSQLiteStatement objInsert = objDb.Prepare(
        "INSERT INTO M_Components (F_ID, F_Category, F_SubCategory, F_Manufacturer, F_ModelNo, F_ModelType, "
        "F_FrameCurrent, F_Revision, F_Create, F_Deprecated, F_ReplacedTo, F_Notification, F_Data) VALUES "
        "(:id, 'MCCB', '', 'Korvane Electric', :model, :type, '|100|', :rev, :create, :dep, :repl, :note, "
        ":data)");
    qint64 intID = 0;
    for (const TCatalogueRow& objRow : carrCatalogue) {
        // Resetting lets the one prepared statement be bound and stepped again for each row.
        objInsert.Reset();
        // Pre-increment numbers the rows from 1.
        objInsert.BindInteger(":id", ++intID)
            .BindText(":model", objRow.mpszModelNo)
            .BindText(":type", QString("English=`%1 type`").arg(objRow.mpszModelNo))
            .BindInteger(":rev", objRow.mintRevision)
            .BindText(":create", objRow.mpszCreate)
            .BindInteger(":dep", objRow.mintDeprecated)
            .BindText(":repl", objRow.mpszReplacedTo)
            .BindText(":note", objRow.mpszNotification)
            .BindBlob(
                ":data",
                TSNDeflate(ModelData(objRow.mpszModelNo, objRow.mintRevision, objRow.mpszCreate).toUtf8()));
        objInsert.Step();
    }
    return astrPath;
}

// A family whose curve is fixed; a catalogue entry marked "Fail" is a broken one its class rejects.
class TFixedCurveClass : public TTSNComponentClass
{
public:
    using TTSNComponentClass::TTSNComponentClass;
    // Always reports OK without showing a dialog, so any flow that would edit properties goes on
    // unattended.
    int ShowPropertyDialog(TKVLDataObjectDictionary&, TPropertyEditMode) override
    {
        return cintModalResultOk;
    }
    // Throws before any curve is written when the model data carries Fail. The thrown text is what
    // the mixed-study test expects inside its ErrorComponentNotDrawn caption. Otherwise it writes
    // a two-point centre curve and finishes the draw, passing ablnUpdate on.
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override
    {
        TTSNDrawContext recContext = PrepareDraw(aobjComponent);
        if (recContext.mobjData->ReadAsBoolean("Fail", false))
            throw TKVLError("The catalogue curve is broken.");
        recContext.mobjProperties->FindAndWriteAsString("Curves.@.Center", "40.00,200.00 80.00,150.00");
        FinishDraw(recContext, ablnUpdate);
    }
    // Reports nothing to the printed row.
    void Print(const TKVLDataObjectDictionary&, TTSNReportRow&) override {}
};

// A component of a document made with revision 1 of 20240101.
std::unique_ptr<TKVLDataObjectDictionary>
Component(const QString& astrModelNo, const QString& astrCategory = "MCCB", bool ablnFail = false)
{
    // Parses a component with the given model's Data at revision 1 and Properties with one empty
    // curve entry. It then returns a clone of the root as a dictionary. The static_cast relies on
    // the outer braces of the parsed text making the root a dictionary.
    TKVLDataObject objComponent;
    objComponent.Parse("{\"Data\": " + ModelData(astrModelNo, 1, "20240101", astrCategory, ablnFail) +
                       ", \"Properties\": {\"Symbol\": \"CB\", \"Caption\": \"\", \"Visible\": true, "
                       "\"Curves\": {\"@\": {\"Center\": \"\"}}}}");
    auto objCopy = objComponent.Data()->Clone();
    return std::unique_ptr<TKVLDataObjectDictionary>(
        static_cast<TKVLDataObjectDictionary*>(objCopy.release()));
}

// Plays the document window. The constructor parses system parameters and user options from the
// same fixture text and builds the host over them and the catalogue. It then loads the
// new-document text into the New holder and gives the Edit holder the same items.
class TFakeWindow : public ITSNDocumentWindow
{
public:
    TFakeWindow(const TKVLFmxLang& aobjLang, const TApplicationDataModule* aobjDatabase) : mobjLang(aobjLang)
    {
        mobjSystemParameters.Parse(QString::fromUtf8(cstrSystemParameters));
        mobjUserOptions.Parse(QString::fromUtf8(cstrSystemParameters));
        mobjHost =
            std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang, aobjDatabase);
        mobjHost->SetDocument(&mobjEdit);
        mobjNew.SetItemsText(NewDocumentText());
        mobjNew.Parse();
        // Edit gets New's items and is parsed, so the two compare equal; ExpectNewEmptyDocument
        // relies on that comparison.
        mobjEdit.SetItems(mobjNew.Items());
        mobjEdit.Parse();
    }

    TKVLDataObject& DocumentNew() override { return mobjNew; }
    TKVLDataObject& DocumentOpen() override { return mobjOpen; }
    TKVLDataObject& DocumentEdit() override { return mobjEdit; }
    const TKVLFmxLang& MultiLang() const override { return mobjLang; }
    ITSNComponentHost& ComponentHost() override { return *mobjHost; }
    QString FilePath() const override { return mstrFilePath; }
    void SetFilePath(const QString& astrPath) override { mstrFilePath = astrPath; }
    // With no path this returns the NewDocumentName label, which is the name the save question
    // carries in SaveQuestionOfNewOpenAndClose.
    QString FileName() const override
    {
        return mstrFilePath.isEmpty() ? mobjLang.LabelText("NewDocumentName")
                                      : QFileInfo(mstrFilePath).fileName();
    }
    // A fixed folder, so the file-dialog test can check that the document passes it on when there
    // is no file path.
    QString DocumentsFolder() const override { return "/home/user/Documents"; }
    void ClearDiagramPane() override { mobjHost->Clear(); }
    // Empties the chart groups and sets the title to a single space.
    void ClearChart() override
    {
        mobjHost->ChartScene().ClearGroups();
        mobjHost->ChartScene().SetTitle(" ");
    }
    int DiagramItemCount() const override { return int(mobjHost->PaneItems().size()); }
    // Only counts the calls.
    void UpdateUIState() override { ++mintUIUpdates; }
    void ShowError(const QString& astrMessage) override { marrErrors << astrMessage; }
    // Records the question and answers with the front of the queue, removing that answer. An empty
    // queue answers Cancel, so an unexpected extra question cancels instead of reusing an earlier
    // answer.
    TSaveAnswer AskSave(const QString& astrMessage) override
    {
        marrQuestions << astrMessage;
        const TSaveAnswer enmAnswer = marrAnswers.empty() ? TSaveAnswer::Cancel : marrAnswers.front();
        if (!marrAnswers.empty())
            marrAnswers.pop_front();
        return enmAnswer;
    }
    // Both file dialogs keep their setup for the dialog test and return a preset path. An empty
    // preset acts as a cancelled dialog, as the "save cancelled" case uses.
    QString AskOpenFileName(const TDocumentFileDialogSetup& aobjSetup) override
    {
        mobjLastSetup = aobjSetup;
        return mstrOpenAnswer;
    }
    QString AskSaveFileName(const TDocumentFileDialogSetup& aobjSetup) override
    {
        mobjLastSetup = aobjSetup;
        return mstrSaveAnswer;
    }
    // Appends one entry per call, so tests can count how many update lists were shown.
    void ShowUpdateList(const std::vector<TTSNUpdateListRow>& aarrRows) override
    {
        marrUpdateLists.push_back(aarrRows);
    }
    // Records the caption and description shown, as a pair, and the shown title block. When
    // mblnPropertiesOk is false it returns without touching the values. Otherwise it writes the
    // preset caption and description, and writes the title block only when a new one is set.
    bool EditDiagramProperties(TDiagramProperties& aobjProperties) override
    {
        marrShownProperties << aobjProperties.mstrCaption << aobjProperties.mstrDescription;
        mobjShownTitleBlock = aobjProperties.mobjTitleBlock;
        if (!mblnPropertiesOk)
            return false;
        aobjProperties.mstrCaption = mstrNewCaption;
        aobjProperties.mstrDescription = mstrNewDescription;
        if (mobjNewTitleBlock)
            aobjProperties.mobjTitleBlock = *mobjNewTitleBlock;
        return true;
    }

    TTSNDocumentHost& Host() { return *mobjHost; }

    // Refers to the suite's language object, which must outlive the window.
    const TKVLFmxLang& mobjLang;
    TKVLDataObject mobjSystemParameters, mobjUserOptions;
    TKVLDataObject mobjNew, mobjOpen, mobjEdit;
    std::unique_ptr<TTSNDocumentHost> mobjHost;
    QString mstrFilePath;
    int mintUIUpdates = 0;
    QStringList marrErrors;
    QStringList marrQuestions;
    std::deque<TSaveAnswer> marrAnswers;
    QString mstrOpenAnswer;
    QString mstrSaveAnswer;
    TDocumentFileDialogSetup mobjLastSetup;
    std::vector<std::vector<TTSNUpdateListRow>> marrUpdateLists;
    // Grows by two per dialog call, caption then description, so mid(4) reads what the third call
    // showed.
    QStringList marrShownProperties;
    bool mblnPropertiesOk = true;
    QString mstrNewCaption;
    QString mstrNewDescription;
    TTitleBlock mobjShownTitleBlock;
    std::optional<TTitleBlock> mobjNewTitleBlock; // none: the dialog leaves the title block as shown
};

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadBytes(const QString& astrPath)
{
    QFile objFile(astrPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

// The fatal assertion returns only from this helper, not from the calling test.
void WriteBytes(const QString& astrPath, const QByteArray& abytData)
{
    QFile objFile(astrPath);
    ASSERT_TRUE(objFile.open(QIODevice::WriteOnly));
    objFile.write(abytData);
}

// Deflates at level 6, zlib's default, giving the compressed streams the document's reader
// expects.
QByteArray Zlib(const QByteArray& abytData)
{
    return TSNDeflate(abytData, 6);
}

class DocumentTest : public ::testing::Test
{
protected:
    // The language files are loaded once from the build's Languages folder in English; tests
    // compare messages and labels with its texts.
    static void SetUpTestSuite()
    {
        mobjLang = new TKVLFmxLang;
        mobjLang->SetFolder(TSN_BIN_DIR "/Languages");
        mobjLang->SetLanguage("English");
    }
    static void TearDownTestSuite()
    {
        delete mobjLang;
        mobjLang = nullptr;
    }

    // The steps run in dependency order: the catalogue file comes first, the window needs the
    // database, and the document needs the window. Each test gets its own temporary directory and
    // catalogue.
    void SetUp() override
    {
        ASSERT_TRUE(mobjDir.isValid());
        mobjDatabase = std::make_unique<TApplicationDataModule>(CreateCatalogue(Path("Components.db")));
        mobjWindow = std::make_unique<TFakeWindow>(*mobjLang, mobjDatabase.get());
        mobjDocument = std::make_unique<TDiagramDocument>(*mobjWindow);
    }

    QString Path(const QString& astrName) const { return mobjDir.filePath(astrName); }
    // The Components array of the edited holder; tests add entries to it directly.
    TKVLDataObjectArray& Components() { return *mobjWindow->mobjEdit.Data()->GetArray("Components"); }
    // Appends components to the edited document as the classes would, drawing each.
    void Append(std::unique_ptr<TKVLDataObjectDictionary> aobjComponent)
    {
        // The raw pointer is taken before the move, because after the move the unique_ptr is empty
        // while the array holds the object.
        TKVLDataObjectDictionary* objComponent = aobjComponent.get();
        Components().Add(std::move(aobjComponent));
        // An entry with no registered class is left in the array undrawn.
        if (TTSNComponentClassPtr objClass =
                TTSNComponentFactory::GetInstanceOfComponent(mobjWindow->Host(), *objComponent))
            objClass->Load(*objComponent);
    }
    // A saved study of the given components (the document is then reset).
    QString SaveStudy(const QString& astrName, const QStringList& aarrModels)
    {
        // Components are appended and drawn, saved, and the document is reset. Callers therefore
        // continue from a new empty document.
        for (const QString& strModel : aarrModels)
            Append(Component(strModel));
        mobjDocument->SaveDocument(Path(astrName));
        mobjDocument->ResetDocument();
        return Path(astrName);
    }
    // Checks every part of a new document: Edit equal to New, no path, an empty Open holder, no
    // pane items or chart groups, and not modified.
    void ExpectNewEmptyDocument()
    {
        EXPECT_TRUE(mobjWindow->mobjEdit.Compare(mobjWindow->mobjNew));
        EXPECT_TRUE(mobjWindow->mstrFilePath.isEmpty());
        EXPECT_TRUE(mobjWindow->mobjOpen.Items().isEmpty());
        EXPECT_EQ(mobjWindow->mobjOpen.Data()->GetCount(), 0);
        EXPECT_TRUE(mobjWindow->Host().PaneItems().empty());
        EXPECT_EQ(mobjWindow->Host().ChartScene().GroupCount(), 0);
        EXPECT_FALSE(mobjDocument->IsDocumentModified());
    }

    static inline TKVLFmxLang* mobjLang = nullptr;
    // Registers TFixedCurveClass's factory under the thermal-magnetic MCCB class name for the
    // fixture's lifetime. Members are destroyed in reverse order, so this registration outlives
    // the document, window and database declared after it.
    TTSNScopedComponentClass mobjClass{"TTSNComponentClassMCCB_ThermalMagnetic",
                                       [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
                                           return TTSNComponentClassPtr(
                                               std::make_unique<TFixedCurveClass>(aobjHost, aobjInfo));
                                       }};
    QTemporaryDir mobjDir;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<TFakeWindow> mobjWindow;
    std::unique_ptr<TDiagramDocument> mobjDocument;
};

// ---------------------------------------------------------------------------------------------------
// The file format

TEST_F(DocumentTest, SavedNewDocumentIsTheBomAndWriterLayoutInADefaultZlibStream)
{
    // The new document has no path, so ToolBarSave goes through Save As, which takes this preset
    // answer.
    mobjWindow->mstrSaveAnswer = Path("new.tsnd");
    mobjDocument->ToolBarSave(); // a new document: Save As
    const QByteArray bytFile = ReadBytes(Path("new.tsnd"));
    ASSERT_GE(bytFile.size(), 2);
    // The zlib header of window bits 15 at the default level.
    EXPECT_EQ(quint8(bytFile[0]), 0x78);
    EXPECT_EQ(quint8(bytFile[1]), 0x9C);
    // The inflated text is a UTF-8 byte order mark followed by one CRLF-ended line per key, with
    // the empty Components array split over two lines.
    EXPECT_EQ(TSNInflate(bytFile, 1 << 20), QByteArray("\xEF\xBB\xBF{\r\n"
                                                       "\"FormatNo\": 1,\r\n"
                                                       "\"Caption\": \"\",\r\n"
                                                       "\"Description\": \"\",\r\n"
                                                       "\"Voltage\": 400,\r\n"
                                                       "\"Components\": [\r\n"
                                                       "]\r\n"
                                                       "}\r\n"));
    EXPECT_EQ(mobjWindow->mstrFilePath, Path("new.tsnd"));
    EXPECT_FALSE(mobjDocument->IsDocumentModified());
}

// The stored key has one, two or three escaped backslashes before the escaped slash. All of them,
// and a plain slash, repair to "67DG/51G"; a key with a different ending keeps its backslashes.
TEST(DocumentFile, The67DG51GKeyIsRepairedBeforeParsing)
{
    struct TCase
    {
        const char* mpszStored; // the key as it stands in the file
        const char* mpszKey;    // the key after opening
    };
    const TCase arrCases[] = {
        {R"("67DG\/51G":)", "67DG/51G"},
        {R"("67DG\\\/51G":)", "67DG/51G"},
        {R"("67DG\\\\\\/51G":)", "67DG/51G"},
        {R"("67DG/51G":)", "67DG/51G"},
        // Only that key with a colon after it: values and other keys keep their backslashes.
        {R"("67DG\\\/51X":)", "67DG\\/51X"},
    };
    for (const TCase& objCase : arrCases) {
        // The case key opens a Curves entry whose value "x\\/y" must survive unchanged. The C++
        // literal doubles each backslash once more.
        const QString strText =
            QString("{\r\n\"FormatNo\": 1,\r\n\"Curves\": {\r\n%1 \"x\\\\/y\"\r\n}\r\n}\r\n")
                .arg(QString::fromUtf8(objCase.mpszStored));
        TKVLDataObject objDocument;
        // Repair runs on the raw text before parsing, because once the text is parsed the escaped
        // key can no longer be told apart.
        ParseDocumentText(RepairDocumentText(strText), objDocument);
        const TKVLDataObjectDictionary* objCurves = objDocument.Data()->GetDictionary("Curves");
        ASSERT_NE(objCurves, nullptr) << objCase.mpszStored;
        EXPECT_EQ(objCurves->GetKey(0), QString::fromUtf8(objCase.mpszKey)) << objCase.mpszStored;
        EXPECT_EQ(objCurves->GetValueFromIndex(0)->AsString(), "x\\/y") << objCase.mpszStored;
    }
}

// CRLF with a final line end, LF without one, and mixed ends all give the same four lines, with no
// line ends and no empty trailing line.
TEST(DocumentFile, TextBecomesTheHoldersLinesWhateverItsLineEnds)
{
    const char* const arrTexts[] = {
        "{\r\n\"FormatNo\": 1,\r\n\"Caption\": \"a\"\r\n}\r\n",
        "{\n\"FormatNo\": 1,\n\"Caption\": \"a\"\n}",
        "{\r\n\"FormatNo\": 1,\n\"Caption\": \"a\"\r\n}",
    };
    for (const char* pszText : arrTexts) {
        TKVLDataObject objDocument;
        ParseDocumentText(QString::fromUtf8(pszText), objDocument);
        EXPECT_EQ(objDocument.Items(), (QStringList{"{", "\"FormatNo\": 1,", "\"Caption\": \"a\"", "}"}))
            << pszText;
        EXPECT_EQ(objDocument.ReadAsString("Caption"), "a") << pszText;
    }
}

TEST(DocumentFile, InflatingStopsAtTheCap)
{
    // Two MiB of spaces deflate to under 64 KiB. Inflating with a 1 MiB cap must fail as
    // dfeInvalid, while a cap equal to the exact size succeeds, so reaching the cap exactly is
    // allowed.
    const QByteArray bytBomb = Zlib(QByteArray(2 * 1024 * 1024, ' '));
    ASSERT_LT(bytBomb.size(), 64 * 1024);
    try {
        DocumentFileBytesToText(bytBomb, 1024 * 1024);
        FAIL() << "a text beyond the cap was inflated";
    } catch (const TDocumentFileError& objError) {
        EXPECT_EQ(objError.Kind(), TDocumentFileError::dfeInvalid);
    }
    EXPECT_EQ(DocumentFileBytesToText(bytBomb, 2 * 1024 * 1024).size(), 2 * 1024 * 1024);
}

// ---------------------------------------------------------------------------------------------------
// Opening

TEST_F(DocumentTest, OpeningAFileThatIsNoStudyShowsItsMessageAndLeavesANewDocument)
{
    // Correct file bytes from the writer; the "truncated" case drops their last three bytes.
    const QByteArray bytGood = DocumentLinesToFileBytes(TextToLines(NewDocumentText()));
    struct TCase
    {
        const char* mpszName;
        QByteArray mbytContent; // empty name: no file at all
        const char* mpszKey;
    };
    // FormatNo must be the number 1: the value 1.1, the string "2" and a missing key all report an
    // unavailable version. Bytes that are not a zlib stream, invalid UTF-8 or a parse error report
    // an invalid file.
    const TCase arrCases[] = {
        {"missing", {}, "ErrorDataFileNotFound"},
        {"empty", "", "ErrorInvalidDataFile"},
        {"plain text", "{\"FormatNo\": 1}", "ErrorInvalidDataFile"},
        {"truncated", bytGood.left(bytGood.size() - 3), "ErrorInvalidDataFile"},
        {"not utf-8", Zlib("{\"FormatNo\": 1, \"Caption\": \"\xFF\xFE\"}"), "ErrorInvalidDataFile"},
        {"parse error", Zlib("\xEF\xBB\xBF{\"FormatNo\": 1, \"Caption\": }"), "ErrorInvalidDataFile"},
        {"format 1.1", Zlib("{\"FormatNo\": 1.1, \"Components\": []}"), "ErrorDataFileUnavailableVersion"},
        {"format 2 as text", Zlib("{\"FormatNo\": \"2\", \"Components\": []}"),
         "ErrorDataFileUnavailableVersion"},
        {"no format", Zlib("{\"Caption\": \"\", \"Components\": []}"), "ErrorDataFileUnavailableVersion"},
    };
    // A one-component study is saved once and reopened before each case.
    const QString strGood = SaveStudy("good.tsnd", {"KM-400"});
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mpszName);
        // A study is open before, so the failed open has something to replace.
        mobjDocument->OpenDocument(strGood);
        ASSERT_EQ(mobjWindow->Host().PaneItems().size(), 1u);
        mobjWindow->marrErrors.clear();

        const QString strPath = Path(QString("case-%1.tsnd").arg(objCase.mpszName));
        // The "missing" case writes nothing, so the open meets no file.
        if (QByteArray(objCase.mpszName) != "missing")
            WriteBytes(strPath, objCase.mbytContent);
        mobjDocument->OpenDocument(strPath);
        // The message names the file.
        EXPECT_EQ(mobjWindow->marrErrors, QStringList{mobjLang->MessageText(objCase.mpszKey) + "\r\n" + strPath});
        // A failed open leaves a new empty document rather than the study that was open before it.
        ExpectNewEmptyDocument();
    }
}

TEST_F(DocumentTest, SavedStudyOpensWithTheSameComponentsDrawnAndUnmodified)
{
    mobjWindow->mobjEdit.WriteAsString("Caption", "English=`Feeder A`");
    // Three copies of one model. The caption is language-tagged, and the chart title shows only
    // its English text.
    const QString strPath = SaveStudy("feeder.tsnd", {"KM-400", "KM-400", "KM-400"});
    // The saved lines are read before opening so they can be compared with the Open holder's items
    // afterwards.
    const QStringList arrSavedLines = TextToLines(ReadDocumentFile(strPath));
    ExpectNewEmptyDocument();

    mobjDocument->OpenDocument(strPath);
    EXPECT_TRUE(mobjWindow->marrErrors.isEmpty());
    EXPECT_TRUE(mobjWindow->marrUpdateLists.empty());
    EXPECT_EQ(mobjWindow->mstrFilePath, strPath);
    EXPECT_EQ(Components().GetCount(), 3);
    EXPECT_EQ(mobjWindow->Host().PaneItems().size(), 3u);
    EXPECT_EQ(mobjWindow->Host().ChartScene().GroupCount(), 3);
    EXPECT_EQ(mobjWindow->Host().SelectedIndex(), 0);
    EXPECT_EQ(mobjWindow->Host().ChartScene().Title(), "Feeder A");
    EXPECT_FALSE(mobjDocument->IsDocumentModified());
    EXPECT_EQ(mobjWindow->mobjOpen.Items(), arrSavedLines);

    // Undoing an edit by hand makes the document unmodified again.
    mobjWindow->mobjEdit.WriteAsInteger("Voltage", 6600);
    EXPECT_TRUE(mobjDocument->IsDocumentModified());
    mobjWindow->mobjEdit.WriteAsInteger("Voltage", 400);
    EXPECT_FALSE(mobjDocument->IsDocumentModified());
}

TEST_F(DocumentTest, ComponentsThatCannotBeDrawnStayInTheDocumentWithAnUndrawnPaneItem)
{
    // Seven entries, in order: drawable, class-less WIDGET, no Data, null Revision, a number
    // instead of a dictionary, a Fail model whose draw throws, drawable. Only the two added
    // through Append are drawn here.
    Append(Component("KM-400"));
    Components().Add(Component("WX-1", "WIDGET"));
    std::unique_ptr<TKVLDataObjectDictionary> objNoData = Component("KM-400");
    objNoData->Remove("Data");
    Components().Add(std::move(objNoData));
    std::unique_ptr<TKVLDataObjectDictionary> objNullRevision = Component("KM-400");
    objNullRevision->GetDictionary("Data")->SetValue("Revision", std::make_unique<TKVLDataObjectNull>());
    Components().Add(std::move(objNullRevision));
    Components().Add(std::make_unique<TKVLDataObjectNumber>(0.0));
    Components().Add(Component("KM-BAD", "MCCB", true));
    Append(Component("KM-400"));
    mobjDocument->SaveDocument(Path("mixed.tsnd"));
    // The holder's items right after saving, to compare with a second save after reopening.
    const QStringList arrSaved = mobjWindow->mobjEdit.Items();
    mobjDocument->ResetDocument();

    mobjDocument->OpenDocument(Path("mixed.tsnd"));
    // Every entry has its item, in document order; the bad ones say why in their caption.
    const std::vector<TTSNDocumentHost::TPaneItem>& arrItems = mobjWindow->Host().PaneItems();
    ASSERT_EQ(arrItems.size(), 7u);
    const QString strNoClass = mobjLang->MessageFormat("ErrorInvlidComponent", {"WX-1 type", "WIDGET", ""});
    const QString arrCaptions[] = {
        "",
        strNoClass,
        mobjLang->MessageFormat("ErrorComponentEntryMissing", {"Data"}),
        mobjLang->MessageFormat("ErrorComponentEntryInvalid", {"\"Revision\": null"}),
        mobjLang->MessageFormat("ErrorNotAComponent", {"0"}),
        mobjLang->MessageFormat("ErrorComponentNotDrawn", {"The catalogue curve is broken."}),
        "",
    };
    // Drawn items take the model number as title. Undrawn ones take the model type when their Data
    // can be read, and an empty title when there is no Data or the entry is not a dictionary.
    const QString arrTitles[] = {"KM-400", "WX-1 type", "", "KM-400 type", "", "KM-BAD type", "KM-400"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(arrItems[size_t(i)].mstrCaption, arrCaptions[i]) << i;
        EXPECT_EQ(arrItems[size_t(i)].mstrTitle, arrTitles[i]) << i;
    }
    // Only the two drawable entries add chart groups.
    EXPECT_EQ(mobjWindow->Host().ChartScene().GroupCount(), 2);
    EXPECT_EQ(mobjWindow->Host().SelectedIndex(), 0);

    // One message lists them by position.
    ASSERT_EQ(mobjWindow->marrErrors.size(), 1);
    // Positions count from 1, and the model type follows the position only when it can be read.
    const QStringList arrLines = {"#2 WX-1 type: " + arrCaptions[1], "#3: " + arrCaptions[2],
                                  "#4 KM-400 type: " + arrCaptions[3], "#5: " + arrCaptions[4],
                                  "#6 KM-BAD type: " + arrCaptions[5]};
    EXPECT_EQ(mobjWindow->marrErrors[0],
              mobjLang->MessageText("ErrorComponentsNotLoaded") + "\r\n\r\n" + arrLines.join("\r\n"));

    // Nothing of them is lost: saved again, the study is the one that was opened.
    EXPECT_FALSE(mobjDocument->IsDocumentModified());
    mobjDocument->SaveDocument(Path("mixed-again.tsnd"));
    EXPECT_EQ(mobjWindow->mobjEdit.Items(), arrSaved);
}

// In study order: KM-100 at position 2 has catalogue revision 2 against 1, so it is Updated.
// KM-OLD at 3 is deprecated and lists only its replacements that exist, leaving out KM-NONE.
// KM-300 at 4 was re-issued without a notice and is not listed. KM-200 at 5 is Modified, and its
// CRLF notice reads as "Trip curve revised".
TEST_F(DocumentTest, UpdateListShowsRevisedWithdrawnAndNotifiedModels)
{
    const QString strPath = SaveStudy("old.tsnd", {"KM-400", "KM-100", "KM-OLD", "KM-300", "KM-200"});
    mobjDocument->OpenDocument(strPath);
    ASSERT_EQ(mobjWindow->marrUpdateLists.size(), 1u);
    const std::vector<TTSNUpdateListRow>& arrRows = mobjWindow->marrUpdateLists[0];
    ASSERT_EQ(arrRows.size(), 3u);
    // Flattens a row to texts, with the position as a number, so whole rows compare in one
    // expectation.
    auto Row = [](const TTSNUpdateListRow& r) {
        return QStringList{QString::number(r.mintPosition), r.mstrModel, r.mstrUpdate, r.mstrReplacement,
                           r.mstrDescription};
    };
    EXPECT_EQ(Row(arrRows[0]), (QStringList{"2", "KM-100 type", "Updated", "-", ""}));
    EXPECT_EQ(Row(arrRows[1]),
              (QStringList{"3", "KM-OLD type", "Discontinued", "KM-100 type, KM-200 type", ""}));
    EXPECT_EQ(Row(arrRows[2]), (QStringList{"5", "KM-200 type", "Modified", "-", "Trip curve revised"}));
    // The check changes nothing.
    EXPECT_FALSE(mobjDocument->IsDocumentModified());
}

TEST_F(DocumentTest, UpdatedComponentIsSavedWithPropertiesBeforeData)
{
    Append(Component("KM-100"));
    TKVLDataObjectDictionary& objComponent = *Components().GetValue(0)->AsDictionary();
    TTSNComponentClassPtr objClass =
        TTSNComponentFactory::GetInstanceOfComponent(mobjWindow->Host(), objComponent);
    // KM-100 is stored at revision 1 and the catalogue has revision 2, so the update reports a
    // change.
    ASSERT_TRUE(objClass->UpdateComponent(objComponent));
    mobjDocument->SaveDocument(Path("updated.tsnd"));

    TKVLDataObject objSaved;
    ParseDocumentText(ReadDocumentFile(Path("updated.tsnd")), objSaved);
    const TKVLDataObjectDictionary* objFirst =
        objSaved.Data()->GetArray("Components")->GetValue(0)->AsDictionary();
    // The saved component keeps exactly two keys, Properties before Data, with the catalogue's
    // revision.
    ASSERT_EQ(objFirst->GetCount(), 2);
    EXPECT_EQ(objFirst->GetKey(0), "Properties");
    EXPECT_EQ(objFirst->GetKey(1), "Data");
    EXPECT_EQ(objFirst->FindAndReadAsString("Data.Revision"), "2");
}

// ---------------------------------------------------------------------------------------------------
// Saving

TEST_F(DocumentTest, FailedSaveLeavesThePreviousFileAndTheDocumentStateAsTheyWere)
{
    // The study is opened so that FileSave writes to its path, not through a dialog.
    const QString strPath = SaveStudy("study.tsnd", {"KM-400"});
    mobjDocument->OpenDocument(strPath);
    const QByteArray bytBefore = ReadBytes(strPath);
    const QStringList arrOpenBefore = mobjWindow->mobjOpen.Items();

    // A long description that does not compress makes the new file far larger than the old one; the
    // file size limit then stops the write half-way, as a full disk would.
    QString strNoise;
    // A fixed seed gives the same 40000 letters from A to Z on every run.
    quint32 intSeed = 12345;
    for (int i = 0; i < 40000; ++i) {
        intSeed = intSeed * 1103515245u + 12345u;
        strNoise += QChar(u'A' + (intSeed >> 16) % 26);
    }
    mobjWindow->mobjEdit.WriteAsString("Description", strNoise);
    ASSERT_LT(bytBefore.size(), 8192);

    // The old limit and handler are kept for restoring. SIGXFSZ is ignored so that writing past
    // the limit fails with an error instead of ending the process. The 8192-byte limit sits above
    // the old file's size, so only the new, larger write is cut off.
    rlimit recOld{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &recOld), 0);
    const auto evtOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit recSmall = recOld;
    recSmall.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &recSmall), 0);
    bool blnThrown = false;
    try {
        mobjDocument->FileSave();
    } catch (const TKVLError&) {
        blnThrown = true;
    }
    // Limit and handler are restored before the checks, so later tests write without the limit.
    setrlimit(RLIMIT_FSIZE, &recOld);
    std::signal(SIGXFSZ, evtOldHandler);

    EXPECT_TRUE(blnThrown);
    // The old file is untouched and the Open holder keeps its items, so the document still counts
    // as modified against them.
    EXPECT_EQ(ReadBytes(strPath), bytBefore);
    EXPECT_EQ(mobjWindow->mobjOpen.Items(), arrOpenBefore);
    EXPECT_EQ(mobjWindow->mstrFilePath, strPath);
    EXPECT_TRUE(mobjDocument->IsDocumentModified());
    // Only the study is in the folder: no temporary file was left behind.
    EXPECT_EQ(QDir(mobjDir.path()).entryList({"study*"}, QDir::Files), QStringList{"study.tsnd"});
}

TEST_F(DocumentTest, SaveQuestionOfNewOpenAndClose)
{
    struct TCase
    {
        const char* mpszName;
        std::vector<TSaveAnswer> marrAnswers;
        bool mblnSaveDialogOk;
        bool mblnReset; // the document was replaced
        bool mblnSaved; // a file was written
    };
    // Each action runs with each answer. The expected count is 1 when the document was kept, 2
    // when Open replaced it with other.tsnd, and 0 when New or Close replaced it.
    const TCase arrCases[] = {
        {"cancel", {TSaveAnswer::Cancel}, true, false, false},
        {"no", {TSaveAnswer::No}, true, true, false},
        {"yes, saved", {TSaveAnswer::Yes}, true, true, true},
        // Yes on a new document asks for a file; cancelling that keeps the document.
        {"yes, save cancelled", {TSaveAnswer::Yes}, false, false, false},
    };
    using TAction = void (TDiagramDocument::*)();
    const std::pair<const char*, TAction> arrActions[] = {{"new", &TDiagramDocument::FileNew},
                                                          {"close", &TDiagramDocument::FileClose},
                                                          {"open", &TDiagramDocument::FileOpen}};
    const QString strOther = SaveStudy("other.tsnd", {"KM-400", "KM-400"});
    for (const auto& [pszAction, evtAction] : arrActions) {
        for (const TCase& objCase : arrCases) {
            SCOPED_TRACE(QString("%1 / %2").arg(pszAction, objCase.mpszName).toStdString());
            // Resetting and appending gives a modified new document with no path. The question
            // therefore names NewDocumentName, and a Yes leads to the save dialog.
            mobjDocument->ResetDocument();
            Append(Component("KM-400"));
            ASSERT_TRUE(mobjDocument->IsDocumentModified());
            const QString strSaved = Path(QString("saved-%1-%2.tsnd").arg(pszAction, objCase.mpszName));
            // An empty answer makes the save dialog act as cancelled.
            mobjWindow->mstrSaveAnswer = objCase.mblnSaveDialogOk ? strSaved : QString();
            // Used only by FileOpen, once the question lets it go on.
            mobjWindow->mstrOpenAnswer = strOther;
            mobjWindow->marrAnswers.assign(objCase.marrAnswers.begin(), objCase.marrAnswers.end());
            mobjWindow->marrQuestions.clear();

            (mobjDocument.get()->*evtAction)();
            EXPECT_EQ(mobjWindow->marrQuestions,
                      QStringList{
                          mobjLang->MessageFormat("ConfirmSave", {mobjLang->LabelText("NewDocumentName")})});
            EXPECT_EQ(QFileInfo::exists(strSaved), objCase.mblnSaved);
            const int intExpected = !objCase.mblnReset ? 1 : QByteArray(pszAction) == "open" ? 2 : 0;
            EXPECT_EQ(Components().GetCount(), intExpected);
            EXPECT_EQ(int(mobjWindow->Host().PaneItems().size()), intExpected);
        }
    }
}

TEST_F(DocumentTest, FileDialogsGetTheLanguageFiltersAndTheDocumentFolder)
{
    EXPECT_EQ(DocumentFileFilter(*mobjLang, false), mobjLang->LabelText("FileType.tsnd") + "|*.tsnd");
    EXPECT_EQ(DocumentFileFilter(*mobjLang, true), mobjLang->LabelText("FileType.tsnd") + "|*.tsnd|" +
                                                       mobjLang->LabelText("FileType.all files") + "|*.*");
    EXPECT_FALSE(mobjLang->LabelText("FileType.tsnd").isEmpty());
    EXPECT_EQ(QtFileDialogFilter("Diagram files|*.tsnd|All files|*.*"),
              "Diagram files (*.tsnd);;All files (*)");

    // The open dialog answer is empty, so the dialog is cancelled. With no path it starts in the
    // documents folder with no file name, and no question comes first because the new document is
    // unmodified.
    mobjDocument->FileOpen(); // cancelled: nothing else happens
    EXPECT_EQ(mobjWindow->mobjLastSetup.mstrFolder, "/home/user/Documents");
    EXPECT_TRUE(mobjWindow->mobjLastSetup.mstrFileName.isEmpty());
    EXPECT_EQ(mobjWindow->mobjLastSetup.mstrDefaultSuffix, "tsnd");
    EXPECT_TRUE(mobjWindow->marrQuestions.isEmpty());

    // With a path, the save dialog starts in that file's folder and name, and its filter has no
    // all-files pair.
    mobjWindow->mstrFilePath = Path("sub/a.tsnd");
    mobjDocument->FileSaveAs();
    EXPECT_EQ(mobjWindow->mobjLastSetup.mstrFolder, Path("sub"));
    EXPECT_EQ(mobjWindow->mobjLastSetup.mstrFileName, "a.tsnd");
    EXPECT_EQ(mobjWindow->mobjLastSetup.mstrFilter, DocumentFileFilter(*mobjLang, false));
}

TEST_F(DocumentTest, DiagramPropertiesStoreTheTextsOfTheCurrentLanguage)
{
    // Edit and New get the same two-language caption, so the document starts unmodified while the
    // dialog shows only the English text.
    mobjWindow->mobjEdit.WriteAsString("Caption", "English=`Main`\tJapanese=`主`");
    mobjWindow->mobjNew.WriteAsString("Caption", "English=`Main`\tJapanese=`主`");

    // OK without a change leaves the document as it was.
    mobjWindow->mstrNewCaption = "Main";
    mobjWindow->mstrNewDescription = "";
    mobjDocument->DiagramProperties();
    EXPECT_EQ(mobjWindow->marrShownProperties, (QStringList{"Main", ""}));
    EXPECT_FALSE(mobjDocument->IsDocumentModified());

    mobjWindow->mstrNewCaption = "Main switchboard";
    mobjWindow->mstrNewDescription = "Line 1\nLine 2";
    mobjDocument->DiagramProperties();
    // Only the English part is replaced and the Japanese part is kept. The description's LF
    // becomes CRLF, with a CRLF added at the end.
    EXPECT_EQ(mobjWindow->mobjEdit.ReadAsString("Caption"), "English=`Main switchboard`\tJapanese=`主`");
    EXPECT_EQ(mobjWindow->mobjEdit.ReadAsString("Description"), "English=`Line 1\r\nLine 2\r\n`");
    EXPECT_EQ(mobjWindow->Host().ChartScene().Title(), "Main switchboard");

    // When the dialog is cancelled, the third call shows the stored values and nothing changes.
    mobjWindow->mblnPropertiesOk = false;
    mobjWindow->mstrNewCaption = "ignored";
    mobjDocument->DiagramProperties();
    EXPECT_EQ(mobjWindow->marrShownProperties.mid(4),
              (QStringList{"Main switchboard", "Line 1\r\nLine 2\r\n"}));
    EXPECT_EQ(mobjWindow->mobjEdit.ReadAsString("Caption"), "English=`Main switchboard`\tJapanese=`主`");
}

TEST_F(DocumentTest, TitleBlockRoundTripsAndAStudyWithoutOneSavesByteForByte)
{
    mobjWindow->mobjEdit.WriteAsString("Caption", "English=`Feeder`");
    const QString strPath = SaveStudy("plain.tsnd", {"KM-400", "KM-100"});
    const QByteArray bytOriginal = ReadBytes(strPath);
    ASSERT_FALSE(bytOriginal.isEmpty());

    // Opened, the dialog confirmed without a change, saved again: the same bytes.
    mobjDocument->OpenDocument(strPath);
    mobjWindow->mstrNewCaption = "Feeder";
    mobjDocument->DiagramProperties();
    EXPECT_TRUE(mobjWindow->mobjShownTitleBlock.IsEmpty());
    EXPECT_FALSE(mobjDocument->IsDocumentModified());
    mobjDocument->SaveDocument(Path("unchanged.tsnd"));
    EXPECT_EQ(ReadBytes(Path("unchanged.tsnd")), bytOriginal);

    // Filled in, saved and opened again: every field comes back, and the dialog shows them.
    TTitleBlock objBlock;
    // One value per field in TField order; the list must have at least tbfCount entries.
    const QStringList arrValues{"Plant 3 extension", "Aldgate Foods", "K. Ito", "M. Sato", "2026-03-04", "B",
                                "E-1023-04"};
    for (int i = 0; i < TTitleBlock::tbfCount; ++i)
        objBlock.SetValue(TTitleBlock::TField(i), arrValues[i]);
    mobjWindow->mobjNewTitleBlock = objBlock;
    mobjDocument->DiagramProperties();
    EXPECT_TRUE(mobjDocument->IsDocumentModified());
    mobjDocument->SaveDocument(Path("filled.tsnd"));
    mobjDocument->OpenDocument(Path("filled.tsnd"));
    EXPECT_EQ(TTitleBlock::Read(*mobjWindow->mobjEdit.Data()), objBlock);
    EXPECT_EQ(mobjWindow->mobjEdit.FindAndReadAsString("TitleBlock.DrawingNo"), "E-1023-04");
    mobjWindow->mobjNewTitleBlock.reset();
    mobjDocument->DiagramProperties();
    EXPECT_EQ(mobjWindow->mobjShownTitleBlock, objBlock);

    // Every field emptied: the key goes, and the file is the one without a title block again.
    mobjWindow->mobjNewTitleBlock = TTitleBlock();
    mobjDocument->DiagramProperties();
    EXPECT_FALSE(mobjWindow->mobjEdit.Data()->Exists("TitleBlock"));
    mobjDocument->SaveDocument(Path("emptied.tsnd"));
    EXPECT_EQ(ReadBytes(Path("emptied.tsnd")), bytOriginal);
}

TEST_F(DocumentTest, PropertiesDialogEditsTheTitleBlockInBothLanguages)
{
    TFormDiagramProperty objDialog(nullptr, mobjLang);
    // Caption and description are set directly; the title block starts empty apart from the client
    // field.
    TDiagramProperties objIn{"Caption", "Line 1", {}};
    objIn.mobjTitleBlock.SetValue(TTitleBlock::tbfClient, "Aldgate Foods");
    objDialog.SetProperties(objIn);
    EXPECT_EQ(objDialog.EditTitleBlock(TTitleBlock::tbfClient)->text(), "Aldgate Foods");
    // Surrounding spaces are trimmed when the properties are read back, so "  C " becomes "C".
    objDialog.EditTitleBlock(TTitleBlock::tbfRevision)->setText("  C ");
    const TDiagramProperties objOut = objDialog.Properties();
    EXPECT_EQ(objOut.mobjTitleBlock.Value(TTitleBlock::tbfClient), "Aldgate Foods");
    EXPECT_EQ(objOut.mobjTitleBlock.Value(TTitleBlock::tbfRevision), "C");
    EXPECT_EQ(objOut.mstrCaption, "Caption");

    // Every field is labelled from the language file, in English and in Japanese.
    for (const char* pszLanguage : {"English", "Japanese"}) {
        TKVLFmxLang objLang;
        objLang.SetFolder(TSN_BIN_DIR "/Languages");
        objLang.SetLanguage(pszLanguage);
        TFormDiagramProperty objTranslated(nullptr, &objLang);
        for (int i = 0; i < TTitleBlock::tbfCount; ++i) {
            // Each field's label is found by the object name "Label" plus the field's key, and its
            // text comes from the form's language entry.
            const QString strName =
                QStringLiteral("Label") + QLatin1String(TTitleBlock::Key(TTitleBlock::TField(i)));
            const auto* objLabel = objTranslated.findChild<QLabel*>(strName);
            ASSERT_NE(objLabel, nullptr) << strName.toStdString();
            EXPECT_EQ(objLabel->text(), objLang.UIText("FormDiagramProperty." + strName)) << pszLanguage;
            EXPECT_FALSE(objLabel->text().isEmpty());
            EXPECT_FALSE(objLang.LabelText(TTitleBlock::LabelKey(TTitleBlock::TField(i))).isEmpty());
        }
    }
}

TEST_F(DocumentTest, DialogsLimitTheirTextsAndTranslateTheirColumns)
{
    TFormDiagramProperty objProperties(nullptr, mobjLang);
    // A 300-character caption is cut to cintMaxCaptionLength, and 1100 characters of description
    // are cut to cintMaxDescriptionLength.
    objProperties.SetCaption(QString(300, 'c'));
    EXPECT_EQ(objProperties.Caption().size(), TFormDiagramProperty::cintMaxCaptionLength);
    objProperties.MemoDescription()->setPlainText(QString(1100, 'd'));
    EXPECT_EQ(objProperties.Description().size(), TFormDiagramProperty::cintMaxDescriptionLength);
    // CRLF becomes LF and the trailing line end is dropped.
    objProperties.SetDescription("a\r\nb\r\n");
    EXPECT_EQ(objProperties.Description(), "a\nb");

    TFormUpdateComponentList objList(nullptr, mobjLang);
    EXPECT_GE(objList.minimumWidth(), 720);
    EXPECT_GE(objList.minimumHeight(), 320);
    // Columns run position, model, update, replacement, description, so column 3 holds the
    // replacement; its header text comes from the language file with a backslash separator.
    objList.SetRows({{3, "KM-OLD type", "Discontinued", "KM-100 type", ""}});
    ASSERT_EQ(objList.StringGridList()->rowCount(), 1);
    EXPECT_EQ(objList.StringGridList()->item(0, 0)->text(), "3");
    EXPECT_EQ(objList.StringGridList()->item(0, 3)->text(), "KM-100 type");
    EXPECT_EQ(objList.StringGridList()->horizontalHeaderItem(3)->text(),
              mobjLang->UIText("FormUpdateComponentList\\StringGridList.StringColumnReplacement", "\\"));
    EXPECT_EQ(objList.windowTitle(), mobjLang->UIText("FormUpdateComponentList.@"));
}

} // namespace
