/*
 * Maps the fixed option texts of curve settings to indices, enum values and Qt styles, and back.
 * These texts are curve keys and parts, line types and widths, size names, text alignments, font
 * styles and category symbols. Every lookup compares the exact, case-sensitive text with a fixed
 * table. Unknown texts give a neutral result for keys, parts, line types, widths and sizes, but a
 * TKVLError for alignments and font styles. Enum values are cast from table positions, so each
 * table's order must match its enum's order.
 */
#include "curves/unit_common.h"

#include "foundation/errors.h"

#include <QFont>
#include <QStringList>
#include <array>

namespace {

const std::array<QString, 3> gCurveKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};

const std::array<QString, 20> gCurveParts = {u"@"_qs,   u"TD"_qs,   u"LTD"_qs,  u"STD"_qs,      u"OC"_qs,
                                             u"OL"_qs,  u"DT"_qs,   u"DT1"_qs,  u"DT2"_qs,      u"INST"_qs,
                                             u"GF"_qs,  u"51OC"_qs, u"51DT"_qs, u"51DT2"_qs,    u"50INST"_qs,
                                             u"50G"_qs, u"51G"_qs,  u"67DG"_qs, u"67DG/51G"_qs, u"EL"_qs};

const std::array<QString, 5> gLineTypes = {u"Solid"_qs, u"Dash"_qs, u"Dot"_qs, u"Dash Dot"_qs,
                                           u"Dash Dot Dot"_qs};

const std::array<QString, 3> gHorzAligns = {u"Center"_qs, u"Left"_qs, u"Right"_qs};
const std::array<QString, 3> gVertAligns = {u"Middle"_qs, u"Top"_qs, u"Bottom"_qs};
const std::array<QString, 4> gFontStyles = {u"Bold"_qs, u"Italic"_qs, u"Underline"_qs, u"StrikeOut"_qs};

// A linear search for the first exact match; -1 when there is none.
template <std::size_t N> int IndexOf(const std::array<QString, N>& aarrTexts, const QString& astrText)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (aarrTexts[i] == astrText)
            return static_cast<int>(i);
    }
    return -1;
}

QString Quoted(const QString& astrText)
{
    // Error messages quote the text so that an empty or space-padded value stays visible.
    return u'"' + astrText + u'"';
}

} // namespace

int CurveKeyToIndex(const QString& astrKey)
{
    // 1-based with 0 for unknown: "Min" is 1, "Center" 2, "Max" 3, and "min" 0.
    return IndexOf(gCurveKeys, astrKey) + 1;
}

QString IndexToCurveKey(int aintIndex)
{
    // The inverse of CurveKeyToIndex; 0 or anything above 3 gives an empty text.
    if (aintIndex < 1 || aintIndex > static_cast<int>(gCurveKeys.size()))
        return {};
    return gCurveKeys[aintIndex - 1];
}

int CurvePartToIndex(const QString& astrPart)
{
    // The same 1-based scheme over 20 parts: "@" is 1, "LTD" 3, and an unknown part 0.
    return IndexOf(gCurveParts, astrPart) + 1;
}

Qt::PenStyle LineTypeToPenStyle(const QString& astrLineType)
{
    // Kept parallel to gLineTypes, so "Dash Dot" at index 3 maps to Qt::DashDotLine. An unknown
    // type gives Qt::NoPen, which draws no line.
    static constexpr std::array<Qt::PenStyle, 5> sarrStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                               Qt::DashDotLine, Qt::DashDotDotLine};
    const int lintIndex = IndexOf(gLineTypes, astrLineType);
    return lintIndex < 0 ? Qt::NoPen : sarrStyles[lintIndex];
}

int LineTypeToIndex(const QString& astrLineType)
{
    // Unlike the curve keys, this is 0-based with -1 for unknown.
    return IndexOf(gLineTypes, astrLineType);
}

QString IndexToLineType(int aintIndex)
{
    if (aintIndex < 0 || aintIndex >= static_cast<int>(gLineTypes.size()))
        return {};
    return gLineTypes[aintIndex];
}

int LineWidthToPixels(const QString& astrLineWidth)
{
    if (astrLineWidth == u"Thin")
        return 1;
    if (astrLineWidth == u"Medium")
        return 3;
    if (astrLineWidth == u"Thick")
        return 5;
    // Any other width, including an empty text, gives 0.
    return 0;
}

double SizeNameToScale(const QString& astrSizeName)
{
    struct TSizeName
    {
        const char16_t* mstrName;
        double mdblScale;
    };
    static constexpr TSizeName sarrSizes[] = {
        {u"XS", 0.075},       {u"Extra Small", 0.075}, {u"S", 0.1}, {u"Small", 0.1}, {u"M", 0.2},
        {u"Medium", 0.2},     {u"Middle", 0.2},        {u"L", 0.3}, {u"Large", 0.3}, {u"XL", 0.5},
        {u"Extra Large", 0.5}};
    for (const TSizeName& lrecSize : sarrSizes) {
        if (astrSizeName == QStringView(lrecSize.mstrName))
            return lrecSize.mdblScale;
    }
    // Unknown names fall back to the medium scale of 0.2.
    return 0.2;
}

