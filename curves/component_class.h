#pragma once

// The component class framework: a component class knows one device family or drawing tool. It builds
// a new component object, shows its settings dialog, computes the curves from the object's Data and
// Properties, puts them on the chart and writes its report row. Instances are short-lived: get one from
// TTSNComponentFactory, call one operation, drop it. All state lives in the component object, the
// dictionary {"Data", "Properties"} held in the document's "Components" array.

#include "chart/chart_series.h"
#include "curves/component_host.h"
#include "foundation/errors.h"
#include "library/component_database.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class TKVLDataObjectDictionary;
class TKVLDataObjectItem;

enum TPropertyEditMode
{
    tsqPropertyEditMode_New = 0,
    tsqPropertyEditMode_Modify = 1,
    tsqPropertyEditMode_Remove = 2
};

// Modal results of ShowPropertyDialog.
inline constexpr int cintModalResultOk = 1;
// Cancelled while the component was still new: it never entered the document.
inline constexpr int cintModalResultCancel = 2;
// Closed after the component had entered the document (Apply, then Cancel or close).
inline constexpr int cintModalResultClose = 8;

enum TTSNComponentUpdateType
{
    tsnNoUpdate,
    tsnModified,
    tsnUpdated,
    tsnDeprecated,
    // Part of the type for completeness; no rule produces it.
    tsnUnregistered
};

// A component's update bookkeeping next to that of its catalogue row.
struct TTSNComponentUpdateInfo
{
    TTSNComponentUpdateType menmUpdateType = tsnNoUpdate;
    int mintRevision = 0;
    QString mstrCreated;
    int mintDeprecated = 0;
    QString mstrReplacedTo;
    QString mstrNotification;
    int mintDBRevision = 0;
    QString mstrDBCreated;
    int mintDBDeprecated = 0;
    QString mstrDBReplacedTo;
    QString mstrDBNotification;
};

// A component entry that is missing or cannot be used: which one, and its value as the study holds
// it. Entries of Properties are the engineer's settings; those of Data are the catalogue's; the others
// are the component object's own ("Data", "Properties").
class TTSNComponentEntryError : public TKVLConvertError
{
public:
    enum TPlace
    {
        tsnEntryComponent,
        tsnEntryData,
        tsnEntrySetting
    };
    // astrValueText is the value's data object text, empty for a missing entry.
    TTSNComponentEntryError(TPlace aenmPlace, const QString& astrKey, const QString& astrValueText);
    TPlace Place() const { return menmPlace; }
    const QString& Key() const { return mstrKey; }
    bool IsMissing() const { return mstrValueText.isEmpty(); }
    // The entry as it stands in the study, e.g. "RatedCurrent": "banana"; the key alone when missing.
    QString EntryText() const;
    // A value's data object text on one line and shortened, as messages show it.
    static QString ValueTextOf(const TKVLDataObjectItem& aobjValue);

private:
    TPlace menmPlace;
    QString mstrKey;
    QString mstrValueText;
};

// An entry of Data or Properties read as text (absent: empty). One that holds no text or number (null,
// a dictionary, an array) raises TTSNComponentEntryError naming it.
QString ReadComponentText(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrKey,
                          TTSNComponentEntryError::TPlace aenmPlace);
// A setting of Properties read as a number; a text that is no number raises TTSNComponentEntryError
// naming the setting.
double ReadSettingNumber(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey);
// A setting that is a current, a time or a multiple of one, read as a number above 0. Anything else
// (0, a negative number, "OFF", an empty or absent text) raises TTSNComponentEntryError naming it: a
// curve cannot be drawn at it, and no other value may stand in for it.
double ReadPositiveSetting(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey);
// An optional setting such as a minimum operating time: 0 when it is absent, empty or the placeholder
// "-", else a number not below 0; anything else raises TTSNComponentEntryError naming it.
double ReadOptionalSetting(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey);
// The Data or Properties dictionary of a component; raises TTSNComponentEntryError when it is missing.
const TKVLDataObjectDictionary& ComponentPart(const TKVLDataObjectDictionary& aobjComponent,
                                              const QString& astrKey);
TKVLDataObjectDictionary& ComponentPart(TKVLDataObjectDictionary& aobjComponent, const QString& astrKey);

// The text columns of one report row ("Label", "ModelNo", "Caption", "Description", "SettingsU",
// "SettingsL", ...), filled by Print.
using TTSNReportRow = QMap<QString, QString>;

