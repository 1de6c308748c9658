#pragma once

#include <QModelIndex>
#include <QWidget>

class QValidator;

namespace TesselGUIToolkit {
class CLineEdit;
}

namespace Doorward {

// A toolkit line edit as a table cell or form field: one shown text, a hidden data string, and
// the edit's focus and mouse signals relayed.
class CLineWidget : public QWidget {
    Q_OBJECT

public:
    explicit CLineWidget(QWidget* parent = nullptr);
    ~CLineWidget() override;

    void SetLineText(const QString& text);
    QString GetLineText() const;
    void SetLineData(const QString& data);
    QString GetLineData() const;
    void ClearLine();
    void SetLineToolTip(const QString& tip);
    void SetLineFocus();
    void SetLineValidator(const QValidator* validator);
    TesselGUIToolkit::CLineEdit* GetLineEdit() const { return m_pLineEdit; }

    QString m_strLineData;

signals:
    void SignalFocusIn();
    void SignalMousePress(int position);
    void SignalMouseClick(QModelIndex index);

public slots:
    void OnLineEditFinish(QString text);

private:
    TesselGUIToolkit::CLineEdit* m_pLineEdit = nullptr;
};

} // namespace Doorward
