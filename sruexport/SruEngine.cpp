#include "sruexport/SruEngine.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "document/PrivatePart.h"
#include "exchange/FieldMap.h"
#include "exchange/SruExport.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "kit/tools/CodePage.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInfoFile = "INFO.SRU";
constexpr const char* kFormsFile = "BLANKETTER.SRU";
constexpr const char* kProgramName = "Veltoran";
constexpr const char* kProgramVersion = "2007.4";
// The publisher named in "#PROGRAM", as the start page names it.
constexpr const char* kPublisher = "Malmqvistdata";
// The "BAS-2007" block of INK2's page 4 is keyed by this number, which is no form of the catalogue.
constexpr int kInk2Page4 = 3;

struct Identifier {
    int form;
    const char* id;
};
constexpr Identifier kIdentifiers[] = {
    {kInk2Page4, "BAS-2007"}, {135, "INK2S-2007"}, {136, "INK2R-2007"}, {138, "S4S-2007"},
    {140, "INK4S-2007"},      {141, "INK4R-2007"}, {145, "DU-2007"},    {150, "N1-2007"},
    {155, "N2S-2007"},        {156, "N2R-2007"},   {185, "N6-2007"},    {186, "N7-2007"},
    {190, "INK3S-2007"},      {196, "N3A-2007"},   {197, "N3B-2007"},   {205, "K10-2007"},
    {207, "K10A-2007"},       {250, "N4-2007"},    {275, "N1A-2007"},   {280, "N2AS-2007"},
    {281, "N2AR-2007"},
};

// A code is written only while its condition field of the same instance is empty (text) or 0.
struct Condition {
    int form;
    int code;
    int field;
    bool text;
};
constexpr Condition kConditions[] = {
    {135, 73, 135005049, false}, {135, 79, 135005048, false}, {135, 605, 135005003, false},
    {135, 606, 135005002, false}, {135, 777, 135005043, false}, {135, 778, 135005042, false},
    {135, 896, 135005074, true}, {135, 897, 135005073, true},
    {136, 596, 136005068, false}, {136, 599, 136005069, false}, {136, 887, 136000005, true},
    {136, 888, 136000004, true},
    {138, 881, 138000043, false}, {138, 882, 138000042, false},
    {140, 605, 140005003, false}, {140, 606, 140005002, false}, {140, 777, 140005044, false},
    {140, 778, 140005043, false}, {140, 830, 140015007, true}, {140, 846, 140015015, true},
    {140, 896, 140005054, true}, {140, 897, 140005053, true},
    {141, 596, 141005075, false}, {141, 599, 141005076, false}, {141, 887, 141000006, true},
    {141, 888, 141000005, true},
    {150, 829, 150000078, false}, {150, 854, 150000075, false},
    {155, 605, 155005002, false}, {155, 606, 155005001, false}, {155, 829, 155005075, false},
    {155, 854, 155005072, false},
    {156, 596, 156005083, false}, {156, 599, 156005084, false},
    {185, 852, 185000034, false}, {185, 853, 185000016, false}, {185, 950, 185000075, false},
    {185, 951, 185000074, false},
    {190, 896, 190005039, true}, {190, 897, 190005038, true}, {190, 966, 190005034, false},
    {190, 967, 190005035, false}, {190, 968, 190005032, false}, {190, 969, 190005033, false},
    {190, 981, 190015002, true}, {190, 982, 190015001, true}, {190, 987, 190015010, true},
    {190, 988, 190015009, true},
    {196, 829, 196000050, false}, {196, 843, 196005030, false}, {196, 850, 196000049, false},
    {196, 860, 196005028, false}, {196, 883, 196010036, false}, {196, 884, 196010035, false},
    {196, 886, 196010055, true}, {196, 2350, 196010054, true}, {196, 2360, 196010066, true},
    {196, 2361, 196010065, true}, {196, 2363, 196010072, true}, {196, 2364, 196010071, true},
    {197, 829, 197000025, false}, {197, 850, 197000024, false}, {197, 883, 197000039, false},
    {197, 884, 197000038, false},
    {275, 881, 275000056, false}, {275, 882, 275000055, false},
    {280, 605, 280005002, false}, {280, 606, 280005001, false}, {280, 881, 280005040, false},
    {280, 882, 280005038, false},
    {281, 596, 281005083, false}, {281, 599, 281005084, false},
};

