#include "ui/Common/HeaderFit.h"

#include <QHeaderView>

namespace Doorward {

namespace {
// Qt keeps the size a section's title asks for protected; a member pointer named through a
// subclass reaches it.
struct HeaderSizes : QHeaderView {
    using QHeaderView::sectionSizeFromContents;
};
} // namespace

void WidenSectionsToTitles(QHeaderView* header)
{
    if (!header || !header->model())
        return;
    const auto sizeOf = &HeaderSizes::sectionSizeFromContents;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionResizeMode(i) != QHeaderView::Interactive)
            continue;
        const QSize need = (header->*sizeOf)(i);
        const int wanted = header->orientation() == Qt::Horizontal ? need.width() : need.height();
        if (header->sectionSize(i) < wanted)
            header->resizeSection(i, wanted);
    }
}

} // namespace Doorward
