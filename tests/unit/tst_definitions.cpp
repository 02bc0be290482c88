/*
 * Checks the program's constant tables: UUID constants for commands and notifications,
 * number-to-name tables for plans and archives, and the key texts used in stored records, JSON
 * messages and configuration maps, plus the parser Platform::uuidFromText. Qt Test drives the run:
 * a slot whose name ends in _data fills a table of rows, and the slot of the same name without
 * that ending then runs once for each row. Slots without such a partner run once and carry their
 * values inline. The only state set outside a test is a list of key texts captured during static
 * initialization, which one test later compares with the same keys read after main has started.
 */
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QtTest>

#include <cstring>

#include "definitions/Branding.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudConfig.h"
#include "definitions/CommandIds.h"
#include "definitions/NotificationIds.h"
#include "definitions/PlanTypes.h"
#include "definitions/RestoreXmlKeys.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "definitions/UuidText.h"
#include "platform/core/Archive.h"

namespace V2 = ZUN::Common::Communication::V2;
namespace Notification = ZUN::Common::Communication::Notification::Format::System;
namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Stored = ZUN::Info::StorageAccountConfigFormat;
namespace CloudConfig = KOR::Cloud::Config;

// Read before main, the way a static object of any other translation unit would read them: the
// copied keys must already hold their texts.
static const QStringList copiesSeenBeforeMain{
    Notification::Disconnect::Application,
    Notification::CheckLive::Application,
    Stored::Tav::Ftp::KeepAlive,
};

// Qt Test finds the private slots through the meta-object and calls them in declaration order, so
// a new test has to be declared here as a slot to run at all. The object has no fields; whatever a
// test needs comes from the constants, its data rows or the file-level list, and no test depends
// on another having run first.
class TestDefinitions : public QObject {
    Q_OBJECT

private slots:
    // The pairing with the test below rests on the name alone. Renaming one of the two without the
    // other leaves the test without its rows, and the QFETCH in it then has nothing to fetch.
    void uuidFromTextMatchesQtParser_data();
    void uuidFromTextMatchesQtParser();
    void uuidFromTextRefusesMalformedText_data();
    void uuidFromTextRefusesMalformedText();
    void commandIdsAreValidAndDistinct();
    void notificationTypesShareOnlyTheSettingsId();
    void copiedKeysAreBuiltBeforeMain();
    void planTypeNames_data();
    void planTypeNames();
    void planSubtypeNames_data();
    void planSubtypeNames();
    void archiveBackupTypeNames_data();
    void archiveBackupTypeNames();
    void archiveBrokenTypeNames_data();
    void archiveBrokenTypeNames();
    void recordKeysDoNotCollide_data();
    void recordKeysDoNotCollide();
    void storedAndCloudSpellingsStayApart();
};

// Each row is accepted text of exactly 38 characters: two braces, 32 hexadecimal digits and four
// dashes. The expected id is not written in the row, because the test derives it from the same
// text with Qt's own parser.
void TestDefinitions::uuidFromTextMatchesQtParser_data() {
    // Column name and type must agree with the QFETCH(QByteArray, text) in the test. A mismatch is
    // found when the test runs, not when it is compiled.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("upper case") << QByteArray("{6DBBCBE8-84BA-4EEC-83D9-8BA1698846F5}");
    QTest::newRow("lower case") << QByteArray("{9ca3a0dc-8a9f-4a9e-9055-31fef75f8a36}");
    QTest::newRow("mixed case") << QByteArray("{aBcDeF01-2345-6789-AbCd-Ef0123456789}");
    // Text with only zero digits is well formed, so the parser has to return the null id here and
    // not throw. A null result therefore does not signal failure.
    QTest::newRow("all zero digits") << QByteArray("{00000000-0000-0000-0000-000000000000}");
    // Every bit of the result is set, so a slip in masking, shifting or sign extension while the
    // digits are combined would show up as a difference.
    QTest::newRow("all f digits") << QByteArray("{ffffffff-ffff-ffff-ffff-ffffffffffff}");
    // The third group starts with 1 (11e8), where the first row has 4 (4EEC). The version digit is
    // ordinary data to the parser, and ids of either version must come through unchanged.
    QTest::newRow("time based") << QByteArray("{852b0208-414c-11e8-91aa-309c2320a33e}");
}

