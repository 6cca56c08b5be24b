// The main window's keyboard schemes: no two actions share a key in either,
// the desktop scheme has the standard keys and leaves the editing keys to the
// text boxes, and the choice is kept in the user's settings.

#include "editor/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QSettings>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoCommand>

using namespace px3;

namespace {

// Every key sequence a visible action or button of the window answers to, with who answers.
QMap<QString, QStringList> keysOf(const MainWindow &w)
{
    // Each key is stored as portable text, so the same sequence from an action and a button lands
    // on one map entry; any entry holding two or more names is a clash.
    QMap<QString, QStringList> keys;
    // findChildren searches recursively, so actions owned by menus and submenus of the window are
    // counted too, not just those added to the window itself.
    for (const QAction *a : w.findChildren<QAction *>()) {
        if (!a->isVisible())
            continue; // a hidden item takes no key (the date/time one is carried by its own action)
        // An action can carry several shortcuts; each one is entered under its own key, so a
        // second shortcut can clash on its own.
        for (const QKeySequence &k : a->shortcuts())
            keys[k.toString(QKeySequence::PortableText)] << a->objectName();
    }
    // Button shortcuts are separate from any QAction's, so they are gathered too; buttons without
    // a shortcut are left out.
    for (const QAbstractButton *b : w.findChildren<QAbstractButton *>())
        if (!b->shortcut().isEmpty())
            keys[b->shortcut().toString(QKeySequence::PortableText)] << b->objectName();
    return keys;
}

} // namespace