// The fields of INK2's page 4 whose content makes the "BAS-2007" block.
constexpr int kPage4Texts[] = {
    135015003, 135015005, 135015021, 135015025, 135015026, 135015028, 135015030, 135015031, 135015033,
    135015035, 135015036, 135015038, 135015040, 135015041, 135015043, 135015045, 135015046, 135015048,
    135015050, 135015051, 135015053, 135015055, 135015056, 135015058, 135015060, 135015061, 135015063,
    135015065, 135015066, 135015068, 135015070, 135015071, 135015073, 135015075, 135015076, 135015078,
};
constexpr int kPage4Numbers[] = {135015027, 135015032, 135015037, 135015042, 135015047, 135015052,
                                 135015057, 135015062, 135015067, 135015072, 135015077};

bool inRange(int code, int from, int to) { return code >= from && code <= to; }

// Whether the walk writes the code in the block of the form: INK2's codes 1110-1160 only in the
// "BAS-2007" pass (page4), its other codes only outside it; the account schedule's codes of N2 and N2A
// only in RN2 and RN2A, their other codes only in N2 and N2A; never 999.
bool writesCode(int form, int code, bool page4)
{
    switch (form) {
    case form::INK2:
        if (inRange(code, 1110, 1160) != page4)
            return false;
        break;
    case form::N2:
        if (inRange(code, 200, 339) || inRange(code, 349, 599) || code == 899)
            return false;
        break;
    case form::RN2:
        if (!(inRange(code, 200, 339) || inRange(code, 350, 599) || code == 899))
            return false;
        break;
    case form::N2A:
        if (inRange(code, 200, 599))
            return false;
        break;
    case form::RN2A:
        if (!inRange(code, 200, 599))
            return false;
        break;
    default:
        break;
    }
    return code != 999;
}

template <std::size_t N>
bool oneOf(int code, const int (&codes)[N])
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

RWCString cut(const RWCString& text, int limit)
{
    const std::size_t keep = static_cast<std::size_t>(limit - 1);
    return text.length() > keep ? text(0, keep) : text;
}

// Forms of a main form in writing order.
std::vector<int> formsOfMainForm(int mainForm)
{
    switch (mainForm) {
    case form::INK1:
        return {form::K10, form::K10A, form::N1, form::N1A, form::N2, form::RN2, form::N2A, form::RN2A,
                form::N3A, form::N6, form::N7};
    case form::INK2:
        return {form::INK2, kInk2Page4, form::R2, form::N3B, form::N4, form::N7};
    case form::INK3:
        return {form::INK3, form::N1, form::N1A, form::N2, form::RN2, form::N2A, form::RN2A, form::N3B,
                form::N4, form::N6, form::N7};
    case form::INK4:
        return {form::INK4, form::R4, form::F4C, form::N3B, form::N7};
    default:
        return {};
    }
}

// A name of the return that a file for the authority may carry as it is: letters A-Z, digits, "_"
// and "-", no blank and no other character.
bool isPlainName(const RWCString& text)
{
    for (std::size_t i = 0; i < text.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    }
    return true;
}

// The ASCII letters a Windows-1252 letter stands for ("å" a, "Ö" o, "ß" ss); empty for anything that
// is no letter or digit.
std::string asciiLetters(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
        return std::string(1, static_cast<char>(c));
    if (c >= 'A' && c <= 'Z')
        return std::string(1, static_cast<char>(c - 'A' + 'a'));
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7) {
        // Upper and lower case share the letter; 0xC0-0xDF map onto 0xE0-0xFF.
        const unsigned char l = c == 0xDF ? c : static_cast<unsigned char>(c | 0x20);
        if (l == 0xDF)
            return "ss";
        if (l <= 0xE5)
            return "a";
        if (l == 0xE6)
            return "ae";
        if (l == 0xE7)
            return "c";
        if (l <= 0xEB)
            return "e";
        if (l <= 0xEF)
            return "i";
        if (l == 0xF0)
            return "d";
        if (l == 0xF1)
            return "n";
        if (l <= 0xF6 || l == 0xF8)
            return "o";
        if (l <= 0xFC)
            return "u";
        return "y";
    }
    return std::string();
}

