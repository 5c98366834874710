#pragma once

// What a fixed-layout dialog does once its texts are translated and its lists filled, so that nothing
// the user needs is cut off or out of reach: drop-down lists as wide as their longest entry and opening
// at the value shown, controls whose text is cut off grown into the free room beside them, computed
// read-only fields shown as text instead of as boxes to type in, and the focus order.

#include <QList>

class QComboBox;
class QWidget;

// The width a combo box needs to show its longest entry whole.
int ComboBoxContentsWidth(const QComboBox* aobjCombo);
// The drop-down list becomes at least as wide as its longest entry, and opens at the entry that equals
// the text shown (an editable box's text need not be its current entry).
void FitDropDown(QComboBox* aobjCombo);

// Grows a control placed by hand (not by a layout) to the right, up to aintNeeded wide, as far as the
// room up to its next sibling on the same row and its parent's right edge allows. Never shrinks.
void GrowIntoFreeRoom(QWidget* aobjControl, int aintNeeded);

// All of the above for every combo box, label and check or radio button of a form; a text that still
// does not fit is shown whole as the control's tool tip.
void FitFormTexts(QWidget* aobjForm);

// Read-only line edits of the form look like text, not like boxes to type in, and are left out of the
// Tab order (a click still focuses them, so their text can be selected and copied).
void ShowReadOnlyEditsAsText(QWidget* aobjForm);

// Moves the given controls, in their order, to the end of the form's Tab order: the button bar comes
// after every group, even one added after the bar was built.
void MoveToEndOfTabOrder(QWidget* aobjForm, const QList<QWidget*>& aarrControls);

// The first control of the form's Tab order that takes the focus by Tab, is shown and enabled, and lies
// outside the given containers and controls; null when there is none.
QWidget* FirstTabStopOutside(QWidget* aobjForm, const QList<QWidget*>& aarrExcluded);
