#pragma once
// CBasFormData: a snapshot of page 1 of the basic-data form BAS (294), instance 1, as form code reads
// the return's basic data. Filled by CVtForm::readBasFormData; created on the stack by its users.

#include "kit/tools/RWCString.h"

// BAS page 1 fields.
namespace basfield {
inline constexpr int PersonOrgNr = 294000001;
inline constexpr int Namn = 294000002;
inline constexpr int Gatuadress = 294000003;
inline constexpr int Postadress = 294000004;
inline constexpr int Land = 294000005;
inline constexpr int TelefonBostad = 294000006;
inline constexpr int TelefonArbete = 294000007;
inline constexpr int Kundnummer = 294000008;
inline constexpr int Rakenskapsar = 294000009;
inline constexpr int Civilstand = 294000010;
inline constexpr int Deklarationstyp = 294000011;
inline constexpr int LkfKod = 294000012;
inline constexpr int Forsamling = 294000013;
inline constexpr int Kommun = 294000014;
inline constexpr int Kommunalskatt = 294000015;
inline constexpr int Kyrkoavgift = 294000016;
inline constexpr int Begravningsavgift = 294000017;
inline constexpr int SummaSkattesats = 294000018;
inline constexpr int Co = 294000019;
inline constexpr int Kyrkomedlem = 294000200;
inline constexpr int EgnaSkattesatser = 294000201;
inline constexpr int SkatteberakningNastaAr = 294000220;
inline constexpr int ValjSkattetabell = 294000300;
} // namespace basfield

// The civil-status texts of BAS, in the order of its choice list.
namespace civilstatus {
inline constexpr const char* Ensamstaende = "Ensamstående (barn till ensamstående)";  // string 13009
inline constexpr const char* Sambeskattad = "Sambeskattad (barn till sambeskattad)";  // string 13010
inline constexpr const char* Dodsbo = "Dödsbo";                                       // string 13011
inline constexpr const char* DodsboTidigare = "Dödsbo 2003 eller tidigare";
// The text older returns hold for the same status (string 13012).
inline constexpr const char* DodsboTidigareAlt = "Dödsbo 2002 eller tidigare";
// 1 for either text of the older estate.
bool isOlderEstateText(const RWCString& text);
} // namespace civilstatus

class CBasFormData {
public:
    CBasFormData() = default;
    ~CBasFormData() = default;

    void setPersonOrgNr(const RWCString& v) { personOrgNr = v; }
    void setName(const RWCString& v) { name = v; }
    void setStreet(const RWCString& v) { street = v; }
    void setPostalAddress(const RWCString& v) { postalAddress = v; }
    void setCountry(const RWCString& v) { country = v; }
    void setHomePhone(const RWCString& v) { homePhone = v; }
    void setWorkPhone(const RWCString& v) { workPhone = v; }
    void setMunicipality(const RWCString& v) { municipality = v; }
    void setParish(const RWCString& v) { parish = v; }
    void setLkfCode(const RWCString& v) { lkfCode = v; }
    void setBasFiscalYear(const RWCString& v) { basFiscalYear = v; }
    void setFiscalYear(const RWCString& v) { fiscalYear = v; }
    void setCustomerNumber(const RWCString& v) { customerNumber = v; }
    void setCivilStatus(const RWCString& v) { civilStatus = v; }

    RWCString personOrgNr;
    // "<name>, <c/o>" when BAS has a c/o line, else the name alone.
    RWCString name;
    RWCString street;
    RWCString postalAddress;
    RWCString spare;
    RWCString country;
    RWCString homePhone;
    RWCString workPhone;
    RWCString municipality;
    RWCString parish;
    RWCString lkfCode;
    RWCString basFiscalYear;
    // The taxpayer part's fiscal year, not BAS's.
    RWCString fiscalYear;
    RWCString customerNumber;
    double churchMember = 0;
    double municipalTaxRate = 0;
    double churchFeeRate = 0;
    double burialFeeRate = 0;
    double ownRates = 0;
    double single = 0;
    double jointlyTaxed = 0;
    double estate = 0;
    double olderEstate = 0;
    RWCString civilStatus;
    // The check field of next year's personal tax-calculation input (SBNE) for the status, or 0.
    int civilStatusFieldId = 0;
};
