/*
 * Starts an in-process server with a generated certificate, sends it one GET before a pin, after
 * it or both, and compares what the client reports. The certificates are made once in initTestCase
 * and picked by name, so a server's chain and key have to come from the same name. The pins sit in
 * a cache shared by the whole process: pin() fills it, the next request is judged by it, and
 * cleanup() empties it between tests.
 */
#include "LocalCloudServer.h"
#include "TestPki.h"

#include "platform/cloud/HttpExchange.h"
#include "platform/network/PeerTrust.h"
#include "platform/network/SslCertificateCache.h"

#include <QLocale>
#include <QNetworkRequest>
#include <QtTest>

using Platform::Cloud::HttpExchange;
using Platform::Cloud::HttpResponse;

namespace {

LocalCloudServer::Answer answerOk(const LocalCloudServer::Request&) {
    LocalCloudServer::Answer answer;
    answer.body = "{}";
    return answer;
}

HttpResponse get(const LocalCloudServer& server) {
    return HttpExchange::send(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/"))), "GET");
}

// The expected message carries a date, so it is formatted with the system locale here too; a fixed
// format would match on some machines only.
QString shortDate(const QDateTime& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

// Which servers a connection accepts once a certificate is pinned: the pinned certificate itself,
// whatever its chain, and nothing it signs; and the certificate problems that trust does not lift
// (a name that is not the host's, dates past) are named, before and after the pin.
class TestPeerTrust : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(m_pki.makeRoot("evil", "/CN=evil.example"), qPrintable(m_pki.problem()));
        // The certificate names the very address the client connects to, so a refusal in the test
        // below can come only from its issuer.
        QVERIFY2(m_pki.makeServer("signedByEvil", "/CN=127.0.0.1", "IP:127.0.0.1", "evil"),
                 qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeRoot("companyRoot", "/CN=Company Root/O=Company"), qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeServer("companyStore", "/CN=store.company.test",
                                  "IP:127.0.0.1,DNS:store.company.test", "companyRoot"),
                 qPrintable(m_pki.problem()));
        // Name and address match the host, which leaves the past expiry date as the single entry
        // expected in certificateProblems.
        QVERIFY2(m_pki.makeServer("expired", "/CN=127.0.0.1", "IP:127.0.0.1", QString(), -1),
                 qPrintable(m_pki.problem()));
    }
    // Runs after each test function and each data row. Without it the pin of the first row would
    // still hold in the second, where the request before the pin has to be refused.
    void cleanup() { KOR::Network::Ssl::SslCertificateCache::instance()->pin({}); }

    void certificateSignedByAPinnedOneIsNotTrusted() {
        pin("evil");
        LocalCloudServer server(answerOk, {m_pki.certificate("signedByEvil")}, m_pki.key("signedByEvil"));
        QVERIFY(server.listen());
        const HttpResponse response = get(server);
        QVERIFY(response.untrusted);
        // Status 0 means that no HTTP answer was taken. The chain is filled in all the same, with
        // the server's own certificate first.
        QCOMPARE(response.status, 0);
        QCOMPARE(response.chain.value(0), m_pki.certificate("signedByEvil"));
    }

    void serverOfAPrivateRootIsAcceptedOnceItsCertificateIsPinned_data() {
        QTest::addColumn<bool>("withRoot");
        QTest::newRow("server sends its certificate alone") << false;
        QTest::newRow("server sends the root as well") << true;
    }
    void serverOfAPrivateRootIsAcceptedOnceItsCertificateIsPinned() {
        QFETCH(bool, withRoot);
        QList<QSslCertificate> chain{m_pki.certificate("companyStore")};
        if (withRoot)
            chain.append(m_pki.certificate("companyRoot"));
        LocalCloudServer server(answerOk, chain, m_pki.key("companyStore"));
        QVERIFY(server.listen());
        const HttpResponse before = get(server);
        QVERIFY(before.untrusted);
        QCOMPARE(before.chain.value(0), m_pki.certificate("companyStore"));
        // An unknown issuer shows in the untrusted flag alone; it adds nothing to the list of
        // problems.
        QCOMPARE(before.certificateProblems, QStringList());

        pin("companyStore");
        const HttpResponse after = get(server);
        QVERIFY2(after.errorText.isEmpty(), qPrintable(after.errorText));
        QVERIFY(!after.untrusted);
        QCOMPARE(after.status, 200);
    }

    // A pin lifts the unknown issuer only: the name and the dates are still checked, and the
    // error says which of them failed.
    void pinnedCertificateStillFailsOnItsNameOrDates_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        // The root serves as the server's own certificate here: pinning it settles the issuer, but
        // evil.example is still not 127.0.0.1.
        QTest::newRow("issued to another host")
            << "evil"
            << "The certificate is issued to evil.example, not to 127.0.0.1.";
        QTest::newRow("expired") << "expired"
                                 << "The certificate expired on " +
                                        shortDate(m_pki.certificate("expired").expiryDate()) + ".";
    }
    void pinnedCertificateStillFailsOnItsNameOrDates() {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        LocalCloudServer server(answerOk, {m_pki.certificate(name)}, m_pki.key(name));
        QVERIFY(server.listen());
        const HttpResponse before = get(server);
        QVERIFY(before.untrusted);
        QCOMPARE(before.certificateProblems, QStringList{problem});

        pin(name);
        const HttpResponse after = get(server);
        // After the pin the two results part: the certificate counts as trusted, yet the
        // connection still fails, with status 0 and the same problem as before.
        QVERIFY(!after.untrusted);
        QCOMPARE(after.status, 0);
        QCOMPARE(after.certificateProblems, QStringList{problem});
        QVERIFY2(after.errorText.endsWith(QLatin1Char('\n') + problem), qPrintable(after.errorText));
        // Neither of the two GETs got as far as the server, so nothing of a request is sent over a
        // connection that is refused.
        QVERIFY(server.requests().isEmpty());
    }

    void pinsCompareTheWholeCertificate() {
        pin("companyStore");
        auto* cache = KOR::Network::Ssl::SslCertificateCache::instance();
        QVERIFY(cache->isPinned(m_pki.certificate("companyStore")));
        QVERIFY(!cache->isPinned(m_pki.certificate("companyRoot")));
        QVERIFY(!cache->isPinned(QSslCertificate()));
        // A new list replaces the old one, even when its only entry cannot be read as a
        // certificate: the pin of companyStore is gone afterwards.
        cache->pin({"not a certificate"});
        QVERIFY(!cache->isPinned(m_pki.certificate("companyStore")));
    }

private:
    void pin(const QString& name) {
        KOR::Network::Ssl::SslCertificateCache::instance()->pin({m_pki.pem(name)});
    }

    TestPki m_pki;
};

QTEST_GUILESS_MAIN(TestPeerTrust)
#include "tst_peertrust.moc"
