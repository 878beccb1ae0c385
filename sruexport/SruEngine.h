#pragma once
// The SRU writer: the two text files of the tax authority's SRU delivery. INFO.SRU describes the
// delivery and its sender; the forms file (BLANKETTER.SRU, or one file per return named after the
// return file) holds one block per exported form instance with the form's coded values, the codes
// taken from the form's export map "<form code>.exp" in the program folder.
//
// Records are one a line, ended by CR LF: a keyword beginning with "#", then its operands separated by
// single blanks. Texts are written in ISO 8859-1, the file's code page: the program's Windows-1252
// characters that it lacks take their nearest form, and "#" inside a text a blank.
//
// Everything an engine writes is collected and goes to the file in one piece: the description file
// and a return's forms file are written beside their target and renamed over it when complete (a
// failure leaves an earlier file of that name as it was); a return's blocks are appended to a shared
// forms file when the whole return was written, so a return that fails leaves the shared file as the
// returns before it left it. A field the walk cannot find is said in a box and fails the return.

#include "kit/tools/RWCString.h"
#include "kit/win/Files.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CForm2Dlist;
class CPrivatePart;

class CSruEngine {
public:
    // file: the description file "INFO.SRU", or the return file whose name the forms file takes;
    // append: the blocks are appended to the folder's "BLANKETTER.SRU" (the file argument then only
    // names the return). taxpayer and forms are null for the description file.
    CSruEngine(const RWCString& folder, const RWCString& file, CPrivatePart* taxpayer, CForm2Dlist* forms,
               int append);
    ~CSruEngine();
    CSruEngine(const CSruEngine&) = delete;
    CSruEngine& operator=(const CSruEngine&) = delete;

    void setSenderAddress(const RWCString& orgNumber, const RWCString& name, const RWCString& address,
                          const RWCString& postalCode, const RWCString& town);
    void setSenderContact(const RWCString& department, const RWCString& contact, const RWCString& email,
                          const RWCString& telephone, const RWCString& fax);

    // 1 when taxpayer and forms are given and the output can be written.
    int isReady() const;
    // The whole description file; with onlyFormsFile the one forms file named is BLANKETTER.SRU,
    // otherwise every file of the folder that begins with "#" and a letter. 1 when written.
    int writeInfoFile(int onlyFormsFile);
    // Every form block of the return and, unless leaveEndToCaller, "#FIL_SLUT". The ok flag; 0 (and
    // the flag cleared) when no block was written.
    int writeForms(int leaveEndToCaller);
    // One line on its own (the batch's closing "#FIL_SLUT").
    void writeLine(const RWCString& text);

    int ok() const { return ok_; }
    // The program's path text of the output file.
    RWCString outputPath() const { return outputPath_; }

    // The output's name as the engine builds it for a return file: its name and extension in lower
    // case; a name with a blank or a letter outside ASCII gets its short stand-in instead.
    static RWCString formsFileName(const RWCString& returnFile);
    // The short ASCII stand-in of a return file's name: at most eight letters and digits of its name
    // ("åsa öberg" gives "asaoberg"), the n-th (n > 1) ending in n within the eight, then the
    // extension (at most three), all in lower case.
    static RWCString shortFormsFileName(const RWCString& returnFile, int n);
    // Whether the file begins with "#" and a letter, as the files of an SRU delivery do.
    static bool isSruFile(const RWCString& path);
    // The identity of the first "#IDENTITET" record of an SRU file; empty when none.
    static RWCString firstIdentity(const RWCString& path);
    // An amount in a field that no code of the form's export map carries.
    struct UncodedAmount {
        int form = 0;
        int instance = 0;
        int fieldId = 0;
        RWCString label; // the text of the field's row on its page; empty when the page has none
        double amount = 0;
    };
    // Every amount of the forms the export writes of the return (never INK1 or K4, see the README)
    // that lies in a field no code of its instance's export map carries, nor a partner block: it
    // would not reach the file. A field its page shows locked (a sum or another computed line) or
    // hides is passed over; a page without its definition file in the program folder counts every
    // field. In the walk's order of forms and instances, each instance's fields in page order. Read
    // without boxes.
    static std::vector<UncodedAmount> uncodedAmounts(const CForm2Dlist& forms);
    // "R2-1 fält 055 Periodiseringsfonder ...: 90 533": the page's label, the field and the amount.
    static RWCString describe(const UncodedAmount& amount);

    // A text as the file may hold it: the characters of ISO 8859-1 (kit::cp1252ToLatin1), and a blank
    // for "#", which no text value may hold.
    static RWCString fileText(const RWCString& text);
    // The texts this engine wrote otherwise than they stood: (the text, what was written), each once.
    const std::vector<std::pair<RWCString, RWCString>>& changedTexts() const { return changedTexts_; }
    // The fields the walk could not find (each said in a box); any fails the return.
    int internalErrors() const { return internalErrors_; }
    // Whether a form block was written.
    bool wroteBlock() const { return blockWritten_ != 0; }

    // Twelve digits: the century of the birth year ("16" for organisations) and the number without
    // separator.
    static RWCString formatIdentity(const RWCString& number);
    // The value text of an item (see the .cpp for the codes with their own formats); empty for a
    // number that rounds to 0, which is not written.
    static RWCString formatNumberValue(int form, int code, double value);
    static RWCString formatTextValue(int form, int code, const RWCString& text);
    // The SRU identifier of a form number (3: the page-4 part of INK2); empty for other forms.
    static RWCString sruFormIdentifier(int form);

    // Field access on the engine's forms: a numeric field's number and empty text, or a text field's
    // text and 0. A missing instance, page or field says so in a box and counts as 0 or empty.
    double getFieldValue(int fieldId, int instance, RWCString& text);

private:
    void writeRecord(const RWCString& text);
    void writeTextRecord(const char* keyword, const RWCString& text, int limit);
    void writeTextItem(int code, const RWCString& text);
    void writeNumberItem(int code, double number);
    void writeFormHeader(const RWCString& identifier);
    void writeFormInstance(int form, int instance);
    void writeFormItems(int form, int instance);
    void writePartnerBlocks(int instance, int firstBase, int firstColumn, int secondColumn);
    bool shouldWriteItem(int form, int instance, int code, double value, const RWCString& text);
    // fileText, noting a change.
    RWCString written(const RWCString& text);
    bool hasPage4Data();
    double fieldNumber(int fieldId, int instance);
    RWCString fieldText(int fieldId, int instance);
    RWCString fieldAsText(int fieldId, int instance);
    // Sends the collected output to the file; false on an error (the flag is then cleared).
    bool flush();

    RWCString folder_;
    RWCString fileName_;
    RWCString outputPath_;
    CPrivatePart* taxpayer_;
    CForm2Dlist* forms_;
    std::array<RWCString, 10> sender_;
    int ok_ = 1;
    int rPart_ = 0;
    int page4_ = 0;
    int blockWritten_ = 0;
    int mainForm_ = 0;
    int append_ = 0;
    int currentForm_ = 0;
    int internalErrors_ = 0;
    bool created_ = false;    // the engine made the shared file and removes it when left empty
    std::unique_ptr<kit::AtomicFile> replacement_; // a file of its own, beside the target until complete
    std::string written_;     // a file of its own: what went in so far
    std::string pending_;     // output not yet in the file
    std::vector<std::pair<RWCString, RWCString>> changedTexts_;
};
