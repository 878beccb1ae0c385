#include "kit/gui/DropEvent.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

using kit::gui::CDropEvent;

TEST(DropEvent, AnswersTheNamesAndPointOfTheDrop)
{
    const std::vector<std::string> files = {"/tmp/dekl/anna.dk7", "/tmp/dekl/bo.se", "/tmp/dekl/\xC3\xB6rjan.akt"};
    const CDropEvent drop(files);
    EXPECT_EQ(drop.fileCount(), 3);
    EXPECT_EQ(drop.fileName(0), kit::internalPath("/tmp/dekl/anna.dk7"));
    EXPECT_EQ(drop.fileNameLength(0), static_cast<int>(drop.fileName(0).length()));
    EXPECT_EQ(drop.fileName(2), kit::internalPath("/tmp/dekl/\xF6rjan.akt"));
    EXPECT_TRUE(drop.fileName(3).isNull() || drop.fileName(3).length() == 0);
    EXPECT_EQ(drop.fileNameLength(-1), 0);
    EXPECT_EQ(drop.dropPoint().x, 0);
    EXPECT_EQ(drop.dropPoint().y, 0);

    // A name the program cannot hold is left out; the point is kept.
    const CDropEvent other({"/tmp/\xE2\x82\xAC.dk7", "/tmp/\xE4\xB8\xAD.dk7", "/tmp/b.dk7"}, kit::Point{12, 34});
    EXPECT_EQ(other.fileCount(), 2); // the euro sign is in Windows-1252, the other is not
    EXPECT_EQ(other.dropPoint().x, 12);
    EXPECT_EQ(other.dropPoint().y, 34);
}
