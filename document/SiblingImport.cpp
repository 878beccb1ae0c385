#include "document/SiblingImport.h"

namespace {

SiblingImportFunction& installed()
{
    static SiblingImportFunction importer;
    return importer;
}

} // namespace

void installSiblingImport(SiblingImportFunction importer)
{
    installed() = std::move(importer);
}

const SiblingImportFunction& siblingImport()
{
    return installed();
}
