#pragma once
// Storable objects of the framework: the base zStorable, the stored text zString, persistStorable,
// the registry of storable classes and storable pointers.
//
// A storable pointer is stored as a tag byte (1 a new object, 0 a reference to an object read or
// written earlier in the same archive, 2 none), an int32 object number (from 0; -1 with tag 2), for
// tag 1 the class name as an int32 length that counts a terminating zero byte and the name with that
// zero, and then the object's own fields.

#include "kit/archive/Archive.h"
#include "kit/tools/RWCString.h"

#include <cstddef>
#include <cstdint>

namespace kit {

// A class's entry in the registry: name, object size and a factory that creates a new object.
struct StorableClass {
    RWCString name;
    std::size_t size = 0;
    zStorable* (*factory)() = nullptr;
};

// Storable classes by name. Filled by static initialisers before main; the table itself is a
// function-local static, so the order in which those initialisers run does not matter.
class StorableRegistry {
public:
    // Enters a class and returns its entry; a name entered before keeps its first entry.
    static const StorableClass& add(const RWCString& name, std::size_t size, zStorable* (*factory)());
    // The entry of a name (exact bytes), or null.
    static const StorableClass* find(const RWCString& name);
};

// Enters T (default-constructible) under a name; for a static initialiser or a function-local static.
template <class T>
const StorableClass& registerStorable(const char* name)
{
    return StorableRegistry::add(name, sizeof(T), []() -> zStorable* { return new T; });
}

} // namespace kit

// Base of every stored class. The base stores nothing.
class zStorable {
public:
    // The class's registry entry; null for a class that is not entered.
    virtual const kit::StorableClass* classDescriptor() const { return nullptr; }
    virtual void persist(kit::Archive&) {}
    virtual ~zStorable() = default;
};

// Calls the object's persist, which writes or reads by the archive's direction; returns the archive.
kit::Archive& persistStorable(kit::Archive& archive, zStorable& object);

// A stored text: one text in the archive's encoding. Reading a length of 0 reads nothing more and
// leaves the text as it was.
class zString : public zStorable {
public:
    zString() = default;
    zString(const RWCString& text) : text_(text) {}

    const kit::StorableClass* classDescriptor() const override;
    void persist(kit::Archive& archive) override;

    const RWCString& text() const { return text_; }
    void setText(const RWCString& text) { text_ = text; }
    operator const RWCString&() const { return text_; }

protected:
    RWCString text_;
};

namespace kit {

// Writes a storable pointer: none (null), a reference to an object this archive has written, or the
// object itself with its class name. A new object whose class is not entered sets state 4.
void writeStorablePointer(Archive& archive, const zStorable* object);

// Reads a storable pointer. Returns null for none and on any error; a new object is created by its
// class's factory and read, and belongs to the caller (*isNew is then true); a reference returns the
// object read earlier under its number. An unknown class name sets state 4; a bad tag, a reference to
// a number never read or a name length that does not fit the file sets state 2.
zStorable* readStorablePointer(Archive& archive, bool* isNew = nullptr);

} // namespace kit
