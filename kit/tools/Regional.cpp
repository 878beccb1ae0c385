#include "kit/tools/Regional.h"

#include <mutex>
#include <optional>

namespace kit {
namespace {
struct State {
    std::mutex lock;
    Regional::Source source;
    std::optional<RegionalValues> values;
};

State& state()
{
    static State s;
    return s;
}

RegionalValues load(const Regional::Source& source)
{
    RegionalValues v;
    if (!source)
        return v;
    const RWCString dec = source("sDecimal");
    if (!dec.isNull())
        v.decimal = dec[0];
    const RWCString thou = source("sThousand");
    if (!thou.isNull())
        v.thousands = thou[0];
    const RWCString cur = source("sCurrency");
    if (!cur.isNull())
        v.currency = cur;
    return v;
}
} // namespace

const RegionalValues& Regional::current()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.values)
        s.values = load(s.source);
    return *s.values;
}

void Regional::setSource(Source source)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.source = std::move(source);
    s.values = load(s.source);
}

void Regional::reload()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.values = load(s.source);
}

void Regional::set(const RegionalValues& values)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.values = values;
}

} // namespace kit
