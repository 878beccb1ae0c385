/*
 * Answers the program's requests to the user, such as message boxes, choosers, popup menus and
 * sounds, mostly with Qt dialogs. Requests arrive at PaintSafeGateway, which installs itself as
 * the current gateway and forwards to the QtGateway it wraps. The paint counter, raised and
 * lowered around zPane::paint, tells it when a message box must not open: a plain notice is then
 * queued and shown later from the event loop, and a question gets its dismiss answer at once.
 * Texts and paths are converted between RWCString and QString on the way in and out.
 */
#include "kit/gui/QtGateway.h"

#include "kit/desktop/Desktop.h"
#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/Module.h"
#include "kit/win/Paths.h"

#include "kit/gui/Application.h"
#include "kit/gui/TypeAhead.h"
#include "kit/gui/Window.h"
#include "kit/gui/WindowImpl.h"

#include "kit/tools/CodePage.h"

#include <filesystem>
#include <string>
#include <vector>


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>


namespace kit::gui {

namespace {

// A count and not a flag, because one paint can run inside another; each enterPaint needs its
// leavePaint.
int g_painting = 0;

QWidget* ownerWidget(WindowId owner)
{
    // A known handle gives the top-level window around it, or no parent when it has no widget; an
    // unknown handle falls back to the active window.
    if (Window* w = Window::fromHandle(owner))
        return w->qwidget() ? w->qwidget()->window() : nullptr;
    return QApplication::activeWindow();
}

QString boxText(const RWCString& t)
{
    QString s = toQString(t);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// The program's path text of a chooser's path; a name outside Windows-1252 cannot be used.
std::optional<RWCString> pathText(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    bool lossless = true;
    RWCString t = fromQString(path, &lossless);
    if (!lossless) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Veltoran"),
                             QStringLiteral("Namnet innehåller tecken som programmet inte kan hantera."));
        return std::nullopt;
    }
    return kit::internalPath(t);
}

// Some fonts draw the marks of a capital (the dots of Ö, the ring of Å) above their ascent, where the
// label of a box cuts them off. A label whose text can be selected draws it as a document clipped to
// its lines, marks and all: the label is drawn as plain text, which is clipped only where its lines do
// not fit, and it gets room above its first line for the marks and room for all its lines.
void giveRoomForMarks(QMessageBox& box)
{
    // The label is found by the object name Qt gives it inside a message box; without such a label
    // the box stays as it is.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics fm(label->font());
    const QString text = label->text();
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    if (firstLine.isEmpty())
        return;
    // The tight rectangle's top is negative above the baseline: a top of -14 with an ascent of 12
    // means the marks need 2 more pixels.
    const int over = -fm.tightBoundingRect(firstLine).top() - fm.ascent();
    if (over <= 0)
        return;
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    const QMargins m = label->contentsMargins();
    label->setContentsMargins(m.left(), m.top() + over, m.right(), m.bottom());
    // No word-wrap flag is given, so the height counts only the line breaks in the text itself.
    const int lines = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text).height();
    label->setMinimumHeight(m.top() + over + m.bottom() + lines + 1);
}

void fillMenu(QMenu& m, const std::vector<kit::MenuItem>& items)
{
    for (const kit::MenuItem& it : items) {
        // Only a filled submenu becomes a nested menu; a popup without entries falls through and
        // is added as an ordinary item.
        if (!it.submenu.empty()) {
            QMenu* sub = m.addMenu(toQString(it.text));
            fillMenu(*sub, it.submenu);
            sub->setEnabled(it.enabled);
            continue;
        }
        // The form PopupMenu::addSeparator and separators from a resource arrive in.
        if (it.id == 0 && it.text.isNull()) {
            m.addSeparator();
            continue;
        }
        QAction* a = m.addAction(toQString(it.text));
        a->setData(it.id);
        a->setEnabled(it.enabled);
        // Qt ignores setChecked on an action that is not checkable, so this comes first. Unchecked
        // items stay plain, without an empty check box.
        a->setCheckable(it.checked);
        a->setChecked(it.checked);
    }
}

} // namespace

bool painting() { return g_painting > 0; }

void enterPaint() { ++g_painting; }
void leavePaint() { --g_painting; }

