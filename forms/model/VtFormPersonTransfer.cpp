// The person's branch of the transfer of the return's amounts: INK1 and its attachments into SBCU
// (900) this year and SBNE (910) next year, or next year the preliminary-tax forms.

#include "core/StringUtil.h"
#include "forms/model/Identifiers.h"
#include "forms/model/VtForm.h"
#include "forms/model/VtFormTransferRows.h"

#include <array>
#include <utility>

using taxtransfer::Row;
using taxtransfer::Src;

namespace {

// Copies of INK1 fields, given as SBCU ids; the next year adds 10 000 000. Each run sits at its
// place in the order of the transfer.
constexpr std::array kInk1Incomes = {
    Row{900000130, Src::Field, 102000946}, Row{900000129, Src::Field, 102000947},
};
constexpr std::array kInk1Income2 = {
    Row{900000010, Src::Field, 102000029},           Row{900000012, Src::Corr, 102000020, 102000021},
    Row{900000017, Src::Field, 102000960},
};
constexpr std::array kInk1Service = {
    Row{900000136, Src::Field, 102000014}, Row{900000137, Src::Field, 102000016},
    Row{900000138, Src::Field, 102000017}, Row{900000139, Src::Field, 102000018},
};
constexpr std::array kInk1Deductions = {
    Row{900000022, Src::Field, 102000961}, Row{900000100, Src::Corr, 102000022, 102000023},
};
constexpr std::array kInk1Property = {
    Row{900000025, Src::Field, 102005042},           Row{900000052, Src::Corr, 102000080, 102000081},
    Row{900000082, Src::Corr, 102000083, 102000084}, Row{900000054, Src::Corr, 102000089, 102000090},
    Row{900000055, Src::Corr, 102005120, 102005121}, Row{900000056, Src::Corr, 102005123, 102005124},
    Row{900000073, Src::Corr, 102005129, 102005130}, Row{900000072, Src::Corr, 102005132, 102005133},
};
constexpr std::array kInk1Tail = {
    Row{900000024, Src::Corr, 102000027, 102000028}, Row{900000026, Src::Field, 102005041},
};
constexpr std::array kInk1Capital = {
    Row{900000095, Src::Corr, 102000061, 102000062},
};
constexpr std::array kInk1Vat = {
    Row{900000035, Src::Field, 102005110},           Row{900000036, Src::Field, 102005111},
    Row{900000148, Src::Corr, 102000040, 102000041}, Row{900000149, Src::Field, 102000046},
    Row{900000150, Src::Corr, 102000050, 102000051}, Row{900000151, Src::Field, 102000056},
    Row{900000152, Src::Corr, 102000044, 102000045}, Row{900000153, Src::Corr, 102000054, 102000055},
    Row{900000154, Src::Field, 102005070},           Row{900000155, Src::Field, 102005071},
};

// The small amounts of the control statements (KL fields 4, 7, ... 25).
constexpr std::array kSmallAmountFields = {535000004, 535000007, 535000010, 535000013,
                                           535000016, 535000019, 535000022, 535000025};

} // namespace

