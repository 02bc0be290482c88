/*
 * Registers the export and import commands, which unpack the request and pass it with the plan
 * store to ConfigurationTransfer. A refused export becomes the reply's error text, while an import
 * describes its failures in the object it returns.
 */
#include "definitions/ClassicCommands.h"
#include "platform/service/ConfigurationTransfer.h"
#include "platform/service/Service.h"

namespace Platform {

namespace {
namespace Export = ZUN::Common::Communication::Commands::Format::System::ExportConfiguration;
namespace Import = ZUN::Common::Communication::Commands::Format::System::ImportConfiguration;
} // namespace

// Export and import of the whole configuration through a real file at the path the program sends.
void registerConfigurationHandlers(Service& service) {
    // The handlers keep this reference, so the parts must live as long as the handlers can be
    // called.
    ServiceParts& parts = service.parts();
    service.addClassic(Export::Name, [&parts](const QJsonObject& params) {
        const QString path = params.value(Export::Request::Path).toString();
        try {
            ConfigurationTransfer::exportTo(parts.plans(), path,
                                            params.value(Export::Request::RemovePasswords).toBool(false));
        } catch (const ServiceError& refused) {
            // A refusal carries no file member; success below carries the path and an empty error.
            return QJsonObject{{Export::Reply::Error, refused.message}};
        }
        return QJsonObject{{Export::Reply::Error, QString()}, {Export::Reply::File, path}};
    });
    service.addClassic(Import::Name, [&parts](const QJsonObject& params) {
        return ConfigurationTransfer::importFrom(
            parts.plans(), params.value(Import::Request::FilePath).toString(),
            params.value(Import::Request::ReplaceBackupPrefix).toBool(false));
    });
}

} // namespace Platform
