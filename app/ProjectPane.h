#pragma once
// CProjectPane: the form manager's drawn tree. It shows a root with two sections whose contents its
// owner writes as tab-indented text into two private temporary files, and keeps beside it the
// allowed-forms tree of the return's main form (never drawn), which answers whether one form code
// may hang below another. It knows nothing of forms: every user action goes to its owner through
// the callbacks below, with the node's text.

#include "kit/gui/Pane.h"
#include "kit/gui/Types.h"
#include "kit/tools/RWCString.h"

#include <functional>
#include <memory>
#include <vector>

struct CProjectNode {
    CProjectNode(const RWCString& text, CProjectNode* parent, bool section = false)
        : text(text), parent(parent), section(section) {}

    CProjectNode* append(const RWCString& childText, bool sectionNode = false);
    // The first node of the subtree whose text is `parentText` and which has a direct child `childText`.
    const CProjectNode* findPair(const RWCString& parentText, const RWCString& childText) const;
    const CProjectNode* find(const RWCString& wanted) const;
    // This node is `other` or lies below it.
    bool isWithin(const CProjectNode* other) const;
    bool hasChildren() const { return !children.empty(); }

    RWCString text;
    CProjectNode* parent;
    int collapsed = 0;
    bool section = false;
    bool root = false;
    std::vector<std::unique_ptr<CProjectNode>> children;
};

// What the owner tells about a node: kind (0 ordinary, 1-3 the remark kinds, 4 marked), fill colour,
// the text drawn and the two marks.
struct ProjectTreeInfo {
    int kind = 0;
    kit::gui::Color colour = kit::gui::Color::rgb(255, 255, 255);
    RWCString text;
    int markedForPrint = 0;
    int markedFinished = 0;
};

class CProjectPane : public kit::gui::zPane {
public:
    // Cursor and command ids of the pane.
    static constexpr int CursorDrag = 12001, CursorOverNode = 12002, CursorRefused = 12003, CursorArrow = 12004;
    static constexpr int CommandSelectionChanged = 12012, CommandIsManager = 12011;

    CProjectPane(kit::gui::Window* parent, float zoomX = 1.0f, float zoomY = 1.0f);
    ~CProjectPane() override;

    // ---- Owner's operations ----
    // The allowed-forms file: program folder + "\" + the first 8 characters of the code + ".txt".
    void setTreeFile(const RWCString& formCode);
    const RWCString& treeFile() const { return treeFile_; }
    // Reads the allowed-forms file into both sections (a missing file leaves them empty); false when
    // the file could not be read whole (the reader's message was shown).
    bool loadAllowedTree();
    // Reads the two temporary files into the displayed tree and selects the root.
    void loadDisplayTree();
    bool containsText(const RWCString& text) const;
    // Whether the allowed-forms tree holds `childCode` directly below `parentCode`.
    bool allowsPair(const RWCString& parentCode, const RWCString& childCode) const;
    // The selected node's text; empty for nothing, the root or a section.
    RWCString getSelectedText() const;
    void renameSelected(const RWCString& text);
    bool deleteSelected(int ask);
    void toggleSelected();
    kit::Point getCursorPoint() const;

    void setRootText(const RWCString& t) { rootText_ = t; }
    void setSectionTexts(const RWCString& first, const RWCString& second)
    {
        firstText_ = first;
        secondText_ = second;
    }
    void setPlaceholderText(const RWCString& t) { placeholderText_ = t; }
    const RWCString& firstFile() const { return firstFile_; }
    const RWCString& secondFile() const { return secondFile_; }

    // ---- Callbacks ----
    std::function<void(const RWCString&)> nodeRemovedCallback;
    std::function<void(const RWCString&, ProjectTreeInfo&)> treeInfoCallback;
    std::function<void(const RWCString& dragged, const RWCString& target)> dropCallback;
    std::function<RWCString(const RWCString&)> formCodeCallback;
    std::function<void(int button, const RWCString&)> contextMenuCallback;
    std::function<void(int targetId, const RWCString&)> dropTargetCallback;
    std::function<void(int button, const RWCString&)> openCallback;
    // The drop targets beside the tree: each mouse move (in the parent's coordinates, with the drag
    // flag), and at the release the id of an open target (0 for none).
    std::function<void(kit::Point parentPoint, int dragging)> routedMoveCallback;
    std::function<int(kit::Point parentPoint)> routedReleaseCallback;
    // The time source of double clicks (milliseconds); tests set their own.
    std::function<unsigned()> tickCount;

    // ---- Tree access ----
    CProjectNode* displayRoot() const { return root_.get(); }
    CProjectNode* firstSection() const { return root_ ? root_->children[0].get() : nullptr; }
    CProjectNode* secondSection() const { return root_ ? root_->children[1].get() : nullptr; }
    const CProjectNode* allowedRoot() const { return allowed_.get(); }
    CProjectNode* selected() const { return selected_; }
    void selectNode(CProjectNode* node);
    bool isDropAllowed(const CProjectNode* target, const CProjectNode* dragged) const;
    bool isDragging() const { return dragging_ != 0; }
    int cursorId() const { return cursorId_; }
    // Where each visible node's box lies (logical units), in display order.
    struct Placed {
        CProjectNode* node;
        kit::gui::Rect box;
    };
    const std::vector<Placed>& placedNodes() const { return placed_; }
    CProjectNode* hitTest(kit::Point clientPoint) const;
    // The box size of a node on the display (logical units).
    kit::gui::Size measure(kit::gui::Display& d, const CProjectNode& node) const;
    // Lays the tree out again (box positions, content size, scroll steps).
    void layout();

    // ---- Window operations ----
    int onCommand(kit::CommandEvent& e) override;
    int onKeyDown(int virtualKey, unsigned modifiers) override;
    int onMouseDown(int button, kit::Point p) override;
    int onMouseDoubleClick(int button, kit::Point p) override;
    int onMouseUp(int button, kit::Point p) override;
    int onMouseMove(kit::Point p) override;
    int handleMessage(kit::Message& m) override;
    int onSize(kit::gui::Size s) override;
    int draw(kit::gui::Display& d) override;
    int getContentSize(int* width, int* height) override;
    void initDisplay() override;

private:
    ProjectTreeInfo info(const CProjectNode& node) const;
    void readTreeFile(const RWCString& file, CProjectNode& parent, bool* failed);
    void applyMapping(kit::gui::Display& d) const;
    void applyZoom();
    void drawBox(kit::gui::Display& d, const CProjectNode& node, const kit::gui::Rect& box) const;
    int placeSubtree(kit::gui::Display& d, CProjectNode* node, int x, int y, int& maxRight);
    void moveSelection(int step);
    void scrollBy(bool vertical, int amount);
    void setPaneCursor(int id);
    kit::Point toLogical(kit::Point clientPoint) const;
    std::vector<CProjectNode*> visibleNodes() const;

    RWCString treeFile_, firstFile_, secondFile_;
    RWCString rootText_, firstText_, secondText_, placeholderText_;
    CProjectNode* selected_ = nullptr;
    std::unique_ptr<CProjectNode> root_, allowed_;
    int leftOrigin_ = 8, topOrigin_ = 4;
    unsigned lastClick_ = 0;
    int dragging_ = 0;
    int cursorId_ = CursorArrow;
    float zoomX_, zoomY_;
    std::vector<Placed> placed_;
    kit::Point lastMouse_{0, 0};
    int extentRight_ = 0, extentBottom_ = 0;
    int rowHeight_ = 36;
};
