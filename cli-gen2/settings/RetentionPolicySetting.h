#pragma once

#include "cli-gen2/settings/BaseSetting.h"
#include "definitions/CliTables.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// The product-wide retention policy of file versions on backup storage, kept in four keys of the
// settings store. Every run starts from the stored policy; a set changes only what its options
// name and writes the whole policy back.
class RetentionPolicySetting : public BaseSetting {
    Q_OBJECT
public:
    RetentionPolicySetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

    // Loads the stored policy into the working values; true when loaded.
    bool checkOptions();
    void showOptions() const;

private:
    // Copies and checks the options onto the loaded policy; false after printing why.
    bool readOptions();

    QCommandLineOption m_deleteOlderOption;
    QCommandLineOption m_ageOption;
    QCommandLineOption m_ageTypeOption;
    QCommandLineOption m_dateTypeOption;
    QCommandLineOption m_keepLastOption;
    QCommandLineOption m_keepVersionOption;
    QCommandLineOption m_keepNumberOption;

    bool m_deleteOlder = false;
    int m_age = 1;
    AgeType m_ageType = AgeType::Day;
    bool m_backupDate = false;
    bool m_keepLastVersion = true;
    bool m_keepVersions = false;
    int m_versions = 1;
    bool m_loaded = false;
};

} // namespace ZUN::CLI
