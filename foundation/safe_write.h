#pragma once

// Every file the program writes goes through here, so that a write either lands whole or leaves the
// old file as it was:
// - a regular file (or a new one) is written to a temporary file beside it that replaces it only
//   when every byte was written and synced; a full disk or a file-size limit raises an error and the
//   previous file stays;
// - a device or a pipe (/dev/null, a FIFO) is written directly and never replaced by a regular file;
// - a set of files (one per curve) is written all or none;
// - an output that is one of the command's inputs (also through a symbolic or hard link) is refused
//   before anything is written.
// Failures are TKVLError texts naming the file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// Whether the two paths name one existing file: the same path, a symbolic link to it or a hard
// link of it. A missing file is the same as nothing.
bool IsSameFile(const QString& astrPath1, const QString& astrPath2);

// Raises a TKVLError when astrOutput names one of the input files.
void RefuseInputAsOutput(const QString& astrOutput, const QStringList& aarrInputs);

// A file name made from texts of a study (curve names, titles): every character that would leave the
// folder or trouble a file system or a shell (path separators, control characters, reserved
// punctuation) becomes "_", and a name of dots alone becomes "_". Never empty.
QString SafeFileNamePart(const QString& astrText);

// Files written together: Add collects them, Commit writes them all or none.
class TSafeFileSet
{
public:
    // aarrInputs: files no entry may replace.
    explicit TSafeFileSet(QStringList aarrInputs = {});

    void Add(const QString& astrPath, QByteArray abytData);
    qsizetype Count() const { return marrEntries.size(); }

    // Writes every entry to a temporary file first; only when all are written do they replace their
    // targets, in order. On any failure nothing new is left: temporaries are removed, and files that
    // did not exist before and were already put in place are removed again. Raises TKVLError.
    void Commit();

private:
    struct TEntry
    {
        QString mstrPath;
        QByteArray mbytData;
    };
    QList<TEntry> marrEntries;
    QStringList marrInputs;
};

// One file written safely (see above).
void WriteFileSafely(const QString& astrPath, const QByteArray& abytData, const QStringList& aarrInputs = {});

// For writers that stream into a device (PDF, SVG and image writers): aevtWrite writes into a buffer,
// which is then written safely. aevtWrite returns false when the writer itself failed; then nothing
// is written and the error names the file.
void WriteFileSafely(const QString& astrPath, const std::function<bool(QIODevice&)>& aevtWrite,
                     const QStringList& aarrInputs = {});

class QImage;

// A picture written safely in the given format ("PNG"); an image the format cannot take is an error.
void WriteImageSafely(const QString& astrPath, const QImage& aobjImage, const char* apszFormat,
                      const QStringList& aarrInputs = {});
