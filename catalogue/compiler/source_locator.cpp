/*
 * Walks the already-parsed text once, character by character, keeping a stack of open containers
 * and a running line count. It records in a hash the line where each value first appears, keyed by
 * its path. Strings, bare values and opening brackets each record a path. Commas advance the array
 * index or re-arm key reading, and "//" comments are skipped. LineOf looks a path up and falls
 * back to shorter prefixes, while LineOfIndex counts newlines directly in the kept copy of the
 * text.
 */
#include "catalogue/compiler/source_locator.h"

#include <vector>

namespace {

// One open container. It holds its own path, plus the index of the current item for an array, or
// the last key read and whether the next string is a key for a dictionary.
struct TFrame
{
    bool mblnArray = false;
    QString mstrPath;
    int mintIndex = 0;
    QString mstrKey;
    bool mblnExpectKey = true;
};

// Path of the value being read in this frame. For example, array frame "Models" at index 2 gives
// "Models[2]". Dictionary frame "Models[2]" with key "Data" gives "Models[2].Data". A root
// dictionary with key "Data" gives just "Data".
QString ChildPath(const TFrame& aobjFrame)
{
    if (aobjFrame.mblnArray) {
        return aobjFrame.mstrPath + u'[' + QString::number(aobjFrame.mintIndex) + u']';
    }
    return aobjFrame.mstrPath.isEmpty() ? aobjFrame.mstrKey : aobjFrame.mstrPath + u'.' + aobjFrame.mstrKey;
}

} // namespace

// A tolerant scan of the token structure only: the text has already been
// accepted by the real parser, so values need not be checked here.
TSourceLocator::TSourceLocator(const QString& astrText) : mstrText(astrText)
{
    std::vector<TFrame> larrStack;
    int lintLine = 1;
    const qsizetype lintLength = astrText.size();

    // Records the line of a value starting here, first occurrence only, and returns its path. An
    // opening bracket uses that path as the new frame's own path, so a container is located at its
    // bracket.
    auto lfnValueStarts = [&]() {
        if (larrStack.empty()) {
            if (!mobjLines.contains(QString())) {
                mobjLines.insert(QString(), lintLine); // the root container
            }
            return QString();
        }
        const QString lstrPath = ChildPath(larrStack.back());
        if (!mobjLines.contains(lstrPath)) {
            mobjLines.insert(lstrPath, lintLine);
        }
        return lstrPath;
    };

    for (qsizetype i = 0; i < lintLength; ++i) {
        const QChar lchrChar = astrText[i];
        if (lchrChar == u'\n') {
            ++lintLine;
        } else if (lchrChar == u'/' && i + 1 < lintLength && astrText[i + 1] == u'/') {
            // Stops just before the newline so that the next pass of the loop counts it.
            while (i + 1 < lintLength && astrText[i + 1] != u'\n') {
                ++i;
            }
        } else if (lchrChar == u'"') {
            const int lintStartLine = lintLine;
            QString lstrString;
            // A backslash steps onto the escaped character, so an escaped quote does not end the
            // string. Newlines inside the string still advance the line count.
            for (++i; i < lintLength && astrText[i] != u'"'; ++i) {
                if (astrText[i] == u'\\' && i + 1 < lintLength) {
                    ++i;
                }
                if (astrText[i] == u'\n') {
                    ++lintLine;
                }
                lstrString += astrText[i];
            }
            // In a dictionary awaiting a key, the string becomes the key. Elsewhere it is a value,
            // recorded at the line where its quote opened.
            if (!larrStack.empty() && !larrStack.back().mblnArray && larrStack.back().mblnExpectKey) {
                larrStack.back().mstrKey = lstrString;
                larrStack.back().mblnExpectKey = false;
            } else if (!larrStack.empty()) {
                const QString lstrPath = ChildPath(larrStack.back());
                if (!mobjLines.contains(lstrPath)) {
                    mobjLines.insert(lstrPath, lintStartLine);
                }
            }
        } else if (lchrChar == u'{' || lchrChar == u'[') {
            TFrame lobjFrame;
            lobjFrame.mblnArray = lchrChar == u'[';
            lobjFrame.mstrPath = lfnValueStarts();
            larrStack.push_back(lobjFrame);
        } else if (lchrChar == u'}' || lchrChar == u']') {
            if (!larrStack.empty()) {
                larrStack.pop_back();
            }
        } else if (lchrChar == u',') {
            if (!larrStack.empty()) {
                // Bumped for both kinds of frame: an array reads only the index and a dictionary
                // only the key flag.
                ++larrStack.back().mintIndex;
                larrStack.back().mblnExpectKey = true;
            }
        } else if (lchrChar == u':' || lchrChar.isSpace()) {
            // separators carry no position of their own
        } else {
            // a bare value: number, true, false or null
            lfnValueStarts();
            // Stops before '/' so that a comment right after the value is skipped by its own
            // branch.
            while (i + 1 < lintLength) {
                const QChar lchrNext = astrText[i + 1];
                if (lchrNext == u',' || lchrNext == u'}' || lchrNext == u']' || lchrNext.isSpace() ||
                    lchrNext == u'/') {
                    break;
                }
                ++i;
            }
        }
    }
}

int TSourceLocator::LineOf(const QString& astrPath) const
{
    QString lstrPath = astrPath;
    while (!lstrPath.isEmpty()) {
        const auto lobjFound = mobjLines.constFind(lstrPath);
        if (lobjFound != mobjLines.constEnd()) {
            return *lobjFound;
        }
        // Drops the last segment, so "Models[2].Data" becomes "Models[2]", then "Models", then
        // empty. An empty path yields the root's line, or 1 when no root was recorded.
        const qsizetype lintCut = std::max(lstrPath.lastIndexOf(u'.'), lstrPath.lastIndexOf(u'['));
        lstrPath = lintCut > 0 ? lstrPath.left(lintCut) : QString();
    }
    return mobjLines.value(QString(), 1);
}

int TSourceLocator::LineOfIndex(qsizetype aintIndex) const
{
    const qsizetype lintEnd = std::clamp<qsizetype>(aintIndex, 0, mstrText.size());
    return 1 + int(QStringView(mstrText).left(lintEnd).count(u'\n'));
}
