#pragma once

// The inverse of the image builder: the work that a controller's two memories
// came from, rebuilt so that building it again gives exactly the same images.
// Comments, ladder comments and the settings that never reach the controller
// cannot come back; they keep their new-work values.

#include "Image.h"

#include "model/Operands.h"
#include "model/Work.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace px3 {

// Why an image was refused, and the first word that shows it.
struct ImageFault
{
    enum Reason {
        Erased, // the header reads 0xFFFF: blank, erased, or a download that did not finish
        EndMark, // the end mark after the parameter sections is missing
        OperandCode, // a contact or coil word that no operand has
        Inconsistent, // a word the builder never writes for any work
        Header, // the header words, or its checksum, do not match the program
    };
    Reason reason;
    bool parameterMemory = false; // else program memory
    int word = 0; // word address in its memory
    std::uint16_t value = 0; // what the word holds

    bool operator==(const ImageFault &) const = default;
};

// One line for the user, naming the memory, the word address and what it holds.
std::string imageFaultText(const ImageFault &fault, Language language);

// The program image is taken as the controller holds it, header included;
// parameter words 0..9 (calibration and analog offsets) are the controller's
// own and are not compared. On success the work is complete; on a fault
// nothing of it is returned.
std::expected<std::unique_ptr<Work>, ImageFault> decompileImages(const ProgramImage &program,
                                                                  const ParameterImage &parameter);

// The code page 1254 text whose LCD conversion gives these 16 bytes, trailing
// blanks dropped. Where the conversion merged characters, the lower-case
// Turkish letter (ö, ü) or the plain ASCII letter (i) comes back.
std::string textFromLcd(std::span<const Byte, 16> lcd);

// The first parameter word that a download writes and the decoder compares.
inline constexpr int FirstComparedParameterWord = 10;

} // namespace px3
