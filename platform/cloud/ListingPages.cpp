#include "platform/cloud/ListingPages.h"

#include <QCoreApplication>

namespace Platform::Cloud {

ListingPages::ListingPages(const QString& tokenName)
    : m_tokenName(tokenName) {}

bool ListingPages::accept(const QString& token, const QString& endpoint, ProviderResult* failure) {
    if (m_seen.contains(token)) {
        *failure = ProviderResult::failure(
            QCoreApplication::translate("Cloud", "The storage returned the same %1 twice.").arg(m_tokenName),
            endpoint);
        return false;
    }
    // The first page was asked for without a token: the one that would come past the last
    // allowed page is refused.
    if (m_seen.size() + 1 >= MaxPages) {
        *failure = ProviderResult::failure(
            QCoreApplication::translate("Cloud", "The storage's listing did not end within %1 pages.")
                .arg(MaxPages),
            endpoint);
        return false;
    }
    m_seen.insert(token);
    return true;
}

} // namespace Platform::Cloud
