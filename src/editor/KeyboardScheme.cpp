#include "KeyboardScheme.h"

#include "Captions.h"

#include <QAction>
#include <QWidget>

#include <array>
#include <utility>

namespace px3 {

namespace {

// The desktop scheme's keys where they differ from the controller tool's.
// Every Ctrl+letter of the tool that the desktop gives another meaning is
// moved, so that no item keeps Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+A, Ctrl+F, Ctrl+Y
// or Ctrl+Z away from the text boxes and the standard commands.
constexpr auto DesktopKeys = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"FileNewItem", "Ctrl+N"},
    {"FileOpenItem", "Ctrl+O"},
    {"FileSaveItem", "Ctrl+S"},
    {"FileSaveAsItem", "Ctrl+Shift+S"},
    {"PrintItem", "Ctrl+P"},
    {"CrossReferenceItem", "Ctrl+Shift+X"},
    {"FileExitItem", "Ctrl+Q"},
    {"UndoMenuItem", "Ctrl+Z"},
    {"RedoMenuItem", "Ctrl+Shift+Z"},
    {"DiscreteInputsMenuItem", "Ctrl+Shift+I"},
    {"DiscreteOutputsMenuItem", "Ctrl+Shift+O"},
    {"AuxillariesMenuItem", "Ctrl+Shift+A"},
    {"TimersMenuItem", "Ctrl+Shift+T"},
    {"TimerTicksMenuItem", "Ctrl+Shift+J"},
    {"CountersMenuItem", "Ctrl+Shift+C"},
    {"CounterComparatorsMenuItem", "Ctrl+Shift+P"},
    {"FastInputScalerMenuItem", "Ctrl+Shift+F"},
    {"StateMachineMenuItem", "Ctrl+Shift+M"},
    {"KeysMenuItem", "Ctrl+Shift+K"},
    {"_0_10V_AnalogInputsMenuItem", "Ctrl+Shift+N"},
    {"AnalogComparatorsMenuItem", "Ctrl+Shift+L"},
    {"PswdMenuItem", "Ctrl+Shift+W"},
    {"CfgFlgMenuItem", "Ctrl+Shift+G"},
    {"SystemFlagsMenuItem", "Ctrl+Shift+Y"},
    {"DateTimeSettingsMenuItem", "Ctrl+Shift+B"},
    {"YearlyAlarmsMenuItem", "Ctrl+Shift+V"},
    {"WeeklyAlarmsMenuItem", "Ctrl+Shift+H"},
    {"RunTimeScreenMenuItem", "Ctrl+Shift+R"},
    {"PX3MenuDesignerMenuItem", "Ctrl+Shift+D"},
    {"LCDMenuDesignerMenuItem", ""},
});

QKeySequence keys(std::string_view text)
{
    return QKeySequence(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

// The hidden action that carries the date/time settings' shortcut (a hidden
// menu item takes none) follows its menu item.
constexpr std::string_view DateTimeShortcutAction = "DateTimeSettingsShortcut";

} // namespace

QKeySequence menuShortcut(std::string_view objectName, KeyboardScheme scheme)
{
    if (objectName == DateTimeShortcutAction)
        objectName = "DateTimeSettingsMenuItem";
    if (scheme == KeyboardScheme::Desktop)
        for (const auto &[name, key] : DesktopKeys)
            if (name == objectName)
                return keys(key);
    const MenuCaption *entry = menuCaption(objectName);
    return entry ? keys(entry->shortcut) : QKeySequence();
}

void applyKeyboardScheme(QWidget *window, KeyboardScheme scheme)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        const QByteArray name = action->objectName().toLatin1();
        const std::string_view objectName(name.constData(), std::size_t(name.size()));
        if (objectName.empty() || (!menuCaption(objectName) && objectName != DateTimeShortcutAction))
            continue;
        action->setShortcut(menuShortcut(objectName, scheme));
    }
}

} // namespace px3