// Compares two independent parsers on the same characters: Platform::uuidFromText on a plain char
// array, and the QUuid constructor on a QString.
void TestDefinitions::uuidFromTextMatchesQtParser() {
    QFETCH(QByteArray, text);
    // Room for the 38 characters of the text and the terminating zero that QByteArray keeps after
    // its data.
    char buffer[39];
    // Has to come before the copy. QCOMPARE returns from the function on a mismatch, so a shorter
    // row ends here and memcpy never reads past the end of its data.
    QCOMPARE(text.size(), 38);
    // Copies 39 bytes, one more than text.size(), so the terminating zero moves into the buffer
    // along with the digits.
    std::memcpy(buffer, text.constData(), sizeof buffer);
    QCOMPARE(Platform::uuidFromText(buffer), QUuid(QString::fromLatin1(text)));
}

// Each row breaks one rule of the format but keeps the length at 38, so the refusal has to come
// from looking at the characters and not from the length.
void TestDefinitions::uuidFromTextRefusesMalformedText_data() {
    QTest::addColumn<QByteArray>("text");
    // Dashes stand where the braces belong, which keeps the 32 digits and the inner dashes at
    // their usual positions. Only a check of the first and last character can refuse this text.
    QTest::newRow("no braces") << QByteArray("-6DBBCBE8-84BA-4EEC-83D9-8BA1698846F5-");
    // The first dash sits at index 8 instead of 9, and the digit 8 it displaced follows it. The
    // number of digits and dashes is still right, so counting them would not be enough; their
    // positions matter.
    QTest::newRow("dash moved") << QByteArray("{6DBBCBE-884BA-4EEC-83D9-8BA1698846F5}");
    // G is the first letter after the hexadecimal range. It stands next to last in the text's
    // final group, so the check must reach the end and not stop at the early groups.
    QTest::newRow("letter beyond f") << QByteArray("{6DBBCBE8-84BA-4EEC-83D9-8BA1698846G5}");
    // A space replaces one digit of the last group. It must be refused, neither skipped nor read
    // as zero.
    QTest::newRow("blank inside") << QByteArray("{6DBBCBE8-84BA-4EEC-83D9-8BA16988 6F5}");
}

// Passes only when the call throws. Returning any value, the null id included, fails the row.
void TestDefinitions::uuidFromTextRefusesMalformedText() {
    QFETCH(QByteArray, text);
    char buffer[39];
    QCOMPARE(text.size(), 38);
    std::memcpy(buffer, text.constData(), sizeof buffer);
    using RefusalText = const char*;
    // A refusal is expected as a thrown const char*, so a std::exception in its place would fail
    // the row. The alias is needed because the macro puts const and a reference around the type it
    // is given: with the alias that const applies to the pointer, while a bare const char* would
    // expand to a doubled const and not compile.
    QVERIFY_EXCEPTION_THROWN(Platform::uuidFromText(buffer), RefusalText);
}

// Guards against mistyped or pasted ids: two commands with one id could not be told apart by that
// id. The checks run for each id in turn, and the first failure ends the test.
void TestDefinitions::commandIdsAreValidAndDistinct() {
    // A command is covered only if it is listed here. Adding one also means raising the count
    // checked at the end.
    const QList<QUuid> ids{
        V2::GetConnection::CommandId,
        V2::GetConnectionById::CommandId,
        V2::Plan::GetPlanList::CommandId,
        V2::Plan::GetBackupPlanList::CommandId,
        V2::Plan::GetRestorePlanList::CommandId,
        V2::Plan::EditPlan::CommandId,
        V2::Plan::RemovePlan::CommandId,
        V2::Plan::StartPlan::CommandId,
        V2::Plan::StopPlan::CommandId,
        V2::Repository::GetBunchList::CommandId,
        V2::Repository::GetGenerationList::CommandId,
        V2::Repository::GetBunchRestorePointList::CommandId,
        V2::Repository::GetRestorePointPaths::CommandId,
        V2::Repository::GetRestorePointList::CommandId,
        V2::Repository::GetContent::CommandId,
        V2::Repository::StartDeepSync::CommandId,
        V2::Repository::RemoveDataBunch::CommandId,
        V2::Repository::RemoveDataGeneration::CommandId,
        V2::Storage::SaveStorage::CommandId,
        V2::Tav::SendLog::CommandId,
    };
    QSet<QUuid> seen;
    for (const QUuid& id : ids) {
        // Comes first because a null id would also survive the text round trip below, so that
        // check alone would not expose it.
        QVERIFY2(!id.isNull(), qPrintable(id.toString()));
        // The variant sits in the top bits of the fourth group: a first digit of 8, 9, a or b
        // gives DCE. An id with, say, 7 or c in that place fails here even though it parses.
        QCOMPARE(id.variant(), QUuid::DCE);
        // Writing the id as text and reading it back must give the same value, which ids that
        // travel as text rely on.
        QCOMPARE(QUuid(id.toString()), id);
        // Must be asked before the insert that follows; in the other order every id would find
        // itself in the set.
        QVERIFY2(!seen.contains(id), qPrintable(id.toString()));
        seen.insert(id);
    }
    // All ids reaching this point are distinct, so the size equals the length of the list. The
    // fixed number makes an entry dropped from or added to the list a deliberate change.
    QCOMPARE(seen.size(), 20);
}

