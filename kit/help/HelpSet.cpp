#include "kit/help/HelpSet.h"

#include "kit/desktop/Desktop.h"
#include "kit/gui/Application.h"
#include "kit/gui/QtGateway.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace kit::help {

namespace {

QString qs(const RWCString& t)
{
    return QString::fromStdString(kit::toUtf8(t));
}

RWCString rw(const QString& s)
{
    return kit::fromUtf8(s.toStdString());
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text of an HTML page as a reader sees it: tags out (with script and style content), the common
// entities decoded, white space collapsed.
QString pageText(const std::string& html)
{
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            const std::string tag = lower(html.substr(i + 1, std::min<std::size_t>(end - i - 1, 7)));
            i = end + 1;
            for (const char* skip : {"script", "style"})
                if (tag.rfind(skip, 0) == 0) {
                    const std::size_t close = lower(html).find(std::string("</") + skip, i);
                    i = close == std::string::npos ? html.size() : close;
                }
            out += ' ';
            continue;
        }
        if (c == '&') {
            const std::size_t semi = html.find(';', i);
            if (semi != std::string::npos && semi - i <= 8) {
                const std::string e = html.substr(i + 1, semi - i - 1);
                static const std::map<std::string, std::string> entities = {
                    {"amp", "&"},       {"lt", "<"},        {"gt", ">"},        {"quot", "\""},
                    {"nbsp", " "},      {"auml", "\xC3\xA4"}, {"ouml", "\xC3\xB6"}, {"aring", "\xC3\xA5"},
                    {"Auml", "\xC3\x84"}, {"Ouml", "\xC3\x96"}, {"Aring", "\xC3\x85"}, {"eacute", "\xC3\xA9"},
                    {"ndash", "-"},     {"apos", "'"}};
                if (auto it = entities.find(e); it != entities.end()) {
                    out += it->second;
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return QString::fromUtf8(out).simplified();
}

QString pageTitle(const std::string& html)
{
    const std::string l = lower(html);
    const std::size_t a = l.find("<title>");
    if (a == std::string::npos)
        return {};
    const std::size_t b = l.find("</title>", a);
    if (b == std::string::npos)
        return {};
    return pageText(html.substr(a + 7, b - a - 7));
}

bool isPageName(const std::string& file)
{
    const std::string l = lower(file);
    return l.size() > 5 && (l.ends_with(".html") || l.ends_with(".htm"));
}

// The path of a page file below the folder, or empty when the name leaves the folder or names no
// regular file there (a link is followed to its target only when that stays inside too).
fs::path pagePath(const fs::path& folder, const std::string& file)
{
    const fs::path rel = fs::path(file).lexically_normal();
    if (file.empty() || rel.is_absolute() || rel.has_root_name() || rel.empty() || *rel.begin() == "..")
        return {};
    const fs::path p = folder / rel;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return {};
    const fs::path real = fs::canonical(p, ec);
    const fs::path base = fs::canonical(folder, ec);
    if (ec)
        return {};
    const auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return b == base.end() ? p : fs::path();
}

} // namespace

// ---------------------------------------------------------------- the set's index

struct HelpSet::Data {
    fs::path folder;
    std::map<int, std::string> topics;
    std::map<int, std::string> anchors;
    std::vector<HelpPage> pages;
    std::vector<std::string> problems;
    // Page texts for the search, case-folded, read with the first search.
    std::vector<QString> texts;
    bool textsRead = false;

    void read()
    {
        std::ifstream in(folder / "topics.txt");
        if (!in) {
            problems.push_back("topics.txt: missing");
            return;
        }
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::istringstream words(line);
            std::string id, file, extra;
            if (!(words >> id) || id[0] == '#')
                continue;
            const std::string where = "topics.txt:" + std::to_string(number) + ": ";
            if (!(words >> file) || (words >> extra)) {
                problems.push_back(where + "expected \"<topic id> <page file>\"");
                continue;
            }
            if (id.find_first_not_of("0123456789") != std::string::npos || id.size() > 9) {
                problems.push_back(where + "topic id \"" + id + "\" is not a number");
                continue;
            }
            const int topic = std::stoi(id);
            // "page.html#anchor": the topic starts at that place of its page.
            if (const std::size_t hash = file.find('#'); hash != std::string::npos) {
                anchors[topic] = file.substr(hash + 1);
                file.erase(hash);
            }
            if (topics.count(topic)) {
                problems.push_back(where + "topic " + id + " listed twice");
                continue;
            }
            if (!isPageName(file) || pagePath(folder, file).empty()) {
                problems.push_back(where + "page \"" + file + "\" is missing");
                continue;
            }
            topics[topic] = file;
            if (std::none_of(pages.begin(), pages.end(), [&](const HelpPage& p) { return p.file == file; })) {
                const QString t = pageTitle(readAll(folder / file));
                pages.push_back({file, t.isEmpty() ? RWCString(file.c_str()) : rw(t)});
            }
        }
        if (!topics.count(0))
            problems.push_back("topics.txt: no contents (topic 0)");
        // The contents first in the list of pages.
        if (topics.count(0)) {
            auto it = std::find_if(pages.begin(), pages.end(), [&](const HelpPage& p) { return p.file == topics[0]; });
            std::rotate(pages.begin(), it, it + 1);
        }
    }

    void readTexts()
    {
        if (textsRead)
            return;
        textsRead = true;
        texts.reserve(pages.size());
        for (const HelpPage& p : pages)
            texts.push_back(pageText(readAll(folder / p.file)).toCaseFolded());
    }
};

namespace {

std::mutex indexMutex;

// One index per folder for the program's run: the sets do not change while it runs.
std::shared_ptr<HelpSet::Data> indexOf(const fs::path& folder)
{
    static std::map<std::string, std::pair<fs::file_time_type, std::shared_ptr<HelpSet::Data>>> cache;
    std::lock_guard lock(indexMutex);
    std::error_code ec;
    const fs::file_time_type stamp = fs::last_write_time(folder / "topics.txt", ec);
    auto& slot = cache[folder.string()];
    if (!slot.second || slot.first != stamp) {
        auto d = std::make_shared<HelpSet::Data>();
        d->folder = folder;
        d->read();
        slot = {stamp, d};
    }
    return slot.second;
}

} // namespace

RWCString setNameOf(const RWCString& helpFile)
{
    std::string t = helpFile.data();
    const std::size_t slash = t.find_last_of("\\/");
    if (slash != std::string::npos)
        t = t.substr(slash + 1);
    const std::size_t dot = t.rfind('.');
    if (dot != std::string::npos && dot > 0)
        t = t.substr(0, dot);
    return kit::foldCase(RWCString(t.c_str()));
}

HelpSet::HelpSet(const RWCString& helpFileOrName)
    : HelpSet(setNameOf(helpFileOrName), kit::folders().programFolder() / "help" / kit::toUtf8(setNameOf(helpFileOrName)))
{
}

HelpSet::HelpSet(const RWCString& name, const fs::path& folder)
    : name_(name), folder_(folder), data_(indexOf(folder))
{
}

HelpSet::~HelpSet() = default;
HelpSet::HelpSet(const HelpSet&) = default;
HelpSet& HelpSet::operator=(const HelpSet&) = default;

const RWCString& HelpSet::name() const { return name_; }
const fs::path& HelpSet::folder() const { return folder_; }
bool HelpSet::valid() const { return data_->topics.count(0) != 0; }
const std::vector<std::string>& HelpSet::problems() const { return data_->problems; }

std::string HelpSet::pageOf(int topic) const
{
    const auto it = data_->topics.find(topic);
    return it == data_->topics.end() ? std::string() : it->second;
}

std::string HelpSet::anchorOf(int topic) const
{
    const auto it = data_->anchors.find(topic);
    return it == data_->anchors.end() ? std::string() : it->second;
}

bool HelpSet::hasTopic(int topic) const { return data_->topics.count(topic) != 0; }

std::vector<int> HelpSet::topics() const
{
    std::vector<int> out;
    for (const auto& [id, file] : data_->topics)
        out.push_back(id);
    return out;
}

const std::vector<HelpPage>& HelpSet::pages() const { return data_->pages; }

std::vector<HelpPage> HelpSet::search(const RWCString& query) const
{
    const QStringList words = qs(query).toCaseFolded().split(QChar(' '), Qt::SkipEmptyParts);
    std::vector<HelpPage> hits;
    if (words.isEmpty())
        return hits;
    std::lock_guard lock(indexMutex);
    data_->readTexts();
    // Pages whose title holds the words first, then by how often the words occur; page order within.
    std::vector<std::pair<long, std::size_t>> ranked;
    for (std::size_t i = 0; i < data_->pages.size(); ++i) {
        const QString& text = data_->texts[i];
        if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return text.contains(w); }))
            continue;
        const QString title = qs(data_->pages[i].title).toCaseFolded();
        long score = std::all_of(words.begin(), words.end(), [&](const QString& w) { return title.contains(w); })
            ? 1000000L : 0L;
        for (const QString& w : words)
            score += text.count(w);
        ranked.emplace_back(-score, i);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [score, i] : ranked)
        hits.push_back(data_->pages[i]);
    return hits;
}

