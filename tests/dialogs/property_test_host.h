/*
 * Stands in for the main window behind ITSNComponentHost so dialog tests run against real language
 * files, user options, document data and chart scene. The constructor fills the options with three
 * device curve colours and a full set of black custom colours, and gives the document an empty
 * component list. Calls that would draw, select or ask the user are recorded in public vectors and
 * counters, and their answers come from public fields a test sets before opening a dialog.
 */
#pragma once

// The main window as the settings dialogs see it: a real chart scene, coordinates, language resource,
// user options and document, and a pane, message box and catalogue that only record.

#include "curves/chart_coordinates.h"
#include "curves/component_host.h"
#include "chart/chart_scene.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "library/component_database.h"

#include <QColorDialog>
#include <QString>
#include <optional>
#include <vector>

// Plays the colour picker: "OK" with a chosen colour, or Cancel.
class TTestColorDialog : public TKVLFmxColorDialog
{
public:
    // Colour to answer with; left empty, the picker reports Cancel.
    std::optional<QColor> mclrAnswer;
    // Counts every time a dialog ran, Cancel included.
    int mintShown = 0;

protected:
    // Replaces the modal run: writes the answer into the dialog as if the user had picked it, so
    // the caller reads it back like a real choice.
    bool ExecDialog(QColorDialog& aobjDialog) override
    {
        ++mintShown;
        if (!mclrAnswer)
            return false;
        aobjDialog.setCurrentColor(*mclrAnswer);
        return true;
    }
};

class TPropertyTestHost : public ITSNComponentHost
{
public:
    // One recorded pane call; mblnAppend tells an append from an update.
    struct TPaneCall
    {
        bool mblnAppend;
        int mintIndex;
        QString mstrTitle;
        QString mstrCaption;
    };

    explicit TPropertyTestHost(const QString& astrLanguage = QStringLiteral("English"))
    {
        // TSN_SOURCE_DIR has to be defined by the build for this path to compile, and points the
        // tests at the language files in the source tree.
        mobjLang.SetFolder(QStringLiteral(TSN_SOURCE_DIR "/resources/Languages"));
        mobjLang.SetLanguage(astrLanguage);
        mobjUserOptions.Parse(QStringLiteral(
            "{\"DeviceSettings\": {\"MCCB\": {\"CurveColor\": \"#0000FF\"}, \"ELCB\": {\"CurveColor\": "
            "\"#008000\"}, \"MCB\": {\"CurveColor\": \"#800080\"}}, \"CustomColors\": []}"));
        // Adds as many black entries to CustomColors as the colour dialog has custom slots, so the
        // count matches what the dialog reads.
        for (int i = 0; i < TKVLFmxColorDialog::cintCustomColorCount; ++i)
            mobjUserOptions.Data()
                ->GetArray(QStringLiteral("CustomColors"))
                ->AddString(QStringLiteral("#000000"));
        mobjDocument.Parse(QStringLiteral("{\"Components\": []}"));
        // The scene takes its units from the coordinates, so both use the same decade size and
        // offset.
        mobjScene.SetUnits({mobjCoordinates.DecadeSize(), mobjCoordinates.OffsetXY()});
    }

