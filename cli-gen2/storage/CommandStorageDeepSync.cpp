#include "cli-gen2/storage/CommandStorageDeepSync.h"

#include "platform/communication/v2/RepositoryData.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace {
namespace Repo = ZUN::Common::Communication::V2::Repository;
using ZUN::Info::Repository::Generation;
} // namespace

HelpLine CommandStorageDeepSync::helpLine() {
    return {QStringLiteral("deep-sync"), tr("storage deepsync")};
}

CommandStorageDeepSync::CommandStorageDeepSync(QObject* parent)
    : CommandStorage(helpLine(), true, parent)
    , m_passwordOption({QStringLiteral("p"), QStringLiteral("password")}, tr("Encryption password"),
                       QStringLiteral("password")) {
    addOption(m_passwordOption, false);
}

void CommandStorageDeepSync::onStorageListResult() {
    if (confirmConnection())
        loadBunchFromConnection();
}

void CommandStorageDeepSync::onLoadBunchFromConnection() {
    if (confirmBunch())
        loadGenerationsFromBunch();
}

void CommandStorageDeepSync::onLoadGenerationsFromBunch() {
    const auto response =
        walkReply<Repo::GetGenerationList::Response>(&CommandStorageDeepSync::loadGenerationsFromBunch);
    if (!response)
        return;
    const QUuid wanted(m_generationValue.toString());
    for (const Generation& generation : response->generationList()) {
        if (generation.id() != wanted)
            continue;
        m_generationId = generation.id();
        if (generation.deepSync() != 1) {
            emit error(tr("Generation does not need synchronization\n"));
        } else if (generation.isEncrypted() && !parser().isSet(m_passwordOption)) {
            KOR::KorDebug("").output()
                << tr("Need password.\n") << tr("Hint: ") + decodedHint(generation.hint()) << "\n";
            emit finished(ShowSuccessYes);
        } else {
            storageDeepSync();
        }
        return;
    }
    // Nothing was started, so the run does not end as if it had been.
    emit error(tr("Generation with specified id not found.\n"));
}

bool CommandStorageDeepSync::storageDeepSync() {
    auto request = QSharedPointer<Repo::StartDeepSync::Request>::create();
    request->setConnectionId(m_connectionId);
    request->setBunchId(m_bunchId);
    request->setGenerationId(QUuid(m_generationValue.toString()));
    // As typed, blanks at the ends included: a plan keeps its encryption password so, and the
    // generation's password is checked against that.
    if (parser().isSet(m_passwordOption))
        request->setPassword(parser().value(m_passwordOption));
    return send(Repo::StartDeepSync::CommandId, request, &CommandStorageDeepSync::onStorageDeepSyncResult,
                tr("Communication manager is 0x00"), tr("Communication command don't registered"));
}

void CommandStorageDeepSync::onStorageDeepSyncResult() {
    if (!walkReply<Repo::StartDeepSync::Response>(nullptr))
        return;
    KOR::KorDebug("").output() << tr("Deep sync success.\n");
    emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