HelpLink HelpSet::resolveLink(const std::string& fromPage, const std::string& href) const
{
    HelpLink link;
    if (href.empty())
        return link;
    if (href[0] == '#') {
        link.kind = HelpLink::Page;
        link.page = fromPage;
        link.anchor = href.substr(1);
        return link;
    }
    // A scheme: letters, digits, "+", "-", "." before a colon (a drive letter is one too).
    const std::size_t colon = href.find(':');
    const std::size_t firstSeparator = href.find_first_of("/\\?#");
    if (colon != std::string::npos && (firstSeparator == std::string::npos || colon < firstSeparator)) {
        const std::string scheme = lower(href.substr(0, colon));
        const RWCString url(href.c_str());
        if ((scheme == "http" || scheme == "https") && kit::desktop::isAllowedUrl(url)) {
            link.kind = HelpLink::Web;
            link.url = url;
        }
        return link;
    }
    if (href[0] == '/' || href[0] == '\\' || href.find('\\') != std::string::npos)
        return link;
    const std::size_t hash = href.find('#');
    const std::string target =
        QUrl::fromPercentEncoding(QByteArray::fromStdString(href.substr(0, hash))).toStdString();
    const fs::path rel = (fs::path(fromPage).parent_path() / target).lexically_normal();
    if (!isPageName(target) || pagePath(folder_, rel.generic_string()).empty())
        return link;
    link.kind = HelpLink::Page;
    link.page = rel.generic_string();
    if (hash != std::string::npos)
        link.anchor = href.substr(hash + 1);
    return link;
}

