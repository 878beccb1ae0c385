/*
 * Walks the objects the dynamic linker has loaded and seeks the part, case-sensitively, anywhere
 * in their paths, folder names included.
 */
#include "kit/win/testing/LoadedLibraries.h"

#include <link.h>

namespace kit::testing {

bool libraryMapped(const std::string& namePart)
{
    struct Search {
        const std::string* part;
        bool found = false;
    } search{&namePart};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::string(info->dlpi_name).find(*s->part) != std::string::npos)
                s->found = true;
            // Nonzero ends the walk at the first match.
            return s->found ? 1 : 0;
        },
        &search);
    return search.found;
}

} // namespace kit::testing
