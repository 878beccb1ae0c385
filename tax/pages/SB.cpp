/*
 * Runs the person's tax calculation for one of two years and reacts to what the user does on its
 * result page. Building a page creates the result and report forms and calculates; later
 * recalculations and field changes end in the same calculate method, directly or after a transfer
 * of the return's amounts. That method moves data from the dialog-data form to the data form, into
 * an input record, through the engine and back out to the forms. The page object keeps just its
 * year, so state between calls lives in form fields. At the end, the calculations are registered
 * as services for other code.
 */
#include "tax/pages/SB.h"

#include "core/Settings.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/NextYearTaxServices.h"
#include "tax/PersonTaxNextYear.h"
#include "tax/PersonTaxThisYear.h"
#include "tax/pages/EntityTaxPage.h"
#include "tax/pages/PersonTaxDialogs.h"
#include "tax/pages/PersonEngineRun.h"
#include "tax/pages/PersonTaxMaps.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

// Every form of the family is instance 1 of the tax calculation's series.
constexpr int kInstance = 1;
constexpr int kSeries = 3;

// The main window's "Basuppgifter" command.
constexpr std::uint16_t kBasicDataCommand = 698;

// Fields of this year's result page (the next year's are 2 000 000 higher).
namespace sb {
constexpr int Capital = 930000007;
constexpr int LateFee = 930000029;
constexpr int Interest = 930000032;
constexpr int Automatic = 930000040;
constexpr int Manual = 930000041;
constexpr int FromPrelimForms = 930000042; // next year only
constexpr int BasicData = 930000120;
constexpr int PrintKund = 930000122;
constexpr int PrintKomplett = 930000123;
constexpr int Transfer = 930000124;
constexpr int LinkKund = 930000125;
constexpr int LinkKomplett = 930000126;
constexpr int TaxAnalysis = 930000133;
constexpr int FinalTax = 930000135;
constexpr int PaymentPlan = 930000140;  // next year only
constexpr int To4314 = 930000141;       // next year only
constexpr int Cohabitants = 930000150;
} // namespace sb

// The fields of the result page that open a detail dialog.
constexpr int kDialogFields[] = {
    sb::Capital,
    930000100,
    930000101,
    930000102,
    930000103,
    930000104,
    930000105,
    930000106,
    930000107,
    930000108,
    930000110,
    930000111,
    930000112,
    930000113,
    930000114,
    930000121,
    930000130,
    930000131,
    930000132,
};

// The list holds this year's ids, so a field of next year's page must be converted before it is
// looked up.
bool isDialogField(int thisYearFieldId)
{
    return std::find(std::begin(kDialogFields), std::end(kDialogFields), thisYearFieldId) != std::end(kDialogFields);
}

// Without a settings object each setting reads as 0, which leaves the automatic proposals off.
int settingOf(const char* key)
{
    CSettings* s = CUxForm::getSettings();
    return s ? static_cast<int>(s->getInt(key)) : 0;
}

} // namespace

CPersonTaxPage::CPersonTaxPage(CForm2Dlist* formList, int pageId, int instance, bool nextYear)
    : CVtForm(formList, pageId, instance), nextYear_(nextYear)
{
}

// The opener is one static returned by reference: assigning to it changes what pages of both years
// open, until it is assigned again.
CPersonTaxPage::DialogOpener& CPersonTaxPage::dialogOpener()
{
    static DialogOpener opener = &taxdialogs::openForResultField;
    return opener;
}

// Lets the rest of the class name fields by this year's ids alone: 930000029 stays as it is this
// year and becomes 932000029 next year, while 900000062 becomes 910000062.
int CPersonTaxPage::yearField(int fieldId) const
{
    return nextYear_ ? taxmaps::nextYearField(fieldId) : fieldId;
}

int CPersonTaxPage::resultPageId() const
{
    return nextYear_ ? 932000 : 930000;
}

// An instance that is already there is kept, so this can be called before each use. Callers that
// go on to write to the form must stop on false.
bool CPersonTaxPage::ensureTaxForm(int formNo)
{
    if (formExists(formNo, kInstance))
        return true;
    // The open return's forms are made by the main window (it checks that the return may hold
    // them and links them into their series); any other list gets the instance directly.
    MainWindowIface* w = getMainWindow();
    // Compares addresses: the list must be the very one the main window holds, not one with the
    // same content.
    if (w && formList_ == &w->getFormList())
        return w->ensureFormInstance(formNo, kInstance, kSeries) != nullptr;
    return addForm(formNo, kInstance, 0, 0, kSeries, 0) != nullptr;
}

