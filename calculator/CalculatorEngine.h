#pragma once
// The paper-roll calculator without its window: key codes go in, the display text, the registers and
// the tape lines come out. Numbers and the currency display follow kit::Regional ("1 234,50 kr").
//
// Every key, typed or pressed as a button, is one call of handleKey with its code (the digit's
// character code, "+" 43 ... see namespace key). Keys that act outside the calculator (copy, paste,
// print, the tape's visibility, "Kopiera", quit) come back as an Action for the window to carry out;
// the engine does its own part of them (the display text for "Kopiera", the clearing before a paste).

#include "kit/tools/RWCString.h"

#include <vector>

namespace kulrix {

namespace key {
inline constexpr int Copy = 3, PrintTape = 7, Backspace = 8, MemoryClear = 12, Enter = 13, MemoryPlus = 16,
                     MemoryRecall = 18, Paste = 22, Clear = 27, Percent = 37, Times = 42, Plus = 43, Comma = 44,
                     Minus = 45, Point = 46, Divide = 47, Equals = 61, Quit = 65, Move = 75, Tape = 83,
                     Currency = 86, ChangeSign = 88, ClearEntry = 246;
}

// What the window does after a key.
enum class Action { None, Copy, PrintTape, Paste, Move, Tape, Quit };

class CalculatorEngine {
public:
    static constexpr int tapeWidth = 18;

    // The start state: display "0", no pending operator, memory 0, currency mode off, and the tape
    // holding the title and an empty line with a rule.
    explicit CalculatorEngine(const RWCString& title = "Kulrix");

    Action handleKey(int code);
    // "M -": the button has no key code.
    void memoryMinus();
    // Paste: the entry is cleared, then every digit, ",", "-" and "." of the text is a key.
    void paste(const RWCString& text);
    // "Kopiera": in currency mode the display keeps only its digits, sign and decimal separators;
    // the display text to hand over.
    RWCString takeResult();

    const RWCString& displayText() const { return displayText_; }
    const RWCString& entryText() const { return entryText_; }
    double operand() const { return operand_; }
    double accumulator() const { return accumulator_; }
    double memory() const { return memory_; }
    char pendingOperator() const { return pendingOperator_; }
    bool currencyMode() const { return currencyMode_; }
    double lastShown() const { return lastShown_; }
    const std::vector<RWCString>& tape() const { return tape_; }

    // The number as the display shows it: general format with 15 significant digits, or in currency
    // mode the regional currency text with 14 significant digits and 2 decimals.
    static RWCString formatGeneral(double value);
    static RWCString formatCurrency(double value);
    // The entry text as a number with the regional decimal separator; text that is no number is 0.
    static double entryValue(const RWCString& text);

private:
    void show(double value);
    void addTapeLine(const RWCString& text, bool rule = false);
    void operatorKey(int key);
    void percentKey();
    void clearAll();
    void clearEntry();
    static bool isOperator(int key);

    RWCString displayText_;
    RWCString entryText_;
    double lastOperand_ = 0;
    double operand_ = 0;
    double accumulator_ = 0;
    double memory_ = 0;
    char pendingOperator_ = ' ';
    bool currencyMode_ = false;
    double lastShown_ = 0;
    int currentKey_ = ' ';
    int previousKey_ = ' ';
    std::vector<RWCString> tape_;
};

} // namespace kulrix
