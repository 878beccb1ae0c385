#include "app/StartPage.h"

#include "core/Files.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/gui/Display.h"

using namespace startpage;

namespace {

bool isFamilyKey(const RWCString& key)
{
    for (const char* k : {"veltoran", "fenmarke", "morkul", "trulsig", "rimfors"})
        if (key == k)
            return true;
    return false;
}

int itemNo(int fieldId) { return fieldId % 1000; }

bool isPageField(int fieldId) { return fieldId / 1000 == PageId; }

// The items that act on a click and show a hand while they hold a value (600 acts without it).
bool isActiveItem(int no)
{
    return (no >= 1 && no <= 3) || (no >= 11 && no <= 13) || (no >= 900 && no <= 903) || (no >= 910 && no <= 912)
        || no == 920 || no == 921;
}

} // namespace

RWCString startpage::recentReturnText(const RWCString& name, const RWCString& number)
{
    if (name.isNull())
        return "Öppna senast använda dokument...";
    const RWCString separator = isBlank(name) || isBlank(number) ? RWCString() : RWCString(", ");
    return "Öppna '" + name + separator + number + "'";
}

CBackgroundForm_1::CBackgroundForm_1(CForm2Dlist* list, int pageId, int instance, StartPageHost* host)
    : CUxForm(list, pageId, instance), host_(host)
{
}

CBackgroundForm_1::~CBackgroundForm_1() = default;

RWCString CBackgroundForm_1::programName()
{
    if (!host_)
        return RWCString();
    const std::unique_ptr<CFrameSettings> settings = host_->makeStartPageSettings();
    return settings ? toLowerSwedish(settings->getProgramNamn()) : RWCString();
}

void CBackgroundForm_1::setItemText(int fieldId, const RWCString& text)
{
    setStyledText(fieldId, style_.font, style_.size, style_.colour, style_.flag, style_.weight, style_.further[0],
                  style_.further[1], style_.further[2], style_.placement, style_.placementValue, text);
}

bool CBackgroundForm_1::hasPage() const
{
    const CFormInstance* f = findInstance(FormNo, getInstance());
    return f && f->findPage(PageId);
}

int CBackgroundForm_1::recalculate()
{
    CUxForm::recalculate();
    // A program folder without the page's definition gives it no fields to write.
    const std::unique_ptr<CFrameSettings> settings = host_ && hasPage() ? host_->makeStartPageSettings() : nullptr;
    if (!settings)
        return 0;
    const RWCString name = toLowerSwedish(settings->getProgramNamn());

    // Title and version.
    titleColour_ = isFamilyKey(settings->getProgramKey()) ? FamilyTitle : OtherTitle;
    style_.font = "Haettenschweiler";
    style_.size = 360;
    style_.flag = 1;
    style_.weight = 400;
    style_.colour = titleColour_;
    setItemText(Title, name);
    style_.colour = Cream;
    setItemText(Version, settings->getVersionsId() + settings->getRevisionsId());

    // Publisher, then the shortcuts with their bullets.
    style_.font = "Arial";
    style_.weight = 700;
    style_.size = 120;
    style_.flag = 0;
    style_.colour = Cream;
    setItemText(Publisher, "ETT PROGRAM FRÅN MALMQVISTDATA");
    style_.size = 100;
    style_.colour = White;
    setItemText(New, "Ny...");
    style_.font = "Symbol";
    setItemText(NewBullet, "·");
    style_.font = "Arial";
    setItemText(Open, "Öppna...");
    style_.font = "Symbol";
    setItemText(OpenBullet, "·");
    style_.font = "Arial";

    // The most recent return, named by its taxpayer when its file can be read.
    const RWCString recent = settings->getRecentFileName1();
    if (recent.isNull()) {
        setFieldText(RecentBullet, RWCString());
        setFieldText(Recent, RWCString());
    } else {
        style_.font = "Symbol";
        setItemText(RecentBullet, "·");
        style_.font = "Arial";
        CPublicPart header;
        CPrivatePart part;
        if (readDocumentHeader(recent, &header, &part, 0))
            setItemText(Recent, recentReturnText(part.getNamn(), part.getPersonalNo()));
    }

    if (name == "veltoran") {
        const RWCString deductionGuide = getProgramFolder() + "\\avdragsboken.bmp";
        const RWCString returnGuide = getProgramFolder() + "\\deklarationsteknik.bmp";
        // The pictures are decoded while the page is laid out: the paint that follows draws them.
        kit::gui::prefetchBitmapFiles({deductionGuide, returnGuide});
        setFieldText(DeductionGuide, deductionGuide);
        setFieldText(ReturnGuide, returnGuide);
    }

    // The links.
    style_.font = "Arial";
    style_.size = 110;
    style_.colour = Cream;
    setItemText(Internet, "MALMQVISTDATA PÅ INTERNET");
    style_.size = 100;
    style_.colour = White;
    setItemText(Home, "Malmqvistdata");
    setItemText(Partner, "Kvistberg");
    setItemText(Support, "Supportfråga");
    style_.font = "Symbol";
    setItemText(HomeBullet, "·");
    setItemText(PartnerBullet, "·");
    setItemText(SupportBullet, "·");
    style_.font = "Arial";
    return 0;
}

