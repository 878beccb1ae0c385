/*
 * Does the searching and positioning for the typed pointer lists, on one std::list of untyped
 * pointers. Items are matched by address and not by content, and positions are reached by walking
 * from the front, so access by index takes linear time. Removal unlinks a pointer without deleting
 * its object.
 */
#include "kit/tools/Lists.h"

#include <algorithm>
#include <iterator>

void zDblList::insertAfterPtr(void* after, void* p)
{
    auto it = after ? std::find(items_.begin(), items_.end(), after) : items_.end();
    // A null `after` and an absent one both arrive as end(), which std::next must not be given.
    if (it == items_.end())
        items_.push_back(p);
    else
        items_.insert(std::next(it), p);
}

void zDblList::insertAtPtr(std::size_t i, void* p)
{
    if (i >= items_.size()) {
        items_.push_back(p);
        return;
    }
    items_.insert(std::next(items_.begin(), static_cast<std::ptrdiff_t>(i)), p);
}

bool zDblList::removePtr(void* p)
{
    auto it = std::find(items_.begin(), items_.end(), p);
    if (it == items_.end())
        return false;
    items_.erase(it);
    return true;
}

void* zDblList::removeAtPtr(std::size_t i)
{
    if (i >= items_.size())
        return nullptr;
    auto it = std::next(items_.begin(), static_cast<std::ptrdiff_t>(i));
    void* p = *it;
    items_.erase(it);
    return p;
}

void* zDblList::getAtPtr(std::size_t i) const
{
    if (i >= items_.size())
        return nullptr;
    return *std::next(items_.begin(), static_cast<std::ptrdiff_t>(i));
}

std::size_t zDblList::indexPtr(const void* p) const
{
    std::size_t i = 0;
    for (const void* q : items_) {
        if (q == p)
            return i;
        ++i;
    }
    return RW_NPOS;
}
