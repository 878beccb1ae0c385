// vtdata: compiles the data sources of the program folder. One subcommand per kind of data.
//   vtdata pages <forms folder> <program folder>
//   vtdata trees <navigation folder> <program folder>
//   vtdata maps <maps folder> <program folder>
//   vtdata tables <tables folder> <program folder>
//   vtdata sounds <sounds folder> <program folder>
//   vtdata help <help folder> <forms folder> <program folder>
//   vtdata docs <documents folder> <program folder>
//   vtdata cnv <conversion folder> <program folder>

#include "tools/vtdata/ConversionCompiler.h"
#include "tools/vtdata/HelpWriter.h"
#include "tools/vtdata/MapCompiler.h"
#include "tools/vtdata/PageCompiler.h"
#include "tools/vtdata/SoundWriter.h"
#include "tools/vtdata/TableCompiler.h"
#include "tools/vtdata/TreeCompiler.h"
#include "tools/vtdata/docs/DocsWriter.h"

#include <cstring>
#include <iostream>

namespace {

int usage()
{
    std::cerr << "usage: vtdata pages <forms folder> <program folder>\n"
                 "       vtdata trees <navigation folder> <program folder>\n"
                 "       vtdata maps <maps folder> <program folder>\n"
                 "       vtdata tables <tables folder> <program folder>\n"
                 "       vtdata sounds <sounds folder> <program folder>\n"
                 "       vtdata help <help folder> <forms folder> <program folder>\n"
                 "       vtdata docs <documents folder> <program folder>\n"
                 "       vtdata cnv <conversion folder> <program folder>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    if (std::strcmp(argv[1], "pages") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runPages(argv[2], argv[3], std::cerr);
    }
    if (std::strcmp(argv[1], "trees") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runTrees(argv[2], argv[3], std::cerr);
    }
    if (std::strcmp(argv[1], "maps") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runMaps(argv[2], argv[3], std::cerr);
    }
    if (std::strcmp(argv[1], "tables") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runTables(argv[2], argv[3], std::cerr);
    }
    if (std::strcmp(argv[1], "sounds") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runSounds(argv[2], argv[3], std::cerr);
    }
    if (std::strcmp(argv[1], "help") == 0) {
        if (argc != 5)
            return usage();
        return vtdata::runHelp(argv[2], argv[3], argv[4], std::cerr);
    }
    if (std::strcmp(argv[1], "docs") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runDocs(argv[2], argv[3], std::cerr);
    }
    if (std::strcmp(argv[1], "cnv") == 0) {
        if (argc != 4)
            return usage();
        return vtdata::runConversions(argv[2], argv[3], std::cerr);
    }
    std::cerr << "vtdata: unknown subcommand \"" << argv[1] << "\"\n";
    return usage();
}
