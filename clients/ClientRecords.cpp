// The record layouts of BASINFO and APPDATA and the copying between them and the taxpayer data.

#include "clients/ClientDatabase.h"

#include "core/PersonNr.h"
#include "document/PrivatePart.h"

#include <string>

namespace {

using Column = CClientRecord::Column;
using Kind = CClientRecord::Kind;

// The width is one more than the number of characters setText keeps, see cut().
Column text(int width, const char* cleared = "") { return {Kind::text, width, cleared}; }
// Only texts are cut, so the width is 0 here. The cleared value must parse as a number, because
// clear() hands it to std::stod.
Column number(const char* cleared = "0") { return {Kind::number, 0, cleared}; }

// A column's position is simply its place in the push order, counted from 1; the loop counters
// only document it. Inserting or dropping a push moves every later column and breaks the positions
// used in the field tables and in fillRecordsFromPrivatePart.
std::vector<Column> buildBasinfo()
{
    std::vector<Column> c;
    c.push_back(text(20));                      // 1 PersonalNo
    for (int p = 2; p <= 5; ++p)
        c.push_back(text(50));                  // 2-5
    c.push_back(number());                      // 6
    for (int p = 7; p <= 12; ++p)
        c.push_back(text(50));                  // 7-12
    c.push_back(text(200));                     // 13 Comments
    c.push_back(number());                      // 14
    for (int p = 15; p <= 17; ++p)
        c.push_back(text(50));
    // Held as a 64-bit integer instead of a double; number() converts it back when read.
    c.push_back({Kind::whole, 0, "0"});         // 18
    for (int p = 19; p <= 34; ++p)
        c.push_back(text(100));
    for (int p = 35; p <= 51; ++p)
        c.push_back(number());                  // 35, 36 ExtraNum2, 37-51
    return c;
}

// Built by push order like the BASINFO layout, but several columns here clear to something other
// than empty or 0, so a cleared record already carries values.
std::vector<Column> buildAppdata()
{
    std::vector<Column> c;
    c.push_back(text(50));          // 1 ProgramName
    c.push_back(text(20));          // 2 PersonalNo
    c.push_back(text(200));         // 3
    // A cleared record has status 32, whereas a NULL read from the database gives 0.
    c.push_back(number("32"));      // 4 status
    for (int p = 5; p <= 7; ++p)
        c.push_back(text(50));
    c.push_back(text(250));         // 8 Filnamn
    // Positions 13 and 14 start as 1, the other six as 0.
    for (const char* v : {"0", "0", "0", "0", "1", "1", "0", "0"})
        c.push_back(number(v));     // 9-16
    for (int p = 17; p <= 19; ++p)
        c.push_back(text(50));
    for (int p = 20; p <= 22; ++p)
        c.push_back(number());
    for (int p = 23; p <= 34; ++p)
        c.push_back(text(50));
    c.push_back(text(200));         // 35 return kind
    c.push_back(text(250, "BAS2000"));
    c.push_back(text(250, "BAS2000 KOSTNADSINDELAD"));
    c.push_back(number("1"));       // 38
    c.push_back(number("1"));       // 39
    for (int p = 40; p <= 43; ++p)
        c.push_back(text(50));
    for (int p = 44; p <= 47; ++p)
        c.push_back(number());
    return c;
}

// Keeps at most width - 1 characters: a column of width 20 holds 19, and a text of 25 loses its
// last 6. The width must be at least 1, since 0 would turn into a huge limit and cut nothing.
RWCString cut(const RWCString& value, int width)
{
    const auto max = static_cast<std::size_t>(width - 1);
    return value.length() > max ? RWCString(std::string(value.view().substr(0, max))) : value;
}

// The taxpayer-data fields of the columns, texts and numbers.
using GetText = RWCString (CPrivatePart::*)() const;
using SetText = void (CPrivatePart::*)(const RWCString&);
using GetNumber = double (CPrivatePart::*)() const;
using SetNumber = void (CPrivatePart::*)(double);
// Getter and setter stand side by side so that loading and saving walk the same table, and a field
// added once is copied both ways. The kind of the column at the position must match the table:
// setText and setNumber silently ignore a column of the other kind.
struct TextField { int position; GetText get; SetText set; };
struct NumberField { int position; GetNumber get; SetNumber set; };

// Position 13 is left out because the save fills it from the register. Other positions missing
// from both BASINFO tables, such as 18, keep their cleared value on a save and are not passed on
// by a load.
const TextField basinfoTexts[] = {
    {1, &CPrivatePart::getPersonalNo, &CPrivatePart::setPersonalNo},
    {2, &CPrivatePart::getKlientText, &CPrivatePart::setKlientText},
    {3, &CPrivatePart::getNamn, &CPrivatePart::setNamn},
    {4, &CPrivatePart::getGatuadress, &CPrivatePart::setGatuadress},
    {5, &CPrivatePart::getPostnummer, &CPrivatePart::setPostnummer},
    {7, &CPrivatePart::getPostort, &CPrivatePart::setPostort},
    {8, &CPrivatePart::getLand, &CPrivatePart::setLand},
    {9, &CPrivatePart::getExtField12, &CPrivatePart::setExtField12},
    {10, &CPrivatePart::getTelefonBostad, &CPrivatePart::setTelefonBostad},
    {11, &CPrivatePart::getTelefonArbete, &CPrivatePart::setTelefonArbete},
    {12, &CPrivatePart::getKundnummer, &CPrivatePart::setKundnummer},
    {27, &CPrivatePart::getCO, &CPrivatePart::setCO},
};
const NumberField basinfoNumbers[] = {
    {6, &CPrivatePart::getUtlandsktPostnummerformat, &CPrivatePart::setUtlandsktPostnummerformat},
    {14, &CPrivatePart::getCivilstand, &CPrivatePart::setCivilstand},
};
// Positions 1, 2 and 8 are absent because the save sets them from its arguments and the personal
// number. The part's comments travel through position 3 here, not through BASINFO's column 13.
const TextField appdataTexts[] = {
    {3, &CPrivatePart::getComments, &CPrivatePart::setComments},
    {5, &CPrivatePart::getRakenskapsar, &CPrivatePart::setRakenskapsar},
    {6, &CPrivatePart::getExtField13, &CPrivatePart::setExtField13},
    {7, &CPrivatePart::getHandlaggare, &CPrivatePart::setHandlaggare},
    {17, &CPrivatePart::getKommun, &CPrivatePart::setKommun},
    {18, &CPrivatePart::getForsamling, &CPrivatePart::setForsamling},
    {19, &CPrivatePart::getLkfKod, &CPrivatePart::setLkfKod},
    {23, &CPrivatePart::getExtField8, &CPrivatePart::setExtField8},
    {24, &CPrivatePart::getExtField9, &CPrivatePart::setExtField9},
    {25, &CPrivatePart::getDatumAnstandEnligtPlan, &CPrivatePart::setDatumAnstandEnligtPlan},
    {26, &CPrivatePart::getDatumAnstandIndividuellt, &CPrivatePart::setDatumAnstandIndividuellt},
    {27, &CPrivatePart::getDatumEjPaborjad, &CPrivatePart::setDatumEjPaborjad},
    {28, &CPrivatePart::getDatumPaborjad, &CPrivatePart::setDatumPaborjad},
    {29, &CPrivatePart::getDatumFardig, &CPrivatePart::setDatumFardig},
    {30, &CPrivatePart::getDatumHosKlient, &CPrivatePart::setDatumHosKlient},
    {31, &CPrivatePart::getDatumUnderskriven, &CPrivatePart::setDatumUnderskriven},
    {32, &CPrivatePart::getDatumLamnadTillSKV, &CPrivatePart::setDatumLamnadTillSKV},
    {33, &CPrivatePart::getDatumSRULamnad, &CPrivatePart::setDatumSRULamnad},
    {35, &CPrivatePart::getDeklarationstyp, &CPrivatePart::setDeklarationstyp},
    {36, &CPrivatePart::getExtField16, &CPrivatePart::setExtField16},
    {37, &CPrivatePart::getExtField27, &CPrivatePart::setExtField27},
    {40, &CPrivatePart::getRegisterText14, &CPrivatePart::setRegisterText14},
};
const NumberField appdataNumbers[] = {
    {4, &CPrivatePart::getStatus, &CPrivatePart::setStatus},
    {9, &CPrivatePart::getAnstand, &CPrivatePart::setAnstand},
    {10, &CPrivatePart::getLamnasViaSRU, &CPrivatePart::setLamnasViaSRU},
    {11, &CPrivatePart::getExportViaSRU, &CPrivatePart::setExportViaSRU},
    {12, &CPrivatePart::getSRULamnad, &CPrivatePart::setSRULamnad},
    {13, &CPrivatePart::getKommunicera, &CPrivatePart::setKommunicera},
    {14, &CPrivatePart::getTillhorSvKyrkan, &CPrivatePart::setTillhorSvKyrkan},
    {15, &CPrivatePart::getKlientVarde, &CPrivatePart::setKlientVarde},
    {16, &CPrivatePart::getEgnaKommunalskatter, &CPrivatePart::setEgnaKommunalskatter},
    {20, &CPrivatePart::getKommunalskatt, &CPrivatePart::setKommunalskatt},
    {21, &CPrivatePart::getKyrkoavgift, &CPrivatePart::setKyrkoavgift},
    {22, &CPrivatePart::getBegravningsavgift, &CPrivatePart::setBegravningsavgift},
    {38, &CPrivatePart::getExtField14, &CPrivatePart::setExtField14},
    {39, &CPrivatePart::getExtField15, &CPrivatePart::setExtField15},
};

} // namespace

