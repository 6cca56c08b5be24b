/*
 * Builds the hover texts of the ladder grid and its coil-type menu in English or Turkish, from the
 * operand tables' captions, labels and mode names. A contact or coil tip is the operand label, an
 * em dash and the kind's title, followed by its mode or the coil type's meaning and the operand's
 * ladder comment. A link tip lists the arms its code carries. The fixed coil-type sentences sit in
 * tables indexed by type, and any index past a table gives an empty string, not a wrong sentence.
 */
#include "LadderToolTips.h"

#include "model/Cp1254.h"
#include "model/LadderComments.h"
#include "model/Work.h"

#include <array>

namespace px3 {

namespace {

// The view is not null-terminated, so the size is passed explicitly rather than relying on a
// terminator.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// "DIn - Discrete Input" is "Discrete Input" after the operand's name.
QString kindTitle(const Bilingual &caption, Language lang)
{
    // Only the first " - " counts: "DIn - Discrete Input" gives "Discrete Input". A caption with
    // no dash is returned whole.
    const std::string_view c = caption(lang);
    const std::size_t dash = c.find(" - ");
    return text(dash == std::string_view::npos ? c : c.substr(dash + 3));
}

QString withComment(QString tip, const std::optional<std::string> &comment, Language lang)
{
    // A nullopt comment adds nothing. A present one goes on its own line after a
    // language-dependent prefix, converted from the work's cp1254 bytes to UTF-8.
    if (comment)
        tip += QStringLiteral("\n") + (lang == Language::English ? QStringLiteral("Ladder comment: ")
                                                                 : QStringLiteral("Merdiven notu: "))
               + QString::fromStdString(cp1254ToUtf8(*comment));
    return tip;
}

// What each coil type of a discrete output or auxiliary relay does; the run-time
// screen's types 2..5 do the same to the screen.
constexpr std::array<Bilingual, 6> DiscreteTypes = {{
    {"Coil: ON while the line has power", "Bobin: hat enerjili olduğu sürece ON"},
    {"Toggle, pulse: each rising edge of the line's power switches it over",
     "Evirme, tetik: hattın her yükselen kenarında durumu değişir"},
    {"SET, latch: switched ON while the line has power; stays ON until a RESET coil",
     "SET, seviye: hat enerjili iken ON olur; RESET bobini gelene kadar ON kalır"},
    {"RESET, latch: switched OFF while the line has power", "RESET, seviye: hat enerjili iken OFF olur"},
    {"SET, pulse: switched ON at the rising edge of the line's power; stays ON until a RESET coil",
     "SET, tetik: hattın yükselen kenarında ON olur; RESET bobini gelene kadar ON kalır"},
    {"RESET, pulse: switched OFF at the rising edge of the line's power",
     "RESET, tetik: hattın yükselen kenarında OFF olur"},
}};
constexpr Bilingual ScreenLevel = {"Coil: the screen is shown while the line has power",
                                   "Bobin: hat enerjili olduğu sürece ekran gösterilir"};
constexpr Bilingual ScreenTimed = {"Timed: a rising edge of the line's power shows the screen for its set duration",
                                   "Süre ayarlı: hattın yükselen kenarı ekranı ayarlı süresi boyunca gösterir"};
constexpr std::array<Bilingual, 3> TimerInputs = {{
    {"START: drives the timer's START input", "START: zaman rölesinin START girişini sürer"},
    {"RESET: while ON the timer is reset and its output OFF", "RESET: ON iken zaman rölesi sıfırlanır, çıkışı OFF olur"},
    {"GATE: while ON the running time stands still", "GATE: ON iken işleyen süre durur"},
}};
constexpr std::array<Bilingual, 3> CounterInputs = {{
    {"Count IN: each rising edge counts one", "Sayma Girişi: her yükselen kenar bir sayar"},
    {"Reset IN: while ON the counter is reset", "RESET Girişi: ON iken sayıcı sıfırlanır"},
    {"Direction IN: while ON an Up counter counts down and a Down counter up",
     "Yön Girişi: ON iken ileri sayıcı geri, geri sayıcı ileri sayar"},
}};

} // namespace

QString coilTypeToolTip(std::int32_t coilKind, std::int32_t type, Language lang)
{
    // Bounds-checked lookup: a negative type or one past the table's end gives nullptr, and the
    // tip is then empty.
    const auto at = [type](const auto &table) -> const Bilingual * {
        return type >= 0 && std::size_t(type) < table.size() ? &table[std::size_t(type)] : nullptr;
    };
    const Bilingual *b = nullptr;
    switch (coilKind) {
    case Kind::DQ:
    case Kind::Aux:
        b = at(DiscreteTypes);
        break;
    case Kind::Scr:
        // Screen coils use their own sentences for types 0 and 1. Types 2..5 reuse DiscreteTypes
        // at the same index (SET/RESET latch and pulse), and type 6 or above finds nothing.
        b = type == 0 ? &ScreenLevel : type == 1 ? &ScreenTimed : at(DiscreteTypes);
        break;
    case Kind::Tmr:
        b = at(TimerInputs);
        break;
    case Kind::Cnt:
        b = at(CounterInputs);
        break;
    default:
        break;
    }
    return b ? text((*b)(lang)) : QString();
}

QString contactToolTip(const Work &work, const ContactCell &cell, Language lang)
{
    const ContactKindInfo *info = contactKind(cell.kind);
    // An unknown kind or the empty kind has no tip at all.
    if (!info || cell.kind == Kind::Empty)
        return {};
    // Links and inverters carry no operand, so their tip is just the kind's caption.
    if (cell.kind == Kind::Link || cell.kind == Kind::Inverter)
        return text(info->caption(lang));
    const std::string label = contactLabel(cell.kind, cell.number);
    if (label.empty())
        return {};
    QString tip = QString::fromStdString(label) + QStringLiteral(" \u2014 ") + kindTitle(info->caption, lang);
    // The mode is named only for kinds that take modes, and only when that mode has a name in the
    // current language.
    if (info->modes != ModeSet::None && !contactModeName(cell.mode, lang).empty())
        tip += QStringLiteral(", ") + text(contactModeName(cell.mode, lang));
    return withComment(tip, contactLadderComment(work, cell.kind, cell.number, LadderCommentFilter::Any), lang);
}

QString coilToolTip(const Work &work, const CoilCell &cell, Language lang)
{
    const CoilKindInfo *info = coilKind(cell.kind);
    const std::string label = coilLabel(cell.kind, cell.number);
    if (!info || label.empty())
        return {};
    QString tip = QString::fromStdString(label) + QStringLiteral(" \u2014 ") + kindTitle(info->caption, lang);
    // The coil type's sentence goes on a second line and is left out when coilTypeToolTip finds
    // none for this kind and type.
    if (const QString type = coilTypeToolTip(cell.kind, cell.coilType, lang); !type.isEmpty())
        tip += QStringLiteral("\n") + type;
    return withComment(tip, coilLadderComment(work, cell.kind, cell.number, LadderCommentFilter::Any), lang);
}

QString linkToolTip(std::int32_t code, Language lang)
{
    // Arms are named in the fixed order left, right, up, down. A code with all four arms unset
    // gives an empty string rather than a bare "Link: ".
    const LinkArms arms = linkArms(code);
    const bool en = lang == Language::English;
    QStringList names;
    if (arms.left)
        names << (en ? QStringLiteral("left") : QStringLiteral("sol"));
    if (arms.right)
        names << (en ? QStringLiteral("right") : QStringLiteral("sağ"));
    if (arms.up)
        names << (en ? QStringLiteral("up") : QStringLiteral("yukarı"));
    if (arms.down)
        names << (en ? QStringLiteral("down") : QStringLiteral("aşağı"));
    if (names.isEmpty())
        return {};
    return (en ? QStringLiteral("Link: ") : QStringLiteral("Bağlantı: ")) + names.join(QStringLiteral(", "));
}

} // namespace px3
