#include "kit/gui/ListBoxSelection.h"

#include "kit/gui/Controls.h"
#include "kit/gui/WindowImpl.h"

#include <QListWidget>

namespace kit::gui {

namespace {
QListWidget* listOf(const zControl& c) { return qobject_cast<QListWidget*>(c.qwidget()); }
} // namespace

int listBoxCount(const zControl& list)
{
    const QListWidget* l = listOf(list);
    return l ? l->count() : 0;
}

int listBoxSelected(const zControl& list)
{
    const QListWidget* l = listOf(list);
    return l ? l->currentRow() : -1;
}

void listBoxSelect(zControl& list, int index)
{
    if (QListWidget* l = listOf(list))
        l->setCurrentRow(index);
}

} // namespace kit::gui
