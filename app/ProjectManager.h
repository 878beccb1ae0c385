#pragma once
// CUxProjectManager: the form manager ("Blanketthanteraren") of the open return. An MDI child that
// shows the form instances of one series as a tree (CProjectPane): those attached to the series'
// main form under "Kopplade", the others under "Fristående". It keeps no copy of the return: it reads
// the form list and changes the return only through the main window's operations (ManagerServices),
// and rebuilds the tree after every change.

#include "app/ProjectPane.h"
#include "kit/gui/Controls.h"
#include "kit/gui/Frame.h"
#include "kit/ui/Gateway.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CForm2Dlist;
class zPrinterDisplay;

// The main window's operations the manager calls; an unset one makes its use do nothing.
struct ManagerServices {
    std::function<void(int formNo, int instance)> createInstance;
    std::function<void(CForm2Dlist*, int oldNo, int newNo, int series)> changeAttachmentNumber;
    std::function<void(CForm2Dlist*, int series)> numberSeries;
    std::function<void(CForm2Dlist*, int series)> placeMainForm;
    std::function<void(int formNo, int instance)> deleteInstance;
    std::function<void(int attachmentNo, int parentNo, int series)> linkInstance;
    std::function<int(int formNo, int instance, int copies, int all)> printInstance;
    std::function<int(int formNo, int instance, int pageId, int fieldNo)> openInstance;
    std::function<void(const RWCString&)> statusText;
    std::function<void(RWCString& out, int formNo, int instance)> caption;
    std::function<RWCString(int formNo, int instance)> instanceText;
    std::function<int(int command)> remarkCommand;
    std::function<void(int formNo, int instance, ProjectTreeInfo&)> treeInfo;
    // Entry kind (1 remark, 2 other), remark kind (0 none, 1-3), target and command of the remark.
    std::function<void(int formNo, int instance, int& entry, int& remark, int& target, int& command)> iconInfo;
};

// What the manager asks a person through its dialogs; tests put their own answers in.
struct ManagerDialogs {
    // "Skapa ny blankett": the entered label, false when cancelled.
    std::function<bool(RWCString& text, const RWCString& example1, const RWCString& example2)> newForm;
    // "Ändra bilagenummer": the new number, false when cancelled.
    std::function<bool(int current, int& newNo)> attachmentNumber;
    // The sort choice: 1 by number, 2 by name, 0 cancelled.
    std::function<int()> sortChoice;
};

// A picture button that lights up under the mouse (create, renumber, sort, the remark buttons).
class CCreateChild : public kit::gui::zBitmapButton {
public:
    CCreateChild(kit::gui::Window* parent, int id, int pictureId);
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    void setPicture(int pictureId);
    bool highlighted() const { return highlighted_; }
    std::function<void(int id, bool entered)> hover;

private:
    bool highlighted_ = false;
};

// A drop target beside the tree (trash can 600, printer 601): it opens while a node is dragged over it.
class CDragAndDropChild : public kit::gui::zBitmapButton {
public:
    CDragAndDropChild(kit::gui::Window* parent, int id, int pictureId, int openPictureId);
    // A move of the tree's mouse in the parent's coordinates, with the tree's drag flag.
    int routedMove(kit::Point parentPoint, int dragging);
    // The release: the id when the target is open, else 0.
    int routedRelease() const { return open_ ? id() : 0; }
    bool isOpen() const { return open_; }
    void close();
    // The pause before the target opens or closes (milliseconds); tests record it.
    std::function<void(int ms)> pause;

private:
    void setOpen(bool on);
    int closedPicture_, openPicture_;
    bool open_ = false;
    bool highlighted_ = false;
};

class CUxProjectManager : public kit::gui::zMDIChildFrame {
public:
    CUxProjectManager(kit::gui::zMDIAppFrame* frame, const RWCString& title, const RWCString& fileName,
                      const RWCString& programName, const RWCString& taxpayerName, CForm2Dlist* list,
                      bool remarkArea);
    ~CUxProjectManager() override;

