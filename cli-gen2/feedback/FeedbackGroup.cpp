#include "cli-gen2/feedback/FeedbackGroup.h"

#include "cli-gen2/feedback/CommandSaveLog.h"
#include "cli-gen2/feedback/CommandSendLog.h"

namespace ZUN::CLI {

FeedbackGroup::FeedbackGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("feedback"), tr("feedback commands"), parent, true) {
    addSubItem(QSharedPointer<CommandBase>(new CommandSaveLog(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandSendLog(nullptr)));
}

} // namespace ZUN::CLI
