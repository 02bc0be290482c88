/*
 * Deletes accounts through the service's own commands and compares the account's file and the
 * service's state file before and after. classic() carries the commands and errorOf() reduces a
 * reply to its error text, so an empty string stands for success throughout. syncing() plants a
 * running synchronisation by rewriting the state file, which requires the account to be saved
 * first where a test needs both. Two tests then make one half of the deletion fail, the state
 * write or the file removal, and expect both halves unchanged.
 */
#include "SizeLimit.h"
#include "TestHome.h"

#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/AccountStore.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QUuid>
#include <QtTest>

#include <cerrno>

// A deletion of an account takes all of it or none of it: its file and its synchronisation in the
// service's state go together, and a deletion that is refused leaves both as they were.
namespace {

const QString SyncsKey = QStringLiteral("accountSyncs");

QString statePath() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/state.json");
}

// Reads the file afresh on each call, so the checks see what is on disk and not what the service
// holds in memory. If nothing can be read, the object stays empty.
QJsonObject stateNow() {
    QJsonObject state;
    Platform::JsonFile::read(statePath(), &state);
    return state;
}

QString idText(const QUuid& id) {
    return Platform::Service::idText(id);
}

// The service expects the arguments under a "params" member; the wrapping is done here so that
// callers pass only the arguments.
Platform::Outcome classic(const QString& name, const QJsonObject& params) {
    return Platform::Service::instance().classic(name, QJsonObject{{QStringLiteral("params"), params}});
}

QString errorOf(const Platform::Outcome& outcome) {
    return outcome.reply.value(QStringLiteral("status")).toString() == QLatin1String("success")
               ? QString()
               : outcome.reply.value(QStringLiteral("error_string")).toString();
}

// The inner "params" holds the account's own parameters and is separate from the wrapper that
// classic() adds around the whole object.
bool saveAccount(const QUuid& id, const QString& name) {
    return errorOf(classic(QStringLiteral("SaveStorage"),
                           QJsonObject{{QStringLiteral("ID"), id.toString()},
                                       {QStringLiteral("displayName"), name},
                                       {QStringLiteral("type"), 1},
                                       {QStringLiteral("prefix"), QStringLiteral("host")},
                                       {QStringLiteral("params"), QJsonObject()}}))
        .isEmpty();
}

QString deleteAccount(const QUuid& id) {
    return errorOf(classic(QStringLiteral("StorageDeleteFileSystem"),
                           QJsonObject{{QStringLiteral("ID"), id.toString()}}));
}

// A synchronisation under way for the account, and a state that a small file size limit cannot
// take again.
QJsonObject syncing(const QUuid& id) {
    const QJsonObject sync{{QStringLiteral("Started"), 0.0}, {QStringLiteral("Ends"), 4102444800000.0}};
    QJsonObject state = stateNow();
    // Replaces the whole table of synchronisations, so afterwards this account's entry is the only
    // one. The rest of the state is kept.
    state.insert(SyncsKey, QJsonObject{{idText(id), sync}});
    // The padding alone is 8192 characters, twice the 4096 bytes allowed later, so the state
    // cannot fit under that limit even without the account's entry.
    state.insert(QStringLiteral("padding"), QString(8192, QLatin1Char('p')));
    Platform::JsonFile::writeAtomic(statePath(), state);
    return sync;
}

} // namespace

class AccountRemovalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    void deletedAccountLeavesNoSynchronisationBehind() {
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, QStringLiteral("Synced")));
        syncing(id);
        QCOMPARE(deleteAccount(id), QString());
        QVERIFY(!QFile::exists(Platform::AccountStore::fileFor(idText(id))));
        QVERIFY(!stateNow().value(SyncsKey).toObject().contains(idText(id)));
        // The account saved again under its id starts with no synchronisation running.
        QVERIFY(saveAccount(id, QStringLiteral("Synced")));
        // An entry left over from the deleted account would still be under this id; starting a
        // synchronisation without an error shows that none stands in the way.
        QCOMPARE(errorOf(classic(QStringLiteral("SynchronizeRepository"),
                                 QJsonObject{{QStringLiteral("id"), id.toString()}})),
                 QString());
        QCOMPARE(deleteAccount(id), QString());
    }

    void deletionTheStateCannotTakeKeepsTheAccount() {
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, QStringLiteral("Kept")));
        const QJsonObject sync = syncing(id);
        const QByteArray account = contentOf(Platform::AccountStore::fileFor(idText(id)));
        QString refusal;
        {
            // The limit lasts only for this block. The checks after it, and the final deletion
            // that has to write the state, run without it.
            const SizeLimit limit(4096);
            refusal = deleteAccount(id);
        }
        // EFBIG is the system's error for a file grown past the size limit, so the message proves
        // that the state write failed and not some earlier step.
        QCOMPARE(refusal, QStringLiteral("The account cannot be deleted: Cannot write %1: %2")
                              .arg(statePath(), qt_error_string(EFBIG)));
        QCOMPARE(contentOf(Platform::AccountStore::fileFor(idText(id))), account);
        QCOMPARE(stateNow().value(SyncsKey).toObject().value(idText(id)).toObject(), sync);
        // The same deletion succeeds once the limit is gone, so the refusal left nothing behind
        // that blocks a retry.
        QCOMPARE(deleteAccount(id), QString());
    }

    void deletionWhoseFileStaysPutsTheSynchronisationBack() {
        const QUuid id = QUuid::createUuid();
        const QString path = Platform::AccountStore::fileFor(idText(id));
        // A folder in the way of the account's file: it cannot be removed as a file is.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        const QJsonObject sync = syncing(id);
        const QString refusal = deleteAccount(id);
        QVERIFY2(refusal.startsWith(QStringLiteral("The account cannot be deleted: ")), qPrintable(refusal));
        QVERIFY(QFileInfo(path).isDir());
        // The state could be written this time, so the entry has to be there again after the file
        // removal failed.
        QCOMPARE(stateNow().value(SyncsKey).toObject().value(idText(id)).toObject(), sync);
        QVERIFY(QDir(path).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(AccountRemovalTest)
#include "tst_accountremoval.moc"
