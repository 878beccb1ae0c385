// K4's "Import från Rimforsen": the file dialog and what it hands to the document engine.

#include "returnforms/capital/RimforsenImport.h"

#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// The members stand in the parameter order of importSiblingFile, because the engine below fills
// them by position with a braced list.
struct Call {
    RWCString key, file;
    int target;
    bool refresh;
    int option;
};

// Stands in for the document engine and records what it is handed. It reports success for each
// import, so a false from importRimforsenFile in this test can't stem from the engine.
struct RecordingEngine : ReturnFileEngine {
    int readProjectFromFile(const RWCString&, CForm2Dlist&) override { return 0; }
    bool importSiblingFile(const RWCString& key, const RWCString& file, int target, bool refresh, int option) override
    {
        calls.push_back({key, file, target, refresh, option});
        return true;
    }
    std::vector<Call> calls;
};

TEST(RimforsenImport, FileDialogThenTheEngine)
{
    returntest::ReturnData r;
    r.attach(225, 1);
    RecordingEngine engine;
    CVtForm k4(&r.list(), 225000, 1);
    k4.setDocumentEngine(&engine);
    const auto picked = r.env().root() / "depa.dk7";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // dialog's answer names it. The last case shows that a path without a file never reaches the
    // engine.
    std::ofstream(picked) << "x";
    const RWCString pickedText = kit::testing::TempEnvironment::text(picked);

    struct Case {
        const char* what;
        std::optional<RWCString> answer;
        bool imported;
    };
    const Case cases[] = {
        {"a file", pickedText, true},
        {"cancel", std::nullopt, false},
        {"a file that does not exist", kit::testing::TempEnvironment::text(r.env().root() / "borta.dk7"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One engine serves all three cases, so its record is emptied here; the count checked
        // below is then that of this case alone.
        engine.calls.clear();
        kit::testing::ScriptedAnswerer ask;
        ask.pickFile(c.answer);
        EXPECT_EQ(k4import::importRimforsenFile(k4), c.imported);
        ASSERT_EQ(ask.fileRequests().size(), 1u);
        const kit::FileRequest& request = ask.fileRequests()[0];
        EXPECT_EQ(request.title, "Hämta Rimforsen filer");
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].description, "Alla filer (*.*)");
        EXPECT_EQ(request.filters[0].patterns, "*.*");
        EXPECT_EQ(request.folder, r.settings->getProgramDataFolder("rimfors"));
        // This has to be an ASSERT: with no recorded call, reading calls[0] below would run past
        // the end of the vector.
        ASSERT_EQ(engine.calls.size(), c.imported ? 1u : 0u);
        if (c.imported) {
            EXPECT_EQ(engine.calls[0].key, "rimfors");
            EXPECT_EQ(engine.calls[0].file, pickedText);
            EXPECT_EQ(engine.calls[0].target, 1);
            EXPECT_FALSE(engine.calls[0].refresh);
            EXPECT_EQ(engine.calls[0].option, 225000914);
        }
    }
}

} // namespace
