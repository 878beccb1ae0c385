#pragma once
// What the form model needs of the main window, of the open return's taxpayer data and of the
// return-file engine. The application frame implements these; the form model reaches the one main
// window of the application through applicationMainWindow(). Tests install a fake
// (forms/model/testing/FakeMainWindow.h).

#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"
#include "kit/ui/Gateway.h"

#include <cstdint>
#include <functional>
#include <vector>

class CForm2Dlist;
class CFormInstance;
class CSettings;

// The taxpayer part of the open return, as the form base reads it. Texts are copies; flags and
// rates are doubles.
class TaxpayerData {
public:
    virtual ~TaxpayerData() = default;

    virtual RWCString getPersonalNo() const = 0;
    virtual RWCString getNamn() const = 0;
    virtual RWCString getGatuadress() const = 0;
    virtual RWCString getCO() const = 0;
    virtual RWCString getPostnummer() const = 0;
    virtual RWCString getPostort() const = 0;
    virtual RWCString getLand() const = 0;
    virtual RWCString getTelefonBostad() const = 0;
    virtual RWCString getTelefonArbete() const = 0;
    virtual RWCString getKommun() const = 0;
    virtual RWCString getForsamling() const = 0;
    virtual RWCString getLkfKod() const = 0;
    // Date period YYYYMMDD-YYYYMMDD.
    virtual RWCString getRakenskapsar() const = 0;
    virtual RWCString getKundnummer() const = 0;

    // Rates in per cent.
    virtual double getKommunalskatt() const = 0;
    virtual double getKyrkoavgift() const = 0;
    virtual double getBegravningsavgift() const = 0;
    // Flags 1.0 / 0.0.
    virtual double getEgnaKommunalskatter() const = 0;
    virtual double getTillhorSvKyrkan() const = 0;
    virtual double getLamnasViaSRU() const = 0;
    virtual double getEgenBilagenumrering() const = 0;
    virtual double getExportViaSRU() const = 0;
    virtual void setExportViaSRU(double value) = 0;
    // 0 single, 1 jointly taxed, 2 estate, 4 estate of 2002 or earlier.
    virtual double getCivilstand() const = 0;
};

// The return-file engine of the open return, as far as the form model uses it.
class ReturnFileEngine {
public:
    virtual ~ReturnFileEngine() = default;
    // Reads another return file's form list into `list` without making it the open return; 0 when
    // the file is not a readable return.
    virtual int readProjectFromFile(const RWCString& fileName, CForm2Dlist& list) = 0;
    // Reads a return named inside another return (a family member's): silently, only a plain file
    // of a sane size, never written and its lock left alone. 1 with the file's form list and
    // document version; 0 when it is not such a readable return.
    virtual int readLinkedReturn(const RWCString& fileName, CForm2Dlist& list, std::int32_t& version)
    {
        (void)fileName;
        (void)list;
        version = 0;
        return 0;
    }
    // What became of a linked return that was to be changed and written back.
    enum class Rewrite { NotRead, Declined, Refused, Written };
    // Reads a linked return as readLinkedReturn does, hands its form list and document version to
    // `change` and, when that answers true, writes the return back with the rules of a save (a new
    // file put in place of the old one). A file another run holds, one carrying a read-only mark or
    // the open return's own file is Refused and left as it was. Asks and shows nothing.
    virtual Rewrite rewriteLinkedReturn(const RWCString& fileName,
                                        const std::function<bool(CForm2Dlist& list, std::int32_t version)>& change)
    {
        (void)fileName;
        (void)change;
        return Rewrite::NotRead;
    }
};

// The active form window, as the form model reads it.
class FormWindowView {
public:
    virtual ~FormWindowView() = default;
    virtual int getPageId() const = 0;
    virtual int getInstance() const = 0;
    virtual int getCurrentFieldId() const = 0;
    // The page window inside the frame: owner of a form's popup menus and dialogs.
    virtual kit::WindowId pageWindow() const = 0;
};

