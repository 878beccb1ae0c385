#include "app/MainBars.h"

#include "app/FrameStart.h"
#include "core/NumberUtil.h"
#include "kit/gui/Display.h"
#include "kit/gui/Resources.h"

#include <cmath>
#include <functional>

using kit::gui::Rect;

// ---- MainMenu ----

MainMenu::MainMenu(int resourceId)
{
    if (resourceId)
        load(resourceId);
}

bool MainMenu::load(int resourceId)
{
    roots_.clear();
    items_.clear();
    const kit::gui::res::MenuDef* def = kit::gui::Resources::menu(resourceId);
    if (!def)
        return false;
    using D = kit::gui::res::MenuItemDef;
    std::function<Node(const D&)> convert = [&](const D& d) {
        Node n;
        n.kind = d.kind == D::Popup ? 1 : d.kind == D::Separator ? 2 : 0;
        n.id = d.id;
        n.text = d.text;
        for (const D& c : d.children)
            n.children.push_back(convert(c));
        return n;
    };
    for (const D& d : def->items)
        roots_.push_back(convert(d));
    std::function<void(const D&)> collect = [&](const D& d) {
        if (d.kind == D::Item) {
            Item it;
            it.id = d.id;
            it.text = d.text;
            it.hint = d.hint;
            it.enabled = !d.grayed;
            it.checked = d.checked;
            items_.push_back(it);
        }
        for (const D& c : d.children)
            collect(c);
    };
    for (const D& d : def->items)
        collect(d);
    return true;
}

const MainMenu::Item* MainMenu::find(int id) const
{
    for (const Item& it : items_)
        if (it.id == id)
            return &it;
    return nullptr;
}

void MainMenu::enable(int id, bool on)
{
    for (Item& it : items_)
        if (it.id == id)
            it.enabled = on;
}

void MainMenu::check(int id, bool on)
{
    for (Item& it : items_)
        if (it.id == id)
            it.checked = on;
}

bool MainMenu::isEnabled(int id) const
{
    const Item* it = find(id);
    return it && it->enabled;
}

bool MainMenu::isChecked(int id) const
{
    const Item* it = find(id);
    return it && it->checked;
}

std::vector<RWCString> MainMenu::popupTitles() const
{
    std::vector<RWCString> t;
    for (const Node& n : roots_)
        if (n.kind == 1)
            t.push_back(n.text);
    return t;
}

kit::MenuItem MainMenu::toMenuItem(const Node& n) const
{
    kit::MenuItem m;
    if (n.kind == 2)
        return m;
    m.text = n.text;
    if (n.kind == 0) {
        m.id = n.id;
        if (const Item* it = find(n.id)) {
            m.enabled = it->enabled;
            m.checked = it->checked;
        }
    }
    for (const Node& c : n.children)
        m.submenu.push_back(toMenuItem(c));
    return m;
}

std::vector<kit::MenuItem> MainMenu::popupItems(std::size_t index) const
{
    std::size_t k = 0;
    for (const Node& n : roots_) {
        if (n.kind != 1)
            continue;
        if (k++ == index) {
            std::vector<kit::MenuItem> items;
            for (const Node& c : n.children)
                items.push_back(toMenuItem(c));
            return items;
        }
    }
    return {};
}

bool MainMenu::insertBefore(int before, const std::vector<kit::MenuItem>& add)
{
    std::function<bool(std::vector<Node>&)> walk = [&](std::vector<Node>& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].kind == 0 && nodes[i].id == before) {
                std::vector<Node> ins;
                for (const kit::MenuItem& m : add) {
                    Node n;
                    n.kind = m.id == 0 || m.text.isNull() ? 2 : 0;
                    n.id = m.id;
                    n.text = m.text;
                    ins.push_back(n);
                    if (n.kind == 0 && !find(m.id)) {
                        Item it;
                        it.id = m.id;
                        it.text = m.text;
                        it.enabled = m.enabled;
                        items_.push_back(it);
                    }
                }
                nodes.insert(nodes.begin() + static_cast<long>(i), ins.begin(), ins.end());
                return true;
            }
            if (walk(nodes[i].children))
                return true;
        }
        return false;
    };
    return walk(roots_);
}

// ---- MenuRow ----

MenuRow::MenuRow(kit::gui::Window* parent, MainMenu& menu, CommandPoster post)
    : Window(parent), menu_(menu), post_(std::move(post))
{
    const auto titles = menu_.popupTitles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto* b = new kit::gui::zPushButton(this, static_cast<int>(i + 1), titles[i], false, 0);
        b->setClickHandler(kit::Callback<int(kit::gui::zPushButton*)>(this, &MenuRow::clicked));
        buttons_.push_back(b);
    }
}

void MenuRow::layout(int width)
{
    int x = 0;
    for (kit::gui::zPushButton* b : buttons_) {
        const int w = 14 + 7 * static_cast<int>(b->text().length());
        b->setGeometry(Rect::fromSize(x, 0, w, height()));
        b->show();
        x += w;
    }
    (void)width;
}

int MenuRow::clicked(kit::gui::zPushButton* b)
{
    openPopup(static_cast<std::size_t>(b->id() - 1));
    return 1;
}

