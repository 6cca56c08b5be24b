// Runs the parameter window tests in one QApplication, with a watchdog that
// closes a modal window nobody answers and fails the run.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <cstdio>

int runParameterWindowsTest(int argc, char **argv);

namespace {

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
        std::fprintf(stderr, "Unanswered modal window \"%s\": closed by the watchdog\n",
                     qPrintable(modal->windowTitle()));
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ModalWatchdog watchdog;
    const int failures = runParameterWindowsTest(argc, argv);
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}
