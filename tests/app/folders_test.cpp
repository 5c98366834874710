/*
 * Tests how the program's folders are chosen from where the executable lives and what kind of
 * drive holds it. ResolveProgramFolders receives a TFolderEnvironment whose DirExists and MakePath
 * callbacks are backed by TFakeMachine's sets. Each case therefore states which folders exist and
 * which may be created, without touching the disk, and MakePath also records every path it is
 * asked for. The table test checks the boot mode and every derived path for a program in
 * /opt/tsn/bin. Separate tests cover the config folder of an installed program, naming after the
 * executable file, drive kinds from file-system facts, boot mode names, and one
 * DetectProgramFolders run on a real folder.
 */
#include "app/folders.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A machine where only the listed folders exist and only the listed folders can be created.
struct TFakeMachine
{
    // DirExists answers from mobjExisting alone. MakePath succeeds for a path that already exists
    // or is listed in mobjCreatable, but does not add it to mobjExisting, so a later DirExists on
    // that path still returns false.
    QSet<QString> mobjExisting;
    QSet<QString> mobjCreatable;
    // Every MakePath request, in order, whether it succeeded or not.
    QStringList marrCreated;

    // The callbacks capture this, so the returned environment must not outlive the fake machine.
    // The fixed temp, config and document folders keep the expected paths predictable.
    TFolderEnvironment Environment(int aintDriveKind)
    {
        TFolderEnvironment objEnv;
        objEnv.mintDriveKind = aintDriveKind;
        objEnv.mstrTempFolder = "/tmp/user";
        objEnv.mstrConfigHome = "/home/u/.config";
        objEnv.mstrDocumentFolder = "/home/u/Documents";
        objEnv.DirExists = [this](const QString& astrPath) {
            return mobjExisting.contains(astrPath);
        };
        objEnv.MakePath = [this](const QString& astrPath) {
            marrCreated << astrPath;
            return mobjExisting.contains(astrPath) || mobjCreatable.contains(astrPath);
        };
        return objEnv;
    }
};

// One table row: the drive kind, the fake folders, and the expected boot mode, data folder and
// conf folder. The language folder and the file paths are derived from these in the loop.
struct TFolderCase
{
    const char* mstrName;
    int mintDriveKind;
    QStringList marrExisting;
    QStringList marrCreatable;
    TProgramBootMode menmMode;
    const char* mstrData;
    const char* mstrConf;
};

