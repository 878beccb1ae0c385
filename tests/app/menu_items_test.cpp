// Every item of the menu bar, every key of the main window's accelerator table and the window menu's
// commands, each run in the running main window in a state where it acts, with the effect a person
// sees: a form opened at its page and instance, a dialog shown (by its resource id), a file chooser,
// a desktop or help request, a setting written, a question asked, a command handed to the active
// window. A box saying that a command is not there yet, or a handler that does nothing, fails.

#include "app/CommandTables.h"
#include "app/MainBars.h"
#include "app/WMain.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Frame.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/help/HelpSet.h"
#include "kit/ipc/Ipc.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Registry.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Kind = kit::testing::ScriptedAnswerer::Kind;

// The form items: command, form number and the instance the item asks for (0: the open-form rules
// choose).
struct FormItem {
    int command, formNo, instance;
};
constexpr FormItem kFormItems[] = {
    {699, 294, 1}, {705, 890, 1}, {743, 535, 0}, {744, 265, 0}, {746, 102, 0}, {747, 135, 0}, {748, 136, 0},
    {749, 190, 0}, {750, 140, 0}, {751, 141, 0}, {752, 145, 0}, {753, 138, 0}, {755, 160, 0}, {756, 240, 0},
    {757, 110, 0}, {758, 225, 0}, {759, 215, 0}, {760, 227, 0}, {761, 180, 0}, {762, 195, 0}, {763, 115, 0},
    {764, 198, 0}, {765, 199, 0}, {766, 205, 0}, {767, 207, 0}, {768, 230, 0}, {769, 206, 0}, {770, 120, 0},
    {771, 210, 0}, {773, 150, 0}, {774, 275, 0}, {775, 155, 0}, {776, 156, 0}, {777, 280, 0}, {778, 281, 0},
    {779, 196, 0}, {780, 197, 0}, {781, 250, 0}, {782, 185, 0}, {783, 590, 0}, {784, 186, 0}, {786, 235, 0},
    {787, 220, 0}, {789, 545, 0}, {790, 547, 0}, {791, 548, 0}, {792, 272, 0}, {793, 270, 0}, {794, 546, 0},
    {795, 820, 0}, {796, 620, 0}, {797, 613, 0}, {798, 645, 0}, {799, 640, 0}, {800, 585, 0}, {801, 586, 0},
    {802, 630, 0}, {803, 589, 0}, {804, 730, 0}, {805, 830, 0}, {806, 602, 0}, {807, 595, 0}, {808, 650, 0},
    {809, 660, 0}, {810, 618, 0}, {811, 530, 0}, {812, 616, 0}, {813, 555, 0}, {814, 970, 0}, {815, 700, 0},
    {816, 710, 0}, {818, 565, 0}, {819, 575, 0}, {820, 570, 0}, {821, 580, 0}, {822, 560, 0}, {823, 540, 0},
    {824, 542, 0}, {826, 500, 0}, {827, 505, 0}, {828, 510, 0}, {829, 515, 0}, {830, 330, 0}, {831, 520, 0},
    {832, 525, 0}, {834, 351, 0}, {835, 352, 0}, {836, 353, 0}, {837, 300, 0}, {838, 355, 0}, {839, 400, 0},
    {840, 335, 0}, {841, 337, 0}, {842, 418, 0}, {843, 356, 0}, {844, 350, 0}, {845, 360, 0}, {846, 430, 0},
    {847, 292, 0}, {848, 380, 0}, {850, 422, 0}, {851, 424, 0}, {852, 421, 0}, {853, 423, 0}, {854, 420, 0},
    {855, 290, 0}, {856, 200, 0}, {857, 201, 0}, {859, 415, 0}, {860, 411, 0}, {861, 417, 0}, {862, 416, 0},
    {863, 410, 0}, {864, 414, 0}, {865, 661, 0}, {866, 662, 0}, {867, 412, 0}, {872, 930, 0}, {873, 932, 0},
    {874, 934, 0}, {875, 936, 0}, {876, 938, 0}, {877, 940, 0}, {878, 960, 0}, {879, 370, 0}, {880, 375, 0},
    {881, 310, 0}, {882, 312, 0}, {883, 600, 0}, {884, 601, 0}, {885, 810, 0}, {887, 840, 0}, {888, 845, 0},
    {889, 847, 0}, {890, 846, 0}, {898, 295, 0}, {899, 125, 0},
};

// Where a command is run.
enum class State {
    NoReturn,   // no return open, no window
    Return,     // a person's return open
    FormWindow, // a person's return with INK1's window active
    Recorder,   // a window that records the commands it gets is active
    Instances,  // a person's return with K9 instances 1, 2 and 5 (attachments 4, 5, 9 beside INK1's
                // 3); the window of instance 2 active on its second page
};

