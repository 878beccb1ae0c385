#pragma once
// The program's way into the registry store. Every setting is the value of a key under the current
// user, held as text (numbers as decimal text). A key path may end in a backslash.

#include "kit/tools/RWCString.h"
#include "kit/win/Registry.h"

class RWCStringSlist;

class CRegistry {
public:
    CRegistry();

    // The path without one trailing backslash.
    RWCString trimKeyPath(RWCString path) const;
    // The key's value, whole; empty when the key is missing or has none.
    RWCString getValue(RWCString path);
    // Creates missing keys along the path; false when the value could not be stored.
    bool setValue(RWCString path, RWCString text);
    // Spaces removed, read as by atol: 0 for a missing, empty or non-numeric value.
    long getIntValue(RWCString path);
    bool setIntValue(RWCString path, int value);
    bool keyExists(RWCString path);
    // The key with everything below it, passwords included; false when there was nothing to delete
    // or something could not be deleted.
    bool deleteKey(RWCString path);
    // Appends new texts (owned by the caller) with the names of the direct sub-keys; returns 1.
    int enumSubKeys(RWCString path, RWCStringSlist& list);
    // Appends the full path of every key at or below the path that has no sub-keys; returns 1.
    int collectLeafKeys(RWCString path, RWCStringSlist& list);

protected:
    kit::RegRoot root;
};
