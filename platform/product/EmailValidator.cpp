#include "platform/product/EmailValidator.h"

#include <QRegularExpression>

namespace ZUN::Common {

EmailValidator::State EmailValidator::validate(QString& text, const int& position) const {
    Q_UNUSED(position)
    static const QRegularExpression separator(QStringLiteral("\\s*[,;]\\s*"));
    static const QRegularExpression address(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    const QString list = text.trimmed();
    if (list.isEmpty())
        return Intermediate;
    for (const QString& part : list.split(separator)) {
        if (!address.match(part).hasMatch())
            return Invalid;
    }
    return Acceptable;
}

} // namespace ZUN::Common
