#pragma once

// The core's messages on the terminal, for every px3 command.

#include "model/Messages.h"

#include <iostream>
#include <string_view>

namespace px3cli {

// Shows the core's messages on the terminal in the tool's language (not the
// work's). Everything goes to stderr so that stdout carries only what the
// command produces (export writes its JSON there). Questions are answered No.
class CliDialogs : public px3::Dialogs
{
public:
    explicit CliDialogs(px3::Language lang) : m_lang(lang) {}

    int ShowLadderMessageText(std::string_view text, int kind, int buttons, int /*defaultButton*/) override
    {
        std::cerr << px3::messageTitle(kind, m_lang) << ": " << text << '\n';
        if (buttons & (px3::BtnNo | px3::BtnCancel)) {
            std::cerr << "  -> " << px3::secondButtonCaption(buttons, m_lang) << '\n';
            return 0;
        }
        return 1;
    }

    px3::Language language() const override { return m_lang; }

private:
    px3::Language m_lang;
};

} // namespace px3cli