// ---------------------------------------------------------------- the viewer

namespace {

class PageBrowser : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent) : QTextBrowser(parent) {}
    fs::path folder;
    std::string page;

protected:
    // Pictures of a page come from the set's folder only.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource || !name.isRelative())
            return {};
        const fs::path rel = (fs::path(page).parent_path() / name.path().toStdString()).lexically_normal();
        const fs::path p = pagePath(folder, rel.generic_string());
        if (p.empty())
            return {};
        return QByteArray::fromStdString(readAll(p));
    }
};

class HelpViewer : public QWidget {
public:
    HelpViewer(const HelpSet& set) : QWidget(nullptr), set_(set)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QString("helpViewer_") + qs(set.name()));
        auto* split = new QSplitter(this);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(4, 4, 4, 4);
        outer->addWidget(split);

        tabs_ = new QTabWidget(split);
        tabs_->setObjectName("tabs");
        contents_ = new QListWidget;
        contents_->setObjectName("contents");
        for (const HelpPage& p : set.pages())
            contents_->addItem(qs(p.title));
        tabs_->addTab(contents_, QString::fromUtf8("Inneh\xC3\xA5ll"));
        auto* searchTab = new QWidget;
        auto* sl = new QVBoxLayout(searchTab);
        sl->addWidget(new QLabel(QString::fromUtf8("Skriv ett eller flera ord att s\xC3\xB6ka efter:")));
        auto* row = new QHBoxLayout;
        query_ = new QLineEdit;
        query_->setObjectName("query");
        auto* go = new QPushButton(QString::fromUtf8("&S\xC3\xB6k"));
        row->addWidget(query_, 1);
        row->addWidget(go);
        sl->addLayout(row);
        hitsLabel_ = new QLabel;
        hitsLabel_->setObjectName("hitsLabel");
        sl->addWidget(hitsLabel_);
        hits_ = new QListWidget;
        hits_->setObjectName("hits");
        sl->addWidget(hits_, 1);
        tabs_->addTab(searchTab, QString::fromUtf8("S\xC3\xB6k"));

        auto* right = new QWidget(split);
        auto* rl = new QVBoxLayout(right);
        rl->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        back_ = new QPushButton(QString::fromUtf8("&Tillbaka"));
        back_->setEnabled(false);
        bar->addWidget(back_);
        bar->addStretch(1);
        rl->addLayout(bar);
        notice_ = new QLabel;
        notice_->setObjectName("notice");
        notice_->setWordWrap(true);
        notice_->setStyleSheet("QLabel { background: #fff4c0; padding: 4px; }");
        notice_->hide();
        rl->addWidget(notice_);
        browser_ = new PageBrowser(right);
        browser_->setObjectName("page");
        browser_->folder = set.folder();
        browser_->setOpenLinks(false);
        rl->addWidget(browser_, 1);
        split->setStretchFactor(1, 3);
        split->setSizes({240, 620});
        resize(900, 640);
        const QString contentsTitle = set.pages().empty() ? QString() : qs(set.pages().front().title);
        setWindowTitle(QString::fromUtf8("Hj\xC3\xA4lp") + (contentsTitle.isEmpty() ? "" : " - " + contentsTitle));

        QObject::connect(contents_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            showPage(set_.pages()[static_cast<std::size_t>(contents_->row(item))].file, {}, true);
        });
        QObject::connect(contents_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            showPage(set_.pages()[static_cast<std::size_t>(contents_->row(item))].file, {}, true);
        });
        auto runSearch = [this] { search(rw(query_->text())); };
        QObject::connect(go, &QPushButton::clicked, this, runSearch);
        query_->installEventFilter(this);
        auto openHit = [this](QListWidgetItem* item) {
            const int i = hits_->row(item);
            if (i >= 0 && static_cast<std::size_t>(i) < hitPages_.size())
                showPage(hitPages_[static_cast<std::size_t>(i)], {}, true);
        };
        QObject::connect(hits_, &QListWidget::itemActivated, this, openHit);
        QObject::connect(hits_, &QListWidget::itemClicked, this, openHit);
        QObject::connect(back_, &QPushButton::clicked, this, [this] {
            if (history_.empty())
                return;
            const auto [page, anchor] = history_.back();
            history_.pop_back();
            showPage(page, anchor, false);
        });
        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            follow(url.toString().toStdString());
        });
    }

    // Enter in the query runs the search whoever else watches the keys.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == query_ && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                search(rw(query_->text()));
                return true;
            }
        }
        return QWidget::eventFilter(watched, e);
    }

    void showPage(const std::string& page, const std::string& anchor, bool remember)
    {
        if (remember && !browser_->page.empty())
            history_.emplace_back(browser_->page, std::string());
        back_->setEnabled(!history_.empty());
        notice_->hide();
        if (page != browser_->page) {
            browser_->page = page;
            browser_->setHtml(QString::fromUtf8(readAll(set_.folder() / page)));
        }
        if (anchor.empty())
            browser_->verticalScrollBar()->setValue(0);
        else
            browser_->scrollToAnchor(QString::fromStdString(anchor));
        for (std::size_t i = 0; i < set_.pages().size(); ++i)
            if (set_.pages()[i].file == page) {
                const QSignalBlocker block(contents_);
                contents_->setCurrentRow(static_cast<int>(i));
            }
    }

    void showNotice(const QString& text)
    {
        notice_->setText(text);
        notice_->show();
    }

    void openSearch(const RWCString& query)
    {
        tabs_->setCurrentIndex(1);
        query_->setText(qs(query));
        if (!query.isNull() && query.length() > 0)
            search(query);
        query_->setFocus();
    }

    void search(const RWCString& query)
    {
        hits_->clear();
        hitPages_.clear();
        for (const HelpPage& p : set_.search(query)) {
            hits_->addItem(qs(p.title));
            hitPages_.push_back(p.file);
        }
        hitsLabel_->setText(hitPages_.empty() ? QString::fromUtf8("Inga sidor hittades.")
                                              : QString::number(hitPages_.size()) + QString::fromUtf8(" sidor hittades."));
    }

    void follow(const std::string& href)
    {
        const HelpLink link = set_.resolveLink(browser_->page, href);
        switch (link.kind) {
        case HelpLink::Page:
            showPage(link.page, link.anchor, link.page != browser_->page);
            break;
        case HelpLink::Web:
            kit::desktop::openUrl(link.url);
            break;
        case HelpLink::Refused:
            showNotice(QString::fromUtf8("L\xC3\xA4nken leder utanf\xC3\xB6r hj\xC3\xA4lpen och f\xC3\xB6ljs inte."));
            break;
        }
    }

    void bringForward()
    {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
    }

    const std::string& page() const { return browser_->page; }
    QString notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

