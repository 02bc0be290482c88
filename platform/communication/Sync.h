#pragma once

#include "platform/communication/PlanListAnswer.h"
#include "platform/communication/PlansXmlAnswer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace ZUN::Common::Communication::Commands {

// The library's blocking queries: each returns at once with the service's answer.
class Sync {
public:
    // Every storage account: its record ("ID", "DisplayName", "Type", "Prefix", "DetailParams", ...;
    // ZUN::AccountRecordKey) with its "SyncStatus".
    static QPair<bool, QJsonArray> getConnections();
    // The account whose display name or id (braced text) is the given text; empty when none.
    static QJsonObject getConnectionByNameOrId(const QString& nameOrId);
    // Every plan: "ID", "Name", "Type", "SubType", "StorageId", ...
    static QPair<bool, QJsonArray> getPlanInfoList();
    // Every plan's record, oldest first: "ID" (braced), "Name", "Type", "SubType", "Status"
    // (1 running, 2 stopped), "LastRunStatus", "LastRunTime", "StorageId" and the last run's figures.
    static QPair<bool, QJsonArray> getPlansList();
    // The same list as its rows, as the service hands them over when it is in this process: a
    // program that reads a few values of each of thousands of plans reads them so.
    static QPair<bool, PlanListAnswer> getPlansListAnswer();
    // One plan's record as getPlansList gives it; false when the plan is unknown.
    static QPair<bool, QJsonObject> getPlanInfo(const QUuid& id);
    // The names of all plans, oldest first; empty when the service cannot tell.
    static QStringList getPlanNameList();
    // The id of the first plan of exactly that name; null when there is none.
    static QUuid planIdByName(const QString& name);
    // The stored XML of one plan.
    static QPair<bool, QString> getPlanXml(const QUuid& id);
    // Every plan's XML by its id in braced, lower-case form.
    static QPair<bool, QJsonObject> getPlansXml();
    // The same, with each plan's XML read from its file when it is asked for, where the service
    // in this process names the files.
    static QPair<bool, PlansXmlAnswer> getPlansXmlAnswer();
    // What the account's backups hold: the folders and files directly under the path (the root
    // for an empty path), or with `versions` the stored versions of the file at the path. False
    // when the service cannot list the account, with the service's reason in `error` when it gave one.
    static QPair<bool, QJsonArray> getAccountContent(const QUuid& account, const QString& path, bool versions,
                                                     QString* error = nullptr);
};

} // namespace ZUN::Common::Communication::Commands
