/*
 * Tests a DXF reader and writer by loading hand-built drawings from bytes and checking what comes
 * back: byte-exact round trips, typed records, text encoding per version, row-numbered parse
 * errors, header variables, handles, and the static name, colour and text-escape helpers. Dxf
 * builds the raw bytes, SampleDrawing packs the quirks every round-trip test relies on, Load pairs
 * LoadFromBytes with SaveToBytes, and ParseErrorOf turns a failed load into its message text.
 */
#include "output/dxf/dxf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Turns the QString into std::string so each comparison against a literal compares contents and
// prints readable text on failure.
std::string S(const QString& astrText)
{
    return astrText.toStdString();
}

// Pairs as text lines joined by CR LF, codes right-aligned in three places.
QByteArray Dxf(std::initializer_list<std::pair<int, const char*>> aarrPairs)
{
    QByteArray bytOut;
    for (const auto& [intCode, pszValue] : aarrPairs)
        bytOut += QByteArray::number(intCode).rightJustified(3, ' ') + "\r\n" + pszValue + "\r\n";
    return bytOut;
}

// A small drawing with a quirk in every place a careless writer would normalise: blanks around
// values, an odd-width code, a polyline, a header point, a block and an unknown section.
QByteArray SampleDrawing(const char* apszVersion)
{
    // $HANDSEED 2A feeds the handle test, $EXTMIN and $EXTMAX feed Bounds, and the version string
    // picks the text encoding, so each test can build the same drawing for the version it needs.
    return Dxf({{0, "SECTION"},  {2, "HEADER"},   {9, "$ACADVER"},  {1, apszVersion}, {9, "$HANDSEED"},
                {5, "2A"},       {9, "$EXTMIN"},  {10, "0.0"},      {20, "-5.25"},    {30, "0.0"},
                {9, "$EXTMAX"},  {10, "420"},     {20, "297.000"},  {30, "0.0"},      {0, "ENDSEC"},
                {0, "SECTION"},  {2, "TABLES"},   {0, "TABLE"},     {2, "LAYER"},     {70, "     1"},
                {0, "LAYER"},    {2, "0"},        {70, "     0"},   {62, "     7"},   {6, "CONTINUOUS"},
                {0, "ENDTAB"},   {0, "ENDSEC"},   {0, "SECTION"},   {2, "BLOCKS"},    {0, "BLOCK"},
                {8, "0"},        {2, "MARK"},     {70, "0"},        {0, "CIRCLE"},    {8, "0"},
                {40, "1.5"},     {0, "ENDBLK"},   {8, "0"},         {0, "ENDSEC"},    {0, "SECTION"},
                {2, "ENTITIES"}, {0, "LINE"},     {8, "GRID"},      {10, " 1.50 "},   {20, "2"},
                {11, "3"},       {21, "4"},       {0, "POLYLINE"},  {8, "0"},         {66, "1"},
                {0, "VERTEX"},   {10, "1"},       {20, "1"},        {0, "VERTEX"},    {10, "2"},
                {20, "2"},       {0, "SEQEND"},   {1001, "APP"},    {0, "TEXT"},      {1, "Größe"},
                {0, "ENDSEC"},   {0, "SECTION"},  {2, "THUMBNAILIMAGE"}, {90, "4"},   {310, "DEADBEEF"},
                {0, "ENDSEC"},   {0, "EOF"}});
}

// Returns what the loaded object writes back, so a test can compare it straight against the input
// bytes.
QByteArray Load(TKVLDxf& aobjDxf, const QByteArray& abytData)
{
    aobjDxf.LoadFromBytes(abytData);
    return aobjDxf.SaveToBytes();
}

// Only EKVLDxfParseError is caught; any other exception escapes and fails the test, and a load
// that succeeds yields a text no expectation matches.
std::string ParseErrorOf(const QByteArray& abytData)
{
    TKVLDxf objDxf;
    try {
        objDxf.LoadFromBytes(abytData);
    } catch (const EKVLDxfParseError& objError) {
        return S(objError.Message());
    }
    return "no error";
}

} // namespace

