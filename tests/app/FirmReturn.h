#pragma once
// Test support: a firm's large person return. Below INK1 (its attachment number `main`) come K10s
// (two in three attached), FRs (three in four attached), N1As (every second attached) and one K1,
// then K5s (two in three below the K1) until the return holds `size` instances.

#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"

#include <functional>
#include <vector>

namespace apptest {

// `k10(i, instance)` and `fr(i, instance)` are called for the i-th K10 and FR made (from 1); the
// numbers of the FR instances attached to INK1 are returned.
inline std::vector<int> addFirmMix(CForm2Dlist& list, int main, int size, const std::function<void(int, int)>& k10,
                                   const std::function<void(int, int)>& fr)
{
    int attachment = list.lastAttachmentNumber(1);
    auto add = [&](int formNo, int parent) {
        const int instance = list.lastInstance(formNo) + 1;
        list.addForm(formNo, instance, ++attachment, parent, 1, 0);
        return instance;
    };
    std::vector<int> attachedFrs;
    const int share = size / 5;
    for (int i = 1; i <= share; ++i)
        k10(i, add(form::K10, i % 3 ? main : 0));
    for (int i = 1; i <= share + share / 2; ++i) {
        const int n = add(form::FR, i % 4 ? main : 0);
        fr(i, n);
        if (i % 4)
            attachedFrs.push_back(n);
    }
    for (int i = 1; i <= share; ++i)
        add(form::N1A, i % 2 ? 0 : main);
    add(form::K1, main);
    const int k1 = list.findForm(form::K1, 1)->attachmentNo;
    while (list.getCount() < size)
        add(form::K5, list.getCount() % 3 ? k1 : 0);
    return attachedFrs;
}

} // namespace apptest