// Unlike the command ids, notification types are allowed one shared id. The test pins exactly that
// pair, so a new clash fails, and so does giving the two types separate ids.
void TestDefinitions::notificationTypesShareOnlyTheSettingsId() {
    // The order matters: an equal pair is reported with the earlier entry's name first, and the
    // expected text below relies on DefaultSettingsChanged standing before
    // RebrandingOptionsChanged.
    const QList<QPair<QString, QUuid>> types{
        {QStringLiteral("Connect"), Notification::Connect::Type},
        {QStringLiteral("Disconnect"), Notification::Disconnect::Type},
        {QStringLiteral("CheckLive"), Notification::CheckLive::Type},
        {QStringLiteral("CloseAll"), Notification::CloseAll::Type},
        {QStringLiteral("Update"), Notification::Update::Type},
        {QStringLiteral("UpdateStart"), Notification::UpdateStart::Type},
        {QStringLiteral("UpdateProgress"), Notification::UpdateProgress::Type},
        {QStringLiteral("DefaultSettingsChanged"), Notification::DefaultSettingsChanged::Type},
        {QStringLiteral("RebrandingOptionsChanged"), Notification::RebrandingOptionsChanged::Type},
        {QStringLiteral("SslStorageChange"), Notification::SslStorageChange::Type},
    };
    // Collects every clash before judging, so a failure shows names and not just the fact that two
    // ids are equal.
    QStringList equalPairs;
    for (int i = 0; i < types.size(); ++i) {
        QVERIFY2(!types[i].second.isNull(), qPrintable(types[i].first));
        // Starting at i + 1 visits each unordered pair once and never compares a type with itself.
        // Ten entries give 45 comparisons, and the shared id is found once, at i = 7 and j = 8.
        for (int j = i + 1; j < types.size(); ++j) {
            if (types[i].second == types[j].second)
                equalPairs << types[i].first + QLatin1Char('=') + types[j].first;
        }
    }
    // The comparison covers content, order and length together. An empty list fails as well,
    // because the shared id is part of what is expected.
    QCOMPARE(equalPairs, QStringList{QStringLiteral("DefaultSettingsChanged=RebrandingOptionsChanged")});

    // A message parsed from the service carries the type as text in whatever case it was written.
    QCOMPARE(QUuid(Notification::UpdateProgress::Type.toString().toLower()),
             Notification::UpdateProgress::Type);
    // QUuid::toString writes its letters in lower case, so this line is the one that hands the
    // parser letters in the other case. Both comparisons work on parsed ids; comparing the texts
    // directly would depend on case.
    QCOMPARE(QUuid(Notification::Update::Type.toString().toUpper()), Notification::Update::Type);
}

// Covers keys defined as copies of other keys. If such a copy were filled in only during dynamic
// initialization, a static object in another translation unit could run earlier and see an empty
// string.
void TestDefinitions::copiedKeysAreBuiltBeforeMain() {
    // The left side was captured before main, the right side is read now, when static
    // initialization is over. A copy taken too early would show up as an empty entry at its
    // position: the first two must equal the Connect key, the third the network KeepAlive key.
    QCOMPARE(copiesSeenBeforeMain,
             (QStringList{Notification::Connect::Application::Key, Notification::Connect::Application::Key,
                          Stored::Network::KeepAlive}));
    // Equality alone would also hold if an original and its copy were both empty, so the texts are
    // checked for content too.
    for (const QString& key : copiesSeenBeforeMain)
        QVERIFY(!key.isEmpty());
}

// A null QString in the name column means that the number must have no entry in the table. The
// rows cover every named number, 0 to 3, and one value beyond each end.
void TestDefinitions::planTypeNames_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << 0 << QStringLiteral("File");
    QTest::newRow("disk image") << 1 << QStringLiteral("Disk Image");
    QTest::newRow("system full file") << 2 << QStringLiteral("System Full File");
    // Number 3 has a real entry whose text happens to be Unknown. That differs from a number the
    // table does not know, such as 4, for which a caller gets its own fallback.
    QTest::newRow("unknown is a named type") << 3 << QStringLiteral("Unknown");
    QTest::newRow("above the range") << 4 << QString();
    QTest::newRow("negative") << -1 << QString();
}

