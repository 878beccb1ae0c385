#pragma once
// Kit-internal parts of the controls shared by their sources (Qt allowed here: never included by
// headers outside kit/gui's sources).

#include "kit/gui/Controls.h"
#include "kit/gui/WindowImpl.h"

#include <QValidator>

#include <functional>
#include <map>
#include <vector>

namespace kit::gui {

// Drops the characters Windows-1252 cannot hold.
RWCString toAnsiDropping(const QString& s);

// Typing and pasting go through the control's filter: the text becomes what the picture can hold.
class FilterValidator : public QValidator {
public:
    FilterValidator(QObject* parent, std::function<RWCString(const RWCString&)> f) : QValidator(parent), f_(std::move(f)) {}
    bool bypass = false;

    State validate(QString& input, int& pos) const override
    {
        if (bypass)
            return Acceptable;
        const RWCString all = toAnsiDropping(input);
        const RWCString before = toAnsiDropping(input.left(pos));
        const RWCString filtered = f_ ? f_(all) : all;
        const RWCString filteredBefore = f_ ? f_(before) : before;
        input = toQString(filtered);
        pos = std::min(static_cast<int>(toQString(filteredBefore).size()), static_cast<int>(input.size()));
        return Acceptable;
    }

private:
    std::function<RWCString(const RWCString&)> f_;
};

// The radio controllers of each parent window.
struct ControllerRegistry {
    std::map<const Window*, std::vector<zRadioController*>> byParent;
};
ControllerRegistry& controllers();

} // namespace kit::gui
