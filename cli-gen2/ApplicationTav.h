#pragma once

#include "cli-gen2/Application.h"

namespace ZUN::CLI {

// The application of the managed mode.
class ApplicationTav : public Application {
    Q_OBJECT
public:
    ApplicationTav(const QStringList& arguments, QObject* parent);

public slots:
    void onStarted() override;
};

} // namespace ZUN::CLI
