#pragma once

#include <QString>

namespace KOR::ControlText {

// A control character is one of C0 (U+0000 to U+001F, line feed and tab included), DEL (U+007F) or
// C1 (U+0080 to U+009F). In a name it breaks the line layout of the lists, and written raw to a
// terminal an escape sequence can move the cursor, recolour or retitle the window.
bool isControl(QChar character);
bool holdsControl(const QString& text);

// The text with each control character written as "\x" and two lower-case hex digits ("\x1b"),
// as C, Python and bash's $'...' write them: the text stays on one line, shows which character it
// was, and can be typed back; everything else is left as it is.
QString visible(const QString& text);

} // namespace KOR::ControlText
