/*
 * Connects a pane's category, filter, sort and list controls to catalogue queries, and draws
 * manufacturer logos. A category change resets every filter under signal blockers and runs one
 * query. Typed filter changes restart a single-shot timer, so only the last of a burst queries.
 * Refresh() fills the list from the database callback, sorts model numbers naturally and attaches
 * per-model descriptions cached per category. The delegate then draws each description in a column
 * after the model text. Logos are painted once per logo name and kept in a static cache.
 */
#include "library/browser.h"

#include "foundation/lang.h"
#include "library/sqlite_db.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace {

// The model filter: at most 20 characters, letters turned into upper case as they are typed, so the
// filter reads like the model numbers it matches.
class TUpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Turns the text to upper case in place and accepts anything; the 20-character limit comes
    // from the line edit's max length set in the constructor, not from here.
    State validate(QString& astrInput, int&) const override
    {
        astrInput = astrInput.toUpper();
        return Acceptable;
    }
    void fixup(QString& astrInput) const override { astrInput = astrInput.toUpper(); }
};

// Takes the text before the first colon as the category id, e.g. "MOT:Motors" gives "MOT"; an
// entry without a colon is returned whole.
QString CategoryIdOf(const QString& astrEntry)
{
    return astrEntry.section(QLatin1Char(':'), 0, 0);
}

// Draws each model's description after its model text, in the list's muted text colour, all
// descriptions starting at one column so that they read as a table.
class TModelItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Set by Refresh() after each rebuild to the widest model text plus a gap, so all descriptions
    // start at one x offset.
    void SetModelColumnWidth(int aintWidth) { mintModelColumn = aintWidth; }

    void paint(QPainter* aobjPainter, const QStyleOptionViewItem& arecOption,
               const QModelIndex& aobjIndex) const override
    {
        // The base draws the background, selection and the model text that initStyleOption elided;
        // the description is drawn over the rest of the row.
        QStyledItemDelegate::paint(aobjPainter, arecOption, aobjIndex);
        const QString lstrDescription = aobjIndex.data(TComponentBrowser::cintRoleDescription).toString();
        if (lstrDescription.isEmpty())
            return;
        // The description rectangle starts at the model column and stops 4 px before the row's
        // right edge; below 24 px there is no room for a readable elided text, so nothing is
        // drawn.
        const QRect lrecText = arecOption.rect.adjusted(ModelColumn(arecOption.rect), 0, -4, 0);
        if (lrecText.width() < 24)
            return;
        const bool lblnSelected = arecOption.state & QStyle::State_Selected;
        QColor lclrText = arecOption.palette.color(lblnSelected ? QPalette::HighlightedText : QPalette::Text);
        // Unselected rows draw the description in the text colour at 60% opacity; selected rows
        // keep the full highlighted text colour so it stays readable on the selection.
        if (!lblnSelected)
            lclrText.setAlphaF(0.6f);
        aobjPainter->save();
        aobjPainter->setPen(lclrText);
        aobjPainter->setFont(arecOption.font);
        aobjPainter->drawText(
            lrecText, Qt::AlignLeft | Qt::AlignVCenter,
            arecOption.fontMetrics.elidedText(lstrDescription, Qt::ElideRight, lrecText.width()));
        aobjPainter->restore();
    }

    // The model text alone is drawn by the base; the description is not part of the item's text.
    void initStyleOption(QStyleOptionViewItem* arecOption, const QModelIndex& aobjIndex) const override
    {
        QStyledItemDelegate::initStyleOption(arecOption, aobjIndex);
        // The row keeps its whole width (the selection spans it); the model text keeps its column.
        if (!aobjIndex.data(TComponentBrowser::cintRoleDescription).toString().isEmpty())
            arecOption->text = arecOption->fontMetrics.elidedText(arecOption->text, Qt::ElideRight,
                                                                  ModelColumn(arecOption->rect) - 8);
    }

