/*
 * Fetches the container names of the storage and looks for the requested one among them.
 * listContainers() repeats its request for as long as the server's certificate is untrusted and
 * the user accepts it in trustCertificate(); a good reply goes through parseContainers() into
 * containers, which checkContainer() then searches for containerName. checkConfig() must have
 * filled cloudConfiguration before, since each request is made from it.
 */
#include "cli-gen2/account/BaseAccount.h"

#include "common/CloudOperationWait.h"
#include "common/Ssl.h"
#include "definitions/CloudConfig.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/OperationManager.h"
#include "platform/core/KorDebug.h"
#include "common/Interruption.h"

#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace ZUN::CLI {

// The container listing of the save flow, with the trust prompt for a server certificate that is
// not trusted yet.
bool BaseAccount::listContainers() {
    // parseContainers() appends, so names from an earlier listing would otherwise remain.
    containers.clear();
    for (;;) {
        const QSharedPointer<KOR::Cloud::IOperation> operation =
            KOR::Cloud::OperationManager::instance()->listContainers(cloudConfiguration);
        if (!operation) {
            KOR::KorDebug("").output() << tr("Can't load containers.\n");
            return false;
        }
        CloudOperationWait::runToEnd(*operation);
        if (Interruption::ended())
            return false;

        if (!operation->isError()) {
            // The absence of an error is not enough: an operation that stopped in another state
            // has no complete list to read.
            if (operation->state() != KOR::Cloud::IOperation::Finished) {
                KOR::KorDebug("").output() << tr("\nUnable to add account: something went wrong.\n");
                return false;
            }
            if (operation->type() != KOR::Cloud::OperationType::ListContainers) {
                KOR::KorDebug("").output() << tr("Operation unknown.\n");
                return false;
            }
            auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
            if (!listing) {
                KOR::KorDebug("").output() << tr("Can't load containers.\n");
                return false;
            }
            parseContainers(listing->data());
            return true;
        }
        // With certificatePrompt off, an untrusted certificate is reported below like any other
        // error.
        if (operation->errorCode() == Platform::Cloud::ErrorCode::UntrustedCertificate && certificatePrompt) {
            if (!trustCertificate(*operation))
                return false;
            // Starts a new operation, as the failed one cannot give a list. If the server then
            // shows another untrusted certificate, the user is asked again.
            continue;
        }
        KOR::KorDebug("").output() << operation->errorMessage() << "\n";
        if (operation->errorCode() == Platform::Cloud::ErrorCode::CredentialsRefused)
            KOR::KorDebug("").output() << tr("Authorization problem. Please, check parameters.\n");
        return false;
    }
}

// The certificate shown is the one the failed connection received: asking the server again could
// be answered with another one, and the user would trust what nobody showed them.
bool BaseAccount::trustCertificate(const KOR::Cloud::IOperation& operation) {
    const QList<QSslCertificate> chain = operation.peerCertificateChain();
    if (chain.isEmpty()) {
        KOR::KorDebug("").output() << tr("Peer certificate is empty. Can not load certificate.\n");
        return false;
    }
    // Only the first certificate of the chain is shown and pinned, so the answer covers exactly
    // what was on the screen.
    const KOR::Network::Ssl::Certificate offered(chain.constFirst());
    {
        KOR::KorDebug console("");
        console.output() << tr("To continue working, you need to perform the following action:\n")
                         << Ssl::showSslCertificate(offered);
        for (const QString& problem : operation.certificateProblems())
            console.output() << problem << "\n";
        console.output() << tr("Trust the following certificate? [no]:");
    }
    // The question ends without a line break and the read below blocks, so the text has to be
    // pushed out first.
    KOR::KorDebug::console().flush();
    QTextStream input(stdin);
    QString answer;
    // Reads a single word. "YES" is accepted through toLower(), while closed input leaves the
    // answer empty and so counts as the default, no.
    input >> answer;
    answer = answer.toLower();
    if (answer != QLatin1String("yes") && answer != QLatin1String("y")) {
        KOR::KorDebug("").output() << tr("\nUnable to add account: the SSL certificate is not trusted.\n");
        return false;
    }
    // Pinned before the cache is refreshed, and both before returning true, because the caller
    // connects again at once.
    Ssl::pinSslCertificate(offered);
    Ssl::updateSslCertificateCache();
    return true;
}

void BaseAccount::parseContainers(const QJsonArray& data) {
    for (const QJsonValue& value : data)
        containers.append(value.toObject().value(QStringLiteral("Name")).toString());
}

bool BaseAccount::checkContainer() {
    // The match is exact and case counts: "Backups" is not found when the storage lists "backups".
    if (containers.contains(containerName))
        return true;
    KOR::KorDebug("").output() << tr("The specified container does not exist.\n");
    return false;
}

} // namespace ZUN::CLI
