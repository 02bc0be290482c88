/*
 * Extends a copy of the provider table by one made-up S3 row and follows that row through both
 * command line programs. For zunV2 it checks the offered words and the add and edit commands built
 * from the table; for zun, the help list and the account object the factory creates. The table is
 * passed as an argument, so the real one stays untouched and serves as the yardstick. Which rows
 * are offered also depends on the setting ShowAllAccounts, which is put back to false before each
 * test.
 */
#include "TestHome.h"

#include "cli-classic/TextGenerator.h"
#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/S3Compatible.h"
#include "cli-gen2/account/AddAccountGroup.h"
#include "cli-gen2/account/AmazonBaseAccount.h"
#include "cli-gen2/account/EditAccountGroup.h"
#include "cli-gen2/account/MinioAccount.h"
#include "cli-gen2/account/S3CompatibleAccount.h"
#include "definitions/CloudTypes.h"
#include "platform/settings/DefaultSettings.h"
#include "platform/settings/Property.h"

#include <QtTest>

#include <vector>

// A storage type of an existing family is one row of the provider table: a copy of the table with
// one more S3 row is offered by both programs, in their help lists and by their account factories,
// and the real rows keep the lists they had.
namespace {

using KOR::Cloud::Family;
using KOR::Cloud::ProviderRow;
using KOR::Cloud::ProviderTable;
using KOR::Cloud::S3Endpoint;
using KOR::Cloud::Status;
using KOR::Cloud::Type;

// The factory's account has to report this number as its type(), which addedRowIsOffered compares
// with 90.
const Type AddedType = static_cast<Type>(90);

// zun's storage types as its help listed them by hand, in that order.
const char* const ClassicList[] = {
    "AmazonS3",  "AmazonS3Chinese", "S3Compatible", "CenturyLink", "Cloudian",  "DreamObjects",
    "Scality",   "ThinkOn",         "Verizon",      "Minio",       "Wasabi",    "Azure",
    "Openstack", "HPCloud",         "Rackspace",    "OracleCloud", "SoftLayer", "Google",
    "BackBlaze", "AlibabaCloud",    "FileSystem",   "SFTP",
};

// Every name starts a line of its own, the first included, so the text begins with a line break
// and an empty list gives an empty text.
QString classicList(const QStringList& names) {
    QString text;
    for (const QString& name : names)
        text += QStringLiteral("\n\t       - ") + name;
    return text;
}

// Builds a new list on each call, so a test may insert the added name without changing what other
// tests compare with.
QStringList realClassicNames() {
    QStringList names;
    for (const char* name : ClassicList)
        names.append(QString::fromLatin1(name));
    return names;
}

// The real rows and, after them, the added one.
class ExtendedTable {
public:
    // The added row goes in last, and added() relies on that. The vector isn't changed after
    // construction, so the pointer table() passes on and the reference added() returns hold for as
    // long as this object lives; keep it alive while a table made from it is in use.
    ExtendedTable(Family family, S3Endpoint endpoint, Status status)
        : m_rows(KOR::Cloud::Providers.begin(), KOR::Cloud::Providers.end()) {
        // The values are matched to the fields of ProviderRow by position. The tests look for
        // "tested" as zunV2's word, "Tested Storage" in its help messages and "TestedS3" in zun's
        // list.
        m_rows.push_back(ProviderRow{AddedType,
                                     "Tested",
                                     family,
                                     {"SecretKey"},
                                     {"tested"},
                                     status,
                                     "tested",
                                     "Tested Storage",
                                     {},
                                     endpoint,
                                     11,
                                     "TestedS3"});
    }
    ProviderTable table() const { return ProviderTable(m_rows.data(), m_rows.size()); }
    const ProviderRow& added() const { return m_rows.back(); }

private:
    std::vector<ProviderRow> m_rows;
};

// Keeps the order in which accountTypes() yields its entries, since the tests compare whole lists.
QStringList offeredWords(bool allTypes, const ProviderTable& table) {
    QStringList words;
    for (const auto& entry : ZUN::CLI::CommandGroupBase::accountTypes(allTypes, table))
        words.append(entry.first);
    return words;
}

// The first cast that fits decides, so a class derived from another one listed here has to be
// asked for before its base. A null command fits no cast and gives "none".
QString gen2Class(const ZUN::CLI::CommandBase* command) {
    using namespace ZUN::CLI;
    if (dynamic_cast<const S3CompatibleAccount*>(command))
        return QStringLiteral("S3CompatibleAccount");
    if (dynamic_cast<const MinioAccount*>(command))
        return QStringLiteral("MinioAccount");
    if (dynamic_cast<const AmazonBaseAccount*>(command))
        return QStringLiteral("AmazonBaseAccount");
    return command == nullptr ? QStringLiteral("none") : QStringLiteral("other");
}

// QVERIFY leaves a function by a plain return, so this has to be void; a failure is recorded but
// ends only this helper, not the test that called it.
void setShowAll(const QString& value) {
    ZUN::Property* setting =
        ZUN::DefaultSettings::instance()->items().value(QStringLiteral("ShowAllAccounts"));
    QVERIFY(setting);
    QVERIFY(setting->setValue(value));
}

} // namespace

