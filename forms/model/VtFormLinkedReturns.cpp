// Figures of the family members' returns into the person's tax calculation. A linked return is
// read into a list of its own and only read: never written, its lock never touched.

#include "core/Files.h"
#include "core/YearConstants.h"
#include "forms/model/Identifiers.h"
#include "forms/model/VtForm.h"

#include <array>
#include <optional>

namespace {

// The document version of the returns this program writes.
constexpr std::int32_t kThisVersion = 20074;

} // namespace

void CVtForm::transferLinkedReturnsToSkatteberakning(int pageId)
{
    if (pageId != 930000 && pageId != 932000)
        return;
    const int shift = pageId == 932000 ? 10000000 : 0;
    const int dataForm = pageId == 932000 ? 910 : 900;
    const int famForm = pageId == 932000 ? 312 : 310;
    auto d = [shift](int sbcuId) { return sbcuId + shift; };

    // Reads the return at `path` into slot k; its spouse amount, none when the return was skipped.
    auto takeSlot = [&](const RWCString& path, int k, bool familyForm) -> std::optional<double> {
        CForm2Dlist list;
        std::int32_t version = 0;
        if (!readReturnFile(path, list, version, 1) || version != kThisVersion)
            return std::nullopt;
        CVtForm other(&list, 0, 0);
        other.setRecalculating(1);
        if (!other.formExists(dataForm, 1))
            return 0.0;
        auto o = [&](int sbcuId) { return other.getFieldValue(d(sbcuId), 1); };
        const int base = d(900010052) + 6 * k;
        setFieldValue(base, o(900000101));
        setFieldValue(base + 1, maxValue(o(900005089), o(900005033)));
        const bool limited = familyForm && getFieldValue(d(900005106), 1) == 1;
        setFieldValue(base + 2, limited ? o(900005090) : o(900005008));
        setFieldValue(base + 3, maxValue(o(900005007), o(900005091)));
        setFieldValue(base + 4, o(900005002));
        setFieldValue(base + 5, o(900005001));
        return o(900000049);
    };

    if (formExists(famForm, 1)) {
        resetCalculationFields();
        double others = 0;
        for (int k = 0; k < 7; ++k) {
            RWCString path;
            getFieldText(path, famForm * 1000000 + 6 + 3 * k, 1);
            if (path.isNull() || !fileExists(path))
                continue;
            const std::optional<double> spouse = takeSlot(path, k, true);
            if (!spouse)
                continue;
            if (k == 0)
                setFieldValue(d(900000050), *spouse);
            else
                others += *spouse;
        }
        setFieldValue(d(900000051), others);
        return;
    }

    // The spouse's return: named on INK1, else found by the spouse's personal number.
    RWCString path;
    if (getMainFormNo() == 102) {
        getFieldText(path, 102000943, 1);
        if (path.isNull()) {
            MainWindowIface* w = getMainWindow();
            findReturnFileOfField(path, 102000004, getTaxeringsar(), ".dk7", w ? w->getFileName() : RWCString());
        }
    }
    if (!path.isNull() && fileExists(path))
        if (const std::optional<double> spouse = takeSlot(path, 0, false))
            setFieldValue(d(900000050), *spouse);
}
