#pragma once
// zNumFormatter: formats numbers by a picture, with the separators of kit::Regional.
//
// Picture: "#" an integer digit position, left empty when unused (their count caps the integer digits
// that may be typed); after the decimal point "0" a decimal always shown and "#" one shown when not
// zero; a leading "-" allows negatives; "," a thousands position. Decimal point: with a "," in the
// picture, "." is the point; with several "." and no ",", the last "." is the point and the others
// are thousands positions ("###.###.###.##"); a single "." is the point.
// Output: digits grouped by three with the regional thousands separator where the picture has
// thousands positions, the regional decimal separator; an integer part of no digits shows as "0";
// no blanks for unused positions. Digits beyond the picture's positions are never dropped.

#include "kit/tools/RWCString.h"

// Digits, a leading minus and the first decimal mark of a text as plain number text ("-", digits, "."
// as decimal point); empty without digits. The decimal mark is the regional one, and "." unless it
// groups thousands; with commaOrPoint (what a person types) "," too unless it groups thousands.
RWCString plainNumberText(const RWCString& text, bool commaOrPoint);

class zNumFormatter {
public:
    explicit zNumFormatter(const RWCString& picture = "-###,###,###,###,###");

    const RWCString& picture() const { return picture_; }
    void setPicture(const RWCString& picture);

    int decimals() const { return fixedDecimals_ + optionalDecimals_; }
    int fixedDecimals() const { return fixedDecimals_; }
    int integerDigits() const { return intDigits_; }
    bool allowsNegative() const { return negative_; }
    bool groupsThousands() const { return grouped_; }

    // The number rounded to the picture's decimals, then formatted.
    RWCString format(double value) const;
    // A plain number text (optional "-", digits, "." as decimal point) formatted; further decimals
    // are cut, not rounded. A text that is not a number formats as 0.
    RWCString formatNumberText(const RWCString& plain) const;
    // Shown text back to plain number text: thousands separators, blanks and picture characters out,
    // "." as decimal point ("1 234,50" gives "1234.50"). Empty for a text without digits.
    RWCString parse(const RWCString& shown) const;
    // What an edit accepts while typing or pasting: the text with every character the picture cannot
    // hold dropped (letters, a "-" not at the start or not allowed, a second decimal separator,
    // integer digits beyond the cap, decimals beyond the picture's).
    RWCString filter(const RWCString& text) const;
    // The check at OK: empty, or a number the picture can hold (sign, digit cap, decimals).
    bool accepts(const RWCString& text) const;

private:
    RWCString picture_;
    int intDigits_ = 0;
    int fixedDecimals_ = 0;
    int optionalDecimals_ = 0;
    bool negative_ = false;
    bool grouped_ = false;
};
