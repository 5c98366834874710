/*
 * Runs the built command-line tool as a child process against temporary SQLite catalogues and
 * checks its exit codes and its output. MakeCatalogue writes the schema, one version row and three
 * MCCB components, and RunCli starts the binary and returns the exit code, stdout and stderr as
 * UTF-8. The tests cover listing, filtering and sorting, refusal of a missing file or an old
 * version or format with exit code 1, the fields that info prints, and exit code 2 with a message
 * for malformed command lines.
 */
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exit code stays -1 unless the process ended normally, so a crash can never match an expected
// 0, 1 or 2.
struct TCliResult
{
    int mintExitCode = -1;
    QString mstrOut;
    QString mstrErr;
};

// Waits up to 60 s for the process. On a timeout the EXPECT records a failure, but the function
// still returns whatever was read.
TCliResult RunCli(const QStringList& aarrArgs)
{
    QProcess lobjProcess;
    lobjProcess.start(QStringLiteral(TSN_BIN_DIR "/tessarine-cli"), aarrArgs);
    EXPECT_TRUE(lobjProcess.waitForFinished(60000));
    return {lobjProcess.exitStatus() == QProcess::NormalExit ? lobjProcess.exitCode() : -1,
            QString::fromUtf8(lobjProcess.readAllStandardOutput()),
            QString::fromUtf8(lobjProcess.readAllStandardError())};
}

// A small catalogue with the given version row.
QString MakeCatalogue(const QTemporaryDir& aobjDir, const QString& astrName, double adblFormat,
                      const QString& astrVersion)
{
    const QString lstrPath = aobjDir.filePath(astrName);
    // The file lives inside the temporary directory and goes away with it.
    TSQLiteConnection lobjDb(lstrPath, TSQLiteConnection::TOpenMode::Create);
    lobjDb.Execute(TApplicationDataModule::SchemaSql());
    // Only the format and the version vary between fixtures. The revision, caption and creation
    // stamp are fixed, and the info test reads them back, with the caption printed without its
    // backticks.
    TSQLiteStatement lobjVersion =
        lobjDb.Prepare("INSERT INTO M_Version VALUES (:f, :v, 'r2', 'Global', '`Cli fixture`', '20261201')");
    lobjVersion.BindReal(":f", adblFormat).BindText(":v", astrVersion).Step();
    // ID 7 carries English and Japanese names, ID 8 has an empty model type, and ID 9 is
    // discontinued. Frame currents are pipe-delimited, and ID 8 offers both 63 and 100.
    lobjDb.Execute(R"(INSERT INTO M_Components (F_ID, F_Category, F_Manufacturer, F_ModelNo, F_ModelType,
        F_FrameCurrent, F_Discontinued) VALUES
        (7, 'MCCB', 'English=`Korvane Electric`	Japanese=`コルヴェイン電機`', 'KM-100', 'English=`KM 100`	Japanese=`KM 100型`', '|100|', 0),
        (8, 'MCCB', 'English=`Aldmark`', 'AD-63', '', '|63|100|', 0),
        (9, 'MCCB', 'English=`Aldmark`', 'AD-OLD', 'English=`AD old`', '|100|', 1))");
    return lstrPath;
}

TEST(CliCatalogue, ListsWhatTheBrowserWouldShow)
{
    QTemporaryDir lobjDir;
    const QString lstrDb = MakeCatalogue(lobjDir, "Components.db", 1.2, "20261213");
    // Each expected line is display name, model number and ID, separated by tabs, and the row
    // order is part of the expectation. ID 8's empty model type falls back to its model number. ID
    // 9 shows up only with --discontinued, which is why "--frame 100 --maker Aldmark" leaves only
    // ID 8. The pattern "km*1" matches only KM-100. The frames are the union of all rows' frames,
    // 63 then 100. The Japanese manufacturer list starts with a fixed entry before the makers.
    const struct
    {
        QStringList marrArgs;
        QString mstrOut;
    } carrCases[] = {
        {{"catalogue", "list", "MCCB", "--db", lstrDb}, "KM 100\tKM-100\t7\nAD-63\tAD-63\t8\n"},
        {{"catalogue", "list", "MCCB", "--lang", "Japanese", "--db", lstrDb, "--discontinued"},
         "KM 100型\tKM-100\t7\nAD old\tAD-OLD\t9\nAD-63\tAD-63\t8\n"},
        {{"catalogue", "list", "MCCB", "--frame", "100", "--maker", "Aldmark", "--sort", "frame", "--db",
          lstrDb},
         "AD-63\tAD-63\t8\n"},
        {{"catalogue", "list", "MCCB", "--model", "km*1", "--db", lstrDb}, "KM 100\tKM-100\t7\n"},
        {{"catalogue", "frames", "MCCB", "--db", lstrDb}, "63\n100\n"},
        {{"catalogue", "manufacturers", "MCCB", "--db", lstrDb, "--lang", "Japanese"},
         "（すべて）\nコルヴェイン電機\nAldmark\n"},
    };
    for (const auto& lobjCase : carrCases) {
        const TCliResult lobjResult = RunCli(lobjCase.marrArgs);
        // On a failure, a wrong exit code prints stderr and wrong output prints the command line.
        EXPECT_EQ(lobjResult.mintExitCode, 0) << lobjResult.mstrErr.toStdString();
        EXPECT_EQ(lobjResult.mstrOut, lobjCase.mstrOut) << lobjCase.marrArgs.join(' ').toStdString();
    }
}

