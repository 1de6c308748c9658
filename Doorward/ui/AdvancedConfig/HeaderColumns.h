#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QString>

#include <vector>

namespace Doorward {

struct HeaderColumn {
    QString strTitle;
    int nWidth = 100;
    bool bCheckBox = false;
};

// The header of a list model: per column its title, a width and an optional header check box,
// all left aligned and vertically centred.
inline void SetHeaderColumns(TesselGUIToolkit::CTreeViewModel& model, const std::vector<HeaderColumn>& columns)
{
    constexpr int kHeaderCheckRole = 386;
    constexpr int kHeaderWidthRole = 388;
    model.SetColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const HeaderColumn& column = columns[static_cast<size_t>(c)];
        model.setHeaderData(c, Qt::Horizontal, column.strTitle, Qt::DisplayRole);
        model.setHeaderData(c, Qt::Horizontal, 0x81, Qt::TextAlignmentRole);
        model.setHeaderData(c, Qt::Horizontal, column.nWidth, kHeaderWidthRole);
        if (column.bCheckBox)
            model.setHeaderData(c, Qt::Horizontal, true, kHeaderCheckRole);
    }
}

} // namespace Doorward
