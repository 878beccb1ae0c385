#pragma once
// A DocumentFrame for tests: it records what the engine asked of it and hands the behaviour a test
// needs (new instances, pages, the close) to the hooks it sets.

#include "document/DocumentFrame.h"
#include "document/RecentFiles.h"

#include <functional>
#include <utility>
#include <vector>

class FakeDocumentFrame : public DocumentFrame {
public:
    std::function<RWCString(int)> texts;
    std::function<void(int, int)> onCreateForm;
    std::function<void(int, int, CUxForm*&, zEvH*&, CForm2Dlist*)> pages;
    // 0 closes; without a hook the return closes.
    std::function<int()> onClose;
    std::function<int(int)> flags;
    std::function<int(int)> onChooseInstance;
    std::function<bool(int, SieTargetChoice&)> onChooseSieTarget;
    std::function<bool(RWCString&)> onChooseSieFile;

    std::vector<RWCString> statuses;
    std::vector<std::pair<int, int>> createdForms;
    std::vector<int> notifiedFields;
    std::vector<float> progress;
    std::vector<int> commands;
    std::vector<RecentFileMenu> menus;
    int captions = 0, trees = 0, managers = 0, closes = 0, taxpayers = 0, mainFormRefreshes = 0;
    int projectDisplays = 0, recalculations = 0;
    std::vector<int> cursors;
    std::vector<int> proposedSieTargets;

    RWCString messageText(int number) override { return texts ? texts(number) : RWCString(); }
    void showStatus(const RWCString& text) override { statuses.push_back(text); }
    void updateCaption() override { ++captions; }
    void showCursor(int kind) override { cursors.push_back(kind); }
    void showProjectDisplay() override { ++projectDisplays; }
    void recalculateReturn() override { ++recalculations; }
    int chooseFormInstance(int formNo) override { return onChooseInstance ? onChooseInstance(formNo) : 0; }
    bool chooseSieTarget(int proposedForm, SieTargetChoice& choice) override
    {
        proposedSieTargets.push_back(proposedForm);
        return onChooseSieTarget && onChooseSieTarget(proposedForm, choice);
    }
    bool chooseSieFile(RWCString& fileName) override { return onChooseSieFile && onChooseSieFile(fileName); }
    void refreshMainForm() override { ++mainFormRefreshes; }
    int ownerCommand(kit::CommandEvent& event) override
    {
        commands.push_back(event.id);
        return 0;
    }
    void providePage(int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list) override
    {
        page = nullptr;
        handler = nullptr;
        if (pages)
            pages(pageId, instance, page, handler, list);
    }
    void notifyFieldQuietly(CUxForm*, zEvH*, int fieldNo) override { notifiedFields.push_back(fieldNo); }
    void showProgress(float percent) override { progress.push_back(percent); }
    void createFormInstance(int formNo, int instance) override
    {
        createdForms.emplace_back(formNo, instance);
        if (onCreateForm)
            onCreateForm(formNo, instance);
    }
    void showProjectTree(int) override { ++trees; }
    void refreshProjectManager() override { ++managers; }
    int closeDocument() override
    {
        ++closes;
        return onClose ? onClose() : 0;
    }
    void taxpayerOpened(CPrivatePart*) override { ++taxpayers; }
    void showRecentFileMenu(const RecentFileMenu& menu) override { menus.push_back(menu); }
    int applicationFlag(int index) override { return flags ? flags(index) : 0; }
};
