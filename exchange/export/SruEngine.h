#pragma once
// The SRU writer: the two text files of the tax authority's SRU delivery. INFO.SRU describes the
// delivery and its sender; the forms file (BLANKETTER.SRU, or one file per return named after the
// return file) holds one block per exported form instance with the form's coded values, the codes
// taken from the form's export map "<form code>.exp" in the program folder.
//
// Records are one a line, ended by CR LF, in the program's Windows-1252 characters as held: a keyword
// beginning with "#", then its operands separated by single blanks.
//
// Everything an engine writes is collected and goes to the file in one piece: the description file
// and a return's forms file when they are complete, a return's blocks appended to a shared forms file
// when the whole return was written. A return that fails therefore leaves a shared file as it was,
// and an engine that created its file anew removes it when it failed.

#include "kit/tools/RWCString.h"

#include <array>
#include <cstdint>
#include <string>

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
    // case.
    static RWCString formsFileName(const RWCString& returnFile);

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
    bool created_ = false;    // the engine made the file and removes it when it fails
    bool flushed_ = false;
    std::string pending_;     // output not yet in the file
};
