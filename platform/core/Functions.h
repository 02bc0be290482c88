#pragma once

#include <QString>

namespace Platform {
// Every fixed wait of the programs passes through here: ZUN_TEST_TIME_SCALE (a factor such as
// 0.001) shortens them so tests need not sit out a 60 s retry delay.
int scaledDelay(int milliseconds);
} // namespace Platform

namespace SHARED::functions {

// Writes the text to the console and ends the process: help screens end with 0, error texts with 1.
[[noreturn]] void custom_exit(const QString& text, int status = 1);

// Waits the given time while the event loop keeps delivering timers, replies and signals.
void handle_event_loop(int milliseconds);

namespace help::transform {
QString from_byte_to_norm(double bytes);
} // namespace help::transform

namespace help::trim {
QString removeTrailingCharacterAfterSlash(const QString& text);
} // namespace help::trim

namespace files_operations {
// The value of a top-level key of a JSON configuration file, or an empty text.
QString get_attrib_from_file(const QString& path, const QString& key);
} // namespace files_operations

} // namespace SHARED::functions
