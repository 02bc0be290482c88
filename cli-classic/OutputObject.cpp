#include "cli-classic/OutputObject.h"

#include "cli-classic/JsonKeys.h"
#include "cli-classic/Settings.h"
#include "platform/core/KorDebug.h"

#include <QJsonDocument>

namespace Cli::Json {

OutputObject* OutputObject::instance() {
    static OutputObject object;
    return &object;
}

// The console stream is made first, so that it outlives this object at process exit and what
// went to it before stands before the document.
OutputObject::OutputObject() {
    KOR::KorDebug::console();
}

OutputObject::~OutputObject() {
    if (Settings::outputType() != Settings::JsonOutput)
        return;
    QTextStream& console = KOR::KorDebug::console();
    console << toString();
    console.flush();
}

QString OutputObject::toString() {
    if (!m_errors.isEmpty()) {
        m_object.insert(Commands::Json::BaseObject::Errors, m_errors);
        m_object.insert(Commands::Json::BaseObject::Result, Commands::Json::BaseObject::ResultValue::Fail);
    }
    return QString::fromUtf8(QJsonDocument(m_object).toJson(QJsonDocument::Compact));
}

} // namespace Cli::Json
