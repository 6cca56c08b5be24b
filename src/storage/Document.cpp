#include "Document.h"

#include "Ver11.h"
#include "WorkFile.h"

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
    m_fileName.clear();
    if (m_resetHook)
        m_resetHook();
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
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writeBits) == fs::perms::none) {
        m_dialogs.errorText("\"" + path.string() + "\"" + messageText(197, m_dialogs.language()));
        return OpenOutcome::Failed;
    }
    auto bytes = readWholeFile(path);
    if (!bytes) {
        m_dialogs.errorText(bytes.error());
        return OpenOutcome::Unreadable;
    }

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
    m_fileName = fs::absolute(path, ec);
    if (ec)
        m_fileName = path;
    if (m_resetHook)
        m_resetHook();
    if (m_work->WorkVersion < CurrentWorkVersion)
        m_dialogs.information(254);
    retakeSavedState();
    return OpenOutcome::Loaded;
}

std::expected<void, SaveFailure> Document::SaveFile(const fs::path &path, std::int32_t version)
{
    const auto bytes = encodeWorkFile(*m_work, version, randomSeed());
    auto written = writeFileSafely(path, bytes);
    if (!written)
        return std::unexpected(SaveFailure{SaveError::CannotWrite, written.error()});
    m_work->WorkVersion = version;
    m_work->LineCount = MaxLadderLines;
    if (version == CurrentWorkVersion) {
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
    if (s.size() >= 4)
        s.replace(s.size() - 4, 4, "_bac");
    else
        s += "_bac";
    s += "kup_.ldr";
    return fs::path(s);
}

std::expected<std::vector<Byte>, std::string> readWholeFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::unexpected(path.string() + ": " + std::strerror(errno));
    std::vector<Byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::unexpected(path.string() + ": read error");
    return bytes;
}

std::expected<void, std::string> writeFileSafely(const fs::path &path, std::span<const Byte> bytes,
                                                 const fs::path &backup)
{
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return std::unexpected(path.string() + ": " + std::strerror(errno));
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
    if (::fsync(fd) != 0)
        return fail("flush");
    ::fchmod(fd, 0644);
    if (::close(fd) != 0) {
        const std::string err = path.string() + ": close: " + std::strerror(errno);
        ::unlink(tmpl.c_str());
        return std::unexpected(err);
    }
    std::error_code ec;
    // The backup is prepared as a copy first, so that if the new file cannot be
    // put in place both the old file and the old backup stay as they were.
    fs::path backupTmp;
    if (!backup.empty() && fs::exists(path, ec)) {
        backupTmp = tmpl + ".bak";
        if (!fs::copy_file(path, backupTmp, fs::copy_options::overwrite_existing, ec))
            backupTmp.clear();
    }
    fs::rename(tmpl, path, ec);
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
    return {};
}

} // namespace px3
