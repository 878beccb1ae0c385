#include "transfer/ForeignFileImport.h"

#include "core/Files.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FieldValue.h"
#include "forms/model/FormSupport.h"
#include "kit/ui/Gateway.h"

#include <climits>
#include <string>

namespace {

constexpr const char* kCaption = "Veltoran";

constexpr int kK10 = 205;
constexpr int kBK10 = 620;
constexpr int kK4 = 225;
constexpr int kK4A = 215;
constexpr int kBAA = 545;

// The K4 fields that record the imported file: path, name, modification time.
constexpr int kK4Page1 = 225000;
constexpr int kImportedPath = 911;
constexpr int kImportedName = 912;
constexpr int kImportedTime = 913;

// One share import: the button that asks for it, the form of the sibling file, where it goes and
// what the user is told.
struct ShareImport {
    int command;
    int sourceForm;
    int targetForm;
    int parentForm; // the target instances are attached to instance 1 of this form; 0 none
    const char* missing;
    const char* overwrite;
};

constexpr ShareImport kShareImports[] = {
    {230000914, 705, 230, 0, "Finns ingen K11 i Rimforsen att importera ifrån.",
     "Vill du skriva över befintliga K11 med värden från Rimforsen?"},
    {613000001, 613, 613, 0, "Finns ingen BFU i Rimforsen att importera ifrån.",
     "Vill du skriva över befintliga BFU med värden från Rimforsen?"},
    {545000901, 545, 547, kBAA, "Finns ingen BAA i Rimforsen att importera ifrån.",
     "Vill du skriva över befintliga BAAB med värden från Rimforsen?"},
    {225000914, 715, kK4A, kK4, "Finns ingen K4A i Rimforsen att importera ifrån.",
     "Vill du skriva över befintliga K4A med värden från Rimforsen?"},
};
// K4's own page in a Rimforsen file: page 710005 goes to K4 page 2.
constexpr int kSourceK4 = 710;
constexpr int kSourceK4Page = 710005;
constexpr int kK4Page2 = 225005;

// Fields whose text is a caption, not a value: buttons and go-to links.
bool isCaption(const CFieldValue& v)
{
    return v.type() == BUTTON_FIELD || v.type() == BITMAPBUTTON_FIELD || v.hasBits(HYPERLINK_FIELD);
}

// Number, text and explicit-zero mark of every source field the target page has. Embedded files and
// tables are not copied: their values name files and cells the source list owns.
void copyFields(const CPageValues& from, CPageValues& to)
{
    for (CFieldValue* s : from.fields) {
        CFieldValue* t = to.findField(s->fieldNo);
        if (!t || isCaption(*t) || t->type() == PATH_FIELD || t->type() == TABLE_FIELD)
            continue;
        if (t->isNumeric())
            setFieldValueNumber(*t, s->number);
        else
            t->number = s->number;
        t->text = s->text;
        t->setBits(VALUE_EXPLICIT_ZERO, s->hasBits(VALUE_EXPLICIT_ZERO) ? 1 : 0);
    }
}

int nextFreeAttachmentNumber(const CForm2Dlist& list)
{
    int highest = 0;
    for (const CFormInstance* f : list.instances)
        highest = std::max<int>(highest, f->attachmentNo);
    return highest + 1;
}

// The file name with its extension, as the path text writes it.
RWCString nameWithExtension(const RWCString& path)
{
    const std::string s = path.str();
    const std::size_t cut = s.find_last_of("\\/");
    return RWCString((cut == std::string::npos ? s : s.substr(cut + 1)).c_str());
}

CFieldValue* fieldOf(CForm2Dlist& list, int formNo, int instance, int pageId, int fieldNo)
{
    const CFormInstance* f = list.findForm(formNo, instance);
    const CPageValues* p = f ? f->findPage(pageId) : nullptr;
    return p ? p->findField(fieldNo) : nullptr;
}

} // namespace

CForeignFileImport::CForeignFileImport()
    : header_(std::make_unique<CPublicPart>(RWCString(), 0, 0)),
      taxpayer_(std::make_unique<CPrivatePart>()),
      forms_(std::make_unique<CForm2Dlist>())
{
}

