#pragma once
// The search dialogs of the client lists ("Sök"): 301 for the saved returns (file name, name,
// organisation number, customer number) and 302 for the SIE files (the first three). The person
// picks a column and types the beginning of the text; "&Sök" asks for the first match from row 1,
// "S&ök igen" for the next one after the last hit.

#include "kit/gui/FormDialog.h"
#include "kit/tools/Callback.h"

#include <memory>

class CClientList;

namespace kit::gui {
class zRadioController;
}

namespace clientsearch {
// What the person asked for (the dialog's action).
inline constexpr int SearchFromStart = 16;
inline constexpr int SearchAgain = 32;
// Column codes, the sort codes of the lists.
inline constexpr int FileNameColumn = 0;
inline constexpr int NameColumn = 1;
inline constexpr int OrgNumberColumn = 2;
inline constexpr int CustomerNumberColumn = 4;
} // namespace clientsearch

// Shows a help topic; an empty callback shows nothing.
using HelpShower = kit::Callback<void(int topic)>;

class DSearchKlient : public kit::gui::zFormDialog {
public:
    static constexpr int resourceId = 301;
    explicit DSearchKlient(kit::gui::Window* parent) : DSearchKlient(parent, resourceId) {}
    ~DSearchKlient() override;

    // The column code of the checked radio button; setSearchColumn checks the code's button (390
    // for a code the dialog does not offer).
    int getSearchColumn() const;
    void setSearchColumn(int code);
    RWCString getSearchText() const;
    void setSearchText(const RWCString& text);
    void setHelp(HelpShower help, int topic);
    // 16 for "&Sök", 32 for "S&ök igen"; 0 until one was pressed.
    int searchAction() const { return searchAction_; }

    bool okAction() override;
    int onCommand(kit::CommandEvent& e) override;

protected:
    DSearchKlient(kit::gui::Window* parent, int resource);

private:
    int searchColumnId_ = 390;
    int searchAction_ = 0;
    RWCString searchText_;
    HelpShower help_;
    int helpTopic_ = 0;
    std::unique_ptr<kit::gui::zRadioController> radios_;
};

class DSearchSieList : public DSearchKlient {
public:
    static constexpr int resourceId = 302;
    explicit DSearchSieList(kit::gui::Window* parent) : DSearchKlient(parent, resourceId) {}
};

// Run the dialog from the start column and text. True when the person searched: the text, column
// code and action are in the outputs; otherwise they are empty text, 0 and 0.
bool runClientSearchDialog(kit::gui::Window* parent, HelpShower help, int helpTopic, int startColumn,
                           const RWCString& startText, RWCString& text, int& column, int& action);
bool runSieSearchDialog(kit::gui::Window* parent, HelpShower help, int helpTopic, int startColumn,
                        const RWCString& startText, RWCString& text, int& column, int& action);

// The row search of a client list: the first row from the start row on (from row 1 for action 16)
// whose field of the column code begins with the text, letters compared without regard to case,
// the Swedish letters included; an empty text matches any row. 0 when none matches, there is no
// list or the column is none of the four.
int findClientRow(const CClientList* list, int action, int startRow, int column, const RWCString& text);
