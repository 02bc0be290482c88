/*
 * Runs the zunV2 command line against a local Azurite and a local Google storage service, then
 * compares the printed text, the exit status and the fields of the last recorded SaveStorage
 * entry. Each test starts its server before the run, since the endpoint or configuration it hands
 * over is read from that server. The Google tests add an account in one run and edit it in a
 * second run on the same CliRun, which carries the stored account from one to the other.
 */
#include "AzuriteServer.h"
#include "CliRun.h"
#include "GoogleStorageService.h"
#include "TestCertificate.h"

#include <QJsonArray>
#include <QUrlQuery>
#include <QtTest>

// zunV2 account add azure and account edit googlestorage against their local servers: an Azure
// account talks TLS unless --ssl false is given, and an edit of a Google account that leaves out
// the project, the refresh token and the bucket hands the stored ones to the check.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
const QString Success = QStringLiteral("\nSuccess.\n");
// Name under which the tests look up a save in the journal; empty fields for it are read as
// "nothing was saved".
const QString SaveStorage = QStringLiteral("{38D04C66-28F5-4523-AFE1-895222149162}");
const QString CheckFailed = QStringLiteral("Check cloud config operation finished with error:");

const QString AzureAccount = QStringLiteral("zunbackups");
const QString AzureKey = QStringLiteral("cGxhaW4tdGVzdC1rZXktZm9yLWF6dXJpdGUtb25seS0wMTIzNDU2Nzg5YWJjZGVm");

const QString ClientId = QStringLiteral("1234-local.apps.example.test");
const QString ClientSecret = QStringLiteral("GOCSPX-local-client-secret");
const QString RefreshToken = QStringLiteral("1//0gStored-refresh+token");
const QString ProjectId = QStringLiteral("backup-project-417");

// The extra words go last, after a command that is complete without them, so a row passes --ssl
// false or leaves the default in force.
QStringList addAzure(const QString& endpoint, const QStringList& more = {}) {
    return QStringList{"account", "add", "azure", "-n", "blob",       "-a", AzureAccount, "-s",
                       AzureKey,  "-c",  "box",   "-t", "AzureStack", "-e", endpoint} +
           more;
}

// Writes the token and storage URLs of the given service into the run's configuration. Both tests
// start the service first, and must call this again when the same run is to talk to another
// service.
void pointAt(CliRun& run, const GoogleStorageService& service) {
    run.writeJson("config/zunData.conf",
                  QJsonObject{{"CloudEndpoints", QJsonObject{{"GoogleToken", service.tokenUrl()},
                                                             {"GoogleStorage", service.url()}}},
                              {"GoogleClientId", ClientId},
                              {"GoogleClientSecret", ClientSecret}});
}

} // namespace

class TestZunV2AccountAzureGoogle : public QObject {
    Q_OBJECT

private slots:
    void azureTalksTlsUnlessTurnedOff_data();
    void azureTalksTlsUnlessTurnedOff();
    void googleEditHandsTheStoredValuesToTheCheck();
    void googleEditChecksTheStoredBucket();

private:
    // Adds the installed-application account "g" with bucket "photos" through zunV2.
    static bool addGoogle(CliRun& run, const GoogleStorageService& service);
};

void TestZunV2AccountAzureGoogle::azureTalksTlsUnlessTurnedOff_data() {
    QTest::addColumn<bool>("tlsServer");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("storedSsl");
    QTest::newRow("TLS by default") << true << QStringList() << true << true;
    QTest::newRow("--ssl false") << false << QStringList{"--ssl", "false"} << true << false;
    // A TLS client meets a plain server, so the check fails. The storedSsl value of this row is
    // not compared, because the test returns before it.
    QTest::newRow("no TLS server, TLS by default") << false << QStringList() << false << false;
}

void TestZunV2AccountAzureGoogle::azureTalksTlsUnlessTurnedOff() {
    QFETCH(bool, tlsServer);
    QFETCH(QStringList, more);
    QFETCH(bool, saved);
    QFETCH(bool, storedSsl);
    TestCertificate certificate;
    QVERIFY2(certificate.problem().isEmpty(), qPrintable(certificate.problem()));
    AzuriteServer azurite(AzureAccount, AzureKey);
    QVERIFY2(tlsServer ? azurite.start(certificate.certificatePath(), certificate.keyPath())
                       : azurite.start(),
             qPrintable(azurite.problem()));
    // The command names this container, so it has to exist before the run; otherwise the success
    // rows would fail for a reason other than TLS.
    QVERIFY(azurite.createContainer("box"));
    CliRun run;
    run.setScript(QJsonObject());
    // Azure accounts offer no certificate for trust: the test's certificate is trusted beforehand.
    run.writeFile("config/certs/trusted.pem", certificate.pem());
    const CliRun::Result r = run.zunV2(addAzure(azurite.endpoint(), more));
    const QString out = r.stdoutText();
    if (!saved) {
        // Just the beginning is compared, which leaves the wording of the connection error open.
        QVERIFY2(out.startsWith(Welcome + CheckFailed), qPrintable(out));
        QCOMPARE(r.status, 255);
        QVERIFY(lastFields(run, SaveStorage).isEmpty());
        return;
    }
    QCOMPARE(out, Welcome + Success);
    QCOMPARE(r.status, 0);
    const QJsonObject params = lastFields(run, SaveStorage).value("params").toObject();
    // toBool() gives false for a missing key too, so without this line the --ssl false row would
    // pass even if UseSsl were not stored.
    QVERIFY(params.contains("UseSsl"));
    QCOMPARE(params.value("UseSsl").toBool(), storedSsl);
    QCOMPARE(params.value("Endpoint").toString(), azurite.endpoint());
}