int QtGateway::messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style)
{
    // The style packs several choices into one number: the masks pick out the button set, the icon
    // and the default button separately.
    const unsigned buttons = style & kit::mb::ButtonMask;
    QMessageBox box(ownerWidget(owner));
    box.setWindowTitle(toQString(caption));
    box.setText(boxText(text));
    // Has to follow setText, because it measures the text already in the label.
    giveRoomForMarks(box);
    // A box that asks carries the question mark: the stop sign marks an error, never a choice.
    const bool asks = buttons == kit::mb::YesNo || buttons == kit::mb::YesNoCancel;
    switch (style & kit::mb::IconMask) {
    case kit::mb::IconStop: box.setIcon(asks ? QMessageBox::Question : QMessageBox::Critical); break;
    case kit::mb::IconQuestion: box.setIcon(QMessageBox::Question); break;
    case kit::mb::IconExclamation: box.setIcon(QMessageBox::Warning); break;
    case kit::mb::IconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B {
        const char16_t* text;
        // The answer handed back to the caller, independent of Qt's own result codes.
        int code;
        QMessageBox::ButtonRole role;
    };
    std::vector<B> bs;
    switch (buttons) {
    case kit::mb::OkCancel: bs = {{u"OK", 1, QMessageBox::AcceptRole}, {u"Avbryt", 2, QMessageBox::RejectRole}}; break;
    case kit::mb::AbortRetryIgnore:
        bs = {{u"&Avbryt", 3, QMessageBox::RejectRole}, {u"&Försök igen", 4, QMessageBox::AcceptRole},
              {u"&Ignorera", 5, QMessageBox::AcceptRole}};
        break;
    case kit::mb::YesNoCancel:
        bs = {{u"&Ja", 6, QMessageBox::YesRole}, {u"&Nej", 7, QMessageBox::NoRole}, {u"Avbryt", 2, QMessageBox::RejectRole}};
        break;
    case kit::mb::YesNo: bs = {{u"&Ja", 6, QMessageBox::YesRole}, {u"&Nej", 7, QMessageBox::NoRole}}; break;
    case kit::mb::RetryCancel:
        bs = {{u"&Försök igen", 4, QMessageBox::AcceptRole}, {u"Avbryt", 2, QMessageBox::RejectRole}};
        break;
    default: bs = {{u"OK", 1, QMessageBox::AcceptRole}}; break;
    }
    // Ties each Qt button to its answer, in the order of the list above; the default button is
    // picked by that position.
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (const B& b : bs)
        map.emplace_back(box.addButton(QString::fromUtf16(b.text), b.role), b.code);
    // The shift makes a position of the masked bits: 0x100 becomes 1, the second button. A
    // position beyond the last button sets no default here.
    const std::size_t def = ((style & kit::mb::DefButtonMask) >> 8);
    if (def < map.size())
        box.setDefaultButton(static_cast<QPushButton*>(map[def].first));
    // Escape gives the answer a box closed without a choice gives.
    const int dismiss = kit::mb::dismissAnswer(style);
    for (auto& [btn, code] : map)
        if (code == dismiss)
            box.setEscapeButton(btn);
    // Keys typed before the question was shown do not answer it.
    const TypeAheadGuard typedBefore;
    // From the moment it closes: keys already on their way are delivered before exec returns.
    QObject::connect(&box, &QDialog::finished, &box, [] { dropAnswerKeysAfterQuestion(); });
    // Runs an event loop of its own, so posted calls and repaints of other windows go on while the
    // box is open.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [btn, code] : map)
        if (btn == clicked)
            return code;
    // Reached when no button of the map was clicked.
    return dismiss;
}

bool QtGateway::runModal(kit::ModalDialog& dialog) { return dialog.exec(); }

int QtGateway::trackPopup(WindowId owner, const std::vector<kit::MenuItem>& items, Point point, unsigned flags)
{
    (void)owner;
    (void)flags;
    if (items.empty())
        return 0;
    QMenu m(ownerWidget(owner));
    fillMenu(m, items);
    QAction* a = m.exec(QPoint(point.x, point.y));
    // A menu closed without a choice gives no action and so 0, which is why an item that should be
    // noticed needs an id other than 0.
    return a ? a->data().toInt() : 0;
}

namespace {
// The program names folders the Windows way ("c:\\deklarationer"); the chooser needs the real folder.
QString osPath(const RWCString& text)
{
    // An empty result makes the file dialog start in its own default folder.
    if (text.isNull())
        return QString();
    const std::filesystem::path p = kit::resolve(text);
    return p.empty() ? QString() : QString::fromUtf8(p.string().c_str());
}

// Qt ships no Swedish texts for its file dialog: the chooser gets the program's own.
void swedishTexts(QFileDialog& d, bool save)
{
    // The labels below, and the layout browseForFolder adds its status line to, belong to Qt's own
    // dialog, so the platform's native one is turned off.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Leta i:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Filnamn:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Filformat:"));
    d.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Spara") : QStringLiteral("Öppna"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
}

// A chooser's filter line: the description, with the patterns in brackets unless it already ends with them.
QString filterLine(const kit::FileFilter& f)
{
    QString pats = toQString(f.patterns);
    // Qt separates patterns with spaces: the description "Text" with "*.txt;*.log" gives "Text
    // (*.txt *.log)".
    pats.replace(';', ' ');
    const QString description = toQString(f.description).trimmed();
    const QString tail = QStringLiteral("(") + pats + QStringLiteral(")");
    if (description.endsWith(tail))
        return description;
    return description.isEmpty() ? tail : description + QLatin1Char(' ') + tail;
}

// A proposed name with wildcards ("*.dk7") only repeats the filter: the name field stays empty.
bool isProposedName(const RWCString& name)
{
    return !name.isNull() && name.first('*') == RW_NPOS && name.first('?') == RW_NPOS;
}
} // namespace

std::optional<RWCString> QtGateway::chooseFile(const kit::FileRequest& r)
{
    QStringList filters;
    for (const kit::FileFilter& f : r.filters)
        filters << filterLine(f);
    const bool save = r.kind == kit::FileRequest::Save;
    // Qt expects the filter lines in one string, parted by double semicolons.
    QFileDialog d(ownerWidget(r.owner), toQString(r.title), osPath(r.folder), filters.join(";;"));
    swedishTexts(d, save);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.confirmOverwrite)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    // An index outside the list is ignored and the dialog keeps its own first choice.
    if (r.filterIndex >= 0 && r.filterIndex < filters.size())
        d.selectNameFilter(filters[r.filterIndex]);
    if (isProposedName(r.name))
        d.selectFile(toQString(r.name));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = d.selectedFiles().first();
    // Only a saved name without any suffix gets the default one: "a" with "txt" becomes "a.txt",
    // while "a.b" stays as typed.
    if (save && !path.isEmpty() && !r.defaultExtension.isNull() && QFileInfo(path).suffix().isEmpty())
        path += '.' + toQString(r.defaultExtension);
    return pathText(path);
}