std::string asciiOf(const RWCString& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.length(); ++i)
        out += asciiLetters(static_cast<unsigned char>(text[i]));
    return out;
}

// A value of a field of the list, without a word about a missing one; `missing` tells. A numeric field
// gives its number, any other its text.
double listFieldValue(const CForm2Dlist& forms, int fieldId, int instance, RWCString& text, const char*& problem)
{
    text = RWCString();
    problem = nullptr;
    const int pageId = fieldId / 1000;
    const CFormInstance* inst = forms.findForm(pageId / 1000, instance);
    const CPageValues* page = inst ? inst->findPage(pageId) : nullptr;
    const CFieldValue* field = page ? page->findField(fieldId % 1000) : nullptr;
    if (!inst)
        problem = "getField anropas med icke existerande blankett.";
    else if (!page)
        problem = "getField anropas med icke existerande sidanummer.";
    else if (!field)
        problem = "getField anropas med icke existerande fältnummer.";
    if (problem)
        return 0;
    if (field->isNumeric())
        return field->number;
    text = field->text;
    return 0;
}

// The export map of a form instance: the form code; K10 by its alternative box.
RWCString exportMapName(int form, const std::function<RWCString(int)>& text)
{
    if (form == form::K10) {
        if (text(205000007) == "X")
            return "K10_1";
        if (text(205000008) == "X")
            return "K10_2";
    }
    return formInstanceLabel(form, 0, 0);
}

} // namespace

CSruEngine::CSruEngine(const RWCString& folder, const RWCString& file, CPrivatePart* taxpayer,
                       CForm2Dlist* forms, int append)
    : folder_(folder), taxpayer_(taxpayer), forms_(forms), append_(append)
{
    const bool info = toUpperSwedish(file) == kInfoFile;
    // A name the authority's file cannot carry (a blank, a letter outside ASCII) gets its ASCII stand-in.
    fileName_ = info ? RWCString(kInfoFile) : formsFileName(file);
    outputPath_ = folder_ + "\\" + (append_ ? RWCString(kFormsFile) : fileName_);
    if (forms_)
        mainForm_ = findMainForm(*forms_, series::Taxeringsblanketter);

    // The target is tested now, so that one that cannot be written is known before any return is
    // read. A file of its own is written beside the target and takes its place when complete, so a
    // failure leaves an earlier file of that name as it was; blocks appended to the shared forms file
    // go in whole or not at all.
    std::error_code ec;
    const fs::path path = kit::resolve(outputPath_);
    if (append_) {
        const bool existed = fs::exists(path, ec);
        // A new file is the user's alone (it carries identity numbers and amounts).
        if (!existed)
            kit::createPrivateFile(path);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out)
            ok_ = 0;
        created_ = !existed;
    } else {
        replacement_ = std::make_unique<kit::AtomicFile>(outputPath_);
        // The forms carry identity numbers and amounts: a new file is the user's alone.
        replacement_->setNewFilePermissions(0600);
        if (!replacement_->isOpen())
            ok_ = 0;
    }
    if (info && !ok_)
        kit::messageBox(0,
                        RWCString("FEL! Kan inte öppna/skapa ") + fileName_ +
                            ". Kontrollera leveransmediet och prova att exportera igen.",
                        kProgramName, kit::mb::IconStop);
}

CSruEngine::~CSruEngine()
{
    if (ok_ && !pending_.empty())
        flush();
    // A file of its own that was not completed is dropped (the target stays as it was); a shared
    // file this engine made and left empty goes.
    replacement_.reset();
    if (append_ && created_) {
        std::error_code ec;
        const fs::path path = kit::resolve(outputPath_);
        if (fs::exists(path, ec) && fs::file_size(path, ec) == 0)
            fs::remove(path, ec);
    }
}

RWCString CSruEngine::formsFileName(const RWCString& returnFile)
{
    RWCString drive, directory, name, extension;
    splitPath(returnFile, drive, directory, name, extension);
    const RWCString bareExtension = extension.length() > 1 ? extension(1, extension.length() - 1) : RWCString();
    if (isPlainName(name) && isPlainName(bareExtension))
        return toLowerSwedish(name + extension);
    return shortFormsFileName(returnFile, 1);
}

