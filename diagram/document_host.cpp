/*
 * Implements a windowless component host: LoadStudy parses a file and hands it to LoadComponents,
 * which passes the document's "Components" array to LoadDocumentComponents. That call reports back
 * through this host's interface, appending pane items and asking GetVoltageFromIndex for the
 * voltages above each component. While that load runs, the voltage walk is cached in
 * mintVoltagesAfter and mrecVoltagesAfter. SetupChart then reads the loaded document for axis
 * ranges, overlay, labels and title, and RenderImage draws the scene. Both load paths call Clear
 * first, so pane items from an earlier study never mix with the new ones.
 */
#include "diagram/document_host.h"

#include "diagram/coordination_overlay.h"

#include "chart/rect_area_map.h"
#include "curves/voltage_levels.h"
#include "diagram/chart_labels.h"
#include "diagram/chart_view.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "library/component_database.h"

#include <QScopeGuard>

#include <algorithm>

TTSNDocumentHost::TTSNDocumentHost(const TKVLDataObject& aobjSystemParameters,
                                   const TKVLDataObject& aobjUserOptions, const TKVLFmxLang& aobjLang,
                                   const TApplicationDataModule* aobjDatabase)
    : mobjCoordinates(*aobjSystemParameters.Data()), mobjUserOptions(aobjUserOptions), mobjLang(aobjLang),
      mobjDatabase(aobjDatabase)
{
}

TTSNDocumentHost::~TTSNDocumentHost() = default;

void TTSNDocumentHost::Clear()
{
    marrPaneItems.clear();
    mintSelectedIndex = -1;
    // Selection -1 means no item is selected.
    mobjScene.ClearGroups();
}

QStringList TTSNDocumentHost::LoadStudy(const QString& astrPath, TKVLDataObject& aobjDocument)
{
    // The pane is emptied before parsing, so if ParseDocumentUtf8 throws, no items from the
    // previous study remain.
    Clear();
    ParseDocumentUtf8(ReadDocumentFileUtf8(astrPath), aobjDocument);
    return LoadComponents(aobjDocument);
}

QStringList TTSNDocumentHost::LoadComponents(TKVLDataObject& aobjDocument)
{
    Clear();
    // The document is kept even when it has no "Components" array, so DocumentComponents and the
    // voltage lookups still see its root.
    mobjDocument = &aobjDocument;
    TKVLDataObjectArray* objComponents = aobjDocument.Data()->GetArray(QStringLiteral("Components"));
    if (objComponents == nullptr)
        return {};
    mblnLoadingInOrder = true;
    // Resetting to -1 drops a voltage cache left over from an earlier load, which described other
    // components.
    mintVoltagesAfter = -1;
    // The guard clears the flag even when loading throws, so later voltage questions fall back to
    // a full walk from the top.
    const auto objDone = qScopeGuard([this] { mblnLoadingInOrder = false; });
    // The lambda reads the pane item count at each call, so it sees items appended during the
    // load.
    return LoadDocumentComponents(*this, *objComponents, [this] { return int(marrPaneItems.size()); });
}

