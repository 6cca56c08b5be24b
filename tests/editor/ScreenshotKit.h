#pragma once

// What every documentation screenshot program starts with: the output folder
// from its first argument, a pause that lets the window system draw, grabs of
// the whole screen or of one window, and the main window shown as a user
// first sees it.

#include "editor/MainWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace shots {

inline void settle()
{
    QTest::qWait(400);
}

// The folder named by the first argument (the current one without), made.
inline QString outputFolder(int argc, char *argv[])
{
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(dir);
    return dir;
}

// The screen, or the part of it given; says which file it wrote.
inline bool grabScreen(const QString &file, const QRect &area = {})
{
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (area.isValid())
        shot = shot.copy(area);
    const bool ok = shot.save(file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

// A window with its frame and a small margin round it.
inline bool grabWindow(QWidget &w, const QString &file)
{
    settle();
    return grabScreen(file, w.frameGeometry().adjusted(-6, -6, 6, 6));
}

// Shown maximized; without a window manager to do it, the window is given
// the screen's free area itself.
inline void showMaximized(QWidget &w)
{
    w.showMaximized();
    settle();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (w.frameGeometry().size() != area.size())
        w.setGeometry(area);
}

// The main window maximized and past its start-up timer.
inline void showMainWindow(px3::MainWindow &w)
{
    showMaximized(w);
    settle();
    w.Timer4Timer();
    settle();
}

} // namespace shots
