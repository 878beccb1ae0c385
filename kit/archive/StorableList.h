#pragma once
// A persisted zPlist of storables: an int32 count, then that many storable pointers.

#include "kit/archive/Storable.h"
#include "kit/tools/Lists.h"

namespace kit {

// The smallest stored storable pointer: tag byte and object number.
inline constexpr std::size_t minStorablePointerBytes = 5;

// Writes the list, or reads items and appends them to it, by the archive's direction. Reading stops
// at the first error; a null pointer is not appended; an object that is not a T sets state 4 (a new
// one is deleted). Appended objects belong to the list's owner, so each item must be an object of its
// own: a reference to an object stored before (the same object twice, or one another item links to)
// sets state 2, in writing as in reading.
template <class T>
void persistStorableList(Archive& archive, zPlist<T>& list)
{
    if (archive.isStoring()) {
        archive.writeInt(static_cast<std::int32_t>(list.count()));
        for (T* item : list) {
            if (item && archive.numberOf(item) >= 0) {
                archive.setErrorState(Archive::failed);
                return;
            }
            writeStorablePointer(archive, item);
        }
        return;
    }
    const std::int32_t count = archive.readCount(minStorablePointerBytes);
    for (std::int32_t i = 0; i < count && archive.isGood(); ++i) {
        bool isNew = false;
        zStorable* object = readStorablePointer(archive, &isNew);
        if (!object)
            continue;
        if (!isNew) {
            archive.setErrorState(Archive::failed);
            break;
        }
        T* item = dynamic_cast<T*>(object);
        if (!item) {
            archive.setErrorState(Archive::unknownClass);
            if (isNew) {
                archive.forgetRead(object);
                delete object;
            }
            break;
        }
        list.append(item);
    }
}

} // namespace kit
