/*
 * Runs each storage type through the code that depends on the type table and compares the outcome
 * with expectations written here. The secret tests take their rows both from the table's own
 * columns and from a fixed list of names, so a secret added to the table is covered at once and
 * one dropped from it still fails. Requests go through the shared service instance, and the result
 * is then read back from the account file or the journal, not from the reply. The provider and
 * account tests walk a range of plain numbers that starts below the valid types and ends above
 * them, and turn each created object into a class name that can be compared.
 */
#include "AccountTestSupport.h"
#include "TestHome.h"

#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/Azure.h"
#include "cli-classic/account/BackBlaze.h"
#include "cli-classic/account/FileSystem.h"
#include "cli-classic/account/Google.h"
#include "cli-classic/account/OpenStack.h"
#include "cli-classic/account/S3Compatible.h"
#include "cli-classic/account/SFtp.h"
#include "common/Feedback.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ProviderFactory.h"
#include "platform/cloud/providers/AzureBlobProvider.h"
#include "platform/cloud/providers/BackblazeProvider.h"
#include "platform/cloud/providers/FileSystemProvider.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/cloud/providers/OpenStackProvider.h"
#include "platform/cloud/providers/S3Provider.h"
#include "platform/cloud/providers/SftpProvider.h"
#include "platform/crypt/CryptNS.h"
#include "platform/service/Service.h"

#include <QtTest>

// The storage-type table decides which account parameters are secret, and the three places that
// keep secrets out of sight take that decision from it: the service stores them only protected,
// its request journal masks them and the diagnostic archive scrubs them from the account files.
// It also decides the provider of a type and the account class of zun.
namespace {

using KOR::Cloud::Type;

// Every parameter that was a secret of some kind before the table, with the types whose accounts
// hold it as one: the six credential names for every type, Google's project and service account.
struct Secret {
    // Points at a string literal, so nothing has to be freed; the rows convert it to QString.
    const char* field;
    // False restricts the rows of this name to Google storage, and leaves it out of the journal
    // and archive rows altogether.
    bool everyType;
};
// Written out by hand and not derived from the table. Rows built from the table alone would shrink
// along with it and still pass; these keep asking for the names.
const Secret KnownSecrets[] = {
    {"Password", true}, {"SecretKey", true},      {"PrivateKey", true}, {"RefreshToken", true},
    {"ApiKey", true},   {"ApplicationKey", true}, {"ProjectId", false}, {"ServiceAccount", false},
};

// Covers the types that have a name in TypeName. A type without one gets no row from the known
// secrets.
QList<Type> allTypes() {
    return KOR::Cloud::TypeName.keys();
}

QString rowName(const QString& field, Type type) {
    return field + QStringLiteral(" of ") + KOR::Cloud::TypeName.value(type);
}

// Takes the newest entry for the request. When nothing was written it returns an empty object, so
// the caller's comparison fails on a missing value instead of last() being called on an empty
// list.
QJsonObject journalFieldsOf(const QString& name) {
    const QList<QJsonObject> entries = AccountTestSupport::journalOf(name);
    return entries.isEmpty() ? QJsonObject() : entries.last().value(QStringLiteral("fields")).toObject();
}

// Names the first class in the chain that the object can be cast to, so a class derived from a
// listed one is reported under the listed name. The result "other" is not an expected value of any
// row, which makes a provider of an unlisted class fail its test.
QString providerClass(const Platform::Cloud::Provider* provider) {
    using namespace Platform::Cloud;
    // No provider is a legitimate answer that rows ask for, so null gets a name of its own.
    if (provider == nullptr)
        return QStringLiteral("none");
    if (dynamic_cast<const FileSystemProvider*>(provider))
        return QStringLiteral("FileSystemProvider");
    if (dynamic_cast<const S3Provider*>(provider))
        return QStringLiteral("S3Provider");
    if (dynamic_cast<const AzureBlobProvider*>(provider))
        return QStringLiteral("AzureBlobProvider");
    if (dynamic_cast<const GoogleStorageProvider*>(provider))
        return QStringLiteral("GoogleStorageProvider");
    if (dynamic_cast<const OpenStackProvider*>(provider))
        return QStringLiteral("OpenStackProvider");
    if (dynamic_cast<const BackblazeProvider*>(provider))
        return QStringLiteral("BackblazeProvider");
    if (dynamic_cast<const SftpProvider*>(provider))
        return QStringLiteral("SftpProvider");
    return QStringLiteral("other");
}

// Anything that is none of the listed classes is "Base". That includes a null pointer, since
// dynamic_cast of null gives null, so the caller has to rule out null first.
QString classicClass(const Cli::Account::Base* account) {
    using namespace Cli::Account;
    if (dynamic_cast<const FileSystem*>(account))
        return QStringLiteral("FileSystem");
    if (dynamic_cast<const S3Compatible*>(account))
        return QStringLiteral("S3Compatible");
    if (dynamic_cast<const Azure*>(account))
        return QStringLiteral("Azure");
    if (dynamic_cast<const Google*>(account))
        return QStringLiteral("Google");
    if (dynamic_cast<const OpenStack*>(account))
        return QStringLiteral("OpenStack");
    if (dynamic_cast<const BackBlaze*>(account))
        return QStringLiteral("BackBlaze");
    if (dynamic_cast<const SFtp*>(account))
        return QStringLiteral("SFtp");
    return QStringLiteral("Base");
}

} // namespace

