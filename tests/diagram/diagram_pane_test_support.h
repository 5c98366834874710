#pragma once

// A main window in miniature for the pane and chart-view tests: a real chart widget, the pane's list,
// a document with its "Components", the English language file, and a component class that draws
// whatever curves a component stores. Component classes see it through ITSNComponentHost exactly as
// they see the real window.

#include "chart/chart.h"
#include "curves/chart_coordinates.h"
#include "curves/component_class.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace pane_test {

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool WaitFor(const std::function<bool()>& aevtCondition, int aintMilliseconds = 2000)
{
    // The condition is tested before the clock, so a condition that already holds returns true at
    // once, and one last test runs before giving up.
    QElapsedTimer lobjTimer;
    lobjTimer.start();
    while (!aevtCondition()) {
        if (lobjTimer.elapsed() > aintMilliseconds)
            return false;
        // Each turn handles events for at most 5 ms and then sleeps 1 ms, so timers and queued
        // signals get their chance without a busy spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Lets the 10 ms deferrals of the pane and the chart run: waits until none of the one-shot timers of the
// given objects is pending any more (a deferral may start the next one).
inline void Settle(std::initializer_list<const QObject*> aarrOwners = {})
{
    // findChildren searches recursively, so timers owned by children of an owner also count; only
    // timers parented under the given owners are seen.
    auto lfncPending = [&] {
        for (const QObject* lobjOwner : aarrOwners)
            for (const QTimer* lobjTimer : lobjOwner->findChildren<QTimer*>())
                if (lobjTimer->isActive())
                    return true;
        return false;
    };
    QElapsedTimer lobjTimer;
    lobjTimer.start();
    // At least 30 ms always pass, which covers a first 10 ms deferral even with no owners given;
    // after that the loop continues only while some timer is active, capped at 3 s. With an empty
    // list it is a plain 30 ms pump.
    while (lobjTimer.elapsed() < 30 || (lfncPending() && lobjTimer.elapsed() < 3000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

class TPaneHost;

// A family whose curves are the texts its components store; it counts what it is asked to do.
class TStoredCurveClass : public TTSNComponentClass
{
public:
    TStoredCurveClass(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override
    {
        // Counts the call, then runs the base class's prepare and finish steps with nothing added
        // between them.
        ++Counters()["Draw"];
        TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
        FinishDraw(lrecContext, ablnUpdate);
    }
    void Print(const TKVLDataObjectDictionary&, TTSNReportRow&) override {}
    // Counts, then defers to the base refresh, so tests see how often a refresh was asked for
    // without changing its effect.
    void Refresh(TKVLDataObjectDictionary& aobjComponent) override
    {
        ++Counters()["Refresh"];
        TTSNComponentClass::Refresh(aobjComponent);
    }
    // One map for the whole process, shared by all instances and tests; operator[] creates a key
    // at zero, so reading an uncounted name yields 0. TPaneHost's constructor clears it.
    static std::map<std::string, int>& Counters()
    {
        static std::map<std::string, int> lobjCounters;
        return lobjCounters;
    }
};

// A curve in amperes and seconds stored as the point-array text of chart coordinates.
inline QString CurveText(const TChartCoordinates& aobjCoordinates, const std::vector<QPointF>& aarrAS)
{
    // Each ampere-second point is turned into chart XY through the same coordinates the scene is
    // given, then the whole array is written as one string.
    TPointFArray larrXY;
    for (const QPointF& lrecAS : aarrAS)
        larrXY.append(aobjCoordinates.AStoXY(lrecAS));
    return TKVLPointFHelper::XYArrayToString(larrXY);
}

// An inverse-time characteristic from 1.05 x to 20 x the rated current, scaled in time by aScale.
inline std::vector<QPointF> InverseCurve(double adblRated, double adblScale)
{
    std::vector<QPointF> larrPoints;
    // m runs 1.1, 1.375, 1.71875, … while m ≤ 20: thirteen points, as 1.1 × 1.25¹³ ≈ 20.01 stops
    // the loop. For rated 100 and scale 1 the first point is (110 A, 80 / 0.21 ≈ 381 s) and times
    // fall as m grows.
    for (double m = 1.1; m <= 20.0; m *= 1.25)
        larrPoints.push_back({adblRated * m, adblScale * 80.0 / (m * m - 1.0)});
    return larrPoints;
}

class TPaneHost : public ITSNComponentHost
{
public:
    // Members are built in declaration order, so mobjChart and mobjList exist before mobjPane and
    // mobjView take references to them; moving those two declarations earlier would hand them
    // unbuilt objects. The hooks capture this and only reach the document when called, after the
    // body has parsed it.
    TPaneHost() : mobjPane(mobjList, *this, Hooks()), mobjView(mobjChart, *this, ViewHooks())
    {
        mobjLang.SetFolder(QStringLiteral(TSN_SOURCE_DIR "/resources/Languages"));
        mobjLang.SetDefaultLanguage(QStringLiteral("English"));
        mobjLang.SetLanguage(QStringLiteral("English"));
        mobjUserOptions.Parse(QStringLiteral(
            "{\"DeviceSettings\": {\"MCCB\": {\"CurveColor\": \"#004080\"}, \"ELCB\": {\"CurveColor\": "
            "\"#800000\"}, "
            "\"T\": {\"CurveColor\": \"#000000\"}, \"TOOLS\": {\"CurveColor\": \"#000000\"}}}"));
        mobjDocument.Parse(
            QStringLiteral("{\"FormatNo\": 1, \"Caption\": \"\", \"Voltage\": 400, \"Components\": []}"));
        // The scene's decade size and offset come from mobjCoordinates, so XY text produced by
        // CurveText lands where the scene expects it.
        mobjChart.Scene().SetUnits({mobjCoordinates.DecadeSize(), mobjCoordinates.OffsetXY()});
        mobjChart.resize(900, 640);
        mobjList.resize(320, 600);
        mobjView.SetViewBox({0.001, 1000000.0}, {0.01, 10000.0});
        // Gives every test that builds a host fresh counts, since the map outlives hosts.
        TStoredCurveClass::Counters().clear();
    }

    // ---- ITSNComponentHost ----
    void AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                           const QString& astrSymbol, const QString& astrTitle, const QString& astrCaption,
                           bool ablnVisible) override
    {
        mobjPane.AppendDiagramItem(aintIndex, astrCategory, astrSubCategory, astrSymbol, astrTitle,
                                   astrCaption, ablnVisible);
    }
    void UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrTitle,
                           const QString& astrCaption) override
    {
        mobjPane.UpdateDiagramItem(aintIndex, astrSymbol, astrTitle, astrCaption);
    }
    int SelectedIndex() const override { return mobjPane.SelectedIndex(); }
    TTSNVoltageInfo GetVoltageFromIndex(int) const override
    {
        // The index is ignored: every component gets the document's single Voltage, repeated three
        // times, with 0 as the last field.
        const int lintVoltage = int(mobjDocument.ReadAsInteger(QStringLiteral("Voltage")));
        return {lintVoltage, lintVoltage, lintVoltage, 0};
    }
    const TChartCoordinates& Coordinates() const override { return mobjCoordinates; }
    TChartScene& ChartScene() override { return mobjChart.Scene(); }
    bool SeparateCurve() const override { return mobjChart.SeparateCurve(); }
    const TKVLDataObject& UserOptions() const override { return mobjUserOptions; }
    const TKVLFmxLang& MultiLang() const override { return mobjLang; }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory,
                                                        const QString& astrManufacturer,
                                                        const QString& astrModelNo) const override
    {
        // Linear search of the rows a test put in marrRows; the first exact match on category,
        // manufacturer and model is returned as a copy, otherwise nullptr.
        for (const TTSNComponentInfo& lobjRow : marrRows)
            if (lobjRow.mstrCategory == astrCategory && lobjRow.mstrManufacturer == astrManufacturer &&
                lobjRow.mstrModelNo == astrModelNo)
                return std::make_unique<TTSNComponentInfo>(lobjRow);
        return nullptr;
    }
    // Lookup by numeric id always finds nothing here.
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64) const override { return nullptr; }

    // ---- the document ----
    TKVLDataObjectArray& Components() { return *mobjDocument.Data()->GetArray(QStringLiteral("Components")); }

    // Appends a component with stored min, centre and max curves and lets its class load it, as opening a
    // document does. Returns its index.
    int AddDevice(const QString& astrCategory, const QString& astrModelNo, double adblRated,
                  const QString& astrExtraProperties = QString())
    {
        TKVLDataObject lobjParsed;
        // Parsed into a local object and then cloned into the array, so the stored component does
        // not depend on lobjParsed, which dies at return.
        lobjParsed.Parse(DeviceText(astrCategory, astrModelNo, adblRated, astrExtraProperties));
        const int lintIndex = Components().Add(lobjParsed.Data()->Clone());
        auto* lobjComponent = Components().GetValue(lintIndex)->AsDictionary();
        // When the factory knows no class for the component it is still appended, but nothing
        // loads it.
        if (TTSNComponentClassPtr lobjClass =
                TTSNComponentFactory::GetInstanceOfComponent(*this, *lobjComponent))
            lobjClass->Load(*lobjComponent);
        return lintIndex;
    }

    // The data object text of such a component.
    QString DeviceText(const QString& astrCategory, const QString& astrModelNo, double adblRated,
                       const QString& astrExtraProperties = QString()) const
    {
        // All curve texts are substituted in one multi-argument arg call, so a % inside a curve
        // string is not rescanned as a placeholder. Min uses 0.9 × rated and time scale 0.7, max
        // uses 1.1 × rated and 1.4, bracketing the centre curve.
        const QString lstrCurves =
            QStringLiteral("\"Curves\": {\"@\": {\"Min\": \"%1\", \"Center\": \"%2\", \"Max\": \"%3\"}}")
                .arg(CurveText(mobjCoordinates, InverseCurve(adblRated * 0.9, 0.7)),
                     CurveText(mobjCoordinates, InverseCurve(adblRated, 1.0)),
                     CurveText(mobjCoordinates, InverseCurve(adblRated * 1.1, 1.4)));
        // %2 appears twice and fills both ModelNo and the English caption. A non-empty
        // astrExtraProperties gets a leading comma and is spliced after CurveVisible and before
        // Curves; an empty one adds nothing.
        const QString lstrText =
            QStringLiteral(
                "{\"Data\": {\"Category\": \"%1\", \"SubCategory\": \"\", \"Manufacturer\": \"Korvane\", "
                "\"ModelNo\": \"%2\", \"Revision\": 1, \"Create\": \"20230101\"}, "
                "\"Properties\": {\"Symbol\": \"\", \"Caption\": \"English=`Feeder %2`\", \"Visible\": true, "
                "\"SecondaryVoltage\": 400, \"CurveVisible\": {\"Min\": true, \"Center\": true, \"Max\": "
                "true}%3, %4}}")
                .arg(astrCategory, astrModelNo,
                     astrExtraProperties.isEmpty() ? QString() : QStringLiteral(", ") + astrExtraProperties,
                     lstrCurves);
        return lstrText;
    }

    TKVLDataObjectDictionary* Component(int aintIndex)
    {
        return Components().GetValue(aintIndex)->AsDictionary();
    }
    TChartSeriesGroup* GroupOf(int aintIndex, const QString& astrPart = QStringLiteral("@"))
    {
        // Only the last step is checked: a missing part returns nullptr, while missing Properties
        // or Curves dictionaries are dereferenced as they stand.
        const TKVLDataObjectDictionary* lobjPart = Component(aintIndex)
                                                       ->GetDictionary(QStringLiteral("Properties"))
                                                       ->GetDictionary(QStringLiteral("Curves"))
                                                       ->GetDictionary(astrPart);
        // The part dictionary's object reference is taken to be the chart series group drawn for
        // it; a part that was never drawn yields whatever that reference holds.
        return lobjPart ? static_cast<TChartSeriesGroup*>(lobjPart->ObjectReference()) : nullptr;
    }

    // The invariant of the pane: one item per component, in document order, each showing its
    // component's title and position, and every drawn component's curves on the chart.
    ::testing::AssertionResult PaneMatchesDocument()
    {
        // Checks stop at the first mismatch and name it, so a failing test reports one cause.
        const int lintCount = Components().GetCount();
        if (mobjList.count() != lintCount)
            return ::testing::AssertionFailure()
                   << "pane has " << mobjList.count() << " items, document " << lintCount;
        for (int i = 0; i < lintCount; ++i) {
            // Compares pointers, so an item must refer to the very dictionary in the array, not an
            // equal copy.
            if (mobjPane.ComponentOfItem(i) != Component(i))
                return ::testing::AssertionFailure() << "item " << i << " stands for another component";
            const QString lstrModel =
                Component(i)->GetDictionary(QStringLiteral("Data"))->ReadAsString(QStringLiteral("ModelNo"));
            // The item text is compared with the component's ModelNo.
            if (mobjList.item(i)->text() != lstrModel)
                return ::testing::AssertionFailure()
                       << "item " << i << " shows " << mobjList.item(i)->text().toStdString() << " for "
                       << lstrModel.toStdString();
            // Item numbers in cintItemNoRole are 1-based text: item 0 must read "1".
            if (mobjList.item(i)->data(cintItemNoRole).toString() != QString::number(i + 1))
                return ::testing::AssertionFailure()
                       << "item " << i << " is numbered "
                       << mobjList.item(i)->data(cintItemNoRole).toString().toStdString();
            // Round-trips each component through its series group, so the view must map group back
            // to the same index.
            if (mobjView.FindComponentIndexOfSeriesGroup(GroupOf(i)) != i)
                return ::testing::AssertionFailure() << "the curves of component " << i << " are not found";
        }
        // One scene group per component overall, so stale groups left by removed components fail
        // here.
        if (mobjChart.Scene().GroupCount() != lintCount)
            return ::testing::AssertionFailure()
                   << "chart has " << mobjChart.Scene().GroupCount() << " groups";
        return ::testing::AssertionSuccess();
    }

    QStringList ModelNos()
    {
        QStringList larrModels;
        for (int i = 0; i < Components().GetCount(); ++i)
            larrModels << Component(i)
                              ->GetDictionary(QStringLiteral("Data"))
                              ->ReadAsString(QStringLiteral("ModelNo"));
        return larrModels;
    }

    TChart mobjChart;
    TListBoxDiagram mobjList;
    TKVLDataObject mobjDocument;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    TChartCoordinates mobjCoordinates;
    std::vector<TTSNComponentInfo> marrRows;

    // What the hooks were asked.
    bool mblnConfirmAnswer = true;
    // Every text the pane asked to confirm, in order.
    QStringList marrConfirmed;
    QString mstrCopied;
    int mintUpdateVoltage = 0;
    int mintUpdateUIState = 0;
    int mintDocumentChanged = 0;
    int mintDiagramProperties = 0;
    int mintModify = 0;
    int mintLabelMoved = 0;

    TDiagramPane mobjPane;
    TChartView mobjView;

private:
    TDiagramPaneHooks Hooks()
    {
        TDiagramPaneHooks lobjHooks;
        lobjHooks.mevtComponents = [this] {
            return &Components();
        };
        lobjHooks.mevtConfirm = [this](const QString& astrText) {
            marrConfirmed << astrText;
            return mblnConfirmAnswer;
        };
        lobjHooks.mevtUpdateVoltage = [this] {
            ++mintUpdateVoltage;
            // A voltage change is forwarded as a redraw of all curves, as the window would do.
            mobjView.RedrawCurves();
        };
        lobjHooks.mevtUpdateUIState = [this] {
            ++mintUpdateUIState;
        };
        lobjHooks.mevtUpdateActiveSeries = [this] {
            mobjView.UpdateActiveSeries();
        };
        lobjHooks.mevtDocumentChanged = [this] {
            ++mintDocumentChanged;
        };
        lobjHooks.mevtCopyText = [this](const QString& astrText) {
            mstrCopied = astrText;
        };
        return lobjHooks;
    }
    TChartViewHooks ViewHooks()
    {
        TChartViewHooks lobjHooks;
        lobjHooks.mevtComponents = [this] {
            return &Components();
        };
        lobjHooks.mevtSelectedIndex = [this] {
            return mobjPane.SelectedIndex();
        };
        lobjHooks.mevtSelectItem = [this](int aintIndex) {
            mobjPane.SelectItem(aintIndex);
        };
        lobjHooks.mevtItemText = [this](int aintIndex) {
            // Out-of-range indexes give an empty text rather than a null item dereference.
            return mobjList.item(aintIndex) ? mobjList.item(aintIndex)->text() : QString();
        };
        lobjHooks.mevtDiagramProperties = [this] {
            ++mintDiagramProperties;
        };
        lobjHooks.mevtModify = [this] {
            ++mintModify;
            // A modify request from the chart view opens the pane's property editor, linking the
            // view's action to the pane.
            mobjPane.OpenProperties();
        };
        lobjHooks.mevtLabelMoved = [this](int) {
            ++mintLabelMoved;
        };
        lobjHooks.mevtCopyText = [this](const QString& astrText) {
            mstrCopied = astrText;
        };
        return lobjHooks;
    }
};

inline TStoredCurveClass::TStoredCurveClass(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
}

inline int TStoredCurveClass::ShowPropertyDialog(TKVLDataObjectDictionary&, TPropertyEditMode aenmEditMode)
{
    // Any mode other than Modify is counted as New; the component is left untouched and OK is
    // always returned.
    ++Counters()[aenmEditMode == tsqPropertyEditMode_Modify ? "Modify" : "New"];
    return cintModalResultOk;
}

// Registers the stored-curve family for breakers, earth-leakage breakers, transformers and drawing tools
// for the lifetime of a test.
class TStoredCurveRegistration
{
public:
    // Three scoped registrations, each handing out the same creator, so all three class names
    // build a TStoredCurveClass while this object lives.
    TStoredCurveRegistration()
        : mobjMCCB(QStringLiteral("TTSNComponentClassMCCB_ThermalMagnetic"), Creator()),
          mobjELCB(QStringLiteral("TTSNComponentClassELCB_ThermalMagnetic"), Creator()),
          mobjTransformer(QStringLiteral("TTSNComponentClassTransformer"), Creator())
    {
    }

private:
    static TTSNComponentFactory::TCreator Creator()
    {
        // A stateless lambda: each call makes a new TStoredCurveClass bound to the given host and
        // info.
        return [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
            return TTSNComponentClassPtr(std::make_unique<TStoredCurveClass>(aobjHost, aobjInfo));
        };
    }
    TTSNScopedComponentClass mobjMCCB;
    TTSNScopedComponentClass mobjELCB;
    TTSNScopedComponentClass mobjTransformer;
};

} // namespace pane_test
