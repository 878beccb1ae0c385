// The tax program's part of the conversion of older returns: which versions are converted, the repairs
// of the old return that no conversion table can express, and the corrections of the new return
// afterwards (forms that must not survive, the municipality data, the tax-calculation data forms and
// the SRU export flag).

#include "document/VTSaveRetrieveEngine.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormSupport.h"
#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"

#include <initializer_list>
#include <memory>

namespace {

CFieldValue* fieldOf(const CForm2Dlist& list, int fieldId, int instance)
{
    const CFormInstance* f = list.findForm(fieldId / 1000000, instance);
    const CPageValues* page = f ? f->findPage(fieldId / 1000) : nullptr;
    return page ? page->findField(fieldId % 1000) : nullptr;
}

bool isFilled(const CFieldValue* v)
{
    if (!v)
        return false;
    return v->isNumeric() ? v->number != 0 : !v->text.isNull();
}

bool anyFilled(const CForm2Dlist& list, int instance, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (isFilled(fieldOf(list, id, instance)))
            return true;
    return false;
}

void swapTexts(CForm2Dlist& list, int formNo, int idA, int idB)
{
    if (!list.findForm(formNo, 1))
        return;
    CFieldValue* a = fieldOf(list, idA, 1);
    CFieldValue* b = fieldOf(list, idB, 1);
    if (a && b) {
        const RWCString t = a->text;
        a->text = b->text;
        b->text = t;
    }
}

double rateOf(const RWCString& column) { return stringToDouble(commaToPoint(column)); }

bool tableInProgramFolder(const char* name) { return fileExists(getProgramFolder() + "\\" + name); }

// The row's municipality, parish, LKF code, rate and fees into the taxpayer part.
void applyMunicipalRow(CPrivatePart& part, const KommunRecord& row)
{
    part.setKommun(row.kommun().strip(RWCString::trailing));
    part.setForsamling(row.forsamling().strip(RWCString::trailing));
    part.setLkfKod(row.kod());
    part.setKommunalskatt(rateOf(row.tax()));
    const bool member = part.getTillhorSvKyrkan() != 0;
    const int civil = static_cast<int>(part.getCivilstand());
    const bool estate = civil == 2 || civil == 4;
    part.setKyrkoavgift(member && !estate ? rateOf(row.ftax()) : 0);
    part.setBegravningsavgift(estate ? 0 : rateOf(row.btax()));
}

void updateMunicipality(CPrivatePart& part)
{
    // Own rates are the taxpayer's: no table overrides them.
    if (part.getEgnaKommunalskatter() != 0)
        return;
    const RWCString code = part.getLkfKod();
    if (code.length() == 6 && tableInProgramFolder("KOMM0702.ARR")) {
        KodListVRowModel byCode(6, 2600, "KOMM0702.ARR");
        int row = 0;
        if (byCode.findByLkfCode(row, code)) {
            applyMunicipalRow(part, byCode.getKommunRecord(row));
            return;
        }
    }
    if (!part.getKommun().isNull() && !part.getForsamling().isNull()) {
        if (!tableInProgramFolder("KOMM0701.ARR"))
            return;
        KommunListVRowModel byName(6, 2600, "KOMM0701.ARR");
        int row = 0;
        if (byName.findByKommunForsamling(row, part.getKommun(), part.getForsamling()))
            applyMunicipalRow(part, byName.getKommunRecord(row));
        return;
    }
    part.setForsamling(RWCString());
    part.setLkfKod(RWCString());
    part.setKommunalskatt(0);
    part.setKyrkoavgift(0);
    part.setBegravningsavgift(0);
}

// Fields 29, 30 and 66 of a tax-calculation data form, and its field 79 from field 41 of the older
// form that held it.
void updateTaxDataForm(const CForm2Dlist& oldList, CForm2Dlist& newList, int formNo, int sourceFormNo)
{
    const CFormInstance* oldForm = oldList.findForm(formNo, 1);
    const CFormInstance* newForm = newList.findForm(formNo, 1);
    const CPageValues* oldPage = oldForm ? oldForm->findPage(formNo * 1000) : nullptr;
    CPageValues* newPage = newForm ? newForm->findPage(formNo * 1000) : nullptr;
    if (!oldPage || !newPage)
        return;
    const auto update = [&](int fieldNo, auto rule) {
        const CFieldValue* from = oldPage->findField(fieldNo);
        CFieldValue* to = newPage->findField(fieldNo);
        if (from && to)
            setFieldValueNumber(*to, rule(from->number, to->number));
    };
    update(29, [](double v, double) { return v == 3 || v == 30 ? v : 0.0; });
    update(30, [](double v, double now) { return v == 0 ? now : v == 8 ? 10.0 : v; });
    update(66, [](double v, double now) { return v == 0 ? now : v; });

    const CFormInstance* source = oldList.findForm(sourceFormNo, 1);
    const CPageValues* sourcePage = source ? source->findPage(sourceFormNo * 1000) : nullptr;
    const CFieldValue* field41 = sourcePage ? sourcePage->findField(41) : nullptr;
    CFieldValue* field79 = newPage->findField(79);
    if (field41 && field79)
        setFieldValueNumber(*field79, field41->text.isNull() ? 0.0 : 1.0);
}

constexpr int kFaltColumns[] = {1, 2, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20};

} // namespace

