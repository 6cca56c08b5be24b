#pragma once

// The controllers this editor knows by their device type code. Bit 6 of the
// code tells that the controller has a real-time clock.

#include <cstdint>
#include <span>
#include <string_view>

namespace px3 {

struct DeviceModel
{
    std::uint16_t typeCode;
    std::string_view name;
    bool downloadable; // the download accepts it; the last rows are identified only
};

// Twelve rows; the first ten may be downloaded to.
std::span<const DeviceModel> DeviceModelTable();

enum class ModelLookup { Download, Identify };

// The model name, or empty when the code is not in the table the lookup uses.
std::string_view modelName(std::uint16_t typeCode, ModelLookup lookup);

inline bool deviceHasClock(std::uint16_t typeCode) { return (typeCode & 0x40) != 0; }

// Answers that only a modem gives: device type 1, firmware version 0.
inline constexpr std::uint16_t ModemDeviceType = 1;
inline constexpr std::uint16_t ModemFirmwareVersion = 0;

// The one firmware version a download accepts: 2.3.
inline constexpr std::uint16_t RequiredFirmwareVersion = 0x0203;

} // namespace px3
