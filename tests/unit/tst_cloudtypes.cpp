/*
 * Pins down the storage-type tables of KOR::Cloud: the map from type to name, the name constants,
 * the provider sets and the look-up from a name back to its number. Expected texts and numbers are
 * written out literally, so an edit to a table shows up as a failing row. Types pass through the
 * data tables as int and are cast to Type in the test body, which lets rows use numbers such as 0,
 * 32 and 39 that have no entry. Two file-level statics copy values during static initialisation,
 * and a test compares them once main is running.
 */
#include <QtTest>

#include "definitions/CloudTypes.h"

using KOR::Cloud::Type;

// Read before main, as a static object of another translation unit would: the names copied from
// TypeName must already hold their texts.
static const QString sftpNameSeenBeforeMain = KOR::Cloud::Name::Sftp;
// Storing the bool fixes the answer at initialisation time; calling contains() inside the test
// would show only the state after main has begun.
static const bool sftpDeprecatedSeenBeforeMain = KOR::Cloud::DepricatedTypes.contains(Type::Sftp);

class TestCloudTypes : public QObject {
    Q_OBJECT

private slots:
    void typeName_data();
    void typeName();
    void typeNameCoversOneToThirtyEightButThirtyTwo();
    void nameConstantsMatchTypeName_data();
    void nameConstantsMatchTypeName();
    void constantsAreBuiltBeforeMain();
    void providerSets_data();
    void providerSets();
    void providerSetSizes();
    void name2TypeCaseInsensitive_data();
    void name2TypeCaseInsensitive();
    void everyTypeNameIsFoundInAnyCase();
};

// A null name marks a number without an entry. The rows probe both ends of the range (0 and 1, 38
// and 39) and the gap at 32.
void TestCloudTypes::typeName_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 has no entry") << 0 << QString();
    QTest::newRow("negative has no entry") << -1 << QString();
    QTest::newRow("file system") << 1 << QStringLiteral("FileSystem");
    QTest::newRow("Openstack written with small s") << 6 << QStringLiteral("Openstack");
    QTest::newRow("11 is S3Compatible") << 11 << QStringLiteral("S3Compatible");
    QTest::newRow("backblaze capital B inside") << 31 << QStringLiteral("BackBlaze");
    QTest::newRow("32 has no entry") << 32 << QString();
    QTest::newRow("sftp") << 33 << QStringLiteral("Sftp");
    QTest::newRow("name with blank and brackets") << 34 << QStringLiteral("Wasabi (VQ)");
    QTest::newRow("name with two blanks") << 35 << QStringLiteral("Wasabi (VQ) Stage");
    QTest::newRow("amazon vq") << 37 << QStringLiteral("AmazonS3 (VQ)");
    QTest::newRow("last") << 38 << QStringLiteral("TAV_CLOUD");
    QTest::newRow("39 has no entry") << 39 << QString();
}

void TestCloudTypes::typeName() {
    QFETCH(int, number);
    QFETCH(QString, name);
    // The cast checks nothing, so a number without an entry reaches the map as a key that it does
    // not hold.
    const Type type = static_cast<Type>(number);
    QCOMPARE(KOR::Cloud::TypeName.contains(type), !name.isNull());
    // For an absent key value() returns a null string, and QCOMPARE treats null and empty texts as
    // equal. It is the contains() check before it that tells a missing entry from one stored with
    // an empty text.
    QCOMPARE(KOR::Cloud::TypeName.value(type), name);
    // The fallback is returned just for an absent key: 32 gives "fallback", 33 still gives "Sftp".
    QCOMPARE(KOR::Cloud::TypeName.value(type, QStringLiteral("fallback")),
             name.isNull() ? QStringLiteral("fallback") : name);
}

void TestCloudTypes::typeNameCoversOneToThirtyEightButThirtyTwo() {
    // 38 numbers less the gap at 32 make 37. Together with the loop, the size rules out further
    // keys outside 1 to 38.
    QCOMPARE(KOR::Cloud::TypeName.size(), 37);
    for (int number = 1; number <= 38; ++number)
        QCOMPARE(KOR::Cloud::TypeName.contains(static_cast<Type>(number)), number != 32);
    // firstKey() and lastKey() need a non-empty map. The size check guarantees that, because a
    // failed QCOMPARE leaves the function.
    QCOMPARE(static_cast<int>(KOR::Cloud::TypeName.firstKey()), 1);
    QCOMPARE(static_cast<int>(KOR::Cloud::TypeName.lastKey()), 38);
}

