#pragma once
// The small numeric helpers of amount calculations: parts, limits and the rounding rules of the tax
// and form calculations. Free of the form model, so the tax engines rest on core/ alone.

int absInt(int x);
double absValue(double x);
// On a tie both give the second argument.
double minValue(double a, double b);
double maxValue(double a, double b);
double positivePart(double x);
// The size of a negative amount as a positive number; 0 otherwise.
double negativePart(double x);
// x when negative, else 0.
double minZero(double x);
// floor/ceil of x + 0.0005, which absorbs representation error (1233.9999999 floors to 1234).
double floorTolerant(double x);
double ceilTolerant(double x);
// Halves go up, toward positive infinity: 2.5 -> 3, -2.5 -> -2.
double roundHalfUp(double x);
// Multiples of step; a step of 0 floors or ceils to a whole number. A quotient a hair off a whole
// number through binary arithmetic counts as that number, so decimal figures round as written:
// 550 000 x 30,08 / 100 floors to 165 440. The tolerant ones do the same after adding 0.0005.
double floorToMultiple(int step, double x);
double ceilToMultiple(int step, double x);
// Rounds the fraction half up to n decimals; n <= 0 keeps the integer part unless the fraction
// rounds to a whole step.
double roundToDecimals(int n, double x);
// a * b / c; a itself when c is 0.
double mulDiv(double a, double b, double c);
double power(double a, double b);
int intMax();
int intMin();
double doubleMax();
double doubleMinPositive();