// What the command must have done.
enum class Effect {
    Form,       // a form window active on the form `number`, instance `instance` (0: any)
    Dialog,     // a dialog of resource `number` (0: any) whose caption holds `text`
    File,       // a file chooser whose title holds `text`
    Desktop,    // a desktop request of kind `number` whose target holds `text`
    Help,       // a help request of the set `text` at context `number` (-1: the shown page); "+search"
    Setting,    // the setting `text` changed
    Question,   // a box whose text holds `text`
    ToWindow,   // the active window got command `number`
    Shows,      // the form window shows page `number` of instance `instance`
    Closed,     // the return is closed
    Manager,    // the form manager is the active window
    Calculator, // the calculator runs
    Program,    // the family's program of key `text` (the family's test program) started or raised
    Written,    // the file `text` (a path text) was written
    Arranged,   // the form windows were moved or resized
    Quit,       // the program ends
    Nothing,    // nothing at all (the Parts leave the item empty)
};

struct Row {
    int id;
    State state;
    Effect effect;
    int number = 0;
    const char* text = "";
    // The answers given, in order: d/D a dialog cancelled/completed (not shown), f a file chooser
    // cancelled, n/y/o a box answered No/Yes/OK.
    const char* script = "";
    int instance = 0;
};

constexpr int kOpenDocument = kit::DesktopRequest::OpenDocument;
constexpr int kOpenUrl = kit::DesktopRequest::OpenUrl;
constexpr int kComposeMail = kit::DesktopRequest::ComposeMail;

// The items of menu 689 that are no form items, and the window menu's commands.
const Row kCommandRows[] = {
    // Arkiv
    {691, State::NoReturn, Effect::Dialog, 627, "", "d"},
    {692, State::NoReturn, Effect::File, 0, "", "f"},
    {693, State::NoReturn, Effect::Dialog, 0, "Klienthanteraren", "d"},
    {694, State::NoReturn, Effect::File, 0, "", "f"},
    {695, State::Return, Effect::Closed, 0, "", "nn"},
    {696, State::Return, Effect::File, 0, "", "df"},
    {697, State::Return, Effect::File, 0, "", "df"},
    {698, State::Return, Effect::Dialog, 627, "", "d"},
    {701, State::Return, Effect::Dialog, 300, "", "d"},
    {702, State::Return, Effect::Dialog, 0, "Importera till", "d"},
    // Imports a form from another return and backs the clients up (their dialogs: "Import av blankett"
    // and "Säkerhetskopiera").
    {703, State::Return, Effect::Dialog, 324, "", "d"},
    {704, State::Return, Effect::File, 0, "Hämta SRU-filer", "f"},
    {706, State::Return, Effect::File, 0, "Hämta aktiefiler", "f"},
    {707, State::Return, Effect::File, 0, "Hämta aktiefiler", "f"},
    {708, State::Return, Effect::Dialog, 631, "Export av SRU/ELDA", "d"},
    {710, State::Return, Effect::Written, 0, "a:\\veltoran dokument.dk7"},
    {711, State::Return, Effect::Desktop, kComposeMail, ""},
    {712, State::Return, Effect::Dialog, 628, "Utskrifter", "d"},
    {713, State::Return, Effect::Dialog, 325, "", "d"},
    // Redigera
    {716, State::Recorder, Effect::ToWindow, 768},
    {717, State::Recorder, Effect::ToWindow, 769},
    {718, State::Recorder, Effect::ToWindow, 770},
    {719, State::Recorder, Effect::ToWindow, 11004},
    {720, State::Recorder, Effect::ToWindow, 10046},
    {721, State::Instances, Effect::Shows, 199010, "", "", 2},
    {722, State::Instances, Effect::Shows, 199000, "", "", 2},
    {723, State::NoReturn, Effect::Dialog, 308, "", "d"},
    {725, State::Return, Effect::Question, 0, "Blankett N1 finns inte"},
    {726, State::Return, Effect::Question, 0, "Blankett N1A finns inte"},
    {727, State::Return, Effect::Question, 0, "Blankett N2 finns inte"},
    {728, State::Return, Effect::Question, 0, "Blankett N2A finns inte"},
    // Visa
    {730, State::Return, Effect::Setting, 0, "huvudFonster\\verktygsRad"},
    {731, State::Return, Effect::Setting, 0, "huvudFonster\\statusRad"},
    {732, State::Return, Effect::Setting, 0, "huvudFonster\\serieflikRad"},
    {733, State::Return, Effect::Setting, 0, "huvudFonster\\sidflikRad"},
    {734, State::Return, Effect::Setting, 0, "huvudFonster\\nummerflikRad"},
    {735, State::Return, Effect::Setting, 0, "huvudFonster\\blankettflikRad"},
    {736, State::Return, Effect::Setting, 0, "huvudFonster\\navigeringsTrad"},
    {737, State::Return, Effect::Setting, 0, "huvudFonster\\bakgrund"},
    {738, State::Return, Effect::Setting, 0, "huvudFonster\\verktygslada"},
    {739, State::Return, Effect::Setting, 0, "huvudFonster\\blanketthanterare"},
    {740, State::Return, Effect::Setting, 0, "huvudFonster\\fullSkarmslage"},
    // Blanketter
    {868, State::Return, Effect::Dialog, 0, "BlankettGuide", "d"},
    {869, State::Return, Effect::Form, 750, "", "", 1},
    // Verktyg
    {892, State::NoReturn, Effect::Calculator},
    {893, State::NoReturn, Effect::Manager},
    {895, State::NoReturn, Effect::Desktop, kOpenUrl, "https://uppdatering.example/"},
    {896, State::NoReturn, Effect::Desktop, kOpenUrl, "https://installation.example/"},
    {897, State::NoReturn, Effect::Program, 0, "fenmarke"},
    {900, State::NoReturn, Effect::Dialog, 635, "", "d"},
    // Info
    {902, State::NoReturn, Effect::Help, 0, "selvind"},
    {903, State::NoReturn, Effect::Dialog, 312, "Aktietabell taxeringsår 2007", "d"},
    {904, State::NoReturn, Effect::Dialog, 311, "Bilförmånsvärden taxeringsår 2007", "d"},
    {905, State::NoReturn, Effect::Dialog, 311, "Bilförmånsvärden taxeringsår 2008", "d"},
    {906, State::NoReturn, Effect::Dialog, 310, "Kommunalskattetabell taxeringsår 2007", "d"},
    {907, State::NoReturn, Effect::Dialog, 310, "Kommunalskattetabell taxeringsår 2008", "d"},
    // Hjälp
    {909, State::FormWindow, Effect::Help, -1, "veltoran"},
    {910, State::NoReturn, Effect::Help, 0, "veltoran"},
    {911, State::NoReturn, Effect::Help, 0, "veltoran+search"},
    {912, State::NoReturn, Effect::Nothing},
    {913, State::NoReturn, Effect::Desktop, kOpenDocument, "manual.pdf"},
    {914, State::NoReturn, Effect::Desktop, kOpenDocument, "deklaration.pdf"},
    {915, State::NoReturn, Effect::Desktop, kOpenDocument, "avdrag.pdf"},
    {917, State::NoReturn, Effect::Desktop, kComposeMail, ""},
    {918, State::NoReturn, Effect::Desktop, kOpenUrl, "https://support.example/"},
    {919, State::NoReturn, Effect::Desktop, kOpenUrl, "https://hem.example/"},
    {920, State::NoReturn, Effect::Desktop, kOpenDocument, "readme.rtf"},
    {921, State::NoReturn, Effect::Desktop, kOpenDocument, "License.txt"},
    {922, State::NoReturn, Effect::Dialog, 319, "", "d"},
    // The window menu (not in the bar).
    {686, State::FormWindow, Effect::Arranged},
    {687, State::FormWindow, Effect::Arranged},
    // Lays out the icons of minimized form windows: with none minimized nothing moves.
    {688, State::FormWindow, Effect::Nothing},
    // Avsluta: last.
    {714, State::NoReturn, Effect::Quit},
};

