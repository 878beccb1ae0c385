#pragma once
// The SRU export run's host in the running program: the main window's file engine reads and writes
// the returns, its status line shows the progress, its open return is skipped, and each exported
// return's taxpayer data go to the client register under the return's file.

#include "exchange/export/SruProgramHost.h"

#include <memory>

class UXMain;

std::unique_ptr<SruProgramHost> makeSruExportHost(UXMain& frame);
