/*
 * Writes settings, product values, proxy, accounts and plans into one JSON document and reads such
 * a document back in. Secrets sealed for this installation are opened on export, or left out on
 * request, and sealed again on import. An import parses and checks the whole document first, then
 * stores settings, accounts and plans in that order, each part counting its own failures so that
 * one refused item does not stop the rest. Export refusals are thrown as ServiceError, import ones
 * as QString, which importFrom() turns into its reply.
 */
#include "platform/service/ConfigurationTransfer.h"

#include "definitions/AccountRecordKeys.h"
#include "platform/core/FileLock.h"
#include "platform/core/FolderSync.h"
#include "platform/core/JsonFile.h"
#include "platform/core/WriteAll.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/ConfigurationFile.h"
#include "platform/plan/AccountRecord.h"
#include "platform/plan/Backup.h"
#include "platform/plan/Factory.h"
#include "platform/plan/Restore.h"
#include "platform/product/Configuration.h"
#include "platform/service/AccountNames.h"
#include "platform/service/AccountStore.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanStore.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QSysInfo>
#include <QUuid>

namespace Platform {

namespace {

const QString FormatName = QStringLiteral("zun-configuration");
// Export, check and import all walk this list, so a key added here travels both ways and must hold
// a number from 0 to 100.
const QStringList ProductKeys{QStringLiteral("symlinkBackupMode"), QStringLiteral("logLevel")};

namespace Key {
const QString Format = QStringLiteral("format");
const QString Version = QStringLiteral("version");
const QString Settings = QStringLiteral("settings");
const QString Product = QStringLiteral("product");
const QString Proxy = QStringLiteral("proxy");
const QString Accounts = QStringLiteral("accounts");
const QString Plans = QStringLiteral("plans");
// The members of an account's parameters that the service keeps protected.
const QString Secrets = QStringLiteral("Secrets");
const QString Xml = QStringLiteral("XML");
const QString Profile = QStringLiteral("Profile");
const QString EncryptionPassword = QStringLiteral("EncryptionPassword");
} // namespace Key

namespace AccountKey = ZUN::AccountRecordKey;
using ZUN::Info::Storage::AccountRecord;

// A parameter name that speaks of a credential; without passwords none of them leaves.
bool namesSecret(const QString& name) {
    // The words match anywhere in the name and in either case: "SecretAccessKey" and "authMode"
    // are caught, "Bucket" is not.
    static const QRegularExpression secret(
        QStringLiteral("pass|secret|token|key|credential|serviceaccount|auth"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

// Opens the sealed parameters and lists their names beside them, which is how sealedForStore()
// knows what to seal again.
QJsonObject exportAccount(QJsonObject account, bool removePasswords) {
    QJsonObject details = account.value(AccountKey::DetailParams).toObject();
    QJsonArray secrets;
    // keys() is a list of its own, so members can be removed and replaced during the loop.
    for (const QString& name : details.keys()) {
        const QString text = details.value(name).toString();
        const bool protectedText = SHARED::cryptNS::is_encrypted(text);
        // Either ground is enough: a sealed value under a harmless name goes, and so does a clear
        // value under a telling one.
        if (removePasswords && (protectedText || namesSecret(name))) {
            details.remove(name);
            continue;
        }
        if (!protectedText)
            continue;
        // Success is read from the flag and not from the text; one unreadable secret ends the
        // whole export.
        bool ok = false;
        const QString clear = SHARED::cryptNS::decrypt_local_password(text, &ok);
        if (!ok)
            throw ServiceError{
                QStringLiteral("A secret of the account %1 cannot be read on this installation")
                    .arg(account.value(AccountKey::DisplayName).toString())};
        details.insert(name, clear);
        secrets.append(name);
    }
    account.insert(AccountKey::DetailParams, details);
    // Inserted even when empty, because parse() refuses an account without this array.
    account.insert(Key::Secrets, secrets);
    return account;
}

// The plan's XML without its passwords, which travel beside it in clear (or not at all).
QJsonObject exportPlan(const QJsonObject& info, bool removePasswords) {
    const QString name = info.value(QStringLiteral("Name")).toString();
    // Holds the plan for the length of the function, so the throws below do not leak it.
    QScopedPointer<ZUN::Info::Plan::Base> plan(
        ZUN::Info::Plan::Factory::create(info.value(QStringLiteral("PlanXML")).toString()));
    if (!plan)
        throw ServiceError{QStringLiteral("The plan %1 cannot be read").arg(name)};
    // The password is taken out of the plan before toXml() runs, which keeps it out of the XML. A
    // plan that is neither a backup nor a restore leaves this empty and gets no password member.
    QString password;
    if (auto* backup = dynamic_cast<ZUN::Info::Plan::Backup*>(plan.data())) {
        password = backup->encryption().password();
        backup->encryption().setPassword(QString());
        // Without its password the plan would otherwise arrive with encryption switched on and
        // nothing to encrypt with.
        if (removePasswords)
            backup->encryption().setEnabled(false);
    } else if (auto* restore = dynamic_cast<ZUN::Info::Plan::Restore*>(plan.data())) {
        password = restore->encryptionPassword();
        restore->setEncryptionPassword(QString());
        if (removePasswords)
            restore->setUseEncryption(false);
    }
    const QString xml = plan->toXml();
    // Empty XML is the sign of failure here, as it is in importPlans().
    if (xml.isEmpty())
        throw ServiceError{QStringLiteral("The plan %1 cannot be written").arg(name)};
    QJsonObject entry{{QStringLiteral("ID"), info.value(QStringLiteral("ID")).toString()},
                      {Key::Profile, info.value(Key::Profile).toString()},
                      {Key::Xml, xml}};
    // A member left out reads back as empty text in importPlans(), so absence and an empty
    // password mean the same.
    if (!removePasswords && !password.isEmpty())
        entry.insert(Key::EncryptionPassword, password);
    return entry;
}

// With no readable proxy file the part is an empty object: parse() accepts it, and
// importSettings() then leaves the local proxy as it is.
QJsonObject exportProxy(bool removePasswords) {
    QJsonObject proxy;
    if (JsonFile::read(ZUN::Defines::AppPath::to().proxy(), &proxy) != JsonFile::Read::Ok)
        return QJsonObject();
    QString password = proxy.value(QStringLiteral("Password")).toString();
    // A password that cannot be read here fails the export, as an account's secret does: an
    // export that left it out would restore a proxy that no longer signs in.
    if (removePasswords) {
        // The password is opened when the flag says it is sealed or when the text itself shows it;
        // other text passes unchanged.
        password.clear();
    } else if (!password.isEmpty() && (proxy.value(QStringLiteral("IsPasswordEncrypted")).toBool() ||
                                       SHARED::cryptNS::is_encrypted(password))) {
        bool ok = false;
        password = SHARED::cryptNS::decrypt_local_password(password, &ok);
        if (!ok)
            throw ServiceError{QStringLiteral("The proxy password cannot be read on this installation")};
    }
    proxy.insert(QStringLiteral("Password"), password);
    // Whatever the file said, the password is now clear or empty; importSettings() sets the flag
    // again once it has sealed it.
    proxy.insert(QStringLiteral("IsPasswordEncrypted"), false);
    return proxy;
}

// Everything an import will write, read and checked before anything is written.
struct Parsed {
    QJsonObject settings;
    QJsonObject product;
    QJsonObject proxy;
    // These still carry their list of secret names and those secrets in clear; sealedForStore()
    // works on a copy of each.
    QList<QJsonObject> accounts;
    QList<QJsonObject> plans;
    // Each plan as its XML reads, in the order of `plans`.
    QList<QSharedPointer<ZUN::Info::Plan::Base>> planObjects;
};

// Throws a QString because that is the type importFrom() catches around parse(); another type
// would pass it by.
[[noreturn]] void damaged(const QString& why) {
    throw QStringLiteral("The configuration file is damaged: %1").arg(why);
}

// Reads the document without storing any of it, so every refusal here leaves the installation as
// it was. The format is checked before the version and the parts, so that a foreign file is called
// foreign and not damaged.
Parsed parse(const QString& path) {
    const QSharedPointer<ZUN::Configuration::Manager> file = ZUN::Configuration::loadConfiguration(path);
    const QJsonObject document = file->content();
    if (document.value(Key::Format).toString() != FormatName)
        throw QStringLiteral("The file is not a configuration export of this product");
    // A missing version, or one that is no number, becomes -1 rather than 0.
    if (document.value(Key::Version).toInt(-1) != ConfigurationTransfer::Version)
        throw QStringLiteral("The configuration file has a version this installation does not know");
    Parsed parsed;
    // All five parts must be present, though each may be empty, which is how exportDocument()
    // writes a part with no content.
    if (!document.value(Key::Settings).isObject() || !document.value(Key::Product).isObject() ||
        !document.value(Key::Proxy).isObject() || !document.value(Key::Accounts).isArray() ||
        !document.value(Key::Plans).isArray())
        damaged(QStringLiteral("a part is missing"));
    parsed.settings = document.value(Key::Settings).toObject();
    // importSettings() takes each value with toString(), which would turn a number or a flag into
    // empty text without notice.
    for (auto it = parsed.settings.constBegin(); it != parsed.settings.constEnd(); ++it) {
        if (!it.value().isString())
            damaged(QStringLiteral("the setting %1 is not text").arg(it.key()));
    }
    parsed.product = document.value(Key::Product).toObject();
    // An absent key is accepted, since the export leaves out a value that is not set. Of those
    // present, 0 and 100 pass, while -1, 101 and the text "2" do not.
    for (const QString& key : ProductKeys) {
        const QJsonValue value = parsed.product.value(key);
        if (!value.isUndefined() && (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 100))
            damaged(QStringLiteral("%1 is not a small number").arg(key));
    }
    parsed.proxy = document.value(Key::Proxy).toObject();
    // An element that is no object reads as an empty one and fails the display name check. One bad
    // account refuses the whole file, unlike a failure to store it later.
    for (const QJsonValue& value : document.value(Key::Accounts).toArray()) {
        const QJsonObject account = value.toObject();
        // Each account is the record an export lists, with its parameters and the names of the
        // secret ones.
        if (!AccountRecord::faultOf(account).isEmpty() ||
            account.value(AccountKey::DisplayName).toString().trimmed().isEmpty() ||
            !account.value(AccountKey::DetailParams).isObject() || !account.value(Key::Secrets).isArray())
            damaged(QStringLiteral("an account is incomplete"));
        parsed.accounts.append(account);
    }
    for (const QJsonValue& value : document.value(Key::Plans).toArray()) {
        const QJsonObject plan = value.toObject();
        // The shared pointer takes the plan over at once, so it is freed when damaged() throws.
        const QSharedPointer<ZUN::Info::Plan::Base> read(
            ZUN::Info::Plan::Factory::create(plan.value(Key::Xml).toString()));
        // The id inside the XML must agree with the one written beside it, and a null id is
        // refused even when both are null.
        if (!read || read->id().isNull() || read->id() != QUuid(plan.value(QStringLiteral("ID")).toString()))
            damaged(QStringLiteral("a plan does not read"));
        // Both lists grow together: importPlans() uses one index for the entry and its plan
        // object.
        parsed.plans.append(plan);
        parsed.planObjects.append(read);
    }
    return parsed;
}

// Counts what one part of an import could not take, with the reasons.
struct Tally {
    int size = 0;
    int failed = 0;
    QStringList errors;
    // Does not touch `size`: the import loops count an item before they try it, so an item that
    // fails is in both figures.
    void fail(const QString& why) {
        ++failed;
        errors.append(why);
    }
};

// The settings the store knows are written together, with one write of the settings file; when
// it fails, each of them is reported as not stored, in the file's order among those not known.
Tally importSettings(const Parsed& parsed) {
    // Stores the settings, then the product values, then the proxy, all in one tally.
    Tally tally;
    ZUN::DefaultSettings* store = ZUN::DefaultSettings::instance();
    const QMap<QString, ZUN::Property*> items = store->items();
    // Of the settings a, b and x, with x unknown here, a and b go to the store. The tally is then
    // size 3 with 1 failure, or 3 failures when the store refuses the write.
    QMap<QString, QString> known;
    for (auto it = parsed.settings.constBegin(); it != parsed.settings.constEnd(); ++it) {
        if (items.contains(it.key()))
            known.insert(it.key(), it.value().toString());
    }
    // With no known setting the store is not called, and that counts as success.
    const bool stored = known.isEmpty() || store->setValues(known);
    for (auto it = parsed.settings.constBegin(); it != parsed.settings.constEnd(); ++it) {
        ++tally.size;
        if (!known.contains(it.key()))
            tally.fail(QStringLiteral("The setting %1 is not known here").arg(it.key()));
        else if (!stored)
            tally.fail(QStringLiteral("The setting %1 cannot be stored").arg(it.key()));
    }
    // Unlike the settings above, each of these is written by its own call, so one can fail while
    // the other is stored.
    for (const QString& key : ProductKeys) {
        if (!parsed.product.contains(key))
            continue;
        ++tally.size;
        if (!ConfigurationFile::setValue(key, parsed.product.value(key).toInt()))
            tally.fail(QStringLiteral("The setting %1 cannot be stored").arg(key));
    }
    // An empty part means that the export found no readable proxy file; the local one is neither
    // replaced nor counted.
    if (!parsed.proxy.isEmpty()) {
        ++tally.size;
        QJsonObject proxy = parsed.proxy;
        const QString password = proxy.value(QStringLiteral("Password")).toString();
        const QString sealed = SHARED::cryptNS::encrypt_local_password(password);
        proxy.insert(QStringLiteral("Password"), sealed);
        proxy.insert(QStringLiteral("IsPasswordEncrypted"), true);
        // An empty result means the sealing failed; the check comes first, so the existing proxy
        // file is then not overwritten.
        if (sealed.isEmpty() ||
            !JsonFile::writeAtomic(ZUN::Defines::AppPath::to().proxy(), proxy, nullptr, true))
            tally.fail(QStringLiteral("The proxy settings cannot be stored"));
    }
    return tally;
}

// The account as the import stores it: its listed secrets, which the file carries in clear, and
// every other secret parameter protected; false when one cannot be.
bool sealedForStore(QJsonObject* account, bool replaceBackupPrefix) {
    // Works on the caller's copy, which may be half changed when the answer is false and must not
    // be stored then.
    QJsonObject details = account->value(AccountKey::DetailParams).toObject();
    bool sealedAll = true;
    for (const QJsonValue& secret : account->value(Key::Secrets).toArray()) {
        const QString member = secret.toString();
        const QString clear = details.value(member).toString();
        // A listed name that has no text in the parameters is passed over and does not fail the
        // account.
        if (clear.isEmpty())
            continue;
        const QString sealed = SHARED::cryptNS::encrypt_local_password(clear);
        // One failure settles the answer, whatever the later secrets do.
        sealedAll &= !sealed.isEmpty();
        details.insert(member, sealed);
    }
    // The list belongs to the export document and is no part of a stored record.
    account->remove(Key::Secrets);
    // The record holds the id in upper case, while AccountStore::fileFor() lowers it for the file
    // name: the id {AB12...} is stored in {ab12...}.json.
    account->insert(AccountKey::Id,
                    QUuid(account->value(AccountKey::Id).toString()).toString(QUuid::WithBraces).toUpper());
    account->insert(AccountKey::DetailParams, details);
    if (replaceBackupPrefix)
        account->insert(AccountKey::Prefix, QSysInfo::machineHostName());
    if (!sealedAll)
        return false;
    // Catches secrets that the file did not list. It must follow the loop above, whose sealed
    // values it recognises and leaves as they are.
    try {
        *account = AccountStore::protectSecrets(*account);
    } catch (const ServiceError&) {
        // importFrom() does not catch a ServiceError, so it becomes a plain false here and costs
        // this one account, not the rest of the import.
        return false;
    }
    return true;
}

// The accounts are checked against those stored, read once, and those the import stored before.
Tally importAccounts(const Parsed& parsed, bool replaceBackupPrefix) {
    Tally tally;
    const QString folder = ZUN::Defines::AppPath::to().accounts();
    // The lock file lies in this folder, so the folder has to exist first.
    QDir().mkpath(folder);
    FileLock lock(folder + QStringLiteral("/.lock"));
    // Thrown as text for importFrom(), which reports it as a failure of the accounts and goes on
    // to the plans.
    if (!lock.lock())
        throw lock.errorString();
    if (parsed.accounts.isEmpty())
        return tally;
    // Made after the lock is taken, so that other holders of the lock cannot change the names
    // between this reading and the writes below.
    AccountNames names;
    // A copy for each turn, since sealing changes the record and `parsed` is const.
    for (QJsonObject account : parsed.accounts) {
        ++tally.size;
        const QString name = account.value(AccountKey::DisplayName).toString().trimmed();
        // An account stored under the same id is not another one, so importing it again replaces
        // its file. Of two accounts in the document with one name and different ids, the first is
        // stored and the second refused.
        if (names.takenByOther(name, QUuid(account.value(AccountKey::Id).toString()))) {
            tally.fail(QStringLiteral("An account named %1 already exists").arg(name));
            continue;
        }
        // Sealing comes first, so an account with a secret that cannot be protected is not written
        // at all.
        if (!sealedForStore(&account, replaceBackupPrefix) ||
            !JsonFile::writeAtomic(AccountStore::fileFor(account.value(AccountKey::Id).toString()), account,
                                   nullptr, true))
            tally.fail(QStringLiteral("The account %1 cannot be stored").arg(name));
        else
            names.stored(account);
    }
    return tally;
}

// The plans are stored together (PlanStore::saveAll): however many there are, the state and the
// service's other shared files are written once. Each plan is reported in the file's order.
Tally importPlans(PlanStore& store, const Parsed& parsed) {
    // Runs in three steps: build the list of plans that can be written, hand it over in one call,
    // then match the answers back to the document's plans.
    Tally tally;
    // For each plan, its place among those handed to the store, or -1 when it cannot be written.
    QList<int> places;
    QList<PlanStore::Saving> plans;
    for (int i = 0; i < parsed.plans.size(); ++i) {
        ++tally.size;
        const QJsonObject& entry = parsed.plans.at(i);
        ZUN::Info::Plan::Base* plan = parsed.planObjects.at(i).data();
        // The password must be back in the plan before toXml(), as the export took it out. The
        // plan objects are shared, so this changes those in `parsed` although it is const.
        const QString password = entry.value(Key::EncryptionPassword).toString();
        if (auto* backup = dynamic_cast<ZUN::Info::Plan::Backup*>(plan))
            backup->encryption().setPassword(password);
        else if (auto* restore = dynamic_cast<ZUN::Info::Plan::Restore*>(plan))
            restore->setEncryptionPassword(password);
        const QString xml = plan->toXml();
        // The size before the append is the index the plan is about to get. If the second of three
        // plans gives no XML, the places are 0, -1 and 1, and the store receives two plans.
        places.append(xml.isEmpty() ? -1 : plans.size());
        if (!xml.isEmpty())
            plans.append(PlanStore::Saving{plan, xml, entry.value(Key::Profile).toString()});
    }
    // The answers are read by index, so there must be one for each plan handed over, in the same
    // order, empty when it was stored. The plans stay owned by `parsed`, which has to outlive the
    // call.
    const QStringList refusals = store.saveAll(plans);
    for (int i = 0; i < places.size(); ++i) {
        const QString refusal =
            places.at(i) < 0 ? QStringLiteral("it cannot be written") : refusals.at(places.at(i));
        if (!refusal.isEmpty())
            tally.fail(QStringLiteral("The plan %1 cannot be stored: %2")
                           .arg(parsed.planObjects.at(i)->name(), refusal));
    }
    return tally;
}

} // namespace

// Gathers everything in memory; a ServiceError from any account, plan or the proxy ends it with no
// document at all.
QJsonObject ConfigurationTransfer::exportDocument(const PlanStore& plans, bool removePasswords) {
    QJsonObject settings;
    const QMap<QString, ZUN::Property*> items = ZUN::DefaultSettings::instance()->items();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        settings.insert(it.key(), it.value()->value());
    QJsonObject product;
    for (const QString& key : ProductKeys) {
        // A value that is not a number is left out, and an import then leaves that key alone on
        // the other side.
        const QJsonValue value = ConfigurationFile::value(key);
        if (value.isDouble())
            product.insert(key, value);
    }
    QJsonArray accounts;
    // The list holds readable accounts, oldest first, so an account whose file does not read is
    // absent from the export.
    for (const QJsonValue& account : AccountStore::list())
        accounts.append(exportAccount(account.toObject(), removePasswords));
    QJsonArray exported;
    for (const QJsonObject& info : plans.infoList(true))
        exported.append(exportPlan(info, removePasswords));
    return QJsonObject{{Key::Format, FormatName},
                       {Key::Version, Version},
                       {Key::Settings, settings},
                       {Key::Product, product},
                       {Key::Proxy, exportProxy(removePasswords)},
                       {Key::Accounts, accounts},
                       {Key::Plans, exported}};
}

void ConfigurationTransfer::exportTo(const PlanStore& plans, const QString& path, bool removePasswords) {
    // A relative path would depend on the working directory of the service, which the sender of
    // the path need not share.
    if (path.isEmpty() || QFileInfo(path).isRelative())
        throw ServiceError{QStringLiteral("The export path must be absolute")};
    if (QFileInfo(path).isDir())
        throw ServiceError{QStringLiteral("The export path %1 is a folder").arg(path)};
    // The document is complete before the target is opened, so a secret that cannot be read leaves
    // an earlier export at this path untouched.
    const QByteArray content =
        QJsonDocument(exportDocument(plans, removePasswords)).toJson(QJsonDocument::Indented);
    // The content goes to a temporary file that takes the target's name at commit(); a throw
    // before that keeps the old file.
    QSaveFile file(path);
    // Unbuffered, so that write() answers what the file took: a buffered file's flush at commit()
    // fails on a full disk without failing the commit, and puts an empty file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ServiceError{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
    // The file carries secrets in clear: it is its owner's alone before a byte is written.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !writeAll(file, content) ||
        !file.commit())
        throw ServiceError{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
    // Has to follow commit(), as the name changes only there.
    FolderSync::afterNameChange(path);
}

// The result is 0 when the file was refused and nothing written, 1 when at least one item failed,
// and 2 when all were stored. With 1, the items that did not fail stay stored; nothing is rolled
// back.
QJsonObject ConfigurationTransfer::importFrom(PlanStore& store, const QString& path,
                                              bool replaceBackupPrefix) {
    Parsed parsed;
    try {
        parsed = parse(path);
    } catch (const QString& why) {
        return QJsonObject{{QStringLiteral("result"), 0}, {QStringLiteral("message"), why}};
    }
    const Tally settings = importSettings(parsed);
    // Declared outside the try so that a throw leaves an empty tally to report in: size 0 with one
    // failure.
    Tally accounts;
    try {
        accounts = importAccounts(parsed, replaceBackupPrefix);
    } catch (const QString& why) {
        accounts.fail(why);
    }
    // Runs even when accounts failed.
    const Tally plans = importPlans(store, parsed);
    // Joined in the order of the parts, one reason a line; the same reasons are also given part by
    // part below.
    const QStringList errors = settings.errors + accounts.errors + plans.errors;
    return QJsonObject{{QStringLiteral("result"), errors.isEmpty() ? 2 : 1},
                       {QStringLiteral("message"), errors.join(QStringLiteral("\n"))},
                       {QStringLiteral("settingsSize"), settings.size},
                       {QStringLiteral("settingsFailed"), settings.failed},
                       {QStringLiteral("settingsError"), settings.errors.join(QStringLiteral("\n"))},
                       {QStringLiteral("storageSize"), accounts.size},
                       {QStringLiteral("storageFailed"), accounts.failed},
                       {QStringLiteral("storageError"), accounts.errors.join(QStringLiteral("\n"))},
                       {QStringLiteral("planSize"), plans.size},
                       {QStringLiteral("planFailed"), plans.failed},
                       {QStringLiteral("planError"), plans.errors.join(QStringLiteral("\n"))}};
}

} // namespace Platform
