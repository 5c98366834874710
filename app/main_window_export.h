#pragma once

// The main window's Export commands: the study's curves drawn into the chosen DXF scale template, the
// chart as a PNG picture or an SVG drawing (as the screen shows it), and the points of every drawn
// curve as one CSV file, each saved under a name the user picks.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TFormMain;
class TKVLFmxLang;

// One warning naming the items an output left out, as their settings cannot be read (nothing when
// there are none).
void ShowItemsLeftOut(const TKVLFmxLang& aobjLang, const QStringList& aarrLeftOut);

class TFormMainExport : public QObject
{
    Q_OBJECT
public:
    // A child of the window; binds the Export actions of the menu and the tool bar.
    explicit TFormMainExport(TFormMain& aobjForm);

    // The whole command: scale dialog, save dialog, export, completion notice. Errors are shown in
    // the message dialog; the document is never changed.
    void Export();
    // "png" or "svg": the chart at the size the window shows it.
    void ExportChartImage(const QString& astrExtension);
    void ExportStudyCsv();

    // The save dialog's answer; tests set it to play the user (an empty text cancels).
    std::function<QString(const QString& astrFilter, const QString& astrSuffix, const QString& astrFolder,
                          const QString& astrName)>
        mevtAskFileName;

private:
    // The save dialog for an extension (the study's name suggested, the study's folder first); empty
    // when cancelled.
    QString AskFileName(const QString& astrExtension);
    // Asks for the file, writes it with aevtWrite (the open study is refused as the output) and says
    // how it went. Errors are shown; the document is never changed.
    void ExportFile(const QString& astrExtension, const std::function<void(const QString&, const QStringList&)>& aevtWrite);

    TFormMain& mobjForm;
};
