/*
 * Works out which device path stands behind each of COM1..COM4: serial devices found in a folder
 * are filtered and sorted, environment overrides replace entries, and a typed port name is
 * resolved through the resulting map.
 */
#include "SerialPort.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <tuple>

namespace px3 {

// Out-of-range settings fall back to COM1: 0 or 7 both give 1.
int effectiveCommPort(std::int32_t commPort) { return commPort >= 1 && commPort <= CommPortCount ? commPort : 1; }

std::string commPortName(std::int32_t commPort) { return "COM" + std::to_string(effectiveCommPort(commPort)); }

PortMap makePortMap(std::span<const std::string> detected,
                    const std::array<std::optional<std::string>, CommPortCount> &overrides)
{
    PortMap map;
    for (int i = 0; i < CommPortCount; ++i) {
        // An empty override counts as none. Example: detected ttyS0 and ttyUSB0 with only COM3
        // overridden give COM1 ttyS0, COM2 ttyUSB0, COM3 the override and COM4 empty.
        if (overrides[i] && !overrides[i]->empty())
            map[i] = *overrides[i];
        else if (static_cast<std::size_t>(i) < detected.size())
            map[i] = detected[i];
    }
    return map;
}

namespace {

// (family, number) for sorting: ttyS < ttyUSB < ttyACM, numbers numerically.
std::tuple<int, long, std::string> portOrder(const std::string &path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    constexpr std::string_view families[] = {"ttyS", "ttyUSB", "ttyACM"};
    for (int f = 0; f < 3; ++f) {
        const std::string_view prefix = families[f];
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        long number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The rest must be all digits, so ttyS or ttyUSB0a fall through to family 3; equal numbers
        // (ttyS01, ttyS1) are then ordered by name.
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            return {f, number, name};
    }
    return {3, 0, name};
}

} // namespace

std::vector<std::string> orderSerialPorts(std::vector<std::string> paths)
{
    // Names outside the three families are dropped before sorting, so ttyS10 follows ttyS2 and
    // every ttyS comes before any ttyUSB.
    std::erase_if(paths, [](const std::string &p) { return std::get<0>(portOrder(p)) == 3; });
    std::ranges::sort(paths, {}, portOrder);
    return paths;
}

std::vector<std::string> detectSerialPorts(const std::filesystem::path &devDir)
{
    std::vector<std::string> found;
    std::error_code ec;
    // With the error_code overload, a folder that cannot be opened yields an empty list instead of
    // an exception.
    for (const auto &entry : std::filesystem::directory_iterator(devDir, ec))
        found.push_back(entry.path().string());
    return orderSerialPorts(std::move(found));
}

PortMap portMapFromEnvironment()
{
    std::array<std::optional<std::string>, CommPortCount> overrides;
    for (int i = 0; i < CommPortCount; ++i) {
        const std::string name = "PX3_COM" + std::to_string(i + 1);
        if (const char *value = std::getenv(name.c_str()))
            overrides[i] = value;
    }
    return makePortMap(detectSerialPorts(), overrides);
}

std::string resolvePortName(std::string_view name, const PortMap &map)
{
    // Only exactly four characters ending in 1..4 go through the map, so COM5 or COM10 pass
    // through as paths; an empty map slot gives an empty path, which OpenCommPort refuses as not
    // found.
    if (name.size() == 4 && std::toupper(static_cast<unsigned char>(name[0])) == 'C'
        && std::toupper(static_cast<unsigned char>(name[1])) == 'O'
        && std::toupper(static_cast<unsigned char>(name[2])) == 'M' && name[3] >= '1' && name[3] <= '4')
        return map[name[3] - '1'];
    return std::string(name);
}

} // namespace px3
