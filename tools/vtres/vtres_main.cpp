// vtres: checks resource scripts and compiles them into the program.
//
//   vtres -o <out.cpp> [-d <depfile>] <script.vrc>...
//
// Each script is UTF-8; it is converted to Windows-1252 (a character outside it fails with its file
// and line), parsed with the kit's parser (duplicate ids and syntax faults fail with file and line),
// and written with the images it names into a C++ source that registers them at start-up.

#include "kit/gui/ResourceScript.h"
#include "kit/gui/Resources.h"
#include "kit/tools/CodePage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& p, std::string& out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Converts line by line so that a character outside Windows-1252 is reported with its line.
bool toAnsi(const std::string& utf8, const std::string& file, RWCString& out, std::vector<kit::gui::res::Error>& errors)
{
    std::size_t start = 0;
    int line = 1;
    bool ok = true;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = utf8.size();
        bool lossless = true;
        RWCString l = kit::fromUtf8(std::string_view(utf8).substr(start, end - start), &lossless);
        if (!lossless) {
            errors.push_back({file, line, "character outside Windows-1252"});
            ok = false;
        }
        out.append(l);
        if (last)
            break;
        out.append('\n');
        start = end + 1;
        ++line;
    }
    return ok;
}

void emitBytes(std::ostream& os, const char* name, const std::string& bytes)
{
    os << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0)
            os << "\n   ";
        os << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    }
    os << " 0};\n";
}

// What one script defines, as pairs of kind (kit::gui::Resources::Kind) and id: the program parses a
// script only when one of these is first looked up.
std::vector<int> indexOf(const RWCString& ansi, const std::string& file)
{
    using kit::gui::Resources;
    kit::gui::res::Script one;
    std::vector<kit::gui::res::Error> errors;
    kit::gui::res::parse(ansi, file, one, errors);
    std::vector<int> index;
    const auto add = [&](int kind, int id) {
        index.push_back(kind);
        index.push_back(id);
    };
    for (const auto& d : one.dialogs)
        add(Resources::Dialog, d.first);
    for (const auto& m : one.menus)
        add(Resources::Menu, m.first);
    for (const auto& a : one.accelerators)
        add(Resources::Accelerators, a.first);
    for (const auto& t : one.strings)
        add(Resources::String, t.first);
    for (const auto& l : one.stringLists)
        add(Resources::StringList, l.first);
    for (const auto& r : one.rcdata)
        add(Resources::RcData, r.first);
    for (const auto& im : one.images)
        add(im.type == kit::gui::res::ImageDef::Icon     ? Resources::Icon
            : im.type == kit::gui::res::ImageDef::Cursor ? Resources::Cursor
                                                         : Resources::Bitmap,
            im.id);
    return index;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outPath, depPath;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            outPath = argv[++i];
        else if (a == "-d" && i + 1 < argc)
            depPath = argv[++i];
        else
            scripts.push_back(a);
    }
    if (outPath.empty()) {
        std::cerr << "usage: vtres -o <out.cpp> [-d <depfile>] <script.vrc>...\n";
        return 2;
    }

    std::vector<kit::gui::res::Error> errors;
    kit::gui::res::Script all;
    struct Text {
        std::string name;
        std::string bytes;
        std::vector<int> index;   // kind and id of each definition, for the program's lookups
    };
    struct Image {
        int type;
        int id;
        std::string bytes;
    };
    std::vector<Text> texts;
    std::vector<Image> images;
    std::vector<std::string> deps;

    for (const std::string& s : scripts) {
        std::string utf8;
        if (!readFile(s, utf8)) {
            errors.push_back({s, 0, "cannot read the file"});
            continue;
        }
        deps.push_back(s);
        RWCString ansi;
        if (!toAnsi(utf8, s, ansi, errors))
            continue;
        const std::size_t before = all.images.size();
        if (!kit::gui::res::parse(ansi, s, all, errors))
            continue;
        texts.push_back({fs::path(s).filename().string(), ansi.str(), indexOf(ansi, s)});
        for (std::size_t k = before; k < all.images.size(); ++k) {
            const auto& im = all.images[k];
            if (im.placeholder)
                continue;
            const fs::path file = fs::path(s).parent_path() / kit::toUtf8(im.file);
            std::string bytes;
            if (!readFile(file, bytes)) {
                errors.push_back({s, im.sourceLine, "cannot read image " + file.string()});
                continue;
            }
            deps.push_back(file.string());
            images.push_back({static_cast<int>(im.type), im.id, bytes});
        }
    }
    for (const auto& e : errors)
        std::cerr << e.text() << "\n";
    if (!errors.empty())
        return 1;

    std::ostringstream os;
    os << "// Generated by vtres from the resource scripts; do not edit.\n"
          "#include \"kit/gui/Resources.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < texts.size(); ++i)
        emitBytes(os, ("text" + std::to_string(i)).c_str(), texts[i].bytes);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        os << "const int index" << i << "[] = {";
        for (std::size_t k = 0; k < texts[i].index.size(); ++k)
            os << (k % 20 == 0 ? "\n   " : "") << ' ' << texts[i].index[k] << ',';
        os << " 0};\n";
    }
    for (std::size_t i = 0; i < images.size(); ++i)
        emitBytes(os, ("image" + std::to_string(i)).c_str(), images[i].bytes);
    os << "const bool registered = [] {\n";
    for (std::size_t i = 0; i < texts.size(); ++i)
        os << "    kit::gui::Resources::addCompiledText(\"" << texts[i].name << "\", text" << i << ", "
           << texts[i].bytes.size() << ", index" << i << ", " << texts[i].index.size() << ");\n";
    for (std::size_t i = 0; i < images.size(); ++i)
        os << "    kit::gui::Resources::addCompiledImage(" << images[i].type << ", " << images[i].id << ", image" << i
           << ", " << images[i].bytes.size() << ");\n";
    os << "    return true;\n}();\n} // namespace\n";

    // Written only when changed, so an unchanged set does not rebuild the program.
    std::string old;
    if (!readFile(outPath, old) || old != os.str()) {
        std::ofstream out(outPath, std::ios::binary);
        out << os.str();
        if (!out) {
            std::cerr << outPath << ": cannot write\n";
            return 1;
        }
    }
    if (!depPath.empty()) {
        std::ofstream d(depPath);
        d << outPath << ":";
        for (const auto& p : deps)
            d << " " << fs::absolute(p).string();
        d << "\n";
    }
    return 0;
}
