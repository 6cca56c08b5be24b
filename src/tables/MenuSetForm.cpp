/*
 * Builds the older controllers' SET menu form: two grid specs whose columns read and write the
 * work through the entryAt and noteAt accessors, then the form around them, with the entries grid
 * from the base, the notes grid under it, the password and prompt-line boxes, and an LCD preview
 * with two buttons. Every change goes through editWork under a label. recordChanged then refreshes
 * the notes model, copies stored values into boxes that are not being typed in, and shows the
 * preview again. m_notesLast is shared by showRow, recordChanged and DeleteLineButtonClick, so the
 * preview and "Delete Line" both follow the grid whose current cell changed last.
 */
#include "MenuSetForm.h"

#include "LcdWidget.h"
#include "OpenEditors.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Used as grid headers for the two text columns, and for the prompt-line labels and the preview
// label.
constexpr Bilingual LanguageA{"Language A", "Dil A"};
constexpr Bilingual LanguageB{"Language B", "Dil B"};

// The list editor's items, in item-number order from 0, so the chosen list index is the item
// number that chooseSetMenuItem receives.
QStringList itemNames()
{
    QStringList items;
    for (int i = 0; i < SetMenuItemCount; ++i)
        items << utf8ToQString(setMenuItemName(i));
    return items;
}

// The two text columns and the comment, alike in both grids.
template<typename At>
ParameterColumn textColumn(At at, Bilingual header, int width, int which)
{
    // A comment column (which == 2) is limited to CommentCapacity, and both language columns to
    // one LCD line.
    ParameterColumn c{.header = header, .width = width, .editor = CellEditor::Text};
    c.maxLength = which == 2 ? int(CommentCapacity) : int(LcdLineCapacity);
    // which picks the stored field: 0 is text A, 1 is text B, 2 is the comment.
    const auto stored = [at, which](const Work &w, int n) {
        const auto &r = at(w, n);
        return which == 0 ? r.TextA() : which == 1 ? r.TextB() : r.Comment();
    };
    // The stored text is CP1254; it is converted to UTF-8 before it reaches the editor.
    c.editText = [stored](const Work &w, int n) { return utf8ToQString(cp1254ToUtf8(stored(w, n))); };
    c.commit = [at, which](Work &w, int n, const QVariant &entry) {
        const std::string text = entry.toString().toStdString();
        // The typed text is passed on as UTF-8; for the language columns, which == 1 is passed as
        // true, which selects text B.
        return which == 2 ? enterComment(at(w, n), text) : enterSetMenuText(at(w, n), which == 1, text);
    };
    return c;
}

// current clamps a negative parameter to 0; for example, a stored -1 opens the list at item 0.
template<typename At>
ParameterColumn itemColumn(At at)
{
    return {
        .header = {"Parameter", "Parametre"},
        .width = 70,
        .editor = CellEditor::List,
        .items = [](const Work &, int, Language) { return itemNames(); },
        // An unused row starts at the first item.
        .current = [at](const Work &w, int n) { return std::max(at(w, n).Parameter(), 0); },
        .commit = [at](Work &w, int n, const QVariant &entry) { return chooseSetMenuItem(at(w, n), entry.toInt()); },
    };
}

// Generic lambdas, so one accessor serves both the const work in the text lambdas and the mutable
// work in commit. DeleteLineButtonClick passes the one-based row number, and slotOf maps it to the
// array slot.
const auto entryAt = [](auto &w, int n) -> auto & { return w.setMenuEntries[slotOf(n, SetMenuEntryCount)]; };
const auto noteAt = [](auto &w, int n) -> auto & { return w.setMenuNotes[slotOf(n, SetMenuNoteCount)]; };

} // namespace

