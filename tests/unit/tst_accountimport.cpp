/*
 * Runs configuration imports against the real service in a temporary home and compares the
 * import's reply with what then lies on disk. A test builds its input with account() and
 * document(), and import() writes it to a file and hands that to ConfigurationTransfer. The result
 * is read back through AccountStore, DefaultSettings or the raw file. Stored accounts are removed
 * before each test row, whereas the settings file lives on from one test to the next.
 */
#include "PlacedFiles.h"
#include "TestHome.h"

#include "definitions/CloudTypes.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/service/AccountStore.h"
#include "platform/service/ConfigurationTransfer.h"
#include "platform/service/Service.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// The accounts and settings parts of a configuration import: what the stored accounts and the
// settings file hold afterwards and what the import reports.
namespace {

// Upper case with braces is the form used both for the ID member of an imported account and for
// finding its stored file, so the two have to come from here.
QString idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toUpper();
}

// The defaults give a file-system account without details or secrets, which is enough for the
// tests that look only at names. The secrets list stays empty unless it is passed, and that is how
// a secret ends up in DetailParams without being declared.
QJsonObject account(const QUuid& id, const QString& name,
                    KOR::Cloud::Type type = KOR::Cloud::Type::FileSystem,
                    const QJsonObject& details = QJsonObject(), const QJsonArray& secrets = QJsonArray()) {
    return QJsonObject{{QStringLiteral("ID"), idText(id)},
                       {QStringLiteral("DisplayName"), name},
                       {QStringLiteral("Type"), static_cast<int>(type)},
                       {QStringLiteral("Prefix"), QStringLiteral("host")},
                       {QStringLiteral("Profile"), QStringLiteral("tester")},
                       {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00.000Z")},
                       {QStringLiteral("DetailParams"), details},
                       {QStringLiteral("Secrets"), secrets}};
}

// The parts a test does not care about are present but empty, so the reply's counts come only from
// the accounts and settings passed in. The version is taken from ConfigurationTransfer, which
// keeps the document current when that constant changes.
QJsonObject document(const QJsonArray& accounts, const QJsonObject& settings = QJsonObject()) {
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("zun-configuration")},
                       {QStringLiteral("version"), Platform::ConfigurationTransfer::Version},
                       {QStringLiteral("settings"), settings},
                       {QStringLiteral("product"), QJsonObject()},
                       {QStringLiteral("proxy"), QJsonObject()},
                       {QStringLiteral("accounts"), accounts},
                       {QStringLiteral("plans"), QJsonArray()}};
}

// Gives an empty array for a file that cannot be opened as well as for an empty one, so callers
// need another check where the difference matters.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Works on the files directly and only on *.json, leaving the folder itself and other content in
// place.
void removeAccounts() {
    QDir folder(ZUN::Defines::AppPath::to().accounts());
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files))
        folder.remove(name);
}

} // namespace

class AccountImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;

    // Returns the import's reply, or an empty object if the input file could not be written.
    // Counts read from an empty object come out as 0, so a test that expects a nonzero size
    // notices such a failure. The same path is reused for all imports, hence the truncation.
    QJsonObject import(const QJsonObject& content) {
        const QString path = m_work.filePath(QStringLiteral("in.zunconfiguration"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QJsonDocument(content).toJson()) < 0)
            return QJsonObject();
        // Closing flushes the buffered content; the import opens the file by its path and could
        // otherwise read it incomplete.
        file.close();
        return Platform::ConfigurationTransfer::importFrom(Platform::Service::instance().parts().plans(),
                                                           path, false);
    }

