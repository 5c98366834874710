/*
 * Tests a component browser that drives a set of named Qt controls from an SQLite component
 * catalogue. The suite fixture writes one temporary catalogue from carrRows. Before every test,
 * SetUp builds a fresh pane of controls, an English data module and a browser wired through
 * callbacks that count UI refreshes and record appended IDs. Tests change the controls, let the
 * browser's deferral timers fire through Wait, and check the listed model numbers, the filter
 * combo contents and the callback records. Free tests cover a missing control, logo lookup by
 * manufacturer name and natural model-number comparison.
 */
#include "library/browser.h"

#include "foundation/lang.h"
#include "library/sqlite_db.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Readable failure output for texts.
static void PrintTo(const QString& astrText, std::ostream* aobjStream)
{
    *aobjStream << '"' << astrText.toStdString() << '"';
}

namespace {

// Builds a manufacturer text in the tab-separated `Language=`text`` form the catalogue stores, so
// the browser has to pick the entry for the current language.
QString Locale(const QString& astrEnglish, const QString& astrJapanese)
{
    return QString("English=`%1`\tJapanese=`%2`").arg(astrEnglish, astrJapanese);
}

// The tests expect these three makers in the manufacturer filter as Korvane, Aldmark, Vellmoor,
// after the "(Any)" entry.
const QString cstrKorvane = Locale("Korvane Electric", "コルヴェイン電機");
const QString cstrAldmark = Locale("Aldmark", "アルドマーク");
const QString cstrVellmoor = Locale("Vellmoor Switchgear", "ヴェルムーア開閉器");

// One catalogue row for the fixture; mpszFrame uses the bar-delimited form, and a mintDiscontinued
// of 1 keeps the row out of the list unless the discontinued box is checked.
struct TRow
{
    qint64 mintID;
    const char* mpszCategory;
    QString mstrManufacturer;
    const char* mpszModelNo;
    const char* mpszFrame;
    int mintDiscontinued;
};

// Frame 100 is shared by all three makers, so the frame order shows the maker ranking within it.
const TRow carrRows[] = {
    {1, "MCCB", cstrVellmoor, "VS-100", "|100|", 0}, {2, "MCCB", cstrAldmark, "AD-100", "|100|", 0},
    {3, "MCCB", cstrKorvane, "KM-100", "|100|", 0},  {4, "MCCB", cstrKorvane, "KM-32", "|32|", 0},
    {5, "MCCB", cstrKorvane, "KM-OLD", "|63|", 1},   {6, "MCCB", cstrAldmark, "AD-250", "|250|", 0},
    {7, "ELCB", cstrKorvane, "KE-30", "|30|", 0},    {8, "ELCB", cstrVellmoor, "VE-60", "|60|", 0},
};

// The browser's controls as the main window builds them.
std::unique_ptr<QWidget> MakePane()
{
    // The object names are what TComponentBrowser looks the controls up by;
    // MissingControlIsAnError shows construction throws when one is absent.
    auto objPane = std::make_unique<QWidget>();
    auto* objLayout = new QVBoxLayout(objPane.get());
    auto Add = [&](QWidget* aobjWidget, const char* astrName) {
        aobjWidget->setObjectName(astrName);
        objLayout->addWidget(aobjWidget);
    };
    Add(new QComboBox, "ComboBoxDeviceCategory");
    Add(new QListWidget, "ListBoxComponents");
    Add(new QComboBox, "ComboBoxComponentsFilterManufacturer");
    Add(new QLineEdit, "EditComponentsFilterModelNo");
    // Editable so tests can enter a frame with setEditText as well as pick one from the list.
    auto* objFrame = new QComboBox;
    objFrame->setEditable(true);
    Add(objFrame, "ComboEditComponentsFilterFrameCurrent");
    Add(new QCheckBox, "CheckBoxComponentsDiscontinued");
    // Model-number order is the checked sort at start, which the default list order in the tests
    // relies on.
    auto* objSortModel = new QRadioButton;
    objSortModel->setChecked(true);
    Add(objSortModel, "RadioButtonSortModelNo");
    Add(new QRadioButton, "RadioButtonSortFrame");
    return objPane;
}

// Lets the deferral timers run.
void Wait(int aintMilliseconds)
{
    // Pumps events in slices of at most 5 ms, so single-shot timers such as the 10 ms filter
    // deferral fire inside a 40 ms wait with room to spare.
    QElapsedTimer objTimer;
    objTimer.start();
    while (objTimer.elapsed() < aintMilliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Sends one KeyPress per character with key code 0 and the character as event text, so the line
// edit receives it as typed input rather than through setText.
void Type(QWidget* aobjWidget, const QString& astrText)
{
    for (const QChar chr : astrText) {
        QKeyEvent objPress(QEvent::KeyPress, 0, Qt::NoModifier, QString(chr));
        QApplication::sendEvent(aobjWidget, &objPress);
    }
}

// Shares one catalogue file across the suite, while every test gets its own module, pane and
// browser.
class BrowserTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The temporary directory lives until TearDownTestSuite, so the file persists across
        // tests; EachModelShowsItsDescriptionBesideIt restores what it writes.
        mobjDir = std::make_unique<QTemporaryDir>();
        mstrPath = mobjDir->filePath("Components.db");
        TSQLiteConnection objDb(mstrPath, TSQLiteConnection::TOpenMode::Create);
        // Uses the module's own schema so the fixture has the columns its queries read.
        objDb.Execute(TApplicationDataModule::SchemaSql());
        objDb.Execute("INSERT INTO M_Version VALUES (1.2, '20261213', '1', 'Global', 'Fixture', '20261201')");
        // F_SubCategory is bound to an empty string literal; the other columns come from carrRows.
        TSQLiteStatement objInsert = objDb.Prepare("INSERT INTO M_Components (F_ID, F_Category, "
                                                   "F_SubCategory, F_Manufacturer, F_ModelNo, F_ModelType, "
                                                   "F_FrameCurrent, F_Discontinued, F_Data) VALUES (:id, "
                                                   ":cat, '', :maker, :model, :type, :frame, :disc, "
                                                   ":data)");
        for (const TRow& objRow : carrRows) {
            // Reset lets the same prepared statement be rebound and stepped again for the next
            // row.
            objInsert.Reset();
            // The model type is an English-only locale text equal to the model number, so an
            // item's visible text matches its model number in these tests.
            objInsert.BindInteger(":id", objRow.mintID)
                .BindText(":cat", objRow.mpszCategory)
                .BindText(":maker", objRow.mstrManufacturer)
                .BindText(":model", objRow.mpszModelNo)
                .BindText(":type", QString("English=`%1`").arg(objRow.mpszModelNo))
                .BindText(":frame", objRow.mpszFrame)
                .BindInteger(":disc", objRow.mintDiscontinued)
                .BindBlob(":data", TSNDeflate("{}"));
            objInsert.Step();
        }
    }
    static void TearDownTestSuite() { mobjDir.reset(); }

    // Language, module, pane and browser are rebuilt here, so no filter state from an earlier test
    // carries over.
    void SetUp() override
    {
        mobjLang.SetFolder(TSN_BIN_DIR "/Languages");
        mobjLang.SetLanguage("English");
        mobjDatabase = std::make_unique<TApplicationDataModule>(mstrPath, "English");
        mobjPane = MakePane();
        TComponentBrowserContext objContext;
        // The browser reaches the database only through this callback, so replacing or switching
        // mobjDatabase takes effect on its next query.
        objContext.mevtDatabase = [this]() -> const TApplicationDataModule* {
            return mobjDatabase.get();
        };
        // Tests flip mblnFilterEnabled to make filter changes inert without touching the controls.
        objContext.mevtFilterEnabled = [this] {
            return mblnFilterEnabled;
        };
        // Counts how often the browser asks for a UI update; tests use it as a count of list
        // refreshes.
        objContext.mevtUpdateUIState = [this] {
            ++mintRefreshes;
        };
        objContext.mevtAppend = [this] {
            // Reads the selection at the moment the append fires, so the recorded ID shows which
            // row was current after the deferral.
            marrAppended << mobjBrowser->SelectedComponentID();
        };
        mobjBrowser = new TComponentBrowser(mobjPane.get(), mobjLang, objContext);
        // The tests expect SelectedCategory to give the code before the colon, e.g. "MCCB" for the
        // first entry.
        Category()->addItems({"MCCB: Moulded-Case Circuit Breaker", "ELCB: Earth-Leakage Circuit Breaker"});
        // After this call the manufacturer, frame and model lists are already filled, as the first
        // test checks without waiting.
        mobjBrowser->SyncCategory();
    }

    template <class T> T* Find(const char* astrName) { return mobjPane->findChild<T*>(astrName); }
    QComboBox* Category() { return Find<QComboBox>("ComboBoxDeviceCategory"); }
    QComboBox* Manufacturer() { return Find<QComboBox>("ComboBoxComponentsFilterManufacturer"); }
    QLineEdit* ModelNo() { return Find<QLineEdit>("EditComponentsFilterModelNo"); }
    QComboBox* Frame() { return Find<QComboBox>("ComboEditComponentsFilterFrameCurrent"); }
    QCheckBox* Discontinued() { return Find<QCheckBox>("CheckBoxComponentsDiscontinued"); }
    QListWidget* List() { return Find<QListWidget>("ListBoxComponents"); }
    // Reads the model-number role rather than item text, so the order checks do not depend on how
    // an item is labelled.
    QStringList Models()
    {
        QStringList arrModels;
        for (int i = 0; i < List()->count(); ++i)
            arrModels << List()->item(i)->data(TComponentBrowser::cintRoleModelNo).toString();
        return arrModels;
    }
    QStringList Items(QComboBox* aobjCombo)
    {
        QStringList arrItems;
        for (int i = 0; i < aobjCombo->count(); ++i)
            arrItems << aobjCombo->itemText(i);
        return arrItems;
    }

    static inline std::unique_ptr<QTemporaryDir> mobjDir;
    static inline QString mstrPath;
    TKVLFmxLang mobjLang;
    std::unique_ptr<TApplicationDataModule> mobjDatabase;
    std::unique_ptr<QWidget> mobjPane;
    TComponentBrowser* mobjBrowser = nullptr;
    // True by default, so filter changes query unless a test turns this off.
    bool mblnFilterEnabled = true;
    // Tests reset this to 0 before the step whose refreshes they count.
    int mintRefreshes = 0;
    QList<qint64> marrAppended;
};

TEST_F(BrowserTest, CategoryChangeRefillsTheFilterListsAndClearsTheFilters)
{
    EXPECT_EQ(mobjBrowser->SelectedCategory(), "MCCB");
    // The frame list holds 63 although KM-OLD, its only row, is discontinued and not listed.
    EXPECT_EQ(Items(Manufacturer()),
              (QStringList{"(Any)", "Korvane Electric", "Aldmark", "Vellmoor Switchgear"}));
    EXPECT_EQ(Items(Frame()), (QStringList{"32", "63", "100", "250"}));
    // Model numbers as people read them, across makers.
    EXPECT_EQ(Models(), (QStringList{"AD-100", "AD-250", "KM-32", "KM-100", "VS-100"}));
    // Row 0 is AD-100, whose F_ID is 2, so the first row is selected after a fill.
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(mobjBrowser->SelectedComponentID(), 2);

    // Index 2 is Aldmark, since index 0 is "(Any)".
    Manufacturer()->setCurrentIndex(2);
    Type(ModelNo(), "ad");
    // Aldmark has no discontinued rows, so checking the box adds nothing to the two Aldmark
    // models.
    Discontinued()->setChecked(true);
    Wait(40);
    ASSERT_EQ(Models(), (QStringList{"AD-100", "AD-250"}));

    // Counts from here so the assertion covers only the category change and the filter reset it
    // causes.
    mintRefreshes = 0;
    Category()->setCurrentIndex(1);
    EXPECT_EQ(mobjBrowser->SelectedCategory(), "ELCB");
    EXPECT_TRUE(ModelNo()->text().isEmpty());
    EXPECT_TRUE(Frame()->currentText().isEmpty());
    EXPECT_FALSE(Discontinued()->isChecked());
    EXPECT_EQ(Manufacturer()->currentIndex(), 0);
    // The frame list comes from ELCB rows only.
    EXPECT_EQ(Items(Frame()), (QStringList{"30", "60"}));
    EXPECT_EQ(Models(), (QStringList{"KE-30", "VE-60"}));
    Wait(40);
    // A count of 1 means the resets of model, frame, maker and discontinued did not each schedule
    // a query of their own.
    EXPECT_EQ(mintRefreshes, 1); // resetting the filters queried nothing more
}

TEST_F(BrowserTest, TypedModelTextTurnsUpperCaseAndQueriesOnceAfterTheLastKey)
{
    mintRefreshes = 0;
    // Lowercase keys come out uppercase, and every key restarts the 10 ms timer, so no query runs
    // before the last key has waited out the interval.
    Type(ModelNo(), "km-");
    EXPECT_EQ(ModelNo()->text(), "KM-");
    EXPECT_EQ(mintRefreshes, 0);
    EXPECT_TRUE(mobjBrowser->TimerComponentFilterChanged()->isActive());
    EXPECT_EQ(mobjBrowser->TimerComponentFilterChanged()->interval(), 10);
    Wait(40);
    EXPECT_EQ(mintRefreshes, 1);
    // "KM-" leaves out KM-OLD only because it is discontinued; the two others match.
    EXPECT_EQ(Models(), (QStringList{"KM-32", "KM-100"}));
    EXPECT_EQ(ModelNo()->maxLength(), 20);
}

TEST_F(BrowserTest, FiltersNarrowTheListAndAnyRemovesTheManufacturerFilter)
{
    struct TCase
    {
        const char* mpszName;
        int mintManufacturer;
        const char* mpszModel;
        const char* mpszFrame;
        bool mblnDiscontinued;
        QStringList marrModels;
    };
    const TCase arrCases[] = {
        {"maker", 1, "", "", false, {"KM-32", "KM-100"}},
        {"maker with discontinued", 1, "", "", true, {"KM-32", "KM-100", "KM-OLD"}},
        {"frame", 0, "", "100", false, {"AD-100", "KM-100", "VS-100"}},
        {"wildcard model", 0, "*-1", "", false, {"AD-100", "KM-100", "VS-100"}},
        {"maker and frame", 2, "", "250", false, {"AD-250"}},
        {"any", 0, "", "", false, {"AD-100", "AD-250", "KM-32", "KM-100", "VS-100"}},
    };
    // The cases run in turn on one browser, so every case sets all four filters to keep the
    // previous case from leaking in.
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mpszName);
        // Index 1 is Korvane, 2 Aldmark and 0 "(Any)", which removes the manufacturer filter.
        Manufacturer()->setCurrentIndex(objCase.mintManufacturer);
        ModelNo()->setText(objCase.mpszModel);
        Frame()->setEditText(objCase.mpszFrame);
        // With the box checked, discontinued KM-OLD joins the Korvane list after KM-100.
        Discontinued()->setChecked(objCase.mblnDiscontinued);
        Wait(40);
        EXPECT_EQ(Models(), objCase.marrModels);
    }
}