// The keys of accelerator table 500, in its order: the key, its command, whether it goes straight to
// the frame's command operation, and its effect (a command of the menu bar has its item's row).
struct KeyRow {
    const char* key;
    int command;
    bool frame;
    Row effect;
};
constexpr int K9 = 199;
const KeyRow kKeyRows[] = {
    // The family's programs; Ctrl+7 has no program.
    {"Ctrl+1", 444, false, {444, State::NoReturn, Effect::Program, 0, "veltoran"}},
    {"Ctrl+2", 441, false, {441, State::NoReturn, Effect::Program, 0, "fenmarke"}},
    {"Ctrl+4", 442, false, {442, State::NoReturn, Effect::Program, 0, "trulsig"}},
    {"Ctrl+5", 445, false, {445, State::NoReturn, Effect::Program, 0, "morkul"}},
    {"Ctrl+6", 450, false, {450, State::NoReturn, Effect::Program, 0, "rimfors"}},
    {"Ctrl+7", 448, false, {448, State::Recorder, Effect::ToWindow, 448}},
    {"Ctrl+8", 446, false, {446, State::NoReturn, Effect::Program, 0, "pelarn"}},
    {"Ctrl+9", 461, false, {461, State::NoReturn, Effect::Desktop, kOpenUrl, "https://kvistberg.example/"}},
    {"Ctrl+Q", 465, false, {465, State::NoReturn, Effect::Question, 0, "Exporten av programmets inställningar"}},
    {"Ctrl+Shift+Q", 466, false, {466, State::NoReturn, Effect::Question, 0, "Importen av programmets inställningar"}},
    {"Ctrl+T", 10041, false, {10041, State::Return, Effect::Form, 930}},
    {"Shift+Delete", 768, true, {768, State::Recorder, Effect::ToWindow, 768}},
    {"Ctrl+Insert", 769, true, {769, State::Recorder, Effect::ToWindow, 769}},
    {"Shift+Insert", 770, true, {770, State::Recorder, Effect::ToWindow, 770}},
    {"F8", 10031, false, {10031, State::Recorder, Effect::ToWindow, 10031}},
    {"Shift+F10", 10024, false, {10024, State::Recorder, Effect::ToWindow, 10024}},
    {"Ctrl+F12", 10032, false, {10032, State::FormWindow, Effect::Setting, 0, "sakerhetsSystem\\kontrollInfomation"}},
    {"Ctrl+Shift+F12", 10051, false, {10051, State::NoReturn, Effect::Desktop, kComposeMail, ""}},
    {"Enter", 10001, false, {10001, State::Recorder, Effect::ToWindow, 10001}},
    {"Up", 10002, false, {10002, State::Recorder, Effect::ToWindow, 10002}},
    {"Down", 10003, false, {10003, State::Recorder, Effect::ToWindow, 10003}},
    {"PageUp", 10004, false, {10004, State::Recorder, Effect::ToWindow, 10004}},
    {"PageDown", 10005, false, {10005, State::Recorder, Effect::ToWindow, 10005}},
    {"Ctrl+Enter", 10006, false, {10006, State::Recorder, Effect::ToWindow, 10006}},
    {"Ctrl+Up", 10007, false, {10007, State::Recorder, Effect::ToWindow, 10007}},
    {"Ctrl+Down", 10008, false, {10008, State::Recorder, Effect::ToWindow, 10008}},
    {"Ctrl+Right", 10009, false, {10009, State::Recorder, Effect::ToWindow, 10009}},
    {"Ctrl+Left", 10010, false, {10010, State::Recorder, Effect::ToWindow, 10010}},
    {"Ctrl+PageUp", 10011, false, {10011, State::Recorder, Effect::ToWindow, 10011}},
    {"Ctrl+PageDown", 10012, false, {10012, State::Recorder, Effect::ToWindow, 10012}},
    {"Ctrl+Home", 10013, false, {10013, State::Recorder, Effect::ToWindow, 10013}},
    {"Ctrl+End", 10014, false, {10014, State::Recorder, Effect::ToWindow, 10014}},
    {"Alt+Enter", 10015, false, {10015, State::Recorder, Effect::ToWindow, 10015}},
    {"Alt+PageUp", 10016, false, {10016, State::Instances, Effect::Shows, 199000, "", "", 2}},
    {"Alt+PageDown", 10017, false, {10017, State::Instances, Effect::Shows, 199010, "", "", 2}},
    {"Alt+Home", 10018, false, {10018, State::Instances, Effect::Shows, 199000, "", "", 2}},
    {"Alt+End", 10019, false, {10019, State::Instances, Effect::Shows, 199010, "", "", 2}},
    {"Shift+PageUp", 10020, false, {10020, State::Instances, Effect::Shows, 199005, "", "", 1}},
    {"Shift+PageDown", 10021, false, {10021, State::Instances, Effect::Shows, 199005, "", "", 5}},
    {"Shift+Home", 10022, false, {10022, State::Instances, Effect::Shows, 199005, "", "", 1}},
    {"Shift+End", 10023, false, {10023, State::Instances, Effect::Shows, 199005, "", "", 5}},
    {"Ctrl+Shift+PageUp", 10025, false, {10025, State::Instances, Effect::Shows, 199000, "", "", 1}},
    {"Ctrl+Shift+PageDown", 10026, false, {10026, State::Instances, Effect::Shows, 199000, "", "", 5}},
    {"Ctrl+Shift+Home", 10027, false, {10027, State::Instances, Effect::Shows, 102000, "", "", 1}},
    {"Ctrl+Shift+End", 10028, false, {10028, State::Instances, Effect::Shows, 199000, "", "", 5}},
    {"Tab", 10029, false, {10029, State::Recorder, Effect::ToWindow, 10029}},
    {"Shift+Tab", 10030, false, {10030, State::Recorder, Effect::ToWindow, 10030}},
    {"Ctrl+D", 10052, false, {10052, State::Recorder, Effect::ToWindow, 10052}},
    {"Ctrl+Shift+D", 10053, false, {10053, State::Recorder, Effect::ToWindow, 10053}},
    {"Alt+Shift+D", 10055, false, {10055, State::Recorder, Effect::ToWindow, 10055}},
    {"Ctrl+N", 691, false, {}},
    {"Ctrl+O", 692, false, {}},
    {"Ctrl+S", 696, false, {}},
    {"Ctrl+P", 712, false, {}},
    {"Alt+F4", 714, false, {}},
    {"Ctrl+X", 716, false, {}},
    {"Ctrl+C", 717, false, {}},
    {"Ctrl+V", 718, false, {}},
    {"Ctrl+F", 721, false, {}},
    {"Ctrl+B", 722, false, {}},
    {"Ctrl+G", 723, false, {}},
    {"F11", 740, false, {}},
    {"Ctrl+K", 892, false, {}},
    {"Ctrl+H", 893, false, {}},
    {"F1", 909, false, {}},
};