// Each column's display text comes from setMenuEntryCellText in the current language; editing and
// committing reach the entry through entryAt.
ParameterTableSpec MenuSetForm::entriesTable()
{
    const auto cell = [](SetMenuField f) {
        return [f](const Work &w, int n, Language l) { return utf8ToQString(setMenuEntryCellText(w, n, f, l)); };
    };
    ParameterTableSpec t{.rowCount = SetMenuEntryCount};
    // Choosing another number moves the entry there.
    const ParameterColumn no = withNumberListEditor(
        {.header = {"No", "No"}, .width = 35, .text = cell(SetMenuField::No)}, fixedCount(SetMenuEntryCount),
        [](const Work &, int n) { return n; },
        [](Work &w, int n, int to) { return moveSetMenuEntry(w.setMenuEntries, n, to); });
    // The level list holds "1" and "2".
    ParameterColumn level{.header = {"Level", "Seviye"}, .width = 40, .editor = CellEditor::List,
                          .text = cell(SetMenuField::Level)};
    level.items = [](const Work &, int, Language) { return QStringList{QStringLiteral("1"), QStringLiteral("2")}; };
    // A stored Level() of 1 selects index 1, the item "2"; any other value selects index 0. The
    // chosen index goes to chooseSetMenuLevel unchanged.
    level.current = [](const Work &w, int n) { return entryAt(w, n).Level() == 1 ? 1 : 0; };
    level.commit = [](Work &w, int n, const QVariant &entry) { return chooseSetMenuLevel(entryAt(w, n), entry.toInt()); };
    ParameterColumn item = itemColumn(entryAt);
    item.text = cell(SetMenuField::Parameter);
    ParameterColumn a = textColumn(entryAt, LanguageA, 135, 0);
    a.text = cell(SetMenuField::TextA);
    ParameterColumn b = textColumn(entryAt, LanguageB, 135, 1);
    b.text = cell(SetMenuField::TextB);
    ParameterColumn comment = textColumn(entryAt, {"Comment", "Notlar"}, 240, 2);
    comment.text = cell(SetMenuField::Comment);
    // Places each column at its Column enum position.
    t.setColumns<Column>({{No, no}, {Level, level}, {Parameter, item}, {TextA, a}, {TextB, b}, {Comment, comment}});
    return t;
}

// Built like the entries table, except that an Expires column with a masked editor takes the place
// of Level, and rows cannot be moved by number.
ParameterTableSpec MenuSetForm::notesTable()
{
    const auto cell = [](SetMenuNoteField f) {
        return [f](const Work &w, int n, Language l) { return utf8ToQString(setMenuNoteCellText(w, n, f, l)); };
    };
    ParameterTableSpec t{.rowCount = SetMenuNoteCount, .gridName = QStringLiteral("NotesStringGrid")};
    ParameterColumn no{.header = {"No", "No"}, .width = 35, .text = cell(SetMenuNoteField::No)};
    ParameterColumn expires{.header = {"Expires", "Süre"}, .width = 40, .editor = CellEditor::Masked,
                            .text = cell(SetMenuNoteField::Expires)};
    // The editor mask, the text shown on opening and the committed text all use
    // SetMenuDurationMask, so what is typed arrives in the same shape that maskedEditText
    // produced.
    expires.mask = [](const Work &, int) { return std::string(SetMenuDurationMask); };
    expires.editText = [](const Work &w, int n) {
        return utf8ToQString(maskedEditText(SetMenuDurationMask, noteAt(w, n).Duration()));
    };
    expires.commit = [](Work &w, int n, const QVariant &entry) {
        return enterSetMenuNoteDuration(noteAt(w, n), entry.toString().toStdString());
    };
    ParameterColumn item = itemColumn(noteAt);
    item.text = cell(SetMenuNoteField::Parameter);
    ParameterColumn a = textColumn(noteAt, LanguageA, 135, 0);
    a.text = cell(SetMenuNoteField::TextA);
    ParameterColumn b = textColumn(noteAt, LanguageB, 135, 1);
    b.text = cell(SetMenuNoteField::TextB);
    ParameterColumn comment = textColumn(noteAt, {"Comment", "Notlar"}, 240, 2);
    comment.text = cell(SetMenuNoteField::Comment);
    t.setColumns<NoteColumn>({{NoteColumn::No, no},
                              {NoteColumn::Expires, expires},
                              {NoteColumn::Parameter, item},
                              {NoteColumn::TextA, a},
                              {NoteColumn::TextB, b},
                              {NoteColumn::Comment, comment}});
    return t;
}

