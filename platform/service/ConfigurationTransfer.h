#pragma once

#include <QJsonObject>
#include <QString>

namespace Platform {

class PlanStore;

// The service's configuration export file: the settings store, the product configuration's
// symbolic-link mode and log level, the proxy record, the storage accounts and the plans, as one
// JSON document that another installation can read. Secrets are protected per installation, so
// the file carries them in clear (it is private to its owner); without passwords it carries none
// at all, and its backup plans do not encrypt.
class ConfigurationTransfer {
public:
    static constexpr int Version = 1;

    // Writes the file atomically, mode 0600; throws ServiceError saying why it cannot.
    static void exportTo(const PlanStore& plans, const QString& path, bool removePasswords);

    // Reads the file and, only when every part of it reads, imports it: the reply data of
    // ImportConfiguration (result, message and counters). A file that does not read changes
    // nothing (result 0). The plans go to `plans`.
    static QJsonObject importFrom(PlanStore& plans, const QString& path, bool replaceBackupPrefix);

    // The export document itself, for the file and for tests, with the plans of `plans`.
    static QJsonObject exportDocument(const PlanStore& plans, bool removePasswords);
};

} // namespace Platform
