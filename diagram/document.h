#pragma once

// The diagram document: the engineer's study held as a data object ({"FormatNo", "Caption",
// "Description", "Voltage", "Components"}) and stored as a .tsnd file, which is the zlib stream of the
// document text (UTF-8 with byte-order mark, the writer's layout, CR LF line ends).
//
// The file routines are free functions so that the command line and the benchmark share them with
// the window; TDiagramDocument runs the window's New / Open / Save / Save As / Close flows with their
// questions through ITSNDocumentWindow, which the main window implements.

#include "diagram/title_block.h"
#include "foundation/errors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ITSNComponentHost;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxLang;
class TStudyHistory;
class TTSNComponentEntryError;

// What the diagram properties dialog edits: the caption and description in the current language and
// the title block.
struct TDiagramProperties
{
    QString mstrCaption;
    QString mstrDescription;
    TTitleBlock mobjTitleBlock;
};

// The only document format this program reads and writes.
inline constexpr int cintDocumentFormatNo = 1;
// A study of a few hundred devices is a few megabytes of text. Anything beyond this, on disk or once
// inflated, is not a study, and refusing it keeps a hostile file from exhausting memory.
inline constexpr qsizetype cintMaxDocumentSize = qsizetype(256) * 1024 * 1024;

// Why a document could not be opened. The kind selects the message the user is shown; Message()
// carries the technical detail (for the command line and for logs).
class TDocumentFileError : public TKVLError
{
public:
    enum TKind
    {
        dfeNotFound,   // "ErrorDataFileNotFound"
        dfeInvalid,    // "ErrorInvalidDataFile": not zlib, not UTF-8, not a data object text
        dfeUnavailable // "ErrorDataFileUnavailableVersion": "FormatNo" is not 1
    };
    TDocumentFileError(TKind aenmKind, const QString& astrDetail) : TKVLError(astrDetail), menmKind(aenmKind)
    {
    }
    TKind Kind() const { return menmKind; }
    // The key of the language resource's message for this failure.
    QString MessageKey() const;

private:
    TKind menmKind;
};

// ---- the file format ----

// The bytes of a .tsnd file for the document lines: UTF-8 with byte-order mark, CR LF after every
// line, compressed as a zlib stream at the default level (window bits 15, memory level 8, default
// strategy), in pieces on every core (see TZlibStreamWriter).
QByteArray DocumentLinesToFileBytes(const QStringList& aarrLines);
// The document text of .tsnd bytes (any valid zlib stream): inflated (at most aintMaxSize bytes),
// decoded as strict UTF-8, byte-order mark dropped. Raises TDocumentFileError (dfeInvalid).
QString DocumentFileBytesToText(const QByteArray& abytFile, qsizetype aintMaxSize = cintMaxDocumentSize);
// Older writers stored the key 67DG/51G with a run of escaping backslashes before its slash; the
// key is written back with exactly one, as the current writer does.
QString RepairDocumentText(const QString& astrText);

// Reads a .tsnd file into its (repaired) text. Raises TDocumentFileError: dfeNotFound for a missing
// file, dfeInvalid for one that cannot be read or decoded.
QString ReadDocumentFile(const QString& astrPath);
// The same text as UTF-8 without the byte-order mark, as a large study is best kept and parsed.
QByteArray ReadDocumentFileUtf8(const QString& astrPath);
// The bytes of a .tsnd file for a document: its text as DocumentLinesToFileBytes compresses the lines
// of ToString(), once the inflater has run (the compressed bytes differ: the text is compressed in
// pieces, and the catalogue data every item of one model holds is compressed once).
QByteArray DocumentToFileBytes(const TKVLDataObject& aobjDocument);
// Writes the lines, or a document, as a .tsnd file. The file is replaced only once everything was
// written: a failed or interrupted save leaves the previous file as it was. Raises TKVLError naming
// the file.
void WriteDocumentFile(const QString& astrPath, const QStringList& aarrLines);
void WriteDocumentFile(const QString& astrPath, const TKVLDataObject& aobjDocument);
void WriteDocumentBytes(const QString& astrPath, const QByteArray& abytFile);

