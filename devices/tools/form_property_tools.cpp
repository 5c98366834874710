/*
 * Builds the property dialogs for the chart drawing tools: a line, cross and circle marks, a text
 * box and a custom curve made of typed or imported points. TFormPropertyTools lays out the shared
 * part (diagram symbol, caption and curve colour groups, a settings group whose height the
 * subclass passes in, and the button bar below it), and each subclass fills that settings group in
 * its constructor and then calls FormCreate. LoadSettings reads the component's "Properties"
 * dictionary into the controls and SaveSettings writes them back; every subclass calls the base
 * version first, so the symbol and curve visibility are handled before its own keys. Positions are
 * chart amperes and seconds, and each number box is bounded by the chart's current range.
 */
#include "devices/tools/form_property_tools.h"

#include "chart/chart_scene.h"
#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/curve_points.h"
#include "curves/unit_common.h"
#include "dialogs/curve_point_grid.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/color_dialog.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"
#include "foundation/text_formats.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Layout in pixels. The right column starts at margin + column width + 8 (16 + 320 + 8 = 344), and
// the own group starts 12 below the colour group (170 + 64 + 12 = 246).
constexpr int cintMargin = 16;
constexpr int cintColumnWidth = 320;
constexpr int cintRightColumn = 344;
constexpr int cintTopHeight = 150;
constexpr int cintColorTop = 170;
constexpr int cintOwnTop = 246;
// The form is this high plus the own group's height; the button bar sits 12 below the own group,
// inside the remaining height.
constexpr int cintDesignHeightBase = 300;
constexpr int cintToolSymbolPicture = 48;

// Stored mark sizes. A radio's id is its index here, so the order must stay as it is.
const QStringList carrSizes = {u"XS"_qs, u"S"_qs, u"M"_qs, u"L"_qs, u"XL"_qs};
const QStringList carrHorzAligns = {u"Left"_qs, u"Center"_qs, u"Right"_qs};
// Font sizes offered. LoadSettings selects one by matching text, so a stored size that is not in
// this list leaves the combo without a selection.
const QStringList carrFontSizes = u"6,7,8,9,10,11,12,14,16,20,22,24,26,28,30,32,48"_qs.split(u',');

// The stored size, long names included ("Extra Small", "Middle", ...); anything else is medium.
QString SizeItem(const QString& astrSize)
{
    static const QHash<QString, QString> sobjLong = {
        {u"Extra Small"_qs, u"XS"_qs}, {u"Small"_qs, u"S"_qs}, {u"Middle"_qs, u"M"_qs},
        {u"Medium"_qs, u"M"_qs},       {u"Large"_qs, u"L"_qs}, {u"Extra Large"_qs, u"XL"_qs}};
    if (carrSizes.contains(astrSize))
        return astrSize;
    // For example "Large" gives "L", while an empty or unknown value gives "M".
    return sobjLong.value(astrSize, u"M"_qs);
}

// Every coordinate shown in a number box, the range limits and the font size lookup go through
// this one helper.
QString Shortest(double adblValue)
{
    return TKVLJSONHelper::NumberToText(adblValue);
}

} // namespace

// Stored line widths. A radio's id is its index here, and CheckedItem and CheckItem map between
// the two.
const QStringList TFormPropertyTools::carrLineWidths = {u"Thin"_qs, u"Medium"_qs, u"Thick"_qs};

// ---------------------------------------------------------------------------------------------------
// TFormPropertyTools

TFormPropertyTools::TFormPropertyTools(TTSNComponentClass& aobjTSNObject,
                                       TKVLDataObjectDictionary& aobjComponent,
                                       TPropertyEditMode aenmEditMode, const QString& astrFormName,
                                       int aintOwnHeight)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode)
{
    setObjectName(astrFormName);
    setWindowTitle(u"Tools"_qs);
    // The height grows with the subclass's group: the line form passes 130, so it is 430 high.
    setFixedSize(cintDesignWidth, cintDesignHeightBase + aintOwnHeight);

    QGroupBox* lobjSymbol = AddGroup(this, u"GroupBoxSymbol"_qs, u"Diagram Symbol"_qs,
                                     QRect(cintMargin, 12, cintColumnWidth, cintTopHeight));
    mobjImageSymbol = AddLabel(lobjSymbol, u"ImageSelectedSymbol"_qs, QString(), QRect(12, 30, cintToolSymbolPicture, cintToolSymbolPicture));
    mobjLabelSymbolText = AddLabel(lobjSymbol, u"LabelSymbolText"_qs, QString(), QRect(72, 34, 230, 20));
    mobjLabelSymbolName = AddLabel(lobjSymbol, u"LabelSymbolName"_qs, QString(), QRect(72, 56, 230, 20));
    mobjButtonSymbol =
        AddButton(lobjSymbol, u"ButtonSelectedSymbol"_qs, u"Select..."_qs, QRect(12, 100, 120, 28));
    connect(mobjButtonSymbol, &QPushButton::clicked, this, &TFormPropertyTools::ButtonSelectedSymbolClick);

    CreateCaptionGroup(QRect(cintRightColumn, 12, cintColumnWidth, cintTopHeight));
    CreateCurveColorGroup(QRect(cintMargin, cintColorTop, 300, 64));
    // Created in the base constructor, so it already exists when a subclass constructor adds its
    // coordinates, radios and combos to it.
    mobjOwnGroup = AddGroup(this, u"GroupBoxSettings"_qs, QString(),
                            QRect(cintMargin, cintOwnTop, cintDesignWidth - 2 * cintMargin, aintOwnHeight));
    // The bar goes 12 below the own group, whatever height the subclass asked for.
    CreateButtonBar(cintOwnTop + aintOwnHeight + 12);
}