TEST(Dxf, UnchangedDrawingIsWrittenBackByteForByte)
{
    // One old and two newer versions, so the round trip is checked with both a single-byte and a
    // UTF-8 text encoding.
    for (const char* pszVersion : {"AC1009", "AC1015", "AC1021"}) {
        TKVLDxf objDxf;
        const QByteArray bytSource = SampleDrawing(pszVersion);
        EXPECT_EQ(Load(objDxf, bytSource), bytSource) << pszVersion;
    }
}

TEST(Dxf, RecordsGetTheirTypedClasses)
{
    TKVLDxf objDxf;
    objDxf.LoadFromBytes(SampleDrawing("AC1009"));
    EXPECT_EQ(S(objDxf.Version()), "AC1009");
    // "297.000" must read as 297 and "-5.25" as a negative Y for the rectangle to match.
    EXPECT_EQ(objDxf.Bounds(), QRectF(QPointF(0, -5.25), QPointF(420, 297)));

    const TKVLDxfTable* objLayers = objDxf.TablesSection()->Table(u"LAYER");
    ASSERT_NE(objLayers, nullptr);
    // The 70 pair was written as "     1", so the count is parsed through its padding.
    EXPECT_EQ(objLayers->MaximumNo(), 1);
    const auto* objLayer = dynamic_cast<const TKVLDxfLayer*>(objLayers->Items().at(0).get());
    ASSERT_NE(objLayer, nullptr);
    EXPECT_EQ(S(objLayer->LayerName()), "0");
    EXPECT_EQ(objLayer->ColorNo(), 7);
    // Palette number 7 comes out as opaque black, 0xFF000000, not white.
    EXPECT_EQ(objLayer->ColorRGB(), 0xFF000000u);
    EXPECT_EQ(S(objLayer->LinetypeName()), "CONTINUOUS");

    const auto& arrEntities = objDxf.EntitiesSection()->Items();
    // Only three entities: the vertices and SEQEND belong to the polyline rather than standing as
    // items of their own.
    ASSERT_EQ(arrEntities.size(), 3u);
    const auto* objLine = dynamic_cast<const TKVLDxfLineObject*>(arrEntities[0].get());
    ASSERT_NE(objLine, nullptr);
    EXPECT_EQ(objLine->FromPos(), QPointF(1.5, 2));
    EXPECT_EQ(objLine->ToPos(), QPointF(3, 4));
    const auto* objPolyline = dynamic_cast<const TKVLDxfPolylineObject*>(arrEntities[1].get());
    ASSERT_NE(objPolyline, nullptr);
    EXPECT_EQ(objPolyline->VertexArray(), (std::vector<QPointF>{{1, 1}, {2, 2}}));
    ASSERT_NE(objPolyline->EndRecord(), nullptr);
    // The 1001 pair after SEQEND stays with the polyline's end record, not the next entity.
    EXPECT_EQ(S(objPolyline->EndRecord()->PairValue(1001)), "APP");

    const TKVLDxfItem* objBlock = objDxf.BlocksSection()->Find(u"MARK");
    ASSERT_NE(objBlock, nullptr);
    // The block holds its one circle as an item, and ENDBLK becomes its end record.
    EXPECT_EQ(objBlock->Items().size(), 1u);
    EXPECT_EQ(S(objBlock->EndRecord()->Key()), "ENDBLK");
}

