#pragma once

class QHeaderView;
class QTreeView;

namespace Doorward {

// Widens each section of header that the operator sizes (interactive) and that is narrower than
// its title, so every title shows whole; wider sections keep their width.
void WidenSectionsToTitles(QHeaderView* header);

// For a view whose width leaves no room to spare: every column follows its widest item (and its
// title) as rows come, go, expand and collapse, and the view scrolls sideways when they do not
// fit, so no item is cut. The model must be set.
void FitColumnsToContents(QTreeView* view);

// For a view whose columns start at given widths that the operator may change: whenever rows come
// or change, a column narrower than its widest item (or its title) is widened to it; none is made
// narrower. The view scrolls sideways. Hooks the model set at the call.
void WidenColumnsToContents(QTreeView* view);

} // namespace Doorward
