/*
 * Runs the settings store against real files in a temporary home: some tests use the shared
 * instance, others open a store of their own over a small file written for the case. Those files
 * are compared byte by byte afterwards, so that any rewriting shows. The program is also its own
 * helper: started with --print-notif-email, main prints one stored value and runs no test, which
 * lets a test read a setting back in a fresh process.
 */
#include "TestHome.h"

#include "platform/settings/DefaultSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using ZUN::DefaultSettings;

// The settings store over its file: every key from the first run, write-through setters, and a
// file it cannot read is never replaced.
class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots, so the home is replaced before any test asks for
    // the instance or builds a path from m_home.
    void initTestCase() { m_home = useTemporaryHome(); }

    void newStoreHoldsEveryKey() {
        const auto items = DefaultSettings::instance()->items();
        const auto builtIn = DefaultSettings::builtInValues();
        // Comparing the whole key lists catches an extra key as well as a missing one.
        QCOMPARE(items.keys(), builtIn.keys());
        QCOMPARE(DefaultSettings::getIgnoreSSL(), QStringLiteral("false"));
        QVERIFY(QFile::exists(DefaultSettings::instance()->filePath()));
    }

    void setterWritesThroughAtOnce() {
        QVERIFY(DefaultSettings::setTmpChunkPath(QStringLiteral("/var/tmp/chunks")));
        QCOMPARE(DefaultSettings::getTmpChunkPath(), QStringLiteral("/var/tmp/chunks"));
        // The file is read back with no flush and no event loop in between, so a store that put
        // off its write would fail here.
        QFile file(DefaultSettings::instance()->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(stored.value(QStringLiteral("TmpChunkPath")).toString(), QStringLiteral("/var/tmp/chunks"));
    }

    void missingKeyGivesNullAndRefusesSet() {
        const QString path = m_home + QStringLiteral("/partial.conf");
        writeFile(path, R"({"IgnoreSSL": "true"})");
        // The built-in values do not fill the gaps of a file that exists: only the key found in
        // the file becomes an item.
        DefaultSettings store(path, DefaultSettings::builtInValues());
        QCOMPARE(store.items().keys(), QStringList{QStringLiteral("IgnoreSSL")});
        QVERIFY(!store.items().contains(QStringLiteral("TmpChunkPath")));
        // QJsonDocument writes this object in neither of its formats with this spacing, so equal
        // bytes mean that opening the store rewrote nothing.
        QCOMPARE(readFile(path), QByteArray(R"({"IgnoreSSL": "true"})"));
    }

    void unreadableFileIsNeverOverwritten() {
        const QString path = m_home + QStringLiteral("/corrupt.conf");
        writeFile(path, "{ not json");
        DefaultSettings store(path, DefaultSettings::builtInValues());
        // An unreadable file still yields an item for the key; it is the set that returns false.
        QVERIFY(!store.items().value(QStringLiteral("IgnoreSSL"))->setValue(QStringLiteral("true")));
        QCOMPARE(readFile(path), QByteArray("{ not json"));
    }

    // Several settings set together go into the file in one write, or none of them changes.
    void severalValuesAreSetTogetherOrNotAtAll_data() {
        // "file" is what the store loads, "fileWhenSet" what lies on disk when the values are set.
        // A key lost in between is no obstacle, a file damaged in between is.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("fileWhenSet");
        QTest::addColumn<bool>("unknownKey");
        QTest::addColumn<bool>("stored");
        const QByteArray both(R"({"IgnoreSSL": "false", "TmpChunkPath": ""})");
        QTest::newRow("every key known") << both << both << false << true;
        QTest::newRow("a key missing from the file")
            << both << QByteArray(R"({"IgnoreSSL": "false"})") << false << true;
        QTest::newRow("a key that names no setting") << both << both << true << false;
        QTest::newRow("a file that cannot be read") << both << QByteArray("{ not json") << false << false;
    }

    void severalValuesAreSetTogetherOrNotAtAll() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, fileWhenSet);
        QFETCH(bool, unknownKey);
        QFETCH(bool, stored);
        const QString path = m_home + QStringLiteral("/together.conf");
        writeFile(path, file);
        DefaultSettings store(path, DefaultSettings::builtInValues());
        writeFile(path, fileWhenSet);
        // QMap sorts its keys, so NoSuchSetting comes between IgnoreSSL and TmpChunkPath. Setting
        // them one by one would have changed IgnoreSSL before meeting the unknown key.
        QMap<QString, QString> values{{QStringLiteral("IgnoreSSL"), QStringLiteral("true")},
                                      {QStringLiteral("TmpChunkPath"), QStringLiteral("/var/tmp/together")}};
        if (unknownKey)
            values.insert(QStringLiteral("NoSuchSetting"), QStringLiteral("1"));
        QCOMPARE(store.setValues(values), stored);
        const QString ignoreSsl = stored ? QStringLiteral("true") : QStringLiteral("false");
        // A null QString equals the empty text that was loaded from the file.
        const QString chunkPath = stored ? QStringLiteral("/var/tmp/together") : QString();
        QCOMPARE(store.items().value(QStringLiteral("IgnoreSSL"))->value(), ignoreSsl);
        QCOMPARE(store.items().value(QStringLiteral("TmpChunkPath"))->value(), chunkPath);
        if (!stored) {
            QCOMPARE(readFile(path), fileWhenSet);
            return;
        }
        const QJsonObject written = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(written.value(QStringLiteral("IgnoreSSL")).toString(), ignoreSsl);
        QCOMPARE(written.value(QStringLiteral("TmpChunkPath")).toString(), chunkPath);
    }

    void valueSurvivesIntoNextProcess() {
        QVERIFY(DefaultSettings::setNotifEmail(QStringLiteral("ops@example.org")));
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--print-notif-email")});
        // No environment is set for the child, so it inherits the one of this process.
        child.start();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("ops@example.org"));
    }

    void defaultsAreFixedTexts() {
        QCOMPARE(DefaultSettings::getDefaultThreadCount(), QStringLiteral("5"));
        QCOMPARE(DefaultSettings::getDefaultGlacierQueueSize(), QStringLiteral("2000"));
        QCOMPARE(DefaultSettings::getDefaultWebAccessHttpPort(), QStringLiteral("43210"));
        QCOMPARE(DefaultSettings::getDefaultWebAccessHttpsPort(), QStringLiteral("43211"));
        QVERIFY(DefaultSettings::getDefaultLogPath().isEmpty());
        // The default log path is an empty text, which Qt tells apart from a null one.
        QVERIFY(!DefaultSettings::getDefaultLogPath().isNull());
    }

private:
    // Must return void, because QVERIFY leaves the function with a plain return. WriteOnly
    // truncates, so earlier content is replaced.
    static void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_home;
};

int main(int argc, char* argv[]) {
    // Handled before qExec, which would take the argument for one of its own. The output has no
    // line end, as the parent compares it exactly.
    if (argc == 2 && qstrcmp(argv[1], "--print-notif-email") == 0) {
        QCoreApplication app(argc, argv);
        fputs(qPrintable(DefaultSettings::getNotifEmail()), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    SettingsStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
