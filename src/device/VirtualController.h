#pragma once

// The controller's end of the serial link, played in software: its two
// memories and four addresses, the link key, the erase, the offsets in
// parameter words 5..9, device type and firmware version, the calibration
// (readings that drift a little and follow the nudges, the relay test, the
// stop steps) and the clock (its fields, output and trim register). Every operation of the PC
// starts with a ping under the fixed key; the controller takes such a ping
// whatever key it holds from the last operation, and goes back to the fixed
// key with it. It is fed the bytes the PC
// sends and returns the bytes it answers; the transport around it (a
// pseudo-terminal, an in-memory port) decides about time and line faults.

#include "Protocol.h"
#include "SerialPort.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <span>
#include <vector>

namespace px3 {

struct ControllerConfig
{
    std::uint16_t deviceType = 0x0142; // PX3-101-K, with a clock
    std::uint16_t firmwareVersion = 0x0203;
    bool eraseTakes = true; // false: the erase command is acknowledged but changes nothing
};

class VirtualController
{
public:
    explicit VirtualController(ControllerConfig config = {});

    // One byte from the PC; the answer, if this byte completed a unit, is
    // appended to `out`.
    void receive(Byte byte, std::vector<Byte> &out);
    void receive(std::span<const Byte> bytes, std::vector<Byte> &out);

    // The line has been quiet for longer than a unit takes: a half-received
    // packet or block is dropped, as the controller would after its own
    // inter-byte time-out.
    void lineIdle();

    std::array<std::uint16_t, ProgramWords> &programMemory() { return m_program; }
    const std::array<std::uint16_t, ProgramWords> &programMemory() const { return m_program; }
    std::array<std::uint16_t, ParameterWords> &parameterMemory() { return m_parameter; }
    const std::array<std::uint16_t, ParameterWords> &parameterMemory() const { return m_parameter; }

    ControllerConfig &config() { return m_config; }
    Byte linkKey() const { return m_key; }

    // Every command packet that passed its sum, in order.
    const std::vector<PacketFields> &commands() const { return m_commands; }
    // Commands that changed memory (word and block writes, erase).
    int memoryWrites() const { return m_memoryWrites; }
    int resets() const { return m_resets; }
    // Clock fields as last set by sub-commands 11..16 (BCD) and the trim register.
    const std::array<Byte, 6> &clockFields() const { return m_clock; }
    Byte clockTrim() const { return m_trim; }
    // Times the date/time setting was ended (sub-command 17).
    int clockSettings() const { return m_clockSettings; }
    bool clockOutput() const { return m_clockOutput; }
    bool relaysOn() const { return m_relaysOn; }
    // Between the start of calibration and its last stop step.
    bool calibrating() const { return m_calibrating; }
    int calibrationsSaved() const { return m_calibrationsSaved; }

private:
    void handlePacket(const Packet &packet, std::vector<Byte> &out);
    void handleService(const PacketFields &f, std::vector<Byte> &out);
    void handleBlock(std::vector<Byte> &out);
    void reply(Byte code, std::uint16_t value, std::vector<Byte> &out);
    void sendBlock(std::span<const std::uint16_t> memory, int &address, std::vector<Byte> &out);
    int drift();

    ControllerConfig m_config;
    std::array<std::uint16_t, ProgramWords> m_program{};
    std::array<std::uint16_t, ParameterWords> m_parameter{};
    int m_programRead = 0;
    int m_programWrite = 0;
    int m_parameterRead = 0;
    int m_parameterWrite = 0;
    Byte m_key = FixedLinkKey;
    std::vector<Byte> m_packet;
    bool m_expectBlock = false;
    std::vector<Byte> m_block;
    std::vector<PacketFields> m_commands;
    int m_memoryWrites = 0;
    int m_resets = 0;
    std::array<Byte, 6> m_clock{};
    Byte m_trim = 0x80; // fine range, no correction
    int m_clockSettings = 0;
    bool m_clockOutput = false;
    bool m_relaysOn = false;
    bool m_calibrating = false;
    int m_calibrationsSaved = 0;
    std::uint64_t m_readings = 0;
};

// Drops or corrupts bytes at a given rate, repeatably for a given seed: half
// of the faults lose the byte, half flip one of its bits.
class FaultInjector
{
public:
    explicit FaultInjector(double rate = 0, std::uint64_t seed = 1) : m_rate(rate), m_random(seed) {}

    bool active() const { return m_rate > 0; }
    // The bytes that reach the other end.
    void pass(std::span<const Byte> in, std::vector<Byte> &out);

    std::uint64_t dropped() const { return m_dropped; }
    std::uint64_t corrupted() const { return m_corrupted; }

private:
    double m_rate;
    std::mt19937_64 m_random;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_corrupted = 0;
};

// A serial port wired straight to a VirtualController, for tests and
// benchmarks: nothing waits, a read that finds too few bytes returns at once
// as if its time-out had passed (and the controller saw the line go quiet).
class VirtualControllerPort : public SerialPort
{
public:
    explicit VirtualControllerPort(VirtualController &controller) : m_controller(controller) {}

    enum class Fault {
        LoseCommand, // the packet (and a block after it) never reaches the controller
        LoseReply, // the controller acts, but its answer is lost
        ShortReply, // the answer arrives without its last byte
    };
    // Faults by the number of the command packet (0-based, counting every
    // 4-byte write of the PC).
    void injectFault(std::size_t packetIndex, Fault fault) { m_faults[packetIndex] = fault; }
    // Random line faults in both directions.
    void setLineFaults(double rate, std::uint64_t seed) { m_lineFaults = FaultInjector(rate, seed); }

    void setOpenFails(bool fails) { m_openFails = fails; }
    // A pseudo-terminal has no modem lines to lower.
    void setModemLinesMissing(bool missing) { m_modemLinesMissing = missing; }

    std::expected<void, PortError> open(const std::string &path) override;
    std::expected<void, PortError> configure(const LineSettings &settings) override;
    std::expected<void, PortError> setDtrRts(bool dtr, bool rts) override;
    void purge(PurgeDirection direction) override;
    std::size_t write(std::span<const Byte> data, std::chrono::milliseconds timeout) override;
    std::size_t read(std::span<Byte> buffer, std::chrono::milliseconds timeout) override;
    void close() override;
    bool isOpen() const override { return m_open; }

    // Everything the PC wrote, in order.
    const std::vector<Byte> &written() const { return m_written; }
    std::size_t packetsWritten() const { return m_packetIndex; }
    int timeouts() const { return m_timeouts; }
    const std::string &openedPath() const { return m_path; }
    const LineSettings &settings() const { return m_settings; }
    bool dtr() const { return m_dtr; }
    bool rts() const { return m_rts; }
    int opens() const { return m_opens; }
    int closes() const { return m_closes; }

private:
    VirtualController &m_controller;
    std::map<std::size_t, Fault> m_faults;
    FaultInjector m_lineFaults;
    bool m_openFails = false;
    bool m_modemLinesMissing = false;
    bool m_open = false;
    std::string m_path;
    LineSettings m_settings;
    bool m_dtr = true;
    bool m_rts = true;
    std::deque<Byte> m_received;
    std::vector<Byte> m_written;
    std::size_t m_packetIndex = 0;
    std::optional<Fault> m_currentFault;
    int m_timeouts = 0;
    int m_opens = 0;
    int m_closes = 0;
};

} // namespace px3
