/*
 * Sums a share's trades from the BAT forms attached to this one, and opens or creates those forms
 * from the link field. A BAT belongs here when its parent attachment number equals this form's own
 * attachment number, and attachedBats applies that test for the menu, the navigation and the sums
 * alike. recalculate fills the heading and the year first, because summarise selects rows by that
 * year. The sums are built from nothing each time, with no running state between calls.
 */
#include "returnforms/appendices/BSA.h"

#include "core/NumberUtil.h"
#include "forms/model/MainWindowIface.h"

#include <cmath>

using namespace bsa;

namespace {

constexpr int BatPage = 272000;
constexpr int bat(int no) { return BatPage * 1000 + no; }
constexpr int BatName = bat(4);
// Each row takes ten field numbers, so the quantities stand in 12, 22 and so on up to 222.
constexpr int BatRows = 22;

// Changes only a to z; other characters, such as å, stay as they are.
RWCString asciiUpper(const RWCString& s)
{
    std::string out(s.data(), s.length());
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return RWCString(out.c_str());
}

} // namespace

// The list is built afresh on each call. A menu position therefore names the same BAT only while
// no BAT is attached or removed in between.
std::vector<int> CBSA::attachedBats() const
{
    std::vector<int> out;
    const int own = getAttachmentNumber(FormNo, instance_);
    for (int n = firstInstance(form::BAT); n != 0; n = nextInstance(form::BAT, n))
        if (getParentAttachmentNumber(form::BAT, n) == own)
            out.push_back(n);
    return out;
}

// The items follow the order of attachedBats, which goToLinkedForm relies on when it looks up a
// position.
std::vector<kit::MenuItem> CBSA::batMenuItems() const
{
    std::vector<kit::MenuItem> items;
    int id = formcmd::LinkFirst;
    for (int n : attachedBats())
        items.emplace_back(id++, "Gå till blankett BAT bilaga (" + intToString(getAttachmentNumber(form::BAT, n)) + ")");
    items.emplace_back(formlink::DirectClick, "Skapa blankett BAT");
    return items;
}

int CBSA::hasFieldAction(int fieldId)
{
    return fieldId == Link ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CBSA::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != Link)
        return CVtForm::fieldPopupMenu(fieldId, point);
    showLinkMenu(fieldId, point, batMenuItems());
    return 1;
}

int CBSA::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId != Link)
        return CVtForm::fieldAction(fieldId, point);
    goToLinkedForm(formlink::DirectClick, Link);
    return 1;
}

int CBSA::createBat()
{
    // The number above the highest: a number freed by a removed BAT is never taken over.
    const int n = lastInstance(form::BAT) + 1;
    MainWindowIface* window = getMainWindow();
    // No window or a failed creation gives 0, and nothing is attached.
    if (!window || !window->ensureFormInstance(form::BAT, n, getSeries(FormNo, instance_)))
        return 0;
    // This number is what makes attachedBats find the new form, so it is set as soon as the
    // instance exists.
    setParentAttachmentNumber(form::BAT, n, getAttachmentNumber(FormNo, instance_));
    return n;
}

int CBSA::goToLinkedForm(int index, int fieldId)
{
    // Returning 0 tells the caller that the command belongs to another field; Link is returned
    // even when no form was opened.
    if (linkCommandField(fieldId) != Link)
        return 0;
    if (index == formlink::DirectClick && formExists(form::BAT, instance_)) {
        const std::vector<int> bats = attachedBats();
        if (!bats.empty())
            gotoField(BatName, bats.back());
    } else if (index == formlink::DirectClick || index == 99) {
        if (const int n = createBat())
            gotoField(BatName, n);
    } else if (index >= 0 && index < 99) {
        const std::vector<int> bats = attachedBats();
        // A position past the end of the list is ignored.
        if (index < static_cast<int>(bats.size()))
            gotoField(BatName, bats[static_cast<std::size_t>(index)]);
    }
    return Link;
}

int CBSA_1::recalculate()
{
    const int result = CBSA::recalculate();
    setFieldText(f(1), getNamn());
    setFieldText(f(2), getPersonOrgNummer());
    showAttachmentNumber(f(3), f(899));
    RWCString name;
    // With several BATs the name of the last one stays. Without any, the name field is left as it
    // was.
    for (int n : attachedBats()) {
        setFieldsEnabled(0, {f(4)});
        setFieldText(f(4), getFieldText(name, BatName, n));
    }
    // Must come before summarise, which reads the year back from this field.
    setTaxeringsarOrInkomstar(f(6), 0);
    summarise();
    return result;
}