// Asks the table twice, through contains and through value, so a missing entry cannot be confused
// with an entry whose text is empty.
void TestDefinitions::planTypeNames() {
    QFETCH(int, number);
    QFETCH(QString, name);
    // Rows carry plain integers so that numbers without a name can be tried as well; the cast
    // turns them into the table's key type.
    const auto type = static_cast<ZUN::Info::Plan::Type>(number);
    // For 0 both sides are true. For 4 the name is null, so both sides must be false.
    QCOMPARE(ZUN::Info::Plan::typeToStr.contains(type), !name.isNull());
    // The fallback text makes the outcome visible: 1 gives "Disk Image", while -1 has to give
    // "fallback", which proves that nothing was found.
    QCOMPARE(ZUN::Info::Plan::typeToStr.value(type, QStringLiteral("fallback")),
             name.isNull() ? QStringLiteral("fallback") : name);
}

// Subtypes are numbered from 1, unlike plan types, which start at 0. A zero-initialized subtype
// therefore has no name, and the first row holds the table to that.
void TestDefinitions::planSubtypeNames_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("zero has no name") << 0 << QString();
    QTest::newRow("backup") << 1 << QStringLiteral("Backup");
    QTest::newRow("restore") << 2 << QStringLiteral("Restore");
    QTest::newRow("sync") << 3 << QStringLiteral("Sync");
    QTest::newRow("purge") << 4 << QStringLiteral("Purge");
    QTest::newRow("above the range") << 5 << QString();
}

// Same method as planTypeNames: a null name demands both that contains is false and that value
// hands back the fallback.
void TestDefinitions::planSubtypeNames() {
    QFETCH(int, number);
    QFETCH(QString, name);
    const auto subtype = static_cast<ZUN::Info::Plan::SubType>(number);
    QCOMPARE(ZUN::Info::Plan::subtypeToStr.contains(subtype), !name.isNull());
    QCOMPARE(ZUN::Info::Plan::subtypeToStr.value(subtype, QStringLiteral("fallback")),
             name.isNull() ? QStringLiteral("fallback") : name);
}

// Named numbers are 0, 1, 2 and then 1000, so the table is not a dense sequence and a number must
// not be used as a position in it.
void TestDefinitions::archiveBackupTypeNames_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("full") << 0 << QStringLiteral("Full");
    // The text is written without a space, unlike plan names such as "Disk Image".
    QTest::newRow("synthetic full") << 1 << QStringLiteral("SyntheticFull");
    QTest::newRow("incremental") << 2 << QStringLiteral("Incremental");
    // In the plan type table 3 means Unknown; here it has no name and Unknown is 1000. The row
    // keeps the two numberings from being mixed up.
    QTest::newRow("3 is not unknown") << 3 << QString();
    QTest::newRow("unknown is 1000") << 1000 << QStringLiteral("Unknown");
    QTest::newRow("negative") << -1 << QString();
}

// Here value gets no fallback, so an absent number yields a default-constructed QString, which
// equals the row's null name. QString comparison treats null and empty alike, so this test checks
// the text and does not ask whether an entry exists.
void TestDefinitions::archiveBackupTypeNames() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(KOR::Archive::BackupTypeToString.value(static_cast<KOR::Archive::BackupType>(number)), name);
}

// The numbers have gaps: 0, 3, 10 and 11 carry names while 1 and 12 do not. Renumbering them into
// a run would break these rows.
void TestDefinitions::archiveBrokenTypeNames_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("not broken") << 0 << QStringLiteral("NotBroken");
    QTest::newRow("1 has no name") << 1 << QString();
    QTest::newRow("to purge") << 3 << QStringLiteral("ToPurge");
    QTest::newRow("to purge after sync") << 10 << QStringLiteral("ToPurgeAfterSync");
    QTest::newRow("to purge removed") << 11 << QStringLiteral("ToPurgeRemoved");
    QTest::newRow("above the range") << 12 << QString();
}

// Looks up without a fallback, as in archiveBackupTypeNames, so an unnamed number such as 12 must
// give an empty text.
void TestDefinitions::archiveBrokenTypeNames() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(KOR::Archive::BrokenTypeToString.value(static_cast<KOR::Archive::BrokenType>(number)), name);
}