void TestCloudTypes::nameConstantsMatchTypeName_data() {
    namespace Name = KOR::Cloud::Name;
    QTest::addColumn<QString>("constant");
    QTest::addColumn<int>("number");
    QTest::newRow("FileSystem") << Name::FileSystem << 1;
    QTest::newRow("AmazonS3") << Name::AmazonS3 << 2;
    QTest::newRow("Openstack") << Name::Openstack << 6;
    // Identifier and text differ here: the constant AmazonS3Like holds "S3Compatible", the name of
    // type 11.
    QTest::newRow("AmazonS3Like is type 11") << Name::AmazonS3Like << 11;
    QTest::newRow("AmazonS3Chinese") << Name::AmazonS3Chinese << 20;
    QTest::newRow("BackBlaze") << Name::BackBlaze << 31;
    QTest::newRow("Sftp") << Name::Sftp << 33;
    QTest::newRow("KorVqWasabi") << Name::KorVqWasabi << 34;
    QTest::newRow("KorVqWasabiStage") << Name::KorVqWasabiStage << 35;
    QTest::newRow("WasabiStage") << Name::WasabiStage << 36;
    QTest::newRow("KorVqAmazonS3") << Name::KorVqAmazonS3 << 37;
    QTest::newRow("TAV_CLOUD") << Name::TAV_CLOUD << 38;
}

void TestCloudTypes::nameConstantsMatchTypeName() {
    QFETCH(QString, constant);
    QFETCH(int, number);
    // An empty constant would compare equal to the empty result for a type missing from the map,
    // so it has to be ruled out first.
    QVERIFY(!constant.isEmpty());
    QCOMPARE(constant, KOR::Cloud::TypeName.value(static_cast<Type>(number)));
}

void TestCloudTypes::constantsAreBuiltBeforeMain() {
    // C++ leaves the order of dynamic initialisation between translation units open. The
    // comparison holds only if the name was already built when the static in this file copied it.
    QCOMPARE(sftpNameSeenBeforeMain, QStringLiteral("Sftp"));
    QVERIFY(sftpDeprecatedSeenBeforeMain);
}

// Deprecation is independent of the provider: type 12 is both S3-compatible and deprecated, type
// 10 is in the OpenStack set but not deprecated.
void TestCloudTypes::providerSets_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("s3Compatible");
    QTest::addColumn<bool>("amazonS3");
    QTest::addColumn<bool>("openStack");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("deprecated");
    QTest::newRow("file system in no set") << 1 << false << false << false << false << false;
    QTest::newRow("amazon is not S3-compatible") << 2 << false << true << false << false << false;
    QTest::newRow("azure in no set") << 3 << false << false << false << false << false;
    QTest::newRow("oracle") << 4 << false << false << true << false << true;
    QTest::newRow("Openstack type in OpenStack set") << 6 << false << false << true << false << true;
    QTest::newRow("google in no set") << 7 << false << false << false << false << false;
    QTest::newRow("hp helion not deprecated") << 10 << false << false << true << false << false;
    QTest::newRow("11 is S3-compatible") << 11 << true << false << false << false << false;
    QTest::newRow("scality deprecated") << 12 << true << false << false << false << true;
    QTest::newRow("aruba") << 16 << true << false << false << false << false;
    QTest::newRow("amazon chinese deprecated") << 20 << false << true << false << false << true;
    QTest::newRow("minio") << 21 << true << false << false << false << false;
    QTest::newRow("verizon deprecated") << 28 << true << false << false << false << true;
    QTest::newRow("wasabi") << 29 << true << false << false << false << false;
    QTest::newRow("alibaba deprecated") << 30 << true << false << false << false << true;
    QTest::newRow("backblaze in no set") << 31 << false << false << false << false << false;
    QTest::newRow("32 in no set") << 32 << false << false << false << false << false;
    QTest::newRow("sftp is deprecated") << 33 << false << false << false << true << true;
    QTest::newRow("wasabi vq stage") << 35 << true << false << false << false << false;
    QTest::newRow("wasabi stage") << 36 << true << false << false << false << false;
    QTest::newRow("amazon vq") << 37 << false << true << false << false << false;
    QTest::newRow("tav cloud in no set") << 38 << false << false << false << false << false;
}

