/*
 * Fills a one-page English statement of the person's tax calculation. It recalculates this year's
 * tax on a temporary page, then copies head texts and amounts from the data form into fields of
 * form 960, choosing the wording by whether tax is due or refunded. Sender details from the
 * settings come last and do not depend on a calculation.
 */
#include "tax/pages/SBE.h"

#include "core/Settings.h"
#include "tax/pages/SB.h"

#include <cmath>

namespace {

constexpr int kInstance = 1;
constexpr int kDataForm = 900;

} // namespace

int CSBE_1::recalculate()
{
    const int result = CVtForm::recalculate();
    const int own = getInstance();
    auto text = [&](int no, const RWCString& t) { setFieldText(960000000 + no, t, own); };
    auto amount = [&](int no, double v) { setFieldValue(960000000 + no, v, own); };

    if (formExists(kDataForm, kInstance)) {
        {
            // Must run before the amounts are read below; the results remain in the data form when
            // the page is gone.
            CSB_1 page(formList_, kDataForm, kInstance);
            page.recalculate();
        }
        auto d = [&](int no) { return getFieldValue(kDataForm * 1000000 + no, kInstance); };
        text(1, getPersonOrgNummer());
        text(2, getNamn());
        text(3, getGatuadress());
        text(4, getPostadress());
        text(5, getLand());
        text(6, getKommun());
        text(7, getForsamling());
        text(8, getLkfKod());
        struct Copy {
            int field, source;
        };
        // Pairs of own field and data form field: {14, 5003} copies 900005003 to 960000014.
        static constexpr Copy copies[] = {
            {10, 17},   {11, 18},   {12, 19},   {13, 20},   {14, 5003}, {15, 22},   {16, 49},   {17, 50},
            {18, 51},   {19, 5009}, {20, 5008}, {21, 5007}, {22, 5033},
        };
        for (const Copy& c : copies)
            amount(c.field, d(c.source));
        amount(23, d(5040) - d(5039));
        static constexpr Copy later[] = {
            {24, 5039}, {25, 5041}, {26, 5015}, {27, 5010}, {28, 5012}, {29, 5013}, {30, 5011}, {31, 5017},
        };
        for (const Copy& c : later)
            amount(c.field, d(c.source));
        // The sign is turned: 400 on the data form shows as -400.
        amount(32, -d(5063));
        amount(33, d(5018));
        amount(34, d(5019));
        amount(35, d(57));
        amount(36, d(58));
        // The residual flag is read from the data form's instance with the page's own number.
        const bool due = getFieldValue(900005024, own) != 0;
        text(37, due ? "Balance due" : "Tax refund");
        text(38, due ? "Interest of balance due" : "Interest of refund");
        text(39, due ? "Amount you owe" : "Refund due to you");
        amount(40, d(5020));
        amount(41, std::fabs(d(70)));
        // Shown without its sign, so -120 prints as 120; the text in field 38 says which kind of
        // interest it is.
        amount(42, d(5022));
    }
    if (CSettings* settings = getSettings()) {
        text(200, settings->getTextNamn());
        text(201, settings->getTextAdress());
        text(202, settings->getTextPostAdress());
        text(219, settings->getLogoFil());
    }
    return result;
}