// Everything the common steps of Draw read from a component, plus the look of its series. Families
// fill the curves in between and may adjust the title, caption or series look (drawing tools do).
struct TTSNDrawContext
{
    TKVLDataObjectDictionary* mobjComponent = nullptr;
    TKVLDataObjectDictionary* mobjData = nullptr;
    TKVLDataObjectDictionary* mobjProperties = nullptr;
    int mintIndex = -1; // position in the document's Components array
    bool mblnVisible = true;
    QString mstrCategory;
    QString mstrSubCategory;
    QString mstrModelNo;
    QString mstrModelType; // localized, the model number when empty
    QString mstrModelName;
    QString mstrManufacturer; // localized
    QString mstrSpecification;
    QString mstrCharacteristics;
    QString mstrSymbol;
    QString mstrCaption;     // localized
    QString mstrDescription; // localized
    TTSNVoltageInfo mrecVoltage;
    QString mstrTitle;
    QColor mclrCurveColor;
    // Series look: the width while not selected (selected components are always 5 wide), the pen style
    // and the fill of the part groups (the accuracy band for devices, none for drawing tools).
    double mdblPenWidth = 2.0;
    Qt::PenStyle menmPenStyle = Qt::SolidLine;
    TChartFillMode menmFillMode = TChartFillMode::Band;
};

class TTSNComponentClass
{
public:
    TTSNComponentClass(ITSNComponentHost& aobjHost, TTSNComponentInfo aobjInfo);
    virtual ~TTSNComponentClass();
    TTSNComponentClass(const TTSNComponentClass&) = delete;
    TTSNComponentClass& operator=(const TTSNComponentClass&) = delete;

    const TTSNComponentInfo& Info() const { return mobjInfo; }
    // The data object text of a new component's Properties (each family sets its own template).
    const QString& DefaultProperty() const { return mstrDefaultProperty; }
    ITSNComponentHost& Host() const { return mobjHost; }

    // The title shown in the diagram pane, the chart and the report: the model number by default.
    virtual QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const;
    // Shows the modal settings dialog and returns its modal result (cintModalResult...).
    virtual int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                   TPropertyEditMode aenmEditMode) = 0;
    // Builds a new component from the catalogue row and offers it in the settings dialog. The dialog
    // adds it to the document through TakeNewComponent; when it does not (cancelled), it is freed here.
    // Returns the dialog's modal result.
    virtual int Append();
    // Fills a missing symbol and draws the component for the first time (document opened, chart rebuilt).
    virtual void Load(TKVLDataObjectDictionary& aobjComponent);
    virtual int Modify(TKVLDataObjectDictionary& aobjComponent);
    virtual void Refresh(TKVLDataObjectDictionary& aobjComponent);
    // Computes the curves into Properties.Curves and puts them on the chart. ablnUpdate false creates
    // the pane item and the series groups, true updates those already there.
    virtual void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) = 0;
    // Fills the text columns of the component's report row.
    virtual void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) = 0;
    // Whether the catalogue has a "Min", "Center" and "Max" curve anywhere under Data.Plot (dialogs
    // enable their curve check boxes by it).
    virtual void CurveExists(const TKVLDataObjectDictionary& aobjComponent, bool& ablnMin, bool& ablnCenter,
                             bool& ablnMax) const;
    // Replaces Data by the current catalogue row's data; Properties stay. True when the row was found.
    // The caller redraws.
    virtual bool UpdateComponent(TKVLDataObjectDictionary& aobjComponent);

    // The new component Append offered to the dialog, handed over to whoever adds it to the document;
    // null when it is not that component or was taken already.
    std::unique_ptr<TKVLDataObjectDictionary> TakeNewComponent(const TKVLDataObjectDictionary* aobjComponent);

    // Compares a component's update bookkeeping with its catalogue row. Needs no instance.
    static TTSNComponentUpdateType CheckUpdate(ITSNComponentHost& aobjHost,
                                               const TKVLDataObjectDictionary& aobjComponent,
                                               TTSNComponentUpdateInfo& aobjUpdateInfo);
    // The display names of the replacement models ("|"-separated model numbers) that have a catalogue
    // row of that category and manufacturer, joined with ", ".
    static QString GetReplacedToModelTypes(ITSNComponentHost& aobjHost, const QString& astrCategory,
                                           const QString& astrManufacturer, const QString& astrReplacedTo);
    // Removes the series groups and series linked from the component's curve parts from the chart and
    // clears the links (the component is removed from the diagram).
    static void RemoveChartObjects(ITSNComponentHost& aobjHost, TKVLDataObjectDictionary& aobjComponent);

