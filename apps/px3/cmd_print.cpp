/*
 * Hands px3 print over to the px3-print program that sits in the same directory as the running
 * executable, found through /proc/self/exe. The process is replaced by execv, so control comes
 * back only when the program could not be started.
 */
#include "cmd_print.h"

#include "OpenWork.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <unistd.h>

namespace px3cli {

int runPrinter(const PrintArguments &a)
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string printer = (ec ? std::filesystem::path() : self.parent_path() / "px3-print").string();
    const char *argv[] = {"px3-print",    a.work.c_str(),     a.output.c_str(), a.sections.c_str(),
                          a.rows.c_str(), a.language.c_str(), nullptr};
    // Output still buffered in std::cout would be lost when execv replaces the process image.
    std::cout.flush();
    if (!printer.empty())
        ::execv(printer.c_str(), const_cast<char *const *>(argv));
    std::cerr << "px3: cannot run " << (printer.empty() ? std::string("px3-print") : printer) << ": "
              << std::strerror(errno) << '\n';
    return ExitUsage;
}

} // namespace px3cli
