/*
 * Checks the text rules behind desktop entries and menus: quoting Exec arguments, escaping values
 * and XML, and turning names into file name parts. Exec quoting is tested as a round trip, where
 * readExec undoes the layers in reverse order and must return the original arguments. The
 * remaining checks compare with literal results.
 */
#include "kit/desktop/EntryText.h"

#include <gtest/gtest.h>

#include <set>

using namespace kit::desktop;

namespace {

// Reads an Exec value back the way a desktop does: the value's escapes first, then the quoting
// rule, then "%%". Field codes are kept as words.
std::vector<std::string> readExec(const std::string& value)
{
    // This pass only halves doubled backslashes; other escapes stay as they are.
    std::string s;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
            s += '\\';
            ++i;
        } else {
            s += value[i];
        }
    }
    std::vector<std::string> words;
    std::string cur;
    // inWord is kept apart from cur so that "" still counts as a word; the argument list below
    // ends with an empty one.
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '\\' && i + 1 < s.size()) {
                cur += s[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ') {
            if (inWord)
                words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(cur);
    for (auto& w : words) {
        std::string out;
        for (std::size_t i = 0; i < w.size(); ++i) {
            out += w[i];
            if (w[i] == '%' && i + 1 < w.size() && w[i + 1] == '%')
                ++i;
        }
        w = out;
    }
    return words;
}

} // namespace

TEST(DesktopEntryText, ExecArgumentsRoundTripAndAreAlwaysQuoted)
{
    const std::vector<std::string> argv = {
        "/home/a b/Program Files/veltoran", "/a", "$(rm -rf ~)", "`id`", "a\"b", "c:\\dekl\\x.dk7", "100%", "x;y|z&",
        "'single'", "~", "#hash", "\xC3\xA5\xC3\xA4\xC3\xB6", ""};
    const auto v = execValue(argv, "%f");
    ASSERT_TRUE(v);
    auto back = readExec(*v);
    // One more than the arguments, for the field code %f at the end.
    ASSERT_EQ(back.size(), argv.size() + 1);
    EXPECT_EQ(back.back(), "%f");
    back.pop_back();
    EXPECT_EQ(back, argv);
    for (const auto& a : argv) {
        const auto q = quoteExecArgument(a);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->front(), '"');
        EXPECT_EQ(q->back(), '"');
    }
    // One backslash becomes two by the quoting rule and four by the value's own escaping. In the
    // next check the dollar gets one backslash, which is then doubled.
    EXPECT_EQ(*quoteExecArgument("a\\b"), "\"a\\\\\\\\b\"");
    EXPECT_EQ(*quoteExecArgument("$x"), "\"\\\\$x\"");
}

TEST(DesktopEntryText, ControlCharactersAreRefusedInArgumentsAndBlankedInValues)
{
    EXPECT_FALSE(quoteExecArgument("a\nb"));
    EXPECT_FALSE(execValue({"/bin/x", "a\tb"}));
    // An empty list is refused, as it names no program to run.
    EXPECT_FALSE(execValue({}));
    EXPECT_EQ(escapeValue("Veltoran\n2007\\x"), "Veltoran 2007\\\\x");
    EXPECT_EQ(escapeXml("A & <B> \"c\""), "A &amp; &lt;B&gt; &quot;c&quot;");
}

TEST(DesktopEntryText, SlugsAreFileNamePartsThatNeverCollide)
{
    // The name is lowercased and the blank becomes _20, its hex code.
    EXPECT_EQ(slug("Veltoran 2007"), "veltoran_202007");
    EXPECT_EQ(slug("VELTORAN 2007"), slug("veltoran 2007")); // names compare ignoring case
    EXPECT_EQ(slug("Malmqvistdata"), "malmqvistdata");
    const char* names[] = {"Veltoran 2007", "Veltoran_2007", "Veltoran-2007", "Veltoran.2007", "../x", "a/b", "Kvistberg",
        "\xC5r", "\xE5r"};
    std::set<std::string> seen;
    for (const char* n : names) {
        const std::string s = slug(n);
        EXPECT_EQ(s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << s;
        seen.insert(s);
    }
    // Nine names give eight slugs: bytes C5 and E5 are the upper and lower case of one letter in
    // Latin-1.
    EXPECT_EQ(seen.size(), std::size(names) - 1); // only "År" and "år" share one
    const std::string longA(300, 'a');
    const std::string longB = longA + "b";
    EXPECT_LE(slug(longA).size(), 80u);
    // The names agree in their first 300 characters, so cutting alone would make them equal; the
    // slug must also depend on what was cut off.
    EXPECT_NE(slug(longA), slug(longB));
}
