#pragma once
// The program's resources: the scripts tools/vtres compiled into the program, plus texts a test adds
// at run time. Each type has its own id space. Lookups give null or an empty result when missing.

#include "kit/gui/ResourceScript.h"
#include "kit/tools/RWCString.h"

#include <cstddef>
#include <vector>

namespace kit::gui {

class Resources {
public:
    // What a compiled script defines, for its index: each type's id space.
    enum Kind { Dialog, Menu, Accelerators, String, StringList, RcData, Bitmap, Icon, Cursor };

    // Called by the source vtres generates. A script with an index (pairs of kind and id, `count`
    // ints) is parsed when one of its definitions is first looked up; one without, at the first
    // lookup of anything. The bytes stay where they are for the program's life.
    static void addCompiledText(const char* name, const unsigned char* bytes, std::size_t size,
                                const int* index = nullptr, std::size_t count = 0);
    static void addCompiledImage(int type, int id, const unsigned char* bytes, std::size_t size);

    // Adds a script (Windows-1252 text) at run time; false with the errors when it does not parse
    // or defines an id that exists.
    static bool addText(const RWCString& script, const std::string& name = "added",
                        std::vector<res::Error>* errors = nullptr);

    static const res::DialogDef* dialog(int id);
    static const res::MenuDef* menu(int id);
    static const res::AcceleratorTable* accelerators(int id);
    static RWCString string(int id);
    static bool hasString(int id);
    static std::vector<RWCString> stringList(int id);
    static std::vector<unsigned char> rcdata(int id);
    static const res::ImageDef* image(res::ImageDef::Type type, int id);
    // The embedded bytes (PNG or BMP) of an image; empty for a placeholder or a missing one.
    static std::vector<unsigned char> imageBytes(res::ImageDef::Type type, int id);

    // All scripts compiled in parsed without fault (vtres already checked them).
    static const std::vector<res::Error>& errors();
};

} // namespace kit::gui
