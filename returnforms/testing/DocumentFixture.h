#pragma once
// Test support of the return-file tests: a main window's document members with an engine over them,
// the owner's message texts and a folder for returns.

#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/ReturnDocument.h"
#include "document/VTSaveRetrieveEngine.h"
#include "document/testing/FakeDocumentFrame.h"
#include "forms/model/FormLists.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"
#include "returnforms/testing/ReturnBuilder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace returntest {

inline RWCString ownerText(int number)
{
    switch (number) {
    case 0: return "Deklarationer";
    case 1: return "*.dk7";
    case 2: return "Filen är ingen deklarationsfil.";
    case 3: return "Problem uppstod vid lagring av din deklarationsfil.";
    case 5: return "Deklarationen har ändrats. Vill du spara ändringarna?";
    case 6: return "Deklarationsfilen är redan öppnad och inläst.";
    default: return "";
    }
}

// What a main window owns of its document, with the engine over it.
struct Document {
    ReturnDocument doc{CPublicPart("veltoran", 20074, 18)};
    int& modified = doc.modified;
    RWCString& fileName = doc.fileName;
    CPrivatePart& part = doc.privatePart;
    CPublicPart& program = doc.header;
    CForm2Dlist& list = doc.formList;
    RWCString backupName;
    CSettings settings{"2007", ".dk7", "Deklarationsfil", "Veltoran"};
    FakeDocumentFrame frame;
    std::unique_ptr<CSaveRetrieveEngine> engine;
    bool refuseClose = false;
    int closes = 0;

    Document() { install<CVTSaveRetrieveEngine>(); }

    // Replaces the engine by one of class E over the same members.
    template <class E>
    E& install()
    {
        auto e = std::make_unique<E>(0, doc, "veltoran", "2007", ".dk7", &settings);
        E& ref = *e;
        engine = std::move(e);
        engine->setConvertibleRange(0, 20074);
        engine->setBackupFileName(backupName);
        engine->setFrame(&frame);
        frame.texts = [](int n) { return ownerText(n); };
        frame.onClose = [this] {
            if (refuseClose)
                return 1;
            ++closes;
            modified = 0;
            list.deleteAll();
            part.reset();
            engine->closeCurrentFile();
            return 0;
        };
        return ref;
    }

    int open(const RWCString& file)
    {
        CPublicPart header;
        return engine->openDocument(file, &header, &part, &list, false);
    }
    // This run's backup copy.
    void useBackup(const RWCString& name)
    {
        backupName = name;
        engine->setBackupFileName(name);
    }
    int saveAs(const RWCString& file) { return engine->saveDocument(file, &program, &part, &list, 1); }
};

// A folder for returns under the test's home ("c:\..." paths).
inline RWCString returnsFolder(const kit::testing::TempEnvironment& env, const char* name = "deklarationer")
{
    const std::filesystem::path p = env.home() / name;
    std::filesystem::create_directories(p);
    return kit::pathText(p);
}

} // namespace returntest