void CPersonTaxPage::construct()
{
    setSeries(getPageId() / 1000, getInstance(), kSeries);
    // The data and dialog-data forms are left out on purpose: calculate creates them and fills in
    // their starting values only when it finds them missing, so making them here would skip that
    // step.
    const int forms[] = {nextYear_ ? 932 : 930, nextYear_ ? 983 : 980, nextYear_ ? 984 : 981};
    for (int formNo : forms)
        ensureTaxForm(formNo);
    // Must follow the creation of the forms, since calculate returns at once when there is no
    // result page.
    calculate(Normal);
}

// The mode matters: a Normal run would first copy the dialog-data form over the data form and
// could replace the amounts just transferred.
void CPersonTaxPage::transferAndCalculate()
{
    transferDeklarationToSkatteberakning(resultPageId());
    calculate(AfterTransfer);
}

int CPersonTaxPage::recalculate()
{
    const int result = CVtForm::recalculate();
    if (!formExists(resultPageId() / 1000, kInstance))
        return result;
    if (nextYear_) {
        const int to4314 = yearField(sb::To4314);
        if (formExists(form::F4314, kInstance)) {
            setFieldEnabled(to4314, 1);
            setFieldText(to4314, "Till 4314", kInstance);
        } else {
            setFieldEnabled(to4314, 0);
        }
    }
    // The basic data goes in before either branch calculates, so that the engine works on the
    // current values.
    transferBasuppgifterToSkatteberakning(resultPageId());
    const bool automatic = isXSet(yearField(sb::Automatic), kInstance);
    if (automatic)
        transferAndCalculate();
    else
        calculate(Normal);
    // In automatic mode each recalculation transfers by itself, so the transfer button has nothing
    // to add.
    if (automatic)
        setFieldEnabled(yearField(sb::Transfer), 0);
    if (!nextYear_) {
        RWCString partner;
        // For other main forms the text stays empty, which disables the cohabitants field just as
        // an empty partner field on INK1 does.
        if (getMainFormNo() == form::INK1)
            getFieldText(partner, 102000943, kInstance);
        setFieldEnabled(sb::Cohabitants, partner.isNull() ? 0 : 1);
    }
    return result;
}

int CPersonTaxPage::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // During a recalculation the base class alone reacts; otherwise a field written by the
    // calculation could start another calculation inside it.
    if (isRecalculating())
        return result;
    // This year's id of the field, so both years share the dispatch.
    const int id = nextYear_ && fieldId / 1000000 == 932 ? fieldId - 2000000 : fieldId;
    switch (id) {
    case sb::Automatic:
    case sb::Manual: {
        // The changed field is always set and its partner cleared, so choosing the one already
        // marked cannot leave both empty.
        const int other = id == sb::Automatic ? sb::Manual : sb::Automatic;
        setFieldText(yearField(id), "X", kInstance);
        setFieldText(yearField(other), "", kInstance);
        setFieldEnabled(yearField(sb::Transfer), id == sb::Manual ? 1 : 0);
        // Switching to automatic brings the return's amounts in at once; switching to manual
        // leaves the figures as they are until a transfer is asked for.
        if (isXSet(yearField(sb::Automatic), kInstance))
            transferAndCalculate();
        break;
    }
    // In manual mode the new choice has no effect on the figures until the next transfer.
    case sb::FromPrelimForms:
        if (nextYear_ && isXSet(yearField(sb::Automatic), kInstance))
            transferAndCalculate();
        break;
    case sb::Transfer:
        transferAndCalculate();
        break;
    case sb::LateFee:
    case sb::Interest:
        calculate(Normal);
        break;
    case sb::BasicData:
        if (MainWindowIface* w = getMainWindow()) {
            kit::CommandEvent command(kBasicDataCommand);
            w->onCommand(command);
        }
        // Calculates after the command has been handled, so that changes it made to the fields are
        // taken in; this also runs when there is no main window.
        calculate(Normal);
        break;
    case sb::PrintKund:
    case sb::PrintKomplett:
        // Instance 1 of the year's summary or complete report, alone.
        if (MainWindowIface* w = getMainWindow()) {
            const int report = id == sb::PrintKund ? (nextYear_ ? 983 : 980) : (nextYear_ ? 984 : 981);
            w->printFormInstance(report, kInstance, 1, 0);
        }
        break;
    case sb::TaxAnalysis:
        if (!nextYear_)
            gotoField(946000005, kInstance);
        break;
    case sb::FinalTax:
        if (!nextYear_)
            gotoField(955000001, kInstance);
        break;
    case sb::Cohabitants:
        if (!nextYear_)
            gotoField(320000001, kInstance);
        break;
    case sb::To4314:
        if (nextYear_)
            gotoField(410000009, kInstance);
        break;
    default:
        // The opener gets the field's real id and the year, not the converted id used for the
        // lookup.
        if (isDialogField(id))
            dialogOpener()(*this, fieldId, nextYear_);
        break;
    }
    return result;
}

