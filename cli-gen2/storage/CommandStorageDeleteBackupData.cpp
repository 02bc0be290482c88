#include "cli-gen2/storage/CommandStorageDeleteBackupData.h"

#include "platform/communication/v2/RepositoryData.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace {
namespace V2 = ZUN::Common::Communication::V2;
namespace Repo = ZUN::Common::Communication::V2::Repository;
using ZUN::Info::Repository::Generation;
using ZUN::Info::Repository::RestorePoint;

const QString WillBeDeleted = QStringLiteral(" - WILL BE DELETED");
} // namespace

HelpLine CommandStorageDeleteBackupData::helpLine() {
    return {QStringLiteral("delete"), tr("storage delete backup data")};
}

CommandStorageDeleteBackupData::CommandStorageDeleteBackupData(QObject* parent)
    : CommandStorage(helpLine(), false, parent)
    , m_confirmOption({QStringLiteral("c"), QStringLiteral("confirm")},
                      tr("Confirm remove bunch or generation")) {
    addOption(m_confirmOption, true);
}

void CommandStorageDeleteBackupData::onStorageListResult() {
    if (confirmConnection())
        loadBunchFromConnection();
}

void CommandStorageDeleteBackupData::onLoadBunchFromConnection() {
    if (confirmBunch())
        storageDeleteBackupData();
}

bool CommandStorageDeleteBackupData::storageDeleteBackupData() {
    const bool wholeBunch = !m_generationValue.isValid();
    KOR::KorDebug("").output() << QStringLiteral("Storage: ") + m_connectionName +
                                      QStringLiteral("\n\tBunch: ") + m_bunchName +
                                      (wholeBunch ? WillBeDeleted : QString()) + QLatin1Char('\n');
    return wholeBunch ? deleteDataExec() : loadGenerationsFromBunch();
}

void CommandStorageDeleteBackupData::onLoadGenerationsFromBunch() {
    const auto response = walkReply<Repo::GetGenerationList::Response>(
        &CommandStorageDeleteBackupData::loadGenerationsFromBunch);
    if (!response)
        return;
    const QList<Generation> generations = response->generationList();
    const QUuid wanted(m_generationValue.toString());
    for (const Generation& generation : generations) {
        if (generation.id() != wanted)
            continue;
        m_generationId = generation.id();
        KOR::KorDebug("").output() << QStringLiteral("\t\tGeneration: ") +
                                          dateText(generation.firstRestorePoint()) + QStringLiteral(" - ") +
                                          dateText(generation.lastRestorePoint()) + WillBeDeleted +
                                          QLatin1Char('\n');
        loadRestorePointsFromGeneration();
        return;
    }
    if (generations.isEmpty())
        KOR::KorDebug("").output() << QStringLiteral("\tBunch does not contain generations.\n");
    // Nothing is removed, so the run does not end as if it had been.
    emit error(tr("Generation with specified id not found.\n"));
}

void CommandStorageDeleteBackupData::onLoadRestorePointsFromGeneration() {
    const auto response = walkReply<Repo::GetRestorePointList::Response>(
        &CommandStorageDeleteBackupData::loadRestorePointsFromGeneration);
    if (!response)
        return;
    QString lines;
    for (const RestorePoint& point : response->restorePointList()) {
        if (point.backupType() == 0)
            lines += QStringLiteral("\t\t\t       (Full): ");
        else if (point.backupType() == 2)
            lines += QStringLiteral("\t\t\t(Incremental): ");
        lines += dateText(point.startDate()) + WillBeDeleted + QLatin1Char('\n');
    }
    KOR::KorDebug("").output() << lines;
    deleteDataExec();
}

bool CommandStorageDeleteBackupData::deleteDataExec() {
    QSharedPointer<V2::Command::Request> request;
    QUuid commandId;
    if (m_generationValue.isValid()) {
        auto generation = QSharedPointer<Repo::RemoveDataGeneration::Request>::create();
        generation->setConnectionId(m_connectionId);
        generation->setBunchId(m_bunchId);
        generation->setGenerationId(QUuid(m_generationValue.toString()));
        request = generation;
        commandId = Repo::RemoveDataGeneration::CommandId;
    } else {
        auto bunch = QSharedPointer<Repo::RemoveDataBunch::Request>::create();
        bunch->setConnectionId(m_connectionId);
        bunch->setBunchId(m_bunchId);
        request = bunch;
        commandId = Repo::RemoveDataBunch::CommandId;
    }
    Command* command = makeCommand(commandId, request, tr("Communication manager is 0x00"),
                                   tr("Communication command don't registered"));
    if (!command)
        return false;
    if (!parser().isSet(m_confirmOption)) {
        command->deleteLater();
        emit error(tr("Please confirm remove backup data (use parameter --confirm or -c).\n"));
        return false;
    }
    ServiceCall::send(command, this, &CommandStorageDeleteBackupData::onStorageDeleteBackupDataResult);
    return true;
}

void CommandStorageDeleteBackupData::onStorageDeleteBackupDataResult() {
    if (!replyCommand(nullptr))
        return;
    KOR::KorDebug("").output() << tr("Success.\n");
    emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
