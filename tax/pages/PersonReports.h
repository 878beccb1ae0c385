#pragma once
// The person's printable reports of the tax calculation: the summary KUND (980, this year; KUNDNY
// 983, next year) and the complete report KOMPLETT (981, pages 981000, 981005, 981010; KOMPLETTNY 984).
// The pages hold no input. Each recalculation brings the calculation up to date through a temporary
// result page, then copies figures from the forms: the data form (900/910), the result page
// (930/932), the taxpayer data or BAS, and the report settings. A source form that is missing leaves
// its fields empty without a message.

#include "forms/model/VtForm.h"

#include <span>

// While one lives (on this thread), a report page's refresh of the calculation of a year is left out
// when the last refresh of that year made meanwhile changed nothing and nothing it reads has changed
// since: no value outside the report forms (through the field API, the only writer of a recalculation),
// no form of the list, no setting. The refresh computes from those alone, so it would write what is
// there; a report refresh shows no message that could be missed. Refreshes of other calculations are
// not watched, so their caller forgets what was kept (forget()). The main window holds one over its
// refresh of the forms that depend on the main form, whose report pages follow the data forms'
// refreshes.
class PersonCalculationScope {
public:
    PersonCalculationScope();
    ~PersonCalculationScope();
    PersonCalculationScope(const PersonCalculationScope&) = delete;
    PersonCalculationScope& operator=(const PersonCalculationScope&) = delete;

    // The refreshes left out since the outermost scope began.
    static int skipped();
    // Forgets the refreshes kept: another computation runs next.
    static void forget();
};

// The data form's refresh of the person's calculation of a year (a result page built over the list
// with the data form's number, and recalculated), kept by a living PersonCalculationScope.
void refreshPersonCalculation(CForm2Dlist& list, bool nextYear);

// Which parts of the report header (fields 200-219) a page writes.
enum class ReportHeader { Full, LogoOnly, None };
// The report header of a page, its own instance: the settings' lines, date, time (with the setting
// "utskrift\\tidsAngivelse"), page text and logo. Parts not written are emptied; the time stays as it
// was without the setting.
void writeReportHeader(CVtForm& page, ReportHeader parts, const char* pageText);

// What every report page of both years shares: the link back to the result page and the common
// parts of the pages.
class CPersonReport : public CVtForm {
public:
    // Field number of the link back to the result page, on every page of the reports.
    static constexpr int BackLink = 220;

    bool isNextYear() const { return nextYear_; }

    // The window may always leave the page.
    int leavingPage() override { return 0; }
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // The back link (given, or the active window's current field) opens the result page at its
    // first field; returns the field id.
    int goToLinkedForm(int index, int fieldId) override;

protected:
    CPersonReport(CForm2Dlist* formList, int pageId, int instance, bool nextYear);

    using Header = ReportHeader;

    // The field of this page.
    int own(int fieldNo) const { return getPageId() * 1000 + fieldNo; }
    // A field id of this year's forms (900, 930) in the page's year.
    int source(int thisYearId) const;
    // Recalculates through a temporary result page; true when the data form exists, so that its
    // figures may be read.
    bool refreshCalculation();
    // The summary of KUND and of page 1 of KOMPLETT.
    void writeSummary(const char* pageText);
    // Page 2 and page 3 of KOMPLETT.
    void writeWealthAndReductions();
    void writeContributions();
    // The report header 200-219: the settings' lines, date, time (with the setting), page text and
    // logo. Parts a page does not write are emptied; the time stays as it was without the setting.
    void writeHeader(Header parts, const char* pageText);

private:
    bool isBackLink(int fieldId) const;
    // Copies number fields from the sources (this-year ids) into the page.
    struct Copy {
        int fieldNo;
        int sourceId;
    };
    void copyNumbers(std::span<const Copy> rows, bool sourceExists);
    void writeIdentification();
    void writeSentences(bool dataExists);

    bool nextYear_;
};

// KUND, this year.
class CKUND : public CPersonReport {
public:
    CKUND(CForm2Dlist* formList, int pageId, int instance) : CPersonReport(formList, pageId, instance, false) {}
};
class CKUND_1 : public CKUND {
public:
    using CKUND::CKUND;
    int recalculate() override;
};

// KUNDNY, next year.
class CKUNDNY : public CPersonReport {
public:
    CKUNDNY(CForm2Dlist* formList, int pageId, int instance) : CPersonReport(formList, pageId, instance, true) {}
};
class CKUNDNY_1 : public CKUNDNY {
public:
    using CKUNDNY::CKUNDNY;
    int recalculate() override;
};

// KOMPLETT, this year: the summary, wealth and tax reductions, contributions.
class CKOMPLETT : public CPersonReport {
public:
    CKOMPLETT(CForm2Dlist* formList, int pageId, int instance) : CPersonReport(formList, pageId, instance, false) {}
};
class CKOMPLETT_1 : public CKOMPLETT {
public:
    using CKOMPLETT::CKOMPLETT;
    int recalculate() override;
};
class CKOMPLETT_2 : public CKOMPLETT {
public:
    using CKOMPLETT::CKOMPLETT;
    int recalculate() override;
};
class CKOMPLETT_3 : public CKOMPLETT {
public:
    using CKOMPLETT::CKOMPLETT;
    int recalculate() override;
};

// KOMPLETTNY, next year.
class CKOMPLETTNY : public CPersonReport {
public:
    CKOMPLETTNY(CForm2Dlist* formList, int pageId, int instance) : CPersonReport(formList, pageId, instance, true) {}
};
class CKOMPLETTNY_1 : public CKOMPLETTNY {
public:
    using CKOMPLETTNY::CKOMPLETTNY;
    int recalculate() override;
};
class CKOMPLETTNY_2 : public CKOMPLETTNY {
public:
    using CKOMPLETTNY::CKOMPLETTNY;
    int recalculate() override;
};
class CKOMPLETTNY_3 : public CKOMPLETTNY {
public:
    using CKOMPLETTNY::CKOMPLETTNY;
    int recalculate() override;
};
