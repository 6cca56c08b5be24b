/*
 * Checks the bilingual message table and the dialog helpers built on it. The tests pin exact
 * English and Turkish texts, which entries may be empty or identical in both languages, and how
 * pieces meant for joining begin and end. They also check that every text survives a code page
 * 1254 round trip, and that titles and button captions follow the message kind and button flags. A
 * recording Dialogs subclass captures what the helpers pass to ShowLadderMessageText, so no window
 * is needed.
 */
#include "model/Messages.h"
#include "model/Cp1254.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace px3;

namespace {

constexpr Language En = Language::English;
constexpr Language Tr = Language::Turkish;

// True when a piece begins with a space, '.', ',' or ';', the characters that start a piece joined
// after another text; false for an empty string.
bool startsWithJoiner(std::string_view s)
{
    return !s.empty() && (s.front() == ' ' || s.front() == '.' || s.front() == ',' || s.front() == ';');
}

} // namespace

// Cases with an empty English text confirm that some entries exist in only one language, or in
// neither.
TEST(Messages, EntriesGivenInBothLanguagesAreExact)
{
    struct Case
    {
        int number;
        const char *en;
        const char *tr; // nullptr: Turkish is a free translation, not checked here
    };
    const std::vector<Case> cases = {
        {20, "There exists unsaved data and all unsaved data will be lost. Do you want to exit application?",
         "Saklanmamış bilgiler var ve saklanmamış bilgiler kaybolacak. Uygulamayı kapatmak istiyor musunuz?"},
        {45, "", "Dosya Sakla"},
        {47, "Wrong file or file corrupted!", "Yanlış dosya veya dosya bozuk!"},
        {48, "", ""},
        {55, "Would you like to review \"Warnings\" before download?", nullptr},
        {56, " (timer) input is used more then once.", " (zaman rölesi) girişi birden fazla kullanılmış."},
        {57, " (counter) input is used more then once.", " (sayıcı) girişi birden fazla kullanılmış."},
        {58, "File contains invalid device code. File is not valid.",
         "Dosyada bulunan cihaz kodu tanımsız. Dosya yüklenemiyor."},
        {59, "The version of the file that you want to load is ", "Yüklemek istediğiniz dosyanın sürümü "},
        {60, ". This editor does not support this version.", ". Kullandığınız editör bu sürümü desteklemiyor."},
        {66, "Could not converted from Ver 1.1. File is damaged...", "Ver 1.1 dosyası aktarılamadı. Dosya bozuk..."},
        {67,
         "Successfully converted file from Ver 1.1. You can save your work with another name with the current "
         "version. You can not open this work with version 1.1 Editor.",
         "Ver 1.1 dosyası başarı ile aktarıldı. Çalışmanızı yeni bir isim ile saklayabilirsiniz. Saklanmış "
         "çalışmanızı Ver 1.1 editörü ile açamazsınız."},
        {167, "Enabled  ", "Etkin  "},
        {168, "Disabled  ", "Etkin Değil  "},
        {172, "", ""},
        {188, "Enter [ \" ] to display ( ° ) degree symbol.", nullptr},
        {193,
         "      Portrait Prints: -----------------------------------------------------------------------------------"
         " Landscape Prints:  ",
         nullptr},
        {196, " dosyası bulunamadı... / file does not exist...", " dosyası bulunamadı... / file does not exist..."},
        {197,
         " dosyası \"salt okunur\". Editör \"salt okunur\" dosyayı açamaz... / File is \"read only\". You can not "
         "open a \"read only\" file with this editor...",
         " dosyası \"salt okunur\". Editör \"salt okunur\" dosyayı açamaz... / File is \"read only\". You can not "
         "open a \"read only\" file with this editor..."},
        {198, "Ladder Diagram", "\"Ladder\" Diyagram"},
        {239, "GMT +2; Istanbul", "GMT +2; İstanbul"},
        {241, "Automatic (European)", "Otomatik Ayar (Avrupa uyumlu)"},
        {244,
         "Can not save as Ver 2.2. The following Contact(s)/Coil(s) or feature(s) used in Ladder Diagram are not "
         "defined in Ver 2.2: ",
         nullptr},
        {254, "Older version work file has been converted to current version...",
         "Eski sürüm çalışma dosyası kullanmakta olduğunuz sürüme uygun olarak güncellendi..."},
        {257, ", and ", ", ve "},
        {258, " in Runtime Screens", " Güncel Ekranlarda"},
        {259, "This editor does not support the device you would like to program.", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // messageText and the en and tr members of message must agree for each case.
        EXPECT_EQ(messageText(c.number, En), c.en);
        EXPECT_EQ(message(c.number).en, c.en);
        if (c.tr) {
            EXPECT_EQ(messageText(c.number, Tr), c.tr);
            EXPECT_EQ(message(c.number).tr, c.tr);
        }
    }
}

TEST(Messages, EveryUsedEntryHasTextInBothLanguages)
{
    // 125 and 129 close the English insert/delete-state questions; Turkish words them
    // without a closing piece.
    const std::set<int> emptyEn = {45, 46, 48, 49, 172};
    const std::set<int> emptyTr = {48, 49, 125, 129, 172};
    // Entries whose text does not change with the language.
    const std::set<int> sameInBoth = {48, 49, 155, 172, 196, 197, 229, 234, 238};
    for (int n = 0; n < MessageCount; ++n) {
        SCOPED_TRACE(n);
        // Each entry outside these sets must have text in both languages, and the two texts must
        // differ unless the entry is in sameInBoth.
        EXPECT_EQ(message(n).en.empty(), emptyEn.contains(n));
        EXPECT_EQ(message(n).tr.empty(), emptyTr.contains(n));
        EXPECT_EQ(message(n).en == message(n).tr, sameInBoth.contains(n)) << "untranslated or needlessly different";
    }
}

TEST(Messages, JoinedPiecesKeepTheirEdgesInBothLanguages)
{
    for (Language lang : {En, Tr}) {
        SCOPED_TRACE(static_cast<int>(lang));
        // These pieces are concatenated with other texts, so their leading or trailing spaces and
        // their '. ' must be kept in both languages.
        EXPECT_TRUE(message(44)(lang).ends_with(' '));
        EXPECT_TRUE(message(59)(lang).ends_with(' '));
        EXPECT_TRUE(message(60)(lang).starts_with(". "));
        EXPECT_TRUE(message(77)(lang).ends_with(' '));
        EXPECT_TRUE(message(78)(lang).starts_with(". "));
        EXPECT_TRUE(message(154)(lang).starts_with(' '));
        EXPECT_TRUE(message(183)(lang).ends_with("   "));
    }
    // The Turkish state questions join as line + 123 + 48 + 124 and line + 127 + 48 + 128.
    for (int n : {123, 127}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(message(n).tr.starts_with(". ") && message(n).tr.ends_with(' '));
        EXPECT_TRUE(message(n + 1).tr.starts_with(". ") && message(n + 1).tr.ends_with('?'));
    }

    // Everywhere else the Turkish piece joins exactly like the English one.
    const std::set<int> reordered = {123, 124, 127, 128};
    for (int n = 0; n < MessageCount; ++n) {
        const Bilingual m = message(n);
        // Reordered pieces and entries with an empty side are skipped; every other entry must
        // start with the same joiner character in both languages and agree on a trailing space.
        if (reordered.contains(n) || m.en.empty() || m.tr.empty())
            continue;
        SCOPED_TRACE(n);
        EXPECT_EQ(startsWithJoiner(m.en), startsWithJoiner(m.tr));
        if (startsWithJoiner(m.en)) {
            EXPECT_EQ(m.en.front(), m.tr.front());
        }
        EXPECT_EQ(m.en.ends_with(' '), m.tr.ends_with(' '));
    }
}

TEST(Messages, EveryTextFitsCodePage1254)
{
    for (int n = 0; n < MessageCount; ++n) {
        for (Language lang : {En, Tr}) {
            const std::string text = messageText(n, lang);
            SCOPED_TRACE(text);
            // Every character must map to one byte and back, so bytes.size() equals utf8Length and
            // the round trip returns the text unchanged.
            const std::string bytes = utf8ToCp1254(text);
            EXPECT_EQ(cp1254ToUtf8(bytes), text);
            EXPECT_EQ(bytes.size(), utf8Length(text));
        }
    }
}

TEST(Messages, OutOfRangeNumbersGiveEmptyTexts)
{
    // Negative numbers, MessageCount and anything beyond it give empty texts in both languages.
    for (int n : {-1, MessageCount, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(message(n).en.empty());
        EXPECT_TRUE(message(n).tr.empty());
        EXPECT_EQ(messageText(n, Tr), "");
    }
}

TEST(Messages, TitlesByKind)
{
    struct Case
    {
        int kind;
        std::string_view en, tr;
    };
    // Every kind other than warning and information, including 3 and -1, gets the Error title.
    for (const Case &c :
         {Case{MsgWarning, "Warning", "Uyarı"}, Case{MsgError, "Error", "Hata"},
          Case{MsgInformation, "Information", "Bilgi"}, Case{3, "Error", "Hata"}, Case{-1, "Error", "Hata"}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(messageTitle(c.kind, En), c.en);
        EXPECT_EQ(messageTitle(c.kind, Tr), c.tr);
    }
}

TEST(Messages, ButtonCaptionsByFlags)
{
    struct Case
    {
        int buttons;
        std::string_view firstEn, firstTr, secondEn, secondTr;
    };
    // The first caption comes from Yes, else OK; the second comes from Cancel, else No. So Yes|OK
    // drops OK, and No|Cancel shows only Cancel as the second caption.
    const std::vector<Case> cases = {
        {BtnOk, "OK", "Tamam", "", ""},
        {BtnYes | BtnNo, "Yes", "Evet", "No", "Hayır"},
        {BtnOk | BtnCancel, "OK", "Tamam", "Cancel", "İptal"},
        {BtnYes | BtnOk, "Yes", "Evet", "", ""},
        {BtnNo | BtnCancel, "", "", "Cancel", "İptal"},
        {0, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(firstButtonCaption(c.buttons, En), c.firstEn);
        EXPECT_EQ(firstButtonCaption(c.buttons, Tr), c.firstTr);
        EXPECT_EQ(secondButtonCaption(c.buttons, En), c.secondEn);
        EXPECT_EQ(secondButtonCaption(c.buttons, Tr), c.secondTr);
    }
}

namespace {

// Fake Dialogs that stores the arguments of the last ShowLadderMessageText call and answers every
// call with the fixed m_answer; a field still at -1 means no call has been made.
class RecordingDialogs : public Dialogs
{
public:
    explicit RecordingDialogs(Language lang, int answer) : m_lang(lang), m_answer(answer) {}

    int ShowLadderMessageText(std::string_view text, int kind, int buttons, int defaultButton) override
    {
        this->text = text;
        this->kind = kind;
        this->buttons = buttons;
        this->defaultButton = defaultButton;
        return m_answer;
    }
    // The helpers look up the entry's text in the language returned here.
    Language language() const override { return m_lang; }

    std::string text;
    int kind = -1;
    int buttons = -1;
    int defaultButton = -1;

private:
    Language m_lang;
    int m_answer;
};

} // namespace

TEST(Messages, DialogsShowTheEntryInTheirLanguage)
{
    RecordingDialogs tr(Tr, 0);
    // askYesNo shows a warning with Yes and No and default button 1; it returns false for answer 0
    // and true for answer 1.
    EXPECT_FALSE(tr.askYesNo(20));
    EXPECT_EQ(tr.text, messageText(20, Tr));
    EXPECT_EQ(tr.kind, MsgWarning);
    EXPECT_EQ(tr.buttons, BtnYes | BtnNo);
    EXPECT_EQ(tr.defaultButton, 1);

    RecordingDialogs en(En, 1);
    EXPECT_TRUE(en.askYesNo(64));
    // error and information both show a single OK button and differ only in kind.
    en.error(47);
    EXPECT_EQ(en.text, "Wrong file or file corrupted!");
    EXPECT_EQ(en.kind, MsgError);
    EXPECT_EQ(en.buttons, BtnOk);
    en.information(254);
    EXPECT_EQ(en.kind, MsgInformation);
    EXPECT_EQ(en.buttons, BtnOk);
}
