#pragma once
// The family form's fixture: the open return (the wings' fixture return with the program's own FAM
// page) and the household's other returns, saved in a data folder by the program's own return
// engine, which the open return's main window uses as its engine.

#include "returnforms/supplementary/FAM.h"
#include "returnforms/testing/DocumentFixture.h"
#include "returnforms/testing/ReturnData.h"

#include "forms/model/FormNumbers.h"

#include <filesystem>

namespace famtest {

// Personal numbers: two adults and a child in 2006.
inline const char* const Declarant = "550202-3401";
inline const char* const Spouse = "600101-1235";
inline const char* const Child = "950505-1236";

class FamData : public returntest::ReturnData {
public:
    FamData()
    {
        namespace fs = std::filesystem;
        for (const char* f : {"310000.ctl", "310005.ctl", "310010.ctl", "310015.ctl", "315000.ctl", "900000.ctl", "900005.ctl", "900010.ctl",
                              "312000.ctl", "312005.ctl", "312010.ctl", "312015.ctl", "910000.ctl", "910005.ctl", "910010.ctl"}) {
            std::error_code ec;
            fs::copy_file(fs::path(VT_BIN_DIR) / f, programFolder() / f, fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << f << ": " << ec.message();
        }
        folder = returntest::returnsFolder(env());
        settings->setDataFolder(folder);
        settings->setFilNamnTyp(0);
        mainWindow.engine = engine.engine.get();
        mainWindow.taxpayer.personalNo = Declarant;
        vtFormServices().readPersonOrgNr = [](const RWCString& path, RWCString& number) {
            CPrivatePart part;
            CPublicPart header(RWCString(), 0, 0);
            if (!readDocumentHeader(path, &header, &part, 0))
                return false;
            number = part.getPersonalNo();
            return true;
        };
        list().addForm(form::FAM, 1, 50, 0, 1, 0);
    }

    // A return of the household saved in the data folder: INK1, and FAM and the tax calculation's
    // data form when asked for; its path.
    RWCString saveReturn(const char* name, const char* number, bool withFam = true, bool withTax = true,
                         std::int32_t version = fam::ReturnVersion,
                         std::initializer_list<std::pair<int, double>> taxValues = {}, int taxForm = form::SBCU,
                         int famForm = form::FAM)
    {
        ReturnDocument doc;
        doc.privatePart.setPersonalNo(number);
        doc.formList.addForm(form::INK1, 1, 1, 0, 1, 0);
        if (withFam)
            doc.formList.addForm(famForm, 1, 2, 0, 1, 0);
        if (withTax) {
            doc.formList.addForm(taxForm, 1, 3, 0, 1, 0);
            CVtForm tax(&doc.formList, 900000, 1);
            for (const auto& [field, value] : taxValues)
                tax.setFieldValue(field, value, 1);
        }
        CPublicPart header("veltoran", version, 18);
        const RWCString path = folder + "\\" + name + ".dk7";
        EXPECT_EQ(engine.engine->saveDocument(path, &header, &doc.privatePart, &doc.formList, 0), 1) << name;
        return path;
    }

    // The saved return's form list and version.
    struct Read {
        CForm2Dlist list;
        std::int32_t version = 0;
        RWCString text(int fieldId)
        {
            CVtForm f(&list, fam::Page1, 1);
            RWCString t;
            return f.getFieldText(t, fieldId, 1);
        }
    };
    std::unique_ptr<Read> read(const RWCString& path)
    {
        auto r = std::make_unique<Read>();
        EXPECT_EQ(engine.engine->readLinkedReturn(path, r->list, r->version), 1) << path.data();
        return r;
    }

    // Changes a saved return's FAM page 1.
    void edit(const RWCString& path, std::initializer_list<std::pair<int, const char*>> values)
    {
        const auto result = engine.engine->rewriteLinkedReturn(path, [&](CForm2Dlist& l, std::int32_t) {
            CVtForm f(&l, fam::Page1, 1);
            for (const auto& [field, text] : values)
                f.setFieldText(field, text, 1);
            return true;
        });
        EXPECT_EQ(result, ReturnFileEngine::Rewrite::Written);
    }

    CFAM_1 page() { return CFAM_1(&list(), fam::Page1, 1); }

    std::vector<RWCString> boxTexts() const
    {
        std::vector<RWCString> out;
        for (const auto& b : mainWindow.boxes)
            out.push_back(b.text);
        return out;
    }

    returntest::Document engine;
    RWCString folder;
};

} // namespace famtest
