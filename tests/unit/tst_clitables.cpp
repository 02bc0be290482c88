/*
 * Pins the word tables of the command line: which words exist, which numbers they stand for and
 * how they are shown. The data functions list known words beside near misses such as another case,
 * stray blanks or a longer form. The value tests check contains() as well as value(), because
 * QMap::value() returns a default for an unknown key and that default is often a real choice.
 * verifyInverse() covers the opposite direction for tables that come in pairs. One lookup runs
 * before main and is judged later in typesValue().
 */
#include <QtTest>

#include "definitions/CliTables.h"

using KOR::Cloud::Type;

// Read before main, as a static object of another translation unit would: the Azure words are
// copied from the cloud configuration's constants.
static const bool azureStackWordSeenBeforeMain = ZUN::CLI::TypesValue.contains(QStringLiteral("AzureStack"));

namespace {

// A Name table and its Value table must hold the same pairs, or a word printed in help would not
// parse back to the number it stands for.
template <typename Number>
void verifyInverse(const QMap<Number, QString>& names, const QMap<QString, Number>& values) {
    // Equal sizes together with the loop below rule out extra words. Two numbers sharing one word
    // are caught as well: with 0 and 1 both named "a", the values table can return just one of
    // them for "a", so the other comparison fails.
    QCOMPARE(names.size(), values.size());
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // Prints the missing word on failure. A failed check returns from this helper alone, so
        // the calling test goes on with its next line.
        QVERIFY2(values.contains(it.value()), qPrintable(it.value()));
        QVERIFY(values.value(it.value()) == it.key());
    }
}

} // namespace

class TestCliTables : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs the test once
    // per row. Renaming one without the other breaks the pair.
    void nameToType_data();
    void nameToType();
    void nameToTypeIteratesInKeyOrder();
    void typeToNameIsTheInverseInNumberOrder();
    void typeToNameOfOtherTypesIsEmpty();
    void everyAccountTypeHasACloudName();
    void extendedNames_data();
    void extendedNames();
    void nameAndValueTablesAreInverse();
    void switchModeValue_data();
    void switchModeValue();
    void versionTypeValue_data();
    void versionTypeValue();
    void ageTypeValue_data();
    void ageTypeValue();
    void signatureVersionValue_data();
    void signatureVersionValue();
    void authTypeValue_data();
    void authTypeValue();
    void typesValue_data();
    void typesValue();
};

void TestCliTables::nameToType_data() {
    QTest::addColumn<QString>("word");
    // 0 marks a word that must not be in the table. It is also what a failed lookup returns.
    QTest::addColumn<int>("type");
    QTest::newRow("alibaba") << QStringLiteral("alibaba") << 30;
    QTest::newRow("amazons3") << QStringLiteral("amazons3") << 2;
    QTest::newRow("amazons3chinese") << QStringLiteral("amazons3chinese") << 20;
    QTest::newRow("azure") << QStringLiteral("azure") << 3;
    QTest::newRow("backblaze") << QStringLiteral("backblaze") << 31;
    QTest::newRow("filesystem") << QStringLiteral("filesystem") << 1;
    QTest::newRow("googlestorage") << QStringLiteral("googlestorage") << 7;
    QTest::newRow("minio") << QStringLiteral("minio") << 21;
    QTest::newRow("s3compatible") << QStringLiteral("s3compatible") << 11;
    QTest::newRow("sftp") << QStringLiteral("sftp") << 33;
    QTest::newRow("wasabi") << QStringLiteral("wasabi") << 29;
    // Lookup is exact: case and surrounding blanks count, so a caller that wants to be lenient has
    // to normalise the word first.
    QTest::newRow("upper case is not a word") << QStringLiteral("SFTP") << 0;
    QTest::newRow("capitalised is not a word") << QStringLiteral("Azure") << 0;
    QTest::newRow("leading blank") << QStringLiteral(" sftp") << 0;
    QTest::newRow("trailing blank") << QStringLiteral("sftp ") << 0;
    // The name the cloud library uses for a type is a separate vocabulary from the words typed on
    // the command line.
    QTest::newRow("cloud type name is not a word") << QStringLiteral("AzureBlob") << 0;
    QTest::newRow("deprecated type has no word") << QStringLiteral("openstack") << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TestCliTables::nameToType() {
    QFETCH(QString, word);
    QFETCH(int, type);
    // Both checks are needed: the first tells whether the word exists, the second which type it
    // gives or that an unknown word gives 0.
    QCOMPARE(ZUN::CLI::NameToType.contains(word), type != 0);
    QCOMPARE(static_cast<int>(ZUN::CLI::NameToType.value(word)), type);
}

// QMap iterates in ascending key order, so output built by walking the table is alphabetical. The
// full list also fails when a word is added or dropped.
void TestCliTables::nameToTypeIteratesInKeyOrder() {
    QCOMPARE(ZUN::CLI::NameToType.keys(),
             (QStringList{"alibaba", "amazons3", "amazons3chinese", "azure", "backblaze", "filesystem",
                          "googlestorage", "minio", "s3compatible", "sftp", "wasabi"}));
}

// Keyed by type, the same pairs iterate by number instead: "filesystem" (1) comes first here but
// sixth in the list by word.
void TestCliTables::typeToNameIsTheInverseInNumberOrder() {
    verifyInverse(ZUN::CLI::TypeToName, ZUN::CLI::NameToType);
    QList<int> numbers;
    for (Type type : ZUN::CLI::TypeToName.keys())
        numbers << static_cast<int>(type);
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 7, 11, 20, 21, 29, 30, 31, 33}));
}

