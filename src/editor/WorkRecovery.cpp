/*
 * Keeps this editor's recovery copy and its lock, and collects the orphan copies of editors that
 * stopped. Each instance takes a 16-character id from a random UUID, which names both its copy and
 * its lock in the folder. write runs at most one background write at a time through m_write and
 * posts each outcome to the context's callback; discard and the destructor wait for that write.
 * takeOrphans locks the other copies whose locks can be taken and holds those locks until
 * removeOrphan.
 */
#include "WorkRecovery.h"

#include "storage/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMetaObject>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace px3 {

namespace {

const QString CopySuffix = QStringLiteral(".px3recovery");

} // namespace

WorkRecovery::WorkRecovery(const QString &folder)
    : m_folder(folder), m_id(QUuid::createUuid().toString(QUuid::Id128).left(16))
{}

WorkRecovery::~WorkRecovery() { waitForWrite(); }

QString WorkRecovery::copyPath() const { return QDir(m_folder).filePath(m_id + CopySuffix); }

QString WorkRecovery::lockPath(const QString &copy) const
{
    QString lock = copy;
    // For example, ".../ab12.px3recovery" becomes ".../ab12.lock".
    lock.chop(CopySuffix.size());
    return lock + QStringLiteral(".lock");
}

void WorkRecovery::waitForWrite()
{
    if (m_write.valid())
        m_write.wait();
}

void WorkRecovery::setWriteDone(QObject *context, WriteDone done)
{
    // Waiting first means no write is running while the context and callback change; a write
    // started earlier keeps the pair it captured.
    waitForWrite();
    m_context = context;
    m_done = std::move(done);
}

bool WorkRecovery::write(std::vector<Byte> copy)
{
    // wait_for with zero seconds polls without blocking, so an unfinished write makes this call
    // skip rather than queue.
    if (m_write.valid() && m_write.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    if (!m_lock) {
        // Held before the first copy exists, so no copy is ever seen unlocked
        // while this editor runs.
        if (!QDir().mkpath(m_folder)) {
            if (m_done)
                m_done(m_folder + QStringLiteral(": the folder cannot be made"));
            return false;
        }
        m_lock = std::make_unique<QLockFile>(lockPath(copyPath()));
        m_lock->setStaleLockTime(0);
        if (!m_lock->tryLock(0)) {
            // The permission case only picks the message. Resetting m_lock makes the next write
            // try the lock again.
            const bool denied = m_lock->error() == QLockFile::PermissionError;
            m_lock.reset();
            if (m_done)
                m_done(m_folder + (denied ? QStringLiteral(": permission denied") : QStringLiteral(": cannot be written")));
            return false;
        }
    }
    // This is set before the write finishes, so hasCopy is true even when the write later fails.
    m_hasCopy = true;
    // encodeName gives the local 8-bit file name, so the std::filesystem path names the same file
    // Qt would.
    const std::filesystem::path path(QFile::encodeName(copyPath()).toStdString());
    // The copy is written through a temporary file and renamed into place:
    // a crash during the write leaves the previous copy whole. The outcome is
    // posted to the context, which outlives this object and so the write.
    m_write = std::async(std::launch::async, [path, copy = std::move(copy), context = m_context, done = m_done] {
        const auto written = writeFileSafely(path, copy);
        if (!context || !done)
            return;
        const QString reason = written ? QString() : QString::fromLocal8Bit(written.error().c_str());
        // The queued call runs the callback on the context's thread once its event loop reaches
        // it.
        QMetaObject::invokeMethod(context, [done, reason] { done(reason); }, Qt::QueuedConnection);
    });
    return true;
}

void WorkRecovery::discard()
{
    waitForWrite();
    // Clearing the future makes a later write see no earlier write in flight.
    m_write = {};
    QFile::remove(copyPath());
    m_hasCopy = false;
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

std::vector<WorkRecovery::Orphan> WorkRecovery::takeOrphans()
{
    std::vector<Orphan> orphans;
    const QDir dir(m_folder);
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*") + CopySuffix}, QDir::Files)) {
        const QString path = file.absoluteFilePath();
        // Skips this editor's own copy and any copy already locked here, so a second call does not
        // return the same orphan twice.
        if (path == QFileInfo(copyPath()).absoluteFilePath()
            || std::ranges::any_of(m_orphanLocks, [&](const auto &o) { return o.first == path; }))
            continue;
        // Only a lock whose editor no longer runs is taken, however old.
        auto lock = std::make_unique<QLockFile>(lockPath(path));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue;
        orphans.push_back({path, file.lastModified()});
        m_orphanLocks.emplace_back(path, std::move(lock));
    }
    // Sorted by file modification time, newest first.
    std::ranges::sort(orphans, [](const Orphan &a, const Orphan &b) { return a.written > b.written; });
    return orphans;
}

void WorkRecovery::removeOrphan(const QString &path)
{
    // Removes the copy first, then releases the lock held since takeOrphans.
    QFile::remove(path);
    const auto it = std::ranges::find_if(m_orphanLocks, [&](const auto &o) { return o.first == path; });
    if (it != m_orphanLocks.end()) {
        it->second->unlock();
        m_orphanLocks.erase(it);
    }
}

} // namespace px3
