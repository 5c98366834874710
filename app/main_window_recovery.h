#pragma once

// The main window's recovery copy: while the study has unsaved changes it is written every two
// minutes to the recovery file beside the user options, on a worker thread so that editing goes on;
// the next start after a crash or a kill offers it; saving the study and a clean exit remove it.

#include "app/recovery_file.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

class QTimer;
class TFormMain;

class TFormMainRecovery : public QObject
{
    Q_OBJECT
public:
    static constexpr int cintDefaultInterval = 2 * 60 * 1000;

    explicit TFormMainRecovery(TFormMain& aobjForm);
    ~TFormMainRecovery() override;

    // Claims the recovery copy of aastrFolder and starts writing it every aintInterval ms. When a
    // previous run left a copy, asks whether to recover it; true when it was opened.
    bool Start(const QString& astrFolder, int aintInterval);
    // Writes the copy now when the study has changes the copy does not hold yet (the timer's work).
    void WriteIfChanged();
    // Waits for a write in progress.
    void Wait();
    // The study is saved, or the program ends cleanly: no copy is needed any more.
    void Discard();
    const TRecoveryFile* File() const { return mobjFile.get(); }

private:
    TFormMain& mobjForm;
    std::unique_ptr<TRecoveryFile> mobjFile;
    QTimer* mobjTimer;
    QThreadPool mobjWorker;
    quint64 mintChanges = 0; // edits (undo and redo included) since the start
    quint64 mintWritten = 0; // the edit count the copy holds
};