TEST_F(BrowserTest, FrameOrderPutsTheMakersModelsFirstWithinAFrame)
{
    Find<QRadioButton>("RadioButtonSortFrame")->setChecked(true);
    // Within frame 100 the order is Korvane, Aldmark, Vellmoor, with KM-OLD still hidden as
    // discontinued.
    EXPECT_EQ(mobjBrowser->SortOrder(), tsqSortOrder_Frame);
    EXPECT_EQ(Models(), (QStringList{"KM-32", "KM-100", "AD-100", "VS-100", "AD-250"}));
}

TEST_F(BrowserTest, InertFiltersWaitButTheSortOrderAlwaysRefreshes)
{
    // With filtering switched off, the maker and model changes below must not query at all.
    mblnFilterEnabled = false;
    mintRefreshes = 0;
    Manufacturer()->setCurrentIndex(2);
    Type(ModelNo(), "x");
    Wait(40);
    EXPECT_EQ(mintRefreshes, 0);
    // The sort change refreshes even so, and queries with Aldmark and model "X" still set, which
    // nothing matches.
    Find<QRadioButton>("RadioButtonSortFrame")->setChecked(true);
    EXPECT_EQ(mintRefreshes, 1);
    EXPECT_TRUE(Models().isEmpty()); // the sort order queried with the filters as they stood
}

