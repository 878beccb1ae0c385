/*
 * Puts line edits, a number edit, a multi-line edit and an up-down on top of Qt widgets, with
 * their text exchanged as Windows-1252 strings. Typing in the line edits runs through a
 * FilterValidator, which rewrites it to what the picture or number format can hold; setText
 * bypasses that filter. checkPicture then tells whether the finished text is complete. showValue
 * copies the bound variable into the widget and transfer copies it back, so edits reach the
 * variable at transfer. The up-down finds its buddy edit by handle and takes the number in that
 * edit as its position.
 */
#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/CodePage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kit::gui {

// Drops the characters Windows-1252 cannot hold.
RWCString toAnsiDropping(const QString& s)
{
    RWCString out;
    // Going by code points rather than UTF-16 units drops a surrogate pair, such as an emoji, as
    // one character.
    for (char32_t cp : s.toStdU32String()) {
        const int b = kit::unicodeToCp1252(cp);
        if (b >= 0)
            out.append(static_cast<char>(b));
    }
    return out;
}

// ---------------------------------------------------------------- string pictures

StringPicture::StringPicture(const RWCString& picture)
{
    const std::string& p = picture.str();
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\'') {
            const auto close = p.find('\'', i + 1);
            // An unclosed quote makes the rest of the picture literal. The quotes themselves add
            // no position.
            const std::size_t end = close == std::string::npos ? p.size() : close;
            for (std::size_t k = i + 1; k < end; ++k)
                pos_.push_back({Literal, p[k]});
            i = end;
            continue;
        }
        Kind k = c == 'X' || c == 'x' ? Any : c == '9' ? Digit : c == '#' ? OptionalDigit : Literal;
        int repeat = 1;
        // A count in brackets repeats the position: X(3)-99 gives three Any, the literal - and two
        // Digit, six positions in all. A count that is zero or not a number becomes 1, and a
        // missing ) ends the picture there.
        if (k != Literal && i + 1 < p.size() && p[i + 1] == '(') {
            const auto close = p.find(')', i + 1);
            repeat = std::max(1, std::atoi(p.c_str() + i + 2));
            i = close == std::string::npos ? p.size() : close;
        }
        for (int r = 0; r < repeat; ++r)
            pos_.push_back({k, c});
    }
}

// Walks text and picture side by side and returns as much as fits. With 99-99, typing 1234 gives
// 12-34: the 3 meets the literal, which is written first, and then fills the next digit position.
// Typing 12-34 gives the same, since the typed - is taken as the literal.
RWCString StringPicture::filter(const RWCString& text) const
{
    if (pos_.empty())
        return text;
    RWCString out;
    std::size_t pi = 0;
    for (std::size_t i = 0; i < text.length() && pi < pos_.size(); ++i) {
        const char ch = text[i];
        // Literals stand where they belong: a typed literal is taken, anything else makes room.
        while (pi < pos_.size() && pos_[pi].kind == Literal) {
            out.append(pos_[pi].c);
            ++pi;
            if (ch == out[out.length() - 1])
                goto next;
        }
        if (pi >= pos_.size())
            break;
        // The position stays open when a character is dropped, so 1a2 against 99 gives 12.
        if ((pos_[pi].kind == Digit || pos_[pi].kind == OptionalDigit) && !(ch >= '0' && ch <= '9'))
            continue;
        out.append(ch);
        ++pi;
    next:;
    }
    // Literals after the last typed character are left off: 12 against 99-99 stays 12 until
    // something more is typed, so the user can delete back over them.
    return out;
}

