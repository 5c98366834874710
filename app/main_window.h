#pragma once

#include "app/folders.h"
#include "curves/chart_coordinates.h"
#include "curves/component_host.h"
// Complete types: UserOptions() and MultiLang() override the component host's with derived returns.
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class TApplicationDataModule;
class TChart;
class TChartView;
class TDiagramPane;
class TFormSplash;
class TFormMainHistory;
class TFormMainRecovery;
class TKVLDataObject;
class TKVLFmxColorDialog;
class TKVLFmxLang;
class TKVLFmxStrList;

// What a start needs from outside the window: the program file and the command line; tests also
// give the folders and keep the splash away.
struct TStartupParams
{
    QString mstrExePath;
    QStringList marrArguments; // without the program name
    std::optional<TProgramFolders> mobjFolders;
    std::optional<QLocale> mobjLocale;
    bool mblnShowSplash = true;
    int mintSplashMilliseconds = 4000;
    // The recovery copy of a study with unsaved changes: how often it is written, and where (empty:
    // the configuration folder, beside the user options).
    int mintRecoveryMilliseconds = 2 * 60 * 1000;
    QString mstrRecoveryFolder;
};

// The program's main window: it owns everything that lives as long as the program runs (folders,
// configuration, documents, language, catalogue access) and binds the menus, tool bar and panes to
// actions. The panes' contents are placeholders carrying the names later modules fill in.
class TFormMain : public QMainWindow, public ITSNComponentHost
{
    Q_OBJECT
public:
    static inline const QString cstrAppVersion = QStringLiteral("V20230623");
    static inline const QString cstrAppCopyright =
        QStringLiteral("Copyright \u00A9 2023 Korvane Electric FA Co., Ltd. All rights reserved.");
    static inline const QString cstrAppCopyrightKVL =
        QStringLiteral("KVL foundation library \u00A9 2023 Korvane Electric FA Co., Ltd.");

    explicit TFormMain(QWidget* aobjParent = nullptr);
    ~TFormMain() override;

    // The start-up sequence. Raises TStartupError when the program cannot run; the caller shows the
    // message and ends the program with its exit code.
    void FormCreate(const TStartupParams& aobjParams);

