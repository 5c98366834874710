#pragma once

#include <QString>
#include <QTimer>

// The pane and the chart defer their reactions by one short one-shot timer, so the
// action runs after the mouse or list event that caused it has been fully handled.
inline constexpr int cintDeferMilliseconds = 10;

inline QTimer* MakeDeferredTimer(QObject* aobjParent, const char* astrName)
{
    auto* lobjTimer = new QTimer(aobjParent);
    lobjTimer->setObjectName(QString::fromLatin1(astrName));
    lobjTimer->setSingleShot(true);
    lobjTimer->setInterval(cintDeferMilliseconds);
    return lobjTimer;
}