RWCString CSruEngine::shortFormsFileName(const RWCString& returnFile, int n)
{
    RWCString drive, directory, name, extension;
    splitPath(returnFile, drive, directory, name, extension);
    std::string base = asciiOf(name);
    std::string ext = extension.length() > 1 ? asciiOf(extension(1, extension.length() - 1)) : std::string();
    if (ext.size() > 3)
        ext.resize(3);
    if (base.empty())
        base = "sru";
    const std::string number = n > 1 ? std::to_string(n) : std::string();
    if (base.size() + number.size() > 8)
        base.resize(8 - std::min<std::size_t>(number.size(), 8));
    base += number;
    return RWCString(ext.empty() ? base : base + "." + ext);
}

bool CSruEngine::isSruFile(const RWCString& path)
{
    std::ifstream in(kit::resolve(path), std::ios::binary);
    char head[2] = {0, 0};
    if (!in.read(head, 2))
        return false;
    const bool letter = (head[1] >= 'A' && head[1] <= 'Z') || (head[1] >= 'a' && head[1] <= 'z');
    return head[0] == '#' && letter;
}

RWCString CSruEngine::firstIdentity(const RWCString& path)
{
    kit::TextFile in(path, kit::TextFile::readMode);
    RWCString line;
    for (int n = 0; n < 50 && in.isOpen() && in.readLine(line); ++n) {
        if (line.index("#IDENTITET ") != 0)
            continue;
        const std::string rest = line.str().substr(11);
        return RWCString(rest.substr(0, rest.find(' ')));
    }
    return RWCString();
}

void CSruEngine::setSenderAddress(const RWCString& orgNumber, const RWCString& name, const RWCString& address,
                                  const RWCString& postalCode, const RWCString& town)
{
    sender_[0] = orgNumber;
    sender_[1] = name;
    sender_[2] = address;
    sender_[3] = postalCode;
    sender_[4] = town;
}

void CSruEngine::setSenderContact(const RWCString& department, const RWCString& contact, const RWCString& email,
                                  const RWCString& telephone, const RWCString& fax)
{
    sender_[5] = department;
    sender_[6] = contact;
    sender_[7] = email;
    sender_[8] = telephone;
    sender_[9] = fax;
}

int CSruEngine::isReady() const { return taxpayer_ && forms_ && ok_ ? 1 : 0; }

void CSruEngine::writeRecord(const RWCString& text)
{
    pending_.append(text.data(), text.length());
    pending_.append("\r\n");
}

void CSruEngine::writeLine(const RWCString& text)
{
    writeRecord(text);
    flush();
}

RWCString CSruEngine::fileText(const RWCString& text)
{
    RWCString out = kit::cp1252ToLatin1(text);
    for (std::size_t i = 0; i < out.length(); ++i)
        if (out[i] == '#')
            out[i] = ' ';
    return out;
}

RWCString CSruEngine::written(const RWCString& text)
{
    const RWCString out = fileText(text);
    if (out != text &&
        std::find(changedTexts_.begin(), changedTexts_.end(), std::make_pair(text, out)) == changedTexts_.end())
        changedTexts_.emplace_back(text, out);
    return out;
}

void CSruEngine::writeTextRecord(const char* keyword, const RWCString& text, int limit)
{
    writeRecord(RWCString(keyword) + " " + cut(written(text), limit));
}

void CSruEngine::writeTextItem(int code, const RWCString& text)
{
    if (!text.isNull())
        writeRecord("#UPPGIFT " + intToString(code) + " " + written(text));
}

void CSruEngine::writeNumberItem(int code, double number)
{
    if (number != 0)
        writeRecord("#UPPGIFT " + intToString(code) + " " + doubleToString(number, 0));
}

