/*
 * Adds drawing tools to the study and shows the point list of the selected item. The constructor
 * binds each tool action to AppendTool with a model number and a preset, and watches the chart's
 * context menu so that mblnFromChartMenu can tell a menu command from a tool button. AppendTool
 * finds the model in the TOOLS catalogue and asks the factory for its class. ApplyPreset then
 * seeds positions from the clicked point and the chart's visible range, and the append runs inside
 * a history record before the new last item is selected.
 */
#include "app/main_window_tools.h"

#include "app/main_window.h"
#include "app/main_window_history.h"
#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "devices/tools/tools.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "foundation/data_object.h"
#include "library/component_database.h"
#include "output/form_curve_info.h"

#include <QMenu>
#include <QTimer>

TFormMainTools::TFormMainTools(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName(u"FormMainTools"_qs);
    if (auto* lobjMenu = aobjForm.findChild<QMenu*>(u"PopupMenuChart"_qs)) {
        connect(lobjMenu, &QMenu::aboutToShow, this, [this] { mblnFromChartMenu = true; });
        // The menu hides before it runs the chosen command; the flag is dropped only afterwards.
        connect(lobjMenu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { mblnFromChartMenu = false; }); });
    }
    // Two actions share the Custom Curve model. The two marks and the text share the Position
    // preset and differ only in model number.
    const struct
    {
        const char* mstrAction;
        const char* mstrModelNo;
        TPreset menmPreset;
    } larrCommands[] = {
        {"ActionAppendCustomCurve", "Custom Curve", TPreset::None},
        {"ActionComponentsCustomCurve", "Custom Curve", TPreset::None},
        {"ActionAppendVertLine", "Line", TPreset::VerticalLine},
        {"ActionAppendHorzLine", "Line", TPreset::HorizontalLine},
        {"ActionAppendLine", "Line", TPreset::Line},
        {"ActionAppendCrossMark", "Cross Mark", TPreset::Position},
        {"ActionAppendCircleMark", "Circle Mark", TPreset::Position},
        {"ActionAppendText", "Text", TPreset::Position},
    };
    for (const auto& c : larrCommands) {
        const QString lstrModelNo = QString::fromUtf8(c.mstrModelNo);
        const TPreset lenmPreset = c.menmPreset;
        aobjForm.BindAction(QString::fromUtf8(c.mstrAction), [this, lstrModelNo, lenmPreset] {
            // The tool buttons add a tool without a position.
            AppendTool(lstrModelNo, mblnFromChartMenu ? lenmPreset : TPreset::None);
        });
    }
    aobjForm.BindAction(u"ActionDiagramItemShowPoints"_qs, [this] { ShowPoints(); });
}

QPointF TFormMainTools::ClickAS() const
{
    // Both coordinates are cut to three digits, so a tool placed here stores the shortened values.
    QPointF lrecClick = mobjForm.ChartView().ClickAS();
    TruncateToThreeDigits(lrecClick);
    return lrecClick;
}

void TFormMainTools::ApplyPreset(TTSNComponentClass& aobjClass, TPreset aenmPreset) const
{
    if (aenmPreset == TPreset::None)
        return;
    const QPointF lrecClick = ClickAS();
    const TChartRect& r = mobjForm.Coordinates().RangeAS();
    // The range may arrive in either order, so it is normalised first. For example, Top 0.01 and
    // Bottom 1000 give ldblTop 1000 and ldblBottom 0.01.
    const double ldblTop = std::max(r.Top, r.Bottom);
    const double ldblBottom = std::min(r.Top, r.Bottom);
    const double ldblLeft = std::min(r.Left, r.Right);
    const double ldblRight = std::max(r.Left, r.Right);
    if (auto* lobjLine = dynamic_cast<TTSNComponentClassTools_Line*>(&aobjClass)) {
        if (aenmPreset == TPreset::VerticalLine) {
            // A vertical line spans the whole visible height at the clicked current, and a
            // horizontal line spans the whole visible width at the clicked time.
            QPointF p(mobjForm.ChartView().ClickAS().x(), ldblTop);
            TruncateToThreeDigits(p);
            lobjLine->mrecFromAS = p;
            lobjLine->mrecToAS = QPointF(p.x(), ldblBottom);
        } else if (aenmPreset == TPreset::HorizontalLine) {
            QPointF p(ldblLeft, mobjForm.ChartView().ClickAS().y());
            TruncateToThreeDigits(p);
            lobjLine->mrecFromAS = p;
            lobjLine->mrecToAS = QPointF(ldblRight, p.y());
        } else {
            // The Line preset puts both ends at the click, so the line starts with zero length.
            lobjLine->mrecFromAS = lrecClick;
            lobjLine->mrecToAS = lrecClick;
        }
    } else if (auto* lobjCross = dynamic_cast<TTSNComponentClassTools_CrossMark*>(&aobjClass)) {
        lobjCross->mrecPositionAS = lrecClick;
    } else if (auto* lobjCircle = dynamic_cast<TTSNComponentClassTools_CircleMark*>(&aobjClass)) {
        lobjCircle->mrecPositionAS = lrecClick;
    } else if (auto* lobjText = dynamic_cast<TTSNComponentClassTools_Text*>(&aobjClass)) {
        lobjText->mrecPositionAS = lrecClick;
    }
}

void TFormMainTools::AppendTool(const QString& astrModelNo, TPreset aenmPreset)
{
    const TApplicationDataModule* lobjDatabase = mobjForm.DataModule();
    if (lobjDatabase == nullptr)
        return;
    // The tool rows are found by their model number: nothing happens when the catalogue has none.
    std::vector<TTSNComponentListItem> larrItems;
    // The query matches model numbers by prefix, so find_if keeps only the row whose model number
    // is exactly the requested one.
    lobjDatabase->QueryComponents(larrItems, u"TOOLS"_qs, astrModelNo, {}, {}, true, tsqSortOrder_ModelNo);
    const auto lobjItem =
        std::find_if(larrItems.begin(), larrItems.end(),
                     [&](const TTSNComponentListItem& i) { return i.mstrModelNo == astrModelNo; });
    if (lobjItem == larrItems.end())
        return;
    // lblnFound stays false when the factory returns no class; in that case nothing is selected
    // and the UI is not refreshed.
    bool lblnFound = false;
    mobjForm.History().RecordAppend([&] {
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfID(mobjForm, lobjItem->mintID);
        if (!lobjClass)
            return;
        lblnFound = true;
        ApplyPreset(*lobjClass, aenmPreset);
        lobjClass->Append();
    });
    if (!lblnFound)
        return;
    // Selects the last component, which is the one just appended, when the list is not empty.
    if (const TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
        lobjComponents != nullptr && lobjComponents->GetCount() > 0)
        mobjForm.SelectDiagramItem(lobjComponents->GetCount() - 1);
    mobjForm.DiagramPane().List().setFocus();
    mobjForm.UpdateUIState();
    mobjForm.UpdateStatusBar();
}

void TFormMainTools::ShowPoints()
{
    const int lintIndex = mobjForm.SelectedIndex();
    TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    // Does nothing without a valid selection inside the component list.
    if (lintIndex < 0 || lobjComponents == nullptr || lintIndex >= lobjComponents->GetCount())
        return;
    const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(lintIndex)->AsDictionary();
    // An entry that is not a dictionary has no points window.
    if (lobjComponent == nullptr)
        return;
    TFormCurveInfo lobjForm(mobjForm, *lobjComponent, &mobjForm);
    lobjForm.exec();
}