private:
    // The model texts keep at most half the row; longer ones are cut there (their tool tip has them).
    int ModelColumn(const QRect& arecRow) const
    {
        // The column is the measured width, capped at half the row but never below 60 px. For a
        // 400 px row and a measured 150 it is min(150, 200) = 150; for a 100 px row it is min(150,
        // max(60, 50)) = 60.
        return std::min(mintModelColumn, std::max(60, arecRow.width() / 2));
    }

    // Used until the first Refresh() measures the model texts.
    int mintModelColumn = 120;
};

} // namespace

// Looks a control up by object name among the pane's children and throws TKVLError when it is
// absent, so the constructor fails at once instead of keeping a null pointer.
template <class T> T* TComponentBrowser::Control(QWidget* aobjPane, const char* astrName)
{
    T* objControl = aobjPane->findChild<T*>(QString::fromLatin1(astrName));
    if (objControl == nullptr)
        throw TKVLError(
            QStringLiteral("The component browser has no control \"%1\".").arg(QLatin1String(astrName)));
    return objControl;
}

// All controls are looked up first, so a missing one throws before any signal is connected.
TComponentBrowser::TComponentBrowser(QWidget* aobjPane, const TKVLFmxLang& aobjLang,
                                     TComponentBrowserContext aobjContext)
    : QObject(aobjPane), mobjLang(aobjLang), mobjContext(std::move(aobjContext))
{
    setObjectName("ComponentBrowser");
    mobjCategory = Control<QComboBox>(aobjPane, "ComboBoxDeviceCategory");
    mobjList = Control<QListWidget>(aobjPane, "ListBoxComponents");
    mobjManufacturer = Control<QComboBox>(aobjPane, "ComboBoxComponentsFilterManufacturer");
    mobjModelNo = Control<QLineEdit>(aobjPane, "EditComponentsFilterModelNo");
    mobjFrameCurrent = Control<QComboBox>(aobjPane, "ComboEditComponentsFilterFrameCurrent");
    mobjDiscontinued = Control<QCheckBox>(aobjPane, "CheckBoxComponentsDiscontinued");
    mobjSortModelNo = Control<QRadioButton>(aobjPane, "RadioButtonSortModelNo");
    mobjSortFrame = Control<QRadioButton>(aobjPane, "RadioButtonSortFrame");

    mobjCategory->setMaxVisibleItems(12);
    mobjList->setDragDropMode(QAbstractItemView::NoDragDrop);
    mobjList->setSelectionMode(QAbstractItemView::SingleSelection);
    mobjList->setProperty("StyleLookup", QStringLiteral("ListBoxComponentsStyle1"));
    mobjList->setAlternatingRowColors(true);
    mobjList->setItemDelegate(new TModelItemDelegate(mobjList)); // owned by the list
    // The double-click filter is installed on the viewport, because the mouse events go to the
    // viewport and not to the list widget itself.
    mobjList->viewport()->installEventFilter(this);
    mobjModelNo->setMaxLength(20);
    mobjModelNo->setValidator(new TUpperCaseValidator(mobjModelNo));
    // Makes sure one sort button is checked, so SortOrder() always matches a visible choice.
    if (!mobjSortModelNo->isChecked() && !mobjSortFrame->isChecked())
        mobjSortModelNo->setChecked(true);

    // Single-shot and restarted by each FilterChanged(), so typing several keys leads to one query
    // once input pauses for cintDeferMilliseconds.
    mobjTimerFilterChanged = new QTimer(this);
    mobjTimerFilterChanged->setObjectName("TimerComponentFilterChanged");
    mobjTimerFilterChanged->setSingleShot(true);
    mobjTimerFilterChanged->setInterval(cintDeferMilliseconds);
    connect(mobjTimerFilterChanged, &QTimer::timeout, this,
            &TComponentBrowser::TimerComponentFilterChangedTimer);
    // The append callback runs from this timer, after the double click has finished and the list
    // has settled on the clicked item, not inside the mouse event.
    mobjTimerItemDblClicked = new QTimer(this);
    mobjTimerItemDblClicked->setObjectName("TimerComponentsItemDblClicked");
    mobjTimerItemDblClicked->setSingleShot(true);
    mobjTimerItemDblClicked->setInterval(cintDeferMilliseconds);
    connect(mobjTimerItemDblClicked, &QTimer::timeout, this, [this] {
        if (mobjContext.mevtAppend)
            mobjContext.mevtAppend();
    });

    // A category change goes through SyncCategory, which ignores a signal that leaves the category
    // id unchanged.
    connect(mobjCategory, &QComboBox::currentIndexChanged, this, [this] { SyncCategory(); });
    // A manufacturer choice queries at once, without the timer, but only while the context allows
    // filtering.
    connect(mobjManufacturer, &QComboBox::currentIndexChanged, this, [this] {
        if (FilterEnabled())
            Refresh();
    });
    connect(mobjModelNo, &QLineEdit::textChanged, this, &TComponentBrowser::FilterChanged);
    connect(mobjFrameCurrent, &QComboBox::currentTextChanged, this, &TComponentBrowser::FilterChanged);
    connect(mobjDiscontinued, &QCheckBox::toggled, this, &TComponentBrowser::FilterChanged);
    // Each button of the pair reports its own toggle; the one that became checked refreshes.
    for (QRadioButton* objButton : {mobjSortModelNo, mobjSortFrame})
        connect(objButton, &QRadioButton::toggled, this, [this](bool ablnChecked) {
            if (ablnChecked)
                Refresh();
        });
}