TEST(Dxf, TextEncodingFollowsTheVersion)
{
    // "Größe" is two bytes in Windows-1252 and four in UTF-8 for "öß".
    TKVLDxf objOld;
    const QByteArray bytOld = SampleDrawing("AC1015");
    // Re-encoding the UTF-8 sample to one byte per character gives the file an AC1015 drawing
    // would carry.
    const QByteArray bytOldLatin = QString::fromUtf8(bytOld).toLatin1();
    EXPECT_EQ(Load(objOld, bytOldLatin), bytOldLatin);
    // Item 2 is the TEXT entity; the same string must come back from the single-byte file.
    EXPECT_EQ(S(static_cast<TKVLDxfTextObject*>(objOld.EntitiesSection()->Items().at(2).get())->Text()), "Größe");

    TKVLDxf objNew;
    const QByteArray bytNew = SampleDrawing("AC1021");
    EXPECT_EQ(Load(objNew, bytNew), bytNew);
    EXPECT_EQ(S(static_cast<TKVLDxfTextObject*>(objNew.EntitiesSection()->Items().at(2).get())->Text()), "Größe");
    EXPECT_EQ(objNew.Encoding().Kind(), kvlEncoding_Utf8);
}

TEST(Dxf, LineFeedOnlyDrawingReadsLikeCrLf)
{
    const QByteArray bytCrLf = SampleDrawing("AC1015");
    QByteArray bytLf = bytCrLf;
    // Saving writes CR LF again, so the expected output is the original CR LF bytes.
    bytLf.replace("\r\n", "\n");
    TKVLDxf objDxf;
    EXPECT_EQ(Load(objDxf, bytLf), bytCrLf);
}

TEST(Dxf, BrokenDrawingsGiveTheParseErrorWithTheRow)
{
    const QByteArray bytGood = SampleDrawing("AC1009");
    // Cut inside the polyline's vertices: 100 lines of whole pairs, then a code line without value.
    const QList<QByteArray> arrLines = bytGood.split('\n');
    QByteArray bytCut;
    for (int i = 0; i < 101; ++i)
        bytCut += arrLines.at(i) + "\n";
    EXPECT_EQ(ParseErrorOf(bytCut), "Parse error at Row: 102 \"End of file or stream.\"");
    // Cut after a whole pair, inside an entity: the record never ends.
    bytCut.chop(arrLines.at(100).size() + 1);
    EXPECT_EQ(ParseErrorOf(bytCut), "Parse error at Row: 101 \"End of file or stream.\"");

    // Rows count from 1: "x1" is the fifth line, after two pairs, and is not a number.
    EXPECT_EQ(ParseErrorOf(Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + "x1\r\nLINE\r\n"),
              "Parse error at Row: 5 \"Invalid group code. (x1)\"");
    // Inside ENTITIES the reader wants a 0 code to start a record, so the 8 on row 5 is rejected.
    EXPECT_EQ(ParseErrorOf(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {8, "0"}, {0, "ENDSEC"}})),
              "Parse error at Row: 5 \"Invalid group code. (8)\"");
    // After SECTION only a 2 code naming the section is taken; an 8 on row 3 fails.
    EXPECT_EQ(ParseErrorOf(Dxf({{0, "SECTION"}, {8, "HEADER"}})), "Parse error at Row: 3 \"Invalid group code. (8)\"");
    // Code 999 at the very first row is refused as a group code, not skipped.
    EXPECT_EQ(ParseErrorOf(Dxf({{999, "comment"}})), "Parse error at Row: 1 \"Invalid group code. (999)\"");
}

TEST(Dxf, BinaryDrawingIsRefused)
{
    TKVLDxf objDxf;
    // The explicit length of 22 keeps the embedded zero byte, which a plain C string would end at.
    EXPECT_THROW(objDxf.LoadFromBytes(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(40, '\1')),
                 EKVLDxfError);
}

