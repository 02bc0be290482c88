/*
 * Brings endpoint text to one spelling, from which the paired flag is read.
 */
#include "platform/cloud/EndpointHelper.h"

namespace KOR::Utitlity {

QString EndpointHelper::toEndpoint(const QString& endpoint) {
    QString text = endpoint.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const int scheme = text.indexOf(QLatin1String("://"));
    if (scheme > 0)
        text = text.left(scheme).toLower() + text.mid(scheme);
    return text;
}

QPair<QString, bool> EndpointHelper::toPair(const QString& endpoint) {
    const QString text = toEndpoint(endpoint);
    return {text, !text.startsWith(QLatin1String("http://"))};
}

} // namespace KOR::Utitlity
