#pragma once
// The form-code table: form number to form code. This header and FormCodes.cpp depend on nothing else
// of the project, so that the shared library for outside programs is built from the very same table.

#include <cstddef>

namespace forms {

struct FormCode {
    int formNo;
    const char* code;
};

// The table in ascending form-number order, and its length.
const FormCode* formCodeTable();
std::size_t formCodeCount();

} // namespace forms

// The form code of *formNo; the empty text for a null pointer or a number outside the table.
// Exported by name with C linkage.
extern "C" const char* _formNoToString(const int* formNo);