// A window that records the commands it is handed and answers 1.
class RecordingChild : public kit::gui::zMDIChildFrame {
public:
    explicit RecordingChild(kit::gui::zMDIAppFrame* frame) : zMDIChildFrame(frame, "Anteckningar") {}
    int onCommand(kit::CommandEvent& e) override
    {
        received.push_back(e.id);
        return 1;
    }
    std::vector<int> received;
};

class MenuWindow : public WMain {
public:
    using WMain::WMain;
    ReturnDocument& doc() { return document_; }
    CSettings& store() { return *settings_; }
};

// The main window over a program folder that holds the build's program folder and the tax guides a
// person may have put there.
class MenuItemsTest : public kit::gui::testing::GuiTest {
protected:
    MenuItemsTest()
    {
        programFolder = kit::folders().homeFolder() / "program";
        fs::create_directories(programFolder);
        // The documents the desktop opens are regular files of the folder.
        const std::set<std::string> documents = {"manual.pdf", "readme.rtf", "License.txt", "kulrix"};
        for (const auto& entry : fs::directory_iterator(VT_BIN_DIR)) {
            if (documents.count(entry.path().filename().string())) {
                const fs::path copy = programFolder / entry.path().filename();
                fs::copy_file(entry.path(), copy);
                if (copy.filename() != "kulrix")
                    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                              | fs::perms::others_read);
            } else
                fs::create_symlink(entry.path(), programFolder / entry.path().filename());
        }
        for (const char* guide : {"deklaration.pdf", "avdrag.pdf"})
            std::ofstream(programFolder / guide) << "%PDF-1.4\n";
        ::setenv("VELTORAN_PROGRAM_DIR", programFolder.c_str(), 1);
        kit::resetCaches();
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        w = std::make_unique<MenuWindow>(kit::gui::Resources::string(612));
        settle();
        // The web addresses of the installation.
        const std::pair<const char*, const char*> addresses[] = {
            {"internet\\installationAdress", "https://uppdatering.example/"},
            {"internet\\installationAdressTV", "https://installation.example/"},
            {"internet\\supportAdress", "https://support.example/"},
            {"internet\\hemsidaAdress", "https://hem.example/"},
            {"internet\\kvistbergAdress", "https://kvistberg.example/"},
        };
        for (const auto& [key, address] : addresses)
            w->store().setSharedString(key, address);
        familyLog = kit::folders().homeFolder() / "family.log";
        ::setenv("VT_FAMILY_LOG", familyLog.c_str(), 1);
        answerer.clearRecords();
    }
    ~MenuItemsTest() override
    {
        if (w && w->startedCalculatorPid())
            w->closeStartedCalculator();
        w.reset();
        endFamilyProgram();
        ::unsetenv("VT_FAMILY_LOG");
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }

    int send(int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        const int answer = w->dispatchCommand(e);
        settle();
        return answer;
    }
    CFormExterior* formWindow() const { return dynamic_cast<CFormExterior*>(w->activeChild()); }

    void closeReturn()
    {
        if (w->returnOpen()) {
            answerer.answerUnscriptedBoxes(kit::mb::IdNo);
            send(695);
            answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        }
        w->closeAllChildren();
        settle();
    }
    // A return whose main form is `mainForm`, opened through its menu item.
    void openReturn(int mainForm)
    {
        if (w->returnOpen() && findMainForm(w->getFormList(), 1) == mainForm)
            return;
        closeReturn();
        const int item = mainForm == 135 ? 747 : mainForm == 190 ? 749 : mainForm == 140 ? 750 : 746;
        send(item);
        ASSERT_TRUE(w->returnOpen());
        ASSERT_EQ(findMainForm(w->getFormList(), 1), mainForm);
    }
    void enter(State state)
    {
        if (recorder) {
            recorder->close();
            recorder = nullptr;
            settle();
        }
        switch (state) {
        case State::NoReturn: closeReturn(); break;
        case State::Return: openReturn(102); break;
        case State::FormWindow: {
            openReturn(102);
            const CFormInstance* ink1 = w->getFormList().findForm(102, 1);
            ASSERT_NE(ink1, nullptr);
            ASSERT_EQ(w->openForm(102, 1, ink1->firstPageId(), 0), 1);
            settle();
            ASSERT_NE(formWindow(), nullptr);
            break;
        }
        case State::Instances: {
            openReturn(102);
            CForm2Dlist& list = w->getFormList();
            if (!list.findForm(K9, 1)) {
                list.addForm(K9, 1, 4, 0, 1, 0);
                list.addForm(K9, 2, 5, 0, 1, 0);
                list.addForm(K9, 5, 9, 0, 1, 0);
            }
            ASSERT_EQ(w->openForm(K9, 2, 199005, 0), 1);
            settle();
            ASSERT_NE(formWindow(), nullptr);
            break;
        }
        case State::Recorder:
            recorder = new RecordingChild(w.get());
            recorder->activate();
            settle();
            break;
        }
    }
    // The family's test program registered under `key`.
    void registerFamilyProgram(const RWCString& key)
    {
        const RWCString root = "software\\malmqvistdata\\" + key + "2007\\";
        kit::Registry::setValue(kit::RegRoot::currentUser, root + "mappar\\program", kit::pathText(VT_FAMILY_DIR));
        kit::Registry::setValue(kit::RegRoot::currentUser, root + "programInformation\\exeFilensNamn", "trulsig");
        kit::Registry::setValue(kit::RegRoot::currentUser, root + "programInformation\\klassNamn", kFamilyClass);
    }
    void endFamilyProgram()
    {
        for (auto& p : kit::ipc::findPeers(kFamilyClass))
            p.requestClose();
        for (int i = 0; i < 250 && kit::ipc::anotherInstanceRunning(kFamilyClass); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fs::remove(familyLog);
    }
    // The family's test program said that it was raised (started, or brought forward), within 5 s.
    bool familyProgramRaised()
    {
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(familyLog);
            for (std::string line; std::getline(in, line);)
                if (line == "raise")
                    return true;
            kit::ipc::pump(10);
            settle();
        }
        return false;
    }

    // The year-end program installed and its file of the return's client in the SIE folder.
    void placeYearEndFile()
    {
        CRegistry().setValue(w->store().getMakerKey() + "\\pelarn2007\\mappar\\program", "/opt/pelarn");
        w->doc().privatePart.setPersonalNo("191212-1212");
        w->doc().privatePart.setRakenskapsar("20070101-20071231");
        const fs::path sie = kit::folders().dataFolder() / "sie";
        fs::create_directories(sie);
        w->store().setString("mappar\\sie", kit::pathText(sie));
        std::ofstream(kit::displayPath(w->getYearEndFileName()).data())
            << "#FNAMN \"Firma\"\n#ORGNR 191212-1212\n#RAR 0 20070101 20071231\n";
    }
    void script(const char* steps)
    {
        for (const char* s = steps; *s; ++s)
            switch (*s) {
            case 'd': answerer.completeDialog(false); break;
            case 'D': answerer.completeDialog(true); break;
            case 'f': answerer.pickFile(std::nullopt); break;
            case 'n': answerer.answer(kit::mb::IdNo); break;
            case 'y': answerer.answer(kit::mb::IdYes); break;
            case 'o': answerer.answer(kit::mb::IdOk); break;
            }
    }

    // What the records show, for a failure's message.
    std::string records() const
    {
        std::ostringstream out;
        for (const auto& r : answerer.requests())
            out << " [request " << static_cast<int>(r.kind) << " " << r.resourceId << " \"" << r.caption.str() << "\"]";
        for (const auto& q : answerer.questions())
            out << " [box \"" << q.text.str() << "\"]";
        for (const auto& d : answerer.desktopRequests())
            out << " [desktop " << static_cast<int>(d.kind) << " " << d.target.str() << " " << d.helpContext << "]";
        return out.str();
    }

    struct Before {
        int page = 0, instance = 0;
        std::map<std::string, long> settings;
        std::vector<kit::gui::Rect> geometry;
        kit::gui::zMDIChildFrame* active = nullptr;
        std::size_t children = 0;
    };
    std::vector<kit::gui::Rect> childGeometry() const
    {
        std::vector<kit::gui::Rect> out;
        for (kit::gui::zMDIChildFrame* c : w->children())
            out.push_back(c->geometry());
        return out;
    }

    // Runs one row in its state and checks its effect; the command must not say that it is missing.
    // The row's command goes through `act` (by default straight to the frame's dispatch).
    void run(const Row& row, const std::function<void()>& act = {})
    {
        SCOPED_TRACE("command " + std::to_string(row.id));
        enter(row.state);
        if (row.effect == Effect::Arranged) {
            // Two form windows, neither maximized.
            w->openForm(102, 1, 0, 0);
            settle();
        }
        if (row.id == 702)
            placeYearEndFile();
        if (row.effect == Effect::Program) {
            endFamilyProgram();
            // The test program reads its own keys as "trulsig".
            registerFamilyProgram("trulsig");
            registerFamilyProgram(row.text);
        }
        Before before;
        if (const CFormExterior* f = formWindow()) {
            before.page = f->getPageId();
            before.instance = f->getInstance();
        }
        if (row.effect == Effect::Setting)
            before.settings[row.text] = w->store().getInt(row.text);
        before.geometry = childGeometry();
        before.active = w->activeChild();
        before.children = w->children().size();
        answerer.clearRecords();
        script(row.script);
        if (act) {
            act();
            settle();
        } else {
            send(row.id);
        }
        check(row, before);
        for (const auto& q : answerer.questions())
            EXPECT_FALSE(q.text.contains("inte tillgängligt")) << q.text.str();
        EXPECT_EQ(answerer.pending(), 0u) << records();
    }

    void check(const Row& row, const Before& before)
    {
        const std::string text = row.text;
        const std::string seen = records();
        switch (row.effect) {
        case Effect::Form: {
            const CFormExterior* f = formWindow();
            ASSERT_NE(f, nullptr) << seen;
            EXPECT_EQ(f->getPageId() / 1000, row.number) << seen;
            if (row.instance) {
                EXPECT_EQ(f->getInstance(), row.instance);
            }
            break;
        }
        case Effect::Dialog: {
            bool found = false;
            for (const auto& r : answerer.requests())
                found |= r.kind == Kind::Dialog && (!row.number || r.resourceId == row.number)
                         && r.caption.contains(row.text);
            EXPECT_TRUE(found) << seen;
            break;
        }
        case Effect::File: {
            bool found = false;
            for (const auto& r : answerer.requests())
                found |= r.kind == Kind::File && r.caption.contains(row.text);
            EXPECT_TRUE(found) << seen;
            break;
        }
        case Effect::Desktop: {
            bool found = false;
            for (const auto& d : answerer.desktopRequests())
                found |= static_cast<int>(d.kind) == row.number && d.target.contains(row.text);
            EXPECT_TRUE(found) << seen;
            break;
        }
        case Effect::Help: {
            const std::string set = text.substr(0, text.find('+'));
            const bool search = text.find("+search") != std::string::npos;
            const int context = row.number == -1 ? before.page : row.number;
            bool found = false;
            for (const auto& d : answerer.desktopRequests())
                found |= d.kind == kit::DesktopRequest::ShowHelp && kit::help::setNameOf(d.target) == set.c_str()
                         && d.helpContext == context && (d.topic == "search") == search;
            EXPECT_TRUE(found) << seen;
            break;
        }
        case Effect::Setting:
            EXPECT_NE(w->store().getInt(row.text), before.settings.at(text)) << seen;
            // Again: back as it was.
            send(row.id);
            EXPECT_EQ(w->store().getInt(row.text), before.settings.at(text)) << seen;
            break;
        case Effect::Question: {
            bool found = false;
            for (const auto& q : answerer.questions())
                found |= q.text.contains(row.text);
            EXPECT_TRUE(found) << seen;
            break;
        }
        case Effect::ToWindow:
            ASSERT_NE(recorder, nullptr);
            EXPECT_EQ(recorder->received, std::vector<int>{row.number}) << seen;
            break;
        case Effect::Shows: {
            const CFormExterior* f = formWindow();
            ASSERT_NE(f, nullptr) << seen;
            EXPECT_EQ(f->getPageId(), row.number) << seen;
            EXPECT_EQ(f->getInstance(), row.instance) << seen;
            break;
        }
        case Effect::Closed:
            EXPECT_FALSE(w->returnOpen()) << seen << " forms " << w->getFormList().getCount() << " ink1 "
                                          << w->getFormList().firstInstance(102);
            break;
        case Effect::Manager:
            EXPECT_NE(w->activeProjectManager(), nullptr) << seen;
            break;
        case Effect::Calculator:
            EXPECT_NE(w->startedCalculatorPid(), 0) << seen;
            break;
        case Effect::Arranged:
            EXPECT_NE(childGeometry(), before.geometry) << seen;
            break;
        case Effect::Program:
            EXPECT_TRUE(familyProgramRaised()) << seen;
            endFamilyProgram();
            break;
        case Effect::Written:
            EXPECT_TRUE(fs::is_regular_file(kit::resolve(row.text))) << seen;
            break;
        case Effect::Quit:
            EXPECT_TRUE(w->quitPosted()) << seen;
            break;
        case Effect::Nothing:
            EXPECT_TRUE(answerer.requests().empty()) << seen;
            EXPECT_TRUE(answerer.desktopRequests().empty()) << seen;
            EXPECT_EQ(w->activeChild(), before.active);
            EXPECT_EQ(w->children().size(), before.children);
            break;
        }
    }

    static constexpr const char* kFamilyClass = "TrulsigMain";
    fs::path programFolder, familyLog;
    std::unique_ptr<MenuWindow> w;
    RecordingChild* recorder = nullptr;
};

} // namespace

