/*
 * Checks the two-way lookups between setting texts and the indices, pens, pixel widths, scales,
 * alignments, font styles and symbols used to draw curves. Matching is case-sensitive throughout.
 * Unknown text falls back to 0, -1, Qt::NoPen, an empty string or a default scale, except for
 * alignments and font styles, which throw TKVLError with a message naming the text.
 */
#include "curves/unit_common.h"
#include "foundation/errors.h"

#include <QFont>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shared by key and width cases, and for widths mintIndex holds the expected pixel count.
struct TTextIndexCase
{
    QString mstrText;
    int mintIndex;
};

// Keys map to 1 through 3. Lower-case or other text gives 0, and IndexToCurveKey gives an empty
// string outside 1 to 3.
TEST(UnitCommon, CurveKeysRoundTripAndUnknownKeysGiveZero)
{
    const TTextIndexCase larrCases[] = {{"Min", 1}, {"Center", 2}, {"Max", 3}, {"", 0}, {"min", 0}, {"@", 0}};
    for (const TTextIndexCase& c : larrCases) {
        EXPECT_EQ(CurveKeyToIndex(c.mstrText), c.mintIndex) << c.mstrText.toStdString();
        if (c.mintIndex > 0) {
            EXPECT_EQ(IndexToCurveKey(c.mintIndex), c.mstrText);
        }
    }
    for (int lintIndex : {-1, 0, 4})
        EXPECT_TRUE(IndexToCurveKey(lintIndex).isEmpty()) << lintIndex;
}

// Part numbers are one-based positions in this list, so an unknown part is 0. "67DG/51G" is a
// single part name, and its backslash-escaped form is not recognised.
TEST(UnitCommon, CurvePartsAreNumberedInTableOrder)
{
    const QStringList larrParts = {"@",      "TD",  "LTD",  "STD",  "OC",       "OL",   "DT",
                                   "DT1",    "DT2", "INST", "GF",   "51OC",     "51DT", "51DT2",
                                   "50INST", "50G", "51G",  "67DG", "67DG/51G", "EL"};
    for (int i = 0; i < larrParts.size(); ++i)
        EXPECT_EQ(CurvePartToIndex(larrParts[i]), i + 1) << larrParts[i].toStdString();
    for (const char* lstrUnknown : {"", "Center", "inst", "67DG\\/51G"})
        EXPECT_EQ(CurvePartToIndex(lstrUnknown), 0) << lstrUnknown;
}

// Indices run 0 to 4 in this order. "DashDot" without its space is unknown and gives Qt::NoPen and
// -1.
TEST(UnitCommon, LineTypes)
{
    struct TCase
    {
        QString mstrText;
        Qt::PenStyle menmPen;
        int mintIndex;
    };
    const TCase larrCases[] = {{"Solid", Qt::SolidLine, 0},
                               {"Dash", Qt::DashLine, 1},
                               {"Dot", Qt::DotLine, 2},
                               {"Dash Dot", Qt::DashDotLine, 3},
                               {"Dash Dot Dot", Qt::DashDotDotLine, 4},
                               {"DashDot", Qt::NoPen, -1},
                               {"", Qt::NoPen, -1},
                               {"solid", Qt::NoPen, -1}};
    for (const TCase& c : larrCases) {
        EXPECT_EQ(LineTypeToPenStyle(c.mstrText), c.menmPen) << c.mstrText.toStdString();
        EXPECT_EQ(LineTypeToIndex(c.mstrText), c.mintIndex) << c.mstrText.toStdString();
        if (c.mintIndex >= 0) {
            EXPECT_EQ(IndexToLineType(c.mintIndex), c.mstrText);
        }
    }
    EXPECT_TRUE(IndexToLineType(-1).isEmpty());
    EXPECT_TRUE(IndexToLineType(5).isEmpty());
}

// Widths map to 1, 3 and 5 pixels, with 0 for unknown text. Every size has a short and a long
// name, and both "Medium" and "Middle" give 0.2, the same value unknown names fall back to.
TEST(UnitCommon, LineWidthsAndSizesFallBackToDefaults)
{
    const TTextIndexCase larrWidths[] = {{"Thin", 1}, {"Medium", 3}, {"Thick", 5}, {"", 0}, {"thick", 0}};
    for (const TTextIndexCase& c : larrWidths)
        EXPECT_EQ(LineWidthToPixels(c.mstrText), c.mintIndex) << c.mstrText.toStdString();

    const std::pair<QString, double> larrSizes[] = {{"XS", 0.075},        {"Extra Small", 0.075},
                                                    {"S", 0.1},           {"Small", 0.1},
                                                    {"M", 0.2},           {"Medium", 0.2},
                                                    {"Middle", 0.2},      {"L", 0.3},
                                                    {"Large", 0.3},       {"XL", 0.5},
                                                    {"Extra Large", 0.5}, {"", 0.2},
                                                    {"Huge", 0.2},        {"xl", 0.2}};
    for (const auto& [lstrName, ldblScale] : larrSizes)
        EXPECT_DOUBLE_EQ(SizeNameToScale(lstrName), ldblScale) << lstrName.toStdString();
}