// Adds a labelled number box bounded by the chart range on one axis: amperes when ablnCurrent is
// set, seconds otherwise.
TNumberBox* TFormPropertyTools::AddCoordinate(const QString& astrName, const QString& astrLabel,
                                              const QRect& arecGeometry, bool ablnCurrent)
{
    // The label's name drops the nine characters of "NumberBox": "NumberBoxPoint1X" gives
    // "LabelPoint1X". The label sits 20 above the box.
    AddLabel(mobjOwnGroup, u"Label"_qs + astrName.mid(9), astrLabel,
             QRect(arecGeometry.left(), arecGeometry.top() - 20, arecGeometry.width(), 18));
    auto* lobjBox = new TNumberBox(mobjOwnGroup); // owned by the group
    lobjBox->setObjectName(astrName);
    lobjBox->setGeometry(arecGeometry);
    const TChartRect& lrecRange = Host().Coordinates().RangeAS();
    // The range rectangle may run either way on an axis, so min and max are taken rather than
    // trusting Left/Right or Top/Bottom.
    const double ldblMin =
        ablnCurrent ? std::min(lrecRange.Left, lrecRange.Right) : std::min(lrecRange.Top, lrecRange.Bottom);
    const double ldblMax =
        ablnCurrent ? std::max(lrecRange.Left, lrecRange.Right) : std::max(lrecRange.Top, lrecRange.Bottom);
    // The box only gets a raw pointer to this range object, so marrRanges keeps it alive for the
    // life of the form.
    auto lobjRange = std::make_unique<TInputRangeAndStep>(LabelText(u"Steps"_qs));
    lobjRange->Init(TKVLStringHelper::Format(u"%s,%s,0"_qs, {Shortest(ldblMin), Shortest(ldblMax)}));
    // A position reads as typed: 2000 stays "2000", not "2000.000".
    lobjRange->SetSimpleFormat(true);
    lobjBox->SetMin(ldblMin);
    lobjBox->SetMax(ldblMax);
    // Currents may take 10 characters, times 7.
    lobjBox->setMaxLength(ablnCurrent ? 10 : 7);
    // Only digits and the point can be typed: no sign and no exponent.
    SetFilterChar(lobjBox, u"123456789.0"_qs);
    SetTagObject(lobjBox, lobjRange.get());
    SetTagString(lobjBox, lobjRange->Hint());
    marrRanges.push_back(std::move(lobjRange));
    RegisterNumberBox(lobjBox);
    return lobjBox;
}

void TFormPropertyTools::SetCoordinate(TNumberBox* aobjBox, double adblValue)
{
    aobjBox->setText(Shortest(adblValue));
}

// The item order sets the index that LineTypeToIndex and IndexToLineType convert; the labels are
// translated through LabelText.
QComboBox* TFormPropertyTools::AddLineType(const QString& astrName, const QRect& arecGeometry)
{
    auto* lobjCombo = new QComboBox(mobjOwnGroup); // owned by the group
    lobjCombo->setObjectName(astrName);
    lobjCombo->setGeometry(arecGeometry);
    for (const QString& lstrKey : {u"Solid"_qs, u"Dash"_qs, u"Dot"_qs, u"DashDot"_qs, u"DashDotDot"_qs})
        lobjCombo->addItem(LabelText(u"LineType."_qs + lstrKey));
    return lobjCombo;
}

// Each button's id is its index in arrItems. Buttons sit 72 apart, so the third one is at x + 144.
QButtonGroup* TFormPropertyTools::AddRadios(const QString& astrPrefix, const QStringList& arrItems,
                                            const QPoint& arecAt)
{
    auto* lobjGroup = new QButtonGroup(this); // owned by the form
    for (int i = 0; i < arrItems.size(); ++i) {
        auto* lobjRadio = new QRadioButton(arrItems.at(i), mobjOwnGroup); // owned by the group
        lobjRadio->setObjectName(astrPrefix + arrItems.at(i));
        lobjRadio->setGeometry(arecAt.x() + i * 72, arecAt.y(), 70, 22);
        lobjGroup->addButton(lobjRadio, i);
    }
    return lobjGroup;
}

// With nothing checked (id -1) this falls back to the first item.
QString TFormPropertyTools::CheckedItem(const QButtonGroup* aobjGroup, const QStringList& aarrItems)
{
    const int lintId = aobjGroup->checkedId();
    return lintId >= 0 && lintId < aarrItems.size() ? aarrItems.at(lintId) : aarrItems.first();
}

void TFormPropertyTools::CheckItem(QButtonGroup* aobjGroup, const QStringList& aarrItems,
                                   const QString& astrItem)
{
    // An unknown or empty name checks the first button; for line widths that is "Thin".
    const int lintIndex = std::max(0, int(aarrItems.indexOf(astrItem)));
    aobjGroup->button(lintIndex)->setChecked(true);
}

