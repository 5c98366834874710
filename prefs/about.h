#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TKVLFmxLang;

// What the about window shows; the main window fills it from its start-up state.
struct TAboutInfo
{
    QString mstrAppTitle;
    QString mstrAppVersion;
    QString mstrDBVersion;
    QString mstrDBRevision;
    QString mstrDBCaption; // locale text, shown in the current language
    QString mstrBootModeName;
    QString mstrExePath;
    QString mstrSysConfPath;
    QString mstrLangFolder;
    QString mstrDataFolder;
    QString mstrConfFolder;
    QString mstrDBPath;
    QString mstrAppCopyright;
    QString mstrAppCopyrightKVL;
};

// The folder layout the program runs with, for support: one "Name: value" line per folder, each
// ending in CR LF.
QString AboutDiagnosticsText(const QString& astrBootModeName, const QString& astrExePath,
                             const QString& astrSysConfPath, const QString& astrLangFolder,
                             const QString& astrDataFolder, const QString& astrConfFolder,
                             const QString& astrDBPath);

// "V" + version + revision, three blanks and the database caption in the current language.
QString AboutDBVersionText(const TAboutInfo& aobjInfo, const QString& astrLanguage);

class TFormAbout : public QDialog
{
    Q_OBJECT
public:
    TFormAbout(QWidget* aobjOwner, const TAboutInfo& aobjInfo, const TKVLFmxLang* aobjLang);

    void SetTitle(const QString& astrTitle);
    QString DiagnosticsText() const;

signals:
    // The user asked for the folder layout (a click on the database caption); the owner shows it
    // as an information message.
    void DiagnosticsRequested(const QString& astrText);

protected:
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

private:
    void FormCreate(const TKVLFmxLang* aobjLang);

    TAboutInfo mobjInfo;
    QLabel* mobjLabelTitle = nullptr;
    QLabel* mobjLabelDBVersionLabel = nullptr;
};
