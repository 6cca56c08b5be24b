#pragma once

// The main window: owns the one open work, hosts the ladder grid and reaches
// every command through its menu bar. All file logic lives in Document; this
// window asks for file names, calls it and keeps the screen in step.

#include "LadderDrawGrid.h"
#include "KeyboardScheme.h"
#include "LadderInformationForm.h"
#include "storage/Document.h"

#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

class QLabel;
class QSettings;
class QMenu;
class QPushButton;

namespace px3 {

class DeviceCommands;
class LadderModel;
class SimulationController;
struct TableContext;
class UserSettings;
class WorkRecovery;
class WelcomeForm;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum class Welcome { Show, Skip };

    static constexpr int GridLeft = 10;
    static constexpr int GridTop = 28;

    // arguments as the program got them, program name first; exactly one more
    // names a work file that is opened when the welcome sequence ends.
    explicit MainWindow(const QStringList &arguments = {}, Welcome welcome = Welcome::Show,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // From now on reads and keeps the user's settings: the recent works, the
    // last folder, the window's place and size, the language of new works
    // (an untouched start-up work takes it at once). Without this (the
    // tests) nothing is read or written.
    void useSettings(std::unique_ptr<QSettings> settings);
    UserSettings *userSettings() const { return m_settings.get(); }
    // The recovery copies, once settings are used.
    WorkRecovery *recovery() const { return m_recovery.get(); }
    // Offers the copies of editors that did not close normally, newest
    // first, asking in the language of new works; true when one was restored.
    bool offerRecovery();
    // Copies the work now when it is unsaved and changed since the last copy.
    // The recovery timer calls it every interval while the work is unsaved;
    // it waits a little for an open cell editor to be closed rather than
    // close it under the user's typing.
    void writeRecoveryCopy();
    // A copy failed (once told in the status bar) and none was written since.
    bool recoveryCopyFailing() const { return m_recoveryFailed; }

    Document &document() { return m_document; }
    // Replaces the work with one read from a controller (Read from Device).
    void adoptReadWork(std::unique_ptr<Work> work);
    GuiDialogs &dialogs() { return m_dialogs; }
    LadderDrawGrid *ladderGrid() const { return m_grid; }
    LadderModel *ladderModel() const { return m_model; }
    QLabel *warningPanel() const { return m_warningPanel; }
    WelcomeForm *welcomeForm() const { return m_welcome; }
    bool simulating() const { return m_simulating; }
    // The one undo stack of the work: every diagram and table edit goes on it
    // through WorkEditCommand; New and Open clear it.
    QUndoStack &undoStack() { return m_undoStack; }
    // What the Parameters menu hands each window: this work, the message
    // dialog, and edits as steps on this undo stack.
    TableContext tableContext();

    // The file commands with the file dialog already answered.
    void openPath(const QString &path);
    // Opens a work from the recent list or dropped on the window: asks first
    // when the open work has unsaved changes, as Open does.
    void openWorkAsked(const QString &path);
    bool saveAsPath(const QString &path);
    bool saveAsVer22Path(const QString &path);

    void Initialize_All();
    void UpdateMainFormCaption();
    // The caption's "modified" mark follows the work.
    void updateModifiedMark();
    void UpdateLanguage();
    bool ConfirmExit();
    bool FormCloseQuery();

    // File > Print runs command: printing lives above the editor and the
    // program hands it in. Until then the item stays disabled.
    void setPrintCommand(std::function<void()> command);

    // Shown by the warnings check when it finds warnings, hidden otherwise.
    void showWarningPanel(bool show);

    // What is being typed is data: every command and every refresh of the
    // window first stores the open comment or cell editor, as its focus-out
    // would. connectCommand runs a menu item's handler after it.
    void commitTyping();
    // The buttons and menus of the current mode (the View menu only while
    // simulating), again after something re-enabled the whole menu bar.
    void updateModeControls();
    void connectCommand(QAction *action, std::function<void()> handler);

    void FileNewItemClick();
    void FileOpenItemClick();
    void FileSaveItemClick();
    void FileSaveAsItemClick();
    void SaveAsV22ItemClick();
    void FileExitItemClick();
    void LadderModeMenuItemClick();
    void ElectricalModeMenuItemClick();
    void TurkishMenuItemClick();
    void EnglishMenuItemClick();
    void PortItemClick(int port);
    void CommSpeedItemClick(int speed);
    void AboutMenuItemClick();
    // File > Cross Reference: a double click on a ladder use puts the grid there.
    void CrossReferenceItemClick();
    void SimulationButtonClick();
    void EditorButtonClick();
    SimulationController *simulation() const { return m_simulation; }
    DeviceCommands *deviceCommands() const { return m_deviceCommands; }

    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();

    // Miscellaneous > Keyboard Shortcuts: every menu item takes its key in
    // the scheme, and the choice is kept in the user's settings.
    KeyboardScheme keyboardScheme() const { return m_keyboardScheme; }
    void setKeyboardScheme(KeyboardScheme scheme);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // How a recovery copy's write ended (an empty reason: it is in place).
    void recoveryCopyWritten(const QString &reason);
    // The work's Undo and Redo; a focused text box takes them as its own.
    void undoOrRedo(bool redo);
    void createMenus();
    void createGrid();
    QMenu *addMenu(QMenu *parent, const char *objectName);
    // An item without a handler starts disabled; the part that serves it later
    // (DeviceCommands for the Data Transfer menu) finds it by name and enables it.
    QAction *addItem(QMenu *menu, const char *objectName, void (MainWindow::*handler)() = nullptr);
    QAction *addItem(QMenu *menu, const char *objectName, std::function<void()> handler);
    QAction *addChoice(QMenu *menu, QAction *item);
    void updateCheckMarks();
    void rebuildRecentMenu();
    void setSimulating(bool on);
    void repaintGrid();
    void afterOpen();
    // Opens the parameter window of a Parameters menu item modally; given a
    // row (0-based), at that row of tab `page`.
    void openParameterWindow(const char *menuItem, int page = 0, int row = -1);
    QString askFileName(bool save);
    void reportSaveFailure(const SaveFailure &failure);
    Language language() const { return m_document.language(); }

    GuiDialogs m_dialogs;
    Document m_document;
    QUndoStack m_undoStack;
    QStringList m_arguments; // without the program name

    LadderDrawGrid *m_grid = nullptr;
    LadderModel *m_model = nullptr;
    QLabel *m_warningPanel = nullptr;
    QPushButton *m_editorButton = nullptr;
    QPushButton *m_simulationButton = nullptr;
    WelcomeForm *m_welcome = nullptr;
    SimulationController *m_simulation = nullptr;
    DeviceCommands *m_deviceCommands = nullptr; // the Data Transfer commands on the controller

    std::unique_ptr<UserSettings> m_settings;
    std::unique_ptr<WorkRecovery> m_recovery;
    QTimer m_recoveryTimer;
    std::vector<Byte> m_recoveryImage; // the work as last copied
    int m_recoveryWaits = 0;
    bool m_recoveryRetry = false;
    bool m_recoveryFailed = false;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_recentMenu = nullptr;
    QMenu *m_parametersMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_dataTransferMenu = nullptr;
    QMenu *m_miscellaneousMenu = nullptr;
    KeyboardScheme m_keyboardScheme = KeyboardScheme::Controller;

    QTimer m_timer2; // warning panel words
    QTimer m_timer3; // welcome sequence
    QTimer m_timer4; // grid fitting
    int m_warningWordIndex = 1;
    int m_welcomeCountdown = 40;
    int m_welcomeTicks = 0;
    bool m_simulating = false;
    bool m_committing = false;
    QPoint m_savedGridCell; // column, row when the simulation started
};

// What the editor program does before its event loop: the user's settings
// taken in, then the window shown where and as large as it was last
// (maximized on a first start).
void showWithUserSettings(MainWindow &window);

} // namespace px3
