#pragma once

#include <QSplitter>

#include <array>

// The splitter of the window's body: diagram pane, chart, component browser. The chart is what the
// window is for, so when the window narrows the side panes give way first: they shrink in step, down
// to their own minimum widths, until the chart has at least half of the width. When the window widens
// again they grow back to the widths the user last gave them by dragging.
class TBodySplitter : public QSplitter
{
    Q_OBJECT
public:
    // Share of the width the chart keeps before the side panes are let to squeeze it.
    static constexpr double cdblChartShare = 0.5;

    explicit TBodySplitter(QWidget* aobjParent = nullptr);

    // The side panes' widths as the user wants them (index 0 left, 1 right).
    void SetPreferredSideWidths(int aintLeft, int aintRight);
    std::array<int, 2> PreferredSideWidths() const { return marrPreferred; }

    // Gives the side panes their preferred widths as far as the chart's share allows.
    void Balance();

protected:
    void resizeEvent(QResizeEvent* aobjEvent) override;
    // A side pane whose content changes (a browser list that fills in later) changes its minimum
    // width: the balance is struck again with the new minimum.
    bool event(QEvent* aobjEvent) override;

private:
    std::array<int, 2> marrPreferred{0, 0};
    bool mblnBalancing = false;
};
