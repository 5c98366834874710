/*
 * Tests the typing filter on edit controls, the column list box, and two helpers of the property
 * dialogs for placing them and resolving locked values. A filter string lists the accepted
 * characters; its makeup chooses the pattern checked while typing (digits, an optional sign, an
 * optional point) and the normal form produced when a field is left. The controls test shows both
 * stages together: a validator refuses inserted text that breaks the pattern, and the form
 * handlers either keep the current text or normalise it.
 */
#include "dialogs/form_property.h"
#include "dialogs/property_controls.h"
#include "foundation/errors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

// Sign characters in the filter allow one leading sign and '.' allows one point, so partial input
// such as a lone "-" or "." still passes; an empty or unrecognised filter accepts any text.
TEST(EditValidation, TypingPatternsPerAcceptedCharacters)
{
    const struct
    {
        QString mstrFilter;
        QString mstrText;
        bool mblnAccepted;
    } larrCases[] = {
        {u"1234567890"_qs, u"0012"_qs, true},    {u"1234567890"_qs, u"-"_qs, false},
        {u"1234567890"_qs, u"1.5"_qs, false},    {u"+-1234567890"_qs, u"+12"_qs, true},
        {u"+-1234567890"_qs, u"-"_qs, true},     {u"+-1234567890"_qs, u"1-"_qs, false},
        {u"-1234567890"_qs, u"-7"_qs, true},     {u"-1234567890"_qs, u"+7"_qs, false},
        {u"123456789.0"_qs, u"1.50"_qs, true},   {u"123456789.0"_qs, u"."_qs, true},
        {u"123456789.0"_qs, u"1.5.0"_qs, false}, {u"123456789.0"_qs, u"-1"_qs, false},
        {u"+-123456789.0"_qs, u"+.5"_qs, true},  {u"-123456789.0"_qs, u"-0.25"_qs, true},
        {u"-123456789.0"_qs, u"--1"_qs, false},  {u"1234567890"_qs, u""_qs, true},
        {u""_qs, u"anything"_qs, true},          {u"abc"_qs, u"anything"_qs, true},
    };
    for (const auto& c : larrCases)
        EXPECT_EQ(FilterCharAccepts(c.mstrFilter, c.mstrText), c.mblnAccepted)
            << c.mstrFilter.toStdString() << " / " << c.mstrText.toStdString();
}

// Leaving strips leading zeros and, with a point, trailing zeros and a bare point, keeps a typed
// sign, turns a lone sign into empty text, puts 0 before a leading point, and leaves text under an
// empty filter as it is.
TEST(EditValidation, NormalFormOnLeaving)
{
    const struct
    {
        QString mstrFilter;
        QString mstrText;
        QString mstrExpected;
    } larrCases[] = {
        {u"1234567890"_qs, u"0012"_qs, u"12"_qs},
        {u"1234567890"_qs, u"007"_qs, u"7"_qs},
        {u"+-1234567890"_qs, u"+007"_qs, u"+7"_qs},
        {u"+-1234567890"_qs, u"-007"_qs, u"-7"_qs},
        {u"+-1234567890"_qs, u"+"_qs, u""_qs},
        {u"-1234567890"_qs, u"-"_qs, u""_qs},
        {u"123456789.0"_qs, u"1.50"_qs, u"1.5"_qs},
        {u"123456789.0"_qs, u"007.0"_qs, u"7"_qs},
        {u"123456789.0"_qs, u".5"_qs, u"0.5"_qs},
        {u"+-123456789.0"_qs, u"+1.50"_qs, u"+1.5"_qs},
        {u"+-123456789.0"_qs, u"-"_qs, u""_qs},
        {u"-123456789.0"_qs, u"-0.50"_qs, u"-0.5"_qs},
        {u""_qs, u"007"_qs, u"007"_qs},
    };
    for (const auto& c : larrCases)
        EXPECT_EQ(FilterCharNormalize(c.mstrFilter, c.mstrText), c.mstrExpected)
            << c.mstrFilter.toStdString() << " / " << c.mstrText.toStdString();

    // A lone point passes while typing but has no number in it, so normalising throws.
    try {
        FilterCharNormalize(u"123456789.0"_qs, u"."_qs);
        FAIL() << "a lone point passes the typing pattern but is no number";
    } catch (const TKVLConvertError& e) {
        EXPECT_EQ(e.Message(), u"'.' is not a valid floating point value");
    }
}