bool CSruEngine::flush()
{
    if (!ok_)
        return false;
    if (!append_) {
        // The whole file goes in at once, beside the target, and then takes its place.
        if (!replacement_ || !replacement_->isOpen()) {
            replacement_ = std::make_unique<kit::AtomicFile>(outputPath_);
            replacement_->setNewFilePermissions(0600);
        }
        written_ += pending_;
        pending_.clear();
        if (!replacement_->write(written_.data(), written_.size()) || !replacement_->commit())
            ok_ = 0;
        replacement_.reset();
        return ok_ != 0;
    }
    std::error_code ec;
    const fs::path path = kit::resolve(outputPath_);
    const std::uintmax_t before = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        out.close();
        if (!out)
            ok_ = 0;
    }
    if (!ok_)
        fs::resize_file(path, before, ec); // the shared file as the returns before left it
    pending_.clear();
    return ok_ != 0;
}

int CSruEngine::writeInfoFile(int onlyFormsFile)
{
    const RWCString year = getTaxeringsar();
    writeRecord("#DATABESKRIVNING_START");
    writeRecord("#PRODUKT SRU" + year);
    writeRecord("#PERIOD " + year);
    writeRecord("#SKAPAD " + getToday() + " " + getNow());
    writeRecord(RWCString("#PROGRAM ") + kProgramName + " " + kProgramVersion + " " + kPublisher);

    std::vector<RWCString> candidates;
    if (onlyFormsFile) {
        candidates.push_back(kFormsFile);
    } else {
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(kit::resolve(folder_), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            const RWCString name = kit::fromUtf8(n);
            if (toUpperSwedish(name) != kInfoFile)
                candidates.push_back(name);
        }
    }
    for (const RWCString& name : candidates)
        if (isSruFile(folder_ + "\\" + name))
            writeRecord("#FILNAMN " + name);
    writeRecord("#DATABESKRIVNING_SLUT");
    writeRecord("#MEDIELEV_START");
    writeRecord("#ORGNR " + formatIdentity(sender_[0]));
    writeTextRecord("#NAMN", sender_[1], 30);
    if (!sender_[2].isNull())
        writeTextRecord("#ADRESS", sender_[2], 30);
    writeRecord("#POSTNR " + removeSpaces(written(sender_[3])));
    writeTextRecord("#POSTORT", sender_[4], 15);
    if (!sender_[5].isNull())
        writeTextRecord("#AVDELNING", sender_[5], 30);
    if (!sender_[6].isNull())
        writeTextRecord("#KONTAKT", sender_[6], 30);
    if (!sender_[7].isNull())
        writeTextRecord("#EMAIL", sender_[7], 50);
    if (!sender_[8].isNull())
        writeTextRecord("#TELEFON", sender_[8], 15);
    if (!sender_[9].isNull())
        writeTextRecord("#FAX", sender_[9], 15);
    writeRecord("#MEDIELEV_SLUT");
    return flush() ? 1 : 0;
}

RWCString CSruEngine::formatIdentity(const RWCString& number)
{
    if (number.isNull())
        return RWCString();
    RWCString digits = removeSpaces(stripPersonNumberSeparator(number));
    if (isFysiskPerson(number) || isSamordningsnummer(number)) {
        const int year = birthYearOfIdentityNumber(number);
        return intToString(year / 100) + digits;
    }
    return "16" + digits;
}

RWCString CSruEngine::formatNumberValue(int form, int code, double value)
{
    if (form == form::N4 && (code == 2413 || code == 2414 || code == 2415)) {
        const double rounded = roundToDecimals(2, value);
        return rounded == 0 ? RWCString() : commaToPoint(formatFixed(rounded, 2));
    }
    return doubleToString(roundHalfUp(value), 0);
}

RWCString CSruEngine::formatTextValue(int form, int code, const RWCString& text)
{
    static constexpr int kIdentityCodesN4[] = {106, 113, 136, 2418, 2423};
    static constexpr int kIdentityCodesK10[] = {480, 700, 717, 719, 732};
    if (code == 11 || code == 12)
        return removeDateDashes(text);
    if (code == 55 || code == 142)
        return formatIdentity(text);
    if ((form == 150 || form == 155 || form == 275 || form == 280) && (code == 17 || code == 140))
        return cut(text, 20);
    if (form == 190 && (code == 980 || code == 990))
        return cut(text, 36);
    if (form == 250 && oneOf(code, kIdentityCodesN4))
        return formatIdentity(text);
    if (form == 186 && code == 420)
        return formatIdentity(text);
    if (form == 205 && oneOf(code, kIdentityCodesK10))
        return formatIdentity(text);
    if (form == 205 && code == 650)
        return removeDateDashes(text);
    if (form == 207 && code == 464)
        return removeDateDashes(text);
    if (form == 207 && code == 480)
        return formatIdentity(text);
    if (form == 135 && code >= 1127 && code <= 1157 && (code - 1127) % 3 == 0)
        return formatIdentity(text);
    if (form == 135 && (code == 1112 || code == 1117 || code == 1122 ||
                        (code >= 1129 && code <= 1159 && (code - 1129) % 3 == 0)))
        return removeDateDashes(text);
    return text;
}

