/*
 * Declares a label that stores its text and punctuation separately and reports enter, leave and
 * click as signals.
 */
#pragma once

#include <QLabel>

namespace TesselGUIToolkit {

// A label whose shown text is its text followed by a punctuation (": " in forms).
class CLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString strText READ GetText WRITE SetText)
    Q_PROPERTY(QString strPunctuation READ GetPunctuation WRITE SetPunctuation)

public:
    explicit CLabel(QWidget* parent = nullptr);
    ~CLabel() override;

    // Not QLabel::setText(): a text set through that one is only shown, and the next SetText or
    // SetPunctuation replaces it.
    void SetText(const QString& text);
    // Leaves out the punctuation, unlike QLabel::text().
    QString GetText() const;
    void SetPunctuation(const QString& punctuation);
    QString GetPunctuation() const;

signals:
    void SignalMouseClicked();
    void SignalMouseEnter();
    void SignalMouseLeave();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_strText;
    QString m_strPunctuation;
};

} // namespace TesselGUIToolkit