int CBackgroundForm_1::windowFocusChanged(int flag)
{
    if (flag & 0xFF)
        return recalculate();
    return CUxForm::windowFocusChanged(flag);
}

int CBackgroundForm_1::fieldAction(int fieldId, kit::Point point)
{
    const int no = itemNo(fieldId);
    if (!isPageField(fieldId) || (!isActiveItem(no) && no != 600) || !host_)
        return CUxForm::fieldAction(fieldId, point);
    switch (no) {
    case 1: case 11: host_->postStartPageCommand(691); break;
    case 2: case 12: host_->postStartPageCommand(692); break;
    case 600: host_->postStartPageCommand(922); break;
    case 3: case 13: host_->openRecentReturn(); break;
    case 900: case 903: case 910:
    case 901: case 911: {
        const std::unique_ptr<CFrameSettings> settings = host_->makeStartPageSettings();
        if (settings)
            host_->openStartPageAddress(no == 901 || no == 911 ? settings->getKvistbergAdress()
                                                               : settings->getHemsidaAdress());
        break;
    }
    case 902: case 912: host_->sendStartPageSupportQuestion(); break;
    case 920: case 921:
        if (programName() == "veltoran") {
            if (no == 920)
                host_->openStartPageDeductionGuide();
            else
                host_->openStartPageReturnGuide();
        }
        break;
    default: break;
    }
    return 1;
}

int CBackgroundForm_1::hasFieldAction(int fieldId)
{
    if (isPageField(fieldId) && isActiveItem(itemNo(fieldId)))
        return isFieldFilled(fieldId);
    return CUxForm::hasFieldAction(fieldId);
}

RWCString CBackgroundForm_1::tooltip(int fieldId, const RWCString& programName)
{
    if (!isPageField(fieldId))
        return RWCString();
    switch (itemNo(fieldId)) {
    case 600: return "Klicka här för att få information om " + programName + " och versionsnummer";
    case 920: return programName == "veltoran" ? RWCString("Klicka här för att öppna avdragsboken") : RWCString();
    case 921:
        return programName == "veltoran" ? RWCString("Klicka här för att att öppna deklarationsteknik") : RWCString();
    case 900: case 903: case 910: return "Klicka här för att gå till Malmqvistdatas hemsida";
    case 901: case 911: return "Klicka här för att gå till Kvistberg";
    case 902: case 912: return "Klicka här för att ställa en supportfråga";
    default: return RWCString();
    }
}

int CBackgroundForm_1::getFieldInfoText(int fieldId, RWCString& out)
{
    RWCString own;
    const int result = CUxForm::getFieldInfoText(fieldId, own);
    out = tooltip(fieldId, programName());
    if (host_)
        host_->showStartPageStatus(out);
    return result;
}