// An unlisted number gives an empty text rather than a wrong name. This includes 0, the result of
// looking up an unknown word, so a chain such as "SFTP" to 0 to a name ends empty.
void TestCliTables::typeToNameOfOtherTypesIsEmpty() {
    for (int number : {0, 4, 6, 12, 32, 34, 37, 38, 39}) {
        QVERIFY(!ZUN::CLI::TypeToName.contains(static_cast<Type>(number)));
        QCOMPARE(ZUN::CLI::TypeToName.value(static_cast<Type>(number)), QString());
        QVERIFY(!ZUN::CLI::TypeToExtendedName.contains(static_cast<Type>(number)));
    }
}

// The account commands hand the cloud library the type's name; a word whose type had none would
// make an unusable configuration.
void TestCliTables::everyAccountTypeHasACloudName() {
    // A range loop over a QMap yields its values, here the types, and not the words. The failure
    // text is the word whose type lacks a cloud name.
    for (Type type : ZUN::CLI::NameToType)
        QVERIFY2(!KOR::Cloud::TypeName.value(type).isEmpty(), qPrintable(ZUN::CLI::TypeToName.value(type)));
}

void TestCliTables::extendedNames_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("display");
    QTest::newRow("alibaba") << QStringLiteral("alibaba") << QStringLiteral("Alibaba");
    QTest::newRow("amazons3") << QStringLiteral("amazons3") << QStringLiteral("AmazonS3");
    // The display name differs from plain amazons3, which is shown as "AmazonS3", so the two types
    // can be told apart in a listing.
    QTest::newRow("amazons3chinese shown as Glacier")
        << QStringLiteral("amazons3chinese") << QStringLiteral("AmazonS3 / Glacier");
    QTest::newRow("azure") << QStringLiteral("azure") << QStringLiteral("Azure");
    QTest::newRow("backblaze") << QStringLiteral("backblaze") << QStringLiteral("Backblaze B2");
    QTest::newRow("filesystem") << QStringLiteral("filesystem") << QStringLiteral("File System");
    QTest::newRow("googlestorage") << QStringLiteral("googlestorage") << QStringLiteral("Google Storage");
    QTest::newRow("minio") << QStringLiteral("minio") << QStringLiteral("Minio");
    QTest::newRow("s3compatible") << QStringLiteral("s3compatible") << QStringLiteral("S3 Compatible");
    QTest::newRow("sftp") << QStringLiteral("sftp") << QStringLiteral("Sftp");
    QTest::newRow("wasabi") << QStringLiteral("wasabi") << QStringLiteral("Wasabi");
}

