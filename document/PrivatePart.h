#pragma once
// CPrivatePart: the taxpayer's basic data of a return. 17 texts and 7 real numbers; texts 1 to 16 and
// the numbers are stored (in that order) right after the return's header, text 17 lives in memory
// only. Text 16 is the packed extension record: 29 fixed-width fields, right-aligned, 442 characters
// in the current layout; records written by earlier versions are shorter prefixes of it.
//
// Flags are real numbers holding 0.0 or 1.0; dates are eight digits (year, month, day).

#include "kit/archive/Storable.h"

#include <array>

class CPrivatePart : public zStorable {
public:
    static constexpr int storedTextCount = 16;
    static constexpr int numberCount = 7;
    static constexpr int extensionFieldCount = 29;
    static constexpr std::size_t extensionLength = 442;
    // Separator of the one-line text form, and the escape that keeps it out of text values.
    static constexpr char textFormSeparator = '\xBF';
    static constexpr char textFormEscape = '\x1B';

    // A part with the start values of reset().
    CPrivatePart();
    // The start values, then copyFrom(other): text 17 stays empty.
    CPrivatePart(const CPrivatePart& other);
    CPrivatePart& operator=(const CPrivatePart& other);
    ~CPrivatePart() override;

    // Start values: every text empty, the postal code one blank, church membership and the client
    // register link 1.0, the other numbers 0; then through the extension setters burial fee 0,
    // "SRU lämnad" 0, "Lämnas via SRU" 0, fiscal year "-", extension kind 0 and status 32.
    void reset();
    // Copies texts 1 to 16 and the seven numbers; text 17 is not copied.
    void copyFrom(const CPrivatePart& other);
    // 1 when texts 1 to 16 (exact bytes) and the numbers (exact values) agree, else 0.
    int isEqual(const CPrivatePart& other) const;

    const kit::StorableClass* classDescriptor() const override;
    // Texts 1 to 16, then the numbers. Reading stops at the archive's first error; the fields not
    // reached keep their values.
    void persist(kit::Archive& archive) override;

    // The one-line text form: texts 1 to 16 and the numbers, each item a blank followed by its value,
    // items separated by 0xBF. In a text value 0xBF and the escape byte 0x1B are written as 0x1B "B"
    // and 0x1B 0x1B, so every text survives the round trip.
    RWCString toText() const;
    // Sets texts 1 to 16 and the numbers from the text form; missing items become empty or 0, extra
    // items are ignored, text 17 is left as it was.
    void fromText(const RWCString& text);

    // Splits the extension record into its 29 fields, leading blanks removed. The fields that lie
    // wholly inside the record are read; the others are empty.
    void unpackExtension(std::array<RWCString, extensionFieldCount>& fields) const;
    // One of them, k from 0.
    RWCString extensionField(int k) const;

    // Texts.
    RWCString getKlientText() const { return registerText1_; }
    void setKlientText(const RWCString& v) { registerText1_ = v; }
    RWCString getPersonalNo() const { return personalNo_; }
    void setPersonalNo(const RWCString& v) { personalNo_ = v; }
    RWCString getNamn() const { return name_; }
    void setNamn(const RWCString& v) { name_ = v; }
    RWCString getGatuadress() const { return gatuadress_; }
    void setGatuadress(const RWCString& v) { gatuadress_ = v; }
    RWCString getPostnummer() const { return postnummer_; }
    void setPostnummer(const RWCString& v) { postnummer_ = v; }
    RWCString getPostort() const { return postort_; }
    void setPostort(const RWCString& v) { postort_ = v; }
    RWCString getTelefonBostad() const { return telefonBostad_; }
    void setTelefonBostad(const RWCString& v) { telefonBostad_ = v; }
    RWCString getKundnummer() const { return kundnummer_; }
    void setKundnummer(const RWCString& v) { kundnummer_ = v; }
    // The title of the return's main form; empty until chosen.
    RWCString getDeklarationstyp() const { return deklarationstyp_; }
    void setDeklarationstyp(const RWCString& v) { deklarationstyp_ = v; }
    RWCString getComments() const { return comments_; }
    void setComments(const RWCString& v) { comments_ = v; }
    RWCString getKommun() const { return kommun_; }
    void setKommun(const RWCString& v) { kommun_ = v; }
    RWCString getForsamling() const { return forsamling_; }
    void setForsamling(const RWCString& v) { forsamling_ = v; }
    RWCString getLkfKod() const { return lkfKod_; }
    void setLkfKod(const RWCString& v) { lkfKod_ = v; }
    // Text 14: the text the client register keeps for the client, which is the date of the last SRU
    // export (eight digits). One value under both names.
    RWCString getRegisterText14() const { return registerText14_; }
    void setRegisterText14(const RWCString& v) { registerText14_ = v; }
    RWCString getDatumSruExport() const { return registerText14_; }
    void setDatumSruExport(const RWCString& v) { registerText14_ = v; }
    RWCString getHandlaggare() const { return handlaggare_; }
    void setHandlaggare(const RWCString& v) { handlaggare_ = v; }
    RWCString getExtensionRecord() const { return extensionRecord_; }
    void setExtensionRecord(const RWCString& v) { extensionRecord_ = v; }
    // Text 17: kept in memory only.
    RWCString getText17() const { return text17_; }
    void setText17(const RWCString& v) { text17_ = v; }

