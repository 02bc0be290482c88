/*
 * Extends the Amazon account with an endpoint of its own. cloudConfig separates the scheme from
 * the endpoint and derives TLS from it, and initParams stores the endpoint that is left, so it
 * must run after cloudConfig.
 */
#include "cli-gen2/account/MinioAccount.h"

#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/EndpointHelper.h"

#include <QUrl>

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
}

MinioAccount::MinioAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent)
    : AmazonBaseAccount(row, commandType, parent) {
    addOption(endpointOption, true);
}

QMap<QString, QVariant> MinioAccount::cloudConfig() {
    QMap<QString, QVariant> config = AmazonBaseAccount::cloudConfig();
    fillFromStored(endpointValue, Stored::Endpoint);
    // An explicit --ssl takes precedence over the scheme. Otherwise, scheme https with authority
    // host:9000 leaves host:9000 as endpoint and true for TLS, while http gives false.
    if (!parser().isSet(sslOption)) {
        const QUrl url(endpointValue.toString().trimmed(), QUrl::TolerantMode);
        if (!url.scheme().isEmpty()) {
            useSslValue = url.scheme() == QLatin1String("https");
            endpointValue = url.authority();
        }
    }
    // Inserted after the base class has built its map, so these entries replace any it holds under
    // the same keys.
    config.insert(KOR::Cloud::Api::Config::Http::Endpoint,
                  KOR::Utitlity::EndpointHelper::toEndpoint(endpointValue.toString().trimmed()));
    config.insert(KOR::Cloud::Api::Config::Http::UseSsl, useSslValue.toBool());
    return config;
}

QJsonObject MinioAccount::initParams() {
    QJsonObject params = AmazonBaseAccount::initParams();
    params.insert(Stored::Endpoint,
                  KOR::Utitlity::EndpointHelper::toEndpoint(endpointValue.toString().trimmed()));
    return params;
}

} // namespace ZUN::CLI
