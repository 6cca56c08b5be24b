#pragma once

// The main window's bilingual captions in one table: every menu, menu item and
// button is found by its object name, so UpdateLanguage and the menu builder
// read the same entries and a caption is changed in one place.

#include "model/Operands.h"

#include <QString>

#include <span>
#include <string_view>

namespace px3 {

struct MenuCaption
{
    std::string_view objectName;
    Bilingual text;
    int message = -1; // when >= 0 the caption is this entry of the message table instead
    std::string_view shortcut = {}; // portable key text ("Ctrl+S"); fixed in both languages
};

std::span<const MenuCaption> menuCaptions();

// nullptr for a name that has no caption entry.
const MenuCaption *menuCaption(std::string_view objectName);

// The caption of an entry in a language; empty for an unknown name.
QString captionText(std::string_view objectName, Language lang);
QString captionText(const MenuCaption &entry, Language lang);

// The four words the warning panel cycles through (index 1..4).
QString warningPanelWord(int index, Language lang);

} // namespace px3