// The result 0 also means "not a link", and the field action methods rely on that: the payment
// plan field gives 0 this year and so falls through to the base class.
int CPersonTaxPage::linkTarget(int fieldId) const
{
    const int id = nextYear_ && fieldId / 1000000 == 932 ? fieldId - 2000000 : fieldId;
    switch (id) {
    case sb::LinkKund: return nextYear_ ? 983000001 : 980000001;
    case sb::LinkKomplett: return nextYear_ ? 984000001 : 981000001;
    case sb::PaymentPlan: return nextYear_ ? 840000027 : 0;
    default: return 0;
    }
}

int CPersonTaxPage::fieldAction(int fieldId, kit::Point point)
{
    if (linkTarget(fieldId)) {
        goToLinkedForm(formcmd::LinkLast, fieldId);
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int CPersonTaxPage::hasFieldAction(int fieldId)
{
    return linkTarget(fieldId) ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CPersonTaxPage::goToLinkedForm(int, int fieldId)
{
    // Field 0 means the call names no field, so the field the command was aimed at is used. The id
    // is returned even when it leads nowhere.
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (const int target = linkTarget(fieldId))
        gotoField(target, kInstance);
    return fieldId;
}

// The order of steps is the contract here: create and seed missing forms, apply the rows for the
// mode, read the input, run the engine, write the results. It returns without calculating when the
// result page is missing or a needed form cannot be made.
void CPersonTaxPage::calculate(int mode)
{
    const int dataForm = nextYear_ ? 910 : 900;
    const int dialogForm = nextYear_ ? 933 : 931;
    // The result page holds the automatic/manual pair that a new data form is given.
    if (!formExists(resultPageId() / 1000, kInstance))
        return;

    // A record, its results and the engine serve this one call.
    std::unique_ptr<CSBCurrentInput> in;
    std::unique_ptr<CSBCurrentOutput> out;
    // The engine is given plain pointers to both records. Declared last, it is destroyed first, so
    // it never outlives them.
    std::unique_ptr<CSBCurrent> engine;
    if (nextYear_) {
        auto newIn = std::make_unique<CSBNewInput>();
        auto newOut = std::make_unique<CSBNewOutput>();
        // The engine must be built before the records are moved, because newIn and newOut are null
        // afterwards.
        engine = std::make_unique<CSBNew>(newIn.get(), newOut.get());
        in = std::move(newIn);
        out = std::move(newOut);
    } else {
        in = std::make_unique<CSBCurrentInput>();
        out = std::make_unique<CSBCurrentOutput>();
        engine = std::make_unique<CSBCurrent>(in.get(), out.get());
    }

    if (!formExists(dataForm, kInstance)) {
        if (!ensureTaxForm(dataForm))
            return;
        taxmaps::SeedSettings seed;
        seed.autoInterest = settingOf("skatteberakning\\foreslaAutomatikKrantaIranta");
        seed.autoCalculation = settingOf(nextYear_ ? "skatteberakning\\foreslaAutomatikNastaArForFysiker"
                                                   : "skatteberakning\\foreslaAutomatikDettaArForFysiker");
        // Needs the record as constructed, since its values serve as the new form's constants;
        // readInputRecord overwrites it further down.
        taxmaps::seedNewDataForm(*this, *in, seed, nextYear_);
    }
    taxmaps::writeYearConstants(*this, *in, nextYear_);
    if (!formExists(dialogForm, kInstance)) {
        if (!ensureTaxForm(dialogForm))
            return;
        taxmaps::apply(*this, taxmaps::newDialogDataRows(), nextYear_);
    }
    // Marginal applies neither table, so that run takes the data form as it stands.
    if (mode == WithoutLimitation || mode == AfterTransfer)
        taxmaps::apply(*this, taxmaps::radioStateRows(), nextYear_);
    else if (mode == Normal)
        taxmaps::apply(*this, taxmaps::dialogToDataRows(), nextYear_);

    // The interest amount may be typed only while the interest is not calculated automatically.
    setFieldEnabled(yearField(sb::Interest), getFieldValue(yearField(931020111), kInstance) != 0 ? 1 : 0);
    // Copied after the row tables, so the late fee and interest on the result page win over
    // anything a row wrote to these two fields.
    setFieldValue(yearField(900000062), getFieldValue(yearField(sb::LateFee), kInstance), kInstance);
    setFieldValue(yearField(900000070), getFieldValue(yearField(sb::Interest), kInstance), kInstance);
    taxmaps::readInputRecord(*this, *in, nextYear_);

    if (mode == Marginal && !nextYear_) {
        // The marginal figures: one run with 1000 more of the marginal income, when there is any.
        double& income = in->marginalTillagg != 0 ? in->inkomstAvTjanst : in->aktivNaringsverksamhet;
        // income refers to the field in the record itself, so the raise has to be undone before
        // the normal run: 300000 becomes 301000 for the marginal run and 300000 again after it. At
        // 0 or below the marginal run is skipped.
        if (income > 0) {
            income += 1000;
            in->pensionsgrundandeLon += 1000;
            in->pensionsgrundandeLonAvdrag += 1000;
            engine->calculate(CSBCurrent::ModeMarginal);
            income -= 1000;
            in->pensionsgrundandeLon -= 1000;
            in->pensionsgrundandeLonAvdrag -= 1000;
        }
        engine->calculate(CSBCurrent::ModeNormal);
    } else if (mode == WithoutLimitation) {
        engine->calculate(CSBCurrent::ModeUtanBegransning);
    } else {
        // Also serves AfterTransfer, and Marginal on next year's page, which has no marginal pass.
        engine->calculate(CSBCurrent::ModeNormal);
    }

    // The data form must receive the results first, because the result page rows read it; in
    // another order the page would show the previous calculation's figures.
    taxmaps::writeResults(*this, *out, *in, nextYear_);
    taxmaps::apply(*this, taxmaps::resultPageRows(), nextYear_);
    taxmaps::apply(*this, taxmaps::dialogRefreshRows(), nextYear_);
}

void CPersonTaxPage::resetCalculationFields()
{
    const int base = nextYear_ ? 910000000 : 900000000;
    setFieldValue(base + 50, 0, kInstance);
    setFieldValue(base + 51, 0, kInstance);
    // Clears 42 fields, 900010052 to 900010093 this year. Nothing is calculated here, so the
    // results stay as they were until the next calculate.
    for (int no = 52; no <= 93; ++no)
        setFieldValue(base + 10000 + no, 0, kInstance);
}

CSB_1::CSB_1(CForm2Dlist* formList, int pageId, int instance) : CPersonTaxPage(formList, pageId, instance, false)
{
    construct();
}

CSBNY_1::CSBNY_1(CForm2Dlist* formList, int pageId, int instance) : CPersonTaxPage(formList, pageId, instance, true)
{
    construct();
}

void installPersonTaxServices()
{
    vtFormServices().recalculatePersonTax = [](CForm2Dlist& list) {
        // Tests before building the page, since the constructor would create the missing forms;
        // false tells the caller that the return has no such calculation.
        if (!list.findForm(900, kInstance))
            return false;
        CSB_1 page(&list, 900, kInstance);
        page.recalculate();
        return true;
    };
    vtFormServices().recalculateNextYearPersonTax = [](CForm2Dlist& list) {
        if (!list.findForm(910, kInstance))
            return false;
        CSBNY_1 page(&list, 910, kInstance);
        page.recalculate();
        return true;
    };
    vtFormServices().runPersonEngine = runPersonEngineOnInputs;
    // Next year's company and foundation pages calculate as they are built; the recalculation
    // brings in what changed since.
    nextYearTaxServices().recalculateCompanyTax = [](CForm2Dlist& list) {
        if (!list.findForm(form::BSNE, kInstance))
            return false;
        CBSNY_1 page(&list, 936000, kInstance);
        page.recalculate();
        return true;
    };
    nextYearTaxServices().recalculateFoundationTax = [](CForm2Dlist& list) {
        if (!list.findForm(form::SSNE, kInstance))
            return false;
        CSSNY_1 page(&list, 940000, kInstance);
        page.recalculate();
        return true;
    };
    // The next year's engine has its own slot, apart from this year's in vtFormServices, so one
    // does not replace the other.
    nextYearTaxServices().runPersonEngine = runNextYearPersonEngineOnInputs;
}
