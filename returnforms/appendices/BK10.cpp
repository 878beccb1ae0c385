#include "returnforms/appendices/BK10.h"

#include "core/AmountMath.h"
#include "forms/model/FormSupport.h"

#include <algorithm>

using namespace bk10;

namespace {

// The index factors of the acquisition years are table 3 of the conversion factors.
constexpr int kIndexTable = 3;

} // namespace

// A proportion whose divisor or condition fails is emptied rather than left at an older result.
void CBK10::computePage2()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    setFieldValue(p2(50), getFieldValue(p1(208)));
    setFieldValue(p2(10), v(1) - v(2));
    setFieldValue(p2(11), v(10));
    if (v(13) >= v(12) && v(13) > 0.0)
        setFieldValue(p2(14), v(11) * v(12) / v(13));
    else
        clearField(p2(14));
    setFieldValue(p2(51), v(14));
    setFieldValue(p2(30), v(21) - v(22));
    setFieldValue(p2(31), v(30));
    if (v(33) >= v(32) && v(33) > 0.0)
        setFieldValue(p2(34), v(31) * v(32) / v(33));
    else
        clearField(p2(34));
    setFieldValue(p2(52), v(34));
    setFieldValue(p2(53), v(50) + v(51) + v(52));
}

void CBK10_1::computeLines()
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    setFieldValue(p1(124), roundHalfUp(v(122) * v(123)));
    setFieldValue(p1(134), roundHalfUp(v(132) * v(133)));
    setFieldValue(p1(140), v(124) + v(134));
    setFieldValue(p1(144), v(140) + v(141) + v(142) + v(143) + v(145));
}

void CBK10_1::yearChanged(int fieldId)
{
    validateYear(fieldId);
    RWCString year;
    getFieldText(year, fieldId);
    if (year.compareTo("1990") > 0)
        warningMessage("Årtal efter 1990.", kit::mb::Ok, kit::mb::IconExclamation);
    const int whole = static_cast<int>(getFieldAsNumber(fieldId));
    setFieldValue(fieldId + 3, conversionFactorByYear(kIndexTable, whole));
    setFieldValue(fieldId + 4, roundHalfUp(getFieldValue(fieldId + 2) * getFieldValue(fieldId + 3)));
    setFieldValue(p1(140), getFieldValue(p1(124)) + getFieldValue(p1(134)));
    setFieldValue(p1(144), getFieldValue(p1(140)) + getFieldValue(p1(141)) + getFieldValue(p1(142)) +
                               getFieldValue(p1(143)) + getFieldValue(p1(145)));
}

int CBK10_1::recalculate()
{
    const int result = CBK10::recalculate();
    writeAttachmentHead({.nameFieldId = p1(1), .numberFieldId = p1(2), .attachmentFieldId = p1(6),
                         .ownNumberFieldId = p1(899)});
    if (getFieldValue(p1(145)) != 0.0) {
        setFieldText(p1(800), "Överfört belopp från");
        setFieldText(p1(801), "Veltoran 2007.3");
        fieldChanged(p1(143));
    }
    return result;
}

int CBK10_1::fieldChanged(int fieldId)
{
    const int result = CBK10::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    switch (fieldId % 1000) {
    case 4: validatePersonalNumber(fieldId); break;
    case 5: validateRakenskapsar(fieldId); break;
    case 120: case 130: yearChanged(fieldId); break;
    case 121: case 122: case 123: case 131: case 132: case 133: case 141: case 142: case 143: computeLines(); break;
    case 150: case 151: case 153: case 154: case 160:
        setFieldValue(p1(152), roundHalfUp(v(150) * v(151)));
        setFieldValue(p1(155), v(152) + v(153) + v(154) + v(160));
        break;
    case 200: case 201: case 206: case 207:
        setFieldValue(p1(204), std::max(0.0, v(200) - v(201)));
        setFieldValue(p1(205), v(204));
        if (v(207) >= v(206) && v(207) > 0.0)
            setFieldValue(p1(208), v(205) * (v(206) / v(207)));
        else
            clearField(p1(208));
        computePage2();
        break;
    default: break;
    }
    return result;
}

int CBK10_2::fieldChanged(int fieldId)
{
    const int result = CBK10::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    switch (fieldId % 1000) {
    case 1: case 2: case 12: case 13: case 21: case 22: case 32: case 33: computePage2(); break;
    default: break;
    }
    return result;
}
