#pragma once

#include <QPixmap>
#include <QToolButton>

namespace TesselGUIToolkit {

// A picture switch: on and off pictures (and their disabled forms) with texts. A click reports
// the state it leads to; the owner sets the shown state.
class CSwitchButton : public QToolButton {
    Q_OBJECT

public:
    explicit CSwitchButton(QWidget* parent = nullptr);
    ~CSwitchButton() override;

    void SetPixmapAndText(const QPixmap& onPix, const QPixmap& onDisabledPix, const QString& onText,
                          const QPixmap& offPix, const QPixmap& offDisabledPix, const QString& offText, int = 0);
    // Sets the shown state without a signal.
    void SetInitOnorOff(bool on);
    bool GetOnorOff() const;

signals:
    void SignalClicked(bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Refresh();

    QPixmap m_onPix, m_onDisabledPix, m_offPix, m_offDisabledPix;
    QString m_strOnText, m_strOffText;
    bool m_bOn = false;
};

} // namespace TesselGUIToolkit
