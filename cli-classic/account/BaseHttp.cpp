/*
 * Carries the SSL choice between options, stored settings and library configuration, and checks a
 * storage by listing its containers. A listing pass asks the virtual config() for its parameters,
 * so the credentials of the derived type take part. A pass ends as listed, failed or trusted;
 * after a certificate is trusted the listing is started over, since the failed connection produced
 * no containers. Failures are left in errorCode and errorText for the caller to show.
 */
#include "cli-classic/account/BaseHttp.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "common/CloudOperationWait.h"
#include "common/CommonHelpers.h"
#include "common/Ssl.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/OperationManager.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"

#include <QTextStream>

#include <cstdio>

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName::Common;
const QString& StoredUseSsl = ZUN::Info::StorageAccountConfigFormat::Cloud::UseSsl;
} // namespace

BaseHttp::BaseHttp(int type)
    : Base(type) {}

void BaseHttp::setSettings(QMap<QString, QVariant> settings) {
    Base::setSettings(settings);
    // A stored map without the key leaves useSsl at its current value, which starts as true.
    if (settings.contains(StoredUseSsl))
        useSsl = settings.value(StoredUseSsl).toBool();
}

QMap<QString, QVariant> BaseHttp::config() const {
    QMap<QString, QVariant> map = Base::config();
    // Types that do not offer the choice leave the key out altogether, so no SSL value is passed
    // on for them.
    if (sslOption)
        map.insert(KOR::Cloud::Api::Config::Http::UseSsl, useSsl);
    return map;
}

QMap<QString, QVariant> BaseHttp::settings() const {
    QMap<QString, QVariant> map = Base::settings();
    if (sslOption)
        map.insert(StoredUseSsl, useSsl);
    return map;
}

bool BaseHttp::checkOptions(const QMap<QString, QString>& options) {
    // Tests the merged container member, so one loaded from a stored account counts too. Outside
    // standalone mode an empty container gets past this point.
    if (SHARED::defines::common::is_standalone() && container.isEmpty()) {
        errorCode = 3;
        errorText = tr("Container must be specified");
        return false;
    }
    return Base::checkOptions(options);
}

bool BaseHttp::parse(const QMap<QString, QString>& options) {
    if (!Base::parse(options))
        return false;
    // For a type without the SSL option, -ssl is not evaluated here and useSsl keeps its value.
    if (sslOption && has(options, Option::ssl)) {
        const QString value = options.value(Option::ssl);
        if (!ZUN::CLI::CommonHelpers::parseYesNo(value, &useSsl)) {
            errorCode = 15;
            errorText = ZUN::CLI::CommonHelpers::yesNoRefusal(value);
            return false;
        }
        connectionChanged = true;
    }
    return true;
}

// Repeats the listing for as long as the user accepts certificates. If the second pass meets a
// different untrusted certificate, the user is asked again.
bool BaseHttp::listContainers() {
    for (;;) {
        switch (listOnce()) {
        case Pass::Listed:
            return true;
        case Pass::Failed:
            return false;
        // The break leaves the switch, not the loop, so another pass follows.
        case Pass::Trusted:
            break;
        }
    }
}

BaseHttp::Pass BaseHttp::listOnce() {
    // Cleared at the start of a pass so that a failure cannot leave names from an earlier listing
    // behind.
    containerList.clear();
    const QSharedPointer<KOR::Cloud::IOperation> operation =
        KOR::Cloud::OperationManager::instance()->listContainers(config());
    if (!operation) {
        errorCode = 5;
        errorText = tr("Can't load containers.");
        return Pass::Failed;
    }
    ZUN::CLI::CloudOperationWait::runToEnd(*operation);
    if (operation->isError()) {
        // Error 5 leads to the certificate question, and only where certificatePrompt is set;
        // otherwise it is reported like other errors.
        if (operation->errorCode() == 5 && certificatePrompt)
            return trustCertificate(*operation) ? Pass::Trusted : Pass::Failed;
        errorCode = 2;
        errorText = errorHandler(operation->errorCode(), operation->errorMessage());
        return Pass::Failed;
    }
    const auto failed = [this](const QString& text) {
        errorCode = 2;
        errorText = text;
        return Pass::Failed;
    };
    // The absence of an error is not taken as success: the operation must also have finished and
    // be of the expected type before its data is read.
    if (operation->state() != KOR::Cloud::IOperation::Finished)
        return failed(tr("\nUnable to add account: something went wrong."));
    if (operation->type() != KOR::Cloud::OperationType::ListContainers)
        return failed(tr("Operation unknown."));
    const auto* listing = qobject_cast<const KOR::Cloud::Operation::ListContainers*>(operation.data());
    if (!listing)
        return failed(tr("Can't load containers."));
    parseContainers(listing->data());
    return Pass::Listed;
}

// The certificate shown is the one the failed connection received: asking the server again could
// be answered with another one, and the user would trust what nobody showed them.
bool BaseHttp::trustCertificate(const KOR::Cloud::IOperation& operation) {
    const QList<QSslCertificate> chain = operation.peerCertificateChain();
    if (chain.isEmpty()) {
        errorText = tr("Peer certificate is empty. Can not load certificate.");
        return false;
    }
    // Only the first certificate of the chain is shown, and the same object is pinned below, so
    // what the user accepts is what gets stored.
    const KOR::Network::Ssl::Certificate offered(chain.constFirst());
    {
        KOR::KorDebug console("");
        console.output() << tr("To continue working, you need to perform the following action:\n")
                         << ZUN::CLI::Ssl::showSslCertificate(offered);
        for (const QString& problem : operation.certificateProblems())
            console.output() << problem << "\n";
        console.output() << tr("Trust the following certificate? [no]:");
        // The question ends without a newline, so it is flushed to be visible before the program
        // blocks on input.
        console.output().flush();
    }
    QTextStream input(stdin);
    QString answer = QStringLiteral("no");
    input >> answer;
    answer = answer.toLower();
    // Just "yes" and "y" accept, in upper or lower case. Any other word, or end of input, counts
    // as a refusal.
    if (answer != QLatin1String("yes") && answer != QLatin1String("y")) {
        errorCode = 9;
        errorText = tr("\nUnable to add account: the SSL certificate is not trusted.");
        return false;
    }
    // Pin and cache update both come before the return, because listContainers() connects again
    // straight afterwards.
    ZUN::CLI::Ssl::pinSslCertificate(offered);
    ZUN::CLI::Ssl::updateSslCertificateCache();
    return true;
}

} // namespace Cli::Account
