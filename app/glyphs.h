#pragma once

#include <QIcon>
#include <QString>

// The program's own tool-bar and pane glyphs, drawn as vector shapes so that they stay sharp at any
// screen scale and need no picture files. Names: "Exit", "FileNew", "FileOpen", "FileSave",
// "Print", "Export", "Preferences", "ShowDiagram", "ShowComponents", "DiagramProperties", "Pin",
// "Up", "Down", "Remove", "Select", "ChangeVoltage", "ResetFilter", "ToolLine", "ToolText",
// "ToolCustomCurve", "ToolCrossMark", "ToolCircleMark", "Help", "About". An unknown name gives a
// null icon.
QIcon Glyph(const QString& astrName);
