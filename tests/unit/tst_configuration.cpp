#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/core/LogManager.h"
#include "platform/product/Configuration.h"

using namespace ZUN::Configuration;

class TestConfiguration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plainConfigurationIsOpened();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void generatedNameIsAPlainFileName();

private:
    QString write(const QString& name, const QByteArray& data);
    QString logText() const;

    QTemporaryDir m_dir;
};

void TestConfiguration::initTestCase() {
    QVERIFY(m_dir.isValid());
    KOR::LogManager* log = KOR::LogManager::instance();
    log->setAppPrefix(QStringLiteral("tst_configuration"));
    log->setLogPath(m_dir.filePath(QStringLiteral("logs")));
    log->setOutToFile(true);
    QVERIFY(log->init());
}

QString TestConfiguration::write(const QString& name, const QByteArray& data) {
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return file.fileName();
}

QString TestConfiguration::logText() const {
    QFile file(KOR::LogManager::instance()->logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestConfiguration::plainConfigurationIsOpened() {
    const QString path =
        write(QStringLiteral("plain.zunconfiguration"), R"({"settings": {"LogPath": "/var/log"}})");
    QVERIFY(!path.isEmpty());
    const QSharedPointer<Manager> configuration = loadConfiguration(path);
    QVERIFY(!configuration.isNull());
    QVERIFY(configuration.dynamicCast<UnixFormat>());
    QCOMPARE(configuration->path(), path);
    QCOMPARE(configuration->content()
                 .value(QStringLiteral("settings"))
                 .toObject()
                 .value(QStringLiteral("LogPath")),
             QJsonValue(QStringLiteral("/var/log")));
}

void TestConfiguration::unreadableFilesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("thrown");
    const QString unknown = QStringLiteral("Unknown configuration format");
    QTest::newRow("JSON array") << QStringLiteral("array.json") << QByteArray("[1, 2]")
                                << QStringLiteral("is not an archived configuration") << unknown;
    QTest::newRow("broken JSON") << QStringLiteral("broken.json") << QByteArray("{\"settings\": ")
                                 << QStringLiteral("is not an archived configuration") << unknown;
    QTest::newRow("empty file") << QStringLiteral("empty") << QByteArray()
                                << QStringLiteral("is not an archived configuration") << unknown;
    QTest::newRow("zip archive") << QStringLiteral("archive.zip")
                                 << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)
                                 << QStringLiteral(
                                        "is an archived configuration, which this installation can not read")
                                 << unknown;
    // A file that cannot be opened or read is not of an unknown format: the reason is the answer.
    QTest::newRow("missing file") << QString() << QByteArray() << QStringLiteral("Can not open file")
                                  << QStringLiteral("Can not open file PATH: No such file or directory");
    // Reading this process's memory from its first address fails for root too, after the file
    // opened.
    QTest::newRow("read fails") << QStringLiteral("/proc/self/mem") << QByteArray()
                                << QStringLiteral("Can not read file")
                                << QStringLiteral("Can not read file PATH: Input/output error");
}

void TestConfiguration::unreadableFilesAreRefused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, logged);
    QFETCH(QString, thrown);
    const QString path = name.isEmpty()                      ? m_dir.filePath(QStringLiteral("missing"))
                         : name.startsWith(QLatin1Char('/')) ? name
                                                             : write(name, data);
    QVERIFY(!path.isEmpty());

    QString caught;
    try {
        loadConfiguration(path);
    } catch (const QString& error) {
        caught = error;
    }
    QCOMPARE(caught, QString(thrown).replace(QLatin1String("PATH"), path));

    const QStringList lines = logText().split(QLatin1Char('\n'));
    QVERIFY(!lines.isEmpty());
    const QString last = lines.size() > 1 ? lines.at(lines.size() - 2) : lines.last();
    QVERIFY2(last.contains(QStringLiteral("Configuration open error: ")), qPrintable(last));
    QVERIFY2(last.contains(path), qPrintable(last));
    QVERIFY2(last.contains(logged), qPrintable(last));
}

// The export command joins the generated name to a folder path, so it must not hold a separator.
void TestConfiguration::generatedNameIsAPlainFileName() {
    const QString name = Manager::genConfigurationName();
    QVERIFY(!name.isEmpty());
    QVERIFY(!name.contains(QLatin1Char('/')));
    QVERIFY(name.endsWith(QStringLiteral(".zunconfiguration")));
}

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
