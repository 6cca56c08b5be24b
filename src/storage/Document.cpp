/*
 * Keeps the open work together with its file name and a byte snapshot of its last saved state, and
 * reads and writes work files on disk. The work counts as modified when its current image differs
 * from that snapshot, so each path that loads, creates or writes a work ends with
 * retakeSavedState, while adopting a work clears the snapshot. Opening either imports a Ver 1.1
 * file, recognised by its size, or decodes into a scratch work. Saving encodes the work and hands
 * the bytes to writeFileSafely.
 */
#include "Document.h"

#include "Ver11.h"
#include "WorkFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace px3 {

// m_work must exist before newWork, which initializes it in place and takes its snapshot. The
// language used is still the default Turkish at this point.
Document::Document(Dialogs &dialogs) : m_dialogs(dialogs), m_work(std::make_unique<Work>())
{
    newWork();
}

std::string Document::caption() const
{
    std::string c(ProductName);
    if (!m_fileName.empty())
        c += " - " + m_fileName.filename().string();
    return c;
}

bool Document::modified() const { return savedStateImage(*m_work) != m_savedState; }

void Document::retakeSavedState() { m_savedState = savedStateImage(*m_work); }

void Document::initializeAll()
{
    m_work->Initialize_All();
    m_work->LanguageFlag = m_newWorkLanguage == Language::Turkish ? 1 : 0;
    m_fileName.clear();
    m_readFromDevice = false;
}

void Document::adoptReadWork(std::unique_ptr<Work> work)
{
    m_work = std::move(work);
    m_fileName.clear();
    m_readFromDevice = true;
    m_savedState.clear(); // no saved state matches: unsaved
}

void Document::adoptRecoveredWork(std::unique_ptr<Work> work, const fs::path &fileName)
{
    m_work = std::move(work);
    m_fileName = fileName;
    m_readFromDevice = false;
    m_savedState.clear(); // no saved state matches: unsaved
}

void Document::newWork()
{
    initializeAll();
    retakeSavedState();
}

bool Document::confirmDiscard(int message)
{
    if (!modified())
        return true;
    return m_dialogs.askYesNo(message);
}

OpenOutcome Document::OpenLadderFile(const fs::path &path)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        m_dialogs.errorText("\"" + path.string() + "\"" + messageText(196, m_dialogs.language()));
        return OpenOutcome::Unreadable;
    }
    // A file with no write bit for anyone is refused before any byte is read. One write bit for
    // any class of user is enough to pass.
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writeBits) == fs::perms::none) {
        m_dialogs.errorText("\"" + path.string() + "\"" + messageText(197, m_dialogs.language()));
        return OpenOutcome::Failed;
    }
    // No work is larger than a Ver 2.3 file: a larger one is refused unread.
    auto bytes = readInputFile(path, Ver23FileSize);
    // Above the limit, readInputFile refuses a regular file unread, and that case shows message 47
    // instead of a system error text.
    if (!bytes && bytes.error().tooLarge) {
        m_dialogs.error(47);
        return OpenOutcome::Failed;
    }
    if (!bytes) {
        m_dialogs.errorText(bytes.error().text);
        return OpenOutcome::Unreadable;
    }

    // A Ver 1.1 file is recognised by its exact size alone and imported into a freshly initialized
    // work, so the previous work and its file name are gone whether the import succeeds or not.
    if (bytes->size() == Ver11FileSize) {
        initializeAll();
        const bool ok = importVer11(*bytes, *m_work);
        if (ok)
            m_dialogs.information(67);
        else
            m_dialogs.error(66);
        retakeSavedState();
        return ok ? OpenOutcome::Imported : OpenOutcome::ImportFailed;
    }

    // Decode into a scratch work so a refused file leaves everything as it was.
    auto loaded = std::make_unique<Work>();
    const auto result = decodeWorkFile(*bytes, *loaded);
    if (!result) {
        switch (result.error().error) {
        case ReadError::WrongFile:
            m_dialogs.error(47);
            return OpenOutcome::Failed;
        case ReadError::UnsupportedVersion:
            m_dialogs.errorText(messageText(59, m_dialogs.language()) + versionText(result.error().version)
                                + messageText(60, m_dialogs.language()));
            break;
        case ReadError::InvalidLineCount:
            m_dialogs.error(58);
            break;
        }
        retakeSavedState();
        return OpenOutcome::Refused;
    }

    m_work = std::move(loaded);
    m_readFromDevice = false;
    // An absolute path is kept when it can be formed; otherwise the path as given becomes the file
    // name.
    m_fileName = fs::absolute(path, ec);
    if (ec)
        m_fileName = path;
    if (m_work->WorkVersion < CurrentWorkVersion)
        m_dialogs.information(254);
    retakeSavedState();
    return OpenOutcome::Loaded;
}

