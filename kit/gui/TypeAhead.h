#pragma once
// Keys typed while the program was busy, before a question was shown, must not answer it. While a
// guard lives, key events are dropped until the events already waiting when it was made have been
// handled: one round of the loop for posted events, then one more for the window system's.

#include <memory>

namespace kit::gui {

class TypeAheadGuard {
public:
    TypeAheadGuard();
    ~TypeAheadGuard();
    TypeAheadGuard(const TypeAheadGuard&) = delete;
    TypeAheadGuard& operator=(const TypeAheadGuard&) = delete;

    // True while keys are still dropped.
    bool dropping() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// After a question has closed, the keys that answer one (Return, Enter, Escape, Space) were meant for
// it while they come before the program is idle again or within a moment of that: a second press for
// a box already gone, or one for the next box of a run that did not come. They reach no window of the
// level the question stood over; a question or dialog that opens after it takes its keys as usual.
void dropAnswerKeysAfterQuestion();

} // namespace kit::gui
