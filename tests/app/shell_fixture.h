#pragma once

// A program folder in a temporary directory for the shell's tests: languages copied from the
// source tree (with a scale list), a small catalogue and a user options file as each test wants.

#include "app/folders.h"
#include "app/message_dialog.h"
#include "curves/component_pairing.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "foundation/text_file.h"
#include "library/sqlite_db.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace shelltest {

inline void CopyTree(const QString& astrFrom, const QString& astrTo)
{
    QDir().mkpath(astrTo);
    QDirIterator objIt(astrFrom, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (objIt.hasNext()) {
        const QString strPath = objIt.next();
        const QString strTarget = astrTo + strPath.mid(astrFrom.size());
        if (objIt.fileInfo().isDir())
            QDir().mkpath(strTarget);
        else
            QFile::copy(strPath, strTarget);
    }
}

// The catalogue tables with the given version row (no row when astrVersion is null) and a few
// rows in the categories MCCB, ACB and T.
// A copy of a study as one saved before devices were paired: no item ids, no upstream references.
inline bool CopyUnpaired(const QString& astrFrom, const QString& astrTo)
{
    TKVLDataObject objStudy;
    ParseDocumentText(ReadDocumentFile(astrFrom), objStudy);
    TKVLDataObjectArray* objComponents = objStudy.Data()->GetArray(QStringLiteral("Components"));
    for (int i = 0; objComponents && i < objComponents->GetCount(); ++i) {
        TKVLDataObjectDictionary* objComponent = objComponents->GetValue(i)->AsDictionary();
        if (TKVLDataObjectDictionary* objProperties = objComponent->GetDictionary(QStringLiteral("Properties"))) {
            objProperties->Remove(cstrItemIdKey);
            objProperties->Remove(cstrUpstreamItemIdKey);
        }
    }
    WriteDocumentFile(astrTo, TextToLines(objStudy.ToString()));
    return QFile::exists(astrTo);
}

inline void MakeDatabase(const QString& astrPath, double adblFormatNo, const QString& astrVersion)
{
    QFile::remove(astrPath);
    TSQLiteConnection objDb(astrPath, TSQLiteConnection::TOpenMode::Create);
    objDb.Execute("CREATE TABLE M_Version (F_FormatNo REAL, F_Version TEXT, F_Revision TEXT, F_Region TEXT, "
                  "F_Caption TEXT, F_Create TEXT);"
                  "CREATE TABLE M_Components (F_ID INTEGER PRIMARY KEY, F_Category TEXT, F_SubCategory TEXT, "
                  "F_Symbol TEXT, F_Manufacturer TEXT, F_ModelNo TEXT, F_ModelType TEXT, F_ModelName TEXT, "
                  "F_Specification TEXT, F_Characteristics TEXT, F_FrameCurrent TEXT, F_RatedCurrent TEXT, "
                  "F_Discontinued INTEGER, F_Region TEXT, F_Comment TEXT, F_Revision INTEGER, F_Create TEXT, "
                  "F_Deprecated INTEGER, F_ReplacedTo TEXT, F_Notification TEXT, F_Data BLOB);"
                  "INSERT INTO M_Components (F_Category, F_ModelNo, F_Deprecated) VALUES "
                  "('MCCB', 'A1', 0), ('ACB', 'B1', 0), ('T', 'T1', 0), ('OLR', 'X1', 1);");
    if (!astrVersion.isNull()) {
        TSQLiteStatement objInsert =
            objDb.Prepare("INSERT INTO M_Version VALUES (:F, :V, 'a', '', "
                          "'English=`Test catalogue`\tJapanese=`試験カタログ`', '20230501')");
        objInsert.BindReal(":F", adblFormatNo).BindText(":V", astrVersion);
        objInsert.Step();
    }
}

// A program folder laid out as the build tree is: Data, Languages and Conf beside the program.
struct TProgramFolder
{
    QTemporaryDir mobjDir;
    TProgramFolders mobjFolders;

    TProgramFolder()
    {
        const QString strRoot = mobjDir.path();
        CopyTree(QString(TSN_SOURCE_DIR) + "/resources/Languages", strRoot + "/Languages");
        for (const char* strLanguage : {"English", "Japanese"}) {
            const QString strScale = strRoot + "/Languages/" + strLanguage + "/Scale";
            QDir().mkpath(strScale);
            if (!QFile::exists(strScale + "/Scale.conf"))
                WriteTextFile(strScale + "/Scale.conf",
                              "{\r\n\"Print\": {},\r\n\"Export\": {},\r\n\"Format\": []\r\n}\r\n");
        }
        QDir().mkpath(strRoot + "/Data");
        MakeDatabase(strRoot + "/Data/Components.db", 1.2, "20230501");
        TFolderEnvironment objEnv;
        objEnv.mintDriveKind = tsqDriveKind_Fixed;
        objEnv.mstrTempFolder = strRoot + "/tmp";
        objEnv.mstrDocumentFolder = strRoot + "/Documents";
        objEnv.DirExists = [](const QString& astrPath) {
            return QFileInfo(astrPath).isDir();
        };
        objEnv.MakePath = [](const QString& astrPath) {
            return QDir().mkpath(astrPath);
        };
        mobjFolders = ResolveProgramFolders(strRoot + "/tessarine", objEnv);
    }
    QString Root() const { return mobjDir.path(); }
    void WriteSettings(const QString& astrText) const { WriteTextFile(mobjFolders.mstrConfPath, astrText); }
};

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& aevtCondition, int aintMilliseconds = 5000)
{
    QDeadlineTimer objDeadline(aintMilliseconds);
    while (!aevtCondition()) {
        if (objDeadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Plays the user's part in the next modal dialog: aevtAnswer gets the dialog once it is shown.
inline void AnswerNextDialog(std::function<void(QWidget*)> aevtAnswer)
{
    auto* objTimer = new QTimer;
    objTimer->setInterval(10);
    QObject::connect(objTimer, &QTimer::timeout, [objTimer, aevtAnswer] {
        if (QWidget* objModal = QApplication::activeModalWidget()) {
            objTimer->stop();
            objTimer->deleteLater();
            aevtAnswer(objModal);
        }
    });
    objTimer->start();
}

// Presses the message dialog's button with that modal result.
inline void PressButton(QWidget* aobjDialog, int aintModalResult)
{
    for (QPushButton* objButton : aobjDialog->findChildren<QPushButton*>())
        if (objButton->isVisible() &&
            objButton->property(TFormMessageDialog::cstrModalResultProperty).toInt() == aintModalResult) {
            objButton->click();
            return;
        }
}

} // namespace shelltest
