#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/CommandType.h"
#include "definitions/CloudTypes.h"

#include <QList>
#include <QPair>

namespace ZUN::CLI {

// A command that holds named sub-commands (commands or further groups), hands the rest of the
// command line to the one named by the first word, prints the help tree of its sub-items and
// passes their outcome upwards: finished() one queued hop per level, error() and refused() at once.
class CommandGroupBase : public CommandBase {
    Q_OBJECT
public:
    CommandGroupBase(const QString& name, const QString& helpMessage, QObject* parent, bool viewItemsHelp);

    // Stores the item under its name (replacing one of the same name) and relays its outcome.
    void addSubItem(QSharedPointer<CommandBase> item);

    int process(const QStringList& arguments) override;
    // A group has no help line of its own where a command would print one.
    QString help() const override { return QString(); }

    // Prints the help of the item and, for a listed group, of its sub-items.
    void subitemsHelp(const QSharedPointer<CommandBase>& item) const;

    // The storage types an account add or edit group offers, as (word, type) in word order: the
    // file system always, the current types when cloud types are allowed, the deprecated ones only
    // when the ShowAllAccounts setting says so as well.
    static QList<QPair<QString, KOR::Cloud::Type>> accountTypes(bool allTypes);

public slots:
    void onCommandFinished(ZUN::CLI::CommandBase::ShowSuccess showSuccess = ShowSuccessYes);
    void onCommandError(const QString& message);

protected:
    // Adds one account command per storage type that accountTypes() offers.
    void accountCreateGroup(CommandType type, bool allTypes);

private:
    void printSubItems() const;
};

} // namespace ZUN::CLI
