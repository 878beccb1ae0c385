#pragma once
// Numbers to texts and back. Stored and computed numbers are written with a full stop as decimal
// point (doubleToString, intToString, formatFixed) and read only with a full stop (stringToLong,
// stringToDouble; run commaToPoint first on user input). Amounts for the eye use the user's regional
// separators (formatAmount). No function reports an error: what is not a number reads as 0.

#include "kit/tools/RWCString.h"

// The regional decimal separator, read afresh at every call.
char getDecimalSeparator();
RWCString pointToDecimalSeparator(RWCString text);

// Decimal digits with a leading "-" for negatives, no blanks.
RWCString intToString(int value);
// The value with six decimals, then trailing zeros and a trailing point removed; zero (also -0) gives
// "0" when zeroAsDigit is set, else the empty text.
RWCString doubleToString(double value, int zeroAsDigit);
// Fixed point with `decimals` decimals, cut (not rounded) after rounding at the twelfth decimal; at
// least one integer digit.
RWCString formatFixed(double value, int decimals);
// A number text (full stop, optional leading "-") grouped by three with the regional separators and
// two decimals; with keepZeroDecimals zero the decimal separator and "00" are dropped.
RWCString formatAmount(RWCString numberText, int keepZeroDecimals);

// Blanks removed, then read as atol/atof do: leading number or 0; the full stop is the only decimal
// point, whatever the process locale.
int stringToLong(RWCString text);
double stringToDouble(RWCString text);

// "%" appended to a non-empty text; an empty text gives "0%" with zeroFlag set, else stays empty.
RWCString percentText(RWCString text, int zeroFlag);
// An amount written with ",00" (more than three characters) shown as a whole amount; other texts
// unchanged.
RWCString formatCommaAmount(RWCString amountText);
// Groups a whole amount of 4 to 10 digits by three with single blanks, keeps a decimal part of one or
// two digits after a comma or full stop (written ",dd"), ",00" when there is none and keepDecimals is
// set; an empty result is "0" with zeroFlag set.
RWCString groupDigits(RWCString amountText, int keepDecimals, int zeroFlag);
