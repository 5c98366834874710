#pragma once

// The recovery copy of a study with unsaved changes: a .tsnd file beside the user options (never over
// the study itself), with a small file naming the study it was saved from. A lock file claims the copy
// for one running program; when that program was killed, the next start finds the lock stale and the
// copy still there, and offers it.

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>

class TRecoveryFile
{
public:
    explicit TRecoveryFile(const QString& astrFolder);
    ~TRecoveryFile();

    // Claims the copy for this run; false while another running program holds it (that program keeps
    // its own copy, and this one writes none).
    bool Claim();
    bool Claimed() const { return mblnClaimed; }

    // A copy left behind by a run that did not end properly.
    bool Exists() const;
    QString CopyPath() const;
    // The study the copy was saved from; empty for one that never had a file.
    QString StudyPath() const;
    QDateTime Written() const;

    // Writes the copy of the study text (and the study's path), each file replaced only once it is
    // complete. Raises TKVLError naming the file that could not be written. Safe on a worker thread.
    void Write(const QString& astrStudyText, const QString& astrStudyPath) const;
    // Removes the copy (after a save or a clean exit).
    void Remove() const;

private:
    QString PathOf(const char* astrName) const;

    QString mstrFolder;
    std::unique_ptr<QLockFile> mobjLock;
    bool mblnClaimed = false;
};
