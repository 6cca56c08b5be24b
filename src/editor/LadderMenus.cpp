/*
 * Builds the contact, link and coil popup menus of the ladder grid from fixed tables, turns their
 * entries into signals carrying a kind and number, a link code or a command, and sets their
 * captions for a language. Each table's order is its menu's order, and the command table is
 * indexed by ContactCommand, so the action vectors filled while building can later be looked up by
 * enum value. Before a menu opens, the prepare functions set its check marks and enabling for one
 * cell; find mode disables the contact commands, the coil types and Delete Coil. CheckedOnlyStyle
 * is set on the contact and coil menus and their submenus and keeps empty check boxes from
 * showing.
 */
#include "LadderMenus.h"

#include "LadderToolTips.h"

#include "ColumnMenu.h"
#include "LadderPainter.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <array>

namespace px3 {

namespace {

struct MenuKind
{
    std::int32_t kind;
    const char *prefix; // object name prefix of the number entries
    // Passed to the kind's ColumnMenu when it is constructed.
    int rowsPerColumn;
    const char *typePrefix = nullptr; // coil-type entries, coils only
};

// The contact menu's operand entries 0..17, in menu order.
constexpr std::array<MenuKind, 18> ContactKinds = {{
    {Kind::DIn, "DIn__Contact", 14},
    {Kind::DInFlt, "DInF_Contact", 14},
    {Kind::DQ, "DQ___Contact", 10},
    {Kind::Aux, "Aux__Contact", 16},
    {Kind::Tmr, "Tmr__Contact", 16},
    {Kind::Cnt, "Cnt__Contact", 16},
    {Kind::CntCmp, "CntC_Contact", 16},
    {Kind::FstCnt, "FCnt_Contact", 0},
    {Kind::SmAQ, "SmAQ_Contact", 8},
    {Kind::SmBQ, "SmBQ_Contact", 8},
    {Kind::Key, "Key__Contact", 0},
    {Kind::KeyFlt, "KeyF_Contact", 0},
    {Kind::AnCmp, "AnC__Contact", 0},
    {Kind::Pswd, "Pswd_Contact", 0},
    {Kind::CfgFlg, "CfgF_Contact", 0},
    {Kind::RTCWA, "RTCWAContact", 0},
    {Kind::RTCYA, "RTCYAContact", 0},
    {Kind::Sys, "Sys__Contact", 0},
}};

// The coil menu's operand entries; a null prefix stands for a separator.
constexpr std::array<MenuKind, 10> CoilKinds = {{
    {Kind::DQ, "DQ___Coil", 10, "DQ___CoilType"},
    {Kind::Aux, "Aux__Coil", 16, "Aux__CoilType"},
    {Kind::Tmr, "Tmr__Coil", 16, "Tmr__CoilType"},
    {Kind::Cnt, "Cnt__Coil", 16, "Cnt__CoilType"},
    {Kind::SmAIn, "SmAInCoil", 10},
    {Kind::SmBIn, "SmBInCoil", 10},
    {0, nullptr, 0},
    {Kind::Scr, "RTS__Coil", 16, "RTS__CoilType"},
    {0, nullptr, 0},
    {Kind::TmrTick, "TmTc_Coil", 0},
}};

// The object name and caption of one fixed command entry; UpdateLanguage uses the kind captions
// for Inverter and Link instead of the empty ones here.
struct CommandItem
{
    const char *objectName;
    Bilingual caption;
};

// By LadderMenus::ContactCommand; Inverter and Link take their kind captions.
constexpr std::array<CommandItem, 9> ContactCommands = {{
    {"InverterItem", {}},
    {"LinkItem", {}},
    {"NormallyOpenItem", {"Normally Open", "Normalde Açık"}},
    {"NormallyClosedItem", {"Normally Closed", "Normalde Kapalı"}},
    {"RisingEdgeItem", {"Rising Edge", "Yükselen Kenar"}},
    {"FallingEdgeItem", {"Falling Edge", "Düşen Kenar"}},
    {"DeleteContactItem", {"Delete Contact", "Kontak Sil"}},
    {"InsertLineItem", {"Insert Line", "Satır Ekle"}},
    {"DeleteLineItem", {"Delete Line", "Satır Sil"}},
}};

constexpr Bilingual DeleteCoilCaption = {"Delete Coil", "Çıkış Sil"};

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The caption of number entry n of a kind's submenu.
QString numberCaption(std::int32_t kind, int n, bool coil)
{
    // Key and KeyFlt contacts read F1, F2 and so on, and Sys contacts show the name of their
    // system flag.
    if (!coil && (kind == Kind::Key || kind == Kind::KeyFlt))
        return QStringLiteral("F%1").arg(n);
    if (!coil && kind == Kind::Sys)
        return text(systemFlagName(n));
    // For state machine input coils, numbers 1..4 show their coil labels and the rest count again
    // from 1, so entry 6 reads "2".
    if (coil && (kind == Kind::SmAIn || kind == Kind::SmBIn) && n <= 4)
        return QString::fromStdString(coilLabel(kind, n));
    if (coil && (kind == Kind::SmAIn || kind == Kind::SmBIn))
        return QString::number(n - 4);
    return QString::number(n);
}

// The link picture of a code, as the link menu shows it (15 x 23).
QIcon linkIcon(int code)
{
    QIcon icon;
    // The icon is drawn at 1x and 2x so it stays sharp on high-DPI screens; each pixmap is 15 x 23
    // logical pixels.
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap pixmap(QSize(15, 23) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        LadderPainter::drawLinkMenuPicture(p, QRectF(0, 0, 15, 23), code);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Menus show a mark on the chosen entry only, not an empty box on every other.
class CheckedOnlyStyle : public QProxyStyle
{
public:
    // iconSize > 0: the menu shows its pictures at that height.
    explicit CheckedOnlyStyle(int iconSize = 0) : m_iconSize(iconSize) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // PM_SmallIconSize sets the height of menu icons, which is 23 for the link pictures.
        if (metric == PM_SmallIconSize && m_iconSize > 0)
            return m_iconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // An unchecked checkable item is drawn from a copy marked not checkable, so no empty box
        // appears; checked items and other elements are drawn unchanged.
        if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
            QStyleOptionMenuItem unmarked(*item);
            unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    int m_iconSize;
};

void uncheck(QAction *a, bool enabled = true)
{
    a->setChecked(false);
    a->setEnabled(enabled);
}

} // namespace

LadderMenus::LadderMenus(QWidget *parent)
    : QObject(parent), m_contactMenu(new QMenu(parent)), m_linkMenu(new QMenu(parent)), m_coilMenu(new QMenu(parent))
{
    m_contactMenu->setObjectName(QStringLiteral("ContactPopupMenu"));
    m_linkMenu->setObjectName(QStringLiteral("LinkPopupMenu"));
    m_coilMenu->setObjectName(QStringLiteral("CoilPopupMenu"));
    // The link pictures and the coil types explain themselves on hovering.
    m_linkMenu->setToolTipsVisible(true);
    // The menus are built before the styles are set, so findChildren reaches every kind submenu
    // created during building.
    buildContactMenu();
    buildLinkMenu();
    buildCoilMenu();
    // One style object serves both menus and all their submenus and is owned by this LadderMenus
    // object.
    auto *style = new CheckedOnlyStyle;
    style->setParent(this);
    for (QMenu *menu : {m_contactMenu, m_coilMenu}) {
        menu->setStyle(style);
        for (QMenu *sub : menu->findChildren<QMenu *>())
            sub->setStyle(style);
    }
    // Link pictures are 15 x 23.
    auto *linkStyle = new CheckedOnlyStyle(23);
    linkStyle->setParent(this);
    m_linkMenu->setStyle(linkStyle);
    // Every entry is created without a caption, and this call fills them all in, in Turkish at
    // first.
    UpdateLanguage(Language::Turkish);
}

QAction *LadderMenus::commandItem(QMenu *menu, const char *objectName, ContactCommand command)
{
    QAction *a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(objectName));
    // Each command entry emits contactCommand with its own enum value.
    connect(a, &QAction::triggered, this, [this, command] { emit contactCommand(command); });
    return a;
}

void LadderMenus::buildContactMenu()
{
    for (const MenuKind &k : ContactKinds) {
        auto *sub = new ColumnMenu(k.rowsPerColumn, m_contactMenu);
        sub->setObjectName(QString::fromLatin1(k.prefix) + QStringLiteral("Menu"));
        // A checkable submenu entry lets prepareContactMenu mark the kind of the current cell.
        sub->menuAction()->setCheckable(true);
        m_contactMenu->addMenu(sub);
        KindMenu entry{k.kind, sub, {}, {}};
        // The entry count comes from the kind's maxNumber, and entry n emits contactChosen(kind,
        // n) with n counted from 1.
        const int count = contactKind(k.kind)->maxNumber;
        for (int n = 1; n <= count; ++n) {
            QAction *a = sub->addEntry(QString::fromLatin1(k.prefix) + QString::number(n));
            a->setText(numberCaption(k.kind, n, false));
            connect(a, &QAction::triggered, this, [this, kind = k.kind, n] { emit contactChosen(kind, n); });
            entry.numbers.push_back(a);
        }
        m_contactKinds.push_back(std::move(entry));
    }
    m_contactMenu->addSeparator();
    for (int i = 0; i < int(ContactCommands.size()); ++i) {
        const auto command = ContactCommand(i);
        // Separators group the commands into Inverter and Link, the four modes, Delete Contact,
        // and then Insert and Delete Line.
        if (command == ContactCommand::NormallyOpen || command == ContactCommand::DeleteContact
            || command == ContactCommand::InsertLine)
            m_contactMenu->addSeparator();
        QAction *a = commandItem(m_contactMenu, ContactCommands[std::size_t(i)].objectName, command);
        // The three one-shot commands carry no check mark.
        a->setCheckable(command != ContactCommand::DeleteContact && command != ContactCommand::InsertLine
                        && command != ContactCommand::DeleteLine);
        // Entries are pushed in enum order, so m_contactCommands[std::size_t(command)] is the
        // entry for that command.
        m_contactCommands.push_back(a);
    }
}

void LadderMenus::buildLinkMenu()
{
    for (int code = 0; code < LinkCodeCount; ++code) {
        // Captions and object names count from 1, while linkChosen receives the code counted from
        // 0.
        QAction *a = m_linkMenu->addAction(linkIcon(code), QString::number(code + 1));
        a->setObjectName(QStringLiteral("_LinkItem%1").arg(code + 1));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, code] { emit linkChosen(code); });
        m_links.push_back(a);
    }
}