// Only the address of the layout is kept, so the vector must outlive the record; the static
// vectors in the layout() functions do.
CClientRecord::CClientRecord(const std::vector<Column>& columns) : columns_(&columns)
{
    clear();
}

// Position 0 wraps to a huge index and, like one past the end, makes at() throw std::out_of_range.
const CClientRecord::Column& CClientRecord::column(int position) const
{
    return columns_->at(static_cast<std::size_t>(position - 1));
}

// Besides the start values this fixes which type each slot holds: text, 64-bit integer or double.
// text() and number() go by that type, so the slots must follow the column order exactly.
void CClientRecord::clear()
{
    values_.clear();
    for (const Column& c : *columns_) {
        if (c.kind == Kind::text)
            values_.emplace_back(RWCString(c.cleared));
        else if (c.kind == Kind::whole)
            values_.emplace_back(static_cast<std::int64_t>(std::stoll(c.cleared)));
        else
            values_.emplace_back(std::stod(c.cleared));
    }
}

const kit::db::Value& CClientRecord::value(int position) const
{
    return values_.at(static_cast<std::size_t>(position - 1));
}

// A numeric column gives an empty text; nothing is formatted.
RWCString CClientRecord::text(int position) const
{
    if (auto* t = std::get_if<RWCString>(&value(position)))
        return *t;
    return {};
}