    // ---- drawing ----
    void AppendDiagramItem(int aintIndex, const QString&, const QString&, const QString&,
                           const QString& astrTitle, const QString& astrCaption, bool) override
    {
        marrPane.push_back({true, aintIndex, astrTitle, astrCaption});
    }
    void UpdateDiagramItem(int aintIndex, const QString&, const QString& astrTitle,
                           const QString& astrCaption) override
    {
        marrPane.push_back({false, aintIndex, astrTitle, astrCaption});
    }
    int SelectedIndex() const override { return mintSelected; }
    TTSNVoltageInfo GetVoltageFromIndex(int) const override { return mrecVoltage; }
    const TChartCoordinates& Coordinates() const override { return mobjCoordinates; }
    TChartScene& ChartScene() override { return mobjScene; }
    bool SeparateCurve() const override { return mblnSeparateCurve; }
    const TKVLDataObject& UserOptions() const override { return mobjUserOptions; }
    const TKVLFmxLang& MultiLang() const override { return mobjLang; }
    // Both lookups search marrRows in order and return a copy of the first match, or null, so a
    // test adds rows before a dialog asks for them.
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory,
                                                        const QString& astrManufacturer,
                                                        const QString& astrModelNo) const override
    {
        for (const TTSNComponentInfo& lobjRow : marrRows) {
            if (lobjRow.mstrCategory == astrCategory && lobjRow.mstrManufacturer == astrManufacturer &&
                lobjRow.mstrModelNo == astrModelNo)
                return std::make_unique<TTSNComponentInfo>(lobjRow);
        }
        return nullptr;
    }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID) const override
    {
        for (const TTSNComponentInfo& lobjRow : marrRows) {
            if (lobjRow.mintID == aintID)
                return std::make_unique<TTSNComponentInfo>(lobjRow);
        }
        return nullptr;
    }

    // ---- dialogs ----
    TKVLDataObjectArray* DocumentComponents() override
    {
        return mobjDocument.Data()->GetArray(QStringLiteral("Components"));
    }
    void SelectDiagramItem(int aintIndex) override { marrSelected.push_back(aintIndex); }
    TKVLFmxColorDialog* ColorDialog() override { return mblnProgramPicker ? &mobjColorDialog : nullptr; }
    void WriteUserOption(const QString& astrPath, const QString& astrValue) override
    {
        // Writes into the in-memory options and counts the write, so a test can check both the
        // value and that a write happened.
        mobjUserOptions.FindAndWriteAsString(astrPath, astrValue);
        ++mintOptionWrites;
    }
    QPoint LastComponentPropertyDialogPos() const override { return mrecLastPos; }
    void SetLastComponentPropertyDialogPos(const QPoint& arecPos) override { mrecLastPos = arecPos; }
    bool VisibleSeparateCurve() const override { return mblnVisibleSeparateCurve; }
    void SetSeparateCurve(bool ablnSeparate) override
    {
        mblnSeparateCurve = ablnSeparate;
        // Counted apart from the flag so a test can tell a write from an unchanged default.
        ++mintSeparateWrites;
    }
    std::optional<TTSNSymbolChoice> SelectDiagramSymbol(QWidget*, const QString& astrSymbol) override
    {
        // Records the symbol the picker was asked about; the answer is mobjSymbolChoice as set by
        // the test.
        marrSymbolsAsked.push_back(astrSymbol);
        return mobjSymbolChoice;
    }
    QString GetSymbolText(const QString& astrSymbol) const override { return QStringLiteral("Symbol ") + astrSymbol; }
    bool ShowMessage(const QString& astrMessage, TTSNHostMessage aenmKind) override
    {
        // Each message is kept with its kind; the answer is mblnAnswerYes, false by default, so
        // questions read as No unless a test sets it.
        marrMessages.push_back({astrMessage, aenmKind});
        return mblnAnswerYes;
    }

    // Reference form of DocumentComponents for test code.
    TKVLDataObjectArray& Components() { return *DocumentComponents(); }

    std::vector<TPaneCall> marrPane;
    std::vector<int> marrSelected;
    // What the symbol picker was opened with, and what it answers (nothing: Cancel).
    std::vector<QString> marrSymbolsAsked;
    std::optional<TTSNSymbolChoice> mobjSymbolChoice;
    std::vector<std::pair<QString, TTSNHostMessage>> marrMessages;
    std::vector<TTSNComponentInfo> marrRows;
    // -1 stands for no selected item until a test sets one.
    int mintSelected = -1;
    // Returned for every index, whatever the dialog asks.
    TTSNVoltageInfo mrecVoltage{6600, 6600, 6600, 0};
    bool mblnSeparateCurve = false;
    bool mblnVisibleSeparateCurve = false;
    int mintSeparateWrites = 0;
    int mintOptionWrites = 0;
    bool mblnAnswerYes = false;
    // Off: the host has no colour picker of its own (a dialog then runs a private one).
    bool mblnProgramPicker = true;
    // Starts at crecNoDialogPos, so a dialog sees no stored position until
    // SetLastComponentPropertyDialogPos records one.
    QPoint mrecLastPos = crecNoDialogPos;
    TChartCoordinates mobjCoordinates;
    TChartScene mobjScene;
    TKVLDataObject mobjUserOptions;
    TKVLDataObject mobjDocument;
    TKVLFmxLang mobjLang;
    TTestColorDialog mobjColorDialog;
};
