/*
 * Tests the dialog-fitting helpers on real, shown Qt widgets. A column list box must give up
 * columns rather than cut off an entry, and must open scrolled to an entry selected before it was
 * shown. Drop-downs must get a list as wide as their longest entry, opened at the shown text. A
 * form pass must grow controls only into free room, give a still-cut control a tool tip, and make
 * read-only edits look like plain text. Each test builds widgets, shows them, lets the event loop
 * lay them out, and then checks geometry.
 */
#include "dialogs/form_fit.h"
#include "dialogs/property_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Every entry shows its text whole: the item's cell is at least as wide as the text.
void ExpectNoEntryCutOff(const TColumnListBox& aobjList)
{
    // Measures with the list's own font, the same font its cells are drawn in, so the widths
    // compare like with like.
    const QFontMetrics lobjMetrics = aobjList.fontMetrics();
    for (int i = 0; i < aobjList.count(); ++i)
        EXPECT_GE(aobjList.visualItemRect(aobjList.item(i)).width(),
                  lobjMetrics.horizontalAdvance(aobjList.item(i)->text()))
            << aobjList.item(i)->text().toStdString();
}

} // namespace

// Each case sets twelve columns in a 600-pixel-wide list, which is 600 / 12 = 50 pixels a column
// before frame and scroll bar. The ranges case is proved mainly by the cut-off check, because any
// cell narrower than its text fails there.
TEST(ColumnListBox, ColumnsGiveWayToEntriesThatWouldBeCutOff)
{
    // Heater elements as an overload relay lists them: short ones fit twelve to a row, ranges do not.
    struct TCase
    {
        const char* mpszName;
        QStringList marrItems;
        bool mblnAllColumns;
    };
    const TCase larrCases[] = {
        {"short values keep the designed columns",
         {u"16"_qs, u"20"_qs, u"25"_qs, u"32"_qs, u"40"_qs, u"50"_qs, u"63"_qs, u"80"_qs, u"100"_qs,
          u"125"_qs, u"160"_qs, u"200"_qs},
         true},
        {"ranges take fewer, wider columns",
         {u"0.1-0.16"_qs, u"0.16-0.25"_qs, u"0.25-0.4"_qs, u"0.4-0.63"_qs, u"0.63-1"_qs, u"1-1.6"_qs,
          u"1.6-2.5"_qs,  u"2.5-4"_qs,     u"4-6"_qs,      u"5.5-8"_qs,    u"7-10"_qs,   u"9-13"_qs,
          u"12-18"_qs,    u"17-25"_qs,     u"23-32"_qs,    u"30-40"_qs,    u"37-50"_qs,  u"48-65"_qs,
          u"55-70"_qs,    u"63-80"_qs,     u"70-95"_qs,    u"80-100"_qs},
         false},
    };
    for (const TCase& lrecCase : larrCases) {
        SCOPED_TRACE(lrecCase.mpszName);
        TColumnListBox lobjList;
        lobjList.resize(600, 90);
        lobjList.SetColumns(12);
        // Filling after SetColumns means the column choice has to react to entries that arrive
        // later, not only to those present when the count was set.
        lobjList.addItems(lrecCase.marrItems); // filled after the columns were set, as the dialogs do
        lobjList.show();
        // Lets the show and layout events run, so that visualItemRect reports positions after
        // layout.
        QApplication::processEvents();
        // The first case has exactly twelve entries. The last entry shares the first one's top
        // only when all twelve columns were kept, putting every entry on one row.
        const bool lblnAllColumns = lobjList.visualItemRect(lobjList.item(lobjList.count() - 1)).top() ==
                                    lobjList.visualItemRect(lobjList.item(0)).top();
        EXPECT_EQ(lblnAllColumns, lrecCase.mblnAllColumns);
        ExpectNoEntryCutOff(lobjList);
        // Still a grid read left to right: the second entry sits right of the first.
        EXPECT_GT(lobjList.visualItemRect(lobjList.item(1)).left(),
                  lobjList.visualItemRect(lobjList.item(0)).left());
    }
}

// Sixty entries, 5 to 300 in steps of 5, so "280" is entry 280 / 5 = 56, index 55. With four
// columns it sits on row 55 / 4 = 13, far below row 0. Seeing it while entry 0 is out of view
// shows that the list scrolled to the selection.
TEST(ColumnListBox, OpensAtTheSelectedEntry)
{
    TColumnListBox lobjList;
    lobjList.resize(200, 60);
    lobjList.SetColumns(4);
    for (int i = 1; i <= 60; ++i)
        lobjList.addItem(QString::number(i * 5));
    // Selected before the list is shown, as a dialog preselects the stored value.
    lobjList.SelectTextOrDefault(u"280"_qs, u"5"_qs);
    lobjList.show();
    QApplication::processEvents();
    // A second pass handles any events that were posted while the first pass ran.
    QApplication::processEvents();
    EXPECT_TRUE(lobjList.viewport()->rect().intersects(lobjList.visualItemRect(lobjList.item(55))));
    EXPECT_FALSE(lobjList.viewport()->rect().intersects(lobjList.visualItemRect(lobjList.item(0))));
}