// Makes the document text the holder's lines and parses them, then checks "FormatNo". On failure the
// holder is emptied (no lines, no data) and TDocumentFileError is raised: dfeInvalid for a text that
// does not parse, dfeUnavailable for a format other than 1 (a missing one included).
void ParseDocumentText(const QString& astrText, TKVLDataObject& aobjDocument);
// The same for UTF-8 text (ReadDocumentFileUtf8), except that the holder keeps no lines (a study read
// to be drawn or exported needs none; the window sets them). The catalogue data of items of one model
// is parsed once and copied for the others.
void ParseDocumentUtf8(const QByteArray& abytText, TKVLDataObject& aobjDocument);

// ---- components ----

// The name the user knows a component by: the catalogue's model type in the current language, or
// the model number when that is empty.
QString ComponentDisplayName(const TKVLFmxLang& aobjLang, const TKVLDataObjectDictionary& aobjComponent);

// The text of "ErrorInvlidComponent" for a component that has no class: display name, category and
// "." + subcategory (nothing when there is none).
QString InvalidComponentMessage(const TKVLFmxLang& aobjLang, const TKVLDataObjectDictionary& aobjComponent);

// The reason shown for a component entry that is missing or not valid ("RatedCurrent": "banana").
QString ComponentEntryNotice(const TKVLFmxLang& aobjLang, const TTSNComponentEntryError& aobjError);

// Lets every component's class load (draw) it, in document order. An entry that is no component, has
// no class, or whose class fails on it, keeps its place in the document unchanged and gets an undrawn
// pane item whose caption gives the reason, so that the pane keeps one item per component in document
// order. aevtPaneCount tells how many pane items exist (a class that failed after adding its item must
// not get a second one). Returns one line per such component, in order: "#position name: reason".
QStringList LoadDocumentComponents(ITSNComponentHost& aobjHost, TKVLDataObjectArray& aarrComponents,
                                   const std::function<int()>& aevtPaneCount);

// One row of the notification list shown after opening a document.
struct TTSNUpdateListRow
{
    int mintPosition = 0;    // 1-based position in the diagram
    QString mstrModel;       // display name
    QString mstrUpdate;      // the update type's label
    QString mstrReplacement; // replacement model types, "-" when not deprecated
    QString mstrDescription; // the catalogue's notification, line ends turned into blanks
};

// Checks every component against the catalogue. Rows are made for updated and deprecated components,
// and for modified ones only when the catalogue has a notification for them. Nothing is changed.
std::vector<TTSNUpdateListRow> CheckDocumentUpdates(ITSNComponentHost& aobjHost,
                                                    const TKVLDataObjectArray& aarrComponents);

// ---- the window's document flows ----

enum class TSaveAnswer
{
    Yes,
    No,
    Cancel
};

// What the open and save dialogs are set up with.
struct TDocumentFileDialogSetup
{
    QString mstrFilter;        // "name|*.tsnd" (and "|name|*.*" for opening)
    QString mstrDefaultSuffix; // "tsnd"
    QString mstrFolder;        // the current document's folder, or the user's Documents folder
    QString mstrFileName;      // empty for opening; the document's name for saving
};

// The filter text of the document file dialogs: "%s|*.%s" with the label "FileType.tsnd", and for
// opening "|" and "%s|*.*" with the label "FileType.all files".
QString DocumentFileFilter(const TKVLFmxLang& aobjLang, bool ablnOpen);
// The same filter as Qt's file dialogs write it ("name (*.tsnd);;name (*)").
QString QtFileDialogFilter(const QString& astrFilter);

// The main window as the document flows see it.
class ITSNDocumentWindow
{
public:
    virtual ~ITSNDocumentWindow() = default;

    virtual TKVLDataObject& DocumentNew() = 0;
    virtual TKVLDataObject& DocumentOpen() = 0;
    virtual TKVLDataObject& DocumentEdit() = 0;
    virtual const TKVLFmxLang& MultiLang() const = 0;
    virtual ITSNComponentHost& ComponentHost() = 0;

