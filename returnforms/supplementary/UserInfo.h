#pragma once
// ANVANDARINFO (form 125): the program's user (not the taxpayer) and their logins. The page keeps
// nothing of its own: every field is a setting of the store the program family shares, loaded at
// each recalculation and stored when the page is left. The two passwords are masked fields that
// read and write the secret store directly, so they never become field values (not saved with the
// return, printed, converted, exported or mailed) and are never shown in clear.

#include "forms/model/VtForm.h"

#include <span>

class CSettings;

namespace userinfo {
constexpr int Page = 125000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int PartnerPassword = f(11), UpdatePassword = f(14);

// One plain field and its setting's accessors.
struct Binding {
    int fieldId;
    RWCString (CSettings::*get)();
    void (CSettings::*set)(RWCString);
};
// The thirteen plain fields in the order of the form.
std::span<const Binding> plainBindings();
} // namespace userinfo

class CANVANDARINFO_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // Each plain field := its setting; the password fields are kept empty.
    int recalculate() override;
    // A typed value is neither marked as the user's nor recomputed.
    int fieldChanged(int) override { return 0; }
    // Each setting := its field's text, the unchanged ones too; the page may always be left.
    int leavingPage() override;
    int getMaskedText(int fieldId, RWCString& out) override;
    int storeMaskedText(int fieldId, const RWCString& text) override;
};
