#pragma once

// Answers modal windows from inside their own event loop, so tests can drive
// code that shows a dialog and waits for it. Each driver lives as long as the
// handle it returns, so one test's driver never answers the next test's dialog.

#include "editor/LadderInformationForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace px3::testing {

using DriverHandle = std::shared_ptr<int>;

namespace detail {

template<typename W>
void poll(std::weak_ptr<int> handle, std::function<void(W *)> act, int attempts)
{
    QTimer::singleShot(10, qApp, [handle, act = std::move(act), attempts]() mutable {
        if (handle.expired())
            return;
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            act(w);
            return;
        }
        if (attempts > 0)
            poll<W>(handle, std::move(act), attempts - 1);
    });
}

} // namespace detail

// Calls act once on the next visible modal widget of type W; gives up after
// about two seconds or when the handle is dropped.
template<typename W>
[[nodiscard]] DriverHandle whenModal(std::function<void(W *)> act)
{
    auto handle = std::make_shared<int>(0);
    detail::poll<W>(handle, std::move(act), 200);
    return handle;
}

// What a test saw of a message before answering it.
struct SeenMessage
{
    bool shown = false;
    QString title;
    QString text;
    QString first; // empty when the button is hidden
    QString second;
};

struct MessageAnswer
{
    std::shared_ptr<SeenMessage> seen;
    DriverHandle handle;
    const SeenMessage *operator->() const { return seen.get(); }
};

inline void record(SeenMessage &seen, const LadderInformationForm *form)
{
    seen = {true, form->windowTitle(), form->messageLabel()->text(),
            form->firstButton()->isHidden() ? QString() : form->firstButton()->text(),
            form->secondButton()->isHidden() ? QString() : form->secondButton()->text()};
}

// Records the next message and answers it with a key sent where the keyboard
// focus is, as a user would.
[[nodiscard]] inline MessageAnswer answerMessageWithKey(Qt::Key key)
{
    auto seen = std::make_shared<SeenMessage>();
    auto handle = whenModal<LadderInformationForm>([seen, key](LadderInformationForm *form) {
        record(*seen, form);
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == form ? target : form, key);
    });
    return {seen, handle};
}

// Records the next message and clicks its first (true) or second button.
[[nodiscard]] inline MessageAnswer answerMessageWithButton(bool first)
{
    auto seen = std::make_shared<SeenMessage>();
    auto handle = whenModal<LadderInformationForm>([seen, first](LadderInformationForm *form) {
        record(*seen, form);
        QTest::mouseClick(first ? form->firstButton() : form->secondButton(), Qt::LeftButton);
    });
    return {seen, handle};
}

} // namespace px3::testing
