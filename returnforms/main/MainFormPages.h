#pragma once
// What the pages of the main forms of companies, foundations and partnerships (INK2, INK3, INK4)
// share: where a changed field lies, the property-tax rate lines of page 1 and its 931 × 932
// product, and the rows of their attachment links.

#include "forms/model/FormLinks.h"
#include "forms/model/VtForm.h"

#include <initializer_list>
#include <span>

namespace mainform {

bool among(int no, std::initializer_list<int> numbers);
bool within(int no, int first, int last);
// The field number when the field lies on the page, else -1.
int numberOn(int pageId, int fieldId);

// A property-tax line of page 1: result = floor(rate × base), or floor(rate × override) when the
// override is filled or marked zero; the base the result was taken from is kept in the copy.
struct RateLine {
    int result;
    int base;
    int override;
    int copy;
    double rate;
};
// Every line recomputed in order (the line whose result is `except` left alone), as a recalculation
// with attached property units runs them.
void computeRateLines(CVtForm& page, std::span<const RateLine> lines, int except = 0);
// A change of a line's result, base or override recomputes the line; an override that stays filled
// (or marked zero) empties the copy.
void rateLineFieldChanged(CVtForm& page, std::span<const RateLine> lines, int fieldId);
// 933 := 931 × 932 (field ids from the page's 931) when a field of the three changed and the first
// two are filled.
void percentProductFieldChanged(CVtForm& page, int firstFieldId, int fieldId);

// A link that a left click follows at once (to this instance's own instance of the form, else a new
// one) and whose menu lists the attached instances and offers a new one.
constexpr formlink::LinkEntry directLink(int fieldId, int formNo, int targetField)
{
    formlink::LinkEntry e;
    e.fieldId = fieldId;
    e.click = formlink::Click::Go;
    e.clickTarget = targetField;
    e.clickRule = formlink::Rule::FirstOrNew;
    e.list[0] = {formNo, targetField, formlink::Scope::Attached};
    e.create[0] = {formcmd::LinkLast, targetField};
    return e;
}

// A link whose left click and right click both show the menu of two attached forms.
constexpr formlink::LinkEntry pairLink(int fieldId, int firstForm, int firstField, int secondForm, int secondField,
                                       int firstCreate = formcmd::LinkLast - 1, int secondCreate = formcmd::LinkLast)
{
    formlink::LinkEntry e;
    e.fieldId = fieldId;
    e.click = formlink::Click::Menu;
    e.list[0] = {firstForm, firstField, formlink::Scope::Attached};
    e.list[1] = {secondForm, secondField, formlink::Scope::Attached};
    e.create[0] = {firstCreate, firstField};
    e.create[1] = {secondCreate, secondField};
    return e;
}

} // namespace mainform
