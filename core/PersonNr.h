#pragma once
// Swedish identity numbers: personal numbers, co-ordination numbers (day of birth + 60) and
// organisation numbers, as ten digits YYMMDDNNNC or eleven characters YYMMDD-NNNC (YYMMDD+NNNC for a
// holder aged 100 or more). The tests look at character positions, so both forms work where the
// positions 0 to 5 are concerned. Also the postal place of a postal code.

#include "kit/tools/RWCString.h"

int digitSum(int value);
RWCString stripPersonNumberSeparator(RWCString number);
RWCString formatPersonNumber(RWCString number);
// Empty, or ten digits (separator removed) passing the Luhn check with weights 2, 1, 2, ...
bool isValidPersonNumber(RWCString number);
bool isPlusPersonNumber(RWCString number);
// The four-digit birth year of an identity number from its first two digits: up to the taxation
// year's two digits ("07") the 2000s, above them the 1900s; a number with "+" one century earlier.
// 0 for a text of fewer than 3 characters. Never depends on today's date.
int birthYearOfIdentityNumber(const RWCString& number);
// Born in the 2000s (as birthYearOfIdentityNumber places the number).
bool isCentury20(RWCString number);
// Whether the holder is under 18 in the given year.
bool isUnder18(RWCString number, RWCString year);
bool isMale(RWCString number);
bool isAllDigits(RWCString text);

// Kinds of legal person, from the number's leading digits.
bool isAktiebolag(RWCString number);
bool isHandelsbolag(RWCString number);
bool isStiftelse(RWCString number);
bool isEkonomiskForening(RWCString number);
bool isOrganisationsnummer(RWCString number);
bool isOrgNumber25200x(RWCString number);
bool isSamordningsnummer(RWCString number);
bool isFysiskPerson(RWCString number);
// "Allmän självdeklaration", "Bolagsdeklaration", "Handelsbolagsdeklaration", "Stiftelsedeklaration"
// or "Annan deklaration".
RWCString getDeklarationstyp(RWCString number);

// The place (upper case) of a five-digit postal code (blanks inside are ignored), looked up in the
// table file of that name in the program folder; the empty text when the code is unknown. A missing
// table is reported to the user once per call with "Programmet kan inte hitta postnummerdatabasen !".
RWCString getPostort(RWCString postalCode, RWCString tableFileName);