// QtTest finds the rows of a test by the slot of the same name ending in _data, so the two must be
// renamed together.
class TestProviderTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void knownSecretsAreSecretInTheTable_data();
    void knownSecretsAreSecretInTheTable();
    void ownSecretsStayWithTheirType();
    void serviceStoresEverySecretProtected_data();
    void serviceStoresEverySecretProtected();
    void journalMasksEverySecret_data();
    void journalMasksEverySecret();
    void archiveScrubsEverySecret_data();
    void archiveScrubsEverySecret();
    void providerOfEveryType_data();
    void providerOfEveryType();
    void classicAccountClassOfEveryType_data();
    void classicAccountClassOfEveryType();
};

void TestProviderTable::initTestCase() {
    useTemporaryHome();
    // The SaveStorage request below carries the same name as its Profile.
    qputenv("USER", "tester");
}

// QtTest calls this before every data row, not just once per test. The journal is therefore
// emptied each time, and an entry left by an earlier row cannot stand in for one that the current
// request failed to write.
void TestProviderTable::init() {
    QVERIFY(AccountTestSupport::writeScript());
    AccountTestSupport::clearJournal();
}

void TestProviderTable::knownSecretsAreSecretInTheTable_data() {
    QTest::addColumn<QString>("field");
    // The type travels as an int, which needs no metatype declaration, and is cast back in the
    // test.
    QTest::addColumn<int>("type");
    // Six names apply to every type and two to Google only, so n named types give 6 * n + 2 rows.
    for (const Secret& secret : KnownSecrets) {
        const QList<Type> types = secret.everyType ? allTypes() : QList<Type>{Type::GoogleStorage};
        for (Type type : types)
            QTest::newRow(qPrintable(rowName(secret.field, type)))
                << QString::fromLatin1(secret.field) << static_cast<int>(type);
    }
}

void TestProviderTable::knownSecretsAreSecretInTheTable() {
    QFETCH(QString, field);
    QFETCH(int, type);
    QVERIFY(KOR::Cloud::isSecretField(field, static_cast<Type>(type)));
}

// Google's project and service-account names are secret there; an OpenStack project id is not.
void TestProviderTable::ownSecretsStayWithTheirType() {
    // SecretFields holds the names that are secret whatever the type. ProjectId in that list would
    // become secret for OpenStack too.
    QVERIFY(!KOR::Cloud::SecretFields.contains(QStringLiteral("ProjectId")));
    QVERIFY(!KOR::Cloud::isSecretField(QStringLiteral("ProjectId"), Type::Openstack));
    QVERIFY(!KOR::Cloud::isSecretField(QStringLiteral("ServiceAccount"), Type::AmazonS3));
    QVERIFY(!KOR::Cloud::isSecretField(QStringLiteral("AccessKey"), Type::AmazonS3));
    // 99 lies well above the numbers that providerOfEveryType treats as known. The shared names
    // stay secret even then, while a name that belongs to one type's row is not secret without
    // that row.
    QVERIFY(KOR::Cloud::isSecretField(QStringLiteral("Password"), static_cast<Type>(99)));
    QVERIFY(!KOR::Cloud::isSecretField(QStringLiteral("ProjectId"), static_cast<Type>(99)));
}

// Every secret of every row, in an account of the row's type, reaches the account file protected;
// a plain parameter beside it stays as it came.
void TestProviderTable::serviceStoresEverySecretProtected_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("secret");
    // A secret added to either column of a row is tested here without any change to this file.
    for (const KOR::Cloud::ProviderRow& row : KOR::Cloud::Providers) {
        for (const QString& field : KOR::Cloud::wordsOf(row.secrets) + KOR::Cloud::wordsOf(row.ownSecrets))
            QTest::newRow(qPrintable(rowName(field, row.type)))
                << field << static_cast<int>(row.type) << true;
    }
    // The prefix keeps these row names apart from the table's rows for the same field and type.
    for (const Secret& secret : KnownSecrets) {
        const QList<Type> types = secret.everyType ? allTypes() : QList<Type>{Type::GoogleStorage};
        for (Type type : types)
            QTest::newRow(qPrintable(QStringLiteral("known: ") + rowName(secret.field, type)))
                << QString::fromLatin1(secret.field) << static_cast<int>(type) << true;
    }
    // The counterpart rows: a name that is secret for Google must be stored as it came under a
    // type that does not own it.
    QTest::newRow("ProjectId of Openstack") << "ProjectId" << static_cast<int>(Type::Openstack) << false;
    QTest::newRow("ServiceAccount of AmazonS3")
        << "ServiceAccount" << static_cast<int>(Type::AmazonS3) << false;
}

