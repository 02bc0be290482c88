#pragma once

#include <QString>

namespace Platform {

// The longest a request to a server waits for its answer. Each kind of request has a default of
// its own; the product configuration (config/zunData.conf) may set one bound for all of them,
// "RequestTimeoutSeconds", for a network where servers answer slowly, or quickly enough that a
// dead server should be given up on sooner.
class RequestTimeout {
public:
    // The configured bound in milliseconds when it is a positive number of seconds, else defaultMs.
    static int milliseconds(int defaultMs);
    // "No answer from <server> within <n> s.", the text of a request that ran into its bound.
    static QString noAnswer(const QString& server, int timeoutMs);
};

} // namespace Platform
