#pragma once

#include <QHash>
#include <QString>

// Line numbers of the values in a data-object text, so that a fault found
// after parsing can still be reported as "file:line". Paths are written like
// "Models[2].Data.Plot": dictionary keys joined by ".", array items as
// "[index]". The first occurrence of a duplicate key wins, as in lookups.
class TSourceLocator
{
public:
    explicit TSourceLocator(const QString& astrText);

    // Line (1-based) of the value at the path; for a path that is not in the
    // text, the line of its nearest recorded ancestor or of the root.
    int LineOf(const QString& astrPath) const;
    // Line (1-based) of a character index of the text.
    int LineOfIndex(qsizetype aintIndex) const;

private:
    QHash<QString, int> mobjLines;
    QString mstrText;
};
