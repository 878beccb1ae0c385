#include "tools/vtdata/PageCompiler.h"

#include "tools/vtdata/PageFieldTypes.h"
#include "tools/vtdata/PageStatements.h"
#include "tools/vtdata/PageTokenizer.h"

namespace vtdata {

using namespace pagesrc;

Rect effectiveRect(const CControlData& c)
{
    const std::uint32_t type = c.type();
    const TypeInfo* t = typeOf(type);
    const int width = (c.showLength + 1) * kCharWidth;
    if (t && t->growth == Growth::right)
        return {c.x1, c.y1, c.x1 + width, c.y1 + kLineHeight};
    if (t && t->growth == Growth::left)
        return {c.x2 - width, c.y1, c.x2, c.y1 + kLineHeight};
    return {c.x1, c.y1, c.x2, c.y2};
}

bool compilePage(const std::string& source, const std::string& fileName, const PageContext& context,
                 CompiledPage& page, std::vector<SourceError>& errors)
{
    const std::size_t before = errors.size();
    std::vector<SourceLine> lines;
    expandLines(source, fileName, context.includeDir, lines, errors, 0);
    PageStatements c(context, page, errors);
    c.fileName_ = fileName;
    c.run(lines);
    return errors.size() == before;
}

} // namespace vtdata
