/*
 * Reads or changes single values of a work file through the same key parsing, text and setters
 * that the parameter windows use. runGetCommand parses the key, opens the work and prints the
 * value's text, ending it with a newline. runSetCommand parses every KEY=VALUE before opening
 * anything, applies them in order to a copy of the opened work, and saves only when each one was
 * stored. The setters' messages are printed with their title and number in the chosen language.
 * Each command builds its own CliDialogs and Document, and when openWork yields a code, that code
 * is the exit status.
 */
#include "cmd_parameters.h"

#include "CliDialogs.h"
#include "OpenWork.h"
#include "model/Cp1254.h"
#include "storage/Document.h"
#include "storage/WorkParameters.h"

#include <memory>
#include <ostream>

namespace px3cli {

namespace {

// "Error 75: Valid range ..." : the window's message with its number, so a
// script can tell the refusals apart whatever the language.
void printMessage(const px3::EditMessage &m, px3::Language lang, std::ostream &err)
{
    // A message with repeat n is written n times, as the window would show it n times; a repeat of
    // zero or less writes nothing, and a number below zero leaves the title without a number.
    for (int i = 0; i < m.repeat; ++i) {
        err << px3::messageTitle(m.kind, lang);
        if (m.number >= 0)
            err << ' ' << m.number;
        err << ": " << m.text(lang) << '\n';
    }
}

// The main message comes first, then the further ones in their order.
void printMessages(const px3::EditResult &r, px3::Language lang, std::ostream &err)
{
    if (r.message)
        printMessage(*r.message, lang, err);
    for (const px3::EditMessage &m : r.further)
        printMessage(m, lang, err);
}

int usage(const std::string &text, std::ostream &err)
{
    err << "px3: " << text << '\n';
    return ExitUsage;
}

} // namespace

int runGetCommand(const std::string &workPath, const std::string &key, px3::Language lang, std::ostream &out,
                  std::ostream &err)
{
    const auto parsed = px3::parseParameterKey(key);
    if (!parsed)
        return usage(parsed.error(), err);
    CliDialogs dialogs(lang);
    px3::Document doc(dialogs);
    if (const auto code = openWork(doc, workPath))
        return *code;
    // A text that already ends in a newline gets no second one, and an empty value still prints as
    // a blank line.
    std::string text = px3::parameterText(doc.work(), *parsed);
    if (text.empty() || text.back() != '\n')
        text += '\n';
    out << text;
    return ExitOk;
}

int runSetCommand(const std::string &workPath, const std::vector<std::string> &settings, px3::Language lang,
                  std::ostream &err)
{
    // Every argument is checked before the work is opened: a malformed one
    // changes nothing.
    struct Setting
    {
        px3::ParameterKey key;
        std::string value;
    };
    std::vector<Setting> parsed;
    for (const std::string &arg : settings) {
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c", and "a=" sets
        // an empty value.
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos)
            return usage("'" + px3::escapeControls(arg) + "' is not KEY=VALUE", err);
        auto key = px3::parseParameterKey(std::string_view(arg).substr(0, eq));
        if (!key)
            return usage(key.error(), err);
        if (!px3::parameterSettable(*key))
            return usage(key->text + " cannot be set from the command line", err);
        parsed.push_back({std::move(*key), arg.substr(eq + 1)});
    }

    CliDialogs dialogs(lang);
    px3::Document doc(dialogs);
    if (const auto code = openWork(doc, workPath))
        return *code;
    if (doc.fileName().empty()) {
        // A Ver 1.1 file converted on opening: Save would need a new name.
        err << "px3: " << px3::escapeControls(workPath)
            << " is an older work file; write it as a new work first (px3 export, px3 import)\n";
        return ExitRefused;
    }

    // The settings go to this copy, so doc.work() stays as opened until every setting is stored;
    // any early return drops the copy and the file is never saved.
    auto work = std::make_unique<px3::Work>(doc.work());
    for (const Setting &s : parsed) {
        const auto result = px3::setParameter(*work, s.key, s.value);
        if (!result)
            return usage(result.error(), err);
        printMessages(*result, lang, err);
        // A refusal with no message of its own gets a line saying the window does not open the
        // key; the refusal line follows in either case.
        if (!result->stored) {
            if (!result->message)
                err << "px3: " << s.key.text << (lang == px3::Language::English
                                                     ? " cannot be changed here (the window does not open it)"
                                                     : " burada değiştirilemez (pencere açmıyor)")
                    << '\n';
            err << "px3: " << s.key.text << '=' << px3::escapeControls(s.value)
                << (lang == px3::Language::English ? " refused; the work is unchanged"
                                                   : " kabul edilmedi; çalışma değişmedi")
                << '\n';
            return ExitRefused;
        }
    }
    // Only the fully updated copy reaches the document, and a failed save returns the usage status
    // rather than the refusal one.
    doc.work() = *work;
    if (const auto saved = doc.save(); !saved) {
        err << "px3: cannot write " << px3::escapeControls(workPath) << ": " << saved.error().detail << '\n';
        return ExitUsage;
    }
    return ExitOk;
}

} // namespace px3cli