// Uses the host's shared colour dialog when it has one; otherwise a temporary one lives until this
// method returns. The button keeps its colour if the dialog is cancelled.
void TFormPropertyTools::PickColor(TColorButton* aobjButton)
{
    TKVLFmxColorDialog* lobjDialog = Host().ColorDialog();
    std::unique_ptr<TKVLFmxColorDialog> lobjOwnDialog;
    if (lobjDialog == nullptr) {
        lobjOwnDialog = std::make_unique<TKVLFmxColorDialog>();
        lobjDialog = lobjOwnDialog.get();
    }
    quint32 lintColor = aobjButton->Color();
    if (lobjDialog->ShowColorDialog(this, lintColor))
        aobjButton->SetColor(lintColor);
}

// The low-current, short-time corner of the chart range, whichever way the rectangle runs.
QPointF TFormPropertyTools::RangeLowAS() const
{
    const TChartRect& r = Host().Coordinates().RangeAS();
    return QPointF(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom));
}

// The high-current, long-time corner, built the same way as RangeLowAS.
QPointF TFormPropertyTools::RangeHighAS() const
{
    const TChartRect& r = Host().Coordinates().RangeAS();
    return QPointF(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom));
}

const TKVLDataObjectDictionary& TFormPropertyTools::Properties() const
{
    // Expects the component to hold a "Properties" dictionary; the pointer is dereferenced without
    // a test.
    return *mobjComponent->GetDictionary(u"Properties"_qs);
}

void TFormPropertyTools::ShowSymbol(const QString& astrSymbol)
{
    // The name label is what SaveSettings stores, so it must always hold the chosen symbol name,
    // not just text to display.
    mobjLabelSymbolName->setText(astrSymbol);
    mobjLabelSymbolText->setText(Host().GetSymbolText(astrSymbol));
    mobjImageSymbol->setPixmap(Host().GetSymbolBitmap(astrSymbol, cintToolSymbolPicture, devicePixelRatioF()));
}

void TFormPropertyTools::ButtonSelectedSymbolClick()
{
    // An empty choice (the user cancelled) keeps the symbol shown now.
    if (const std::optional<TTSNSymbolChoice> lobjChoice = Host().SelectDiagramSymbol(this, mobjLabelSymbolName->text()))
        ShowSymbol(lobjChoice->mstrName);
}

void TFormPropertyTools::LoadSettings()
{
    ShowSymbol(Properties().ReadAsString(u"Symbol"_qs));
}

