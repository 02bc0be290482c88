/*
 * Sends an account's fields to the service as one SaveStorage request and turns the reply into
 * signals. exec() fills the request and hands it to ServiceCall with onUpdateComplite() as the
 * receiver, so its return value only tells whether sending worked. The outcome comes later,
 * through that slot.
 */
#include "common/UpdateAccount.h"

#include "common/ServiceCall.h"
#include "platform/communication/v2/Storage.h"
#include "platform/core/KorDebug.h"
#include "platform/product/UserProfiles.h"

namespace ZUN::CLI {

namespace {
namespace V2 = ZUN::Common::Communication::V2;
}

UpdateAccount::UpdateAccount(QUuid id, KOR::Cloud::Type type, const QJsonObject& params,
                             const QString& displayName, const QString& prefix, const QString& errorText,
                             QObject* parent)
    : QObject(parent)
    , m_params(params)
    , m_displayName(displayName)
    , m_id(id)
    , m_type(type)
    , m_prefix(prefix)
    , m_errorText(errorText) {}

UpdateAccount::~UpdateAccount() = default;

bool UpdateAccount::exec() {
    try {
        // An error text given to the constructor stops the run before anything is sent; thrown
        // here, it reaches the same log line as a QString thrown while sending.
        if (!m_errorText.isEmpty())
            throw m_errorText;
        auto request = QSharedPointer<V2::Storage::SaveStorage::Request>::create();
        request->setProfile(ZUN::INFO::UserProfiles::currentName());
        request->setId(m_id);
        request->setDisplayName(m_displayName);
        request->setPrefix(m_prefix);
        request->setParams(m_params.toVariantMap());
        request->setType(m_type);
        // Owned until the answer comes, and freed with this object if the run ends first.
        ServiceCall::send(
            ServiceCall::command(
                V2::Storage::SaveStorage::CommandId, request,
                ServiceCall::Unavailable{QStringLiteral("Communication manager is 0x00"),
                                         QStringLiteral("Communication command is not registered")}),
            this, &UpdateAccount::onUpdateComplite);
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        return false;
    }
}

void UpdateAccount::onUpdateComplite() {
    // sender() is only valid in a slot run by a signal, so this must not be called directly.
    // Without a reply to take, neither error() nor finished() is emitted.
    const V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    QString failure;
    switch (command->status()) {
    case V2::Command::StatusSuccess:
        break;
    case V2::Command::StatusError:
        failure = command->errorMessage();
        break;
    default:
        failure = QStringLiteral("Internal error");
        break;
    }
    if (command->status() != V2::Command::StatusSuccess) {
        KOR::KorDebug("").output() << failure;
        // Comes before finished(), so that a listener that stops at finished() already knows of
        // the failure.
        emit error();
    }
    emit finished();
}

} // namespace ZUN::CLI