    // Start-up state, read by the other modules.
    bool Debug() const { return mblnDebug; }
    TProgramBootMode ProgramBootMode() const { return mobjFolders.menmProgramBootMode; }
    const TProgramFolders& Folders() const { return mobjFolders; }
    const QString& ExePath() const { return mobjFolders.mstrExePath; }
    const QString& ExeFolder() const { return mobjFolders.mstrExeFolder; }
    const QString& ExeName() const { return mobjFolders.mstrExeName; }
    double ConfFormatNo() const { return mdblConfFormatNo; }
    const QString& SysConfPath() const { return mobjFolders.mstrSysConfPath; }
    const QString& ProgramFolderName() const { return mobjFolders.mstrProgramFolderName; }
    const QString& DocumentFolderName() const { return mobjFolders.mstrDocumentFolderName; }
    const QString& LangFolder() const { return mobjFolders.mstrLangFolder; }
    const QString& DataFolder() const { return mobjFolders.mstrDataFolder; }
    const QString& ConfFolder() const { return mobjFolders.mstrConfFolder; }
    const QString& ConfPath() const { return mobjFolders.mstrConfPath; }
    const QString& DBPath() const { return mobjFolders.mstrDBPath; }
    double DBFormatNo() const { return mdblDBFormatNo; }
    const QString& DBVersion() const { return mstrDBVersion; }
    const QString& DBRevision() const { return mstrDBRevision; }
    const QString& DBRegion() const { return mstrDBRegion; }
    const QString& DBCaption() const { return mstrDBCaption; }
    const QString& DBCreated() const { return mstrDBCreated; }
    const QString& LogoPath() const { return mstrLogoPath; }
    const QString& ScaleFolder() const { return mstrScaleFolder; }
    const QString& ScaleListPath() const { return mstrScaleListPath; }
    const QString& HelpPath() const { return mstrHelpPath; }
    QPointF OriginXY() const { return mrecOriginXY; }
    QPointF OriginAS() const { return mrecOriginAS; }
    QPointF OffsetXY() const { return mrecOffsetXY; }
    // Rectangles hold (left, top, right, bottom) as the model does: RangeXY = (MinX, MaxY, MaxX,
    // MinY), RangeAS = (MinA, MaxS, MaxA, MinS). Use left()/top()/right()/bottom() of QRectF.
    QRectF RangeXY() const { return mrecRangeXY; }
    QRectF RangeAS() const { return mrecRangeAS; }
    // The chart's visible range in the same layout: the user's view box when it could be read.
    QRectF ChartAxisAS() const { return mrecChartAxisAS; }
    double DecadeSize() const { return mdblDecadeSize; }
    const QString& AppTitle() const { return mstrAppTitle; }
    const QString& AppVersion() const { return mstrAppVersion; }
    QString FilePath() const;
    void SetFilePath(const QString& astrPath);
    const QString& FileFolder() const { return mstrFileFolder; }
    QString FileName() const;
    QString FileNameWithoutExtension() const;
    bool IsNewDocument() const { return FilePath().isEmpty(); }
    bool IsDocumentModified() const;
    bool FilterEnabled() const { return mblnFilterEnabled; }
    QPoint LastComponentPropertyDialogPos() const override { return mrecLastComponentPropertyDialogPos; }
    void SetLastComponentPropertyDialogPos(const QPoint& arecPos) override
    {
        mrecLastComponentPropertyDialogPos = arecPos;
    }
    const QString& ParamOpenFileName() const { return mstrParamOpenFileName; }
    bool VisibleCurveLabels() const { return mblnVisibleCurveLabels; }
    bool VisiblePoints() const { return mblnVisiblePoints; }
    bool VisibleSeparateCurve() const override { return mblnVisibleSeparateCurve; }
    bool StartupCompleted() const { return mblnStartupCompleted; }
    bool UIClose() const { return mblnUIClose; }

    TKVLFmxStrList& SystemParameters() const { return *mobjSystemParameters; }
    TKVLFmxStrList& UserOptions() const override { return *mobjUserOptions; }
    TKVLFmxStrList& DocumentNew() const { return *mobjDocumentNew; }
    TKVLFmxStrList& DocumentOpen() const { return *mobjDocumentOpen; }
    TKVLFmxStrList& DocumentEdit() const { return *mobjDocumentEdit; }
    TKVLFmxStrList& ScaleList() const { return *mobjScaleList; }
    TKVLFmxStrList& CategoryList() const { return *mobjCategoryList; }
    TKVLFmxLang& MultiLang() const override { return *mobjMultiLang; }
    // The program's one colour picker: its custom colours come from and go back to the user options.
    TKVLFmxColorDialog* ColorDialog() override { return mobjColorDialog; }
    TApplicationDataModule* DataModule() const { return mobjDataModule.get(); }
    TChart& Chart() const { return *mobjChart; }

    // The action of that objectName, or null.
    QAction* Action(const QString& astrName) const;
    // Gives an action its handler. Actions without one stay disabled, so that commands whose module
    // has not landed cannot be chosen.
    void BindAction(const QString& astrName, std::function<void()> aevtHandler);
    bool HasHandler(const QString& astrName) const;
    // Puts aobjWidget where the placeholder of that objectName stands (same layout slot) and deletes
    // the placeholder; the widget takes over the name. Returns false when there is no such placeholder.
    bool ReplacePlaceholder(const QString& astrName, QWidget* aobjWidget);

    // Saving a modified document before the program ends belongs to the document module; until it
    // is set, a modified document cannot be saved and the program stays open when the user asks to.
    std::function<void()> mevtSaveDocument;
    // Opens the document named on the command line once start-up is complete.
    std::function<void(const QString&)> mevtOpenDocument;

