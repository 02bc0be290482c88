/*
 * Builds the help screens from an offer, a set of flags and defaults that says which options are
 * shown and which values are marked as default, and checks the text. Some screens are compared
 * whole with fixture files; others are compared with each other, by their usage line (the first
 * line) and their option lines (a tab, then the word). Only the last test goes through
 * PlanHelpOffer::current(), which depends on the mode and the branding file that initTestCase sets
 * up; the others pass their own offer.
 */
#include "TestHome.h"
#include "TestPaths.h"

#include "cli-classic/Outputs.h"
#include "cli-classic/PlanHelp.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using Outputs::PlanHelpOffer;

// Needed to carry an offer in a data column and fetch it again; it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Outputs::PlanHelpOffer)

namespace {

// A file that cannot be opened gives an empty string, which wholeScreens() rejects before it
// compares anything.
QString fixture(const QString& name) {
    QFile file(TestPaths::fixtures() + QStringLiteral("/planhelp/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Relies on a fresh offer showing all the options; only the default storage class has to be set.
// Tests that need one option gone start from this and switch off its flag.
PlanHelpOffer everything() {
    PlanHelpOffer offer;
    offer.storageClassDefault = QStringLiteral("standard");
    return offer;
}

// Turns off the standalone mode as well as the options, so the restore screen made from it is also
// the managed one.
PlanHelpOffer hidden() {
    PlanHelpOffer offer;
    offer.standalone = false;
    offer.storageClassVisible = false;
    offer.sseVisible = false;
    offer.sseDefault = false;
    offer.accelerationVisible = false;
    offer.accelerationDefault = false;
    offer.compressionVisible = false;
    offer.compressionDefault = false;
    offer.encryptionVisible = false;
    return offer;
}

// All options stay visible; only the values marked as default change, which keeps this case apart
// from the hidden one.
PlanHelpOffer defaultsOff() {
    PlanHelpOffer offer;
    offer.storageClassDefault = QStringLiteral("deepArchive");
    offer.sseDefault = false;
    offer.accelerationDefault = false;
    offer.compressionDefault = false;
    return offer;
}

// The option word of each option line (a tab, then the word), in order.
QStringList optionWords(const QString& screen) {
    QStringList words;
    // MultilineOption makes ^ match at the start of every line and not just of the screen. A word
    // counts only when spaces and a description follow: "\t-sse   Text" gives "-sse", while the
    // usage line has no leading tab and is passed over.
    const QRegularExpression line(QStringLiteral("^\\t(-\\S+) +\\S"), QRegularExpression::MultilineOption);
    auto it = line.globalMatch(screen);
    while (it.hasNext())
        words.append(it.next().captured(1));
    return words;
}

QString usageLine(const QString& screen) {
    return screen.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

// The help screens of the classic plan create and edit commands per mode and branding.
class TestPlanHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The temporary home has to come first, because the branding file is written to a path
        // that AppPath gives and should land there, not in the home of whoever runs the test.
        useTemporaryHome();
        qputenv("ZUN_MODE", "managed");
        QVERIFY(Platform::JsonFile::writeAtomic(
            ZUN::Defines::AppPath::to().branding(),
            QJsonObject{{QStringLiteral("showSSE"), false},
                        {QStringLiteral("S3StorageClass"), QStringLiteral("glacier")},
                        {QStringLiteral("DefaultUseCompression"), false},
                        {QStringLiteral("showS3Accelerate"), false}}));
    }

    void wholeScreens_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<PlanHelpOffer>("offer");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("file");
        QTest::newRow("backup create, everything offered")
            << false << everything() << false << "backup-create-everything.txt";
        QTest::newRow("backup edit, provider hides the options")
            << false << hidden() << true << "backup-edit-hidden.txt";
        QTest::newRow("backup edit, defaults off")
            << false << defaultsOff() << true << "backup-edit-defaults-off.txt";
        QTest::newRow("restore create, everything offered")
            << true << everything() << false << "restore-create-everything.txt";
        QTest::newRow("restore edit, managed, acceleration hidden")
            << true << hidden() << true << "restore-edit-managed-hidden.txt";
        QTest::newRow("restore create, defaults off")
            << true << defaultsOff() << false << "restore-create-defaults-off.txt";
    }

    void wholeScreens() {
        QFETCH(bool, restore);
        QFETCH(PlanHelpOffer, offer);
        QFETCH(bool, edit);
        QFETCH(QString, file);
        const QString expected = fixture(file);
        // Without this check a missing fixture would show up as a long difference in text and not
        // as a missing file.
        QVERIFY(!expected.isEmpty());
        const QString screen =
            restore ? Outputs::restorePlanScreen(offer, edit) : Outputs::backupPlanScreen(offer, edit);
        // Compared as lists of lines, so that a failure names the first line that differs and does
        // not print both screens.
        QCOMPARE(screen.split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
    }

    void hiddenOptionsLeaveOnlyTheirPieces() {
        const QString shown = Outputs::backupPlanScreen(everything(), false);
        PlanHelpOffer offer = everything();
        offer.storageClassVisible = false;
        offer.sseVisible = false;
        offer.accelerationVisible = false;
        offer.compressionVisible = false;
        offer.encryptionVisible = false;
        const QString lessened = Outputs::backupPlanScreen(offer, false);
        QString usage = usageLine(shown);
        // Each piece includes the blank after it, so removing it leaves the neighbouring pieces
        // spaced as they were. What remains must be exactly the usage line built with the options
        // hidden.
        for (const char* piece :
             {"[-amazonStorageClass class] ", "[-sse <yes | no>] ", "[-sta <yes | no>] ", "[-c <yes | no>] ",
              "[-ea <AES_128 | AES_192 | AES_256 | no > -ep password] "})
            usage.remove(QString::fromLatin1(piece));
        QCOMPARE(usageLine(lessened), usage);
        QStringList words = optionWords(shown);
        // Five flags take away six option lines, since -ea and -ep depend on the same one. The
        // count of 1 also proves that each word stood on the full screen exactly once; removing a
        // word that was never there would prove nothing.
        for (const char* word : {"-amazonStorageClass", "-sse", "-sta", "-c", "-ea", "-ep"})
            QCOMPARE(words.removeAll(QString::fromLatin1(word)), 1);
        QCOMPARE(optionWords(lessened), words);
    }

    void editFormLines() {
        const QStringList create = optionWords(Outputs::backupPlanScreen(everything(), false));
        const QStringList edit = optionWords(Outputs::backupPlanScreen(everything(), true));
        QCOMPARE(create.mid(0, 2), (QStringList{"-n", "-a"}));
        // Editing adds the -nn option between the two words that open the create form.
        QCOMPARE(edit.mid(0, 3), (QStringList{"-n", "-nn", "-a"}));
        QVERIFY(!create.contains(QStringLiteral("-nn")));
        QVERIFY(!create.contains(QStringLiteral("-rd")));
        // Fails as well when -rd is missing: its index would be -1, and the right side is at least
        // 0.
        QCOMPARE(edit.indexOf(QStringLiteral("-rd")), edit.indexOf(QStringLiteral("-c")) + 1);
    }

    void piecesWithoutBlank() {
        const QString usage = usageLine(Outputs::backupPlanScreen(everything(), false));
        // The piece for block level backup ends without a blank, so the next one touches it. The
        // missing blank is part of the expected text and has to survive changes to the way the
        // pieces are joined.
        QVERIFY(usage.contains(QLatin1String("[-useBlockLevelBackup <yes, no>][-c <yes | no>] ")));
        QVERIFY(usage.contains(
            QLatin1String("[-forceStopFull <no, \"hh:mm\" minutes>][-preAction <yes | no>] ")));
        // With compression hidden, the filter piece moves up and is the one that touches.
        PlanHelpOffer offer = everything();
        offer.compressionVisible = false;
        QVERIFY(
            usageLine(Outputs::backupPlanScreen(offer, false))
                .contains(QLatin1String("[-useBlockLevelBackup <yes, no>][-ifm Filters | -efm Filters] ")));
    }

    void optionColumn_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("width");
        // The longest word sets the picture: -amazonStorageClass has 19 characters and is followed
        // by 3 blanks, which makes 22.
        QTest::newRow("backup: 22 characters") << false << 22;
        QTest::newRow("restore: 19 characters") << true << 19;
    }

    void optionColumn() {
        QFETCH(bool, restore);
        QFETCH(int, width);
        const QString screen = restore ? Outputs::restorePlanScreen(everything(), true)
                                       : Outputs::backupPlanScreen(everything(), true);
        int lines = 0;
        for (const QString& line : screen.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("\t-")))
                continue;
            ++lines;
            // The word padded to the width, then the description at once.
            const QString column = line.mid(1, width);
            // A blank inside the trimmed column means that a description started too early, before
            // the column ended.
            QVERIFY2(!column.trimmed().contains(QLatin1Char(' ')), qPrintable(line));
            // The tab is at index 0 and the column fills 1 to width, so the description has to
            // start at width + 1, index 23 for backup. The last place of the column must be blank,
            // or the word would run into the text.
            QVERIFY2(column.endsWith(QLatin1Char(' ')) && line.at(width + 1) != QLatin1Char(' '),
                     qPrintable(line));
        }
        // Guards the loop: if no line began with a tab and a dash, all the checks above would be
        // skipped and the test would pass.
        QVERIFY(lines > 20);
    }