TEST_F(MenuItemsTest, EveryItemOfTheMenuBarHasARowWithItsEffect)
{
    std::set<int> rows;
    for (const FormItem& f : kFormItems)
        EXPECT_TRUE(rows.insert(f.command).second) << f.command;
    for (const Row& r : kCommandRows)
        EXPECT_TRUE(rows.insert(r.id).second) << r.id;
    const kit::gui::Menu menu(689);
    std::set<int> items;
    for (const auto* it : menuCommandItems(menu))
        items.insert(it->id);
    EXPECT_EQ(items.size(), 207u);
    for (const int id : items)
        EXPECT_TRUE(rows.count(id)) << id << " has no row";
    for (const int id : {686, 687, 688})
        EXPECT_TRUE(rows.count(id)) << id;
    // Each item of the menu is bound to a handler of the command tables or opens its form.
    std::set<int> tabled;
    for (const CommandTable table : {fileCommands(), editCommands(), viewCommands(), formCommands(),
                                     calculationCommands(), toolCommands(), helpCommands()})
        for (const CommandRow& row : table)
            tabled.insert(row.id);
    for (const int id : items)
        EXPECT_TRUE(tabled.count(id) || menuFormCommand(id)) << id << " reaches no handler";
    for (const FormItem& f : kFormItems) {
        const MenuFormCommand* m = menuFormCommand(f.command);
        ASSERT_NE(m, nullptr) << f.command;
        EXPECT_EQ(m->formNo, f.formNo) << f.command;
        EXPECT_EQ(m->instance, f.instance) << f.command;
    }
}