void CVtForm::transferPersonAmounts(int pageId)
{
    const bool next = pageId == 932000;
    const int shift = next ? 10000000 : 0;
    auto d = [shift](int sbcuId) { return sbcuId + shift; };
    auto v = [this](int id) { return getFieldValue(id, 1); };
    auto corr = [this](int a, int b) { return getCorrectedValue(a, b, 0); };

    if (next && isXSet(932000042)) {
        clearNextYearPersonInput();
        transfer4301ToSkatteberakning();
        transfer4302ToSkatteberakning();
        transfer4620ToSkatteberakning();
        transfer4314ToSkatteberakning();
        transferTimberReduction(pageId);
        return;
    }

    const bool ink1 = getMainFormNo() == 102;
    const int firstInk1 = firstInstance(102);
    auto attachedToInk1 = [&](int formNo) {
        const int first = firstInstance(formNo);
        return first != 0 && firstInk1 != 0 && isAttachedTo(102, firstInk1, formNo, first);
    };
    const bool kl = attachedToInk1(535);

    // A: the small amounts, from every control statement when they are attached, else from INK1.
    double small = 0;
    if (kl) {
        for (int i = firstInstance(535); i != 0; i = nextInstance(535, i))
            for (int id : kSmallAmountFields) {
                const double a = getFieldValue(id, i);
                if (a < 1000)
                    small += a;
            }
    } else if (ink1) {
        for (int id : {102000027, 102005028, 102005029}) {
            const double a = v(id);
            if (a < 1000)
                small += a;
        }
    }
    if (getFieldValue(d(900000141)) != 1)
        setFieldValue(d(900000124), small);

    // B: INK1 and its attachments.
    if (ink1) {
        setFieldValue(d(900000093), 0);
        // An empty decision date stays empty: the engine then takes the year's own dates.
        if (!next || !attachedToInk1(265))
            setFieldValue(d(900000069), v(102000908));
        else
            setFieldValue(d(900000069), sumOverAttachments(102, 265, 265000131) + sumOverAttachments(102, 265, 265005198));
        setFieldValue(d(900000032), sumOverAttachments(102, 150, 150000974) +
                                        (kl ? sumOverAttachments(102, 535, 535000067) : v(102000925)) +
                                        sumOverAttachments(102, 155, 155005971) +
                                        sumOverAttachments(102, 196, 196000948));
        taxtransfer::apply(*this, kInk1Incomes, shift);
        setFieldValue(d(900000033), v(102005926) + v(102005927));
        taxtransfer::apply(*this, kInk1Income2, shift);
        setFieldValue(d(900000135), corr(102000010, 102000011) + corr(102000012, 102000013) +
                                        corr(102000020, 102000021) + corr(102000022, 102000023) +
                                        corr(102000024, 102000025) + corr(102000027, 102000028) + v(102000029));
        taxtransfer::apply(*this, kInk1Service, shift);
        setFieldValue(d(900000018), v(102005028) + v(102005029));
        setFieldValue(d(900000019), v(102005034) + v(102005035));
        setFieldValue(d(900000106), positivePart(v(102005039) - v(102005040)));
        setFieldValue(d(900000020), corr(102000032, 102000033) + v(102005080));
        taxtransfer::apply(*this, kInk1Deductions, shift);
        setFieldValue(d(900000061), positivePart(v(102005043)));
        setFieldValue(d(900000074), positivePart(v(102005058)));
        setFieldValue(d(900000071), sumSpecialFieldsOnAllMultiples(102, 150, 150000010, 150000074) +
                                        sumSpecialFieldsOnAllMultiples(102, 155, 155000010, 155005071) +
                                        sumSpecialFieldsOnAllMultiples(102, 196, 196000010, 196000048));
        setFieldValue(d(900000034), sumSpecialFieldsOnAllMultiples(102, 150, 150000011, 150000074) +
                                        sumSpecialFieldsOnAllMultiples(102, 155, 155000011, 155005071) +
                                        sumSpecialFieldsOnAllMultiples(102, 196, 196000011, 196000048));
        const double service = positivePart(corr(102000010, 102000011) - v(102000981));
        const double deduction = positivePart(v(102000016) + v(102000018) - corr(102000012, 102000013) - 1000);
        setFieldValue(d(900000123), positivePart(floorToMultiple(100, positivePart(service - deduction))));
        setFieldValue(d(900000169), v(102000981));
        setFieldValue(d(900000126), positivePart(corr(102000027, 102000028)) +
                                        maxValue(v(102005028) + v(102005029), getFieldValue(d(900000071))));
        RWCString text;
        if (!getFieldText(text, 102000004, 1).isNull())
            setFieldValue(d(900010011), 3000000);
        if (formExists(310, 1)) {
            RWCString a, b;
            if (!getFieldText(a, 310000006, 1).isNull() || !getFieldText(b, 310000009, 1).isNull())
                setFieldValue(d(900010011), 3000000);
            setFieldValue(d(900000160), v(310015062));
        }
        setFieldValue(d(900000049), corr(102000070, 102000071) - corr(102000074, 102000075));
        if (next) {
            setFieldValue(910000050, 0);
            setFieldValue(910000051, 0);
        }
        transferLinkedReturnsToSkatteberakning(pageId);
        taxtransfer::apply(*this, kInk1Property, shift);
        if (!next)
            setFieldValue(900000171, corr(102005134, 102005135));
        // The property that counts: an amount of its own, else the small house or the one at a
        // reduced rate, by the boxes of INK1.
        setFieldValue(d(900000132), 0);
        setFieldValue(d(900000107), 1);
        const double own = getFieldValue(102000092);
        if (own != 0) {
            setFieldValue(d(900000132), own);
            setFieldValue(d(900000107), isXSet(102000931) ? 0 : 1);
        } else {
            if (isXSet(102000930)) {
                setFieldValue(d(900000132), corr(102000080, 102000081));
                setFieldValue(d(900000107), 1);
            }
            if (isXSet(102000931)) {
                setFieldValue(d(900000132), corr(102000083, 102000084));
                setFieldValue(d(900000107), 0);
            }
        }
        setFieldValue(d(900000133), getFieldValue(102000131));
        taxtransfer::apply(*this, kInk1Tail, shift);
        setFieldValue(d(900000060), corr(102000091, 102000063) + v(102005059));
        taxtransfer::apply(*this, kInk1Capital, shift);
        setFieldValue(d(900000028), corr(102000010, 102000011) + corr(102000012, 102000013));
        taxtransfer::apply(*this, kInk1Vat, shift);
    }

    // C: this year's business box and the environmental installation.
    if (!next) {
        int business = 0;
        for (auto [formNo, box] : {std::pair{150, 150000027}, std::pair{155, 155000023}, std::pair{275, 275000027},
                                   std::pair{280, 280000027}, std::pair{196, 196000020}}) {
            const int first = firstInstance(formNo);
            if (first != 0 && isXSet(box, first)) {
                business = 1;
                break;
            }
        }
        setFieldValue(900000170, business, 1);
        if (const int i = firstInstance(418); i != 0) {
            setFieldValue(900000156, isXSet(418000031, i), 1);
            setFieldValue(900000157, isXSet(418000030, i), 1);
            const double cost = getFieldValue(418000100, i);
            setFieldValue(900000158, cost, 1);
            const double above = positivePart(cost - 10000);
            if (above > 0) {
                if (isXSet(418000031, i))
                    setFieldValue(900005069, minValue(0.3 * above, 10000));
                else if (isXSet(418000030, i))
                    setFieldValue(900005069, minValue(0.3 * above, 15000));
            }
        }
    }

    // D: the storm-felled timber.
    transferTimberReduction(pageId);
}