// Each horizontal value must survive a round trip through its text. Vertical text and the combined
// Qt flags are checked one way only.
TEST(UnitCommon, AlignmentsConvertBothWaysAndRejectUnknownTexts)
{
    EXPECT_EQ(TextToHorzAlign("Center"), THorzAlign::Center);
    EXPECT_EQ(TextToHorzAlign("Left"), THorzAlign::Left);
    EXPECT_EQ(TextToHorzAlign("Right"), THorzAlign::Right);
    for (THorzAlign a : {THorzAlign::Center, THorzAlign::Left, THorzAlign::Right})
        EXPECT_EQ(TextToHorzAlign(HorzAlignToText(a)), a);
    EXPECT_EQ(TextToVertAlign("Middle"), TVertAlign::Middle);
    EXPECT_EQ(TextToVertAlign("Top"), TVertAlign::Top);
    EXPECT_EQ(TextToVertAlign("Bottom"), TVertAlign::Bottom);
    EXPECT_EQ(ToQtAlignment(THorzAlign::Right, TVertAlign::Top), Qt::AlignRight | Qt::AlignTop);

    // Holding each failing call as a callable lets every case run in the same try block and
    // compare its message.
    struct TCase
    {
        std::function<void()> mfncCall;
        QString mstrMessage;
    };
    const TCase larrErrors[] = {
        {[] { TextToHorzAlign("Middle"); }, "Undefined Horizontal Text Align. \"Middle\""},
        {[] { TextToHorzAlign(""); }, "Undefined Horizontal Text Align. \"\""},
        {[] { TextToVertAlign("Center"); }, "Undefined Vertical Text Align. \"Center\""},
        {[] { TextToFontStyle("bold"); }, "Undefined Font Style. \"bold\""},
        {[] { TextToFontStyles("Bold, Heavy"); }, "Undefined Font Style. \"Heavy\""},
    };
    for (const TCase& c : larrErrors) {
        try {
            c.mfncCall();
            ADD_FAILURE() << "no error for " << c.mstrMessage.toStdString();
        } catch (const TKVLError& e) {
            EXPECT_EQ(e.Message(), c.mstrMessage);
        }
    }
}

// Parsing trims spaces, drops repeats and empty entries, and accepts names in any order. Writing
// always uses the order Bold, Italic, Underline, StrikeOut.
TEST(UnitCommon, FontStyleSetsConvertInFixedOrder)
{
    struct TCase
    {
        QString mstrText;
        TFontStyles msetStyles;
        QString mstrWritten;
    };
    using S = TFontStyle;
    const TCase larrCases[] = {
        {"Underline,Bold", {S::Underline, S::Bold}, "Bold,Underline"},
        {" StrikeOut , Italic ", {S::Italic, S::StrikeOut}, "Italic,StrikeOut"},
        {"Bold,Italic,Underline,StrikeOut",
         {S::Bold, S::Italic, S::Underline, S::StrikeOut},
         "Bold,Italic,Underline,StrikeOut"},
        {"Bold,Bold", {S::Bold}, "Bold"},
        {"Italic,", {S::Italic}, "Italic"},
        {"", {}, ""},
    };
    for (const TCase& c : larrCases) {
        EXPECT_EQ(TextToFontStyles(c.mstrText), c.msetStyles) << c.mstrText.toStdString();
        EXPECT_EQ(FontStylesToText(c.msetStyles), c.mstrWritten) << c.mstrText.toStdString();
    }

    QFont lobjFont;
    lobjFont.setItalic(true);
    // Every style absent from the set is switched off, which is why the italic set beforehand is
    // cleared.
    ApplyFontStyles(lobjFont, {S::Bold, S::StrikeOut});
    EXPECT_TRUE(lobjFont.bold());
    EXPECT_FALSE(lobjFont.italic());
    EXPECT_TRUE(lobjFont.strikeOut());
}

// Categories without their own symbol, TOOLS among them, fall back to "Line". For ACB and VCB, the
// OCR subcategories shown add "+OCR", while an MCCB subcategory leaves "CB" unchanged.
TEST(UnitCommon, DefaultSymbols)
{
    struct TCase
    {
        QString mstrCategory;
        QString mstrSubCategory;
        QString mstrSymbol;
    };
    const TCase larrCases[] = {{"T", "", "Transformer"},
                               {"OCR", "R", "OCR"},
                               {"MVPF", "", "PF"},
                               {"LVPF", "", "PF"},
                               {"MCCB", "", "CB"},
                               {"MCCB", "ThermalMagnetic", "CB"},
                               {"MCB", "", "CB"},
                               {"ELCB", "", "ELCB"},
                               {"OLR", "", "OLR"},
                               {"MMS", "", "MMS"},
                               {"CMC", "", "CMC"},
                               {"ACB", "", "CB"},
                               {"ACB", "OCR.KLX-1L", "CB+OCR"},
                               {"VCB", "", "CB"},
                               {"VCB", "OCR.YD40-K", "CB+OCR"},
                               {"TOOLS", "Text", "Line"},
                               {"XYZ", "", "Line"},
                               {"", "", "Line"}};
    for (const TCase& c : larrCases)
        EXPECT_EQ(DefaultSymbolOfCategory(c.mstrCategory, c.mstrSubCategory), c.mstrSymbol)
            << c.mstrCategory.toStdString() << "/" << c.mstrSubCategory.toStdString();
}

} // namespace
