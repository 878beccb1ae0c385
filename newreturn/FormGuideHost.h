#pragma once
// FormGuideHost: what the form guides and the new-return run need of the main window and its
// document engine. The main window implements it over the open return; tests give a fake over a
// fixture return.

#include "kit/tools/RWCString.h"

class CForm2Dlist;
class CSettings;

class FormGuideHost {
public:
    virtual ~FormGuideHost() = default;

    // The open return's forms.
    virtual CForm2Dlist& formList() = 0;
    // The program's settings; null when there are none.
    virtual CSettings* settings() = 0;
    // The personal or organisation number of the open return's taxpayer.
    virtual RWCString personalNumber() = 0;

    // The number a new instance of the form gets (highest + 1 for forms that may have several, else 1).
    virtual int nextInstanceNumber(int formNo) = 0;
    // The instance of the open return, made and linked into its series when missing.
    virtual void ensureForm(int formNo, int instance) = 0;
    virtual void openForm(int formNo) = 0;
    virtual void showProjectManager() = 0;
    // The help topic of the program's help.
    virtual void showHelp(int topic) = 0;

    // The engine's imports; each reports its own errors.
    virtual void importSieTo(const RWCString& sieFile, int target, int instance, int bas2003) = 0;
    virtual void importSiblingFile(const RWCString& programKey, const RWCString& fileName, int instance) = 0;
    // Writes a field of the open return (the number for a numeric field, the text otherwise).
    virtual void setFieldValue(int fieldId, int instance, double number, const RWCString& text) = 0;
    // Reads the forms of another return file the user named, without writing or locking it; false
    // when it is no readable return.
    virtual bool readOtherReturn(const RWCString& fileName, CForm2Dlist& list) = 0;
};
