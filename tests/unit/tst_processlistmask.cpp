/*
 * Holds the masking of secrets to its contract: a secret value comes out as **** and the rest of
 * the line stays as it was. The option names declared secret by the command trees are gathered and
 * compared with SecretOptions::names(), so the two can't drift apart. A table of single command
 * lines then pins the rules for zunV2, zun and other programs, and a sample of ps output goes
 * through the masker as a whole.
 */
#include "TestHome.h"

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/PendingItems.h"
#include "cli-gen2/StandaloneCommandGroup.h"
#include "cli-gen2/TavCommandGroup.h"
#include "common/ProcessListMask.h"
#include "common/SecretOptions.h"

#include <QtTest>

using ZUN::CLI::CommandBase;
using ZUN::CLI::ProcessListMask;
using ZUN::CLI::SecretOptions;

// The process list of the diagnostic archive masks the secrets that command lines of running
// programs hold.
class TestProcessListMask : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    // The names masked in the process list are the table the zunV2 log masks by, and every command
    // of the command trees of both modes declares exactly those names secret.
    void secretNamesAreThoseTheLogMasks() {
        const ZUN::CLI::StandaloneCommandGroup standalone(nullptr);
        const ZUN::CLI::TavCommandGroup managed(nullptr);
        // The groups and this call have to come before the loop: it asks static functions of
        // CommandBase, and nothing below uses the group objects themselves.
        ZUN::CLI::PendingItems::makeEvery();
        QStringList declared;
        for (const QString& name : CommandBase::optionNames()) {
            QVERIFY2(CommandBase::isLoggable(name) == CommandBase::declaredLoggable(name), qPrintable(name));
            if (!CommandBase::declaredLoggable(name) && !declared.contains(name))
                declared.append(name);
        }
        // Lists compare element by element, so names() has to come sorted and without duplicates;
        // the contains() check above keeps a name met twice from counting twice.
        declared.sort();
        QCOMPARE(SecretOptions::names(), declared);
        // The process list masks the value of each of them.
        QString line = QStringLiteral("zunV2 account add");
        for (const QString& name : declared)
            line += QStringLiteral(" --") + name + QStringLiteral(" value");
        // For names a and b the line ends in "--a value --b value", so a single value left
        // unmasked fails the check. A secret option with "value" in its own name would fail it
        // too.
        QVERIFY(!ProcessListMask::maskCommandLine(line).contains(QLatin1String("value")));
    }

    void commandLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("masked");
        // The value of -c is masked here but stays in the addaccount row for zun: the same option
        // is judged by the program it is given to.
        QTest::newRow("zunV2, short option") << "/usr/bin/zunV2 account add azure -n a -s SECRET -c box"
                                             << "/usr/bin/zunV2 account add azure -n a -s **** -c ****";
        QTest::newRow("zunV2, long option") << "zunV2 account add azure --shared-key SECRET"
                                            << "zunV2 account add azure --shared-key ****";
        QTest::newRow("zunV2, long option with =") << "zunV2 storage deep-sync --password=SECRET -n a"
                                                   << "zunV2 storage deep-sync --password=**** -n a";
        QTest::newRow("zunV2, short option run together with its value") << "zunV2 account add s3 -sSECRET"
                                                                         << "zunV2 account add s3 -s****";
        QTest::newRow("zunV2, loggable options stay") << "zunV2 plan list -b"
                                                      << "zunV2 plan list -b";
        // -SK is recognised in upper case and keeps its spelling in the result.
        QTest::newRow("zun, option words in any case")
            << "zun addaccount -st amazons3 -ac KEY -SK SECRET -c bucket"
            << "zun addaccount -st amazons3 -ac **** -SK **** -c bucket";
        QTest::newRow("zun, proxy password") << "./zun option -set ps -pu ann -ps SECRET"
                                             << "./zun option -set ps -pu ann -ps ****";
        QTest::newRow("zun's words mean nothing to zunV2") << "zunV2 plan create_backup -n pass"
                                                           << "zunV2 plan create_backup -n pass";
        QTest::newRow("another program's options stay") << "/usr/bin/tool -s visible --password-file /x"
                                                        << "/usr/bin/tool -s visible --password-file /x";
        // Here the name before the equals sign decides, whatever the program, the case or leading
        // dashes; --user and mode keep their values.
        QTest::newRow("assignments of secrets in any line")
            << "/usr/bin/db --user=ann PASSWORD=SECRET api_token=SECRET --secretKey=SECRET mode=fast"
            << "/usr/bin/db --user=ann PASSWORD=**** api_token=**** --secretKey=**** mode=fast";
        QTest::newRow("a name of our programs inside another word") << "/usr/bin/zun-worker -s SECRET"
                                                                    << "/usr/bin/zun-worker -s SECRET";
    }

    void commandLine() {
        QFETCH(QString, line);
        QFETCH(QString, masked);
        QCOMPARE(ProcessListMask::maskCommandLine(line), masked);
    }

    // Only the command column is read: the user and the other columns stay as ps wrote them.
    void psOutput() {
        // The user token=x looks like an assignment of a secret and would turn into token=**** if
        // the whole row were masked instead of its command.
        const QByteArray output =
            "USER         PID %CPU %MEM    VSZ   RSS TTY      STAT START   TIME COMMAND\n"
            "token=x       12  0.0  0.1   1234   567 pts/0    S+   11:30   0:00 zunV2 account add azure -s "
            "SECRET\n"
            "root          13  0.0  0.0   1234   567 ?        S    11:30   0:00 zun addaccount -sk SECRET\n";
        const QByteArray expected =
            "USER         PID %CPU %MEM    VSZ   RSS TTY      STAT START   TIME COMMAND\n"
            "token=x       12  0.0  0.1   1234   567 pts/0    S+   11:30   0:00 zunV2 account add azure -s "
            "****\n"
            "root          13  0.0  0.0   1234   567 ?        S    11:30   0:00 zun addaccount -sk ****\n";
        QCOMPARE(ProcessListMask::maskPsOutput(output), expected);
    }
};

QTEST_GUILESS_MAIN(TestProcessListMask)
#include "tst_processlistmask.moc"
