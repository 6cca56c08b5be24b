#pragma once

// The one open work with its file name and saved state: New, Open, Save,
// Save As and Save As Ver. 2.2, the "modified" test and the caption. The main
// window and the command line both drive it; questions and messages go through
// the Dialogs interface.

#include "model/Messages.h"
#include "model/Work.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace px3 {

inline constexpr std::string_view ProductName = "PX3 Ladder Editor V2.3 Rev.C";

enum class OpenOutcome {
    Loaded, // a 514/515 file was read (message 254 shown for an older one)
    Imported, // a Ver 1.1 file was imported (message 67); the work has no file name
    ImportFailed, // a damaged Ver 1.1 file (message 66); the work is a new work
    Refused, // version or line count refused (59+60 or 58); work unchanged, counts as saved
    Failed, // read-only (197) or wrong file (47): nothing changed
    Unreadable, // missing (196) or not readable: nothing changed
};

enum class SaveError { CannotWrite, RefusedForVer22 };

struct SaveFailure
{
    SaveError error;
    std::string detail; // the system's error text, for the report
};

class Document
{
public:
    explicit Document(Dialogs &dialogs);

    Work &work() { return *m_work; }
    const Work &work() const { return *m_work; }
    Language language() const { return m_work->language(); }

    const std::filesystem::path &fileName() const { return m_fileName; }
    // Product name, then " - " and the file name without its folder when there is one.
    std::string caption() const;

    bool modified() const;
    void retakeSavedState();

    // Initialize_All and a new saved state; no question asked.
    void newWork();
    // The language new works start in (the user's last choice); Turkish
    // unless told otherwise.
    void setNewWorkLanguage(Language lang) { m_newWorkLanguage = lang; }

    // A work read back from a controller: no file name, unsaved until saved
    // (the modified test says so), marked as read from a device.
    void adoptReadWork(std::unique_ptr<Work> work);
    // A work restored from a recovery copy: it belongs to `fileName` (empty
    // for a work that had none) and is unsaved until saved.
    void adoptRecoveredWork(std::unique_ptr<Work> work, const std::filesystem::path &fileName);
    // True from adoptReadWork until the work is saved under a name or replaced.
    bool readFromDevice() const { return m_readFromDevice; }

    // Message 52/53/20 when modified; true when it is fine to go on.
    bool confirmNew() { return confirmDiscard(52); }
    bool confirmOpen() { return confirmDiscard(53); }
    bool ConfirmExit() { return confirmDiscard(20); }

    OpenOutcome OpenLadderFile(const std::filesystem::path &path);

    // Writes the work; 515 makes the path the current file name, 514 does not.
    // The file is written to a temporary file beside it and renamed into place,
    // so a failed save leaves the old file as it was.
    std::expected<void, SaveFailure> SaveFile(const std::filesystem::path &path, std::int32_t version);

    // Save: under the current file name with a one-generation backup
    // (pump.ldr keeps its previous content as pump_backup_.ldr). Requires a file name.
    std::expected<void, SaveFailure> save();
    std::expected<void, SaveFailure> saveAs(const std::filesystem::path &path);
    // Shows message 244 with the list and refuses when the work uses what 514 cannot hold.
    std::expected<void, SaveFailure> saveAsVer22(const std::filesystem::path &path);
    // True when saveAsVer22 would refuse; shows message 244 then.
    bool refuseVer22();

private:
    bool confirmDiscard(int message);
    void initializeAll();

    Dialogs &m_dialogs;
    std::unique_ptr<Work> m_work;
    std::filesystem::path m_fileName;
    std::vector<Byte> m_savedState;
    bool m_readFromDevice = false;
    Language m_newWorkLanguage = Language::Turkish;
};

// "pump.ldr" → "pump_backup_.ldr": the last four characters become "_bac",
// then "kup_.ldr" is appended. Shorter names get "_backup_.ldr" appended.
std::filesystem::path backupName(const std::filesystem::path &file);

// What input files may weigh: a JSON document or a script.
inline constexpr std::size_t MaxTextFileSize = std::size_t(64) << 20;

struct InputFailure
{
    bool tooLarge = false; // a regular file above the limit: nothing was read
    std::string text;      // "pump.ldr: Is a directory"
};

// Reads a regular file, or standard input for "-", of at most maxBytes.
// A folder, a FIFO or a device is refused without waiting on it, and a file
// above the limit without reading it.
std::expected<std::vector<Byte>, InputFailure> readInputFile(const std::filesystem::path &path,
                                                            std::size_t maxBytes = MaxTextFileSize);
// readInputFile with the failure as its text.
std::expected<std::vector<Byte>, std::string> readWholeFile(const std::filesystem::path &path,
                                                            std::size_t maxBytes = MaxTextFileSize);

// Writes through a temporary file beside the file, flushes it, renames it into
// place and flushes the folder. The file keeps its permission bits and, where
// allowed, its owner; a symbolic link stays and the file it names is replaced.
// Temporaries an interrupted save of the same file left behind are removed.
std::expected<void, std::string> writeFileSafely(const std::filesystem::path &path, std::span<const Byte> bytes,
                                                 const std::filesystem::path &backup = {});

// Removes what a failed write left at `path` when it is a regular file (never
// a device such as /dev/null given as an output).
void removePartialOutput(const std::filesystem::path &path);

} // namespace px3
