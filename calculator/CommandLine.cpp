#include "calculator/CommandLine.h"

#include <charconv>

namespace kulrix {

CommandLine parseCommandLine(const std::vector<RWCString>& args)
{
    CommandLine c;
    if (args.size() < 2)
        return c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i].view();
        if (a.size() < 2 || (a[0] != '/' && a[0] != '-'))
            continue;
        const bool hasNext = i + 1 < args.size();
        switch (a[1]) {
        case 'W': case 'w': {
            c.target = 0;
            if (hasNext) {
                const std::string_view n = args[i + 1].view();
                kit::WindowId v = 0;
                const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
                if (ec == std::errc() && end == n.data() + n.size())
                    c.target = v;
            }
            break;
        }
        case 'T': case 't':
            if (hasNext)
                c.title = c.title + " - " + args[i + 1];
            break;
        case 'V': case 'v':
            c.paste = true;
            break;
        default:
            break;
        }
    }
    return c;
}

} // namespace kulrix
