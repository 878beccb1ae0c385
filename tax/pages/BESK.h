#pragma once
// BESK (955): the person's tax calculation of this year set out as the tax authority's final-tax
// statement: the taxpayer's particulars, the income part, every tax and charge, the contributions
// of the self-employed by kind, the church fee, the sum, the reductions, the final tax and a
// late-filing fee. Only items that are not 0 are listed, each on a line of its own (label at
// 040 + 10·k, the amount one, two or three fields after it for the three columns).
//
// The page has 46 lines. When a statement would need more, the empty spacing lines are left out
// first; whatever still does not fit is not written, so nothing lands in the fields after the last
// line.

#include "forms/model/VtForm.h"

#include <vector>

class CBESK_1 : public CVtForm {
public:
    static constexpr int FirstLine = 955000040;
    static constexpr int LastLine = 955000490;
    static constexpr int LineCount = 46;
    static constexpr int Back = 955000500;

    CBESK_1(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance) {}

    int recalculate() override;
    // The button back opens the result page SB.
    int fieldChanged(int fieldId) override;

    // One line of the statement as it is due: a spacing line, a heading (plain or bold) or a
    // labelled amount in column 1, 2 or 3 (column 0: no amount; `both` also writes column 3).
    struct Line {
        enum Kind { Spacing, Heading, Bold, Amount } kind = Amount;
        RWCString text;
        double amount = 0;
        int column = 0;
        bool both = false;
    };
    // The lines due for the statement, before they are fitted to the page.
    std::vector<Line> statementLines(bool born1938To1940);
    // The lines that fit on the page: spacing lines go first, then whatever still does not fit
    // at the end; trailing spacing lines are dropped.
    static std::vector<Line> fitToPage(std::vector<Line> lines);

    // Hides and empties every line from 040 on.
    void clearPage();
    // The text and amount of a line, both shown; the next line's label id.
    int addLine(int fieldId, const RWCString& text, double amount, int offset);

private:
    void styledLabel(int fieldId, const RWCString& text);
    void plainLabel(int fieldId, const RWCString& text);

    int color_ = 0;
    int style_ = 0;
};
