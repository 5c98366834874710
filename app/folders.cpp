/*
 * Works out where the program's data, language resources and options live, from the path of the
 * program file and the storage behind it. StorageFactsOfPath gathers what QStorageInfo and sysfs
 * report, DriveKindOfStorage turns those facts into a drive kind, and BootModeOfDriveKind combines
 * that kind with whether Data and Languages exist beside the program or under the shared install
 * tree. ResolveProgramFolders then builds every path from the mode, touching the disk only through
 * the DirExists and MakePath callbacks of a TFolderEnvironment. SystemFolderEnvironment supplies
 * the real callbacks, and ProbeProgramFolders swaps MakePath for a check that creates nothing.
 */
#include "app/folders.h"

#include "prefs/about.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

// Adds a separator only when the folder lacks a trailing one, so the root "/" joined with "tmp"
// gives "/tmp", not "//tmp".
QString JoinPath(const QString& astrFolder, const QString& astrName)
{
    if (astrFolder.endsWith('/'))
        return astrFolder + astrName;
    return astrFolder + '/' + astrName;
}

// Matching is exact, against a type that DriveKindOfStorage has already lowercased, so "NFS4"
// matches but a bare "fuse", or any type in neither list, counts as local.
bool IsNetworkFileSystem(const QByteArray& abytType)
{
    static const QByteArrayList kTypes = {"nfs",   "nfs4",      "cifs",   "smb",  "smb2", "smb3",
                                          "smbfs", "sshfs",     "ncpfs",  "afs",  "9p",   "ceph",
                                          "davfs", "glusterfs", "lustre", "gfs2", "ocfs2"};
    if (kTypes.contains(abytType))
        return true;
    // FUSE mounts carry the helper's name: fuse.sshfs, fuse.rclone, fuse.davfs2, ...
    static const QByteArrayList kFuseTypes = {"fuse.sshfs",      "fuse.rclone", "fuse.davfs2",
                                              "fuse.gvfsd-fuse", "fuse.s3fs",   "fuse.glusterfs",
                                              "fuse.cephfs"};
    return kFuseTypes.contains(abytType);
}

// Only the mount point's path prefix is checked; the trailing slash in each prefix keeps a mount
// such as "/mediafiles" from matching.
bool IsUnderMediaMount(const QString& astrRootPath)
{
    return astrRootPath.startsWith("/media/") || astrRootPath.startsWith("/run/media/");
}

// The kernel marks removable block devices (USB sticks, card readers) in sysfs; a partition
// inherits the flag of its disk.
bool BlockDeviceIsRemovable(const QByteArray& abytDevice)
{
    // Only device strings under /dev/ name a block device; sources such as "tmpfs" or a network
    // share give false.
    if (!abytDevice.startsWith("/dev/"))
        return false;
    // mid(5) strips "/dev/", so "/dev/sdb1" is looked up as /sys/class/block/sdb1.
    const QString strName = QString::fromLocal8Bit(abytDevice.mid(5));
    QFileInfo objClass("/sys/class/block/" + strName);
    if (!objClass.exists())
        return false;
    QString strDevDir = objClass.canonicalFilePath();
    // The loop reads "removable" in the device's own folder and, failing that, in its parent,
    // which for a partition is its disk; it climbs two levels at most.
    for (int i = 0; i < 2 && !strDevDir.isEmpty(); ++i) {
        QFile objFlag(strDevDir + "/removable");
        if (objFlag.open(QIODevice::ReadOnly))
            return objFlag.readAll().trimmed() == "1";
        strDevDir = QFileInfo(strDevDir).path();
    }
    return false;
}

} // namespace

// A value outside the enumeration falls out of the switch and gets an empty name.
QString BootModeName(TProgramBootMode aenmMode)
{
    switch (aenmMode) {
    case tsqProgramBootMode_FromSetup:
        return "Setup";
    case tsqProgramBootMode_FromFile:
        return "File";
    case tsqProgramBootMode_FromRemovable:
        return "Removable";
    case tsqProgramBootMode_FromShared:
        return "Shared";
    case tsqProgramBootMode_FromCD:
        return "CD/DVD";
    }
    return QString();
}

// The checks run in a fixed order, so an earlier rule wins. A CIFS share mounted under /media is
// Remote, not Removable, and an iso9660 image mounted there is CD.
int DriveKindOfStorage(const TStorageFacts& aobjFacts)
{
    if (!aobjFacts.mblnValid || aobjFacts.mstrRootPath.isEmpty())
        return tsqDriveKind_Unknown;
    const QByteArray bytType = aobjFacts.mbytFileSystemType.toLower();
    // A root path starting with "//" is treated as a network share even when its file system type
    // is in neither list.
    if (IsNetworkFileSystem(bytType) || aobjFacts.mstrRootPath.startsWith("//"))
        return tsqDriveKind_Remote;
    if (bytType == "iso9660" || bytType == "udf")
        return tsqDriveKind_CD;
    if (bytType == "tmpfs" || bytType == "ramfs")
        return tsqDriveKind_RamDisk;
    // Reached only by types that are neither network, optical nor RAM-backed.
    if (aobjFacts.mblnDeviceRemovable || IsUnderMediaMount(aobjFacts.mstrRootPath))
        return tsqDriveKind_Removable;
    return tsqDriveKind_Fixed;
}