    // The document's file: an empty path for a new document. Setting it updates the window caption.
    virtual QString FilePath() const = 0;
    virtual void SetFilePath(const QString& astrPath) = 0;
    // The file name, or the label "NewDocumentName" for a new document.
    virtual QString FileName() const = 0;
    // The user's Documents folder (the file dialogs' folder for a new document).
    virtual QString DocumentsFolder() const = 0;

    // Empties the diagram pane and the status labels that count its items.
    virtual void ClearDiagramPane() = 0;
    // Removes every series and series group from the chart, undoes its zoom and blanks its title.
    virtual void ClearChart() = 0;
    virtual int DiagramItemCount() const = 0;
    // Updates the enabled actions and the status bar after an action.
    virtual void UpdateUIState() = 0;

    virtual void ShowError(const QString& astrMessage) = 0;
    virtual TSaveAnswer AskSave(const QString& astrMessage) = 0;
    // The chosen path, or an empty text when the dialog was cancelled.
    virtual QString AskOpenFileName(const TDocumentFileDialogSetup& aobjSetup) = 0;
    virtual QString AskSaveFileName(const TDocumentFileDialogSetup& aobjSetup) = 0;
    virtual void ShowUpdateList(const std::vector<TTSNUpdateListRow>& aarrRows) = 0;
    // Shows the diagram properties dialog with the texts; true (and the edited texts) on OK.
    virtual bool EditDiagramProperties(TDiagramProperties& aobjProperties) = 0;
    // A study was opened and its components drawn (the window may fit its chart to them).
    virtual void StudyLoaded() {}
};

// The document actions of the main window.
class TDiagramDocument
{
public:
    explicit TDiagramDocument(ITSNDocumentWindow& aobjWindow) : mobjWindow(aobjWindow) {}

    bool IsNewDocument() const { return mobjWindow.FilePath().isEmpty(); }
    // The history is away from the state last saved or opened, or DocumentEdit differs from
    // DocumentNew (a new document) or DocumentOpen (one with a file).
    bool IsDocumentModified() const;
    // The history that records the study's edits: emptied when a study is opened or started, marked
    // clean when it is saved, and the diagram properties are recorded in it.
    void SetHistory(TStudyHistory* aobjHistory) { mobjHistory = aobjHistory; }
    // Opens a recovered copy of a study in place of the current one: it takes the name of the study it
    // was saved from (none for a study that never had a file) and counts as modified.
    bool OpenRecovered(const QString& astrRecoveryPath, const QString& astrStudyPath);

    // Empties pane and chart and starts a new document from the template.
    void ResetDocument();
    // Opens a document file; failures are shown to the user, naming the file, and leave a new empty
    // document.
    void OpenDocument(const QString& astrPath);
    // Writes DocumentEdit to the path. Write errors propagate; DocumentOpen and the file path then
    // stay as they were.
    void SaveDocument(const QString& astrPath);

    // The actions.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    // Save As for a document that has never been saved, Save otherwise.
    void ToolBarSave();
    void FileClose();
    void DiagramProperties();

    // Asks whether to save a modified document; false when the user cancelled (or the save did not
    // leave the document unmodified).
    bool ConfirmSaveIfModified();

    // The chart title for the document's caption in the current language (a blank when empty).
    QString ChartTitle() const;

private:
    TDocumentFileDialogSetup FileDialogSetup(bool ablnOpen) const;
    // Reads and checks a study file into aobjStudy; false (after the message naming the file) when it
    // is missing or no study this program opens.
    bool ReadStudyFile(const QString& astrPath, TKVLDataObject& aobjStudy);
    // Replaces the current document by a checked study and draws it.
    void LoadStudy(const QString& astrPath, const TKVLDataObject& aobjStudy);

    ITSNDocumentWindow& mobjWindow;
    TStudyHistory* mobjHistory = nullptr;
};
