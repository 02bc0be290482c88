#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "platform/defines/LogDefines.h"

using ZUN::Defines::Log::LocationCheck;

namespace {

constexpr QFile::Permissions everybodyRwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

const QString emptyText = QStringLiteral("Logs directory must not be empty");
const QString createText = QStringLiteral("Unable to create the specified logs path");
const QString sharedText = QStringLiteral("Logs directory must not be writable by other users");
constexpr QFile::Permissions ownerRwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

class TestLocationCheck : public QObject {
    Q_OBJECT

private slots:
    void init();
    void startsWithoutError();
    void refusedFolders_data();
    void refusedFolders();
    void existingFolderPermissionsAreNotChanged();
    void missingFolderIsCreatedForTheUserAlone();
    void existingPrivateFolderIsAccepted();
    void pathIsMadeAbsoluteAndClean();
    void successClearsEarlierError();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestLocationCheck::init() {
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestLocationCheck::startsWithoutError() {
    LocationCheck check;
    QCOMPARE(check.error(), LocationCheck::NoError);
    QCOMPARE(check.errorString(), QString());
}

void TestLocationCheck::refusedFolders_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty path") << QStringLiteral("empty") << 1 << emptyText;
    QTest::newRow("blank path") << QStringLiteral("blank") << 1 << emptyText;
    // Fails for root too: nothing can be made below /proc.
    QTest::newRow("folder below /proc") << QStringLiteral("proc") << 2 << createText;
    QTest::newRow("regular file in the way") << QStringLiteral("file") << 2 << createText;
    QTest::newRow("folder below a regular file") << QStringLiteral("below file") << 2 << createText;
    // Another user could put links there in place of the log files.
    QTest::newRow("folder everybody may write") << QStringLiteral("open") << 4 << sharedText;
    QTest::newRow("folder its group may write") << QStringLiteral("group") << 4 << sharedText;
}

void TestLocationCheck::refusedFolders() {
    QFETCH(QString, setup);
    QFETCH(int, error);
    QFETCH(QString, text);

    QString path;
    if (setup == QLatin1String("blank")) {
        path = QStringLiteral("   ");
    } else if (setup == QLatin1String("proc")) {
        path = QStringLiteral("/proc/zun-location-check/logs");
    } else if (setup == QLatin1String("file") || setup == QLatin1String("below file")) {
        QFile file(m_dir->filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        path = setup == QLatin1String("file") ? file.fileName() : file.fileName() + QStringLiteral("/logs");
    } else if (setup == QLatin1String("open") || setup == QLatin1String("group")) {
        path = m_dir->filePath(QStringLiteral("logs"));
        QVERIFY(QDir().mkdir(path));
        const QFile::Permissions mode =
            setup == QLatin1String("open")
                ? everybodyRwx
                : everybodyRwx & ~(QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        QVERIFY(QFile::setPermissions(path, mode));
    }

    LocationCheck check;
    QVERIFY(!check.prepare(path));
    QCOMPARE(static_cast<int>(check.error()), error);
    QCOMPARE(check.errorString(), text);
}

// Changing the mode of a user's existing folder is not the check's business; it only reports it.
void TestLocationCheck::existingFolderPermissionsAreNotChanged() {
    QString path = m_dir->filePath(QStringLiteral("logs"));
    QVERIFY(QDir().mkdir(path));
    const QFile::Permissions mode = ownerRwx | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(path, mode));

    LocationCheck check;
    QVERIFY(!check.prepare(path));
    QCOMPARE(QFileInfo(path).permissions() & everybodyRwx, mode);
}

// The log lines tell what the user backs up: every folder made for them is the user's alone,
// whatever the umask (0 here, which would leave them open to all).
void TestLocationCheck::missingFolderIsCreatedForTheUserAlone() {
    QString path = m_dir->filePath(QStringLiteral("a/b/logs"));
    const mode_t umaskBefore = ::umask(0);
    LocationCheck check;
    const bool prepared = check.prepare(path);
    ::umask(umaskBefore);
    QVERIFY2(prepared, qPrintable(check.errorString()));
    QCOMPARE(check.error(), LocationCheck::NoError);
    for (const QString& made :
         {m_dir->filePath(QStringLiteral("a")), m_dir->filePath(QStringLiteral("a/b")), path}) {
        const QFileInfo info(made);
        QVERIFY(info.isDir());
        QCOMPARE(info.permissions() & everybodyRwx, ownerRwx);
    }
}

void TestLocationCheck::existingPrivateFolderIsAccepted() {
    QString path = m_dir->filePath(QStringLiteral("logs"));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(QFile::setPermissions(path, ownerRwx));
    const QString given = path;
    LocationCheck check;
    QVERIFY2(check.prepare(path), qPrintable(check.errorString()));
    QCOMPARE(path, given);
    QCOMPARE(check.errorString(), QStringLiteral("No error"));
}

// The service keeps the path and uses it from its own working folder, so a relative or untidy path
// must come back absolute and clean.
void TestLocationCheck::pathIsMadeAbsoluteAndClean() {
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QString path = QStringLiteral("x/../logs/");
    LocationCheck check;
    const bool prepared = check.prepare(path);
    QDir::setCurrent(previous);
    QVERIFY2(prepared, qPrintable(check.errorString()));
    QCOMPARE(path, QDir::cleanPath(QDir(m_dir->path()).absoluteFilePath(QStringLiteral("logs"))));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("x"))));
}

void TestLocationCheck::successClearsEarlierError() {
    LocationCheck check;
    QString empty;
    QVERIFY(!check.prepare(empty));
    QCOMPARE(check.errorString(), emptyText);
    QString path = m_dir->filePath(QStringLiteral("logs"));
    QVERIFY(check.prepare(path));
    QCOMPARE(check.error(), LocationCheck::NoError);
    QCOMPARE(check.errorString(), QStringLiteral("No error"));
}

QTEST_GUILESS_MAIN(TestLocationCheck)
#include "tst_locationcheck.moc"
