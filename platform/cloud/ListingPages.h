#pragma once

#include "platform/cloud/ProviderResult.h"

#include <QSet>
#include <QString>

namespace Platform::Cloud {

// The pages of one listing (buckets, containers, entries), each asked for with the token the
// page before returned. The listing ends when no token comes back. A storage that returns a token
// it returned before, or goes on past MaxPages, would keep the listing going for ever: the
// listing fails instead, saying so in the provider's terms.
class ListingPages {
public:
    // Far past any real account: a thousand pages are a million buckets or containers.
    static constexpr int MaxPages = 1000;

    // tokenName is what the provider calls its token: "continuation token", "NextMarker", ...
    explicit ListingPages(const QString& tokenName);

    // Called with the token of each page that returned one: true when the listing may go on to
    // the page it names; false, and *failure set, when it must not.
    bool accept(const QString& token, const QString& endpoint, ProviderResult* failure);

private:
    QString m_tokenName;
    QSet<QString> m_seen;
};

} // namespace Platform::Cloud
