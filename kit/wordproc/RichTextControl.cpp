/*
 * Wraps a QTextEdit as a kit control and moves its document to and from files. Loading decides
 * from the bytes whether they are HTML, plain text or something to refuse; saving writes HTML,
 * which loadFile recognises again by its opening tag. The editing calls pass straight through to
 * the widget. Qt's own modified flag on the document is the one record of unsaved changes.
 */
#include "kit/wordproc/RichTextControl.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <QKeyEvent>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextEdit>

#include <fstream>
#include <iterator>
#include <string>

namespace kit {

namespace {

QTextEdit* editor(const kit::gui::zControl& c)
{
    return static_cast<QTextEdit*>(c.qwidget());
}

// Looks at the first 512 characters, in lower case and without leading blanks. The "<body" test
// also catches HTML that starts with something else, such as a comment.
bool looksLikeHtml(const QString& text)
{
    const QString head = text.left(512).trimmed().toLower();
    return head.startsWith("<!doctype html") || head.startsWith("<html") || head.contains("<body");
}

} // namespace

RichTextControl::RichTextControl(kit::gui::Window* parent, int id)
    : zGenericControl(parent, id, new QTextEdit(), "richtext")
{
    editor(*this)->setAcceptRichText(true);
}

RichTextControl::~RichTextControl() = default;

// An empty file is neither binary nor foreign, so it loads as empty plain text and gives true.
bool RichTextControl::loadFile(const RWCString& file)
{
    QTextEdit* e = editor(*this);
    e->clear();
    bool ok = false;
    std::ifstream in(resolve(file), std::ios::binary);
    if (in) {
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Decoding comes before the hasError test below, as the decoder notes a broken sequence
        // while it converts.
        const QString text = utf8(QByteArray::fromStdString(bytes));
        // Another program's format: binary bytes, a broken UTF-8 text or a formatted text of its own.
        const bool binary = bytes.find('\0') != std::string::npos;
        const bool foreign = bytes.rfind("{\\rtf", 0) == 0;
        if (!utf8.hasError() && !binary && !foreign) {
            if (looksLikeHtml(text))
                e->setHtml(text);
            else
                e->setPlainText(text);
            ok = true;
        }
    }
    e->document()->setModified(false);
    return ok;
}

bool RichTextControl::saveFile(const RWCString& file)
{
    const QByteArray html = editor(*this)->toHtml().toUtf8();
    AtomicFile out(file);
    // The old file is replaced at commit, which is reached after a complete write.
    return out.isOpen() && out.write(html.constData(), static_cast<std::size_t>(html.size())) && out.commit();
}

bool RichTextControl::isModified() const
{
    return editor(*this)->document()->isModified();
}

void RichTextControl::setModified(bool on)
{
    editor(*this)->document()->setModified(on);
}

void RichTextControl::sendKey(Key key)
{
    // Indexed by the Key value, so the order must follow the enum: PageUp is 3 and gives
    // Qt::Key_PageUp.
    static constexpr Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                        Qt::Key_Tab};
    const Qt::Key k = kKeys[static_cast<int>(key)];
    const QString text = key == Key::Enter ? QStringLiteral("\r") : key == Key::Tab ? QStringLiteral("\t") : QString();
    // Straight to the editor: the frame's accelerators would turn these keys back into commands.
    QObject* e = editor(*this);
    // Called through QObject, where event() is public; QTextEdit declares it protected.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    e->event(&press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    e->event(&release);
}

void RichTextControl::undo() { editor(*this)->undo(); }
void RichTextControl::cut() { editor(*this)->cut(); }
void RichTextControl::copy() { editor(*this)->copy(); }
void RichTextControl::paste() { editor(*this)->paste(); }

RWCString RichTextControl::plainText() const
{
    return fromUtf8(editor(*this)->toPlainText().toStdString());
}

void RichTextControl::insertText(const RWCString& text)
{
    editor(*this)->insertPlainText(QString::fromStdString(toUtf8(text)));
}

} // namespace kit
