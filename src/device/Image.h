#pragma once

// The two memory images the controller receives: the program image (the
// compiled ladder diagram, then every parameter table packed as the
// controller reads it, then the end mark) and the parameter image (presets,
// offsets, hystereses, power-on flag values and alarm times). Built from the
// work without changing it.

#include "Protocol.h"

#include "model/Ladder.h"
#include "model/Lcd.h"
#include "model/Messages.h"
#include "model/Work.h"

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

namespace px3 {

using ProgramImage = std::array<std::uint16_t, ProgramWords>;
using ParameterImage = std::array<std::uint16_t, ParameterWords>;

inline constexpr std::size_t CompiledAreaBytes = 14999;
inline constexpr std::size_t ParameterAreaBytes = 725;
inline constexpr int HeaderWords = 32;
inline constexpr std::uint16_t ProgramBodyWords = ProgramWords - HeaderWords; // 7488

// Operand codes of a cell that conducts nothing and of one that always conducts.
inline constexpr std::uint16_t CodeNeverConducts = 0x0100;
inline constexpr std::uint16_t CodeAlwaysConducts = 0x0200;

struct DeviceImages
{
    ProgramImage program{};
    ParameterImage parameter{};
};

// A contact that cannot be compiled: an edge mode on a flag or alarm contact.
struct CellError
{
    int column; // 1..5
    int line; // 1..256
    int message; // 226 rising edge, 227 falling edge
    bool operator==(const CellError &) const = default;
};

// The code of a contact's bit in the contact space; the message number (226
// or 227) when the mode cannot be compiled for the kind.
std::expected<std::uint16_t, int> contactOperandCode(const ContactCell &cell);
// The code of a coil's bit in the coil space; 0 for an empty coil and any
// combination the controller does not know.
std::uint16_t coilOperandCode(const CoilCell &cell);

// Both images with the header words left 0; the list of cells that cannot be
// compiled (every one of them, in line order) when there are any.
std::expected<DeviceImages, std::vector<CellError>> buildImages(const Work &work);

// The builder with its messages: one error per cell that cannot be compiled.
// True when the images are complete; the download must not start otherwise.
bool PrepareDownload(const Work &work, Dialogs &dialogs, DeviceImages &images);

// Words 0..31 as a completed download leaves them, from words 32..7519.
std::array<std::uint16_t, HeaderWords> buildHeader(const ProgramImage &program);

// The program image with its header filled in, as the controller holds it
// after a download.
ProgramImage withHeader(const ProgramImage &program);

// The image bytes, low byte first, for files and comparisons.
std::vector<Byte> imageBytes(std::span<const std::uint16_t> words);

// --- named areas, for telling where two images differ ---

struct ImageArea
{
    std::size_t offset; // bytes
    std::size_t size;
    Bilingual name;
};

std::span<const ImageArea> programImageAreas();
std::span<const ImageArea> parameterImageAreas();

// The areas whose bytes differ between two images, in image order.
std::vector<const ImageArea *> differingAreas(std::span<const ImageArea> areas, std::span<const std::uint16_t> a,
                                              std::span<const std::uint16_t> b, std::size_t fromWord = 0);

} // namespace px3
