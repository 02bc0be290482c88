#include "HostileChecks.h"

#include <QtTest>

// zunV2's account checks of every storage it reaches over HTTP against a storage server that
// misbehaves on purpose (tests/hostile/hostile_server.py): listings that repeat a token or never
// end, answers of 1 GiB, garbage, a web page, a redirect loop, silence, a reset, a drip of one byte
// a second and certificates that must not pass. Each check ends by its own bounds with a message
// and the failure status, in little memory; the table of storage x mode is printed at the end.
namespace {

const QString Key = QStringLiteral("cGxhaW4tdGVzdC1rZXktZm9yLWF6dXJpdGUtb25seS0wMTIzNDU2Nzg5YWJjZGVm");

QList<HostileChecks::Storage> storages() {
    HostileChecks::Storage s3;
    s3.name = QStringLiteral("S3");
    s3.words = [](const HostileServer& server) {
        return QStringList{"account",    "add", "s3compatible", "-n", "s3",   "-e",
                           server.url(), "-a",  "AK",           "-s", "SK",   "-b",
                           "photos",     "-v",  "AWS4",         "-p", "host1"};
    };
    s3.pages = true;
    s3.tokenName = QStringLiteral("continuation token");
    s3.garbage = QStringLiteral("The storage's answer is not a bucket listing.");
    s3.wrongType = s3.garbage;

    HostileChecks::Storage azure;
    azure.name = QStringLiteral("Azure");
    azure.words = [](const HostileServer& server) {
        return QStringList{"account", "add", "azure", "-n", "blob",       "-a", "zunbackups", "-s",
                           Key,       "-c",  "box",   "-t", "AzureStack", "-e", server.url()};
    };
    azure.pages = true;
    azure.tokenName = QStringLiteral("NextMarker");
    azure.garbage = QStringLiteral("The storage's answer is not a container listing.");
    azure.wrongType = azure.garbage;

    HostileChecks::Storage google;
    google.name = QStringLiteral("Google");
    google.words = [](const HostileServer&) {
        return QStringList{"account",    "add",          "googlestorage", "-n", "g",       "-t",
                           "InstallApp", "--project-id", "backup-417",    "-c", "4/0code", "--refresh-token",
                           "1//refresh", "-b",           "photos"};
    };
    google.configuration = [](const HostileServer& server) {
        return QJsonObject{{"CloudEndpoints", QJsonObject{{"GoogleToken", server.url() + "/token"},
                                                          {"GoogleStorage", server.url()}}}};
    };
    google.pages = true;
    google.tokenName = QStringLiteral("page token");
    google.garbage = QStringLiteral("The token endpoint answered without an access token.");
    google.wrongType = google.garbage;

    HostileChecks::Storage b2;
    b2.name = QStringLiteral("Backblaze B2");
    b2.words = [](const HostileServer&) {
        return QStringList{"account", "add", "backblaze", "-n", "b",     "-a",
                           "K001key", "-k",  "001id",     "-b", "photos"};
    };
    b2.configuration = [](const HostileServer& server) {
        return QJsonObject{{"CloudEndpoints", QJsonObject{{"BackblazeAuthorize", server.url()}}}};
    };
    b2.garbage = QStringLiteral("Backblaze B2 answered the authorisation without a token or an API address.");
    b2.wrongType = b2.garbage;
    return {s3, azure, google, b2};
}

// zunV2 ends a failed command with this status.
constexpr int FailureStatus = 255;

} // namespace

class TestHostileZunV2 : public QObject {
    Q_OBJECT

private slots:
    void hostileStorageNeitherHangsNorExhaustsMemory_data();
    void hostileStorageNeitherHangsNorExhaustsMemory();
    void cleanupTestCase();

private:
    HostileChecks m_checks{QStringLiteral("zunV2")};
};

void TestHostileZunV2::hostileStorageNeitherHangsNorExhaustsMemory_data() {
    HostileChecks::addRows(storages());
}

void TestHostileZunV2::hostileStorageNeitherHangsNorExhaustsMemory() {
    QFETCH(int, storage);
    QFETCH(QString, mode);
    m_checks.check(storages().at(storage), mode,
                   QStringLiteral("Zun Backup Command Line Interface started\n\n\nSuccess.\n"),
                   FailureStatus);
}

void TestHostileZunV2::cleanupTestCase() {
    qInfo().noquote() << "\n" << m_checks.table(storages());
}

QTEST_GUILESS_MAIN(TestHostileZunV2)
#include "tst_hostile_zunv2.moc"