std::expected<void, SaveFailure> Document::SaveFile(const fs::path &path, std::int32_t version)
{
    const auto bytes = encodeWorkFile(*m_work, version, randomSeed());
    auto written = writeFileSafely(path, bytes);
    // On a failed write the work, its version and its file name stay as they were, and the saved
    // state is not retaken, so the work still counts as modified.
    if (!written)
        return std::unexpected(SaveFailure{SaveError::CannotWrite, written.error()});
    // WorkVersion and LineCount change only after a successful write, and the snapshot is retaken
    // after them so it includes the new values.
    m_work->WorkVersion = version;
    m_work->LineCount = MaxLadderLines;
    // Only a current-version save adopts the path as the file name and clears readFromDevice. A
    // Ver 2.2 copy leaves the document's file name where it was.
    if (version == CurrentWorkVersion) {
        m_readFromDevice = false;
        std::error_code ec;
        m_fileName = fs::absolute(path, ec);
        if (ec)
            m_fileName = path;
    }
    retakeSavedState();
    return {};
}

std::expected<void, SaveFailure> Document::save()
{
    if (m_fileName.empty())
        return std::unexpected(SaveFailure{SaveError::CannotWrite, "no file name"});
    const auto bytes = encodeWorkFile(*m_work, CurrentWorkVersion, randomSeed());
    auto written = writeFileSafely(m_fileName, bytes, backupName(m_fileName));
    if (!written)
        return std::unexpected(SaveFailure{SaveError::CannotWrite, written.error()});
    m_work->WorkVersion = CurrentWorkVersion;
    m_work->LineCount = MaxLadderLines;
    retakeSavedState();
    return {};
}

std::expected<void, SaveFailure> Document::saveAs(const fs::path &path) { return SaveFile(path, CurrentWorkVersion); }

bool Document::refuseVer22()
{
    const std::string list = CheckVer2_3(*m_work, m_dialogs.language());
    if (list.empty())
        return false;
    m_dialogs.errorText(messageText(244, m_dialogs.language()) + list + ".");
    return true;
}

std::expected<void, SaveFailure> Document::saveAsVer22(const fs::path &path)
{
    if (refuseVer22())
        return std::unexpected(SaveFailure{SaveError::RefusedForVer22, {}});
    return SaveFile(path, Ver22WorkVersion);
}

fs::path backupName(const fs::path &file)
{
    std::string s = file.string();
    // The last four characters are replaced whatever they are, and the whole path string is used:
    // "pump.json" becomes "pump._backup_.ldr", and "a.b" becomes "a.b_backup_.ldr".
    if (s.size() >= 4)
        s.replace(s.size() - 4, 4, "_bac");
    else
        s += "_bac";
    s += "kup_.ldr";
    return fs::path(s);
}

