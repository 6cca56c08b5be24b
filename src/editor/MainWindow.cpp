/*
 * Drives the editor's main window: it builds the menus by object name, places the ladder grid and
 * the simulation controller in the central widget, and routes every menu command through
 * connectCommand, which stores open text-box typing first and refreshes the modified mark
 * afterwards. The grid's model and the parameter tables share one undo stack, cleared each time a
 * different work is taken in (new, opened, read from the device, recovered). Timers drive the
 * blinking warning word, the welcome sequence, the grid layout and the periodic recovery copy.
 * Menu texts are filled from the caption table by UpdateLanguage, so items are created with empty
 * titles.
 */
#include "MainWindow.h"

#include "AboutForm.h"
#include "Captions.h"
#include "CrossReferenceForm.h"
#include "ConversionForm.h"
#include "DateTimeSettingsForm.h"
#include "DeviceCommands.h"
#include "LadderDrawGrid.h"
#include "LadderModel.h"
#include "UserSettings.h"
#include "WorkRecovery.h"
#include "WelcomeForm.h"
#include "WorkEditCommand.h"
#include "editor/sim/SimulationController.h"
#include "storage/RecoveryCopy.h"
#include "tables/OpenEditors.h"
#include "tables/ParameterForm.h"
#include "tables/ParameterWindows.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSettings>
#include <QTableView>

#include <algorithm>

namespace px3 {

namespace {

// QFile::encodeName yields the local file-system encoding, so the path bytes reach std::filesystem
// as the operating system expects them.
std::filesystem::path toPath(const QString &path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Index i maps to CommSpeed i + 1, both when an item is clicked and when check marks are set.
constexpr const char *SpeedItems[] = {"FastSpeedMenuItem", "NormalSpeedMenuItem"};

// The one local .ldr file a drag carries, or nothing.
QString droppedWork(const QMimeData *mime)
{
    // Exactly one local URL ending in .ldr (any case) is accepted. Two files, a remote URL or
    // another extension give an empty string, and the drop is then refused.
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    return path.endsWith(QStringLiteral(".ldr"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

// m_arguments drops the program name, so a single file on the command line leaves exactly one
// entry.
MainWindow::MainWindow(const QStringList &arguments, Welcome welcome, QWidget *parent)
    : QMainWindow(parent), m_dialogs(this), m_document(m_dialogs), m_arguments(arguments.mid(1))
{
    setObjectName(QStringLiteral("MainForm"));
    // The document takes the dialogs at construction, and the dialogs are given the document only
    // now, once it exists.
    m_dialogs.setDocument(&m_document);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    setCentralWidget(central);
    // A dock opened, closed or resized changes the client area, not the window.
    central->installEventFilter(this);

    // Menus come first: DeviceCommands takes m_dataTransferMenu and the simulation takes
    // m_viewMenu. The grid must also exist before the simulation's callbacks and the signal
    // connections below use it.
    createMenus();
    createGrid();
    m_deviceCommands = new DeviceCommands(*this, m_dataTransferMenu);
    applyKeyboardScheme(this, m_keyboardScheme);

    // The warning panel sits at the grid's left edge, above it.
    m_warningPanel = new QLabel(central);
    m_warningPanel->setObjectName(QStringLiteral("WarningPanel"));
    // Top row of the central widget: the 81-wide warning panel, then the Editor button at GridLeft
    // + 90 and the Simulation button at GridLeft + 185, each 90 wide.
    m_warningPanel->setGeometry(GridLeft, 1, 81, 25);
    m_warningPanel->setAlignment(Qt::AlignCenter);
    m_warningPanel->setAutoFillBackground(true);
    QPalette red = m_warningPanel->palette();
    red.setColor(QPalette::Window, QColor(220, 0, 0));
    red.setColor(QPalette::WindowText, Qt::white);
    m_warningPanel->setPalette(red);
    QFont bold = m_warningPanel->font();
    bold.setBold(true);
    m_warningPanel->setFont(bold);
    m_warningPanel->hide();

    m_editorButton = new QPushButton(central);
    m_editorButton->setObjectName(QStringLiteral("EditorButton"));
    m_editorButton->setGeometry(GridLeft + 90, 1, 90, 25);
    connect(m_editorButton, &QPushButton::clicked, this, &MainWindow::EditorButtonClick);
    m_simulationButton = new QPushButton(central);
    m_simulationButton->setObjectName(QStringLiteral("SimulationButton"));
    m_simulationButton->setGeometry(GridLeft + 185, 1, 90, 25);
    connect(m_simulationButton, &QPushButton::clicked, this, &MainWindow::SimulationButtonClick);
    installTextBoxKeys();

    // The simulation side: its boxes float over this window, Timer1 drives it.
    m_simulation = new SimulationController(
        central, m_viewMenu, m_warningPanel, m_document, m_dialogs,
        {[this](int column, int line) {
             m_grid->setCurrentCell({column, line});
             repaintGrid();
         },
         [this](const LadderPowerState &state) { m_grid->setPowerState(state); },
         [this](bool show) { showWarningPanel(show); }},
        this);
    connect(m_grid, &LadderDrawGrid::simulationMenuRequested, m_simulation, &SimulationController::showCellMenu);
    connect(m_grid, &LadderDrawGrid::simulationDragStarted, m_simulation,
            [this](GridCell cell) { m_simulation->dragCell(m_grid, cell); });

    // Timer2 steps the warning word once a second, Timer3 ticks the welcome sequence every 50 ms,
    // and Timer4 relays out the grid once a second.
    m_timer2.setInterval(1000);
    connect(&m_timer2, &QTimer::timeout, this, &MainWindow::Timer2Timer);
    m_timer3.setInterval(50);
    connect(&m_timer3, &QTimer::timeout, this, &MainWindow::Timer3Timer);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &MainWindow::writeRecoveryCopy);
    m_timer4.setInterval(1000);
    connect(&m_timer4, &QTimer::timeout, this, [this] {
        Timer4Timer();
        // Whatever changed the work without a command or an undo step.
        updateModifiedMark();
    });

    m_welcome = new WelcomeForm(this);

    // The window is shown maximized; this is the size it restores to, and the
    // size it opens at where nothing maximizes it (no window manager).
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(area.width(), std::max(1024, area.width() * 4 / 5)),
               std::min(area.height(), std::max(720, area.height() * 4 / 5)));
        move(area.center() - rect().center());
    }

    setAcceptDrops(true);
    // Puts buttons and menus into editing mode before the first work is created.
    setSimulating(false);
    Initialize_All();

    m_timer4.start();
    // Without the welcome sequence Timer3 never runs, so neither the recovery offer nor the
    // command-line open in Timer3Timer takes place.
    if (welcome == Welcome::Show)
        m_timer3.start();
}

MainWindow::~MainWindow()
{
    // Hidden now, while the document still exists: hiding during Qt's own
    // teardown would let the grid's header ask the model for captions after
    // the document is gone.
    hide();
    // The stack clears itself as it goes, after the members declared below
    // it (the recovery copies among them) are gone.
    disconnect(&m_undoStack, nullptr, this, nullptr);
}

// Created with an empty title; UpdateLanguage sets it later from the caption table by this object
// name.
QMenu *MainWindow::addMenu(QMenu *parent, const char *objectName)
{
    QMenu *menu = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

// The shortcut comes from the caption table entry of the same object name. With no handler the
// item stays disabled, as PrintItem does until setPrintCommand.
QAction *MainWindow::addItem(QMenu *menu, const char *objectName, std::function<void()> handler)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(objectName));
    if (const MenuCaption *entry = menuCaption(objectName); entry && !entry->shortcut.empty())
        action->setShortcut(QKeySequence(QString::fromLatin1(entry->shortcut.data(), qsizetype(entry->shortcut.size()))));
    if (handler)
        connectCommand(action, std::move(handler));
    else
        action->setEnabled(false);
    return action;
}

void MainWindow::connectCommand(QAction *action, std::function<void()> handler)
{
    // Typing in an open editor is stored before the handler runs, so the command sees it. The
    // modified mark is refreshed afterwards, whether or not the handler went through the undo
    // stack.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        commitTyping();
        handler();
        updateModifiedMark();
    });
}

