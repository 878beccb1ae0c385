/*
 * Moves the page's values between fields and settings through two tables that pair a field id with
 * a getter and a setter. The plain table is walked whole, to load on recalculation and to store on
 * leaving; the secret table is searched by id when a masked text is read or stored. A setting is
 * added as one row, and the table chosen decides whether its value becomes a field value.
 */
#include "returnforms/supplementary/UserInfo.h"

#include "core/Settings.h"
#include "kit/win/Registry.h"

namespace {

using userinfo::Binding;
using userinfo::f;

// Fields 11 and 14 are left out: a row here would load the password into an ordinary field.
const Binding kPlain[] = {
    {f(1), &CSettings::getAnvandarinfoKundNo, &CSettings::setAnvandarinfoKundNo},
    {f(2), &CSettings::getAnvandarinfoForetagsadress, &CSettings::setAnvandarinfoForetagsadress},
    {f(3), &CSettings::getAnvandarinfoAnvandarNamn, &CSettings::setAnvandarinfoAnvandarNamn},
    {f(4), &CSettings::getAnvandarinfoAdress, &CSettings::setAnvandarinfoAdress},
    {f(5), &CSettings::getAnvandarinfoPostnummer, &CSettings::setAnvandarinfoPostnummer},
    {f(6), &CSettings::getAnvandarinfoTelefon, &CSettings::setAnvandarinfoTelefon},
    {f(7), &CSettings::getAnvandarinfoFaxnummer, &CSettings::setAnvandarinfoFaxnummer},
    {f(8), &CSettings::getAnvandarinfoEmail, &CSettings::setAnvandarinfoEmail},
    {f(10), &CSettings::getAnvandarinfoKvistbergAnvandarnamn, &CSettings::setAnvandarinfoKvistbergAnvandarnamn},
    {f(13), &CSettings::getAnvandarinfoUppdateringAnvandarnamn, &CSettings::setAnvandarinfoUppdateringAnvandarnamn},
    {f(16), &CSettings::getAnvandarinfoNot1, &CSettings::setAnvandarinfoNot1},
    {f(17), &CSettings::getAnvandarinfoNot2, &CSettings::setAnvandarinfoNot2},
    {f(18), &CSettings::getAnvandarinfoNot3, &CSettings::setAnvandarinfoNot3},
};

// The masked fields: their settings live in the secret store.
const Binding kSecrets[] = {
    {userinfo::PartnerPassword, &CSettings::getAnvandarinfoKvistbergLosenord,
     &CSettings::setAnvandarinfoKvistbergLosenord},
    {userinfo::UpdatePassword, &CSettings::getAnvandarinfoUppdateringLosenord,
     &CSettings::setAnvandarinfoUppdateringLosenord},
};

// Null for a field that is not masked, which makes the two masked-text methods refuse it.
const Binding* findSecret(int fieldId)
{
    for (const Binding& s : kSecrets)
        if (s.fieldId == fieldId)
            return &s;
    return nullptr;
}

} // namespace

// The span views a static table, so callers may keep it.
std::span<const Binding> userinfo::plainBindings()
{
    return kPlain;
}

int CANVANDARINFO_1::recalculate()
{
    const int result = CVtForm::recalculate();
    CSettings* settings = getSettings();
    if (!settings)
        return result;
    for (const Binding& b : kPlain)
        setFieldText(b.fieldId, (settings->*b.get)());
    // A value an older file may hold in a password field is dropped.
    for (const Binding& s : kSecrets)
        setFieldText(s.fieldId, RWCString());
    return result;
}

// Fields replace settings unconditionally, so recalculate must have loaded them first. Only the
// plain table is stored; the emptied password fields therefore cannot overwrite the stored
// passwords.
int CANVANDARINFO_1::leavingPage()
{
    if (CSettings* settings = getSettings()) {
        // The thirteen settings go to the store in one transaction: one disk sync instead of one each.
        const kit::RegistryBatch batch;
        RWCString text;
        for (const Binding& b : kPlain)
            (settings->*b.set)(getFieldText(text, b.fieldId));
    }
    return 0;
}

// Returns 0 and leaves out untouched when the field is not masked or there are no settings.
int CANVANDARINFO_1::getMaskedText(int fieldId, RWCString& out)
{
    const Binding* s = findSecret(fieldId);
    CSettings* settings = getSettings();
    if (!s || !settings)
        return 0;
    out = (settings->*s->get)();
    return 1;
}

// Stores at once, without waiting for leavingPage. An empty text is passed on like any other.
int CANVANDARINFO_1::storeMaskedText(int fieldId, const RWCString& text)
{
    const Binding* s = findSecret(fieldId);
    CSettings* settings = getSettings();
    if (!s || !settings)
        return 0;
    (settings->*s->set)(text);
    return 1;
}
