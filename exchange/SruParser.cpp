#include "exchange/SruParser.h"
#include "core/StringUtil.h"

#include "exchange/ReadHelpers.h"
#include "core/NumberUtil.h"

using namespace SieTok;

namespace {
bool isKeyword(int token)
{
    return (token >= TRANS && token <= ORGNR) || token == PBUDGET || (token >= IDENTITET && token <= BLANKETT);
}

// The blocks of a return's main form. A partner's block (DU) carries the partner's identity, and the
// partnership's own block of later years (INK4DU) comes before it; a return is the main form's.
bool isMainFormId(const RWCString& id)
{
    static const char* const ids[] = {"INK1", "INK2S", "INK3S", "INK4S", "INK4DU"};
    for (const char* m : ids)
        if (id == m)
            return true;
    return false;
}
} // namespace

// ---- CSruParser ----

CSruParser::CSruParser(CSieImport* target, const RWCString& fileName, int wholeFile)
    : CSieRecordReader(target, fileName, wholeFile)
{
    wordConversion_ = 0;
    quoteEscapes_ = false; // SRU files know no quoting: a backslash is a backslash
}

RWCString CSruParser::syntaxMessage() const
{
    return "Syntax fel i SRU filen, felaktigt innehåll i posten";
}

bool CSruParser::loadFormMap()
{
    RWCString name = target_->getCurrentForm() + "K";
    if (name != loadedMap_) {
        loadedMap_ = name;
        mapLoaded_ = target_->readSruFieldMap(name);
    }
    return mapLoaded_;
}

void CSruParser::parseRecord()
{
    switch (current_) {
    case IDENTITET: {
        expect(IDENTITET);
        // The return's identity and name: those of its main form's block, else of the first block.
        takeIdentity_ = !identityTaken_ || (mainBlock_ && !mainIdentityTaken_);
        identityTaken_ = true;
        mainIdentityTaken_ = mainIdentityTaken_ || mainBlock_;
        if (current_ == NUMBER && takeIdentity_) {
            RWCString digits = exchange::wholeNumberText(getNumberValue());
            std::size_t n = digits.length();
            if (n > 10)
                target_->setOrgNumber(stringToLong(digits(n - 10, 6)), stringToLong(digits(n - 4, 4)));
            else
                target_->setOrgNumber(0, 0);
        }
        skipLine(); // date and time
        return;
    }
    case NAMN: {
        expect(NAMN);
        if (current_ != WORD) {
            expect(WORD);
            return;
        }
        RWCString name = getTokenText() + readLine();
        if (takeIdentity_ || target_->getName().isNull())
            target_->setName(name);
        current_ = nextToken();
        return;
    }
    case BLANKETT: {
        expect(BLANKETT);
        if (current_ != WORD) {
            expect(WORD);
            return;
        }
        RWCString id = getTokenText();
        mainBlock_ = isMainFormId(id);
        takeIdentity_ = false;
        expect(WORD);
        if (!expect(NUMBER))
            return;
        RWCString code = CSieImport::mapSruFormId(id);
        int slot = target_->registerFormCode(code);
        if (slot < 0) {
            // Every form slot holds another code: the block is refused and its values dropped.
            formRefused_ = true;
            target_->setCurrentForm(RWCString());
            target_->setCurrentInstance(0);
            return;
        }
        formRefused_ = false;
        target_->setCurrentForm(code);
        target_->setCurrentInstance(target_->getFormCount(slot));
        return;
    }
    case UPPGIFT: {
        expect(UPPGIFT);
        if (current_ != NUMBER) {
            expect(NUMBER);
            return;
        }
        int code = exchange::toInt(getNumberValue());
        expect(NUMBER);
        double number = 0;
        RWCString text;
        if (current_ == QUOTED || current_ == WORD || isKeyword(current_)) {
            text = getTokenText() + readLine();
            current_ = nextToken();
        } else if (current_ == NUMBER) {
            // A text that begins with digits ("556000-1234") is a text, not the number before its dash.
            number = getNumberValue();
            const RWCString digits = getNumberText();
            const RWCString rest = readLine();
            if (!trimRight(rest).isNull()) {
                text = digits + trimRight(rest);
                number = 0;
            }
            current_ = nextToken();
        }
        if (formRefused_ || !loadFormMap())
            return;
        int fieldId = target_->fieldIdOf(code);
        if (fieldId == 0)
            return; // the code has no field on this form
        if (text.isNull() && number != 0)
            text = doubleToString(number, 1);
        target_->addInstanceItem(fieldId, number, text);
        return;
    }
    default:
        skipLine();
        return;
    }
}
