#include "foundation/errors.h"
#include "foundation/safe_write.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& astrPath)
{
    QFile lobjFile(astrPath);
    return lobjFile.open(QIODevice::ReadOnly) ? lobjFile.readAll() : QByteArray("<missing>");
}

void Put(const QString& astrPath, const QByteArray& abytData)
{
    QFile lobjFile(astrPath);
    ASSERT_TRUE(lobjFile.open(QIODevice::WriteOnly));
    lobjFile.write(abytData);
}

// The folder's entries: a failed write leaves no temporary file behind.
QStringList Entries(const QString& astrFolder)
{
    return QDir(astrFolder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// A file-size limit (as under "ulimit -f") or a full disk: the write fails with an error instead of
// the process being stopped or a success being reported, and the previous file stays whole. Run in a
// child process, which alone carries the limit.
TEST(SafeWrite, AWriteOverTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    QTemporaryDir lobjDir;
    const QString lstrPath = lobjDir.filePath(u"report.pdf"_qs);
    Put(lstrPath, "the previous report");
    const pid_t lintChild = fork();
    ASSERT_GE(lintChild, 0);
    if (lintChild == 0) {
        const rlimit lrecLimit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lrecLimit);
        try {
            WriteFileSafely(lstrPath, QByteArray(256 * 1024, 'x'));
        } catch (const TKVLError& lobjError) {
            _exit(QString(lobjError.Message()).contains(u"report.pdf"_qs) ? 0 : 3);
        }
        _exit(2); // reported as success
    }
    int lintStatus = 0;
    ASSERT_EQ(waitpid(lintChild, &lintStatus, 0), lintChild);
    ASSERT_TRUE(WIFEXITED(lintStatus)) << "stopped by signal " << WTERMSIG(lintStatus);
    EXPECT_EQ(WEXITSTATUS(lintStatus), 0) << "2: no error reported, 3: the error does not name the file";
    EXPECT_EQ(ReadAll(lstrPath), "the previous report");
    EXPECT_EQ(Entries(lobjDir.path()), QStringList{u"report.pdf"_qs});
}

// Other failures keep the old file too: a producer (PDF, SVG or image writer) that fails, a target that
// is a folder, a folder that cannot take the file.
TEST(SafeWrite, FailuresLeaveTheTargetAsItWas)
{
    QTemporaryDir lobjDir;
    const QString lstrOld = lobjDir.filePath(u"old.svg"_qs);
    Put(lstrOld, "old");
    QDir(lobjDir.path()).mkdir(u"folder"_qs);
    Put(lobjDir.filePath(u"plain"_qs), "a file, not a folder");
    const struct
    {
        const char* mpszCase;
        QString mstrPath;
        std::function<void(const QString&)> mevtWrite;
    } larrCases[] = {
        {"producer fails", lstrOld,
         [](const QString& p) {
             WriteFileSafely(p, [](QIODevice& d) { return d.write("half") && false; });
         }},
        {"target is a folder", lobjDir.filePath(u"folder"_qs),
         [](const QString& p) {
             WriteFileSafely(p, "x");
         }},
        {"parent is a file", lobjDir.filePath(u"plain/x.csv"_qs),
         [](const QString& p) {
             WriteFileSafely(p, "x");
         }},
        {"no file name", QString(),
         [](const QString& p) {
             WriteFileSafely(p, "x");
         }},
    };
    for (const auto& c : larrCases) {
        EXPECT_THROW(c.mevtWrite(c.mstrPath), TKVLError) << c.mpszCase;
        EXPECT_EQ(ReadAll(lstrOld), "old") << c.mpszCase;
        EXPECT_EQ(Entries(lobjDir.path()), (QStringList{u"folder"_qs, u"old.svg"_qs, u"plain"_qs}))
            << c.mpszCase;
    }
    if (geteuid() != 0) { // the superuser writes into a read-only folder anyway
        QTemporaryDir lobjLocked;
        ASSERT_EQ(chmod(QFile::encodeName(lobjLocked.path()).constData(), 0555), 0);
        EXPECT_THROW(WriteFileSafely(lobjLocked.filePath(u"x.png"_qs), "x"), TKVLError);
        chmod(QFile::encodeName(lobjLocked.path()).constData(), 0755);
    }
}

// A pipe or a device is written directly: it stays what it was, and a reader gets the bytes. Writing
// through a temporary file would rename a regular file over the node.
TEST(SafeWrite, DevicesAndPipesAreWrittenNotReplaced)
{
    QTemporaryDir lobjDir;
    const QString lstrFifo = lobjDir.filePath(u"pipe.csv"_qs);
    const QByteArray lbytFifo = QFile::encodeName(lstrFifo);
    ASSERT_EQ(mkfifo(lbytFifo.constData(), 0600), 0);
    // The reader is there before the writer, as a consumer of the pipe would be.
    const int lintReader = open(lbytFifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lintReader, 0);
    ASSERT_NO_THROW(WriteFileSafely(lstrFifo, "A,s\r\n1.000,2.00\r\n"));
    char larrRead[64] = {};
    EXPECT_EQ(read(lintReader, larrRead, sizeof larrRead), 17);
    close(lintReader);
    struct stat lrecStat = {};
    ASSERT_EQ(stat(lbytFifo.constData(), &lrecStat), 0);
    ASSERT_TRUE(S_ISFIFO(lrecStat.st_mode)) << "the pipe was replaced by a regular file";
    EXPECT_EQ(Entries(lobjDir.path()), QStringList{u"pipe.csv"_qs});

    // Only once the pipe was kept: a failure here would replace the machine's /dev/null.
    ASSERT_NO_THROW(WriteFileSafely(u"/dev/null"_qs, QByteArray(100000, 'x')));
    ASSERT_EQ(stat("/dev/null", &lrecStat), 0);
    EXPECT_TRUE(S_ISCHR(lrecStat.st_mode));
}

// A set of files is written all or none: one that cannot be written leaves none of the others, new or
// replaced.
TEST(SafeWrite, ASetIsWrittenAllOrNone)
{
    QTemporaryDir lobjDir;
    const QString lstrKept = lobjDir.filePath(u"out_1_Curve_Min.csv"_qs);
    Put(lstrKept, "old");
    TSafeFileSet lobjFailing;
    lobjFailing.Add(lstrKept, "new 1");
    lobjFailing.Add(lobjDir.filePath(u"out_1_Curve_Max.csv"_qs), "new 2");
    lobjFailing.Add(lobjDir.filePath(u"missing/out_2_Curve.csv"_qs), "new 3");
    EXPECT_THROW(lobjFailing.Commit(), TKVLError);
    EXPECT_EQ(ReadAll(lstrKept), "old");
    EXPECT_EQ(Entries(lobjDir.path()), QStringList{u"out_1_Curve_Min.csv"_qs});

    TSafeFileSet lobjTwice;
    lobjTwice.Add(lobjDir.filePath(u"a.csv"_qs), "1");
    lobjTwice.Add(lobjDir.filePath(u"./a.csv"_qs), "2");
    EXPECT_THROW(lobjTwice.Commit(), TKVLError);
    EXPECT_FALSE(QFile::exists(lobjDir.filePath(u"a.csv"_qs)));

    TSafeFileSet lobjGood;
    lobjGood.Add(lstrKept, "new 1");
    lobjGood.Add(lobjDir.filePath(u"out_1_Curve_Max.csv"_qs), "new 2");
    ASSERT_NO_THROW(lobjGood.Commit());
    EXPECT_EQ(ReadAll(lstrKept), "new 1");
    EXPECT_EQ(ReadAll(lobjDir.filePath(u"out_1_Curve_Max.csv"_qs)), "new 2");
}

// An input is recognised under any of its names: the path itself, another spelling, a symbolic link
// or a hard link; it is refused as an output before anything is written.
TEST(SafeWrite, AnInputIsRecognisedUnderEveryName)
{
    QTemporaryDir lobjDir;
    const QString lstrStudy = lobjDir.filePath(u"study.tsnd"_qs);
    Put(lstrStudy, "study");
    Put(lobjDir.filePath(u"other.tsnd"_qs), "other");
    ASSERT_TRUE(QFile::link(lstrStudy, lobjDir.filePath(u"link.tsnd"_qs)));
    ASSERT_EQ(link(QFile::encodeName(lstrStudy).constData(),
                   QFile::encodeName(lobjDir.filePath(u"hard.tsnd"_qs)).constData()),
              0);
    const struct
    {
        QString mstrOutput;
        bool mblnSame;
    } larrCases[] = {
        {lstrStudy, true},
        {lobjDir.path() + u"/./study.tsnd"_qs, true},
        {lobjDir.filePath(u"link.tsnd"_qs), true},
        {lobjDir.filePath(u"hard.tsnd"_qs), true},
        {lobjDir.filePath(u"other.tsnd"_qs), false},
        {lobjDir.filePath(u"new.dxf"_qs), false},
    };
    for (const auto& c : larrCases) {
        EXPECT_EQ(IsSameFile(c.mstrOutput, lstrStudy), c.mblnSame) << c.mstrOutput.toStdString();
        if (c.mblnSame)
            EXPECT_THROW(WriteFileSafely(c.mstrOutput, "dxf", {lstrStudy}), TKVLError)
                << c.mstrOutput.toStdString();
    }
    EXPECT_EQ(ReadAll(lstrStudy), "study");
}

TEST(SafeWrite, FileNamePartsFromAStudyStayInTheirFolder)
{
    const struct
    {
        const char* mpszText;
        const char* mpszName;
    } larrCases[] = {
        {"LTD", "LTD"}, {"sub/x", "sub_x"},   {"..\\..\\x", ".._.._x"}, {"..", "_"},
        {"", "_"},      {"a\nb\tc", "a_b_c"}, {"C:x?*", "C_x__"},       {"高圧 INST", "高圧 INST"},
    };
    for (const auto& c : larrCases)
        EXPECT_EQ(SafeFileNamePart(QString::fromUtf8(c.mpszText)), QString::fromUtf8(c.mpszName))
            << c.mpszText;
}
