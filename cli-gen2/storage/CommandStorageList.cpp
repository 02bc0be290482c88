#include "cli-gen2/storage/CommandStorageList.h"

#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Repository.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace {
namespace V2 = ZUN::Common::Communication::V2;
namespace Repo = ZUN::Common::Communication::V2::Repository;
using ZUN::Info::Repository::Bunch;
using ZUN::Info::Repository::Generation;

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}
} // namespace

HelpLine CommandStorageList::helpLine() {
    return {QStringLiteral("list"), tr("storage list")};
}

CommandStorageList::CommandStorageList(QObject* parent)
    : CommandStorage(helpLine(), false, parent) {}

void CommandStorageList::onStorageListResult() {
    const auto response = walkReply<V2::GetConnection::Response>(&CommandStorageList::storageList);
    if (!response)
        return;
    for (const ZUN::Info::Storage::Connection& connection : response->connections()) {
        if (connection.id() == m_connectionId)
            KOR::KorDebug("").output()
                << QStringLiteral("Storage: ") + connection.displayName() + QLatin1Char('\n');
    }
    loadBunchFromConnection();
}

void CommandStorageList::onLoadBunchFromConnection() {
    const auto response =
        walkReply<Repo::GetBunchList::Response>(&CommandStorageList::loadBunchFromConnection);
    if (!response)
        return;
    const QList<Bunch> bunches = response->bunchList();
    if (chooseBunch(bunches)) {
        KOR::KorDebug("").output() << QStringLiteral("\tBunch: ") + m_bunchName + QLatin1Char(' ') +
                                          idText(m_bunchId) + QLatin1Char('\n');
        loadGenerationsFromBunch();
        return;
    }
    QString lines;
    if (bunches.isEmpty())
        lines = QStringLiteral("\tStorage does not contain bunches\n");
    for (const Bunch& bunch : bunches)
        lines += QStringLiteral("\tBunch: ") + bunch.displayName() + QLatin1Char(' ') + idText(bunch.id()) +
                 QLatin1Char('\n');
    KOR::KorDebug("").output() << lines;
    emit finished(ShowSuccessYes);
}

void CommandStorageList::onLoadGenerationsFromBunch() {
    const auto response =
        walkReply<Repo::GetGenerationList::Response>(&CommandStorageList::loadGenerationsFromBunch);
    if (!response)
        return;
    const QList<Generation> generations = response->generationList();
    if (m_generationValue.isValid()) {
        const QUuid wanted(m_generationValue.toString());
        for (const Generation& generation : generations) {
            if (generation.id() != wanted)
                continue;
            m_generationId = generation.id();
            generationInfo(generation);
            loadRestorePointsFromGeneration();
            return;
        }
    }
    if (generations.isEmpty())
        KOR::KorDebug("").output() << QStringLiteral("\tBunch does not contain generations.\n");
    for (const Generation& generation : generations)
        generationInfo(generation);
    emit finished(ShowSuccessYes);
}

void CommandStorageList::generationInfo(const Generation& generation) const {
    QString line = QStringLiteral("\t\tGeneration: ") + dateText(generation.firstRestorePoint()) +
                   QStringLiteral(" - ") + dateText(generation.lastRestorePoint()) + QLatin1Char(' ') +
                   idText(generation.id());
    if (generation.warningCount() > 0)
        line += QStringLiteral(" - Warnings");
    if (generation.errorCount() > 0)
        line += QStringLiteral(" - Errors");
    if (generation.deepSync() == 1)
        line += QStringLiteral(" - Need deep sync");
    if (generation.isEncrypted())
        line += QStringLiteral(" - Encrypted");
    if (parser().isSet(m_hintOption) && !generation.hint().isEmpty())
        line += QStringLiteral(" - Hint : ") + decodedHint(generation.hint());
    KOR::KorDebug("").output() << line + QLatin1Char('\n');
}

} // namespace ZUN::CLI
