/*
 * Finds control characters and writes them as visible escapes, one UTF-16 unit at a time.
 */
#include "platform/core/ControlText.h"

#include <algorithm>

namespace KOR::ControlText {

bool isControl(QChar character) {
    const ushort code = character.unicode();
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

bool holdsControl(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

QString visible(const QString& text) {
    if (!holdsControl(text))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar character : text) {
        // A line feed becomes \x0a: the code is padded to two digits, and two suffice because no
        // control character lies above 0x9f.
        if (isControl(character))
            shown += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += character;
    }
    return shown;
}

} // namespace KOR::ControlText
