#pragma once

// The chart view of the main window: what the time-current chart does at the level of the whole
// diagram on top of the generic chart widget. It knows which series belong to which component (through
// the components' curve nodes), keeps the band fills and the selection highlight in step with the
// diagram, turns clicks on curves and labels into diagram selections, opens the context menu and the
// settings dialog, shows the position read-out, bounds scrolling by the view box and redraws or
// recolours every curve on request.

#include "chart/chart.h"
#include "chart/rect_area_map.h"
#include "diagram/chart_labels.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTimer;
class ITSNComponentHost;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxLang;
class TCoordinationOverlay;

// User options of the chart: the legend box is shown; every study shows the view box's range instead
// of being fitted to its curves when it opens.
inline constexpr const char* cstrLegendBoxOption = "ChartLegendBox";
inline constexpr const char* cstrFixedRangeOption = "ChartFixedRange";

// The range that shows a study: whole decades around the visible points of the scene's shown series
// and the given fault-current marks (amperes on the axis), held inside the view box. Nothing when
// nothing is drawn.
struct TChartFit
{
    TChartRange mrecAmperes;
    TChartRange mrecSeconds;
};
std::optional<TChartFit> FitStudyRange(const TChartScene& aobjScene,
                                       const std::vector<double>& aarrMarkAmperes,
                                       const TChartRange& arecViewBoxA, const TChartRange& arecViewBoxS);

// The current axis's title: "Current [A]" (translated), with the voltage the amperes are at when the
// study has a base voltage: "Current [A] at 6600 V".
QString CurrentAxisTitle(const TKVLFmxLang& aobjLang, int aintBaseVoltage);
// "%.3fA at 400 V" (translated), or "%.3fA" without a voltage.
QString CurrentAtVoltageText(const TKVLFmxLang& aobjLang, double adblAmperes, int aintVoltage);

// The shift state of a press as the click rules read it: the buttons down, the modifier keys and the
// double-click flag of the second press of a double click.
struct TChartShiftState
{
    Qt::MouseButtons msetButtons;
    Qt::KeyboardModifiers msetModifiers;
    bool mblnDouble = false;

    bool IsEmpty() const
    {
        return msetButtons == Qt::NoButton && msetModifiers == Qt::NoModifier && !mblnDouble;
    }
    // Exactly that button, no key and (unless asked for) no double-click flag.
    bool IsExactly(Qt::MouseButton aenmButton, bool ablnDouble = false) const
    {
        return msetButtons == Qt::MouseButtons(aenmButton) && msetModifiers == Qt::NoModifier &&
               mblnDouble == ablnDouble;
    }
};

// What the chart view needs from the window around it.
struct TChartViewHooks
{
    // The edited document's "Components" array (null: nothing to search).
    std::function<TKVLDataObjectArray*()> mevtComponents;
    // The selected diagram item, -1 for none, and selecting one (-1 clears) through the diagram list.
    std::function<int()> mevtSelectedIndex;
    std::function<void(int)> mevtSelectItem;
    // The text of a diagram-list item (the component title shown in the pane).
    std::function<QString(int)> mevtItemText;
    // The diagram-properties command (a click on the title) and the modify command (a double click).
    std::function<void()> mevtDiagramProperties;
    std::function<void()> mevtModify;
    // Puts a text on the clipboard (the debug copy); unset means there is no clipboard service.
    std::function<void(const QString&)> mevtCopyText;
    // Whether the label pass runs after a paint (once start-up has completed); unset means always.
    std::function<bool()> mevtLabelsReady;
    // The coordination check on the chart: its fault-current marks get labels and its shadings a
    // legend row (unset: none).
    std::function<const TCoordinationOverlay*()> mevtOverlay;
    // A curve label was dragged to a new place and the item's stored position changed.
    std::function<void(int)> mevtLabelMoved;
    // Runs an edit of the item's label position as one step the user can undo ("Move" or "Reset" is
    // the step's kind); unset: the edit runs as it is.
    std::function<void(const QString& astrKind, int aintIndex, const std::function<void()>& aevtEdit)>
        mevtEditLabel;
};

class TChartView : public QObject
{
    Q_OBJECT
public:
    TChartView(TChart& aobjChart, ITSNComponentHost& aobjHost, TChartViewHooks aobjHooks,
               QObject* aobjParent = nullptr);
    ~TChartView() override;

    TChart& Chart() const { return *mobjChart; }

