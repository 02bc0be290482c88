/*
 * Tests the life of a cloud operation: the OperationManager creates it, start() sets it running,
 * finished arrives through the event loop, and remove() takes it off the manager's list. On top of
 * that it checks the results of the file-system check and of the container listing, the errors for
 * unusable storage types, and the endpoint lookup. Most tests go through runToEnd(), which depends
 * on finished not being emitted inside start(). The tests share one temporary folder, except where
 * a listing needs a folder with known content.
 */
#include "TestHome.h"
#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/OperationManager.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/ProviderResult.h"
#include "platform/defines/ConfigurationFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using KOR::Cloud::IOperation;
using KOR::Cloud::OperationManager;
using ConfigMap = QMap<QString, QVariant>;

namespace {

// The container key is left out when no container is given, so the check sees no container at all.
// Each call makes a new random id.
ConfigMap fileSystemConfig(const QString& path, const QString& container = QString()) {
    ConfigMap config{{KOR::Cloud::Config::Id, QUuid::createUuid()},
                     {KOR::Cloud::Config::Type, KOR::Cloud::Name::FileSystem},
                     {QStringLiteral("Path"), path}};
    if (!container.isEmpty())
        config.insert(KOR::Cloud::OperationConfig::ContainerName, container);
    return config;
}

// Runs an operation the way the account commands do: connect, start, wait, remove.
void runToEnd(const QSharedPointer<IOperation>& operation) {
    QEventLoop loop;
    // Connected before start() so that the signal cannot be missed.
    QObject::connect(operation.data(), &IOperation::finished, &loop, &QEventLoop::quit);
    operation->start();
    // A quit() that comes before exec() has no effect, so an operation that emitted finished
    // inside start() would leave this loop waiting forever. finishedComesFromTheEventLoop() tests
    // that this does not happen.
    loop.exec();
    operation->remove();
}

} // namespace

class TestCloudOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once for each row.
    void fileSystemCheck_data();
    void fileSystemCheck();
    void finishedComesFromTheEventLoop();
    void listingNamesTheSubFolders();
    void typeWithoutProviderFails_data();
    void typeWithoutProviderFails();
    void removeLetsGoOfTheOperation();
    void endpointsComeFromTheProductConfiguration();

private:
    // fileSystemCheck_data() fills this folder. Other tests use only its path as an existing,
    // writable folder.
    QTemporaryDir m_dir;
};

void TestCloudOperations::fileSystemCheck_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("container");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("message");

    const QString root = m_dir.path();
    // Creates the folder and the container inside it in one call.
    QDir(root).mkpath(QStringLiteral("present/box"));
    QFile file(root + QStringLiteral("/plain"));
    // Opening for writing is enough to create the empty file that the "regular file" row needs.
    QVERIFY(file.open(QIODevice::WriteOnly));

    QTest::newRow("writable folder") << root + "/present" << QString() << false << QString();
    QTest::newRow("container present") << root + "/present"
                                       << "box" << false << QString();
    // The message names the container and its parent folder separately, unlike the "missing" row,
    // which gives the full path.
    QTest::newRow("container missing")
        << root + "/present"
        << "nobox" << true << QStringLiteral("The folder nobox does not exist in %1/present.").arg(root);
    QTest::newRow("relative") << "present" << QString() << true
                              << QStringLiteral("The folder present is not an absolute path.");
    QTest::newRow("missing") << root + "/absent" << QString() << true
                             << QStringLiteral("The folder %1/absent does not exist.").arg(root);
    QTest::newRow("regular file") << root + "/plain" << QString() << true
                                  << QStringLiteral("%1/plain is not a folder.").arg(root);
    // Fails for root too: nothing can be made under /proc.
    QTest::newRow("cannot write") << "/proc/self" << QString() << true << QString();
    QTest::newRow("no folder") << QString() << QString() << true << QStringLiteral("No folder given.");
}