// Storing typed text is itself an undo step, and its refresh calls repaintGrid, which calls back
// here. The flag ends that recursion after one level.
void MainWindow::commitTyping()
{
    // Storing the comment is an undo step, whose refresh comes back here.
    if (m_committing)
        return;
    m_committing = true;
    commitOpenEditors(this);
    m_committing = false;
}

void MainWindow::undoOrRedo(bool redo)
{
    // In a text box Undo is the box's own: the diagram stays as it is.
    if (undoInTextBox(redo))
        return;
    // Typing is stored only after the text box has declined the undo, so the step just stored is
    // the one undone.
    commitTyping();
    redo ? m_undoStack.redo() : m_undoStack.undo();
}

QAction *MainWindow::addItem(QMenu *menu, const char *objectName, void (MainWindow::*handler)())
{
    // Wraps a member function so the std::function overload applies. A null pointer gives a
    // disabled item.
    return addItem(menu, objectName, handler ? std::function<void()>([this, handler] { (this->*handler)(); })
                                             : std::function<void()>());
}

// ExclusiveOptional lets updateCheckMarks leave every item unchecked, for example when the work
// holds a port number outside 1..4.
QAction *MainWindow::addChoice(QMenu *menu, QAction *item)
{
    // One group per menu: the items are drawn as a choice of one. The check
    // marks follow the work (updateCheckMarks), so the group may hold none.
    auto *group = menu->findChild<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

void MainWindow::createMenus()
{
    m_fileMenu = addMenu(nullptr, "FileMenu");
    addItem(m_fileMenu, "FileNewItem", &MainWindow::FileNewItemClick);
    addItem(m_fileMenu, "FileOpenItem", &MainWindow::FileOpenItemClick);
    m_recentMenu = addMenu(m_fileMenu, "RecentFilesMenu");
    m_recentMenu->menuAction()->setEnabled(false);
    addItem(m_fileMenu, "FileSaveItem", &MainWindow::FileSaveItemClick);
    addItem(m_fileMenu, "FileSaveAsItem", &MainWindow::FileSaveAsItemClick);
    m_fileMenu->addSeparator();
    addItem(m_fileMenu, "PrintItem");
    m_fileMenu->addSeparator();
    addItem(m_fileMenu, "FindContactItem", [this] { m_grid->FindContactItemClick(); });
    addItem(m_fileMenu, "FindCoilItem", [this] { m_grid->FindCoilItemClick(); });
    addItem(m_fileMenu, "CrossReferenceItem", &MainWindow::CrossReferenceItemClick);
    m_fileMenu->addSeparator();
    addItem(m_fileMenu, "SaveAsV22Item", &MainWindow::SaveAsV22ItemClick);
    m_fileMenu->addSeparator();
    addItem(m_fileMenu, "FileExitItem", &MainWindow::FileExitItemClick);

    QMenu *edit = addMenu(nullptr, "EditMenu");
    QAction *undo = addItem(edit, "UndoMenuItem");
    QAction *redo = addItem(edit, "RedoMenuItem");
    // Connected directly rather than through connectCommand, whose commitTyping would run before
    // undoOrRedo could give an open text box its own undo.
    connect(undo, &QAction::triggered, this, [this] { undoOrRedo(false); });
    connect(redo, &QAction::triggered, this, [this] { undoOrRedo(true); });
    // Both start disabled and then follow the stack's canUndo and canRedo signals.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&m_undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // Any step taken back or done again may have touched what the grid shows.
    connect(&m_undoStack, &QUndoStack::indexChanged, this, [this] {
        repaintGrid();
        updateModifiedMark();
    });

    m_parametersMenu = addMenu(nullptr, "ParametersMenu");
    // Items with no parameter window get no handler and so stay disabled.
    for (const char *name :
         {"DiscreteInputsMenuItem", "DiscreteOutputsMenuItem", "AuxillariesMenuItem", "TimersMenuItem",
          "TimerTicksMenuItem", "CountersMenuItem", "CounterComparatorsMenuItem", "FastInputScalerMenuItem",
          "StateMachineMenuItem", "KeysMenuItem", "_0_10V_AnalogInputsMenuItem", "AnalogComparatorsMenuItem",
          "PswdMenuItem", "CfgFlgMenuItem", "SystemFlagsMenuItem", "DateTimeSettingsMenuItem",
          "YearlyAlarmsMenuItem", "WeeklyAlarmsMenuItem", "RunTimeScreenMenuItem", "LCDMenuDesignerMenuItem",
          "PX3MenuDesignerMenuItem"})
        addItem(m_parametersMenu, name,
                hasParameterWindow(name) ? std::function<void()>([this, name] { openParameterWindow(name); })
                                         : std::function<void()>());
    // Not shown in the menu: only its shortcut opens the date/time settings,
    // and a hidden item takes no shortcut, so the window holds one of its own.
    QAction *dateTime = m_parametersMenu->findChild<QAction *>(QStringLiteral("DateTimeSettingsMenuItem"));
    dateTime->setVisible(false);
    auto *dateTimeKey = new QAction(this);
    dateTimeKey->setObjectName(QStringLiteral("DateTimeSettingsShortcut"));
    dateTimeKey->setShortcut(dateTime->shortcut());
    addAction(dateTimeKey);
    connectCommand(dateTimeKey, [this] {
        DateTimeSettingsForm form(language(), this);
        form.exec();
    });
    // The older controllers' SET menu: its window edits the data a Ver 1.1
    // import brings, but the menu designer replaces it, so its item stays
    // hidden and disabled.
    QAction *setMenu = m_parametersMenu->findChild<QAction *>(QStringLiteral("LCDMenuDesignerMenuItem"));
    setMenu->setVisible(false);
    setMenu->setEnabled(false);

    QMenu *diagram = addMenu(nullptr, "DiagramMenu");
    addChoice(diagram, addItem(diagram, "LadderModeMenuItem", &MainWindow::LadderModeMenuItemClick));
    addChoice(diagram, addItem(diagram, "ElectricalModeMenuItem", &MainWindow::ElectricalModeMenuItemClick));
    connect(diagram, &QMenu::aboutToShow, this, &MainWindow::updateCheckMarks);

    // The panels these items govern belong to the simulation; each item only
    // remembers whether its panel is wanted, and all start wanted.
    m_viewMenu = addMenu(nullptr, "ViewMenu");
    // An empty name stands for a separator. These items are checkable flags only; no handler is
    // connected here.
    for (const char *name : {"ShowDInMenuItem", "ShowDQMenuItem", "ShowAuxMenuItem", "ShowTmrMenuItem",
                             "ShowCntMenuItem", "ShowCntCmpMenuItem", "ShowSmAMenuItem", "ShowSmBMenuItem",
                             "ShowKeysMenuItem", "ShowAnCmpMenuItem", "ShowPswdMenuItem", "ShowRTCWAMenuItem", "",
                             "ShowAnalogInputsMenuItem", "", "ShowLCDMenuItem"}) {
        if (!*name) {
            m_viewMenu->addSeparator();
            continue;
        }
        QAction *item = m_viewMenu->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        item->setChecked(true);
    }

    QMenu *language = addMenu(nullptr, "LanguageMenu");
    addChoice(language, addItem(language, "TurkishMenuItem", &MainWindow::TurkishMenuItemClick));
    addChoice(language, addItem(language, "EnglishMenuItem", &MainWindow::EnglishMenuItemClick));
    connect(language, &QMenu::aboutToShow, this, &MainWindow::updateCheckMarks);

    m_dataTransferMenu = addMenu(nullptr, "DataTransferMenu");
    QMenu *port = addMenu(m_dataTransferMenu, "PortMenuItem");
    for (int i = 0; i < 4; ++i) {
        // Item i sets CommPort i + 1, so the four items cover ports 1..4.
        addChoice(port, addItem(port, PortItems[i], [this, i] { PortItemClick(i + 1); }));
    }
    connect(port, &QMenu::aboutToShow, this, &MainWindow::updateCheckMarks);
    QMenu *speed = addMenu(m_dataTransferMenu, "CommSpeedMenuItem");
    for (int i = 0; i < 2; ++i) {
        addChoice(speed, addItem(speed, SpeedItems[i], [this, i] { CommSpeedItemClick(i + 1); }));
    }
    connect(speed, &QMenu::aboutToShow, this, &MainWindow::updateCheckMarks);
    m_dataTransferMenu->addSeparator();
    addItem(m_dataTransferMenu, "DownloadMenuItem");
    addItem(m_dataTransferMenu, "EraseSoftwareMenuItem");
    addItem(m_dataTransferMenu, "CheckDeviceMenuItem");
    addItem(m_dataTransferMenu, "ResetDeviceMenuItem");
    m_dataTransferMenu->addSeparator();
    addItem(m_dataTransferMenu, "CalibrationMenuItem");

    m_miscellaneousMenu = addMenu(nullptr, "MiscellaneousMenu");
    addItem(m_miscellaneousMenu, "AboutMenuItem", &MainWindow::AboutMenuItemClick);
    addItem(m_miscellaneousMenu, "_4_20mA_ConversionMenuItem", [this] {
        ConversionForm form(this);
        form.exec();
    });
    m_miscellaneousMenu->addSeparator();
    QMenu *keys = addMenu(m_miscellaneousMenu, "KeyboardSchemeMenu");
    addChoice(keys, addItem(keys, "ControllerKeysItem", [this] { setKeyboardScheme(KeyboardScheme::Controller); }));
    addChoice(keys, addItem(keys, "DesktopKeysItem", [this] { setKeyboardScheme(KeyboardScheme::Desktop); }));
    connect(keys, &QMenu::aboutToShow, this, &MainWindow::updateCheckMarks);
}

// The scheme is stored in the settings only once they have been given by useSettings; before that
// it lasts for this run only.
void MainWindow::setKeyboardScheme(KeyboardScheme scheme)
{
    m_keyboardScheme = scheme;
    applyKeyboardScheme(this, scheme);
    if (m_settings)
        m_settings->setKeyboardScheme(scheme);
    updateCheckMarks();
}

void MainWindow::createGrid()
{
    // The model records its edits on the window's undo stack, the same stack the parameter tables
    // use through tableContext.
    m_model = new LadderModel(m_document, this);
    m_model->setUndoStack(&m_undoStack);
    m_grid = new LadderDrawGrid(m_model, m_dialogs, centralWidget());
    m_grid->move(GridLeft, GridTop);
    // Sizes the new grid to the central widget at once, without waiting for the first Timer4 tick.
    Timer4Timer();
}

void MainWindow::Initialize_All()
{
    commitTyping(); // into the work it was typed for, before that goes
    m_document.newWork();
    // Steps of the previous work would apply to a work that no longer exists, so the stack is
    // emptied together with the grid's line drawing and the saved cell.
    m_undoStack.clear();
    m_grid->resetLineDrawing();
    m_savedGridCell = {};
    UpdateMainFormCaption();
    UpdateLanguage();
    repaintGrid();
}

void MainWindow::UpdateMainFormCaption()
{
    // The "[*]" placeholder lets setWindowModified show or hide the modified star. A work read
    // from the device also gets a language-dependent mark.
    std::string caption = m_document.caption();
    if (m_document.readFromDevice())
        caption += " - [" + std::string(ReadFromDeviceMark(language())) + "]";
    setWindowTitle(QString::fromStdString(caption) + QStringLiteral("[*]"));
    updateModifiedMark();
}

void MainWindow::updateModifiedMark()
{
    const bool modified = m_document.modified();
    setWindowModified(modified);
    if (!m_recovery)
        return;
    // Saved, discarded or back to what was saved: no copy is needed any more.
    if (modified && !m_recoveryTimer.isActive()) {
        m_recoveryTimer.start();
    } else if (!modified && (m_recoveryTimer.isActive() || m_recovery->hasCopy())) {
        m_recoveryTimer.stop();
        m_recovery->discard();
        m_recoveryImage.clear();
    }
}

void MainWindow::writeRecoveryCopy()
{
    m_recoveryRetry = false;
    // Clearing the retry flag first keeps a retry already queued from writing a second time when
    // the timer got here before it.
    if (!m_recovery || !m_document.modified())
        return;
    // Typing is not interrupted: a few seconds for the editor to be closed
    // (which stores it), then what is stored is copied all the same.
    constexpr int EditorWaits = 5;
    // Waits up to 5 × 2 s = 10 s for an open editor to close. After that the copy is written with
    // whatever has been stored so far.
    if (hasOpenEditor(this) && m_recoveryWaits < EditorWaits) {
        ++m_recoveryWaits;
        m_recoveryRetry = true;
        QTimer::singleShot(2000, this, [this] {
            if (m_recoveryRetry)
                writeRecoveryCopy();
        });
        return;
    }
    m_recoveryWaits = 0;
    std::vector<Byte> image = savedStateImage(m_document.work());
    // When nothing in the saved state has changed since the last copy, and that copy still exists,
    // nothing is written again.
    if (m_recovery->hasCopy() && image == m_recoveryImage)
        return;
    // The image is remembered only when the write is accepted. The final outcome comes later
    // through recoveryCopyWritten, which clears the image on failure.
    if (m_recovery->write(encodeRecoveryCopy(m_document.work(), m_document.fileName())))
        m_recoveryImage = std::move(image);
}

void MainWindow::recoveryCopyWritten(const QString &reason)
{
    // An empty reason means the write succeeded. It hides the status bar only when a failure had
    // been shown.
    if (reason.isEmpty()) {
        if (m_recoveryFailed) {
            m_recoveryFailed = false;
            statusBar()->clearMessage();
            statusBar()->hide();
        }
        return;
    }
    // Copied again at the next tick, whether or not the work changes.
    m_recoveryImage.clear();
    // Told once, in the status bar, until a copy is written again: a box
    // every minute would stand in the user's way.
    if (m_recoveryFailed)
        return;
    m_recoveryFailed = true;
    const QString text = language() == Language::English
                             ? QStringLiteral("Recovery copy could not be written: %1").arg(reason)
                             : QStringLiteral("Kurtarma kopyası yazılamadı: %1").arg(reason);
    statusBar()->show();
    statusBar()->showMessage(text);
}

bool MainWindow::offerRecovery()
{
    if (!m_recovery)
        return false;
    const Language lang = language();
    const bool en = lang == Language::English;
    // Copies left by sessions that did not close normally are handled one by one. The first one
    // the user accepts is restored, and the method returns there.
    for (const WorkRecovery::Orphan &orphan : m_recovery->takeOrphans()) {
        const auto bytes = readInputFile(QFile::encodeName(orphan.path).toStdString(), MaxRecoveryCopySize);
        auto copy = bytes ? decodeRecoveryCopy(*bytes)
                          : std::expected<RecoveredWork, std::string>(std::unexpected(bytes.error().text));
        if (!copy) {
            // A copy that cannot be read back is of no use to anyone.
            m_recovery->removeOrphan(orphan.path);
            continue;
        }
        const QString work = copy->fileName.empty() ? (en ? QStringLiteral("a new work") : QStringLiteral("yeni bir çalışma"))
                                                   : QFile::decodeName(copy->fileName.c_str());
        const QString when = QLocale(en ? QLocale::English : QLocale::Turkish)
                                 .toString(orphan.written, QLocale::ShortFormat);
        const QString question
            = en ? QStringLiteral("The editor did not close normally. Unsaved changes to %1 were kept at %2.\n\n"
                                  "Do you want to restore them? No deletes the kept copy.")
                       .arg(work, when)
                 : QStringLiteral("Düzenleyici normal kapanmadı. %1 üzerindeki kaydedilmemiş değişiklikler %2 "
                                  "tarihinde saklandı.\n\nGeri yüklemek ister misiniz? Hayır, saklanan kopyayı siler.")
                       .arg(work, when);
        // Any answer other than a result of 1 is treated as No, and the copy is deleted.
        if (m_dialogs.ShowLadderMessageText(question.toStdString(), MsgWarning, BtnYes | BtnNo, 0) != 1) {
            m_recovery->removeOrphan(orphan.path);
            continue;
        }
        // Typing is stored into the work it was typed for before that work is replaced.
        commitTyping();
        m_document.adoptRecoveredWork(std::move(copy->work), copy->fileName);
        m_undoStack.clear();
        m_grid->resetLineDrawing();
        m_savedGridCell = {};
        afterOpen();
        // Copied again at once: the old copy goes, and a second crash loses nothing.
        updateModifiedMark();
        // The new copy is written and the write awaited before the old copy is removed, so there
        // is always one copy on disk.
        writeRecoveryCopy();
        m_recovery->waitForWrite();
        m_recovery->removeOrphan(orphan.path);
        return true;
    }
    return false;
}

void MainWindow::useSettings(std::unique_ptr<QSettings> settings)
{
    m_settings = std::make_unique<UserSettings>(std::move(settings));
    // A fresh, untouched work is rebuilt so that it takes the remembered language. A named,
    // modified or device-read work keeps its own language.
    if (const auto lang = m_settings->newWorkLanguage()) {
        m_document.setNewWorkLanguage(*lang);
        if (m_document.fileName().empty() && !m_document.modified() && !m_document.readFromDevice())
            Initialize_All();
    }
    const QByteArray geometry = m_settings->windowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    m_keyboardScheme = m_settings->keyboardScheme();
    applyKeyboardScheme(this, m_keyboardScheme);
    updateCheckMarks();
    rebuildRecentMenu();
    m_recovery = std::make_unique<WorkRecovery>(m_settings->recoveryFolder());
    m_recovery->setWriteDone(this, [this](const QString &reason) { recoveryCopyWritten(reason); });
    // The interval is stored in seconds; QTimer needs milliseconds.
    m_recoveryTimer.setInterval(m_settings->recoveryInterval() * 1000);
    updateModifiedMark();
}

void MainWindow::rebuildRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = m_settings ? m_settings->recentFiles() : QStringList();
    m_recentMenu->menuAction()->setEnabled(!files.isEmpty());
    if (files.isEmpty())
        return;
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo file(files[i]);
        QString name = file.fileName();
        QString folder = QDir::toNativeSeparators(file.path());
        // "&1".."&n" make the digit the item's mnemonic. Ampersands in the name and folder are
        // doubled so they print as text, for example "a&b.ldr" shows as "a&&b.ldr".
        QAction *item = m_recentMenu->addAction(QStringLiteral("&%1 %2   (%3)")
                                                    .arg(i + 1)
                                                    .arg(name.replace(u'&', QStringLiteral("&&")),
                                                         folder.replace(u'&', QStringLiteral("&&"))));
        item->setObjectName(QStringLiteral("RecentFileItem%1").arg(i + 1));
        item->setData(files[i]);
        connect(item, &QAction::triggered, this, [this, path = files[i]] { openWorkAsked(path); });
    }
    m_recentMenu->addSeparator();
    QAction *clear = m_recentMenu->addAction(captionText("ClearRecentItem", language()));
    clear->setObjectName(QStringLiteral("ClearRecentItem"));
    connect(clear, &QAction::triggered, this, [this] {
        m_settings->clearRecentFiles();
        rebuildRecentMenu();
    });
}

