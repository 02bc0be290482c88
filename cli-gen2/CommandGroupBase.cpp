/*
 * Keeps a group's sub-commands in two forms, made items and makers still pending, and turns the
 * second into the first as late as it can. process() takes the first word, has subItem() make that
 * one item and gives it the remaining words; the help listing walks both forms by name and makes
 * just the items registered without a help line. A name leaves m_pending and m_pendingHelp
 * together when its item is made. A group with pending makers is held by PendingItems, through
 * which makePendingItems() can be asked to make them all.
 */
#include "cli-gen2/CommandGroupBase.h"

#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

#include <algorithm>
#include <utility>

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

CommandGroupBase::CommandGroupBase(const HelpLine& line, QObject* parent, bool viewItemsHelp)
    : CommandBase(line, parent, viewItemsHelp) {}

// Leaves PendingItems before the members go, so that no destroyed group stays held there.
CommandGroupBase::~CommandGroupBase() {
    PendingItems::release(this);
}

void CommandGroupBase::addSubItem(QSharedPointer<CommandBase> item) {
    if (item.isNull())
        return;
    // A maker left under this name would replace the new item at the next lookup.
    m_pending.remove(item->name());
    m_pendingHelp.remove(item->name());
    // The old item may live on through another shared pointer, so its signals are cut from this
    // group. Adding the same item again also ends with one set of connections.
    const QSharedPointer<CommandBase> replaced = items().value(item->name());
    if (replaced)
        replaced->disconnect(this);
    items().insert(item->name(), item);
    // Queued, so a finished() emitted while the command is still inside process() reaches the
    // group from an event loop, not within the emit.
    connect(item.data(), &CommandBase::finished, this, &CommandGroupBase::onCommandFinished,
            Qt::QueuedConnection);
    connect(item.data(), &CommandBase::error, this, &CommandGroupBase::onCommandError);
    connect(item.data(), &CommandBase::refused, this, &CommandGroupBase::refused);
}

void CommandGroupBase::addPendingItem(const QString& name, ItemMaker make) {
    m_pending.insert(name, std::move(make));
    // A help line from an earlier registration must not stand for this maker; without a line, the
    // listing makes the item.
    m_pendingHelp.remove(name);
    PendingItems::hold(this);
}

void CommandGroupBase::addPendingItem(const HelpLine& line, ItemMaker make) {
    addPendingItem(line.name, std::move(make));
    // Inserted last, because the overload called above removes the help line of that name.
    m_pendingHelp.insert(line.name, line.message);
}

bool CommandGroupBase::hasSubItems() const {
    // The base version is named because this class's own subItems() would make the pending items.
    return !m_pending.isEmpty() || !CommandBase::subItems().isEmpty();
}

QMap<QString, QSharedPointer<CommandBase>> CommandGroupBase::subItems() const {
    // Making the pending items changes how the group holds its items, not which ones it offers.
    const_cast<CommandGroupBase*>(this)->makePendingItems();
    return CommandBase::subItems();
}

QSharedPointer<CommandBase> CommandGroupBase::subItem(const QString& name) {
    m_pendingHelp.remove(name);
    // Taken out before it runs, so a maker is used once. For a name without one, take() gives an
    // empty function and the result is the item already made, or null.
    const ItemMaker make = m_pending.take(name);
    if (make)
        addSubItem(make());
    if (m_pending.isEmpty())
        PendingItems::release(this);
    return items().value(name);
}

void CommandGroupBase::makePendingItems() {
    PendingItems::release(this);
    m_pendingHelp.clear();
    // The map is emptied before the walk, because addSubItem() removes names from m_pending. A
    // pending item that a maker adds to this group goes into the fresh map.
    const QMap<QString, ItemMaker> pending = std::exchange(m_pending, {});
    for (const ItemMaker& make : pending)
        addSubItem(make());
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
    const QSharedPointer<CommandBase> item = subItem(word);
    if (item.isNull())
        return ProcessUnknownCommand;
    appendLogInfo({word});
    const int code = item->process(arguments.mid(1));
    // Read after process(), since a sub-group adds its words while it runs. An unknown word has
    // returned above and is not in the log info.
    appendLogInfo(item->logInfo());
    return code;
}

void CommandGroupBase::printSubItems() const {
    KOR::KorDebug("").output() << help();
    itemsHelp();
    KOR::KorDebug("").output() << "\n";
}