TEST(ProgramFolders, BootModeAndFoldersFollowTheDriveAndTheFoldersFound)
{
    // The executable lives in strLocal. The cases show the lookup order: Data and Languages both
    // beside the executable give FromFile. Otherwise both in a share folder named after the
    // program, next to bin, give FromSetup. Half an installation falls back to the local paths
    // with FromFile.
    const QString strLocal = "/opt/tsn/bin";
    // On remote and CD drives, settings go to a temp subfolder named after the program, or to the
    // temp folder itself if that subfolder cannot be made. A local Conf that cannot be made also
    // falls back to the temp folder. Removable, RAM-disk and unknown drives keep Conf beside the
    // executable, and only the stick reports its own boot mode.
    const TFolderCase arrCases[] = {
        {"build tree",
         tsqDriveKind_Fixed,
         {"/opt/tsn/bin/Data", "/opt/tsn/bin/Languages"},
         {"/opt/tsn/bin/Conf"},
         tsqProgramBootMode_FromFile,
         "/opt/tsn/bin/Data",
         "/opt/tsn/bin/Conf"},
        {"conf folder cannot be made",
         tsqDriveKind_Fixed,
         {"/opt/tsn/bin/Data", "/opt/tsn/bin/Languages"},
         {},
         tsqProgramBootMode_FromFile,
         "/opt/tsn/bin/Data",
         "/tmp/user"},
        {"installed",
         tsqDriveKind_Fixed,
         {"/opt/tsn/share/tessarine/Data", "/opt/tsn/share/tessarine/Languages"},
         {},
         tsqProgramBootMode_FromSetup,
         "/opt/tsn/share/tessarine/Data",
         "/home/u/.config/Korvane Electric FA/tessarine"},
        {"local folders win over installed ones",
         tsqDriveKind_Fixed,
         {"/opt/tsn/bin/Data", "/opt/tsn/bin/Languages", "/opt/tsn/share/tessarine/Data",
          "/opt/tsn/share/tessarine/Languages"},
         {"/opt/tsn/bin/Conf"},
         tsqProgramBootMode_FromFile,
         "/opt/tsn/bin/Data",
         "/opt/tsn/bin/Conf"},
        {"only half an installation",
         tsqDriveKind_Fixed,
         {"/opt/tsn/share/tessarine/Data"},
         {"/opt/tsn/bin/Conf"},
         tsqProgramBootMode_FromFile,
         "/opt/tsn/bin/Data",
         "/opt/tsn/bin/Conf"},
        {"network share",
         tsqDriveKind_Remote,
         {},
         {"/tmp/user/tessarine"},
         tsqProgramBootMode_FromShared,
         "/opt/tsn/bin/Data",
         "/tmp/user/tessarine"},
        {"network share, temp subfolder refused",
         tsqDriveKind_Remote,
         {},
         {},
         tsqProgramBootMode_FromShared,
         "/opt/tsn/bin/Data",
         "/tmp/user"},
        {"CD",
         tsqDriveKind_CD,
         {},
         {"/tmp/user/tessarine"},
         tsqProgramBootMode_FromCD,
         "/opt/tsn/bin/Data",
         "/tmp/user/tessarine"},
        {"stick",
         tsqDriveKind_Removable,
         {},
         {"/opt/tsn/bin/Conf"},
         tsqProgramBootMode_FromRemovable,
         "/opt/tsn/bin/Data",
         "/opt/tsn/bin/Conf"},
        {"RAM disk",
         tsqDriveKind_RamDisk,
         {},
         {"/opt/tsn/bin/Conf"},
         tsqProgramBootMode_FromFile,
         "/opt/tsn/bin/Data",
         "/opt/tsn/bin/Conf"},
        {"installed on a RAM disk",
         tsqDriveKind_RamDisk,
         {"/opt/tsn/share/tessarine/Data", "/opt/tsn/share/tessarine/Languages"},
         {},
         tsqProgramBootMode_FromSetup,
         "/opt/tsn/share/tessarine/Data",
         "/home/u/.config/Korvane Electric FA/tessarine"},
        {"unknown drive",
         tsqDriveKind_Unknown,
         {},
         {"/opt/tsn/bin/Conf"},
         tsqProgramBootMode_FromFile,
         "/opt/tsn/bin/Data",
         "/opt/tsn/bin/Conf"},
    };
    for (const TFolderCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mstrName);
        TFakeMachine objMachine;
        for (const QString& strPath : objCase.marrExisting)
            objMachine.mobjExisting.insert(strPath);
        for (const QString& strPath : objCase.marrCreatable)
            objMachine.mobjCreatable.insert(strPath);
        // The executable path is a file directly inside strLocal, so every program-relative path
        // in the table starts from /opt/tsn/bin.
        const TProgramFolders objFolders =
            ResolveProgramFolders(strLocal + "/tessarine", objMachine.Environment(objCase.mintDriveKind));
        EXPECT_EQ(objFolders.menmProgramBootMode, objCase.menmMode);
        EXPECT_EQ(objFolders.mstrDataFolder, objCase.mstrData);
        // The language folder mirrors the data folder, so /opt/tsn/bin/Data gives
        // /opt/tsn/bin/Languages. In every case the system conf file sits beside the executable,
        // whatever the boot mode.
        EXPECT_EQ(objFolders.mstrLangFolder, QString(objCase.mstrData).replace("/Data", "/Languages"));
        EXPECT_EQ(objFolders.mstrConfFolder, objCase.mstrConf);
        EXPECT_EQ(objFolders.mstrConfPath, QString(objCase.mstrConf) + "/Settings.conf");
        EXPECT_EQ(objFolders.mstrDBPath, QString(objCase.mstrData) + "/Components.db");
        EXPECT_EQ(objFolders.mstrSysConfPath, "/opt/tsn/bin/tessarine.conf");
        EXPECT_EQ(objFolders.mstrDocumentFolderName, "/home/u/Documents");
    }
}

TEST(ProgramFolders, InstalledProgramCreatesBothLevelsOfItsConfigFolderAndIgnoresFailure)
{
    TFakeMachine objMachine;
    objMachine.mobjExisting = {"/usr/share/tessarine/Data", "/usr/share/tessarine/Languages"};
    TFolderEnvironment objEnv = objMachine.Environment(tsqDriveKind_Fixed);
    const TProgramFolders objFolders = ResolveProgramFolders("/usr/bin/tessarine", objEnv);
    EXPECT_EQ(objFolders.menmProgramBootMode, tsqProgramBootMode_FromSetup);
    // A single MakePath call on the full nested config path is expected. The fake refuses it, yet
    // the resolver still uses that folder, so a failed creation does not change the choice.
    EXPECT_EQ(objMachine.marrCreated, QStringList{"/home/u/.config/Korvane Electric FA/tessarine"});
    EXPECT_EQ(objFolders.mstrConfFolder, "/home/u/.config/Korvane Electric FA/tessarine");
    EXPECT_EQ(objFolders.mstrProgramFolderName, "tessarine");

    // Without a configuration home the temporary folder takes its place.
    objEnv.mstrConfigHome.clear();
    EXPECT_EQ(ResolveProgramFolders("/usr/bin/tessarine", objEnv).mstrConfFolder,
              "/tmp/user/Korvane Electric FA/tessarine");
}

