#pragma once

// Line state and baud rates beyond the standard list (56000 is not on it),
// through the Linux termios2 interface.

#include <array>

namespace px3cli {

// The complete line state of a terminal, opaque to the caller.
struct SavedLine
{
    alignas(8) std::array<unsigned char, 96> bytes{};
    bool valid = false;
};

bool saveLine(int fd, SavedLine &saved);
// Puts the line state back at once.
bool restoreLine(int fd, const SavedLine &saved);
// 0 or the errno of the failure.
int setBaudRate(int fd, int baud);

} // namespace px3cli
