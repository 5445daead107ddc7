#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/Folders.h"

class QLabel;
class QWidget;

namespace norvel {

/// The suite's colours.
inline constexpr QColor kWindowColor{237, 242, 246};
inline constexpr QColor kTextColor{28, 37, 54};
inline constexpr QColor kMutedTextColor{96, 108, 128};
inline constexpr QColor kDisabledTextColor{152, 160, 173};
inline constexpr QColor kAccentColor{74, 123, 214};
inline constexpr QColor kDeepAccentColor{38, 70, 135};
inline constexpr QColor kPaleAccentColor{230, 237, 255};
inline constexpr QColor kHeaderColor{126, 150, 197};
inline constexpr QColor kBorderColor{184, 196, 214};
inline constexpr QColor kStripeColor{240, 240, 240};
inline constexpr QColor kFocusColor{230, 140, 20};

/// The one call of every program with windows, right after its QApplication is made: style, palette, fonts, the
/// substitutes for the Windows font names, the pictures' folder, the window icon, the Japanese locale, Qt's own
/// texts in Japanese, and the keyboard that a closing window gives back (ReturnKeyboardOnClose).
void ApplyTheme(const TFolders& folders);

/// The proportional and the fixed-pitch face at a height in pixels; windows use 12.
QFont UiFont(int pixelSize = 12, bool bold = false);
QFont FixedFont(int pixelSize = 12, bool bold = false);

/// A label that never takes its text for markup.
QLabel* NewPlainLabel(const QString& text, QWidget* parent = nullptr);

/// The tool tip that shows `text` as it stands, whatever characters it holds.
QString PlainToolTip(const QString& text);

/// Gives a control without a caption its tool tip and its accessible name.
void SetHint(QWidget* widget, const QString& hint);

/// Makes a widget fill itself with a colour, and sets the colour of a label's or an edit's text.
void SetBackColor(QWidget* widget, const QColor& color);
void SetTextColor(QWidget* widget, const QColor& color);

} // namespace norvel