TEST(EditValidation, ControlsRefuseUnmatchedTyping)
{
    QLineEdit lobjEdit;
    SetFilterChar(&lobjEdit, u"1234567890"_qs);
    InstallFilterCharValidator(&lobjEdit);
    // Inserted text that breaks the digits-only pattern is dropped whole, leaving the previous
    // text.
    lobjEdit.insert(u"-"_qs);
    EXPECT_EQ(lobjEdit.text(), u"");
    lobjEdit.insert(u"0012"_qs);
    EXPECT_EQ(lobjEdit.text(), u"0012");
    lobjEdit.insert(u"x"_qs);
    EXPECT_EQ(lobjEdit.text(), u"0012");

    // The form-level handlers: typing keeps the current text, leaving normalises.
    QString lstrProposed = u"00-12"_qs;
    // An unmatched proposal is replaced by the control's current text, here "0012".
    TFormProperty::EditControlOnValidating(&lobjEdit, lstrProposed);
    EXPECT_EQ(lstrProposed, u"0012");
    QString lstrLeft = lobjEdit.text();
    // The normal form is written back into the passed string: "0012" becomes "12".
    TFormProperty::EditControlOnValidate(&lobjEdit, lstrLeft);
    EXPECT_EQ(lstrLeft, u"12");
}

// With 12 columns, Down and Up still move one item at a time rather than a row, and Down stops at
// the last item; IndexOfText trims its argument and gives -1 when nothing matches.
TEST(ColumnListBox, UpAndDownMoveAlongTheItems)
{
    TColumnListBox lobjList;
    lobjList.resize(600, 70);
    lobjList.SetColumns(12);
    lobjList.addItems({u"16"_qs, u"20"_qs, u"32"_qs, u"40"_qs});
    lobjList.setCurrentRow(1);
    auto lfncKey = [&lobjList](int aintKey) {
        QKeyEvent lobjEvent(QEvent::KeyPress, aintKey, Qt::NoModifier);
        QApplication::sendEvent(&lobjList, &lobjEvent);
        return lobjList.currentRow();
    };
    EXPECT_EQ(lfncKey(Qt::Key_Down), 2);
    EXPECT_EQ(lfncKey(Qt::Key_Down), 3);
    EXPECT_EQ(lfncKey(Qt::Key_Down), 3);
    EXPECT_EQ(lfncKey(Qt::Key_Up), 2);
    EXPECT_EQ(lobjList.SelectedText(), u"32");
    EXPECT_EQ(lobjList.IndexOfText(u" 40 "_qs), 3);
    EXPECT_EQ(lobjList.IndexOfText(u"50"_qs), -1);

    // Twelve items to a row.
    for (int i = 4; i < 13; ++i)
        lobjList.addItem(QString::number(i * 10));
    // Showing the list and processing events lays out the items so their rectangles are real; item
    // 11 still shares the first row and item 12 wraps to the next row, left of item 1.
    lobjList.show();
    QApplication::processEvents();
    const int lintFirstRow = lobjList.visualItemRect(lobjList.item(0)).top();
    EXPECT_EQ(lobjList.visualItemRect(lobjList.item(11)).top(), lintFirstRow);
    EXPECT_GT(lobjList.visualItemRect(lobjList.item(12)).top(), lintFirstRow);
    EXPECT_LT(lobjList.visualItemRect(lobjList.item(12)).left(),
              lobjList.visualItemRect(lobjList.item(1)).left());
}

TEST(PropertyDialogHelpers, KeepOnScreenAndLockedDefaults)
{
    // KeepOnScreen moves a dialog of the given size inside the screen: at x 1800 its right edge
    // would reach 2480, past 1920, so x becomes 1920 - 680 = 1240; negative coordinates become 0.
    const QRect lrecScreen(0, 0, 1920, 1040);
    const struct
    {
        QPoint mrecPos;
        QPoint mrecExpected;
    } larrCases[] = {
        {{100, 50}, {100, 50}},
        {{1800, 900}, {1920 - 680, 1040 - 548}},
        {{-300, -20}, {0, 0}},
        {{5000, 5000}, {1920 - 680, 1040 - 548}},
    };
    for (const auto& c : larrCases)
        EXPECT_EQ(KeepOnScreen(c.mrecPos, QSize(680, 548), lrecScreen), c.mrecExpected)
            << c.mrecPos.x() << "," << c.mrecPos.y();

    // The stored text wins over the default; a special word in either locks the setting and puts
    // the first item, 0.5, in as its value.
    const QStringList larrItems{u"0.5"_qs, u"1"_qs, u"2"_qs};
    const struct
    {
        QString mstrStored, mstrDefault, mstrValue;
        bool mblnLocked;
    } larrLocks[] = {
        {u""_qs, u"1"_qs, u"1"_qs, false},      {u"2"_qs, u"1"_qs, u"2"_qs, false},
        {u""_qs, u"OFF"_qs, u"0.5"_qs, true},   {u""_qs, u"LOCK"_qs, u"0.5"_qs, true},
        {u"LOCK"_qs, u"1"_qs, u"0.5"_qs, true},
    };
    for (const auto& c : larrLocks) {
        const TLockedSetting lrecSetting = ResolveLockedSetting(c.mstrStored, c.mstrDefault, larrItems);
        EXPECT_EQ(lrecSetting.mstrValue, c.mstrValue)
            << c.mstrStored.toStdString() << "/" << c.mstrDefault.toStdString();
        EXPECT_EQ(lrecSetting.mblnLocked, c.mblnLocked);
    }
}
