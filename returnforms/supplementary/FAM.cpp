/*
 * Keeps the list of a household's return files on page 1 of FAM and FAMNY, and for FAM carries
 * that list into the members' own files. Recalculation refreshes the open return's path and the
 * row labels; on FAM it also takes over the spouse's path and prepares the action field. A choice
 * in that field goes through fieldChanged to linking or path updating. Both read the member paths
 * from the open page, change the other files through callbacks given to the return file engine,
 * and gather the paths that were not written for one closing message.
 */
#include "returnforms/supplementary/FAM.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/Settings.h"
#include "core/YearConstants.h"
#include "forms/model/MainWindowIface.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <map>

using namespace fam;

namespace {

// Row 1 is the open return itself, so loops over the other members start at row 2.
constexpr int kFirstMember = 2, kLastRow = 8;
const char* const kReturnExtension = ".dk7";
const char* const kVersionText = "Filerna är inte sparade i samma version. För att uppdatering av sökvägarna ska fungera \r\n"
                                 "måste filerna vara sparade i samma version av Veltoran.";

RWCString nameWithExtension(const RWCString& path)
{
    return getFileBaseName(path) + getFileExtension(path);
}

// By-value form of getFieldText, so that a field's text can be used directly in an expression.
RWCString text(const CUxForm& f, int fieldId, int instance)
{
    RWCString t;
    return f.getFieldText(t, fieldId, instance);
}

// Empties a field the page has; rows of an older page may lack some.
void clearIfPresent(CUxForm& f, int fieldId)
{
    if (f.findValue(fieldId, 1))
        f.setFieldText(fieldId, RWCString(), 1);
}

ReturnFileEngine* returnEngine()
{
    MainWindowIface* w = CUxForm::getMainWindow();
    return w ? w->getReturnFileEngine() : nullptr;
}

// Without a main window or an engine the result is NotRead, so callers list the file as not
// written instead of stopping.
ReturnFileEngine::Rewrite rewrite(const RWCString& path,
                                  const std::function<bool(CForm2Dlist&, std::int32_t)>& change)
{
    ReturnFileEngine* engine = returnEngine();
    return engine ? engine->rewriteLinkedReturn(path, change) : ReturnFileEngine::Rewrite::NotRead;
}

// Keeps each path once: updateLinkedPaths goes through the members' files twice, and the same file
// can fail both times.
void noteNotWritten(std::vector<RWCString>& files, const RWCString& path)
{
    if (std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
}

// Each path is preceded by a line break, so the result can be appended straight to a message text.
RWCString fileList(const std::vector<RWCString>& files)
{
    RWCString out;
    for (const RWCString& f : files)
        out += "\r\n" + kit::displayPath(f);
    return out;
}

// The field's command menu (a member's file, a role) when the field has one; false otherwise.
bool showFieldCommands(CVtForm& page, int fieldId, kit::Point point)
{
    // The items are tested before anything is shown, so that a field without commands can still
    // get the base class's handling.
    if (page.fieldCommandMenuItems(fieldId).empty())
        return false;
    page.showFieldCommandMenu(fieldId, point);
    return true;
}

} // namespace

int CFAM_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    return showFieldCommands(*this, fieldId, point) ? 1 : CVtForm::fieldPopupMenu(fieldId, point);
}

int CFAMNY_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    return showFieldCommands(*this, fieldId, point) ? 1 : CVtForm::fieldPopupMenu(fieldId, point);
}

int CFAMNY_1::fieldAction(int fieldId, kit::Point point)
{
    return showFieldCommands(*this, fieldId, point) ? 1 : CVtForm::fieldAction(fieldId, point);
}

// A null result means that there is nothing to take over; recalculate then leaves row 2 as it
// stands.
RWCString CFAM_1::getMainFormSpouseFile() const
{
    if (getMainFormNo() != form::INK1)
        return RWCString();
    return text(*this, 102000943, 1);
}

