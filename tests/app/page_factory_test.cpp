// The page factory's table: every page id builds an object of its class with the id, instance and
// document engine it was given; ids outside the table build nothing.

#include "app/PageFactory.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace {

std::string className(const CUxForm& page)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(page).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : typeid(page).name();
}

class Engine : public ReturnFileEngine {
public:
    int readProjectFromFile(const RWCString&, CForm2Dlist&) override { return 0; }
};

// Page classes the factory builds as themselves; every other page is still a plain CVtForm page.
const std::set<std::string> kBuiltClasses = {"C1_1", "C1_2", "CBAS_1"};

} // namespace

TEST(PageFactory, EveryPageIdBuildsItsClass)
{
    CForm2Dlist list;
    Engine engine;
    const auto table = pageClassTable();
    ASSERT_EQ(table.size(), 305u);
    std::set<std::string> classes;
    std::set<int> forms;
    std::size_t plain = 0;
    for (const PageClassName& entry : table) {
        classes.insert(entry.className);
        forms.insert(entry.pageId / 1000);
        CUxForm* raw = nullptr;
        PageEventRoutine routine = nullptr;
        createPageObject(entry.pageId, 7, raw, routine, &list, &engine);
        std::unique_ptr<CUxForm> page(raw);
        ASSERT_NE(page, nullptr) << entry.pageId;
        EXPECT_EQ(routine, &CFormControl::dispatchProcess);
        // The dialog-data pages are built with their own id, not the result page's.
        EXPECT_EQ(page->getPageId(), entry.pageId);
        EXPECT_EQ(page->getInstance(), 7);
        auto* vt = dynamic_cast<CVtForm*>(page.get());
        ASSERT_NE(vt, nullptr);
        EXPECT_EQ(vt->getDocumentEngine(), &engine);
        const std::string expected = kBuiltClasses.count(entry.className) ? entry.className : "CVtForm";
        EXPECT_EQ(className(*page), expected) << entry.pageId << " " << entry.className;
        plain += expected == "CVtForm";
    }
    EXPECT_EQ(classes.size(), 295u);
    EXPECT_EQ(forms.size(), 172u);
    EXPECT_EQ(plain, 305u - kBuiltClasses.size());
}

TEST(PageFactory, ClassesOfTheSpecialPageIds)
{
    const std::map<int, std::string> cases = {
        {102000, "C1_1"},   {102005, "C1_2"},   {586055, "CBR_12"},  {136005, "CR21_2"}, {141000, "CR41_1"},
        {945000, "CINFO"},  {930000, "CSB_1"},  {931000, "CSB_1"},   {931005, "CSB_1"},  {931011, "CSB_1"},
        {933011, "CSBNY_1"}, {935000, "CBS_1"}, {937000, "CBSNY_1"}, {939000, "CSS_1"},  {941000, "CSSNY_1"},
        {294000, "CBAS_1"}, {810035, "CBOKALK_8"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_STREQ(pageClassName(id), name.c_str()) << id;
}

TEST(PageFactory, IdsOutsideTheTableBuildNothing)
{
    CForm2Dlist list;
    for (const int id : {931010, 931015, 933010, 102010, 586060, 900000, 905000, 910000, 915000, 920000, 925000,
                         740000, 390000, 665000, 790000, 800000, 805000, 0, 102001}) {
        CUxForm* page = reinterpret_cast<CUxForm*>(1);
        PageEventRoutine routine = &CFormControl::dispatchProcess;
        createPageObject(id, 1, page, routine, &list, nullptr);
        EXPECT_EQ(page, nullptr) << id;
        EXPECT_EQ(routine, nullptr) << id;
        EXPECT_EQ(pageClassName(id), nullptr) << id;
    }
}