TEST(CliCatalogue, RefusesMissingAndOldDatabases)
{
    QTemporaryDir lobjDir;
    // The version 20230430 falls before the minimum 20230501 that info's error names, while
    // Format.db has a current version but format 1.1.
    const QString lstrOld = MakeCatalogue(lobjDir, "Old.db", 1.2, "20230430");
    const QString lstrFormat = MakeCatalogue(lobjDir, "Format.db", 1.1, "20261213");
    const QString lstrMissing = lobjDir.filePath("Missing.db");
    const struct
    {
        QStringList marrArgs;
        const char* mstrError;
    } carrCases[] = {
        {{"catalogue", "categories", "--db", lstrMissing}, "does not exist"},
        {{"catalogue", "list", "MCCB", "--db", lstrOld}, "version \"20230430\""},
        {{"catalogue", "frames", "MCCB", "--db", lstrFormat}, "format 1.1"},
        {{"info", "--db", lstrMissing}, "does not exist"},
        {{"info", "--db", lstrOld}, "not before \"20230501\""},
    };
    for (const auto& lobjCase : carrCases) {
        const TCliResult lobjResult = RunCli(lobjCase.marrArgs);
        EXPECT_EQ(lobjResult.mintExitCode, 1) << lobjCase.marrArgs.join(' ').toStdString();
        EXPECT_TRUE(lobjResult.mstrErr.contains(lobjCase.mstrError)) << lobjResult.mstrErr.toStdString();
    }
    // info still shows what it found, so the refused version can be read.
    const TCliResult lobjInfo = RunCli({"info", "--db", lstrOld});
    EXPECT_TRUE(lobjInfo.mstrOut.contains("Version: 20230430\n")) << lobjInfo.mstrOut.toStdString();
    EXPECT_TRUE(lobjInfo.mstrOut.contains("DBPath: ")) << lobjInfo.mstrOut.toStdString();
}

// BootMode and LangFolder values are not set by the fixture, so only their keys are checked.
TEST(CliCatalogue, InfoPrintsTheVersionRowAndTheFolders)
{
    QTemporaryDir lobjDir;
    const TCliResult lobjResult =
        RunCli({"info", "--db", MakeCatalogue(lobjDir, "Components.db", 1.2, "20261213")});
    EXPECT_EQ(lobjResult.mintExitCode, 0) << lobjResult.mstrErr.toStdString();
    for (const char* lstrLine :
         {"Format: 1.2\n", "Version: 20261213\n", "Revision: r2\n", "Caption: Cli fixture\n",
          "Created: 20261201\n", "BootMode: ", "LangFolder: "}) {
        EXPECT_TRUE(lobjResult.mstrOut.contains(lstrLine)) << lstrLine << "\n"
                                                           << lobjResult.mstrOut.toStdString();
    }
}

// Usage errors exit with 2, distinct from the 1 given for refused databases. They include a
// missing subcommand or category, an unknown sort key or subcommand, an option lacking its value,
// extra arguments and a global option placed before the command.
TEST(CliCatalogue, WrongCommandLinesAreUsageErrors)
{
    const QStringList larrCases[] = {
        {"catalogue"},
        {"catalogue", "list"},
        {"catalogue", "list", "MCCB", "--sort", "price"},
        {"catalogue", "list", "MCCB", "--frame"},
        {"catalogue", "categories", "extra"},
        {"catalogue", "colours"},
        {"catalogue", "list", "MCCB", "--db"},
        {"info", "extra"},
        {"--lang", "Japanese", "catalogue", "categories"}, // options follow the command
    };
    for (const QStringList& larrArgs : larrCases) {
        const TCliResult lobjResult = RunCli(larrArgs);
        EXPECT_EQ(lobjResult.mintExitCode, 2) << larrArgs.join(' ').toStdString();
        EXPECT_FALSE(lobjResult.mstrErr.isEmpty());
    }
}

} // namespace