// Each row is the set of members that can meet in one JSON object or one configuration map; two
// constants with the same text there would overwrite each other's value.
void TestDefinitions::recordKeysDoNotCollide_data() {
    // One column holding a whole list: each row is one record, and the test walks its keys.
    // Concatenation with + binds tighter than <<, so the joined lists below arrive as a single
    // cell.
    QTest::addColumn<QStringList>("keys");

    // Members placed in every stored account row, whatever the kind of storage.
    const QStringList storedTop{Stored::StorageId, Stored::BackupPrefix, Stored::DisplayName};
    // Added only for the cloud accounts. The file-system and SFTP rows leave these out, so their
    // own keys are not compared with them.
    const QStringList storedCloud{Stored::Cloud::UseSsl, Stored::Cloud::ContainerName,
                                  Stored::Cloud::Endpoint};
    QTest::newRow("stored S3-like account")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::AmazonS3Like::AccessKey, Stored::Cloud::AmazonS3Like::SecretKey,
                           Stored::Cloud::AmazonS3Like::Signature, Stored::Cloud::AmazonS3Like::Region,
                           Stored::Cloud::AmazonS3::Archive2Glacier};
    QTest::newRow("stored Azure account")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::AzureBlob::UserName, Stored::Cloud::AzureBlob::Password,
                           Stored::Cloud::AzureBlob::AccountType};
    // Google accounts get one row for each way of signing in. Keys of different ways are never put
    // into the same row, so ProjectId may have the same text in the service account and installed
    // application groups without failing.
    QTest::newRow("stored Google account, key")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::GoogleStorage::AuthType,
                           Stored::Cloud::GoogleStorage::ASkey::AccessKey,
                           Stored::Cloud::GoogleStorage::ASkey::SecretKey};
    QTest::newRow("stored Google account, service account")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::GoogleStorage::AuthType,
                           Stored::Cloud::GoogleStorage::SAccount::ProjectId,
                           Stored::Cloud::GoogleStorage::SAccount::ServiceAccount,
                           Stored::Cloud::GoogleStorage::SAccount::PrivateKey};
    QTest::newRow("stored Google account, installed application")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::GoogleStorage::AuthType,
                           Stored::Cloud::GoogleStorage::InstallApp::ProjectId,
                           Stored::Cloud::GoogleStorage::InstallApp::RefreshToken};
    QTest::newRow("stored Backblaze account")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::BackBlaze::AccountId, Stored::Cloud::BackBlaze::ApplicationKey,
                           Stored::Cloud::BackBlaze::ContainerId};
    // The V2 and V3 Keystore members share one row, so they must differ from each other as well,
    // for example the tenant names from the domain names.
    QTest::newRow("stored OpenStack account")
        << storedTop + storedCloud +
               QStringList{Stored::Cloud::OpenStack::UserName,
                           Stored::Cloud::OpenStack::ApiKey,
                           Stored::Cloud::OpenStack::AuthType,
                           Stored::Cloud::OpenStack::UseInternalUrl,
                           Stored::Cloud::OpenStack::Keystore::Region,
                           Stored::Cloud::OpenStack::Keystore::V2::TenantName,
                           Stored::Cloud::OpenStack::Keystore::V2::TenantId,
                           Stored::Cloud::OpenStack::Keystore::V3::DomainName,
                           Stored::Cloud::OpenStack::Keystore::V3::DomainId,
                           Stored::Cloud::OpenStack::Keystore::V3::UseScope::Key,
                           Stored::Cloud::OpenStack::Keystore::V3::UseScope::ProjectName,
                           Stored::Cloud::OpenStack::Keystore::V3::UseScope::ProjectId};
    QTest::newRow("stored file-system account") << storedTop + QStringList{Stored::FileSystem::Path};
    // Address, port and proxy settings lie one level above the path and login members in the
    // constants, yet they are checked as one flat record.
    QTest::newRow("stored SFTP account")
        << storedTop + QStringList{Stored::Network::Address,       Stored::Network::Port,
                                   Stored::Network::KeepAlive,     Stored::Network::UseProxy,
                                   Stored::Network::Ftp::Path,     Stored::Network::Ftp::User,
                                   Stored::Network::Ftp::Password, Stored::Network::Ftp::Sftp::PrivateKey};

    // The counterpart of the stored lists for the maps given to the cloud library. It is joined to
    // each cloud map row, SFTP included, so a new common key is compared with the keys of every
    // provider.
    const QStringList mapCommon{CloudConfig::Type,
                                CloudConfig::Id,
                                KOR::Cloud::OperationConfig::ContainerName,
                                KOR::Cloud::OperationConfig::ChunkSize,
                                KOR::Cloud::Api::Config::Http::UseSsl,
                                KOR::Cloud::Api::Config::Http::Endpoint};
    QTest::newRow("cloud map of an S3-like account")
        << mapCommon + QStringList{CloudConfig::AmazonS3Like::AccessKey, CloudConfig::AmazonS3Like::SecretKey,
                                   CloudConfig::AmazonS3Like::Region,
                                   CloudConfig::AmazonS3Like::SecurityToken,
                                   CloudConfig::AmazonS3Like::Signature::Key};
    QTest::newRow("cloud map of an Azure account")
        << mapCommon + QStringList{CloudConfig::AzureBlob::Username, CloudConfig::AzureBlob::Password,
                                   CloudConfig::AzureBlob::AccountTypes::Key,
                                   CloudConfig::AzureBlob::StorageClass::Key};
    QTest::newRow("cloud map of a Google account, key")
        << mapCommon + QStringList{CloudConfig::GoogleStorage::AuthType,
                                   CloudConfig::GoogleStorage::Auth_AccessAndSecretKey::AccessKey,
                                   CloudConfig::GoogleStorage::Auth_AccessAndSecretKey::SecretKey};
    QTest::newRow("cloud map of a Google account, service account")
        << mapCommon + QStringList{CloudConfig::GoogleStorage::AuthType,
                                   CloudConfig::GoogleStorage::Auth_ServiceAccount::ServiceAccount,
                                   CloudConfig::GoogleStorage::Auth_ServiceAccount::ProjectId,
                                   CloudConfig::GoogleStorage::Auth_ServiceAccount::PrivateKey};
    QTest::newRow("cloud map of a Google account, installed application")
        << mapCommon + QStringList{CloudConfig::GoogleStorage::AuthType,
                                   CloudConfig::GoogleStorage::Auth_InstalledApplication::ProjectId,
                                   CloudConfig::GoogleStorage::Auth_InstalledApplication::InitCode,
                                   CloudConfig::GoogleStorage::Auth_InstalledApplication::RefreshToken};
    QTest::newRow("cloud map of a Backblaze account")
        << mapCommon + QStringList{CloudConfig::BackBlaze::AccountId, CloudConfig::BackBlaze::ApplicationKey,
                                   CloudConfig::BackBlaze::TestMode};
    QTest::newRow("cloud map of an SFTP account")
        << mapCommon +
               QStringList{CloudConfig::Network::Address,        CloudConfig::Network::Port,
                           CloudConfig::Network::KeepAlive,      CloudConfig::Network::UseProxy,
                           CloudConfig::Network::Sftp::Path,     CloudConfig::Network::Sftp::User,
                           CloudConfig::Network::Sftp::Password, CloudConfig::Network::Sftp::PrivateKey};

    // These members belong to the envelope around a message. Keys of the individual requests and
    // replies have rows of their own, since the same text at another nesting level does no harm.
    QTest::newRow("request envelope")
        << QStringList{Format::Header::Command,     Format::Header::Id,
                       Format::Header::SessionId,   Format::Header::ConnectionType::key,
                       Format::Header::AgentType,   Format::Header::Type::Key,
                       Format::Header::Params,      Format::Header::Data,
                       Format::Header::Status::Key, Format::Header::Status::ErrorString};
    QTest::newRow("account save request") << QStringList{
        Format::Storage::SaveStorage::Request::Profile,     Format::Storage::SaveStorage::Request::ID,
        Format::Storage::SaveStorage::Request::DisplayName, Format::Storage::SaveStorage::Request::Prefix,
        Format::Storage::SaveStorage::Request::Params,      Format::Storage::SaveStorage::Request::Type};
    QTest::newRow("account object") << QStringList{Format::Storage::GetConnection::Reply::DisplayName,
                                                   Format::Storage::GetConnection::Reply::ID,
                                                   Format::Storage::GetConnection::Reply::Type,
                                                   Format::Storage::GetConnection::Reply::Prefix,
                                                   Format::Storage::GetConnection::Reply::SpaceUsed,
                                                   Format::Storage::GetConnection::Reply::DetailParams,
                                                   Format::Storage::GetConnection::Reply::SyncStatus,
                                                   Format::Storage::GetConnection::Reply::PrefixArray::Key,
                                                   Format::Storage::GetConnection::Reply::SpaceLimit,
                                                   Format::Storage::GetConnection::Reply::NeedRetry};
    // Several names differ only by an ending, such as NextRun, NextRunFull and NextRunReal. Keys
    // are compared as whole texts, so one may be the beginning of another; only full equality
    // fails.
    QTest::newRow("plan-information object") << QStringList{Format::Plan::DataType::Info::ID,
                                                            Format::Plan::DataType::Info::Name,
                                                            Format::Plan::DataType::Info::Type,
                                                            Format::Plan::DataType::Info::SubType,
                                                            Format::Plan::DataType::Info::Status,
                                                            Format::Plan::DataType::Info::LastRunStatus,
                                                            Format::Plan::DataType::Info::LastRunTime,
                                                            Format::Plan::DataType::Info::StorageId,
                                                            Format::Plan::DataType::Info::Schedule,
                                                            Format::Plan::DataType::Info::LastRunMessage,
                                                            Format::Plan::DataType::Info::NextRun,
                                                            Format::Plan::DataType::Info::NextRunFull,
                                                            Format::Plan::DataType::Info::NextRunReal,
                                                            Format::Plan::DataType::Info::LastUploadedCount,
                                                            Format::Plan::DataType::Info::LastDuration,
                                                            Format::Plan::DataType::Info::LastFailedCount,
                                                            Format::Plan::DataType::Info::LastUploadedSize,
                                                            Format::Plan::DataType::Info::LastFileCount,
                                                            Format::Plan::DataType::Info::LastFileSize,
                                                            Format::Plan::DataType::Info::ForceFullSupported,
                                                            Format::Plan::DataType::Info::FullSchedule,
                                                            Format::Plan::DataType::Info::ProgressSteps};
    // The size, failure and error members come in matching sets for settings, storage and plans,
    // where a copied line with an unchanged text is easy to overlook.
    QTest::newRow("import reply") << QStringList{Format::System::ImportConfiguration::Reply::Result::Key,
                                                 Format::System::ImportConfiguration::Reply::Result::Message,
                                                 Format::System::ImportConfiguration::Reply::SettingsSize,
                                                 Format::System::ImportConfiguration::Reply::SettingsFailed,
                                                 Format::System::ImportConfiguration::Reply::StorageSize,
                                                 Format::System::ImportConfiguration::Reply::StorageFailed,
                                                 Format::System::ImportConfiguration::Reply::PlanSize,
                                                 Format::System::ImportConfiguration::Reply::PlanFailed,
                                                 Format::System::ImportConfiguration::Reply::SettingsError,
                                                 Format::System::ImportConfiguration::Reply::StorageError,
                                                 Format::System::ImportConfiguration::Reply::PlanError};
    QTest::newRow("update progress message")
        << QStringList{Notification::UpdateProgress::Error, Notification::UpdateProgress::Size,
                       Notification::UpdateProgress::Count, Notification::UpdateProgress::Message};
    QTest::newRow("network filter settings") << QStringList{
        ZUN::Defines::NetworkFilterTags::Enabled, ZUN::Defines::NetworkFilterTags::WhiteList::Name,
        ZUN::Defines::NetworkFilterTags::BlackList::Name, ZUN::Defines::NetworkFilterTags::TempList::Name,
        ZUN::Defines::NetworkFilterTags::BackupOverWiFiOnly};
    namespace Branding = ZUN::Defines::RebrandingKeys;
    // The C++ names repeat across groups: Visible occurs in five of them, DefaultValue in four and
    // Enabled in three. The namespaces keep them apart only in code, so in this flat list the
    // texts themselves have to differ.
    QTest::newRow("branding store") << QStringList{Branding::General::CompanyName,
                                                   Branding::General::ProductName,
                                                   Branding::General::ContactEmail,
                                                   Branding::General::WebSite,
                                                   Branding::General::DefaultLanguage,
                                                   Branding::General::CopyrightText,
                                                   Branding::General::ResourcesUpdate,
                                                   Branding::General::ResourcesHash,
                                                   Branding::General::ResourcesHashUpdate,
                                                   Branding::GUI::Enabled,
                                                   Branding::GUI::BackupPlanEditDenied,
                                                   Branding::GUI::RestoreWizardOpenDenied,
                                                   Branding::GUI::StorageMenuItemDeleteDenied,
                                                   Branding::Compression::Visible,
                                                   Branding::Compression::DefaultValue,
                                                   Branding::Encryption::Visible,
                                                   Branding::SSE::Visible,
                                                   Branding::SSE::DefaultValue,
                                                   Branding::FileSystemAccount::Enabled,
                                                   Branding::RemoteConnection::Enabled,
                                                   Branding::AmazonS3::StorageClass::Visible,
                                                   Branding::AmazonS3::StorageClass::DefaultValue,
                                                   Branding::AmazonS3::S3Accelerate::Visible,
                                                   Branding::AmazonS3::S3Accelerate::DefaultValue,
                                                   Branding::AllowBlockLevel,
                                                   Branding::DefaultUseBlockLevel,
                                                   Branding::AllowFilenameEncryption,
                                                   Branding::AllowRestoreToAzure,
                                                   Branding::AllowRestoreToEC2,
                                                   Branding::AllowRAToBootable,
                                                   Branding::AllowPrePostActions,
                                                   Branding::BuildInfo::RebrandingArchiveUrl};
    namespace Restore = ZUN::Info::XML::Restore;
    // Mixes plain constants with Key and Name members of nested groups, because all of them are
    // held to distinct texts at the same level.
    QTest::newRow("restore plan elements") << QStringList{Restore::UseEncryption,
                                                          Restore::EncryptionPassword,
                                                          Restore::DeletePlan::Key,
                                                          Restore::LimitRestore,
                                                          Restore::PeakRetrievalRateLimit,
                                                          Restore::GlacierRestoreTier::Key,
                                                          Restore::RestoreType::Name,
                                                          Restore::PointInTime,
                                                          Restore::RestorePoint};
    QTest::newRow("proxy record") << QStringList{ZUN::Proxy::JsonValues::ProxyType,
                                                 ZUN::Proxy::JsonValues::ProxyAddress,
                                                 ZUN::Proxy::JsonValues::ProxyPort,
                                                 ZUN::Proxy::JsonValues::ProxyUser,
                                                 ZUN::Proxy::JsonValues::ProxyPassword,
                                                 ZUN::Proxy::JsonValues::ProxyUseAuth,
                                                 ZUN::Proxy::JsonValues::ProxyIsPasswordEncrypted};
}