// Help lines look the display name up by word, listings by type; both must show the same name.
void TestCliTables::extendedNames() {
    QFETCH(QString, word);
    QFETCH(QString, display);
    QCOMPARE(ZUN::CLI::NameToExtendedName.value(word), display);
    // Goes from word to type to display name, as in amazons3chinese to 20 to "AmazonS3 / Glacier",
    // so a mistake in either table shows up here.
    QCOMPARE(ZUN::CLI::TypeToExtendedName.value(ZUN::CLI::NameToType.value(word)), display);
    // The rows prove that the listed words have a display name; equal sizes prove that neither
    // table holds an entry beyond them.
    QCOMPARE(ZUN::CLI::NameToExtendedName.size(), ZUN::CLI::NameToType.size());
    QCOMPARE(ZUN::CLI::TypeToExtendedName.size(), ZUN::CLI::NameToType.size());
}

// Adding a word to one table of a pair without its partner fails here, even if the value tests
// below have no row for it.
void TestCliTables::nameAndValueTablesAreInverse() {
    verifyInverse(ZUN::CLI::SwitchModeName, ZUN::CLI::SwitchModeValue);
    verifyInverse(ZUN::CLI::VersionTypeName, ZUN::CLI::VersionTypeValue);
    verifyInverse(ZUN::CLI::AgeTypeName, ZUN::CLI::AgeTypeValue);
    verifyInverse(ZUN::CLI::SignatureVersionName, ZUN::CLI::SignatureVersionValue);
    verifyInverse(ZUN::CLI::AuthTypeName, ZUN::CLI::AuthTypeValue);
}

void TestCliTables::switchModeValue_data() {
    QTest::addColumn<QString>("word");
    // Needed because an unknown word and "false" both give false: "True" would silently switch a
    // setting off unless contains() is asked first.
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("value");
    QTest::newRow("true") << QStringLiteral("true") << true << true;
    QTest::newRow("false") << QStringLiteral("false") << true << false;
    QTest::newRow("capitalised") << QStringLiteral("True") << false << false;
    QTest::newRow("upper case") << QStringLiteral("FALSE") << false << false;
    QTest::newRow("digit") << QStringLiteral("1") << false << false;
    QTest::newRow("yes") << QStringLiteral("yes") << false << false;
    QTest::newRow("trailing blank") << QStringLiteral("true ") << false << false;
}

void TestCliTables::switchModeValue() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(bool, value);
    QCOMPARE(ZUN::CLI::SwitchModeValue.contains(word), known);
    QCOMPARE(ZUN::CLI::SwitchModeValue.value(word), value);
    // Checked for known words alone. For "yes" the fallback false would lead back to the name
    // "false", which is not the word that was given.
    if (known)
        QCOMPARE(ZUN::CLI::SwitchModeName.value(value), word);
}

void TestCliTables::versionTypeValue_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("value");
    QTest::newRow("modification-date") << QStringLiteral("modification-date") << true << 0;
    QTest::newRow("backup-date") << QStringLiteral("backup-date") << true << 1;
    // The fallback 0 is the same number as modification-date, so value() alone cannot show that
    // the word was wrong.
    QTest::newRow("unknown word falls back to modification date")
        << QStringLiteral("creation-date") << false << 0;
    QTest::newRow("underscore") << QStringLiteral("backup_date") << false << 0;
    QTest::newRow("upper case") << QStringLiteral("Backup-Date") << false << 0;
}

void TestCliTables::versionTypeValue() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(int, value);
    QCOMPARE(ZUN::CLI::VersionTypeValue.contains(word), known);
    QCOMPARE(static_cast<int>(ZUN::CLI::VersionTypeValue.value(word)), value);
}

void TestCliTables::ageTypeValue_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("value");
    QTest::newRow("Day") << QStringLiteral("Day") << true << 0;
    QTest::newRow("Week") << QStringLiteral("Week") << true << 1;
    QTest::newRow("Month") << QStringLiteral("Month") << true << 2;
    // "month" gives 0, which is Day and not the 2 of Month. A caller that skips contains() would
    // turn months into days.
    QTest::newRow("lower case") << QStringLiteral("month") << false << 0;
    QTest::newRow("plural") << QStringLiteral("Days") << false << 0;
    QTest::newRow("Year") << QStringLiteral("Year") << false << 0;
}