void MainWindow::openWorkAsked(const QString &path)
{
    commitTyping();
    // Nothing is opened during simulation, or when the user declines to drop unsaved changes.
    if (m_simulating || !m_document.confirmOpen())
        return;
    openPath(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is accepted only when a drop would be acted on, so the cursor shows refusal
    // otherwise.
    if (!m_simulating && !droppedWork(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedWork(event->mimeData());
    if (m_simulating || path.isEmpty())
        return;
    event->acceptProposedAction();
    // Not inside the drop: the questions and messages of Open would hold up
    // the program the file came from.
    QTimer::singleShot(0, this, [this, path] { openWorkAsked(path); });
}

void MainWindow::adoptReadWork(std::unique_ptr<Work> work)
{
    commitTyping();
    // What the controller does not hold stays as the user has it.
    const Work &current = m_document.work();
    // The controller's image carries none of these four fields, so they are copied from the
    // current work before it is replaced.
    work->LanguageFlag = current.LanguageFlag;
    work->CommPort = current.CommPort;
    work->CommSpeed = current.CommSpeed;
    work->DiagramMode = current.DiagramMode;
    m_document.adoptReadWork(std::move(work));
    m_undoStack.clear();
    m_grid->resetLineDrawing();
    m_savedGridCell = {};
    afterOpen();
}

void MainWindow::UpdateLanguage()
{
    const Language lang = language();
    // Each caption entry is applied to the first menu, action or button with its object name. An
    // entry matching none of them is skipped.
    for (const MenuCaption &entry : menuCaptions()) {
        const QString name = QString::fromLatin1(entry.objectName.data(), qsizetype(entry.objectName.size()));
        const QString text = captionText(entry, lang);
        if (auto *menu = findChild<QMenu *>(name))
            menu->setTitle(text);
        else if (auto *action = findChild<QAction *>(name))
            action->setText(text);
        else if (auto *button = findChild<QPushButton *>(name))
            button->setText(text);
    }
    // A hidden panel gets its text when showWarningPanel shows it.
    if (!m_warningPanel->isHidden())
        m_warningPanel->setText(warningPanelWord(m_warningWordIndex, lang));
    m_grid->menus()->UpdateLanguage(lang);
    rebuildRecentMenu();
    m_deviceCommands->UpdateLanguage();
    if (m_simulation)
        m_simulation->UpdateLanguage();
    updateCheckMarks();
    UpdateMainFormCaption();
    repaintGrid();
    update();
}

void MainWindow::updateCheckMarks()
{
    const Work &work = m_document.work();
    // Items missing from the window are skipped silently.
    auto check = [this](const char *name, bool on) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setChecked(on);
    };
    check("TurkishMenuItem", language() == Language::Turkish);
    check("EnglishMenuItem", language() == Language::English);
    // DiagramMode 0 checks Ladder and 1 checks Electrical. Any other value leaves both unchecked.
    check("LadderModeMenuItem", work.DiagramMode == 0);
    check("ElectricalModeMenuItem", work.DiagramMode == 1);
    for (int i = 0; i < 4; ++i)
        check(PortItems[i], work.CommPort == i + 1);
    for (int i = 0; i < 2; ++i)
        check(SpeedItems[i], work.CommSpeed == i + 1);
    check("ControllerKeysItem", m_keyboardScheme == KeyboardScheme::Controller);
    check("DesktopKeysItem", m_keyboardScheme == KeyboardScheme::Desktop);
}

bool MainWindow::ConfirmExit() { return m_document.ConfirmExit(); }

bool MainWindow::FormCloseQuery() { return ConfirmExit(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Stored first, so ConfirmExit judges the work including what was typed.
    commitTyping();
    if (FormCloseQuery()) {
        // On an accepted close the geometry is kept for the next start, and the recovery copy is
        // deleted because the user has just decided about the changes.
        if (m_settings)
            m_settings->setWindowGeometry(saveGeometry());
        if (m_recovery) {
            m_recoveryTimer.stop();
            m_recovery->discard();
        }
        m_welcome->close();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Timer4Timer();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed before createGrid, so resizes that arrive before the grid exists are
    // ignored.
    if (watched == centralWidget() && event->type() == QEvent::Resize && m_grid)
        Timer4Timer();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::repaintGrid()
{
    // A refresh would load the work's text into an open comment editor.
    commitTyping();
    m_model->refresh();
    m_grid->viewport()->update();
}

void MainWindow::afterOpen()
{
    UpdateLanguage();
    repaintGrid();
}

QString MainWindow::askFileName(bool save)
{
    const QString title = QString::fromStdString(messageText(save ? 45 : 46, language()));
    QString folder = m_settings ? m_settings->lastFolder() : QString();
    // The remembered folder is used only if it still exists; otherwise the current directory is
    // used.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::currentPath();
    QFileDialog dialog(this, title, folder, QStringLiteral("LADDER (*.ldr)"));
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setDefaultSuffix(QStringLiteral("ldr"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancel or no selection gives an empty string, which every caller treats as "do nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    if (m_settings)
        m_settings->setLastFolder(QFileInfo(file).absolutePath());
    return file;
}

void MainWindow::reportSaveFailure(const SaveFailure &failure)
{
    // Refusals have been explained by the document already.
    if (failure.error != SaveError::RefusedForVer22)
        m_dialogs.errorText(failure.detail);
}

void MainWindow::openPath(const QString &path)
{
    commitTyping();
    // The steps of the previous work mean nothing for another one; an Open
    // that was refused or failed left the work, and its steps, as they were.
    const OpenOutcome outcome = m_document.OpenLadderFile(toPath(path));
    // Only outcomes that replaced the work clear the undo stack.
    if (outcome != OpenOutcome::Failed && outcome != OpenOutcome::Unreadable && outcome != OpenOutcome::Refused) {
        m_undoStack.clear();
        m_grid->resetLineDrawing();
    }
    if (m_settings) {
        // Loaded or imported files go to the top of the recent list. An unreadable one is dropped
        // from it only when the file no longer exists, so a file that is merely unreadable stays
        // listed.
        if (outcome == OpenOutcome::Loaded || outcome == OpenOutcome::Imported)
            m_settings->addRecentFile(path);
        else if (outcome == OpenOutcome::Unreadable && !QFileInfo::exists(path))
            m_settings->removeRecentFile(path);
        rebuildRecentMenu();
    }
    afterOpen();
}

bool MainWindow::saveAsPath(const QString &path)
{
    commitTyping();
    const auto saved = m_document.saveAs(toPath(path));
    if (!saved)
        reportSaveFailure(saved.error());
    else if (m_settings) {
        m_settings->addRecentFile(path);
        rebuildRecentMenu();
    }
    UpdateMainFormCaption();
    return bool(saved);
}

bool MainWindow::saveAsVer22Path(const QString &path)
{
    commitTyping();
    // Version 2.2 copies are not added to the recent files, unlike saveAsPath.
    const auto saved = m_document.saveAsVer22(toPath(path));
    if (!saved)
        reportSaveFailure(saved.error());
    UpdateMainFormCaption();
    return bool(saved);
}

void MainWindow::FileNewItemClick()
{
    if (!m_document.confirmNew())
        return;
    Initialize_All();
}

void MainWindow::FileOpenItemClick()
{
    if (!m_document.confirmOpen())
        return;
    const QString path = askFileName(false);
    if (!path.isEmpty())
        openPath(path);
}

void MainWindow::FileSaveItemClick()
{
    // A work with no file name yet is saved through Save As.
    if (m_document.fileName().empty()) {
        FileSaveAsItemClick();
        return;
    }
    const auto saved = m_document.save();
    if (!saved)
        reportSaveFailure(saved.error());
    else if (m_settings) {
        m_settings->addRecentFile(QFile::decodeName(m_document.fileName().c_str()));
        rebuildRecentMenu();
    }
    UpdateMainFormCaption();
}

void MainWindow::FileSaveAsItemClick()
{
    const QString path = askFileName(true);
    if (!path.isEmpty())
        saveAsPath(path);
}

void MainWindow::SaveAsV22ItemClick()
{
    // Refuse before asking for a name the work could not be saved under anyway.
    if (m_document.refuseVer22())
        return;
    const QString path = askFileName(true);
    if (!path.isEmpty())
        saveAsVer22Path(path);
}

void MainWindow::FileExitItemClick() { close(); }

void MainWindow::LadderModeMenuItemClick()
{
    // The mode is written straight into the work, not through the undo stack. connectCommand's
    // updateModifiedMark reports whatever this changes.
    m_document.work().DiagramMode = 0;
    updateCheckMarks();
    repaintGrid();
}

void MainWindow::ElectricalModeMenuItemClick()
{
    m_document.work().DiagramMode = 1;
    updateCheckMarks();
    repaintGrid();
}

void MainWindow::TurkishMenuItemClick()
{
    // The language is remembered for new works only once settings exist. The current work's flag
    // is set either way: 1 for Turkish, 0 for English.
    if (m_settings) {
        m_settings->setNewWorkLanguage(Language::Turkish);
        m_document.setNewWorkLanguage(Language::Turkish);
    }
    m_document.work().LanguageFlag = 1;
    UpdateLanguage();
}

void MainWindow::EnglishMenuItemClick()
{
    if (m_settings) {
        m_settings->setNewWorkLanguage(Language::English);
        m_document.setNewWorkLanguage(Language::English);
    }
    m_document.work().LanguageFlag = 0;
    UpdateLanguage();
}

void MainWindow::PortItemClick(int port)
{
    // Port numbers 1..4, matching the index + 1 used by updateCheckMarks.
    m_document.work().CommPort = port;
    updateCheckMarks();
}

void MainWindow::CommSpeedItemClick(int speed)
{
    m_document.work().CommSpeed = speed;
    updateCheckMarks();
}

void MainWindow::AboutMenuItemClick()
{
    AboutForm about(language(), this);
    about.exec();
}

void MainWindow::setSimulating(bool on)
{
    m_simulating = on;
    updateModeControls();
    m_grid->setSimulating(on);
}

void MainWindow::updateModeControls()
{
    // Each control is enabled in exactly one mode. Editor and View work only while simulating;
    // Simulation, the editing menus and the date/time shortcut work only while editing.
    const bool on = m_simulating;
    m_editorButton->setEnabled(on);
    m_simulationButton->setEnabled(!on);
    m_viewMenu->menuAction()->setEnabled(on);
    for (QMenu *menu : {m_fileMenu, m_parametersMenu, m_dataTransferMenu, m_miscellaneousMenu})
        menu->menuAction()->setEnabled(!on);
    // The simulation took in the diagram as it is: no undo under it.
    if (auto *edit = findChild<QMenu *>(QStringLiteral("EditMenu")))
        edit->menuAction()->setEnabled(!on);
    if (auto *dateTime = findChild<QAction *>(QStringLiteral("DateTimeSettingsShortcut")))
        dateTime->setEnabled(!on);
}

void MainWindow::SimulationButtonClick()
{
    commitTyping();
    // checkWork may refuse to start; the grid cell and mode then stay as they were.
    if (m_simulating || !m_simulation->checkWork())
        return;
    const GridCell cell = m_grid->currentCell();
    m_savedGridCell = QPoint(cell.column, cell.row);
    setSimulating(true);
    m_grid->setCurrentCell({LadderModel::Comment, std::max(cell.row, 1)});
    m_simulation->start();
}

void MainWindow::EditorButtonClick()
{
    m_simulation->stop();
    setSimulating(false);
    // Returns to the cell that was current when simulation started.
    m_grid->setCurrentCell({m_savedGridCell.x(), m_savedGridCell.y()});
    m_grid->setFocus();
    repaintGrid();
}

void MainWindow::showWarningPanel(bool show)
{
    if (show) {
        // Each showing starts again from word 1.
        m_warningWordIndex = 1;
        m_warningPanel->setText(warningPanelWord(m_warningWordIndex, language()));
        m_warningPanel->show();
        m_timer2.start();
    } else {
        m_timer2.stop();
        m_warningPanel->hide();
    }
}

void MainWindow::Timer2Timer()
{
    // Cycles 1 → 2 → 3 → 4 → 1: for example 4 % 4 + 1 = 1 and 2 % 4 + 1 = 3.
    m_warningWordIndex = m_warningWordIndex % 4 + 1;
    m_warningPanel->setText(warningPanelWord(m_warningWordIndex, language()));
}

void MainWindow::Timer3Timer()
{
    if (m_welcomeCountdown < 0)
        return; // the sequence has ended
    // With 50 ms ticks, the welcome form appears on the second tick (about 100 ms) and closes when
    // the countdown reaches 1. The sequence ends once the countdown goes below zero.
    --m_welcomeCountdown;
    ++m_welcomeTicks;
    if (m_welcomeTicks == 2)
        m_welcome->showCentred();
    if (m_welcomeCountdown == 1)
        m_welcome->close();
    if (m_welcomeCountdown < 0) {
        m_timer3.stop();
        // A restored work is what the user was last doing: the file named on
        // the command line is left for them to open.
        if (!offerRecovery() && m_arguments.size() == 1)
            openPath(m_arguments.constFirst());
    }
}

void MainWindow::Timer4Timer()
{
    // The grid fills the window's client area below the button row. The comment
    // column takes what the fixed columns, the frame and the scroll bar leave.
    const QSize area = centralWidget()->size();
    // Width is the client width less GridLeft on each side, but never below FixedColumnsWidth +
    // 122. This leaves the comment column at least 122 − 22 = 100 once the frame and scroll bar
    // are taken off; height is never below 200.
    const int width = std::max(area.width() - 2 * GridLeft, LadderModel::FixedColumnsWidth + 122);
    const int height = std::max(area.height() - GridTop - 8, 200);
    m_grid->resize(width, height);
    m_grid->setColumnWidth(LadderModel::Comment, width - LadderModel::FixedColumnsWidth - 22);
}

void MainWindow::setPrintCommand(std::function<void()> command)
{
    QAction *item = m_fileMenu->findChild<QAction *>(QStringLiteral("PrintItem"));
    // Drops any handler connected earlier, so a second call replaces the print command instead of
    // adding to it.
    disconnect(item, nullptr, this, nullptr);
    connectCommand(item, std::move(command));
    item->setEnabled(true);
}

void MainWindow::CrossReferenceItemClick()
{
    // While simulating the tables are not edited: the window only shows.
    CrossReferenceForm::OpenRecord open;
    // With no OpenRecord callback the form can only show references.
    if (!m_simulating)
        open = [this](const XrefWindowTarget &t) { openParameterWindow(t.menuItem, t.page, t.row); };
    CrossReferenceForm form(m_document.work(), language(), std::move(open), this);
    if (form.exec() != QDialog::Accepted || !form.chosenCell())
        return;
    const XrefUse &use = *form.chosenCell();
    // A coil use goes to CoilGridColumn. Contact column c goes to grid column 2c − 1, for example
    // contact 1 → 1 and contact 3 → 5.
    m_grid->setCurrentCell({use.place == XrefPlace::Coil ? CoilGridColumn : 2 * use.column - 1, use.line});
    m_grid->setFocus();
}

TableContext MainWindow::tableContext()
{
    // Each stored entry is one step on the work's undo stack, as a diagram edit is.
    return {&m_document, &m_dialogs,
            [this](const QString &text, const WorkEditCommand::Edit &edit) {
                // Stored entries become undo steps on the same stack as diagram edits, so Undo
                // takes them back in one shared order.
                WorkEditCommand::run(m_undoStack, m_document, text, edit);
            },
            &m_undoStack};
}

void MainWindow::openParameterWindow(const char *menuItem, int page, int row)
{
    if (auto window = createParameterWindow(menuItem, tableContext(), this)) {
        // A negative row opens the window at its default position.
        if (row >= 0)
            window->showRow(page, row);
        window->exec();
    }
    // Labels and ladder comments may have changed.
    repaintGrid();
}

void showWithUserSettings(MainWindow &window)
{
    window.useSettings(UserSettings::standardSettings());
    // With no stored geometry the window opens maximized; otherwise the restored geometry is used
    // as it stands.
    if (window.userSettings()->windowGeometry().isEmpty())
        window.showMaximized();
    else
        window.show();
}

} // namespace px3
