#pragma once

// The symbol selection dialog of the settings dialogs: a list of the diagram symbols with their pictures;
// OK is offered only while a symbol is selected.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class TKVLFmxLang;

class TFormSelectDiagramSymbol : public QDialog
{
    Q_OBJECT
public:
    // Lists aarrSymbols (the system parameters' "SymbolList") without a preselection and translates the
    // window by its name.
    TFormSelectDiagramSymbol(QWidget* aobjOwner, const QStringList& aarrSymbols, const TKVLFmxLang& aobjLang);

    // The selected symbol's name, empty without a selection. Writing selects the entry of that name, or
    // none when there is no such entry.
    QString SymbolName() const;
    void SetSymbolName(const QString& astrSymbolName);
    // The selected symbol's display text, empty without a selection.
    QString SymbolText() const;

    QListWidget* ListBoxDiagramSymbols() const { return mobjList; }
    QPushButton* ButtonOk() const { return mobjButtonOk; }
    QPushButton* ButtonCancel() const { return mobjButtonCancel; }

private:
    void UpdateButtons();

    QListWidget* mobjList;
    QPushButton* mobjButtonOk;
    QPushButton* mobjButtonCancel;
};
