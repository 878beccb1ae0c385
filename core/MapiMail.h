#pragma once
// CMapiMail: one e-mail handed to the user's own mail program, which shows it before anything is sent
// (the program never sends mail by itself). The caller fills the members and calls send.
//
// "available" means the desktop has a mail hand-off. Recipient, subject and body go to the mail program
// as separate arguments; attachments are copied by the kit into its mail folder first, so only files the
// program wrote for the mail should be named.

#include "kit/tools/RWCString.h"

#include <vector>

class CMapiMail {
public:
    // send's answers apart from success.
    static constexpr int mailFailure = 2;      // the mail program did not take the message
    static constexpr int mailNotSupported = 26; // no mail program can be reached

    CMapiMail();

    RWCString subject;
    // Empty: the mail program asks for one.
    RWCString recipient;
    RWCString body;
    // One file to attach, used when the list is empty.
    RWCString attachment;
    std::vector<RWCString> attachmentList;
    bool available = false;

    // 0 when the mail program took the message; mailNotSupported without one, mailFailure when the
    // hand-off failed (a refused recipient, an attachment that could not be copied, the program failing).
    int send();
};