// The base builds the entries grid from entriesTable; the rest of the form is added around it.
MenuSetForm::MenuSetForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, entriesTable(), 41, QStringLiteral("MenuSETForm"), QStringLiteral("EntriesStringGrid"),
                    parent),
      m_context(context)
{
    m_entriesLabel = new QLabel(this);
    insertAboveGrid(0, m_entriesLabel);

    QVBoxLayout *bottom = bottomArea();
    m_notesLabel = new QLabel(this);
    bottom->addWidget(m_notesLabel);
    // Until this model exists, UpdateLanguage and recordChanged return early, because the widgets
    // they touch are made around this point.
    m_notesModel = new ParameterTableModel(context, notesTable(), this);
    m_notesGrid = makeGrid(m_notesModel, QStringLiteral("NotesStringGrid"), this);
    bottom->addWidget(m_notesGrid);
    // After a notes edit, the cells are updated and the edited notes cell is previewed again,
    // which also makes the notes grid the one that "Delete Line" acts on.
    connect(m_notesModel, &ParameterTableModel::edited, this, [this] {
        UpdateCells();
        showRow(true, m_notesGrid->currentIndex());
    });
    // Each grid's current-cell change passes its own notes flag, so m_notesLast tracks the grid
    // that moved last.
    connect(m_notesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cell) { showRow(true, cell); });
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cell) { showRow(false, cell); });

    auto *lower = new QHBoxLayout;
    auto *passwords = new QGridLayout;
    m_code = new QCheckBox(this);
    m_code->setObjectName(QStringLiteral("CodeCheckBox"));
    m_password1 = new QLineEdit(this);
    m_password1->setObjectName(QStringLiteral("Level1PasswordEdit"));
    m_password2 = new QLineEdit(this);
    m_password2->setObjectName(QStringLiteral("Level2PasswordEdit"));
    m_password2Label = new QLabel(this);
    m_intervalNote = new QLabel(this);
    m_messageLabel = new QLabel(this);
    m_lineALabel = new QLabel(this);
    m_lineBLabel = new QLabel(this);
    m_lineA = new QLineEdit(this);
    m_lineA->setObjectName(QStringLiteral("PasswordLineAEdit"));
    m_lineB = new QLineEdit(this);
    m_lineB->setObjectName(QStringLiteral("PasswordLineBEdit"));
    // Both passwords accept up to four digits or spaces, and no more than PasswordCapacity
    // characters.
    for (QLineEdit *p : {m_password1, m_password2}) {
        p->setMaxLength(int(PasswordCapacity));
        p->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,4}")), p));
        p->setFixedWidth(60);
    }
    // The event filter previews a prompt line as soon as its box takes the focus.
    for (QLineEdit *l : {m_lineA, m_lineB}) {
        l->setMaxLength(int(LcdLineCapacity));
        l->installEventFilter(this);
    }
    passwords->addWidget(m_code, 0, 0);
    passwords->addWidget(m_password1, 0, 1);
    passwords->addWidget(m_password2Label, 1, 0);
    passwords->addWidget(m_password2, 1, 1);
    passwords->addWidget(m_intervalNote, 2, 0, 1, 2);
    passwords->addWidget(m_messageLabel, 3, 0, 1, 2);
    passwords->addWidget(m_lineALabel, 4, 0);
    passwords->addWidget(m_lineA, 4, 1);
    passwords->addWidget(m_lineBLabel, 5, 0);
    passwords->addWidget(m_lineB, 5, 1);
    lower->addLayout(passwords);
    lower->addSpacing(24);

    auto *previewColumn = new QVBoxLayout;
    m_preview = new LcdWidget(this);
    m_preview->setRulers(true);
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("PreviewLabel"));
    previewColumn->addWidget(m_preview);
    previewColumn->addWidget(m_previewLabel);
    m_arrange = new QPushButton(this);
    m_arrange->setObjectName(QStringLiteral("ArrangeInOrderButton"));
    m_arrange->setAutoDefault(false);
    m_deleteLine = new QPushButton(this);
    m_deleteLine->setObjectName(QStringLiteral("DeleteLineButton"));
    m_deleteLine->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_arrange);
    buttons->addWidget(m_deleteLine);
    buttons->addStretch();
    previewColumn->addLayout(buttons);
    previewColumn->addStretch();
    lower->addLayout(previewColumn);
    lower->addStretch();
    bottom->addLayout(lower);

    // The box is not set checked here; recordChanged sets it from the stored flag after the
    // toggle.
    connect(m_code, &QCheckBox::clicked, this, [this] {
        editWork(m_code->text(), [](Work &w) { toggleSetMenuCodeFlag(w); });
    });
    // editingFinished stores the value; textEdited below only previews it, so the work is left
    // unchanged while typing.
    connect(m_password1, &QLineEdit::editingFinished, this, [this] { storePassword(1); });
    connect(m_password2, &QLineEdit::editingFinished, this, [this] { storePassword(2); });
    connect(m_lineA, &QLineEdit::editingFinished, this, [this] { storeMessageLine(false); });
    connect(m_lineB, &QLineEdit::editingFinished, this, [this] { storeMessageLine(true); });
    connect(m_lineA, &QLineEdit::textEdited, this, [this] { showMessageLine(false); });
    connect(m_lineB, &QLineEdit::textEdited, this, [this] { showMessageLine(true); });
    connect(m_arrange, &QPushButton::clicked, this, &MenuSetForm::ArrangeInOrderButtonClick);
    connect(m_deleteLine, &QPushButton::clicked, this, &MenuSetForm::DeleteLineButtonClick);
    // Runs once every widget exists; its recordChanged call fills the boxes and the preview for
    // the first time.
    UpdateLanguage();
}

