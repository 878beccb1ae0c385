#include "clients/ClientSearchDialogs.h"

#include "clients/ClientLists.h"
#include "core/StringUtil.h"

#include "kit/gui/Controls.h"
#include "kit/ui/Gateway.h"

namespace {

constexpr int kTextEdit = 324;
constexpr int kFirstRadio = 390;
constexpr int kLastRadio = 393;
constexpr int kSearchAgainButton = 351;
constexpr int kHelpButton = 353;

// Radio buttons 390 to 393 and their column codes.
constexpr int kColumnOfRadio[] = {clientsearch::FileNameColumn, clientsearch::NameColumn,
                                  clientsearch::OrgNumberColumn, clientsearch::CustomerNumberColumn};

} // namespace

DSearchKlient::DSearchKlient(kit::gui::Window* parent, int resource) : zFormDialog(parent, resource)
{
    radios_ = std::make_unique<kit::gui::zRadioController>(this, kFirstRadio, kLastRadio, &searchColumnId_);
    radios_->showValue();
    if (kit::gui::zControl* edit = control(kTextEdit))
        edit->setText(searchText_);
    centreOnOwner();
}

DSearchKlient::~DSearchKlient() = default;

int DSearchKlient::getSearchColumn() const
{
    const int checked = radios_->checkedId();
    const int id = checked ? checked : searchColumnId_;
    if (id >= kFirstRadio && id <= kLastRadio && control(id))
        return kColumnOfRadio[id - kFirstRadio];
    return clientsearch::FileNameColumn;
}

void DSearchKlient::setSearchColumn(int code)
{
    searchColumnId_ = kFirstRadio;
    for (int id = kFirstRadio; id <= kLastRadio; ++id)
        if (kColumnOfRadio[id - kFirstRadio] == code && control(id))
            searchColumnId_ = id;
    radios_->check(searchColumnId_);
}

RWCString DSearchKlient::getSearchText() const
{
    if (kit::gui::zControl* edit = control(kTextEdit); edit && !completed())
        return edit->text();
    return searchText_;
}

void DSearchKlient::setSearchText(const RWCString& text)
{
    searchText_ = text;
    if (kit::gui::zControl* edit = control(kTextEdit))
        edit->setText(text);
}

void DSearchKlient::setHelp(HelpShower help, int topic)
{
    help_ = std::move(help);
    helpTopic_ = topic;
}

bool DSearchKlient::okAction()
{
    if (!searchAction_)
        searchAction_ = clientsearch::SearchFromStart;
    if (kit::gui::zControl* edit = control(kTextEdit))
        searchText_ = edit->text();
    radios_->transfer();
    const bool closed = zFormDialog::okAction();
    if (!closed)
        searchAction_ = 0;
    return closed;
}

int DSearchKlient::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case kSearchAgainButton:
        searchAction_ = clientsearch::SearchAgain;
        okAction();
        return 1;
    case kHelpButton:
        if (help_ && helpTopic_)
            help_(helpTopic_);
        return 1;
    default:
        return zFormDialog::onCommand(e);
    }
}

namespace {

template <class D>
bool runSearch(kit::gui::Window* parent, HelpShower help, int helpTopic, int startColumn, const RWCString& startText,
               RWCString& text, int& column, int& action)
{
    text = RWCString();
    column = 0;
    action = 0;
    D d(parent);
    d.setSearchColumn(startColumn);
    d.setSearchText(startText);
    d.setHelp(std::move(help), helpTopic);
    if (!kit::gateway().runModal(d))
        return false;
    text = d.getSearchText();
    column = d.getSearchColumn();
    action = d.searchAction();
    return true;
}

} // namespace

bool runClientSearchDialog(kit::gui::Window* parent, HelpShower help, int helpTopic, int startColumn,
                           const RWCString& startText, RWCString& text, int& column, int& action)
{
    return runSearch<DSearchKlient>(parent, std::move(help), helpTopic, startColumn, startText, text, column, action);
}

bool runSieSearchDialog(kit::gui::Window* parent, HelpShower help, int helpTopic, int startColumn,
                        const RWCString& startText, RWCString& text, int& column, int& action)
{
    return runSearch<DSearchSieList>(parent, std::move(help), helpTopic, startColumn, startText, text, column, action);
}

int findClientRow(const CClientList* list, int action, int startRow, int column, const RWCString& text)
{
    if (!list)
        return 0;
    const int first = action == clientsearch::SearchFromStart ? 1 : startRow;
    for (int row = first < 1 ? 1 : first; row <= list->count(); ++row) {
        const CClientEntry* e = list->entryAtRow(row);
        RWCString field;
        switch (column) {
        case clientsearch::FileNameColumn: field = e->getFileName(); break;
        case clientsearch::NameColumn: field = e->name; break;
        case clientsearch::OrgNumberColumn: field = e->orgNumber; break;
        case clientsearch::CustomerNumberColumn: field = e->customerNumber; break;
        default: return 0;
        }
        // The field begins with the text: its head of the text's length compares equal.
        if (field.length() >= text.length() && compareSwedish(field(0, text.length()), text) == 0)
            return row;
    }
    return 0;
}
