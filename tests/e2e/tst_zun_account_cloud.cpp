/*
 * Drives zun addaccount from end to end and compares the exact text on standard output, the exit
 * status and the fields of the last SaveStorage request. One plain HTTP server, started before the
 * first test, answers the tests that list buckets, while each TLS test starts a server of its own.
 * Each test uses a fresh CliRun, which keeps what one run stored out of the next. Rows of test
 * data supply the arguments and the expected outcome, and refusals that involve a server are also
 * checked to have left no SaveStorage request.
 */
#include "CliRun.h"
#include "S3rver.h"

#include "platform/crypt/CryptNS.h"

#include <QJsonArray>
#include <QtTest>

// The classic addaccount and editaccount of an S3-compatible account against s3rver on
// 127.0.0.1, behind a server that checks every signature: the bucket listing in pages with either
// signature version, bucket names that travel encoded, refused credentials, the certificate trust
// prompt over TLS, what is stored.
namespace {
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString TrustQuestion = QStringLiteral("Trust the following certificate? [no]:");
// Holds a non-ASCII letter, blanks, an ampersand and parentheses. Sent raw, the ampersand would
// split a query string; percent-encoded as UTF-8 the second letter becomes %C3%BC.
const QString Reserved = QStringLiteral("Bücher & Fotos (2024)");
// The server's error code and message joined by a colon, which is the form the command prints.
const QString Mismatch =
    QStringLiteral("SignatureDoesNotMatch: The request signature we calculated does not "
                   "match the signature you provided. Check your key and signing method.");
const QString UnknownKey =
    QStringLiteral("InvalidAccessKeyId: The AWS Access Key Id you provided does not exist in our records.");

// An empty object stands for a run that sent no SaveStorage request; the refusal tests depend on
// that.
QJsonObject lastSave(const CliRun& run) {
    return lastFields(run, QStringLiteral("SaveStorage"));
}

// Each option is directly followed by its value, so a test can find an option and replace the word
// after it. Neither -ssl nor -sv is set here, which leaves both to the caller.
QStringList s3compatible(const QString& endpoint, const QString& bucket) {
    return {"addaccount",
            "-st",
            "s3compatible",
            "-d",
            "s3",
            "-ac",
            S3rver::AccessKey,
            "-sk",
            S3rver::SecretKey,
            "-c",
            bucket,
            "-ep",
            endpoint,
            "-bp",
            "host"};
}
} // namespace