// Empty when no category is chosen (index -1); otherwise the id part of the current entry.
QString TComponentBrowser::SelectedCategory() const
{
    return mobjCategory->currentIndex() < 0 ? QString() : CategoryIdOf(mobjCategory->currentText());
}

qint64 TComponentBrowser::SelectedComponentID() const
{
    const QListWidgetItem* objItem = mobjList->currentItem();
    // -1 marks "no component selected".
    return objItem ? objItem->data(cintRoleID).toLongLong() : -1;
}

TComponentsSortOrder TComponentBrowser::SortOrder() const
{
    return mobjSortFrame->isChecked() ? tsqSortOrder_Frame : tsqSortOrder_ModelNo;
}

bool TComponentBrowser::FilterEnabled() const
{
    // With no callback set, filtering is always enabled.
    return !mobjContext.mevtFilterEnabled || mobjContext.mevtFilterEnabled();
}

const TApplicationDataModule* TComponentBrowser::Database() const
{
    // Null when no database callback is set; callers then show an empty list.
    return mobjContext.mevtDatabase ? mobjContext.mevtDatabase() : nullptr;
}

void TComponentBrowser::SyncCategory()
{
    // Compares with the category last loaded, so re-selecting the same id does not reset the
    // filters.
    if (SelectedCategory() != mstrCategory)
        CategoryChanged();
}

void TComponentBrowser::CategoryChanged()
{
    // Stops a pending deferred refresh so it does not run a second query after the one below.
    mobjTimerFilterChanged->stop();
    mstrCategory = SelectedCategory();
    // Clearing the cached category makes Descriptions() read them again for the new category.
    mstrDescriptionsFor.clear(); // read again with the lists
    const TApplicationDataModule* objDatabase = Database();
    QStringList arrManufacturers;
    QStringList arrFrames;
    // Without a database or category both lists stay empty and the filter combos are cleared.
    if (objDatabase != nullptr && !mstrCategory.isEmpty()) {
        objDatabase->QueryManufacturers(arrManufacturers, mstrCategory, mobjLang.LabelText("Any"));
        objDatabase->QueryFrameCurrents(arrFrames, mstrCategory);
    }
    {
        // The filters are reset as one step; the query below is the only one.
        const QSignalBlocker objBlockManufacturer(mobjManufacturer);
        const QSignalBlocker objBlockModel(mobjModelNo);
        const QSignalBlocker objBlockFrame(mobjFrameCurrent);
        const QSignalBlocker objBlockDiscontinued(mobjDiscontinued);
        mobjManufacturer->clear();
        mobjManufacturer->addItems(arrManufacturers);
        // Index 0 is the first entry, passed to the query as the "Any" label; Refresh() treats
        // index 0 as no manufacturer filter.
        mobjManufacturer->setCurrentIndex(arrManufacturers.isEmpty() ? -1 : 0);
        mobjModelNo->clear();
        mobjFrameCurrent->clear();
        mobjFrameCurrent->addItems(arrFrames);
        mobjFrameCurrent->setCurrentIndex(-1);
        mobjFrameCurrent->setEditText(QString());
        mobjDiscontinued->setChecked(false);
    }
    // The only query for the new category; the blockers above kept the filter resets from starting
    // their own.
    Refresh();
}

