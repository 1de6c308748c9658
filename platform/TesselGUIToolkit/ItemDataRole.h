#pragma once

#include <QMetaType>

namespace TesselGUIToolkit {

// Item data roles with a meaning in the toolkit's views and models. An int-based enum: the
// module stores its own role numbers through it by cast.
enum CItemDataRole : int {
    DisplayRole = 0,
    HeaderAlignmentRole = 7,
    CheckStateRole = 10,
    UserDataRole = 256,
    ModuleFlagRole = 257,
    HintTextRole = 378,
    HeaderCheckBoxRole = 386,
    HeaderKindRole = 387,
    HeaderWidthRole = 388,
    IconLayoutRole = 426,
    IconRole1 = 436,
    IconRole2 = 437,
    IconRole3 = 438,
    StatusIconRole = 441,
    IconHintRole1 = 466,
    IconHintRole2 = 467,
    IconHintRole3 = 468,
    HyperlinkRole = 559,
};

} // namespace TesselGUIToolkit

Q_DECLARE_METATYPE(TesselGUIToolkit::CItemDataRole)