int MenuRow::openPopup(std::size_t index)
{
    if (index >= buttons_.size())
        return 0;
    const Rect g = buttons_[index]->geometry();
    const Rect me = geometry();
    const int chosen = kit::gateway().trackPopup(parent() ? parent()->handle() : handle(), menu_.popupItems(index),
                                                 kit::Point{me.left + g.left, me.top + g.bottom}, 0);
    if (chosen != 0 && post_)
        post_(chosen);
    return chosen;
}

// ---- tbMainMainTools ----

const std::vector<tbMainMainTools::Button>& tbMainMainTools::buttons()
{
    static const std::vector<Button> b = {
        {691, 2, 0},     {692, 42, 32},   {696, 82, 64},   {712, 122, 96},  {698, 175, 128},
        {101, 215, 320}, {892, 255, 224}, {723, 295, 256}, {893, 335, 288}, {897, 388, 192},
        {722, 428, 384}, {721, 468, 352}, {909, 508, 160},
    };
    return b;
}

tbMainMainTools::tbMainMainTools(kit::gui::Window* parent, int pictures, std::function<void(int id)> post,
                                 long storedZoomPercent)
    : Window(parent), post_(std::move(post))
{
    kit::gui::zBitmap strip;
    strip.loadResource(pictures);

    // The zoom box takes its place from the toolbar's template (dialog units of the default font).
    Rect zoomRect = Rect::fromSize(556, 5, 74, 24);
    if (const auto* tpl = kit::gui::Resources::dialog(683))
        if (const auto* c = tpl->control(102); c && c->hasAt)
            zoomRect = Rect::fromSize(c->at.x * 2, c->at.y * 2 - 1, c->at.w * 2, 24);
    zoom_ = new kit::gui::zComboBoxStatic(this, 102, &zoomBound_, 0);
    const std::vector<unsigned char> list = kit::gui::Resources::rcdata(618);
    RWCString entry;
    for (const unsigned char ch : list) {
        if (ch == 0) {
            if (entry.isNull())
                break;
            zoom_->add(entry);
            entry = RWCString();
        } else {
            entry += static_cast<char>(ch);
        }
    }
    zoom_->setGeometry(zoomRect);
    zoom_->setToolTip("Zoom");
    zoom_->select(0);
    zoom_->show();

    for (const Button& b : buttons()) {
        kit::gui::zBitmap picture;
        if (!strip.isNull())
            picture = strip.copy(Rect{b.picture, 0, b.picture + 32, 32});
        auto* btn = new kit::gui::zBitmapButton(this, b.command, RWCString(), picture, 0);
        btn->setGeometry(Rect::fromSize(b.x, 2, 40, 39));
        btn->setClickHandler(kit::Callback<int(kit::gui::zPushButton*)>(this, &tbMainMainTools::buttonClicked));
        if (kit::gui::Resources::hasString(b.command))
            btn->setToolTip(kit::gui::Resources::string(b.command));
        else if (b.command == 101)
            btn->setToolTip("Skatteberäkning");
        btn->show();
        buttons_[b.command] = btn;
    }
    selectZoomEntry(zoomBoxIndex(static_cast<double>(storedZoomPercent), zoom_->count()));
}

RWCString tbMainMainTools::zoomText() const
{
    return zoom_->text();
}

void tbMainMainTools::selectZoomEntry(int index)
{
    if (index >= 0 && index < zoom_->count())
        zoom_->select(index);
}

kit::gui::zBitmapButton* tbMainMainTools::button(int command) const
{
    const auto it = buttons_.find(command);
    return it == buttons_.end() ? nullptr : it->second;
}

void tbMainMainTools::setZoomChangeHandler(kit::Callback<int(kit::gui::zComboBoxStatic*)> fn)
{
    zoom_->setSelectionChangeHandler(std::move(fn));
}

int tbMainMainTools::buttonClicked(kit::gui::zPushButton* b)
{
    if (post_)
        post_(b->id());
    return 1;
}

// ---- StatusLine ----

StatusLine::StatusLine(kit::gui::Window* parent) : Window(parent)
{
    text_ = new kit::gui::zStaticText(this, 100, RWCString());
    text_->show();
}

void StatusLine::layout(int width)
{
    text_->setGeometry(Rect::fromSize(4, 2, 350, lineHeight - 4));
    if (progress_)
        progress_->setGeometry(Rect::fromSize(360, 2, std::max(60, std::min(200, width - 364)), lineHeight - 4));
}

void StatusLine::setText(const RWCString& text)
{
    text_->setText(text);
    text_->update();
}

RWCString StatusLine::text() const
{
    return text_->text();
}

void StatusLine::setProgress(float percent)
{
    if (!progress_) {
        progress_ = new kit::gui::zStaticText(this, 101, RWCString());
        layout(geometry().width());
        progress_->show();
    }
    const int n = static_cast<int>(std::floor(percent + 0.5f));
    if (n != 0) {
        progress_->setColors(kit::gui::colors::Black, kit::gui::Color::rgb(255, 255, 170));
        progress_->setText(intToString(n) + "%");
    } else {
        progress_->setColors(kit::gui::colors::Black, kit::gui::colors::ButtonFace);
        progress_->setText(RWCString());
    }
    progress_->update();
}

RWCString StatusLine::progressText() const
{
    return progress_ ? progress_->text() : RWCString();
}
