#include "cli-gen2/feedback/FeedbackGroup.h"

namespace ZUN::CLI {

FeedbackGroup::FeedbackGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("feedback"), tr("feedback commands"), parent, true) {}

} // namespace ZUN::CLI