    void storageClassDefault_data() {
        QTest::addColumn<QString>("defaultClass");
        QTest::addColumn<QString>("values");
        const QString all =
            QStringLiteral("standard, standardIA, oneZoneIA, glacier, intelligent, deepArchive, "
                           "glacierir");
        // Works on a copy, because replace() changes the string it is called on. The word
        // boundaries keep "standard" from also marking the start of "standardIA", and "glacier"
        // that of "glacierir".
        auto marked = [&](const char* name) {
            return QString(all).replace(
                QRegularExpression(QStringLiteral("\\b") + QString::fromLatin1(name) + QStringLiteral("\\b")),
                QString::fromLatin1(name) + "(default)");
        };
        QTest::newRow("standard") << "standard" << marked("standard");
        // The default is matched without regard to case, but the screen keeps the spelling of its
        // own list: "STANDARDIA" marks standardIA.
        QTest::newRow("standardIA in capitals") << "STANDARDIA" << marked("standardIA");
        QTest::newRow("oneZoneIA") << "oneZoneIA" << marked("oneZoneIA");
        QTest::newRow("glacier") << "glacier" << marked("glacier");
        QTest::newRow("intelligent") << "intelligent" << marked("intelligent");
        QTest::newRow("deepArchive") << "deeparchive" << marked("deepArchive");
        QTest::newRow("glacierir") << "glacierir" << marked("glacierir");
        // A class that is not in the list marks nothing and is not added to the values either.
        QTest::newRow("no listed class") << "reduced" << all;
        QTest::newRow("none") << "" << all;
    }

