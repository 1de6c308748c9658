#pragma once

#include <QWidget>

class QLineEdit;
class QValidator;

namespace TesselGUIToolkit {
class CLineEdit;
class CPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

// A path field: a line edit with a "..." button; the page opens its own file dialog on the
// button and writes the chosen path back.
class CLineEditWithBtn : public QWidget {
    Q_OBJECT

public:
    explicit CLineEditWithBtn(QWidget* parent = nullptr);
    ~CLineEditWithBtn() override;

    QLineEdit* GetLineEdit() const;
    QString GetText() const;
    void SetText(const QString& text);
    void ClearText();
    void SetBtnEnabled(bool enabled);
    void SetBtnText(const QString& text);
    void SetToolTip(const QString& tip);
    void SetValidator(const QValidator* validator);

signals:
    void SignalFocusIn();
    void SignalMousePress(int position);
    void SignalBtnClicked();
    void SignalTextChanged(QString text);

public slots:
    void OnLineEditFinish(QString text);
    void OnTextChanged(QString text);

private:
    TesselGUIToolkit::CLineEdit* m_pLineEdit = nullptr;
    TesselGUIToolkit::CPushButton* m_pButton = nullptr;
};

} // namespace Doorward
