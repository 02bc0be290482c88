#include "cli-classic/account/UpdateAccount.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/product/UserProfiles.h"
#include "common/Interruption.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Save = Format::Storage::SaveStorage;

// Texts stay strings, booleans and numbers stay what they are, a UUID becomes its braced text.
QJsonObject toJson(const QMap<QString, QVariant>& settings) {
    QJsonObject object;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (it.value().userType() == QMetaType::QUuid)
            object.insert(it.key(), it.value().toUuid().toString(QUuid::WithBraces));
        else if (it.value().userType() == QMetaType::QByteArray)
            object.insert(it.key(), QString::fromUtf8(it.value().toByteArray()));
        else
            object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return object;
}

// A save the run's end cut short has no answer to show.
bool fail(const QString& text) {
    if (!ZUN::CLI::Interruption::ended())
        KOR::KorDebug("").output() << text << "\n";
    return false;
}
} // namespace

bool UpdateAccount(const QMap<QString, QVariant>& settings, const QUuid& id, const QString& displayName,
                   const QString& prefix, int type) {
    namespace ServiceCall = ZUN::CLI::ServiceCall;
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ServiceCall::Classic* command = ServiceCall::classic(Save::Name, &refusal);
    if (!command)
        return fail(ServiceCall::Unavailable{QStringLiteral("Commnunication manager is 0x00"),
                                             QStringLiteral("Commnunication command don't registrate")}
                        .textFor(refusal));
    const QJsonObject params{
        {Save::Request::Profile, ZUN::INFO::UserProfiles::currentName()},
        {Save::Request::ID, id.toString(QUuid::WithBraces)},
        {Save::Request::DisplayName, displayName},
        {Save::Request::Prefix, prefix},
        {Save::Request::Params, toJson(settings)},
        {Save::Request::Type, type},
    };
    ServiceCall::setParams(command, params);
    QJsonObject data;
    QString failure;
    if (!ServiceCall::sendAndWait(command, &data, &failure))
        return fail(failure);
    if (data.value(Save::Reply::Key).toString() == Save::Reply::Value::Error)
        return fail(QStringLiteral("Error on exec command"));
    return true;
}
