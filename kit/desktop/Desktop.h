#pragma once
// Web addresses, documents, mail and programs handed to the desktop. Each operation checks what it
// is given and then asks the gateway (kit/ui), so tests see the request and nothing starts; the
// program's gateway carries a request out with execute().

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <vector>

namespace kit::desktop {

// http, https (with a host) or mailto, printable ASCII without blanks, at most 2048 characters.
bool isAllowedUrl(const RWCString& url);

// False for an address of another scheme or when the desktop could not open it.
bool openUrl(const RWCString& url);
// A web page only: an http or https address as isAllowedUrl takes it (an address of the shared
// settings is never used as a mail or other address here).
bool openWebPage(const RWCString& url);
// A regular file that is not a program (no execute bit, no program or launcher type, no ELF or "#!"
// start); false otherwise or when the desktop could not open it.
bool openDocument(const RWCString& path);

enum class MailResult { sent, unavailable, failed };
// Hands a message to the user's mail program, which shows it before anything is sent. Attachments
// are copied to <data folder>/mail-out (the mail program reads them after this returns; copies
// older than a day are removed on the next call). Recipients starting with "-" or holding control
// characters are refused (failed).
MailResult composeMail(const std::vector<RWCString>& to, const RWCString& subject, const RWCString& body,
    const std::vector<RWCString>& attachments);
// Whether a mail program can be reached at all (xdg-email is installed).
bool mailAvailable();

// Starts a program of the program folder or of a family program's registered install folder
// ("mappar\program" of a store under "software\malmqvistdata"), with an argument vector.
bool startProgram(const RWCString& program, const std::vector<RWCString>& args);

// Program side of the gateway's desktop request: checks it again and runs xdg-open, xdg-email or the
// program through posix_spawn, never a shell. Help requests are not the desktop's (false).
bool execute(const DesktopRequest& request);

} // namespace kit::desktop
