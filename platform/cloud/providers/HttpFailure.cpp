#include "platform/cloud/providers/HttpFailure.h"

#include <QCoreApplication>

namespace Platform::Cloud {

bool HttpFailure::of(const HttpResponse& response, const QString& endpoint, ProviderResult* result) {
    if (response.untrusted) {
        *result = ProviderResult::failure(
            ErrorCode::UntrustedCertificate,
            QCoreApplication::translate("Cloud", "The certificate of %1 is not trusted.").arg(endpoint),
            endpoint);
        result->peerChain = response.chain;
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
    return false;
}

} // namespace Platform::Cloud
