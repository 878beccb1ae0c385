#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/WindowImpl.h"

#include <QTreeWidget>

namespace kit::gui {

// ---------------------------------------------------------------- tree

zTreeItem::zTreeItem(const RWCString& text, int image, int selectedImage)
    : text_(text), image_(image), selectedImage_(selectedImage)
{
}

zTreeItem::~zTreeItem()
{
    for (zTreeItem* c : children_)
        delete c;
}

void zTreeItem::setText(const RWCString& t)
{
    text_ = t;
    if (node_)
        static_cast<QTreeWidgetItem*>(node_)->setText(0, toQString(t));
}

zTreeCtrl::zTreeCtrl(Window* parent, int id, unsigned style) : zControl(parent, new QTreeWidget(), id, "treeview", style)
{
    auto* t = static_cast<QTreeWidget*>(qwidget());
    t->setHeaderHidden(true);
    t->setIconSize(QSize(16, 16));
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this] { onSelect_(this); });
}

zTreeCtrl::~zTreeCtrl()
{
    static_cast<QTreeWidget*>(qwidget())->blockSignals(true);
    clear();
}

void zTreeCtrl::setImages(const zBitmap& strip) { images_ = strip; }

zTreeItem* zTreeCtrl::add(zTreeItem* item, zTreeItem* parent)
{
    auto* t = static_cast<QTreeWidget*>(qwidget());
    auto* node = parent && parent->node_ ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(parent->node_))
                                         : new QTreeWidgetItem(t);
    node->setText(0, toQString(item->text_));
    node->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
    if (item->image_ >= 0 && !images_.isNull())
        node->setIcon(0, QIcon(QPixmap::fromImage(images_.image().copy(item->image_ * 16, 0, 16, 16))));
    item->node_ = node;
    item->tree_ = this;
    item->parent_ = parent;
    if (parent)
        parent->children_.push_back(item);
    else
        roots_.push_back(item);
    return item;
}

void zTreeCtrl::clear()
{
    auto* t = static_cast<QTreeWidget*>(qwidget());
    {
        QSignalBlocker b(t);
        t->clear();
    }
    for (zTreeItem* r : roots_)
        delete r;
    roots_.clear();
}

zTreeItem* zTreeCtrl::selected() const
{
    QTreeWidgetItem* n = static_cast<QTreeWidget*>(qwidget())->currentItem();
    return n ? reinterpret_cast<zTreeItem*>(n->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void zTreeCtrl::select(zTreeItem* item)
{
    if (!item || !item->node_)
        return;
    auto* t = static_cast<QTreeWidget*>(qwidget());
    auto* n = static_cast<QTreeWidgetItem*>(item->node_);
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        p->setExpanded(true);
    t->setCurrentItem(n);
    t->scrollToItem(n);
}

void zTreeCtrl::expand(zTreeItem* item, bool on)
{
    if (item && item->node_)
        static_cast<QTreeWidgetItem*>(item->node_)->setExpanded(on);
}

bool zTreeCtrl::isExpanded(zTreeItem* item) const
{
    return item && item->node_ && static_cast<QTreeWidgetItem*>(item->node_)->isExpanded();
}

} // namespace kit::gui