// The number held by the open return goes first. If it has none, the number is read from the file
// named in row 1.
RWCString CFAM_1::ownPersonalNumber() const
{
    RWCString number = getPersonOrgNummer();
    if (number.isNull())
        number = readPersonOrgNrOfReturn(text(*this, OwnPath, 1));
    return number;
}

// Age is judged against the income year of the return. Both recalculate and fieldChanged ask here,
// so the field's state and its effect follow the same rule.
bool CFAM_1::actionsAllowed() const
{
    return !isUnder18(ownPersonalNumber(), getInkomstar());
}

int CFAM_1::recalculate()
{
    const int result = CVtForm::recalculate();
    MainWindowIface* w = getMainWindow();
    const RWCString own = w ? w->getFileName() : RWCString();
    // Written even when empty: linkMemberFiles recognises a return that was never saved by the
    // empty path in row 1.
    setFieldText(OwnPath, own);
    if (!own.isNull()) {
        setFieldEnabled(OwnFileName, 1);
        setFieldText(OwnFileName, nameWithExtension(own));
    }
    const RWCString spouse = getMainFormSpouseFile();
    // Must come before the check for members below, since a spouse's file taken from INK1 counts
    // as a member there.
    if (!spouse.isNull())
        setFieldText(SpousePath, spouse);
    for (int row = 3; row <= kLastRow; ++row)
        setFieldText(rowPath(row) + LabelOffset, intToString(row) + ".");

    const bool allowed = actionsAllowed();
    setFieldEnabled(Action, allowed ? 1 : 0);
    if (allowed) {
        bool anyMember = false;
        for (int row = kFirstMember; row <= kLastRow; ++row)
            anyMember = anyMember || !isFieldEmpty(rowPath(row));
        CSettings* settings = getSettings();
        const long type = settings ? settings->getFilNamnTyp() : 0;
        // "Uppdatera" gives way to "Koppla" when rows 2 to 8 are all empty, as there is no path to
        // update. With a file name type other than 0 or 1 the field is set to "Koppla" whatever it
        // held; a missing settings object counts as type 0.
        if ((text(*this, Action, 0) == UpdateText && !anyMember) || (type != 0 && type != 1))
            setFieldText(Action, LinkText);
    }
    return result;
}

int CFAM_1::fillChoiceList(int fieldId, RWCStringDlist* list)
{
    const int result = CVtForm::fillChoiceList(fieldId, list);
    // The empty first entry lets a person choose an action again: the field acts only on a change.
    if (fieldId == Action && list)
        for (const char* t : {"", LinkText, UpdateText})
            list->append(new RWCString(t));
    return result;
}

// The age check for the actions sits here and not in the two action methods, so another caller of
// those would have to make it itself. The empty choice matches neither text and does nothing.
int CFAM_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId != Action || !actionsAllowed())
        return result;
    const RWCString action = text(*this, Action, 0);
    if (action == UpdateText)
        updateLinkedPaths();
    else if (action == LinkText)
        linkMemberFiles();
    return result;
}

