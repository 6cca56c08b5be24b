#pragma once

// The bilingual message table and the way core operations raise messages and
// questions: through a Dialogs interface that the GUI and the command line
// each implement, so the core never blocks on a widget.

#include "Operands.h"

#include <string>
#include <string_view>

namespace px3 {

inline constexpr int MessageCount = 260;

enum MessageKind : int { MsgWarning = 0, MsgError = 1, MsgInformation = 2 };

// Button flags, combinable.
enum MessageButtons : int { BtnYes = 1, BtnNo = 2, BtnOk = 4, BtnCancel = 8 };

// Entry n (0..259) of the message table in both languages (UTF-8). An entry
// number outside the table is a programming error: it is logged and yields
// empty texts.
Bilingual message(int number);
std::string messageText(int number, Language lang);

// "Warning"/"Uyarı", "Error"/"Hata", "Information"/"Bilgi"; another kind gets the error title.
std::string_view messageTitle(int kind, Language lang);

// Captions of the dialog's two buttons for a button set ("OK"/"Yes" first,
// "No"/"Cancel" second; empty when the button is not shown).
std::string_view firstButtonCaption(int buttons, Language lang);
std::string_view secondButtonCaption(int buttons, Language lang);

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Shows a ready-made UTF-8 text; returns 1 for the first button (OK/Yes),
    // 0 for the second or when closed otherwise.
    virtual int ShowLadderMessageText(std::string_view text, int kind, int buttons, int defaultButton) = 0;
    // The language the dialogs speak in (the open work's).
    virtual Language language() const = 0;

    int ShowLadderMessage(int number, int kind, int buttons, int defaultButton)
    {
        return ShowLadderMessageText(messageText(number, language()), kind, buttons, defaultButton);
    }

    // The wordings used throughout: an error with OK, information with OK, a
    // warning with Yes and No where No is the default.
    void error(int number) { ShowLadderMessage(number, MsgError, BtnOk, 2); }
    void errorText(std::string_view text) { ShowLadderMessageText(text, MsgError, BtnOk, 2); }
    void information(int number) { ShowLadderMessage(number, MsgInformation, BtnOk, 2); }
    bool askYesNo(int number) { return ShowLadderMessage(number, MsgWarning, BtnYes | BtnNo, 1) == 1; }
};

} // namespace px3
