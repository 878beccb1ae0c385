#pragma once
// The program's link to the client register for the return-file engine: a saved return is recorded
// as its client's file.

#include "document/ClientRegisterLink.h"

#include <memory>

std::unique_ptr<ClientRegisterLink> makeClientRegisterLink();