// Returns a bool because the QVERIFY and QCOMPARE macros leave with a plain return, which a
// function with a result can't use; callers wrap the call in QVERIFY.
bool TestZunV2AccountAzureGoogle::addGoogle(CliRun& run, const GoogleStorageService& service) {
    pointAt(run, service);
    run.setScript(QJsonObject());
    const CliRun::Result r =
        run.zunV2({"account", "add", "googlestorage", "-n", "g", "-t", "InstallApp", "--project-id",
                   ProjectId, "-c", "4/0Adeu5BW-code", "--refresh-token", RefreshToken, "-b", "photos"});
    return r.status == 0 && r.stdoutText() == Welcome + Success;
}

void TestZunV2AccountAzureGoogle::googleEditHandsTheStoredValuesToTheCheck() {
    GoogleStorageService service(ClientId, ClientSecret, RefreshToken, ProjectId);
    service.addBucket("photos");
    QVERIFY(service.start());
    CliRun run;
    QVERIFY(addGoogle(run, service));
    // The add has already sent requests of its own. With 3 of them, mid(3) starts at the fourth,
    // so the values seen below come from the edit.
    const int before = service.requests().size();

    const CliRun::Result r = run.zunV2({"account", "edit", "googlestorage", "-n", "g", "-p", "host2"});
    QCOMPARE(r.stdoutText(), Welcome + Success);
    QCOMPARE(r.status, 0);
    const QList<LocalCloudServer::Request> requests = service.requests().mid(before);
    QVERIFY(!requests.isEmpty());
    // The loop accepts either kind of request, so the two flags are needed to show that both took
    // place.
    bool tokenAsked = false;
    bool projectListed = false;
    for (const LocalCloudServer::Request& request : requests) {
        if (request.url.path() == "/token") {
            // The token contains a plus sign, which means a blank in form encoding, so it must be
            // sent escaped to arrive unchanged.
            QCOMPARE(request.formFields().value("refresh_token"), RefreshToken);
            tokenAsked = true;
        } else {
            QCOMPARE(request.url.path(), QStringLiteral("/storage/v1/b"));
            QCOMPARE(QUrlQuery(request.url).queryItemValue("project", QUrl::FullyDecoded), ProjectId);
            projectListed = true;
        }
    }
    QVERIFY(tokenAsked);
    QVERIFY(projectListed);
    QCOMPARE(lastFields(run, SaveStorage).value("params").toObject().value("ContainerName").toString(),
             QStringLiteral("photos"));
}

void TestZunV2AccountAzureGoogle::googleEditChecksTheStoredBucket() {
    // The run is declared outside the block so that the stored account outlives the first service,
    // which ends at the closing brace.
    CliRun run;
    {
        GoogleStorageService service(ClientId, ClientSecret, RefreshToken, ProjectId);
        service.addBucket("photos");
        QVERIFY(service.start());
        QVERIFY(addGoogle(run, service));
    }
    // The bucket is gone from the project since: the check of the stored bucket says so.
    GoogleStorageService service(ClientId, ClientSecret, RefreshToken, ProjectId);
    // Same client, token and project as before: the missing "photos" bucket is the one difference
    // the check can meet.
    service.addBucket("videos");
    QVERIFY(service.start());
    pointAt(run, service);
    // The add has already saved once, so an empty lookup can't prove anything here; the count
    // before and after the edit is compared instead.
    const int saves = run.journalNames().count(SaveStorage);
    const CliRun::Result r = run.zunV2({"account", "edit", "googlestorage", "-n", "g"});
    QCOMPARE(r.stdoutText(), Welcome + CheckFailed + "The specified container does not exist.\n");
    QCOMPARE(r.status, 255);
    QCOMPARE(run.journalNames().count(SaveStorage), saves);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestZunV2AccountAzureGoogle)
#include "tst_zunv2_account_azuregoogle.moc"
