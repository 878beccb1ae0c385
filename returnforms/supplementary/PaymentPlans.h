#pragma once
// The payment plans: next year's final tax spread over at most twelve instalments ("uppbörder").
// One plan per kind of taxpayer, each over one page with the same field numbers: UPPB (840) for a
// private person, UPBO (845) for a company, UPST (846) for a foundation and UPHB (847) for a
// partnership. A recalculation writes the identity, takes the amount to distribute from next year's
// calculation of the plan's kind (brought up to date first) and distributes it; the number of
// instalments and the amount of each are the user's. UPPB also runs next year's person engine on
// the figures of 4314 (or 4620), whose tax is not the plan's to distribute, and takes off the
// preliminary tax 4314 already carries.

#include "forms/model/FormLinks.h"
#include "forms/model/VtForm.h"

namespace payplan {

// Field numbers every plan shares (field id = form number × 1 000 000 + number).
constexpr int Number = 1, Name = 2, Street = 3, Postal = 4;
constexpr int Figure1 = 10, Figure2 = 11;
constexpr int Amount = 25;     // the amount to distribute (UPPB: before 4314's preliminary tax)
constexpr int Count = 27;      // number of instalments, 0 to 12
constexpr int Each = 28;       // amount of each of the first instalments; 0: typed by the user
constexpr int FirstInstalment = 30;
constexpr int Instalments = 12;
constexpr int Notice = 60;
constexpr int Back = 141;      // link back to the calculation

// UPPB's own fields.
constexpr int BurialRate = 5, Municipality = 6, Parish = 7, MunicipalRate = 8, ChurchRate = 9;
constexpr int Prelim4314 = 70; // 4314's preliminary tax
constexpr int ToDistribute = 71;

// The notice below 2 000 kronor.
inline constexpr const char* kBelowLimit = "Underlaget att fördela understiger 2000 kr, ingen fördelning kommer att ske";
inline constexpr double kLimit = 2000;

// What tells the plans apart beside their own fields.
struct Plan {
    int formNo;
    // Field where the link back goes (instance 1).
    int backTarget;
    // The information box when the calculation behind the plan is missing.
    const char* missingSource;
    // "Uppbörder" with a capital U in all plans but UPPB.
    const char* negativeCount;
    const char* tooManyCount;
};

} // namespace payplan

// What the four plans share: the identity, the distribution, the checks of the user's choices and
// the link back. The pages add their transfer.
class CPaymentPlan : public CVtForm {
public:
    int f(int no) const { return plan_.formNo * 1000000 + no; }
    const payplan::Plan& plan() const { return plan_; }

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    formlink::LinkTable formLinks() const override { return {&link_, 1}; }

    // Spreads the amount over the instalments by the number and amount the user chose: the first n
    // instalments take the chosen amount (or stay open for typing when it is 0), the rest share
    // what is left; with n = 0 all twelve share the amount. Warns when the plan and the amount
    // disagree, unless quiet.
    void distributeInstalments(bool quiet = false);
    // The amount the distribution spreads: 025, in UPPB 071.
    virtual int distributedField() const { return f(payplan::Amount); }

    // The amount to distribute into 025: 0 with the notice when it is below 2 000 kronor.
    void writeAmount(double amount);

protected:
    CPaymentPlan(CForm2Dlist* formList, int pageId, int instance, const payplan::Plan& plan);
    // Takes the figures and the amount from the calculation and distributes them.
    virtual void transfer() = 0;

private:
    void writeIdentity();

    const payplan::Plan& plan_;
    formlink::LinkEntry link_;
};

// ---- UPBO: a company; BSNE (915) and the company's next-year result page ----
class CUPBO : public CPaymentPlan {
public:
    CUPBO(CForm2Dlist* formList, int pageId, int instance);
};

class CUPBO_1 : public CUPBO {
public:
    using CUPBO::CUPBO;

protected:
    void transfer() override;
};

// ---- UPST: a foundation; SSNE (925) and the foundation's next-year result page ----
class CUPST : public CPaymentPlan {
public:
    CUPST(CForm2Dlist* formList, int pageId, int instance);
};

class CUPST_1 : public CUPST {
public:
    using CUPST::CUPST;

protected:
    void transfer() override;
};

// ---- UPHB: a partnership; the partnership's next-year taxes SHNE (375), read as they stand ----
class CUPHB : public CPaymentPlan {
public:
    CUPHB(CForm2Dlist* formList, int pageId, int instance);
};

class CUPHB_1 : public CUPHB {
public:
    using CUPHB::CUPHB;

protected:
    void transfer() override;
};

// ---- UPPB: a private person; SBNE (910), its result page and an own engine run ----
class CUPPB : public CPaymentPlan {
public:
    CUPPB(CForm2Dlist* formList, int pageId, int instance);
    int distributedField() const override { return f(payplan::ToDistribute); }
};

class CUPPB_1 : public CUPPB {
public:
    using CUPPB::CUPPB;
    // The final tax of next year's engine run on 4314's figures (or, without 4314, 4620's), with the
    // taxpayer's identity; 0 when the engine is not available.
    double taxOfPreliminaryForms();

protected:
    void transfer() override;

private:
    void writeFigures(double ownTax);
};