// An invalid QStorageInfo leaves mblnValid false, which DriveKindOfStorage reports as Unknown.
TStorageFacts StorageFactsOfPath(const QString& astrPath)
{
    QStorageInfo objInfo(astrPath);
    TStorageFacts objFacts;
    objFacts.mblnValid = objInfo.isValid();
    objFacts.mstrRootPath = objInfo.rootPath();
    objFacts.mbytFileSystemType = objInfo.fileSystemType();
    objFacts.mbytDevice = objInfo.device();
    objFacts.mblnDeviceRemovable = BlockDeviceIsRemovable(objFacts.mbytDevice);
    return objFacts;
}

int GetProgramDriveKind(const QString& astrPath)
{
    // An empty path gives Fixed without asking the system, so the checks for folders beside the
    // program still decide the mode.
    if (astrPath.isEmpty())
        return tsqDriveKind_Fixed;
    return DriveKindOfStorage(StorageFactsOfPath(astrPath));
}

// Only Fixed and RamDisk look at the folder checks. A Data and Languages pair beside the program
// wins, then the install tree, and with neither the mode is still FromFile. Unknown and Other
// reach the default, FromFile.
TProgramBootMode BootModeOfDriveKind(int aintDriveKind, bool ablnLocalDataAndLanguages,
                                     bool ablnSetupDataAndLanguages)
{
    switch (aintDriveKind) {
    case tsqDriveKind_Fixed:
    case tsqDriveKind_RamDisk: // /tmp and /dev/shm on Linux: an installation may well live there
        if (ablnLocalDataAndLanguages)
            return tsqProgramBootMode_FromFile;
        return ablnSetupDataAndLanguages ? tsqProgramBootMode_FromSetup : tsqProgramBootMode_FromFile;
    case tsqDriveKind_CD:
        return tsqProgramBootMode_FromCD;
    case tsqDriveKind_Removable:
        return tsqProgramBootMode_FromRemovable;
    case tsqDriveKind_Remote:
        return tsqProgramBootMode_FromShared;
    default:
        return tsqProgramBootMode_FromFile;
    }
}

TProgramFolders ResolveProgramFolders(const QString& astrExePath, const TFolderEnvironment& aobjEnv)
{
    TProgramFolders objFolders;
    const QFileInfo objExe(astrExePath);
    objFolders.mstrExePath = astrExePath;
    objFolders.mstrExeFolder = QDir::cleanPath(objExe.path());
    objFolders.mstrExeName = objExe.fileName();
    const QString strBaseName = objExe.completeBaseName();
    // The system parameters file is the program file's base name plus ".conf" in the same folder,
    // e.g. /opt/x/bin/app gives /opt/x/bin/app.conf.
    objFolders.mstrSysConfPath = JoinPath(objFolders.mstrExeFolder, strBaseName + ".conf");
    objFolders.mstrDocumentFolderName = aobjEnv.mstrDocumentFolder;
    objFolders.mstrTempFolder = aobjEnv.mstrTempFolder;
    // By default this is the name of the folder holding the file; FromSetup and the shared and CD
    // modes overwrite it below.
    objFolders.mstrProgramFolderName = QFileInfo(objFolders.mstrExeFolder).fileName();

    auto BothExist = [&](const QString& astrBase) {
        return aobjEnv.DirExists(JoinPath(astrBase, "Data")) &&
               aobjEnv.DirExists(JoinPath(astrBase, "Languages"));
    };
    // The installed program sits in <prefix>/bin, a folder it shares with every other program, so
    // its own folders are named after the product rather than after the folder holding the file.
    const QString strSetupBase =
        JoinPath(QDir::cleanPath(objFolders.mstrExeFolder + "/../share"), kInstallFolderName);
    const bool blnLocal = BothExist(objFolders.mstrExeFolder);
    // The install tree is tested only when the local pair is missing, so a folder with its own
    // Data and Languages stays FromFile even if the share tree has them too.
    const bool blnSetup = !blnLocal && BothExist(strSetupBase);
    objFolders.menmProgramBootMode = BootModeOfDriveKind(aobjEnv.mintDriveKind, blnLocal, blnSetup);

    // strBase stays the program's folder in every mode but FromSetup, so Data and Languages
    // resolve beside the program even for CD and shared starts.
    QString strBase = objFolders.mstrExeFolder;
    // A folder that cannot be made writable is replaced by the temporary folder itself, not by a
    // subfolder of it.
    auto FolderOrTemp = [&](const QString& astrFolder) {
        return aobjEnv.MakePath(astrFolder) ? astrFolder : aobjEnv.mstrTempFolder;
    };
    switch (objFolders.menmProgramBootMode) {
    case tsqProgramBootMode_FromSetup: {
        strBase = strSetupBase;
        objFolders.mstrProgramFolderName = kInstallFolderName;
        // Options go to <config home>/<maker>/<install name>, or under the temporary folder when
        // the environment knows no configuration home.
        const QString strHome =
            aobjEnv.mstrConfigHome.isEmpty() ? aobjEnv.mstrTempFolder : aobjEnv.mstrConfigHome;
        objFolders.mstrConfFolder =
            JoinPath(JoinPath(strHome, kMakerFolderName), objFolders.mstrProgramFolderName);
        // The result of MakePath is not used here: this mode has no fallback, so the computed path
        // is kept either way.
        aobjEnv.MakePath(objFolders.mstrConfFolder); // an installed program has no better place
        break;
    }
    case tsqProgramBootMode_FromFile:
    case tsqProgramBootMode_FromRemovable:
        objFolders.mstrConfFolder = FolderOrTemp(JoinPath(strBase, "Conf"));
        break;
    case tsqProgramBootMode_FromShared:
    case tsqProgramBootMode_FromCD:
        // Options go to a folder under the temporary folder named after the program file's base
        // name, which also becomes the program folder name.
        objFolders.mstrProgramFolderName = strBaseName;
        objFolders.mstrConfFolder = FolderOrTemp(JoinPath(aobjEnv.mstrTempFolder, strBaseName));
        break;
    }
    // Data and Languages follow strBase, while Settings.conf and Components.db follow the
    // configuration and data folders, so in FromSetup the database lies under the share tree.
    objFolders.mstrDataFolder = JoinPath(strBase, "Data");
    objFolders.mstrLangFolder = JoinPath(strBase, "Languages");
    objFolders.mstrConfPath = JoinPath(objFolders.mstrConfFolder, "Settings.conf");
    objFolders.mstrDBPath = JoinPath(objFolders.mstrDataFolder, "Components.db");
    return objFolders;
}

