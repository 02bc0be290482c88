/*
 * Drives zunV2 account add for several cloud types and compares what it prints, its exit status
 * and the last recorded SaveStorage fields. One plain HTTP server, started in initTestCase, serves
 * the signature and refusal tests, while the trust test starts a TLS server of its own for each
 * row. Every row gets a fresh CliRun, so neither accounts nor trusted certificates carry over. The
 * data functions hold the expected text without the welcome line, which the test functions put in
 * front.
 */
#include "CliRun.h"
#include "S3rver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QtTest>

// The cloud account commands of zunV2 against s3rver on 127.0.0.1, behind a server that checks
// every signature: the S3-compatible account's check, listing and save with its stored parameters,
// with either signature version, bucket names that travel encoded and a listing in pages; refused
// credentials, a missing bucket, the certificate trust prompt over TLS; and the option refusals of
// the other cloud types.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
const QString Success = QStringLiteral("\nSuccess.\n");
const QString SaveStorage = QStringLiteral("{38D04C66-28F5-4523-AFE1-895222149162}");
const QString TrustQuestion = QStringLiteral("Trust the following certificate? [no]:");
// Given both to the servers and to the command. The searches for a leaked secret repeat the text
// as a literal, so a change here must be made there too, or those searches would pass without
// testing anything.
const QString Secret = QStringLiteral("Sec-ret-42");
// Expected when the access key is known but the secret is wrong. The text is compared in full,
// including its final newline.
const QString Mismatch = QStringLiteral(
    "Check cloud config operation finished with error:SignatureDoesNotMatch: The request signature we "
    "calculated does not match the signature you provided. Check your key and signing method.\n");
// Expected when the access key itself is unknown, whichever signature version is used.
const QString UnknownKey = QStringLiteral("Check cloud config operation finished with "
                                          "error:InvalidAccessKeyId: The AWS Access Key Id you provided "
                                          "does not exist in our records.\n");

QStringList s3compatible(const QString& endpoint, const QString& access, const QString& bucket,
                         const QString& signature = "AWS4", const QString& secret = Secret) {
    return {"account", "add",  "s3compatible", "-n",   "s3", "-e",      endpoint, "-a",   access,
            "-s",      secret, "-b",           bucket, "-v", signature, "-p",     "host1"};
}

} // namespace

class TestZunV2AccountCloud : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void s3CompatibleIsCheckedAndSaved();
    void s3SignaturesAreVerified_data();
    void s3SignaturesAreVerified();
    void s3Refusals_data();
    void s3Refusals();
    void trustPrompt_data();
    void trustPrompt();
    void optionRefusals_data();
    void optionRefusals();

private:
    // Created in initTestCase and deleted with the test object; the tests that use it read its
    // endpoint and leave its buckets as they are.
    QScopedPointer<S3rver> m_server;
};

// Two buckets a page: "two words" is on the second page of the listing.
void TestZunV2AccountCloud::initTestCase() {
    // The page of a bucket follows from the sorted names, not from their place in this list: in
    // byte order the capital B comes first, so "Bücher & Fotos (2024)" and "alpha" fill page one
    // and "two words" is left for page two. The false asks for plain HTTP.
    m_server.reset(
        new S3rver({"alpha", "two words", QStringLiteral("Bücher & Fotos (2024)")}, false, 2, Secret));
    // A failure here makes Qt Test leave out the test functions, so they can rely on a running
    // server.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorText()));
}

