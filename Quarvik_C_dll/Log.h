// "log.txt": one open-append-close per message, so every line written before
// a crash of the game survives.
#pragma once

namespace quarvik {

// Appends one line. Dropped when the log cannot be opened (never started, or
// the folder is read-only). Only a regular "log.txt" is ever written: a
// symlink, FIFO or device is left alone and stderr says once that the run
// goes without a log.
void log_line(const char* message);
// Formats "%i"-style messages first.
void log_format(const char* format, int value);

} // namespace quarvik