    ManagerServices services;
    ManagerDialogs dialogs;
    void setExampleTexts(const RWCString& first, const RWCString& second)
    {
        example1_ = first;
        example2_ = second;
    }
    void setModifiedFlag(int* flag) { modified_ = flag; }
    void setPrinterDisplay(std::shared_ptr<zPrinterDisplay> d) { printer_ = std::move(d); }
    void setPrintDialogId(int id) { printDialogId_ = id; }

    // The repair pass: numbers, links and instances that may not exist; with `checkAllowed`, links
    // the allowed-forms tree does not permit are cut.
    void checkAttachments(bool checkAllowed);
    void rebuildTree();
    void setCurrentSeries(int series);
    int currentSeries() const { return series_; }
    const std::vector<std::pair<RWCString, int>>& seriesTabs() const { return seriesList_; }

    // ---- User operations ----
    void createAttachment();
    void changeAttachmentNumber();
    void sortAttachmentNumbers();
    void deleteSelected();
    // The context menu's items for a node text (empty: empty space); none for the root or a section.
    std::vector<kit::MenuItem> contextMenuItems(const RWCString& nodeText);
    void onContextMenu(int button, const RWCString& nodeText);
    int onCommand(kit::CommandEvent& e) override;
    int printTree();
    void printForm(const RWCString& nodeText);
    void remarkButton(int id);
    void restoreRemarks();
    void showSelection();
    // The status hint of a button (by id; the indicator's is empty).
    RWCString buttonHint(int id) const;

    // ---- Pane callbacks ----
    RWCString onFormCode(const RWCString& text);
    void onTreeInfo(const RWCString& text, ProjectTreeInfo& info);
    void onOpen(int button, const RWCString& text);
    void onNodeRemoved(const RWCString& text);
    void onDrop(const RWCString& dragged, const RWCString& target);
    void onDropTarget(int targetId, const RWCString& text);

    // ---- Lookups over the current series ----
    int attachmentNumberOf(int formNo, int instance) const;
    RWCString captionOfAttachment(int attachmentNo) const;
    int mainAttachmentNumber() const;

    CProjectPane* pane() const { return pane_; }
    CDragAndDropChild* trashCan() const { return trash_; }
    CDragAndDropChild* printer() const { return printerTarget_; }
    CCreateChild* indicator() const { return indicator_; }
    int indicatorId() const { return indicatorId_; }
    const RWCString& noteText() const { return note_; }
    const RWCString& rootText() const { return rootText_; }
    bool remarkArea() const { return remarkArea_; }

    int onSize(kit::gui::Size s) override;
    int onFocus(bool gained) override;

private:
    void writeTreeFiles();
    void placeControls();
    bool compareNames(int a, int b) const;
    void swapNumbers(int a, int b);
    void sortByName();
    void toggleMark(bool print);
    void suppressRemark();
    CCreateChild* addButton(int id, int picture);
    int highestNumber() const;
    // The node text's label as form number, instance and page id; false when it names no form.
    bool parse(const RWCString& text, int& formNo, int& instance, int& pageId) const;
    struct Parsed {
        bool ok = false;
        int formNo = 0, instance = 0, pageId = 0;
    };
    mutable std::map<RWCString, Parsed> parsed_;

    CForm2Dlist* list_;
    RWCString fileName_, programName_, taxpayerName_, example1_, example2_, rootText_, note_;
    bool remarkArea_;
    int* modified_ = nullptr;
    int series_ = 1;
    std::vector<std::pair<RWCString, int>> seriesList_;
    CProjectPane* pane_ = nullptr;
    std::vector<CCreateChild*> buttons_;
    CCreateChild* indicator_ = nullptr;
    int indicatorId_ = 617;
    CDragAndDropChild* trash_ = nullptr;
    CDragAndDropChild* printerTarget_ = nullptr;
    kit::gui::zEditBox* noteField_ = nullptr;
    kit::gui::zTabCtrl* tabs_ = nullptr;
    std::shared_ptr<zPrinterDisplay> printer_;
    std::shared_ptr<void> printRun_;
    int printDialogId_ = 0;
};

// The dialogs of the manager on the program's resources (322, 323, 416/417).
ManagerDialogs programManagerDialogs(kit::gui::Window* owner);
// The sort choice: 1 by attachment number, 2 by attachment name, 0 cancelled.
int runSortChoice(kit::gui::Window* owner);
