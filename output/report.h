#pragma once

// The report's data: the variables its pages print (title, timestamp, system voltage, headers) and
// the dataset of one row per diagram item, filled by each component class's Print.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

class ITSNComponentHost;
class TKVLDataObject;
class TKVLFmxLang;

// Name=value pairs in the order they were set; a name not set reads as empty.
class TReportVariables
{
public:
    void Clear() { marrItems.clear(); }
    void Set(const QString& astrName, const QString& astrValue);
    QString Value(const QString& astrName) const;
    const QList<QPair<QString, QString>>& Items() const { return marrItems; }

private:
    QList<QPair<QString, QString>> marrItems;
};

// One row of the report dataset. Empty texts print nothing, so a row shows either the model/caption
// pair or the full-height label, and either the two settings lines or the full-height description.
struct TReportRow
{
    int mintNo = 0;
    QString mstrSymbol;
    QImage mimgSymbol;
    QString mstrLabel;
    QString mstrModelNo;
    QString mstrCaption;
    QString mstrDescription;
    // Settings lines and the voltage may hold simple emphasis tags (B, I, U, SUB, SUP, FONT).
    QString mstrSettingsU;
    QString mstrSettingsL;
    QImage mimgManufacturerLogo;
    QString mstrManufacturer; // never filled: the logo stands for the maker
    QString mstrVoltage;
};
using TReportDataSet = std::vector<TReportRow>;

// The symbol pictures are drawn at this many pixels a side, sharp on paper at the symbol's 14 mm.
inline constexpr int cintReportSymbolPixels = 192;

// Fills the variables and the dataset from the document, in document order. Each component's class
// (from the factory through aobjHost) fills its text columns; items without a class keep only number,
// symbol and logo. An error from a class propagates.
void CreateReport(ITSNComponentHost& aobjHost, const TKVLDataObject& aobjDocument, const TKVLFmxLang& aobjLang,
                  const QDateTime& adtmNow, TReportVariables& aobjVariables, TReportDataSet& aobjDataSet);
