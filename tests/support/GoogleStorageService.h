#pragma once

#include "LocalCloudServer.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <memory>

// Google's OAuth token endpoint and the Cloud Storage JSON API's bucket listing as their
// documentation gives them, on 127.0.0.1: the token endpoint takes the refresh-token grant of one
// client and one refresh token, the listing takes the access token it handed out as a bearer and
// answers one project's buckets two to a page.
class GoogleStorageService {
public:
    GoogleStorageService(const QString& clientId, const QString& clientSecret, const QString& refreshToken,
                         const QString& projectId);

    void addBucket(const QString& name) { m_buckets << name; }
    bool start();
    bool start(const QList<QSslCertificate>& chain, const QSslKey& key);
    QString url() const { return m_server ? m_server->baseUrl() : QString(); }
    QString tokenUrl() const { return url() + QStringLiteral("/token"); }
    QList<LocalCloudServer::Request> requests() const;

    static const QString AccessToken;

private:
    LocalCloudServer::Answer answer(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer token(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer buckets(const LocalCloudServer::Request& request) const;

    QString m_clientId;
    QString m_clientSecret;
    QString m_refreshToken;
    QString m_projectId;
    QStringList m_buckets;
    std::unique_ptr<LocalCloudServer> m_server;
};
