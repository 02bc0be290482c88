#pragma once

#include "platform/communication/ServiceBackend.h"

#include <QString>

namespace Platform {

// Thrown by a handler to refuse a request: the caller sees a reply error (classic) or status 3
// with the message (second generation).
struct ServiceError {
    QString message;
    int status = 3;
};

} // namespace Platform
