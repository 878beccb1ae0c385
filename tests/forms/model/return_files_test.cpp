#include "forms/model/UxForm.h"

#include "returnforms/testing/PageFixture.h"
#include "core/Files.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

using formtest::control;

namespace {

// An engine that hands out one list and version for every path it was given.
struct FakeEngine : ReturnFileEngine {
    std::int32_t version = 20074;
    std::vector<RWCString> asked;
    int readProjectFromFile(const RWCString&, CForm2Dlist&) override { return 0; }
    int readLinkedReturn(const RWCString& path, CForm2Dlist& list, std::int32_t& v) override
    {
        asked.push_back(path);
        list.addForm(900, 1, 0, 0, 3, 0);
        v = version;
        return 1;
    }
};

class ReturnFilesTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        writePage(102000, {control(4, TEXT_FIELD, "")});
        mainWindow.formList.addForm(102, 1, 1, 0, 1, 0);
        mainWindow.settings = &settings;
        settings.setDataFolder(kit::testing::TempEnvironment::text(env().dataFolder()));
    }
    void TearDown() override { mainWindow.settings = nullptr; }
    CSettings settings{"2007"};
    CUxForm form{&mainWindow.formList, 102000, 1};
};

TEST_F(ReturnFilesTest, FileNameTypesAndSearchOrder)
{
    env().writeFile("data/veltoran/65010112.dk7", "x");
    env().writeFile("data/veltoran/65010112.30", "x");
    env().writeFile("data/veltoran/06501011.230", "x");
    struct Case {
        int type;
        const char* number;
        const char* name;
    };
    for (const Case& c : {Case{0, "650101-1230", "65010112.dk7"}, Case{1, "650101-1230", "65010112.30"},
                          Case{8, "650101-1230", "06501011.230"}, Case{0, "6501011230", "65010112.dk7"},
                          Case{3, "650101-1230", ""}, Case{0, "650101-1231", ""}, Case{0, "", ""}}) {
        settings.setInt("filNamn\\filNamnTyp", c.type);
        form.setFieldText(102000004, c.number);
        RWCString found;
        form.findReturnFileOfField(found, 102000004, "2007", ".dk7", "");
        const RWCString name = found.isNull() ? RWCString() : getFileBaseName(found) + getFileExtension(found);
        EXPECT_EQ(name, RWCString(c.name)) << c.type << " " << c.number;
    }

    // Found beside the open return once the data folder has none; the year's digit is tried too.
    settings.setInt("filNamn\\filNamnTyp", 0);
    env().writeFile("home/annan/71020212.dk70", "x");
    form.setFieldText(102000004, "710202-1230");
    const RWCString open = kit::testing::TempEnvironment::text(env().home() / "annan") + "\\egen.dk7";
    RWCString found;
    form.findReturnFileOfField(found, 102000004, "2007", ".dk7", open);
    EXPECT_EQ(getFileBaseName(found) + getFileExtension(found), RWCString("71020212.dk70"));
}

TEST_F(ReturnFilesTest, SameYearFlagJudgesTheVersion)
{
    FakeEngine engine;
    mainWindow.engine = &engine;
    CForm2Dlist list;
    std::int32_t version = -1;
    EXPECT_EQ(CUxForm::readReturnFile("x.dk7", list, version, 1), 1);
    EXPECT_EQ(version, 20074);
    engine.version = 20064;
    EXPECT_EQ(CUxForm::readReturnFile("x.dk7", list, version, 1), 0);
    EXPECT_EQ(version, 20064);
    EXPECT_EQ(CUxForm::readReturnFile("x.dk7", list, version, 0), 1);
    engine.version = 207;
    EXPECT_EQ(CUxForm::readReturnFile("x.dk7", list, version, 1), 0);
    mainWindow.engine = nullptr;
    EXPECT_EQ(CUxForm::readReturnFile("x.dk7", list, version, 0), 0);
    EXPECT_EQ(version, 0);
}

} // namespace