void TestCloudTypes::providerSets() {
    QFETCH(int, number);
    QFETCH(bool, s3Compatible);
    QFETCH(bool, amazonS3);
    QFETCH(bool, openStack);
    QFETCH(bool, network);
    QFETCH(bool, deprecated);
    const Type type = static_cast<Type>(number);
    QCOMPARE(KOR::Cloud::S3Compatible.contains(type), s3Compatible);
    QCOMPARE(KOR::Cloud::AmazonS3.contains(type), amazonS3);
    QCOMPARE(KOR::Cloud::OpenStack.contains(type), openStack);
    QCOMPARE(KOR::Cloud::NetworkConnection.contains(type), network);
    QCOMPARE(KOR::Cloud::DepricatedTypes.contains(type), deprecated);
}

// The four provider sets add up to 22 + 3 + 6 + 1 = 32, which is the 37 named types less the five
// that the rows above place in no set (1, 3, 7, 31 and 38). A new type therefore changes several
// of these numbers at once.
void TestCloudTypes::providerSetSizes() {
    QCOMPARE(KOR::Cloud::S3Compatible.size(), 22);
    QCOMPARE(KOR::Cloud::AmazonS3.size(), 3);
    QCOMPARE(KOR::Cloud::OpenStack.size(), 6);
    QCOMPARE(KOR::Cloud::NetworkConnection.size(), 1);
    QCOMPARE(KOR::Cloud::DepricatedTypes.size(), 14);
    QVERIFY(!KOR::Cloud::S3Compatible.intersects(KOR::Cloud::AmazonS3));
    // Every member of every set is a storage type that has a name.
    for (const auto* set : {&KOR::Cloud::S3Compatible, &KOR::Cloud::AmazonS3, &KOR::Cloud::OpenStack,
                            &KOR::Cloud::NetworkConnection, &KOR::Cloud::DepricatedTypes}) {
        // The list holds pointers, so the sets are walked in place without being copied. A set
        // that contained 32 would fail here, with the number in the message.
        for (Type type : *set)
            QVERIFY2(KOR::Cloud::TypeName.contains(type),
                     qPrintable(QString::number(static_cast<int>(type))));
    }
}

// The whole text must match apart from letter case: blanks inside a name count, and blanks around
// it are not trimmed, so " sftp" gives -1.
void TestCloudTypes::name2TypeCaseInsensitive_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("sftp lower") << QStringLiteral("sftp") << 33;
    QTest::newRow("SFTP upper") << QStringLiteral("SFTP") << 33;
    QTest::newRow("sFtP mixed") << QStringLiteral("sFtP") << 33;
    QTest::newRow("Sftp as stored") << QStringLiteral("Sftp") << 33;
    QTest::newRow("s3compatible") << QStringLiteral("s3compatible") << 11;
    QTest::newRow("openstack") << QStringLiteral("OPENSTACK") << 6;
    QTest::newRow("filesystem") << QStringLiteral("filesystem") << 1;
    QTest::newRow("name with blanks") << QStringLiteral("wasabi (vq) stage") << 35;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("empty but not null") << QStringLiteral("") << -1;
    QTest::newRow("leading blank") << QStringLiteral(" sftp") << -1;
    QTest::newRow("trailing blank") << QStringLiteral("sftp ") << -1;
    QTest::newRow("name constant is not a type name") << QStringLiteral("AmazonS3Like") << -1;
    QTest::newRow("command-line word is not a type name") << QStringLiteral("azure") << -1;
    QTest::newRow("number text") << QStringLiteral("33") << -1;
}

void TestCloudTypes::name2TypeCaseInsensitive() {
    QFETCH(QString, name);
    QFETCH(int, number);
    // The look-up returns an int, which leaves room for -1 as the answer for an unknown name.
    QCOMPARE(KOR::Cloud::name2TypeCaseInsensitive(name), number);
}

// No two type names may differ only in letter case, or the look-up would hide the later type.
void TestCloudTypes::everyTypeNameIsFoundInAnyCase() {
    for (auto it = KOR::Cloud::TypeName.cbegin(); it != KOR::Cloud::TypeName.cend(); ++it) {
        // For type 35 the stored "Wasabi (VQ) Stage" is looked up as "WASABI (VQ) STAGE" and must
        // lead back to 35.
        QCOMPARE(KOR::Cloud::name2TypeCaseInsensitive(it.value().toUpper()), static_cast<int>(it.key()));
        QCOMPARE(KOR::Cloud::name2TypeCaseInsensitive(it.value().toLower()), static_cast<int>(it.key()));
    }
}

// Runs the slots under a QCoreApplication, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCloudTypes)
#include "tst_cloudtypes.moc"