    void UpdateUIState();
    void UpdateStatusBar();

    // The study's undo history (main_window_history.cpp).
    TFormMainHistory& History() const { return *mobjHistory; }
    // The recovery copy of the study (main_window_recovery.cpp).
    TFormMainRecovery& Recovery() const { return *mobjRecovery; }
    // Runs an edit of the components at those positions (a label dragged, a setting changed outside
    // their dialogs) and records what it changed as one undoable step named astrStep; the components
    // are drawn again on undo and redo.
    void EditComponents(const QString& astrStep, const QList<int>& aarrIndexes, const std::function<void()>& aevtEdit);
    // Re-labels the window after a language change (also once at start-up).
    void MultiLangChanged();
    // Fills a list with "ID: name" per category of the configuration that the catalogue holds.
    void SetCategoryList(QComboBox* aobjList, bool ablnCustom) const;
    // The ID part of the selected category entry.
    QString SelectedCategory() const;

    void SetDiagramPaneVisible(bool ablnVisible);
    void SetComponentsPaneVisible(bool ablnVisible);
    void ShowHelp();
    void ShowAbout();
    void Exit();

    // The user options as the program would write them at the end of the run.
    void StoreUserOptions();

    // ---- diagram pane and chart view (main_window_diagram.cpp) ----
    TDiagramPane& DiagramPane() const { return *mobjDiagramPane; }
    TChartView& ChartView() const { return *mobjChartView; }
    // Every component recomputes and redraws its curves.
    void RedrawCurves();
    // Curves without a colour of their own take their category's colour (after the preferences).
    void UpdateCurveColor();
    // The selected item's curves stand out.
    void UpdateActiveSeries();
    // After the base voltage, a transformer or the order changed: the voltages along the diagram are
    // rewritten and every component redrawn at the voltage in force at its position.
    void UpdateVoltage() override;
    // The document's base voltage ("Voltage"), 0 while unset.
    int BaseVoltage() const;
    // After the preferences were applied: the default and open diagram's voltage, the chart axes from
    // the user's view box and the curve colours (main_window_preferences.cpp).
    void ApplyPreferences(int aintDefaultVoltage);

    // ITSNComponentHost: what the component classes use while they draw.
    void AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                           const QString& astrSymbol, const QString& astrComponentTitle, const QString& astrCaption,
                           bool ablnVisible) override;
    void UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrComponentTitle,
                           const QString& astrCaption) override;
    int SelectedIndex() const override;
    TTSNVoltageInfo GetVoltageFromIndex(int aintIndex) const override;
    const TChartCoordinates& Coordinates() const override;
    TChartScene& ChartScene() override;
    bool SeparateCurve() const override;
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory, const QString& astrManufacturer,
                                                        const QString& astrModelNo) const override;
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID) const override;
    TKVLDataObjectArray* DocumentComponents() override;
    void SelectDiagramItem(int aintIndex) override;
    QWidget* DialogOwner() const override;
    void WriteUserOption(const QString& astrPath, const QString& astrValue) override;
    void SetSeparateCurve(bool ablnSeparate) override;
    bool ShowMessage(const QString& astrMessage, TTSNHostMessage aenmKind) override;
    TTSNCoordinationPreview PreviewCoordination(const TKVLDataObjectDictionary& aobjComponent, int aintIndex) override;
    std::optional<TTSNSymbolChoice> SelectDiagramSymbol(QWidget* aobjOwner, const QString& astrSymbol) override;
    QString GetSymbolText(const QString& astrSymbol) const override;
    QPixmap GetSymbolBitmap(const QString& astrSymbol, int aintSize, qreal adblRatio) const override;

