/*
 * Creates dialog controls at fixed positions inside their parent, each with an object name and
 * geometry. None is added to a layout, so PlacedByHand accepts them and the form-fitting code may
 * later widen them into free room.
 */
#include "dialogs/form_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel* AddLabel(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                 const QRect& arecGeometry)
{
    auto* lobjLabel = new QLabel(astrText, aobjParent); // owned by the parent
    lobjLabel->setObjectName(astrName);
    lobjLabel->setGeometry(arecGeometry);
    return lobjLabel;
}

QLineEdit* AddEdit(QWidget* aobjParent, const QString& astrName, const QRect& arecGeometry, bool ablnReadOnly)
{
    auto* lobjEdit = new QLineEdit(aobjParent); // owned by the parent
    lobjEdit->setObjectName(astrName);
    lobjEdit->setGeometry(arecGeometry);
    // A read-only edit still shows its frame and takes focus here; ShowReadOnlyEditsAsText can
    // later make it look like plain text.
    lobjEdit->setReadOnly(ablnReadOnly);
    return lobjEdit;
}

QPushButton* AddButton(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                       const QRect& arecGeometry)
{
    auto* lobjButton = new QPushButton(astrText, aobjParent); // owned by the parent
    lobjButton->setObjectName(astrName);
    lobjButton->setGeometry(arecGeometry);
    // Enter belongs to the setting chains, never to a default button.
    lobjButton->setAutoDefault(false);
    // Both flags are cleared: in a QDialog an auto-default button becomes the default one while it
    // has focus, so Enter would press it.
    lobjButton->setDefault(false);
    return lobjButton;
}

QGroupBox* AddGroup(QWidget* aobjParent, const QString& astrName, const QString& astrTitle,
                    const QRect& arecGeometry)
{
    auto* lobjGroup = new QGroupBox(astrTitle, aobjParent); // owned by the parent
    lobjGroup->setObjectName(astrName);
    lobjGroup->setGeometry(arecGeometry);
    return lobjGroup;
}

QCheckBox* AddCheckBox(QWidget* aobjParent, const QString& astrName, const QString& astrText,
                       const QRect& arecGeometry)
{
    auto* lobjBox = new QCheckBox(astrText, aobjParent); // owned by the parent
    lobjBox->setObjectName(astrName);
    lobjBox->setGeometry(arecGeometry);
    return lobjBox;
}