// Walks the list and compares each key with those before it. With the keys a, b, a the first two
// pass and the third fails with "a" appears twice. The row stops at the first problem, so a second
// clash appears only after the first is resolved.
void TestDefinitions::recordKeysDoNotCollide() {
    QFETCH(QStringList, keys);
    QStringList seen;
    for (const QString& key : keys) {
        // Checked separately because a single empty key would pass the duplicate test and still be
        // useless as a member name.
        QVERIFY2(!key.isEmpty(), "a key is empty");
        // The match is exact and case-sensitive, so two keys that differ only in case count as
        // different.
        QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("\"%1\" appears twice").arg(key)));
        seen << key;
    }
}

// The stored parameters and the cloud library's map name two members differently on purpose: records
// already written use the stored spellings, so "correcting" either side would lose existing values.
void TestDefinitions::storedAndCloudSpellingsStayApart() {
    // The complete set of keys a stored SFTP record may have, so that the foreign spelling is
    // ruled out against all of them and not just against its direct counterpart.
    const QStringList storedSftp{Stored::Network::Address,       Stored::Network::Port,
                                 Stored::Network::KeepAlive,     Stored::Network::UseProxy,
                                 Stored::Network::Ftp::Path,     Stored::Network::Ftp::User,
                                 Stored::Network::Ftp::Password, Stored::Network::Ftp::Sftp::PrivateKey};
    // Looking up the cloud spelling in a stored record therefore finds nothing. Code that moves
    // the setting between the two has to translate the key.
    QVERIFY(!storedSftp.contains(CloudConfig::Network::UseProxy));

    const QStringList cloudSftp{CloudConfig::Network::Address,        CloudConfig::Network::Port,
                                CloudConfig::Network::KeepAlive,      CloudConfig::Network::UseProxy,
                                CloudConfig::Network::Sftp::Path,     CloudConfig::Network::Sftp::User,
                                CloudConfig::Network::Sftp::Password, CloudConfig::Network::Sftp::PrivateKey};
    // The reverse direction needs its own check: the cloud map could still use the stored spelling
    // for one of its other members.
    QVERIFY(!cloudSftp.contains(Stored::Network::UseProxy));

    const QStringList storedAzure{Stored::Cloud::AzureBlob::UserName, Stored::Cloud::AzureBlob::Password,
                                  Stored::Cloud::AzureBlob::AccountType};
    const QStringList cloudAzure{CloudConfig::AzureBlob::Username, CloudConfig::AzureBlob::Password,
                                 CloudConfig::AzureBlob::AccountTypes::Key};
    // The two constants differ in C++ only by the case of one letter, UserName and Username, so
    // they are easily swapped. Both directions are checked, as for the proxy key.
    QVERIFY(!storedAzure.contains(CloudConfig::AzureBlob::Username));
    QVERIFY(!cloudAzure.contains(Stored::Cloud::AzureBlob::UserName));
    // Two stored constants are called AccountType, one directly in the stored format and one
    // inside AzureBlob. Their texts differ, so using the outer one for an Azure record would
    // compile but address another member.
    QVERIFY(!storedAzure.contains(Stored::AccountType));
}

// Supplies main with a QCoreApplication, so the tests run without a display. The moc output is
// included after it because a Q_OBJECT class defined in a source file needs its meta-object code
// compiled where the class definition is visible.
QTEST_GUILESS_MAIN(TestDefinitions)
#include "tst_definitions.moc"
