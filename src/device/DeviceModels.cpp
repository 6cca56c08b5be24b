/*
 * Finds controller models by device type code in a fixed twelve-row table, in which a flag marks
 * the rows a download may target.
 */
#include "DeviceModels.h"

#include <array>

namespace px3 {

namespace {

constexpr std::array<DeviceModel, 12> Models = {{
    {0x0102, "PX3-101", true},
    {0x0103, "PX3-102", true},
    {0x0104, "PX3-103", true},
    {0x0105, "PX3-104", true},
    {0x0122, "PX3-105", true},
    {0x0123, "PX3-106", true},
    {0x0142, "PX3-101-K", true},
    {0x0143, "PX3-102-K", true},
    {0x0144, "PX3-103-K", true},
    {0x0145, "PX3-104-K", true},
    {0x0182, "PX3-107", false},
    {0x0183, "PX3-108", false},
}};

} // namespace

std::span<const DeviceModel> DeviceModelTable() { return Models; }

// The first matching row wins. A Download lookup passes over rows whose flag is false, while
// Identify accepts every row, so 0x0182 gets a name only when identifying.
std::string_view modelName(std::uint16_t typeCode, ModelLookup lookup)
{
    for (const DeviceModel &m : Models)
        if (m.typeCode == typeCode && (m.downloadable || lookup == ModelLookup::Identify))
            return m.name;
    return {};
}

} // namespace px3
