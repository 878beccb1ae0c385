#pragma once
// The fields that move when a business's figures go from a form to its variant (N1 and N1A, N2 and
// N2A, RN2 and RN2A). Each list names the fields of both forms and serves both directions; a row
// with a range copies its fields one by one in ascending order, the two ranges in step.

#include <vector>

namespace variants {

enum class CopyKind { Text, Number };

struct CopyRow {
    int nFirst = 0;
    int nLast = 0;
    int aFirst = 0;
    int aLast = 0;
    CopyKind kind = CopyKind::Number;
};

// One field to copy: from the source form's field into the target form's.
struct CopyStep {
    int from = 0;
    int to = 0;
    CopyKind kind = CopyKind::Number;
};

// The target form of a source form (150 ↔ 275, 155 ↔ 280, 156 ↔ 281); 0 for any other form.
int variantOf(int sourceFormNo);
// The rows of the pair a source form belongs to, in table order; empty for any other form.
std::vector<CopyRow> copyRows(int sourceFormNo);
// The rows expanded field by field in the direction of the source form.
std::vector<CopyStep> copySteps(int sourceFormNo);

// The results the source form's chain works out from the lines the list moves (none for the
// account schedules): emptied with the lines, so that an emptied source contributes nothing.
std::vector<int> derivedResults(int sourceFormNo);

} // namespace variants