    // ---- controls of the window the view drives (each may be left unset) ----
    void SetStatusLabels(QLabel* aobjPositionAmpere, QLabel* aobjPositionSecond, QLabel* aobjSeriesComponent);
    void SetUndoZoomButton(QAbstractButton* aobjButton);
    // Draws the curves of aintPartner as selected too while aintSelected is the selection (a pair the
    // Coordination pane shows); any other selection ends it.
    void SetPairPartner(int aintSelected, int aintPartner);
    void SetSeparateCheckBox(QCheckBox* aobjCheckBox);
    void SetLegendAction(QAction* aobjAction);
    void SetPopupMenu(QMenu* aobjMenu);

    // ---- ranges and texts ----
    // The full extent in amperes and seconds (the user options' view box): the axes are set to it and
    // scrolling is held inside it.
    void SetViewBox(const TChartRange& arecAmperes, const TChartRange& arecSeconds);
    TChartRange ViewBoxA() const { return mrecViewBoxA; }
    TChartRange ViewBoxS() const { return mrecViewBoxS; }
    // "%s [s]" and "%s [A]" with the language's "Time" and "Current".
    void SetAxisTitles(const QString& astrTime, const QString& astrCurrent);
    // The diagram caption (already localised); an empty one shows a single blank.
    void SetCaption(const QString& astrCaption);
    // Asked before each scroll: inside the view box only.
    bool ChartAllowScroll(TChartAxisId aenmAxis, double adblMin, double adblMax) const;

    // ---- the diagram on the chart ----
    // Index in Components of the first component whose curve part is linked to the group (or whose
    // curve key is linked to the series); -1 when none.
    int FindComponentIndexOfSeriesGroup(const TChartSeriesGroup* aobjGroup) const;
    int FindComponentIndexOfSeries(const TChartSeries* aobjSeries) const;
    // Line widths: 5 for the selected item, the item's "LineWidth" or 2 for the others.
    void UpdateActiveSeries();
    // Curves without a colour of their own take their category's colour from the user options.
    void UpdateCurveColor();
    // The fill under each group: the accuracy band for devices, a filled circle mark, nothing else.
    void UpdateBandFills();
    // Every component's class recomputes and redraws it.
    void RedrawCurves();
    bool SeparateCurve() const { return mobjChart->SeparateCurve(); }
    // Writing the current value does nothing; otherwise the check box follows and every curve is
    // redrawn.
    void SetSeparateCurve(bool ablnSeparate);
    bool VisibleCurveLabels() const { return mobjChart->VisibleCurveLabels(); }
    // The "Legend" command: curve labels on or off.
    void ToggleCurveLabels();
    // The legend box (always shown while curve labels are off).
    bool LegendBox() const { return mblnLegendBox; }
    void SetLegendBox(bool ablnVisible);
    // "Fit to Study": the axes show FitStudyRange of the drawn curves and the overlay's marks. As a
    // command it is a zoom the user can undo; for a study just opened it is where the axes start.
    // False when nothing is drawn (the axes stay).
    bool FitToStudy(bool ablnAsZoom);
    // Forgets a dragged label's place: the item's label is placed automatically again. False when
    // the item had none.
    bool ResetLabelPosition(int aintIndex);
    // Puts the item's curve label with its top left corner at the given amperes and seconds.
    void MoveLabel(int aintIndex, QPointF arecAS);
    // The selected component's data object text to the clipboard.
    void CopySelectedData();
    // After the diagram changed: the item read-out of the status bar follows its component to its new
    // position, and is emptied when the component was removed.
    void RefreshItemReadOut();

    // Closing or renewing the document: every group goes (the last first), the zoom is undone, the
    // labels are forgotten and the title is blank.
    void ClearChart();

    // ---- labels drawn over the chart (filled by the label pass) ----
    // The occupancy grid the label pass places curve labels with.
    TRectAreaMap& RectAreaMap() { return mobjRectAreaMap; }
    std::vector<TCurveLabel>& CurveLabels() { return marrCurveLabels; }
    const std::vector<TCurveLabel>& CurveLabels() const { return marrCurveLabels; }
    // The item of the first label whose box contains the point, -1 for none.
    int LabelItemAt(QPointF arecPos) const;
    // The first label whose box contains the point (of the kind asked for, any when none), or null.
    const TCurveLabel* LabelAt(QPointF arecPos, std::optional<TCurveLabelKind> aenmKind = std::nullopt) const;
    // The label pass after every paint of the chart: on the window's picture it records the labels for
    // the mouse; on any other target (an image, a printer page) it only draws.
    void ChartAfterDraw(QPainter& aobjPainter, const TChartFrame& aobjFrame);

