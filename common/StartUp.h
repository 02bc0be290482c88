#pragma once

#include <QString>

// The start-up steps both programs run, in their own order, before their first command.
namespace ZUN::CLI::StartUp {

// Freed heap memory stays with the process up to a few megabytes instead of going back to the
// system at every free: a command that builds and drops a large answer page after page (a content
// listing) would otherwise grow and shrink its heap for each page. The first step of a program.
void keepFreedMemory();

// Why the state folder cannot be used, or empty. Nothing can be logged, stored or asked without
// it, so a program prints the reason and stops before any command.
QString stateFolderProblem();
// The log manager writes to the product's log folder only, never to the console; the prefix names
// the program in its log files.
void initLogManager(const QString& appPrefix);
// Installs SIGHUP, SIGTERM and SIGINT; the result is that of UnixSignalHandler::install().
int setupUnixSignalHandlers();
// Opens the product database; a failure is logged and the run goes on.
void initDatabase();
// The TLS set-up and the service's trusted certificates in the process's cache.
void initSsl();
// Has initSsl() run before the first TLS connection of the run: a command that opens none does
// not read the certificate store.
void initSslBeforeFirstConnection();

} // namespace ZUN::CLI::StartUp