TFolderEnvironment SystemFolderEnvironment(const QString& astrExeFolder)
{
    TFolderEnvironment objEnv;
    objEnv.mintDriveKind = GetProgramDriveKind(astrExeFolder);
    // The canonical path is kept when it resolves, so a linked temporary folder yields its real
    // path; otherwise the raw QDir::tempPath is used.
    const QString strTemp = QDir::tempPath();
    const QString strCanonicalTemp = QFileInfo(strTemp).canonicalFilePath();
    objEnv.mstrTempFolder = strCanonicalTemp.isEmpty() ? strTemp : strCanonicalTemp;
    objEnv.mstrConfigHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    objEnv.mstrDocumentFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    objEnv.DirExists = [](const QString& astrPath) {
        return QFileInfo(astrPath).isDir();
    };
    objEnv.MakePath = [](const QString& astrPath) {
        // A folder counts as made only if it is also writable afterwards, so an existing read-only
        // folder makes ResolveProgramFolders fall back to the temporary folder.
        return QDir().mkpath(astrPath) && QFileInfo(astrPath).isWritable();
    };
    return objEnv;
}

TProgramFolders DetectProgramFolders(const QString& astrExePath)
{
    // The drive kind is taken for the folder holding the program, not for the file.
    const QString strFolder = QFileInfo(astrExePath).path();
    return ResolveProgramFolders(astrExePath, SystemFolderEnvironment(strFolder));
}

TProgramFolders ProbeProgramFolders(const QString& astrExePath)
{
    TFolderEnvironment objEnv = SystemFolderEnvironment(QFileInfo(astrExePath).path());
    // Walks up from the target to its nearest existing ancestor and creates nothing along the way.
    objEnv.MakePath = [](const QString& astrPath) {
        QFileInfo objFolder(astrPath);
        while (!objFolder.exists()) {
            const QString strParent = objFolder.absolutePath();
            // At the root, absolutePath equals absoluteFilePath, so a chain with no existing
            // ancestor ends here with false.
            if (strParent == objFolder.absoluteFilePath())
                return false;
            objFolder = QFileInfo(strParent);
        }
        // An ancestor that is a file, or a folder without write access, means the configuration
        // folder could not be made.
        return objFolder.isDir() && objFolder.isWritable();
    };
    return ResolveProgramFolders(astrExePath, objEnv);
}

QString FolderLayoutText(const TProgramFolders& aobjFolders)
{
    return AboutDiagnosticsText(BootModeName(aobjFolders.menmProgramBootMode), aobjFolders.mstrExePath,
                                aobjFolders.mstrSysConfPath, aobjFolders.mstrLangFolder,
                                aobjFolders.mstrDataFolder, aobjFolders.mstrConfFolder,
                                aobjFolders.mstrDBPath);
}
