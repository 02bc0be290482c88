/*
 * Drives account save and delete requests through a scripted service and compares what they leave
 * behind: the JSON file on disk, the journal of commands the service received and the console
 * text. The script decides how the service answers, so a test that needs a failure writes its own
 * steps before calling exec. A true result from exec means that the command went out, and the
 * outcome is expected as signals from the event loop after exec has returned. A false result means
 * that nothing was sent and no signal follows.
 */
#include "AccountTestSupport.h"
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "common/DeleteAccount.h"
#include "common/UpdateAccount.h"
#include "definitions/CommandIds.h"
#include "platform/communication/Manager.h"
#include "platform/crypt/CryptNS.h"
#include "platform/product/UserProfiles.h"
#include "platform/service/Service.h"

#include <QtTest>

using namespace AccountTestSupport;
using ZUN::CLI::DeleteAccount;
using ZUN::CLI::UpdateAccount;

namespace {
// Script steps and journal entries are looked up by command text. A save is filed under its
// CommandId turned into text, a delete under the plain name below.
const QString SaveStorageId =
    Platform::Service::idText(ZUN::Common::Communication::V2::Storage::SaveStorage::CommandId);
// One string serves as script key, journal key and the name given to commandFactory, so the three
// uses must stay equal.
const QString DeleteName = QStringLiteral("StorageDeleteFileSystem");
} // namespace

// The account save and delete request objects against the embedded service: what is sent, what
// the service stores, and how every outcome reaches the owner (signals in order, printed texts).
class AccountRequestsTest : public QObject {
    Q_OBJECT
private slots:
    // The home directory is switched before the first script is written. USER gets a known value,
    // which deleteWithoutUserSendsTheEffectiveUser removes for one call and then puts back.
    void initTestCase() {
        useTemporaryHome();
        qputenv("USER", "tester");
        QVERIFY(writeScript());
    }

    // Qt Test calls this before each test function and again before each data row. Writing the
    // script without steps drops the failures an earlier row asked for, the cleared journal lets
    // tests expect exactly one entry, and take() discards leftover text, because later results are
    // compared whole.
    void init() {
        QVERIFY(writeScript());
        clearJournal();
        m_console.take();
    }

    void saveStoresTheAccountWithProtectedSecrets() {
        const QUuid id = QUuid::createUuid();
        // One open value and one secret travel together, so the test can tell that protection is
        // applied to the secret and leaves AccessKey readable.
        const QJsonObject params{
            {"AccessKey", "AK-visible"}, {"SecretKey", "clear-secret-123"}, {"Endpoint", "s3.example.test"}};
        UpdateAccount save(id, KOR::Cloud::Type::AmazonS3, params, "Backups", "host-prefix", QString(),
                           nullptr);
        // Both spies are attached before exec so that a signal emitted too early is counted as
        // well.
        QSignalSpy finished(&save, &UpdateAccount::finished);
        QSignalSpy failed(&save, &UpdateAccount::error);
        QVERIFY(save.exec());
        // Still zero here: the owner must get control back from exec before it hears the outcome.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(m_console.take(), QString());

        QFile file(accountFile(id));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The raw bytes are searched rather than one parsed field, so the clear secret is found
        // under whatever key it might have been written.
        QVERIFY(!bytes.contains("clear-secret-123"));
        // A line break and four spaces pin the indented layout, with DisplayName at the top level
        // of the file.
        QVERIFY(bytes.contains("\n    \"DisplayName\": \"Backups\""));
        // The mask keeps just the two read bits, so an empty result means that neither the group
        // nor others may read the file.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        const QJsonObject stored = QJsonDocument::fromJson(bytes).object();
        // Parsing both sides into QUuid makes the comparison independent of braces and letter case
        // in the stored text.
        QCOMPARE(QUuid(stored.value("ID").toString()), id);
        // The type is written as a number: AmazonS3 must come out as 2 here and again in the sent
        // fields below.
        QCOMPARE(stored.value("Type").toInt(), 2);
        QCOMPARE(stored.value("Prefix").toString(), QStringLiteral("host-prefix"));
        QCOMPARE(stored.value("Profile").toString(), ZUN::INFO::UserProfiles::currentName());
        QVERIFY(QDateTime::fromString(stored.value("Created").toString(), Qt::ISODateWithMs).isValid());
        const QJsonObject details = stored.value("DetailParams").toObject();
        QCOMPARE(details.value("AccessKey").toString(), QStringLiteral("AK-visible"));
        // The encrypted text is not compared with a fixed value. It must be recognised as
        // encrypted and must decrypt to the original secret.
        QVERIFY(SHARED::cryptNS::is_encrypted(details.value("SecretKey").toString()));
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(details.value("SecretKey").toString()),
                 QStringLiteral("clear-secret-123"));

