#pragma once
// The main frame's settings object: the settings store of CSettings with the frame's named keys
// (program group, the family's shared web and mail addresses, crash-recovery keys, printer, the
// markers of the program that last ran, two display switches of the form windows) and the start-up
// preparation of the store (last year's settings taken over, shipped defaults, document type).
//
// The web and mail addresses are values of the installation: nothing here invents one, so a fresh
// store holds them empty and the features that need them say they cannot.

#include "core/Settings.h"

#include <vector>

class CFrameSettings : public CSettings {
public:
    using CSettings::CSettings;

    // Whether the key ("section\key") was ever stored in the program store, or in the shared store.
    bool hasKey(const RWCString& key);
    bool hasSharedKey(const RWCString& key);

    // ---- Shared store ----
    RWCString getSkrivbordMappNamn() { return getSharedString("skrivbord\\mappNamn"); }
    void setSkrivbordMappNamn(RWCString v) { setSharedString("skrivbord\\mappNamn", v); }
    RWCString getInstallationAdress() { return getSharedString("internet\\installationAdress"); }
    void setInstallationAdress(RWCString v) { setSharedString("internet\\installationAdress", v); }
    RWCString getInstallationAdressTV() { return getSharedString("internet\\installationAdressTV"); }
    void setInstallationAdressTV(RWCString v) { setSharedString("internet\\installationAdressTV", v); }
    RWCString getKvistbergAdress() { return getSharedString("internet\\kvistbergAdress"); }
    void setKvistbergAdress(RWCString v) { setSharedString("internet\\kvistbergAdress", v); }
    void setKvistbergEmail(RWCString v) { setSharedString("internet\\kvistbergEmail", v); }
    void setSupportEmail(RWCString v) { setSharedString("internet\\supportEmail", v); }
    void setTekniskSupportEmail(RWCString v) { setSharedString("internet\\tekniskSupportEmail", v); }
    void setSupportAdress(RWCString v) { setSharedString("internet\\supportAdress", v); }
    void setInfoEmail(RWCString v) { setSharedString("internet\\infoEmail", v); }
    void setHemsidaAdress(RWCString v) { setSharedString("internet\\hemsidaAdress", v); }
    RWCString getKonferensAdress() { return getSharedString("internet\\konferensAdress"); }
    void setKonferensAdress(RWCString v) { setSharedString("internet\\konferensAdress", v); }
    RWCString getSystemAdress() { return getSharedString("internet\\systemAdress"); }
    void setSystemAdress(RWCString v) { setSharedString("internet\\systemAdress", v); }
    RWCString getNyckeltalAdress() { return getSharedString("internet\\nyckeltalAdress"); }
    void setNyckeltalAdress(RWCString v) { setSharedString("internet\\nyckeltalAdress", v); }
    RWCString getVtAdress() { return getSharedString("internet\\vtAdress"); }
    void setVtAdress(RWCString v) { setSharedString("internet\\vtAdress", v); }
    RWCString getVxAdress() { return getSharedString("internet\\vxAdress"); }
    void setVxAdress(RWCString v) { setSharedString("internet\\vxAdress", v); }

    // ---- Program store ----
    RWCString getTestEmail() { return getString("internet\\testEmail"); }
    void setTestEmail(RWCString v) { setString("internet\\testEmail", v); }
    long getKontrollInfomation() { return getInt("sakerhetsSystem\\kontrollInfomation"); }
    void setKontrollInfomation(int v) { setInt("sakerhetsSystem\\kontrollInfomation", v); }
    RWCString getSkrivare() { return getString("utskrift\\skrivare"); }
    void setSkrivare(RWCString v) { setString("utskrift\\skrivare", v); }
    void setVersionsId(RWCString v) { setString("programInformation\\versionsId", v); }
    RWCString getProgramNamn() { return getString("programInformation\\programNamn"); }
    void setProgramNamn(RWCString v) { setString("programInformation\\programNamn", v); }
    void setKlassNamn(RWCString v) { setString("programInformation\\klassNamn", v); }
    void setRevisionsId(RWCString v) { setString("programInformation\\revisionsId", v); }
    long getVaxlaGrafikStorlek() { return getInt("zoom\\vaxlaGrafikStorlek"); }
    void setVaxlaGrafikStorlek(int v) { setInt("zoom\\vaxlaGrafikStorlek", v); }

    // ---- Crash-recovery records of the runs (CSettings::recoveryRecordKey) ----
    // The process ids of the runs that have a record, ascending.
    std::vector<unsigned long> recoveryRecordRuns();
    RWCString getRecoveryValue(unsigned long pid, const char* name);
    void setRecoveryValue(unsigned long pid, const char* name, const RWCString& value);
    // Removes the run's record as a whole.
    void removeRecoveryRecord(unsigned long pid);

    // ---- Start-up preparation of the store ----
    // Takes over last year's settings, imports the shipped settings file into a store that has no
    // "mappar\data", registers the document type; true for the first use of this year's store.
    bool prepareSettings();
    bool isFirstRun() { return prepareSettings(); }
    // Copies every setting of last year's store of this program that this store lacks (last year's
    // returns folder as an empty text; the crash-recovery keys and the recent-file list not at all).
    // True when this store had no "programInformation\versionsId" yet.
    bool takeOverPreviousYearSettings();
    // "<program key>.reg" of the program folder, program-store keys only; true when it was read.
    bool importSettingsFile();
    // The program's location settings and the return-file type of the desktop.
    void registerDocumentType();
    void storeProgramFolder(RWCString folder) { setString("mappar\\program", folder); }
    void storeExeFileName(RWCString name) { setString("programInformation\\exeFilensNamn", name); }
    // The settings of the program store written to, or read from, "<program key>.reg" in the data
    // folder (exportSettings, importSettings); a missing file reads as nothing read.
    bool exportToRegFile();
    SettingsFileRead importFromRegFile();
    // Where exportToRegFile writes.
    RWCString regFilePath() const;
    // The store is written through at once; nothing is pending.
    void flush() {}

    // The file type's description: the program title and the maker's notice.
    static RWCString makerNotice();
};