void TTSNDocumentHost::SetupChart()
{
    // The user's view box when it reads, the plot range of the coordinates otherwise.
    const TChartRect& recRange = mobjCoordinates.RangeAS();
    // Amperes run along the horizontal axis and seconds along the vertical one.
    TChartRange recAmperes{recRange.Left, recRange.Right};
    TChartRange recSeconds{recRange.Bottom, recRange.Top};
    try {
        const TKVLDataObjectDictionary& objOptions = *mobjUserOptions.Data();
        if (objOptions.GetDictionary(QStringLiteral("ViewBox")) != nullptr) {
            const TChartRange recA{objOptions.Find("ViewBox.MinA")->AsFloat(),
                                   objOptions.Find("ViewBox.MaxA")->AsFloat()};
            const TChartRange recS{objOptions.Find("ViewBox.MinS")->AsFloat(),
                                   objOptions.Find("ViewBox.MaxS")->AsFloat()};
            // The view box is used only when both of its ranges are valid; one bad range keeps the
            // whole plot range.
            if (recA.IsValid() && recS.IsValid()) {
                recAmperes = recA;
                recSeconds = recS;
            }
        }
    } catch (const TKVLError&) {
        // An unreadable view box leaves the plot range.
    }
    mobjScene.SetAxisRange(TChartAxisId::Bottom, recAmperes);
    mobjScene.SetAxisRange(TChartAxisId::Left, recSeconds);
    // The label hook gets this view box, not the fitted range set further down.
    mrecViewBoxA = recAmperes;
    mrecViewBoxS = recSeconds;
    mobjScene.SetAntialiased(true); // smooth curves, as the window draws them
    // The coordination check as the window shows it, computed once for the curves drawn now.
    auto lobjOverlay = std::make_shared<TCoordinationOverlay>();
    // Without a document the base voltage passed is 0.
    lobjOverlay->Refresh(DocumentComponents(), mobjDocument ? DocumentBaseVoltage(mobjDocument->Data()) : 0,
                         mobjCoordinates, mobjUserOptions);
    mobjScene.SetBeforeSeriesHook([lobjOverlay](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
        lobjOverlay->Paint(aobjPainter, aobjFrame);
    });
    // The legend flag is read only here; a later change to the option takes effect at the next
    // SetupChart.
    const bool blnLegend =
        mobjUserOptions.Data()->ReadAsBoolean(QString::fromLatin1(cstrLegendBoxOption), false);
    mobjScene.SetAfterDrawHook(
        [this, lobjOverlay, blnLegend](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
            TChartLabelInput recInput;
            recInput.mobjComponents = DocumentComponents();
            recInput.mobjLang = &mobjLang;
            recInput.mintSelected = mintSelectedIndex;
            recInput.mblnCurveLabels = mblnVisibleCurveLabels;
            recInput.mfntLabel = mobjScene.LegendFont();
            recInput.mrecViewBoxA = mrecViewBoxA;
            recInput.mrecViewBoxS = mrecViewBoxS;
            recInput.mobjOverlay = lobjOverlay.get();
            recInput.mblnLegend = blnLegend;
            recInput.mobjUserOptions = &mobjUserOptions;
            TRectAreaMap objMap;
            std::vector<TCurveLabel> arrLabels;
            // The area map and labels are built fresh for each draw and then dropped; an error is
            // only logged, so the image is still rendered.
            const QString strError = DrawChartLabels(aobjPainter, aobjFrame, recInput, objMap, arrLabels);
            if (!strError.isEmpty())
                qWarning("Chart labels stopped: %s", qUtf8Printable(strError));
        });
    // A study opens fitted to its curves and marks, as in the window, unless the user keeps one range.
    if (!mobjUserOptions.Data()->ReadAsBoolean(QString::fromLatin1(cstrFixedRangeOption), false)) {
        // Each fault current marker adds its current (x value) so the fitted range keeps the marks
        // in view.
        std::vector<double> arrMarks;
        for (const TFaultCurrentMarker& recMarker : lobjOverlay->Markers())
            arrMarks.push_back(lobjOverlay->MarkerValue(recMarker).x());
        // The fit starts from the chosen ranges; when it returns nothing, the axes keep the view
        // box set above.
        if (const std::optional<TChartFit> recFit =
                FitStudyRange(mobjScene, arrMarks, recAmperes, recSeconds)) {
            mobjScene.SetAxisRange(TChartAxisId::Bottom, recFit->mrecAmperes);
            mobjScene.SetAxisRange(TChartAxisId::Left, recFit->mrecSeconds);
        }
    }
    mobjScene.SetAxisTitle(
        TChartAxisId::Bottom,
        CurrentAxisTitle(mobjLang, mobjDocument ? DocumentBaseVoltage(mobjDocument->Data()) : 0));
    mobjScene.SetAxisTitle(TChartAxisId::Left, QStringLiteral("%1 [s]").arg(mobjLang.LabelText("Time")));
    QString strTitle;
    if (mobjDocument != nullptr) {
        try {
            // A missing or unreadable caption leaves the title empty.
            strTitle = mobjLang.LocaleText(mobjDocument->ReadAsString(QStringLiteral("Caption")));
        } catch (const TKVLError&) {
            strTitle.clear();
        }
    }
    mobjScene.SetTitle(strTitle.isEmpty() ? QStringLiteral(" ") : strTitle);
}

QImage TTSNDocumentHost::RenderImage(const QSize& arecSize) const
{
    return mobjScene.RenderImage(arecSize);
}

