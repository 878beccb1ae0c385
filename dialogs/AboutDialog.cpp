#include "dialogs/AboutDialog.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/MapiMail.h"
#include "core/Settings.h"
#include "kit/desktop/Desktop.h"
#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/ui/Gateway.h"

namespace {

constexpr int kVersionLine = 2001;
constexpr int kPicture = 355;
constexpr int kFrame = 999;
constexpr int kProgramPicture = 363;
constexpr int kHandCursor = 11014;
constexpr int kSupportLink = 344, kInfoLink = 345, kHomeLink = 346, kTechnicalLink = 348, kPartnerLink = 349;
// The order the links are made in.
constexpr int kLinks[] = {kInfoLink, kSupportLink, kTechnicalLink, kPartnerLink, kHomeLink};

const char* const kRightsNotice = "Copyright © 1995-";

} // namespace

RWCString aboutLinkTooltip(int id)
{
    switch (id) {
    case kSupportLink: return "Klicka här om du vill skicka ett support mail till Malmqvistdata";
    case kInfoLink: return "Klicka här om du vill skicka ett allmänt mail till Malmqvistdata";
    case kHomeLink: return "Klicka här om du vill gå till Malmqvistdatas hemsida";
    case kTechnicalLink: return "Klicka här om du vill skicka ett tekniskt support mail till Malmqvistdata";
    case kPartnerLink: return "Klicka här om du vill skicka ett mail till Kvistberg";
    default: return {};
    }
}

// ---- CHyperText ----

CHyperText::CHyperText(kit::gui::Window* dialog, int id, const RWCString& linkText, CSettings* settings)
    : zPane(dialog), linkText_(linkText), linkId_(id),
      settings_(settings)
{
    show();
}

RWCString CHyperText::addressOf(int id, CSettings& settings)
{
    switch (id) {
    case kSupportLink: return settings.getSupportEmail();
    case kInfoLink: return settings.getInfoEmail();
    case kHomeLink: return settings.getHemsidaAdress();
    case kTechnicalLink: return settings.getTekniskSupportEmail();
    case kPartnerLink: return settings.getKvistbergEmail();
    default: return {};
    }
}

int CHyperText::draw(kit::gui::Display& d)
{
    d.setFont(kit::gui::zFont("Helv", 80, 400));
    d.setTextColor(kit::gui::Color::rgb(0, 0, 255));
    d.text(0, 0, linkText_);
    return 1;
}

int CHyperText::onMouseMove(kit::Point)
{
    setCursor(kit::gui::cursorForResource(kHandCursor));
    return 1;
}

int CHyperText::onMouseDown(int button, kit::Point)
{
    if (button != kit::gui::LeftButton || !settings_)
        return 0;
    switch (linkId_) {
    case kSupportLink:
    case kInfoLink:
    case kTechnicalLink:
    case kPartnerLink: sendMail(); return 1;
    case kHomeLink:
        // A web address only; an empty one opens nothing.
        kit::desktop::openWebPage(addressOf(kHomeLink, *settings_));
        return 1;
    default: return 0;
    }
}

void CHyperText::sendMail()
{
    CMapiMail mail;
    if (mail.available) {
        const RWCString program = settings_->getString("programInformation\\programNamn") + " " + settings_->getVersionsId();
        const bool support = linkId_ == kSupportLink || linkId_ == kTechnicalLink;
        mail.subject = (support ? "Supportfråga på " : "Fråga på ") + program;
        // Read again at the click: the setting may have changed since the box opened.
        mail.recipient = addressOf(linkId_, *settings_);
        mail.body = support ? "Fråga till supporten: " + noteText_ : RWCString("Fråga till Malmqvistdata: ");
        if (mail.send() == 0)
            return;
    }
    kit::messageBox(handle(), "Kan inte skicka epost.", caption_, kit::mb::Ok | kit::mb::IconInformation);
}

// ---- DAbout ----

DAbout::DAbout(kit::gui::Window* owner, CSettings* settings) : zFormDialog(owner, ResourceId), settings_(settings) {}

DAbout::~DAbout() = default;

CHyperText* DAbout::link(int id) const
{
    for (const auto& l : links_)
        if (l->linkId() == id)
            return l.get();
    return nullptr;
}

void DAbout::onCreated()
{
    placePicture();
    CSound("about.wav", 1).play();
    createLinks();
}

void DAbout::placePicture()
{
    auto* picture = dynamic_cast<kit::gui::zPanel3d*>(control(kPicture));
    if (picture && pictureId_ != 0) {
        kit::gui::zBitmap b;
        if (b.loadResource(pictureId_))
            picture->setBitmap(b);
    }
    // The picture, then its frame, centred across the dialog at a tenth of the free height.
    const kit::gui::Size area = clientSize();
    for (const int id : {kPicture, kFrame})
        if (kit::gui::zControl* c = control(id)) {
            const kit::gui::Rect r = c->geometry();
            c->move((area.width - r.width()) / 2, (area.height - r.height()) / 10);
        }
}

void DAbout::createLinks()
{
    kit::gui::zToolTipCtrl tips(this);
    for (const int id : kLinks) {
        kit::gui::zControl* host = control(id);
        if (!host)
            continue;
        auto linkPane = std::make_unique<CHyperText>(host, id, settings_ ? CHyperText::addressOf(id, *settings_) : RWCString(),
                                                     settings_);
        const kit::gui::Rect r = host->geometry();
        linkPane->setGeometry({0, 0, r.width(), r.height()});
        linkPane->setCaption(programName_);
        linkPane->setBackgroundColor(backgroundColor());
        tips.add(id, aboutLinkTooltip(id));
        links_.push_back(std::move(linkPane));
    }
    tips.apply();
    for (const auto& l : links_)
        l->invalidate();
    showVersionLine();
}

void DAbout::showVersionLine()
{
    if (kit::gui::zControl* line = control(kVersionLine))
        line->setText(programName_ + " " + version_ + letter_ + ", " + kRightsNotice + getCurrentYear());
}

void runAboutDialog(kit::gui::Window* owner, const RWCString& programName, const RWCString& version,
                    const RWCString& versionLetter, CSettings* settings, int pictureId)
{
    DAbout d(owner, settings);
    d.setProgramName(programName);
    d.setVersion(version);
    d.setVersionLetter(versionLetter);
    d.setPicture(pictureId);
    kit::gateway().runModal(d);
}
