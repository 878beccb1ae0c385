/*
 * Fills one return from another or empties it, deleting the old forms before the swap so that
 * `read` gets none.
 */
#include "document/ReturnDocument.h"

void ReturnDocument::adopt(ReturnDocument& read, bool takeHeader)
{
    if (takeHeader)
        header.copyFrom(read.header);
    privatePart = read.privatePart;
    read.privatePart.reset();
    formList.deleteAll();
    formList.swap(read.formList);
}

void ReturnDocument::clear()
{
    formList.deleteAll();
    privatePart.reset();
    fileName = RWCString();
    modified = 0;
}
