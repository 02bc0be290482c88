/*
 * Runs the OpenStack provider against a local service and checks both sides: the requests that the
 * service recorded and the results that the caller gets. Each test sets up the service, starts it,
 * and builds its settings with accountConfig() from the address the service reports. Some tests go
 * through OperationManager to cover the operation objects, while others call OpenStackProvider
 * directly and look at the ProviderResult. The data functions repeat most checks for several ways
 * of signing in. The last tests cover address building, bad settings and error texts, which need
 * no running service.
 */
#include "CloudTestSupport.h"
#include "LogCapture.h"
#include "OpenStackService.h"
#include "TestCertificate.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/Listing.h"
#include "platform/cloud/providers/OpenStackKeystone.h"
#include "platform/cloud/providers/OpenStackProvider.h"
#include "platform/network/SslCertificateCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

using Platform::Cloud::OpenStackKeystone;
using Platform::Cloud::OpenStackProvider;
using Platform::Cloud::ProviderResult;
using ConfigMap = QMap<QString, QVariant>;
namespace Key = KOR::Cloud::Config::OpenStack;
namespace V2 = KOR::Cloud::Config::OpenStack::Auth_Keystore_V2;
namespace V3 = KOR::Cloud::Config::OpenStack::Auth_Keystore_V3;
namespace ErrorCode = Platform::Cloud::ErrorCode;