bool StringPicture::accepts(const RWCString& text) const
{
    if (pos_.empty() || text.isNull())
        return true;
    if (text.length() > pos_.size())
        return false;
    for (std::size_t i = 0; i < pos_.size(); ++i) {
        const Pos& p = pos_[i];
        // Past the end of the text, Any and OptionalDigit positions may stay unfilled, but a Digit
        // or Literal may not. With 99##, 12 and 123 pass and 1 fails.
        if (i >= text.length()) {
            if (p.kind == Digit || p.kind == Literal)
                return false;
            continue;
        }
        const char ch = text[i];
        if ((p.kind == Digit || p.kind == OptionalDigit) && !(ch >= '0' && ch <= '9'))
            return false;
        if (p.kind == Literal && ch != p.c)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- string edit

namespace {

// The edit's line. An up-down bound to it makes Up and Down part of the edit's own key handling,
// so they step also when a key hook runs the control's handling first.
class EditLine : public QLineEdit {
public:
    // Returning true consumes the key; false or an empty function leaves it to QLineEdit. Whoever
    // sets it must clear it before anything it captures is destroyed.
    std::function<bool(int qtKey)> stepKeys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Up or Down with Ctrl or Alt held is not a step and goes on to QLineEdit.
        if (stepKeys && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && stepKeys(e->key())) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

zStringEdit::zStringEdit(Window* parent, int id, unsigned style)
    : zControl(parent, new EditLine(), id, "edit", style)
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    if (style & res::ReadOnly)
        e->setReadOnly(true);
    // A validator is installed even without a picture: with no filter function it still drops what
    // Windows-1252 cannot hold.
    installFilter(nullptr);
    // textEdited, unlike textChanged, does not fire for setText, so filling the field from code
    // leaves onChange_ alone.
    QObject::connect(e, &QLineEdit::textEdited, e, [this] {
        if (!onChange_.empty())
            onChange_(this);
    });
}

zStringEdit::zStringEdit(Window* parent, int id, RWCString* bound, const RWCString& picture, int limit, unsigned style)
    : zStringEdit(parent, id, style)
{
    bound_ = bound;
    setPicture(picture);
    setLimit(limit);
    // Shown last, so the limit is in force: the picture does not reshape the bound text, but Qt
    // cuts it at the maximum length.
    showValue();
}

void zStringEdit::installFilter(std::function<RWCString(const RWCString&)> f)
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    const QValidator* old = e->validator();
    // QLineEdit does not own its validator, so the edit is made its parent, and the replaced one
    // is deleted by hand once the new one is in place.
    e->setValidator(new FilterValidator(e, std::move(f)));
    delete old;
}

void zStringEdit::setPicture(const RWCString& picture)
{
    picture_ = picture;
    pic_ = StringPicture(picture);
    if (pic_.isNull())
        installFilter(nullptr);
    else
        installFilter([p = pic_](const RWCString& t) { return p.filter(t); });
}

void zStringEdit::setLimit(int n)
{
    limit_ = n;
    auto* e = static_cast<QLineEdit*>(qwidget());
    // Zero or a negative number lifts the limit to 32767, Qt's default maximum.
    e->setMaxLength(n > 0 ? n : 32767);
}

void zStringEdit::setReadOnly(bool on) { static_cast<QLineEdit*>(qwidget())->setReadOnly(on); }

// Masking changes the display alone; text() still returns the real characters.
void zStringEdit::setMasked(bool on)
{
    static_cast<QLineEdit*>(qwidget())->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool zStringEdit::isMasked() const { return static_cast<QLineEdit*>(qwidget())->echoMode() == QLineEdit::Password; }

RWCString zStringEdit::text() const { return fromQString(static_cast<QLineEdit*>(qwidget())->text()); }

// Qt validates text set by code too, so the validator is bypassed for the call; otherwise the
// picture would reshape the value being shown.
void zStringEdit::setText(const RWCString& t)
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    auto* v = const_cast<FilterValidator*>(static_cast<const FilterValidator*>(e->validator()));
    if (v)
        v->bypass = true;
    e->setText(toQString(t));
    if (v)
        v->bypass = false;
}

bool zStringEdit::isModified() const { return static_cast<QLineEdit*>(qwidget())->isModified(); }
void zStringEdit::setModified(bool on) { static_cast<QLineEdit*>(qwidget())->setModified(on); }
void zStringEdit::selectAll() { static_cast<QLineEdit*>(qwidget())->selectAll(); }
// Qt wants a length where callers give an end: 2 to 5 becomes start 2, length 3.
void zStringEdit::select(int start, int end) { static_cast<QLineEdit*>(qwidget())->setSelection(start, end - start); }
// Without a selection, start and end both give the cursor position. Either pointer may be null.
void zStringEdit::selection(int* start, int* end) const
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    const int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (start)
        *start = s;
    if (end)
        *end = e->hasSelectedText() ? s + e->selectionLength() : s;
}
void zStringEdit::cut() { static_cast<QLineEdit*>(qwidget())->cut(); }
void zStringEdit::copy() { static_cast<QLineEdit*>(qwidget())->copy(); }
void zStringEdit::paste() { static_cast<QLineEdit*>(qwidget())->paste(); }
void zStringEdit::undo() { static_cast<QLineEdit*>(qwidget())->undo(); }
void zStringEdit::deleteSelection() { static_cast<QLineEdit*>(qwidget())->del(); }
void zStringEdit::insert(const RWCString& text) { static_cast<QLineEdit*>(qwidget())->insert(toQString(text)); }

bool zStringEdit::checkPicture() { return pic_.accepts(text()); }

void zStringEdit::transfer()
{
    if (bound_)
        *bound_ = text();
}

void zStringEdit::showValue()
{
    if (bound_)
        setText(*bound_);
}

// ---------------------------------------------------------------- number edit

zDoubleEdit::zDoubleEdit(Window* parent, int id, double* bound, const RWCString& picture, unsigned style)
    : zStringEdit(parent, id, style), boundDouble_(bound)
{
    // The formatter must exist before showValue, which formats through fmt_.
    setNumberPicture(picture);
    showValue();
}

void zDoubleEdit::setNumberPicture(const RWCString& picture)
{
    fmt_ = std::make_shared<zNumFormatter>(picture);
    // The filter shares ownership of the formatter, so a replaced one lives on in the old
    // validator until installFilter deletes that.
    installFilter([f = fmt_](const RWCString& t) { return f->filter(t); });
}

bool zDoubleEdit::checkPicture() { return fmt_->accepts(text()); }

void zDoubleEdit::transfer()
{
    if (!boundDouble_)
        return;
    // parse reduces the displayed text to what strtod can read; a null result stores 0.0 instead
    // of leaving the old value.
    const RWCString plain = fmt_->parse(text());
    *boundDouble_ = plain.isNull() ? 0.0 : std::strtod(plain.data(), nullptr);
}

void zDoubleEdit::showValue()
{
    if (boundDouble_)
        setText(fmt_->format(*boundDouble_));
}

// ---------------------------------------------------------------- multi-line edit

namespace {
class MemoWidget : public QPlainTextEdit {
public:
    int limit = 0;
    bool wantReturn = true;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!wantReturn && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            // Ignoring the event lets Qt offer Return to the parent widget instead of adding a
            // line here.
            e->ignore();
            return;
        }
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        QPlainTextEdit::insertFromMimeData(source);
    }
};
} // namespace

