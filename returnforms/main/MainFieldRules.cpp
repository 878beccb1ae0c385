#include "returnforms/main/MainFieldRules.h"

// The main forms answer their popup commands in their own classes (INK2: C2::applyFraction), so the
// wing registers no rows; the install stays as the wing's registration point.
void installMainFieldRules() {}
