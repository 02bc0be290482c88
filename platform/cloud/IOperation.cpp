#include "platform/cloud/IOperation.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/OperationManager.h"

#include <QTimer>

namespace KOR::Cloud {

IOperation::IOperation(const QString& type, const QMap<QString, QVariant>& config)
    : m_type(type)
    , m_config(config) {}

IOperation::~IOperation() = default;

// Only the first call passes, as nothing sets the state back to Created. The zero timer has this
// as its context, so an operation destroyed before the event loop turns is not run.
void IOperation::start() {
    if (m_state != Created)
        return;
    m_state = Running;
    QTimer::singleShot(0, this, &IOperation::execute);
}

void IOperation::remove() {
    OperationManager::instance()->remove(this);
}

void IOperation::execute() {
    m_result = run(m_config);
    // Stored before finished() goes out, so its slots already read the server reached.
    if (!m_result.endpoint.isEmpty())
        m_config.insert(Api::Config::Http::Endpoint, m_result.endpoint);
    m_state = Finished;
    emit finished();
}

} // namespace KOR::Cloud
