/*
 * Test double for px3::Dialogs that tests use to script the replies and then assert on each
 * message's text, kind, buttons and default.
 */
#pragma once

#include "model/Messages.h"

#include <deque>
#include <string>
#include <vector>

// Records every message shown and answers questions from a queue (No when empty).
class FakeDialogs : public px3::Dialogs
{
public:
    struct Shown
    {
        std::string text;
        int kind, buttons, defaultButton;
    };

    int ShowLadderMessageText(std::string_view text, int kind, int buttons, int defaultButton) override
    {
        // Each call is recorded before answering, so refused questions appear in shown too.
        shown.push_back({std::string(text), kind, buttons, defaultButton});
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    px3::Language language() const override { return lang; }

    // Returns an empty string when nothing was shown, so tests can compare without checking the
    // size first.
    std::string last() const { return shown.empty() ? std::string() : shown.back().text; }

    px3::Language lang = px3::Language::English;
    std::vector<Shown> shown;
    std::deque<int> answers;
};
