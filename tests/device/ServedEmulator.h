#pragma once

// The virtual controller of `px3 emulate` behind a new pseudo-terminal, served
// on its own thread from construction until stop() (or destruction).

#include "PtyEmulator.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

class ServedEmulator
{
public:
    explicit ServedEmulator(px3cli::EmulatorOptions options = {})
    {
        auto created = px3cli::PtyEmulator::create(options);
        if (!created)
            throw std::runtime_error(created.error());
        m_emulator = std::move(*created);
        m_thread = std::thread([this] { m_emulator->serve(m_stop); });
    }
    explicit ServedEmulator(px3::ControllerConfig config) : ServedEmulator(withController(config)) {}
    ~ServedEmulator() { stop(); }
    ServedEmulator(const ServedEmulator &) = delete;
    ServedEmulator &operator=(const ServedEmulator &) = delete;

    // The terminal to open, e.g. /dev/pts/7.
    const std::string &path() const { return m_emulator->path(); }

    // Stops serving (the line goes silent); the controller may be looked at afterwards.
    px3cli::PtyEmulator &stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return *m_emulator;
    }

private:
    static px3cli::EmulatorOptions withController(px3::ControllerConfig config)
    {
        px3cli::EmulatorOptions options;
        options.controller = config;
        return options;
    }

    std::unique_ptr<px3cli::PtyEmulator> m_emulator;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
