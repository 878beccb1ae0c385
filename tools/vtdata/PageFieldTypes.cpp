#include "tools/vtdata/PageFieldTypes.h"

#include <cctype>
#include <vector>

namespace vtdata::pagesrc {

namespace {

constexpr TypeInfo kTypes[] = {
    {"text", TEXT_FIELD, 40, 25, Growth::right},
    {"double", DOUBLE_FIELD, 12, 12, Growth::left},
    {"float", FLOAT_FIELD, 14, 14, Growth::left},
    {"long", LONG_FIELD, 11, 11, Growth::left},
    {"single", SINGLE_FIELD, 10, 10, Growth::left},
    {"memo", MEMO_FIELD, 2000, 0, Growth::box},
    {"check", CHECK_BOX, 1, 1, Growth::right},
    {"path", PATH_FIELD, 0, 0, Growth::box},
    {"table", TABLE_FIELD, 0, 0, Growth::box},
    {"picbutton", BITMAPBUTTON_FIELD, 0, 0, Growth::box},
    {"graphics", GRAPHICS_FIELD, 0, 0, Growth::box},
    {"date", DATE_FIELD, 10, 10, Growth::right},
    {"combo", COMBOBOX_FIELD, 30, 20, Growth::right},
    {"combofull", COMBOBOXFULL_FIELD, 30, 20, Growth::right},
    {"button", BUTTON_FIELD, 0, 0, Growth::button},
};

struct OptionInfo {
    const char* keyword;
    std::uint32_t bit;
};

constexpr OptionInfo kOptions[] = {
    {"nozeroprint", NO_ZERO_PRINT}, {"filter", DEFAULT_FILTER},    {"hidden", NO_DISPLAY},
    {"screenonly", SCREEN_DISPLAY}, {"printonly", PRINTER_DISPLAY}, {"plainonly", FIELD_PRINT_MODE},
    {"link", HYPERLINK_FIELD},      {"picture", BITMAP_FIELD},      {"longdate", LONG_DATE},
    {"option1", OPTION_1},          {"decimals", FORCE_DECIMALS},
    // On a text field the same bit marks a stored path text that the page shows as the system's path.
    {"pathtext", OPTION_1},
    // On a text field the decimals bit marks a masked (secret) field.
    {"masked", MASKED_TEXT},
};

} // namespace

const TypeInfo* findType(const std::string& kw)
{
    for (const TypeInfo& t : kTypes)
        if (kw == t.keyword)
            return &t;
    return nullptr;
}

const TypeInfo* typeOf(std::uint32_t flag)
{
    for (const TypeInfo& t : kTypes)
        if (t.flag == flag)
            return &t;
    return nullptr;
}

bool isNumeric(std::uint32_t type)
{
    return type == DOUBLE_FIELD || type == FLOAT_FIELD || type == LONG_FIELD || type == SINGLE_FIELD;
}

bool applyOption(const std::string& word, Options& o)
{
    if (word == "locked") return o.locked = true;
    if (word == "tab") return o.tab = true;
    if (word == "notab") return o.notab = true;
    if (word == "hint") return o.hint = true;
    for (const OptionInfo& info : kOptions) {
        if (word == info.keyword) {
            o.bits |= info.bit;
            if (info.bit == NO_DISPLAY)
                o.hidden = true;
            return true;
        }
    }
    return false;
}

std::string optionMisfit(std::uint32_t type, std::uint32_t bits)
{
    if ((bits & NO_ZERO_PRINT) && !isNumeric(type))
        return "nozeroprint";
    if ((bits & FORCE_DECIMALS) && !isNumeric(type) && type != TEXT_FIELD)
        return "decimals";
    if ((bits & LONG_DATE) && type != DATE_FIELD)
        return "longdate";
    if ((bits & OPTION_1) && type != COMBOBOX_FIELD && type != COMBOBOXFULL_FIELD && type != TEXT_FIELD)
        return "option1";
    if ((bits & (HYPERLINK_FIELD | BITMAP_FIELD)) && type != TEXT_FIELD)
        return (bits & HYPERLINK_FIELD) ? "link" : "picture";
    if ((bits & SCREEN_DISPLAY) && (bits & PRINTER_DISPLAY))
        return "screenonly together with printonly";
    return {};
}

bool isDigits(const RWCString& s)
{
    for (std::size_t i = 0; i < s.length(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool validDate(const RWCString& s)
{
    if (s.length() != 8 || !isDigits(s))
        return false;
    const int y = std::stoi(s(0, 4).str()), m = std::stoi(s(4, 2).str()), d = std::stoi(s(6, 2).str());
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::string defaultMisfit(std::uint32_t type, const RWCString& text, int length, int integerDigits)
{
    if (text.isNull())
        return {};
    if (isNumeric(type)) {
        std::string s = text.str();
        std::size_t pos = 0;
        try {
            (void)std::stod(s, &pos);
        } catch (...) {
            pos = 0;
        }
        if (pos != s.size() || s.find_first_of("eEnNiI") != std::string::npos)
            return "is not a number (full stop as decimal point)";
        const std::size_t point = s.find('.');
        const std::string whole = s.substr(0, point);
        const std::size_t first = whole.find_first_not_of("+-0");
        const int digits = first == std::string::npos ? 0 : static_cast<int>(whole.size() - first);
        if (integerDigits > 0 && digits > integerDigits)
            return "has more digits than the field takes before the decimal point (" + std::to_string(integerDigits) +
                   ")";
        return {};
    }
    switch (type) {
    case CHECK_BOX:
        return text == "X" ? std::string() : "must be \"X\" or empty";
    case DATE_FIELD:
        return (text == "d" || validDate(text)) ? std::string() : "must be \"d\" or a date YYYYMMDD";
    case TABLE_FIELD: {
        const std::size_t x = text.first('x');
        if (x == RW_NPOS || x == 0 || x + 1 >= text.length() || !isDigits(text(0, x)) || !isDigits(text(x + 1)))
            return "must be \"<columns>x<rows>\"";
        return {};
    }
    case TEXT_FIELD:
    case COMBOBOX_FIELD:
    case COMBOBOXFULL_FIELD:
        if (length > 0 && static_cast<int>(text.length()) > length)
            return "is longer than the field";
        return {};
    default:
        return {};
    }
}

namespace {

// The words of a label in lower case: runs of letters (bytes of UTF-8 sequences count as letters);
// "%" is a word of its own, and so is a run of digits.
std::vector<std::string> labelWords(const std::string& label)
{
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < label.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(label[i]);
        const bool digit = std::isdigit(c) != 0;
        if (std::isalpha(c) || c >= 0x80) {
            if (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back())))
                flush();
            // The capitals Å, Ä and Ö (C3 85, C3 84, C3 96) as their small letters.
            if (c == 0xC3 && i + 1 < label.size() &&
                (label[i + 1] == '\x85' || label[i + 1] == '\x84' || label[i + 1] == '\x96')) {
                word += static_cast<char>(c);
                word += static_cast<char>(static_cast<unsigned char>(label[++i]) + 0x20);
                continue;
            }
            word += static_cast<char>(std::tolower(c));
        } else if (digit) {
            if (!word.empty() && !std::isdigit(static_cast<unsigned char>(word.back())))
                flush();
            word += static_cast<char>(c);
        } else {
            flush();
            if (c == '%')
                words.push_back("%");
        }
    }
    flush();
    return words;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr ValueKind kPercentage{"a percentage (100)", 3};
constexpr ValueKind kYear{"a year (four digits)", 4};
constexpr ValueKind kIdentity{"an identity number (twelve digits)", 12};

} // namespace

const ValueKind* valueKindOf(const std::string& label)
{
    const std::vector<std::string> w = labelWords(label);
    const std::string yearWord = "\xc3\xa5r"; // "år"
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string& x = w[i];
        const bool afterNumber = i > 0 && std::isdigit(static_cast<unsigned char>(w[i - 1][0]));
        // "Ägd andel %", "Skattesats (%)", "Kupongskatt, procent", "Avskrivningsprocent",
        // "Procentsats": the field holds the per cent itself. "27 %" names the rate of an amount,
        // and "enligt procentsatsen" an amount got with a rate given elsewhere.
        if ((x == "%" && !afterNumber) || (endsWith(x, "procent") && !afterNumber) || endsWith(x, "procentsats") ||
            (x == "cent" && i > 0 && w[i - 1] == "per"))
            return &kPercentage;
        if (x.find("personnummer") != std::string::npos || x.find("organisationsnummer") != std::string::npos ||
            x.find("identitetsnummer") != std::string::npos || x == "orgnr" || x == "personnr")
            return &kIdentity;
        // A year: a label that is one word naming it ("År", "Värdeår", "Inkomstår"), or "årtal".
        // "år" among other words is a span or an amount of one ("Löptid, år", "per år", "Antal
        // fördelningsår", "Värdeår fr. 2001"); "återstår", "avgår", "får" are verbs.
        const bool verb = endsWith(x, "g" + yearWord) || x == "f" + yearWord || x == "st" + yearWord ||
                          x == "\xc3\xa5terst" + yearWord;
        if (x == "\xc3\xa5rtal" || (w.size() == 1 && endsWith(x, yearWord) && !verb))
            return &kYear;
    }
    return nullptr;
}

} // namespace vtdata::pagesrc