TEST_F(BrowserTest, ResetClearsEveryFilterAndRefreshes)
{
    // Index 3 is Vellmoor; with frame 100 only VS-100 qualifies, whether or not discontinued rows
    // are shown.
    Manufacturer()->setCurrentIndex(3);
    Frame()->setEditText("100");
    Discontinued()->setChecked(true);
    Wait(40);
    ASSERT_EQ(Models(), QStringList{"VS-100"});
    mobjBrowser->ClearFilter();
    Wait(40);
    EXPECT_EQ(Manufacturer()->currentIndex(), 0);
    EXPECT_TRUE(Frame()->currentText().isEmpty());
    EXPECT_FALSE(Discontinued()->isChecked());
    // Five is the unfiltered MCCB list without the discontinued KM-OLD.
    EXPECT_EQ(Models().size(), 5);
}

TEST_F(BrowserTest, LanguageChangeTranslatesTheMakersAndKeepsTheFilters)
{
    Manufacturer()->setCurrentIndex(1);
    Wait(40);
    // The language manager and the data module are switched separately; the browser reads maker
    // names through the module.
    mobjLang.SetLanguage("Japanese");
    mobjDatabase->SetLanguage("Japanese");
    // The window rebuilds the category entries (same IDs): the browser keeps its filters.
    Category()->setItemText(0, "MCCB: 配線用遮断器");
    mobjBrowser->SyncCategory();
    // Refills the manufacturer combo in Japanese while keeping index 1, so the Korvane filter
    // still yields the same two models.
    mobjBrowser->MultiLangChanged();
    EXPECT_EQ(Manufacturer()->currentIndex(), 1);
    EXPECT_EQ(Manufacturer()->currentText(), "コルヴェイン電機");
    EXPECT_EQ(Models(), (QStringList{"KM-32", "KM-100"}));
}

