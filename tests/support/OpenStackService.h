#pragma once

#include "LocalCloudServer.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class TestCertificate;

// An OpenStack storage as the Keystone and Swift API references give it, on 127.0.0.1: an
// identity server that answers the Swift version 1 sign-in (/auth/v1.0), Keystone version 2
// (POST /v2.0/tokens) and version 3 (POST /v3/auth/tokens) for one user, and a storage server
// with one Swift account per region, reached under a public and an internal address. Every
// request is checked as the services check it (headers, JSON body, the token handed out); the
// storage answers container listings pageSize names at a time.
class OpenStackService {
public:
    OpenStackService(const QString& user, const QString& key);

    // Keystone version 2: the user's tenant. Version 3: the user's domain and project.
    void setTenant(const QString& name, const QString& id);
    void setDomain(const QString& name, const QString& id);
    void setProject(const QString& name, const QString& id);
    // Version 3 without a scope: the token is scoped to the user's project (its default project)
    // when true, else it carries no catalog.
    void setDefaultProject(bool scoped) { m_defaultProject = scoped; }
    // Version 2: the sign-in takes Rackspace's API-key credentials instead of a password and
    // answers with the catalog without a tenant.
    void setApiKeyCredentials(bool apiKey) { m_apiKeyCredentials = apiKey; }
    // Containers of a region's account (regions appear in the catalog in the order first named);
    // objects of a container with their sizes.
    void addContainer(const QString& region, const QString& name);
    void addObject(const QString& region, const QString& container, const QString& name, qint64 size);
    void setPageSize(int names) { m_pageSize = names; }

    // Plain HTTP when no certificate is given; otherwise TLS with the certificate of each server.
    bool start(const TestCertificate* identity = nullptr, const TestCertificate* storage = nullptr);
    QString identityUrl() const { return m_identity ? m_identity->baseUrl() : QString(); }
    QString storageUrl() const { return m_storage ? m_storage->baseUrl() : QString(); }
    // The address of a region's account, public or internal.
    QString accountUrl(const QString& region, bool internal = false) const;
    QList<LocalCloudServer::Request> identityRequests() const;
    QList<LocalCloudServer::Request> storageRequests() const;

    static const QString Token;

private:
    LocalCloudServer::Answer identity(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer signInV1(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer signInV2(const QJsonObject& auth) const;
    LocalCloudServer::Answer signInV3(const QJsonObject& auth) const;
    LocalCloudServer::Answer storage(const LocalCloudServer::Request& request) const;
    LocalCloudServer::Answer listing(const LocalCloudServer::Request& request, const QStringList& names,
                                     const QMap<QString, qint64>& sizes) const;
    bool domainMatches(const QJsonObject& domain) const;
    QJsonArray catalog(int version) const;

    QString m_user;
    QString m_key;
    QString m_tenantName;
    QString m_tenantId;
    QString m_domainName;
    QString m_domainId;
    QString m_projectName;
    QString m_projectId;
    bool m_defaultProject = true;
    bool m_apiKeyCredentials = false;
    QStringList m_regions;
    QMap<QString, QStringList> m_containers;
    QMap<QString, QMap<QString, qint64>> m_objects;
    int m_pageSize = 10000;
    std::unique_ptr<LocalCloudServer> m_identity;
    std::unique_ptr<LocalCloudServer> m_storage;
};
