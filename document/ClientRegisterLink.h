#pragma once
// What the return-file engine needs of the client register: recording a saved return as a client's
// file. The client database comes with the client register; until a link is installed the engine
// uses one that finds no database and records nothing.

#include "kit/tools/RWCString.h"

class ClientRegisterLink {
public:
    virtual ~ClientRegisterLink() = default;
    // Finds the client database of the year; false when there is none.
    virtual bool locateDatabase(const RWCString& year);
    // Records the file as that client's return for that program.
    virtual void setFileName(const RWCString& programName, const RWCString& personalNo, const RWCString& fileName);
};

// The link that does nothing (shared, stateless).
ClientRegisterLink& noClientRegister();