// Every row must finish with state Finished, including those in error; only isError(), the code
// and the message tell success from failure.
void TestCloudOperations::fileSystemCheck() {
    QFETCH(QString, path);
    QFETCH(QString, container);
    QFETCH(bool, error);
    QFETCH(QString, message);

    const QSharedPointer<IOperation> operation =
        OperationManager::instance()->checkConfig(fileSystemConfig(path, container));
    QVERIFY(operation);
    QCOMPARE(operation->type(), KOR::Cloud::OperationType::CheckConfig);
    runToEnd(operation);
    QVERIFY(operation->isComplite());
    QCOMPARE(operation->state(), int(IOperation::Finished));
    QCOMPARE(operation->isError(), error);
    QCOMPARE(operation->errorCode(),
             error ? Platform::Cloud::ErrorCode::Failed : Platform::Cloud::ErrorCode::None);
    // An error row with an empty message is the /proc/self case. Only the start of its text is
    // compared; what follows is left open.
    if (!message.isEmpty())
        QCOMPARE(operation->errorMessage(), message);
    else if (error)
        QVERIFY(
            operation->errorMessage().startsWith(QStringLiteral("The folder /proc/self cannot be written")));
    // The check must leave nothing behind in the folder, hidden files included. The filter lists
    // files only, so the box folder does not count.
    QCOMPARE(QDir(m_dir.path() + "/present").entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Pins down the order that runToEnd() relies on: start() returns with the operation running and
// nothing emitted, and finished follows once events are processed.
void TestCloudOperations::finishedComesFromTheEventLoop() {
    const QSharedPointer<IOperation> operation =
        OperationManager::instance()->checkConfig(fileSystemConfig(m_dir.path()));
    QSignalSpy finished(operation.data(), &IOperation::finished);
    operation->start();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(operation->state(), int(IOperation::Running));
    QVERIFY(!operation->isComplite());
    // Runs an event loop until the signal arrives, for 5 seconds at most.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.count(), 1);
    // Starting a finished operation again must do nothing. The events are processed so that a
    // second signal, if one had been queued, would be counted.
    operation->start();
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    operation->remove();
}

void TestCloudOperations::listingNamesTheSubFolders() {
    // Uses its own folder, because the shared one may hold entries from other tests.
    QTemporaryDir dir;
    // beta is created before alpha so that the expected order can only come from sorting by name,
    // not from the order of creation.
    QDir(dir.path()).mkpath(QStringLiteral("beta"));
    QDir(dir.path()).mkpath(QStringLiteral("alpha"));
    // A plain file next to the folders; it must not appear as a container.
    QFile file(dir.path() + QStringLiteral("/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));

    const QSharedPointer<IOperation> operation =
        OperationManager::instance()->listContainers(fileSystemConfig(dir.path()));
    QCOMPARE(operation->type(), KOR::Cloud::OperationType::ListContainers);
    runToEnd(operation);
    QVERIFY(!operation->isError());
    auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
    QVERIFY(listing);
    QCOMPARE(listing->data(), QJsonArray({QJsonObject{{"Name", "alpha"}}, QJsonObject{{"Name", "beta"}}}));
}

void TestCloudOperations::typeWithoutProviderFails_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown name") << "Floppy"
                                  << "Storage type Floppy is not supported.";
    // Type names are matched with regard to case.
    QTest::newRow("wrong case") << "filesystem"
                                << "Storage type filesystem is not supported.";
    QTest::newRow("no name") << QString() << "No storage type given.";
}

void TestCloudOperations::typeWithoutProviderFails() {
    QFETCH(QString, type);
    QFETCH(QString, message);
    ConfigMap config = fileSystemConfig(m_dir.path());
    // Replaces the type that fileSystemConfig() has set. The path stays valid, so the type is the
    // only reason to fail.
    config.insert(KOR::Cloud::Config::Type, type);
    const QSharedPointer<IOperation> operation = OperationManager::instance()->checkConfig(config);
    // Even without a provider the manager returns an operation that emits finished; otherwise this
    // call would not return.
    runToEnd(operation);
    QVERIFY(operation->isComplite());
    QVERIFY(operation->isError());
    QCOMPARE(operation->errorMessage(), message);
}

void TestCloudOperations::removeLetsGoOfTheOperation() {
    // Counts are compared with this starting value, so operations still pending from elsewhere do
    // not matter.
    const int before = OperationManager::instance()->pending();
    // A QPointer does not keep its object alive and turns null when the object is destroyed, which
    // makes the moment of deletion visible.
    QPointer<IOperation> watched;
    {
        const QSharedPointer<IOperation> operation =
            OperationManager::instance()->checkConfig(fileSystemConfig(m_dir.path()));
        watched = operation.data();
        QCOMPARE(OperationManager::instance()->pending(), before + 1);
        runToEnd(operation);
        QCOMPARE(OperationManager::instance()->pending(), before);
        // runToEnd() has removed the operation from the manager, but the shared pointer in this
        // block still owns it, so its configuration can be read.
        QVERIFY(watched);
        QCOMPARE(operation->cloudConfig().value(KOR::Cloud::Config::Type).toString(),
                 KOR::Cloud::Name::FileSystem);
    }
    // The last owner went out of scope with the block. No event loop runs in between, so the
    // object must be destroyed at once, and a reference kept by the manager would show up here.
    QVERIFY(!watched);
}

void TestCloudOperations::endpointsComeFromTheProductConfiguration() {
    using Platform::Cloud::ProviderEndpoints;
    // Nothing is configured for this name yet, so the given default comes back. This has to run
    // before the setting is written.
    QCOMPARE(ProviderEndpoints::url("Example", "https://public.example"),
             QStringLiteral("https://public.example"));
    // Covers both cases in one write: a real address replaces the default, while a value of blanks
    // only counts as not set. The setting stays in place afterwards, so a test added below this
    // one would see it.
    QVERIFY(Platform::ConfigurationFile::setValue(
        "CloudEndpoints", QJsonObject{{"Example", "http://127.0.0.1:9"}, {"Blank", "  "}}));
    QCOMPARE(ProviderEndpoints::url("Example", "https://public.example"),
             QStringLiteral("http://127.0.0.1:9"));
    QCOMPARE(ProviderEndpoints::url("Blank", "https://blank.example"),
             QStringLiteral("https://blank.example"));
}

// Test slots run in the order of their declaration in the class.
QTEST_GUILESS_MAIN(TestCloudOperations)
#include "tst_cloudoperations.moc"
