#pragma once

#include "Viewhub/ExpandTreeView.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>

namespace Doorward {

// The organisation tree of the person page: moves an organisation under another one by drag
// and drop. A drop onto the dragged item, its parent or one of its descendants is ignored.
class COrgnizationTreeview : public Viewhub::CExpandTreeView {
    Q_OBJECT

public:
    explicit COrgnizationTreeview(QWidget* parent = nullptr);

    // Whether a drop of source onto target would be taken.
    static bool IsDropAccepted(const QModelIndex& source, const QModelIndex& target);

signals:
    void SignalDragItems(QModelIndex indexDragSource, QModelIndex indexDragTagget);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPoint m_ptPress;
    QModelIndex m_indexDragSource;
    const QString m_strDragFormat = QStringLiteral("##");
};

} // namespace Doorward
