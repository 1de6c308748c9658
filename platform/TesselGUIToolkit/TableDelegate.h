#pragma once

#include "TesselGUIToolkit/RightPixmapDelegate.h"

namespace TesselGUIToolkit {

// The standard cell delegate of the toolkit's tables. SetHintSize fixes the row height (and
// the width, when not 0).
class CTableDelegate : public CRightPixmapDelegate {
    Q_OBJECT

public:
    explicit CTableDelegate(QObject* parent = nullptr);
    void SetHintSize(const QSize& size);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize m_hintSize;
};

} // namespace TesselGUIToolkit