std::optional<RWCString> QtGateway::chooseFolder(WindowId owner, const RWCString& title, const RWCString& start)
{
    // With empty events neither callback is set, so this is the same dialog without reactions to
    // the selection.
    return browseForFolder(owner, title, start, kit::FolderEvents{});
}

namespace {

// The folder dialog as its events see it: a status line below the dialog's own controls.
class FolderDialogView : public kit::FolderChooserView {
public:
    FolderDialogView(QFileDialog& dialog, QLabel& status) : dialog_(dialog), status_(status) {}
    void showSelection(const RWCString& folder) override
    {
        const QString path = osPath(folder);
        // A folder that does not exist, or a path that is a file, leaves the dialog's selection
        // unchanged.
        if (path.isEmpty() || !QFileInfo(path).isDir())
            return;
        // Opens the parent and then selects the folder in it, so that the folder itself is the
        // choice and not merely the place being looked at.
        dialog_.setDirectory(QFileInfo(path).absolutePath());
        dialog_.selectFile(path);
    }
    void showStatusText(const RWCString& text) override { status_.setText(toQString(text)); }

private:
    QFileDialog& dialog_;
    QLabel& status_;
};

} // namespace

std::optional<RWCString> QtGateway::browseForFolder(WindowId owner, const RWCString& title, const RWCString& start,
                                                    const kit::FolderEvents& events)
{
    QFileDialog d(ownerWidget(owner), toQString(title), osPath(start));
    swedishTexts(d, false);
    d.setLabelText(QFileDialog::Accept, QStringLiteral("Välj"));
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    // The dialog is the label's parent and deletes it.
    auto* status = new QLabel(&d);
    status->setObjectName(QStringLiteral("kitFolderStatus"));
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (auto* grid = qobject_cast<QGridLayout*>(d.layout()))
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    FolderDialogView view(d, *status);
    if (events.selectionChanged)
        QObject::connect(&d, &QFileDialog::currentChanged, &d, [&](const QString& path) {
            bool lossless = true;
            const RWCString text = fromQString(path, &lossless);
            // A path that does not fit the program's character set is reported as an empty string,
            // the same as no selection.
            events.selectionChanged(view, lossless && !path.isEmpty() ? kit::internalPath(text) : RWCString());
        });
    if (events.initialized)
        events.initialized(view);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return pathText(d.selectedFiles().first());
}

