#include "common/CommandLineText.h"

#include <QtTest>

using namespace ZUN::CLI;

// Which word of a command line is not UTF-8 text, and which option it is the value of.
class TestCommandLineText : public QObject {
    Q_OBJECT
private slots:
    void firstUndecodable_data() {
        QTest::addColumn<QList<QByteArray>>("words");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("word");

        QTest::newRow("all text, U+FFFD itself included") << QList<QByteArray>{"plan", "-n",
                                                                               "Gr\xc3\xbc\xc3\x9f"
                                                                               "e \xef\xbf\xbd"}
                                                          << 0 << QString() << QString();
        QTest::newRow("the value after an option")
            << QList<QByteArray>{"plan", "create_backup", "-s", "src/\xff\xfe", "-n", "\xff"} << 4
            << QStringLiteral("-s") << QStringLiteral("src/\uFFFD\uFFFD");
        QTest::newRow("a value joined to its option")
            << QList<QByteArray>{"--name=Docs \xe9"} << 1 << QStringLiteral("--name")
            << QStringLiteral("--name=Docs \uFFFD");
        QTest::newRow("an option word that is not text")
            << QList<QByteArray>{"-n", "x", "--na\xffme"} << 3 << QString() << QStringLiteral("--na\uFFFDme");
        QTest::newRow("a word after the end of the options")
            << QList<QByteArray>{"--", "\xff"} << 2 << QString() << QStringLiteral("\uFFFD");
        QTest::newRow("the first word")
            << QList<QByteArray>{"\xc3"} << 1 << QString() << QStringLiteral("\uFFFD");
        QTest::newRow("a surrogate") << QList<QByteArray>{"-p", "\xed\xa0\x80"} << 2 << QStringLiteral("-p")
                                     << QString::fromUtf8("\xed\xa0\x80");
        QTest::newRow("an overlong form") << QList<QByteArray>{"-p", "\xc0\xaf"} << 2 << QStringLiteral("-p")
                                          << QString::fromUtf8("\xc0\xaf");
        QTest::newRow("a sequence cut short at the end")
            << QList<QByteArray>{"-p", "ab\xe2\x82"} << 2 << QStringLiteral("-p")
            << QString::fromUtf8("ab\xe2\x82");
        QTest::newRow("past the last code point")
            << QList<QByteArray>{"-p", "\xf4\x90\x80\x80"} << 2 << QStringLiteral("-p")
            << QString::fromUtf8("\xf4\x90\x80\x80");
    }

    void firstUndecodable() {
        QFETCH(QList<QByteArray>, words);
        QFETCH(int, position);
        QFETCH(QString, option);
        QFETCH(QString, word);
        const CommandLineText::Undecodable found = CommandLineText::firstUndecodable(words);
        QCOMPARE(found.position, position);
        QCOMPARE(found.option, option);
        QCOMPARE(found.word, word);
    }

    // The kept words are main()'s, without the program's name; keeping again replaces them.
    void keptWordsAreThoseOfTheLastKeep() {
        const char* first[] = {"zun", "-f", "\xff"};
        CommandLineText::keep(3, first);
        QCOMPARE(CommandLineText::firstUndecodable().position, 2);
        QCOMPARE(CommandLineText::firstUndecodable().option, QStringLiteral("-f"));
        const char* second[] = {"\xff", "version"};
        CommandLineText::keep(2, second);
        QCOMPARE(CommandLineText::firstUndecodable().position, 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineText)
#include "tst_commandlinetext.moc"