QHash<qint64, QString> QueryModelDescriptions(const TApplicationDataModule& aobjDatabase,
                                              const QString& astrCategory)
{
    QHash<qint64, QString> lobjDescriptions;
    // A catalogue without a file path gives no descriptions, rather than an open failure.
    if (aobjDatabase.DatabasePath().isEmpty())
        return lobjDescriptions;
    TSQLiteConnection lobjDb(aobjDatabase.DatabasePath(), TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery =
        lobjDb.Prepare(QStringLiteral("SELECT F_ID, F_Specification, F_Characteristics, F_ModelName "
                                      "FROM M_Components WHERE F_Category = :P_Category COLLATE NOCASE"));
    lobjQuery.BindText(QStringLiteral("P_Category"), astrCategory);
    const QString& lstrLanguage = aobjDatabase.Language();
    // Reads a column as its text in the catalogue's language, trimmed, with an empty string as the
    // default.
    auto lfncText = [&](int aintColumn) {
        return TApplicationDataModule::LocalText(lobjQuery.ColumnText(aintColumn), lstrLanguage, QString())
            .trimmed();
    };
    while (lobjQuery.Step()) {
        QStringList larrParts;
        // Specification and characteristics are joined with ", ", skipping empty ones; e.g.
        // "3-phase" and "" give "3-phase". When both are empty, the model name is used, and that
        // too may be empty.
        for (int i : {1, 2}) {
            if (const QString lstrPart = lfncText(i); !lstrPart.isEmpty())
                larrParts << lstrPart;
        }
        if (larrParts.isEmpty())
            larrParts << lfncText(3);
        // Keyed by component id, which Refresh() uses to look up each list item's description.
        lobjDescriptions.insert(lobjQuery.ColumnInteger(0), larrParts.join(QStringLiteral(", ")));
    }
    return lobjDescriptions;
}

const QHash<qint64, QString>& TComponentBrowser::Descriptions(const TApplicationDataModule& aobjDatabase,
                                                              const QString& astrCategory)
{
    // The cache is keyed by category; an empty mstrDescriptionsFor forces a new read.
    if (mstrDescriptionsFor != astrCategory) {
        // A catalogue that cannot tell them still lists its models: without descriptions.
        try {
            mobjDescriptions = QueryModelDescriptions(aobjDatabase, astrCategory);
        } catch (const TKVLError&) {
            // On a query error the map stays empty, yet the category is still recorded below, so
            // the read is not retried until the category or the language changes.
            mobjDescriptions.clear();
        }
        mstrDescriptionsFor = astrCategory;
    }
    return mobjDescriptions;
}

// Splits both strings into alternating runs of digits and non-digits and compares run by run;
// returns -1, 0 or 1. E.g. "M9" against "M10": the "M" runs tie, then 9 is shorter than 10, so -1.
int CompareNaturally(const QString& astrLeft, const QString& astrRight)
{
    qsizetype i = 0, j = 0;
    while (i < astrLeft.size() && j < astrRight.size()) {
        const bool lblnDigitLeft = astrLeft.at(i).isDigit(), lblnDigitRight = astrRight.at(j).isDigit();
        qsizetype lintEndLeft = i, lintEndRight = j;
        while (lintEndLeft < astrLeft.size() && astrLeft.at(lintEndLeft).isDigit() == lblnDigitLeft)
            ++lintEndLeft;
        while (lintEndRight < astrRight.size() && astrRight.at(lintEndRight).isDigit() == lblnDigitRight)
            ++lintEndRight;
        const QStringView lstrLeft = QStringView(astrLeft).mid(i, lintEndLeft - i);
        const QStringView lstrRight = QStringView(astrRight).mid(j, lintEndRight - j);
        int lintOrder = 0;
        if (lblnDigitLeft && lblnDigitRight) {
            // By value, whatever the length: leading zeros do not count, a longer number is larger.
            auto lfncTrim = [](QStringView astrRun) {
                qsizetype k = 0;
                // Keeps at least one character, so "000" trims to "0" and "007" equals "7".
                while (k + 1 < astrRun.size() && astrRun.at(k) == u'0')
                    ++k;
                return astrRun.mid(k);
            };
            const QStringView lstrA = lfncTrim(lstrLeft), lstrB = lfncTrim(lstrRight);
            lintOrder =
                lstrA.size() != lstrB.size() ? (lstrA.size() < lstrB.size() ? -1 : 1) : lstrA.compare(lstrB);
        } else {
            // Text runs, and a digit run against a text run, compare case-insensitively by
            // character.
            lintOrder = lstrLeft.compare(lstrRight, Qt::CaseInsensitive);
        }
        if (lintOrder != 0)
            return lintOrder < 0 ? -1 : 1;
        i = lintEndLeft;
        j = lintEndRight;
    }
    // All runs tied; the string with text left over is larger, so "M1" sorts before "M1A".
    if (i < astrLeft.size())
        return 1;
    return j < astrRight.size() ? -1 : 0;
}

void SortNaturally(std::vector<TTSNComponentListItem>& aarrItems)
{
    // Stable, so items whose texts compare equal (e.g. "m7" and "M07") keep the order the database
    // returned.
    std::stable_sort(aarrItems.begin(), aarrItems.end(),
                     [](const TTSNComponentListItem& aobjLeft, const TTSNComponentListItem& aobjRight) {
                         return CompareNaturally(aobjLeft.mstrText, aobjRight.mstrText) < 0;
                     });
}

// Re-reads language-dependent texts; the description cache is dropped even when no category is
// shown.
void TComponentBrowser::MultiLangChanged()
{
    mstrDescriptionsFor.clear();
    // Only when the list shows the selected category is there anything to re-read.
    if (mstrCategory.isEmpty() || mstrCategory != SelectedCategory())
        return;
    const TApplicationDataModule* objDatabase = Database();
    if (objDatabase != nullptr) {
        QStringList arrManufacturers;
        objDatabase->QueryManufacturers(arrManufacturers, mstrCategory, mobjLang.LabelText("Any"));
        const QSignalBlocker objBlocker(mobjManufacturer);
        const int intIndex = mobjManufacturer->currentIndex();
        mobjManufacturer->clear();
        mobjManufacturer->addItems(arrManufacturers);
        // Keeps the chosen position, clamped to the new count; e.g. index 3 with two entries
        // becomes 1, and -1 or an empty list gives -1.
        mobjManufacturer->setCurrentIndex(qMin(intIndex, mobjManufacturer->count() - 1));
    }
    Refresh();
}

void TComponentBrowser::Refresh()
{
    // A pending deferred refresh would only repeat this query.
    mobjTimerFilterChanged->stop();
    std::vector<TTSNComponentListItem> arrItems;
    const TApplicationDataModule* objDatabase = Database();
    const QString strCategory = SelectedCategory();
    if (objDatabase != nullptr && !strCategory.isEmpty()) {
        // Index 0 (the "Any" entry) and -1 both mean no manufacturer filter.
        const QString strManufacturer =
            mobjManufacturer->currentIndex() > 0 ? mobjManufacturer->currentText() : QString();
        objDatabase->QueryComponents(arrItems, strCategory, mobjModelNo->text(),
                                     mobjFrameCurrent->currentText(), strManufacturer,
                                     mobjDiscontinued->isChecked(), SortOrder());
    }
    // Model-number order is re-sorted naturally here; frame order keeps the database's order.
    if (SortOrder() == tsqSortOrder_ModelNo)
        SortNaturally(arrItems);
    // An empty map kept alive for the reference below when there is no database or category.
    const QHash<qint64, QString> objNone;
    const QHash<qint64, QString>& objDescriptions =
        objDatabase != nullptr && !strCategory.isEmpty() ? Descriptions(*objDatabase, strCategory) : objNone;
    {
        // Signals stay blocked while the list is rebuilt; the current-row change after the block
        // is emitted normally.
        const QSignalBlocker objBlocker(mobjList);
        mobjList->clear();
        const QFontMetrics objMetrics = mobjList->fontMetrics();
        int intModelColumn = 0;
        for (const TTSNComponentListItem& objEntry : arrItems) {
            auto* objItem = new QListWidgetItem(objEntry.mstrText, mobjList);
            const QString strDescription = objDescriptions.value(objEntry.mintID);
            objItem->setData(cintRoleID, objEntry.mintID);
            objItem->setData(cintRoleModelNo, objEntry.mstrModelNo);
            objItem->setData(cintRoleDescription, strDescription);
            objItem->setToolTip(strDescription.isEmpty()
                                    ? objEntry.mstrModelNo
                                    : objEntry.mstrModelNo + QStringLiteral(": ") + strDescription);
            // Tracks the widest model text; the column width set below adds the width of "MM" plus
            // 8 px as the gap before descriptions.
            intModelColumn = std::max(intModelColumn, objMetrics.horizontalAdvance(objEntry.mstrText));
        }
        if (auto* objDelegate = dynamic_cast<TModelItemDelegate*>(mobjList->itemDelegate()))
            objDelegate->SetModelColumnWidth(intModelColumn +
                                             objMetrics.horizontalAdvance(QStringLiteral("MM")) + 8);
    }
    // The first row becomes current, so a non-empty list always has a selection after a refresh.
    if (mobjList->count() > 0)
        mobjList->setCurrentRow(0);
    if (mobjContext.mevtUpdateUIState)
        mobjContext.mevtUpdateUIState();
}

// Signals are not blocked: each change starts the deferred timer or, for the manufacturer,
// refreshes at once if the index changed.
void TComponentBrowser::ClearFilter()
{
    if (mobjManufacturer->count() > 0)
        mobjManufacturer->setCurrentIndex(0);
    mobjModelNo->clear();
    mobjFrameCurrent->setEditText(QString());
    mobjDiscontinued->setChecked(false);
}

void TComponentBrowser::FilterChanged()
{
    // Restarting a running single-shot timer pushes its timeout back, so only the last change of a
    // burst queries.
    mobjTimerFilterChanged->start(); // restarts: only the last of a run of keys queries
}

void TComponentBrowser::TimerComponentFilterChangedTimer()
{
    mobjTimerFilterChanged->stop();
    // When the context disables filtering, the deferred change is dropped without a query.
    if (FilterEnabled())
        Refresh();
}

bool TComponentBrowser::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    // Only a left double click in the list's viewport is handled here; other events pass to the
    // base.
    if (aobjWatched == mobjList->viewport() && aobjEvent->type() == QEvent::MouseButtonDblClick) {
        const auto* objEvent = static_cast<QMouseEvent*>(aobjEvent);
        if (objEvent->button() == Qt::LeftButton) {
            mobjList->setFocus(Qt::MouseFocusReason);
            // Selects the item under the pointer; on empty space the current item stays and the
            // append still runs.
            if (QListWidgetItem* objItem = mobjList->itemAt(objEvent->position().toPoint()))
                mobjList->setCurrentItem(objItem);
            mobjTimerItemDblClicked->start();
            // Consumed, so the list's own double-click handling does not also run.
            return true;
        }
    }
    return QObject::eventFilter(aobjWatched, aobjEvent);
}