TEST_F(MenuItemsTest, EachCommandItemActs)
{
    for (const Row& row : kCommandRows)
        run(row);
}

// Every form item, run in a return of a kind whose form commands enable it, opens its form at its
// first page; an item that no kind of return enables fails.
TEST_F(MenuItemsTest, EachFormItemOpensItsFormInAReturnThatEnablesIt)
{
    std::map<int, const FormItem*> left;
    for (const FormItem& f : kFormItems)
        left[f.command] = &f;
    for (const int mainForm : {102, 135, 140, 190}) {
        SCOPED_TRACE("main form " + std::to_string(mainForm));
        openReturn(mainForm);
        for (auto it = left.begin(); it != left.end();) {
            if (!w->menu()->isEnabled(it->first)) {
                ++it;
                continue;
            }
            const FormItem& f = *it->second;
            SCOPED_TRACE("command " + std::to_string(f.command));
            answerer.clearRecords();
            // A form of several instances that the return holds asks which one: the one shown first.
            const bool choice = !f.instance && allowsSeveralInstances(f.formNo) && w->getFormList().firstInstance(f.formNo);
            if (choice)
                answerer.onDialog([](kit::DialogProbe& d) { d.press(1); }, "Val av exemplar");
            send(f.command);
            EXPECT_EQ(answerer.pending(), 0u) << records();
            const CFormExterior* window = formWindow();
            ASSERT_NE(window, nullptr) << records();
            EXPECT_EQ(window->getPageId() / 1000, f.formNo) << records();
            const CFormInstance* shown = w->getFormList().findForm(f.formNo, window->getInstance());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(window->getPageId(), shown->firstPageId());
            if (f.instance) {
                EXPECT_EQ(window->getInstance(), f.instance);
            }
            for (const auto& q : answerer.questions())
                EXPECT_FALSE(q.text.contains("inte tillgängligt")) << q.text.str();
            it = left.erase(it);
        }
    }
    for (const auto& [command, f] : left)
        ADD_FAILURE() << command << " is enabled in no kind of return";
}