void LadderMenus::buildCoilMenu()
{
    for (const MenuKind &k : CoilKinds) {
        // A null prefix adds only a separator and no KindMenu, so m_coilKinds holds only the real
        // kinds.
        if (!k.prefix) {
            m_coilMenu->addSeparator();
            continue;
        }
        auto *sub = new ColumnMenu(k.rowsPerColumn, m_coilMenu);
        sub->setObjectName(QString::fromLatin1(k.prefix) + QStringLiteral("Menu"));
        sub->menuAction()->setCheckable(true);
        m_coilMenu->addMenu(sub);
        KindMenu entry{k.kind, sub, {}, {}};
        const int count = coilKind(k.kind)->maxNumber;
        for (int n = 1; n <= count; ++n) {
            QAction *a = sub->addEntry(QString::fromLatin1(k.prefix) + QString::number(n));
            a->setText(numberCaption(k.kind, n, true));
            // Input 3 of a state machine (SmAInt, SmBInt) cannot be chosen.
            if ((k.kind == Kind::SmAIn || k.kind == Kind::SmBIn) && n == 3)
                a->setEnabled(false);
            connect(a, &QAction::triggered, this, [this, kind = k.kind, n] { emit coilChosen(kind, n); });
            entry.numbers.push_back(a);
        }
        if (k.typePrefix) {
            // The coil types start a new column after the numbers; their captions come from
            // UpdateLanguage, and t counts from 0.
            sub->breakColumn();
            const int types = int(coilTypeCaptions(k.kind).size());
            for (int t = 0; t < types; ++t) {
                QAction *a = sub->addEntry(QString::fromLatin1(k.typePrefix) + QString::number(t + 1));
                connect(a, &QAction::triggered, this, [this, kind = k.kind, t] { emit coilTypeChosen(kind, t); });
                entry.types.push_back(a);
            }
        }
        m_coilKinds.push_back(std::move(entry));
    }
    m_coilMenu->addSeparator();
    m_deleteCoil = m_coilMenu->addAction(QString());
    m_deleteCoil->setObjectName(QStringLiteral("DeleteCoilItem"));
    connect(m_deleteCoil, &QAction::triggered, this, &LadderMenus::deleteCoilChosen);
}

