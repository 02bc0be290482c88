#pragma once

#include "LocalCloudServer.h"

#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>

// Backblaze B2's native API as its documentation gives it, on 127.0.0.1: b2_authorize_account
// checks the Basic authorisation of one application key, b2_list_buckets checks the token it
// handed out and the account id of the request body. A key may be restricted to one bucket, which
// it may then list only by naming its id.
class BackblazeService {
public:
    BackblazeService(const QString& keyId, const QString& applicationKey);

    void addBucket(const QString& name, const QString& id) { m_buckets.insert(name, id); }
    void restrictToBucket(const QString& id) { m_restrictedBucket = id; }
    // Plain HTTP without arguments; TLS with the certificate and key given.
    bool start();
    bool start(const QList<QSslCertificate>& chain, const QSslKey& key);
    QString url() const { return m_server ? m_server->baseUrl() : QString(); }
    QList<LocalCloudServer::Request> requests() const;

    static const QString AccountId;
    static const QString Token;

private:
    LocalCloudServer::Answer answer(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer authorize(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer listBuckets(const LocalCloudServer::Request& request) const;

    QString m_keyId;
    QString m_applicationKey;
    QMap<QString, QString> m_buckets;
    QString m_restrictedBucket;
    std::unique_ptr<LocalCloudServer> m_server;
};
