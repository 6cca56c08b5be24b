/*
 * Loads the px3-serialport shared module on first use, looks up its px3_new_serial_port factory
 * and makes a new port from it on every call. The factory pointer is cached in a static, so later
 * calls skip the search; after a failed load it stays null and the next call searches again.
 */
#include "SerialModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace px3cli {

std::expected<std::unique_ptr<px3::SerialPort>, std::string> newSerialPort()
{
    using Factory = px3::SerialPort *(*)();
    static Factory factory = nullptr;
    if (!factory) {
        // Beside px3 in the build tree; in LIBDIR/px3 once installed.
        std::error_code ec;
        // On failure ec is set and the path is empty, so both candidates become relative to the
        // working directory.
        const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        const std::vector<std::filesystem::path> candidates = {bin / "px3-serialport.so",
                                                                bin / PX3_MODULE_DIR / "px3-serialport.so"};
        std::string errors;
        for (const auto &path : candidates) {
            if (!std::filesystem::exists(path, ec))
                continue;
            // Kept loaded until the program ends.
            void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                // Only the last failure is kept, and it goes into the message when no candidate
                // works.
                errors = ::dlerror();
                continue;
            }
            factory = reinterpret_cast<Factory>(::dlsym(module, "px3_new_serial_port"));
            if (factory)
                break;
            errors = path.string() + ": no px3_new_serial_port";
        }
        if (!factory)
            return std::unexpected("cannot load the serial port module px3-serialport.so"
                                   + (errors.empty() ? std::string(" (not installed beside px3)") : ": " + errors));
    }
    // The caller owns the new port.
    return std::unique_ptr<px3::SerialPort>(factory());
}

} // namespace px3cli