void TestCliTables::ageTypeValue() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(int, value);
    QCOMPARE(ZUN::CLI::AgeTypeValue.contains(word), known);
    QCOMPARE(static_cast<int>(ZUN::CLI::AgeTypeValue.value(word)), value);
}

void TestCliTables::signatureVersionValue_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("value");
    QTest::newRow("AWS2") << QStringLiteral("AWS2") << true << 0;
    QTest::newRow("AWS4") << QStringLiteral("AWS4") << true << 1;
    // Here the fallback equals AWS2, so "aws4" without a contains() check would select the other
    // signature version.
    QTest::newRow("lower case") << QStringLiteral("aws4") << false << 0;
    QTest::newRow("configuration text is not a word") << QStringLiteral("V4") << false << 0;
    QTest::newRow("stored number is not a word") << QStringLiteral("4") << false << 0;
}

void TestCliTables::signatureVersionValue() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(int, value);
    QCOMPARE(ZUN::CLI::SignatureVersionValue.contains(word), known);
    QCOMPARE(static_cast<int>(ZUN::CLI::SignatureVersionValue.value(word)), value);
}

// The expected numbers are taken from the cloud configuration's own constants, so this table has
// to follow them if they change.
void TestCliTables::authTypeValue_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("value");
    QTest::newRow("AccessKey") << QStringLiteral("AccessKey") << true
                               << KOR::Cloud::Config::GoogleStorage::Auth_AccessAndSecretKey::Key;
    QTest::newRow("ServiceAcc") << QStringLiteral("ServiceAcc") << true
                                << KOR::Cloud::Config::GoogleStorage::Auth_ServiceAccount::Key;
    QTest::newRow("InstallApp") << QStringLiteral("InstallApp") << true
                                << KOR::Cloud::Config::GoogleStorage::Auth_InstalledApplication::Key;
    QTest::newRow("long form is not a word") << QStringLiteral("ServiceAccount") << false << 0;
    QTest::newRow("lower case") << QStringLiteral("accesskey") << false << 0;
}

void TestCliTables::authTypeValue() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(int, value);
    QCOMPARE(ZUN::CLI::AuthTypeValue.contains(word), known);
    QCOMPARE(ZUN::CLI::AuthTypeValue.value(word), value);
}

void TestCliTables::typesValue_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("value");
    QTest::newRow("Public") << QStringLiteral("Public") << true << 0;
    QTest::newRow("Germany") << QStringLiteral("Germany") << true << 1;
    QTest::newRow("China") << QStringLiteral("China") << true << 2;
    QTest::newRow("Government") << QStringLiteral("Government") << true << 3;
    QTest::newRow("AzureStack") << QStringLiteral("AzureStack") << true << 4;
    // Refused words give 0, the number of Public; a misspelt word therefore looks like a valid
    // choice unless contains() is asked.
    QTest::newRow("lower case is refused") << QStringLiteral("public") << false << 0;
    QTest::newRow("blank inside") << QStringLiteral("Azure Stack") << false << 0;
    QTest::newRow("number text") << QStringLiteral("1") << false << 0;
}

void TestCliTables::typesValue() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(int, value);
    // Judged here because a check macro cannot run before main. By now the table is ready, so the
    // early result has to come from the stored flag and not from a new lookup.
    QVERIFY(azureStackWordSeenBeforeMain);
    // The five known rows and this size together fix the whole table; a sixth word needs a row and
    // a new number here.
    QCOMPARE(ZUN::CLI::TypesValue.size(), 5);
    QCOMPARE(ZUN::CLI::TypesValue.contains(word), known);
    QCOMPARE(static_cast<int>(ZUN::CLI::TypesValue.value(word)), value);
}

QTEST_GUILESS_MAIN(TestCliTables)
#include "tst_clitables.moc"