    // Numbers.
    double getKommunalskatt() const { return kommunalskatt_; }
    void setKommunalskatt(double v) { kommunalskatt_ = v; }
    double getEgnaKommunalskatter() const { return egnaKommunalskatter_; }
    void setEgnaKommunalskatter(double v) { egnaKommunalskatter_ = v; }
    double getKlientVarde() const { return registerNumber3_; }
    void setKlientVarde(double v) { registerNumber3_ = v; }
    double getUtlandsktPostnummerformat() const { return utlandsktPostnummerformat_; }
    void setUtlandsktPostnummerformat(double v) { utlandsktPostnummerformat_ = v; }
    double getTillhorSvKyrkan() const { return tillhorSvKyrkan_; }
    void setTillhorSvKyrkan(double v) { tillhorSvKyrkan_ = v; }
    double getCivilstand() const { return civilstand_; }
    void setCivilstand(double v) { civilstand_ = v; }
    double getKommunicera() const { return kommuniceraMedRegister_; }
    void setKommunicera(double v) { kommuniceraMedRegister_ = v; }

    // Extension fields. Getters never fail: a field the record does not hold reads as the empty text
    // or 0. Setters rewrite the whole record in the current 442-character layout, keeping every field
    // they could read; a value longer than its field is cut to the field's width.
    RWCString getDatumAnstandEnligtPlan() const { return extText(1); }
    void setDatumAnstandEnligtPlan(const RWCString& v) { setExtText(1, v); }
    RWCString getDatumAnstandIndividuellt() const { return extText(2); }
    void setDatumAnstandIndividuellt(const RWCString& v) { setExtText(2, v); }
    double getAnstand() const { return extNumber(3); }
    void setAnstand(double v) { setExtNumber(3, v); }
    double getStatus() const { return extNumber(4); }
    void setStatus(double v) { setExtNumber(4, v); }
    double getKyrkoavgift() const { return extNumber(5); }
    void setKyrkoavgift(double v) { setExtNumber(5, v); }
    RWCString getRakenskapsar() const { return extText(6); }
    void setRakenskapsar(const RWCString& v) { setExtText(6, v); }
    double getLamnasViaSRU() const { return extNumber(7); }
    void setLamnasViaSRU(double v) { setExtNumber(7, v); }
    RWCString getExtField8() const { return extText(8); }
    void setExtField8(const RWCString& v) { setExtText(8, v); }
    RWCString getExtField9() const { return extText(9); }
    void setExtField9(const RWCString& v) { setExtText(9, v); }
    RWCString getTelefonArbete() const { return extText(10); }
    void setTelefonArbete(const RWCString& v) { setExtText(10, v); }
    RWCString getLand() const { return extText(11); }
    void setLand(const RWCString& v) { setExtText(11, v); }
    RWCString getExtField12() const { return extText(12); }
    void setExtField12(const RWCString& v) { setExtText(12, v); }
    RWCString getExtField13() const { return extText(13); }
    void setExtField13(const RWCString& v) { setExtText(13, v); }
    double getExtField14() const { return extNumber(14); }
    void setExtField14(double v) { setExtNumber(14, v); }
    double getExtField15() const { return extNumber(15); }
    void setExtField15(double v) { setExtNumber(15, v); }
    RWCString getExtField16() const { return extText(16); }
    void setExtField16(const RWCString& v) { setExtText(16, v); }
    double getSRULamnad() const { return extNumber(17); }
    void setSRULamnad(double v) { setExtNumber(17, v); }
    RWCString getDatumPaborjad() const { return extText(18); }
    void setDatumPaborjad(const RWCString& v) { setExtText(18, v); }
    RWCString getDatumFardig() const { return extText(19); }
    void setDatumFardig(const RWCString& v) { setExtText(19, v); }
    RWCString getDatumHosKlient() const { return extText(20); }
    void setDatumHosKlient(const RWCString& v) { setExtText(20, v); }
    RWCString getDatumUnderskriven() const { return extText(21); }
    void setDatumUnderskriven(const RWCString& v) { setExtText(21, v); }
    RWCString getDatumLamnadTillSKV() const { return extText(22); }
    void setDatumLamnadTillSKV(const RWCString& v) { setExtText(22, v); }
    RWCString getDatumSRULamnad() const { return extText(23); }
    void setDatumSRULamnad(const RWCString& v) { setExtText(23, v); }
    RWCString getDatumEjPaborjad() const { return extText(24); }
    void setDatumEjPaborjad(const RWCString& v) { setExtText(24, v); }
    double getBegravningsavgift() const { return extNumber(25); }
    void setBegravningsavgift(double v) { setExtNumber(25, v); }
    double getExportViaSRU() const { return extNumber(26); }
    void setExportViaSRU(double v) { setExtNumber(26, v); }
    RWCString getExtField27() const { return extText(27); }
    void setExtField27(const RWCString& v) { setExtText(27, v); }
    double getEgenBilagenumrering() const { return extNumber(28); }
    void setEgenBilagenumrering(double v) { setExtNumber(28, v); }
    RWCString getCO() const { return extText(29); }
    void setCO(const RWCString& v) { setExtText(29, v); }

private:
    // Field k (1 to 29) of the extension record, by its kind.
    RWCString extText(int field) const;
    double extNumber(int field) const;
    void setExtText(int field, const RWCString& value);
    void setExtNumber(int field, double value);
    void setExtValue(int field, const RWCString& value);

