#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// config import: the service reads a configuration export file and takes what it holds.
class CommandImportConfig : public CommandBase {
    Q_OBJECT
public:
    explicit CommandImportConfig(QObject* parent = nullptr);
    static HelpLine helpLine();

    int process(const QStringList& arguments) override;

    bool importConfig();

public slots:
    void onImportConfigResult();

private:
    QCommandLineOption m_pathOption;
    QCommandLineOption m_replacePrefixOption;
    QVariant m_path;
    QVariant m_replacePrefix = false;
    // The -p file as the service gets it: absolute.
    QString m_filePath;
};

} // namespace ZUN::CLI
