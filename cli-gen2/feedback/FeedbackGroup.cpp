/*
 * Builds the "feedback" command group and adds the save-log and send-log commands to it as pending
 * items.
 */
#include "cli-gen2/feedback/FeedbackGroup.h"

#include "cli-gen2/feedback/CommandSaveLog.h"
#include "cli-gen2/feedback/CommandSendLog.h"

namespace ZUN::CLI {

FeedbackGroup::FeedbackGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("feedback"), tr("feedback commands"), parent, true) {
    addPendingItem<CommandSaveLog>();
    addPendingItem<CommandSendLog>();
}

} // namespace ZUN::CLI
