/*
 * Loads whole files as UTF-8 bytes with any leading byte-order mark removed, decoding them only in
 * ReadTextFile, and writes text as UTF-8 with an optional mark through WriteFileSafely.
 * TextToLines and LinesToText convert between a text and its lines, each joined line ending in CR
 * LF. The two IsLinesText overloads, for UTF-16 text and for raw bytes, tell whether that pair
 * would give a text back unchanged.
 */
#include "foundation/text_file.h"

#include "foundation/errors.h"
#include "foundation/safe_write.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// The literal also holds a terminating zero, so appending passes the length 3 explicitly.
constexpr char carrUtf8Bom[] = "\xEF\xBB\xBF";

} // namespace

QString ReadTextFile(const QString& astrPath)
{
    return QString::fromUtf8(ReadTextFileUtf8(astrPath));
}

QByteArray ReadTextFileUtf8(const QString& astrPath)
{
    QFile objFile(astrPath);
    if (QFileInfo(astrPath).isDir() || !objFile.open(QIODevice::ReadOnly)) {
        // The reason is chosen in order: a folder, then the device's own error when the file
        // exists, otherwise "no such file".
        const QString strReason = QFileInfo(astrPath).isDir() ? QStringLiteral("it is a folder")
                                  : objFile.exists()          ? objFile.errorString()
                                                              : QStringLiteral("no such file");
        throw TKVLError(QStringLiteral("Cannot read the file \"%1\": %2.").arg(astrPath, strReason));
    }
    QByteArray bytText = objFile.readAll();
    // readAll reports failure only through the device error, so the error is checked after
    // reading.
    if (objFile.error() != QFileDevice::NoError) {
        throw TKVLError(
            QStringLiteral("Cannot read the file \"%1\": %2.").arg(astrPath, objFile.errorString()));
    }
    if (bytText.startsWith(carrUtf8Bom)) {
        bytText.remove(0, 3);
    }
    return bytText;
}

void WriteTextFile(const QString& astrPath, const QString& astrText, bool ablnWithBom)
{
    QByteArray bytText;
    if (ablnWithBom) {
        bytText.append(carrUtf8Bom, 3);
    }
    bytText.append(astrText.toUtf8());
    WriteFileSafely(astrPath, bytText);
}

QStringList TextToLines(const QString& astrText)
{
    QStringList arrLines;
    qsizetype intStart = 0;
    const qsizetype intCount = astrText.size();
    while (intStart < intCount) {
        qsizetype intEnd = astrText.indexOf(QLatin1Char('\n'), intStart);
        const qsizetype intNext = intEnd < 0 ? intCount : intEnd + 1;
        if (intEnd < 0) {
            intEnd = intCount;
        } else if (intEnd > intStart && astrText.at(intEnd - 1) == QLatin1Char('\r')) {
            --intEnd;
        }
        arrLines.append(astrText.mid(intStart, intEnd - intStart));
        intStart = intNext;
    }
    return arrLines;
}

QString LinesToText(const QStringList& aobjLines)
{
    QString strText;
    qsizetype intSize = 0;
    for (const QString& strLine : aobjLines) {
        // Two extra characters per line make room for the CR LF.
        intSize += strLine.size() + 2;
    }
    strText.reserve(intSize);
    for (const QString& strLine : aobjLines) {
        strText.append(strLine).append(QLatin1String("\r\n"));
    }
    return strText;
}

bool IsLinesText(QStringView astrText)
{
    if (astrText.isEmpty()) {
        return true;
    }
    if (!astrText.endsWith(QLatin1String("\r\n"))) {
        return false;
    }
    for (qsizetype i = astrText.indexOf(u'\n'); i >= 0; i = astrText.indexOf(u'\n', i + 1)) {
        // An LF at the start or after anything but CR fails; a lone CR elsewhere passes, since
        // TextToLines keeps it inside its line.
        if (i == 0 || astrText[i - 1] != u'\r') {
            return false;
        }
    }
    return true;
}

bool IsLinesText(QByteArrayView abytText)
{
    if (abytText.isEmpty()) {
        return true;
    }
    if (!abytText.endsWith("\r\n")) {
        return false;
    }
    const char* p = abytText.data();
    const char* pEnd = p + abytText.size();
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', std::size_t(pEnd - q)))); ++q) {
        if (q == p || q[-1] != '\r') {
            return false;
        }
    }
    return true;
}