protected:
    void closeEvent(QCloseEvent* aobjEvent) override;
    void resizeEvent(QResizeEvent* aobjEvent) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildBody();
    QWidget* BuildLeftPane();
    QWidget* BuildCenterPane();
    QWidget* BuildRightPane();
    void BuildStatusBar();
    void BindOwnActions();
    // main_window_diagram.cpp: the diagram pane, the chart view and their actions.
    void SetupDiagramAndChart();
    void ApplyChartViewBox();
    void UpdateDiagramSelectPicture();

    void ReadSystemParameters();
    void ReadChartOrigin();
    void ApplyCustomColorsAndViewBox();
    void CreateNewDocumentTemplate();
    void ChooseLanguage(const std::optional<QLocale>& aobjLocale);
    void ShowSplash(const TStartupParams& aobjParams);
    void CheckDatabase();
    void LoadScaleList();
    void UpdateCaption();
    void CloseSplash();

    void TimerInitTimer();
    void TimerCloseSplashScreenTimer();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();

    TProgramFolders mobjFolders;
    double mdblConfFormatNo = -1;
    double mdblDBFormatNo = -1;
    QString mstrDBVersion, mstrDBRevision, mstrDBRegion, mstrDBCaption, mstrDBCreated;
    QString mstrHelpPath, mstrLogoPath, mstrScaleFolder, mstrScaleListPath;
    QString mstrAppTitle;
    QString mstrAppVersion;
    QString mstrFileFolder, mstrFileName;
    QPointF mrecOriginXY, mrecOriginAS, mrecOffsetXY;
    double mdblDecadeSize = 1;
    QRectF mrecRangeXY, mrecRangeAS, mrecChartAxisAS;
    QString mstrParamOpenFileName;
    bool mblnDebug = false;
    bool mblnVisiblePoints = false;
    bool mblnVisibleSeparateCurve = false;
    bool mblnVisibleCurveLabels = true;
    bool mblnUIClose = false;
    bool mblnStartupCompleted = false;
    bool mblnFilterEnabled = false;
    bool mblnSplashTimerFired = false;
    QPoint mrecLastComponentPropertyDialogPos;

    TKVLFmxStrList* mobjSystemParameters = nullptr;
    TKVLFmxStrList* mobjUserOptions = nullptr;
    TKVLFmxStrList* mobjDocumentNew = nullptr;
    TKVLFmxStrList* mobjDocumentOpen = nullptr;
    TKVLFmxStrList* mobjDocumentEdit = nullptr;
    TKVLFmxStrList* mobjScaleList = nullptr;
    TKVLFmxStrList* mobjCategoryList = nullptr;
    TKVLFmxLang* mobjMultiLang = nullptr;
    TKVLFmxColorDialog* mobjColorDialog = nullptr;
    std::unique_ptr<TApplicationDataModule> mobjDataModule;

    QHash<QString, QAction*> mobjActions;
    QHash<QAction*, std::function<void()>> mobjHandlers;
    QWidget* mobjPanelFormMask = nullptr;
    QWidget* mobjPanelBody = nullptr;
    QSplitter* mobjSplitter = nullptr;
    QWidget* mobjPanelLeftPain = nullptr;
    QWidget* mobjPanelRightPain = nullptr;
    QWidget* mobjPanelLeftPainMinimum = nullptr;
    QWidget* mobjPanelRightPainMinimum = nullptr;
    QComboBox* mobjComboBoxDeviceCategory = nullptr;
    QLabel* mobjImageLogo = nullptr;
    TChart* mobjChart = nullptr;
    TDiagramPane* mobjDiagramPane = nullptr;
    TChartView* mobjChartView = nullptr;
    std::unique_ptr<TChartCoordinates> mobjCoordinates;
    QLabel* mobjLabelVoltage = nullptr;
    QMenu* mobjPopupMenuChart = nullptr;
    QMenu* mobjPopupMenuDiagram = nullptr;
    QTimer* mobjTimerInit = nullptr;
    QTimer* mobjTimerCloseSplashScreen = nullptr;
    QPointer<TFormSplash> mobjSplash;
    TFormMainHistory* mobjHistory = nullptr;
    TFormMainRecovery* mobjRecovery = nullptr;
    int mintRecoveryMilliseconds = 0;
    QString mstrRecoveryFolder;
};