    void storageClassDefault() {
        QFETCH(QString, defaultClass);
        QFETCH(QString, values);
        PlanHelpOffer offer = everything();
        offer.storageClassDefault = defaultClass;
        QVERIFY(Outputs::backupPlanScreen(offer, false)
                    .contains("\t-amazonStorageClass   Specify Amazon S3 Storage Class. Possible values: " +
                              values + ".\n"));
    }

    void restoreGlacierTypeOnlyStandalone() {
        PlanHelpOffer offer = everything();
        QVERIFY(
            Outputs::restorePlanScreen(offer, false).contains(QLatin1String("[-grt GlacierRestoreType ] ")));
        QVERIFY(optionWords(Outputs::restorePlanScreen(offer, false)).contains(QStringLiteral("-grt")));
        offer.standalone = false;
        const QString managed = Outputs::restorePlanScreen(offer, false);
        QVERIFY(!managed.contains(QLatin1String("-grt")));
        // Takes the usage piece and the whole option line, line break included, out of the
        // standalone screen. The rest must equal the managed screen, so the mode may change
        // nothing else.
        QCOMPARE(Outputs::restorePlanScreen(everything(), false)
                     .remove(QStringLiteral("[-grt GlacierRestoreType ] "))
                     .remove(QRegularExpression(QStringLiteral("\\t-grt [^\\n]*\\n"))),
                 managed);
    }

    void screensOfThisRunFollowModeAndBranding() {
        // Reads the managed mode and the branding written in initTestCase. Settings the branding
        // does not name, such as the one for encryption, keep the option visible.
        const PlanHelpOffer offer = PlanHelpOffer::current();
        QVERIFY(!offer.standalone);
        QVERIFY(!offer.sseVisible);
        QVERIFY(offer.storageClassVisible);
        QCOMPARE(offer.storageClassDefault, QStringLiteral("glacier"));
        QVERIFY(!offer.compressionDefault);
        QVERIFY(offer.compressionVisible);
        // The branding key showS3Accelerate is false, yet the option stays visible: the key
        // decides the default value and not whether the option is shown. showSSE, in contrast,
        // hides its option.
        QVERIFY(offer.accelerationVisible);
        QVERIFY(!offer.accelerationDefault);
        QVERIFY(offer.encryptionVisible);
        // The functions without an offer have to give the same text as the screens built from the
        // current one; the flag chooses the edit form, and edit_backup_plan() equals the call with
        // true.
        QCOMPARE(Outputs::add_backup_plan(false), Outputs::backupPlanScreen(offer, false));
        QCOMPARE(Outputs::add_backup_plan(true), Outputs::backupPlanScreen(offer, true));
        QCOMPARE(Outputs::edit_backup_plan(), Outputs::add_backup_plan(true));
        QCOMPARE(Outputs::add_restore_plan(false), Outputs::restorePlanScreen(offer, false));
        QCOMPARE(Outputs::edit_restore_plan(), Outputs::restorePlanScreen(offer, true));
        QVERIFY(!Outputs::add_backup_plan(false).contains(QLatin1String("-sse")));
        QVERIFY(Outputs::add_backup_plan(false).contains(QLatin1String("glacier(default)")));
        QVERIFY(!Outputs::add_restore_plan(false).contains(QLatin1String("-grt")));
    }
};

QTEST_GUILESS_MAIN(TestPlanHelp)
#include "tst_planhelp.moc"
