#pragma once

// What a component class needs from the main window while it builds, draws and prints a component.
// The main window implements this interface; curves/ depends only on it, never on app/, and tests drive
// the classes with a small fake.

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <climits>
#include <memory>
#include <optional>

class QWidget;
class TChartCoordinates;
class TChartScene;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxColorDialog;
class TKVLFmxLang;
class TTSNComponentInfo;

// The kinds of message a settings dialog asks the host to show.
enum class TTSNHostMessage
{
    Error,
    // A setting the engineer has to complete or correct before the dialog can go on.
    Warning,
    Information,
    // Yes and No; the answer is true for Yes.
    Confirmation
};

// The remembered dialog position before any settings dialog has been closed.
inline constexpr QPoint crecNoDialogPos{INT_MAX, INT_MAX};

// A diagram symbol as the symbol picker offers it: the name stored in a component and its display text.
struct TTSNSymbolChoice
{
    QString mstrName;
    QString mstrText;
};

// The voltages in force at one position of the diagram.
struct TTSNVoltageInfo
{
    int mintBaseVoltage = 0;      // the document's system voltage
    int mintPrimaryVoltage = 0;   // primary side of the last transformer above (the base without one)
    int mintSecondaryVoltage = 0; // the voltage the component sees
    int mintTransformerCount = 0; // transformers above the position
};

// The verdicts of an item's pairs as a settings dialog shows them while its settings change.
struct TTSNCoordinationPreview
{
    QStringList marrLines; // one summary per pair, or why nothing could be checked
    QStringList marrShort; // the same, one short line each: the other item, the verdict, margin and current
    bool mblnFails = false;
    bool mblnMarginal = false;
};

class ITSNComponentHost
{
public:
    virtual ~ITSNComponentHost() = default;

    // ---- diagram pane ----
    // Creates the pane item of component aintIndex (moved into place and the following items renumbered
    // when it is not the last).
    virtual void AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                                   const QString& astrSymbol, const QString& astrComponentTitle,
                                   const QString& astrCaption, bool ablnVisible) = 0;
    virtual void UpdateDiagramItem(int aintIndex, const QString& astrSymbol,
                                   const QString& astrComponentTitle, const QString& astrCaption) = 0;
    // The selected pane item (its curves are drawn wider), -1 when none.
    virtual int SelectedIndex() const = 0;

    // ---- voltages ----
    // The voltages after component aintIndex (it included); -1 means after the last component.
    virtual TTSNVoltageInfo GetVoltageFromIndex(int aintIndex) const = 0;
    // Rewrites the voltages of every component from the top down and redraws them all (a transformer's
    // voltages changed). A host without a document has nothing to do.
    virtual void UpdateVoltage() {}

    // ---- chart ----
    // XYtoAS, DecadeSize and RangeXY of the chart coordinates.
    virtual const TChartCoordinates& Coordinates() const = 0;
    // The chart whose series groups and series the classes create, refill and remove. The chart owns
    // them; component objects point at them through mobjObjectReference.
    virtual TChartScene& ChartScene() = 0;
    // The chart's separate-curve switch: families store their protection elements under their own curve
    // parts instead of one merged curve while it is on.
    virtual bool SeparateCurve() const = 0;

    // ---- settings and texts ----
    virtual const TKVLDataObject& UserOptions() const = 0;
    virtual const TKVLFmxLang& MultiLang() const = 0;

    // ---- catalogue ----
    // The catalogue row, or null when there is none (the database module's GetComponentInfo with
    // inflated data). Database errors propagate.
    virtual std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory,
                                                                const QString& astrManufacturer,
                                                                const QString& astrModelNo) const = 0;
    virtual std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID) const = 0;

    // ---- settings dialogs ----
    // What the settings dialogs need besides drawing. The defaults describe a host without a document
    // or a screen (batch drawing, tests of the curve code): nothing is shown, asked or remembered.

    // The document's "Components" array, which a dialog adds its new component to; null without one.
    virtual TKVLDataObjectArray* DocumentComponents() { return nullptr; }
    // Selects the pane item of that component (after OK and Apply).
    virtual void SelectDiagramItem(int aintIndex) {}
    // The window that owns the dialogs.
    virtual QWidget* DialogOwner() const { return nullptr; }
    // The program's colour picker with the user's sixteen custom colours; null lets a dialog use a
    // private one, whose custom colours are never written back.
    virtual TKVLFmxColorDialog* ColorDialog() { return nullptr; }
    // The program's symbol picker, shown over aobjOwner with astrSymbol selected: the chosen symbol on
    // OK, nothing on Cancel.
    virtual std::optional<TTSNSymbolChoice> SelectDiagramSymbol(QWidget* aobjOwner, const QString& astrSymbol)
    {
        return std::nullopt;
    }
    // A symbol's display text, and its screen picture on the tile the pane draws it on (aintSize
    // device-independent pixels square).
    virtual QString GetSymbolText(const QString& astrSymbol) const { return astrSymbol; }
    virtual QPixmap GetSymbolBitmap(const QString& astrSymbol, int aintSize, qreal adblRatio) const { return {}; }
    // Writes one user option (for example "DeviceSettings.MCCB.CurveColor" or "CustomColors[3]").
    virtual void WriteUserOption(const QString& astrPath, const QString& astrValue) {}
    // Where the last settings dialog was closed; crecNoDialogPos before the first one.
    virtual QPoint LastComponentPropertyDialogPos() const { return crecNoDialogPos; }
    virtual void SetLastComponentPropertyDialogPos(const QPoint& arecPos) {}
    // Whether the dialogs offer the separate-curve switch (the "-S" start option), and the switch
    // itself: writing it redraws every component.
    virtual bool VisibleSeparateCurve() const { return false; }
    virtual void SetSeparateCurve(bool ablnSeparate) {}
    // Shows an already translated message; a confirmation returns true for Yes.
    virtual bool ShowMessage(const QString& astrMessage, TTSNHostMessage aenmKind) { return false; }
    // The coordination verdicts a component would get with the settings an open dialog shows, before
    // OK: aobjComponent is the dialog's copy (the document's entry stays as it is), aintIndex its place
    // in the document (-1 for a new one, appended). Nothing without a document.
    virtual TTSNCoordinationPreview PreviewCoordination(const TKVLDataObjectDictionary& aobjComponent, int aintIndex)
    {
        return {};
    }
};