void LadderMenus::UpdateLanguage(Language lang)
{
    for (const KindMenu &k : m_contactKinds)
        k.menu->setTitle(text(contactKind(k.kind)->caption(lang)));
    // Command captions come by index from ContactCommands, except that Inverter and Link use the
    // captions of their kinds.
    for (int i = 0; i < int(m_contactCommands.size()); ++i) {
        const auto command = ContactCommand(i);
        Bilingual caption = ContactCommands[std::size_t(i)].caption;
        if (command == ContactCommand::Inverter)
            caption = contactKind(Kind::Inverter)->caption;
        else if (command == ContactCommand::Link)
            caption = contactKind(Kind::Link)->caption;
        m_contactCommands[std::size_t(i)]->setText(text(caption(lang)));
    }
    for (const KindMenu &k : m_coilKinds) {
        k.menu->setTitle(text(coilKind(k.kind)->caption(lang)));
        const auto captions = coilTypeCaptions(k.kind);
        // The loop is bounded by both the entries built and the captions available, so neither
        // index runs past its list.
        for (std::size_t t = 0; t < k.types.size() && t < captions.size(); ++t) {
            k.types[t]->setText(text(captions[t](lang)));
            k.types[t]->setToolTip(coilTypeToolTip(k.kind, std::int32_t(t), lang));
        }
    }
    // Link 0 gets a fixed tooltip in either language, and every other code gets linkToolTip.
    for (int code = 0; code < int(m_links.size()); ++code)
        m_links[std::size_t(code)]->setToolTip(code == 0 ? (lang == Language::English ? QStringLiteral("No link")
                                                                                      : QStringLiteral("Bağlantı yok"))
                                                         : linkToolTip(code, lang));
    m_deleteCoil->setText(text(DeleteCoilCaption(lang)));
}