void CommandGroupBase::itemsHelp() const {
    // A pending item may replace a made one of the same name.
    QStringList names = CommandBase::subItems().keys() + m_pending.keys();
    // unique() drops only neighbours, so the joined keys are sorted first: add, list and edit,
    // list become add, edit, list, list and then three names.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const QString& name : qAsConst(names)) {
        // The walk uses its own list of names, because subItem() in the other branch changes both
        // maps.
        const auto listed = m_pendingHelp.constFind(name);
        if (listed != m_pendingHelp.constEnd())
            KOR::KorDebug("").output() << listingLine(name, listed.value()) << "\n";
        else
            subitemsHelp(const_cast<CommandGroupBase*>(this)->subItem(name));
    }
}

void CommandGroupBase::subitemsHelp(const QSharedPointer<CommandBase>& item) const {
    if (item.isNull())
        return;
    // Only groups hold items; a group shown on one line is not asked to make its own.
    const auto* group = dynamic_cast<const CommandGroupBase*>(item.data());
    // An item with viewItemsHelp() false prints nothing at all, even when it is a group with
    // items.
    const bool listedGroup = group && group->hasSubItems() && item->viewItemsHelp();
    if (!listedGroup) {
        if (item->viewItemsHelp())
            KOR::KorDebug("").output() << item->help() << "\n";
        return;
    }
    const QString name = item->name();
    const bool oneLine = isOneLineGroup(name);
    if (oneLine) {
        QTextStream& out = KOR::KorDebug::console();
        // Pads the name to maxCommandLength: "get" is followed by 17 spaces and then the dash. A
        // name longer than 20 characters gets no padding.
        out << "\t" << name;
        if (!item->helpMessage().isEmpty())
            out << QString(qMax(0, maxCommandLength - name.size()), QLatin1Char(' ')) << " - "
                << item->helpMessage();
    } else if (!name.isEmpty()) {
        KOR::KorDebug("").output() << name << " <command> - " << item->helpMessage() << ": \n";
    }
    if (!oneLine)
        group->itemsHelp();
    // Ends the line of a one-line group; after any other group, whose items have ended their own
    // lines, it leaves a blank line.
    KOR::KorDebug("").output() << "\n";
}

QList<QPair<QString, KOR::Cloud::Type>>
CommandGroupBase::accountTypes(bool allTypes, const KOR::Cloud::ProviderTable& table) {
    const bool showAll = ZUN::DefaultSettings::getShowAllAccounts().toLower() == QLatin1String("true");
    // The map gives the word order, and when two rows share a word the later row wins.
    QMap<QString, KOR::Cloud::Type> words;
    for (const KOR::Cloud::ProviderRow& row : table) {
        if (row.word == nullptr)
            continue;
        bool add = false;
        // Tested before the status, so the file system is offered even when allTypes is false.
        if (row.type == KOR::Cloud::Type::FileSystem)
            add = true;
        else if (row.status == KOR::Cloud::Status::Deprecated)
            add = allTypes && showAll;
        else
            add = allTypes;
        if (add)
            words.insert(QString::fromLatin1(row.word), row.type);
    }
    QList<QPair<QString, KOR::Cloud::Type>> offered;
    for (auto it = words.constBegin(); it != words.constEnd(); ++it)
        offered.append({it.key(), it.value()});
    return offered;
}

void CommandGroupBase::accountCreateGroup(bool allTypes, const AccountMaker& make,
                                          const KOR::Cloud::ProviderTable& table) {
    const QList<QPair<QString, KOR::Cloud::Type>> offered = accountTypes(allTypes, table);
    for (const auto& entry : offered) {
        const KOR::Cloud::ProviderRow* row = table.find(entry.second);
        // The maker runs after this call has returned, so it holds its own copy of make; the row
        // is held by pointer and stays in the caller's table.
        addPendingItem(entry.first, [row, make] { return make(*row); });
    }
}

// Emits the group's own finished(), which a parent group again receives queued: from a command in
// a group under the root, the outcome takes two hops.
void CommandGroupBase::onCommandFinished(ZUN::CLI::CommandBase::ShowSuccess showSuccess) {
    emit finished(showSuccess);
}

void CommandGroupBase::onCommandError(const QString& message) {
    emit error(message);
}

} // namespace ZUN::CLI
