#include "app/main_window.h"

#include "app/glyphs.h"
#include "app/main_window_studies.h"
#include "app/message_dialog.h"
#include "app/startup.h"
#include "diagram/chart.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "foundation/text_formats.h"
#include "library/browser.h"
#include "library/component_database.h"
#include "prefs/about.h"
#include "prefs/splash.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int cintMinClientWidth = 800;
constexpr int cintMinClientHeight = 600;
constexpr int cintPaneMaxWidth = 480;

// The narrow strip shown in place of a hidden side pane: its caption runs downwards, and a click
// brings the pane back.
class TPaneStrip : public QAbstractButton
{
public:
    explicit TPaneStrip(QWidget* aobjParent) : QAbstractButton(aobjParent)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics objMetrics(font());
        return {objMetrics.height() + 10, objMetrics.horizontalAdvance(text()) + 24};
    }
    QSize minimumSizeHint() const override { return {sizeHint().width(), 40}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool blnHot = underMouse() || isDown();
        p.fillRect(rect(), blnHot ? palette().color(QPalette::Midlight) : palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.translate(width(), 0);
        p.rotate(90);
        p.drawText(QRect(12, 0, height() - 12, width()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

struct TActionDef
{
    const char* mstrName;
    const char* mstrText;
    const char* mstrGlyph;
};

// Every action of the window with its built-in text; the language resource replaces the texts.
const TActionDef carrActions[] = {
    {"ActionToolBarFileNew", "New", "FileNew"},
    {"ActionToolBarFileOpen", "Open", "FileOpen"},
    {"ActionToolBarFileSave", "Save", "FileSave"},
    {"ActionToolBarExport", "Export", "Export"},
    {"ActionToolBarPrint", "Print", "Print"},
    {"ActionToolBarShowDiagramPanel", "Diagram", "ShowDiagram"},
    {"ActionToolBarShowComponentsPanel", "Components", "ShowComponents"},
    {"ActionToolBarPreferences", "Preferences", "Preferences"},
    {"ActionToolBarExit", "Exit", "Exit"},
    {"ActionToolBarDiagramProperties", "Properties", "DiagramProperties"},
    {"ActionDiagramProperties", "Properties", "DiagramProperties"},
    {"ActionMainMenuFile_FileNew", "New", "FileNew"},
    {"ActionMainMenuFile_FileOpen", "Open", "FileOpen"},
    {"ActionMainMenuFile_FileSave", "Save", "FileSave"},
    {"ActionMainMenuFile_FileSaveAs", "Save As", ""},
    {"ActionMainMenuFile_FileClose", "Close", ""},
    {"ActionMainMenuFile_DiagramProperties", "Diagram Properties", "DiagramProperties"},
    {"ActionMainMenuFile_Export", "Export", "Export"},
    {"ActionMainMenuFile_PrintPreview", "Print Preview", "Print"},
    {"ActionMainMenuFile_Print", "Print", ""},
    {"ActionMainMenuFile_Exit", "Exit", "Exit"},
    {"ActionMainMenuOptions_Preferences", "Preferences", "Preferences"},
    {"ActionMainMenuHelp_ShowHelp", "Help", "Help"},
    {"ActionMainMenuHelp_ShowAbout", "About", "About"},
    {"ActionDiagramItemProperties", "Modify", ""},
    {"ActionDiagramItemRemove", "Remove", ""},
    {"ActionDiagramRemove", "Remove", "Remove"},
    {"ActionDiagramItemUp", "Up", "Up"},
    {"ActionDiagramItemDown", "Down", "Down"},
    {"ActionDiagramItemSelect", "Select", "Select"},
    {"ActionDiagramItemDuplicate", "Duplicate", ""},
    {"ActionDiagramItemShowPoints", "Points", ""},
    {"ActionDiagramHide", "Hide", "Pin"},
    {"ActionComponentsHide", "Hide", "Pin"},
    {"ActionComponentsAppend", "Append", ""},
    {"ActionComponentsFilter", "Filtered", ""},
    {"ActionComponentsClearFilter", "Reset", "ResetFilter"},
    {"ActionComponentsCustomCurve", "Custom", "ToolCustomCurve"},
    {"ActionAppendCustomCurve", "Custom Curve", "ToolCustomCurve"},
    {"ActionAppendTransformer", "Transformer", ""},
    {"ActionAppendVertLine", "Vertical Line", ""},
    {"ActionAppendHorzLine", "Horizontal Line", ""},
    {"ActionAppendLine", "Line", "ToolLine"},
    {"ActionAppendText", "Text", "ToolText"},
    {"ActionAppendCrossMark", "Cross Mark", "ToolCrossMark"},
    {"ActionAppendCircleMark", "Circle Mark", "ToolCircleMark"},
    {"ActionChartVisibleLegend", "Legend", ""},
    // Items of the popup menus that are not actions of their own.
    {"MenuItemDiagram_ItemPropertyData", "Property Data (for Debug)", ""},
    {"MenuItemChart_ItemPropertyData", "Property Data (for Debug)", ""},
    {"MenuItemDiagram_Cut", "Cut", ""},
    {"MenuItemDiagram_Copy", "Copy", ""},
    {"MenuItemDiagram_InsertBefore", "Insert Before", ""},
    {"MenuItemDiagram_Paste", "Paste", ""},
    {"MenuItemDiagram_InsertAfter", "Insert After", ""},
};

// Tool-bar and short-cut actions that run the handler of another action.
const QHash<QString, QStringList>& ActionTwins()
{
    static const QHash<QString, QStringList> objTwins = {
        {"ActionMainMenuFile_FileNew", {"ActionToolBarFileNew"}},
        {"ActionMainMenuFile_FileOpen", {"ActionToolBarFileOpen"}},
        {"ActionMainMenuFile_Export", {"ActionToolBarExport"}},
        {"ActionMainMenuFile_PrintPreview", {"ActionToolBarPrint"}},
        {"ActionMainMenuFile_DiagramProperties",
         {"ActionToolBarDiagramProperties", "ActionDiagramProperties"}},
        {"ActionMainMenuOptions_Preferences", {"ActionToolBarPreferences"}},
        {"ActionMainMenuFile_Exit", {"ActionToolBarExit"}},
    };
    return objTwins;
}

QToolButton* MakeToolButton(QWidget* aobjParent, const QString& astrName, QAction* aobjAction,
                            Qt::ToolButtonStyle aenmStyle)
{
    auto* objButton = new QToolButton(aobjParent);
    objButton->setObjectName(astrName);
    objButton->setDefaultAction(aobjAction);
    objButton->setToolButtonStyle(aenmStyle);
    objButton->setAutoRaise(true);
    return objButton;
}

// A push button that runs an action and follows its enabled and visible state, as the buttons of
// the panes do. Its text is its own (translated by its name).
QPushButton* MakeActionButton(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                              QAction* aobjAction)
{
    auto* objButton = new QPushButton(astrText, aobjParent);
    objButton->setObjectName(astrName);
    objButton->setAutoDefault(false);
    if (aobjAction) {
        QObject::connect(objButton, &QPushButton::clicked, aobjAction, &QAction::trigger);
        auto Follow = [objButton, aobjAction] {
            objButton->setEnabled(aobjAction->isEnabled());
            objButton->setVisible(aobjAction->isVisible());
        };
        QObject::connect(aobjAction, &QAction::changed, objButton, Follow);
        Follow();
    }
    return objButton;
}

QLabel* MakeLabel(QWidget* aobjParent, const QString& astrName, const QString& astrText)
{
    auto* objLabel = new QLabel(astrText, aobjParent);
    objLabel->setObjectName(astrName);
    return objLabel;
}

QFrame* MakeToolBarSeparator(QWidget* aobjParent, const QString& astrName)
{
    auto* objSeparator = new QFrame(aobjParent);
    objSeparator->setObjectName(astrName);
    objSeparator->setFixedSize(6, 36);
    objSeparator->setStyleSheet("QFrame { background: #C5CED8; border-radius: 3px; margin: 0 1px; }");
    return objSeparator;
}

double ReadNumber(const TKVLDataObject& aobjConf, const QString& astrPath)
{
    return TKVLJSONHelper::TextToNumber(aobjConf.FindAndReadAsString(astrPath));
}

} // namespace

TFormMain::TFormMain(QWidget* aobjParent) : QMainWindow(aobjParent)
{
    setObjectName("FormMain");
    setWindowTitle("Tessarine");
    mstrAppVersion = cstrAppVersion;
    mrecLastComponentPropertyDialogPos = QPoint(INT_MAX, INT_MAX);

    auto MakeHolder = [this](const char* astrName) {
        auto* objHolder = new TKVLFmxStrList(this);
        objHolder->setObjectName(astrName);
        return objHolder;
    };
    mobjSystemParameters = MakeHolder("SystemParameters");
    mobjUserOptions = MakeHolder("UserOptions");
    mobjDocumentNew = MakeHolder("DocumentNew");
    mobjDocumentOpen = MakeHolder("DocumentOpen");
    mobjDocumentEdit = MakeHolder("DocumentEdit");
    mobjScaleList = MakeHolder("ScaleList");
    mobjCategoryList = MakeHolder("CategoryList");
    mobjMultiLang = new TKVLFmxLang(this);
    mobjMultiLang->setObjectName("MultiLang");
    mobjColorDialog = new TKVLFmxColorDialog(this);
    mobjColorDialog->setObjectName("ColorDialog");
    mobjSystemParameters->SetItemsText(SystemParametersText());

    mobjTimerInit = new QTimer(this);
    mobjTimerInit->setObjectName("TimerInit");
    mobjTimerInit->setSingleShot(true);
    mobjTimerInit->setInterval(10);
    connect(mobjTimerInit, &QTimer::timeout, this, &TFormMain::TimerInitTimer);
    mobjTimerCloseSplashScreen = new QTimer(this);
    mobjTimerCloseSplashScreen->setObjectName("TimerCloseSplashScreen");
    mobjTimerCloseSplashScreen->setSingleShot(true);
    connect(mobjTimerCloseSplashScreen, &QTimer::timeout, this, &TFormMain::TimerCloseSplashScreenTimer);

    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildBody();
    BuildStatusBar();
    BindOwnActions();
    SetupDiagramAndChart();
    // The catalogue browser and the document actions bind themselves to the controls and actions.
    new TFormMainStudies(*this);

    mobjPanelFormMask = new QWidget(this);
    mobjPanelFormMask->setObjectName("PanelFormMask");
    mobjPanelFormMask->setAutoFillBackground(true);
    mobjPanelFormMask->hide();

    setMinimumSize(cintMinClientWidth, cintMinClientHeight);
    resize(cintMinClientWidth, cintMinClientHeight);
    if (const QScreen* objScreen = QGuiApplication::primaryScreen())
        move(objScreen->availableGeometry().center() - rect().center());
}

TFormMain::~TFormMain()
{
    if (TFormMessageDialog::ContextLang() == mobjMultiLang)
        TFormMessageDialog::SetContext(nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Building the window

void TFormMain::BuildActions()
{
    for (const TActionDef& objDef : carrActions) {
        auto* objAction = new QAction(QString::fromUtf8(objDef.mstrText), this);
        objAction->setObjectName(objDef.mstrName);
        if (*objDef.mstrGlyph)
            objAction->setIcon(Glyph(objDef.mstrGlyph));
        objAction->setEnabled(false);
        mobjActions.insert(objDef.mstrName, objAction);
    }
    for (const char* strName :
         {"ActionToolBarShowDiagramPanel", "ActionToolBarShowComponentsPanel", "ActionChartVisibleLegend"})
        Action(strName)->setCheckable(true);
    Action("ActionChartVisibleLegend")->setChecked(true);
    Action("ActionMainMenuFile_FileNew")->setShortcut(QKeySequence::New);
    Action("ActionToolBarFileOpen")->setShortcut(QKeySequence::Open);
    Action("ActionMainMenuFile_FileSave")->setShortcut(QKeySequence::Save);
    Action("ActionMainMenuFile_FileSaveAs")->setShortcut(QKeySequence::SaveAs);
    Action("ActionMainMenuFile_Print")->setShortcut(QKeySequence::Print);
    Action("ActionMainMenuHelp_ShowHelp")->setShortcut(QKeySequence::HelpContents);
    // Points and the debug copies exist only in their command-line modes.
    for (const char* strName : {"ActionDiagramItemShowPoints", "MenuItemDiagram_ItemPropertyData",
                                "MenuItemChart_ItemPropertyData"})
        Action(strName)->setVisible(false);
}

void TFormMain::BuildMenus()
{
    QMenuBar* objMenuBar = menuBar();
    objMenuBar->setObjectName("MainMenu");
    auto AddMenu = [&](const char* astrMenuName, const char* astrActionName, const QString& astrTitle,
                       const QStringList& aarrItems) {
        QMenu* objMenu = objMenuBar->addMenu(astrTitle);
        objMenu->setObjectName(astrMenuName);
        // The menu's title is its action's text, so the language resource reaches it by that name.
        objMenu->menuAction()->setObjectName(astrActionName);
        mobjActions.insert(astrActionName, objMenu->menuAction());
        for (const QString& strItem : aarrItems) {
            if (strItem.isEmpty())
                objMenu->addSeparator();
            else
                objMenu->addAction(Action(strItem));
        }
        return objMenu;
    };
    AddMenu("MenuItemFile", "ActionMainMenuFile", "File",
            {"ActionMainMenuFile_FileNew", "ActionToolBarFileOpen", "", "ActionMainMenuFile_FileSave",
             "ActionMainMenuFile_FileSaveAs", "", "ActionToolBarExport", "",
             "ActionMainMenuFile_DiagramProperties", "", "ActionMainMenuFile_PrintPreview",
             "ActionMainMenuFile_Print", "", "ActionMainMenuFile_FileClose", "ActionToolBarExit"});
    AddMenu("MenuItemOptions", "ActionMainMenuOptions", "Options", {"ActionToolBarPreferences"});
    AddMenu("MenuItemHelp", "ActionMainMenuHelp", "Help",
            {"ActionMainMenuHelp_ShowHelp", "ActionMainMenuHelp_ShowAbout"});

    auto MakePopup = [this](const char* astrName, const QStringList& aarrItems) {
        auto* objMenu = new QMenu(this);
        objMenu->setObjectName(astrName);
        for (const QString& strItem : aarrItems) {
            if (strItem.isEmpty())
                objMenu->addSeparator();
            else
                objMenu->addAction(Action(strItem));
        }
        return objMenu;
    };
    mobjPopupMenuChart =
        MakePopup("PopupMenuChart",
                  {"ActionChartVisibleLegend", "", "ActionDiagramItemProperties", "ActionDiagramItemRemove",
                   "MenuItemChart_ItemPropertyData", "", "ActionAppendTransformer", "ActionAppendCustomCurve",
                   "", "ActionAppendCrossMark", "ActionAppendCircleMark", "ActionAppendVertLine",
                   "ActionAppendHorzLine", "ActionAppendLine", "ActionAppendText"});
    mobjPopupMenuDiagram = MakePopup(
        "PopupMenuDiagram",
        {"MenuItemDiagram_ItemPropertyData", "ActionDiagramItemProperties", "", "MenuItemDiagram_Cut",
         "MenuItemDiagram_Copy", "MenuItemDiagram_InsertBefore", "MenuItemDiagram_Paste",
         "MenuItemDiagram_InsertAfter", "ActionDiagramItemDuplicate", "", "ActionDiagramRemove"});
}

void TFormMain::BuildToolBar()
{
    auto* objToolBar = new QToolBar(this);
    objToolBar->setObjectName("ToolBar");
    objToolBar->setMovable(false);
    objToolBar->setFloatable(false);
    objToolBar->toggleViewAction()->setVisible(false);
    objToolBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, objToolBar);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto AddButton = [&](const char* astrName, const char* astrAction) {
        QToolButton* objButton =
            MakeToolButton(objToolBar, astrName, Action(astrAction), Qt::ToolButtonTextUnderIcon);
        objButton->setMinimumWidth(64);
        objToolBar->addWidget(objButton);
    };
    auto AddSeparator = [&](const char* astrName) {
        objToolBar->addWidget(MakeToolBarSeparator(objToolBar, astrName));
    };
    AddButton("SpeedButtonExit", "ActionToolBarExit");
    AddSeparator("ToolBarSP1");
    AddButton("SpeedButtonFileNew", "ActionToolBarFileNew");
    AddButton("SpeedButtonPrint", "ActionToolBarPrint");
    AddButton("SpeedButtonExport", "ActionToolBarExport");
    AddButton("SpeedButtonFileOpen", "ActionToolBarFileOpen");
    AddSeparator("ToolBarSP2");
    AddButton("SpeedButtonPreferences", "ActionToolBarPreferences");
    AddSeparator("ToolBarSP3");
    AddButton("SpeedButtonShowDiagram", "ActionToolBarShowDiagramPanel");
    AddButton("SpeedButtonShowComponents", "ActionToolBarShowComponentsPanel");
    AddSeparator("ToolBarSP4");
    AddButton("SpeedButtonFileSave", "ActionToolBarFileSave");
    AddButton("SpeedButtonDiagramProperties", "ActionToolBarDiagramProperties");
    AddSeparator("ToolBarSP5");

    auto* objSpacer = new QWidget(objToolBar);
    objSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    objToolBar->addWidget(objSpacer);
    mobjImageLogo = new QLabel(objToolBar);
    mobjImageLogo->setObjectName("ImageLogo");
    mobjImageLogo->setContentsMargins(8, 0, 8, 0);
    objToolBar->addWidget(mobjImageLogo);
}

void TFormMain::BuildBody()
{
    mobjPanelBody = new QWidget(this);
    mobjPanelBody->setObjectName("PanelBody");
    auto* objLayout = new QHBoxLayout(mobjPanelBody);
    objLayout->setContentsMargins(2, 2, 2, 2);
    objLayout->setSpacing(2);

    auto* objLeftStrip = new TPaneStrip(mobjPanelBody);
    objLeftStrip->setObjectName("PanelLeftPainMinimum");
    objLeftStrip->setText("Diagram ");
    objLeftStrip->hide();
    connect(objLeftStrip, &QAbstractButton::clicked, this, [this] { SetDiagramPaneVisible(true); });
    mobjPanelLeftPainMinimum = objLeftStrip;
    auto* objRightStrip = new TPaneStrip(mobjPanelBody);
    objRightStrip->setObjectName("PanelRightPainMinimum");
    objRightStrip->setText("Components ");
    objRightStrip->hide();
    connect(objRightStrip, &QAbstractButton::clicked, this, [this] { SetComponentsPaneVisible(true); });
    mobjPanelRightPainMinimum = objRightStrip;

    mobjSplitter = new QSplitter(Qt::Horizontal, mobjPanelBody);
    mobjSplitter->setObjectName("SplitterBody");
    mobjSplitter->setChildrenCollapsible(false);
    mobjSplitter->setHandleWidth(5);
    mobjPanelLeftPain = BuildLeftPane();
    mobjSplitter->addWidget(mobjPanelLeftPain);
    mobjSplitter->addWidget(BuildCenterPane());
    mobjPanelRightPain = BuildRightPane();
    mobjSplitter->addWidget(mobjPanelRightPain);
    mobjSplitter->handle(1)->setObjectName("SplitterLeft");
    mobjSplitter->handle(2)->setObjectName("SplitterRight");
    // The centre pane takes whatever the side panes leave; a side pane never grows beyond 480.
    mobjSplitter->setStretchFactor(0, 0);
    mobjSplitter->setStretchFactor(1, 1);
    mobjSplitter->setStretchFactor(2, 0);
    mobjPanelLeftPain->setMaximumWidth(cintPaneMaxWidth);
    mobjPanelRightPain->setMaximumWidth(cintPaneMaxWidth);
    mobjSplitter->setSizes({290, 600, 320});

    objLayout->addWidget(mobjPanelLeftPainMinimum);
    objLayout->addWidget(mobjSplitter, 1);
    objLayout->addWidget(mobjPanelRightPainMinimum);
    setCentralWidget(mobjPanelBody);
}

QWidget* TFormMain::BuildLeftPane()
{
    auto* objPane = new QFrame;
    objPane->setObjectName("PanelLeftPain");
    objPane->setFrameShape(QFrame::StyledPanel);
    auto* objLayout = new QVBoxLayout(objPane);
    objLayout->setContentsMargins(4, 4, 4, 4);

    auto* objTop = new QWidget(objPane);
    objTop->setObjectName("PanelLeftPainTop");
    auto* objTopLayout = new QHBoxLayout(objTop);
    objTopLayout->setContentsMargins(0, 0, 0, 0);
    objTopLayout->setSpacing(2);
    objTopLayout->addWidget(
        MakeToolButton(objTop, "ImageLeftPainPin", Action("ActionDiagramHide"), Qt::ToolButtonIconOnly));
    QLabel* objTitle = MakeLabel(objTop, "LabelLeftPainTitle", "Diagram");
    QFont objTitleFont = objTitle->font();
    objTitleFont.setBold(true);
    objTitle->setFont(objTitleFont);
    objTopLayout->addWidget(objTitle);
    objTopLayout->addStretch(1);
    objTopLayout->addWidget(
        MakeToolButton(objTop, "ImageItemUp", Action("ActionDiagramItemUp"), Qt::ToolButtonIconOnly));
    objTopLayout->addWidget(
        MakeToolButton(objTop, "ImageItemDown", Action("ActionDiagramItemDown"), Qt::ToolButtonIconOnly));
    objTopLayout->addWidget(
        MakeToolButton(objTop, "ImageItemRemove", Action("ActionDiagramRemove"), Qt::ToolButtonIconOnly));
    objTopLayout->addWidget(
        MakeToolButton(objTop, "ImageItemSelect", Action("ActionDiagramItemSelect"), Qt::ToolButtonIconOnly));
    objLayout->addWidget(objTop);

    // Placeholder: the diagram pane module fills this list.
    auto* objList = new QListWidget(objPane);
    objList->setObjectName("ListBoxDiagram");
    objList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(objList, &QWidget::customContextMenuRequested, this, [this, objList](const QPoint& arecPos) {
        mobjPopupMenuDiagram->popup(objList->mapToGlobal(arecPos));
    });
    objLayout->addWidget(objList, 1);

    auto* objVoltageRow = new QHBoxLayout;
    mobjLabelVoltage = MakeLabel(objPane, "LabelVoltage", " Voltage: *****V");
    objVoltageRow->addWidget(mobjLabelVoltage, 1);
    auto* objChangeVoltage = new QToolButton(objPane);
    objChangeVoltage->setObjectName("ImageChangeVoltage");
    objChangeVoltage->setIcon(Glyph("ChangeVoltage"));
    objChangeVoltage->setAutoRaise(true);
    objChangeVoltage->setEnabled(false);
    objVoltageRow->addWidget(objChangeVoltage);
    objLayout->addLayout(objVoltageRow);

    auto* objButtons = new QHBoxLayout;
    objButtons->addWidget(
        MakeActionButton(objPane, "ButtonModify", "Modify", Action("ActionDiagramItemProperties")));
    objButtons->addWidget(MakeActionButton(objPane, "ButtonRemove", "Remove", Action("ActionDiagramRemove")));
    objButtons->addWidget(
        MakeActionButton(objPane, "ButtonShowPoints", "Points", Action("ActionDiagramItemShowPoints")));
    objLayout->addLayout(objButtons);
    return objPane;
}

QWidget* TFormMain::BuildCenterPane()
{
    auto* objPane = new QFrame;
    objPane->setObjectName("PanelCenterPain");
    objPane->setFrameShape(QFrame::StyledPanel);
    auto* objLayout = new QHBoxLayout(objPane);
    objLayout->setContentsMargins(2, 2, 2, 2);
    objLayout->setSpacing(2);

    auto* objTools = new QWidget(objPane);
    objTools->setObjectName("PanelTools");
    auto* objToolsLayout = new QVBoxLayout(objTools);
    objToolsLayout->setContentsMargins(0, 4, 0, 4);
    objToolsLayout->setSpacing(2);
    const std::pair<const char*, const char*> arrTools[] = {
        {"CornerButtonTools_Line", "ActionAppendLine"},
        {"CornerButtonTools_Text", "ActionAppendText"},
        {"CornerButtonTools_CustomCurve", "ActionComponentsCustomCurve"},
        {"CornerButtonTools_CrossMark", "ActionAppendCrossMark"},
        {"CornerButtonTools_CircleMark", "ActionAppendCircleMark"},
    };
    for (const auto& [strName, strAction] : arrTools) {
        QToolButton* objButton =
            MakeToolButton(objTools, strName, Action(strAction), Qt::ToolButtonTextUnderIcon);
        objButton->setFixedWidth(76);
        objToolsLayout->addWidget(objButton);
    }
    objToolsLayout->addStretch(1);
    QToolButton* objProperties = MakeToolButton(
        objTools, "ButtonDiagramProperties", Action("ActionDiagramProperties"), Qt::ToolButtonTextUnderIcon);
    objProperties->setFixedWidth(76);
    objToolsLayout->addWidget(objProperties);
    objLayout->addWidget(objTools);

    auto* objChartArea = new QWidget(objPane);
    objChartArea->setObjectName("PanelChart");
    auto* objChartGrid = new QGridLayout(objChartArea);
    objChartGrid->setContentsMargins(0, 0, 0, 0);
    objChartGrid->setSpacing(0);

    auto* objChartTop = new QHBoxLayout;
    objChartTop->addStretch(1);
    auto* objSeparateBk = new QWidget(objChartArea);
    objSeparateBk->setObjectName("PanelSeparateBk");
    auto* objSeparateLayout = new QHBoxLayout(objSeparateBk);
    objSeparateLayout->setContentsMargins(4, 0, 4, 0);
    auto* objSeparate = new QCheckBox("Separate", objSeparateBk);
    objSeparate->setObjectName("CheckBoxSeparate");
    objSeparateLayout->addWidget(objSeparate);
    objSeparateBk->hide();
    objChartTop->addWidget(objSeparateBk);
    auto* objUndoZoom = new QPushButton("Undo Zoom", objChartArea);
    objUndoZoom->setObjectName("ButtonUndoZoom");
    objUndoZoom->hide();
    objChartTop->addWidget(objUndoZoom);
    objChartGrid->addLayout(objChartTop, 0, 0, 1, 2);

    // The chart with its model range; the chart view module adds the curves and the mouse handling.
    mobjChart = new TChart(objChartArea);
    mobjChart->setObjectName("Chart");
    objChartGrid->addWidget(mobjChart, 1, 0);
    objChartGrid->setRowStretch(1, 1);
    objChartGrid->setColumnStretch(0, 1);
    objLayout->addWidget(objChartArea, 1);
    return objPane;
}

QWidget* TFormMain::BuildRightPane()
{
    auto* objPane = new QFrame;
    objPane->setObjectName("PanelRightPain");
    objPane->setFrameShape(QFrame::StyledPanel);
    auto* objLayout = new QVBoxLayout(objPane);
    objLayout->setContentsMargins(4, 4, 4, 4);

    auto* objTop = new QWidget(objPane);
    objTop->setObjectName("PanelRightPainTop");
    auto* objTopLayout = new QHBoxLayout(objTop);
    objTopLayout->setContentsMargins(0, 0, 0, 0);
    objTopLayout->setSpacing(2);
    QLabel* objTitle = MakeLabel(objTop, "LabelRightPainTitle", "Components");
    QFont objTitleFont = objTitle->font();
    objTitleFont.setBold(true);
    objTitle->setFont(objTitleFont);
    objTopLayout->addWidget(objTitle);
    objTopLayout->addStretch(1);
    objTopLayout->addWidget(MakeToolButton(objTop, "ImageComponentsResetFilter",
                                           Action("ActionComponentsClearFilter"), Qt::ToolButtonIconOnly));
    objTopLayout->addWidget(
        MakeToolButton(objTop, "ImageRightPainPin", Action("ActionComponentsHide"), Qt::ToolButtonIconOnly));
    objLayout->addWidget(objTop);

    mobjComboBoxDeviceCategory = new QComboBox(objPane);
    mobjComboBoxDeviceCategory->setObjectName("ComboBoxDeviceCategory");
    mobjComboBoxDeviceCategory->setMaxVisibleItems(12);
    objLayout->addWidget(mobjComboBoxDeviceCategory);

    // Placeholder: the component browser fills this list and gives the filters their behaviour.
    auto* objList = new QListWidget(objPane);
    objList->setObjectName("ListBoxComponents");
    objLayout->addWidget(objList, 1);

    auto* objFilter = new QGroupBox("Search", objPane);
    objFilter->setObjectName("GroupBoxComponentsFilter");
    auto* objGrid = new QGridLayout(objFilter);
    objGrid->setContentsMargins(6, 6, 6, 6);
    objGrid->setVerticalSpacing(4);
    objGrid->addWidget(MakeLabel(objFilter, "LabelComponentsFilterManufacturer", "Manufacturer"), 0, 0);
    auto* objMaker = new QComboBox(objFilter);
    objMaker->setObjectName("ComboBoxComponentsFilterManufacturer");
    objGrid->addWidget(objMaker, 0, 1, 1, 2);
    objGrid->addWidget(MakeLabel(objFilter, "LabelComponentsFilterModelNo", "Model"), 1, 0);
    auto* objModel = new QLineEdit(objFilter);
    objModel->setObjectName("EditComponentsFilterModelNo");
    objModel->setMaxLength(20);
    objGrid->addWidget(objModel, 1, 1, 1, 2);
    objGrid->addWidget(MakeLabel(objFilter, "LabelComponentsFilterFrameCurrent", "Frame [A]"), 2, 0);
    auto* objFrame = new QComboBox(objFilter);
    objFrame->setObjectName("ComboEditComponentsFilterFrameCurrent");
    objFrame->setEditable(true);
    objFrame->lineEdit()->setMaxLength(6);
    objFrame->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), objFrame));
    objGrid->addWidget(objFrame, 2, 1, 1, 2);
    auto* objDiscontinued = new QCheckBox("Discontinued", objFilter);
    objDiscontinued->setObjectName("CheckBoxComponentsDiscontinued");
    objGrid->addWidget(objDiscontinued, 3, 1, 1, 2);
    objGrid->addWidget(MakeLabel(objFilter, "LabelComponentsSortOrder", "Sort"), 4, 0);
    auto* objSortModel = new QRadioButton("Model No.", objFilter);
    objSortModel->setObjectName("RadioButtonSortModelNo");
    objSortModel->setChecked(true);
    auto* objSortFrame = new QRadioButton("Frame", objFilter);
    objSortFrame->setObjectName("RadioButtonSortFrame");
    auto* objSortGroup = new QButtonGroup(objFilter);
    objSortGroup->setObjectName("ComponentsSortOrder");
    objSortGroup->addButton(objSortModel);
    objSortGroup->addButton(objSortFrame);
    objGrid->addWidget(objSortModel, 4, 1);
    objGrid->addWidget(objSortFrame, 4, 2);
    objGrid->addWidget(MakeActionButton(objFilter, "ButtonComponentsClearFilter", "Reset",
                                        Action("ActionComponentsClearFilter")),
                       5, 2);
    objGrid->setColumnStretch(1, 1);
    objGrid->setColumnStretch(2, 1);
    objLayout->addWidget(objFilter);

    auto* objButtons = new QHBoxLayout;
    objButtons->addWidget(
        MakeActionButton(objPane, "ButtonAppend", "Append", Action("ActionComponentsAppend")));
    objButtons->addWidget(
        MakeActionButton(objPane, "ButtonTransformer", "Transformer", Action("ActionAppendTransformer")));
    objButtons->addWidget(
        MakeActionButton(objPane, "ButtonImport", "Custom", Action("ActionComponentsCustomCurve")));
    objLayout->addLayout(objButtons);
    return objPane;
}

void TFormMain::BuildStatusBar()
{
    QStatusBar* objStatusBar = statusBar();
    objStatusBar->setObjectName("StatusBar");
    objStatusBar->setSizeGripEnabled(true);
    auto AddLabel = [&](const char* astrName, int aintMinWidth, int aintStretch) {
        QLabel* objLabel = MakeLabel(objStatusBar, astrName, QString());
        objLabel->setMinimumWidth(aintMinWidth);
        objStatusBar->addWidget(objLabel, aintStretch);
        return objLabel;
    };
    AddLabel("LabelPositionAmpere", 140, 0);
    AddLabel("LabelPositionSecond", 140, 0);
    AddLabel("LabelSeriesComponent", 200, 1);
    AddLabel("LabelNo", 30, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddLabel("LabelPer", 10, 0)->setAlignment(Qt::AlignCenter);
    AddLabel("LabelCount", 30, 0);
    QLabel* objVersion = MakeLabel(objStatusBar, "LabelVersion", mstrAppVersion);
    objVersion->setContentsMargins(8, 0, 8, 0);
    objStatusBar->addPermanentWidget(objVersion);
}

void TFormMain::BindOwnActions()
{
    BindAction("ActionMainMenuFile_Exit", [this] { Exit(); });
    BindAction("ActionMainMenuHelp_ShowHelp", [this] { ShowHelp(); });
    BindAction("ActionMainMenuHelp_ShowAbout", [this] { ShowAbout(); });
    BindAction("ActionToolBarShowDiagramPanel",
               [this] { SetDiagramPaneVisible(Action("ActionToolBarShowDiagramPanel")->isChecked()); });
    BindAction("ActionToolBarShowComponentsPanel",
               [this] { SetComponentsPaneVisible(Action("ActionToolBarShowComponentsPanel")->isChecked()); });
    BindAction("ActionDiagramHide", [this] { SetDiagramPaneVisible(false); });
    BindAction("ActionComponentsHide", [this] { SetComponentsPaneVisible(false); });
    BindAction("ActionChartVisibleLegend", [this] {
        mblnVisibleCurveLabels = Action("ActionChartVisibleLegend")->isChecked();
        mobjChart->SetVisibleCurveLabels(mblnVisibleCurveLabels);
    });
}

// ---------------------------------------------------------------------------------------------
// Actions

QAction* TFormMain::Action(const QString& astrName) const
{
    return mobjActions.value(astrName);
}

void TFormMain::BindAction(const QString& astrName, std::function<void()> aevtHandler)
{
    QStringList arrNames = ActionTwins().value(astrName);
    arrNames.prepend(astrName);
    for (const QString& strName : arrNames) {
        QAction* objAction = Action(strName);
        if (!objAction)
            continue;
        if (!mobjHandlers.contains(objAction))
            connect(objAction, &QAction::triggered, this, [this, objAction] {
                if (const auto itrHandler = mobjHandlers.constFind(objAction);
                    itrHandler != mobjHandlers.constEnd())
                    (*itrHandler)();
            });
        mobjHandlers.insert(objAction, aevtHandler);
    }
    if (mblnStartupCompleted)
        UpdateUIState();
}

bool TFormMain::HasHandler(const QString& astrName) const
{
    QAction* objAction = Action(astrName);
    return objAction && mobjHandlers.contains(objAction);
}

bool TFormMain::ReplacePlaceholder(const QString& astrName, QWidget* aobjWidget)
{
    QWidget* objOld = findChild<QWidget*>(astrName);
    if (!objOld || !aobjWidget || !objOld->parentWidget())
        return false;
    QWidget* objParent = objOld->parentWidget();
    if (auto* objSplitter = qobject_cast<QSplitter*>(objParent)) {
        objSplitter->replaceWidget(objSplitter->indexOf(objOld), aobjWidget);
    } else if (QLayout* objLayout = objParent->layout()) {
        if (!objLayout->replaceWidget(objOld, aobjWidget, Qt::FindChildrenRecursively))
            return false;
    } else {
        return false;
    }
    aobjWidget->setObjectName(astrName);
    objOld->hide();
    objOld->deleteLater();
    objOld->setObjectName(QString());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TFormMain::FormCreate(const TStartupParams& aobjParams)
{
    // 1. Mask the window until the deferred step has dressed it; plain state.
    mobjPanelFormMask->setGeometry(rect());
    mobjPanelFormMask->raise();
    mobjPanelFormMask->show();
    mblnUIClose = false;
    mblnStartupCompleted = false;
    disconnect(mobjMultiLang, &TKVLFmxLang::changed, this, &TFormMain::MultiLangChanged);
    mblnVisibleCurveLabels = true;
    Action("ActionChartVisibleLegend")->setChecked(true);
    mblnFilterEnabled = false;
    mrecLastComponentPropertyDialogPos = QPoint(INT_MAX, INT_MAX);

    // 2.-4. Program file, folders, command line.
    mstrAppVersion = cstrAppVersion;
    findChild<QLabel*>("LabelVersion")->setText(mstrAppVersion);
    mobjFolders =
        aobjParams.mobjFolders ? *aobjParams.mobjFolders : DetectProgramFolders(aobjParams.mstrExePath);
    const TCommandLine objLine =
        ParseCommandLine(aobjParams.marrArguments, mobjFolders.mstrDocumentFolderName);
    mblnDebug = objLine.mblnDebug;
    mblnVisiblePoints = objLine.mblnVisiblePoints;
    mblnVisibleSeparateCurve = objLine.mblnVisibleSeparateCurve;
    mstrParamOpenFileName = objLine.mstrParamOpenFileName;
    Action("ActionDiagramItemShowPoints")->setVisible(mblnVisiblePoints);
    findChild<QWidget*>("PanelSeparateBk")->setVisible(mblnVisibleSeparateCurve);
    Action("MenuItemDiagram_ItemPropertyData")->setVisible(mblnDebug);
    Action("MenuItemChart_ItemPropertyData")->setVisible(mblnDebug);

    // 5.-6. System parameters and the chart's model constants.
    ReadSystemParameters();
    ReadChartOrigin();

    // 7.-8. User options.
    LoadUserOptions(*mobjSystemParameters, *mobjUserOptions, mobjFolders.mstrConfPath);
    UpgradeUserOptions(*mobjSystemParameters, *mobjUserOptions, mobjFolders.mstrConfPath);
    mdblConfFormatNo = cdblConfFormatNo;

    // 9.-10.
    ApplyCustomColorsAndViewBox();
    ApplyChartViewBox();
    CreateNewDocumentTemplate();

    // 11.-12. Language; from here on every message comes from the language resource.
    ChooseLanguage(aobjParams.mobjLocale);
    TFormMessageDialog::SetContext(this, mobjMultiLang);
    mstrAppTitle = mobjMultiLang->LabelText("ApplicationTitle");
    UpdateUIState();
    UpdateStatusBar();

    // 13. Splash.
    ShowSplash(aobjParams);

    // 14.-16. Catalogue.
    mobjDataModule =
        std::make_unique<TApplicationDataModule>(mobjFolders.mstrDBPath, mobjMultiLang->Language());
    Action("ActionToolBarShowDiagramPanel")->setChecked(true);
    Action("ActionToolBarShowComponentsPanel")->setChecked(true);
    try {
        CheckDatabase();
        QStringList arrCategories;
        try {
            mobjDataModule->QueryCategories(arrCategories);
        } catch (const TKVLError&) {
            throw TStartupError(mobjMultiLang->MessageText("ErrorDatabaseOpenFailed"),
                                cintExitDatabaseOpenFailed);
        }
        mobjCategoryList->SetItems(arrCategories);
    } catch (const TStartupError&) {
        CloseSplash(); // the error must not hide behind the splash window
        throw;
    }
    connect(mobjMultiLang, &TKVLFmxLang::changed, this, &TFormMain::MultiLangChanged, Qt::UniqueConnection);
    mobjTimerInit->start();
}

void TFormMain::ReadSystemParameters()
{
    if (QFileInfo(mobjFolders.mstrSysConfPath).isFile()) {
        try {
            mobjSystemParameters->SetItems(TextToLines(ReadTextFile(mobjFolders.mstrSysConfPath)));
        } catch (const TKVLError&) {
            throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
        }
    }
    try {
        mobjSystemParameters->Parse();
    } catch (const TKVLError&) {
        // A replacement that does not parse has no format this program could read.
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
    }
    if (!IsSupportedConfFormatNo(::ConfFormatNo(*mobjSystemParameters)))
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
}

void TFormMain::ReadChartOrigin()
{
    try {
        const TKVLFmxStrList& objSys = *mobjSystemParameters;
        mrecOriginXY = QPointF(ReadNumber(objSys, "PlotOrigin.X"), ReadNumber(objSys, "PlotOrigin.Y"));
        mrecOriginAS = QPointF(ReadNumber(objSys, "PlotOrigin.A"), ReadNumber(objSys, "PlotOrigin.S"));
        mdblDecadeSize = ReadNumber(objSys, "PlotOrigin.DecadeSize");
        mrecOffsetXY = QPointF(std::log10(mrecOriginAS.x()) * mdblDecadeSize - mrecOriginXY.x(),
                               std::log10(mrecOriginAS.y()) * mdblDecadeSize - mrecOriginXY.y());
        auto Rect = [](double adblLeft, double adblTop, double adblRight, double adblBottom) {
            return QRectF(QPointF(adblLeft, adblTop), QPointF(adblRight, adblBottom));
        };
        mrecRangeXY = Rect(ReadNumber(objSys, "ViewBox.MinX"), ReadNumber(objSys, "ViewBox.MaxY"),
                           ReadNumber(objSys, "ViewBox.MaxX"), ReadNumber(objSys, "ViewBox.MinY"));
        mrecRangeAS = Rect(ReadNumber(objSys, "ViewBox.MinA"), ReadNumber(objSys, "ViewBox.MaxS"),
                           ReadNumber(objSys, "ViewBox.MaxA"), ReadNumber(objSys, "ViewBox.MinS"));
    } catch (const TKVLError&) {
        // Without its model constants the chart cannot be drawn at all.
        throw TStartupError(cstrErrorUnsupportedConf, cintExitUnsupportedConf);
    }
    mrecChartAxisAS = mrecRangeAS;
    mobjChart->SetViewBox({mrecRangeAS.left(), mrecRangeAS.right()},
                          {mrecRangeAS.bottom(), mrecRangeAS.top()});
    mobjChart->Scene().SetTitle(" ");
    mobjChart->SetZoomEnabled(true);
    findChild<QWidget*>("ButtonUndoZoom")->hide();
}

void TFormMain::ApplyCustomColorsAndViewBox()
{
    try {
        const TKVLDataObjectArray* objColors = mobjUserOptions->Data()->GetArray("CustomColors");
        for (int i = 0; i < TKVLFmxColorDialog::cintCustomColorCount; ++i) {
            // A shorter list ends the step here: the remaining colours keep their values.
            if (objColors && i >= objColors->GetCount())
                return;
            const QString strColor =
                mobjUserOptions->ReadAsString(QString("CustomColors[%1]").arg(i), "#000000");
            mobjColorDialog->SetCustomColor(i, TKVLColorHelper::FromWebColor(strColor));
        }
        const double dblMinA = ReadNumber(*mobjUserOptions, "ViewBox.MinA");
        const double dblMaxA = ReadNumber(*mobjUserOptions, "ViewBox.MaxA");
        const double dblMinS = ReadNumber(*mobjUserOptions, "ViewBox.MinS");
        const double dblMaxS = ReadNumber(*mobjUserOptions, "ViewBox.MaxS");
        const TChartRange recAmperes{dblMinA, dblMaxA};
        const TChartRange recSeconds{dblMinS, dblMaxS};
        if (!recAmperes.IsValid() || !recSeconds.IsValid())
            return; // a view box the chart cannot show is as good as unreadable
        mrecChartAxisAS = QRectF(QPointF(dblMinA, dblMaxS), QPointF(dblMaxA, dblMinS));
        mobjChart->SetAxisRange(TChartAxisId::Bottom, recAmperes);
        mobjChart->SetAxisRange(TChartAxisId::Left, recSeconds);
    } catch (const TKVLError&) {
        // Unreadable colours or view box: the rest of the step is skipped, defaults stay.
    }
}

void TFormMain::CreateNewDocumentTemplate()
{
    qint64 intVoltage = 0;
    try {
        intVoltage = mobjUserOptions->ReadAsInteger("DefaultVoltage", 0);
    } catch (const TKVLError&) {
        intVoltage = 0;
    }
    const QString strText = NewDocumentText(intVoltage);
    mobjDocumentNew->SetItemsText(strText);
    mobjDocumentNew->Parse();
    mobjDocumentEdit->SetItemsText(strText);
    mobjDocumentEdit->Parse();
}

void TFormMain::ChooseLanguage(const std::optional<QLocale>& aobjLocale)
{
    mobjMultiLang->SetFolder(mobjFolders.mstrLangFolder);
    mobjMultiLang->SetDefaultLanguage("English");
    QString strUserLanguage;
    try {
        strUserLanguage = mobjUserOptions->ReadAsString("Language");
    } catch (const TKVLError&) {
        strUserLanguage.clear();
    }
    const QString strLanguage =
        ChooseStartupLanguage(*mobjMultiLang, strUserLanguage, aobjLocale ? *aobjLocale : QLocale::system());
    if (strLanguage.isEmpty())
        throw TStartupError(cstrErrorUndefinedLanguage, cintExitUndefinedLanguage);
    try {
        mobjMultiLang->SetLanguage(strLanguage);
    } catch (const TKVLError&) {
        throw TStartupError(cstrErrorLanguageLoad, cintExitLanguageLoad);
    }
}

void TFormMain::ShowSplash(const TStartupParams& aobjParams)
{
    auto* objSplash = new TFormSplash(this, mstrAppTitle, cstrAppCopyright, mobjMultiLang);
    mobjSplash = objSplash;
    objSplash->SetTitle(mobjMultiLang->LabelText("ApplicationTitle"));
    const QString strPicture = mobjMultiLang->LabelText("SplashFile");
    if (!strPicture.isEmpty())
        objSplash->ShowPicture(
            QDir(mobjFolders.mstrLangFolder).filePath(mobjMultiLang->Language() + "/" + strPicture));
    if (!mblnDebug && aobjParams.mblnShowSplash) {
        objSplash->show();
        objSplash->raise();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        mobjTimerCloseSplashScreen->start(aobjParams.mintSplashMilliseconds);
    } else {
        mblnSplashTimerFired = true;
    }
}

void TFormMain::CheckDatabase()
{
    if (!QFileInfo(mobjFolders.mstrDBPath).isFile())
        throw TStartupError(mobjMultiLang->MessageText("ErrorDatabaseFileNotFound"),
                            cintExitDatabaseNotFound);
    try {
        mobjDataModule->GetDatabaseInfo(mdblDBFormatNo, mstrDBVersion, mstrDBRevision, mstrDBRegion,
                                        mstrDBCaption, mstrDBCreated);
    } catch (const TKVLError&) {
        throw TStartupError(mobjMultiLang->MessageText("ErrorDatabaseOpenFailed"),
                            cintExitDatabaseOpenFailed);
    }
    if (!TApplicationDataModule::IsSupportedVersion(mdblDBFormatNo, mstrDBVersion))
        throw TStartupError(mobjMultiLang->MessageFormat(
                                "ErrorDatabaseUnavailableVersion",
                                {TKVLJSONHelper::NumberToText(mdblDBFormatNo), mstrDBVersion,
                                 TKVLJSONHelper::NumberToText(TApplicationDataModule::RequiredFormatNo),
                                 TApplicationDataModule::MinimumVersion}),
                            cintExitDatabaseVersion);
}

void TFormMain::TimerInitTimer()
{
    mobjTimerInit->stop();
    // A language resource without its scale folder must not leave the window masked: the rest of
    // the start runs, then the error is reported.
    QString strLanguageError;
    try {
        MultiLangChanged();
    } catch (const TKVLError& objError) {
        strLanguageError = objError.Message();
    }
    SetCategoryList(mobjComboBoxDeviceCategory, false);
    if (mobjComboBoxDeviceCategory->count() > 0) {
        const QString strDefault = mobjUserOptions->FindAndReadAsString("DefaultCategory");
        int intSelect = 0;
        for (int i = 0; i < mobjComboBoxDeviceCategory->count(); ++i)
            if (mobjComboBoxDeviceCategory->itemText(i).section(':', 0, 0) == strDefault)
                intSelect = i;
        mobjComboBoxDeviceCategory->setCurrentIndex(intSelect);
    }
    // Selecting the entry the list already showed reports no change: the browser fills its lists here.
    if (auto* objBrowser = findChild<TComponentBrowser*>())
        objBrowser->SyncCategory();
    mblnFilterEnabled = true;
    mblnStartupCompleted = true;
    showMaximized();
    // Without a window manager (a bare X server) nobody acts on the request: fill the screen here.
    QTimer::singleShot(300, this, [this] {
        const QScreen* objScreen = screen();
        if (objScreen && isMaximized() && width() < objScreen->availableGeometry().width() * 9 / 10)
            setGeometry(objScreen->availableGeometry());
    });
    mobjPanelFormMask->hide();
    if (mblnSplashTimerFired)
        CloseSplash();
    UpdateUIState();
    UpdateStatusBar();
    if (!strLanguageError.isEmpty())
        throw TKVLError(strLanguageError);
    if (!mstrParamOpenFileName.isEmpty() && mevtOpenDocument)
        mevtOpenDocument(mstrParamOpenFileName);
}

void TFormMain::TimerCloseSplashScreenTimer()
{
    mobjTimerCloseSplashScreen->stop();
    mblnSplashTimerFired = true;
    if (mblnStartupCompleted && mobjSplash) {
        CloseSplash();
        UpdateUIState();
        UpdateStatusBar();
    }
}

void TFormMain::CloseSplash()
{
    if (mobjSplash) {
        mobjSplash->close();
        mobjSplash->deleteLater();
        mobjSplash = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Language

void TFormMain::MultiLangChanged()
{
    const QString strLanguageFolder = QDir(mobjFolders.mstrLangFolder).filePath(mobjMultiLang->Language());
    const QString strHelp = mobjMultiLang->LabelText("HelpFile");
    mstrHelpPath = strHelp.isEmpty() ? QString() : QDir(strLanguageFolder).filePath(strHelp);
    mstrScaleFolder = QDir(strLanguageFolder).filePath("Scale");
    mstrScaleListPath = QDir(mstrScaleFolder).filePath("Scale.conf");
    const QString strLogo = mobjMultiLang->LabelText("LogoFile");
    mstrLogoPath = strLogo.isEmpty() ? QString() : QDir(strLanguageFolder).filePath(strLogo);
    QPixmap objLogo;
    if (!mstrLogoPath.isEmpty() && QFileInfo(mstrLogoPath).isFile() && objLogo.load(mstrLogoPath)) {
        mobjImageLogo->setPixmap(objLogo);
        mobjImageLogo->setFixedWidth(objLogo.width() + mobjImageLogo->contentsMargins().left() +
                                     mobjImageLogo->contentsMargins().right());
    }

    menuBar()->setUpdatesEnabled(false);
    TranslateForm(this, *mobjMultiLang);
    for (QMenu* objPopup : {mobjPopupMenuChart, mobjPopupMenuDiagram})
        TranslateForm(objPopup, *mobjMultiLang);
    menuBar()->setUpdatesEnabled(true);

    mobjChart->Scene().SetAxisTitle(TChartAxisId::Left,
                                    QString("%1 [s]").arg(mobjMultiLang->LabelText("Time")));
    mobjChart->Scene().SetAxisTitle(TChartAxisId::Bottom,
                                    QString("%1 [A]").arg(mobjMultiLang->LabelText("Current")));
    const QString strCaption = mobjMultiLang->LocaleText(mobjDocumentEdit->ReadAsString("Caption"));
    mobjChart->Scene().SetTitle(strCaption.isEmpty() ? QString(" ") : strCaption);
    if (mobjDataModule)
        mobjDataModule->SetLanguage(mobjMultiLang->Language());
    UpdateStatusBar();

    // Category names follow the language; the selection stays.
    const bool blnFilterEnabled = mblnFilterEnabled;
    mblnFilterEnabled = false;
    const int intCategory = mobjComboBoxDeviceCategory->currentIndex();
    if (mobjComboBoxDeviceCategory->count() > 0) {
        SetCategoryList(mobjComboBoxDeviceCategory, false);
        mobjComboBoxDeviceCategory->setCurrentIndex(intCategory);
    }
    mblnFilterEnabled = blnFilterEnabled;
    if (auto* objBrowser = findChild<TComponentBrowser*>())
        objBrowser->MultiLangChanged();

    mstrAppTitle = mobjMultiLang->LabelText("ApplicationTitle");
    QGuiApplication::setApplicationDisplayName(mstrAppTitle);
    UpdateCaption();
    LoadScaleList();
}

void TFormMain::LoadScaleList()
{
    mobjScaleList->SetItems({});
    mobjScaleList->Data()->Clear();
    if (!QFileInfo(mstrScaleFolder).isDir())
        throw TKVLError(mobjMultiLang->MessageText("ErrorScaleFolderNotFound"));
    if (!QFileInfo(mstrScaleListPath).isFile())
        throw TKVLError(mobjMultiLang->MessageText("ErrorScaleListFileNotFound"));
    mobjScaleList->SetItems(TextToLines(ReadTextFile(mstrScaleListPath)));
    try {
        mobjScaleList->Parse();
    } catch (const TKVLError&) {
        // What parsed before the fault stays usable.
    }
}

void TFormMain::UpdateCaption()
{
    setWindowTitle(QString("%1 - %2").arg(mstrAppTitle, FileNameWithoutExtension()));
}

void TFormMain::SetCategoryList(QComboBox* aobjList, bool ablnCustom) const
{
    const QStringList& arrInCatalogue = mobjCategoryList->Items();
    QStringList arrEntries;
    if (const TKVLDataObjectDictionary* objSettings =
            mobjSystemParameters->Data()->GetDictionary("DeviceSettings")) {
        for (int i = 0; i < objSettings->GetCount(); ++i) {
            const QString& strKey = objSettings->GetKey(i);
            if (strKey == "TOOLS" || (ablnCustom && strKey == "T") || !arrInCatalogue.contains(strKey))
                continue;
            arrEntries << QString("%1: %2").arg(strKey, mobjMultiLang->LabelText("DeviceCategory." + strKey));
        }
    }
    const QSignalBlocker objBlocker(aobjList);
    aobjList->clear();
    aobjList->addItems(arrEntries);
}

QString TFormMain::SelectedCategory() const
{
    return mobjComboBoxDeviceCategory->currentText().section(':', 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Document name

QString TFormMain::FilePath() const
{
    return mstrFileName.isEmpty() ? QString() : QDir(mstrFileFolder).filePath(mstrFileName);
}

void TFormMain::SetFilePath(const QString& astrPath)
{
    if (astrPath.isEmpty()) {
        mstrFileFolder.clear();
        mstrFileName.clear();
    } else {
        const QFileInfo objFile(astrPath);
        mstrFileFolder = objFile.path();
        mstrFileName = objFile.fileName();
    }
    UpdateCaption();
}

QString TFormMain::FileName() const
{
    return mstrFileName.isEmpty() ? mobjMultiLang->LabelText("NewDocumentName") : mstrFileName;
}

QString TFormMain::FileNameWithoutExtension() const
{
    return QFileInfo(FileName()).completeBaseName();
}

bool TFormMain::IsDocumentModified() const
{
    const TKVLFmxStrList& objReference = IsNewDocument() ? *mobjDocumentNew : *mobjDocumentOpen;
    return !mobjDocumentEdit->Compare(objReference);
}

// ---------------------------------------------------------------------------------------------
// State of the controls

void TFormMain::UpdateUIState()
{
    const char* const arrStartupLocked[] = {"ActionMainMenuFile_FileNew",
                                            "ActionToolBarFileNew",
                                            "ActionMainMenuFile_FileOpen",
                                            "ActionToolBarFileOpen",
                                            "ActionMainMenuFile_FileSave",
                                            "ActionToolBarFileSave",
                                            "ActionMainMenuFile_FileSaveAs",
                                            "ActionMainMenuFile_FileClose",
                                            "ActionMainMenuFile_Export",
                                            "ActionToolBarExport",
                                            "ActionMainMenuFile_PrintPreview",
                                            "ActionToolBarPrint",
                                            "ActionMainMenuFile_Print",
                                            "ActionMainMenuFile_DiagramProperties",
                                            "ActionToolBarDiagramProperties",
                                            "ActionDiagramProperties",
                                            "ActionMainMenuFile_Exit",
                                            "ActionToolBarExit",
                                            "ActionMainMenuOptions_Preferences",
                                            "ActionToolBarPreferences",
                                            "ActionMainMenuHelp_ShowHelp",
                                            "ActionMainMenuHelp_ShowAbout",
                                            "ActionDiagramRemove",
                                            "ActionDiagramItemProperties",
                                            "ActionDiagramItemUp",
                                            "ActionDiagramItemDown",
                                            "ActionDiagramItemShowPoints",
                                            "ActionDiagramItemRemove",
                                            "ActionDiagramItemSelect",
                                            "ActionDiagramItemDuplicate",
                                            "ActionComponentsAppend",
                                            "ActionAppendTransformer",
                                            "ActionAppendCustomCurve",
                                            "ActionComponentsCustomCurve",
                                            "ActionAppendVertLine",
                                            "ActionAppendHorzLine",
                                            "ActionAppendLine",
                                            "ActionAppendText",
                                            "ActionAppendCrossMark",
                                            "ActionAppendCircleMark"};
    UpdateDiagramSelectPicture();
    if (!mblnStartupCompleted) {
        for (const char* strName : arrStartupLocked)
            Action(strName)->setEnabled(false);
        mobjPanelBody->setEnabled(false);
        return;
    }
    // An action is offered only when its handler exists and its condition holds.
    auto Enable = [this](const char* astrName, bool ablnCondition) {
        QAction* objAction = Action(astrName);
        objAction->setEnabled(ablnCondition && mobjHandlers.contains(objAction));
    };
    for (const char* strName : {"ActionMainMenuFile_FileNew",
                                "ActionToolBarFileNew",
                                "ActionMainMenuFile_FileOpen",
                                "ActionToolBarFileOpen",
                                "ActionMainMenuFile_FileSaveAs",
                                "ActionMainMenuFile_DiagramProperties",
                                "ActionToolBarDiagramProperties",
                                "ActionDiagramProperties",
                                "ActionMainMenuFile_Exit",
                                "ActionToolBarExit",
                                "ActionMainMenuOptions_Preferences",
                                "ActionToolBarPreferences",
                                "ActionMainMenuHelp_ShowHelp",
                                "ActionMainMenuHelp_ShowAbout",
                                "ActionAppendTransformer",
                                "ActionAppendCustomCurve",
                                "ActionComponentsCustomCurve",
                                "ActionAppendVertLine",
                                "ActionAppendHorzLine",
                                "ActionAppendLine",
                                "ActionAppendText",
                                "ActionAppendCrossMark",
                                "ActionAppendCircleMark"})
        Enable(strName, true);
    const auto* objDiagram = findChild<QListWidget*>("ListBoxDiagram");
    const int intCount = objDiagram ? objDiagram->count() : 0;
    const int intSelected = objDiagram ? objDiagram->currentRow() : -1;
    const bool blnHasFile = !IsNewDocument();
    const bool blnModified = IsDocumentModified();
    Enable("ActionMainMenuFile_FileClose", blnHasFile);
    for (const char* strName :
         {"ActionMainMenuFile_Export", "ActionToolBarExport", "ActionMainMenuFile_PrintPreview",
          "ActionToolBarPrint", "ActionMainMenuFile_Print"})
        Enable(strName, intCount > 0);
    Enable("ActionMainMenuFile_FileSave", blnModified && blnHasFile);
    Enable("ActionToolBarFileSave", blnModified || !blnHasFile);

    const bool blnSelected = intSelected >= 0;
    Enable("ActionDiagramItemProperties", blnSelected);
    Enable("ActionDiagramItemDuplicate", blnSelected);
    Enable("ActionDiagramItemShowPoints", blnSelected);
    Enable("ActionDiagramItemRemove", blnSelected);
    Enable("ActionDiagramItemUp", blnSelected && intSelected > 0);
    Enable("ActionDiagramItemDown", blnSelected && intSelected < intCount - 1);
    Enable("ActionDiagramItemSelect", intCount > 0);
    int intChecked = 0;
    for (int i = 0; i < intCount; ++i)
        if (objDiagram->item(i)->checkState() == Qt::Checked)
            ++intChecked;
    Enable("ActionDiagramRemove", intCount > 0 && (intChecked > 0 || blnSelected));
    const auto* objComponents = findChild<QListWidget*>("ListBoxComponents");
    Enable("ActionComponentsAppend", objComponents && objComponents->currentRow() >= 0);
    for (const char* strName : {"ActionToolBarShowDiagramPanel", "ActionToolBarShowComponentsPanel",
                                "ActionDiagramHide", "ActionComponentsHide", "ActionChartVisibleLegend"})
        Enable(strName, true);
    Enable("ActionComponentsClearFilter", true);
    mobjPanelBody->setEnabled(true);
}

void TFormMain::UpdateStatusBar()
{
    if (!mobjMultiLang)
        return;
    qint64 intVoltage = 0;
    try {
        intVoltage = mobjDocumentEdit->ReadAsInteger("Voltage", 0);
    } catch (const TKVLError&) {
        intVoltage = 0;
    }
    mobjLabelVoltage->setText(QString(" %1: %2V")
                                  .arg(mobjMultiLang->LabelText("Voltage"),
                                       intVoltage < 1 ? QString("*****") : QString::number(intVoltage)));
    if (!mblnStartupCompleted)
        return;
    const auto* objDiagram = findChild<QListWidget*>("ListBoxDiagram");
    const int intCount = objDiagram ? objDiagram->count() : 0;
    auto* objNo = findChild<QLabel*>("LabelNo");
    auto* objPer = findChild<QLabel*>("LabelPer");
    auto* objCount = findChild<QLabel*>("LabelCount");
    if (intCount == 0) {
        objNo->clear();
        objPer->clear();
        objCount->clear();
        return;
    }
    int intChecked = 0;
    for (int i = 0; i < intCount; ++i)
        if (objDiagram->item(i)->checkState() == Qt::Checked)
            ++intChecked;
    objNo->setText(QString::number(intChecked));
    objPer->setText("/");
    objCount->setText(QString::number(intCount));
}

// ---------------------------------------------------------------------------------------------
// Panes, help, about, exit

void TFormMain::SetDiagramPaneVisible(bool ablnVisible)
{
    mobjPanelLeftPain->setVisible(ablnVisible);
    mobjPanelLeftPainMinimum->setVisible(!ablnVisible);
    Action("ActionToolBarShowDiagramPanel")->setChecked(ablnVisible);
}

void TFormMain::SetComponentsPaneVisible(bool ablnVisible)
{
    mobjPanelRightPain->setVisible(ablnVisible);
    mobjPanelRightPainMinimum->setVisible(!ablnVisible);
    Action("ActionToolBarShowComponentsPanel")->setChecked(ablnVisible);
}

void TFormMain::ShowHelp()
{
    if (mstrHelpPath.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(mstrHelpPath));
}

void TFormMain::ShowAbout()
{
    TAboutInfo objInfo;
    objInfo.mstrAppTitle = mstrAppTitle;
    objInfo.mstrAppVersion = mstrAppVersion;
    objInfo.mstrDBVersion = mstrDBVersion;
    objInfo.mstrDBRevision = mstrDBRevision;
    objInfo.mstrDBCaption = mstrDBCaption;
    objInfo.mstrBootModeName = BootModeName(mobjFolders.menmProgramBootMode);
    objInfo.mstrExePath = mobjFolders.mstrExePath;
    objInfo.mstrSysConfPath = mobjFolders.mstrSysConfPath;
    objInfo.mstrLangFolder = mobjFolders.mstrLangFolder;
    objInfo.mstrDataFolder = mobjFolders.mstrDataFolder;
    objInfo.mstrConfFolder = mobjFolders.mstrConfFolder;
    objInfo.mstrDBPath = mobjFolders.mstrDBPath;
    objInfo.mstrAppCopyright = cstrAppCopyright;
    objInfo.mstrAppCopyrightKVL = cstrAppCopyrightKVL;
    TFormAbout objAbout(this, objInfo, mobjMultiLang);
    objAbout.SetTitle(mobjMultiLang->LabelText("ApplicationTitle"));
    connect(&objAbout, &TFormAbout::DiagnosticsRequested, &objAbout, [](const QString& astrText) {
        TFormMessageDialog::MessageDlg(astrText, mtInformation, mbsOK, 0);
    });
    objAbout.exec();
}

void TFormMain::Exit()
{
    mblnUIClose = true;
    close();
}

bool TFormMain::FormCloseQuery()
{
    bool blnClose = true;
    if (IsDocumentModified()) {
        const int intResult =
            TFormMessageDialog::MessageDlg(mobjMultiLang->MessageFormat("ConfirmSaveAndExit", {FileName()}),
                                           mtConfirmation, mbsYesNoCancel, 0);
        if (intResult == mrYes) {
            if (mevtSaveDocument)
                mevtSaveDocument();
            blnClose = !IsDocumentModified();
        } else {
            blnClose = intResult == mrNo;
        }
    } else if (mblnUIClose) {
        blnClose = TFormMessageDialog::MessageDlg(mobjMultiLang->MessageText("ConfirmExit"), mtConfirmation,
                                                  mbsOKCancel, 0) == mrOk;
    }
    mblnUIClose = false;
    return blnClose;
}

void TFormMain::StoreUserOptions()
{
    if (mobjComboBoxDeviceCategory->currentIndex() >= 0)
        mobjUserOptions->WriteAsString("DefaultCategory", SelectedCategory());
    WriteTextFile(mobjFolders.mstrConfPath, mobjUserOptions->ToString());
}

void TFormMain::FormClose()
{
    if (mdblConfFormatNo > 0) {
        try {
            StoreUserOptions();
        } catch (const TKVLError& objError) {
            // The program is ending; the user options stay as they were on disk.
            qWarning("%s", qUtf8Printable(objError.Message()));
        }
    }
    mobjDataModule.reset();
}

void TFormMain::closeEvent(QCloseEvent* aobjEvent)
{
    // A window that never finished starting has nothing to ask or store.
    if (!mblnStartupCompleted) {
        aobjEvent->accept();
        return;
    }
    if (!FormCloseQuery()) {
        aobjEvent->ignore();
        return;
    }
    FormClose();
    CloseSplash();
    aobjEvent->accept();
}

void TFormMain::resizeEvent(QResizeEvent* aobjEvent)
{
    QMainWindow::resizeEvent(aobjEvent);
    mobjPanelFormMask->setGeometry(rect());
    FormResize();
}

void TFormMain::FormResize()
{
    // The minimum size keeps window managers from dragging the window smaller; this catches the
    // ones that ignore it.
    if (windowState() != Qt::WindowNoState)
        return;
    if (width() < cintMinClientWidth || height() < cintMinClientHeight)
        resize(qMax(width(), cintMinClientWidth), qMax(height(), cintMinClientHeight));
}
