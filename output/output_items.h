#pragma once

// One item whose settings an output cannot read does not refuse the whole output (the report, the
// chart picture, the CAD picture, the DXF file): the item is left out and named in one notice, and
// the rest is written. The check reads each item as those outputs read it.

#include <QString>
#include <QStringList>

class ITSNComponentHost;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLFmxLang;

// Hides (Properties.Visible = false) every item of aobjComponents that an output could not read:
// its visibility, drawn curves, colour, a mark's or a text tool's position and look, and with
// ablnReportRows its report row. Returns one line per item left out: "<number>. <title>: <reason>".
// Callers pass a copy of the study's items when the study itself must not change.
QStringList HideUnreadableItems(ITSNComponentHost& aobjHost, TKVLDataObjectArray& aobjComponents,
                                const TKVLDataObject* aobjUserOptions, bool ablnReportRows);

// The one notice for those lines; empty when there are none.
QString UnreadableItemsNotice(const QStringList& aarrItems);
