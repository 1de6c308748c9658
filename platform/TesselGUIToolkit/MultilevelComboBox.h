#pragma once

#include "TesselGUIToolkit/ComboBox.h"

#include <QPersistentModelIndex>

class QTreeView;

namespace TesselGUIToolkit {

// A combo box whose popup is a tree over a model; the current item may lie at any level.
class CMultilevelComboBox : public CComboBox {
    Q_OBJECT

public:
    explicit CMultilevelComboBox(QWidget* parent = nullptr);
    ~CMultilevelComboBox() override;

    void SetModel(QAbstractItemModel* model);
    void SetCurrentIndex(const QModelIndex& index);
    QModelIndex GetCurrentIndex() const;
    QTreeView* GetTreeView() const { return m_pTree; }

signals:
    void SignalPressed(const QModelIndex& index);
    void SignalCurrentIndexChanged(const QModelIndex& index);

private:
    QTreeView* m_pTree = nullptr;
    QPersistentModelIndex m_current;
};

} // namespace TesselGUIToolkit
