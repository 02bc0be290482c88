#include "CloudTestSupport.h"
#include "LogCapture.h"
#include "SshServer.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/Listing.h"
#include "platform/cloud/providers/SftpHostKeys.h"
#include "platform/cloud/providers/SftpProvider.h"
#include "platform/core/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using Platform::Cloud::ProviderResult;
using Platform::Cloud::SftpHostKeys;
using Platform::Cloud::SftpProvider;
namespace Net = KOR::Cloud::Config::Network;
namespace ErrorCode = Platform::Cloud::ErrorCode;

namespace {

// Keeps the order of the array. An element without a name becomes an empty string, so it still
// shows up in a comparison.
QStringList namesOf(const QJsonArray& containers) {
    QStringList names;
    for (const QJsonValue& container : containers)
        names << container.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

// Name, folder flag and size of each listed entry, as one line each.
QStringList linesOf(const QJsonArray& entries) {
    // An entry named "ZUN_host/a.bin" with IsFolder false and Size 3 becomes "ZUN_host/a.bin file
    // 3". JSON numbers are doubles, and arg() prints a small whole one without a decimal point. A
    // missing size reads as 0.
    QStringList lines;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        lines << QStringLiteral("%1 %2 %3")
                     .arg(entry.value(QStringLiteral("Name")).toString(),
                          entry.value(QStringLiteral("IsFolder")).toBool() ? QStringLiteral("folder")
                                                                           : QStringLiteral("file"))
                     .arg(entry.value(QStringLiteral("Size")).toDouble());
    }
    return lines;
}

// False when the file cannot be opened, for example because its folder is missing, or when fewer
// bytes than asked for were taken.
bool writeFile(const QString& path, int size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
}

// Reads the file afresh on each call, so a test sees what the provider has stored by then. With
// the file removed, the tests expect an empty object.
QJsonObject rememberedKeys() {
    QJsonObject known;
    Platform::JsonFile::read(SftpHostKeys::path(), &known);
    return known;
}

} // namespace