namespace {

std::string systemError(const fs::path &path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

} // namespace

std::expected<std::vector<Byte>, InputFailure> readInputFile(const fs::path &path, std::size_t maxBytes)
{
    const bool standardInput = path == "-";
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(InputFailure{false, systemError(path, errno)});
    const auto closeFd = [&] {
        if (!standardInput)
            ::close(fd);
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        closeFd();
        return std::unexpected(InputFailure{false, systemError(path, error)});
    }
    // A folder is refused even on standard input, but only named paths must be regular files, so a
    // pipe on standard input is read to its end.
    if (S_ISDIR(st.st_mode)) {
        closeFd();
        return std::unexpected(InputFailure{false, systemError(path, EISDIR)});
    }
    if (!standardInput && !S_ISREG(st.st_mode)) {
        closeFd();
        return std::unexpected(InputFailure{false, path.string() + ": not a regular file"});
    }
    const auto tooLarge = [&] {
        return InputFailure{true, path.string() + ": larger than " + std::to_string(maxBytes) + " bytes"};
    };
    if (S_ISREG(st.st_mode) && std::uintmax_t(st.st_size) > maxBytes) {
        closeFd();
        return std::unexpected(tooLarge());
    }
    // With the file accepted, blocking mode is restored so that reads wait for data instead of
    // failing at once.
    if (!standardInput)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // One byte beyond the limit tells a file that grew (or a pipe) from one that fits.
    std::vector<Byte> bytes;
    std::size_t done = 0;
    for (;;) {
        // The buffer grows in 64 KiB steps but never past maxBytes + 1. With maxBytes 100 it is
        // sized 101, and a read that fills all 101 bytes ends the loop with done at 101, which is
        // reported as too large.
        if (bytes.size() < done + 65536)
            bytes.resize(std::min(done + 65536, maxBytes + 1));
        if (done == bytes.size())
            break;
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            closeFd();
            return std::unexpected(InputFailure{false, systemError(path, error)});
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    closeFd();
    if (done > maxBytes)
        return std::unexpected(tooLarge());
    bytes.resize(done);
    return bytes;
}

std::expected<std::vector<Byte>, std::string> readWholeFile(const fs::path &path, std::size_t maxBytes)
{
    auto bytes = readInputFile(path, maxBytes);
    if (!bytes)
        return std::unexpected(std::move(bytes.error().text));
    return std::move(*bytes);
}

namespace {

// The file a path names after following symbolic links, including one that
// names a file not yet there; the path itself when the chain does not end.
fs::path linkTarget(const fs::path &path)
{
    fs::path p = path;
    std::error_code ec;
    // A relative link target is taken from the link's folder. A link to a missing file ends the
    // loop there, since a missing path is not a link. After 40 hops, as in a cycle, the original
    // path is returned.
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return p;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return path;
}

// Permission bits a new file gets from the process's mask.
mode_t newFileMode()
{
    // The mask is read in octal from the Linux /proc status line: a mask of 022 gives 0644 and 077
    // gives 0600. Without that line the result is 0644.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return 0666 & ~mode_t(std::stoul(line.substr(6), nullptr, 8));
    return 0644;
}

// ".pump.ldr.AbC123" and ".pump.ldr.AbC123.bak": what mkstemp made for this file.
bool isOwnTemporary(const std::string &name, const std::string &file)
{
    const std::string prefix = "." + file + ".";
    if (!name.starts_with(prefix))
        return false;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.ends_with(".bak"))
        rest.remove_suffix(4);
    // Only a tail of six letters or digits, with an optional ".bak", matches, so ".pump.ldr.AbC12"
    // or ".pump.ldr.AbC12!" is kept.
    return rest.size() == 6
           && std::all_of(rest.begin(), rest.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

void removeStaleTemporaries(const fs::path &dir, const fs::path &file)
{
    std::error_code ec;
    const std::string name = file.filename().string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        // is_regular_file follows links, so the extra test keeps a symbolic link named like a
        // temporary from being removed.
        if (isOwnTemporary(it->path().filename().string(), name) && it->is_regular_file(kindError)
            && !it->is_symlink(kindError))
            fs::remove(it->path(), kindError);
    }
}

void syncFolder(const fs::path &dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::expected<void, std::string> writeFileSafely(const fs::path &path, std::span<const Byte> bytes,
                                                 const fs::path &backup)
{
    // Working on the link's target keeps the link and puts the temporary in the target's folder,
    // so the rename stays within one file system.
    const fs::path target = linkTarget(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeStaleTemporaries(dir, target);

    struct stat old{};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // An existing path that is not a regular file, such as a device, is refused before anything is
    // created.
    if (replacing && !S_ISREG(old.st_mode))
        return std::unexpected(path.string() + ": not a regular file");

    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return std::unexpected(systemError(path, errno));
    auto fail = [&](const char *what) {
        const std::string err = path.string() + ": " + what + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmpl.c_str());
        return std::unexpected(err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write");
        }
        done += static_cast<std::size_t>(n);
    }
    // A replaced file's owner, group and mode, including set-id and sticky bits, are copied onto
    // the temporary. A new file gets 0666 less the mask. Failures of these calls are ignored.
    if (replacing) {
        // The owner first: changing it may clear set-id bits the mode restores.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            if (::fchown(fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid); // the group alone, where allowed
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }
    // The data is flushed before the rename, so the name never points at a file whose content is
    // not yet on disk.
    if (::fsync(fd) != 0)
        return fail("flush");
    if (::close(fd) != 0) {
        const std::string err = path.string() + ": close: " + std::strerror(errno);
        ::unlink(tmpl.c_str());
        return std::unexpected(err);
    }
    std::error_code ec;
    // The backup is prepared as a copy first, so that if the new file cannot be
    // put in place both the old file and the old backup stay as they were.
    fs::path backupTmp;
    if (!backup.empty() && replacing) {
        // The copy is named like a temporary with ".bak", so one that an interrupted save leaves
        // behind is cleared by the next save. A failed copy only means no backup this time.
        backupTmp = tmpl + ".bak";
        if (!fs::copy_file(target, backupTmp, fs::copy_options::overwrite_existing, ec))
            backupTmp.clear();
    }
    // rename replaces the target in one step, so readers see either the old file or the new one.
    fs::rename(tmpl, target, ec);
    if (ec) {
        const std::string err = path.string() + ": " + ec.message();
        ::unlink(tmpl.c_str());
        if (!backupTmp.empty())
            fs::remove(backupTmp, ec);
        return std::unexpected(err);
    }
    // One generation deep; a failure here (a locked backup) is ignored.
    if (!backupTmp.empty()) {
        fs::rename(backupTmp, backup, ec);
        if (ec)
            fs::remove(backupTmp, ec);
    }
    syncFolder(dir);
    return {};
}

void removePartialOutput(const fs::path &path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link at path is not taken for a regular
    // file, and neither the link nor the file it names is removed.
    if (fs::is_regular_file(fs::symlink_status(path, ec)))
        fs::remove(path, ec);
}

} // namespace px3
