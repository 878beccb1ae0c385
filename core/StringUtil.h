#pragma once
// Text helpers used throughout the program. Every function takes its texts by value, returns a new
// text and never changes its argument; only the space 0x20 counts as blank. Texts are Windows-1252:
// å ä ö Å Ä Ö are 0xE5 0xE4 0xF6 0xC5 0xC4 0xD6.

#include "kit/tools/RWCString.h"

#include <cstddef>

class RWCStringDlist;

// Construction and copying.
RWCString emptyString();
RWCString copyString(RWCString text);
RWCString blanks(unsigned count);

// Case, characters and searching. Characters are int codes, as a signed or unsigned 8-bit value;
// the mapped character comes back in the same form.
int toLowerSwedishChar(int c);
int toUpperSwedishChar(int c);
RWCString toLowerSwedish(RWCString text);
RWCString toUpperSwedish(RWCString text);
// The character itself when it is an ASCII letter, digit or "_" (a negative code counts as code + 256),
// else 0.
int isIdentifierChar(int c);
int isDigitChar(int c);
// Position of the first (first != 0) or last occurrence, RW_NPOS when there is none.
std::size_t findChar(RWCString text, char c, int first);
std::size_t findSubString(RWCString text, RWCString pattern);
// Length of the leading part holding none of the characters of `set`.
std::size_t spanExcluding(RWCString text, RWCString set);

// Trimming, cutting and filling.
RWCString dropFirstChar(RWCString text);
RWCString dropLastChar(RWCString text);
RWCString trimLeft(RWCString text);
RWCString trimRight(RWCString text);
RWCString removeSpaces(RWCString text);
bool isBlank(RWCString text);
RWCString padLeft(RWCString text, int width);
RWCString padLeftZero(RWCString text, int width);
RWCString padRight(RWCString text, int width);
// Exactly `width` characters: padded on the right with blanks or cut.
RWCString fitWidth(RWCString text, unsigned width);
// Characters from index `from` to index `to`, both included; empty when `to` is past the end, `from`
// is negative or `from` > `to`.
RWCString subString(RWCString text, int from, int to);
// Word wrapping: head = text up to and including the last blank at or before index `pos` (index 0
// when there is none), tail = the rest without its leading blanks. An empty text leaves both as they
// were. Returns the text.
RWCString splitAtBlank(RWCString text, int pos, RWCString& head, RWCString& tail);
RWCString replaceChar(RWCString text, char from, char to);
// Swedish decimal comma to the full stop the number parsers read.
RWCString commaToPoint(RWCString text);

// Case-insensitive Swedish order: -1, 0 or 1. Å, Ä, Ö come after every other character, in that
// order; other characters compare by their signed 8-bit codes; a prefix is smaller.
int compareSwedish(RWCString a, RWCString b);

// Code pages: the OEM code page of text files and the program's ANSI code page.
RWCString oemToAnsi(RWCString text);
RWCString ansiToOem(RWCString text);

// A list of texts that owns its texts, kept in order by length and text, or by text alone.
class CSortedStringList {
public:
    CSortedStringList();
    ~CSortedStringList();
    CSortedStringList(const CSortedStringList&) = delete;
    CSortedStringList& operator=(const CSortedStringList&) = delete;

    // Inserts a copy ordered by length first and byte order second: descending != 0 puts the
    // longest, and among equal lengths the greatest, first; otherwise the shortest and smallest.
    void insert(RWCString text, int descending);
    // The same, ordered by byte order alone.
    void insertByText(RWCString text, int descending);
    // Deletes every text and the list; a second call does nothing.
    void clear();

    // The list, walked from the first element; null after clear().
    RWCStringDlist* list;

private:
    void insertOrdered(RWCString text, int descending, bool byLength);
};
