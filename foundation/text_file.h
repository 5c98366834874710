#pragma once

// Whole-file text reading and writing as the program does it: UTF-8, byte-order mark stripped on
// reading and written by default, atomic replacement on writing.

#include <QString>
#include <QStringList>

// Reads a UTF-8 text file; a leading byte-order mark is dropped. Raises TKVLError naming the file
// when it cannot be read.
QString ReadTextFile(const QString& astrPath);
// The same file's bytes, byte-order mark dropped, not decoded.
QByteArray ReadTextFileUtf8(const QString& astrPath);

// Writes the text as UTF-8 (with a byte-order mark unless ablnWithBom is false) through a temporary
// file that replaces the target only when everything was written (WriteFileSafely). Raises TKVLError
// on failure.
// The text is written as given: callers produce CR LF line ends themselves.
void WriteTextFile(const QString& astrPath, const QString& astrText, bool ablnWithBom = true);

// Splits a text into lines at CR LF or LF (a lone CR stays in its line). A final line end does not
// start another line, so "a\r\nb\r\n" gives two lines and the empty text none.
QStringList TextToLines(const QString& astrText);

// Joins lines, each followed by CR LF.
QString LinesToText(const QStringList& aobjLines);
// Whether the text is lines each followed by CR LF (no line feed without its carriage return, a line
// end at the end), so that TextToLines and LinesToText give it back unchanged. An empty text is.
bool IsLinesText(QStringView astrText);
bool IsLinesText(QByteArrayView abytText);
