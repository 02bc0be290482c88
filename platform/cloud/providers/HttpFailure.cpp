/*
 * Turns a failed connection into a ProviderResult before a provider looks at the HTTP status.
 * Callers run it right after each exchange and return its result when it says true.
 */
#include "platform/cloud/providers/HttpFailure.h"

#include <QCoreApplication>

namespace Platform::Cloud {

QString HttpFailure::untrustedMessage(const HttpResponse& response, const QString& endpoint) {
    QString message =
        QCoreApplication::translate("Cloud", "The certificate of %1 is not trusted.").arg(endpoint);
    for (const QString& problem : response.certificateProblems)
        message += QLatin1Char('\n') + problem;
    return message;
}

bool HttpFailure::of(const HttpResponse& response, const QString& endpoint, ProviderResult* result) {
    // Tested ahead of answered(), so that an untrusted certificate keeps its own error code and
    // chain even if there was no answer either.
    if (response.untrusted) {
        *result = ProviderResult::failure(ErrorCode::UntrustedCertificate,
                                          untrustedMessage(response, endpoint), endpoint);
        result->peerChain = response.chain;
        result->certificateProblems = response.certificateProblems;
        return true;
    }
    if (!response.answered()) {
        *result = ProviderResult::failure(
            response.errorText.isEmpty()
                ? QCoreApplication::translate("Cloud", "%1 did not answer.").arg(endpoint)
                : response.errorText,
            endpoint);
        return true;
    }
    // Any HTTP status gets here, 500 included; *result stays untouched and the caller judges the
    // status.
    return false;
}

} // namespace Platform::Cloud
