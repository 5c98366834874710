/*
 * Keeps the three-pane body splitter's side panes at the user's dragged widths, cutting them back
 * when the window is too narrow for the chart to keep its share. The drag handler records the
 * widths of visible side panes as preferences. Balance runs after every resize and layout request
 * and after SetPreferredSideWidths. It reads the current sizes and works out clamped target
 * widths. When the side panes take more than the room left over, it shrinks them in proportion to
 * their spare width and gives the rest to the chart. The mblnBalancing flag keeps the drag handler
 * and Balance out while setSizes runs.
 */
#include "app/body_splitter.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

TBodySplitter::TBodySplitter(QWidget* aobjParent) : QSplitter(Qt::Horizontal, aobjParent)
{
    // A drag of a handle is the user's choice of width.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        // Only indexes 0 and 2 are side panes. A hidden pane keeps its last preference, so it
        // comes back at that width.
        if (mblnBalancing || count() != 3)
            return;
        const QList<int> arrSizes = sizes();
        for (int i = 0; i < 2; ++i)
            if (!widget(i * 2)->isHidden())
                marrPreferred[i] = arrSizes[i * 2];
    });
}

void TBodySplitter::SetPreferredSideWidths(int aintLeft, int aintRight)
{
    marrPreferred = {aintLeft, aintRight};
    Balance();
}

void TBodySplitter::resizeEvent(QResizeEvent* aobjEvent)
{
    QSplitter::resizeEvent(aobjEvent);
    Balance();
}

bool TBodySplitter::event(QEvent* aobjEvent)
{
    const bool blnHandled = QSplitter::event(aobjEvent);
    if (aobjEvent->type() == QEvent::LayoutRequest)
        Balance();
    return blnHandled;
}

void TBodySplitter::Balance()
{
    if (count() != 3 || mblnBalancing)
        return;
    const QList<int> arrSizes = sizes();
    const int intAvailable = arrSizes[0] + arrSizes[1] + arrSizes[2];
    // An unlaid-out splitter has zero sizes and nothing to share.
    if (intAvailable <= 0)
        return;
    std::array<int, 2> arrWanted{};
    std::array<int, 2> arrMinimum{};
    for (int i = 0; i < 2; ++i) {
        const QWidget* objPane = widget(i * 2);
        if (objPane->isHidden())
            continue;
        arrMinimum[i] = std::max(objPane->minimumSizeHint().width(), objPane->minimumWidth());
        // A hidden pane stays at 0 wanted and 0 minimum, so it takes no room and gives none up.
        arrWanted[i] = std::clamp(marrPreferred[i], arrMinimum[i], std::max(arrMinimum[i], objPane->maximumWidth()));
    }
    // Room for the side panes once the chart has its share. They give up what they have above their
    // minimum widths in proportion to it; a second pass takes what rounding left over.
    const int intRoom = intAvailable - int(std::ceil(intAvailable * cdblChartShare));
    for (int intPass = 0; intPass < 2; ++intPass) {
        const int intExcess = arrWanted[0] + arrWanted[1] - intRoom;
        const int intSpare = (arrWanted[0] - arrMinimum[0]) + (arrWanted[1] - arrMinimum[1]);
        if (intExcess <= 0 || intSpare <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            const int intOwnSpare = arrWanted[i] - arrMinimum[i];
            // Example: available 1000 leaves room 500. Wanted 300 and 400, minima 100 and 150:
            // excess 200, spare 450. Cuts are ceil(88.9)=89 and ceil(111.1)=112, giving 211 and
            // 288. The sum is 499, so the second pass breaks, and the chart gets 501.
            const int intCut = int(std::ceil(double(intExcess) * intOwnSpare / intSpare));
            arrWanted[i] -= std::min(intCut, intOwnSpare);
        }
    }
    const int intCentre = std::max(0, intAvailable - arrWanted[0] - arrWanted[1]);
    // When nothing changes, setSizes is not called, so repeated resize and layout requests do not
    // set the sizes again.
    if (arrSizes[0] == arrWanted[0] && arrSizes[2] == arrWanted[1])
        return;
    mblnBalancing = true;
    setSizes({arrWanted[0], intCentre, arrWanted[1]});
    mblnBalancing = false;
}
