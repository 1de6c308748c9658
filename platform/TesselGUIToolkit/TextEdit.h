#pragma once

#include <QTextEdit>

class QTextCodec;

namespace TesselGUIToolkit {

// A text edit with a maximum length counted in bytes of its codec's encoding (the default codec
// unless set), which is what the fixed buffers behind such fields hold.
class CTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CTextEdit(QWidget* parent = nullptr);
    ~CTextEdit() override;

    void SetMaxTextLength(int bytes);
    int GetMaxTextLength() const;
    void SetTextCodec(QTextCodec* codec);
    QTextCodec* GetTextCodec() const;

signals:
    void SignalTextChanged(const QString& text);

public slots:
    void OnTextChanged();

private:
    int m_nMaxLength = -1;
    QTextCodec* m_pCodec = nullptr;
};

} // namespace TesselGUIToolkit
