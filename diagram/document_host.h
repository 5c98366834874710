#pragma once

// A component host without a window: it loads a study as the program does (every component's class
// redraws it into a chart scene) and renders the chart as a picture. The command line's render, the
// study benchmark and tests use it; the main window is the host when the program runs.

#include "chart/chart_scene.h"
#include "curves/chart_coordinates.h"
#include "curves/component_host.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TApplicationDataModule;
class TKVLDataObject;
class TKVLFmxLang;

class TTSNDocumentHost : public ITSNComponentHost
{
public:
    // One pane item as the classes reported it.
    struct TPaneItem
    {
        QString mstrCategory;
        QString mstrSubCategory;
        QString mstrSymbol;
        QString mstrTitle;
        QString mstrCaption;
        bool mblnVisible = true;
    };

    // The chart coordinates come from the system parameters; curve colours from the user options.
    // Without a database no catalogue row is ever found (update checks report nothing).
    TTSNDocumentHost(const TKVLDataObject& aobjSystemParameters, const TKVLDataObject& aobjUserOptions,
                     const TKVLFmxLang& aobjLang, const TApplicationDataModule* aobjDatabase);
    ~TTSNDocumentHost() override;

    // The document whose "Components" and "Voltage" the classes see; null for none.
    void SetDocument(TKVLDataObject* aobjDocument) { mobjDocument = aobjDocument; }
    TKVLDataObject* Document() const { return mobjDocument; }

    const std::vector<TPaneItem>& PaneItems() const { return marrPaneItems; }
    // Empties the pane and the chart (the document's links to the chart go stale: reload it).
    void Clear();

    // Reads a .tsnd file into aobjDocument and lets every component's class draw it. File errors
    // raise TDocumentFileError; returns the notices of the components that could not be drawn.
    QStringList LoadStudy(const QString& astrPath, TKVLDataObject& aobjDocument);
    // The same for a document already parsed into the holder.
    QStringList LoadComponents(TKVLDataObject& aobjDocument);

    // Rewrites the voltages of every component from the top down and redraws them all (after the base
    // voltage, a transformer or the order changed).
    void UpdateVoltage() override;

    // The chart as the main window shows it: view box of the user options, axis titles of the
    // language, the document caption as title, text tools and (unless switched off) curve labels.
    void SetupChart();
    void SetVisibleCurveLabels(bool ablnVisible) { mblnVisibleCurveLabels = ablnVisible; }
    QImage RenderImage(const QSize& arecSize) const;

    // ITSNComponentHost
    void AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                           const QString& astrSymbol, const QString& astrComponentTitle,
                           const QString& astrCaption, bool ablnVisible) override;
    void UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrComponentTitle,
                           const QString& astrCaption) override;
    int SelectedIndex() const override { return mintSelectedIndex; }
    void SelectDiagramItem(int aintIndex) override { mintSelectedIndex = aintIndex; }
    // The voltages along the document's components (the base voltage and the transformers above).
    TTSNVoltageInfo GetVoltageFromIndex(int aintIndex) const override;
    const TChartCoordinates& Coordinates() const override { return mobjCoordinates; }
    TChartScene& ChartScene() override { return mobjScene; }
    bool SeparateCurve() const override { return false; }
    const TKVLDataObject& UserOptions() const override { return mobjUserOptions; }
    const TKVLFmxLang& MultiLang() const override { return mobjLang; }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory,
                                                        const QString& astrManufacturer,
                                                        const QString& astrModelNo) const override;
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID) const override;
    TKVLDataObjectArray* DocumentComponents() override;

private:
    TChartCoordinates mobjCoordinates;
    TChartScene mobjScene;
    const TKVLDataObject& mobjUserOptions;
    const TKVLFmxLang& mobjLang;
    const TApplicationDataModule* mobjDatabase;
    TKVLDataObject* mobjDocument = nullptr;
    std::vector<TPaneItem> marrPaneItems;
    int mintSelectedIndex = -1;
    bool mblnVisibleCurveLabels = true;
    // While LoadComponents loads the components in order, every component above the one asking is
    // loaded and stays as it is: the voltages after components 0 to mintVoltagesAfter are kept and
    // extended, instead of walking the diagram from the top for every component.
    bool mblnLoadingInOrder = false;
    mutable int mintVoltagesAfter = -1;
    mutable TTSNVoltageInfo mrecVoltagesAfter;
    TChartRange mrecViewBoxA;
    TChartRange mrecViewBoxS;
};
