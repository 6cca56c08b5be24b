#include "MenuDesignerForm.h"

#include "CellTyping.h"
#include "LcdWidget.h"
#include "OpenEditors.h"
#include "model/IoRules.h"

#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace px3 {

namespace {

// The const and non-const pairs let the same generic lambdas (lineAt, passwordAt) serve both the
// read paths and the commit paths.
MenuLines &linesOf(Work &w, int level)
{
    return w.menuLines[slotOf(level, MenuLevelCount)];
}
const MenuLines &linesOf(const Work &w, int level)
{
    return w.menuLines[slotOf(level, MenuLevelCount)];
}
MenuPasswordRecord &passwordOf(Work &w, int level)
{
    return w.menuPasswords[slotOf(level, MenuLevelCount)];
}
const MenuPasswordRecord &passwordOf(const Work &w, int level)
{
    return w.menuPasswords[slotOf(level, MenuLevelCount)];
}

// Supplies only text and colour; the column stays read-only unless a wrapper such as
// withListEditor adds an editor.
ParameterColumn lineField(int level, Bilingual header, int width, MenuLineField f)
{
    ParameterColumn c{.header = header, .width = width};
    c.text = [level, f](const Work &w, int n, Language l) {
        return utf8ToQString(menuLineCellText(w, level, n, f, l));
    };
    // Every cell of a line at or after the end of the menu is red.
    c.colour = [level](const Work &w, int n) { return redWhen(menuLineRed(w, level, n)); };
    return c;
}

// The row argument is ignored because the password table has only one row; whether a cell can be
// edited is up to passwordFieldEditable.
ParameterColumn passwordField(int level, Bilingual header, int width, PasswordField f)
{
    ParameterColumn c{.header = header, .width = width};
    c.text = [level, f](const Work &w, int, Language l) { return utf8ToQString(passwordCellText(w, level, f, l)); };
    c.colour = [level, f](const Work &w, int) { return redWhen(passwordFieldRed(w, level, f)); };
    c.editable = [level, f](const Work &w, int) { return passwordFieldEditable(w, level, f); };
    return c;
}

} // namespace

ParameterTableSpec MenuDesignerForm::levelPage(int level)
{
    // Takes Work by auto& so it yields a const record for text and colour and a mutable one for
    // commits.
    const auto lineAt = [level](auto &w, int n) -> auto & { return linesOf(w, level)[slotOf(n, MenuLineCount)]; };
    ParameterTableSpec page{.rowCount = MenuLineCount,
                            .tabMessage = 102 + level,
                            .gridName = QStringLiteral("MenuDesignerStringGrid"),
                            .index = level};
    ParameterColumn comment = commentColumn(lineAt, 280);
    // The comment column turns red on the same lines as the other line cells.
    comment.colour = [level](const Work &w, int n) { return redWhen(menuLineRed(w, level, n)); };
    const auto lineText = [level, lineAt](Bilingual header, int line) {
        return withLcdLineEditor(lineField(level, header, 135, line == 1 ? MenuLineField::Line1 : MenuLineField::Line2),
                                 lineAt, line, enterMenuLine, true);
    };
    page.setColumns<Column>({
        {SeqNo, lineField(level, {"Seq.No", "Sıra No"}, 55, MenuLineField::SeqNo)},
        {Line1, lineText({"Line 1", "1.Satır"}, 1)},
        {Line2, lineText({"Line 2", "2.Satır"}, 2)},
        {Parameter, withListEditor(
                        lineField(level, {"Parameter", "Parametre"}, 92, MenuLineField::Parameter),
                        [](const Work &, int, Language l) {
                            // The item texts are rebuilt in the requested language on each call.
                            QStringList items;
                            for (const Bilingual &t : menuParameterTypes())
                                items << utf8ToQString(t(l));
                            return items;
                        },
                        [lineAt](const Work &w, int n) { return lineAt(w, n).ParameterType(); },
                        [level](Work &w, int n, int i) { return chooseMenuParameterType(w, level, n, i); })},
        {ParamNo, withListEditor(
                      lineField(level, {"Param.No", "Param.No"}, 65, MenuLineField::ParameterNo),
                      [lineAt](const Work &w, int n, Language) {
                          // The choices depend on the line's parameter type. If a type has 3
                          // numbers, the items are 1..3; the current index is ParameterNo()-1, and
                          // choosing the third item (i = 2) stores 3.
                          const std::int32_t type = lineAt(w, n).ParameterType();
                          QStringList items;
                          for (int i = 1; i <= menuParameterNumberCount(type); ++i)
                              items << utf8ToQString(menuParameterNumberText(type, i));
                          return items;
                      },
                      [lineAt](const Work &w, int n) { return lineAt(w, n).ParameterNo() - 1; },
                      [level](Work &w, int n, int i) { return chooseMenuParameterNo(w, level, n, i + 1); })},
        {Row, withNumberListEditor(
                  lineField(level, {"Row", "Satır"}, 25, MenuLineField::Row), fixedCount(2),
                  [lineAt](const Work &w, int n) { return lineAt(w, n).Row(); },
                  [level](Work &w, int n, int row) { return chooseMenuRow(w, level, n, row); })},
        {Col, withNumberListEditor(
                  lineField(level, {"Col.", "Kol."}, 25, MenuLineField::Column), fixedCount(LcdColumns),
                  [lineAt](const Work &w, int n) { return lineAt(w, n).Column(); },
                  [level](Work &w, int n, int column) { return chooseMenuColumn(w, level, n, column); })},
        {Comment, comment},
    });
    return page;
}

