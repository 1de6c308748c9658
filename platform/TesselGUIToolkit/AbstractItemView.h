#pragma once

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QTreeView>

namespace TesselGUIToolkit {

class CHeaderView;

// The common base of the toolkit's tree and table views. It installs CHeaderView, applies the
// header widths of role 388, toggles checkable cells on a click, and reports clicks with the
// role of the clicked part: an icon role (436 to 438), the link role (559) or 0.
class CAbstractItemView : public QTreeView {
    Q_OBJECT

public:
    explicit CAbstractItemView(QWidget* parent = nullptr);
    ~CAbstractItemView() override;

    void setModel(QAbstractItemModel* model) override;
    void ShowColumnLine(bool show);
    void ShowGridLine(bool show);
    bool IsColumnLineShown() const;
    bool IsGridLineShown() const;
    CHeaderView* GetHeaderView() const;
    // Where an icon role of a cell is drawn, in viewport coordinates (empty when absent).
    QRect IconRect(const QModelIndex& index, int role) const;
    // The tool tip of the pixmap under a viewport point (roles 466 to 468), or empty.
    QString IconHintAt(const QPoint& pos) const;

signals:
    void SignalClicked(const QModelIndex& index);
    void SignalClicked(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role);
    void SignalDoubleClicked(const QModelIndex& index);
    void SignalCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ApplyHeaderWidths();

    CHeaderView* m_pHeader = nullptr;
    bool m_bColumnLine = false;
    bool m_bGridLine = false;
};

} // namespace TesselGUIToolkit
