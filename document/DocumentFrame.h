#pragma once
// What the return-file engine needs of the window that owns the open return: texts, status line and
// cursor, the caption, pages over the return for values put into it, new form instances, the trees,
// the close of the open return and the File menu's recent-file entries. Each operation has a quiet
// default (nothing shown, 0 or empty given back), so an owner overrides what it has. Tests use
// document/testing/FakeDocumentFrame.h.

#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

class CForm2Dlist;
class CPrivatePart;
class CUxForm;
struct RecentFileMenu;

// What the user chose in the SIE import's target dialog: the form (136, 141, 156, 281, 645, 640; 1 for
// none of them; 0 for no choice) and whether BN6 is filled too, by which account plan.
struct SieTargetChoice {
    int form = 0;
    bool bn6 = false;
    bool bas2003 = false;
};

class DocumentFrame {
public:
    virtual ~DocumentFrame() = default;

    // The owner's text of that number (enginetext::...).
    virtual RWCString messageText(int number);
    // enginecursor::Arrow or Busy.
    virtual void showCursor(int kind);
    virtual void showStatus(const RWCString& text);
    // After the open return got or lost its name.
    virtual void updateCaption();
    // Before a save: the open forms put their pending input into the return.
    virtual void refreshMainForm();
    // The owner window's command operation (commandSaveNotes before a save).
    virtual int ownerCommand(kit::CommandEvent& event);

    // A page of the open return with its event handler (both null when there is none); the caller
    // deletes the page.
    virtual void providePage(int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list);
    // The quiet change of the page's field after a value was put in.
    virtual void notifyFieldQuietly(CUxForm* page, zEvH* handler, int fieldNo);
    // The conversion's progress in per cent; 0 clears the display.
    virtual void showProgress(float percent);
    // Series `series` of the list numbered 1, 2, 3 ... in attachment order, attachments following
    // their parents. The default renumbers the list alone; the main window also marks its return changed.
    virtual void renumberSeries(CForm2Dlist* list, int series);
    // The owner creates that instance in the open return.
    virtual void createFormInstance(int formNo, int instance);
    // The trees and the form manager after the open return's forms changed.
    virtual void showProjectTree(int mainFormNo);
    virtual void refreshProjectManager();

    // The imports: the form manager shown again so that new instances appear; every form instance
    // of series 1 recalculated quietly; the user's choice of an instance of the form (0: cancelled).
    virtual void showProjectDisplay();
    virtual void recalculateReturn();
    virtual int chooseFormInstance(int formNo);
    // The SIE import's target dialog, preset to the proposed form; false when cancelled.
    virtual bool chooseSieTarget(int proposedForm, SieTargetChoice& choice);
    // The SIE file list; false when the user chose no file.
    virtual bool chooseSieFile(RWCString& fileName);

    // Closes the open return; 0 when it was closed, anything else keeps it open.
    virtual int closeDocument();
    // The taxpayer part of a return that became the open one (the client register's link).
    virtual void taxpayerOpened(CPrivatePart* part);
    // The open return was saved under its (new) name.
    virtual void taxpayerSaved(CPrivatePart* part);
    // A return read from its file has become the open one (the form manager shows it).
    virtual void returnOpened();

    // Rebuilds the File menu's recent-file entries and the View check marks.
    virtual void showRecentFileMenu(const RecentFileMenu& menu);
    // The command ids of the application's flags 6 (toolbar), 7 (status line), 8 (page-tab row).
    virtual int applicationFlag(int index);
};

// The frame of an engine whose owner installed none: every operation does nothing.
DocumentFrame& quietDocumentFrame();