void TFormPropertyTools::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    aobjProperties.WriteAsString(u"Symbol"_qs, mobjLabelSymbolName->text());
    // The tools draw their centre curve only; the text tool none.
    if (TKVLDataObjectDictionary* lobjVisible = aobjProperties.GetDictionary(u"CurveVisible"_qs)) {
        const bool lblnText = aobjProperties.Exists(u"Text"_qs);
        lobjVisible->WriteAsBoolean(u"Min"_qs, false);
        lobjVisible->WriteAsBoolean(u"Center"_qs, !lblnText);
        lobjVisible->WriteAsBoolean(u"Max"_qs, false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Line

TFormPropertyTools_Line::TFormPropertyTools_Line(TTSNComponentClass& aobjTSNObject,
                                                 TKVLDataObjectDictionary& aobjComponent,
                                                 TPropertyEditMode aenmEditMode, const QPointF& arecFromAS,
                                                 const QPointF& arecToAS)
    : TFormPropertyTools(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyTools_Line"_qs, 130),
      mrecFromAS(arecFromAS), mrecToAS(arecToAS)
{
    const QStringList larrNames = {u"NumberBoxPoint1X"_qs, u"NumberBoxPoint1Y"_qs, u"NumberBoxPoint2X"_qs,
                                   u"NumberBoxPoint2Y"_qs};
    const QStringList larrLabels = {u"Point 1 [A]"_qs, u"Point 1 [s]"_qs, u"Point 2 [A]"_qs,
                                    u"Point 2 [s]"_qs};
    // Even indexes are currents and odd ones are times, so i % 2 == 0 picks the ampere range. The
    // boxes sit at x 12, 162, 312 and 462.
    for (int i = 0; i < 4; ++i)
        mobjBoxes[i] =
            AddCoordinate(larrNames[i], larrLabels[i], QRect(12 + i * 150, 44, 136, 24), i % 2 == 0);
    SetSettingChain({mobjBoxes[0], mobjBoxes[1], mobjBoxes[2], mobjBoxes[3]});
    mobjLineType = AddLineType(u"ComboBoxLineType"_qs, QRect(12, 86, 160, 24));
    mobjLineWidth = AddRadios(u"RadioButtonLineWidth"_qs, carrLineWidths, QPoint(200, 88));
    FormCreate();
}

void TFormPropertyTools_Line::LoadSettings()
{
    TFormPropertyTools::LoadSettings();
    const TKVLDataObjectDictionary& p = Properties();
    // A null point, meaning both coordinates are zero, means none was given; a new line then runs
    // from the low corner of the chart range to the high one.
    QPointF lrecFrom = mrecFromAS.isNull() ? RangeLowAS() : mrecFromAS;
    QPointF lrecTo = mrecToAS.isNull() ? RangeHighAS() : mrecToAS;
    const QString lstrPoints = p.ReadAsString(u"Points"_qs);
    // Stored points win over the given ones. Fewer than two parsed points are ignored, and only
    // the first and last are used, so the save writes back just those two.
    if (!lstrPoints.trimmed().isEmpty()) {
        const TPointFArray larrPoints = TKVLPointFHelper::XYArrayFromString(lstrPoints);
        if (larrPoints.size() >= 2) {
            lrecFrom = larrPoints.first();
            lrecTo = larrPoints.last();
        }
    }
    SetCoordinate(mobjBoxes[0], lrecFrom.x());
    SetCoordinate(mobjBoxes[1], lrecFrom.y());
    SetCoordinate(mobjBoxes[2], lrecTo.x());
    SetCoordinate(mobjBoxes[3], lrecTo.y());
    // A negative index from an unknown or empty name selects the first type, Solid.
    mobjLineType->setCurrentIndex(std::max(0, LineTypeToIndex(p.ReadAsString(u"LineType"_qs))));
    CheckItem(mobjLineWidth, carrLineWidths, p.ReadAsString(u"LineWidth"_qs));
}

void TFormPropertyTools_Line::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    TFormPropertyTools::SaveSettings(aobjProperties);
    // Times keep their significant digits: a line at 0.0456 s must not move to 0.05 s.
    aobjProperties.WriteAsString(
        u"Points"_qs, CurrentText(mobjBoxes[0]->Value()) + u',' + TimeText(mobjBoxes[1]->Value()) + u' ' +
                          CurrentText(mobjBoxes[2]->Value()) + u',' + TimeText(mobjBoxes[3]->Value()));
    aobjProperties.WriteAsString(u"LineType"_qs, IndexToLineType(mobjLineType->currentIndex()));
    aobjProperties.WriteAsString(u"LineWidth"_qs, CheckedItem(mobjLineWidth, carrLineWidths));
}

// ---------------------------------------------------------------------------------------------------
// Marks

TFormPropertyTools_Mark::TFormPropertyTools_Mark(TTSNComponentClass& aobjTSNObject,
                                                 TKVLDataObjectDictionary& aobjComponent,
                                                 TPropertyEditMode aenmEditMode, const QString& astrFormName,
                                                 const QPointF& arecPositionAS, bool ablnFill)
    : TFormPropertyTools(aobjTSNObject, aobjComponent, aenmEditMode, astrFormName, 130),
      mrecPositionAS(arecPositionAS)
{
    mobjX = AddCoordinate(u"NumberBoxPositionX"_qs, u"Position [A]"_qs, QRect(12, 44, 136, 24), true);
    mobjY = AddCoordinate(u"NumberBoxPositionY"_qs, u"Position [s]"_qs, QRect(162, 44, 136, 24), false);
    SetSettingChain({mobjX, mobjY});
    mobjSize = AddRadios(u"RadioButtonSize"_qs, carrSizes, QPoint(12, 86));
    mobjLineWidth = AddRadios(u"RadioButtonLineWidth"_qs, carrLineWidths, QPoint(390, 86));
    // Only circle marks get the Fill box; Load and Save skip it when the pointer is null.
    if (ablnFill)
        mobjFill = AddCheckBox(OwnGroup(), u"CheckBoxFill"_qs, u"Fill"_qs, QRect(390, 44, 120, 22));
    FormCreate();
}

void TFormPropertyTools_Mark::LoadSettings()
{
    TFormPropertyTools::LoadSettings();
    const TKVLDataObjectDictionary& p = Properties();
    // Without a given point or a stored one, the mark starts at the low corner of the chart range.
    QPointF lrecPosition = mrecPositionAS.isNull() ? RangeLowAS() : mrecPositionAS;
    const QString lstrPosition = p.ReadAsString(u"Position"_qs);
    if (!lstrPosition.trimmed().isEmpty()) {
        const TPointFArray larrPoints = TKVLPointFHelper::XYArrayFromString(lstrPosition);
        if (!larrPoints.isEmpty())
            lrecPosition = larrPoints.first();
    }
    SetCoordinate(mobjX, lrecPosition.x());
    SetCoordinate(mobjY, lrecPosition.y());
    // SizeItem turns long or unknown stored names into one of carrSizes before the radio is
    // checked.
    CheckItem(mobjSize, carrSizes, SizeItem(p.ReadAsString(u"Size"_qs)));
    CheckItem(mobjLineWidth, carrLineWidths, p.ReadAsString(u"LineWidth"_qs));
    if (mobjFill != nullptr)
        mobjFill->setChecked(p.ReadAsBoolean(u"Fill"_qs));
}

void TFormPropertyTools_Mark::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    TFormPropertyTools::SaveSettings(aobjProperties);
    // Stored as "x,y"; LoadSettings reads only the first point of it.
    aobjProperties.WriteAsString(u"Position"_qs,
                                 TKVLStringHelper::Format(u"%f,%f"_qs, {mobjX->Value(), mobjY->Value()}));
    aobjProperties.WriteAsString(u"Size"_qs, CheckedItem(mobjSize, carrSizes));
    aobjProperties.WriteAsString(u"LineWidth"_qs, CheckedItem(mobjLineWidth, carrLineWidths));
    if (mobjFill != nullptr)
        aobjProperties.WriteAsBoolean(u"Fill"_qs, mobjFill->isChecked());
}

TFormPropertyTools_CrossMark::TFormPropertyTools_CrossMark(TTSNComponentClass& aobjTSNObject,
                                                           TKVLDataObjectDictionary& aobjComponent,
                                                           TPropertyEditMode aenmEditMode,
                                                           const QPointF& arecPositionAS)
    : TFormPropertyTools_Mark(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyTools_CrossMark"_qs,
                              arecPositionAS, false)
{
}

TFormPropertyTools_CircleMark::TFormPropertyTools_CircleMark(TTSNComponentClass& aobjTSNObject,
                                                             TKVLDataObjectDictionary& aobjComponent,
                                                             TPropertyEditMode aenmEditMode,
                                                             const QPointF& arecPositionAS)
    : TFormPropertyTools_Mark(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyTools_CircleMark"_qs,
                              arecPositionAS, true)
{
}

// ---------------------------------------------------------------------------------------------------
// Text

TFormPropertyTools_Text::TFormPropertyTools_Text(TTSNComponentClass& aobjTSNObject,
                                                 TKVLDataObjectDictionary& aobjComponent,
                                                 TPropertyEditMode aenmEditMode,
                                                 const QPointF& arecPositionAS)
    : TFormPropertyTools(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyTools_Text"_qs, 250),
      mrecPositionAS(arecPositionAS)
{
    QGroupBox* g = OwnGroup();
    mobjMemo = new QPlainTextEdit(g); // owned by the group
    mobjMemo->setObjectName(u"MemoText"_qs);
    mobjMemo->setGeometry(12, 24, 264, 90);
    mobjMemo->setTabChangesFocus(true);
    // SettingsComplete depends on the text, so the buttons are re-evaluated on every edit.
    connect(mobjMemo, &QPlainTextEdit::textChanged, this, [this] { UpdateButtons(); });
    mobjX = AddCoordinate(u"NumberBoxPositionX"_qs, u"Position [A]"_qs, QRect(12, 144, 126, 24), true);
    mobjY = AddCoordinate(u"NumberBoxPositionY"_qs, u"Position [s]"_qs, QRect(150, 144, 126, 24), false);
    SetSettingChain({mobjX, mobjY});

    // The look of the text on the right, laid out so that translated words take the room they need.
    auto* lobjLook = new QWidget(g); // owned by the group
    lobjLook->setObjectName(u"PanelTextLook"_qs);
    // The panel spans x 288 to 640 (width 648 - 288 - 8 = 352) and most of the group's 250 height.
    lobjLook->setGeometry(288, 16, 648 - 288 - 8, 250 - 20);
    auto* lobjGrid = new QGridLayout(lobjLook); // owned by the panel
    lobjGrid->setContentsMargins(0, 0, 0, 0);
    lobjGrid->setHorizontalSpacing(8);
    lobjGrid->setVerticalSpacing(6);
    auto lfncColor = [&](const QString& astrName) {
        auto* lobjButton = new TColorButton(lobjLook); // owned by the panel
        lobjButton->setObjectName(astrName);
        lobjButton->setFixedSize(40, 24);
        // Keeps Enter, pressed while the button has focus, from opening the colour dialog.
        lobjButton->setAutoDefault(false);
        return lobjButton;
    };
    auto lfncRow = [&](const QList<QWidget*>& aarrWidgets) {
        auto* lobjRow = new QHBoxLayout; // owned by the grid once added
        lobjRow->setSpacing(10);
        for (QWidget* lobjWidget : aarrWidgets)
            lobjRow->addWidget(lobjWidget);
        // The trailing stretch keeps each row's widgets packed to the left.
        lobjRow->addStretch();
        return lobjRow;
    };
    // Rows in order: font colour and size, styles, alignment, frame colour/type/visibility, frame
    // width, background.
    int lintRow = 0;
    mobjFontColor = lfncColor(u"ColorButtonFontColor"_qs);
    mobjFontSize = new QComboBox(lobjLook); // owned by the panel
    mobjFontSize->setObjectName(u"ComboBoxFontSize"_qs);
    mobjFontSize->addItems(carrFontSizes);
    lobjGrid->addWidget(AddLabel(lobjLook, u"LabelFontColor"_qs, u"Text color"_qs, QRect()), lintRow, 0);
    lobjGrid->addLayout(
        lfncRow({mobjFontColor, AddLabel(lobjLook, u"LabelFontSize"_qs, u"Size"_qs, QRect()), mobjFontSize}),
        lintRow++, 1);
    // Load and Save cast the index to TFontStyle, so box i stands for style value i and this order
    // must match it.
    const QStringList larrStyles = {u"Bold"_qs, u"Italic"_qs, u"Underline"_qs, u"StrikeOut"_qs};
    QList<QWidget*> larrRow;
    for (int i = 0; i < 4; ++i) {
        mobjStyles[i] =
            AddCheckBox(lobjLook, u"CheckBoxFontStyle"_qs + larrStyles[i], larrStyles[i], QRect());
        larrRow << mobjStyles[i];
    }
    lobjGrid->addLayout(lfncRow(larrRow), lintRow++, 0, 1, 2);
    // Button ids are indexes into carrHorzAligns, which CheckedItem uses on save.
    mobjHorzAlign = new QButtonGroup(this); // owned by the form
    larrRow.clear();
    for (int i = 0; i < 3; ++i) {
        auto* lobjRadio = new QRadioButton(carrHorzAligns[i], lobjLook); // owned by the panel
        lobjRadio->setObjectName(u"RadioButtonHorzAlign"_qs + carrHorzAligns[i]);
        mobjHorzAlign->addButton(lobjRadio, i);
        larrRow << lobjRadio;
    }
    lobjGrid->addLayout(lfncRow(larrRow), lintRow++, 0, 1, 2);

    mobjFrameColor = lfncColor(u"ColorButtonFrameColor"_qs);
    // Made in the own group with an empty rectangle; once its row is added to the grid, the layout
    // moves it into the panel and sizes it.
    mobjFrameType = AddLineType(u"ComboBoxFrameType"_qs, QRect());
    mobjFrameVisible = AddCheckBox(lobjLook, u"CheckBoxFrameVisible"_qs, u"Frame"_qs, QRect());
    lobjGrid->addWidget(AddLabel(lobjLook, u"LabelFrameColor"_qs, u"Frame color"_qs, QRect()), lintRow, 0);
    lobjGrid->addLayout(lfncRow({mobjFrameColor, mobjFrameType, mobjFrameVisible}), lintRow++, 1);
    // The radios are first placed in the own group at a zero point; the grid takes them over as it
    // does the frame type combo.
    mobjFrameWidth = AddRadios(u"RadioButtonFrameWidth"_qs, carrLineWidths, QPoint());
    larrRow.clear();
    for (QAbstractButton* lobjRadio : mobjFrameWidth->buttons())
        larrRow << lobjRadio;
    lobjGrid->addLayout(lfncRow(larrRow), lintRow++, 1);

    mobjBackColor = lfncColor(u"ColorButtonBackColor"_qs);
    mobjTransparent = AddCheckBox(lobjLook, u"CheckBoxTransparent"_qs, u"Transparent"_qs, QRect());
    lobjGrid->addWidget(AddLabel(lobjLook, u"LabelBackColor"_qs, u"Background"_qs, QRect()), lintRow, 0);
    lobjGrid->addLayout(lfncRow({mobjBackColor, mobjTransparent}), lintRow++, 1);
    // The empty row below the last one takes the spare height, so the rows stay at the top.
    lobjGrid->setRowStretch(lintRow, 1);
    lobjGrid->setColumnStretch(1, 1);
    for (TColorButton* lobjButton : {mobjFontColor, mobjFrameColor, mobjBackColor})
        connect(lobjButton, &QPushButton::clicked, this, [this, lobjButton] { PickColor(lobjButton); });
    FormCreate();
}

void TFormPropertyTools_Text::LoadSettings()
{
    TFormPropertyTools::LoadSettings();
    const TKVLDataObjectDictionary& p = Properties();
    // The stored Text goes through the language helper in both directions; SaveSettings hands it
    // the old stored value so the edit can be set into it.
    mobjMemo->setPlainText(Host().MultiLang().LocaleText(p.ReadAsString(u"Text"_qs)));
    QPointF lrecPosition = mrecPositionAS.isNull() ? DefaultTextPositionAS() : mrecPositionAS;
    const QString lstrPosition = p.ReadAsString(u"Position"_qs);
    if (!lstrPosition.trimmed().isEmpty()) {
        const TPointFArray larrPoints = TKVLPointFHelper::XYArrayFromString(lstrPosition);
        if (!larrPoints.isEmpty())
            lrecPosition = larrPoints.first();
    }
    SetCoordinate(mobjX, lrecPosition.x());
    SetCoordinate(mobjY, lrecPosition.y());
    mobjFontColor->SetColor(TKVLColorHelper::FromWebColor(p.ReadAsString(u"FontColor"_qs)));
    // A missing size reads as 11; the combo is matched by text, not by value.
    mobjFontSize->setCurrentIndex(mobjFontSize->findText(Shortest(p.ReadAsFloat(u"FontSize"_qs, 11))));
    const TFontStyles lsetStyles = TextToFontStyles(p.ReadAsString(u"FontStyle"_qs));
    for (int i = 0; i < 4; ++i)
        mobjStyles[i]->setChecked(lsetStyles.Contains(static_cast<TFontStyle>(i)));
    const int lintAlign = carrHorzAligns.indexOf(p.ReadAsString(u"HorzAlign"_qs));
    // An unknown or empty alignment checks "Left".
    mobjHorzAlign->button(std::max(0, lintAlign))->setChecked(true);
    mobjFrameColor->SetColor(TKVLColorHelper::FromWebColor(p.ReadAsString(u"FrameColor"_qs)));
    mobjFrameType->setCurrentIndex(std::max(0, LineTypeToIndex(p.ReadAsString(u"FrameType"_qs))));
    CheckItem(mobjFrameWidth, carrLineWidths, p.ReadAsString(u"FrameWidth"_qs));
    // Both of these default to true when the key is missing.
    mobjFrameVisible->setChecked(p.ReadAsBoolean(u"FrameVisible"_qs, true));
    mobjBackColor->SetColor(TKVLColorHelper::FromWebColor(p.ReadAsString(u"BackColor"_qs)));
    mobjTransparent->setChecked(p.ReadAsBoolean(u"Transparent"_qs, true));
}

QPointF TFormPropertyTools_Text::DefaultTextPositionAS() const
{
    // Near the top left of what the chart shows now: the box hangs below and right of its anchor, so it
    // starts wholly in sight.
    const TChartScene& lobjScene = Host().ChartScene();
    QPointF lrecPosition =
        TextAnchorInView(lobjScene.AxisRange(TChartAxisId::Bottom), lobjScene.AxisRange(TChartAxisId::Left));
    TruncateToThreeDigits(lrecPosition);
    return lrecPosition;
}

// Returns the anchor 5% in from the left and 5% down from the top on log axes. For amperes 1 to
// 10000 (log 0 to 4) this gives 10^0.2 ≈ 1.58 A; for seconds 0.01 to 1000 (log -2 to 3) it gives
// 10^(3 - 0.25) ≈ 562 s.
QPointF TextAnchorInView(const TChartRange& arecAmperes, const TChartRange& arecSeconds)
{
    if (!arecAmperes.IsValid() || !arecSeconds.IsValid())
        return {};
    const double ldblA0 = std::log10(arecAmperes.mdblMin), ldblA1 = std::log10(arecAmperes.mdblMax);
    const double ldblS0 = std::log10(arecSeconds.mdblMin), ldblS1 = std::log10(arecSeconds.mdblMax);
    return {std::pow(10.0, ldblA0 + 0.05 * (ldblA1 - ldblA0)),
            std::pow(10.0, ldblS1 - 0.05 * (ldblS1 - ldblS0))};
}

bool TFormPropertyTools_Text::SettingsComplete() const
{
    // Any non-empty text counts, including text that is only spaces.
    return !mobjMemo->toPlainText().isEmpty();
}

void TFormPropertyTools_Text::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    TFormPropertyTools::SaveSettings(aobjProperties);
    // Read before it is overwritten, because SetLocaleText needs the old value.
    const QString lstrOld = aobjProperties.ReadAsString(u"Text"_qs);
    aobjProperties.WriteAsString(u"Text"_qs,
                                 Host().MultiLang().SetLocaleText(lstrOld, mobjMemo->toPlainText()));
    aobjProperties.WriteAsString(u"Position"_qs,
                                 TKVLStringHelper::Format(u"%f,%f"_qs, {mobjX->Value(), mobjY->Value()}));
    aobjProperties.WriteAsString(u"FontColor"_qs, TKVLColorHelper::ToWebColor(mobjFontColor->Color()));
    // The size comes from the combo text; with no selection the text is empty and 0 is stored.
    aobjProperties.WriteAsFloat(u"FontSize"_qs, mobjFontSize->currentText().toDouble());
    TFontStyles lsetStyles;
    for (int i = 0; i < 4; ++i) {
        if (mobjStyles[i]->isChecked())
            lsetStyles.Include(static_cast<TFontStyle>(i));
    }
    aobjProperties.WriteAsString(u"FontStyle"_qs, FontStylesToText(lsetStyles));
    aobjProperties.WriteAsString(u"HorzAlign"_qs, CheckedItem(mobjHorzAlign, carrHorzAligns));
    aobjProperties.WriteAsString(u"FrameColor"_qs, TKVLColorHelper::ToWebColor(mobjFrameColor->Color()));
    aobjProperties.WriteAsString(u"FrameType"_qs, IndexToLineType(mobjFrameType->currentIndex()));
    aobjProperties.WriteAsString(u"FrameWidth"_qs, CheckedItem(mobjFrameWidth, carrLineWidths));
    aobjProperties.WriteAsBoolean(u"FrameVisible"_qs, mobjFrameVisible->isChecked());
    aobjProperties.WriteAsString(u"BackColor"_qs, TKVLColorHelper::ToWebColor(mobjBackColor->Color()));
    aobjProperties.WriteAsBoolean(u"Transparent"_qs, mobjTransparent->isChecked());
}

// ---------------------------------------------------------------------------------------------------
// Custom curve

TFormPropertyTools_CustomCurve::TFormPropertyTools_CustomCurve(TTSNComponentClass& aobjTSNObject,
                                                               TKVLDataObjectDictionary& aobjComponent,
                                                               TPropertyEditMode aenmEditMode)
    : TFormPropertyTools(aobjTSNObject, aobjComponent, aenmEditMode, u"FormPropertyTools_CustomCurve"_qs, 250)
{
    QGroupBox* g = OwnGroup();
    // Column 0 holds the row number, column 1 the current and column 2 the time.
    mobjGrid = CreateCurvePointGrid(g, Host().MultiLang());
    mobjGrid->setGeometry(12, 20, 400, 220);
    // Typing into the last row may append a new typing row, and it can change whether the settings
    // are complete.
    connect(mobjGrid, &QTableWidget::itemChanged, this, [this] {
        AddTypingRow();
        UpdateButtons();
    });
    mobjImport = AddButton(g, u"ButtonImport"_qs, u"Import..."_qs, QRect(430, 20, 110, 28));
    mobjClear = AddButton(g, u"ButtonClear"_qs, u"Clear"_qs, QRect(430, 56, 110, 28));
    connect(mobjImport, &QPushButton::clicked, this, &TFormPropertyTools_CustomCurve::ButtonImportClick);
    connect(mobjClear, &QPushButton::clicked, this, &TFormPropertyTools_CustomCurve::ButtonClearClick);
    mobjLineType = AddLineType(u"ComboBoxLineType"_qs, QRect(430, 110, 200, 24));
    mobjLineWidth = AddRadios(u"RadioButtonLineWidth"_qs, carrLineWidths, QPoint(430, 146));
    // The radios are narrowed to 66 so that all three fit beside the grid.
    for (QAbstractButton* lobjRadio : mobjLineWidth->buttons())
        lobjRadio->resize(66, lobjRadio->height());
    FormCreate();
}

void TFormPropertyTools_CustomCurve::SetPoints(const QString& astrPoints)
{
    // The typing row is added after the rows are filled, so an empty value still leaves one row to
    // type into.
    FillCurvePointGrid(*mobjGrid, CurvePointRows(astrPoints));
    AddTypingRow();
    UpdateButtons();
}

void TFormPropertyTools_CustomCurve::AddTypingRow()
{
    // Points are typed into an empty last row; once it holds both values another one follows.
    const int lintLast = mobjGrid->rowCount() - 1;
    const auto lfncFilled = [this](int aintRow, int aintColumn) {
        const QTableWidgetItem* lobjItem = mobjGrid->item(aintRow, aintColumn);
        return lobjItem != nullptr && !lobjItem->text().trimmed().isEmpty();
    };
    // An empty grid (lintLast is -1) always gets a row. Otherwise a row is added only when the
    // last one holds both a current and a time.
    if (lintLast >= 0 && !(lfncFilled(lintLast, 1) && lfncFilled(lintLast, 2)))
        return;
    // Blocks itemChanged while inserting, so the handler in the constructor does not run again for
    // this row.
    const QSignalBlocker lobjBlocker(mobjGrid);
    mobjGrid->insertRow(lintLast + 1);
    // Numbers shown are 1-based: with rows 0 to 2 present, the new row 3 is labelled "4".
    auto* lobjNo = new QTableWidgetItem(QString::number(lintLast + 2));
    // Enabled only, so the number can be neither edited nor selected.
    lobjNo->setFlags(Qt::ItemIsEnabled);
    lobjNo->setTextAlignment(Qt::AlignCenter);
    mobjGrid->setItem(lintLast + 1, 0, lobjNo);
}

QString TFormPropertyTools_CustomCurve::Points() const
{
    QList<TCurvePointRow> larrRows;
    for (int i = 0; i < mobjGrid->rowCount(); ++i) {
        const QTableWidgetItem* lobjCurrent = mobjGrid->item(i, 1);
        const QTableWidgetItem* lobjTime = mobjGrid->item(i, 2);
        // Only rows with two numbers count; the typing row and half-typed rows do not.
        if (lobjCurrent == nullptr || lobjTime == nullptr)
            continue;
        bool lblnCurrent = false;
        bool lblnTime = false;
        const double ldblCurrent = lobjCurrent->text().trimmed().toDouble(&lblnCurrent);
        const double ldblTime = lobjTime->text().trimmed().toDouble(&lblnTime);
        if (lblnCurrent && lblnTime)
            larrRows.append({CurrentText(ldblCurrent), TimeText(ldblTime)});
    }
    // Values are rewritten through CurrentText and TimeText before being joined, so the stored
    // text may differ from what was typed.
    return CurvePointRowsText(larrRows);
}

void TFormPropertyTools_CustomCurve::ImportFile(const QString& astrPath)
{
    // Cleared first, so a file that fails leaves an empty grid and no import data.
    marrImportData.clear();
    SetPoints(QString());
    try {
        QStringList larrLines;
        const QString lstrPoints = ReadCurvePointsCsv(astrPath, &larrLines);
        SetPoints(lstrPoints);
        // Set only after the points were read and shown.
        marrImportData = larrLines;
    } catch (const TCurvePointsCsvError& e) {
        const TKVLFmxLang& lobjLang = Host().MultiLang();
        // A line at fault is named, so that the file can be mended.
        const QString lstrMessage =
            e.Line() > 0
                ? TKVLStringHelper::Format(lobjLang.MessageText(u"ErrorInvalidCSVFileLine"_qs), {e.Line()})
                : lobjLang.MessageText(u"ErrorInvalidCSVFile"_qs);
        Host().ShowMessage(lstrMessage, TTSNHostMessage::Error);
    } catch (const TKVLError&) {
        Host().ShowMessage(Host().MultiLang().MessageText(u"ErrorInvalidCSVFile"_qs), TTSNHostMessage::Error);
    }
}

void TFormPropertyTools_CustomCurve::ButtonImportClick()
{
    // Gives "<translated label> (*.csv)".
    const QString lstrFilter =
        TKVLStringHelper::Format(u"%s (*.%s)"_qs, {LabelText(u"FileType.csv"_qs), u"csv"_qs});
    const QString lstrPath = QFileDialog::getOpenFileName(this, QString(), QString(), lstrFilter);
    // A cancelled file dialog returns an empty path and nothing changes.
    if (!lstrPath.isEmpty())
        ImportFile(lstrPath);
}

void TFormPropertyTools_CustomCurve::ButtonClearClick()
{
    // Nothing is cleared unless the user confirms.
    if (!Host().ShowMessage(Host().MultiLang().MessageText(u"ConfirmClearData"_qs),
                            TTSNHostMessage::Confirmation))
        return;
    marrImportData.clear();
    SetPoints(QString());
}

void TFormPropertyTools_CustomCurve::LoadSettings()
{
    TFormPropertyTools::LoadSettings();
    const TKVLDataObjectDictionary& p = Properties();
    SetPoints(p.ReadAsString(u"Points"_qs));
    mobjLineType->setCurrentIndex(std::max(0, LineTypeToIndex(p.ReadAsString(u"LineType"_qs))));
    CheckItem(mobjLineWidth, carrLineWidths, p.ReadAsString(u"LineWidth"_qs));
}

bool TFormPropertyTools_CustomCurve::SettingsComplete() const
{
    // True once at least one row holds two numbers that can be read.
    return !Points().isEmpty();
}

void TFormPropertyTools_CustomCurve::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    TFormPropertyTools::SaveSettings(aobjProperties);
    aobjProperties.WriteAsString(u"Points"_qs, Points());
    aobjProperties.WriteAsString(u"LineType"_qs, IndexToLineType(mobjLineType->currentIndex()));
    aobjProperties.WriteAsString(u"LineWidth"_qs, CheckedItem(mobjLineWidth, carrLineWidths));
}
