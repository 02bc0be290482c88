#include "cli-gen2/CommandGroupBase.h"

#include "cli-gen2/account/AccountFactory.h"
#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

namespace {
// Groups that their parent lists as one line; their own commands show only in their own help.
bool isOneLineGroup(const QString& name) {
    return name == QLatin1String("get") || name == QLatin1String("set") || name == QLatin1String("edit") ||
           name == QLatin1String("add");
}
} // namespace

CommandGroupBase::CommandGroupBase(const QString& name, const QString& helpMessage, QObject* parent,
                                   bool viewItemsHelp)
    : CommandBase(name, helpMessage, parent, viewItemsHelp) {}

void CommandGroupBase::addSubItem(QSharedPointer<CommandBase> item) {
    if (item.isNull())
        return;
    const QSharedPointer<CommandBase> replaced = items().value(item->name());
    if (replaced)
        replaced->disconnect(this);
    items().insert(item->name(), item);
    connect(item.data(), &CommandBase::finished, this, &CommandGroupBase::onCommandFinished,
            Qt::QueuedConnection);
    connect(item.data(), &CommandBase::error, this, &CommandGroupBase::onCommandError);
    connect(item.data(), &CommandBase::refused, this, &CommandGroupBase::refused);
}

int CommandGroupBase::process(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        printSubItems();
        return ProcessHelpShown;
    }
    const QString word = arguments.constFirst();
    if (isHelpKey(word)) {
        printSubItems();
        return ProcessDone;
    }
    const QSharedPointer<CommandBase> item = items().value(word);
    if (item.isNull())
        return ProcessUnknownCommand;
    appendLogInfo({word});
    const int code = item->process(arguments.mid(1));
    appendLogInfo(item->logInfo());
    return code;
}

void CommandGroupBase::printSubItems() const {
    KOR::KorDebug("").output() << help();
    const QMap<QString, QSharedPointer<CommandBase>> all = subItems();
    for (const QSharedPointer<CommandBase>& item : all)
        subitemsHelp(item);
    KOR::KorDebug("").output() << "\n";
}

void CommandGroupBase::subitemsHelp(const QSharedPointer<CommandBase>& item) const {
    if (item.isNull())
        return;
    const QMap<QString, QSharedPointer<CommandBase>> children = item->subItems();
    const bool listedGroup = !children.isEmpty() && item->viewItemsHelp();
    if (!listedGroup) {
        if (item->viewItemsHelp())
            KOR::KorDebug("").output() << item->help() << "\n";
        return;
    }
    const QString name = item->name();
    const bool oneLine = isOneLineGroup(name);
    if (oneLine) {
        QTextStream& out = KOR::KorDebug::console();
        out << "\t" << name;
        if (!item->helpMessage().isEmpty())
            out << QString(qMax(0, maxCommandLength - name.size()), QLatin1Char(' ')) << " - "
                << item->helpMessage();
    } else if (!name.isEmpty()) {
        KOR::KorDebug("").output() << name << " <command> - " << item->helpMessage() << ": \n";
    }
    if (!oneLine) {
        for (const QSharedPointer<CommandBase>& child : children)
            subitemsHelp(child);
    }
    KOR::KorDebug("").output() << "\n";
}

QList<QPair<QString, KOR::Cloud::Type>> CommandGroupBase::accountTypes(bool allTypes) {
    const bool showAll = ZUN::DefaultSettings::getShowAllAccounts().toLower() == QLatin1String("true");
    QList<QPair<QString, KOR::Cloud::Type>> offered;
    for (auto it = NameToType.constBegin(); it != NameToType.constEnd(); ++it) {
        const KOR::Cloud::Type type = it.value();
        bool add = false;
        if (type == KOR::Cloud::Type::FileSystem)
            add = true;
        else if (KOR::Cloud::DepricatedTypes.contains(type))
            add = allTypes && showAll;
        else
            add = allTypes;
        if (add)
            offered.append({it.key(), type});
    }
    return offered;
}

void CommandGroupBase::accountCreateGroup(CommandType type, bool allTypes) {
    const QList<QPair<QString, KOR::Cloud::Type>> offered = accountTypes(allTypes);
    for (const auto& entry : offered)
        addSubItem(AccountFactory::create(entry.first, entry.second, type));
}

void CommandGroupBase::onCommandFinished(ZUN::CLI::CommandBase::ShowSuccess showSuccess) {
    emit finished(showSuccess);
}

void CommandGroupBase::onCommandError(const QString& message) {
    emit error(message);
}

} // namespace ZUN::CLI