ParameterTableSpec MenuDesignerForm::passwordTable(int level)
{
    // One row, tagged with the level so each page's table stays separate.
    ParameterTableSpec table{.rowCount = 1, .gridName = QStringLiteral("PasswordStringGrid"), .index = level};
    const auto passwordAt = [level](auto &w, int) -> auto & { return passwordOf(w, level); };
    const auto passwordLine = [level, passwordAt](Bilingual header, int line) {
        return withLcdLineEditor(
            passwordField(level, header, 135, line == 1 ? PasswordField::Line1 : PasswordField::Line2), passwordAt,
            line, enterPasswordLine, false);
    };
    table.setColumns<PasswordColumn>({
        {PasswordColumn::Active, [level] {
             ParameterColumn c = passwordField(level, {"Password Active", "Şifre Aktif"}, 85, PasswordField::Active);
             c.editor = CellEditor::Toggle;
             // The commit ignores the cell's value and toggles the stored flag.
             c.commit = [level](Work &w, int, const QVariant &) {
                 return togglePasswordActive(passwordOf(w, level), level);
             };
             return c;
         }()},
        {PasswordColumn::Line1, passwordLine({"Line 1", "1.Satır"}, 1)},
        {PasswordColumn::Line2, passwordLine({"Line 2", "2.Satır"}, 2)},
        {PasswordColumn::Password, [level] {
             ParameterColumn c = passwordField(level, {"Password", "Şifre"}, 55, PasswordField::Password);
             c.editor = CellEditor::Text;
             // One more than the field: a fifth key pushes the first character out.
             c.maxLength = int(PasswordCapacity) + 1;
             c.shownWhileTyping = [](const QString &typed) {
                 // The typed text goes to code page 1254, through passwordBoxText, and back to
                 // UTF-8, so the box shows what would be stored.
                 return utf8ToQString(cp1254ToUtf8(passwordBoxText(utf8ToCp1254(typed.toStdString()))));
             };
             // The editor opens on the stored password, converted from code page 1254.
             c.editText = [level](const Work &w, int) { return utf8ToQString(cp1254ToUtf8(passwordOf(w, level).Password())); };
             // Checked and stored when the entry is finished, never key by key.
             c.commit = [level](Work &w, int, const QVariant &entry) {
                 return enterMenuPassword(passwordOf(w, level), level, utf8ToCp1254(entry.toString().toStdString()));
             };
             return c;
         }()},
        {PasswordColumn::Row, withNumberListEditor(
                                  passwordField(level, {"Row", "Satır"}, 25, PasswordField::Row), fixedCount(2),
                                  [passwordAt](const Work &w, int n) { return passwordAt(w, n).Row(); },
                                  [passwordAt](Work &w, int n, int row) {
                                      return choosePasswordRow(passwordAt(w, n), row);
                                  })},
        {PasswordColumn::Col, withNumberListEditor(
                                  passwordField(level, {"Col.", "Kol."}, 25, PasswordField::Column),
                                  fixedCount(LcdColumns),
                                  [passwordAt](const Work &w, int n) { return passwordAt(w, n).Column(); },
                                  [passwordAt](Work &w, int n, int column) {
                                      return choosePasswordColumn(passwordAt(w, n), column);
                                  })},
    });
    return table;
}

