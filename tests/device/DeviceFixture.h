#pragma once

// A work, a virtual controller wired to an in-memory port, recording dialogs
// and a progress log: everything a device operation needs, nothing waits.

#include "storage/FakeDialogs.h"

#include "device/Image.h"
#include "device/Operations.h"
#include "device/VirtualController.h"

#include <memory>
#include <vector>

struct DeviceBench
{
    explicit DeviceBench(px3::ControllerConfig config = {}) : controller(config) {}

    std::unique_ptr<px3::Work> work = std::make_unique<px3::Work>();
    px3::VirtualController controller;
    px3::VirtualControllerPort port{controller};
    FakeDialogs dialogs;
    std::vector<px3::Progress> progress;
    px3::DeviceEnvironment env{port, "/dev/ttyS0", dialogs, 42,
                               [this](const px3::Progress &p) { progress.push_back(p); }};

    px3::DownloadReport download(bool erase = false) { return px3::HandleDownloadAll(*work, erase, env); }
    px3::DeviceImages images() const { return *px3::buildImages(*work); }

    // True when the controller holds the work exactly as a download leaves it
    // (parameter words from `from`; 0..4 are the controller's calibration).
    bool holdsWork(int from = 5) const
    {
        const px3::DeviceImages im = images();
        const px3::ProgramImage program = px3::withHeader(im.program);
        return controller.programMemory() == program
               && std::equal(im.parameter.begin() + from, im.parameter.end(),
                             controller.parameterMemory().begin() + from);
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto &s : dialogs.shown)
            t.push_back(s.text);
        return t;
    }
};

// Message n in English, for comparing with what the dialogs showed.
inline std::string msg(int n) { return px3::messageText(n, px3::Language::English); }

// A work that uses a bit of everything the images carry, and passes the
// syntax check.
inline std::unique_ptr<px3::Work> busyWork()
{
    using namespace px3;
    auto w = std::make_unique<Work>();
    LadderDiagram &d = w->ladder;
    for (int n = 1; n <= 40; ++n) {
        d.SetContact(1, n, Kind::DIn, (n - 1) % 28 + 1);
        d.SetContact(2, n, Kind::Tmr, (n - 1) % 32 + 1);
        for (int c = 3; c <= ContactColumns; ++c)
            d.SetContact(c, n, Kind::Link, 0);
        for (int c = 1; c <= ContactColumns; ++c)
            d.SetLink(c, n, 1);
        d.SetCoil(n, Kind::Aux, (n - 1) % 48 + 1);
    }
    w->timer(3).setTA(1234);
    w->counter(5).setPreset(77);
    w->counters[6].setType(1);
    w->analogComparators[2].setPreset(-50);
    w->runTimeScreens[4][0].setLine1("S\xFD" "cakl\xFD" "k");
    w->weeklyAlarms[2][1].setOnEnabled(1);
    w->weeklyAlarms[2][1].setOnTime(7 * 60 + 30);
    return w;
}
