/*
 * Holds every main-window caption in one constant table keyed by object name. Each entry carries
 * its own pair of texts, or the number of a message table entry to use instead, plus an optional
 * shortcut text. Lookups scan the table and turn the chosen UTF-8 text into a QString. The four
 * warning-panel words live in a separate table, addressed from 1.
 */
#include "Captions.h"

#include "model/Messages.h"

#include <algorithm>
#include <array>

namespace px3 {

namespace {

// Builds a pair whose two languages share one text, for captions such as port names that need no
// translation.
constexpr Bilingual same(std::string_view text) { return {text, text}; }

// The table is ordered by menu only for reading; lookup scans it whole, so with a duplicated
// object name the first entry wins.
constexpr std::array Captions = std::to_array<MenuCaption>({
    // File
    {"FileMenu", {"&File", "&Dosya"}},
    {"FileNewItem", {"&New", "&Yeni Çalışma"}},
    {"FileOpenItem", {"&Open", "&Aç"}},
    {"RecentFilesMenu", {"Recent &Works", "Son Ça&lışmalar"}},
    {"ClearRecentItem", {"&Clear List", "Listeyi &Temizle"}},
    {"FileSaveItem", {"&Save", "&Sakla"}, -1, "Ctrl+S"},
    {"FileSaveAsItem", {"Save &As", "Yeni &İsimle Sakla"}},
    {"PrintItem", {"&Print", "&Yazdır"}},
    {"FindContactItem", {"Search Contac&t   (F3 for next)", "Konta&k Ara   (Sonraki için F3)"}},
    {"FindCoilItem", {"Sea&rch Coil   (F4 for next)", "Çıkı&ş Ara   (Sonraki için F4)"}},
    {"CrossReferenceItem", {"Cross Re&ference...", "Çapraz &Referans..."}, -1, "Ctrl+Shift+F"},
    {"SaveAsV22Item", {"&Save As Ver. 2.2", "&Ver. 2.2 Olarak Sakla"}},
    {"FileExitItem", {"&Exit", "&Çıkış"}, -1, "Ctrl+X"},
    // Edit: undo and redo of diagram and table edits; shortcuts clear of the fixed ones above.
    {"EditMenu", {"&Edit", "Dü&zen"}},
    {"UndoMenuItem", {"&Undo", "&Geri Al"}, -1, "Alt+Backspace"},
    {"RedoMenuItem", {"&Redo", "&Yinele"}, -1, "Ctrl+Shift+Z"},
    // Parameters
    {"ParametersMenu", {"&Settings", "&Ayarlar"}},
    {"DiscreteInputsMenuItem", {"&Discrete Inputs", "&Sayısal Girişler"}, -1, "Ctrl+I"},
    {"DiscreteOutputsMenuItem", {"Discrete &Outputs", "Sayısal &Çıkışlar"}, -1, "Ctrl+Q"},
    {"AuxillariesMenuItem", {"&Auxiliary Relays", "&Yardımcı Röleler"}, -1, "Ctrl+A"},
    {"TimersMenuItem", {"&Timers", "&Zaman Röleleri"}, -1, "Ctrl+T"},
    {"TimerTicksMenuItem", {"&Timer Ticks", "&Zaman Tikleri"}, -1, "Ctrl+Z"},
    {"CountersMenuItem", {"&Counters", "S&ayıcılar"}, -1, "Ctrl+C"},
    {"CounterComparatorsMenuItem", {"C&ounter Comparators", "Sayıcı &Karşılaştırıcıları"}, -1, "Ctrl+P"},
    {"FastInputScalerMenuItem", {"&Fast Input Counters", "&Hızlı Sayıcılar"}, -1, "Ctrl+F"},
    {"StateMachineMenuItem", {"&State Machines A/B", "&Durum Makineleri A/B"}, -1, "Ctrl+M"},
    {"KeysMenuItem", {"&Front Panel F Keys", "&Ön Panel F Tuşları"}, -1, "Ctrl+K"},
    {"_0_10V_AnalogInputsMenuItem", {"&0-10V Analog Inputs", "&0-10V Analog Girişler"}, -1, "Ctrl+N"},
    {"AnalogComparatorsMenuItem", {"&Analog Comparators", "&Analog Karşılaştırıcılar"}, -1, "Ctrl+L"},
    {"PswdMenuItem", {"&Special Password Flags", "&Özel Şifre Kontakları"}, -1, "Ctrl+W"},
    {"CfgFlgMenuItem", {"&Configuration Flags", "&Konfigürasyon Kontakları"}, -1, "Ctrl+G"},
    {"SystemFlagsMenuItem", {"&System Settings", "&Sistem Ayarları"}, -1, "Ctrl+Y"},
    {"DateTimeSettingsMenuItem", {"&Date/Time Settings", "&Tarih/Zaman Ayarları"}, -1, "Ctrl+B"},
    {"YearlyAlarmsMenuItem", {"&Yearly Alarms", "&Yıllık Alarmlar"}, -1, "Ctrl+V"},
    {"WeeklyAlarmsMenuItem", {"&Weekly Alarms", "&Haftalık Alarmlar"}, -1, "Ctrl+H"},
    {"RunTimeScreenMenuItem", {"&Run Time Screens", "&Güncel Ekranlar"}, -1, "Ctrl+R"},
    {"LCDMenuDesignerMenuItem", {"&LCD Menu Designer", "&LCD Menü Ayarları"}},
    {"PX3MenuDesignerMenuItem", {"Menu Designer", "Menü Tasarımı"}, -1, "Ctrl+D"},
    // Diagram
    {"DiagramMenu", same("&Diagram")},
    {"LadderModeMenuItem", {"&Ladder Symbols", "\"&Ladder\" Sembolleri"}, -1, "Ctrl+Alt+L"},
    {"ElectricalModeMenuItem", {"&Electrical Symbols", "&Elektriksel Semboller"}, -1, "Ctrl+Alt+C"},
    // View: most items take the captions of the panels they govern from the message table.
    {"ViewMenu", {"&View", "&Göster"}},
    {"ShowDInMenuItem", {}, 13},
    {"ShowDQMenuItem", {}, 14},
    {"ShowAuxMenuItem", {}, 16},
    {"ShowTmrMenuItem", {}, 15},
    {"ShowCntMenuItem", {}, 17},
    {"ShowCntCmpMenuItem", {}, 153},
    {"ShowSmAMenuItem", {}, 131},
    {"ShowSmBMenuItem", {}, 132},
    {"ShowKeysMenuItem", {}, 146},
    {"ShowAnCmpMenuItem", {"&Analog Comparators", "&Analog Karşılaştırıcılar"}},
    {"ShowPswdMenuItem", {"Special Password Flags", "Özel Şifre Kontakları"}},
    {"ShowRTCWAMenuItem", {"Weekly Alarms", "Haftalık Alarmlar"}},
    {"ShowAnalogInputsMenuItem", {"Analog Inputs", "Analog Girişler"}},
    {"ShowLCDMenuItem", {"LCD Module", "LCD Modülü"}},
    // Language
    {"LanguageMenu", same("Dil/&Language")},
    {"TurkishMenuItem", same("&Türkçe"), -1, "Ctrl+Alt+T"},
    {"EnglishMenuItem", same("&English"), -1, "Ctrl+Alt+E"},
    // Data Transfer
    {"DataTransferMenu", {"Data &Transfer", "&Veri Aktarımı"}},
    {"PortMenuItem", {"&Select Communication Port", "&Haberleşme Port'u Seç"}},
    {"Com1MenuItem", same("COM&1")},
    {"Com2MenuItem", same("COM&2")},
    {"Com3MenuItem", same("COM&3")},
    {"Com4MenuItem", same("COM&4")},
    {"CommSpeedMenuItem", {"&Select Communication Speed", "&Haberleşme Hızını Seç"}},
    {"FastSpeedMenuItem", {"&Fast", "&Hızlı"}},
    {"NormalSpeedMenuItem", same("&Normal")},
    {"DownloadMenuItem",
     {"&Download New Program (Overwrites Previously Downloaded Program)",
      "&Cihaza Yeni Program Aktar (Önceden Yüklenmiş Program Silinir)"}},
    {"EraseSoftwareMenuItem",
     {"&Erase Device (Previously Downloaded) Program", "&Cihazdaki (Önceden Yüklenmiş) Programı &Sil"}},
    {"CheckDeviceMenuItem", {"&Check Device Type / Version", "&Cihaz Tip / Sürüm Kontrolu"}},
    {"ResetDeviceMenuItem", {"&Reset (Reboot) Device", "&Cihazı 'Reset'le"}},
    {"CalibrationMenuItem",
     {"&Calibration (Only for Maintenance / Requires Password)",
      "&Kalibrasyon (Üretim-Servis Amaçlı / Şifreli Giriş)"}},
    // Miscellaneous
    {"MiscellaneousMenu", {"&Miscellaneous", "Diğe&r"}},
    {"AboutMenuItem", {"&About...", "&Hakkında..."}},
    {"_4_20mA_ConversionMenuItem",
     {"PX3; 4..20mA -> 0..10V Conversion Calculator", "PX3; 4..20mA -> 0..10V Çevrim Hesaplayıcısı"}},
    {"KeyboardSchemeMenu", {"&Keyboard Shortcuts", "&Kısayol Tuşları"}},
    {"ControllerKeysItem", {"&PX3 Editor Keys (Ctrl+S Save, Ctrl+X Exit)", "&PX3 Editörü Tuşları (Ctrl+S Sakla, Ctrl+X Çıkış)"}},
    {"DesktopKeysItem",
     {"&Desktop Standard Keys (Ctrl+Z Undo, Ctrl+Q Exit)", "&Masaüstü Standart Tuşları (Ctrl+Z Geri Al, Ctrl+Q Çıkış)"}},
    // Buttons above the grid
    {"EditorButton", {}, 11},
    {"SimulationButton", {}, 12},
});

constexpr std::array<Bilingual, 4> WarningWords = {{
    {"Press", "Uyarıları"},
    {"to", "görmek"},
    {"view", "için"},
    {"Warnings!", "tıklayın!"},
}};

QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

} // namespace

// Gives the menu builder the whole table as a span over the constant array.
std::span<const MenuCaption> menuCaptions() { return Captions; }

// Linear search projected on objectName; nullptr when no entry carries the name.
const MenuCaption *menuCaption(std::string_view objectName)
{
    const auto it = std::ranges::find(Captions, objectName, &MenuCaption::objectName);
    return it == Captions.end() ? nullptr : &*it;
}

// An entry with message >= 0 takes that message table text, and its own pair (left empty in the
// table) is not read. Otherwise the entry's own text for the language is used.
QString captionText(const MenuCaption &entry, Language lang)
{
    if (entry.message >= 0)
        return QString::fromStdString(messageText(entry.message, lang));
    return toQString(entry.text(lang));
}

// An unknown name yields an empty QString rather than an error, so a caller can set it
// unconditionally.
QString captionText(std::string_view objectName, Language lang)
{
    const MenuCaption *entry = menuCaption(objectName);
    return entry ? captionText(*entry, lang) : QString();
}

// Index 1..4 maps to WarningWords[index - 1]; for example, 4 gives the fourth pair. Any other
// index, including 0, gives an empty string.
QString warningPanelWord(int index, Language lang)
{
    if (index < 1 || index > int(WarningWords.size()))
        return {};
    return toQString(WarningWords[std::size_t(index - 1)](lang));
}

} // namespace px3
