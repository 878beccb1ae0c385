// The run of `vtdata pages`: finds the page sources of every form folder, compiles them and writes the
// page definition records and the field help of textinfo.txt.

#include "tools/vtdata/PageCompiler.h"

#include "tools/vtdata/PageTokenizer.h"

#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormCodes.h"
#include "kit/tools/BinFile.h"
#include "kit/tools/CodePage.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace vtdata {

using pagesrc::parseInt;

namespace {

bool writeAll(const fs::path& path, const std::string& bytes)
{
    kit::BinFile f;
    if (!f.open(RWCString(path.string()), "wb"))
        return false;
    const bool ok = f.writeBytes(bytes.data(), bytes.size());
    return f.close() && ok;
}

} // namespace

RWCString helpKey(const RWCString& formCode, int pageNumber, int fieldNo)
{
    return RWCString("P_") + formCode + "_" + std::to_string(pageNumber).c_str() + "_" + std::to_string(fieldNo).c_str();
}

int runPages(const fs::path& formsDir, const fs::path& outDir, std::ostream& err)
{
    std::vector<SourceError> errors;
    struct Source {
        fs::path path;
        int pageId;
        int formNo;
        RWCString code;
    };
    std::map<int, std::vector<Source>> forms; // form number -> its pages
    std::error_code ec;
    if (!fs::is_directory(formsDir, ec)) {
        err << formsDir.string() << ":0: no such folder\n";
        return 1;
    }
    for (const auto& dir : fs::directory_iterator(formsDir)) {
        if (!dir.is_directory())
            continue;
        const std::string name = dir.path().filename().string();
        if (name == "include")
            continue;
        const std::size_t dash = name.find('-');
        auto formNo = dash == std::string::npos ? std::nullopt : parseInt(name.substr(0, dash));
        if (!formNo) {
            errors.push_back({dir.path().string(), 0, "form folder must be named <form number>-<code>"});
            continue;
        }
        const std::string code = name.substr(dash + 1);
        const char* catalogueCode = _formNoToString(&*formNo);
        if (*catalogueCode && code != catalogueCode) {
            errors.push_back({dir.path().string(), 0, "form " + std::to_string(*formNo) + " has the code \"" +
                                                         catalogueCode + "\", not \"" + code + "\""});
            continue;
        }
        for (const auto& file : fs::directory_iterator(dir.path())) {
            if (file.path().extension() != ".page")
                continue;
            auto id = parseInt(file.path().stem().string());
            if (!id) {
                errors.push_back({file.path().string(), 0, "a page source is named <page id>.page"});
                continue;
            }
            forms[*formNo].push_back({file.path(), *id, *formNo, RWCString(catalogueCode)});
        }
    }

    struct HelpLine {
        int pageId;
        RWCString key;
        RWCString text;
    };
    std::vector<HelpLine> help;
    std::vector<std::pair<fs::path, CompiledPage>> pages;
    for (auto& [formNo, list] : forms) {
        std::sort(list.begin(), list.end(), [](const Source& a, const Source& b) { return a.pageId < b.pageId; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Source& s = list[i];
            std::ifstream in(s.path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            PageContext ctx;
            ctx.formNo = formNo;
            ctx.formCode = s.code;
            ctx.pageNumber = static_cast<int>(i) + 1;
            ctx.pageCount = static_cast<int>(list.size());
            ctx.includeDir = formsDir / "include";
            CompiledPage page;
            if (!compilePage(text, s.path.string(), ctx, page, errors))
                continue;
            if (page.pageId != s.pageId) {
                errors.push_back({s.path.string(), 0, "the file name must be the page id " + std::to_string(page.pageId)});
                continue;
            }
            for (const CompiledField& f : page.fields)
                if (!f.help.isNull())
                    help.push_back({page.pageId, helpKey(s.code, ctx.pageNumber, f.record.controlNo), f.help});
            pages.emplace_back(s.path, std::move(page));
        }
    }

    for (const SourceError& e : errors)
        err << e.file << ":" << e.line << ": " << e.message << "\n";
    if (!errors.empty())
        return 1;

    fs::create_directories(outDir, ec);
    for (const auto& [path, page] : pages) {
        std::vector<CControlData> controls;
        for (const CompiledField& f : page.fields)
            controls.push_back(f.record);
        const fs::path ctl = outDir / makeDefinitionFileName(0, page.pageId).str();
        const fs::path gra = outDir / makeDefinitionFileName(1, page.pageId).str();
        if (!writeControlFile(RWCString(ctl.string()), controls)) {
            err << ctl.string() << ":0: cannot write\n";
            return 1;
        }
        if (page.graphics.empty()) {
            fs::remove(gra, ec);
        } else if (!writeGraphicsFile(RWCString(gra.string()), page.graphics)) {
            err << gra.string() << ":0: cannot write\n";
            return 1;
        }
    }

    // textinfo.txt: in the OEM code page the program reads it back with, CRLF lines.
    std::stable_sort(help.begin(), help.end(), [](const HelpLine& a, const HelpLine& b) { return a.pageId < b.pageId; });
    std::string bytes;
    for (const HelpLine& h : help) {
        const RWCString line = kit::ansiToOem(h.key + " = \"" + h.text + "\"");
        bytes += line.str();
        bytes += "\r\n";
    }
    const fs::path info = outDir / "textinfo.txt";
    if (!writeAll(info, bytes)) {
        err << info.string() << ":0: cannot write\n";
        return 1;
    }
    return 0;
}

} // namespace vtdata