// Table 500 holds exactly these keys, and each key, pressed on the main window, has its effect: a
// key of a menu command that of the item.
TEST_F(MenuItemsTest, EachKeyOfTheMainWindowActs)
{
    const kit::gui::res::AcceleratorTable* table = w->accelerators();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), std::size(kKeyRows));
    for (std::size_t k = 0; k < table->entries.size(); ++k) {
        const auto& entry = table->entries[k];
        EXPECT_EQ(kit::toUtf8(entry.keyText), kKeyRows[k].key) << k;
        EXPECT_EQ(entry.command, kKeyRows[k].command) << kKeyRows[k].key;
        EXPECT_EQ(entry.frame, kKeyRows[k].frame) << kKeyRows[k].key;
    }
    for (const KeyRow& key : kKeyRows) {
        Row row = key.effect;
        if (row.id == 0)
            for (const Row& item : kCommandRows)
                if (item.id == key.command)
                    row = item;
        ASSERT_EQ(row.id, key.command) << key.key;
        SCOPED_TRACE(key.key);
        if (row.effect == Effect::Quit)
            continue;
        run(row, [&] { kit::gui::testing::pressKeyNamed(*w, key.key); });
    }
    // Alt+F4 last: the program ends.
    const Row& exit = kCommandRows[std::size(kCommandRows) - 1];
    ASSERT_EQ(exit.id, 714);
    run(exit, [&] { kit::gui::testing::pressKeyNamed(*w, "Alt+F4"); });
}

// "Gå till...": a page label opens that page of the form, an instance label that instance; any other
// text is said not to exist. No return needs to be open.
TEST_F(MenuItemsTest, GoToOpensThePageOrInstanceNamed)
{
    const auto goTo = [&](const char* label) {
        answerer.onDialog([label](kit::DialogProbe& d) {
            d.focus(380);
            d.type(label);
            d.press(1);
        }, "Gå till");
        answerer.clearRecords();
        return send(cmd::GoTo);
    };
    EXPECT_EQ(goTo("K4-4"), 1);
    ASSERT_NE(formWindow(), nullptr);
    EXPECT_EQ(formWindow()->getPageId(), 225015);
    EXPECT_EQ(goTo("Nr2-K4A"), 1);
    ASSERT_NE(formWindow(), nullptr);
    EXPECT_EQ(formWindow()->getPageId() / 1000, 215);
    EXPECT_EQ(formWindow()->getInstance(), 2);

    EXPECT_EQ(goTo("XYZ"), 0);
    ASSERT_EQ(answerer.questions().size(), 1u);
    EXPECT_EQ(answerer.questions()[0].text, "Sidan XYZ finns inte.");
    EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconExclamation);
    EXPECT_EQ(formWindow()->getPageId() / 1000, 215);
}
