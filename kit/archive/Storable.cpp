/*
 * Stores pointers to objects in an archive so that shared and cyclic links survive the round trip.
 * A class table maps each stored name to a factory. The writer puts out a tag and a number, and
 * for an object it has not met before also the class name and the object's own data. The reader
 * takes the same fields in the same order, so both functions must change together.
 */
#include "kit/archive/Storable.h"

#include <deque>
#include <string>

namespace kit {

namespace {

constexpr std::uint8_t tagReference = 0;
constexpr std::uint8_t tagNew = 1;
constexpr std::uint8_t tagNone = 2;

std::deque<StorableClass>& classes()
{
    // A deque keeps its elements in place when it grows at the end, so the references and pointers
    // handed out stay valid. Being local, the table exists even when another file's static
    // initialiser registers first.
    static std::deque<StorableClass> table;
    return table;
}

} // namespace

const StorableClass& StorableRegistry::add(const RWCString& name, std::size_t size, zStorable* (*factory)())
{
    // A name registered twice keeps its first entry; the later size and factory are ignored.
    if (const StorableClass* known = find(name))
        return *known;
    classes().push_back(StorableClass{name, size, factory});
    return classes().back();
}

const StorableClass* StorableRegistry::find(const RWCString& name)
{
    for (const StorableClass& c : classes())
        if (c.name == name)
            return &c;
    return nullptr;
}

void writeStorablePointer(Archive& archive, const zStorable* object)
{
    if (!archive.isStoring() || !archive.isGood())
        return;
    if (!object) {
        archive.writeByte(tagNone);
        archive.writeInt(-1);
        return;
    }
    const std::int32_t known = archive.numberOf(object);
    if (known >= 0) {
        archive.writeByte(tagReference);
        archive.writeInt(known);
        return;
    }
    const StorableClass* cls = object->classDescriptor();
    if (!cls || !cls->factory) {
        archive.setErrorState(Archive::unknownClass);
        return;
    }
    archive.writeByte(tagNew);
    // The number is entered before the object's data is written, so a link back to it from inside
    // becomes a reference instead of endless recursion. The first object gets 0; meeting it again
    // writes tag 0 and number 0, five bytes.
    archive.writeInt(archive.rememberWritten(object));
    // The length counts the terminator: "zString" is stored as 8.
    archive.writeInt(static_cast<std::int32_t>(cls->name.length() + 1));
    archive.writeBytes(cls->name.data(), cls->name.length() + 1);
    // The archive's persist only reads through a non-const object; writing does not change it.
    persistStorable(archive, const_cast<zStorable&>(*object));
}

zStorable* readStorablePointer(Archive& archive, bool* isNew)
{
    if (isNew)
        *isNew = false;
    std::uint8_t tag = 0;
    std::int32_t number = 0;
    if (!archive.isLoading() || !archive.readByte(tag) || !archive.readInt(number))
        return nullptr;
    if (tag == tagNone)
        return nullptr;
    if (tag == tagReference) {
        zStorable* earlier = archive.objectNumbered(number);
        if (!earlier)
            archive.setErrorState(Archive::failed);
        return earlier;
    }
    if (tag != tagNew) {
        archive.setErrorState(Archive::failed);
        return nullptr;
    }
    std::int32_t nameLength = 0;
    if (!archive.readInt(nameLength))
        return nullptr;
    // Checked before the string is allocated, so a damaged length cannot demand a huge buffer.
    if (nameLength <= 0 || static_cast<std::uint64_t>(nameLength) > archive.remaining()) {
        archive.setErrorState(Archive::failed);
        return nullptr;
    }
    std::string name(static_cast<std::size_t>(nameLength), '\0');
    if (!archive.readBytes(name.data(), name.size()))
        return nullptr;
    if (name.back() == '\0')
        name.pop_back();
    const StorableClass* cls = StorableRegistry::find(RWCString(std::move(name)));
    if (!cls || !cls->factory) {
        archive.setErrorState(Archive::unknownClass);
        return nullptr;
    }
    zStorable* object = cls->factory();
    // Entered before its data is read, so that links back to it resolve; a number already in use
    // fails the archive.
    if (!archive.rememberRead(number, object)) {
        delete object;
        archive.setErrorState(Archive::failed);
        return nullptr;
    }
    persistStorable(archive, *object);
    if (!archive.isGood()) {
        // The table must not keep a pointer to the deleted object.
        archive.forgetRead(object);
        delete object;
        return nullptr;
    }
    // True only for the call that created the object; a reference returns the same pointer with
    // false.
    if (isNew)
        *isNew = true;
    return object;
}

} // namespace kit

kit::Archive& persistStorable(kit::Archive& archive, zStorable& object)
{
    object.persist(archive);
    return archive;
}

const kit::StorableClass* zString::classDescriptor() const
{
    static const kit::StorableClass& entry = kit::registerStorable<zString>("zString");
    return &entry;
}

namespace {
// Registers the class at startup, so a reader can find it before any zString has been written.
[[maybe_unused]] const kit::StorableClass* const zStringEntry = zString().classDescriptor();
}

void zString::persist(kit::Archive& archive)
{
    zStorable::persist(archive);
    archive.persist(text_);
}
