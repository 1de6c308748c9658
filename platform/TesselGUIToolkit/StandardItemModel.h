#pragma once

#include <QStandardItem>
#include <QStandardItemModel>

namespace TesselGUIToolkit {

// A mixin of the toolkit's standard models; it adds nothing the pages use.
class CModelKeyMapping {
public:
    virtual ~CModelKeyMapping() = default;
};

// A standard item that sets many roles at once; type() tells it apart from plain items.
class CStandardItem : public QStandardItem {
public:
    using QStandardItem::QStandardItem;
    enum { Type = QStandardItem::UserType + 1 };
    int type() const override { return Type; }
    void SetItemData(const QMap<int, QVariant>& roles)
    {
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            setData(it.value(), it.key());
    }
};

class CStandardItemModel : public QStandardItemModel, public CModelKeyMapping {
    Q_OBJECT

public:
    explicit CStandardItemModel(QObject* parent = nullptr) : QStandardItemModel(parent) {}

public slots:
    void OnRemoveAllRows() { removeRows(0, rowCount()); }
};

} // namespace TesselGUIToolkit