void LadderMenus::prepareContactMenu(const ContactCell &cell, bool find)
{
    // In find mode k = -1 matches no kind, so no submenu or number is marked.
    const std::int32_t k = find ? -1 : cell.kind;
    for (const KindMenu &m : m_contactKinds) {
        m.menu->menuAction()->setChecked(m.kind == k);
        for (int n = 1; n <= int(m.numbers.size()); ++n)
            m.numbers[std::size_t(n - 1)]->setChecked(m.kind == k && n == cell.number);
    }
    auto item = [this](ContactCommand c) { return m_contactCommands[std::size_t(c)]; };
    // Every command is unchecked first, and in find mode all are disabled so that only an operand
    // can be chosen.
    for (QAction *a : m_contactCommands)
        uncheck(a, !find);
    if (find)
        return;
    item(ContactCommand::Inverter)->setChecked(k == Kind::Inverter);
    item(ContactCommand::Link)->setChecked(k == Kind::Link);
    // Delete Contact is enabled only when the contact is not empty.
    item(ContactCommand::DeleteContact)->setEnabled(k != Kind::Empty);

    const ContactCommand modes[] = {ContactCommand::NormallyOpen, ContactCommand::NormallyClosed,
                                    ContactCommand::RisingEdge, ContactCommand::FallingEdge};
    // Empty, Link and Inverter contacts have no mode. For all other kinds, cell.mode 0..3 marks
    // NormallyOpen, NormallyClosed, RisingEdge or FallingEdge, in that order.
    const bool noMode = k == Kind::Empty || k == Kind::Link || k == Kind::Inverter;
    for (int m = 0; m < 4; ++m) {
        item(modes[m])->setEnabled(!noMode);
        item(modes[m])->setChecked(!noMode && cell.mode == m);
    }
    // Kinds whose modes are only open and closed have the two edge commands disabled.
    if (const ContactKindInfo *info = contactKind(k); info && info->modes == ModeSet::OpenClosed) {
        item(ContactCommand::RisingEdge)->setEnabled(false);
        item(ContactCommand::FallingEdge)->setEnabled(false);
    }
}

void LadderMenus::prepareLinkMenu(std::int32_t code)
{
    // Only the entry at index code is marked, so a code outside 0..LinkCodeCount - 1 marks none.
    for (int i = 0; i < int(m_links.size()); ++i)
        m_links[std::size_t(i)]->setChecked(i == code);
}

void LadderMenus::prepareCoilMenu(const CoilCell &cell, bool find)
{
    const std::int32_t k = find ? -1 : cell.kind;
    for (const KindMenu &m : m_coilKinds) {
        m.menu->menuAction()->setChecked(m.kind == k);
        for (int n = 1; n <= int(m.numbers.size()); ++n)
            m.numbers[std::size_t(n - 1)]->setChecked(m.kind == k && n == cell.number);
        for (int t = 0; t < int(m.types.size()); ++t) {
            // Type entries are enabled only in the submenu of the cell's own kind, so in find mode
            // none are; cell.coilType counts from 0, as t does.
            m.types[std::size_t(t)]->setEnabled(m.kind == k);
            m.types[std::size_t(t)]->setChecked(m.kind == k && t == cell.coilType);
        }
    }
    // Delete Coil needs a non-empty coil and is always disabled in find mode.
    m_deleteCoil->setEnabled(!find && k != Kind::Empty);
}

} // namespace px3
