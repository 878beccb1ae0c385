#pragma once
// The year-bound values of this version: the taxation year in which the return is filed and the
// income year it reports on (the year before). Every caller reads them through these functions; the
// dates are YYYYMMDD texts derived at every call.

#include "kit/tools/RWCString.h"

RWCString getTaxeringsar();          // "2007"
RWCString getInkomstar();            // "2006"
RWCString getTaxeringsarTwoDigits(); // "07"
RWCString getInkomstarStart();       // "20060101"
RWCString getInkomstarSlut();        // "20061231"
RWCString getTaxeringsarStart();     // "20070101"
RWCString getTaxeringsarSlut();      // "20071231"