void TestProviderTable::serviceStoresEverySecretProtected() {
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(bool, secret);
    // A new id gives each row an account file of its own, so the file read below can only come
    // from this request.
    const QUuid id = QUuid::createUuid();
    const QString clear = QStringLiteral("clear-value-") + field;
    namespace Key = ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Request;
    // The same clear text goes in under the tested field and under Plain, so a difference between
    // the two in the file can only come from the field's name and the type.
    Platform::Service::instance().classic(
        QStringLiteral("SaveStorage"),
        QJsonObject{
            {QStringLiteral("params"),
             QJsonObject{{Key::ID, id.toString()},
                         {Key::DisplayName, id.toString()},
                         {Key::Type, type},
                         {Key::Prefix, QStringLiteral("prefix")},
                         {Key::Profile, QStringLiteral("tester")},
                         {Key::Params, QJsonObject{{field, clear}, {QStringLiteral("Plain"), clear}}}}}});
    QJsonObject account;
    QCOMPARE(Platform::JsonFile::read(AccountTestSupport::accountFile(id), &account),
             Platform::JsonFile::Read::Ok);
    const QJsonObject details = account.value(QStringLiteral("DetailParams")).toObject();
    QCOMPARE(details.value(QStringLiteral("Plain")).toString(), clear);
    const QString stored = details.value(field).toString();
    // Checked in both directions: a secret left readable fails, and so does a plain value that was
    // encrypted.
    QCOMPARE(SHARED::cryptNS::is_encrypted(stored), secret);
    // Looking encrypted is not enough, as the wrong text could have been encrypted. The stored
    // value has to decrypt to exactly what was sent.
    QCOMPARE(secret ? SHARED::cryptNS::decrypt_local_password(stored) : stored, clear);
}

// The journal does not know an account's type; it masks every name that is secret in all of them.
void TestProviderTable::journalMasksEverySecret_data() {
    QTest::addColumn<QString>("field");
    for (const QString& field : KOR::Cloud::SecretFields)
        QTest::newRow(qPrintable(field)) << field;
    for (const Secret& secret : KnownSecrets) {
        // The two Google names are passed over, because without a type they count as plain.
        if (secret.everyType)
            QTest::newRow(qPrintable(QStringLiteral("known: ") + secret.field))
                << QString::fromLatin1(secret.field);
    }
}

void TestProviderTable::journalMasksEverySecret() {
    QFETCH(QString, field);
    const QString name = QStringLiteral("StorageTestConnection");
    // Whether the connection test itself succeeds does not matter here; only the journal entry it
    // leaves is examined.
    Platform::Service::instance().classic(
        name, QJsonObject{
                  {QStringLiteral("params"), QJsonObject{{field, QStringLiteral("clear-value")},
                                                         {QStringLiteral("Region"), QStringLiteral("eu")}}}});
    const QJsonObject fields = journalFieldsOf(name);
    // The eleven characters of the value turn into four asterisks, so the length does not show
    // through either.
    QCOMPARE(fields.value(field).toString(), QStringLiteral("****"));
    // A journal that masked every parameter would fail here.
    QCOMPARE(fields.value(QStringLiteral("Region")).toString(), QStringLiteral("eu"));
}

void TestProviderTable::archiveScrubsEverySecret_data() {
    QTest::addColumn<QString>("field");
    for (const QString& field : KOR::Cloud::SecretFields)
        QTest::newRow(qPrintable(field)) << field;
    for (const Secret& secret : KnownSecrets) {
        if (secret.everyType)
            QTest::newRow(qPrintable(QStringLiteral("known: ") + secret.field))
                << QString::fromLatin1(secret.field);
    }
}

void TestProviderTable::archiveScrubsEverySecret() {
    QFETCH(QString, field);
    const QByteArray account =
        "{\n    \"" + field.toUtf8() + "\": \"clear-value\",\n    \"Region\": \"eu\"\n}";
    // The mask replaces the value together with its quotes and the comma after it, while the line
    // break stays. The line "Password": "clear-value", thus becomes "Password": ********, and the
    // result no longer parses as JSON.
    const QByteArray expected = "{\n    \"" + field.toUtf8() + "\": ********\n    \"Region\": \"eu\"\n}";
    QCOMPARE(ZUN::CLI::Feedback::impl::hideSecretDataForAccount(account), expected);
}