void MenuSetForm::UpdateLanguage()
{
    // The base runs first; during construction m_notesModel is still null, so the method stops
    // there.
    ParameterForm::UpdateLanguage();
    if (!m_notesModel)
        return;
    const Language lang = language();
    const auto text = [lang](int message) { return utf8ToQString(messageText(message, lang)); };
    // Label texts come from numbered messages in the current language.
    m_entriesLabel->setText(text(25));
    m_notesLabel->setText(text(40));
    m_code->setText(text(31));
    m_password2Label->setText(text(36));
    m_intervalNote->setText(text(37));
    m_messageLabel->setText(text(32));
    m_lineALabel->setText(utf8ToQString(LanguageA(lang)) + QLatin1Char(':'));
    m_lineBLabel->setText(utf8ToQString(LanguageB(lang)) + QLatin1Char(':'));
    m_arrange->setText(text(22));
    m_deleteLine->setText(text(23));
    // Refreshes the notes grid so its cells are redrawn in the new language.
    m_notesModel->refresh();
    recordChanged();
}

void MenuSetForm::recordChanged()
{
    if (!m_notesModel) // still being built
        return;
    m_notesModel->refresh();
    const Work &w = work();
    m_code->setChecked(w.setMenuCodeFlag != 0);
    // The level-1 password box is enabled only while the code flag is set; the level-2 box stays
    // enabled.
    m_password1->setEnabled(w.setMenuCodeFlag != 0);
    // A box with the focus keeps what is being typed; otherwise this refresh would overwrite
    // unfinished input with the stored value.
    if (!m_password1->hasFocus())
        m_password1->setText(utf8ToQString(w.setMenuPassword1.value()));
    if (!m_password2->hasFocus())
        m_password2->setText(utf8ToQString(w.setMenuPassword2.value()));
    if (!m_lineA->hasFocus())
        m_lineA->setText(utf8ToQString(cp1254ToUtf8(w.setMenuLineA.value())));
    if (!m_lineB->hasFocus())
        m_lineB->setText(utf8ToQString(cp1254ToUtf8(w.setMenuLineB.value())));
    // The preview is shown again for whichever grid was last current.
    if (m_notesLast)
        showRow(true, m_notesGrid->currentIndex());
    else
        showRow(false, grid()->currentIndex());
}

