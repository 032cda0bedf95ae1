// menus/menus.h — the face of menus: the menu record, its screens' entries and the highlight walk. The only
// header other folders include; the rest of src/menus is private to it (its include folder is not on their
// path).
#pragma once

// clang-format off
#include "../../menu.h"  // the menu record (with its text field)
// clang-format on