namespace {

const QString User = QStringLiteral("backup-user");
// Holds a plus sign and a slash, which URL or form encoding would change. The sign-in tests
// compare the header and the JSON body with this exact text, so any such encoding would show up as
// a mismatch.
const QString Password = QStringLiteral("s3cr3t+pass/word");
const QString TenantName = QStringLiteral("backups");
const QString TenantId = QStringLiteral("8f1c2b0a4d5e4f60a1b2c3d4e5f60718");
const QString DomainName = QStringLiteral("Default");
const QString DomainId = QStringLiteral("default");
const QString ProjectName = QStringLiteral("backups");
const QString ProjectId = QStringLiteral("b146f6a39f7d4bbf817967029a2dcd44");
const QString One = QStringLiteral("RegionOne");
const QString Two = QStringLiteral("RegionTwo");

// How an account signs in, as a row of the tables below names it.
enum class SignIn { V1, V2TenantName, V2TenantId, Rackspace, V3, V3ProjectName, V3ProjectId, V3DomainId };

// Builds the settings of one account. The key goes into the same field for all sign-ins, whether
// the service takes it as a password or as an API key. The container name starts out empty, and
// tests that need a container insert it afterwards.
ConfigMap accountConfig(SignIn signIn, const QString& endpoint, const QString& key = Password) {
    ConfigMap config{{KOR::Cloud::Config::Type, KOR::Cloud::Name::Openstack},
                     {KOR::Cloud::Api::Config::Http::Endpoint, endpoint},
                     {Key::Username, User},
                     {Key::ApiKey, key},
                     {Key::UseInternalUrl, false},
                     {KOR::Cloud::OperationConfig::ContainerName, QString()}};
    switch (signIn) {
    case SignIn::V1:
        config.insert(Key::AuthType, 1);
        break;
    case SignIn::V2TenantName:
        config.insert(Key::AuthType, 2);
        config.insert(V2::TenantName, TenantName);
        break;
    case SignIn::V2TenantId:
        config.insert(Key::AuthType, 2);
        config.insert(V2::TenantId, TenantId);
        break;
    case SignIn::Rackspace:
        // Replaces the OpenStack type inserted above, since a QMap keeps one value for a key. This
        // account signs in with version 2 but names no tenant.
        config.insert(KOR::Cloud::Config::Type, KOR::Cloud::Name::Rackspace);
        config.insert(Key::AuthType, 2);
        break;
    case SignIn::V3:
    case SignIn::V3ProjectName:
    case SignIn::V3ProjectId:
        config.insert(Key::AuthType, 3);
        config.insert(V3::DomainName, DomainName);
        // Scope is switched on for the two project rows only. Plain V3 names just the domain, so
        // the project has to come from the service's default, which
        // tokenWithoutCatalogReachesNoStorage() turns off.
        config.insert(V3::UseScope::Key, signIn != SignIn::V3);
        if (signIn == SignIn::V3ProjectName)
            config.insert(V3::UseScope::ProjectName, ProjectName);
        if (signIn == SignIn::V3ProjectId)
            config.insert(V3::UseScope::ProjectId, ProjectId);
        break;
    // The only case that gives the domain by its id instead of its name. It has no project scope
    // either.
    case SignIn::V3DomainId:
        config.insert(Key::AuthType, 3);
        config.insert(V3::DomainId, DomainId);
        config.insert(V3::UseScope::Key, false);
        break;
    }
    return config;
}

// A missing "Name" gives an empty string and not a shorter list, so the result has one item per
// entry and a malformed entry makes the comparison fail.
QStringList namesOf(const QJsonArray& entries) {
    QStringList names;
    for (const QJsonValue& entry : entries)
        names << entry.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

// An absent "Region" and an empty one both come out as an empty string, so the row without
// Keystone accepts either.
QStringList regionsOf(const QJsonArray& entries) {
    QStringList regions;
    for (const QJsonValue& entry : entries)
        regions << entry.toObject().value(QStringLiteral("Region")).toString();
    return regions;
}

// Drops the query, so successive pages of one listing appear as the same path repeated. Tests use
// this to count requests per region.
QStringList pathsOf(const QList<LocalCloudServer::Request>& requests) {
    QStringList paths;
    for (const LocalCloudServer::Request& request : requests)
        paths << request.url.path();
    return paths;
}

// One row for each SignIn value. A new value needs a row here as well as a case in
// accountConfig(), or the tests that share these rows will not cover it.
void addSignInRows() {
    QTest::addColumn<SignIn>("signIn");
    QTest::newRow("no keystone") << SignIn::V1;
    QTest::newRow("keystone 2, tenant name") << SignIn::V2TenantName;
    QTest::newRow("keystone 2, tenant id") << SignIn::V2TenantId;
    QTest::newRow("keystone 2, Rackspace API key") << SignIn::Rackspace;
    QTest::newRow("keystone 3, default project") << SignIn::V3;
    QTest::newRow("keystone 3, project name") << SignIn::V3ProjectName;
    QTest::newRow("keystone 3, project id") << SignIn::V3ProjectId;
    QTest::newRow("keystone 3, domain id") << SignIn::V3DomainId;
}

// One sign-in for each Keystone version, for settings that choose an entry of the service catalog.
// Signing in without Keystone gives one storage address and no catalog, so it has no row here.
void addKeystoneRows() {
    QTest::addColumn<SignIn>("signIn");
    QTest::newRow("keystone 2") << SignIn::V2TenantName;
    QTest::newRow("keystone 3") << SignIn::V3ProjectName;
}

} // namespace

// Makes the enum known to Qt's meta-type system, which stores the table columns and gives them
// back in QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(SignIn)

// OpenStack storages (Keystone 1, 2 and 3 with Swift) against a stand-in that checks every request.
class TestOpenStackProvider : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before all tests, and skips them if it fails. A certificate that could
    // not be made is therefore reported here by its own problem text, and not later as a puzzling
    // connection error.
    void initTestCase() {
        useTemporaryHome();
        QCOMPARE(m_identityCertificate.problem(), QString());
        QCOMPARE(m_storageCertificate.problem(), QString());
    }

    // QtTest calls this before every test and every data row. A new service each time means that
    // recorded requests, page size and added containers do not carry over from one row to the
    // next.
    void init() {
        m_service = std::make_unique<OpenStackService>(User, Password);
        m_service->setTenant(TenantName, TenantId);
        m_service->setDomain(DomainName, DomainId);
        m_service->setProject(ProjectName, ProjectId);
        m_service->addContainer(One, QStringLiteral("photos"));
        // Added after "photos" but expected before it in the listings, which come sorted with
        // capitals first. The capital also serves the row in checkFindsTheContainer() that asks
        // for "backups" and must not find it.
        m_service->addContainer(One, QStringLiteral("Backups"));
        m_service->addContainer(Two, QStringLiteral("archive"));
    }

