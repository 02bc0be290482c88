#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/PendingItems.h"
#include "definitions/CloudTypes.h"

#include <QList>
#include <QPair>

#include <functional>

namespace ZUN::CLI {

// A command that holds named sub-commands (commands or further groups), hands the rest of the
// command line to the one named by the first word, prints the help tree of its sub-items and
// passes their outcome upwards: finished() one queued hop per level, error() and refused() at once.
//
// Items can be registered as pending: a run needs one branch of the tree, and making every command
// with its options costs more than the rest of the start-up. A pending item is made when its word is
// processed, when a help listing shows it, or before a command checks the loose words of its
// command line (that rule looks at the options of every command). A pending item registered with its help
// message (a command, or a group that its parent lists on one line) is listed without being made.
class CommandGroupBase : public CommandBase, private PendingItems::Holder {
    Q_OBJECT
public:
    using ItemMaker = std::function<QSharedPointer<CommandBase>()>;

    CommandGroupBase(const QString& name, const QString& helpMessage, QObject* parent, bool viewItemsHelp);
    CommandGroupBase(const HelpLine& line, QObject* parent, bool viewItemsHelp);
    ~CommandGroupBase() override;

    // Stores the item under its name (replacing one of the same name) and relays its outcome.
    void addSubItem(QSharedPointer<CommandBase> item);
    // Stores how to make the item of that name, which replaces one of the same name once made.
    void addPendingItem(const QString& name, ItemMaker make);
    // The same for an item that help listings show as its listingLine(): the line must be the one
    // the item is made with, its own helpLine().
    void addPendingItem(const HelpLine& line, ItemMaker make);
    // Makes an item whose constructor takes its parent alone.
    template <typename Item> static ItemMaker maker() {
        return [] { return QSharedPointer<CommandBase>(new Item(nullptr)); };
    }
    // Registers such an item under its own help line, listed without being made.
    template <typename Item> void addPendingItem() { addPendingItem(Item::helpLine(), maker<Item>()); }

    // Whether the group holds items, made or pending, without making any.
    bool hasSubItems() const;
    QMap<QString, QSharedPointer<CommandBase>> subItems() const override;

    // Makes the pending items of every group, and those that the new items hold in turn.
    static void makeEveryPendingItem() { PendingItems::makeEvery(); }

    int process(const QStringList& arguments) override;
    // A group has no help line of its own where a command would print one.
    QString help() const override { return QString(); }

    // Prints the help of the item and, for a listed group, of its sub-items.
    void subitemsHelp(const QSharedPointer<CommandBase>& item) const;

    // The storage types of the table's rows that an account add or edit group offers, as (word,
    // type) in word order: the file system always, the current types when cloud types are allowed,
    // the deprecated ones only when the ShowAllAccounts setting says so as well.
    static QList<QPair<QString, KOR::Cloud::Type>>
    accountTypes(bool allTypes, const KOR::Cloud::ProviderTable& table = KOR::Cloud::Providers);

public slots:
    void onCommandFinished(ZUN::CLI::CommandBase::ShowSuccess showSuccess = ShowSuccessYes);
    void onCommandError(const QString& message);

protected:
    // Makes the account command of a storage type from its row.
    using AccountMaker = std::function<QSharedPointer<CommandBase>(const KOR::Cloud::ProviderRow& row)>;
    // Adds one pending account command per storage type of the table that accountTypes() offers;
    // the table outlives the group.
    void accountCreateGroup(bool allTypes, const AccountMaker& make, const KOR::Cloud::ProviderTable& table);

private:
    void printSubItems() const;
    // Prints the help of every item, made or pending, in the order of their names.
    void itemsHelp() const;
    QSharedPointer<CommandBase> subItem(const QString& name);
    void makePendingItems() override;

    QMap<QString, ItemMaker> m_pending;
    // The help messages of the pending items that are listed without being made.
    QMap<QString, QString> m_pendingHelp;
};

} // namespace ZUN::CLI
