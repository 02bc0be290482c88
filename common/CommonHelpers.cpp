#include "common/CommonHelpers.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/product/UserProfiles.h"
#include "platform/storage/DriveShares.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace ZUN::CLI {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;

QString tr(const char* text) {
    return QCoreApplication::translate("ZUN::CLI::CommonHelpers", text);
}
} // namespace

namespace CommonHelpers {

bool PrepareList(const QStringList& paths, QStringList* result) {
    static const QString Volumes = QStringLiteral("/ZUN_VOLUMES/");
    static const QString Shares = QStringLiteral("/ZUN_SHARES/");
    ZUN::Info::DriveShares* shares = ZUN::Info::DriveShares::Instance();
    for (const QString& path : paths) {
        QString local = shares->get_local_path(path, 0);
        if (local.isEmpty())
            local = path;
        if (local.isEmpty())
            continue;
        QString stored = shares->getSqlPathFromLocal(local);
        if (stored.startsWith(Volumes))
            stored.remove(0, Volumes.size());
        if (stored.startsWith(Shares))
            stored.remove(0, Shares.size());
        result->append(stored);
    }
    return true;
}

QString yesNoRefusal(const QString& value) {
    return tr("Wrong yes/no value specified: ") + value;
}

bool parseYesNo(const QString& value, bool* flag) {
    const QString word = value.toLower();
    const bool yes = word == QLatin1String("yes") || word == QLatin1String("true");
    if (!yes && word != QLatin1String("no") && word != QLatin1String("false"))
        return false;
    *flag = yes;
    return true;
}

bool GetBoolFromString(const QString& value, bool defaultValue, bool* ok, const QString& optionName) {
    if (value.isEmpty())
        return defaultValue;
    bool read = defaultValue;
    if (parseYesNo(value, &read))
        return read;
    KOR::KorDebug("").output() << (optionName.isEmpty()
                                       ? yesNoRefusal(value)
                                       : tr("Wrong %1 value specified: ").arg(optionName) + value)
                               << QLatin1Char('\n');
    if (ok)
        *ok = false;
    return defaultValue;
}

bool readYesNo(const QString& value, bool* flag) {
    if (parseYesNo(value, flag))
        return true;
    KOR::KorDebug("").output() << yesNoRefusal(value) << QLatin1Char('\n');
    return false;
}

QUuid searchPlan(const QString& nameOrId) {
    try {
        ServiceCall::Classic* command = ServiceCall::classic(
            Format::Plan::GetList::Name,
            ServiceCall::Unavailable{QStringLiteral("Commnunication manager is 0x00"),
                                     QStringLiteral("Commnunication command don't registrate")});
        ServiceCall::setParams(command, QJsonObject{{Format::Plan::GetList::Request::Profile,
                                                     ZUN::INFO::UserProfiles::currentName()}});
        QJsonObject data;
        QString failure;
        if (!ServiceCall::sendAndWait(command, &data, &failure))
            throw failure;
        const QJsonArray plans = data.value(Format::Plan::GetList::Reply::Key).toArray();
        const QUuid wanted(nameOrId);
        for (const QJsonValue& value : plans) {
            const QJsonObject plan = value.toObject();
            const QUuid id(plan.value(QStringLiteral("ID")).toString());
            if (!id.isNull() && wanted == id)
                return id;
            if (plan.value(QStringLiteral("Name")).toString() == nameOrId)
                return id;
        }
        return QUuid();
    } catch (const QString& failure) {
        // A lookup the run's end cut short found nothing and has nothing to report.
        if (!Interruption::ended())
            KOR::KorDebug("").output() << failure << QLatin1Char('\n');
        return QUuid();
    }
}

} // namespace CommonHelpers

void printResult(const QJsonObject& data) {
    namespace Reply = Format::System::ImportConfiguration::Reply;
    const int settingsSize = data.value(Reply::SettingsSize).toInt(0);
    const int settingsFailed = data.value(Reply::SettingsFailed).toInt(0);
    const int storageSize = data.value(Reply::StorageSize).toInt(0);
    const int storageFailed = data.value(Reply::StorageFailed).toInt(0);
    const int planSize = data.value(Reply::PlanSize).toInt(0);
    const int planFailed = data.value(Reply::PlanFailed).toInt(0);
    QTextStream& console = KOR::KorDebug("").output();
    // Settings the import refused are counted as the accounts and plans are, never reported as
    // imported; the reasons follow in the reply's message.
    if (settingsSize > 0 && settingsFailed > 0)
        console << tr("Default settings imported: %1 from %2\n")
                       .arg(settingsSize - settingsFailed)
                       .arg(settingsSize);
    else if (settingsSize > 0)
        console << tr("Default settings imported successfully\n");
    if (storageSize > 0)
        console
            << tr("Cloud accounts imported: %1 from %2\n").arg(storageSize - storageFailed).arg(storageSize);
    if (planSize > 0)
        console << tr("Plans imported: %1 from %2\n").arg(planSize - planFailed).arg(planSize);
}

} // namespace ZUN::CLI