zEditBox::zEditBox(Window* parent, int id, RWCString* bound, int limit, bool wantReturn, unsigned style)
    : zControl(parent, new MemoWidget(), id, "edit", style | res::MultiLine | (wantReturn ? unsigned(res::WantReturn) : 0u)),
      bound_(bound), limit_(limit), wantReturn_(wantReturn)
{
    auto* m = static_cast<MemoWidget*>(qwidget());
    m->limit = limit;
    m->wantReturn = wantReturn;
    // Return is this field's own key (a line break): the frame's keys leave it alone.
    m->setProperty("kitWantsReturn", wantReturn);
    m->setTabChangesFocus(true);
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, this] {
        // Only Windows-1252 characters, at most `limit` of them (CR LF counting two).
        const QString cur = m->toPlainText();
        RWCString ansi = toAnsiDropping(cur);
        QString back = toQString(ansi);
        int lim = limit_;
        if (lim > 0) {
            // A line break counts two because text() returns it as CR LF. With a limit of 5, "ab",
            // a break and "cd" count 1, 2, 4, 5, 6, so keep stops at 4 and the d is cut.
            int count = 0, keep = 0;
            for (; keep < back.size(); ++keep) {
                count += back[keep] == '\n' ? 2 : 1;
                if (count > lim)
                    break;
            }
            back = back.left(keep);
        }
        // The text is replaced just when it differs, because setPlainText discards the undo
        // history and moves the cursor.
        if (back != cur) {
            // Signals are blocked so that setPlainText does not call this handler again.
            QSignalBlocker b(m);
            // The cursor is read before the text is replaced, and capped because the new text may
            // be shorter.
            const int pos = std::min(static_cast<int>(back.size()), m->textCursor().position());
            m->setPlainText(back);
            QTextCursor c = m->textCursor();
            c.setPosition(pos);
            m->setTextCursor(c);
        }
    });
    showValue();
}

