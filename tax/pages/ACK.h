#pragma once
// The explanation of the special state-tax calculation for accumulated income: ACK (956, this year,
// over the data form 900) and ACKNY (957, next year, over 910). Each recalculation brings the
// calculation up to date through a temporary result page and rebuilds the page as a column of
// labelled amounts: the distribution years, the earned incomes of the previous years, the average,
// the bracket-threshold increase, the basis, the tax per year and in total, and two sentences.

#include "forms/model/VtForm.h"

class CAccumulatedIncomePage : public CVtForm {
public:
    // The page's fields: name, number, the income to be spread, the 31 lines (label at 020 + 10·k,
    // amount one after), two text lines and the button back to the result page.
    static constexpr int Name = 1;
    static constexpr int Number = 2;
    static constexpr int Income = 11;
    static constexpr int FirstLine = 20;
    static constexpr int LastLine = 320;
    static constexpr int LastText = 340;
    static constexpr int Back = 500;

    int recalculate() override;
    // The button back opens the result page of the year at its first field.
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }

    // The bracket-threshold increase for the numbers of years backwards and forwards.
    static double thresholdIncrease(int yearsBack, int yearsForward);

protected:
    CAccumulatedIncomePage(CForm2Dlist* formList, int pageId, int instance, bool nextYear);

private:
    int own(int fieldNo) const { return getPageId() * 1000 + fieldNo; }
    // Hides and empties every field of the page.
    void clearPage();
    // The text and amount of a line, both shown; the next line's label id.
    int addLine(int fieldId, const RWCString& text, double amount, int offset = 1);
    // A bold label at the line.
    void styledLabel(int fieldId, const RWCString& text);
    void showText(int fieldId, const RWCString& text);

    bool nextYear_;
    int color_ = 0;
    int style_ = 0;
};

class CACK_1 : public CAccumulatedIncomePage {
public:
    CACK_1(CForm2Dlist* formList, int pageId, int instance) : CAccumulatedIncomePage(formList, pageId, instance, false) {}
};

class CACKNY_1 : public CAccumulatedIncomePage {
public:
    CACKNY_1(CForm2Dlist* formList, int pageId, int instance)
        : CAccumulatedIncomePage(formList, pageId, instance, true)
    {
    }
};