RWCString CSruEngine::sruFormIdentifier(int form)
{
    for (const Identifier& i : kIdentifiers)
        if (i.form == form)
            return i.id;
    return RWCString();
}

double CSruEngine::getFieldValue(int fieldId, int instance, RWCString& text)
{
    text = RWCString();
    const char* problem = "getField anropas med icke existerande blankett.";
    const double value = forms_ ? listFieldValue(*forms_, fieldId, instance, text, problem) : 0;
    if (problem) {
        // An internal error: the return's export fails once the walk is done.
        ++internalErrors_;
        const int pageId = fieldId / 1000;
        kit::messageBox(0,
                        RWCString(problem) + " (" + formInstanceLabel(pageId / 1000, instance, pageId) + "," +
                            intToString(fieldId % 1000) + ")",
                        kProgramName, kit::mb::IconInformation);
        return 0;
    }
    return value;
}

double CSruEngine::fieldNumber(int fieldId, int instance)
{
    RWCString text;
    return getFieldValue(fieldId, instance, text);
}

RWCString CSruEngine::fieldText(int fieldId, int instance)
{
    RWCString text;
    getFieldValue(fieldId, instance, text);
    return text;
}

RWCString CSruEngine::fieldAsText(int fieldId, int instance)
{
    RWCString text;
    const double number = getFieldValue(fieldId, instance, text);
    return text.isNull() ? doubleToString(number, 0) : text;
}

void CSruEngine::writeFormHeader(const RWCString& identifier)
{
    writeRecord("#BLANKETT " + identifier);
    writeRecord("#IDENTITET " + formatIdentity(taxpayer_->getPersonalNo()) + " " + getToday() + " " + getNow());
    writeTextRecord("#NAMN", taxpayer_->getNamn(), 30);
    blockWritten_ = 1;
}

bool CSruEngine::hasPage4Data()
{
    const int first = 1;
    if (!forms_->findForm(form::INK2, first))
        return false;
    for (int id : kPage4Texts)
        if (!fieldText(id, first).isNull())
            return true;
    for (int id : kPage4Numbers)
        if (fieldNumber(id, first) != 0)
            return true;
    return false;
}

bool CSruEngine::shouldWriteItem(int form, int instance, int code, double value, const RWCString& text)
{
    if (!writesCode(form, code, page4_ != 0))
        return false;
    for (const Condition& c : kConditions)
        if (c.form == form && c.code == code) {
            if (c.text ? !fieldText(c.field, instance).isNull() : fieldNumber(c.field, instance) != 0)
                return false;
            break;
        }
    return !(text.isNull() && value == 0);
}

void CSruEngine::writeFormItems(int form, int instance)
{
    currentForm_ = form;
    CSruExport reader;
    reader.setValueSource(CSruExport::ValueSource(
        [this](int fieldId, int inst, RWCString& text) { return getFieldValue(fieldId, inst, text); }));
    const RWCString mapName = exportMapName(form, [&](int id) { return fieldText(id, instance); });
    if (!reader.readExportMap(mapName))
        return;
    reader.setCurrentInstance(instance);
    reader.setRounding(0);
    reader.buildDataList();
    if (!reader.getDataList())
        return;
    for (const CDataItem& item : *reader.getDataList()) {
        if (!shouldWriteItem(form, instance, item.fieldId, item.value, item.text))
            continue;
        const RWCString value = !item.text.isNull() ? written(formatTextValue(form, item.fieldId, item.text))
                                                    : formatNumberValue(form, item.fieldId, item.value);
        // A value that rounds to nothing, or a text of blanks alone, is no value.
        if (value.strip(RWCString::both).isNull())
            continue;
        writeRecord("#UPPGIFT " + intToString(item.fieldId) + " " + value);
    }
}

