#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLineEdit;

namespace TesselGUIToolkit {

// Asks for the name of a tag at a time; OK reports both.
class CTagEditDialog : public CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CTagEditDialog(QWidget* parent = nullptr);
    ~CTagEditDialog() override;

    void SetTagTime(const QString& time);
    void SetInputText(const QString& text);
    QString GetInputText() const;
    // A tag name is non-empty and at most 64 bytes in the default codec.
    static bool IsValidTagName(const QString& name);

signals:
    void SignalSaveInput(const QString& tagTime, const QString& tagName);

private slots:
    void OnConfirm();

private:
    QLineEdit* m_pEdit = nullptr;
    QString m_strTime;
};

} // namespace TesselGUIToolkit
