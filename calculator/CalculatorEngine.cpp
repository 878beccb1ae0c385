#include "calculator/CalculatorEngine.h"

#include "kit/tools/Regional.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kulrix {

namespace {

// The value rounded to `digits` significant digits: its digits without trailing zeros and the
// decimal exponent of the first one.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits significantDigits(double value, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
    Digits d;
    const std::string s(buf);
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            d.digits.push_back(s[i]);
    d.exponent = std::atoi(s.c_str() + e + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Digits grouped by three from the right with the separator.
std::string grouped(const std::string& integer, char separator)
{
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(separator);
        out.push_back(integer[i]);
    }
    return out;
}

} // namespace

CalculatorEngine::CalculatorEngine(const RWCString& title)
{
    clearAll();
    memory_ = 0;
    addTapeLine(title);
    addTapeLine("", true);
    currentKey_ = previousKey_ = ' ';
    currencyMode_ = false;
}

RWCString CalculatorEngine::formatGeneral(double value)
{
    if (!std::isfinite(value))
        return "Error";
    if (value == 0)
        return "0";
    const char sep = kit::Regional::decimalSeparator();
    const Digits d = significantDigits(value, 15);
    std::string out = value < 0 ? "-" : "";
    if (d.exponent >= 15 || d.exponent < -5) {
        // Scientific: "1,5E-7", "1E20".
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(sep);
            out += d.digits.substr(1);
        }
        out += "E" + std::to_string(d.exponent);
        return RWCString(out);
    }
    if (d.exponent < 0) {
        out += "0";
        out.push_back(sep);
        out += std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
        return RWCString(out);
    }
    const std::size_t intDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= intDigits) {
        out += d.digits + std::string(intDigits - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, intDigits);
        out.push_back(sep);
        out += d.digits.substr(intDigits);
    }
    return RWCString(out);
}

RWCString CalculatorEngine::formatCurrency(double value)
{
    const kit::RegionalValues& r = kit::Regional::current();
    if (!std::isfinite(value))
        return "Error";
    std::string number;
    if (std::fabs(value) >= 1e15) {
        number = formatGeneral(value).str();
    } else {
        // 14 significant digits first, then two decimals.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.13e", value);
        const double rounded = std::strtod(buf, nullptr);
        std::snprintf(buf, sizeof buf, "%.2f", std::fabs(rounded));
        const std::string s(buf);
        const std::size_t point = s.find('.');
        const bool negative = rounded < 0 && s.find_first_not_of("0.") != std::string::npos;
        number = (negative ? "-" : "") + grouped(s.substr(0, point), r.thousands) + r.decimal + s.substr(point + 1);
    }
    const std::string currency = r.currency.str();
    if (currency.empty())
        return RWCString(number);
    return RWCString(r.currencyAfter ? number + " " + currency : currency + " " + number);
}

