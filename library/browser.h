#pragma once

// The catalogue browser: the right pane of the main window, where the engineer picks a device
// category, narrows the model list with filters, chooses a sort order and appends a model. The pane's
// controls are built with the window; TComponentBrowser finds them by their names and gives them
// their behaviour: every filter change turns into one catalogue query (text filters deferred by
// 10 ms, so typing a model number queries once after the last key).

#include "library/component_database.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTimer;
class QWidget;
class TKVLFmxLang;

// What the browser needs from its window.
struct TComponentBrowserContext
{
    // The catalogue; null while there is none (before start-up opened it).
    std::function<const TApplicationDataModule*()> mevtDatabase;
    // The window's "filters react" switch (off during start-up and while a language change rebuilds
    // the lists).
    std::function<bool()> mevtFilterEnabled;
    // After every refresh of the model list: the window updates its actions and status bar.
    std::function<void()> mevtUpdateUIState;
    // A double-click on a model appends it (the window's Append action).
    std::function<void()> mevtAppend;
};

class TComponentBrowser : public QObject
{
    Q_OBJECT
public:
    // Item data roles of the model list: the row's F_ID and the model number (the item's tag text).
    static constexpr int cintRoleID = Qt::UserRole;
    static constexpr int cintRoleModelNo = Qt::UserRole + 1;
    // The model's description, drawn beside its model text.
    static constexpr int cintRoleDescription = Qt::UserRole + 2;
    // Deferral of text filter changes and of double-click appends.
    static constexpr int cintDeferMilliseconds = 10;

    // aobjPane holds the controls named ComboBoxDeviceCategory, ListBoxComponents,
    // ComboBoxComponentsFilterManufacturer, EditComponentsFilterModelNo,
    // ComboEditComponentsFilterFrameCurrent, CheckBoxComponentsDiscontinued, RadioButtonSortModelNo
    // and RadioButtonSortFrame; a missing one is a TKVLError. The browser is a child of the pane.
    TComponentBrowser(QWidget* aobjPane, const TKVLFmxLang& aobjLang, TComponentBrowserContext aobjContext);

    // The category ID of the selected category entry ("MCCB" of "MCCB: Moulded-Case ..."), or empty.
    QString SelectedCategory() const;
    // F_ID of the selected model, -1 when none is selected.
    qint64 SelectedComponentID() const;
    TComponentsSortOrder SortOrder() const;

    // Refills the manufacturer and frame-current lists for the selected category, resets the filters
    // and queries. Runs only when the selection names another category than the lists were filled
    // for, so rebuilding the category entries (a language change) does not reset the filters.
    void SyncCategory();
    // The same, always.
    void CategoryChanged();
    // Language change: the manufacturer names are translated again (keeping the selected index) and
    // the list is queried again with the current filters.
    void MultiLangChanged();
    // Queries the model list with the current category, filters and sort order and selects its first
    // item.
    void Refresh();
    // Reset: manufacturer "Any", no model or frame text, discontinued models hidden. The changes
    // refresh the list as any user change would.
    void ClearFilter();

    QListWidget* ListBoxComponents() const { return mobjList; }
    QTimer* TimerComponentFilterChanged() const { return mobjTimerFilterChanged; }
    QTimer* TimerComponentsItemDblClicked() const { return mobjTimerItemDblClicked; }

protected:
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

private:
    template <class T> T* Control(QWidget* aobjPane, const char* astrName);
    void FilterChanged();
    void TimerComponentFilterChangedTimer();
    bool FilterEnabled() const;
    const TApplicationDataModule* Database() const;
    // The descriptions of the category's models, read once per category and language.
    const QHash<qint64, QString>& Descriptions(const TApplicationDataModule& aobjDatabase,
                                               const QString& astrCategory);

    const TKVLFmxLang& mobjLang;
    TComponentBrowserContext mobjContext;
    QString mstrCategory; // the category the lists were filled for
    QComboBox* mobjCategory = nullptr;
    QListWidget* mobjList = nullptr;
    QComboBox* mobjManufacturer = nullptr;
    QLineEdit* mobjModelNo = nullptr;
    QComboBox* mobjFrameCurrent = nullptr;
    QCheckBox* mobjDiscontinued = nullptr;
    QRadioButton* mobjSortModelNo = nullptr;
    QRadioButton* mobjSortFrame = nullptr;
    QTimer* mobjTimerFilterChanged = nullptr;
    QTimer* mobjTimerItemDblClicked = nullptr;
    QHash<qint64, QString> mobjDescriptions;
    QString mstrDescriptionsFor; // the category they were read for; empty after a language change
};

// What the browser shows beside each model of a category, by F_ID: its ratings text (F_Specification) and
// characteristics in the catalogue module's language, joined by ", "; its model name when it has neither.
QHash<qint64, QString> QueryModelDescriptions(const TApplicationDataModule& aobjDatabase,
                                              const QString& astrCategory);

// Model numbers in the order people read them, whatever the maker: digit runs compared by their value
// ("NF63" before "NF125", "007" equal to "7"), the rest without regard to case; equal texts keep their
// order. The comparison is the same in every locale.
int CompareNaturally(const QString& astrLeft, const QString& astrRight);
void SortNaturally(std::vector<TTSNComponentListItem>& aarrItems);

// Names of the logo pictures.
inline constexpr const char* cstrLogoKorvaneElectric = "BMPML_KorvaneElectric";
inline constexpr const char* cstrLogoAldmarkElectric = "BMPML_AldmarkElectric";
inline constexpr const char* cstrLogoEmpty = "BMPML_Empty";

// The name of the logo picture for a translated manufacturer name: the Korvane Electric logo for
// "Korvane Electric", "コルヴェイン電機" or "科尔万电机", the Aldmark logo for "Aldmark", "アルドマーク"
// or "阿尔德马克电气", the empty picture for anything else.
QString LogoNameFromManufacturer(const QString& astrManufacturer);
// The logo picture itself; the same for the screen and for print (ablnDoPrint). The empty picture
// has the logos' size and is fully transparent.
QImage LogoBitmapFromManufacturer(const QString& astrManufacturer, bool ablnDoPrint);