std::optional<kit::PrinterChoice> QtGateway::choosePrinter(const kit::PrinterRequest& r)
{
    QDialog d(ownerWidget(r.owner));
    d.setWindowTitle(QStringLiteral("Skriv ut"));
    auto* form = new QFormLayout(&d);
    auto* printer = new QLineEdit(toQString(r.printer));
    auto* copies = new QSpinBox;
    copies->setRange(1, 999);
    // A request for 0 copies starts at 1, and the spin box's range caps large values at 999.
    copies->setValue(std::max(1, r.copies));
    auto* from = new QSpinBox;
    auto* to = new QSpinBox;
    const int maxPage = std::max(r.maxPage, 0);
    from->setRange(0, maxPage);
    to->setRange(0, maxPage);
    // The spin box pulls the value into its range: page 12 of at most 10 shows as 10.
    from->setValue(r.fromPage);
    to->setValue(r.toPage);
    auto* collate = new QCheckBox(QStringLiteral("Sortera"));
    collate->setChecked(r.collate);
    form->addRow(QStringLiteral("Skrivare:"), printer);
    form->addRow(QStringLiteral("Antal exemplar:"), copies);
    // Without a page count the two boxes are not offered; their range is then 0 to 0, so the
    // choice returns 0 for both pages.
    if (maxPage > 0) {
        form->addRow(QStringLiteral("Från sida:"), from);
        form->addRow(QStringLiteral("Till sida:"), to);
    }
    form->addRow(collate);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
    form->addRow(bb);
    QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    kit::PrinterChoice c;
    c.printer = fromQString(printer->text());
    c.copies = copies->value();
    c.fromPage = from->value();
    c.toPage = to->value();
    c.collate = collate->isChecked();
    return c;
}

bool QtGateway::printSetup(WindowId owner, kit::PrintSetup& s)
{
    QDialog d(ownerWidget(owner));
    d.setWindowTitle(QStringLiteral("Utskriftsformat"));
    auto* form = new QFormLayout(&d);
    auto* printer = new QLineEdit(toQString(s.printer));
    auto* paper = new QComboBox;
    // The number attached to each entry is what is written back to the setup; the text is only
    // shown.
    paper->addItem(QStringLiteral("A4"), 9);
    paper->addItem(QStringLiteral("A3"), 8);
    paper->addItem(QStringLiteral("A5"), 11);
    // findData gives -1 for a value not in the list, which becomes the first entry. A paper size
    // unknown here is therefore replaced by A4 when the user accepts; the orientation and duplex
    // lists work the same way.
    paper->setCurrentIndex(std::max(0, paper->findData(s.paperSize)));
    auto* orient = new QComboBox;
    orient->addItem(QStringLiteral("Stående"), 1);
    orient->addItem(QStringLiteral("Liggande"), 2);
    orient->setCurrentIndex(std::max(0, orient->findData(s.orientation)));
    auto* duplex = new QComboBox;
    duplex->addItem(QStringLiteral("Enkelsidigt"), 1);
    duplex->addItem(QStringLiteral("Dubbelsidigt, långsida"), 2);
    duplex->addItem(QStringLiteral("Dubbelsidigt, kortsida"), 3);
    duplex->setCurrentIndex(std::max(0, duplex->findData(s.duplex)));
    auto* copies = new QSpinBox;
    copies->setRange(1, 999);
    copies->setValue(std::max(1, s.copies));
    form->addRow(QStringLiteral("Skrivare:"), printer);
    form->addRow(QStringLiteral("Papper:"), paper);
    form->addRow(QStringLiteral("Orientering:"), orient);
    form->addRow(QStringLiteral("Dubbelsidigt:"), duplex);
    form->addRow(QStringLiteral("Antal exemplar:"), copies);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
    form->addRow(bb);
    QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return false;
    // The setup is written only after the dialog was accepted; cancelling leaves it as it came in.
    s.printer = fromQString(printer->text());
    s.paperSize = paper->currentData().toInt();
    s.orientation = orient->currentData().toInt();
    s.duplex = duplex->currentData().toInt();
    s.copies = copies->value();
    return true;
}