MenuDesignerForm::MenuDesignerForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, {levelPage(1), levelPage(2), levelPage(3)}, 106, QStringLiteral("V21MenuDesignerForm"),
                    parent),
      m_context(context)
{
    for (int level = 1; level <= MenuLevelCount; ++level) {
        const int page = level - 1;
        // The password prompt's one row stands above the level's menu lines.
        auto *model = new ParameterTableModel(context, passwordTable(level), this);
        QTableView *passwords = makeGrid(model, QStringLiteral("PasswordStringGrid"), this);
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("PasswordNoteLabel"));
        // The note is kept in m_notes so UpdateLanguage can set its text.
        m_notes.push_back(note);
        insertAboveGrid(page, passwords);
        insertAboveGrid(page, note);
        m_passwordGrids.push_back(passwords);
        m_passwordModels.push_back(model);
        // An edit in the password row switches the preview to the prompt and refreshes the form's
        // cells.
        connect(model, &ParameterTableModel::edited, this, [this] {
            m_showPassword = true;
            UpdateCells();
            recordChanged();
        });
        connect(passwords, &QTableView::pressed, this, [this] {
            m_showPassword = true;
            recordChanged();
        });
        // Only level 3's page gets the reserved-passwords label, which shows message 255.
        if (level == 3) {
            auto *reserved = new QLabel(this);
            reserved->setObjectName(QStringLiteral("ReservedPasswordsLabel"));
            reserved->setWordWrap(true);
            pageArea(page)->addWidget(reserved);
            m_notes.push_back(reserved);
        }
        // A click or a move in the menu grid previews its current line.
        connect(grid(page), &QTableView::pressed, this, [this] {
            m_showPassword = false;
            recordChanged();
        });
        connect(grid(page)->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            m_showPassword = false;
            recordChanged();
        });
        connect(grid(page), &QTableView::doubleClicked, this, [this](const QModelIndex &cell) {
            if (cell.column() == SeqNo)
                openCommands(cell);
        });
    }
    // tabs() can be null, so it is checked first. Switching tabs shows the new level's password
    // prompt.
    if (tabs())
        connect(tabs(), &QTabBar::currentChanged, this, [this] {
            m_showPassword = true;
            recordChanged();
        });

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("SelectedLevelLabel"));
    m_preview = new LcdWidget(this);
    m_preview->setRulers(true);
    m_degreeNote = new QLabel(this);
    m_degreeNote->setObjectName(QStringLiteral("DegreeNoteLabel"));
    m_degreeNote->hide();
    bottomArea()->addWidget(m_previewLabel);
    bottomArea()->addWidget(m_preview, 0, Qt::AlignLeft);
    bottomArea()->addWidget(m_degreeNote);

    // The line commands, and the places a line can move to.
    m_commands = new QListWidget(this);
    m_commands->setObjectName(QStringLiteral("LineCommandsListBox"));
    m_commands->hide();
    m_targets = new QListWidget(this);
    m_targets->setObjectName(QStringLiteral("MoveLineListBox"));
    // Item r stands for target line r + 1.
    m_targets->addItems(numberItems(MenuLineCount));
    m_targets->hide();
    connect(m_commands, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { commandChosen(m_commands->row(item)); });
    connect(m_targets, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int target = m_targets->row(item) + 1;
        // The line is copied before closeCommands, before the command runs.
        const int line = m_commandLine;
        closeCommands();
        runLineCommand(MenuLineCommand::Move, line, target);
    });

    m_typing = new CellTyping(
        this, [](const QModelIndex &cell) { return cell.column() == Line1 || cell.column() == Line2; });
    for (int page = 0; page < MenuLevelCount; ++page)
        m_typing->watch(grid(page));
    connect(m_typing, &CellTyping::typingChanged, this, [this](bool typing) {
        m_degreeNote->setVisible(typing);
        // When typing ends, the preview is rebuilt from Work, dropping the copy shown while
        // typing.
        if (!typing)
            recordChanged();
    });
    connect(m_typing, &CellTyping::typed, this, [this](const QModelIndex &cell, const QString &text) {
        // A copy, not a reference: enterMenuLine edits only the copy, so the preview shows the
        // typed text while Work stays unchanged.
        MenuLineRecord l = linesOf(work(), level())[slotOf(cell.row() + 1, MenuLineCount)];
        enterMenuLine(l, cell.column() == Line1 ? 1 : 2, text.toStdString());
        const LcdPreview p = menuLinePreview(work(), l);
        m_preview->setContents(p.text, p.marked);
    });
    // Runs last, once m_typing exists, so the guard in UpdateLanguage lets it through.
    UpdateLanguage();
}

void MenuDesignerForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // Returns early when called before the constructor has created m_typing.
    if (!m_typing)
        return;
    const Language lang = language();
    for (QLabel *note : m_notes)
        note->setText(utf8ToQString(
            messageText(note->objectName() == QLatin1String("ReservedPasswordsLabel") ? 255 : 201, lang)));
    m_degreeNote->setText(utf8ToQString(messageText(188, lang)));
    m_commands->clear();
    for (int c = 0; c < MenuLineCommandCount; ++c)
        m_commands->addItem(utf8ToQString(menuLineCommandText(MenuLineCommand(c), lang)));
    // Refreshes the preview label and preview in the new language.
    recordChanged();
}

void MenuDesignerForm::recordChanged()
{
    if (!m_typing) // still being built
        return;
    // The password rows are re-read on every change because their text and colours come from Work.
    for (ParameterTableModel *m : m_passwordModels)
        m->refresh();
    m_previewLabel->setText(utf8ToQString(messageText(102 + level(), language())));
    // While a cell is being typed, the preview belongs to the typed handler.
    if (m_typing->typing())
        return;
    const LcdPreview p = m_showPassword ? passwordPreview(work(), level())
                                        : menuLinePreview(work(), level(), std::max(currentRecord(), 1));
    m_preview->setContents(p.text, p.marked);
}

void MenuDesignerForm::openCommands(const QModelIndex &cell)
{
    // Commits any open cell editor first, so the command works on the stored values.
    commitOpenEditors(this);
    m_commandLine = cell.row() + 1;
    const QRect at = grid()->visualRect(cell);
    const QPoint topLeft = grid()->viewport()->mapTo(this, at.bottomLeft());
    m_commands->setCurrentRow(0);
    m_commands->resize(m_commands->sizeHintForColumn(0) + 24, m_commands->sizeHintForRow(0) * MenuLineCommandCount + 6);
    // Kept inside the window, above its bottom edge.
    const int y = std::min(topLeft.y(), height() - m_commands->height() - 40);
    m_commands->move(topLeft.x(), std::max(0, y));
    m_commands->show();
    m_commands->raise();
    m_commands->setFocus();
    // The tabs are disabled while the list is open so the level cannot change under m_commandLine;
    // closeCommands enables them again.
    if (tabs())
        tabs()->setEnabled(false);
}

void MenuDesignerForm::closeCommands()
{
    m_commands->hide();
    m_targets->hide();
    if (tabs())
        tabs()->setEnabled(true);
}

void MenuDesignerForm::commandChosen(int row)
{
    // Rows outside the command range are ignored.
    if (row < 0 || row >= MenuLineCommandCount)
        return;
    const auto command = MenuLineCommand(row);
    if (command == MenuLineCommand::Move) {
        m_targets->setCurrentRow(0);
        // The target list shows up to 12 rows, but is never taller than the form's height minus
        // 80.
        m_targets->resize(60, std::min(height() - 80, m_targets->sizeHintForRow(0) * 12 + 6));
        m_targets->move(m_commands->geometry().topRight() + QPoint(2, 0));
        m_targets->show();
        m_targets->raise();
        m_targets->setFocus();
        return;
    }
    const int line = m_commandLine;
    closeCommands();
    runLineCommand(command, line);
}

void MenuDesignerForm::runLineCommand(MenuLineCommand command, int line, int target)
{
    // A refusal shows a warning and stops the command. A question stops it on No. Without dialogs,
    // a refusal stops silently and a question counts as Yes.
    const CommandCheck check = menuLineCommandCheck(command, line);
    if (check.refusal) {
        if (m_context.dialogs)
            m_context.dialogs->ShowLadderMessage(*check.refusal, MsgWarning, BtnOk, 1);
        return;
    }
    if (check.question && m_context.dialogs && !m_context.dialogs->askYesNo(*check.question))
        return;
    // The level is captured by value before editWork runs the change on Work.
    const int lvl = level();
    editWork(utf8ToQString(menuLineCommandText(command, language())),
             [lvl, command, line, target](Work &w) { runMenuLineCommand(linesOf(w, lvl), command, line, target); });
    // After a line command the preview shows the current menu line.
    m_showPassword = false;
    recordChanged();
}

} // namespace px3
