#include "foundation/safe_write.h"

#include "foundation/errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#endif

namespace {

// Under a file-size limit the system stops a process that writes past it (SIGXFSZ) instead of
// failing the write. A program that writes files wants the failure: it keeps the old file and says
// so. Set once, for the whole process.
void MakeFileSizeLimitAnError()
{
#ifdef Q_OS_UNIX
    static std::once_flag lobjOnce;
    std::call_once(lobjOnce, [] { std::signal(SIGXFSZ, SIG_IGN); });
#endif
}

[[noreturn]] void Fail(const QString& astrPath, const QString& astrReason)
{
    throw TKVLError(QStringLiteral("The file \"%1\" could not be written: %2.")
                        .arg(QDir::toNativeSeparators(astrPath), astrReason));
}

// A device, a pipe or a socket: something that exists and is neither a file nor a folder.
bool IsSpecialFile(const QFileInfo& aobjInfo)
{
    return aobjInfo.exists() && !aobjInfo.isFile() && !aobjInfo.isDir();
}

// The file a path finally names, symbolic links followed even when the target does not exist yet,
// as the temporary-file writer does.
QString FinalPath(const QString& astrPath)
{
    QFileInfo lobjInfo(astrPath);
    for (int i = 0; i < 64 && lobjInfo.isSymLink(); ++i)
        lobjInfo.setFile(lobjInfo.symLinkTarget());
    return QDir::cleanPath(lobjInfo.absoluteFilePath());
}

// The device's error text, or the system's when the device has none better ("File too large" under a
// file-size limit, "No space left on device"). Called right after the failing call, while errno holds.
QString Reason(const QFileDevice& aobjFile)
{
    const int intErrno = errno;
    const QString strReason = aobjFile.errorString();
    if (intErrno != 0 && (strReason.isEmpty() || strReason == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(intErrno));
    return strReason;
}

void WriteDirectly(const QString& astrPath, const QByteArray& abytData)
{
    QFile lobjFile(astrPath);
    if (!lobjFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(astrPath, Reason(lobjFile));
    if (lobjFile.write(abytData) != abytData.size())
        Fail(astrPath, Reason(lobjFile));
    lobjFile.close();
    if (lobjFile.error() != QFileDevice::NoError)
        Fail(astrPath, Reason(lobjFile));
}

} // namespace

bool IsSameFile(const QString& astrPath1, const QString& astrPath2)
{
    if (astrPath1.isEmpty() || astrPath2.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    struct stat lrecStat1 = {};
    struct stat lrecStat2 = {};
    if (::stat(QFile::encodeName(astrPath1).constData(), &lrecStat1) != 0 ||
        ::stat(QFile::encodeName(astrPath2).constData(), &lrecStat2) != 0)
        return false;
    return lrecStat1.st_dev == lrecStat2.st_dev && lrecStat1.st_ino == lrecStat2.st_ino;
#else
    const QString lstrCanonical1 = QFileInfo(astrPath1).canonicalFilePath();
    return !lstrCanonical1.isEmpty() &&
           lstrCanonical1.compare(QFileInfo(astrPath2).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

void RefuseInputAsOutput(const QString& astrOutput, const QStringList& aarrInputs)
{
    for (const QString& lstrInput : aarrInputs) {
        if (IsSameFile(astrOutput, lstrInput))
            throw TKVLError(
                QStringLiteral("The output \"%1\" is the input file \"%2\": choose another name.")
                    .arg(QDir::toNativeSeparators(astrOutput), QDir::toNativeSeparators(lstrInput)));
    }
}

QString SafeFileNamePart(const QString& astrText)
{
    QString lstrName;
    lstrName.reserve(astrText.size());
    for (const QChar c : astrText) {
        const bool lblnBad = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                             c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
                             c == u'<' || c == u'>' || c == u'|' || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator;
        lstrName.append(lblnBad ? QChar(u'_') : c);
    }
    lstrName = lstrName.trimmed();
    // "", "." and ".." name the folder itself or its parent.
    if (lstrName.isEmpty() || lstrName.count(u'.') == lstrName.size())
        return QStringLiteral("_");
    return lstrName;
}

TSafeFileSet::TSafeFileSet(QStringList aarrInputs) : marrInputs(std::move(aarrInputs)) {}

void TSafeFileSet::Add(const QString& astrPath, QByteArray abytData)
{
    marrEntries.append({astrPath, std::move(abytData)});
}

void TSafeFileSet::Commit()
{
    MakeFileSizeLimitAnError();
    // Everything that can be known before writing is checked first.
    for (qsizetype i = 0; i < marrEntries.size(); ++i) {
        const QString& lstrPath = marrEntries.at(i).mstrPath;
        if (lstrPath.isEmpty())
            Fail(lstrPath, QStringLiteral("no file name"));
        RefuseInputAsOutput(lstrPath, marrInputs);
        if (QFileInfo(lstrPath).isDir())
            Fail(lstrPath, QStringLiteral("it is a folder"));
        for (qsizetype k = 0; k < i; ++k) {
            if (FinalPath(marrEntries.at(k).mstrPath) == FinalPath(lstrPath) ||
                IsSameFile(marrEntries.at(k).mstrPath, lstrPath))
                Fail(lstrPath, QStringLiteral("the same file would be written twice"));
        }
    }

    // Stage one: every regular target into its temporary file. A failure here leaves nothing: the
    // temporaries go with their writers.
    std::vector<std::unique_ptr<QSaveFile>> larrFiles(size_t(marrEntries.size()));
    for (qsizetype i = 0; i < marrEntries.size(); ++i) {
        const TEntry& lrecEntry = marrEntries.at(i);
        if (IsSpecialFile(QFileInfo(lrecEntry.mstrPath)))
            continue; // written directly in stage two
        auto lobjFile = std::make_unique<QSaveFile>(lrecEntry.mstrPath);
        if (!lobjFile->open(QIODevice::WriteOnly) ||
            lobjFile->write(lrecEntry.mbytData) != lrecEntry.mbytData.size() || !lobjFile->flush() ||
            lobjFile->error() != QFileDevice::NoError)
            Fail(lrecEntry.mstrPath, Reason(*lobjFile));
        larrFiles[size_t(i)] = std::move(lobjFile);
    }

    // Stage two: put them in place. Should one still fail, the new files already placed go again.
    QStringList larrPlacedNew;
    for (qsizetype i = 0; i < marrEntries.size(); ++i) {
        const TEntry& lrecEntry = marrEntries.at(i);
        const bool lblnExisted = QFileInfo::exists(FinalPath(lrecEntry.mstrPath));
        try {
            QSaveFile* lobjFile = larrFiles[size_t(i)].get();
            if (lobjFile == nullptr)
                WriteDirectly(lrecEntry.mstrPath, lrecEntry.mbytData);
            else if (!lobjFile->commit())
                Fail(lrecEntry.mstrPath, Reason(*lobjFile));
        } catch (const TKVLError&) {
            for (const QString& lstrPlaced : larrPlacedNew)
                QFile::remove(lstrPlaced);
            throw;
        }
        if (!lblnExisted)
            larrPlacedNew.append(FinalPath(lrecEntry.mstrPath));
    }
}

void WriteFileSafely(const QString& astrPath, const QByteArray& abytData, const QStringList& aarrInputs)
{
    TSafeFileSet lobjSet(aarrInputs);
    lobjSet.Add(astrPath, abytData);
    lobjSet.Commit();
}

void WriteFileSafely(const QString& astrPath, const std::function<bool(QIODevice&)>& aevtWrite,
                     const QStringList& aarrInputs)
{
    // Refused before the work of producing the bytes.
    RefuseInputAsOutput(astrPath, aarrInputs);
    QByteArray lbytData;
    QBuffer lobjBuffer(&lbytData);
    lobjBuffer.open(QIODevice::WriteOnly);
    if (!aevtWrite(lobjBuffer))
        Fail(astrPath, QStringLiteral("the picture or document could not be produced"));
    lobjBuffer.close();
    WriteFileSafely(astrPath, lbytData, aarrInputs);
}

void WriteImageSafely(const QString& astrPath, const QImage& aobjImage, const char* apszFormat,
                      const QStringList& aarrInputs)
{
    WriteFileSafely(
        astrPath,
        [&](QIODevice& aobjDevice) {
            // A chart is mostly flat colour: zlib's fastest level makes a PNG hardly larger and is several
            // times quicker than the default (Qt maps a PNG quality of 80 to compression level 1).
            constexpr int cintFastPngQuality = 80;
            const bool blnPng = qstricmp(apszFormat, "PNG") == 0;
            return !aobjImage.isNull() && aobjImage.save(&aobjDevice, apszFormat, blnPng ? cintFastPngQuality : -1);
        },
        aarrInputs);
}
