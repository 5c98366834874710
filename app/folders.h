#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Where the program keeps its catalogue, language resources and user options. The layout is chosen
// at every start from the kind of drive the program file sits on, so the same build runs from its
// build tree, installed, from a network share, from a stick or from a CD.
//
// Linux mapping (the drive kinds keep the numbers of the classic drive-type classification):
//   kind 2 fixed:      "Data" and "Languages" beside the program -> FromFile; otherwise
//                      <prefix>/share/tessarine holding both (the program in <prefix>/bin) -> FromSetup;
//                      otherwise FromFile.
//   kind 3 CD:         iso9660 or udf -> FromCD.
//   kind 4 removable:  mounted under /media or /run/media, or a block device the kernel flags
//                      removable -> FromRemovable.
//   kind 5 remote:     nfs, cifs, smb, sshfs and other network file systems -> FromShared.
//   kind 6 RAM disk:   tmpfs, ramfs -> as a fixed drive (a Linux /tmp may hold a build or an install).
//   kind 1 unknown:    no storage information for the folder -> FromFile.
enum TProgramBootMode
{
    tsqProgramBootMode_FromSetup,
    tsqProgramBootMode_FromFile,
    tsqProgramBootMode_FromRemovable,
    tsqProgramBootMode_FromShared,
    tsqProgramBootMode_FromCD
};

enum TProgramDriveKind : int
{
    tsqDriveKind_Other = 0,
    tsqDriveKind_Unknown = 1,
    tsqDriveKind_Fixed = 2,
    tsqDriveKind_CD = 3,
    tsqDriveKind_Removable = 4,
    tsqDriveKind_Remote = 5,
    tsqDriveKind_RamDisk = 6
};

// "Setup", "File", "Removable", "Shared", "CD/DVD": the names the about box's diagnostics show.
QString BootModeName(TProgramBootMode aenmMode);

// Name of the maker's folder that groups the user options of an installed program.
inline constexpr const char* kMakerFolderName = "Korvane Electric FA";
// Name of the installed program's folders: <prefix>/share/<name> and <config>/<maker>/<name>.
inline constexpr const char* kInstallFolderName = "tessarine";

// What the operating system tells about the file system behind a folder.
struct TStorageFacts
{
    bool mblnValid = false;
    QString mstrRootPath;
    QByteArray mbytFileSystemType;
    QByteArray mbytDevice;
    bool mblnDeviceRemovable = false;
};

int DriveKindOfStorage(const TStorageFacts& aobjFacts);
TStorageFacts StorageFactsOfPath(const QString& astrPath);
int GetProgramDriveKind(const QString& astrPath);

TProgramBootMode BootModeOfDriveKind(int aintDriveKind, bool ablnLocalDataAndLanguages,
                                     bool ablnSetupDataAndLanguages);

// The world the folder choice looks at; tests give a fake one.
struct TFolderEnvironment
{
    int mintDriveKind = tsqDriveKind_Fixed;
    QString mstrTempFolder;     // the user's temporary folder
    QString mstrConfigHome;     // the user's configuration folder (XDG), empty when unknown
    QString mstrDocumentFolder; // the user's Documents folder
    std::function<bool(const QString&)> DirExists;
    std::function<bool(const QString&)> MakePath; // creates every missing level, true on success
};

struct TProgramFolders
{
    TProgramBootMode menmProgramBootMode = tsqProgramBootMode_FromFile;
    QString mstrExePath;
    QString mstrExeFolder;
    QString mstrExeName;
    QString mstrSysConfPath;
    QString mstrProgramFolderName;
    QString mstrDocumentFolderName;
    QString mstrTempFolder;
    QString mstrDataFolder;
    QString mstrLangFolder;
    QString mstrConfFolder;
    QString mstrConfPath;
    QString mstrDBPath;
};

// Chooses the boot mode and the folders for the program file at astrExePath. Creates the
// configuration folder through aobjEnv.MakePath and falls back to the temporary folder as the
// rules say. Folders carry no trailing separator.
TProgramFolders ResolveProgramFolders(const QString& astrExePath, const TFolderEnvironment& aobjEnv);

// The real environment of this machine for a program in astrExeFolder.
TFolderEnvironment SystemFolderEnvironment(const QString& astrExeFolder);

TProgramFolders DetectProgramFolders(const QString& astrExePath);
// The same folders without creating any: a missing configuration folder counts as made when it
// could be (its nearest existing parent is a writable folder). For commands that only read.
TProgramFolders ProbeProgramFolders(const QString& astrExePath);

// The folder layout as the about box's diagnostics message shows it.
QString FolderLayoutText(const TProgramFolders& aobjFolders);