private:
    HelpSet set_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* query_ = nullptr;
    QLabel* hitsLabel_ = nullptr;
    QListWidget* hits_ = nullptr;
    std::vector<std::string> hitPages_;
    QPushButton* back_ = nullptr;
    QLabel* notice_ = nullptr;
    PageBrowser* browser_ = nullptr;
    std::vector<std::pair<std::string, std::string>> history_;
};

// While a modal dialog runs, a viewer opened from it becomes its window so that the person can use
// both; when the dialog goes away the viewer is a window of its own again.
class ModalWatch : public QObject {
public:
    ModalWatch(QWidget* modal, HelpViewer* viewer) : QObject(modal), modal_(modal), viewer_(viewer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == modal_ && e->type() == QEvent::Hide && viewer_ && viewer_->parentWidget() == modal_) {
            const QRect g = viewer_->geometry();
            viewer_->setParent(nullptr, Qt::Window);
            viewer_->setGeometry(g);
            viewer_->show();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* modal_;
    QPointer<HelpViewer> viewer_;
};

std::map<std::string, QPointer<HelpViewer>>& viewers()
{
    static std::map<std::string, QPointer<HelpViewer>> v;
    return v;
}

HelpViewer* viewerFor(const HelpSet& set)
{
    if (!set.valid())
        return nullptr;
    kit::gui::ensureApplication();
    QPointer<HelpViewer>& slot = viewers()[set.folder().string()];
    if (!slot)
        slot = new HelpViewer(set);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != slot && slot->parentWidget() != modal) {
        const QRect g = slot->geometry();
        slot->setParent(modal, Qt::Window);
        slot->setGeometry(g);
        modal->installEventFilter(new ModalWatch(modal, slot));
    }
    slot->bringForward();
    return slot;
}

} // namespace

