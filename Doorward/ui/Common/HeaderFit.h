#pragma once

class QHeaderView;

namespace Doorward {

// Widens each section of header that the operator sizes (interactive) and that is narrower than
// its title, so every title shows whole; wider sections keep their width.
void WidenSectionsToTitles(QHeaderView* header);

} // namespace Doorward