// ---------------------------------------------------------------------------------------------------
// Manufacturer logos

namespace {

// Every logo image has this fixed size; an empty logo is a transparent image of the same size.
constexpr int cintLogoWidth = 132;
constexpr int cintLogoHeight = 32;

// The size is set in pixels, so a logo keeps its drawn proportions whatever the screen's DPI.
QFont LogoFont(int aintPixelSize, int aintWeight)
{
    QFont fntLogo(QStringLiteral("DejaVu Sans"));
    fntLogo.setPixelSize(aintPixelSize);
    fntLogo.setWeight(QFont::Weight(aintWeight));
    fntLogo.setStyleStrategy(QFont::PreferAntialias);
    return fntLogo;
}

// A square emblem with a bold "K" cut by a diagonal bar, and the name in spaced capitals.
void PaintKorvane(QPainter& aobjPainter)
{
    const QColor clrBlue(0x0B, 0x3D, 0x91);
    aobjPainter.setPen(Qt::NoPen);
    aobjPainter.setBrush(clrBlue);
    aobjPainter.drawRoundedRect(QRectF(1, 2, 28, 28), 5, 5);
    aobjPainter.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    aobjPainter.drawLine(QPointF(9.5, 8), QPointF(9.5, 24));
    aobjPainter.drawLine(QPointF(21, 8), QPointF(11.5, 16));
    aobjPainter.drawLine(QPointF(13.5, 15), QPointF(21.5, 24));
    aobjPainter.setPen(clrBlue);
    aobjPainter.setFont(LogoFont(14, QFont::Bold));
    aobjPainter.drawText(QRectF(35, 2, cintLogoWidth - 36, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("KORVANE"));
    aobjPainter.setFont(LogoFont(8, QFont::Normal));
    aobjPainter.drawText(QRectF(36, 19, cintLogoWidth - 37, 11), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("E L E C T R I C"));
}

// A triangle peak over a baseline (a mark on a map) beside the name.
void PaintAldmark(QPainter& aobjPainter)
{
    const QColor clrGreen(0x1E, 0x6B, 0x3A);
    const QColor clrOrange(0xE0, 0x7A, 0x1F);
    QPainterPath objPeak;
    objPeak.moveTo(2, 27);
    objPeak.lineTo(15, 4);
    objPeak.lineTo(28, 27);
    objPeak.closeSubpath();
    aobjPainter.setPen(Qt::NoPen);
    aobjPainter.setBrush(clrGreen);
    aobjPainter.drawPath(objPeak);
    aobjPainter.setBrush(clrOrange);
    aobjPainter.drawEllipse(QPointF(15, 19), 4, 4);
    aobjPainter.setPen(clrGreen);
    aobjPainter.setFont(LogoFont(16, QFont::DemiBold));
    aobjPainter.drawText(QRectF(34, 0, cintLogoWidth - 35, cintLogoHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Aldmark"));
}

// Starts from a fully transparent image so that only the drawn shapes are opaque; any name other
// than the empty one and the first logo's gets the second drawing.
QImage PaintLogo(const QString& astrName)
{
    QImage objImage(cintLogoWidth, cintLogoHeight, QImage::Format_ARGB32_Premultiplied);
    objImage.fill(Qt::transparent);
    if (astrName == QLatin1String(cstrLogoEmpty))
        return objImage;
    QPainter objPainter(&objImage);
    objPainter.setRenderHint(QPainter::Antialiasing);
    objPainter.setRenderHint(QPainter::TextAntialiasing);
    if (astrName == QLatin1String(cstrLogoKorvaneElectric))
        PaintKorvane(objPainter);
    else
        PaintAldmark(objPainter);
    return objImage;
}

} // namespace

// Maps the manufacturer names in each of their listed spellings to one logo name; any other name
// gives the empty logo.
QString LogoNameFromManufacturer(const QString& astrManufacturer)
{
    static const QStringList carrKorvane = {QStringLiteral("Korvane Electric"),
                                            QStringLiteral("コルヴェイン電機"), QStringLiteral("科尔万电机")};
    static const QStringList carrAldmark = {QStringLiteral("Aldmark"), QStringLiteral("アルドマーク"),
                                            QStringLiteral("阿尔德马克电气")};
    if (carrKorvane.contains(astrManufacturer))
        return QLatin1String(cstrLogoKorvaneElectric);
    if (carrAldmark.contains(astrManufacturer))
        return QLatin1String(cstrLogoAldmarkElectric);
    return QLatin1String(cstrLogoEmpty);
}

QImage LogoBitmapFromManufacturer(const QString& astrManufacturer, bool ablnDoPrint)
{
    Q_UNUSED(ablnDoPrint) // the printed report uses the screen picture
    static QHash<QString, QImage> cobjLogos;
    const QString strName = LogoNameFromManufacturer(astrManufacturer);
    auto itrLogo = cobjLogos.constFind(strName);
    // On a miss the logo is painted and inserted; insert returns the iterator to the new entry
    // used below.
    if (itrLogo == cobjLogos.constEnd())
        itrLogo = cobjLogos.insert(strName, PaintLogo(strName));
    return *itrLogo;
}
