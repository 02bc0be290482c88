#pragma once

#include <QJsonArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

namespace Platform::Cloud {

// Error codes of the cloud library's operations, as IOperation::errorCode() reports them.
namespace ErrorCode {
inline constexpr int None = 0;
// Any failure that is neither of the two below; the message says what the storage or the
// connection answered.
inline constexpr int Failed = 1;
// The server's certificate is not trusted; the result carries the chain the server offered.
inline constexpr int UntrustedCertificate = 5;
// The storage refused the credentials.
inline constexpr int CredentialsRefused = 9;
} // namespace ErrorCode

// What one provider call found out. A success (code None) is only ever built from the storage's
// own answer.
struct ProviderResult {
    int code = ErrorCode::None;
    // The provider's own text for a failure; empty on success.
    QString message;
    // The server the provider talked to, as a URL or "host:port"; the account commands fetch the
    // certificate chain to show from it. Empty for storages that are not reached over the network.
    QString endpoint;
    // The chain the server presented, for code UntrustedCertificate.
    QList<QSslCertificate> peerChain;
    // What else is wrong with the server's certificate, one sentence each: a name that does not
    // match the host, dates it is not valid at. The message names them as well.
    QStringList certificateProblems;
    // listContainers: one object per container, its name under "Name".
    QJsonArray containers;
    // listing: one object per entry (Provider::listing).
    QJsonArray entries;

    bool isError() const { return code != ErrorCode::None; }

    static ProviderResult success(const QString& endpoint = QString()) {
        ProviderResult result;
        result.endpoint = endpoint;
        return result;
    }
    static ProviderResult failure(const QString& message, const QString& endpoint = QString()) {
        return failure(ErrorCode::Failed, message, endpoint);
    }
    static ProviderResult failure(int code, const QString& message, const QString& endpoint = QString()) {
        ProviderResult result;
        result.code = code;
        result.message = message;
        result.endpoint = endpoint;
        return result;
    }
};

} // namespace Platform::Cloud