TEST(Dxf, HeaderVariablesAndHandles)
{
    TKVLDxf objDxf;
    objDxf.LoadFromBytes(SampleDrawing("AC1015"));
    // The call hands out the seed 0x2A and moves $HANDSEED on to 2B, stored as four uppercase hex
    // digits.
    EXPECT_EQ(objDxf.NextHandleAutoInc(), 0x2Au);
    EXPECT_EQ(S(objDxf.HeaderSection()->Value(u"$HANDSEED")->Value()), "002B");

    // A variable the header lacks is appended with the value code of its kind.
    const QDateTime dtmStamp(QDate(2026, 3, 1), QTime(18, 30));
    objDxf.SetTDCreate(dtmStamp);
    objDxf.SetLastSavedBy(QStringLiteral("engineer"));
    EXPECT_EQ(objDxf.TDCreate(), dtmStamp);
    // A date variable is stored under code 40, a double holding a Julian day.
    EXPECT_EQ(objDxf.HeaderSection()->Value(u"$TDCREATE")->GroupCode(), 40);
    // 2026-03-01 is Julian day 2461101; the fraction counts from midnight.
    EXPECT_NEAR(objDxf.HeaderSection()->Value(u"$TDCREATE")->ValueAsDouble(), 2461101.0 + 18.5 / 24, 1e-9);
    EXPECT_EQ(S(objDxf.LastSavedBy()), "engineer");
    // The new variable is appended as the last pair of the header, just before its ENDSEC.
    EXPECT_TRUE(objDxf.SaveToBytes().contains("  9\r\n$LASTSAVEDBY\r\n  1\r\nengineer\r\n  0\r\nENDSEC\r\n"));

    TKVLDxf objHeaderless;
    objHeaderless.LoadFromBytes(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}}));
    try {
        // Every header accessor throws EKVLDxfError when the drawing has no HEADER section.
        objHeaderless.Version();
        FAIL() << "a header accessor needs the header";
    } catch (const EKVLDxfError& objError) {
        EXPECT_EQ(S(objError.Message()), "Need section. (HEADER)");
    }
}

TEST(Dxf, SetHandleInsertsPairFiveInFront)
{
    TKVLDxfLayer objLayer;
    objLayer.SetLayerName(QStringLiteral("A"));
    EXPECT_FALSE(objLayer.HasHandle());
    // The handle goes in as a code 5 pair in front of the name, written as at least four hex
    // digits: 0x1F becomes "001F".
    objLayer.SetHandle(0x1F);
    ASSERT_EQ(objLayer.Pairs().size(), 2u);
    EXPECT_EQ(objLayer.Pairs().front().GroupCode(), 5);
    EXPECT_EQ(S(objLayer.Pairs().front().Value()), "001F");
    // A second SetHandle rewrites the existing pair, so the count stays at 2 even for a five-digit
    // handle.
    objLayer.SetHandle(0x12345);
    EXPECT_EQ(objLayer.Handle(), 0x12345u);
    EXPECT_EQ(objLayer.Pairs().size(), 2u);
}

TEST(Dxf, LightweightPolylineKeepsItsCount)
{
    TKVLDxfLWPolylineObject objPolyline;
    // The vertex count lives in pair 90; each AppendVertex returns the new index and rewrites that
    // pair.
    objPolyline.AddPair(TKVLDxfGroupCodeValue::FromInt16(90, 0));
    EXPECT_EQ(objPolyline.AppendVertex({1.25, -3}), 0);
    EXPECT_EQ(objPolyline.AppendVertex({0.1, 1e-7}), 1);
    EXPECT_EQ(objPolyline.Count(), 2);
    EXPECT_EQ(objPolyline.Vertex(1), QPointF(0.1, 1e-7));
    // PairValue finds the first 20 pair, which is the first vertex's Y.
    EXPECT_EQ(S(objPolyline.PairValue(20)), "-3");
    EXPECT_EQ(S(objPolyline.PairValue(90)), "2");
}

