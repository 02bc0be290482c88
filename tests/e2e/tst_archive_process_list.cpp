#include "CliRun.h"

#include "common/zip/Archive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// The process list of the diagnostic archive holds every process of the machine, and command lines
// may hold secrets given as options: the archive, which may be sent to the vendor, holds none.
namespace {

// A process that shows `name` and `words` as its command line until it is ended: the stand-in of a
// program that runs while the archive is made.
class StandIn {
public:
    StandIn(const QString& name, const QStringList& words) {
        // bash shows the name it was started under and its words; the read ends with the process.
        const QString script =
            QStringLiteral("exec -a \"$0\" /bin/bash -c 'echo up; read -r -t 300 _' \"$@\"");
        m_process.start(QStringLiteral("/bin/bash"), QStringList{QStringLiteral("-c"), script, name} + words);
    }
    ~StandIn() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Once it said so, its command line is the one ps shows.
    bool waitUntilUp() { return m_process.waitForReadyRead(30000) && m_process.readAll().startsWith("up"); }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

QByteArray processListOf(const QString& folder) {
    const QStringList saved = QDir(folder).entryList({QStringLiteral("Logs_*.zip")}, QDir::Files);
    if (saved.size() != 1)
        return QByteArray();
    QTemporaryDir out;
    if (!QMiniZip::Archive::extractDir(folder + QLatin1Char('/') + saved.first(), out.path()))
        return QByteArray();
    QFile file(out.filePath(QStringLiteral("other/ps_aux")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestArchiveProcessList : public QObject {
    Q_OBJECT
private slots:
    void processListHoldsNoSecret_data() {
        QTest::addColumn<QString>("archiver");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("a zunV2 line, archived by zunV2")
            << "zunV2"
            << "zunV2"
            << QStringList{"account", "add", "azure", "-n", "box", "-s", "SECRET", "--shared-key=SECRET"};
        QTest::newRow("a zunV2 line, archived by zun")
            << "zun"
            << "/usr/bin/zunV2" << QStringList{"storage", "deep-sync", "-n", "box", "--password", "SECRET"};
        QTest::newRow("a zun line, archived by zunV2")
            << "zunV2"
            << "zun" << QStringList{"addaccount", "-st", "amazons3", "-ac", "SECRET", "-sk", "SECRET"};
        QTest::newRow("another program's line, archived by zun")
            << "zun"
            << "/usr/bin/tool" << QStringList{"--db", "password=SECRET", "api_token=SECRET"};
    }

    void processListHoldsNoSecret() {
        QFETCH(QString, archiver);
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        // A secret of this run alone: another process of the machine cannot show it.
        const QString secret = QStringLiteral("SECRET-") + QUuid::createUuid().toString(QUuid::Id128);
        words.replaceInStrings(QStringLiteral("SECRET"), secret);
        StandIn standIn(name, words);
        QVERIFY(standIn.waitUntilUp());

        CliRun run;
        const QString folder = run.tmp() + QStringLiteral("/saved");
        const CliRun::Result r = archiver == QLatin1String("zunV2")
                                     ? run.zunV2({QStringLiteral("feedback"), QStringLiteral("save-log"),
                                                  QStringLiteral("-p"), folder})
                                     : run.zun({QStringLiteral("savelog"), QStringLiteral("-p"), folder});
        QVERIFY(r.finished);
        QCOMPARE(r.status, 0);
        const QByteArray list = processListOf(folder);
        const QRegularExpression line(QStringLiteral("^\\S+\\s+%1\\s.*\\*\\*\\*\\*.*$").arg(standIn.pid()),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(QString::fromUtf8(list)).hasMatch(), list.constData());
        QVERIFY2(!list.contains(secret.toUtf8()), list.constData());
    }
};

QTEST_GUILESS_MAIN(TestArchiveProcessList)
#include "tst_archive_process_list.moc"
