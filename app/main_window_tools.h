#pragma once

// The main window's drawing tools: the commands that add lines, marks, texts and custom curves
// (from the chart's context menu at the clicked position, or from the tool buttons), and the
// curve-point window of the selected item (points mode).

#include <QObject>
#include <QPointF>

class TFormMain;
class TTSNComponentClass;

class TFormMainTools : public QObject
{
    Q_OBJECT
public:
    // A child of the window; binds the tool actions and the points action.
    explicit TFormMainTools(TFormMain& aobjForm);

    // The tool commands. astrModelNo is the tool's catalogue model number; the preset sees the class
    // before its dialog opens.
    enum class TPreset
    {
        None,
        VerticalLine,
        HorizontalLine,
        Line,
        Position
    };
    void AppendTool(const QString& astrModelNo, TPreset aenmPreset);
    void ShowPoints();

    // The position a context-menu command works at (amperes, seconds), cut to three digits; the
    // tool buttons have none.
    QPointF ClickAS() const;

private:
    void ApplyPreset(TTSNComponentClass& aobjClass, TPreset aenmPreset) const;

    TFormMain& mobjForm;
    // Set while the chart's context menu runs its command: the tool buttons share the actions but
    // have no click position.
    bool mblnFromChartMenu = false;
};