CForeignFileImport::~CForeignFileImport()
{
    forms_->deleteAll();
}

RWCString CForeignFileImport::getVersionYear(int version)
{
    const std::string s = std::to_string(version);
    if (s.size() != 5)
        return RWCString();
    return RWCString(s.substr(0, 4).c_str());
}

int CForeignFileImport::importFile(const SiblingImportOwner& owner, const RWCString& program,
                                   const RWCString& fileName, int k10Instance, int importCommand)
{
    owner_ = &owner;
    result_ = 0;
    if (!owner.formList)
        return 0;
    // The program's base name stands in for a file that names no program.
    *header_ = CPublicPart(toUpper(getFileBaseName(program)), INT_MAX, INT_MAX);
    forms_->deleteAll();
    if (!readDocumentFile(fileName, header_.get(), taxpayer_.get(), forms_.get()))
        return 0;
    const RWCString key = toLower(header_->getProgramName());
    if (key == "trulsig")
        result_ = importTrulsig(k10Instance);
    else if (key == "rimfors")
        result_ = importRimforsen(fileName, importCommand);
    return result_;
}

int CForeignFileImport::importTrulsig(int k10Instance)
{
    const int version = header_->getVersion();
    if (getVersionYear(version) != "2007") {
        information("Gick inte att importera värden.");
        return 0;
    }
    if (version < 20072) {
        information("Gick inte att importera värden, filen är ej skapad/sparad i Trulsig 2007.2 eller nyare.\n\r"
                    "Blankett K10 existerar inte i Trulsig före version 2.");
        return 0;
    }
    CForm2Dlist* target = owner_->formList;
    switch (findMainForm(*target, series::Taxeringsblanketter)) {
    case 135:
        warning("Kan inte importera från Trulsig till en huvudblankett 2.");
        return 0;
    case 140:
        warning("Kan inte importera från Trulsig till en huvudblankett 4.");
        return 0;
    case 190:
        warning("Kan inte importera från Trulsig till en huvudblankett 3.");
        return 0;
    default:
        break;
    }
    if (!forms_->findForm(kK10, 1))
        return 0;
    int k10 = k10Instance;
    if (k10 == 0 && owner_->chooseInstance)
        k10 = owner_->chooseInstance(kK10);
    if (k10 <= 0)
        k10 = 1;
    const int bk10 = allowsSeveralInstances(kBK10) ? target->lastInstance(kBK10) + 1 : 1;
    if (owner_->formNotice && !target->findForm(kK10, k10))
        owner_->formNotice(kK10, k10);
    int copied = copyFormInstance(forms_.get(), kK10, 1, target, kK10, k10);
    if (copyFormInstance(forms_.get(), kBK10, 1, target, kBK10, bk10)) {
        ++copied;
        const CFormInstance* parent = target->findForm(kK10, k10);
        if (CFormInstance* child = target->findForm(kBK10, bk10); parent && child)
            child->parentAttachmentNo = parent->attachmentNo;
    }
    return copied;
}

int CForeignFileImport::importRimforsen(const RWCString& fileName, int importCommand)
{
    if (getVersionYear(header_->getVersion()) != "2007") {
        information("Gick inte att importera värden.");
        return 0;
    }
    const ShareImport* row = nullptr;
    for (const ShareImport& r : kShareImports)
        if (r.command == importCommand)
            row = &r;
    if (!row)
        return 0;
    if (!forms_->findForm(row->sourceForm, 1)) {
        information(row->missing);
        return 0;
    }
    CForm2Dlist* target = owner_->formList;
    if (target->findForm(row->targetForm, 1) && !askYesNo(row->overwrite))
        return 0;

    const CFormInstance* parent = row->parentForm ? target->findForm(row->parentForm, 1) : nullptr;
    int copied = 0;
    for (int n = forms_->firstInstance(row->sourceForm); n != 0; n = forms_->nextInstance(row->sourceForm, n)) {
        if (!copyFormInstance(forms_.get(), row->sourceForm, n, target, row->targetForm, n))
            continue;
        ++copied;
        if (CFormInstance* child = target->findForm(row->targetForm, n); parent && child)
            child->parentAttachmentNo = parent->attachmentNo;
    }
    if (row->targetForm != kK4A)
        return copied;

    copyPage(forms_.get(), kSourceK4, kSourceK4Page, forms_->firstInstance(kSourceK4), target, kK4, kK4Page2, 1);
    // K4 records the file, so that a later change of it can be noticed.
    if (CFieldValue* v = fieldOf(*target, kK4, 1, kK4Page1, kImportedPath))
        v->text = fileName;
    if (CFieldValue* v = fieldOf(*target, kK4, 1, kK4Page1, kImportedName))
        v->text = nameWithExtension(fileName);
    if (CFieldValue* v = fieldOf(*target, kK4, 1, kK4Page1, kImportedTime)) {
        const long long seconds = fileExists(fileName) ? static_cast<long long>(getFileTime(fileName)) : 0;
        v->text = RWCString(std::to_string(seconds).c_str());
    }
    return copied;
}

