#pragma once

#include <QString>

// The start-up steps both programs run, in their own order, before their first command.
namespace ZUN::CLI::StartUp {

// Freed heap memory stays with the process up to a few megabytes instead of going back to the
// system at every free: a command that builds and drops a large answer page after page (a content
// listing) would otherwise grow and shrink its heap for each page. The first step of a program.
void keepFreedMemory();

// The program's end skips the exit handlers and finalisers of the shared libraries it links (and
// the C library's own last pass over its streams): they only hand memory back to a process that is
// ending, and their code, cold until then, cost each run about 0.7 MB of resident pages, a third of
// what `zunV2 version` holds over a bare Qt program. Every exit-time destructor of the program's
// own still runs first, the C streams are flushed and the exit status is kept. Called from the
// program's first constructor (main.cpp): the handler registered before all of the program's
// destructors runs after them. Sanitized builds end in full, for the leak check that runs there.
void endAfterOwnTeardown();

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
