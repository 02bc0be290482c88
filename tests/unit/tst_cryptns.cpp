#include "TestHome.h"

#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace crypt = SHARED::cryptNS;

// Stored secrets: round trip, a key of each installation's own, and a private key file.
class CryptTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    void roundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("s3cr3t-P@ss");
        QTest::newRow("unicode") << QStringLiteral("пароль 密码 ü");
        QTest::newRow("long") << QString(5000, QLatin1Char('x'));
        QTest::newRow("NUL characters inside") << QString::fromLatin1("key\0with\0NULs", 13);
    }
    void roundTrip() {
        QFETCH(QString, plain);
        const QString sealed = crypt::encrypt_local_password(plain);
        QVERIFY(crypt::is_encrypted(sealed));
        if (!plain.isEmpty())
            QVERIFY(!sealed.contains(plain));
        bool ok = false;
        QCOMPARE(crypt::decrypt_local_password(sealed, &ok), plain);
        QVERIFY(ok);
    }

    void sameTextEncryptsDifferently() {
        QVERIFY(crypt::encrypt_local_password(QStringLiteral("a")) !=
                crypt::encrypt_local_password(QStringLiteral("a")));
    }

    void tamperedTextIsRefused() {
        const QString sealed = crypt::encrypt_local_password(QStringLiteral("secret"));
        QByteArray bytes = QByteArray::fromBase64(sealed.mid(5).toLatin1());
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
        const QString tampered = QStringLiteral("enc1:") + QString::fromLatin1(bytes.toBase64());
        bool ok = true;
        QVERIFY(crypt::decrypt_local_password(tampered, &ok).isNull());
        QVERIFY(!ok);
        QVERIFY(crypt::decrypt_local_password(QStringLiteral("plain text"), &ok).isNull());
        QVERIFY(!ok);
    }

    void keyFileIsPrivate() {
        crypt::encrypt_local_password(QStringLiteral("x"));
        const QString key = ZUN::Defines::AppPath::to().localKey();
        QVERIFY(QFile::exists(key));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(key).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    void otherInstallationCannotDecrypt() {
        const QString sealed = crypt::encrypt_local_password(QStringLiteral("secret"));
        QTemporaryDir other;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUN_HOME"), other.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--decrypt"), sealed});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("refused"));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--decrypt") == 0) {
        bool ok = false;
        const QString plain = crypt::decrypt_local_password(QString::fromLatin1(argv[2]), &ok);
        fputs(ok ? qPrintable(plain) : "refused", stdout);
        return 0;
    }
    CryptTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cryptns.moc"