// SFTP through libssh against OpenSSH's sshd: password and key sign-in, refused credentials, the
// folder check, and the host key remembered at the first check and required afterwards.
class SftpProviderTest : public QObject {
    Q_OBJECT
private slots:
    // The home is switched before the server starts and before any test asks for
    // SftpHostKeys::path(). If a check in here fails, Qt Test runs none of the tests.
    void initTestCase() {
        useTemporaryHome();
        m_server = std::make_unique<SshServer>();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorText()));
        // A backup tree inside "nightly", so that "backups" keeps "nightly" as its only folder. The
        // files are this process's; the server's user reads them.
        const QString nightly = m_server->folder() + QStringLiteral("/nightly");
        // mkpath creates the missing parents too, so this one call makes "nightly", "ZUN_host" and
        // "sub".
        QVERIFY(QDir().mkpath(nightly + QStringLiteral("/ZUN_host/sub")));
        QVERIFY(QDir().mkpath(nightly + QStringLiteral("/other")));
        // The four files have different sizes (3, 5, 7 and 1), so a size in a listing points to
        // one file alone. The expected lines in listing_data repeat these numbers and must change
        // with them.
        QVERIFY(writeFile(nightly + QStringLiteral("/ZUN_host/a.bin"), 3));
        QVERIFY(writeFile(nightly + QStringLiteral("/ZUN_host/sub/b.bin"), 5));
        QVERIFY(writeFile(nightly + QStringLiteral("/ZUN_old.txt"), 7));
        QVERIFY(writeFile(nightly + QStringLiteral("/other/c.bin"), 1));
        // The target is relative and resolves from the link's own folder, so the link leads to
        // nightly/ZUN_host. It shows whether a listing treats a linked folder as a folder and
        // whether a walk enters it.
        QVERIFY(QFile::link(QStringLiteral("ZUN_host"), nightly + QStringLiteral("/ZUN_link")));
    }

    void cleanupTestCase() { m_server.reset(); }

    // Without this, the key remembered by one test would decide how the next one starts:
    // firstHostKeyIsRemembered needs an empty store, and the server has a new key after
    // changedHostKeyIsRefused.
    void init() { QFile::remove(SftpHostKeys::path()); }

    void signsInAndListsTheFolders_data() {
        QTest::addColumn<bool>("withKey");
        QTest::newRow("password") << false;
        QTest::newRow("private key") << true;
    }
    void signsInAndListsTheFolders() {
        QFETCH(bool, withKey);
        QMap<QString, QVariant> config = accountConfig(m_server->folder());
        if (withKey) {
            // With the password gone, the sign-in can succeed through the key alone.
            config.remove(Net::Sftp::Password);
            config.insert(Net::Sftp::PrivateKey, m_server->privateKey());
        }
        // Created before the operation starts, so that it is in place for whatever the operation
        // logs.
        LogCapture log;
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(config));
        QVERIFY(operation);
        // The message is compared before the error flag, so a failure prints its reason and not
        // just a false condition.
        QCOMPARE(operation->errorMessage(), QString());
        QVERIFY(!operation->isError());
        auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
        QVERIFY(listing);
        // Files are no containers.
        QCOMPARE(namesOf(listing->data()), QStringList({"nightly"}));
        QVERIFY(!log.text().contains(m_server->password()));

        // The same account goes through the provider directly, which also shows the code and the
        // endpoint. The endpoint has the form address:port.
        const ProviderResult checked = SftpProvider().check(config);
        QCOMPARE(checked.message, QString());
        QCOMPARE(checked.code, ErrorCode::None);
        QCOMPARE(checked.endpoint, server());
    }

    void refusedCredentials_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("otherKey");
        QTest::newRow("wrong password") << QStringLiteral("not-the-password") << false;
        QTest::newRow("empty password") << QString() << false;
        QTest::newRow("unknown key") << QString() << true;
    }
    void refusedCredentials() {
        QFETCH(QString, password);
        QFETCH(bool, otherKey);
        QMap<QString, QVariant> config = accountConfig(m_server->folder());
        // insert replaces the valid password that accountConfig put in. The key row then removes
        // the entry altogether, so the unknown key is the only credential offered.
        config.insert(Net::Sftp::Password, password);
        if (otherKey) {
            config.remove(Net::Sftp::Password);
            config.insert(Net::Sftp::PrivateKey, m_server->otherPrivateKey());
        }
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->checkConfig(config));
        QVERIFY(operation);
        // A refusal has a code of its own, apart from Failed, so a caller can tell bad credentials
        // from other errors without reading the text.
        QCOMPARE(operation->errorCode(), ErrorCode::CredentialsRefused);
        QCOMPARE(operation->errorMessage(),
                 QStringLiteral("The server %1 refused the sign-in of %2.").arg(server(), m_server->user()));
    }

    void unreadableKeyIsNoRefusal() {
        QMap<QString, QVariant> config = accountConfig(m_server->folder());
        config.remove(Net::Sftp::Password);
        // An empty key stands for any key that cannot be parsed. The result is Failed and not
        // CredentialsRefused, because the trouble lies in the key itself and not in the server's
        // answer to it.
        config.insert(Net::Sftp::PrivateKey, QByteArray());
        const ProviderResult result = SftpProvider().check(config);
        QCOMPARE(result.code, ErrorCode::Failed);
        QCOMPARE(result.message, QStringLiteral("The private key cannot be read: it is empty, protected by a "
                                                "passphrase or not a private key."));
    }

    // "path" is appended to the account's folder and "container" is looked up below it, so an
    // empty path with "weekly" gives <folder>/weekly. In the messages, %1 stands for the server's
    // folder. An empty message means that the check must succeed.
    void folderChecks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder")
            << "/missing" << QString() << "The folder %1/missing does not exist on the server.";
        QTest::newRow("a file") << "/notes.txt" << QString() << "%1/notes.txt on the server is not a folder.";
        QTest::newRow("missing container") << QString() << "weekly"
                                           << "The folder %1/weekly does not exist on the server.";
        QTest::newRow("container present") << QString() << "nightly" << QString();
    }
    void folderChecks() {
        QFETCH(QString, path);
        QFETCH(QString, container);
        QFETCH(QString, message);
        QMap<QString, QVariant> config = accountConfig(m_server->folder() + path);
        // The container entry is left out when the row has none, so the check then concerns the
        // account's folder alone.
        if (!container.isEmpty())
            config.insert(KOR::Cloud::OperationConfig::ContainerName, container);
        const ProviderResult result = SftpProvider().check(config);
        // arg() on a text without a place marker prints a warning, so the empty message is not
        // passed through it.
        QCOMPARE(result.message, message.isEmpty() ? QString() : message.arg(m_server->folder()));
        QCOMPARE(result.code, message.isEmpty() ? ErrorCode::None : ErrorCode::Failed);
    }

    void firstHostKeyIsRemembered() {
        QVERIFY(rememberedKeys().isEmpty());
        // Even a refused sign-in has seen the server's key.
        QMap<QString, QVariant> config = accountConfig(m_server->folder());
        config.insert(Net::Sftp::Password, QStringLiteral("wrong"));
        QCOMPARE(SftpProvider().check(config).code, ErrorCode::CredentialsRefused);
        const QString fingerprint = m_server->hostKeyFingerprint();
        QVERIFY(fingerprint.startsWith(QStringLiteral("SHA256:")));
        // Comparing the whole object proves that there is exactly one entry, from address:port to
        // the fingerprint, and nothing else in the file.
        QCOMPARE(rememberedKeys(), QJsonObject({{server(), fingerprint}}));
        // The second check has the right password and meets a key that is already known. It must
        // succeed and leave the entry as it was.
        QCOMPARE(SftpProvider().check(accountConfig(m_server->folder())).code, ErrorCode::None);
        QCOMPARE(rememberedKeys(), QJsonObject({{server(), fingerprint}}));
    }

    void changedHostKeyIsRefused() {
        QCOMPARE(SftpProvider().check(accountConfig(m_server->folder())).code, ErrorCode::None);
        // Must be read before the restart, because afterwards the server object reports the new
        // fingerprint.
        const QString first = m_server->hostKeyFingerprint();
        QVERIFY2(m_server->restartWithNewHostKey(), qPrintable(m_server->errorText()));
        const QString second = m_server->hostKeyFingerprint();
        QVERIFY(second.startsWith(QStringLiteral("SHA256:")));
        QVERIFY(second != first);
        // The address is the same as before, so the remembered entry applies and the new key
        // contradicts it. The account is a valid one, which leaves the host key as the only reason
        // to refuse.
        const ProviderResult result = SftpProvider().check(accountConfig(m_server->folder()));
        QCOMPARE(result.code, ErrorCode::Failed);
        QCOMPARE(
            result.message,
            QStringLiteral("The host key of %1 has changed: the server now offers the key %2, not the "
                           "remembered key %3. The connection was refused. If the server's key was changed "
                           "on purpose, remove %1 from %4 and check again.")
                .arg(server(), second, first, SftpHostKeys::path()));
        // The endpoint is filled in for a refused connection too.
        QCOMPARE(result.endpoint, server());
        // The listing is refused as well, and the remembered key stays.
        QCOMPARE(SftpProvider().listContainers(accountConfig(m_server->folder())).code, ErrorCode::Failed);
        // Still the first key: a refused check must not replace the entry, or the next attempt
        // would pass unnoticed.
        QCOMPARE(rememberedKeys(), QJsonObject({{server(), first}}));
        // A key forgotten on purpose is accepted again.
        QFile::remove(SftpHostKeys::path());
        // With no entry left, this is a first contact again, and the second key is remembered in
        // place of the first.
        QCOMPARE(SftpProvider().check(accountConfig(m_server->folder())).code, ErrorCode::None);
        QCOMPARE(rememberedKeys(), QJsonObject({{server(), second}}));
    }

    // The delimiter "/" lists one level, where folders end in "/" and have size 0. An empty
    // delimiter walks the whole tree and gives files only. Names are paths from the container's
    // root, even when a folder is given, and come sorted with capitals first, so "ZUN_old.txt"
    // stands before "other/c.bin". A limit of 0 means no limit.
    void listing_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("lines");
        // The prefix leaves out "other". The link counts as a folder at this level, although a
        // walk does not enter it.
        QTest::newRow("the account's trial: ZUN_ at the top")
            << QString() << QString() << "ZUN_"
            << "/" << 1000 << QStringList{"ZUN_host/ folder 0", "ZUN_link/ folder 0", "ZUN_old.txt file 7"};
        QTest::newRow("inside a folder") << QString() << "ZUN_host/" << QString() << "/" << 0
                                         << QStringList{"ZUN_host/a.bin file 3", "ZUN_host/sub/ folder 0"};
        // The level holds ZUN_host/, ZUN_link/, ZUN_old.txt and other/. The limit of 2 keeps the
        // first two in sorted order, and folders count towards it like files.
        QTest::newRow("limit") << QString() << QString() << QString() << "/" << 2
                               << QStringList{"ZUN_host/ folder 0", "ZUN_link/ folder 0"};
        // If the link were followed, a.bin and b.bin would appear a second time below ZUN_link.
        QTest::newRow("every file, the linked folder not followed")
            << QString() << QString() << QString() << QString() << 0
            << QStringList{"ZUN_host/a.bin file 3", "ZUN_host/sub/b.bin file 5", "ZUN_old.txt file 7",
                           "other/c.bin file 1"};
        // The prefix is matched against the whole path and may end inside a name: "ZUN_host/s"
        // matches ZUN_host/sub/b.bin but not ZUN_host/a.bin.
        QTest::newRow("files by path prefix") << QString() << QString() << "ZUN_host/s" << QString() << 0
                                              << QStringList{"ZUN_host/sub/b.bin file 5"};
        // The folder is given here without its closing slash and means the same as "ZUN_host/"
        // above. The walk would find a.bin and sub/b.bin, and the limit of 1 keeps a.bin.
        QTest::newRow("files below a folder, limited")
            << QString() << "ZUN_host" << QString() << QString() << 1 << QStringList{"ZUN_host/a.bin file 3"};
        // Finding nothing is a success with an empty list, not an error.
        QTest::newRow("nothing matches") << QString() << QString() << "ZUN_none"
                                         << "/" << 0 << QStringList{};
        // The container becomes the root of the names, so the file is "c.bin" and not
        // "other/c.bin".
        QTest::newRow("inside the container")
            << "other" << QString() << QString() << "/" << 0 << QStringList{"c.bin file 1"};
    }
    void listing() {
        QFETCH(QString, container);
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QFETCH(QString, delimiter);
        QFETCH(int, limit);
        QFETCH(QStringList, lines);
        QMap<QString, QVariant> config = accountConfig(m_server->folder() + QStringLiteral("/nightly"));
        // An empty container is inserted as well, unlike in folderChecks, and then the account's
        // folder itself is listed.
        config.insert(KOR::Cloud::OperationConfig::ContainerName, container);
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listing(
            config, folder, prefix, delimiter, quint16(limit)));
        QVERIFY(operation);
        QCOMPARE(operation->errorMessage(), QString());
        QVERIFY(!operation->isError());
        auto* listing = dynamic_cast<KOR::Cloud::Operation::Listing*>(operation.data());
        QVERIFY(listing);
        // Compares the order of the entries too, so a listing in the server's own order could fail
        // here.
        QCOMPARE(linesOf(listing->data()), lines);
    }

    // Data functions run after initTestCase, so the server's folder, user and password can be used
    // for the rows. All rows but the last sign in with the right password, which leaves the folder
    // or the delimiter as the cause of the failure.
    void listingFailures_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString nightly = m_server->folder() + QStringLiteral("/nightly");
        const QString password = m_server->password();
        QTest::newRow("missing folder") << "absent"
                                        << "/" << password << ErrorCode::Failed
                                        << "The folder " + nightly + "/absent does not exist on the server.";
        QTest::newRow("a file is no folder") << "ZUN_old.txt"
                                             << "/" << password << ErrorCode::Failed
                                             << nightly + "/ZUN_old.txt on the server is not a folder.";
        QTest::newRow("other delimiter")
            << QString() << "|" << password << ErrorCode::Failed
            << "An SFTP server is listed by folders only; the delimiter | is not \"/\".";
        QTest::newRow("wrong password")
            << QString() << "/"
            << "wrong" << ErrorCode::CredentialsRefused
            << "The server " + server() + " refused the sign-in of " + m_server->user() + ".";
    }
    void listingFailures() {
        QFETCH(QString, folder);
        QFETCH(QString, delimiter);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, message);
        QMap<QString, QVariant> config = accountConfig(m_server->folder() + QStringLiteral("/nightly"));
        config.insert(Net::Sftp::Password, password);
        // The prefix is empty and the limit is 0, so neither can hide an entry.
        const ProviderResult result = SftpProvider().listing(config, {folder, QString(), delimiter, 0});
        QCOMPARE(result.message, message);
        QCOMPARE(result.code, code);
        QCOMPARE(result.endpoint, server());
        // A failed listing hands over no partial result.
        QVERIFY(result.entries.isEmpty());
    }

    // A folder past the entry cap fails the listing, read flat or walked, before the names fill
    // the memory.
    void folderPastTheEntryCapIsRefused_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("flat") << "/";
        QTest::newRow("walked") << QString();
    }
    // Leaves "crowded" behind in "nightly", where the rows of listing() would list it too. Qt Test
    // runs slots in the order of their declaration, so this one has to stay below listing().
    void folderPastTheEntryCapIsRefused() {
        QFETCH(QString, delimiter);
        const QString nightly = m_server->folder() + QStringLiteral("/nightly");
        const QString crowded = nightly + QStringLiteral("/crowded");
        // The first row creates the files, and the second finds the folder in place and uses it
        // again.
        if (!QFileInfo::exists(crowded)) {
            QVERIFY(QDir().mkpath(crowded));
            // Counting from 0 up to and including 100000 makes 100001 files, one more than the cap
            // allows. They stay empty, as only their number matters.
            for (int i = 0; i <= 100000; ++i) {
                const QByteArray name = QFile::encodeName(crowded + QStringLiteral("/f%1").arg(i));
                // O_CLOEXEC keeps the descriptor from passing to a program started meanwhile. The
                // encoded name is held in a variable, because open needs the bytes to outlive the
                // conversion.
                const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                QVERIFY(fd >= 0);
                ::close(fd);
            }
        }
        const ProviderResult result = SftpProvider().listing(
            accountConfig(nightly), {QStringLiteral("crowded"), QString(), delimiter, 0});
        QCOMPARE(result.message, "The folder " + crowded + " on the server holds more than 100000 entries.");
        QCOMPARE(result.code, int(ErrorCode::Failed));
        QVERIFY(result.entries.isEmpty());
    }

    void unreachableServer() {
        QMap<QString, QVariant> config = accountConfig(m_server->folder());
        QTcpServer probe;
        // Port 0 lets the system choose a free port. Closing the probe then leaves a port number
        // on which nothing listens.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // Has to be read while the probe is listening, since serverPort() gives 0 after close().
        const quint16 closed = probe.serverPort();
        probe.close();
        config.insert(Net::Port, closed);
        const ProviderResult result = SftpProvider().check(config);
        QCOMPARE(result.code, ErrorCode::Failed);
        // Only the start is fixed; the reason after the colon is not pinned down by the test.
        QVERIFY2(result.message.startsWith(
                     QStringLiteral("The server 127.0.0.1:%1 cannot be reached: ").arg(closed)),
                 qPrintable(result.message));
        // No connection means that no host key was seen, so nothing may be remembered, in contrast
        // to a refused sign-in.
        QVERIFY(rememberedKeys().isEmpty());
    }

private:
    // The one spelling of the server's address that the tests expect in messages, as the endpoint
    // and as the key in the host key file. The port is asked for on each call.
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->port()); }

    // A complete account with the right password. It is returned by value, so a test can insert or
    // remove entries without touching the account of another test. The folder is the full path on
    // the server.
    QMap<QString, QVariant> accountConfig(const QString& folder) const {
        return {{KOR::Cloud::Config::Type, KOR::Cloud::TypeName.value(KOR::Cloud::Type::Sftp)},
                {Net::Address, QStringLiteral("127.0.0.1")},
                {Net::Port, m_server->port()},
                {Net::KeepAlive, true},
                {Net::UseProxy, false},
                {Net::Sftp::User, m_server->user()},
                {Net::Sftp::Password, m_server->password()},
                {Net::Sftp::Path, folder}};
    }

    // Set by initTestCase and dereferenced without a check by the helpers above, so these may be
    // called only between initTestCase and cleanupTestCase.
    std::unique_ptr<SshServer> m_server;
};

QTEST_GUILESS_MAIN(SftpProviderTest)
#include "tst_sftpprovider.moc"
