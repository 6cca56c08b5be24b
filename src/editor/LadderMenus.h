#pragma once

// The three popup menus of the ladder grid: contacts, links and coils, with
// their bilingual captions, column layout, check marks and enabling. The menus
// only report what was chosen; the grid decides what it means (an edit, or a
// search when the menu was opened to find).

#include "model/Ladder.h"

#include <QObject>

#include <vector>

class QAction;
class QMenu;

namespace px3 {

class ColumnMenu;

class LadderMenus : public QObject
{
    Q_OBJECT

public:
    enum class ContactCommand {
        Inverter,
        Link,
        NormallyOpen,
        NormallyClosed,
        RisingEdge,
        FallingEdge,
        DeleteContact,
        InsertLine,
        DeleteLine
    };

    explicit LadderMenus(QWidget *parent);

    QMenu *contactMenu() const { return m_contactMenu; }
    QMenu *linkMenu() const { return m_linkMenu; }
    QMenu *coilMenu() const { return m_coilMenu; }

    void UpdateLanguage(Language lang);

    // Check marks and enabling for the cell the menu is about to act on; in
    // find mode nothing is checked and only the operand entries are enabled.
    void prepareContactMenu(const ContactCell &cell, bool find);
    void prepareLinkMenu(std::int32_t code);
    void prepareCoilMenu(const CoilCell &cell, bool find);

signals:
    void contactChosen(std::int32_t kind, std::int32_t number);
    void contactCommand(px3::LadderMenus::ContactCommand command);
    void linkChosen(std::int32_t code);
    void coilChosen(std::int32_t kind, std::int32_t number);
    void coilTypeChosen(std::int32_t kind, std::int32_t coilType);
    void deleteCoilChosen();

private:
    struct KindMenu
    {
        std::int32_t kind;
        ColumnMenu *menu;
        std::vector<QAction *> numbers; // entry of number n at n - 1
        std::vector<QAction *> types;   // coil types by position
    };

    void buildContactMenu();
    void buildLinkMenu();
    void buildCoilMenu();
    QAction *commandItem(QMenu *menu, const char *objectName, ContactCommand command);

    QMenu *m_contactMenu;
    QMenu *m_linkMenu;
    QMenu *m_coilMenu;
    std::vector<KindMenu> m_contactKinds;
    std::vector<KindMenu> m_coilKinds;
    std::vector<QAction *> m_contactCommands; // by ContactCommand
    std::vector<QAction *> m_links;
    QAction *m_deleteCoil = nullptr;
};

} // namespace px3
