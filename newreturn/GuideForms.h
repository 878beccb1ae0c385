#pragma once
// The forms each form guide may add to a new return, by the main form of its kind: what its run
// creates, fills or imports into. The data build checks that the allowed-forms tree of the kind
// holds each of them; the guide tests check that a run adds no other.

#include "forms/model/FormNumbers.h"

#include <span>

namespace guideforms {

inline constexpr int kPerson[] = {
    form::INK1, form::N1,  form::N2,  form::RN2, form::N2A, form::RN2A, form::BN1, form::BN6,
    form::N3A,  form::K10, form::K3,  form::K4,  form::K2,  form::K5,   form::K6,  form::K7,
    form::K8,   form::K9,  form::K4C, form::N4,  form::K11, form::FAM,  form::T1,  form::T2,
};
inline constexpr int kCompany[] = {
    form::INK2, form::R2, form::K7, form::BAAH, form::BAA, form::N4, form::K6, form::N3B,
};
inline constexpr int kPartnership[] = {form::INK4, form::R4, form::N3B, form::F2004B, form::BAA, form::K7};

struct Kind {
    int mainFormNo;
    std::span<const int> forms;
};

// A foundation's return has no guide.
inline constexpr Kind kKinds[] = {{form::INK1, kPerson}, {form::INK2, kCompany}, {form::INK4, kPartnership}};

// The forms the guide of the kind may add; empty for a kind without a guide.
inline std::span<const int> formsOf(int mainFormNo)
{
    for (const Kind& k : kKinds)
        if (k.mainFormNo == mainFormNo)
            return k.forms;
    return {};
}

} // namespace guideforms
