#include "dialogs/FolderChoice.h"

#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

class FolderChoiceTest : public kit::gui::testing::GuiTest {};

TEST_F(FolderChoiceTest, ChosenFolderOrNothing)
{
    kit::gui::zMDIAppFrame frame("Veltoran");
    answerer.pickFolder(RWCString("c:\\deklarationer\\2007"));
    CFolderChoice chosen(&frame, "Välj datamapp", "c:\\deklarationer");
    EXPECT_EQ(chosen.chosen, 1);
    EXPECT_EQ(chosen.path, "c:\\deklarationer\\2007");
    // The dialog opened at the start folder with the caption.
    ASSERT_FALSE(answerer.requests().empty());
    EXPECT_EQ(answerer.requests().back().caption, "Välj datamapp");
    EXPECT_EQ(answerer.requests().back().text, "c:\\deklarationer");

    answerer.pickFolder(std::nullopt);
    CFolderChoice cancelled(&frame, "Välj datamapp", "c:\\deklarationer");
    EXPECT_EQ(cancelled.chosen, 0);
    EXPECT_TRUE(cancelled.path.isNull());
}
