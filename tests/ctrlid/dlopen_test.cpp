// Loads the shared library the way a program outside the project does and asks it for form codes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using FormNoToString = const char* (*)(const int*);

TEST(CtrlIdLibrary, ExportsTheFormCodeFunction)
{
    void* lib = dlopen(VT_CTRLID_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto fn = reinterpret_cast<FormNoToString>(dlsym(lib, "_formNoToString"));
    ASSERT_NE(fn, nullptr) << dlerror();

    const int k1 = 160, bolvarn = 390, unknown = 999;
    EXPECT_EQ(std::string(fn(&k1)), "K1");
    EXPECT_EQ(std::string(fn(&bolvarn)), "BOLVARN");
    EXPECT_EQ(std::string(fn(&unknown)), "");
    EXPECT_EQ(std::string(fn(nullptr)), "");

    // Only the one function is exported: the table's C++ accessors stay inside.
    EXPECT_EQ(dlsym(lib, "_ZN5forms13formCodeTableEv"), nullptr);
    dlclose(lib);
}

} // namespace
