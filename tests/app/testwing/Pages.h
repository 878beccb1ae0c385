#pragma once
// The pages of the test wing, registered the way a wing of the program registers its pages.

#include "forms/model/PageRows.h"

PageTable testWingPages();
