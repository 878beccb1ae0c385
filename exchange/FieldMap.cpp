/*
 * Loads a field map from its binary file in one pass and hands the caller sole ownership of it.
 */
#include "exchange/FieldMap.h"

#include "kit/tools/BinFile.h"

#include <algorithm>

std::unique_ptr<FieldMap> FieldMap::readFile(const RWCString& path)
{
    kit::BinFile in(path, "rb");
    if (!in.isOpen())
        return nullptr;
    std::uint32_t count = 0, step = 0;
    if (!in.readUInt32(count) || !in.readUInt32(step))
        return nullptr;
    auto map = std::make_unique<FieldMap>();
    map->declared_ = count;
    map->growStep_ = step;
    // Whole entries left in the file: with 10 bytes left and a declared count of 5, two are kept;
    // a negative remainder counts as none.
    const std::uint64_t held = static_cast<std::uint64_t>(std::max<std::int64_t>(in.remaining(), 0)) / 4;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, held));
    map->entries_ = kit::IntArray(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t v = 0;
        if (!in.readInt32(v))
            break;
        map->entries_.set(i, v);
    }
    return map;
}
