#pragma once

// Fonts for the PDF. A PDF reader finds the characters behind the glyphs through a map the writer
// builds from the font's character map; where a CJK font maps a Kangxi radical (U+2F00…) and the
// ideograph it stands for (U+9AD8 高 and U+2FBC ⾼) to one glyph, the writer names the glyph by the
// lower code point, the radical, and a search for "高圧" finds nothing. For such a font the report
// uses a private copy whose character map leaves the radicals out, registered under a family of its
// own; the glyphs, metrics and embedding are the font's own.

#include <QString>

// The family the report should draw with for the requested one: the private copy when the requested
// family has radicals sharing glyphs with ideographs and its font file can be read, else the
// requested family itself. Computed once per family and process.
QString ReportFontFamily(const QString& astrFamily);

// Whether a family maps any CJK radical (U+2E80 to U+2FDF) to the glyph of the ideograph it
// decomposes to.
bool FontMapsRadicalsToIdeographs(const QString& astrFamily);
