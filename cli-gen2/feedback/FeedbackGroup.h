#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The feedback commands: save or send the diagnostic logs.
class FeedbackGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit FeedbackGroup(QObject* parent = nullptr);
};

} // namespace ZUN::CLI
