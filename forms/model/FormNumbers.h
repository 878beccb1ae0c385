/*
 * Keeps one list of form numbers and expands it twice, so that the compile-time constants and the
 * table of rows cannot drift apart. Each expansion passes in a helper macro, which the list
 * applies to every entry in turn. A new form is therefore a single entry, put where its number
 * keeps the list ascending. Every entry line but the last must end in a backslash, and a //
 * comment inside the list would swallow the entries after it, because lines are joined before
 * comments are removed.
 */
#pragma once
// The form numbers of the catalogue by name: form::INK1, form::FR, form::K10 ... A name is the form's
// catalogue code; a code that begins with a digit is prefixed "F" ("4C" -> F4C, "2004B" -> F2004B),
// except the four income returns "1" to "4", named INK1 to INK4 as everywhere in the program.
// Code that means another form's number says it by name here rather than by a local constant.

// X(name, form number, catalogue code), in ascending form-number order.
#define VT_FORM_NUMBERS(X) \
    X(INK1, 102, "1") \
    X(F1MAN, 103, "1MAN") \
    X(K3, 110, "K3") \
    X(K7, 115, "K7") \
    X(K15A, 120, "K15A") \
    X(ANVANDARINFO, 125, "ANVANDARINFO") \
    X(INK2, 135, "2") \
    X(R2, 136, "R2") \
    X(F4C, 138, "4C") \
    X(INK4, 140, "4") \
    X(R4, 141, "R4") \
    X(F2004B, 145, "2004B") \
    X(N1, 150, "N1") \
    X(N2, 155, "N2") \
    X(RN2, 156, "RN2") \
    X(K1, 160, "K1") \
    X(K5, 180, "K5") \
    X(N6, 185, "N6") \
    X(N7, 186, "N7") \
    X(INK3, 190, "3") \
    X(K6, 195, "K6") \
    X(N3A, 196, "N3A") \
    X(N3B, 197, "N3B") \
    X(K8, 198, "K8") \
    X(K9, 199, "K9") \
    X(EGEN, 200, "EGEN") \
    X(EGEN2, 201, "EGEN2") \
    X(K10, 205, "K10") \
    X(K12, 206, "K12") \
    X(K10A, 207, "K10A") \
    X(K15B, 210, "K15B") \
    X(K4A, 215, "K4A") \
    X(T2, 220, "T2") \
    X(K4, 225, "K4") \
    X(K4G, 226, "K4G") \
    X(K4C, 227, "K4C") \
    X(K11, 230, "K11") \
    X(T1, 235, "T1") \
    X(K2, 240, "K2") \
    X(N4, 250, "N4") \
    X(FR, 265, "FR") \
    X(BSA, 270, "BSA") \
    X(BAT, 272, "BAT") \
    X(N1A, 275, "N1A") \
    X(N2A, 280, "N2A") \
    X(RN2A, 281, "RN2A") \
    X(SMFF, 290, "SMFF") \
    X(KOMP, 292, "KOMP") \
    X(BAS, 294, "BAS") \
    X(FAX, 295, "FAX") \
    X(F2695, 300, "2695") \
    X(FAM, 310, "FAM") \
    X(FAMNY, 312, "FAMNY") \
    X(FAMD, 315, "FAMD") \
    X(SBSAMBO, 320, "SBSAMBO") \
    X(F1970, 330, "1970") \
    X(F4318, 335, "4318") \
    X(F4350, 337, "4350") \
    X(F2010, 350, "2010") \
    X(F18A, 351, "18A") \
    X(F18B, 352, "18B") \
    X(F18BE, 353, "18BE") \
    X(F3700, 355, "3700") \
    X(F4514, 356, "4514") \
    X(F2011, 360, "2011") \
    X(SHCU, 370, "SHCU") \
    X(SHNE, 375, "SHNE") \
    X(F4813, 380, "4813") \
    X(BOLVARN, 390, "BOLVARN") \
    X(F4305, 400, "4305") \
    X(F4314, 410, "4314") \
    X(F4302, 411, "4302") \
    X(F4620, 412, "4620") \
    X(F4315, 414, "4315") \
    X(F4301, 415, "4301") \
    X(F4893, 416, "4893") \
    X(F4303, 417, "4303") \
    X(F4511, 418, "4511") \
    X(F2323, 420, "2323") \
    X(F2320, 421, "2320") \
    X(F2304, 422, "2304") \
    X(F2322, 423, "2322") \
    X(F2300, 424, "2300") \
    X(F4805, 430, "4805") \
    X(F1800, 500, "1800") \
    X(F1830, 505, "1830") \
    X(F1910, 510, "1910") \
    X(F1911, 515, "1911") \
    X(F1980, 520, "1980") \
    X(F1981, 525, "1981") \
    X(BJB, 530, "BJB") \
    X(KL, 535, "KL") \
    X(SB1, 540, "SB1") \
    X(SB2, 542, "SB2") \
    X(BAA, 545, "BAA") \
    X(BAR, 546, "BAR") \
    X(BAAB, 547, "BAAB") \
    X(BAAHB, 548, "BAAHB") \
    X(BSK, 555, "BSK") \
    X(BUFS, 560, "BUFS") \
    X(BUFH, 565, "BUFH") \
    X(BUFL, 570, "BUFL") \
    X(BUFI, 575, "BUFI") \
    X(BUFP, 580, "BUFP") \
    X(BN6, 585, "BN6") \
    X(BR, 586, "BR") \
    X(BRN, 589, "BRN") \
    X(FN6, 590, "FN6") \
    X(BLS, 595, "BLS") \
    X(KB, 600, "KB") \
    X(BKB, 601, "BKB") \
    X(BAAH, 602, "BAAH") \
    X(BBS, 603, "BBS") \
    X(BFU, 613, "BFU") \
    X(BPJ, 616, "BPJ") \
    X(BPR, 618, "BPR") \
    X(BK10, 620, "BK10") \
    X(BJA, 630, "BJA") \
    X(BN1J, 640, "BN1J") \
    X(BN1, 645, "BN1") \
    X(BPN, 650, "BPN") \
    X(BBLS, 660, "BBLS") \
    X(BN, 661, "BN") \
    X(BNM, 662, "BNM") \
    X(BJ6, 665, "BJ6") \
    X(ANL, 670, "ANL") \
    X(SL, 680, "SL") \
    X(RAL, 690, "RAL") \
    X(BBF, 700, "BBF") \
    X(BDF, 710, "BDF") \
    X(BPF, 730, "BPF") \
    X(SAMFD, 740, "SAMFD") \
    X(SAMINK1, 750, "SAMINK1") \
    X(SAMINK2, 760, "SAMINK2") \
    X(SAMINK3, 770, "SAMINK3") \
    X(SAMINK4, 780, "SAMINK4") \
    X(CHKSIE, 790, "CHKSIE") \
    X(CHKSRU, 800, "CHKSRU") \
    X(CHKAKTIE, 805, "CHKAKTIE") \
    X(BOKALK, 810, "BOKALK") \
    X(BSU, 820, "BSU") \
    X(BPFAB, 830, "BPFAB") \
    X(UPPB, 840, "UPPB") \
    X(UPBO, 845, "UPBO") \
    X(UPST, 846, "UPST") \
    X(UPHB, 847, "UPHB") \
    X(IMPORT, 890, "IMPORT") \
    X(ETRADE, 891, "ETRADE") \
    X(SBCU, 900, "SBCU") \
    X(BSCU, 905, "BSCU") \
    X(SBNE, 910, "SBNE") \
    X(BSNE, 915, "BSNE") \
    X(SSCU, 920, "SSCU") \
    X(SSNE, 925, "SSNE") \
    X(SB, 930, "SB") \
    X(SBD, 931, "SBD") \
    X(SBNY, 932, "SBNY") \
    X(SBNYD, 933, "SBNYD") \
    X(BS, 934, "BS") \
    X(BSD, 935, "BSD") \
    X(BSNY, 936, "BSNY") \
    X(BSNYD, 937, "BSNYD") \
    X(SS, 938, "SS") \
    X(SSD, 939, "SSD") \
    X(SSNY, 940, "SSNY") \
    X(SSNYD, 941, "SSNYD") \
    X(INFO, 945, "INFO") \
    X(SKATTEANALYS, 946, "SKATTEANALYS") \
    X(DEKCHECK, 947, "DEKCHECK") \
    X(FALT, 948, "FALT") \
    X(BESK, 955, "BESK") \
    X(ACK, 956, "ACK") \
    X(ACKNY, 957, "ACKNY") \
    X(SBE, 960, "SBE") \
    X(BSKA, 970, "BSKA") \
    X(KUND, 980, "KUND") \
    X(KOMPLETT, 981, "KOMPLETT") \
    X(KUNDNY, 983, "KUNDNY") \
    X(KOMPLETTNY, 984, "KOMPLETTNY") \
    X(BOLAGSRAPPORT, 985, "BOLAGSRAPPORT") \
    X(BOLAGSRAPPORTNY, 986, "BOLAGSRAPPORTNY") \
    X(STIFTELSERAPPORT, 990, "STIFTELSERAPPORT") \
    X(STIFTELSERAPPORTNY, 991, "STIFTELSERAPPORTNY") \
    X(OVERSIKT, 995, "OVERSIKT")

