#pragma once
// The cash calculation's fixture: the wings' fixture return with the program's own pages of KB and
// BKB, KB instance 1 with BKB instance 1 attached to it, and typing helpers.

#include "returnforms/appendices/BKB.h"
#include "returnforms/appendices/KB.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kbtest {

class KbData : public returntest::ReturnData {
public:
    KbData()
    {
        namespace fs = std::filesystem;
        for (int page : {600000, 600005, 601000, 601005, 601010, 601015, 601020, 150000, 150005, 900000, 900005,
                         900010}) {
            std::error_code ec;
            fs::copy_file(fs::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl"),
                          programFolder() / (std::to_string(page) + ".ctl"), fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << page << ": " << ec.message();
        }
        kbAttachment = attachWithNumber(form::KB, 0);
        attachWithNumber(form::BKB, kbAttachment);
        mainWindow.activeFormWindow = &window;
    }

    // A new instance with its own attachment number; that number.
    int attachWithNumber(int formNo, int parentAttachmentNo)
    {
        const int instance = attach(formNo, parentAttachmentNo);
        CVtForm f(&list(), formNo * 1000, instance);
        return f.getAttachmentNumber(formNo, instance);
    }

    // The instance and field of the last go-to request; {0, 0} when none.
    std::pair<int, int> lastGoto() const
    {
        if (mainWindow.posted.empty())
            return {0, 0};
        const auto& p = mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }

    int kbAttachment = 0;
    forms::testing::FakeFormWindow window;
};

} // namespace kbtest