bool HelpSet::showTopic(int topic)
{
    HelpViewer* v = viewerFor(*this);
    if (!v)
        return false;
    if (hasTopic(topic)) {
        v->showPage(pageOf(topic), anchorOf(topic), true);
    } else {
        v->showPage(pageOf(0), {}, true);
        v->showNotice(QString::fromUtf8("Hj\xC3\xA4lpavsnitt %1 finns inte. Inneh\xC3\xA5llet visas i st\xC3\xA4llet.")
                          .arg(topic));
    }
    return true;
}

bool HelpSet::showContents()
{
    return showTopic(0);
}

bool HelpSet::showSearch(const RWCString& query)
{
    HelpViewer* v = viewerFor(*this);
    if (!v)
        return false;
    if (v->page().empty())
        v->showPage(pageOf(0), {}, false);
    v->openSearch(query);
    return true;
}

std::string HelpSet::shownPage() const
{
    const auto it = viewers().find(folder_.string());
    return it != viewers().end() && it->second ? it->second->page() : std::string();
}

RWCString HelpSet::shownNotice() const
{
    const auto it = viewers().find(folder_.string());
    return it != viewers().end() && it->second ? rw(it->second->notice()) : RWCString();
}

void HelpSet::closeAll()
{
    auto& all = viewers();
    for (auto& [folder, v] : all)
        if (v)
            delete v.data();
    all.clear();
}

int HelpSet::openViewers()
{
    int n = 0;
    for (const auto& [folder, v] : viewers())
        n += v ? 1 : 0;
    return n;
}

DesktopRequest topicRequest(const RWCString& helpFile, int topic)
{
    DesktopRequest r;
    r.kind = DesktopRequest::ShowHelp;
    r.target = helpFile;
    r.helpContext = topic;
    return r;
}

DesktopRequest searchRequest(const RWCString& helpFile)
{
    DesktopRequest r = topicRequest(helpFile, 0);
    r.topic = "search";
    return r;
}

bool carryOut(const DesktopRequest& request)
{
    if (request.kind != DesktopRequest::ShowHelp)
        return false;
    HelpSet set(request.target);
    if (request.topic == "search")
        return set.showSearch();
    return set.showTopic(request.helpContext);
}

void installGatewayHelp()
{
    kit::gui::setHelpHandler(&carryOut);
}

} // namespace kit::help