// The curve box is 90 pixels wide, narrower than its longest entry. The voltage box is editable,
// and its text "400" is row 2 of {100, 200, 400, 6600} while its current index stays at the first
// entry.
TEST(FitDropDown, ListIsAsWideAsItsLongestEntryAndOpensAtTheShownValue)
{
    QWidget lobjForm;
    lobjForm.resize(400, 200);
    auto* lobjCurve = new QComboBox(&lobjForm);
    lobjCurve->setGeometry(10, 10, 90, 24);
    lobjCurve->addItems({u"DT"_qs, u"IEC Standard Inverse"_qs, u"IEC Extremely Inverse"_qs});
    auto* lobjVoltage = new QComboBox(&lobjForm);
    lobjVoltage->setEditable(true);
    lobjVoltage->setGeometry(10, 50, 90, 24);
    lobjVoltage->addItems({u"100"_qs, u"200"_qs, u"400"_qs, u"6600"_qs});
    lobjVoltage->setEditText(u"400"_qs); // typed or preset: the current entry is still the first
    lobjForm.show();
    FitDropDown(lobjCurve);
    FitDropDown(lobjVoltage);

    lobjCurve->showPopup();
    QApplication::processEvents();
    // The list must hold the longest text plus at least 8 pixels of margin.
    EXPECT_GE(lobjCurve->view()->width(),
              lobjCurve->fontMetrics().horizontalAdvance(u"IEC Extremely Inverse"_qs) + 8);
    lobjCurve->hidePopup();

    // A press on the arrow opens the list at "400", and the text stays as it was.
    const QPoint lrecArrow(lobjVoltage->width() - 6, lobjVoltage->height() / 2);
    // Sent six pixels in from the right edge at mid-height, where the arrow sits. sendEvent
    // delivers the press at once, before processEvents runs.
    QMouseEvent lobjPress(QEvent::MouseButtonPress, lrecArrow, lobjVoltage->mapToGlobal(lrecArrow),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lobjVoltage, &lobjPress);
    QApplication::processEvents();
    // Row 2 holds "400", so the list was opened at the matching entry rather than at the current
    // index 0.
    EXPECT_EQ(lobjVoltage->view()->currentIndex().row(), 2);
    EXPECT_EQ(lobjVoltage->currentText(), u"400");
    lobjVoltage->hidePopup();
}

// The blocked label (x 10, width 60) holds text longer than its room, and an edit starts at x 120
// on the same row. The free label has room up to the read-only edit at x 200. The edit at y 80
// lies on another row and does not limit either label.
TEST(FormFit, ControlsGrowOnlyIntoFreeRoomAndReadOnlyEditsReadAsText)
{
    QWidget lobjForm;
    lobjForm.resize(300, 120);
    auto* lobjBlocked = new QLabel(u"Characteristic of the long-time element"_qs, &lobjForm);
    lobjBlocked->setGeometry(10, 10, 60, 20);
    auto* lobjNeighbour = new QLineEdit(&lobjForm);
    lobjNeighbour->setGeometry(120, 10, 80, 20);
    auto* lobjFree = new QLabel(u"IEC Standard Inverse"_qs, &lobjForm);
    lobjFree->setGeometry(10, 50, 40, 20);
    auto* lobjBelow = new QLineEdit(&lobjForm); // on another row: no obstacle
    lobjBelow->setGeometry(60, 80, 80, 20);
    auto* lobjComputed = new QLineEdit(u"1250"_qs, &lobjForm);
    lobjComputed->setReadOnly(true);
    lobjComputed->setGeometry(200, 50, 60, 20);

    FitFormTexts(&lobjForm);
    ShowReadOnlyEditsAsText(&lobjForm);

    // Qt's right() is x + width - 1, so a right edge of 116 means a width of 107 and a four-pixel
    // gap before x 120.
    EXPECT_EQ(lobjBlocked->geometry().right(), 120 - 4) << "stops short of its neighbour";
    EXPECT_EQ(lobjBlocked->toolTip(), lobjBlocked->text()) << "still cut off: the tip has it whole";
    EXPECT_GE(lobjFree->width(), lobjFree->sizeHint().width());
    EXPECT_LT(lobjFree->geometry().right(), lobjComputed->x());
    EXPECT_TRUE(lobjFree->toolTip().isEmpty());

    // The read-only edit loses its frame, its base colour becomes the window colour and it takes
    // focus only on click. The ordinary edit checked next keeps its frame and strong focus.
    EXPECT_FALSE(lobjComputed->hasFrame());
    EXPECT_EQ(lobjComputed->palette().color(QPalette::Base), lobjComputed->palette().color(QPalette::Window));
    EXPECT_EQ(lobjComputed->focusPolicy(), Qt::ClickFocus) << "no Tab stop";
    EXPECT_TRUE(lobjNeighbour->hasFrame());
    EXPECT_EQ(lobjNeighbour->focusPolicy(), Qt::StrongFocus);
}
