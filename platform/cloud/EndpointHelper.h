#pragma once

#include <QPair>
#include <QString>

namespace KOR::Utitlity {

// Endpoint texts as the account commands hand them to the cloud library: blanks and trailing
// slashes removed; a scheme, when given, is kept and lower-cased.
class EndpointHelper {
public:
    static QString toEndpoint(const QString& endpoint);
    // The normalised endpoint and whether it names TLS: true for "https://", false for "http://",
    // true when no scheme is given.
    static QPair<QString, bool> toPair(const QString& endpoint);
};

} // namespace KOR::Utitlity