void CSruEngine::writeFormInstance(int form, int instance)
{
    writeFormHeader(sruFormIdentifier(form));
    writeFormItems(form, instance);
    writeRecord("#BLANKETTSLUT");
}

void CSruEngine::writePartnerBlocks(int instance, int firstBase, int firstColumn, int secondColumn)
{
    int column = firstColumn;
    for (int row = 1; row <= 8; ++row) {
        if (row == 5 && secondColumn)
            column = secondColumn;
        const int b = firstBase + 10 * (row - 1);
        const RWCString identity = fieldAsText(b - 2, instance);
        if (identity.isNull())
            continue;
        writeFormHeader(sruFormIdentifier(form::F2004B));
        writeTextItem(10, formatIdentity(identity));
        writeNumberItem(11, fieldNumber(b - 1, instance));
        writeNumberItem(12, fieldNumber(b, instance));
        writeNumberItem(13, fieldNumber(b + 2, instance));
        writeNumberItem(14, fieldNumber(b + 3, instance));
        writeNumberItem(16, fieldNumber(b + 5, instance));
        writeNumberItem(19, fieldNumber(column++, instance));
        writeRecord("#BLANKETTSLUT");
    }
}

int CSruEngine::writeForms(int leaveEndToCaller)
{
    if (!isReady()) {
        ok_ = 0;
        return 0;
    }
    for (int form : formsOfMainForm(mainForm_)) {
        const bool bas = form == kInk2Page4;
        const int source = bas ? form::INK2 : form;
        if (bas && !hasPage4Data())
            continue;
        rPart_ = form == form::RN2 || form == form::RN2A;
        page4_ = bas;
        for (int i = forms_->firstInstance(source); i != 0; i = forms_->nextInstance(source, i)) {
            if (bas) {
                writeFormHeader(sruFormIdentifier(kInk2Page4));
                writeFormItems(form::INK2, i);
                writeRecord("#BLANKETTSLUT");
            } else {
                writeFormInstance(source, i);
            }
        }
        rPart_ = 0;
        page4_ = 0;
    }
    if (mainForm_ == form::INK4) {
        const int first = forms_->firstInstance(form::INK4);
        if (first)
            writePartnerBlocks(first, 140015011, 140015090, 140015094);
        for (int i = forms_->firstInstance(form::F2004B); i != 0; i = forms_->nextInstance(form::F2004B, i))
            writePartnerBlocks(i, 145000007, 145000090, 0);
    }
    if (!leaveEndToCaller && blockWritten_)
        writeRecord("#FIL_SLUT");
    // An internal error said in a box fails the return: its blocks may lack what the box named.
    if (!blockWritten_ || pending_.empty() || internalErrors_ > 0) {
        ok_ = 0;
        pending_.clear();
        return 0;
    }
    return flush() ? 1 : 0;
}

namespace {

// What a page's definition files say of its fields: which of them a person types into (shown and not
// locked) and the text of each field's row. Without the control file every field counts.
class PageDefinition {
public:
    explicit PageDefinition(int pageId)
    {
        const RWCString base = getProgramFolder() + "\\";
        std::vector<CControlData> controls;
        if (readControlFile(base + makeDefinitionFileName(0, pageId), controls).status != DefinitionFileStatus::missing) {
            known_ = true;
            for (const CControlData& c : controls)
                if (c.enabled && !(c.flags & NO_DISPLAY))
                    entered_.insert(c.controlNo);
        }
        readGraphicsFile(base + makeDefinitionFileName(1, pageId), graphics_);
    }

    bool isEntered(int fieldNo) const { return !known_ || entered_.count(fieldNo) != 0; }

