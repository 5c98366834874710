/*
 * Keeps the recent-study paths as a string array in the user options and shows them as a menu.
 * TRecentStudies reads the array through List, and Add, Remove and Clear each rebuild the whole
 * array through Store. Nothing here writes the options to disk. TRecentStudiesMenu rebuilds its
 * entries from List each time the menu is about to show, so changes made elsewhere appear when it
 * is next opened.
 */
#include "app/recent_studies.h"

#include "foundation/data_object.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

QStringList TRecentStudies::List() const
{
    QStringList larrPaths;
    const TKVLDataObjectDictionary* lobjRoot = mobjUserOptions.Data();
    const TKVLDataObjectArray* lobjList =
        lobjRoot ? lobjRoot->GetArray(QLatin1String(cstrOptionKey)) : nullptr;
    // Reading stops once ten distinct paths are gathered, and later entries are ignored.
    for (int i = 0; lobjList && i < lobjList->GetCount() && larrPaths.size() < cintMaximum; ++i) {
        const TKVLDataObjectItem* lobjItem = lobjList->GetValue(i);
        // A hand-edited entry that is no text is left out, never fatal.
        const QString lstrPath = lobjItem->IsString() ? lobjItem->AsString().trimmed() : QString();
        // Paths are compared after trimming, and the first, newest occurrence of a repeat is the
        // one kept.
        if (!lstrPath.isEmpty() && !larrPaths.contains(lstrPath))
            larrPaths << lstrPath;
    }
    return larrPaths;
}

void TRecentStudies::Add(const QString& astrPath)
{
    if (astrPath.trimmed().isEmpty())
        return;
    // Stored absolute and cleaned, so "./a/../b.tsnd" and the full path of b.tsnd become one
    // entry.
    const QString lstrPath = QDir::cleanPath(QFileInfo(astrPath).absoluteFilePath());
    QStringList larrPaths = List();
    larrPaths.removeAll(lstrPath);
    larrPaths.prepend(lstrPath);
    Store(larrPaths.mid(0, cintMaximum));
}

void TRecentStudies::Remove(const QString& astrPath)
{
    QStringList larrPaths = List();
    // Matches the text exactly as given, without Add's cleaning; nothing is stored when no entry
    // matches.
    if (larrPaths.removeAll(astrPath) > 0)
        Store(larrPaths);
}

void TRecentStudies::Clear()
{
    Store({});
}

void TRecentStudies::Store(const QStringList& aarrPaths)
{
    TKVLDataObjectDictionary* lobjRoot = mobjUserOptions.Data();
    if (lobjRoot == nullptr)
        return;
    const QString lstrKey = QLatin1String(cstrOptionKey);
    // Removed and added again, so any existing value of whatever kind is replaced by a fresh
    // array. Without an options root nothing is stored.
    if (lobjRoot->Exists(lstrKey))
        lobjRoot->Remove(lstrKey);
    TKVLDataObjectArray* lobjList = lobjRoot->AddArray(lstrKey);
    for (const QString& lstrPath : aarrPaths)
        lobjList->AddString(lstrPath);
}

// ---------------------------------------------------------------------------------------------------

TRecentStudiesMenu::TRecentStudiesMenu(QMenu* aobjMenu, TRecentStudies& aobjRecent, TOpen aevtOpen,
                                       TLabel aevtLabel)
    : QObject(aobjMenu), mobjMenu(aobjMenu), mobjRecent(aobjRecent), mevtOpen(std::move(aevtOpen)),
      mevtLabel(std::move(aevtLabel))
{
    connect(mobjMenu, &QMenu::aboutToShow, this, &TRecentStudiesMenu::Refill);
    Refill();
}

QString TRecentStudiesMenu::Label(const QString& astrKey, const QString& astrDefault) const
{
    const QString lstrText = mevtLabel ? mevtLabel(astrKey) : QString();
    return lstrText.isEmpty() ? astrDefault : lstrText;
}

void TRecentStudiesMenu::Refill()
{
    mobjMenu->clear();
    const QStringList larrPaths = mobjRecent.List();
    if (larrPaths.isEmpty()) {
        mobjMenu->addAction(Label(QStringLiteral("RecentStudies.None"), QStringLiteral("(None)")))
            ->setEnabled(false);
        return;
    }
    for (int i = 0; i < larrPaths.size(); ++i) {
        const QString lstrPath = larrPaths.at(i);
        // "&1" to "&9", then "1&0": each entry has its own key.
        const QString lstrNumber = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString lstrName = QFileInfo(lstrPath).fileName();
        // Doubled so that an '&' in a file name is not read as a mnemonic marker.
        lstrName.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* lobjAction = mobjMenu->addAction(lstrNumber + QLatin1Char(' ') + lstrName);
        lobjAction->setObjectName(QStringLiteral("ActionRecentStudy%1").arg(i + 1));
        // The full path rides on the action, and the lambda below captures its own copy of it.
        lobjAction->setData(lstrPath);
        lobjAction->setToolTip(QDir::toNativeSeparators(lstrPath));
        lobjAction->setStatusTip(QDir::toNativeSeparators(lstrPath));
        connect(lobjAction, &QAction::triggered, this, [this, lstrPath] { mevtOpen(lstrPath); });
    }
    mobjMenu->setToolTipsVisible(true);
    mobjMenu->addSeparator();
    QAction* lobjClear =
        mobjMenu->addAction(Label(QStringLiteral("RecentStudies.Clear"), QStringLiteral("Clear List")));
    lobjClear->setObjectName(QStringLiteral("ActionClearRecentStudies"));
    // The menu closes on the click and is refilled when it opens again.
    connect(lobjClear, &QAction::triggered, this, [this] { mobjRecent.Clear(); });
}
