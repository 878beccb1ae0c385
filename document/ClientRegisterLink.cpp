#include "document/ClientRegisterLink.h"

bool ClientRegisterLink::locateDatabase(const RWCString&)
{
    return false;
}

void ClientRegisterLink::setFileName(const RWCString&, const RWCString&, const RWCString&) {}

ClientRegisterLink& noClientRegister()
{
    static ClientRegisterLink none;
    return none;
}
