#pragma once

// The exit statuses of the programs, named in one place: README's table lists these values.
// A shell reports a process ended by a signal as 128 plus the signal's number; the programs end
// their run themselves on SIGINT and SIGTERM and report the same, so scripts see the usual codes.
namespace ZUN::CLI::ExitStatus {

// The command did what it was asked, or a help screen was printed.
constexpr int Success = 0;
// The command line was not understood: a word that names no command, or options the command refused.
constexpr int UsageError = 2;
// The run was ended by SIGINT (128 + 2).
constexpr int Interrupted = 130;
// The run was ended by SIGTERM (128 + 15).
constexpr int Terminated = 143;
// The command could not do what it was asked and said why.
constexpr int Failure = 255;

// The classic program zun keeps its own failure statuses; success, 130 and 143 are the same.
namespace Classic {
// An error screen was shown, or the command printed why it could not do what it was asked.
constexpr int Failure = 1;
// The first word names no command of the program's table.
constexpr int UnknownCommand = 2;
} // namespace Classic

} // namespace ZUN::CLI::ExitStatus
