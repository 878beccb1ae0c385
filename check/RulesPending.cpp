// The rule groups not written yet: each row of the driver's table runs, and finds nothing, until
// its group replaces it here with the rule itself.

#include "check/INFO.h"

// These members have empty bodies: a call reads nothing from the return, posts no remark and
// recalculates nothing, whatever arguments it is given. They let a table row that refers to one of
// these rules link and run in its turn beside the finished ones. A member function that is not
// inline may have one definition in the linked program, so the empty line here has to go when the
// rule's real body is added, whether in this place or in another source file.
void CINFO::checkSkogsavdrag(const CheckArgs&) {}
void CINFO::checkInk2(const CheckArgs&) {}
void CINFO::checkInk4(const CheckArgs&) {}
void CINFO::checkN3BPropertySale(const CheckArgs&) {}
void CINFO::checkAttachmentLinks(const CheckArgs&) {}
void CINFO::checkPensionPremiumBPN(const CheckArgs&) {}
void CINFO::checkAmfLoneskatt(const CheckArgs&) {}
void CINFO::checkFN6Link(const CheckArgs&) {}
void CINFO::checkN3BLink(const CheckArgs&) {}
void CINFO::checkInk4Page2And4C(const CheckArgs&) {}
void CINFO::checkActiveDeficit(const CheckArgs&) {}
void CINFO::checkEgenavgiftReduction(const CheckArgs&) {}
void CINFO::checkShareImport(const CheckArgs&) {}
void CINFO::checkNetIncomeBelow1000(const CheckArgs&) {}
void CINFO::checkPropertyTaxReductionShare(const CheckArgs&) {}
void CINFO::checkN3AMarketValue(const CheckArgs&) {}
void CINFO::checkSruExportable(const CheckArgs&) {}
void CINFO::checkFRAndBUFS(const CheckArgs&) {}
void CINFO::checkSpouseReturn(const CheckArgs&) {}
void CINFO::checkRimforsenImport(const CheckArgs&) {}
void CINFO::checkFSkattAndSarskildASkatt(const CheckArgs&) {}
void CINFO::checkExpansionsmedel(const CheckArgs&) {}
void CINFO::checkReducedArbetsgivaravgifter(const CheckArgs&) {}
void CINFO::checkKLPrelSkatt(const CheckArgs&) {}
void CINFO::checkFRPrelSkatt(const CheckArgs&) {}
void CINFO::checkEttarsmomsBN6(const CheckArgs&) {}
void CINFO::checkN3APropertyResult(const CheckArgs&) {}
void CINFO::checkUttagVarorTjanster(const CheckArgs&) {}
void CINFO::checkExtraGrundavdrag(const CheckArgs&) {}
void CINFO::checkT1T2Underskott(const CheckArgs&) {}