protected:
    // The voltages a new component starts with (transformers take the secondary as their primary).
    virtual void InitNewVoltages(TKVLDataObjectDictionary& aobjProperties,
                                 const TTSNVoltageInfo& arecVoltage);
    // The new component object of Append before the dialog: Data, Properties, symbol and voltages.
    std::unique_ptr<TKVLDataObjectDictionary> NewComponent();

    // Draw, steps 1-5: position, texts, voltages, title and curve colour.
    TTSNDrawContext PrepareDraw(TKVLDataObjectDictionary& aobjComponent) const;
    // Draw, steps 7-9: the pane item, a series group per curve part and a series per curve key.
    void FinishDraw(TTSNDrawContext& arecContext, bool ablnUpdate);

    // The columns every report row shares: "Label" (empty), "ModelNo", "Caption", "Description"
    // (empty), "SettingsU" and "SettingsL".
    void PrintCommon(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow,
                     const QString& astrSettingsU, const QString& astrSettingsL = QString()) const;
    // One "label : value" piece of a settings line, the value bold and underlined.
    QString SettingText(const QString& astrLabelKey, const QString& astrValue) const;

    // Localized catalogue or document text.
    QString LocaleText(const QString& astrText) const;

    TTSNComponentInfo mobjInfo;
    QString mstrDefaultProperty;

private:
    void DrawPart(TTSNDrawContext& arecContext, TKVLDataObjectDictionary& aobjPart, bool ablnUpdate);

    ITSNComponentHost& mobjHost;
    std::unique_ptr<TKVLDataObjectDictionary> mobjNewComponent;
};

using TTSNComponentClassPtr = std::unique_ptr<TTSNComponentClass>;

// Picks the component class for a catalogue row or a component. Families register a creator under
// their class name; the fixed table maps every (category, subcategory) pair to a class name. A pair the
// table does not list, or whose class is not registered, yields null.
class TTSNComponentFactory
{
public:
    using TCreator = std::function<TTSNComponentClassPtr(ITSNComponentHost&, const TTSNComponentInfo&)>;

    static TTSNComponentClassPtr GetInstance(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    static TTSNComponentClassPtr GetInstanceOfModelNo(ITSNComponentHost& aobjHost,
                                                      const QString& astrCategory,
                                                      const QString& astrManufacturer,
                                                      const QString& astrModelNo);
    static TTSNComponentClassPtr GetInstanceOfID(ITSNComponentHost& aobjHost, qint64 aintID);
    // From the component's own Data, so that a document opens even when its model left the catalogue.
    static TTSNComponentClassPtr GetInstanceOfComponent(ITSNComponentHost& aobjHost,
                                                        const TKVLDataObjectDictionary& aobjComponent);
    // The catalogue record rebuilt from a component's Data (identifier -1); the Data itself as text
    // (mstrData) only with ablnWithDataText.
    static TTSNComponentInfo InfoOfComponent(const TKVLDataObjectDictionary& aobjComponent,
                                             bool ablnWithDataText = true);

    // The class name the table gives the pair, empty when it lists none.
    static QString ClassNameOf(const QString& astrCategory, const QString& astrSubCategory);
    // Whether GetInstance would yield a class for the pair.
    static bool HasClass(const QString& astrCategory, const QString& astrSubCategory);

    // Registers (or replaces) the creator of a class; returns the one it replaced. An empty creator
    // unregisters.
    static TCreator Register(const QString& astrClassName, TCreator aobjCreator);
    template <class T> static void Register(const QString& astrClassName)
    {
        Register(astrClassName, [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
            return TTSNComponentClassPtr(std::make_unique<T>(aobjHost, aobjInfo));
        });
    }

private:
    // The registered creators by class name. The device families register themselves through
    // RegisterDeviceFamilies() (devices/), which every program entry point calls once.
    static QHash<QString, TCreator>& Creators();
    static TCreator CreatorOf(const QString& astrCategory, const QString& astrSubCategory);
};

// Registers a class for a scope and restores the previous registration afterwards (tests).
class TTSNScopedComponentClass
{
public:
    TTSNScopedComponentClass(QString astrClassName, TTSNComponentFactory::TCreator aobjCreator);
    ~TTSNScopedComponentClass();
    TTSNScopedComponentClass(const TTSNScopedComponentClass&) = delete;
    TTSNScopedComponentClass& operator=(const TTSNScopedComponentClass&) = delete;

private:
    QString mstrClassName;
    TTSNComponentFactory::TCreator mobjPrevious;
};