// Works from the rows of the open page and rebuilds the family form in each member's file, leaving
// out the member itself. With parent A open, parent B in row 2 and child C in row 3, B's file gets
// A in row 2 and C in row 3, while C's file gets A in row 3 and B in row 4, with row 2 empty.
void CFAM_1::linkMemberFiles()
{
    const RWCString year = getInkomstar();
    std::vector<RWCString> notWritten;
    // Each file's personal number is read once for the whole run, not once per member written.
    std::map<RWCString, RWCString> numbers;
    const auto numberOf = [&](const RWCString& path) {
        auto it = numbers.find(path);
        if (it == numbers.end())
            it = numbers.emplace(path, readPersonOrgNrOfReturn(path)).first;
        return it->second;
    };
    for (int row = kFirstMember; row <= kLastRow; ++row) {
        const RWCString member = text(*this, rowPath(row), 1);
        // An empty row or a file that does not exist is passed over and does not enter the list of
        // files not written.
        if (member.isNull() || !fileExists(member))
            continue;
        const bool memberIsChild = isUnder18(numberOf(member), year);
        bool otherVersion = false;
        // Returns false for another program version or a return without the family form, before
        // any field is touched. The version is also noted in otherVersion, so that the message can
        // be shown after the engine has returned.
        const auto link = [&](CForm2Dlist& list, std::int32_t version) {
            if (version != ReturnVersion) {
                otherVersion = true;
                return false;
            }
            if (!list.findForm(FormNo, 1))
                return false;
            CVtForm other(&list, Page1, 1);
            // Whole rows go, so that no row keeps a number or name of an earlier link.
            for (int r = 1; r <= kLastRow; ++r)
                for (int offset : {0, RoleOffset, NumberOffset, FileNameOffset})
                    clearIfPresent(other, rowPath(r) + offset);
            // The target moves separately from the source row w, three field numbers per row: 6 is
            // row 2, 9 is row 3 and 24 is row 8. Skipping the member itself therefore leaves no
            // gap.
            int target = SpousePath;
            for (int w = 1; w <= kLastRow && target <= LastPath; ++w) {
                const RWCString source = text(*this, rowPath(w), 1);
                if (!source.isNull() && source != member) {
                    const RWCString number = numberOf(source);
                    const bool child = isUnder18(number, year);
                    // A child never takes row 2; nor is a parent written as a child's spouse.
                    if (target == SpousePath && (child || memberIsChild))
                        target += 3;
                    if (target > LastPath)
                        break;
                    other.setFieldText(target + RoleOffset, child ? "Barn" : "Förälder", 1);
                    other.setFieldText(target, source, 1);
                    if (other.findValue(target + NumberOffset, 1))
                        other.setFieldText(target + NumberOffset, number, 1);
                    other.setFieldText(target + FileNameOffset, nameWithExtension(source), 1);
                    target += 3;
                } else if (w == 1 && source.isNull()) {
                    target += 3; // the open return was never saved: row 2 stays free for it
                }
            }
            return true;
        };
        if (rewrite(member, link) != ReturnFileEngine::Rewrite::Written)
            noteNotWritten(notWritten, member);
        if (otherVersion)
            informationMessage(kVersionText, kit::mb::Ok, kit::mb::IconInformation);
    }
    if (notWritten.empty())
        informationMessage("Koppling av sambofiler är klar!", kit::mb::Ok, kit::mb::IconInformation);
    else
        informationMessage("Kopplingen är inte klar. Dessa filer kunde inte skrivas:" + fileList(notWritten),
                           kit::mb::Ok, kit::mb::IconInformation);
}