// The provider of each type is the one of its family; the managed storage and unknown numbers
// have none.
void TestProviderTable::providerOfEveryType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<bool>("known");
    // Runs past both ends of the known numbers. A type numbered above 40 would get no row until
    // the bound is raised.
    for (int number = -1; number <= 40; ++number) {
        const auto type = static_cast<Type>(number);
        QString provider = QStringLiteral("none");
        // Types with a provider of their own are matched by name, the two large families by
        // number. A new type that has a provider must be added here, or its row goes on expecting
        // "none".
        if (type == Type::FileSystem)
            provider = QStringLiteral("FileSystemProvider");
        else if (type == Type::AzureBlob)
            provider = QStringLiteral("AzureBlobProvider");
        else if (type == Type::GoogleStorage)
            provider = QStringLiteral("GoogleStorageProvider");
        else if (type == Type::BackBlaze)
            provider = QStringLiteral("BackblazeProvider");
        else if (type == Type::Sftp)
            provider = QStringLiteral("SftpProvider");
        else if (QList<int>{2,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                            23, 24, 25, 26, 27, 28, 29, 30, 34, 35, 36, 37}
                     .contains(number))
            provider = QStringLiteral("S3Provider");
        else if (QList<int>{4, 5, 6, 8, 9, 10}.contains(number))
            provider = QStringLiteral("OpenStackProvider");
        // Kept apart from the provider, since a type can have a description and still no provider.
        // Of the numbers walked, -1, 0, 32, 39 and 40 are the unknown ones.
        const bool known = number >= 1 && number <= 38 && number != 32;
        QTest::newRow(qPrintable(QString::number(number))) << number << provider << known;
    }
}

void TestProviderTable::providerOfEveryType() {
    QFETCH(int, type);
    QFETCH(QString, provider);
    QFETCH(bool, known);
    const auto storageType = static_cast<Type>(type);
    // The temporary smart pointer lives until the end of the full expression, which is long enough
    // for the class to be read from the raw pointer.
    QCOMPARE(providerClass(Platform::Cloud::ProviderFactory::create(storageType).get()), provider);
    QCOMPARE(!Platform::Cloud::ProviderFactory::info(storageType).isNull(), known);
    // The second way in gives the type by its name in a configuration map and must lead to the
    // same class. The map holds nothing else, so a provider has to be creatable before any
    // credentials are set.
    const QMap<QString, QVariant> config{
        {QStringLiteral("CloudType"), KOR::Cloud::TypeName.value(storageType)}};
    QCOMPARE(providerClass(Platform::Cloud::ProviderFactory::create(config).get()),
             known ? provider : "none");
}

// zun serves the types it names after -st, each with the class of its family.
void TestProviderTable::classicAccountClassOfEveryType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kind");
    // Narrower than the provider table: 10 and 16, for example, have a provider above but no entry
    // here, so they must come out as Base.
    const QMap<int, QString> served{
        {1, "FileSystem"},    {2, "S3Compatible"},  {3, "Azure"},         {4, "OpenStack"},
        {5, "OpenStack"},     {6, "OpenStack"},     {7, "Google"},        {8, "OpenStack"},
        {9, "OpenStack"},     {11, "S3Compatible"}, {12, "S3Compatible"}, {13, "S3Compatible"},
        {14, "S3Compatible"}, {15, "S3Compatible"}, {19, "S3Compatible"}, {20, "S3Compatible"},
        {21, "S3Compatible"}, {28, "S3Compatible"}, {29, "S3Compatible"}, {30, "S3Compatible"},
        {31, "BackBlaze"},    {33, "SFtp"},
    };
    for (int number = -1; number <= 40; ++number)
        QTest::newRow(qPrintable(QString::number(number))) << number << served.value(number, "Base");
}

void TestProviderTable::classicAccountClassOfEveryType() {
    QFETCH(int, type);
    QFETCH(QString, kind);
    const QSharedPointer<Cli::Account::Base> account = Cli::Account::Factory::create(type);
    // Has to come before classicClass, which would report a null account as "Base" and let the
    // unserved rows pass.
    QVERIFY(account);
    QCOMPARE(classicClass(account.data()), kind);
    // A Base account does not keep the number it was asked for. Type 10 gives an account whose
    // type() is -1, while type 11 gives one that answers 11.
    QCOMPARE(account->type(), kind == QLatin1String("Base") ? -1 : type);
}

// Runs on QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestProviderTable)
#include "tst_providertable.moc"
