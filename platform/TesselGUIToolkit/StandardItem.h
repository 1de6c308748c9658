#pragma once

#include <QMap>
#include <QStandardItem>
#include <QVariant>

namespace TesselGUIToolkit {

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

} // namespace TesselGUIToolkit
