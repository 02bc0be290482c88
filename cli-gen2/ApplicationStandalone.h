#pragma once

#include "cli-gen2/Application.h"

namespace ZUN::CLI {

// The application of the standalone mode.
class ApplicationStandalone : public Application {
    Q_OBJECT
public:
    ApplicationStandalone(const QStringList& arguments, QObject* parent);

public slots:
    void onStarted() override;
};

} // namespace ZUN::CLI
