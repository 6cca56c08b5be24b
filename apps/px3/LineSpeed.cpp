// The kernel's termios2 interface, kept apart because its header cannot share
// a translation unit with <termios.h>. It reads and writes the whole line
// state including any baud rate, standard or not.

#include "LineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace px3cli {

static_assert(sizeof(termios2) <= sizeof(SavedLine::bytes));

bool saveLine(int fd, SavedLine &saved)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    std::memcpy(saved.bytes.data(), &t, sizeof t);
    saved.valid = true;
    return true;
}

bool restoreLine(int fd, const SavedLine &saved)
{
    if (!saved.valid)
        return false;
    termios2 t{};
    std::memcpy(&t, saved.bytes.data(), sizeof t);
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

int setBaudRate(int fd, int baud)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return errno;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    if (::ioctl(fd, TCSETS2, &t) != 0)
        return errno;
    return 0;
}

} // namespace px3cli