RWCString zEditBox::text() const
{
    // Line breaks as CR LF, as the domain code stores them.
    RWCString t = fromQString(static_cast<QPlainTextEdit*>(qwidget())->toPlainText());
    RWCString out;
    for (std::size_t i = 0; i < t.length(); ++i) {
        if (t[i] == '\n')
            out.append("\r\n");
        else
            out.append(t[i]);
    }
    return out;
}

// Drops each CR, so a CR LF reaches Qt as one line break and text() expands it again. The loaded
// text counts as unmodified afterwards.
void zEditBox::setText(const RWCString& t)
{
    RWCString plain;
    for (std::size_t i = 0; i < t.length(); ++i)
        if (t[i] != '\r')
            plain.append(t[i]);
    static_cast<QPlainTextEdit*>(qwidget())->setPlainText(toQString(plain));
    setModified(false);
}

bool zEditBox::isModified() const { return static_cast<QPlainTextEdit*>(qwidget())->document()->isModified(); }
void zEditBox::setModified(bool on) { static_cast<QPlainTextEdit*>(qwidget())->document()->setModified(on); }
void zEditBox::selectAll() { static_cast<QPlainTextEdit*>(qwidget())->selectAll(); }
void zEditBox::insert(const RWCString& text)
{
    QString t = toQString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static_cast<QPlainTextEdit*>(qwidget())->insertPlainText(t);
}
bool zEditBox::hasSelection() const { return static_cast<QPlainTextEdit*>(qwidget())->textCursor().hasSelection(); }
void zEditBox::cut() { static_cast<QPlainTextEdit*>(qwidget())->cut(); }
void zEditBox::copy() { static_cast<QPlainTextEdit*>(qwidget())->copy(); }
void zEditBox::transfer()
{
    if (bound_)
        *bound_ = text();
}
void zEditBox::showValue()
{
    if (bound_)
        setText(*bound_);
}
// ---------------------------------------------------------------- up-down

