/*
 * Gathers the process-wide set-up of a program: heap and exit behaviour, logging, signals,
 * database and TLS. The steps are independent functions and the caller picks the order. Failures
 * of the log and the database do not stop the run.
 */
#include "common/StartUp.h"

#include "common/Ssl.h"
#include "common/UnixSignalHandler.h"
#include "platform/core/KorDebug.h"
#include "platform/core/LogManager.h"
#include "platform/core/Sanitized.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/SharedDefines.h"
#include "platform/network/TlsDefaults.h"
#include "platform/settings/LogFolder.h"
#include "platform/sql/Database.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

namespace ZUN::CLI::StartUp {

void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

namespace {

// _exit() does not flush the C streams, so buffered output would be lost without the flush before
// it.
void endNow(int status, void*) {
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

void endAfterOwnTeardown() {
    // on_exit() is used instead of atexit() because it passes the exit status to the handler.
    if (!Platform::AddressSanitized)
        ::on_exit(&endNow, nullptr);
}

QString stateFolderProblem() {
    return ZUN::Defines::AppPath::to().problem();
}

void initLogManager(const QString& appPrefix) {
    KOR::LogManager* log = KOR::LogManager::instance();
    log->setVerbose(false);
    log->setAppPrefix(appPrefix);
    log->setOutToFile(true);
    log->setOutToStream(false);
    log->setDebug(SHARED::defines::common::isDebug());
    log->setRawOutput(false);
    log->setCrashHandler(false);
    log->setLogLevel(SHARED::defines::common::logLevel());
    // A set folder that has gone and cannot be made again leaves the run with the logs it always had.
    log->setLogPath(ZUN::LogFolder::path());
    // A failed start is repeated once with the fallback folder; the second result is not checked.
    if (log->init())
        return;
    log->setLogPath(ZUN::LogFolder::fallback());
    log->init();
}

int setupUnixSignalHandlers() {
    return UnixSignalHandler::install();
}

void initDatabase() {
    if (!ZUN::SQL::Database::init())
        KOR::KorDebug("ZUN").error() << "Error on init database connection";
}

void initSsl() {
    Ssl::init();
    Ssl::updateSslCertificateCache();
}

void initSslBeforeFirstConnection() {
    Platform::TlsDefaults::recordBeforeFirstUse(&initSsl);
}

} // namespace ZUN::CLI::StartUp
