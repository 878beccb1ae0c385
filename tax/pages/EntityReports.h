#pragma once
// The company's and the foundation's printable reports of the tax calculation: BOLAGSRAPPORT (985,
// this year), BOLAGSRAPPORTNY (986), STIFTELSERAPPORT (990) and STIFTELSERAPPORTNY (991), one page
// each. The pages hold no input: each recalculation copies the taxpayer's name and number, the
// figures of the year's data form (905/915, 920/925), texts of the result page (934/936, 938/940)
// and the report header of the settings. Field 220 leads back to the result page.

#include "tax/pages/PersonReports.h"

struct EntityReportForms {
    int data;        // 905, 915, 920, 925
    int result;      // 934, 936, 938, 940
    bool foundation;
};

// What the four reports share; the kind decides the rest.
class CEntityReport : public CPersonReport {
public:
    // The back link opens the result page of the kind and year at its first field.
    int goToLinkedForm(int index, int fieldId) override;
    int recalculate() override;

protected:
    CEntityReport(CForm2Dlist* formList, int pageId, int instance, const EntityReportForms& forms);

private:
    // A field id of this year's data form (905...) or result page (934...) in the page's kind and year.
    int from(int thisYearCompanyId) const;
    void writeCompany();
    void writeFoundation();
    void writeForeignTax(const RWCString& amount);
    void writeNotes(int firstThisYearId);

    const EntityReportForms& forms_;
};

class CBOLAGSRAPPORT : public CEntityReport {
public:
    CBOLAGSRAPPORT(CForm2Dlist* formList, int pageId, int instance);
};
class CBOLAGSRAPPORT_1 : public CBOLAGSRAPPORT {
public:
    using CBOLAGSRAPPORT::CBOLAGSRAPPORT;
};

class CBOLAGSRAPPORTNY : public CEntityReport {
public:
    CBOLAGSRAPPORTNY(CForm2Dlist* formList, int pageId, int instance);
};
class CBOLAGSRAPPORTNY_1 : public CBOLAGSRAPPORTNY {
public:
    using CBOLAGSRAPPORTNY::CBOLAGSRAPPORTNY;
};

class CSTIFTELSERAPPORT : public CEntityReport {
public:
    CSTIFTELSERAPPORT(CForm2Dlist* formList, int pageId, int instance);
};
class CSTIFTELSERAPPORT_1 : public CSTIFTELSERAPPORT {
public:
    using CSTIFTELSERAPPORT::CSTIFTELSERAPPORT;
};

class CSTIFTELSERAPPORTNY : public CEntityReport {
public:
    CSTIFTELSERAPPORTNY(CForm2Dlist* formList, int pageId, int instance);
};
class CSTIFTELSERAPPORTNY_1 : public CSTIFTELSERAPPORTNY {
public:
    using CSTIFTELSERAPPORTNY::CSTIFTELSERAPPORTNY;
};
