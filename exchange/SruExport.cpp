/*
 * Turns a form's export map into a list of items: buildDataList() walks the codes and fetches each
 * mapped field through getFieldValue() from the value source.
 */
#include "exchange/SruExport.h"

double CSruExport::getFieldValue(int fieldId, RWCString& text)
{
    if (source_.empty())
        return 0;
    return source_(fieldId, currentInstance_, text);
}

bool CSruExport::buildDataList()
{
    if (!map_)
        return false;
    dataList_ = std::make_unique<CDataList>();
    bool added = false;
    for (std::size_t code = 0; code < map_->size(); ++code) {
        int entry = map_->get(static_cast<long long>(code));
        if (entry == 0)
            continue;
        RWCString text;
        // Widened before negating, as INT32_MIN has no positive int: -7 asks for field 7,
        // -2147483648 is capped to 2147483647.
        long long field = entry < 0 ? -static_cast<long long>(entry) : entry;
        double value = getFieldValue(static_cast<int>(field > INT32_MAX ? INT32_MAX : field), text);
        if (entry < 0)
            value = -value;
        addItem(static_cast<int>(code), value, text);
        added = true;
    }
    return added;
}
