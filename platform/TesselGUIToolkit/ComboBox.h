#pragma once

#include <QComboBox>

namespace TesselGUIToolkit {

// A combo box; AddItem puts the second text under the tool-tip role and the data under
// Qt::UserRole.
class CComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CComboBox(QWidget* parent = nullptr);
    ~CComboBox() override;

    void AddItem(const QString& text, const QString& text2 = QString(), const QVariant& data = QVariant());
};

} // namespace TesselGUIToolkit
