#include "TestPaths.h"

#include "platform/cloud/providers/S3Signer.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using Platform::Cloud::S3Signer;

// The request signing of the S3 provider against the published Signature Version 4 test suite
// (tests/fixtures/aws-sig-v4, with its licence): canonical request, string to sign and
// authorisation header of each request, and Version 2 against a worked example.
namespace {

const QString Suite = TestPaths::fixtures() + QStringLiteral("/aws-sig-v4");

QByteArray readFixture(const QString& name, const QString& extension) {
    QFile file(Suite + QLatin1Char('/') + name + QLatin1Char('/') + name + extension);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A request of the suite: "METHOD path?query HTTP/1.1", header lines "Name:value", a blank line
// and the body.
S3Signer::Request parseRequest(const QByteArray& text) {
    S3Signer::Request request;
    const int bodyAt = text.indexOf("\n\n");
    const QByteArray head = bodyAt < 0 ? text : text.left(bodyAt);
    request.payload = bodyAt < 0 ? QByteArray() : text.mid(bodyAt + 2);
    const QByteArrayList lines = head.split('\n');
    const QByteArray first = lines.value(0);
    request.method = first.left(first.indexOf(' '));
    QByteArray target = first.mid(request.method.size() + 1);
    target.chop(QByteArray(" HTTP/1.1").size());
    const int queryAt = target.indexOf('?');
    request.path = queryAt < 0 ? target : target.left(queryAt);
    if (queryAt >= 0) {
        for (const QByteArray& part : target.mid(queryAt + 1).split('&')) {
            const int equals = part.indexOf('=');
            request.query.append(equals < 0 ? qMakePair(part, QByteArray())
                                            : qMakePair(part.left(equals), part.mid(equals + 1)));
        }
    }
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        request.headers.append({lines.at(i).left(colon), lines.at(i).mid(colon + 1)});
    }
    return request;
}

const S3Signer::Credentials Example{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "us-east-1",
                                    "service"};

} // namespace

class TestS3Signer : public QObject {
    Q_OBJECT

private slots:
    void suite_data();
    void suite();
    void encodingKeepsOnlyUnreserved_data();
    void encodingKeepsOnlyUnreserved();
    void versionTwo();
};

void TestS3Signer::suite_data() {
    QTest::addColumn<QString>("name");
    const QStringList names = QDir(Suite).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(names.size() >= 15, "the test suite is missing from the fixtures");
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestS3Signer::suite() {
    QFETCH(QString, name);
    const S3Signer::Request request = parseRequest(readFixture(name, ".req"));
    const QDateTime time =
        QDateTime::fromString(QStringLiteral("20150830T123600Z"), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QDateTime utc = time;
    utc.setTimeSpec(Qt::UTC);
    const QByteArray payloadHash = S3Signer::hexSha256(request.payload);

    const QByteArray canonical = S3Signer::canonicalRequest(request, payloadHash);
    QCOMPARE(canonical, readFixture(name, ".creq"));
    QCOMPARE(S3Signer::stringToSign(canonical, utc, Example), readFixture(name, ".sts"));
    QCOMPARE(S3Signer::authorization(request, payloadHash, utc, Example), readFixture(name, ".authz"));
}

void TestS3Signer::encodingKeepsOnlyUnreserved_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("keepSlash");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("unreserved") << QByteArray("aZ09-_.~") << false << QByteArray("aZ09-_.~");
    QTest::newRow("blank and plus") << QByteArray("a b+c") << false << QByteArray("a%20b%2Bc");
    QTest::newRow("slash in a path") << QByteArray("/bucket/key") << true << QByteArray("/bucket/key");
    QTest::newRow("slash in a value") << QByteArray("a/b") << false << QByteArray("a%2Fb");
    QTest::newRow("utf-8") << QByteArray("\xe1\x88\xb4") << false << QByteArray("%E1%88%B4");
}

void TestS3Signer::encodingKeepsOnlyUnreserved() {
    QFETCH(QByteArray, text);
    QFETCH(bool, keepSlash);
    QFETCH(QByteArray, encoded);
    QCOMPARE(S3Signer::uriEncode(text, keepSlash), encoded);
}

void TestS3Signer::versionTwo() {
    // The documented example of the Version 2 scheme: GET of an object.
    const QByteArray authorization = S3Signer::authorizationV2(
        "GET", QByteArray(), QByteArray(), "Tue, 27 Mar 2007 19:36:42 +0000", {},
        "/johnsmith/photos/puppy.jpg", "AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY");
    QCOMPARE(authorization, QByteArray("AWS AKIAIOSFODNN7EXAMPLE:bWq2s1WEIj+Ydj0vQ697zp+IXMU="));
}

QTEST_GUILESS_MAIN(TestS3Signer)
#include "tst_s3signer.moc"