bool QtGateway::chooseFont(WindowId owner, kit::FontChoice& font)
{
    QFont initial(QString::fromStdString(kit::toUtf8(font.face)));
    // Sizes are kept in tenths of a point: 105 is 10.5 points here, and rounding on the way back
    // gives 105 again.
    initial.setPointSizeF(font.tenthsOfPoint / 10.0);
    // A weight of 0 becomes 100, and anything above 900 becomes 900.
    initial.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    initial.setItalic(font.italic);
    initial.setUnderline(font.underline);
    initial.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, ownerWidget(owner), QStringLiteral("Teckensnitt"));
    if (!ok)
        return false;
    bool lossless = true;
    RWCString face = fromQString(f.family(), &lossless);
    // A family name that cannot be converted without loss keeps the face the caller had, while
    // size, weight and style still follow the choice.
    if (lossless)
        font.face = face;
    font.tenthsOfPoint = static_cast<int>(std::lround(f.pointSizeF() * 10));
    font.weight = f.weight();
    font.italic = f.italic();
    font.underline = f.underline();
    font.strikeOut = f.strikeOut();
    return true;
}

std::filesystem::path soundFile(const RWCString& text)
{
    if (text.isNull())
        return {};
    std::error_code ec;
    std::filesystem::path p;
    // A bare name, without a slash, backslash or colon, is looked for in the program folder;
    // anything else is resolved as one of the program's paths.
    if (text.first("\\/:") == RW_NPOS)
        p = kit::folders().programFolder() / kit::toUtf8(text);
    else
        p = kit::resolve(text);
    // The error code overload makes a file that cannot be examined count as absent instead of
    // throwing. An empty path tells playSound to stay silent.
    return !p.empty() && std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path();
}

namespace {

using PlaySoundFn = void (*)(const char* path);

// The sound module (kit/gui/sound), opened with the first sound: beside the executable, else in the
// program folder, else by the loader's search.
PlaySoundFn soundPlayer()
{
    // The cast checks nothing: the exported function has to keep exactly the signature of
    // PlaySoundFn.
    const auto fn = reinterpret_cast<PlaySoundFn>(kit::moduleSymbol("libvt_sound.so", "vt_play_sound"));
    // Keeps a missing module to one log line per run; later sounds are skipped without another.
    static bool told = false;
    if (!fn && !told) {
        told = true;
        kit::log("Ljud kan inte spelas: libvt_sound.so saknas");
    }
    return fn;
}

} // namespace

void QtGateway::playSound(const RWCString& file)
{
    const std::filesystem::path p = soundFile(file);
    if (p.empty())
        return;
    if (const PlaySoundFn play = soundPlayer())
        play(p.c_str());
}

namespace {

std::function<bool(const kit::DesktopRequest&)>& helpHandler()
{
    // Created on first use, so a handler can be set at any point of the program's start.
    static std::function<bool(const kit::DesktopRequest&)> h;
    return h;
}

} // namespace

void setHelpHandler(std::function<bool(const kit::DesktopRequest&)> handler)
{
    // An empty function takes the handler away again, and help requests then return false.
    helpHandler() = std::move(handler);
}

bool QtGateway::desktop(const kit::DesktopRequest& r)
{
    // kit/desktop checks each request again and carries it out without a shell; help is kit/help's.
    if (r.kind == kit::DesktopRequest::ShowHelp)
        return helpHandler() ? helpHandler()(r) : false;
    return kit::desktop::execute(r);
}

// ---------------------------------------------------------------- questions kept out of painting

struct PaintSafeGateway::State {
    explicit State(kit::Gateway& g) : inner(g) {}
    struct Box {
        WindowId owner;
        RWCString text, caption;
        unsigned style;
    };
    kit::Gateway& inner;
    // Notices in the order they were asked for; the oldest is shown first.
    std::vector<Box> queue;
    // True while a flush waits in the event loop, so several notices from one paint share a single
    // posted call.
    bool flushPosted = false;

    static void postFlush(const std::shared_ptr<State>& s)
    {
        if (s->flushPosted)
            return;
        s->flushPosted = true;
        // Only a weak pointer is posted: if the gateway is destroyed before the loop gets here,
        // the call does nothing. Once locked, the state stays alive while the boxes are shown,
        // even if the gateway goes meanwhile.
        postToGui([weak = std::weak_ptr<State>(s)] {
            if (auto s = weak.lock())
                flush(s);
        });
    }