// Runs in three passes: the open page's rows, the rows in each member's file, and a rewrite of the
// members' files. The open page must come first, because the later passes find the files through
// its rows.
void CFAM_1::updateLinkedPaths()
{
    CSettings* settings = getSettings();
    const long type = settings ? settings->getFilNamnTyp() : 0;
    const RWCString folder = settings ? settings->getDataFolder() : RWCString();
    RWCString extension = kReturnExtension;
    std::vector<RWCString> notWritten;

    // Re-points rows 2 to 8 of the family form in `list` to the data folder; a path that does not
    // exist there is reported through `missing` and left.
    const auto repoint = [&](CUxForm& f, const std::function<void(const RWCString&)>& missing) {
        for (int row = kFirstMember; row <= kLastRow; ++row) {
            const int field = rowPath(row);
            const RWCString path = text(f, field, 1);
            if (path.isNull())
                continue;
            const RWCString name = getFileBaseName(path);
            // Type 1 keeps each file's own extension; otherwise .dk7 is used. The type is fixed
            // for the whole run, so an extension taken from one row is never carried over to the
            // next.
            if (type == 1)
                extension = getFileExtension(path);
            // Only the folder, and possibly the extension, changes: a stored path ending in
            // \Old\X.dk7 becomes the data folder followed by \X.dk7.
            const RWCString moved = folder + "\\" + name + extension;
            showStatusText("Uppdaterar sökväg till fil " + name);
            if (fileExists(moved)) {
                f.setFieldText(field, moved, 1);
                f.setFieldText(field + FileNameOffset, nameWithExtension(moved), 1);
            } else {
                missing(moved);
            }
        }
    };
    // Reads the page anew at each call, so the paths just re-pointed are the ones used. A row that
    // could not be moved still counts if its old file exists.
    const auto members = [&] {
        std::vector<RWCString> paths;
        for (int row = kFirstMember; row <= kLastRow; ++row) {
            const RWCString path = text(*this, rowPath(row), 1);
            if (!path.isNull() && fileExists(path))
                paths.push_back(path);
        }
        return paths;
    };

    showProgress(0);
    showStatusText("Uppdaterar sökväg");
    repoint(*this, [&](const RWCString& moved) {
        informationMessage("Kan inte uppdatera till sökväg \r\n" + moved + "\r\n Kontrollera sökvägarna.", kit::mb::Ok,
                           kit::mb::IconInformation);
    });

    showProgress(30);
    showStatusText("Uppdaterar sökvägar i kopplade filer...");
    for (const RWCString& member : members()) {
        bool otherVersion = false;
        const auto update = [&](CForm2Dlist& list, std::int32_t version) {
            if (version != ReturnVersion) {
                otherVersion = true;
                return false;
            }
            if (!list.findForm(FormNo, 1))
                return false;
            CVtForm other(&list, Page1, 1);
            repoint(other, [&](const RWCString&) {
                informationMessage("Problem att uppdatera sökväg i filen \r\n" + member +
                                       "\r\n Kontrollera sökvägarna i denna fil.",
                                   kit::mb::Ok, kit::mb::IconInformation);
            });
            // True even when some rows were reported as missing, so that the rows that could be
            // re-pointed are still saved.
            return true;
        };
        if (rewrite(member, update) != ReturnFileEngine::Rewrite::Written)
            noteNotWritten(notWritten, member);
        if (otherVersion)
            informationMessage(kVersionText, kit::mb::Ok, kit::mb::IconInformation);
    }

    showProgress(60);
    showStatusText("Uppdaterar skatteberäkningar...");
    for (const RWCString& member : members()) {
        bool otherVersion = false;
        // Changes no field itself; it accepts a file of the right version that has the tax
        // calculation form SBCU and leaves the rest to the engine's rewrite.
        const auto resave = [&](CForm2Dlist& list, std::int32_t version) {
            otherVersion = version != ReturnVersion;
            return !otherVersion && list.findForm(form::SBCU, 1) != nullptr;
        };
        if (rewrite(member, resave) != ReturnFileEngine::Rewrite::Written)
            noteNotWritten(notWritten, member);
        if (otherVersion)
            informationMessage(kVersionText, kit::mb::Ok, kit::mb::IconInformation);
    }

    showProgress(100);
    showStatusText(RWCString());
    showProgress(0);
    if (notWritten.empty()) {
        informationMessage("Uppdatering är klar!", kit::mb::Ok, kit::mb::IconInformation);
        // Moving the field off "Uppdatera" makes a later choice of it a change again, which is
        // what starts the action. After a failure the field keeps its value.
        setFieldText(Action, LinkText);
        gotoField(SpousePath, 1);
    } else {
        informationMessage(
            "Något problem uppstod vid uppdatering av sökvägar. Var god kontrollera sökvägarna." + fileList(notWritten),
            kit::mb::Ok, kit::mb::IconInformation);
    }
}

int CFAMNY_1::recalculate()
{
    const int result = CVtForm::recalculate();
    MainWindowIface* w = getMainWindow();
    setFieldText(famny::OwnPath, w ? w->getFileName() : RWCString());
    // The famny:: prefix is needed: a plain rowPath would be FAM's, with ids from 310000003
    // instead of 312000003. The label offset is the same on both forms.
    for (int row = 3; row <= kLastRow; ++row)
        setFieldText(famny::rowPath(row) + LabelOffset, intToString(row) + ".");
    return result;
}

int CFAMNY_1::hasFieldAction(int fieldId)
{
    // A test on the whole id range 312000006 to 312000024, so the label and role ids between the
    // path fields fall within it as well.
    if (fieldId >= famny::rowPath(2) && fieldId <= famny::rowPath(kLastRow))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}
