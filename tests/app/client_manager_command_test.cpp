// "Öppna avancerat" (693) in the main window: the client manager over this program's data folder, of
// this program registered in the family's store, opens the chosen return in the program.

#include "tests/app/MainWindowFixture.h"

#include "core/Files.h"
#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "kit/win/Paths.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ClientManagerCommandTest : public MainWindowTest {
protected:
    // A saved return of the client in the documents folder; the window's return is closed again.
    RWCString savedReturn(const char* name, const char* personalNo, const char* clientName)
    {
        return saveNewReturn(name, [&](CPrivatePart& p) {
            p.setPersonalNo(personalNo);
            p.setNamn(clientName);
        });
    }
};

} // namespace

TEST_F(ClientManagerCommandTest, OpensTheClientManagerInsteadOfSayingItIsNotThere)
{
    savedReturn("alm.dk7", "195505055555", "Berg Bo");
    ASSERT_TRUE(w->getFileName().isNull());

    // Cancelled: nothing opens, and nothing says the command is missing.
    bool shown = false;
    answerer.onDialog([&](kit::DialogProbe& p) {
        shown = true;
        EXPECT_EQ(p.caption(), "Klienthanteraren");
        p.press(2);
    });
    command(693);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(w->getFileName().isNull());
    for (const auto& q : answerer.questions())
        EXPECT_FALSE(q.text.contains("inte tillgängligt")) << q.text.str();
}
