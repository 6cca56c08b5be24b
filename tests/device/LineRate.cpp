// The line's actual output rate through the kernel's termios2 interface,
// whose header cannot share a translation unit with <termios.h>: a rate off
// the standard list (56000) shows only there.

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace px3test {

int lineRate(int fd)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    return static_cast<int>(t.c_ospeed);
}

} // namespace px3test
