#pragma once

#include "TesselGUIToolkit/StyleOptionViewItemV5.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace TesselGUIToolkit {

class CAbstractItemView;

// The one cell painter of the toolkit's delegates: the text (role 426 = 1 leaves it out), the
// clickable pixmaps of roles 436 to 438 right-aligned with the last role rightmost, a link
// look for role 559, the status mark of role 441 left of the text, and the view's grid lines.
// The views ask it where a pixmap lies, so clicks and drawing agree.
class CRightPixmapDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CRightPixmapDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a pixmap role of the cell lies (empty when the cell has none under that role).
    QRect PixmapRect(const QRect& cell, const QModelIndex& index, int role) const;
    static QRect PixmapRect(const QRect& cell, const QModelIndex& index, int role, int spacing, int rightMargin);

    // Pixels between two pixmaps, and between the last one and the cell's right edge.
    int m_nPixmapSpacing = 4;
    int m_nRightMargin = 2;

protected:
    // Called after the cell has been painted.
    virtual void PaintOther(QPainter* painter, const CStyleOptionViewItemV5& option, const QModelIndex& index) const;
    CStyleOptionViewItemV5 GridOption(const QStyleOptionViewItem& option) const;

    QPointer<CAbstractItemView> m_pView;
};

} // namespace TesselGUIToolkit