void CBSA_1::summarise()
{
    RWCString year, list, date, kind, y;
    getFieldText(year, f(6));
    double sold = 0, purchases = 0, sales = 0, gains = 0, losses = 0, gainCount = 0, lossCount = 0;
    double rule20Count = 0, rule20Costs = 0, rule20Prices = 0, actualCosts = 0, actualPrices = 0;
    double s051 = 0, s061 = 0;
    bool first = true;
    for (int n : attachedBats()) {
        // Field 51 comes from the first BAT alone: the holding column of its second row, whatever
        // the year of that row.
        if (first)
            s051 = getFieldValue(bat(27), n);
        first = false;
        list += intToString(getAttachmentNumber(form::BAT, n)) + ",";
        for (int o = 12; o <= 10 * BatRows + 2; o += 10) {
            const double quantity = getFieldValue(bat(o), n);
            const double holding = getFieldValue(bat(o + 5), n);
            // Taken before the year test, so field 61 ends with the holding of the last used row
            // of any year. A row that sells everything has holding 0 but a quantity, and so still
            // counts.
            if (holding != 0 || quantity != 0)
                s061 = holding;
            getFieldText(date, bat(o - 2), n);
            // The year is the first four characters of the date. A row without a date keeps the
            // year of the last dated row before it.
            if (!date.isNull()) {
                std::string four(date.data(), std::min<std::size_t>(4, date.length()));
                four.resize(4, ' ');
                y = RWCString(four.c_str());
            }
            if (year != y)
                continue;
            if (quantity < 0) {
                // Fractions of a share are dropped row by row: -10.5 adds 10.
                sold += std::fabs(std::trunc(quantity));
                sales += 1;
                const double price = getFieldValue(bat(o + 3), n);
                const double actual = std::fabs(getFieldValue(bat(o + 2), n));
                double cost = actual;
                // A price of 10 000 with a cost of 1 500 uses 2 000 and gains 8 000; with a cost
                // of 3 000 the actual cost stands and the gain is 7 000. At equality the actual
                // cost is used.
                if (0.2 * price > actual) {
                    cost = 0.2 * price;
                    rule20Count += 1;
                    rule20Costs += cost;
                    rule20Prices += price;
                } else {
                    actualCosts += actual;
                    actualPrices += price;
                }
                const double result = price - cost;
                // A sale that breaks even counts among the gains.
                if (result >= 0) {
                    gains += result;
                    gainCount += 1;
                } else {
                    losses += result;
                    lossCount += 1;
                }
            } else if (quantity > 0 && (o == 12 || asciiUpper(getFieldText(kind, bat(o - 1), n)) != "IB")) {
                // The first row counts whatever its kind; in later rows the kind IB, in either
                // letter case, is no purchase.
                purchases += 1;
            }
        }
    }
    // The losses were added up as negative amounts. The sign must be turned before field 15
    // subtracts them.
    losses = std::fabs(losses);
    setFieldText(f(5), list);
    setFieldValue(f(10), sold);
    // Fields 11 and 12 cover all sales of the year; 81 and 91 hold the part at actual cost, 96 and
    // 97 the part under the 20 % rule.
    setFieldValue(f(11), actualPrices + rule20Prices);
    setFieldValue(f(12), actualCosts + rule20Costs);
    setFieldValue(f(13), gains);
    setFieldValue(f(14), losses);
    setFieldValue(f(15), gains - losses);
    setFieldValue(f(20), purchases);
    setFieldValue(f(21), sales);
    setFieldValue(f(30), gainCount);
    setFieldValue(f(31), gains);
    setFieldValue(f(40), lossCount);
    setFieldValue(f(41), losses);
    setFieldValue(f(51), s051);
    setFieldValue(f(61), s061);
    setFieldValue(f(71), sales - rule20Count);
    setFieldValue(f(81), actualPrices);
    setFieldValue(f(91), actualCosts);
    setFieldValue(f(95), rule20Count);
    setFieldValue(f(96), rule20Prices);
    setFieldValue(f(97), rule20Costs);
}
