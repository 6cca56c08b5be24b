#pragma once

// What the editor keeps between runs in the user's settings file
// (~/.config/px3/px3-editor.ini on Linux): the works opened last, the folder
// of the file dialogs, the window's place and size, and the language new
// works start in, and the keyboard scheme. Every change is written at once, so a crash loses none.

#include "KeyboardScheme.h"
#include "model/Operands.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <optional>

namespace px3 {

class UserSettings
{
public:
    static constexpr int RecentFileCount = 8;

    explicit UserSettings(std::unique_ptr<QSettings> settings);

    // The user's own settings file.
    static std::unique_ptr<QSettings> standardSettings();

    // The folder holding the settings file.
    QString folder() const;
    QSettings &settings() { return *m_settings; }

    // Newest first, at most RecentFileCount, each path once.
    QStringList recentFiles() const;
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);
    void clearRecentFiles();

    // Empty until a file dialog was answered.
    QString lastFolder() const;
    void setLastFolder(const QString &folder);

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray &geometry);

    // Where recovery copies of unsaved work are kept, and how often (seconds,
    // one minute unless the settings file says otherwise).
    QString recoveryFolder() const;
    int recoveryInterval() const;

    // Nothing on a first start.
    std::optional<Language> newWorkLanguage() const;
    void setNewWorkLanguage(Language lang);

    // The controller tool's keys until the user chooses the desktop's.
    KeyboardScheme keyboardScheme() const;
    void setKeyboardScheme(KeyboardScheme scheme);

private:
    void setRecentFiles(const QStringList &files);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace px3
