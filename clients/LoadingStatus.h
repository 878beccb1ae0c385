#pragma once
// The loading-status record of a long load: what the frame is told while a folder's files are read.
// The client file lists own and fill it; a folder scanner begins with it.

#include "kit/tools/Callback.h"
#include "kit/tools/Lists.h"
#include "kit/tools/RWCString.h"

class CPrivatePart;

struct CLoadingStatus {
    // The name starts empty; the message names what is read: "Inläsning av " + name + " pågår.".
    CLoadingStatus();
    // Deletes the texts of the name list.
    ~CLoadingStatus();
    CLoadingStatus(const CLoadingStatus&) = delete;
    CLoadingStatus& operator=(const CLoadingStatus&) = delete;

    // Names what is read and makes the message anew.
    void setName(const RWCString& text);
    static RWCString messageFor(const RWCString& name);

    // Texts the owner collects during the load (owned: deleted with the record).
    RWCStringSlist names;
    RWCString name;
    // Handed unchanged to the load callback (the owners put their program header there).
    const void* headerContext = nullptr;
    int doneCount = 0;
    int totalCount = 0;
    // Called by an owner for each document it handles (file path); the scanner does not call it.
    kit::Callback<void(const RWCString&)> documentCallback;
    // Shows a status text.
    kit::Callback<void(const RWCString&)> statusCallback;
    // (file path, context, taxpayer data out, flag) -> nonzero when the file is a readable return of
    // the wanted program.
    kit::Callback<int(const RWCString&, const void*, CPrivatePart&, int)> loadCallback;
    // Percentage from 0 to 100.
    kit::Callback<void(float)> progressCallback;
    // Sent to the status callback when a folder's read begins.
    RWCString loadingMessage;
};
