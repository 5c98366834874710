#pragma once

// Small builders for the controls of the settings dialogs: each creates the control owned by its
// parent, names it (forms are translated by control names) and puts it at its design position.

#include <QRect>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

QLabel* AddLabel(QWidget* aobjParent, const QString& astrName, const QString& astrText, const QRect& arecGeometry);
QLineEdit* AddEdit(QWidget* aobjParent, const QString& astrName, const QRect& arecGeometry, bool ablnReadOnly);
// Never a default button: Enter belongs to the setting chains.
QPushButton* AddButton(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                       const QRect& arecGeometry);
QGroupBox* AddGroup(QWidget* aobjParent, const QString& astrName, const QString& astrTitle,
                    const QRect& arecGeometry);
QCheckBox* AddCheckBox(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                       const QRect& arecGeometry);
