#pragma once

// The recovery copies of one running editor, in a folder beside the user's
// settings. The editor holds a lock file named as its copy for as long as it
// runs; a copy whose lock is stale (its editor died) is an orphan, offered at
// the next start. A copy is written off the user-interface thread, so a slow
// disk never holds up editing; while one write runs the next is skipped.

#include "model/Work.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class QLockFile;
class QObject;

namespace px3 {

class WorkRecovery
{
public:
    explicit WorkRecovery(const QString &folder);
    // Waits for a write in flight. The copy stays: only a normal close discards it.
    ~WorkRecovery();

    QString folder() const { return m_folder; }
    // This editor's copy (it exists once a write finished).
    QString copyPath() const;

    // Told on `context`'s thread how each write ended: an empty reason when
    // the copy is in place, else why it is not (the folder cannot be made,
    // the disk is full). The context must outlive this object.
    using WriteDone = std::function<void(const QString &reason)>;
    void setWriteDone(QObject *context, WriteDone done);

    // Starts writing the copy; false when the last write is still running or
    // the write could not start (told to WriteDone at once).
    bool write(std::vector<Byte> copy);
    // Waits for a write in flight, then removes the copy.
    void discard();
    // A write has been started since the last discard.
    bool hasCopy() const { return m_hasCopy; }
    // Blocks until the write in flight (if any) has finished.
    void waitForWrite();

    struct Orphan
    {
        QString path;
        QDateTime written;
    };
    // The copies of editors no longer running, newest first. This editor
    // takes their locks, so another editor starting now does not offer them
    // too; removeOrphan gives a lock back.
    std::vector<Orphan> takeOrphans();
    void removeOrphan(const QString &path);

private:
    QString lockPath(const QString &copy) const;

    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_orphanLocks;
    std::future<void> m_write;
    QObject *m_context = nullptr;
    WriteDone m_done;
    bool m_hasCopy = false;
};

} // namespace px3