THorzAlign TextToHorzAlign(const QString& astrText)
{
    const int lintIndex = IndexOf(gHorzAligns, astrText);
    if (lintIndex < 0)
        throw TKVLError(u"Undefined Horizontal Text Align. "_qs + Quoted(astrText));
    return static_cast<THorzAlign>(lintIndex);
}

QString HorzAlignToText(THorzAlign aenmAlign)
{
    // Indexes the table directly, so only enum values 0 to 2 are valid here.
    return gHorzAligns[static_cast<std::size_t>(aenmAlign)];
}

TVertAlign TextToVertAlign(const QString& astrText)
{
    const int lintIndex = IndexOf(gVertAligns, astrText);
    if (lintIndex < 0)
        throw TKVLError(u"Undefined Vertical Text Align. "_qs + Quoted(astrText));
    return static_cast<TVertAlign>(lintIndex);
}

Qt::Alignment ToQtAlignment(THorzAlign aenmHorz, TVertAlign aenmVert)
{
    // Combines one horizontal and one vertical flag: Center with Middle gives Qt::AlignHCenter |
    // Qt::AlignVCenter.
    Qt::Alignment lsetAlign;
    switch (aenmHorz) {
    case THorzAlign::Center:
        lsetAlign |= Qt::AlignHCenter;
        break;
    case THorzAlign::Left:
        lsetAlign |= Qt::AlignLeft;
        break;
    case THorzAlign::Right:
        lsetAlign |= Qt::AlignRight;
        break;
    }
    switch (aenmVert) {
    case TVertAlign::Middle:
        lsetAlign |= Qt::AlignVCenter;
        break;
    case TVertAlign::Top:
        lsetAlign |= Qt::AlignTop;
        break;
    case TVertAlign::Bottom:
        lsetAlign |= Qt::AlignBottom;
        break;
    }
    return lsetAlign;
}

TFontStyle TextToFontStyle(const QString& astrText)
{
    const int lintIndex = IndexOf(gFontStyles, astrText);
    if (lintIndex < 0)
        throw TKVLError(u"Undefined Font Style. "_qs + Quoted(astrText));
    return static_cast<TFontStyle>(lintIndex);
}

TFontStyles TextToFontStyles(const QString& astrText)
{
    TFontStyles lsetStyles;
    // Items are trimmed and empty ones are skipped, so "" gives no styles and "Bold, Italic" gives
    // two. One unknown item throws, and no set is returned.
    const QStringList larrItems = astrText.split(u',');
    for (const QString& lstrItem : larrItems) {
        const QString lstrStyle = lstrItem.trimmed();
        if (!lstrStyle.isEmpty())
            lsetStyles.Include(TextToFontStyle(lstrStyle));
    }
    return lsetStyles;
}

QString FontStylesToText(TFontStyles asetStyles)
{
    QStringList larrNames;
    // Names come out in table order without spaces, so the text reads back through
    // TextToFontStyles: Bold with StrikeOut gives "Bold,StrikeOut".
    for (std::size_t i = 0; i < gFontStyles.size(); ++i) {
        if (asetStyles.Contains(static_cast<TFontStyle>(i)))
            larrNames << gFontStyles[i];
    }
    return larrNames.join(u',');
}

void ApplyFontStyles(QFont& aobjFont, TFontStyles asetStyles)
{
    // All four flags are set, so a style missing from the set is switched off even if the font had
    // it.
    aobjFont.setBold(asetStyles.Contains(TFontStyle::Bold));
    aobjFont.setItalic(asetStyles.Contains(TFontStyle::Italic));
    aobjFont.setUnderline(asetStyles.Contains(TFontStyle::Underline));
    aobjFont.setStrikeOut(asetStyles.Contains(TFontStyle::StrikeOut));
}

QString DefaultSymbolOfCategory(const QString& astrCategory, const QString& astrSubCategory)
{
    struct TCategorySymbol
    {
        const char16_t* mstrCategory;
        const char16_t* mstrSymbol;
    };
    static constexpr TCategorySymbol sarrSymbols[] = {
        {u"T", u"Transformer"}, {u"OCR", u"OCR"},   {u"MVPF", u"PF"}, {u"LVPF", u"PF"}, {u"MCCB", u"CB"},
        {u"MCB", u"CB"},        {u"ELCB", u"ELCB"}, {u"OLR", u"OLR"}, {u"MMS", u"MMS"}, {u"CMC", u"CMC"}};
    // A breaker with a separate relay family is drawn as breaker plus relay.
    if (astrCategory == u"ACB" || astrCategory == u"VCB")
        return astrSubCategory.isEmpty() ? u"CB"_qs : u"CB+OCR"_qs;
    // Other categories take their symbol from the table: "MVPF" and "LVPF" both give "PF", and
    // "MCCB" and "MCB" both give "CB".
    for (const TCategorySymbol& lrecSymbol : sarrSymbols) {
        if (astrCategory == QStringView(lrecSymbol.mstrCategory))
            return QString::fromUtf16(lrecSymbol.mstrSymbol);
    }
    // Drawing tools ("TOOLS") and anything unknown.
    return u"Line"_qs;
}