// Qt Test runs initTestCase first, and a slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending.
class TestZunAccountCloud : public QObject {
    Q_OBJECT
private slots:
    // Two buckets a page: "two words" is on the second page of the listing.
    void initTestCase() {
        // In byte order the capital B sorts before the small a, so a listing in that order has the
        // reserved name and "alpha" on page one and "two words" alone on page two.
        m_server.reset(new S3rver({"alpha", "two words", Reserved}, false, 2));
        // A failure here makes Qt Test skip the remaining tests, so they do not run against a
        // server that is not there.
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorText()));
    }

    // Without -sv the account signs as the cloud library's default says (version 4). The bucket's
    // name travels percent-encoded, signed as sent; a bucket on the second page is found by
    // continuing the listing with its token.
    void addsAfterListingTheBuckets_data() {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("bucket");
        // The number expected in the stored Signature field. It is 4 even when the command line
        // names no version.
        QTest::addColumn<int>("signature");
        QTest::newRow("library default") << QStringList{} << "alpha" << 4;
        QTest::newRow("-sv aws2") << QStringList{"-sv", "aws2"} << "alpha" << 2;
        QTest::newRow("library default, a blank, on the second page") << QStringList{} << "two words" << 4;
        QTest::newRow("-sv aws2, a blank, on the second page")
            << QStringList{"-sv", "aws2"} << "two words" << 2;
        QTest::newRow("library default, non-ASCII and reserved characters") << QStringList{} << Reserved << 4;
        QTest::newRow("-sv aws2, non-ASCII and reserved characters")
            << QStringList{"-sv", "aws2"} << Reserved << 2;
    }
    void addsAfterListingTheBuckets() {
        QFETCH(QStringList, extra);
        QFETCH(QString, bucket);
        QFETCH(int, signature);
        CliRun run;
        const CliRun::Result result =
            run.zun(s3compatible(http(), bucket) + QStringList{"-ssl", "no"} + extra);
        QCOMPARE(result.stdoutText(), Welcome + "Success\n");
        QCOMPARE(result.status, 0);
        const QJsonObject params = lastSave(run).value("params").toObject();
        QCOMPARE(params.value("AccessKey").toString(), QString(S3rver::AccessKey));
        QCOMPARE(params.value("Endpoint").toString(), http());
        // The name is stored as the user typed it, not in the percent-encoded form used on the
        // wire.
        QCOMPARE(params.value("ContainerName").toString(), bucket);
        QCOMPARE(params.value("Signature").toInt(), signature);
        // Compared as a JSON value because toBool() would also give false for a missing field and
        // hide its absence.
        QCOMPARE(params.value("UseSsl"), QJsonValue(false));
        QVERIFY(SHARED::cryptNS::is_encrypted(params.value("SecretKey").toString()));
    }

    void refusals_data() {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("bucket");
        // The text expected between the welcome line and the closing Fail.
        QTest::addColumn<QString>("printed");
        const QString access = S3rver::AccessKey;
        const QString secret = S3rver::SecretKey;
        QTest::newRow("bucket not listed") << access << secret << "aws2"
                                           << "missing"
                                           << "The specified container does not exist";
        // Differs from the existing bucket "alpha" in one capital letter, so the match must be
        // case-sensitive.
        QTest::newRow("bucket in other letter case") << access << secret << "aws2"
                                                     << "Alpha"
                                                     << "The specified container does not exist";
        QTest::newRow("wrong secret") << access << "wrong"
                                      << "aws2"
                                      << "alpha" << Mismatch;
        QTest::newRow("wrong secret, version 4") << access << "wrong"
                                                 << "aws4"
                                                 << "alpha" << Mismatch;
        QTest::newRow("unknown access key, version 2") << "NOBODY" << secret << "aws2"
                                                       << "alpha" << UnknownKey;
        QTest::newRow("unknown access key, version 4") << "NOBODY" << secret << "aws4"
                                                       << "alpha" << UnknownKey;
    }
    void refusals() {
        QFETCH(QString, access);
        QFETCH(QString, secret);
        QFETCH(QString, version);
        QFETCH(QString, bucket);
        QFETCH(QString, printed);
        CliRun run;
        QStringList arguments = s3compatible(http(), bucket) + QStringList{"-ssl", "no", "-sv", version};
        // With the list built above, "-ac" is at index 5 and its value at 6, "-sk" at 7 and its
        // value at 8. Both options must be present: for an absent one indexOf gives -1, and the
        // command name at index 0 would be overwritten.
        arguments[arguments.indexOf("-ac") + 1] = access;
        arguments[arguments.indexOf("-sk") + 1] = secret;
        const CliRun::Result result = run.zun(arguments);
        QCOMPARE(result.stdoutText(), Welcome + printed + "\nFail\n");
        QCOMPARE(result.status, 1);
        QVERIFY(lastSave(run).isEmpty());
    }

    void trustPrompt_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("y") << QByteArray("y\n") << true;
        // Neither capital letters nor further words after the yes spoil the answer.
        QTest::newRow("YES and more words") << QByteArray("YES please\n") << true;
        QTest::newRow("no") << QByteArray("no\n") << false;
        // No input at all counts as the default shown in the question, which is no.
        QTest::newRow("end of input") << QByteArray() << false;
    }
    void trustPrompt() {
        QFETCH(QByteArray, input);
        QFETCH(bool, trusted);
        S3rver tls({"secure"}, true);
        QVERIFY2(tls.isRunning(), qPrintable(tls.errorText()));
        CliRun run;
        // The address alone asks for TLS here, as no -ssl option is passed.
        const CliRun::Result result = run.zun(s3compatible("https://" + tls.endpoint(), "secure"), input);
        const QString out = result.stdoutText();
        // Only the beginning, the end and the number of questions are checked, which leaves the
        // description of the certificate in between open.
        QVERIFY2(out.startsWith(Welcome + "To continue working, you need to perform the following action:\n"),
                 qPrintable(out));
        QCOMPARE(out.count(TrustQuestion), 1);
        if (trusted) {
            // Piped input is not echoed, so Success follows the question on the same line.
            QVERIFY2(out.endsWith(TrustQuestion + "Success\n"), qPrintable(out));
            QCOMPARE(result.status, 0);
            // Trimming drops trailing white space that may differ between the two copies. The END
            // line of a PEM certificate takes 25 of the 60 characters, so the others still come
            // from the encoded body and tie the match to this certificate.
            QVERIFY(run.readFile("config/certs/pinned.pem").contains(tls.certificate().trimmed().right(60)));
            return;
        }
        QVERIFY2(out.endsWith(TrustQuestion +
                              "\nUnable to add account: the SSL certificate is not trusted.\nFail\n"),
                 qPrintable(out));
        QCOMPARE(result.status, 1);
        QVERIFY(lastSave(run).isEmpty());
    }

    // Wasabi takes no endpoint of its own and offers no trust: its fixed endpoint, pointed at the
    // TLS server here, fails with the library's message.
    void fixedEndpointTypeGetsNoTrustPrompt() {
        S3rver tls({"secure"}, true);
        QVERIFY2(tls.isRunning(), qPrintable(tls.errorText()));
        CliRun run;
        // The configuration file redirects the built-in endpoint, since the command line below
        // passes none.
        run.writeJson("config/zunData.conf",
                      QJsonObject{{"CloudEndpoints", QJsonObject{{"Wasabi", "https://" + tls.endpoint()}}}});
        // A "yes" waits on the input, so the run would have an answer if it did ask; the expected
        // output holds no question.
        const CliRun::Result result = run.zun({"addaccount", "-st", "wasabi", "-d", "w", "-ac",
                                               S3rver::AccessKey, "-sk", S3rver::SecretKey, "-c", "secure"},
                                              "yes\n");
        QCOMPARE(result.stdoutText(),
                 Welcome + "The certificate of https://" + tls.endpoint() + " is not trusted.\nFail\n");
        QCOMPARE(result.status, 1);
        QVERIFY(lastSave(run).isEmpty());
    }

    // The refusal of -ep wins over the -h that follows it, and no server is needed to reach it.
    void amazonS3RefusesAnEndpoint() {
        CliRun run;
        const CliRun::Result result = run.zun({"addaccount", "-st", "amazons3", "-d", "a", "-ep", "x", "-h"});
        QCOMPARE(result.stdoutText(), Welcome + "This type of cloud does not support endpoint\nFail\n");
        QCOMPARE(result.status, 1);
    }

private:
    // Usable only once initTestCase has created the server, because the pointer is followed
    // without a check.
    QString http() const { return "http://" + m_server->endpoint(); }

    QScopedPointer<S3rver> m_server;
};

QTEST_GUILESS_MAIN(TestZunAccountCloud)
#include "tst_zun_account_cloud.moc"
