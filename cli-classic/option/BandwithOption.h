#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The bandwidth limit of backups to cloud storages, in KB/s; -1 stored is unlimited.
class BandwithOption : public Option {
    Q_DECLARE_TR_FUNCTIONS(BandwithOption)
public:
    BandwithOption();

    void Get() override;
    void Set(QHash<int, QString> values) override;

protected:
    // The local form: its own names, label and store key.
    BandwithOption(const QString& shortName, const QString& longName, const QString& description,
                   const QString& label, QString (*stored)(), bool (*store)(const QString&));

private:
    QString m_label;
    QString (*m_stored)();
    bool (*m_store)(const QString&);
};

} // namespace ParseCommand
