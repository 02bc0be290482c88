/*
 * Checks a typed name before it is stored and gives back either nothing or a translated refusal
 * that shows control characters in visible form.
 */
#include "common/NameCheck.h"

#include "platform/core/ControlText.h"

#include <QCoreApplication>

namespace ZUN::CLI::NameCheck {

QString refusal(const QString& name) {
    if (!KOR::ControlText::holdsControl(name))
        return QString();
    return QCoreApplication::translate("NameCheck",
                                       "The name \"%1\" cannot be used: it holds a control character")
        .arg(KOR::ControlText::visible(name));
}

} // namespace ZUN::CLI::NameCheck