void TestZunV2AccountCloud::s3CompatibleIsCheckedAndSaved() {
    CliRun run;
    run.setScript(QJsonObject());
    // The scheme is given here but is not part of the stored endpoint: the run is expected to
    // split it off and record it as UseSsl false.
    const CliRun::Result r = run.zunV2(s3compatible("http://" + m_server->endpoint(), "S3RVER", "alpha"));
    QCOMPARE(r.stdoutText(), Welcome + Success);
    QCOMPARE(r.status, 0);
    const QJsonObject params = lastFields(run, SaveStorage).value("params").toObject();
    QCOMPARE(params.value("AccessKey").toString(), QStringLiteral("S3RVER"));
    QCOMPARE(params.value("ContainerName").toString(), QStringLiteral("alpha"));
    QCOMPARE(params.value("Endpoint").toString(), m_server->endpoint());
    // The default of true makes a missing UseSsl fail, where a plain toBool() would return the
    // expected false.
    QCOMPARE(params.value("UseSsl").toBool(true), false);
    QCOMPARE(params.value("Signature").toInt(), 4);
    QVERIFY(!params.contains("BackupPrefix"));
    const QString secret = params.value("SecretKey").toString();
    // A missing or empty secret would satisfy the next line as well, so it is ruled out first.
    QVERIFY(!secret.isEmpty());
    QVERIFY(!secret.contains("Sec-ret-42"));
    // The account's file is named after its ID. Passing it through QUuid gives one form, with
    // braces and in lower case, whatever form the journal holds.
    const QByteArray stored = run.readFile(
        "accounts/" + QUuid(lastFields(run, SaveStorage).value("ID").toString()).toString().toLower() +
        ".json");
    // Has to come before the search, because empty content would count as free of the secret.
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains("Sec-ret-42"));
    QVERIFY(!run.readFile("logs/CommandLineV2.log").contains("Sec-ret-42"));
}

// The bucket's name travels percent-encoded in the path, signed as sent, and the account's bucket
// may be on a later page of the listing, which continues with a token that travels encoded too.
void TestZunV2AccountCloud::s3SignaturesAreVerified_data() {
    // Three bucket names, each with both signature versions. The last column is the number
    // expected in the saved parameters: AWS4 is stored as 4 and AWS2 as 2.
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<int>("stored");
    // Fully escaped, this name is B%C3%BCcher%20%26%20Fotos%20%282024%29: the ü takes two UTF-8
    // bytes, and the ampersand and parentheses are escaped as well. A client that signs one form
    // and sends another gets a signature mismatch.
    const QString reserved = QStringLiteral("Bücher & Fotos (2024)");
    QTest::newRow("version 4") << "AWS4"
                               << "alpha" << 4;
    QTest::newRow("version 2") << "AWS2"
                               << "alpha" << 2;
    QTest::newRow("version 4, a blank, on the second page") << "AWS4"
                                                            << "two words" << 4;
    QTest::newRow("version 2, a blank, on the second page") << "AWS2"
                                                            << "two words" << 2;
    QTest::newRow("version 4, non-ASCII and reserved characters") << "AWS4" << reserved << 4;
    QTest::newRow("version 2, non-ASCII and reserved characters") << "AWS2" << reserved << 2;
}

void TestZunV2AccountCloud::s3SignaturesAreVerified() {
    QFETCH(QString, signature);
    QFETCH(QString, bucket);
    QFETCH(int, stored);
    CliRun run;
    run.setScript(QJsonObject());
    const CliRun::Result r =
        run.zunV2(s3compatible("http://" + m_server->endpoint(), "S3RVER", bucket, signature));
    QCOMPARE(r.stdoutText(), Welcome + Success);
    QCOMPARE(r.status, 0);
    const QJsonObject params = lastFields(run, SaveStorage).value("params").toObject();
    // The name is saved in its readable form; the escaping belongs to the request alone.
    QCOMPARE(params.value("ContainerName").toString(), bucket);
    QCOMPARE(params.value("Signature").toInt(), stored);
}

