#pragma once

// A virtual controller behind a new pseudo-terminal: the editor (or px3
// download) opens the terminal's path like a serial port and talks to the
// controller's side of the protocol. Optionally every byte takes the time it
// needs on a wire at the line's baud rate, and a fraction of the bytes is
// lost or damaged in both directions.

#include "device/VirtualController.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace px3cli {

struct EmulatorOptions
{
    px3::ControllerConfig controller;
    double faultRate = 0;
    std::uint64_t seed = 1;
    bool wireTiming = false;
    int baudRate = 56000; // 10 bits per byte on the wire (start, 8 data, stop)
};

class PtyEmulator
{
public:
    static std::expected<std::unique_ptr<PtyEmulator>, std::string> create(const EmulatorOptions &options);
    ~PtyEmulator();
    PtyEmulator(const PtyEmulator &) = delete;
    PtyEmulator &operator=(const PtyEmulator &) = delete;

    // The terminal to open, e.g. /dev/pts/7.
    const std::string &path() const { return m_path; }

    // Plays the controller until `stop` is set (looked at every 50 ms at least).
    void serve(const std::atomic<bool> &stop);

    // Only while serve() is not running.
    px3::VirtualController &controller() { return m_controller; }

    std::uint64_t bytesReceived() const { return m_bytesReceived; }
    std::uint64_t bytesSent() const { return m_bytesSent; }
    std::uint64_t faults() const { return m_toController.dropped() + m_toController.corrupted() + m_toPc.dropped()
                                          + m_toPc.corrupted(); }

private:
    explicit PtyEmulator(const EmulatorOptions &options);

    EmulatorOptions m_options;
    px3::VirtualController m_controller;
    px3::FaultInjector m_toController;
    px3::FaultInjector m_toPc;
    int m_master = -1;
    int m_slave = -1; // held open so the terminal outlives the PC's open and close
    std::string m_path;
    std::atomic<std::uint64_t> m_bytesReceived = 0;
    std::atomic<std::uint64_t> m_bytesSent = 0;
};

} // namespace px3cli
