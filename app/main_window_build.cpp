/*
 * Builds the main window's widgets and its action table, then routes each action to a handler that
 * is bound later. BuildActions creates every action from one table, each one disabled, and files
 * it by objectName in mobjActions. BuildMenus, BuildToolBar and the pane builders then look
 * actions up by those names, so BuildActions must run before them or Action() returns null.
 * BindAction gives a handler to an action and to its twins, and one triggered connection per
 * action dispatches through mobjHandlers. ReplacePlaceholder swaps a named placeholder widget for
 * a module's widget in the same splitter or layout slot.
 */
#include "app/main_window.h"

#include "app/body_splitter.h"
#include "app/glyphs.h"
#include "app/main_window_studies.h"
#include "app/message_dialog.h"
#include "app/startup.h"
#include "chart/chart.h"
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

// Upper width limit for both side panes, applied in BuildBody, so a drag on a splitter handle
// cannot widen a side pane beyond it.
constexpr int cintPaneMaxWidth = 480;

// The narrow strip shown in place of a hidden side pane: its caption runs downwards, and a click
// brings the pane back.
class TPaneStrip : public QAbstractButton
{
public:
    // The fixed width with expanding height lets the strip run the full height of the body beside
    // the splitter. WA_Hover makes the widget repaint when the mouse enters or leaves, which
    // paintEvent needs for its highlighted state.
    explicit TPaneStrip(QWidget* aobjParent) : QAbstractButton(aobjParent)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setAttribute(Qt::WA_Hover);
    }
    // The hint is transposed because the caption is drawn rotated. The width is one line height
    // plus 10 and the height is the caption's advance plus 24, so a 16-pixel font with a 100-pixel
    // caption gives 26 by 124.
    QSize sizeHint() const override
    {
        const QFontMetrics objMetrics(font());
        return {objMetrics.height() + 10, objMetrics.horizontalAdvance(text()) + 24};
    }
    // Keeps the strip's width but lets its height shrink to 40, so a short window can still lay
    // the strip out even if the rotated caption is then clipped.
    QSize minimumSizeHint() const override { return {sizeHint().width(), 40}; }