void MenuSetForm::showRow(bool notes, const QModelIndex &cell)
{
    // Without a preview or a valid cell there is nothing to show, and m_notesLast is left as it
    // was.
    if (!m_preview || !cell.isValid())
        return;
    m_notesLast = notes;
    // Only the TextB column previews language B; every other column of the row previews language
    // A.
    const bool textB = cell.column() == (notes ? int(NoteColumn::TextB) : int(TextB));
    // Worked example: entries row index 4 in the TextB column calls setMenuPreview(work, false, 5,
    // true) and labels the preview "No 5: " followed by the Language B header.
    const LcdPreview p = setMenuPreview(work(), notes, cell.row() + 1, textB);
    m_preview->setContents(p.text, p.marked);
    const Language lang = language();
    m_previewLabel->setText(QStringLiteral("No ") + QString::number(cell.row() + 1) + QStringLiteral(": ")
                            + utf8ToQString((textB ? LanguageB : LanguageA)(lang)));
}

void MenuSetForm::showMessageLine(bool lineB)
{
    // What the box holds now, as it will be stored.
    Work copy = work();
    enterSetMenuMessageLine(copy, lineB, messageLineEdit(lineB)->text().toStdString());
    const LcdPreview p = setMenuPasswordPreview(copy, lineB);
    m_preview->setContents(p.text, p.marked);
    m_previewLabel->setText(utf8ToQString((lineB ? LanguageB : LanguageA)(language())));
}

bool MenuSetForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returns the base's answer, so the focus event still reaches the box.
    if (event->type() == QEvent::FocusIn && (watched == m_lineA || watched == m_lineB))
        showMessageLine(watched == m_lineB);
    return ParameterForm::eventFilter(watched, event);
}

void MenuSetForm::storePassword(int level)
{
    // Without a user change there is nothing to store, so leaving the box does not add an undo
    // step.
    QLineEdit *edit = passwordEdit(level);
    if (!edit->isModified())
        return;
    // The flag is cleared before storing, so another editingFinished for the same text stores
    // nothing.
    edit->setModified(false);
    EditResult result;
    const std::string typed = edit->text().toStdString();
    editWork(utf8ToQString(messageText(level == 1 ? 31 : 36, language())),
             [&](Work &w) { result = enterSetMenuPassword(w, level, typed); });
    // The box is rewritten from the stored value, so it shows what the rules kept rather than what
    // was typed.
    edit->setText(utf8ToQString((level == 1 ? work().setMenuPassword1 : work().setMenuPassword2).value()));
    // A rule message is shown only when one was returned and a dialog service exists.
    if (result.message && m_context.dialogs)
        m_context.dialogs->ShowLadderMessageText(result.message->text(language()), result.message->kind, BtnOk, 2);
}

void MenuSetForm::storeMessageLine(bool lineB)
{
    QLineEdit *edit = messageLineEdit(lineB);
    if (!edit->isModified())
        return;
    edit->setModified(false);
    const std::string text = edit->text().toStdString();
    // The undo step is labelled with the line's language label.
    editWork(lineB ? m_lineBLabel->text() : m_lineALabel->text(),
             [&](Work &w) { enterSetMenuMessageLine(w, lineB, text); });
}

void MenuSetForm::ArrangeInOrderButtonClick()
{
    // Commits an open cell editor first, so text that is half typed is stored before the entries
    // are reordered.
    commitOpenEditors(this);
    EditResult result;
    editWork(m_arrange->text(), [&](Work &w) { result = arrangeSetMenuInOrder(w.setMenuEntries); });
    if (result.message && m_context.dialogs)
        m_context.dialogs->ShowLadderMessageText(result.message->text(language()), result.message->kind, BtnOk, 2);
}

void MenuSetForm::DeleteLineButtonClick()
{
    // Commits an open editor before the row is cleared.
    commitOpenEditors(this);
    const bool notes = m_notesLast;
    // The row comes from the grid that was last current; for example, notes row index 2 gives n =
    // 3 and clears noteAt(w, 3).
    const QModelIndex cell = notes ? m_notesGrid->currentIndex() : grid()->currentIndex();
    // With no current cell in that grid, nothing is deleted.
    if (!cell.isValid())
        return;
    const int n = cell.row() + 1;
    editWork(m_deleteLine->text(), [notes, n](Work &w) {
        if (notes)
            deleteSetMenuRow(noteAt(w, n));
        else
            deleteSetMenuRow(entryAt(w, n));
    });
}

} // namespace px3
