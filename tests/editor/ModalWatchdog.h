#pragma once

// A modal window that nobody answers would block a whole test run: after a few
// seconds the watchdog rejects it and the run counts as failed.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cstdio>

class ModalWatchdog : public QObject
{
public:
    ModalWatchdog()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
        m_timer.start(250);
    }
    bool fired() const { return m_fired; }

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != m_seen) {
            m_seen = modal;
            m_since.start();
            return;
        }
        if (!modal || m_since.elapsed() < 8000)
            return;
        QString text;
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("MessageLabel")))
            text = label->text();
        std::fprintf(stderr, "Unanswered modal window \"%s\" (%s): closed by the watchdog\n",
                     qPrintable(modal->windowTitle()), qPrintable(text));
        m_fired = true;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
    bool m_fired = false;
};

