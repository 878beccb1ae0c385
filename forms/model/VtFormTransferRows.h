#pragma once
// Copy rows of the transfers into the tax calculation: a target field of the data form and where its
// value comes from. Sources are read from instance 1 (corrections from the result page's own
// instance, as CUxForm::getCorrectedValue does); targets go to the result page's own instance.

#include "forms/model/VtForm.h"

#include <span>

namespace taxtransfer {

enum class Src {
    Zero,   // 0
    Field,  // the number of field a
    Corr,   // the correction b when above 0 or an explicit zero, else a
};

struct Row {
    int target;
    Src src;
    int a = 0;
    int b = 0;
};

// The rows in order; `shift` is added to every target (the next year's data form).
inline void apply(CVtForm& page, std::span<const Row> rows, int shift = 0)
{
    for (const Row& r : rows) {
        double v = 0;
        if (r.src == Src::Field)
            v = page.getFieldValue(r.a, 1);
        else if (r.src == Src::Corr)
            v = page.getCorrectedValue(r.a, r.b, 0);
        page.setFieldValue(r.target + shift, v);
    }
}

} // namespace taxtransfer