double CalculatorEngine::entryValue(const RWCString& text)
{
    std::string s;
    const char sep = kit::Regional::decimalSeparator();
    for (char c : text.view()) {
        if (c == ' ')
            continue;
        s.push_back(c == sep ? '.' : c);
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return 0;
    return v;
}

void CalculatorEngine::show(double value)
{
    lastShown_ = value;
    displayText_ = currencyMode_ ? formatCurrency(value) : formatGeneral(value);
}

void CalculatorEngine::addTapeLine(const RWCString& text, bool rule)
{
    std::string line = text.str();
    if (line.size() < static_cast<std::size_t>(tapeWidth))
        line.insert(0, static_cast<std::size_t>(tapeWidth) - line.size(), ' ');
    tape_.emplace_back(line);
    if (rule)
        tape_.emplace_back(std::string(static_cast<std::size_t>(tapeWidth), '-'));
}

bool CalculatorEngine::isOperator(int k)
{
    return k == key::Times || k == key::Plus || k == key::Minus || k == key::Divide || k == key::Equals;
}

void CalculatorEngine::clearAll()
{
    pendingOperator_ = ' ';
    lastShown_ = accumulator_ = operand_ = lastOperand_ = 0;
    show(0);
    entryText_ = RWCString();
}

void CalculatorEngine::clearEntry()
{
    operand_ = 0;
    entryText_ = RWCString();
    show(0);
}

Action CalculatorEngine::handleKey(int code)
{
    previousKey_ = currentKey_;
    int k = code;
    if (k >= 'a' && k <= 'z')
        k -= 'a' - 'A';
    if (k == key::Enter)
        k = key::Equals;
    if (k == key::Comma)
        k = key::Point;
    currentKey_ = k;

    const char sep = kit::Regional::decimalSeparator();
    switch (k) {
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        if (entryText_.length() <= 14)
            entryText_ += static_cast<char>(k);
        operand_ = entryValue(entryText_);
        show(operand_);
        break;
    case key::Point:
        if (entryText_.view().find(sep) == std::string_view::npos)
            entryText_ += sep;
        operand_ = entryValue(entryText_);
        show(operand_);
        break;
    case key::Backspace:
        if (!entryText_.isNull()) {
            std::string e = entryText_.str();
            const std::size_t drop = e.back() == sep && e.size() >= 2 ? 2 : 1;
            e.resize(e.size() - drop);
            entryText_ = RWCString(e);
        }
        operand_ = entryText_.isNull() ? 0 : entryValue(entryText_);
        show(operand_);
        break;
    case key::Times:
    case key::Plus:
    case key::Minus:
    case key::Divide:
    case key::Equals:
        operatorKey(k);
        break;
    case key::Percent:
        percentKey();
        break;
    case key::ChangeSign:
        operand_ = -operand_;
        show(operand_);
        break;
    case key::ClearEntry:
        clearEntry();
        break;
    case key::Clear:
        clearAll();
        addTapeLine("C", true);
        break;
    case key::MemoryClear:
        addTapeLine("MC");
        memory_ = 0;
        break;
    case key::MemoryPlus:
        memory_ += lastShown_;
        addTapeLine(displayText_ + "M+");
        pendingOperator_ = ' ';
        entryText_ = RWCString();
        break;
    case key::MemoryRecall:
        operand_ = memory_;
        show(operand_);
        addTapeLine(displayText_ + "MR");
        break;
    case key::Currency:
        // The number on the display changes its dress, whatever the last key was.
        currencyMode_ = !currencyMode_;
        show(lastShown_);
        break;
    case key::Tape:
        return Action::Tape;
    case key::Copy:
        return Action::Copy;
    case key::Move:
        return Action::Move;
    case key::Paste:
        return Action::Paste;
    case key::PrintTape:
        return Action::PrintTape;
    case key::Quit:
        return Action::Quit;
    default:
        break;
    }
    return Action::None;
}

void CalculatorEngine::operatorKey(int k)
{
    if (isOperator(previousKey_)) {
        operand_ = lastOperand_;
        show(operand_);
    }
    bool failed = false;
    switch (pendingOperator_) {
    case '*':
        addTapeLine(displayText_ + " *");
        accumulator_ *= operand_;
        break;
    case '+':
        addTapeLine(displayText_ + " +");
        accumulator_ += operand_;
        break;
    case '-':
        addTapeLine(displayText_ + " -");
        accumulator_ -= operand_;
        break;
    case '/':
        addTapeLine(displayText_ + " /");
        if (operand_ == 0) {
            accumulator_ = 0;
            failed = true;
        } else {
            accumulator_ /= operand_;
        }
        break;
    default:
        addTapeLine(displayText_ + "  ");
        accumulator_ = operand_;
        break;
    }
    lastOperand_ = operand_;
    operand_ = 0;
    entryText_ = RWCString();
    if (k == key::Equals) {
        pendingOperator_ = ' ';
        lastOperand_ = accumulator_;
    } else {
        pendingOperator_ = static_cast<char>(k);
    }
    show(accumulator_);
    if (failed)
        displayText_ = "Error";
    if (k == key::Equals)
        addTapeLine(displayText_ + " =", true);
}

void CalculatorEngine::percentKey()
{
    bool failed = false;
    switch (pendingOperator_) {
    case '*':
        addTapeLine(displayText_ + "%*");
        accumulator_ = accumulator_ * operand_ / 100;
        break;
    case '+':
        addTapeLine(displayText_ + "%+");
        accumulator_ += accumulator_ * operand_ / 100;
        break;
    case '-':
        addTapeLine(displayText_ + "%-");
        accumulator_ -= accumulator_ * operand_ / 100;
        break;
    case '/':
        // As a desk calculator divides by a percentage: 200 / 10 % is 2 000.
        addTapeLine(displayText_ + "%/");
        if (operand_ == 0) {
            accumulator_ = 0;
            failed = true;
        } else {
            accumulator_ = accumulator_ * 100 / operand_;
        }
        break;
    default:
        addTapeLine(displayText_ + "% ");
        accumulator_ = operand_;
        break;
    }
    pendingOperator_ = ' ';
    entryText_ = " ";
    show(accumulator_);
    if (failed)
        displayText_ = "Error";
    lastOperand_ = operand_;
    operand_ = accumulator_;
    accumulator_ = 0;
    addTapeLine(displayText_ + "%=", true);
}

void CalculatorEngine::memoryMinus()
{
    previousKey_ = currentKey_;
    currentKey_ = ' ';
    memory_ -= lastShown_;
    addTapeLine(displayText_ + "M-");
    pendingOperator_ = ' ';
    entryText_ = RWCString();
}

void CalculatorEngine::paste(const RWCString& text)
{
    clearEntry();
    for (char c : text.str())
        if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.')
            handleKey(static_cast<unsigned char>(c));
}

RWCString CalculatorEngine::takeResult()
{
    if (currencyMode_) {
        const char sep = kit::Regional::decimalSeparator();
        std::string kept;
        for (char c : displayText_.view())
            if ((c >= '0' && c <= '9') || c == sep || c == '-')
                kept.push_back(c);
        displayText_ = RWCString(kept);
    }
    return displayText_;
}

} // namespace kulrix
