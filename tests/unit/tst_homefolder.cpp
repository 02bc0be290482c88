#include "platform/core/HomeFolder.h"

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

// "~" is the home folder of the user the process runs as; HOME names it when set, the system's
// user database otherwise (HOME is missing under cron).
class HomeFolderTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_savedHome = qgetenv("HOME"); }
    void cleanup() { qputenv("HOME", m_savedHome); }

    void expandHome_data() {
        QTest::addColumn<bool>("homeSet");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expanded"); // "@" is the expected home folder

        for (const bool set : {true, false}) {
            const QString row = set ? QStringLiteral("HOME set, ") : QStringLiteral("HOME unset, ");
            QTest::newRow(qPrintable(row + "tilde alone")) << set << "~"
                                                           << "@";
            QTest::newRow(qPrintable(row + "below the home folder")) << set << "~/logs/a"
                                                                     << "@/logs/a";
            QTest::newRow(qPrintable(row + "another user's form stays")) << set << "~bob/logs"
                                                                         << "~bob/logs";
            QTest::newRow(qPrintable(row + "tilde inside stays")) << set << "/tmp/~/x"
                                                                  << "/tmp/~/x";
            QTest::newRow(qPrintable(row + "absolute path")) << set << "/var/x"
                                                             << "/var/x";
        }
    }

    void expandHome() {
        QFETCH(bool, homeSet);
        QFETCH(QString, path);
        QFETCH(QString, expanded);

        QString home = QStringLiteral("/srv/home of test");
        if (homeSet) {
            qputenv("HOME", home.toLocal8Bit());
        } else {
            qunsetenv("HOME");
            const passwd* entry = getpwuid(geteuid());
            QVERIFY(entry && entry->pw_dir);
            home = QString::fromLocal8Bit(entry->pw_dir);
        }
        QCOMPARE(Platform::homeFolder(), home);
        QCOMPARE(Platform::expandHome(path), expanded.replace(QLatin1Char('@'), home));
    }

private:
    QByteArray m_savedHome;
};

QTEST_GUILESS_MAIN(HomeFolderTest)
#include "tst_homefolder.moc"
