#include "core/AmountMath.h"

#include <cfloat>
#include <climits>
#include <cmath>

// The smallest integer stays itself, as in two's complement.
int absInt(int x) { return x < 0 ? static_cast<int>(0u - static_cast<unsigned>(x)) : x; }
double absValue(double x) { return std::fabs(x); }
double minValue(double a, double b) { return a < b ? a : b; }
double maxValue(double a, double b) { return a > b ? a : b; }
double positivePart(double x) { return x >= 0 ? x : 0.0; }
double negativePart(double x) { return x < 0 ? -x : 0.0; }
double minZero(double x) { return x < 0 ? x : 0.0; }

namespace {

// The whole number a quotient stands for when it lies within a few hundred units in the last place of
// one (and never further than a millionth): a decimal product such as 550 000 x 30,08 / 100 =
// 165 440 comes out of binary arithmetic a hair below or above it. The figures of an amount
// calculation (kronor and öre, rates in hundredths of a per cent) leave a true fraction far wider
// than this margin.
bool nearWhole(double q, double& whole)
{
    whole = std::nearbyint(q);
    return std::fabs(q - whole) <= std::fmin(1e-13 * std::fmax(1.0, std::fabs(q)), 1e-6);
}

double exactFloor(double q)
{
    double whole = 0;
    return nearWhole(q, whole) ? whole : std::floor(q);
}

double exactCeil(double q)
{
    double whole = 0;
    return nearWhole(q, whole) ? whole : std::ceil(q);
}

} // namespace

double floorTolerant(double x)
{
    const volatile double sum = x + 0.0005; // rounded to a double before flooring
    return exactFloor(sum);
}

double ceilTolerant(double x)
{
    const volatile double sum = x + 0.0005;
    return exactCeil(sum);
}

double roundHalfUp(double x)
{
    const volatile double sum = x + 0.5;
    return floorTolerant(sum);
}

double floorToMultiple(int step, double x)
{
    if (step == 0)
        return exactFloor(x);
    return exactFloor(x / step) * step;
}

double ceilToMultiple(int step, double x)
{
    if (step == 0)
        return exactCeil(x);
    return exactCeil(x / step) * step;
}

namespace {
// 10 to the power |n| by repeated squaring.
double powerOfTen(int n)
{
    unsigned e = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    double result = 1.0, base = 10.0;
    while (e) {
        if (e & 1u)
            result *= base;
        base *= base;
        e >>= 1;
    }
    return result;
}
} // namespace

double roundToDecimals(int n, double x)
{
    double intPart = 0;
    const double frac = std::modf(x, &intPart);
    const double p = powerOfTen(n);
    const double scaled = n >= 0 ? frac * p : frac / p;
    const double rounded = roundHalfUp(scaled);
    return (n >= 0 ? rounded / p : rounded * p) + intPart;
}

double mulDiv(double a, double b, double c)
{
    if (c == 0)
        return a;
    return a * b / c;
}

double power(double a, double b) { return std::pow(a, b); }
int intMax() { return INT_MAX; }
int intMin() { return INT_MIN; }
double doubleMax() { return DBL_MAX; }
double doubleMinPositive() { return DBL_MIN; }
