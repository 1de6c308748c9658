#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QStringList>

namespace Doorward {

// A name column 170 pixels wide followed by check columns of 100 pixels with header check
// boxes, all left aligned and vertically centred.
inline void SetCheckColumnHeader(TesselGUIToolkit::CTreeViewModel& model, const QStringList& titles)
{
    constexpr int kHeaderCheckRole = 386;
    constexpr int kHeaderWidthRole = 388;
    model.SetColumnCount(titles.size());
    for (int c = 0; c < titles.size(); ++c) {
        model.setHeaderData(c, Qt::Horizontal, titles.at(c), Qt::DisplayRole);
        model.setHeaderData(c, Qt::Horizontal, 0x81, Qt::TextAlignmentRole);
        model.setHeaderData(c, Qt::Horizontal, c == 0 ? 170 : 100, kHeaderWidthRole);
        if (c > 0)
            model.setHeaderData(c, Qt::Horizontal, true, kHeaderCheckRole);
    }
}

} // namespace Doorward
