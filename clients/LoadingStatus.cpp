#include "clients/LoadingStatus.h"

CLoadingStatus::CLoadingStatus() : loadingMessage(messageFor(name)) {}

CLoadingStatus::~CLoadingStatus() { names.clearAndDestroy(); }

RWCString CLoadingStatus::messageFor(const RWCString& text) { return "Inläsning av " + text + " pågår."; }

void CLoadingStatus::setName(const RWCString& text)
{
    name = text;
    loadingMessage = messageFor(name);
}
