#pragma once

// Exit codes of every px3 command, and opening a work file the way the
// editor opens it (its messages go through the document's dialogs).

#include "storage/Document.h"

#include <optional>
#include <string>

namespace px3cli {

enum ExitCode : int { ExitOk = 0, ExitRefused = 1, ExitUsage = 2 };

// Empty when the work is loaded; otherwise the exit code. A damaged, foreign,
// read-only or refused file is a refusal; a missing or unreadable one is bad input.
inline std::optional<int> openWork(px3::Document &doc, const std::string &path)
{
    switch (doc.OpenLadderFile(path)) {
    case px3::OpenOutcome::Loaded:
    case px3::OpenOutcome::Imported:
        return std::nullopt;
    case px3::OpenOutcome::ImportFailed:
    case px3::OpenOutcome::Refused:
    case px3::OpenOutcome::Failed:
        return ExitRefused;
    case px3::OpenOutcome::Unreadable:
        return ExitUsage;
    }
    return ExitUsage;
}

} // namespace px3cli
