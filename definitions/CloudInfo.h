#pragma once

#include "definitions/CloudTypes.h"

#include <QMap>
#include <QString>
#include <QUrl>

// What the cloud library tells about one storage type: its defaults and fixed endpoints. The
// library's KOR::Cloud::Info::InfoFactory makes these for the types it knows; the account types
// cast the base to the kind of their family and read their defaults from it.
namespace KOR::Cloud::Info {

class Base {
public:
    explicit Base(Type type)
        : m_type(type) {}
    virtual ~Base() = default;

    Type type() const { return m_type; }

private:
    Type m_type;
};

// The S3 family: Amazon S3 and the S3-compatible storages.
class AmazonS3Like : public Base {
public:
    // Request-signing version of an S3-like account.
    enum class Signature : int { V2 = 0, V4 = 1 };

    AmazonS3Like(Type type, const QUrl& defaultEndpoint, Signature defaultSignature)
        : Base(type)
        , m_defaultEndpoint(defaultEndpoint)
        , m_defaultSignature(defaultSignature) {}

    // The storage's public endpoint; empty for storages whose every account names its own.
    QUrl defaultEndpoint() const { return m_defaultEndpoint; }
    Signature defaultSignature() const { return m_defaultSignature; }

private:
    QUrl m_defaultEndpoint;
    Signature m_defaultSignature;
};

// Servers reached over SFTP.
class Sftp : public Base {
public:
    Sftp(Type type, int defaultPort, bool defaultKeepAlive, bool defaultUseProxy)
        : Base(type)
        , m_defaultPort(defaultPort)
        , m_defaultKeepAlive(defaultKeepAlive)
        , m_defaultUseProxy(defaultUseProxy) {}

    int defaultPort() const { return m_defaultPort; }
    bool defaultKeepAlive() const { return m_defaultKeepAlive; }
    bool defaultUseProxy() const { return m_defaultUseProxy; }

private:
    int m_defaultPort;
    bool m_defaultKeepAlive;
    bool m_defaultUseProxy;
};

// The OpenStack family (KOR::Cloud::OpenStack): Swift storages signed in through Keystone or
// without it.
class OpenStack : public Base {
public:
    OpenStack(Type type, const QMap<QString, QUrl>& endpoints)
        : Base(type)
        , m_endpoints(endpoints) {}

    // The provider's published authentication endpoints by name; empty for storages that every
    // account names itself.
    QMap<QString, QUrl> endpoints() const { return m_endpoints; }

private:
    QMap<QString, QUrl> m_endpoints;
};

} // namespace KOR::Cloud::Info