class KeyboardSchemeTest : public QObject
{
    Q_OBJECT

private slots:
    // Both schemes are checked on one window, switching in place, so keys left over from the
    // previous scheme would show up as clashes.
    void noTwoActionsShareAKey()
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        for (const KeyboardScheme scheme : {KeyboardScheme::Controller, KeyboardScheme::Desktop}) {
            w.setKeyboardScheme(scheme);
            const auto keys = keysOf(w);
            // The size floor stops the test from passing on an empty map, for example if a scheme
            // gave no keys at all.
            QVERIFY(keys.size() > 30);
            for (auto it = keys.begin(); it != keys.end(); ++it)
                QVERIFY2(it.value().size() == 1,
                         qPrintable(QStringLiteral("%1 in scheme %2: %3")
                                        .arg(it.key())
                                        .arg(int(scheme))
                                        .arg(it.value().join(QLatin1Char(' ')))));
        }
        // The window is left on the Controller scheme, the one a new window starts with.
        w.setKeyboardScheme(KeyboardScheme::Controller);
    }

    void schemesGiveTheirKeys()
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        const struct
        {
            KeyboardScheme scheme;
            const char *key;
            // Names are joined with spaces, so a missing answerer gives an empty string and two
            // answerers give two names; either way the comparison fails unless exactly the
            // expected action answers.
            const char *action; // empty: nothing answers
        } cases[] = {
            {KeyboardScheme::Controller, "Ctrl+S", "FileSaveItem"},
            {KeyboardScheme::Controller, "Ctrl+X", "FileExitItem"},
            {KeyboardScheme::Controller, "Ctrl+Z", "TimerTicksMenuItem"},
            {KeyboardScheme::Controller, "Ctrl+C", "CountersMenuItem"},
            {KeyboardScheme::Controller, "Alt+Backspace", "UndoMenuItem"},
            {KeyboardScheme::Controller, "Ctrl+B", "DateTimeSettingsShortcut"},
            {KeyboardScheme::Desktop, "Ctrl+N", "FileNewItem"},
            {KeyboardScheme::Desktop, "Ctrl+O", "FileOpenItem"},
            {KeyboardScheme::Desktop, "Ctrl+S", "FileSaveItem"},
            {KeyboardScheme::Desktop, "Ctrl+P", "PrintItem"},
            {KeyboardScheme::Desktop, "Ctrl+Q", "FileExitItem"},
            {KeyboardScheme::Desktop, "Ctrl+Z", "UndoMenuItem"},
            {KeyboardScheme::Desktop, "Ctrl+Shift+Z", "RedoMenuItem"},
            {KeyboardScheme::Desktop, "Ctrl+Shift+T", "TimersMenuItem"},
            {KeyboardScheme::Desktop, "Ctrl+Shift+B", "DateTimeSettingsShortcut"},
            {KeyboardScheme::Desktop, "Ctrl+C", ""},
            {KeyboardScheme::Desktop, "Ctrl+V", ""},
            {KeyboardScheme::Desktop, "Ctrl+X", ""},
            {KeyboardScheme::Desktop, "Ctrl+A", ""},
            {KeyboardScheme::Desktop, "Ctrl+F", ""},
            {KeyboardScheme::Desktop, "Ctrl+Y", ""},
        };
        for (const auto &c : cases) {
            w.setKeyboardScheme(c.scheme);
            // value() returns an empty list for a key that nothing answers to, which joins to the
            // empty string expected by the rows with no action.
            const QStringList who = keysOf(w).value(QString::fromLatin1(c.key));
            QCOMPARE(who.join(QLatin1Char(' ')), QString::fromLatin1(c.action));
        }
        w.setKeyboardScheme(KeyboardScheme::Controller);
    }

    // The key works where the menu says: Ctrl+Z takes back a work edit.
    void desktopUndoKeyUndoes()
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        w.setKeyboardScheme(KeyboardScheme::Desktop);
        // The window is shown, exposed and made active because a window-level shortcut only fires
        // in the active window; without this the key click would not reach the undo action.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        // The pushed command does nothing in redo, so only the stack index moves: 0 to 1 on push,
        // back to 0 on Ctrl+Z, and to 1 again on Ctrl+Shift+Z.
        w.undoStack().push(new QUndoCommand(QStringLiteral("edit")));
        QCOMPARE(w.undoStack().index(), 1);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.undoStack().index(), 0);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.undoStack().index(), 1);
        w.setKeyboardScheme(KeyboardScheme::Controller);
    }

    // Chosen once, the scheme is the next window's too, and its menu marks it.
    void choiceIsKept()
    {
        // The settings file lives in a temporary directory, so the test never reads or writes the
        // user's real settings.
        QTemporaryDir dir;
        // A fresh QSettings is built for each window because useSettings takes it by unique_ptr,
        // so each window owns its own object for the same file.
        const auto settings = [&dir] {
            return std::make_unique<QSettings>(dir.filePath(QStringLiteral("px3-editor.ini")), QSettings::IniFormat);
        };
        {
            MainWindow w({}, MainWindow::Welcome::Skip);
            w.useSettings(settings());
            QVERIFY(w.findChild<QAction *>(QStringLiteral("ControllerKeysItem"))->isChecked());
            w.findChild<QAction *>(QStringLiteral("DesktopKeysItem"))->trigger();
            QCOMPARE(w.keyboardScheme(), KeyboardScheme::Desktop);
        }
        MainWindow next({}, MainWindow::Welcome::Skip);
        QCOMPARE(next.keyboardScheme(), KeyboardScheme::Controller); // before it reads the settings
        next.useSettings(settings());
        QCOMPARE(next.keyboardScheme(), KeyboardScheme::Desktop);
        QVERIFY(next.findChild<QAction *>(QStringLiteral("DesktopKeysItem"))->isChecked());
        // Checking the exit shortcut shows that the loaded scheme really rebinds keys, not just
        // marks the menu item.
        QCOMPARE(next.findChild<QAction *>(QStringLiteral("FileExitItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    }
};

// Runs every private slot of the test as a QTest function and returns the result of QTest::qExec,
// zero when all pass.
int runKeyboardSchemeTest(int argc, char **argv)
{
    KeyboardSchemeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyboardSchemeTest.moc"