namespace {

// Two arrows stacked, repeating while held; they never take the focus from the buddy.
class UpDownWidget : public QWidget {
public:
    UpDownWidget()
    {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (QToolButton** b : {&up, &down}) {
            *b = new QToolButton(this);
            (*b)->setArrowType(b == &up ? Qt::UpArrow : Qt::DownArrow);
            (*b)->setAutoRepeat(true);
            (*b)->setFocusPolicy(Qt::NoFocus);
            (*b)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            (*b)->setIconSize(QSize(6, 6));
            box->addWidget(*b);
        }
    }
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

// Reads a whole number with spaces allowed around it: " 12 " gives 12, while an empty text, 12a or
// 1 2 fails. On failure out is untouched, so the caller keeps its own value.
bool parseWhole(const RWCString& text, int* out)
{
    const std::string t = text.str();
    std::size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    while (n > i && t[n - 1] == ' ')
        --n;
    if (i == n)
        return false;
    char* end = nullptr;
    const std::string part = t.substr(i, n - i);
    const long v = std::strtol(part.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so end must have reached the terminator.
    // The range check matters where long is wider than int.
    if (!end || *end || v < INT_MIN || v > INT_MAX)
        return false;
    *out = static_cast<int>(v);
    return true;
}

} // namespace

zUpDown::zUpDown(Window* parent, int id, unsigned style) : zControl(parent, new UpDownWidget(), id, "updown", style)
{
    auto* w = static_cast<UpDownWidget*>(qwidget());
    w->setFocusPolicy(Qt::NoFocus);
    QObject::connect(w->up, &QToolButton::clicked, w, [this] { step(1); });
    QObject::connect(w->down, &QToolButton::clicked, w, [this] { step(-1); });
}

// The buddy's hook captures this, so it is cleared here; a later arrow key would otherwise call a
// destroyed object.
zUpDown::~zUpDown() { hookBuddyKeys(false); }

// Looked up by handle on each call, so callers must expect null, as when no buddy is set or the
// window is not a zStringEdit.
zStringEdit* zUpDown::buddy() const { return buddy_ ? dynamic_cast<zStringEdit*>(Window::fromHandle(buddy_)) : nullptr; }

void zUpDown::hookBuddyKeys(bool on)
{
    zStringEdit* b = buddy();
    auto* line = b ? dynamic_cast<EditLine*>(b->qwidget()) : nullptr;
    if (!line)
        return;
    if (!on) {
        line->stepKeys = nullptr;
        return;
    }
    line->stepKeys = [this](int key) {
        step(key == Qt::Key_Up ? 1 : -1);
        // The key is consumed even when step refuses to move, so it does not fall through to
        // QLineEdit.
        return true;
    };
}

void zUpDown::setBuddy(zStringEdit* b, bool alignRight)
{
    // The old buddy must be unhooked while buddy_ still names it.
    hookBuddyKeys(false);
    buddy_ = b ? b->handle() : 0;
    if (!b)
        return;
    if (alignRight) {
        const Rect e = b->geometry();
        // The arrows are cut from the edit's right end: an edit from 10 to 110 with arrows 16 wide
        // becomes 10 to 94, and the arrows take 94 to 110. A width of zero, or one that would
        // swallow the edit, falls back to 16 or half the edit, whichever is less.
        int w = geometry().width();
        if (w <= 0 || w >= e.width())
            w = std::min(16, e.width() / 2);
        b->setGeometry(Rect{e.left, e.top, e.right - w, e.bottom});
        setGeometry(Rect{e.right - w, e.top, e.right, e.bottom});
    }
    if (arrowKeys_)
        hookBuddyKeys(true);
    // Takes over a number already in the new buddy if it is in range; otherwise writes the stored
    // position into it.
    setPosition(position());
}

// Accepts the bounds in either order. The buddy's text is not rewritten here; position() passes
// over it if it now lies outside the range.
void zUpDown::setRange(int low, int high)
{
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    pos_ = std::clamp(pos_, low_, high_);
}

void zUpDown::setPosition(int pos)
{
    pos_ = std::clamp(pos, low_, high_);
    if (zStringEdit* b = buddy())
        b->setText(RWCString(std::to_string(pos_).c_str()));
}

// What the user typed wins over pos_ if it is a whole number in range. With a range of 0 to 10, 7
// gives 7, while 12 or an empty field gives the stored position.
int zUpDown::position() const
{
    int v = 0;
    if (zStringEdit* b = buddy(); b && parseWhole(b->text(), &v) && v >= low_ && v <= high_)
        return v;
    return pos_;
}

void zUpDown::setArrowKeys(bool on)
{
    // Remembered as well as applied, so that a buddy set later is hooked too.
    arrowKeys_ = on;
    hookBuddyKeys(on);
}

bool zUpDown::step(int delta)
{
    const int from = position();
    // Just the sign of delta counts; each call moves by one at most, and zero counts as up.
    const int to = std::clamp(from + (delta < 0 ? -1 : 1), low_, high_);
    if (to == from) {
        // At the end of the range the position is still written back, which replaces unusable text
        // in the buddy.
        setPosition(from);
        return false;
    }
    // A true result from onDelta_ vetoes the step: the position stays and the parent gets no
    // message.
    if (onDelta_(this, from, to - from))
        return false;
    // Set before the message goes out, so the parent's handler reads the new position.
    setPosition(to);
    if (Window* p = parent()) {
        // The low 16 bits of the position travel in the high word. Going through uint16_t keeps a
        // negative value from spreading its sign bits upward: -1 becomes 0xFFFF.
        const auto high = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(to)));
        kit::Message m(kit::msg::VScroll, (high << 16) | PositionCode, static_cast<std::intptr_t>(handle()));
        p->sendMessage(m);
    }
    return true;
}

} // namespace kit::gui