// On a remote drive the program name comes from the executable's file name, which names both the
// temp subfolder and mstrProgramFolderName. The path is split at its last slash into the exe
// folder and the exe name.
TEST(ProgramFolders, SharedProgramIsNamedAfterItsFile)
{
    TFakeMachine objMachine;
    objMachine.mobjCreatable = {"/tmp/user/tsn-2023"};
    const TProgramFolders objFolders =
        ResolveProgramFolders("/net/apps/Tessarine/tsn-2023", objMachine.Environment(tsqDriveKind_Remote));
    EXPECT_EQ(objFolders.mstrProgramFolderName, "tsn-2023");
    EXPECT_EQ(objFolders.mstrConfFolder, "/tmp/user/tsn-2023");
    EXPECT_EQ(objFolders.mstrExeFolder, "/net/apps/Tessarine");
    EXPECT_EQ(objFolders.mstrExeName, "tsn-2023");
}

// DriveKindOfStorage decides from the facts alone. nfs4, cifs and fuse.sshfs are remote; iso9660
// and udf are CD. vfat and exfat count as removable even when the device is not flagged removable,
// and a flagged device with ext4 does too. tmpfs is a RAM disk, and invalid facts give unknown.
TEST(ProgramFolders, DriveKindFromTheFileSystem)
{
    struct TCase
    {
        bool mblnValid;
        const char* mstrRoot;
        const char* mstrType;
        const char* mstrDevice;
        bool mblnRemovable;
        int mintKind;
    };
    const TCase arrCases[] = {
        {true, "/", "ext4", "/dev/nvme0n1p2", false, tsqDriveKind_Fixed},
        {true, "/home", "btrfs", "/dev/sda3", false, tsqDriveKind_Fixed},
        {true, "/mnt/share", "nfs4", "server:/export", false, tsqDriveKind_Remote},
        {true, "/mnt/win", "cifs", "//server/apps", false, tsqDriveKind_Remote},
        {true, "/home/u/remote", "fuse.sshfs", "u@host:", false, tsqDriveKind_Remote},
        {true, "/media/u/DISC", "iso9660", "/dev/sr0", true, tsqDriveKind_CD},
        {true, "/media/u/BD", "udf", "/dev/sr0", true, tsqDriveKind_CD},
        {true, "/media/u/STICK", "vfat", "/dev/sdb1", false, tsqDriveKind_Removable},
        {true, "/run/media/u/STICK", "exfat", "/dev/sdc1", false, tsqDriveKind_Removable},
        {true, "/mnt/usb", "ext4", "/dev/sdb1", true, tsqDriveKind_Removable},
        {true, "/tmp", "tmpfs", "tmpfs", false, tsqDriveKind_RamDisk},
        {false, "", "", "", false, tsqDriveKind_Unknown},
    };
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mstrRoot);
        TStorageFacts objFacts;
        objFacts.mblnValid = objCase.mblnValid;
        objFacts.mstrRootPath = objCase.mstrRoot;
        objFacts.mbytFileSystemType = objCase.mstrType;
        objFacts.mbytDevice = objCase.mstrDevice;
        objFacts.mblnDeviceRemovable = objCase.mblnRemovable;
        EXPECT_EQ(DriveKindOfStorage(objFacts), objCase.mintKind);
    }
}

// These names are what the layout text prints, as in the BootMode: File line checked in the last
// test.
TEST(ProgramFolders, BootModeNames)
{
    EXPECT_EQ(BootModeName(tsqProgramBootMode_FromSetup), "Setup");
    EXPECT_EQ(BootModeName(tsqProgramBootMode_FromFile), "File");
    EXPECT_EQ(BootModeName(tsqProgramBootMode_FromRemovable), "Removable");
    EXPECT_EQ(BootModeName(tsqProgramBootMode_FromShared), "Shared");
    EXPECT_EQ(BootModeName(tsqProgramBootMode_FromCD), "CD/DVD");
}

// Uses the real file system through DetectProgramFolders. With Data and Languages beside the
// executable, a Conf folder is created next to them, and FolderLayoutText starts with
// CRLF-separated BootMode and ProgramPath lines. The executable file itself never has to exist.
TEST(ProgramFolders, RealProgramFolderWithDataAndLanguagesRunsFromFileAndCreatesConf)
{
    QTemporaryDir objDir;
    QDir(objDir.path()).mkpath("Data");
    QDir(objDir.path()).mkpath("Languages");
    const TProgramFolders objFolders = DetectProgramFolders(objDir.path() + "/tessarine");
    EXPECT_EQ(objFolders.menmProgramBootMode, tsqProgramBootMode_FromFile);
    EXPECT_EQ(objFolders.mstrConfFolder, objDir.path() + "/Conf");
    EXPECT_TRUE(QFileInfo(objFolders.mstrConfFolder).isDir());
    const QString strLayout = FolderLayoutText(objFolders);
    EXPECT_TRUE(strLayout.startsWith("BootMode: File\r\nProgramPath: " + objDir.path() + "/tessarine\r\n"));
}

} // namespace
