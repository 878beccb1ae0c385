#include "core/MapiMail.h"

#include "kit/desktop/Desktop.h"

CMapiMail::CMapiMail() : available(kit::desktop::mailAvailable()) {}

int CMapiMail::send()
{
    if (!available)
        return mailNotSupported;
    std::vector<RWCString> to;
    if (!recipient.isNull())
        to.push_back(recipient);
    std::vector<RWCString> files = attachmentList;
    if (files.empty() && !attachment.isNull())
        files.push_back(attachment);
    switch (kit::desktop::composeMail(to, subject, body, files)) {
    case kit::desktop::MailResult::sent: return 0;
    case kit::desktop::MailResult::unavailable: return mailNotSupported;
    default: return mailFailure;
    }
}