// A text column gives 0 even when its text looks like a number.
double CClientRecord::number(int position) const
{
    const kit::db::Value& v = value(position);
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    return 0;
}

void CClientRecord::setText(int position, const RWCString& v)
{
    // column() checks the position and throws on a bad one, which covers the unchecked index
    // below. A numeric column is left unchanged.
    const Column& c = column(position);
    if (c.kind == Kind::text)
        values_[static_cast<std::size_t>(position - 1)] = cut(v, c.width);
}

void CClientRecord::setNumber(int position, double v)
{
    const Column& c = column(position);
    // The cast drops the decimals toward zero, so 3.9 is stored as 3. A text column matches
    // neither branch and stays as it was.
    if (c.kind == Kind::whole)
        values_[static_cast<std::size_t>(position - 1)] = static_cast<std::int64_t>(v);
    else if (c.kind == Kind::number)
        values_[static_cast<std::size_t>(position - 1)] = v;
}

// Reads row 0 only, so the set must hold a row, with its columns in the order of the layout. Every
// position is overwritten, so no clear() is needed first.
void CClientRecord::fillFrom(const kit::db::RowSet& rows)
{
    for (int p = 1; p <= columnCount(); ++p) {
        const auto col = static_cast<std::size_t>(p - 1);
        // NULL does not fall back on the cleared value: APPDATA column 36 becomes empty here, not
        // "BAS2000".
        if (rows.isNull(0, col)) {
            // A NULL reads as the empty text or 0.
            if (column(p).kind == Kind::text)
                setText(p, {});
            else
                setNumber(p, 0);
        } else if (column(p).kind == Kind::text) {
            // Written past setText so that nothing is cut: a stored text of 20 characters in a
            // column of width 20 stays whole, where setText would keep 19.
            values_[col] = rows.text(0, col); // as stored
        } else {
            // Goes through setNumber so that a whole-number column keeps its integer type.
            setNumber(p, rows.number(0, col));
        }
    }
}