// Window messages the form model posts to the main window.
namespace mainmsg {
// wParam instance number, lParam field id: open that form instance on the field's page, focus it.
inline constexpr unsigned GotoField = 11005;
// No arguments: reopen the active form window (the navigation tree's width changed).
inline constexpr unsigned ReopenFormWindow = 11013;
// wParam a menu command id: runs that command as if it had been chosen from the menu.
inline constexpr unsigned Command = 273;
} // namespace mainmsg

// Commands the form model sends to the main window (kit::CommandEvent, valueA / valueB arguments).
namespace maincmd {
// valueA field id, valueB state 0/1: the form window showing the field enables or greys it.
inline constexpr std::uint16_t SetFieldEnabled = 11003;
// valueA field id: answers 1 when an open form window shows the field enabled.
inline constexpr std::uint16_t IsFieldEnabled = 11012;
} // namespace maincmd

class MainWindowIface {
public:
    virtual ~MainWindowIface() = default;

    // The open return's form list and taxpayer part (owned by the main window).
    virtual CForm2Dlist& getFormList() = 0;
    virtual TaxpayerData& getPrivatePart() = 0;
    // The program's settings object; null when there is none.
    virtual CSettings* getSettings() = 0;
    // The engine of the open return; null when there is none.
    virtual ReturnFileEngine* getReturnFileEngine() = 0;
    // The document-modified flag (1 when the open return has unsaved changes).
    virtual int* getModifiedFlag() = 0;
    // Full path of the open return; empty when none is open.
    virtual RWCString getFileName() const = 0;
    virtual void getFormCaption(RWCString& out, int formNo, int instance) = 0;

    virtual kit::WindowId windowId() const = 0;
    // The active MDI child when it is a form window, else null.
    virtual FormWindowView* getActiveFormWindow() = 0;
    // The active MDI child of any kind; 0 when none.
    virtual kit::WindowId getActiveChildWindow() const = 0;

    // First pane of the status line; a text of 500 characters or more is ignored.
    virtual void setStatusText(const RWCString& text) = 0;
    // Progress bar at that percentage (at most 100); 0 clears it.
    virtual void setProgress(float percent) = 0;
    // The wait cursor over the program (true) or the arrow again (false).
    virtual void setWaitCursor(bool wait) { (void)wait; }
    // After a change of the return's main form.
    virtual void onMainFormChanged() = 0;
    // The form instance of the open return, made when missing (linked into the series); null when
    // the kind of return may not hold the form (the window says so). The default adds it plainly.
    virtual CFormInstance* ensureFormInstance(int formNo, int instance, int series);
    // Recalculates the page in every instance of its form, quietly (a form whose results other
    // forms read brings them up to date). The default does nothing.
    virtual void recalculatePageInstances(int pageId);
    // An item of the status line by its id; false when the window has no status line.
    virtual bool setStatusItemText(int itemId, const RWCString& text);
    // Prints an instance of a form of the open return (every instance with allInstances) on the
    // current printer; 0 when nothing was printed. The default prints nothing.
    virtual int printFormInstance(int formNo, int instance, int copies, int allInstances);

    // Recalculates one page of a form instance quietly, as its own recalculation would, and shows the
    // new values where a window shows the page. The default does nothing.
    virtual void recalculatePageInstance(int pageId, int instance) { (void)pageId, (void)instance; }

    // Posts a window message to the main window; nonzero when posted.
    virtual int postMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // The main window's command operation; its return value.
    virtual int onCommand(kit::CommandEvent& event) = 0;
    // A message box owned by the main window; the answer (kit::mb::IdOk ...).
    virtual int messageBox(const RWCString& text, const RWCString& caption, unsigned style) = 0;
    // A popup menu over the active form page at a point of the page; the chosen command id, 0 for none.
    virtual int trackPopup(const std::vector<kit::MenuItem>& items, kit::Point pagePoint) = 0;
};

// The application's main window; null when there is none (tools, worker objects). Not owned.
MainWindowIface* applicationMainWindow();
// Installs the main window; returns the one it replaces.
MainWindowIface* setApplicationMainWindow(MainWindowIface* window);

// An error box of the form model over the main window: the program name as caption, the error icon.
// Nothing is shown when there is no main window.
void formModelErrorBox(const RWCString& text);