CFormInstance* CForeignFileImport::targetInstance(CForm2Dlist* target, int formNo, int instance,
                                                  const CFormInstance& like)
{
    if (CFormInstance* f = target->findForm(formNo, instance))
        return f;
    // The owner's main window creates and attaches it by its rules where it can; otherwise it takes
    // a free attachment number, since the source file's numbers mean nothing in this return.
    if (owner_ && owner_->formNotice) {
        owner_->formNotice(formNo, instance);
        if (CFormInstance* f = target->findForm(formNo, instance))
            return f;
    }
    return target->addForm(formNo, instance, nextFreeAttachmentNumber(*target), 0, like.series, like.flags);
}

int CForeignFileImport::copyFormInstance(CForm2Dlist* source, int formNo, int instance, CForm2Dlist* target,
                                         int targetFormNo, int targetInstanceNo)
{
    const CFormInstance* from = source->findForm(formNo, instance);
    if (!from)
        return 0;
    CFormInstance* to = targetInstance(target, targetFormNo ? targetFormNo : formNo,
                                       targetInstanceNo ? targetInstanceNo : instance, *from);
    if (!to)
        return 0;
    for (int s = from->firstPageId(), t = to->firstPageId(); s != 0 && t != 0;
         s = from->nextPageId(s), t = to->nextPageId(t))
        copyFields(*from->findPage(s), *to->findPage(t));
    return 1;
}

int CForeignFileImport::copyPage(CForm2Dlist* source, int formNo, int pageId, int instance, CForm2Dlist* target,
                                 int targetFormNo, int targetPageId, int targetInstanceNo)
{
    if (pageId == 0 || targetPageId == 0)
        return 0;
    const CFormInstance* from = source->findForm(formNo, instance);
    const CPageValues* page = from ? from->findPage(pageId) : nullptr;
    if (!page)
        return 0;
    CFormInstance* to = targetInstance(target, targetFormNo ? targetFormNo : formNo,
                                       targetInstanceNo ? targetInstanceNo : instance, *from);
    CPageValues* into = to ? to->findPage(targetPageId) : nullptr;
    if (!into)
        return 0;
    copyFields(*page, *into);
    return 1;
}

void CForeignFileImport::information(const RWCString& text) const
{
    kit::messageBox(owner_ ? owner_->window : 0, text, kCaption, kit::mb::Ok | kit::mb::IconInformation);
}

void CForeignFileImport::warning(const RWCString& text) const
{
    kit::messageBox(owner_ ? owner_->window : 0, text, kCaption, kit::mb::Ok | kit::mb::IconExclamation);
}

bool CForeignFileImport::askYesNo(const RWCString& text) const
{
    return kit::messageBox(owner_ ? owner_->window : 0, text, kCaption, kit::mb::YesNo | kit::mb::IconQuestion) ==
           kit::mb::IdYes;
}

void installForeignFileImport()
{
    installSiblingImport([](const SiblingImportOwner& owner, const RWCString& program, const RWCString& fileName,
                            int instance, int command) {
        CForeignFileImport importer;
        return importer.importFile(owner, program, fileName, instance, command);
    });
}
