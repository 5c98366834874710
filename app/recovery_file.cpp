#include "app/recovery_file.h"

#include "diagram/document.h"
#include "foundation/errors.h"
#include "foundation/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TRecoveryFile::TRecoveryFile(const QString& astrFolder) : mstrFolder(astrFolder) {}

TRecoveryFile::~TRecoveryFile() = default;

QString TRecoveryFile::PathOf(const char* astrName) const
{
    return QDir(mstrFolder).filePath(QString::fromLatin1(astrName));
}

bool TRecoveryFile::Claim()
{
    if (mblnClaimed)
        return true;
    QDir().mkpath(mstrFolder);
    mobjLock = std::make_unique<QLockFile>(PathOf("Recovery.lock"));
    // A lock whose program is gone (killed, crashed) counts as stale: the process it names is checked.
    mblnClaimed = mobjLock->tryLock(0);
    if (!mblnClaimed)
        mobjLock.reset();
    return mblnClaimed;
}

bool TRecoveryFile::Exists() const
{
    return QFileInfo(CopyPath()).isFile();
}

QString TRecoveryFile::CopyPath() const
{
    return PathOf("Recovery.tsnd");
}

QString TRecoveryFile::StudyPath() const
{
    const QString strPathFile = PathOf("Recovery.path");
    if (!QFileInfo(strPathFile).isFile())
        return QString();
    try {
        return ReadTextFile(strPathFile).trimmed();
    } catch (const TKVLError&) {
        return QString(); // the copy is still worth offering, as a new study
    }
}

QDateTime TRecoveryFile::Written() const
{
    return QFileInfo(CopyPath()).lastModified();
}

void TRecoveryFile::Write(const QString& astrStudyText, const QString& astrStudyPath) const
{
    // The name first: a copy is never found beside the name of another study.
    WriteTextFile(PathOf("Recovery.path"), astrStudyPath);
    WriteDocumentFile(CopyPath(), TextToLines(astrStudyText));
}

void TRecoveryFile::Remove() const
{
    QFile::remove(CopyPath());
    QFile::remove(PathOf("Recovery.path"));
}