TEST(Dxf, NamesFitTheVersion)
{
    struct TCase
    {
        const char* mpszName;
        bool mblnExtended;
        const char* mpszExpected;
    };
    // Spaces, slashes and angle brackets become underscores; without the extended set, letters are
    // also upper-cased and é is replaced too.
    const TCase arrCases[] = {
        {"$1-MCCB 3P/250 A", true, "$1-MCCB_3P_250_A"},
        {"$1-MCCB 3P/250 A", false, "$1-MCCB_3P_250_A"},
        {"$01-ké<y>", true, "$01-ké_y_"},
        {"$01-ké<y>", false, "$01-K__Y_"},
    };
    for (const TCase& objCase : arrCases)
        EXPECT_EQ(S(TKVLDxf::GetCorrectLayerName(QString::fromUtf8(objCase.mpszName), objCase.mblnExtended)),
                  objCase.mpszExpected);
    // A plain name is cut to 31 characters, an extended one to 255.
    EXPECT_EQ(TKVLDxf::GetCorrectLayerName(QString(40, QLatin1Char('a')), false).size(), 31);
    EXPECT_EQ(TKVLDxf::GetCorrectLayerName(QString(300, QLatin1Char('a')), true).size(), 255);
}

TEST(Dxf, NearestPaletteColour)
{
    // White maps to 255 and black to 0, not to 7, though ColorNoToRGB(7) gives black.
    EXPECT_EQ(TKVLDxf::RGBToColorNo(0xFFFF0000u), 1);
    EXPECT_EQ(TKVLDxf::RGBToColorNo(0xFFFFFFFFu), 255);
    EXPECT_EQ(TKVLDxf::RGBToColorNo(0xFF000000u), 0);
    EXPECT_EQ(TKVLDxf::RGBToColorNo(0xFF0000FFu), 5);
    EXPECT_EQ(TKVLDxf::ColorNoToRGB(7), 0xFF000000u);
    EXPECT_EQ(TKVLDxf::ColorNoToRGB(11), 0xFFFF7F7Fu);
    EXPECT_EQ(TKVLDxf::ColorNoToRGB(21), 0xFFFF9F7Fu);
    // Every palette entry is its own nearest colour unless an earlier index holds the same colour.
    for (int i = 1; i < 256; ++i) {
        const int intFound = TKVLDxf::RGBToColorNo(TKVLDxf::ColorNoToRGB(i));
        EXPECT_EQ(TKVLDxf::ColorNoToRGB(intFound), TKVLDxf::ColorNoToRGB(i)) << i;
    }
}

TEST(Dxf, TextEscapes)
{
    // Every character is escaped as \U+ and four hex digits, ASCII included; on reading, a \U
    // without digits is dropped.
    EXPECT_EQ(S(TKVLDxf::StringToCIF(QStringLiteral("Aé"))), "\\U+0041\\U+00E9");
    EXPECT_EQ(S(TKVLDxf::CIFToString(QStringLiteral("x\\U+00E9y\\Uz"))), "xéyz");

    TKVLDxfMTextObject objText;
    objText.SetText(QStringLiteral("a{b}\\c\r\nd"));
    // SetText wraps the text in braces, escapes braces and backslashes, and turns CR LF into \P;
    // Text undoes all of this.
    EXPECT_EQ(S(objText.RawText()), "{a\\{b\\}\\\\c\\Pd}");
    EXPECT_EQ(S(objText.Text()), "a{b}\\c\r\nd");
}

TEST(Dxf, SavingIsAtomic)
{
    QTemporaryDir objDir;
    const QString strPath = objDir.filePath(QStringLiteral("out.dxf"));
    TKVLDxf objDxf;
    objDxf.LoadFromBytes(SampleDrawing("AC1015"));
    objDxf.SaveToFile(strPath);
    QFile objFile(strPath);
    ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(objFile.readAll(), SampleDrawing("AC1015"));
    // A folder that does not exist: an error, and nothing left behind.
    EXPECT_THROW(objDxf.SaveToFile(objDir.filePath(QStringLiteral("none/out.dxf"))), EKVLDxfError);
    // The failed save must leave no stray file in the folder, so only the first output remains.
    EXPECT_EQ(QDir(objDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.dxf")});
}