void TestZunV2AccountCloud::s3Refusals_data() {
    // Each row differs from a working command in a single value, so the printed error can be put
    // down to that value.
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("printed");
    QTest::newRow("unknown access key, version 4") << "NOBODY" << Secret << "alpha"
                                                   << "AWS4" << UnknownKey;
    QTest::newRow("unknown access key, version 2") << "NOBODY" << Secret << "alpha"
                                                   << "AWS2" << UnknownKey;
    // The access key is right and its own text serves as the wrong secret. The server knows the
    // key, so the error is the mismatch and not the unknown key.
    QTest::newRow("wrong secret, version 4") << "S3RVER"
                                             << "S3RVER"
                                             << "alpha"
                                             << "AWS4" << Mismatch;
    QTest::newRow("wrong secret, version 2") << "S3RVER"
                                             << "S3RVER"
                                             << "alpha"
                                             << "AWS2" << Mismatch;
    // The credentials are good and "gamma" is not among the server's three buckets, so the
    // signature passes and the bucket is what gets refused.
    QTest::newRow("missing bucket") << "S3RVER" << Secret << "gamma"
                                    << "AWS4"
                                    << "Check cloud config operation finished with error:NoSuchBucket: The "
                                       "specified bucket does not exist\n";
}

void TestZunV2AccountCloud::s3Refusals() {
    QFETCH(QString, access);
    QFETCH(QString, secret);
    QFETCH(QString, bucket);
    QFETCH(QString, signature);
    QFETCH(QString, printed);
    CliRun run;
    run.setScript(QJsonObject());
    const CliRun::Result r =
        run.zunV2(s3compatible("http://" + m_server->endpoint(), access, bucket, signature, secret));
    QCOMPARE(r.stdoutText(), Welcome + printed);
    QCOMPARE(r.status, 255);
    // The check comes before the save, so a refused check must leave no SaveStorage entry.
    QVERIFY(lastFields(run, SaveStorage).isEmpty());
}

void TestZunV2AccountCloud::trustPrompt_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("Y") << QByteArray("Y\n") << true;
    QTest::newRow("yes") << QByteArray("yes\n") << true;
    QTest::newRow("no") << QByteArray("no\n") << false;
    // Empty input stands for a closed stdin. It must count as a refusal and end the run, not
    // repeat the question.
    QTest::newRow("end of input") << QByteArray() << false;
}

void TestZunV2AccountCloud::trustPrompt() {
    QFETCH(QByteArray, input);
    QFETCH(bool, trusted);
    // A new TLS server and a new run for each row: a certificate accepted in the "Y" row must not
    // be known already in the "yes" row.
    S3rver tls({"secure"}, true, 0, Secret);
    QVERIFY2(tls.isRunning(), qPrintable(tls.errorText()));
    CliRun run;
    run.setScript(QJsonObject());
    const CliRun::Result r = run.zunV2(s3compatible("https://" + tls.endpoint(), "S3RVER", "secure"), input);
    const QString out = r.stdoutText();
    QVERIFY2(out.contains("To continue working, you need to perform the following action:\n"),
             qPrintable(out));
    // The check may need several requests, but one answer has to cover them; a second question
    // fails the test.
    QCOMPARE(out.count(TrustQuestion), 1);
    if (trusted) {
        // The answer arrives through stdin and is not echoed, so the success text, which begins
        // with a newline, follows the question directly.
        QVERIFY2(out.endsWith(TrustQuestion + Success), qPrintable(out));
        QCOMPARE(r.status, 0);
        // The PEM end line has 25 characters and is the same for every certificate. Taking the
        // last 60 brings in part of the encoded data, so another certificate would not match;
        // trimming first keeps trailing newlines out of the count.
        QVERIFY(run.readFile("config/certs/pinned.pem").contains(tls.certificate().trimmed().right(60)));
        QCOMPARE(lastFields(run, SaveStorage).value("params").toObject().value("UseSsl").toBool(), true);
        // Trusted now: the next account on that server asks nothing.
        const CliRun::Result again =
            run.zunV2({"account", "add", "minio", "-n", "m", "-e", "https://" + tls.endpoint(), "-a",
                       "S3RVER", "-s", Secret, "-b", "secure"});
        // This run gets no input, and the full comparison leaves no room for a question. The
        // account type is minio, so the trust has to hold for the server and not just for the
        // first account type.
        QCOMPARE(again.stdoutText(), Welcome + Success);
    } else {
        QVERIFY2(
            out.endsWith(TrustQuestion + "\nUnable to add account: the SSL certificate is not trusted.\n\n"),
            qPrintable(out));
        QCOMPARE(r.status, 255);
        // Declining must also stop the save, not just change the message and status.
        QVERIFY(lastFields(run, SaveStorage).isEmpty());
    }
}