    // The page draws a row's field numbers ("055", "010/011") at its left edge and the row's text on
    // the same line to their right: the first such text.
    RWCString rowLabel(int fieldNo) const
    {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", fieldNo);
        for (const CGraphicsData& n : graphics_) {
            if (!isText(n) || !namesField(n.getText(), number))
                continue;
            const CGraphicsData* label = nullptr;
            for (const CGraphicsData& t : graphics_)
                if (isText(t) && &t != &n && t.getX1() >= n.getX2() && std::abs(t.getY1() - n.getY1()) <= 4 &&
                    (!label || t.getX1() < label->getX1()))
                    label = &t;
            return label ? label->getText().strip(RWCString::both) : RWCString();
        }
        return RWCString();
    }

private:
    static bool isText(const CGraphicsData& g)
    {
        return g.getType() == CGraphicsData::TEXT || g.getType() == CGraphicsData::SCREENTEXT;
    }
    static bool namesField(const RWCString& text, const char* number)
    {
        std::stringstream parts(text.str());
        for (std::string part; std::getline(parts, part, '/');)
            if (part == number)
                return true;
        return false;
    }

    bool known_ = false;
    std::set<int> entered_;
    std::vector<CGraphicsData> graphics_;
};

// The fields whose values the walk writes for the form instance: those of its export map's codes that
// the walk writes in the form's blocks, and on INK4's first instance its partner table's.
std::set<int> codedFields(const CForm2Dlist& forms, int form, int instance,
                          const std::function<double(int, int, RWCString&)>& read)
{
    std::set<int> fields;
    CSruExport reader;
    const RWCString mapName = exportMapName(form, [&](int id) {
        RWCString text;
        read(id, instance, text);
        return text;
    });
    if (reader.readExportMap(mapName) && reader.fieldMap()) {
        const FieldMap& map = *reader.fieldMap();
        for (std::size_t code = 0; code < map.size(); ++code) {
            const int entry = map.get(static_cast<long long>(code));
            const int c = static_cast<int>(code);
            if (entry != 0 && (writesCode(form, c, false) || writesCode(form, c, true)))
                fields.insert(entry < 0 ? -entry : entry);
        }
    }
    if (form == form::INK4 && instance == forms.firstInstance(form::INK4)) {
        for (int row = 0; row < 8; ++row)
            for (int d : {-2, -1, 0, 2, 3, 5})
                fields.insert(140015011 + 10 * row + d);
        for (int column = 140015090; column <= 140015097; ++column)
            fields.insert(column);
    }
    return fields;
}

} // namespace

std::vector<CSruEngine::UncodedAmount> CSruEngine::uncodedAmounts(const CForm2Dlist& forms)
{
    // Read quietly: the export itself reports a field its map names but the form lacks.
    auto read = [&forms](int fieldId, int instance, RWCString& text) {
        const char* problem = nullptr;
        return listFieldValue(forms, fieldId, instance, text, problem);
    };
    std::vector<UncodedAmount> out;
    std::map<int, std::unique_ptr<PageDefinition>> pages;
    for (int form : formsOfMainForm(findMainForm(forms, series::Taxeringsblanketter))) {
        if (form == kInk2Page4)
            continue;
        for (int i = forms.firstInstance(form); i != 0; i = forms.nextInstance(form, i)) {
            const CFormInstance* inst = forms.findForm(form, i);
            std::set<int> coded;
            bool mapRead = false;
            for (const CPageValues* page : inst->pages)
                for (const CFieldValue* field : page->fields) {
                    if (!field->isNumeric() || field->number == 0)
                        continue;
                    if (!mapRead) {
                        coded = codedFields(forms, form, i, read);
                        mapRead = true;
                    }
                    const int fieldId = page->pageId * 1000 + field->fieldNo;
                    if (coded.count(fieldId))
                        continue;
                    std::unique_ptr<PageDefinition>& definition = pages[page->pageId];
                    if (!definition)
                        definition = std::make_unique<PageDefinition>(page->pageId);
                    if (definition->isEntered(field->fieldNo))
                        out.push_back({form, i, fieldId, definition->rowLabel(field->fieldNo), field->number});
                }
        }
    }
    return out;
}

RWCString CSruEngine::describe(const UncodedAmount& a)
{
    char number[8];
    std::snprintf(number, sizeof number, "%03d", a.fieldId % 1000);
    const RWCString amount = groupDigits(doubleToString(roundToDecimals(2, a.amount), 0), 0, 1);
    return formInstanceLabel(a.form, a.instance, a.fieldId / 1000) + " fält " + number +
           (a.label.isNull() ? RWCString() : " " + a.label) + ": " + amount;
}
