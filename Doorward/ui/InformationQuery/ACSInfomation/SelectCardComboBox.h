#pragma once

#include "TesselGUIToolkit/ComboBox.h"

#include <QModelIndex>

namespace Doorward {

class CSelectCardComboBoxViewContainer;

// An editable combo box for a card number or a card holder's name, with a pop-up list of the
// cards of known persons to pick from. The owner reads currentText().
class CSelectCardComboBox : public TesselGUIToolkit::CComboBox {
    Q_OBJECT

public:
    static constexpr int kMaxLength = 32;

    // mode 0: card number; any other value: holder name.
    explicit CSelectCardComboBox(QWidget* parent = nullptr, int mode = 0);
    ~CSelectCardComboBox() override;

    // Gives the combo box its line edit: a name field, or a card-number field that takes only
    // digits and the letter X.
    void SetSelectMode(bool byName);
    int GetSelectMode() const { return m_iMode; }
    CSelectCardComboBoxViewContainer* GetViewContainer() const { return m_pViewContainer; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void OnSetCurrentIndex(QModelIndex index);

private:
    bool IsArrowHit(const QPoint& pos) const;

    CSelectCardComboBoxViewContainer* m_pViewContainer = nullptr;
    int m_iMode = 0;
};

} // namespace Doorward