        const QList<QJsonObject> sent = journalOf(SaveStorageId);
        QCOMPARE(sent.size(), 1);
        // Sent fields and stored keys are spelled differently: displayName becomes DisplayName in
        // the file, and params becomes DetailParams.
        const QJsonObject fields = sent.first().value("fields").toObject();
        QCOMPARE(fields.value("profile").toString(), ZUN::INFO::UserProfiles::currentName());
        QCOMPARE(fields.value("displayName").toString(), QStringLiteral("Backups"));
        QCOMPARE(fields.value("prefix").toString(), QStringLiteral("host-prefix"));
        QCOMPARE(fields.value("type").toInt(), 2);
        QCOMPARE(QUuid(fields.value("ID").toString()), id);
        QCOMPARE(fields.value("params").toObject().value("AccessKey").toString(),
                 QStringLiteral("AK-visible"));
    }

    // A secret that arrives already encrypted must be written unchanged. If it were encrypted a
    // second time, one decryption would yield the inner encrypted text instead of "pw".
    void protectedSecretIsStoredAsItCame() {
        const QUuid id = QUuid::createUuid();
        const QString sealed = SHARED::cryptNS::encrypt_local_password(QStringLiteral("pw"));
        QVERIFY(saveAccount(id, KOR::Cloud::Type::AzureBlob, "Azure one",
                            {{"UserName", "u"}, {"Password", sealed}}));
        QJsonObject stored;
        QCOMPARE(Platform::JsonFile::read(accountFile(id), &stored), Platform::JsonFile::Read::Ok);
        QCOMPARE(stored.value("DetailParams").toObject().value("Password").toString(), sealed);
    }

    // Saving under an id that already exists is an update: Created keeps its first value, while
    // the name and the parameters are replaced, so Path goes from /srv/a to /srv/b.
    void savingAgainKeepsTheCreationTime() {
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, KOR::Cloud::Type::FileSystem, "Disk", {{"Path", "/srv/a"}}));
        QJsonObject first;
        QCOMPARE(Platform::JsonFile::read(accountFile(id), &first), Platform::JsonFile::Read::Ok);
        QVERIFY(saveAccount(id, KOR::Cloud::Type::FileSystem, "Disk renamed", {{"Path", "/srv/b"}}));
        QJsonObject second;
        QCOMPARE(Platform::JsonFile::read(accountFile(id), &second), Platform::JsonFile::Read::Ok);
        QCOMPARE(second.value("Created"), first.value("Created"));
        QVERIFY(second.contains("Modified"));
        QCOMPARE(second.value("DisplayName").toString(), QStringLiteral("Disk renamed"));
        QCOMPARE(second.value("DetailParams").toObject().value("Path").toString(), QStringLiteral("/srv/b"));
    }

    void emptyParamsAreSentAsAnEmptyMap() {
        QVERIFY(saveAccount(QUuid::createUuid(), KOR::Cloud::Type::FileSystem, "Bare"));
        const QList<QJsonObject> sent = journalOf(SaveStorageId);
        QCOMPARE(sent.size(), 1);
        // A missing key would give an undefined QJsonValue, which is not equal to an empty object,
        // so params has to be present even when there is nothing in it.
        QCOMPARE(sent.first().value("fields").toObject().value("params"), QJsonValue(QJsonObject()));
    }

    // An empty step leaves the default script in place. The rows that use it fail because of the
    // account itself, not because of a scripted answer.
    void failedSaveIsPrintedThenSignalled_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        const int fileSystem = 1;
        // The message ends in a line break and the printed text is the same to the last character,
        // so nothing is trimmed or added.
        QTest::newRow("status 3 text as it came")
            << QJsonObject{{"status", 3}, {"message", "Bucket is gone\n"}} << fileSystem << "Saved"
            << "Bucket is gone\n";
        // This step and the next two bring no message of their own, and all three end in the same
        // general text.
        QTest::newRow("need retry is not retried") << QJsonObject{{"status", 5}} << fileSystem << "Saved"
                                                   << "Internal error";
        QTest::newRow("command error") << QJsonObject{{"error", true}} << fileSystem << "Saved"
                                       << "Internal error";
        QTest::newRow("timeout") << QJsonObject{{"timeout", true}} << fileSystem << "Saved"
                                 << "Internal error";
        QTest::newRow("unknown storage type") << QJsonObject() << 32 << "Saved"
                                              << "Unknown storage type 32";
        // Three spaces count as no name at all, so a check for an empty string alone would not
        // satisfy this row.
        QTest::newRow("blank display name") << QJsonObject() << fileSystem << "   "
                                            << "The account has no display name";
    }
    void failedSaveIsPrintedThenSignalled() {
        QFETCH(QJsonObject, step);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, printed);
        if (!step.isEmpty())
            QVERIFY(writeScript({{SaveStorageId, QJsonArray{step}}}));
        const QUuid id = QUuid::createUuid();
        // The cast lets a row pass 32, the number that must then appear in the printed text.
        UpdateAccount save(id, static_cast<KOR::Cloud::Type>(type), QJsonObject(), name, QString(), QString(),
                           nullptr);
        // Both signals append to one list because two separate spies could not show which came
        // first.
        QStringList order;
        connect(&save, &UpdateAccount::error, this, [&] { order << "error"; });
        connect(&save, &UpdateAccount::finished, this, [&] { order << "finished"; });
        // Even the rows with a bad type or a blank name expect true: these refusals reach the
        // owner as error followed by finished, not as a failed exec.
        QVERIFY(save.exec());
        QVERIFY(order.isEmpty());
        // Polls while the event loop runs until the list matches. The exact list also rules out a
        // repeated signal up to that moment.
        QTRY_COMPARE(order, QStringList({"error", "finished"}));
        QCOMPARE(m_console.take(), printed);
        QVERIFY(!QFile::exists(accountFile(id)));
    }

    // A display name belongs to one id. The same name under another id is refused with a printed
    // reason and leaves no file behind.
    void secondAccountCannotTakeATakenName() {
        QVERIFY(saveAccount(QUuid::createUuid(), KOR::Cloud::Type::FileSystem, "Only once"));
        const QUuid other = QUuid::createUuid();
        QVERIFY(!saveAccount(other, KOR::Cloud::Type::FileSystem, "Only once"));
        QCOMPARE(m_console.take(), QStringLiteral("An account named Only once already exists"));
        QVERIFY(!QFile::exists(accountFile(other)));
    }

    // Two separate reasons keep a save from being sent: an error text handed to the constructor,
    // or a command that the script marks as not registered.
    void saveThatIsNotSentSignalsNothing_data() {
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("notRegistered");
        QTest::newRow("known failure") << "The check failed" << false;
        QTest::newRow("not registered") << "" << true;
    }
    void saveThatIsNotSentSignalsNothing() {
        QFETCH(QString, errorText);
        QFETCH(bool, notRegistered);
        if (notRegistered)
            QVERIFY(writeScript({{SaveStorageId, QJsonArray{QJsonObject{{"notRegistered", true}}}}}));
        UpdateAccount save(QUuid::createUuid(), KOR::Cloud::Type::FileSystem, QJsonObject(), "Never",
                           QString(), errorText, nullptr);
        QSignalSpy finished(&save, &UpdateAccount::finished);
        QSignalSpy failed(&save, &UpdateAccount::error);
        QVERIFY(!save.exec());
        // Outcomes arrive through the event loop, so a count taken right after exec would be zero
        // in any case. The short wait gives a wrong late signal time to show up.
        QTest::qWait(50);
        QCOMPARE(finished.count() + failed.count(), 0);
        // A save that was not sent stays silent, whereas a delete that was not sent prints its
        // reason.
        QCOMPARE(m_console.take(), QString());
        QVERIFY(journalOf(SaveStorageId).isEmpty());
    }

    void deleteByNameTrimsAndRemovesTheFile() {
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, KOR::Cloud::Type::AmazonS3, "Old bucket"));
        // Blanks before the name and a space and tab after it must be ignored for "Old bucket" to
        // be found.
        DeleteAccount remove(QStringLiteral("  Old bucket \t"), nullptr);
        QSignalSpy finished(&remove, &DeleteAccount::finished);
        QVERIFY(remove.exec());
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(remove.succeeded());
        QCOMPARE(m_console.take(), QString());
        QVERIFY(!QFile::exists(accountFile(id)));
        const QList<QJsonObject> sent = journalOf(DeleteName);
        QCOMPARE(sent.size(), 1);
        // Comparing the whole object shows that the name is resolved before sending: the service
        // gets the id, in braces, and the profile, but no name.
        QCOMPARE(sent.first().value("fields").toObject(),
                 QJsonObject({{"ID", id.toString(QUuid::WithBraces)},
                              {"profile", ZUN::INFO::UserProfiles::currentName()}}));
    }

    void deleteById() {
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, KOR::Cloud::Type::FileSystem, "By id"));
        DeleteAccount remove(id, nullptr);
        QSignalSpy finished(&remove, &DeleteAccount::finished);
        QVERIFY(remove.exec());
        QVERIFY(finished.wait(5000));
        QVERIFY(remove.succeeded());
        QVERIFY(!QFile::exists(accountFile(id)));
    }

    // USER is missing under cron: the profile is still the user the process runs as.
    void deleteWithoutUserSendsTheEffectiveUser() {
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, KOR::Cloud::Type::FileSystem, "No user"));
        // USER disappears only after the account has been saved, so the delete alone runs without
        // it.
        qunsetenv("USER");
        DeleteAccount remove(QStringLiteral("No user"), nullptr);
        QSignalSpy finished(&remove, &DeleteAccount::finished);
        const bool sent = remove.exec();
        // USER is restored before the first check, because a failing QVERIFY returns at once and
        // would leave later tests without the variable.
        qputenv("USER", "tester");
        QVERIFY(sent);
        QVERIFY(finished.wait(5000));
        QCOMPARE(journalOf(DeleteName).first().value("fields").toObject().value("profile").toString(),
                 ZUN::INFO::UserProfiles::currentName());
        // Two empty names would also have passed the comparison above, so the profile must be
        // shown to hold something.
        QVERIFY(!ZUN::INFO::UserProfiles::currentName().isEmpty());
    }

    void deleteThatIsNotSentIsPrinted_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("notRegistered");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no such account") << "Nobody" << false << "Error: specified account doesn't exist.\n";
        QTest::newRow("not registered") << "Kept" << true << "Communication command don't registered.\n";
    }
    void deleteThatIsNotSentIsPrinted() {
        QFETCH(QString, name);
        QFETCH(bool, notRegistered);
        QFETCH(QString, printed);
        const QUuid kept = QUuid::createUuid();
        // The name carries the id because this function runs once per row and a name in use is
        // refused; a fixed name could make the second row's save fail.
        QVERIFY(
            saveAccount(kept, KOR::Cloud::Type::FileSystem, QStringLiteral("Kept %1").arg(kept.toString())));
        if (notRegistered)
            QVERIFY(writeScript({{DeleteName, QJsonArray{QJsonObject{{"notRegistered", true}}}}}));
        DeleteAccount remove(name, nullptr);
        QSignalSpy finished(&remove, &DeleteAccount::finished);
        QVERIFY(!remove.exec());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!remove.succeeded());
        QCOMPARE(m_console.take(), printed);
        QVERIFY(journalOf(DeleteName).isEmpty());
        // The stored account must survive both refusals.
        QVERIFY(QFile::exists(accountFile(kept)));
    }

    // Only a refusal that brings a message is printed in the service's words. A command error, a
    // timeout and a malformed reply share one fixed text.
    void failedDeleteIsPrintedAndNotSucceeded_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("printed");
        QTest::newRow("service refuses")
            << QJsonObject{{"status", 3}, {"message", "Account in use by a plan"}}
            << "Account in use by a plan";
        QTest::newRow("command error") << QJsonObject{{"error", true}} << "Local command reply format error";
        QTest::newRow("timeout") << QJsonObject{{"timeout", true}} << "Local command reply format error";
        QTest::newRow("malformed reply")
            << QJsonObject{{"malformed", true}} << "Local command reply format error";
    }
    void failedDeleteIsPrintedAndNotSucceeded() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, printed);
        const QUuid id = QUuid::createUuid();
        // Saving comes first so that a real file exists for the failed delete to leave in place.
        // The id in the name keeps the rows from colliding.
        QVERIFY(saveAccount(id, KOR::Cloud::Type::FileSystem, QStringLiteral("Stays %1").arg(id.toString())));
        QVERIFY(writeScript({{DeleteName, QJsonArray{step}}}));
        DeleteAccount remove(id, nullptr);
        QSignalSpy finished(&remove, &DeleteAccount::finished);
        QVERIFY(remove.exec());
        QVERIFY(finished.wait(5000));
        // finished comes once even when the delete fails, so an owner has to ask succeeded() for
        // the result.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!remove.succeeded());
        QCOMPARE(m_console.take(), printed);
        QVERIFY(QFile::exists(accountFile(id)));
    }

    // DeleteAccount gives up on an unknown name before sending anything, so the service's own
    // check is reached here by building the command directly.
    void serviceRefusesToDeleteAnUnknownAccount() {
        using ZUN::Common::Communication::ICommand;
        using ZUN::Common::Communication::Manager;
        QScopedPointer<ICommand> command(Manager::instance()->commandFactory(DeleteName));
        QVERIFY(command);
        // Only params is replaced; whatever else the factory put into the request is kept.
        QJsonObject request = command->request().object();
        request.insert("params", QJsonObject{{"ID", QUuid::createUuid().toString()}, {"profile", "tester"}});
        command->setRequest(QJsonDocument(request));
        QSignalSpy complite(command.data(), &ICommand::complite);
        command->exec();
        QVERIFY(complite.wait(5000));
        QVERIFY(command->isReplyError());
        QVERIFY(command->replyErrorString().contains("does not exist"));
    }

private:
    // Lives as long as the test object, so text printed between tests is caught too and init can
    // throw it away.
    ConsoleCapture m_console;
};

// A QCoreApplication is enough: it supplies the event loop the waits depend on and needs no
// display. The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(AccountRequestsTest)
#include "tst_accountrequests.moc"
