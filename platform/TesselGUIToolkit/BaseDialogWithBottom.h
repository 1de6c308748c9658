#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

#include <type_traits>

class QLabel;
class QPushButton;

namespace TesselGUIToolkit {

// A toolkit dialog with a bottom bar: a tip label, an optional third ("left") button hidden by
// default, a confirm button (clicked -> accept) and a cancel button (clicked -> reject).
class CBaseDialogWithBottom : public CBaseDialog {
    Q_OBJECT

public:
    explicit CBaseDialogWithBottom(QWidget* parent = nullptr);
    ~CBaseDialogWithBottom() override;

    QPushButton* GetConfirmBtn() const;
    QPushButton* GetCancelBtn() const;
    QPushButton* GetLeftBtn() const;
    QLabel* GetTipLabel() const;
    void SetConfirmBtnVisible(bool visible);
    void SetCancelBtnVisible(bool visible);
    void SetLeftBtnVisible(bool visible);
    void SetTipLabelVisible(bool visible);
    void SetConfirmBtnText(const QString& text);

    // Removes every connection of sender's signal, then connects it to receiver's method.
    static bool ReConnect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                          Qt::ConnectionType type = Qt::AutoConnection);
    // The same with pointer-to-member signal and method, checked when compiled.
    template <class Sender, class Signal, class Receiver, class Method,
              std::enable_if_t<std::is_member_function_pointer_v<Signal>, int> = 0>
    static bool ReConnect(const Sender* sender, Signal signal, const Receiver* receiver, Method method,
                          Qt::ConnectionType type = Qt::AutoConnection)
    {
        if (!sender)
            return false;
        QObject::disconnect(sender, signal, nullptr, nullptr);
        if (!receiver)
            return true;
        return static_cast<bool>(QObject::connect(sender, signal, receiver, method, type));
    }

protected:
    QWidget* m_pBottomBar = nullptr;
    QLabel* m_pTipLabel = nullptr;
    QPushButton* m_pLeftBtn = nullptr;
    QPushButton* m_pConfirmBtn = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
};

} // namespace TesselGUIToolkit