const std::vector<Column>& CBasinfoRec::layout()
{
    // Built on the first call and shared by all records of this type, whose pointers rely on its
    // address staying the same.
    static const std::vector<Column> columns = buildBasinfo();
    return columns;
}

CBasinfoRec::CBasinfoRec() : CClientRecord(layout()) {}

const std::vector<Column>& CAppDataRec::layout()
{
    static const std::vector<Column> columns = buildAppdata();
    return columns;
}

CAppDataRec::CAppDataRec() : CClientRecord(layout()) {}

void CMyADODataBase::fillPrivatePartFromRecords(const CBasinfoRec& basinfo, const CAppDataRec& appdata,
                                                CPrivatePart* part)
{
    // An empty personal number in BASINFO means there is no client to copy, and the part keeps all
    // its values.
    if (!part || basinfo.text(1).isNull())
        return;
    // Empty texts and zeros are copied too, so from here on the part's earlier values in the
    // listed fields are replaced.
    for (const TextField& f : basinfoTexts)
        (part->*f.set)(basinfo.text(f.position));
    for (const NumberField& f : basinfoNumbers)
        (part->*f.set)(basinfo.number(f.position));
    for (const TextField& f : appdataTexts)
        (part->*f.set)(appdata.text(f.position));
    for (const NumberField& f : appdataNumbers)
        (part->*f.set)(appdata.number(f.position));
}

int CMyADODataBase::fillRecordsFromPrivatePart(CPrivatePart* part, CBasinfoRec& basinfo, CAppDataRec& appdata,
                                               RWCString programName, RWCString filter, RWCString fileName)
{
    if (!part)
        return 0;
    // Cleared before the filter is tested, so a client refused by the filter leaves two cleared
    // records, while a null part leaves them as they were.
    basinfo.clear();
    appdata.clear();
    // Any filter other than "Alla handläggare" must equal the part's own officer exactly. An empty
    // filter therefore lets through only clients without an officer.
    if (filter != RWCString("Alla handläggare") && filter != part->getHandlaggare())
        return 0;
    // Texts are cut to their column widths on the way in, so loading the records back can give
    // shorter texts than the part had.
    for (const TextField& f : basinfoTexts)
        basinfo.setText(f.position, (part->*f.get)());
    for (const NumberField& f : basinfoNumbers)
        basinfo.setNumber(f.position, (part->*f.get)());
    for (const TextField& f : appdataTexts)
        appdata.setText(f.position, (part->*f.get)());
    for (const NumberField& f : appdataNumbers)
        appdata.setNumber(f.position, (part->*f.get)());
    // The register's own values of these two are kept (a read error ends the save here).
    basinfo.setText(13, readComments(part->getPersonalNo()));
    basinfo.setNumber(36, readExtraNum2(part->getPersonalNo()));
    appdata.setText(1, programName);
    appdata.setText(2, part->getPersonalNo());
    appdata.setText(8, fileName);
    // Replaces the value that the text loop just copied from the part into column 35, so this line
    // has to come after the loop.
    appdata.setText(35, getDeklarationstyp(part->getPersonalNo()));
    // Read back from the record and not from the part, so the officer looked up and added has the
    // same text as the one saved, at most 49 characters.
    const RWCString officer = appdata.text(7);
    // An empty officer is not registered, and the check keeps a known one from being added twice.
    if (!officer.isNull() && !handlaggareExist(officer))
        addNewHandlaggare(officer, "", "", "", "", "", 0, 0, 0);
    return 1;
}
