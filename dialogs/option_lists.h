#pragma once

// The value lists of the user options that voltage, current and capacity fields offer: "VoltageList",
// "CurrentList" and "TransformerCapacityList". Entries may be numbers or texts; numbers are shown as
// their shortest text.

#include <QStringList>

class QComboBox;
class TKVLDataObject;

// The entries of a user-option list in order, as texts; empty when the option is missing or not a list.
QStringList UserOptionList(const TKVLDataObject& aobjUserOptions, const QString& astrKey);

// Clear the list of a combo box and add every entry of the user option, keeping the text typed in it.
void SetVoltageList(QComboBox* aobjList, const TKVLDataObject& aobjUserOptions);
void SetCurrentList(QComboBox* aobjList, const TKVLDataObject& aobjUserOptions);
void SetTransformerCapacityList(QComboBox* aobjList, const TKVLDataObject& aobjUserOptions);
