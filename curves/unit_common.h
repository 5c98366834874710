#pragma once

#include <QString>
#include <Qt>
#include <initializer_list>

class QFont;

// Text <-> value conversions shared by the component classes, their dialogs and the output code. The texts
// are the ones stored in component Properties, so they are matched exactly (case-sensitive).

// Curve keys of a curve part: "Min" 1, "Center" 2, "Max" 3; anything else 0. The index is the series tag.
int CurveKeyToIndex(const QString& astrKey);
QString IndexToCurveKey(int aintIndex);

// Curve part keys ("@", "LTD", "STD", ...) numbered 1..20; an unknown part gives 0.
int CurvePartToIndex(const QString& astrPart);

// "Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"; any other text draws no line at all.
Qt::PenStyle LineTypeToPenStyle(const QString& astrLineType);
// The same five texts as list positions 0..4 (the order of the line-type combo boxes); -1 / empty otherwise.
int LineTypeToIndex(const QString& astrLineType);
QString IndexToLineType(int aintIndex);

// "Thin" 1, "Medium" 3, "Thick" 5, anything else 0.
int LineWidthToPixels(const QString& astrLineWidth);

// Mark size as a fraction of a decade; unknown names fall back to the medium size 0.2.
double SizeNameToScale(const QString& astrSizeName);

enum class THorzAlign
{
    Center = 0,
    Left = 1,
    Right = 2
};

enum class TVertAlign
{
    Middle = 0,
    Top = 1,
    Bottom = 2
};

// Unknown alignment texts raise TKVLError: a text tool with a misspelt alignment is a document fault the
// user must see, not something to guess at.
THorzAlign TextToHorzAlign(const QString& astrText);
QString HorzAlignToText(THorzAlign aenmAlign);
TVertAlign TextToVertAlign(const QString& astrText);
Qt::Alignment ToQtAlignment(THorzAlign aenmHorz, TVertAlign aenmVert);

enum class TFontStyle
{
    Bold = 0,
    Italic = 1,
    Underline = 2,
    StrikeOut = 3
};

// A set of font styles (a bit per TFontStyle).
class TFontStyles
{
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> aarrStyles)
    {
        for (TFontStyle lenmStyle : aarrStyles)
            Include(lenmStyle);
    }

    constexpr bool Contains(TFontStyle aenmStyle) const { return (mintBits & Bit(aenmStyle)) != 0; }
    constexpr void Include(TFontStyle aenmStyle) { mintBits |= Bit(aenmStyle); }
    constexpr void Exclude(TFontStyle aenmStyle) { mintBits &= ~Bit(aenmStyle); }
    constexpr bool IsEmpty() const { return mintBits == 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    static constexpr unsigned Bit(TFontStyle aenmStyle) { return 1u << static_cast<unsigned>(aenmStyle); }
    unsigned mintBits = 0;
};

// "Bold", "Italic", "Underline", "StrikeOut"; anything else raises TKVLError.
TFontStyle TextToFontStyle(const QString& astrText);
// Comma-separated list, items trimmed, empty items ignored (so "" is the empty set).
TFontStyles TextToFontStyles(const QString& astrText);
// Members in the fixed order Bold, Italic, Underline, StrikeOut joined by ",".
QString FontStylesToText(TFontStyles asetStyles);
void ApplyFontStyles(QFont& aobjFont, TFontStyles asetStyles);

// Diagram symbol used when neither the catalogue nor the component names one.
QString DefaultSymbolOfCategory(const QString& astrCategory, const QString& astrSubCategory);