    void listsContainersWithTheirRegions_data() { addSignInRows(); }
    void listsContainersWithTheirRegions() {
        QFETCH(SignIn, signIn);
        // The service has to expect the same kind of credentials as the row sends. Only the
        // Rackspace row sends an API key, so this is set before start() for that row alone.
        m_service->setApiKeyCredentials(signIn == SignIn::Rackspace);
        QVERIFY(m_service->start());

        // Has to exist before the operation runs, so that it catches what is logged during the
        // sign-in. The text is searched for the password at the end.
        LogCapture log;
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(
            accountConfig(signIn, m_service->identityUrl())));
        QVERIFY(operation);
        QCOMPARE(operation->errorMessage(), QString());
        QCOMPARE(operation->type(), KOR::Cloud::OperationType::ListContainers);
        const QJsonArray containers =
            dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data())->data();
        if (signIn == SignIn::V1) {
            // Without Keystone the sign-in names one storage address, and no region.
            QCOMPARE(namesOf(containers), QStringList({"Backups", "photos"}));
            QCOMPARE(regionsOf(containers), QStringList({"", ""}));
        } else {
            // The regions are listed one after the other and only sorted within themselves, so
            // "archive" of RegionTwo comes last although it would sort before "photos".
            QCOMPARE(namesOf(containers), QStringList({"Backups", "photos", "archive"}));
            QCOMPARE(regionsOf(containers), QStringList({One, One, Two}));
        }
        // Every storage request, including the later pages and those to the second region, must
        // carry the token and ask for JSON.
        for (const LocalCloudServer::Request& request : m_service->storageRequests()) {
            QCOMPARE(request.header("X-Auth-Token"), OpenStackService::Token.toUtf8());
            QCOMPARE(QUrlQuery(request.url).queryItemValue("format"), QStringLiteral("json"));
        }
        // A single sign-in has to serve both regions and all pages.
        QCOMPARE(m_service->identityRequests().size(), 1);
        QVERIFY(!log.text().contains(Password));
        QVERIFY(!operation->errorMessage().contains(Password));
    }

    // The sign-in requests as the references give them.
    void signInRequests_data() {
        QTest::addColumn<SignIn>("signIn");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject password{{"username", User}, {"password", Password}};
        // The empty body is only a filler for the column: signInRequests() returns before the body
        // comparison for this sign-in, which sends its credentials in headers.
        QTest::newRow("no keystone") << SignIn::V1 << "/auth/v1.0" << QJsonObject();
        QTest::newRow("keystone 2, tenant name")
            << SignIn::V2TenantName << "/v2.0/tokens"
            << QJsonObject{
                   {"auth", QJsonObject{{"passwordCredentials", password}, {"tenantName", TenantName}}}};
        QTest::newRow("keystone 2, tenant id")
            << SignIn::V2TenantId << "/v2.0/tokens"
            << QJsonObject{{"auth", QJsonObject{{"passwordCredentials", password}, {"tenantId", TenantId}}}};
        // The same secret goes out as "apiKey" in a differently named object, and no tenant is
        // sent.
        QTest::newRow("Rackspace API key")
            << SignIn::Rackspace << "/v2.0/tokens"
            << QJsonObject{{"auth", QJsonObject{{"RAX-KSKEY:apiKeyCredentials",
                                                 QJsonObject{{"username", User}, {"apiKey", Password}}}}}};
        // Builds the part that all Keystone 3 rows have in common. Only the domain object varies,
        // holding either a name or an id.
        const auto identity = [](const QJsonObject& domain) {
            return QJsonObject{{"methods", QJsonArray{"password"}},
                               {"password", QJsonObject{{"user", QJsonObject{{"name", User},
                                                                             {"domain", domain},
                                                                             {"password", Password}}}}}};
        };
        const QJsonObject byName{{"name", DomainName}};
        // The body must have no "scope" member at all. The comparison covers the whole object, so
        // even an empty scope would fail.
        QTest::newRow("keystone 3 unscoped")
            << SignIn::V3 << "/v3/auth/tokens"
            << QJsonObject{{"auth", QJsonObject{{"identity", identity(byName)}}}};
        QTest::newRow("keystone 3 domain id")
            << SignIn::V3DomainId << "/v3/auth/tokens"
            << QJsonObject{{"auth", QJsonObject{{"identity", identity(QJsonObject{{"id", DomainId}})}}}};
        // A project name is unique only within its domain, so the scope has to repeat the domain
        // next to the name.
        QTest::newRow("keystone 3 project name")
            << SignIn::V3ProjectName << "/v3/auth/tokens"
            << QJsonObject{
                   {"auth",
                    QJsonObject{{"identity", identity(byName)},
                                {"scope", QJsonObject{{"project", QJsonObject{{"name", ProjectName},
                                                                              {"domain", byName}}}}}}}};
        // An id identifies the project by itself, so here the scope carries no domain.
        QTest::newRow("keystone 3 project id")
            << SignIn::V3ProjectId << "/v3/auth/tokens"
            << QJsonObject{{"auth", QJsonObject{{"identity", identity(byName)},
                                                {"scope",
                                                 QJsonObject{{"project", QJsonObject{{"id", ProjectId}}}}}}}};
    }
    void signInRequests() {
        QFETCH(SignIn, signIn);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        m_service->setApiKeyCredentials(signIn == SignIn::Rackspace);
        QVERIFY(m_service->start());

        const ProviderResult result =
            OpenStackProvider().listContainers(accountConfig(signIn, m_service->identityUrl()));
        QCOMPARE(result.message, QString());
        // value(0) returns an empty request when none was recorded, so a sign-in that was never
        // sent fails at the path comparison instead of reading past the end of the list.
        const LocalCloudServer::Request request = m_service->identityRequests().value(0);
        QCOMPARE(request.url.path(), path);
        if (signIn == SignIn::V1) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.header("X-Auth-User"), User.toUtf8());
            QCOMPARE(request.header("X-Auth-Key"), Password.toUtf8());
            return;
        }
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Compares parsed objects, so key order and spacing in the body do not matter, while a
        // missing, extra or changed field does.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), body);
    }

    void refusedCredentials_data() {
        QTest::addColumn<SignIn>("signIn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tenantName");
        QTest::addColumn<QString>("message");
        const QString keystone = QStringLiteral("The request you have made requires authentication.");
        // The expected message here is built from the HTTP status, whereas the Keystone rows
        // expect the text that the service sends. The tenant column has no effect in this row,
        // since its settings hold neither a tenant nor a project name.
        QTest::newRow("no keystone, wrong key")
            << SignIn::V1 << "wrong" << TenantName
            << QStringLiteral("The authentication service answered with HTTP status 401.");
        QTest::newRow("keystone 2, wrong password")
            << SignIn::V2TenantName << "wrong" << TenantName << keystone;
        QTest::newRow("keystone 2, other tenant") << SignIn::V2TenantName << Password << "others" << keystone;
        QTest::newRow("keystone 3, wrong password")
            << SignIn::V3ProjectName << "wrong" << TenantName << keystone;
        QTest::newRow("keystone 3, other project")
            << SignIn::V3ProjectName << Password << "others" << keystone;
    }
    void refusedCredentials() {
        QFETCH(SignIn, signIn);
        QFETCH(QString, key);
        QFETCH(QString, tenantName);
        QFETCH(QString, message);
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(signIn, m_service->identityUrl(), key);
        // The name is replaced only where accountConfig() has set one, so no sign-in gains a field
        // it would not normally have. One column serves tenant and project because TenantName and
        // ProjectName hold the same text, "backups", so the wrong-password rows keep a valid
        // project.
        if (config.contains(V2::TenantName))
            config.insert(V2::TenantName, tenantName);
        if (config.contains(V3::UseScope::ProjectName))
            config.insert(V3::UseScope::ProjectName, tenantName);

        OpenStackProvider provider;
        // Listing and checking must report a refusal in the same way. The braces run
        // listContainers() first and check() second, each with its own sign-in.
        for (const ProviderResult& result : {provider.listContainers(config), provider.check(config)}) {
            QCOMPARE(result.code, ErrorCode::CredentialsRefused);
            QCOMPARE(result.message, message);
            // The endpoint must be that of the sign-in service, so that the caller can tell which
            // of the two servers refused.
            QVERIFY(result.endpoint.startsWith(m_service->identityUrl()));
        }
        // Without a token no storage address is known, so neither call may have gone on to the
        // storage.
        QVERIFY(m_service->storageRequests().isEmpty());
    }

    void tokenWithoutCatalogReachesNoStorage_data() {
        QTest::addColumn<SignIn>("signIn");
        QTest::newRow("keystone 2 without tenant") << SignIn::V2TenantName;
        QTest::newRow("keystone 3 without scope or default project") << SignIn::V3;
    }
    void tokenWithoutCatalogReachesNoStorage() {
        QFETCH(SignIn, signIn);
        // Takes away the project that the service would otherwise fall back on when the sign-in
        // names none. It then still grants a token, but one that leads to no storage.
        m_service->setDefaultProject(false);
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(signIn, m_service->identityUrl());
        // Has an effect only in the Keystone 2 row. The Keystone 3 row holds no such key, and
        // removing an absent key from a QMap does nothing.
        config.remove(V2::TenantName);
        const ProviderResult result = OpenStackProvider().listContainers(config);
        // The credentials themselves were accepted, so the code must be the general failure and
        // not CredentialsRefused.
        QCOMPARE(result.code, ErrorCode::Failed);
        QCOMPARE(result.message,
                 QStringLiteral("The service catalog names no public object-store endpoint."));
    }

    void regionIsChosen_data() { addKeystoneRows(); }
    void regionIsChosen() {
        QFETCH(SignIn, signIn);
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(signIn, m_service->identityUrl());
        // The Keystone 3 row sets its region through this same key of the version 2 settings and
        // expects the same outcome, so the provider has to read it for both versions.
        config.insert(V2::Region, Two);

        const ProviderResult result = OpenStackProvider().listContainers(config);
        QCOMPARE(result.message, QString());
        QCOMPARE(namesOf(result.containers), QStringList({"archive"}));
        QCOMPARE(regionsOf(result.containers), QStringList({Two}));
        // One page with the names, one past the last name that ends the listing.
        const QString two = QUrl(m_service->accountUrl(Two)).path();
        QCOMPARE(pathsOf(m_service->storageRequests()), QStringList({two, two}));

        // A region missing from the catalog must be an error that names it. An empty list would
        // look like an account without containers.
        config.insert(V2::Region, QStringLiteral("RegionNine"));
        const ProviderResult unknown = OpenStackProvider().listContainers(config);
        QCOMPARE(unknown.code, ErrorCode::Failed);
        QCOMPARE(unknown.message,
                 QStringLiteral(
                     "The service catalog names no public object-store endpoint in the region RegionNine."));
    }

    void internalUrlIsUsed_data() { addKeystoneRows(); }
    void internalUrlIsUsed() {
        QFETCH(SignIn, signIn);
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(signIn, m_service->identityUrl());
        config.insert(Key::UseInternalUrl, true);

        const ProviderResult result = OpenStackProvider().listContainers(config);
        QCOMPARE(result.message, QString());
        QCOMPARE(namesOf(result.containers), QStringList({"Backups", "photos", "archive"}));
        const QString one = QUrl(m_service->accountUrl(One, true)).path();
        const QString two = QUrl(m_service->accountUrl(Two, true)).path();
        // Two requests per region: one page with the names and one that comes back empty.
        // RegionOne is finished before RegionTwo is asked.
        QCOMPARE(pathsOf(m_service->storageRequests()), QStringList({one, one, two, two}));
        // The result has room for one endpoint only. When several regions are listed, it is that
        // of the first one.
        QCOMPARE(result.endpoint, m_service->accountUrl(One, true));
    }

    void checkFindsTheContainer_data() {
        QTest::addColumn<SignIn>("signIn");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("found");
        QTest::newRow("no keystone, present") << SignIn::V1 << "Backups" << One << true;
        // "archive" does exist, but in RegionTwo, and this sign-in gives the address of RegionOne
        // only. The region column is not read in rows that expect nothing to be found.
        QTest::newRow("no keystone, another region's") << SignIn::V1 << "archive" << Two << false;
        QTest::newRow("keystone 2, second region") << SignIn::V2TenantName << "archive" << Two << true;
        // Container names are case-sensitive: RegionOne holds "Backups", so "backups" must not
        // match it.
        QTest::newRow("keystone 2, other case") << SignIn::V2TenantName << "backups" << One << false;
        QTest::newRow("keystone 3, first region") << SignIn::V3ProjectId << "photos" << One << true;
        QTest::newRow("keystone 3, missing") << SignIn::V3ProjectId << "music" << One << false;
    }
    void checkFindsTheContainer() {
        QFETCH(SignIn, signIn);
        QFETCH(QString, container);
        QFETCH(QString, region);
        QFETCH(bool, found);
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(signIn, m_service->identityUrl());
        config.insert(KOR::Cloud::OperationConfig::ContainerName, container);

        const ProviderResult result = OpenStackProvider().check(config);
        if (!found) {
            QCOMPARE(result.code, ErrorCode::Failed);
            QCOMPARE(result.message, QStringLiteral("The specified container does not exist."));
            return;
        }
        QCOMPARE(result.message, QString());
        // The endpoint must belong to the region that holds the container. For "archive" that is
        // RegionTwo, even though RegionOne comes first in the listings.
        QCOMPARE(result.endpoint, m_service->accountUrl(region));
        // Looks at the last request only, because other regions may have been asked before the one
        // that has the container.
        const LocalCloudServer::Request last = m_service->storageRequests().last();
        QCOMPARE(last.method, QByteArray("HEAD"));
        QCOMPARE(last.url.path(), QUrl(m_service->accountUrl(region)).path() + "/" + container);
    }

    // With an empty container name the check has no container to look for. It must still prove
    // that the storage accepts the token, and do so with a single HEAD request and no listing.
    void checkWithoutContainerReachesTheStorage() {
        QVERIFY(m_service->start());
        const ProviderResult result =
            OpenStackProvider().check(accountConfig(SignIn::V3ProjectName, m_service->identityUrl()));
        QCOMPARE(result.message, QString());
        QCOMPARE(m_service->storageRequests().size(), 1);
        QCOMPARE(m_service->storageRequests().at(0).method, QByteArray("HEAD"));
    }

    // Covers listings longer than one page. RegionOne holds six names here and a page has two:
    // Backups and c1, then c2 and c3, then c4 and photos. Each request passes the last name
    // received as its marker.
    void containersArePaged_data() { addSignInRows(); }
    void containersArePaged() {
        QFETCH(SignIn, signIn);
        for (const char* name : {"c1", "c2", "c3", "c4"})
            m_service->addContainer(One, name);
        m_service->setPageSize(2);
        m_service->setApiKeyCredentials(signIn == SignIn::Rackspace);
        QVERIFY(m_service->start());

        const ProviderResult result =
            OpenStackProvider().listContainers(accountConfig(signIn, m_service->identityUrl()));
        QCOMPARE(result.message, QString());
        QStringList expected{"Backups", "c1", "c2", "c3", "c4", "photos"};
        // The container of RegionTwo follows those of RegionOne, and is out of reach without
        // Keystone.
        if (signIn != SignIn::V1)
            expected << "archive";
        QCOMPARE(namesOf(result.containers), expected);
        QStringList markers;
        for (const LocalCloudServer::Request& request : m_service->storageRequests()) {
            // RegionTwo has pages of its own, so its requests are left out to keep the marker
            // sequence that of one listing.
            if (request.url.path() == QUrl(m_service->accountUrl(One)).path())
                markers << QUrlQuery(request.url).queryItemValue("marker");
        }
        // The first marker is empty because the query has none yet. The fourth request, after
        // "photos", gets an empty page: the third page was full, so only an empty answer shows
        // that the list has ended.
        QCOMPARE(markers, QStringList({"", "c1", "c3", "photos"}));
    }

    // The sign-in service and the storage present different certificates, so trust has to be given
    // twice. The same settings are run three times, and each run must get exactly one server
    // further than the one before.
    void untrustedCertificatesThenTrusted_data() { addSignInRows(); }
    void untrustedCertificatesThenTrusted() {
        QFETCH(SignIn, signIn);
        const TestCertificate& identity = m_identityCertificate;
        const TestCertificate& storage = m_storageCertificate;
        m_service->setApiKeyCredentials(signIn == SignIn::Rackspace);
        QVERIFY(m_service->start(&identity, &storage));
        auto* cache = KOR::Network::Ssl::SslCertificateCache::instance();
        const ConfigMap config = accountConfig(signIn, m_service->identityUrl());

        const auto first = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(config));
        QCOMPARE(first->errorCode(), ErrorCode::UntrustedCertificate);
        // The first certificate of the chain is the server's own, which is what the user would be
        // asked to trust.
        QCOMPARE(first->peerCertificateChain().value(0), identity.certificate());
        QVERIFY(first->cloudConfig().value("Endpoint").toString().startsWith(m_service->identityUrl()));
        // The connection must be dropped during the TLS handshake, so that no request, and with it
        // no password, reaches an untrusted server.
        QVERIFY(m_service->identityRequests().isEmpty());

        cache->update({identity.pem()});
        // The sign-in now succeeds and the refusal moves on to the storage. The certificate and
        // the endpoint must both be those of the storage, and the token must not have been sent
        // there.
        const auto second = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(config));
        QCOMPARE(second->errorCode(), ErrorCode::UntrustedCertificate);
        QCOMPARE(second->peerCertificateChain().value(0), storage.certificate());
        QCOMPARE(second->cloudConfig().value("Endpoint").toString(), m_service->accountUrl(One));
        QVERIFY(m_service->storageRequests().isEmpty());

        cache->update({identity.pem(), storage.pem()});
        const auto trusted = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(config));
        // Comes before the comparisons because a failed QCOMPARE returns from the function at
        // once. The cache is one instance shared by all rows, and the first step of the next row
        // relies on the identity certificate not being trusted.
        cache->update({});
        QCOMPARE(trusted->errorMessage(), QString());
        QVERIFY(!trusted->isError());
        QVERIFY(namesOf(dynamic_cast<KOR::Cloud::Operation::ListContainers*>(trusted.data())->data())
                    .contains("photos"));
    }

    void listingObjects_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("names");
        // With a delimiter, names that go on after the next slash are folded into one folder
        // entry: ZUN_a/1 and ZUN_a/2 become ZUN_a/. The name "other" is missing because it lacks
        // the prefix.
        QTest::newRow("by folders") << ""
                                    << "ZUN_"
                                    << "/" << 1000 << QStringList{"ZUN_a/", "ZUN_b/", "ZUN_c/", "ZUN_file"};
        // Folder entries count towards the limit, so ZUN_file is cut off. The limit of 3 also
        // exceeds the page size of 2, so it has to hold across pages and not just within one.
        QTest::newRow("limit") << ""
                               << "ZUN_"
                               << "/" << 3 << QStringList{"ZUN_a/", "ZUN_b/", "ZUN_c/"};
        // A limit of 0 means no limit. Without a delimiter nothing is folded, and the full names
        // of all six objects come back.
        QTest::newRow("everything") << ""
                                    << ""
                                    << "" << 0 << QStringList{"ZUN_a/1", "ZUN_a/2",  "ZUN_b/1",
                                                              "ZUN_c/1", "ZUN_file", "other"};
        // The folder is given without its slash, and the entries keep their full names, with the
        // folder in front.
        QTest::newRow("inside a folder") << "ZUN_a"
                                         << ""
                                         << "/" << 0 << QStringList{"ZUN_a/1", "ZUN_a/2"};
    }
    void listingObjects() {
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QFETCH(QString, delimiter);
        QFETCH(int, limit);
        QFETCH(QStringList, names);
        // Each object is as large as its name is long, for example 7 for ZUN_a/1 and 8 for
        // ZUN_file, so the expected size can be worked out from the name alone.
        for (const QString name : {"ZUN_a/1", "ZUN_a/2", "ZUN_b/1", "ZUN_c/1", "ZUN_file", "other"})
            m_service->addObject(Two, "archive", name, name.size());
        m_service->setPageSize(2);
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(SignIn::V3ProjectName, m_service->identityUrl());
        config.insert(KOR::Cloud::OperationConfig::ContainerName, QStringLiteral("archive"));

        // The limit is narrowed to 16 bits here, so a row must not use a value above 65535, which
        // would wrap around.
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listing(
            config, folder, prefix, delimiter, quint16(limit)));
        QCOMPARE(operation->errorMessage(), QString());
        QCOMPARE(operation->type(), KOR::Cloud::OperationType::Listing);
        const QJsonArray entries = dynamic_cast<KOR::Cloud::Operation::Listing*>(operation.data())->data();
        QCOMPARE(namesOf(entries), names);
        for (const QJsonValue& entry : entries) {
            const QJsonObject fields = entry.toObject();
            const QString name = fields.value("Name").toString();
            // Folder entries are recognised by their trailing slash, and must report a size of 0.
            QCOMPARE(fields.value("IsFolder").toBool(), name.endsWith('/'));
            QCOMPARE(fields.value("Size").toInt(), name.endsWith('/') ? 0 : name.size());
        }
    }

    // A container that does not exist and a container that is not named are two different
    // mistakes, and each has its own message. The first text is the same one that check() gives.
    void listingNeedsTheContainer() {
        QVERIFY(m_service->start());
        ConfigMap config = accountConfig(SignIn::V2TenantName, m_service->identityUrl());
        config.insert(KOR::Cloud::OperationConfig::ContainerName, QStringLiteral("music"));
        const ProviderResult missing = OpenStackProvider().listing(config, {QString(), "ZUN_", "/", 1000});
        QCOMPARE(missing.message, QStringLiteral("The specified container does not exist."));
        config.insert(KOR::Cloud::OperationConfig::ContainerName, QString());
        const ProviderResult none = OpenStackProvider().listing(config, {QString(), "ZUN_", "/", 1000});
        QCOMPARE(none.message, QStringLiteral("No container given."));
    }

    // Only the missing part of the address is added. For version 1 a given path stays as it is,
    // and /auth/v1.0 is added to a bare host. For versions 2 and 3 the address is completed from
    // where it stops: /v2.0/ becomes /v2.0/tokens without a double slash, and /identity/v3 keeps
    // its leading folder. An address without a scheme gets https.
    void authUrls_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("url");
        QTest::newRow("1, host only")
            << "https://swift.example:8080" << 1 << "https://swift.example:8080/auth/v1.0";
        QTest::newRow("1, path kept")
            << "https://swift.example/auth/v1.0" << 1 << "https://swift.example/auth/v1.0";
        QTest::newRow("1, no scheme") << "swift.example/auth" << 1 << "https://swift.example/auth";
        QTest::newRow("2, host only")
            << "http://keystone.example:5000" << 2 << "http://keystone.example:5000/v2.0/tokens";
        QTest::newRow("2, version given")
            << "https://keystone.example/v2.0/" << 2 << "https://keystone.example/v2.0/tokens";
        QTest::newRow("2, full path")
            << "https://keystone.example/v2.0/tokens" << 2 << "https://keystone.example/v2.0/tokens";
        QTest::newRow("3, host only")
            << "https://keystone.example:5000" << 3 << "https://keystone.example:5000/v3/auth/tokens";
        QTest::newRow("3, under a path")
            << "https://cloud.example/identity/v3" << 3 << "https://cloud.example/identity/v3/auth/tokens";
    }
    void authUrls() {
        QFETCH(QString, endpoint);
        QFETCH(int, version);
        QFETCH(QString, url);
        QCOMPARE(OpenStackKeystone::authUrl(endpoint, version).toString(), url);
    }

    void configurationFailures_data() {
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        ConfigMap noEndpoint = accountConfig(SignIn::V1, QString());
        QTest::newRow("no endpoint") << noEndpoint << ErrorCode::Failed
                                     << QStringLiteral("No authentication endpoint given.");
        // The endpoint is filled in so that the version is the only thing wrong. Otherwise the
        // message about the missing endpoint could come first.
        ConfigMap badVersion = accountConfig(SignIn::V1, "https://127.0.0.1:9");
        badVersion.insert(Key::AuthType, 4);
        QTest::newRow("unknown version")
            << badVersion << ErrorCode::Failed << QStringLiteral("Keystone version 4 is not known.");
        // An empty key gets the same code as a refusal by the server, so callers can treat both as
        // a matter of credentials.
        QTest::newRow("no key") << accountConfig(SignIn::V1, "https://127.0.0.1:9", QString())
                                << ErrorCode::CredentialsRefused
                                << QStringLiteral("The user name and the API key are needed.");
    }
    // The service is never started here. The exact messages show that the settings are turned down
    // for what they contain, and not because a connection failed.
    void configurationFailures() {
        QFETCH(ConfigMap, config);
        QFETCH(int, code);
        QFETCH(QString, message);
        const ProviderResult result = OpenStackProvider().listContainers(config);
        QCOMPARE(result.code, code);
        QCOMPARE(result.message, message);
    }

    void errorTexts() {
        // A Keystone error in JSON gives its own message. Any other body, such as a page of HTML
        // from a proxy, is replaced by a sentence with the HTTP status.
        QCOMPARE(OpenStackKeystone::errorText(400, R"({"error":{"code":400,"message":"Bad domain"}})"),
                 QStringLiteral("Bad domain"));
        QCOMPARE(OpenStackKeystone::errorText(503, "<html>"),
                 QStringLiteral("The authentication service answered with HTTP status 503."));
        // The storage may answer in plain text, which is passed on unchanged. HTML is not shown to
        // the user, and the status takes its place.
        QCOMPARE(OpenStackProvider::errorText(507, "Insufficient Storage"),
                 QStringLiteral("Insufficient Storage"));
        QCOMPARE(OpenStackProvider::errorText(401, "<html><h1>Unauthorized</h1></html>"),
                 QStringLiteral("The storage answered with HTTP status 401."));
    }

private:
    // Replaced by init() before each row, so a reference into the old service must not be kept
    // from one test to the next.
    std::unique_ptr<OpenStackService> m_service;
    // Made once with the test object and reused by all rows. The two must differ, since
    // untrustedCertificatesThenTrusted() tells by them which server was refused.
    TestCertificate m_identityCertificate;
    TestCertificate m_storageCertificate;
};

// Starts the tests with an event loop but without a display. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOpenStackProvider)
#include "tst_openstackprovider.moc"