    // Shows the queued boxes one after another, from the loop; a paint still running (a box shown
    // from inside a nested paint) puts it off again.
    static void flush(const std::shared_ptr<State>& s)
    {
        // Cleared before any box opens, so a notice queued while one is showing can post a flush
        // of its own.
        s->flushPosted = false;
        while (!s->queue.empty()) {
            if (painting()) {
                postFlush(s);
                return;
            }
            // Copied and taken off the queue before it is shown, because the box runs an event
            // loop in which more notices can be queued or another flush can start; a notice left
            // in place could appear twice.
            const Box b = s->queue.front();
            s->queue.erase(s->queue.begin());
            s->inner.messageBox(b.owner, b.text, b.caption, b.style);
        }
    }
};

// Installing hands back the gateway that was current until now, and the destructor puts it back.
// Guards set up on top of each other must therefore be destroyed in reverse order.
PaintSafeGateway::PaintSafeGateway(kit::Gateway& inner)
    : state_(std::make_shared<State>(inner)), previous_(kit::installGateway(this))
{
}

PaintSafeGateway::~PaintSafeGateway() { kit::installGateway(previous_); }

std::size_t PaintSafeGateway::queued() const { return state_->queue.size(); }

int PaintSafeGateway::messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style)
{
    if (!painting())
        return state_->inner.messageBox(owner, text, caption, style);
    // A notice with only an OK button has one possible answer, so the caller can have it now and
    // the box can wait.
    if ((style & kit::mb::ButtonMask) == kit::mb::Ok) {
        state_->queue.push_back(State::Box{owner, text, caption, style});
        State::postFlush(state_);
        return kit::mb::IdOk;
    }
    // A question cannot be put off, since the caller needs the answer to go on; it gets the one
    // that closing the box without a choice would give.
    kit::log("Fråga under ritning besvarad utan val: " + text);
    return kit::mb::dismissAnswer(style);
}

// This request and those below are forwarded during painting too; only messageBox looks at the
// paint counter.
bool PaintSafeGateway::runModal(kit::ModalDialog& dialog) { return state_->inner.runModal(dialog); }

int PaintSafeGateway::trackPopup(WindowId owner, const std::vector<kit::MenuItem>& items, Point point, unsigned flags)
{
    return state_->inner.trackPopup(owner, items, point, flags);
}

std::optional<RWCString> PaintSafeGateway::chooseFile(const kit::FileRequest& request)
{
    return state_->inner.chooseFile(request);
}

std::optional<RWCString> PaintSafeGateway::browseForFolder(WindowId owner, const RWCString& title,
                                                          const RWCString& start, const kit::FolderEvents& events)
{
    // Folder events need a gateway that is also a FolderBrowser; with any other the user gets the
    // plain chooser and the events are never called.
    if (auto* browser = dynamic_cast<kit::FolderBrowser*>(&state_->inner))
        return browser->browseForFolder(owner, title, start, events);
    return state_->inner.chooseFolder(owner, title, start);
}

std::optional<RWCString> PaintSafeGateway::chooseFolder(WindowId owner, const RWCString& title, const RWCString& start)
{
    return state_->inner.chooseFolder(owner, title, start);
}

std::optional<kit::PrinterChoice> PaintSafeGateway::choosePrinter(const kit::PrinterRequest& request)
{
    return state_->inner.choosePrinter(request);
}

bool PaintSafeGateway::printSetup(WindowId owner, kit::PrintSetup& setup) { return state_->inner.printSetup(owner, setup); }

bool PaintSafeGateway::chooseFont(WindowId owner, kit::FontChoice& font) { return state_->inner.chooseFont(owner, font); }

void PaintSafeGateway::playSound(const RWCString& file) { state_->inner.playSound(file); }

bool PaintSafeGateway::desktop(const kit::DesktopRequest& request) { return state_->inner.desktop(request); }

QtGateway& installQtGateway()
{
    // Declared before the guard that refers to it, and so destroyed after it.
    static QtGateway g;
    static PaintSafeGateway guard(g);
    // The guard's constructor installs it on the first call only; this line puts it back in place
    // on later calls, when another gateway may have been installed since.
    kit::installGateway(&guard);
    // Returns the inner gateway and not the guard: a message box asked for directly on it does not
    // go through the paint check.
    return g;
}

} // namespace kit::gui
