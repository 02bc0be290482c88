/*
 * Opens shared libraries by name and checks both outcomes: functions found and ready to call, or
 * an error text and null pointers. OnDemandLibrary is tested directly with open() and resolve(),
 * then through the function tables of CryptoLibrary and SshLibrary. The successful case reads the
 * shared instance() tables, while the failing ones build their own with load(), so they need no
 * broken library on the machine.
 */
#include "platform/cloud/providers/SshLibrary.h"
#include "platform/core/OnDemandLibrary.h"
#include "platform/crypt/CryptoLibrary.h"

#include <QtTest>

using Platform::OnDemandLibrary;
using Platform::Cloud::SshLibrary;
using SHARED::cryptNS::CryptoLibrary;

namespace {

// The expected error texts below spell this name out, so a change here has to be made in them too.
const QString Absent = QStringLiteral("libzun-absent.so.7");

} // namespace

// Libraries opened at their first use: a library or a function that cannot be had fails with a
// text that names it, and leaves no function to call.
class OnDemandLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void librariesOfTheBuildLoad() {
        QVERIFY2(CryptoLibrary::instance().isLoaded(), qPrintable(CryptoLibrary::instance().error));
        QVERIFY2(SshLibrary::instance().isLoaded(), qPrintable(SshLibrary::instance().error));
        QVERIFY(CryptoLibrary::instance().RAND_bytes);
        QVERIFY(SshLibrary::instance().sftp_closedir);
    }

    void missingLibraryIsNamed() {
        OnDemandLibrary library(Absent);
        QVERIFY(!library.open());
        QVERIFY2(library.errorString().startsWith(
                     QStringLiteral("The library libzun-absent.so.7 cannot be loaded: ")),
                 qPrintable(library.errorString()));
        void (*function)() = nullptr;
        // Resolving after a failed open() must fail as well, and must not replace the stored error
        // with one about "anything".
        QVERIFY(!library.resolve("anything", function));
        QVERIFY(!function);
        // The first failure is the one kept.
        QVERIFY(library.errorString().contains(QStringLiteral("cannot be loaded")));
    }

    void missingFunctionIsNamed() {
        OnDemandLibrary library(CryptoLibrary::soname());
        QVERIFY(library.open());
        QVERIFY(library.errorString().isEmpty());
        // Starts out pointing at a real function, so the null check after resolve() proves that a
        // failed lookup clears the pointer. With a null start, a pointer left untouched would pass
        // too.
        int (*function)(int) = [](int value) { return value; };
        QVERIFY(!library.resolve("zun_no_such_function", function));
        QVERIFY(!function);
        QCOMPARE(library.errorString(), QStringLiteral("The library %1 has no function zun_no_such_function")
                                            .arg(CryptoLibrary::soname()));
    }

    // A table is loaded whole or not at all: no call can reach a function that was not found.
    void tablesFailWhole_data() {
        QTest::addColumn<QString>("soname");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such library")
            << Absent << QStringLiteral("The library libzun-absent.so.7 cannot be loaded: ");
        // libcrypto does open, so this row fails at the lookup step and not at loading. The text
        // names ssh_new, so that has to be the lookup whose failure load() reports.
        QTest::newRow("libssh's functions asked of libcrypto")
            << CryptoLibrary::soname()
            << QStringLiteral("The library %1 has no function ssh_new").arg(CryptoLibrary::soname());
    }
    void tablesFailWhole() {
        QFETCH(QString, soname);
        QFETCH(QString, error);
        const SshLibrary ssh = SshLibrary::load(soname);
        QVERIFY(!ssh.isLoaded());
        QVERIFY2(ssh.error.startsWith(error), qPrintable(ssh.error));
        QVERIFY(!ssh.ssh_new);
        // Checked besides ssh_new so that more than the function named in the error is shown to be
        // null.
        QVERIFY(!ssh.sftp_closedir);
    }

    void cryptoTableFailsWhole() {
        const CryptoLibrary crypto = CryptoLibrary::load(Absent);
        QVERIFY(!crypto.isLoaded());
        QVERIFY2(crypto.error.startsWith(QStringLiteral("The library libzun-absent.so.7 cannot be loaded: ")),
                 qPrintable(crypto.error));
        QVERIFY(!crypto.EVP_CIPHER_CTX_new);
        QVERIFY(!crypto.RAND_bytes);
    }
};

QTEST_GUILESS_MAIN(OnDemandLibraryTest)
#include "tst_ondemandlibrary.moc"