private slots:
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(m_work.isValid());
    }

    // Qt Test calls this before every data row too, so a row starts without the accounts of the
    // row before it.
    void init() { removeAccounts(); }

    // A file whose account carries a secret parameter in clear without naming it among its secrets
    // still leaves it only protected: every secret of every storage type.
    void importedAccountHoldsNoSecretInClear_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("member");
        // The rows come from the provider table itself, one per storage type and secret member, so
        // a provider added there is covered without touching this test. A provider with no secrets
        // adds no row.
        for (const KOR::Cloud::ProviderRow& row : KOR::Cloud::Providers) {
            for (const QString& member :
                 KOR::Cloud::wordsOf(row.secrets) + KOR::Cloud::wordsOf(row.ownSecrets))
                QTest::addRow("%s %s", row.name, qPrintable(member)) << static_cast<int>(row.type) << member;
        }
    }

    void importedAccountHoldsNoSecretInClear() {
        QFETCH(int, type);
        QFETCH(QString, member);
        const QUuid id = QUuid::createUuid();
        // A distinctive text, so that finding it in the stored file can only mean the secret was
        // written in clear.
        const QString clear = QStringLiteral("clear-secret-4417");
        // The secret sits under its own member name in DetailParams while the account's Secrets
        // array is empty. Endpoint goes along as an ordinary parameter, to show that protection is
        // not applied to everything.
        const QJsonObject reply = import(document(
            {account(id, QStringLiteral("Imported"), static_cast<KOR::Cloud::Type>(type),
                     QJsonObject{{member, clear},
                                 {QStringLiteral("Endpoint"), QStringLiteral("plain.example.test")}})}));
        QCOMPARE(reply.value(QStringLiteral("storageFailed")).toInt(), 0);
        QCOMPARE(reply.value(QStringLiteral("storageSize")).toInt(), 1);

        // Searches the raw bytes of the file, which also catches a copy of the secret left under
        // some other member.
        QVERIFY(!contentOf(Platform::AccountStore::fileFor(idText(id))).contains(clear.toUtf8()));
        const QJsonArray listed = Platform::AccountStore::list();
        QCOMPARE(listed.size(), 1);
        const QJsonObject details =
            listed.first().toObject().value(QStringLiteral("DetailParams")).toObject();
        // Being encrypted is not enough: the value also has to decrypt to the original, which
        // rules out a secret that was dropped, damaged or encrypted twice.
        QVERIFY(SHARED::cryptNS::is_encrypted(details.value(member).toString()));
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(details.value(member).toString()), clear);
        QCOMPARE(details.value(QStringLiteral("Endpoint")).toString(), QStringLiteral("plain.example.test"));
    }

    // No two accounts share a display name: each imported account is checked against the stored
    // ones and those imported before it, as they are when it comes.
    void importRefusesANameTakenByAnotherAccount_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("names");
        // Each account is "number:name"; accounts of one number are one account.
        QTest::newRow("name of a stored account")
            << QStringList{"1:Office"} << QStringList{"2:Office"}
            << QStringList{"An account named Office already exists"} << QStringList{"1:Office"};
        // The number is the same on both sides, so the account meets its own name, which does not
        // count as taken.
        QTest::newRow("a stored account again")
            << QStringList{"1:Office"} << QStringList{"1:Office"} << QStringList() << QStringList{"1:Office"};
        QTest::newRow("two imported accounts of one name")
            << QStringList() << QStringList{"1:Office", "2:Office", "3:Home"}
            << QStringList{"An account named Office already exists"} << QStringList{"1:Office", "3:Home"};
        // Order matters here: account 1 becomes Archive first, and only then is Office free for
        // account 2.
        QTest::newRow("a renamed account frees its name")
            << QStringList{"1:Office"} << QStringList{"1:Archive", "2:Office"} << QStringList()
            << QStringList{"1:Archive", "2:Office"};
        // Account 2 takes Home first, so renaming account 1 to Home is refused and account 1 keeps
        // its stored name Office.
        QTest::newRow("a name taken in the import before")
            << QStringList{"1:Office"} << QStringList{"2:Home", "1:Home"}
            << QStringList{"An account named Home already exists"} << QStringList{"1:Office", "2:Home"};
        // The blanks are ignored in the comparison, and the error shows the name without them.
        QTest::newRow("an imported name with blanks around")
            << QStringList{"1:Office"} << QStringList{"2: Office "}
            << QStringList{"An account named Office already exists"} << QStringList{"1:Office"};
    }

    void importRefusesANameTakenByAnotherAccount() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, names);
        // Turns "number:name" entries into accounts. The number fills the last hexadecimal digit
        // of a fixed id, so it has to be a single digit: "2:Home" becomes the id ending in 0002
        // with the name Home. Everything after the first colon is the name, blanks included.
        const auto accountsOf = [](const QStringList& entries) {
            QJsonArray accounts;
            for (const QString& entry : entries) {
                const QUuid id(
                    QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(entry.section(':', 0, 0)));
                accounts.append(account(id, entry.section(':', 1)));
            }
            return accounts;
        };
        // The starting accounts go in through an import of their own, so they are stored the same
        // way as the ones under test.
        if (!stored.isEmpty())
            QCOMPARE(import(document(accountsOf(stored))).value(QStringLiteral("storageFailed")).toInt(), 0);
        const QJsonObject reply = import(document(accountsOf(imported)));
        // The size counts all accounts offered, refused ones included. For "1:Office", "2:Office",
        // "3:Home" it is 3 with 1 failure.
        QCOMPARE(reply.value(QStringLiteral("storageSize")).toInt(), imported.size());
        QCOMPARE(reply.value(QStringLiteral("storageFailed")).toInt(), errors.size());
        QCOMPARE(reply.value(QStringLiteral("storageError")).toString(), errors.join('\n'));
        QStringList listed;
        for (const QJsonValue& value : Platform::AccountStore::list()) {
            const QJsonObject stored = value.toObject();
            // Reverses the mapping of accountsOf: the last byte of the id is the number, so the id
            // ending in 0001 with the name Office reads "1:Office" again.
            listed.append(QString::number(QUuid(stored.value(QStringLiteral("ID")).toString()).data4[7]) +
                          ':' + stored.value(QStringLiteral("DisplayName")).toString());
        }
        // The order of the listing is not the subject here, so it is sorted, and the names column
        // has to be written in sorted order.
        listed.sort();
        QCOMPARE(listed, names);
    }

    // The settings the store knows are written with one write of the settings file.
    void importWritesTheSettingsFileOnce() {
        ZUN::DefaultSettings* store = ZUN::DefaultSettings::instance();
        const QString path = store->filePath();
        // Watches the folder rather than the file and has to exist before the import, or the write
        // would go unnoticed.
        PlacedFiles placed(QFileInfo(path).absolutePath());
        QVERIFY(placed.watching());
        const QJsonObject reply =
            import(document(QJsonArray(), QJsonObject{{"MultiThread threads count", "7"},
                                                      {"Not a setting", "1"},
                                                      {"RetryAttempts", "4"},
                                                      {"RetryInterval", "12"}}));
        // The unknown setting is counted in the size: three are stored and one is reported, which
        // makes 4.
        QCOMPARE(reply.value(QStringLiteral("settingsSize")).toInt(), 4);
        QCOMPARE(reply.value(QStringLiteral("settingsError")).toString(),
                 QStringLiteral("The setting Not a setting is not known here"));
        // Three settings are accepted but the file is put in place once; saving them one by one
        // would give 3.
        QCOMPARE(placed.placed().value(QFileInfo(path).fileName()), 1);
        const QJsonObject file = QJsonDocument::fromJson(contentOf(path)).object();
        QCOMPARE(file.value(QStringLiteral("MultiThread threads count")).toString(), QStringLiteral("7"));
        QCOMPARE(file.value(QStringLiteral("RetryAttempts")).toString(), QStringLiteral("4"));
        QCOMPARE(file.value(QStringLiteral("RetryInterval")).toString(), QStringLiteral("12"));
        QVERIFY(!file.contains(QStringLiteral("Not a setting")));
        // The running store has to hold the new value as well, not just the file.
        QCOMPARE(ZUN::DefaultSettings::getThreadCount(), QStringLiteral("7"));
    }

    // A settings file that cannot be written is reported for each setting it would have taken, in
    // the file's order among those the store does not know, and no value is taken.
    void settingsThatCannotBeStoredAreEachReported() {
        const QString path = ZUN::DefaultSettings::instance()->filePath();
        // The content and the retry value are taken before the file is touched, to restore the one
        // and compare the other. The file has to exist at this point, since the removal below is
        // checked.
        const QByteArray before = contentOf(path);
        const QString retry = ZUN::DefaultSettings::getConnectionRetryAttempts();
        QVERIFY(QFile::remove(path));
        // A folder under the file's own name keeps the settings from being written there, whatever
        // rights the test runs with.
        QVERIFY(QDir().mkpath(path));
        const QJsonObject reply = import(document(QJsonArray(), QJsonObject{{"A setting not known", "1"},
                                                                            {"RetryAttempts", "9"},
                                                                            {"RetryInterval", "13"},
                                                                            {"Z setting not known", "2"}}));
        // The settings file is put back before the reply is checked, because a failing QCOMPARE
        // leaves the function at once and would leave the folder in the way.
        QVERIFY(QDir(path).removeRecursively());
        QFile restored(path);
        QVERIFY(restored.open(QIODevice::WriteOnly) && restored.write(before) == before.size());
        restored.close();
        // Two unknown settings and two that cannot be stored make 4. QJsonObject keeps its keys
        // sorted, so the messages come in the order A, RetryAttempts, RetryInterval, Z.
        QCOMPARE(reply.value(QStringLiteral("settingsFailed")).toInt(), 4);
        QCOMPARE(reply.value(QStringLiteral("settingsError")).toString(),
                 QStringLiteral("The setting A setting not known is not known here\n"
                                "The setting RetryAttempts cannot be stored\n"
                                "The setting RetryInterval cannot be stored\n"
                                "The setting Z setting not known is not known here"));
        // The value in memory must not run ahead of the file: the 9 that could not be stored is
        // not in effect.
        QCOMPARE(ZUN::DefaultSettings::getConnectionRetryAttempts(), retry);
    }
};

QTEST_GUILESS_MAIN(AccountImportTest)
#include "tst_accountimport.moc"
