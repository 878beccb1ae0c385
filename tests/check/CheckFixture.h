#pragma once
// A return for the return check's tests: the program's own pages of INFO, DEKCHECK and INK1, small
// pages of the other forms the rules read, a fake main window with settings and a data folder, and
// saved returns of other people (a spouse's, a partnership's) written and read by the real engine.

#include "check/INFO.h"
#include "check/ReturnCheckRequest.h"
#include "core/Settings.h"
#include "forms/model/FieldRules.h"
#include "returnforms/main/ReturnFormServices.h"
#include "returnforms/testing/DocumentFixture.h"
#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace checktest {

// The check object with the rules' own operations open to the tests.
class Probe : public CINFO {
public:
    using CINFO::CINFO;
    using CINFO::remark;
};

// What a test compares of a remark.
struct Seen {
    std::string kind;
    std::string message;
    int number;
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << s.kind << " #" << s.number << " " << s.message;
}

class CheckFixture : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* f : {"945000.ctl", "947000.ctl", "102000.ctl", "102005.ctl"})
            fs::copy_file(fs::path(VT_BIN_DIR) / f, programFolder() / f, fs::copy_options::overwrite_existing);
        // N3A, K10 and FR's page 1, which several rules read, on the pages the program ships.
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() == ".ctl" &&
                (name.starts_with("196") || name.starts_with("205") || name.starts_with("265000")))
                fs::copy_file(e.path(), programFolder() / name, fs::copy_options::overwrite_existing);
        }
        writePage(160000, {formtest::control(12, DOUBLE_FIELD, "0")});
        writeNumberPage(265010, {113});
        writeNumberPage(265015, {170});
        std::vector<CControlData> fam;
        for (int n : {6, 9, 12, 15, 18, 21, 24})
            fam.push_back(formtest::control(n, TEXT_FIELD, ""));
        writePage(310000, fam);

        settings = std::make_unique<CSettings>("2007");
        settings->setDataFolder(kit::testing::TempEnvironment::text(env().dataFolder()));
        std::filesystem::create_directories(env().dataFolder());
        mainWindow.settings = settings.get();
        mainWindow.taxpayer.personalNo = "640823-3234";
        mainWindow.taxpayer.kommun = "Uppsala";
        mainWindow.taxpayer.civilstand = 0;
        vtFormServices() = {};
        installReturnFormServices();
        reader = std::make_unique<returntest::Document>();
        mainWindow.engine = reader->engine.get();
    }
    void TearDown() override
    {
        // Every field a rule read exists on its page: the field API showed no box.
        for (const auto& box : mainWindow.boxes)
            ADD_FAILURE() << box.text.data();
        mainWindow.engine = nullptr;
        reader.reset();
        mainWindow.settings = nullptr;
        settings.reset();
        vtFormServices() = {};
        clearFieldRules();
    }

    CForm2Dlist& list() { return mainWindow.formList; }
    CVtForm& form()
    {
        accessor_ = std::make_unique<CVtForm>(&list(), 0, 0);
        return *accessor_;
    }
    void set(int fieldId, double value, int instance = 1) { form().setFieldValue(fieldId, value, instance); }
    void text(int fieldId, const RWCString& value, int instance = 1) { form().setFieldText(fieldId, value, instance); }

    // INK1 as the return's main form (attachment number 1).
    void addInk1() { list().addForm(102, 1, 1, 0, 1, 0); }
    // A new instance of the form in series 1 attached to the parent's attachment number; its instance.
    int attach(int formNo, int parentAttachmentNo = 0)
    {
        const int instance = list().lastInstance(formNo) + 1;
        list().addForm(formNo, instance, list().lastAttachmentNumber(1) + 1, parentAttachmentNo, 1, 0);
        return instance;
    }
    int attachmentOf(int formNo, int instance) { return list().findForm(formNo, instance)->attachmentNo; }

    // A run as the form manager asks for it, with the kind filter given.
    std::vector<Seen> run(int filter = remarkfilter::All)
    {
        settings->setInt(remarkfilter::SettingKey, filter);
        returnCheckRequest(mainWindow, checkrequest::Run);
        returnCheckRequest(mainWindow, checkrequest::FileRemarks);
        return seen();
    }
    // One rule alone, every kind stored.
    std::vector<RemarkRecord> rule(void (CINFO::*r)(const CheckArgs&))
    {
        Probe check(&list(), infofield::Page, 1);
        check.deleteRemarks();
        check.setFilter(remarkfilter::All);
        (check.*r)(CheckArgs{});
        return readRemarks(list());
    }
    std::vector<Seen> seen()
    {
        std::vector<Seen> out;
        for (const RemarkRecord& r : readRemarks(list()))
            out.push_back({r.kind.data(), r.message.data(), r.number});
        return out;
    }

    // A path in the data folder ("c:\..." form); the file is not made.
    RWCString dataPath(const std::string& name)
    {
        return kit::testing::TempEnvironment::text(env().dataFolder()) + "\\" + RWCString(name);
    }
    // Saves another return at the path: its taxpayer number, and forms filled by the caller.
    template <class Fill>
    void saveReturn(const RWCString& path, const char* number, Fill fill)
    {
        returntest::Document other;
        other.part.setPersonalNo(number);
        fill(other.list);
        ASSERT_EQ(other.saveAs(path), 1);
        other.engine->closeCurrentFile();
    }

    std::unique_ptr<CSettings> settings;
    std::unique_ptr<returntest::Document> reader;

private:
    std::unique_ptr<CVtForm> accessor_;
};

} // namespace checktest