void TestZunV2AccountCloud::optionRefusals_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("status");
    // Complete sftp command with a password. Each sftp row appends its faulty option, so nothing
    // else in the command gives cause for refusal.
    const QStringList sftp{"account", "add", "sftp", "-n", "s",          "-e", "127.0.0.1",
                           "-u",      "me",  "-c",   "/x", "--password", "pw"};
    QTest::newRow("sftp port too large")
        << sftp + QStringList{"--port", "70000"}
        << "Option [ port ] must be a number from 1 to 65535.\n\nUnknown command.\n\n"
        << 2;
    // Zero and 70000 lie on either side of the allowed range of 1 to 65535, and the next row
    // covers text that is no number; all three share one message.
    QTest::newRow("sftp port zero")
        << sftp + QStringList{"--port", "0"}
        << "Option [ port ] must be a number from 1 to 65535.\n\nUnknown command.\n\n"
        << 2;
    QTest::newRow("sftp port not a number")
        << sftp + QStringList{"--port", "ssh"}
        << "Option [ port ] must be a number from 1 to 65535.\n\nUnknown command.\n\n"
        << 2;
    // The base command already holds --password, so adding -k makes the conflict. This message
    // comes without the "Unknown command." line that the port rows expect.
    QTest::newRow("sftp password and key") << sftp + QStringList{"-k", "/nokey"}
                                           << "Options [ password ] and [ k,private-key ] are incompatible\n"
                                           << 2;
    // The type names are case-sensitive: "public" must be refused, not matched loosely.
    QTest::newRow("azure type in lower case")
        << QStringList{"account", "add", "azure", "-n",  "a",  "-a",    "acct",
                       "-s",      "key", "-c",    "box", "-t", "public"}
        << "Unknown azure type.\n\nUnknown command.\n\n"
        << 2;
    // The two blanks after the colon are part of the expected text.
    QTest::newRow("google auth type unknown")
        << QStringList{"account", "add", "googlestorage", "-n", "g", "-b", "bk", "-t", "Token"}
        << "Unknown auth type:  Token\n"
        << 2;
    // Project and code are given, which leaves the refresh token as the option to be reported.
    QTest::newRow("google installed application without refresh token")
        << QStringList{"account", "add",        "googlestorage", "-n", "g",  "-b",  "bk",
                       "-t",      "InstallApp", "--project-id",  "p",  "-c", "code"}
        << "Option [ refresh-token ] is mandatory.\n\nUnknown command.\n\n"
        << 2;
    QTest::newRow("backblaze without bucket")
        << QStringList{"account", "add", "backblaze", "-n", "b", "-a", "key", "-k", "id"}
        << "Option [ b,bucket ] is mandatory.\n\nUnknown command.\n\n"
        << 2;
}

// Refused options end with status 2, as every row states, while the failed checks in the other
// tests end with 255. Scripts can tell the two apart, so both numbers matter.
void TestZunV2AccountCloud::optionRefusals() {
    QFETCH(QStringList, words);
    QFETCH(QString, printed);
    QFETCH(int, status);
    CliRun run;
    run.writeJson("config/defaultSettings.conf", QJsonObject{{"ShowAllAccounts", "TRUE"}});
    run.setScript(QJsonObject());
    const CliRun::Result r = run.zunV2(words);
    QCOMPARE(r.stdoutText(), Welcome + printed);
    QCOMPARE(r.status, status);
    QVERIFY(lastFields(run, SaveStorage).isEmpty());
}

QTEST_GUILESS_MAIN(TestZunV2AccountCloud)
#include "tst_zunv2_account_cloud.moc"
