#include "document/VTSaveRetrieveEngine.h"

#include "document/DocumentFrame.h"
#include "document/ReturnDocument.h"
#include "document/SiblingImport.h"
#include "forms/model/VtForm.h"
#include "kit/ui/Gateway.h"

namespace {

constexpr int kSieLogForm = 790;
constexpr int kSruLogForm = 800;
constexpr int kSieLogFirst = 790000015;
constexpr int kSruLogFirst = 800000015;
// The first field of the 35th row; a row after it starts the next instance.
constexpr int kRowsPerInstance = 35;
constexpr int kLastRowOffset = 5 * (kRowsPerInstance - 1);
constexpr int kSruLogCompany = 800000004;

} // namespace

const int CVTSaveRetrieveEngine::bn6Lines[bn6LineCount] = {5,  6,  7,  10, 11, 12, 13, 14, 15, 17, 19, 20,
                                                           22, 23, 25, 26, 27, 28, 30, 31, 32, 33, 34, 40};

CVTSaveRetrieveEngine::CVTSaveRetrieveEngine(kit::WindowId owner, ReturnDocument& document,
                                             const RWCString& programName, const RWCString& year,
                                             const RWCString& extension, CSettings* settings)
    : CSaveRetrieveEngine(owner, document, programName, year, extension, settings)
{
    resetImportState();
}

CVTSaveRetrieveEngine::~CVTSaveRetrieveEngine() = default;

// ---- Import state and the logs ----

void CVTSaveRetrieveEngine::resetImportState()
{
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < bn6LineCount; ++i)
            bn6Opening_[p][i] = bn6Closing_[p][i] = 0;
    sieLogUsed_ = false;
    sieLogInstance_ = 1;
    sieLogNext_ = kSieLogFirst;
    sruLogUsed_ = false;
    sruLogInstance_ = 1;
    sruLogNext_ = kSruLogFirst;
}

void CVTSaveRetrieveEngine::logSieAccount(int account, const RWCString& name, double closing, double opening)
{
    sieLogUsed_ = true;
    if (sieLogNext_ > kSieLogFirst + kLastRowOffset) {
        ++sieLogInstance_;
        sieLogNext_ = kSieLogFirst;
    }
    if (!document_.formList.findForm(kSieLogForm, sieLogInstance_))
        requestFormInstance(kSieLogForm, sieLogInstance_);
    if (document_.formList.findForm(kSieLogForm, sieLogInstance_)) {
        CVtForm log(&document_.formList, kSieLogForm * 1000, sieLogInstance_);
        log.setFieldValue(sieLogNext_, account, sieLogInstance_);
        log.setFieldText(sieLogNext_ + 1, name, sieLogInstance_);
        log.setFieldValue(sieLogNext_ + 2, opening, sieLogInstance_);
        log.setFieldValue(sieLogNext_ + 3, closing, sieLogInstance_);
    }
    sieLogNext_ += 5;
}

void CVTSaveRetrieveEngine::logUnplacedSruAccount(int mappedField, int account, const RWCString& name,
                                                  double closing, double, int, int)
{
    if (mappedField != 0 || account == 8999 || closing == 0)
        return;
    sruLogUsed_ = true;
    if (sruLogNext_ > kSruLogFirst + kLastRowOffset) {
        ++sruLogInstance_;
        sruLogNext_ = kSruLogFirst;
    }
    if (!document_.formList.findForm(kSruLogForm, sruLogInstance_))
        requestFormInstance(kSruLogForm, sruLogInstance_);
    if (document_.formList.findForm(kSruLogForm, sruLogInstance_)) {
        CVtForm log(&document_.formList, kSruLogForm * 1000, sruLogInstance_);
        log.setFieldText(kSruLogCompany, companyName_, sruLogInstance_);
        log.setFieldValue(sruLogNext_, account, sruLogInstance_);
        log.setFieldText(sruLogNext_ + 1, name, sruLogInstance_);
        log.setFieldValue(sruLogNext_ + 3, closing, sruLogInstance_);
    }
    sruLogNext_ += 5;
}

// ---- The owner's side ----

void CVTSaveRetrieveEngine::setCursor(int kind)
{
    cursor(kind);
}

void CVTSaveRetrieveEngine::showStatusText(const RWCString& text)
{
    status(text);
}

void CVTSaveRetrieveEngine::requestFormInstance(int formNo, int instance)
{
    frame().createFormInstance(formNo, instance);
}

void CVTSaveRetrieveEngine::recalculateDocument()
{
    frame().recalculateReturn();
}

int CVTSaveRetrieveEngine::askFormInstance(int formNo)
{
    return frame().chooseFormInstance(formNo);
}

int CVTSaveRetrieveEngine::question(const RWCString& text, unsigned icon)
{
    return kit::messageBox(owner_, text, programName_, kit::mb::YesNo | icon);
}

void CVTSaveRetrieveEngine::information(const RWCString& text)
{
    showBox(text, kit::mb::Ok | kit::mb::IconInformation);
}

// ---- Sibling programs ----

bool CVTSaveRetrieveEngine::importSiblingFile(const RWCString& programKey, const RWCString& fileName, int target,
                                              bool refreshProject, int option)
{
    // The program installs the importer at start; without one nothing is copied.
    const SiblingImportFunction& importer = siblingImport();
    if (!importer)
        return false;
    SiblingImportOwner owner;
    owner.formList = &document_.formList;
    owner.window = owner_;
    owner.chooseInstance = [this](int formNo) { return askFormInstance(formNo); };
    owner.formNotice = [this](int formNo, int instance) { requestFormInstance(formNo, instance); };
    const bool imported = importer(owner, programKey, fileName, target, option) > 0;
    if (!imported)
        return false;
    document_.modified = 1;
    if (refreshProject)
        frame().showProjectDisplay();
    return true;
}