    std::array<RWCString*, storedTextCount> storedTexts();
    std::array<const RWCString*, storedTextCount> storedTexts() const;
    std::array<double*, numberCount> numbers();
    std::array<const double*, numberCount> numbers() const;

    RWCString registerText1_;  // T1, supplied and taken back by the client register
    RWCString personalNo_;     // T2
    RWCString name_;           // T3
    RWCString gatuadress_;     // T4
    RWCString postnummer_;     // T5
    RWCString postort_;        // T6
    RWCString telefonBostad_;  // T7
    RWCString kundnummer_;     // T8
    RWCString deklarationstyp_; // T9
    RWCString comments_;       // T10
    RWCString kommun_;         // T11
    RWCString forsamling_;     // T12
    RWCString lkfKod_;         // T13
    RWCString registerText14_; // T14, the date of the last SRU export
    RWCString handlaggare_;    // T15
    RWCString extensionRecord_; // T16
    RWCString text17_;         // T17, never stored

    double kommunalskatt_ = 0;            // N1, per cent
    double egnaKommunalskatter_ = 0;      // N2, flag
    double registerNumber3_ = 0;          // N3, supplied and taken back by the client register
    double utlandsktPostnummerformat_ = 0; // N4, flag
    double tillhorSvKyrkan_ = 1;          // N5, flag
    double civilstand_ = 0;               // N6, code
    double kommuniceraMedRegister_ = 1;   // N7, flag
};