namespace form {

// Turns K10's entry into "inline constexpr int K10 = 205;". The code argument is dropped here.
// Being inline, the constants can stand in a header included by many source files without
// duplicate definitions at link time, and being constexpr they can serve as case labels.
#define VT_FORM_NUMBER_CONSTANT(name, number, code) inline constexpr int name = number;
// A name entered twice fails to compile here as a redefinition, but a number entered twice
// compiles and gives two names the same value. A macro already defined under one of these short
// names would be expanded before the constant is declared, so such a clash shows up on this line.
VT_FORM_NUMBERS(VT_FORM_NUMBER_CONSTANT)
#undef VT_FORM_NUMBER_CONSTANT

// Every name with its number and code, for checks against the catalogue's code table.
struct NamedFormNumber {
    // The constant's identifier without "form::", such as "F4C". Both strings are literals, so
    // they live as long as the program and are never freed.
    const char* name;
    // Not to be read off the digits in the name or code: F2010 has the code "2010" but the number
    // 350.
    int formNo;
    // Differs from the name where the code begins with a digit: "4C" beside F4C, "1" beside INK1.
    const char* code;
};

// The # operator makes a string of the name as it is spelled in the list, so F4C's entry gives
// {"F4C", 138, "4C"}. The values fill the struct by position, so their order here must follow the
// order of its fields.
#define VT_FORM_NUMBER_ROW(name, number, code) {#name, number, code},
// The array's size comes from the list, and the comma after the last row adds no element. There is
// no end marker, so loops must go by the array's size. Rows stand in the list's order, ascending
// by number but not by name or code: INK1 comes before F1MAN.
inline constexpr NamedFormNumber namedFormNumbers[] = {VT_FORM_NUMBERS(VT_FORM_NUMBER_ROW)};
#undef VT_FORM_NUMBER_ROW

} // namespace form