class TestProviderRow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }
    // Runs before every test and every data row, so the "true" that deprecatedRowFollowsTheSetting
    // sets doesn't reach another test.
    void init() { setShowAll(QStringLiteral("false")); }

    void classicListOfTheRealRows() {
        QCOMPARE(TEXT_IMPL::COMMON::storage_types(KOR::Cloud::Providers), classicList(realClassicNames()));
    }

    // Family and endpoint travel as int, which needs no metatype registration for the enums; the
    // test casts them back. The three S3Compatible rows differ in the endpoint alone, and that is
    // enough to change the expected command class.
    void addedRowIsOffered_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<QString>("gen2Class");
        QTest::addColumn<bool>("signatureShown");

        QTest::newRow("S3 compatible at the provider's endpoint")
            << int(Family::S3Compatible) << int(S3Endpoint::Provider) << "AmazonBaseAccount" << false;
        QTest::newRow("S3 compatible at a chosen endpoint")
            << int(Family::S3Compatible) << int(S3Endpoint::Chosen) << "MinioAccount" << false;
        QTest::newRow("S3 compatible with a chosen signature")
            << int(Family::S3Compatible) << int(S3Endpoint::ChosenWithSignature) << "S3CompatibleAccount"
            << true;
        QTest::newRow("Amazon's own")
            << int(Family::AmazonS3) << int(S3Endpoint::Provider) << "AmazonBaseAccount" << false;
    }

    // zunV2 lists the row's word among the account commands and makes the command of its kind.
    void addedRowIsOffered() {
        QFETCH(int, family);
        QFETCH(int, endpoint);
        QFETCH(QString, gen2Class);
        QFETCH(bool, signatureShown);
        const ExtendedTable extended(static_cast<Family>(family), static_cast<S3Endpoint>(endpoint),
                                     Status::Current);
        const ProviderTable table = extended.table();

        // The expected list is the real table's words plus "tested", sorted, so accountTypes() has
        // to yield its words in sorted order and not in the order of the rows.
        QStringList words = offeredWords(true, KOR::Cloud::Providers);
        words.append(QStringLiteral("tested"));
        words.sort();
        QCOMPARE(offeredWords(true, table), words);
        // Without allTypes only the file system is offered, and the added row makes no difference
        // to that.
        QCOMPARE(offeredWords(false, table), QStringList{QStringLiteral("filesystem")});

        ZUN::CLI::AddAccountGroup add(nullptr, true, table);
        const QSharedPointer<ZUN::CLI::CommandBase> adding = add.subItems().value(QStringLiteral("tested"));
        // The leading :: is needed because the fetched variable gen2Class hides the function of
        // that name. If the command is missing, the comparison sees "none" and ends the test
        // before the pointer is used below.
        QCOMPARE(::gen2Class(adding.data()), gen2Class);
        QCOMPARE(adding->name(), QStringLiteral("tested"));
        QCOMPARE(adding->helpMessage(), QStringLiteral("add Tested Storage account"));
        ZUN::CLI::EditAccountGroup edit(nullptr, true, table);
        const QSharedPointer<ZUN::CLI::CommandBase> editing = edit.subItems().value(QStringLiteral("tested"));
        QCOMPARE(::gen2Class(editing.data()), gen2Class);
        QCOMPARE(editing->helpMessage(), QStringLiteral("edit Tested Storage account"));

        // zun lists it under its own name after the rows of its place, and makes its S3 account.
        QStringList names = realClassicNames();
        // Wasabi stands at index 10, so the new name goes in at 11, right before Azure, although
        // its row is the last of the table.
        names.insert(names.indexOf(QStringLiteral("Wasabi")) + 1, QStringLiteral("TestedS3"));
        QCOMPARE(TEXT_IMPL::COMMON::storage_types(table), classicList(names));
        const QSharedPointer<Cli::Account::Base> account = Cli::Account::Factory::create(&extended.added());
        QVERIFY(account.dynamicCast<Cli::Account::S3Compatible>());
        QCOMPARE(account->type(), 90);
        // -sv appears for ChosenWithSignature alone, while -ep appears for both Chosen and
        // ChosenWithSignature: the option is shown whenever the user has an endpoint to give.
        QCOMPARE(account->helpString().contains(QStringLiteral("-sv <SignatureVersion>")), signatureShown);
        QCOMPARE(account->helpString().contains(QStringLiteral("-ep <endpoint>")),
                 endpoint != int(S3Endpoint::Provider));
    }

    // The real table offers no row of the copy.
    void copyStaysApart() {
        // The copy exists while the checks run, but the group below is built without a table
        // argument and so has to show the real rows only.
        const ExtendedTable extended(Family::S3Compatible, S3Endpoint::Chosen, Status::Current);
        ZUN::CLI::AddAccountGroup add(nullptr, true);
        QVERIFY(!add.subItems().contains(QStringLiteral("tested")));
        QVERIFY(!offeredWords(true, KOR::Cloud::Providers).contains(QStringLiteral("tested")));
        QVERIFY(
            !TEXT_IMPL::COMMON::storage_types(KOR::Cloud::Providers).contains(QStringLiteral("TestedS3")));
    }

    // A deprecated row waits for the setting ShowAllAccounts, as the real ones do.
    void deprecatedRowFollowsTheSetting() {
        const ExtendedTable extended(Family::S3Compatible, S3Endpoint::Chosen, Status::Deprecated);
        // This relies on init() having set the setting to false. allTypes is true in both calls,
        // so the setting alone makes the difference, and it has to be read anew at each call.
        QVERIFY(!offeredWords(true, extended.table()).contains(QStringLiteral("tested")));
        setShowAll(QStringLiteral("true"));
        QVERIFY(offeredWords(true, extended.table()).contains(QStringLiteral("tested")));
    }
};

QTEST_GUILESS_MAIN(TestProviderRow)
#include "tst_providerrow.moc"
