#pragma once
// A small return built in memory (no page definition files needed) and the comparison of two returns,
// for the tests of reading and writing returns.

#include "document/PrivatePart.h"
#include "forms/model/FormLists.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace returntest {

// The bytes of a file named by a program path ("c:\\..."), and writing them (folders made as needed).
std::string readBytes(const RWCString& path);
void writeBytes(const RWCString& path, const std::string& bytes);

CFieldValue* addField(CPageValues& page, int fieldNo, double number, const RWCString& text, std::uint32_t flags);
CFormInstance* addInstance(CForm2Dlist& list, int formNo, int instance, int attachmentNo, int series,
                           std::initializer_list<int> pageIds);

// A return with basic data and a few forms: numbers, texts, a table and an embedded file.
void fillReturn(CPrivatePart& part, CForm2Dlist& list, bool withEmbeddedFile = true);

// Every value of the instance gets an amount (1000 × field number + instance), as a form filled in
// throughout has; nothing when the instance is missing.
void fillAmounts(CForm2Dlist& list, int formNo, int instance);

// The bytes of a value's embedded file, empty when it has none.
std::string embeddedBytes(const CFieldValue& v);

// Every instance, page and value of the two lists agree (embedded files by their bytes).
void expectSameReturn(const CForm2Dlist& a, const CForm2Dlist& b);

} // namespace returntest
