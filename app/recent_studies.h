#pragma once

// File › Open Recent: the studies opened or saved last, newest first, at most ten, kept in the user
// options ("RecentStudies", an array of paths) so that they outlive the session.

#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;
class TKVLDataObject;

class TRecentStudies
{
public:
    static constexpr int cintMaximum = 10;
    static constexpr const char* cstrOptionKey = "RecentStudies";

    explicit TRecentStudies(TKVLDataObject& aobjUserOptions) : mobjUserOptions(aobjUserOptions) {}

    // The stored paths, newest first: empty entries and repeats left out, at most ten.
    QStringList List() const;
    // Puts the path first (moving it up when it was listed), dropping the oldest beyond ten.
    void Add(const QString& astrPath);
    void Remove(const QString& astrPath);
    void Clear();

private:
    void Store(const QStringList& aarrPaths);

    TKVLDataObject& mobjUserOptions;
};

// The Open Recent submenu: refilled each time it opens, one numbered entry per study (its file name,
// the whole path as the tip), then "Clear List". Empty, it shows a disabled "(None)".
class TRecentStudiesMenu : public QObject
{
    Q_OBJECT
public:
    using TOpen = std::function<void(const QString&)>;
    // The label text of a key in the current language, empty when there is none.
    using TLabel = std::function<QString(const QString&)>;
    TRecentStudiesMenu(QMenu* aobjMenu, TRecentStudies& aobjRecent, TOpen aevtOpen, TLabel aevtLabel = {});
    // Rebuilds the entries (the menu does so itself before it shows).
    void Refill();
    QMenu* Menu() const { return mobjMenu; }

private:
    QString Label(const QString& astrKey, const QString& astrDefault) const;

    QMenu* mobjMenu;
    TRecentStudies& mobjRecent;
    TOpen mevtOpen;
    TLabel mevtLabel;
};
