#pragma once
// Form numbers, page ids and field ids. Page id = form number * 1000 + page part; field id = page id
// * 1000 + field number (0-999). The amount helpers of the form calculations come with it.

#include "core/AmountMath.h"

inline int pageIdToFormNo(int pageId) { return pageId / 1000; }
inline int fieldIdToFormNo(int fieldId) { return fieldId / 1000000; }
inline int fieldIdToPageId(int fieldId) { return fieldId / 1000; }
inline int fieldIdToFieldNo(int fieldId) { return fieldId - (fieldId / 1000) * 1000; }
inline int makeFieldId(int pageId, int fieldNo) { return pageId * 1000 + fieldNo; }