bool CVTSaveRetrieveEngine::isConvertibleVersion(int version)
{
    if (version < 20001 || version > 20073)
        return false;
    const int release = version % 10;
    const int year = version / 10 % 1000;
    if (release == 0)
        return false;
    switch (year) {
    case 0: return release <= 5;
    case 1: return release <= 6;
    case 2: return release <= 5;
    case 3: return release <= 6;
    case 4: return release <= 6;
    case 5: return release <= 4;
    case 6: return release <= 4;
    case 7: return release <= 3;
    default: return false;
    }
}

int CVTSaveRetrieveEngine::convertFromVersion(int oldVersion, CPrivatePart* oldPart, CForm2Dlist* oldList,
                                              int currentVersion, CPrivatePart* newPart, CForm2Dlist* newList,
                                              int makeCurrent)
{
    if (!isConvertibleVersion(oldVersion) || !oldPart || !oldList || !newPart || !newList)
        return 0;
    CForm2Dlist& oldForms = *oldList;
    CForm2Dlist& newForms = *newList;

    // K4G of the versions that kept its fields on K4.
    bool removeK4g = false;
    if (oldVersion >= 20017 && oldVersion <= 20022) {
        const int k4 = oldForms.firstInstance(225);
        if (k4 && oldForms.findForm(225, k4) && !oldForms.findForm(226, 1)) {
            if (anyFilled(oldForms, k4, {225010001, 225010002, 225010003, 225010004}))
                newForms.addForm(226, 1, oldForms.lastAttachmentNumber(1) + 1, 0, 1, 0);
            else
                removeK4g = true;
        }
    }
    // The retired main forms 100 and 105 become INK1 unless the return has a main form already.
    if (oldVersion < 20031) {
        int retired = 0;
        int attachment = 0;
        for (int formNo : {100, 105})
            if (const CFormInstance* f = oldForms.findForm(formNo, 1)) {
                retired = formNo;
                attachment = f->attachmentNo;
            }
        if (retired) {
            if (findMainForm(oldForms, 1))
                oldForms.removeForm(retired, 1);
            else
                newForms.addForm(102, 1, attachment, 0, 1, 0);
        }
    }
    // 1MAN starts afresh beside an INK1 of those versions.
    if (oldVersion < 20035 && oldForms.findForm(102, 1)) {
        oldForms.removeForm(103, 1);
        oldForms.addForm(103, 1, 0, 0, 1, 0);
    }
    if (oldVersion < 20034) {
        swapTexts(oldForms, 135, 135000110, 135000111);
        swapTexts(oldForms, 190, 190000076, 190000077);
        swapTexts(oldForms, 140, 140000052, 140000053);
    }
    if ((oldVersion == 20041 || oldVersion == 20042) && oldForms.findForm(190, 1)) {
        newForms.addForm(190, 1, 0, 0, 1, 0);
        if (newForms.findForm(190, 1) &&
            anyFilled(oldForms, 1, {190005900, 190005901, 190005902, 190005903, 190005904, 190005905}))
            if (CFieldValue* note = fieldOf(newForms, 190005910, 1))
                note->text = "Du bör kontrollera dina ingående värden för periodiseringfond";
    }
    // FALT's table keeps the columns that still mean the same.
    if (oldVersion > 20061 && oldForms.findForm(948, 1)) {
        const CFieldValue* oldTable = fieldOf(oldForms, 948000001, 1);
        const int rows = oldTable && oldTable->getTable() ? oldTable->getTable()->getRowCount() : 0;
        newForms.addForm(948, 1, 0, 0, 11, 0);
        CFieldValue* newTable = fieldOf(newForms, 948000001, 1);
        if (newTable && oldTable && oldTable->getTable()) {
            CFieldTable& to = newTable->ensureTable();
            for (int row = 1; row <= rows; ++row)
                for (int column : kFaltColumns)
                    to.setCell(column, row, oldTable->getTable()->getCell(column, row));
        }
    }
    // Basic-data forms numbered after each other, the other forms of series 4 moved there.
    for (CFormInstance* f : oldForms.instances) {
        if (f->series == 2) {
            f->attachmentNo = oldForms.lastAttachmentNumber(2) + 1;
            f->parentAttachmentNo = 0;
            oldForms.invalidateIndex();
        } else if (formNoToSeries(1, f->formNo) == 4) {
            f->attachmentNo = oldForms.lastAttachmentNumber(4) + 1;
            f->parentAttachmentNo = 0;
            f->series = 4;
            oldForms.invalidateIndex();
        }
    }

    const int result = CSaveRetrieveEngine::convertFromVersion(oldVersion, oldPart, oldList, currentVersion, newPart,
                                                               newList, makeCurrent);
    // A conversion that did not take place leaves the new parts to be dropped whole.
    if (result == 0)
        return 0;

    if (removeK4g)
        newForms.removeForm(226, 1);
    if (oldVersion < 20031 && newForms.nextInstance(545, 1)) {
        std::vector<int> extra;
        for (int n = newForms.nextInstance(545, 1); n; n = newForms.nextInstance(545, n))
            extra.push_back(n);
        for (int n : extra)
            newForms.removeForm(545, n);
    }
    updateMunicipality(*newPart);
    updateTaxDataForm(oldForms, newForms, 900, 930);
    updateTaxDataForm(oldForms, newForms, 910, 932);
    for (int a = newForms.firstAttachmentNumber(1); a; a = newForms.nextAttachmentNumber(a, 1)) {
        const CFormInstance* f = newForms.findInSeries(a, 1);
        if (!f)
            continue;
        const bool sru = CVtForm::isSruExportForm(f->formNo);
        newPart->setExportViaSRU(sru ? 1 : 0);
        if (sru)
            break;
    }
    return result;
}