void TTSNDocumentHost::AppendDiagramItem(int aintIndex, const QString& astrCategory,
                                         const QString& astrSubCategory, const QString& astrSymbol,
                                         const QString& astrComponentTitle, const QString& astrCaption,
                                         bool ablnVisible)
{
    const TPaneItem objItem{astrCategory,       astrSubCategory, astrSymbol,
                            astrComponentTitle, astrCaption,     ablnVisible};
    // The index is clamped to the pane: with three items, 7 appends at 3 and -2 inserts at the
    // front.
    const auto intAt = size_t(std::clamp<qsizetype>(aintIndex, 0, qsizetype(marrPaneItems.size())));
    marrPaneItems.insert(marrPaneItems.begin() + qsizetype(intAt), objItem);
}

void TTSNDocumentHost::UpdateDiagramItem(int aintIndex, const QString& astrSymbol,
                                         const QString& astrComponentTitle, const QString& astrCaption)
{
    // Indexes outside the pane are ignored without error.
    if (aintIndex < 0 || size_t(aintIndex) >= marrPaneItems.size())
        return;
    TPaneItem& objItem = marrPaneItems[size_t(aintIndex)];
    objItem.mstrSymbol = astrSymbol;
    objItem.mstrTitle = astrComponentTitle;
    objItem.mstrCaption = astrCaption;
}

TTSNVoltageInfo TTSNDocumentHost::GetVoltageFromIndex(int aintIndex) const
{
    if (mobjDocument == nullptr)
        return {};
    const TKVLDataObjectDictionary* objRoot = mobjDocument->Data();
    const TKVLDataObjectArray* objComponents =
        objRoot ? objRoot->GetArray(QStringLiteral("Components")) : nullptr;
    const int intBase = DocumentBaseVoltage(objRoot);
    // Outside an ordered load, or for a negative index, every question walks the components from
    // the top.
    if (!mblnLoadingInOrder || objComponents == nullptr || aintIndex < 0)
        return VoltageFromIndex(objComponents, intBase, aintIndex);
    // Example: component 3 asks right after component 2 did, so the cache covers 0 to 1. Component
    // 2 is folded in and the cache moves to 2. Component 3 is then passed on its own and not
    // cached, because it may still change.
    const int intLast = std::min(aintIndex, objComponents->GetCount() - 1);
    // A question about a component the cache already covers means the order was not followed, so
    // the cache is rebuilt.
    if (mintVoltagesAfter >= intLast) {
        mintVoltagesAfter = -1; // asked again about a component above: start from the top
    }
    if (mintVoltagesAfter < 0)
        mrecVoltagesAfter = TTSNVoltageInfo{intBase, intBase, intBase, 0};
    // The component asking is read as it is now; those above it are final.
    mrecVoltagesAfter = PassComponents(mrecVoltagesAfter, *objComponents, mintVoltagesAfter + 1, intLast - 1);
    mintVoltagesAfter = intLast - 1;
    return PassComponents(mrecVoltagesAfter, *objComponents, intLast, intLast);
}

void TTSNDocumentHost::UpdateVoltage()
{
    TKVLDataObjectArray* objComponents = DocumentComponents();
    // DocumentComponents returns non-null only when mobjDocument is set, so the dereference below
    // is covered.
    if (objComponents != nullptr)
        ::UpdateVoltage(*this, *objComponents, DocumentBaseVoltage(mobjDocument->Data()));
}

std::unique_ptr<TTSNComponentInfo> TTSNDocumentHost::GetComponentInfo(const QString& astrCategory,
                                                                      const QString& astrManufacturer,
                                                                      const QString& astrModelNo) const
{
    // Without a database every lookup gives null, so update checks find no catalogue row.
    if (mobjDatabase == nullptr)
        return nullptr;
    return mobjDatabase->GetComponentInfo(astrCategory, astrManufacturer, astrModelNo);
}

std::unique_ptr<TTSNComponentInfo> TTSNDocumentHost::GetComponentInfo(qint64 aintID) const
{
    if (mobjDatabase == nullptr)
        return nullptr;
    return mobjDatabase->GetComponentInfo(aintID);
}

TKVLDataObjectArray* TTSNDocumentHost::DocumentComponents()
{
    // The array is looked up at each call, so a replaced "Components" array is seen at once.
    return mobjDocument ? mobjDocument->Data()->GetArray(QStringLiteral("Components")) : nullptr;
}
