#pragma once
// The conversion benchmarks' returns: a scratch program folder with generated pages of forms 300 and
// up (two pages of 60 fields each), a table "20064.cnv" that copies every field of those forms to
// itself, and returns whose form instances fill every field.

#include "document/ConversionRecords.h"
#include "forms/definitions/DefinitionFiles.h"
#include "returnforms/testing/DocumentFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace convbench {

using namespace returntest;

inline std::uint32_t typeOf(int n) { return n % 3 == 0 ? LONG_FIELD : n % 3 == 1 ? DOUBLE_FIELD : TEXT_FIELD; }

// A program folder of its own under the temporary folder, removed with the environment at the end.
struct ProgramFolder {
    std::filesystem::path program;
    std::unique_ptr<kit::testing::TempEnvironment> env;

    explicit ProgramFolder(const std::string& prefix)
    {
        std::random_device rd;
        program = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
        std::filesystem::create_directories(program);
        env = std::make_unique<kit::testing::TempEnvironment>(program);
    }
    ~ProgramFolder()
    {
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(program, ec);
    }

    // The two pages of forms 300 to 300 + forms - 1.
    void writePages(int forms) const
    {
        for (int f = 0; f < forms; ++f) {
            for (int page : {(300 + f) * 1000, (300 + f) * 1000 + 5}) {
                std::vector<CControlData> controls;
                for (int n = 1; n <= 60; ++n) {
                    CControlData c;
                    c.assign(10, 10, 100, 40, typeOf(n), typeOf(n) == TEXT_FIELD ? "" : "0", 1, 12, 12, n);
                    controls.push_back(c);
                }
                const std::filesystem::path scratch = env->root() / "scratch.ctl";
                writeControlFile(kit::testing::TempEnvironment::text(scratch), controls);
                std::filesystem::copy_file(scratch, program / (std::to_string(page) + ".ctl"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }

    // "20064.cnv": every field of the forms to itself, then `extra` lines of the table's source.
    void writeTable(int forms, const std::string& extra = {}) const
    {
        std::string source = "yearchange 0\n";
        for (int f = 0; f < forms; ++f)
            for (int page : {(300 + f) * 1000, (300 + f) * 1000 + 5})
                for (int n = 1; n <= 60; ++n)
                    source += std::to_string(page * 1000 + n) + " " + std::to_string(page * 1000 + n) + " copy\n";
        source += extra;
        CConversionInfo header;
        CiDlist entries;
        std::string error;
        parseConversionSource(source, header, entries, error);
        std::ofstream(program / "20064.cnv", std::ios::binary) << conversionTableBytes(header, entries);
    }
};

// A return saved by `version` for this taxpayer with `instances` instances of the forms in turn.
inline void writeReturn(const RWCString& file, CPrivatePart part, int version, int forms, int instances)
{
    CForm2Dlist list;
    for (int i = 0; i < instances; ++i) {
        const int formNo = 300 + i % forms;
        const int page = formNo * 1000;
        CFormInstance* f = addInstance(list, formNo, 1 + i / forms, 1 + i, 1, {page, page + 5});
        for (CPageValues* p : f->pages)
            for (int n = 1; n <= 60; ++n)
                addField(*p, n, typeOf(n) == TEXT_FIELD ? 0 : 10.0 * n + i,
                         typeOf(n) == TEXT_FIELD ? RWCString("Text " + std::to_string(n)) : RWCString(),
                         typeOf(n) | VALUE_USER_ENTERED);
    }
    CPublicPart header("veltoran", version, 18);
    kit::Archive archive(file, "wb");
    writeDocumentParts(archive, &header, &part, &list);
    archive.close();
}

} // namespace convbench
