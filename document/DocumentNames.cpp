#include "document/DocumentNames.h"

#include "core/StringUtil.h"

namespace {

RWCString chars(const RWCString& p, std::size_t from, std::size_t count)
{
    return p(from, count);
}

// p[0..5] + p[7] + ...: the birth date and the following digits without the separator.
RWCString pnr8(const RWCString& p) { return chars(p, 0, 6) + p[7] + p[8]; }

RWCString cleanFileName(RWCString name)
{
    for (std::size_t i = 0; i < name.length(); ++i) {
        switch (name[i]) {
        case '"': case '/': case ':': case '<': case '>': case '\\': case '|':
            name[i] = ' ';
            break;
        default:
            break;
        }
    }
    return name;
}

} // namespace

RWCString defaultDocumentName(const RWCString& p, const RWCString& n, const RWCString& k, const RWCString& y,
                              const RWCString& f, int type, const RWCString& o, const RWCString& e)
{
    const bool pnrOk = p.length() == 11;
    RWCString d, c;
    if (f.length() == 17) {
        d = f(9, 8);
        c = f(9, 4);
    }
    const RWCString pattern = RWCString("*") + e;
    RWCString name;
    switch (type) {
    case filenametype::Personnummer8:
        name = pnrOk ? pnr8(p) + e : pattern;
        break;
    case filenametype::Personnummer10:
        name = pnrOk ? pnr8(p) + "." + p[9] + p[10] : RWCString("*.*");
        break;
    case filenametype::Kundnummer:
        name = k.isNull() ? pattern : k + e;
        break;
    case filenametype::EgetFormat:
        name = !o.isNull() && o[1] == '.' ? o : pattern;
        break;
    case filenametype::TaxeringsarOchPersonnummer:
        name = pnrOk ? RWCString(e(e.length() ? e.length() - 1 : 0, 1)) + chars(p, 0, 6) + p[7] + "." + p[8] + p[9] + p[10]
                     : RWCString("*.*");
        break;
    case filenametype::LangtTaxeringsar:
        name = !pnrOk ? RWCString("*.*") : e.isNull() ? RWCString() : p + " " + n + " " + k + " tax " + y + e;
        break;
    case filenametype::LangtRakenskapsar:
        name = !pnrOk ? RWCString("*.*") : e.isNull() ? RWCString() : p + " " + n + " " + k + " räkenskapsår " + c + e;
        break;
    case filenametype::PersonnummerOchBokslutsdag:
        name = pnrOk ? p + " " + d + e : RWCString("*.*");
        break;
    case filenametype::KundnummerOchBokslutsdag:
        name = k.isNull() ? pattern : k + " " + d + e;
        break;
    case filenametype::LangtBokslutsdag:
        name = !pnrOk ? RWCString("*.*") : e.isNull() ? RWCString() : p + " " + n + " " + k + " " + d + e;
        break;
    case filenametype::NamnOchBokslutsdag:
        name = n.isNull() ? pattern : n + " " + d + e;
        break;
    default:
        name = pattern;
        break;
    }
    return cleanFileName(name);
}

std::vector<kit::FileFilter> documentFileFilters(int type, const RWCString& own, const RWCString& text0,
                                                 const RWCString& text1, bool lastYear,
                                                 const RWCString& programName)
{
    const kit::FileFilter all{"Alla Filer (*.*)", "*.*"};
    RWCString pattern = text1;
    if (lastYear && !pattern.isNull() && type != filenametype::EgetFormat && type != filenametype::Personnummer10 &&
        type != filenametype::TaxeringsarOchPersonnummer) {
        char& last = pattern[pattern.length() - 1];
        last = last == '0' ? '9' : static_cast<char>(last - 1);
    }
    const kit::FileFilter returns{text0 + " (" + pattern + ")", pattern};

    std::vector<kit::FileFilter> filters;
    switch (type) {
    case filenametype::EgetFormat:
        filters.push_back({"Eget format (" + own + ")", own.isNull() ? RWCString("*.*") : own});
        if (!text1.isNull())
            filters.push_back(returns);
        filters.push_back(all);
        break;
    case filenametype::Personnummer10:
    case filenametype::TaxeringsarOchPersonnummer:
        filters.push_back({text0 + " (*.*)", "*.*"});
        filters.push_back(returns);
        filters.push_back(all);
        break;
    default:
        filters.push_back(lastYear && programName == "rimfors" ? all : returns);
        filters.push_back(all);
        break;
    }
    return filters;
}
