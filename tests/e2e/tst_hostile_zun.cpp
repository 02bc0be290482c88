/*
 * Builds, for every storage, a description of the zun command to run and the messages it has to
 * end with, then runs each description against the server's misbehaviours. The arguments and the
 * configuration are lambdas, because the address they carry depends on the server handed to them.
 * A data row holds only an index into storages() and a mode; the test body looks the description
 * up again by that index and passes it to m_checks. That one object does all the checks and also
 * supplies the table printed after the last row.
 */
#include "HostileChecks.h"

#include <QtTest>

// zun's addaccount of every storage it reaches over HTTP against a storage server that misbehaves
// on purpose (tests/hostile/hostile_server.py), as tst_hostile_zunv2 runs zunV2's: each check
// ends by its own bounds with a message and the failure status, in little memory; the table of
// storage x mode is printed at the end.
namespace {

// The Azure lambda can name this without capturing it, since it has static storage duration.
const QString Key = QStringLiteral("cGxhaW4tdGVzdC1rZXktZm9yLWF6dXJpdGUtb25seS0wMTIzNDU2Nzg5YWJjZGVm");

bool tls(const HostileServer& server) {
    return server.url().startsWith(QLatin1String("https"));
}

// Each call builds the list anew, and the rows refer to its entries by position, so the order must
// be the same on every call.
QList<HostileChecks::Storage> storages() {
    HostileChecks::Storage s3;
    s3.name = QStringLiteral("S3");
    s3.words = [](const HostileServer& server) {
        return QStringList{"addaccount",
                           "-st",
                           "s3compatible",
                           "-d",
                           "s3",
                           "-ac",
                           "AK",
                           "-sk",
                           "SK",
                           "-c",
                           "photos",
                           "-ep",
                           server.endpoint(),
                           "-ssl",
                           tls(server) ? "yes" : "no",
                           "-bp",
                           "host"};
    };
    s3.pages = true;
    s3.tokenName = QStringLiteral("continuation token");
    s3.garbage = QStringLiteral("The storage's answer is not a bucket listing.");
    // Both modes expect the same message. This copies the text, so garbage has to be set first.
    s3.wrongType = s3.garbage;

    HostileChecks::Storage azure;
    azure.name = QStringLiteral("Azure");
    azure.words = [](const HostileServer& server) {
        return QStringList{"addaccount",
                           "-st",
                           "azure",
                           "-d",
                           "az",
                           "-ac",
                           "zunbackups",
                           "-sk",
                           Key,
                           "-c",
                           "box",
                           "-at",
                           "AzureStack",
                           "-ep",
                           server.endpoint(),
                           "-ssl",
                           tls(server) ? "yes" : "no",
                           "-bp",
                           "host"};
    };
    azure.pages = true;
    azure.tokenName = QStringLiteral("NextMarker");
    azure.garbage = QStringLiteral("The storage's answer is not a container listing.");
    azure.wrongType = azure.garbage;

    HostileChecks::Storage google;
    google.name = QStringLiteral("Google");
    google.words = [](const HostileServer&) {
        return QStringList{"addaccount", "-st",        "google", "-d",     "g",   "-ac", "4/0code",
                           "-pi",        "backup-417", "-c",     "photos", "-bp", "host"};
    };
    // No argument carries the server's address here, so the configuration redirects the endpoints
    // instead. The code exchange and the token requests share /token, while the listing goes to
    // the server's root.
    google.configuration = [](const HostileServer& server) {
        return QJsonObject{{"CloudEndpoints", QJsonObject{{"GoogleToken", server.url() + "/token"},
                                                          {"GoogleCodeExchange", server.url() + "/token"},
                                                          {"GoogleStorage", server.url()}}}};
    };
    google.pages = true;
    google.tokenName = QStringLiteral("page token");
    // zun first trades the authentication code for a refresh token, and says only that it got none;
    // the log says why.
    for (const QString& mode : HostileChecks::modes()) {
        // Only repeat and endless misbehave in the listing, which needs the token exchange to have
        // worked; every other mode is expected to end at the exchange with this one message, so
        // garbage and wrongType stay unset. The first letter is the Cyrillic U+0441, not a Latin
        // c, and the comparison depends on it.
        if (mode != QLatin1String("repeat") && mode != QLatin1String("endless"))
            google.printed.insert(
                mode, QStringLiteral("\u0441an not get refresh token. Check you authentication code"));
    }

    HostileChecks::Storage b2;
    b2.name = QStringLiteral("Backblaze B2");
    b2.words = [](const HostileServer&) {
        return QStringList{"addaccount", "-st",     "backblaze", "-d",     "b2",  "-ac", "001id",
                           "-ak",        "K001key", "-c",        "photos", "-bp", "host"};
    };
    // Only the authorisation address is redirected, which is why the message expected for garbage
    // is about the authorisation and not about a listing.
    b2.configuration = [](const HostileServer& server) {
        return QJsonObject{{"CloudEndpoints", QJsonObject{{"BackblazeAuthorize", server.url()}}}};
    };
    b2.garbage = QStringLiteral("Backblaze B2 answered the authorisation without a token or an API address.");
    b2.wrongType = b2.garbage;

    HostileChecks::Storage swift;
    swift.name = QStringLiteral("OpenStack");
    swift.words = [](const HostileServer& server) {
        return QStringList{"addaccount",
                           "-st",
                           "openstack",
                           "-d",
                           "os",
                           "-un",
                           "backup-user",
                           "-ak",
                           "api-key",
                           "-c",
                           "photos",
                           "-ep",
                           server.url() + "/auth/v1.0",
                           "-bp",
                           "host"};
    };
    // Swift goes on after the last name of a page: a page that ends on the same name repeats it.
    swift.pages = true;
    // No tokenName is set for this storage; the repeat mode gets its whole message here, with
    // photos as the marker that came back unchanged.
    swift.printed.insert(QStringLiteral("repeat"),
                         QStringLiteral("The storage's listing did not move past the marker photos."));
    swift.garbage =
        QStringLiteral("The authentication service answered without a token or a storage address.");
    swift.wrongType = swift.garbage;
    return {s3, azure, google, b2, swift};
}

// zun ends a failed command with this status.
constexpr int FailureStatus = 1;

} // namespace

class TestHostileZun : public QObject {
    Q_OBJECT

private slots:
    void hostileStorageNeitherHangsNorExhaustsMemory_data();
    void hostileStorageNeitherHangsNorExhaustsMemory();
    void cleanupTestCase();

private:
    // A member and not a local, because Qt Test runs all rows on one object of this class and
    // cleanupTestCase needs the same checks afterwards.
    HostileChecks m_checks{QStringLiteral("zun")};
};

void TestHostileZun::hostileStorageNeitherHangsNorExhaustsMemory_data() {
    HostileChecks::addRows(storages());
}

// The index is valid only because the rows were made from the same storages() list.
void TestHostileZun::hostileStorageNeitherHangsNorExhaustsMemory() {
    QFETCH(int, storage);
    QFETCH(QString, mode);
    m_checks.check(storages().at(storage), mode,
                   QStringLiteral("Zun Backup Command Line Interface started\nSuccess\n"), FailureStatus);
}

// Qt Test calls a slot of this name once, after the last test function. noquote() keeps the
// table's line breaks, which would otherwise be printed as escapes.
void TestHostileZun::cleanupTestCase() {
    qInfo().noquote() << "\n" << m_checks.table(storages());
}

QTEST_GUILESS_MAIN(TestHostileZun)
#include "tst_hostile_zun.moc"