    // ---- click state (read by the commands the clicks start) ----
    QPointF ClickPos() const { return mrecClickPos; }
    QPointF ClickMove() const { return mrecClickMove; }
    QPointF ClickAS() const { return mrecClickAS; }
    Qt::MouseButton ClickButton() const { return menmClickButton; }
    const TChartShiftState& ClickShift() const { return msetClickShift; }
    const TChartHit& ClickPart() const { return mrecClickPart; }
    bool ClickZoomed() const { return mblnClickZoomed; }
    int ClickItemIndex() const { return mintClickItemIndex; }

signals:
    // The context menu is about to open at a global position (after its 10 ms deferral).
    void PopupMenuRequested(const QPoint& arecGlobalPos);

private:
    void RunLabelEdit(const QString& astrKind, int aintIndex, const std::function<void()>& aevtEdit);
    TKVLDataObjectArray* Components() const;
    const TKVLDataObjectDictionary* ComponentAt(int aintIndex) const;
    // The Properties of the component at the index; null when there is none.
    TKVLDataObjectDictionary* PropertiesAt(int aintIndex) const;
    void ResetClickState();
    bool SmallRightClick() const;
    void OpenMenu();
    void SetStatus(QLabel* aobjLabel, const QString& astrText) const;
    QString ItemReadOut(int aintIndex) const;
    // The current under the pointer at the base voltage, and at the hovered item's own voltage.
    QString AmperesReadOut(double adblAmperes, int aintItem) const;

    void ChartMouseDown(const TChartMouseInfo& arecInfo);
    void ChartMouseUp(const TChartMouseInfo& arecInfo);
    void ChartClick();
    void ChartDblClick(const TChartMouseInfo& arecInfo);
    void ChartMouseMove(const TChartHover& arecHover);
    void ChartMouseLeave();
    void ChartZoom();
    void ChartUndoZoom();
    void TimerChartAfterMouseUpTimer();
    void TimerChartClickTitleTimer();
    void TimerChartDblClickSeriesTimer();
    void TimerChartPopupMenuTimer();
    void ChartDragMoved(QPointF arecFrom, QPointF arecTo);
    void ChartDragFinished(QPointF arecFrom, QPointF arecTo);

    QPointer<TChart> mobjChart;
    ITSNComponentHost& mobjHost;
    TChartViewHooks mobjHooks;
    TChartRange mrecViewBoxA{0.001, 1000000.0};
    TChartRange mrecViewBoxS{0.01, 10000.0};
    std::vector<TCurveLabel> marrCurveLabels;
    TRectAreaMap mobjRectAreaMap;
    bool mblnLegendBox = false;
    // The curve label being dragged (-1 none), where its box started and where it is now.
    int mintDragIndex = -1;
    QPointF mrecDragStart;
    QPointF mrecDragTopLeft;

    QPointer<QLabel> mobjLabelPositionAmpere;
    QPointer<QLabel> mobjLabelPositionSecond;
    QPointer<QLabel> mobjLabelSeriesComponent;
    QPointer<QAbstractButton> mobjButtonUndoZoom;
    QPointer<QCheckBox> mobjCheckBoxSeparate;
    QPointer<QAction> mobjActionLegend;
    QPointer<QMenu> mobjPopupMenu;

    QTimer* mobjTimerChartAfterMouseUp;
    QTimer* mobjTimerChartClickTitle;
    QTimer* mobjTimerChartDblClickSeries;
    QTimer* mobjTimerChartPopupMenu;

    // Click state: from one press to the next; only leaving the chart resets it.
    QPointF mrecClickPos{-1.0, -1.0};
    QPointF mrecClickMove{-1.0, -1.0};
    QPointF mrecClickAS{1.0, 1.0};
    Qt::MouseButton menmClickButton = Qt::LeftButton;
    TChartShiftState msetClickShift;
    TChartHit mrecClickPart;
    bool mblnClickZoomed = false;
    int mintClickItemIndex = -1;
    int mintPairSelected = -1;
    int mintPairPartner = -1;
    // The entry of Components the item read-out shows (null for none). Only compared, never read: the
    // entry may have been removed since.
    const void* mobjReadOutEntry = nullptr;
};