protected:
    // Fills with Midlight while hovered or pressed and with Button otherwise, then draws a
    // one-pixel Mid border inset by one pixel so the right and bottom edges fall inside rect().
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool blnHot = underMouse() || isDown();
        p.fillRect(rect(), blnHot ? palette().color(QPalette::Midlight) : palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        // Moving the origin to the right edge and rotating 90 degrees makes x run down the strip
        // and y run leftwards. The text rectangle is therefore given in rotated terms: its width
        // is the strip's height less the 12-pixel top margin, and its height is the strip's width.
        p.translate(width(), 0);
        p.rotate(90);
        p.drawText(QRect(12, 0, height() - 12, width()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// One row of carrActions: the objectName the action is found by, its built-in text, and a glyph
// name, where an empty string means no icon.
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
    {"ActionMainMenuFile_ExportChartPng", "Export Chart as PNG...", ""},
    {"ActionMainMenuFile_ExportChartSvg", "Export Chart as SVG...", ""},
    {"ActionMainMenuFile_ExportStudyCsv", "Export Curve Points as CSV...", ""},
    {"ActionMainMenuFile_PrintPreview", "Print Preview", "Print"},
    {"ActionMainMenuFile_Print", "Print", ""},
    {"ActionMainMenuFile_Exit", "Exit", "Exit"},
    {"ActionMainMenuEdit_Undo", "Undo", ""},
    {"ActionMainMenuEdit_Redo", "Redo", ""},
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
    {"ActionChartLegendBox", "Legend Box", ""},
    {"ActionChartFitToStudy", "Fit to Study", ""},
    {"ActionChartResetLabelPosition", "Automatic Label Position", ""},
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
    // Each key is the action a module binds by name; every listed twin receives the same handler
    // in BindAction. This lets tool-bar buttons and the extra Properties actions run the menu
    // command without a separate binding. The table is built once, on first use.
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

// The default action gives the button its icon, text, enabled state and click behaviour, so the
// button follows the action, including its disabled start.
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
    // The button keeps its own text instead of the action's, so translating the button by its name
    // leaves the action's label alone.
    auto* objButton = new QPushButton(astrText, aobjParent);
    objButton->setObjectName(astrName);
    objButton->setAutoDefault(false);
    // A null action leaves a plain button with no behaviour at all.
    if (aobjAction) {
        QObject::connect(objButton, &QPushButton::clicked, aobjAction, &QAction::trigger);
        // A push button does not track an action by itself, so this copies the action's enabled
        // and visible flags. It runs on every changed signal and once right away, because every
        // table action starts disabled and some start hidden; for example, the Points button
        // starts hidden with ActionDiagramItemShowPoints.
        auto Follow = [objButton, aobjAction] {
            objButton->setEnabled(aobjAction->isEnabled());
            objButton->setVisible(aobjAction->isVisible());
        };
        // Using the button as the context object drops the connection when the button is
        // destroyed, so Follow is never called on a deleted button.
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
    // A thin fixed 6-by-36 bar that marks the gap between tool-bar groups; the style sheet gives
    // it its fill and rounded ends.
    auto* objSeparator = new QFrame(aobjParent);
    objSeparator->setObjectName(astrName);
    objSeparator->setFixedSize(6, 36);
    objSeparator->setStyleSheet("QFrame { background: #C5CED8; border-radius: 3px; margin: 0 1px; }");
    return objSeparator;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building the window

void TFormMain::BuildActions()
{
    // Every action starts disabled. Because QHash::insert replaces an existing key, a name
    // repeated in the table would leave only the later action reachable by name.
    for (const TActionDef& objDef : carrActions) {
        auto* objAction = new QAction(QString::fromUtf8(objDef.mstrText), this);
        objAction->setObjectName(objDef.mstrName);
        // An empty glyph string starts with its terminating zero, so this test skips the icon for
        // such rows.
        if (*objDef.mstrGlyph)
            objAction->setIcon(Glyph(objDef.mstrGlyph));
        objAction->setEnabled(false);
        mobjActions.insert(objDef.mstrName, objAction);
    }
    // Only these four actions toggle. The legend action starts checked so that it matches
    // mblnVisibleCurveLabels, which starts true.
    for (const char* strName : {"ActionToolBarShowDiagramPanel", "ActionToolBarShowComponentsPanel",
                                "ActionChartVisibleLegend", "ActionChartLegendBox"})
        Action(strName)->setCheckable(true);
    Action("ActionChartVisibleLegend")->setChecked(true);
    // Shortcuts sit on the actions that the menus actually show. New uses the menu action and Open
    // uses the tool-bar action, which is also the File menu's Open entry, so each key belongs to a
    // single action.
    Action("ActionMainMenuFile_FileNew")->setShortcut(QKeySequence::New);
    Action("ActionToolBarFileOpen")->setShortcut(QKeySequence::Open);
    Action("ActionMainMenuFile_FileSave")->setShortcut(QKeySequence::Save);
    // Save As and Exit have no standard key on every desktop; the usual ones are set outright. Exit's
    // key sits on the action the File menu shows.
    Action("ActionMainMenuFile_FileSaveAs")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Action("ActionToolBarExit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Action("ActionMainMenuFile_Print")->setShortcut(QKeySequence::Print);
    Action("ActionMainMenuEdit_Undo")->setShortcut(QKeySequence::Undo);
    // Both keys people use for Redo, whatever the desktop's own choice is.
    Action("ActionMainMenuEdit_Redo")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Action("ActionMainMenuHelp_ShowHelp")->setShortcut(QKeySequence::HelpContents);
    // Points and the debug copies exist only in their command-line modes.
    for (const char* strName : {"ActionDiagramItemShowPoints", "MenuItemDiagram_ItemPropertyData",
                                "MenuItemChart_ItemPropertyData"})
        Action(strName)->setVisible(false);
}

// Each item name must already be in mobjActions, because Action() gives null for a name it does
// not know; BuildActions therefore has to run first.
void TFormMain::BuildMenus()
{
    QMenuBar* objMenuBar = menuBar();
    objMenuBar->setObjectName("MainMenu");
    // An empty string in the item list stands for a separator.
    auto AddMenu = [&](const char* astrMenuName, const char* astrActionName, const QString& astrTitle,
                       const QStringList& aarrItems) {
        QMenu* objMenu = objMenuBar->addMenu(astrTitle);
        objMenu->setObjectName(astrMenuName);
        // The menu's title is its action's text, so the language resource reaches it by that name.
        objMenu->menuAction()->setObjectName(astrActionName);
        // Unlike the table's actions, these menu actions are never disabled here, so the menus can
        // open before any handler is bound.
        mobjActions.insert(astrActionName, objMenu->menuAction());
        for (const QString& strItem : aarrItems) {
            if (strItem.isEmpty())
                objMenu->addSeparator();
            else
                objMenu->addAction(Action(strItem));
        }
        return objMenu;
    };
    // The File menu mixes tool-bar actions (Open, Export, Exit) with menu actions (New, Save and
    // the rest). The twin table in BindAction is what gives both kinds the same handler.
    AddMenu("MenuItemFile", "ActionMainMenuFile", "File",
            {"ActionMainMenuFile_FileNew", "ActionToolBarFileOpen", "", "ActionMainMenuFile_FileSave",
             "ActionMainMenuFile_FileSaveAs", "", "ActionToolBarExport", "ActionMainMenuFile_ExportChartPng",
             "ActionMainMenuFile_ExportChartSvg", "ActionMainMenuFile_ExportStudyCsv", "",
             "ActionMainMenuFile_DiagramProperties", "", "ActionMainMenuFile_PrintPreview",
             "ActionMainMenuFile_Print", "", "ActionMainMenuFile_FileClose", "ActionToolBarExit"});
    AddMenu("MenuItemEdit", "ActionMainMenuEdit", "Edit", {"ActionMainMenuEdit_Undo", "ActionMainMenuEdit_Redo"});
    AddMenu("MenuItemOptions", "ActionMainMenuOptions", "Options", {"ActionToolBarPreferences"});
    AddMenu("MenuItemHelp", "ActionMainMenuHelp", "Help",
            {"ActionMainMenuHelp_ShowHelp", "ActionMainMenuHelp_ShowAbout"});

    // The popups are child menus kept outside the menu bar. They are stored in members and opened
    // on context-menu requests, as the diagram list does in BuildLeftPane.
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
                  {"ActionChartVisibleLegend", "ActionChartLegendBox", "ActionChartFitToStudy",
                   "ActionChartResetLabelPosition", "", "ActionDiagramItemProperties",
                   "ActionDiagramItemRemove", "MenuItemChart_ItemPropertyData", "", "ActionAppendTransformer",
                   "ActionAppendCustomCurve", "", "ActionAppendCrossMark", "ActionAppendCircleMark",
                   "ActionAppendVertLine", "ActionAppendHorzLine", "ActionAppendLine", "ActionAppendText"});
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
    // The tool bar is fixed in place and its toggle entry is hidden, so the user can neither move
    // nor hide it. NoContextMenu on the window also removes the right-click menu that would
    // otherwise list it.
    objToolBar->setMovable(false);
    objToolBar->setFloatable(false);
    objToolBar->toggleViewAction()->setVisible(false);
    objToolBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, objToolBar);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Each button shows its icon above its text and gets at least 64 pixels of width, so a short
    // caption does not make a narrow button.
    auto AddButton = [&](const char* astrName, const char* astrAction) {
        QToolButton* objButton =
            MakeToolButton(objToolBar, astrName, Action(astrAction), Qt::ToolButtonTextUnderIcon);
        objButton->setMinimumWidth(64);
        objToolBar->addWidget(objButton);
    };
    auto AddSeparator = [&](const char* astrName) {
        objToolBar->addWidget(MakeToolBarSeparator(objToolBar, astrName));
    };
    // Buttons appear left to right in this order. The separators carry the names ToolBarSP1 to
    // ToolBarSP5, so they can be found by name.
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

    // The expanding spacer pushes the logo label to the right end of the tool bar; the label is
    // left empty here.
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
    // The body row holds, from left to right, the left strip, the splitter with its three panes,
    // and the right strip.
    mobjPanelBody = new QWidget(this);
    mobjPanelBody->setObjectName("PanelBody");
    auto* objLayout = new QHBoxLayout(mobjPanelBody);
    objLayout->setContentsMargins(2, 2, 2, 2);
    objLayout->setSpacing(2);

    // Both strips start hidden because both panes start visible. A click on a strip calls the
    // matching pane's show method with true.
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

    // Collapsing is switched off so that a drag cannot shrink a pane to nothing; panes are hidden
    // only through the pane methods and the strips.
    auto* objSplitter = new TBodySplitter(mobjPanelBody);
    mobjSplitter = objSplitter;
    mobjSplitter->setObjectName("SplitterBody");
    mobjSplitter->setChildrenCollapsible(false);
    mobjSplitter->setHandleWidth(5);
    mobjPanelLeftPain = BuildLeftPane();
    mobjSplitter->addWidget(mobjPanelLeftPain);
    mobjSplitter->addWidget(BuildCenterPane());
    mobjPanelRightPain = BuildRightPane();
    mobjSplitter->addWidget(mobjPanelRightPain);
    // A splitter's handle 0 belongs to its first widget and is never shown, so the visible handles
    // are 1 (left of the chart) and 2 (right of it).
    mobjSplitter->handle(1)->setObjectName("SplitterLeft");
    mobjSplitter->handle(2)->setObjectName("SplitterRight");
    // The centre pane takes whatever the side panes leave; a side pane never grows beyond 480.
    mobjSplitter->setStretchFactor(0, 0);
    mobjSplitter->setStretchFactor(1, 1);
    mobjSplitter->setStretchFactor(2, 0);
    mobjPanelLeftPain->setMaximumWidth(cintPaneMaxWidth);
    mobjPanelRightPain->setMaximumWidth(cintPaneMaxWidth);
    // These are the starting widths, 290, 600 and 320. Because of the stretch factors above, any
    // extra width goes to the centre pane alone.
    mobjSplitter->setSizes({290, 600, 320});
    // In a narrow window the side panes give way before the chart does.
    objSplitter->SetPreferredSideWidths(290, 320);

    // Only the splitter has stretch in the row, so the strips keep their hinted width.
    objLayout->addWidget(mobjPanelLeftPainMinimum);
    objLayout->addWidget(mobjSplitter, 1);
    objLayout->addWidget(mobjPanelRightPainMinimum);
    setCentralWidget(mobjPanelBody);
}

QWidget* TFormMain::BuildLeftPane()
{
    // Created without a parent; the splitter adopts the pane when BuildBody adds it.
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
    // The pin, up, down, remove and select buttons are driven only by their actions, so they stay
    // disabled until a handler is bound and the UI state is updated.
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
    // mapToGlobal turns the list-relative click position into the screen position that popup
    // needs. This connection belongs to the placeholder list and ends when ReplacePlaceholder
    // deletes that list.
    connect(objList, &QWidget::customContextMenuRequested, this, [this, objList](const QPoint& arecPos) {
        mobjPopupMenuDiagram->popup(objList->mapToGlobal(arecPos));
    });
    objLayout->addWidget(objList, 1);

    auto* objVoltageRow = new QHBoxLayout;
    mobjLabelVoltage = MakeLabel(objPane, "LabelVoltage", " Voltage: *****V");
    objVoltageRow->addWidget(mobjLabelVoltage, 1);
    // This button is not tied to any action, so it stays disabled until other code enables it.
    auto* objChangeVoltage = new QToolButton(objPane);
    objChangeVoltage->setObjectName("ImageChangeVoltage");
    objChangeVoltage->setIcon(Glyph("ChangeVoltage"));
    objChangeVoltage->setAutoRaise(true);
    objChangeVoltage->setEnabled(false);
    objVoltageRow->addWidget(objChangeVoltage);
    objLayout->addLayout(objVoltageRow);

    auto* objButtons = new QHBoxLayout;
    // These buttons follow their actions through MakeActionButton. Remove shares
    // ActionDiagramRemove with the Remove tool button in the title row.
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
    // The tool column and the chart area share one row, and only the chart area stretches.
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
    // Each pair names a button and the action it shows. CustomCurve uses the components pane's
    // action, so it shares that action's handler and state with the Custom button there.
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
        // A fixed width of 76 keeps the column even, whatever the length of each caption.
        objButton->setFixedWidth(76);
        objToolsLayout->addWidget(objButton);
    }
    objToolsLayout->addStretch(1);
    // Added after the stretch, so the Properties button sits at the bottom of the tool column.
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
    // The Separate box and the Undo Zoom button sit at the right end of the top row, which spans
    // both grid columns, and both start hidden.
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
    // Row 1, column 0 takes all the spare space through the two stretches, so the chart fills the
    // area below the top row.
    objChartGrid->addWidget(mobjChart, 1, 0);
    objChartGrid->setRowStretch(1, 1);
    objChartGrid->setColumnStretch(0, 1);
    objLayout->addWidget(objChartArea, 1);
    return objPane;
}

QWidget* TFormMain::BuildRightPane()
{
    // Like the left pane, it is created without a parent and adopted by the splitter.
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
    // Twelve visible items bound the drop-down's height for long category lists.
    mobjComboBoxDeviceCategory->setMaxVisibleItems(12);
    // Long category and maker names must not hold the pane wide in a narrow window.
    mobjComboBoxDeviceCategory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under the policy above, the box asks for room for 12 characters instead of its longest
    // entry.
    mobjComboBoxDeviceCategory->setMinimumContentsLength(12);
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
    objMaker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    objMaker->setMinimumContentsLength(8);
    objGrid->addWidget(objMaker, 0, 1, 1, 2);
    objGrid->addWidget(MakeLabel(objFilter, "LabelComponentsFilterModelNo", "Model"), 1, 0);
    auto* objModel = new QLineEdit(objFilter);
    objModel->setObjectName("EditComponentsFilterModelNo");
    objModel->setMaxLength(20);
    objGrid->addWidget(objModel, 1, 1, 1, 2);
    objGrid->addWidget(MakeLabel(objFilter, "LabelComponentsFilterFrameCurrent", "Frame [A]"), 2, 0);
    // The editable frame-current box accepts up to six digits. The pattern also matches empty
    // text, so clearing the filter counts as valid input.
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
    // The group keeps exactly one of the two sort buttons checked, starting with Model No.
    auto* objSortGroup = new QButtonGroup(objFilter);
    objSortGroup->setObjectName("ComponentsSortOrder");
    objSortGroup->addButton(objSortModel);
    objSortGroup->addButton(objSortFrame);
    objGrid->addWidget(objSortModel, 4, 1);
    objGrid->addWidget(objSortFrame, 4, 2);
    // This Reset button and the reset icon in the title row drive the same action, so both share
    // its enabled state.
    objGrid->addWidget(MakeActionButton(objFilter, "ButtonComponentsClearFilter", "Reset",
                                        Action("ActionComponentsClearFilter")),
                       5, 2);
    // Columns 1 and 2 share the spare width equally, so the two sort buttons get the same width.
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
    // Each label starts empty with a minimum width and is added on the left side of the status bar
    // with the given stretch.
    auto AddLabel = [&](const char* astrName, int aintMinWidth, int aintStretch) {
        QLabel* objLabel = MakeLabel(objStatusBar, astrName, QString());
        objLabel->setMinimumWidth(aintMinWidth);
        objStatusBar->addWidget(objLabel, aintStretch);
        return objLabel;
    };
    AddLabel("LabelPositionAmpere", 140, 0);
    AddLabel("LabelPositionSecond", 140, 0);
    // Only LabelSeriesComponent has stretch 1, so it takes the spare width.
    AddLabel("LabelSeriesComponent", 200, 1);
    // LabelNo, LabelPer and LabelCount are aligned right, centre and left, so the three sit
    // together as one group.
    AddLabel("LabelNo", 30, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddLabel("LabelPer", 10, 0)->setAlignment(Qt::AlignCenter);
    AddLabel("LabelCount", 30, 0);
    // The label takes mstrAppVersion as it is when this runs; later changes to the member do not
    // reach it. As a permanent widget it stays at the right end.
    QLabel* objVersion = MakeLabel(objStatusBar, "LabelVersion", mstrAppVersion);
    objVersion->setContentsMargins(8, 0, 8, 0);
    objStatusBar->addPermanentWidget(objVersion);
}

void TFormMain::BindOwnActions()
{
    // Binding the menu Exit also binds the tool-bar Exit, through the twin table.
    BindAction("ActionMainMenuFile_Exit", [this] { Exit(); });
    BindAction("ActionMainMenuHelp_ShowHelp", [this] { ShowHelp(); });
    BindAction("ActionMainMenuHelp_ShowAbout", [this] { ShowAbout(); });
    // Triggered fires after a checkable action has already flipped, so isChecked gives the new
    // state the pane should take.
    BindAction("ActionToolBarShowDiagramPanel",
               [this] { SetDiagramPaneVisible(Action("ActionToolBarShowDiagramPanel")->isChecked()); });
    BindAction("ActionToolBarShowComponentsPanel",
               [this] { SetComponentsPaneVisible(Action("ActionToolBarShowComponentsPanel")->isChecked()); });
    BindAction("ActionDiagramHide", [this] { SetDiagramPaneVisible(false); });
    BindAction("ActionComponentsHide", [this] { SetComponentsPaneVisible(false); });
    // The flag is stored before it is passed to the chart, so VisibleCurveLabels() and the chart
    // agree.
    BindAction("ActionChartVisibleLegend", [this] {
        mblnVisibleCurveLabels = Action("ActionChartVisibleLegend")->isChecked();
        mobjChart->SetVisibleCurveLabels(mblnVisibleCurveLabels);
    });
}

// ---------------------------------------------------------------------------------------------
// Actions

QAction* TFormMain::Action(const QString& astrName) const
{
    // QHash::value returns null for an unknown name; BindAction and HasHandler check for that, but
    // the build methods dereference the result directly.
    return mobjActions.value(astrName);
}

void TFormMain::BindAction(const QString& astrName, std::function<void()> aevtHandler)
{
    // The named action comes first, then its twins from the table; a name with no twins gives a
    // list of that one name.
    QStringList arrNames = ActionTwins().value(astrName);
    arrNames.prepend(astrName);
    for (const QString& strName : arrNames) {
        QAction* objAction = Action(strName);
        // Names that are not in mobjActions are skipped without notice, so binding an unknown name
        // does nothing.
        if (!objAction)
            continue;
        // The triggered connection is made only on the first binding of an action. Later bindings
        // replace only the stored handler, which the lambda looks up on every trigger, so
        // rebinding never stacks handlers.
        if (!mobjHandlers.contains(objAction))
            connect(objAction, &QAction::triggered, this, [this, objAction] {
                if (const auto itrHandler = mobjHandlers.constFind(objAction);
                    itrHandler != mobjHandlers.constEnd())
                    (*itrHandler)();
            });
        // insert overwrites, so the last binding wins for the action and its twins. A handler
        // bound directly to a twin name is replaced if its main action is bound later.
        mobjHandlers.insert(objAction, aevtHandler);
    }
    // Before start-up completes, the window state is left to the start-up sequence; after it, each
    // new binding refreshes the window state at once.
    if (mblnStartupCompleted)
        UpdateUIState();
}

bool TFormMain::HasHandler(const QString& astrName) const
{
    // Only this action's own entry is checked; a twin counts as bound once its main action has
    // been bound.
    QAction* objAction = Action(astrName);
    return objAction && mobjHandlers.contains(objAction);
}

bool TFormMain::ReplacePlaceholder(const QString& astrName, QWidget* aobjWidget)
{
    // findChild searches every descendant of the window and returns one match, so a placeholder
    // name has to be unique within the window.
    QWidget* objOld = findChild<QWidget*>(astrName);
    // Fails when there is no such placeholder, when the new widget is null, or when the
    // placeholder has no parent widget.
    if (!objOld || !aobjWidget || !objOld->parentWidget())
        return false;
    QWidget* objParent = objOld->parentWidget();
    // A splitter's children are not held in a layout, so the splitter's own replaceWidget is used,
    // which keeps the index and size slot.
    if (auto* objSplitter = qobject_cast<QSplitter*>(objParent)) {
        objSplitter->replaceWidget(objSplitter->indexOf(objOld), aobjWidget);
    } else if (QLayout* objLayout = objParent->layout()) {
        // The recursive flag lets the layout find the placeholder inside nested layouts of the
        // same parent, such as the button rows of the side panes.
        if (!objLayout->replaceWidget(objOld, aobjWidget, Qt::FindChildrenRecursively))
            return false;
    } else {
        return false;
    }
    aobjWidget->setObjectName(astrName);
    // Hiding it stops the placeholder from being drawn while it waits for deletion.
    objOld->hide();
    objOld->deleteLater();
    // deleteLater keeps the placeholder alive until control returns to the event loop. Its name is
    // cleared now so that findChild cannot return it again before it is deleted.
    objOld->setObjectName(QString());
    return true;
}