TEST_F(BrowserTest, DoubleClickSelectsTheItemUnderThePointerAndAppendsItLater)
{
    // The pane must be shown and sized so visualItemRect gives a real rectangle for the item under
    // the simulated pointer.
    mobjPane->resize(300, 600);
    mobjPane->show();
    Wait(10);
    QListWidget* objList = List();
    const QRect recItem = objList->visualItemRect(objList->item(2));
    ASSERT_TRUE(recItem.isValid());
    const QPointF recPos = recItem.center();
    // A right-button double click is sent first to check it neither selects for appending nor
    // triggers the append.
    QMouseEvent objRight(QEvent::MouseButtonDblClick, recPos, objList->viewport()->mapToGlobal(recPos),
                         Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(objList->viewport(), &objRight);
    Wait(40);
    EXPECT_TRUE(marrAppended.isEmpty());

    QMouseEvent objLeft(QEvent::MouseButtonDblClick, recPos, objList->viewport()->mapToGlobal(recPos),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The left double click makes the row current at once but defers the append callback.
    QApplication::sendEvent(objList->viewport(), &objLeft);
    EXPECT_EQ(objList->currentRow(), 2);
    EXPECT_TRUE(marrAppended.isEmpty()); // not yet: 10 ms later
    Wait(40);
    EXPECT_EQ(marrAppended, QList<qint64>{4}); // the third model: KM-32
}

TEST(Browser, MissingControlIsAnError)
{
    TKVLFmxLang objLang;
    auto objPane = MakePane();
    // Deleting the check box leaves the other controls in place, so the throw comes from the one
    // missing name.
    delete objPane->findChild<QCheckBox*>("CheckBoxComponentsDiscontinued");
    EXPECT_THROW(TComponentBrowser(objPane.get(), objLang, {}), TKVLError);
}

TEST(Browser, LogosByTranslatedManufacturerName)
{
    // Lookup works on the translated names in three scripts and is case-sensitive: "korvane
    // electric" and unknown or empty names give the empty logo.
    const std::pair<const char*, const char*> arrCases[] = {
        {"Korvane Electric", cstrLogoKorvaneElectric},
        {"コルヴェイン電機", cstrLogoKorvaneElectric},
        {"科尔万电机", cstrLogoKorvaneElectric},
        {"Aldmark", cstrLogoAldmarkElectric},
        {"アルドマーク", cstrLogoAldmarkElectric},
        {"阿尔德马克电气", cstrLogoAldmarkElectric},
        {"Vellmoor Switchgear", cstrLogoEmpty},
        {"korvane electric", cstrLogoEmpty},
        {"", cstrLogoEmpty},
    };
    for (const auto& [pszName, pszLogo] : arrCases)
        EXPECT_EQ(LogoNameFromManufacturer(QString::fromUtf8(pszName)), QLatin1String(pszLogo)) << pszName;

    // The second argument does not change Korvane's bitmap here, as the equality check below
    // shows.
    const QImage objKorvane = LogoBitmapFromManufacturer("Korvane Electric", false);
    const QImage objEmpty = LogoBitmapFromManufacturer("Vellmoor Switchgear", true);
    EXPECT_EQ(objKorvane.size(), objEmpty.size());
    EXPECT_TRUE(LogoBitmapFromManufacturer("Korvane Electric", true) == objKorvane);
    EXPECT_FALSE(LogoBitmapFromManufacturer("Aldmark", false) == objKorvane);
    // The empty logo must be fully transparent, while Korvane's logo must have more than 200
    // pixels with non-zero alpha.
    int intOpaque = 0;
    for (int y = 0; y < objKorvane.height(); ++y)
        for (int x = 0; x < objKorvane.width(); ++x) {
            EXPECT_EQ(qAlpha(objEmpty.pixel(x, y)), 0);
            intOpaque += qAlpha(objKorvane.pixel(x, y)) > 0;
        }
    EXPECT_GT(intOpaque, 200);
}

} // namespace

TEST(BrowserOrder, ModelNumbersCompareAsPeopleReadThem)
{
    // Digit runs compare by value, so NF63 < NF125 and SH-007 equals SH-7; case is ignored; a
    // string that is a prefix of another sorts first.
    const std::tuple<const char*, const char*, int> arrCases[] = {
        {"NF63", "NF125", -1}, {"KM-32", "KM-100", -1}, {"km-32", "KM-32", 0},
        {"SH-007", "SH-7", 0}, {"A10B2", "A10B10", -1}, {"AB", "AB1", -1},
        {"HUV-B", "HUV-A", 1}, {"100", "99", 1},        {"EW32EAG", "EW32EAG-3P", -1},
    };
    for (const auto& [pszLeft, pszRight, intOrder] : arrCases) {
        // Swapping the arguments must negate the result, which a sort comparator needs.
        EXPECT_EQ(CompareNaturally(pszLeft, pszRight), intOrder) << pszLeft << " : " << pszRight;
        EXPECT_EQ(CompareNaturally(pszRight, pszLeft), -intOrder) << pszRight << " : " << pszLeft;
    }
}

// Writes description columns into the shared file, re-queries through CategoryChanged, and clears
// them again at the end so later tests see the plain catalogue.
TEST_F(BrowserTest, EachModelShowsItsDescriptionBesideIt)
{
    {
        TSQLiteConnection objDb(mstrPath, TSQLiteConnection::TOpenMode::ReadWrite);
        objDb.Execute(
            "UPDATE M_Components SET F_Specification = 'English=`32AF 3P 25 kA`\tJapanese=`32AF 3P 25kA`', "
            "F_Characteristics = 'English=`Motor protection`' WHERE F_ID = 4");
        objDb.Execute(
            "UPDATE M_Components SET F_ModelName = 'English=`Moulded-case breaker`' WHERE F_ID = 2");
    }
    mobjBrowser->CategoryChanged();
    QHash<QString, QString> objShown;
    for (int i = 0; i < List()->count(); ++i)
        objShown.insert(List()->item(i)->data(TComponentBrowser::cintRoleModelNo).toString(),
                        List()->item(i)->data(TComponentBrowser::cintRoleDescription).toString());
    // Specification and characteristics are joined with ", " in that order.
    EXPECT_EQ(objShown.value("KM-32"), "32AF 3P 25 kA, Motor protection");
    EXPECT_EQ(objShown.value("AD-100"), "Moulded-case breaker")
        << "the model name when there is nothing else";
    EXPECT_EQ(objShown.value("VS-100"), "");
    // The description goes into its own role and the tooltip as "model: description"; the item
    // text stays the model.
    EXPECT_EQ(List()->item(2)->text(), "KM-32") << "the item's own text stays the model";
    EXPECT_EQ(List()->item(2)->toolTip(), "KM-32: 32AF 3P 25 kA, Motor protection");
    {
        // Clears the three columns on every row, which is what the fixture inserted for them.
        TSQLiteConnection objDb(mstrPath, TSQLiteConnection::TOpenMode::ReadWrite);
        objDb.Execute(
            "UPDATE M_Components SET F_Specification = '', F_Characteristics = '', F_ModelName = ''");
    }
}
