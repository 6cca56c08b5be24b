/*
 * Wraps a QSettings store with typed readers and writers for what the editor keeps between runs.
 * Every setter writes its value and calls sync at once. Readers do not take the stored values as
 * they are: the recent list is de-duplicated and cut, the recovery interval is clamped, and
 * unknown language or scheme texts fall back to a default. Paths added to the recent list are made
 * absolute and cleaned, so a file named in two ways is stored once.
 */
#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace px3 {

namespace {

const QString RecentKey = QStringLiteral("files/recent");
const QString FolderKey = QStringLiteral("files/lastFolder");
const QString GeometryKey = QStringLiteral("window/geometry");
const QString LanguageKey = QStringLiteral("work/language");
const QString RecoveryIntervalKey = QStringLiteral("recovery/intervalSeconds");

// For example, "a/../b.px3" with the working folder /home/u becomes "/home/u/b.px3".
QString normalized(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

UserSettings::UserSettings(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

std::unique_ptr<QSettings> UserSettings::standardSettings()
{
    // INI format in user scope: Qt picks the file's place on each platform from the organization
    // and application names.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("px3"),
                                       QStringLiteral("px3-editor"));
}

// recoveryFolder builds on this folder.
QString UserSettings::folder() const { return QFileInfo(m_settings->fileName()).absolutePath(); }

QStringList UserSettings::recentFiles() const
{
    // The file is the user's to edit: a damaged list is cut down, not trusted.
    QStringList files;
    // Keeps the stored order, drops empty entries and later duplicates, and stops at
    // RecentFileCount. For example, ["a", "", "a", "b"] gives ["a", "b"].
    for (const QString &f : m_settings->value(RecentKey).toStringList())
        if (!f.isEmpty() && !files.contains(f) && files.size() < RecentFileCount)
            files << f;
    return files;
}

void UserSettings::setRecentFiles(const QStringList &files)
{
    m_settings->setValue(RecentKey, files);
    m_settings->sync();
}

void UserSettings::addRecentFile(const QString &path)
{
    // removeAll before prepend moves an existing entry to the front instead of adding it twice.
    // mid(0, RecentFileCount) drops the oldest entry when a ninth arrives.
    const QString file = normalized(path);
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    setRecentFiles(files.mid(0, RecentFileCount));
}

void UserSettings::removeRecentFile(const QString &path)
{
    QStringList files = recentFiles();
    // Writes only when something was removed. The argument is normalized so it matches entries
    // stored by addRecentFile.
    if (files.removeAll(normalized(path)) > 0)
        setRecentFiles(files);
}

void UserSettings::clearRecentFiles() { setRecentFiles({}); }

QString UserSettings::recoveryFolder() const { return QDir(folder()).filePath(QStringLiteral("recovery")); }

int UserSettings::recoveryInterval() const
{
    bool ok = false;
    const int seconds = m_settings->value(RecoveryIntervalKey).toInt(&ok);
    // A missing or non-numeric value gives 60. A number is clamped to 1..3600, so 0 gives 1 and
    // 7200 gives 3600.
    return ok ? std::clamp(seconds, 1, 3600) : 60;
}

QString UserSettings::lastFolder() const { return m_settings->value(FolderKey).toString(); }

void UserSettings::setLastFolder(const QString &folder)
{
    m_settings->setValue(FolderKey, folder);
    m_settings->sync();
}

QByteArray UserSettings::windowGeometry() const { return m_settings->value(GeometryKey).toByteArray(); }

void UserSettings::setWindowGeometry(const QByteArray &geometry)
{
    m_settings->setValue(GeometryKey, geometry);
    m_settings->sync();
}

std::optional<Language> UserSettings::newWorkLanguage() const
{
    const QString value = m_settings->value(LanguageKey).toString();
    if (value == QLatin1String("en"))
        return Language::English;
    if (value == QLatin1String("tr"))
        return Language::Turkish;
    // Any other stored text, or none at all, lands here.
    return std::nullopt;
}

void UserSettings::setNewWorkLanguage(Language lang)
{
    m_settings->setValue(LanguageKey, lang == Language::English ? QStringLiteral("en") : QStringLiteral("tr"));
    m_settings->sync();
}

KeyboardScheme UserSettings::keyboardScheme() const
{
    // Only the exact text "desktop" selects Desktop. Anything else, including no value, gives
    // Controller.
    return m_settings->value(QStringLiteral("keyboardScheme")).toString() == QLatin1String("desktop")
               ? KeyboardScheme::Desktop
               : KeyboardScheme::Controller;
}

void UserSettings::setKeyboardScheme(KeyboardScheme scheme)
{
    m_settings->setValue(QStringLiteral("keyboardScheme"),
                         scheme == KeyboardScheme::Desktop ? QStringLiteral("desktop") : QStringLiteral("controller"));
    m_settings->sync();
}

} // namespace px3
