// The rules that look beyond the open return's values: the remarks the share import left on
// CHKAKTIE, "Lämnas via SRU" on a return that cannot be exported, the linked spouse's and family
// members' returns, and the Rimforsen file K4 was imported from.

#include "check/INFO.h"

#include "document/VTSaveRetrieveEngine.h"
#include "forms/model/FormNumbers.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <cstdint>
#include <string>

namespace {

// Command 1: stored with the remark, posts nothing when it is opened.
constexpr int kCommandOne = 1;

constexpr int kSpouseReturnPath = 102000943;
constexpr int kFamSpousePath = 310000006;
constexpr int kFamMemberPaths[] = {310000009, 310000012, 310000015, 310000018, 310000021, 310000024};
constexpr int kK4ImportPath = 225000911;
constexpr int kK4ImportTime = 225000913;
constexpr int kK4ImportButton = 225000914;

const char* const kSaveAgainTail = ") till denna programversion av Veltoran för att värden ska komma in korrekt.";
const char* const kCalculateInSpouses = "Skapa en skatteberäkning i din sambos deklaration (";
const char* const kCalculateInJoint = "Skapa en skatteberäkning i den sambeskattade deklarationen (";

// One linked return to look at and the texts its remarks end and begin with.
struct LinkedReturn {
    int pathField;
    RWCString closingText;
    const char* openingText;
};

// The file's name and extension, without its folder.
RWCString fileNameOf(const RWCString& path)
{
    const std::size_t cut = path.str().find_last_of("\\/");
    return cut == std::string::npos ? path : path(cut + 1);
}

} // namespace

void CINFO::checkShareImport(const CheckArgs&)
{
    if (formExists(form::CHKAKTIE, 1))
        remark(remarkkind::Warning, "Din aktieimport har gett upphov till anmärkning i blankett CHKAKTIE",
               "Importen från aktiedepån avser endast köp, försäljning och splitar. Om någon av dina importerade "
               "aktieslag har varit föremål för någon annan typ av aktiehändelse (t.ex. ny- eller fondemission) kan "
               "du behöva justera anskaffningsvärdet på K4a/Bat. Läs mer om detta i blankett CHKAKTIE",
               form::CHKAKTIE, 1, 805000001, kCommandOne);
}

void CINFO::checkSruExportable(const CheckArgs&)
{
    MainWindowIface* w = getMainWindow();
    if (!w || firstAttachmentNumber(1) <= 0)
        return;
    const TaxpayerData& taxpayer = w->getPrivatePart();
    if (taxpayer.getExportViaSRU() == 0.0 && taxpayer.getLamnasViaSRU() == 1.0)
        remark(remarkkind::Warning, "Denna deklaration kan inte exporteras via SRU/ELDA",
               "Ni har i basuppgifterna markerat att deklarationen ska exporteras via SRU/ELDA men deklarationen är "
               "inte godkänd för export. För att deklarationen ska vara godkänd måste den innehålla någon av "
               "blanketterna INK1, INK2, INK3, INK4, N1, N1A, N2, RN2, N2A, RN2A, N3A, N3B, N4, N6, K10, 2004b eller "
               "4C. Gå till basuppgifter och bocka av alternativet exporteras via SRU.",
               0, 0, 0, remarkcmd::BasicData);
}

void CINFO::checkSpouseReturn(const CheckArgs&)
{
    std::vector<LinkedReturn> links;
    if (formExists(form::FAM, 1)) {
        links.push_back({kFamSpousePath, RWCString(kSaveAgainTail) + " ", kCalculateInSpouses});
        for (int field : kFamMemberPaths)
            links.push_back({field, kSaveAgainTail, kCalculateInJoint});
    } else if (getMainFormNo() == form::INK1 && formExists(form::INK1, 1)) {
        links.push_back({kSpouseReturnPath, kSaveAgainTail, kCalculateInSpouses});
    }

    for (const LinkedReturn& link : links) {
        RWCString path;
        getFieldText(path, link.pathField, 1);
        // A path read from a return names another return only when it is a plain file; it is read
        // into a list of its own, read-only, without its lock.
        if (path.isNull() || !kit::isRegularFile(path))
            continue;
        CForm2Dlist other;
        std::int32_t version = 0;
        if (!readReturnFile(path, other, version, 1))
            continue;
        const RWCString name = fileNameOf(path);
        if (version != CVTSaveRetrieveEngine::documentVersion)
            remark(remarkkind::Error,
                   "Den sambeskattade deklarationen är inte sparad i samma version och värden överförs därför inte",
                   "Öppna och spara om din sambos deklaration (" + name + link.closingText, 0, 0, 0,
                   remarkcmd::OpenFile);
        else if (!other.findForm(form::SBCU, 1))
            remark(remarkkind::Warning,
                   "Den sambeskattade deklarationen har ingen skatteberäkning skapad och värden överförs därför inte",
                   link.openingText + name + ") så kommer värden in korrekt. ", 0, 0, 0, remarkcmd::OpenFile);
    }
}

void CINFO::checkRimforsenImport(const CheckArgs&)
{
    if (!formExists(form::K4, 1))
        return;
    RWCString path;
    getFieldText(path, kK4ImportPath, 1);
    if (path.isNull())
        return;
    // Only the file's time is looked at; a missing file reads 0 and so counts as changed.
    RWCString stored;
    getFieldText(stored, kK4ImportTime, 1);
    if (RWCString(std::to_string(kit::modificationTime(path))) != stored)
        remark(remarkkind::Warning, "Importerade värden från Rimforsen är inte aktuella",
               "Den Rimforsenfil ni valt att importera ifrån (" + kit::displayPath(path) +
                   ") har ändrats. Uppdatera importen genom att klicka på knappen 'Importera från Rimforsen' på "
                   "blankett K4 för att få in aktuella värden ",
               form::K4, 1, kK4ImportButton, kCommandOne);
}
