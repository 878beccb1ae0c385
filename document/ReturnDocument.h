#pragma once
// ReturnDocument: one return as a value: the header, the taxpayer part, the form list, the file it
// belongs to and whether it has unsaved changes. The main window owns the open return as one of
// these; the client register, printing and export read other returns into documents of their own
// (CSaveRetrieveEngine::readReturnFile) without touching the open one.

#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "forms/model/FormLists.h"
#include "kit/tools/RWCString.h"

struct ReturnDocument {
    // The open return: the program's own header, written with every save. A return read from a
    // file: the header the file was written with.
    CPublicPart header;
    CPrivatePart privatePart;
    CForm2Dlist formList;
    // The program's path text of the return's file; empty while the return has no name.
    RWCString fileName;
    // 1 when the return has changes its file does not have.
    int modified = 0;

    ReturnDocument() = default;
    explicit ReturnDocument(const CPublicPart& programHeader) : header(programHeader) {}
    ReturnDocument(const ReturnDocument&) = delete;
    ReturnDocument& operator=(const ReturnDocument&) = delete;

    // Taxpayer part and form list move over from `read` (left empty); the header is taken over only
    // with takeHeader (the open return keeps the program's header).
    void adopt(ReturnDocument& read, bool takeHeader);
    // No taxpayer data, no forms, no name, no changes; the header stays.
    void clear();
};
