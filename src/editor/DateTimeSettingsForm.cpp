/*
 * Builds a modal dialog of three groups with two radio buttons each, its texts looked up by
 * message number in the given language. The selection lives in a function-local static array
 * rather than in the dialog, so a new dialog opens with the last choices and choices() reads them
 * without any dialog. A click writes the button id straight into that array; OK only closes.
 */
#include "DateTimeSettingsForm.h"

#include "model/Messages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace px3 {

namespace {

std::array<int, DateTimeSettingsForm::GroupCount> &kept()
{
    // Zero-initialised, so each group starts on its first item, and kept for the rest of the run.
    static std::array<int, DateTimeSettingsForm::GroupCount> choices{};
    return choices;
}

QString message(int n, Language lang)
{
    return QString::fromStdString(messageText(n, lang));
}

} // namespace

DateTimeSettingsForm::DateTimeSettingsForm(Language lang, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DateTimeSettingsForm"));
    setWindowTitle(message(214, lang));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    struct GroupText
    {
        int title, first, second;
    };
    // Per group: message numbers of its title, first item and second item.
    static constexpr GroupText Groups[GroupCount] = {{215, 218, 219}, {216, 220, 221}, {217, 222, 223}};
    auto *layout = new QVBoxLayout(this);
    for (int g = 0; g < GroupCount; ++g) {
        auto *box = new QGroupBox(message(Groups[g].title, lang), this);
        box->setObjectName(QStringLiteral("DateTimeGroup%1").arg(g + 1));
        auto *items = new QVBoxLayout(box);
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            auto *button = new QRadioButton(message(i == 0 ? Groups[g].first : Groups[g].second, lang), box);
            items->addWidget(button);
            // Ids 0 and 1 are the values kept, so kept()[g] picks the button directly.
            group->addButton(button, i);
        }
        group->button(kept()[std::size_t(g)])->setChecked(true);
        // idClicked comes only from a click, so the setChecked above writes nothing; g is captured
        // by value for each group.
        connect(group, &QButtonGroup::idClicked, this, [g](int id) { kept()[std::size_t(g)] = id; });
        m_groups[std::size_t(g)] = group;
        layout->addWidget(box);
    }
    auto *ok = new QPushButton(message(24, lang), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::array<int, DateTimeSettingsForm::GroupCount> DateTimeSettingsForm::choices()
{
    return kept();
}

} // namespace px3
