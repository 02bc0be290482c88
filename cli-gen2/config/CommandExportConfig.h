#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// config export: the service writes the whole configuration to one file.
class CommandExportConfig : public CommandBase {
    Q_OBJECT
public:
    explicit CommandExportConfig(QObject* parent = nullptr);
    static HelpLine helpLine();

    int process(const QStringList& arguments) override;

    bool exportConfig(const QString& path);

    // The file the service is asked to write for a -p text: a folder (ending in "/") gets a
    // generated file name, every name gets the export extension unless it has it, and a relative
    // path is taken from the current folder, since the service runs in a folder of its own.
    static QString targetPath(const QString& text, const QString& currentFolder,
                              const QString& generatedName);

public slots:
    void onExportConfigResult();

private:
    QCommandLineOption m_pathOption;
    QCommandLineOption m_removePasswordOption;
    QVariant m_path;
    QVariant m_removePassword = false;
    QString m_targetPath;
};

} // namespace ZUN::CLI
