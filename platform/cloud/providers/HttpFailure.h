#pragma once

#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/ProviderResult.h"

#include <QString>

namespace Platform::Cloud {

// The failures of an HTTP exchange that are the connection's, not the storage's: a server whose
// certificate is not trusted (with its chain) or no answer at all.
class HttpFailure {
public:
    // True, and the result set, when the response is such a failure.
    static bool of(const HttpResponse& response, const QString& endpoint, ProviderResult* result);
    // "The certificate of <endpoint> is not trusted.", with a line for each further problem of
    // the certificate.
    static QString untrustedMessage(const HttpResponse& response, const QString& endpoint);
};

} // namespace Platform::Cloud
