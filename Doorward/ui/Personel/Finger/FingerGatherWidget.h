#pragma once

#include <QPixmap>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <vector>

namespace TesselGUIToolkit {
class CCheckBox;
}

namespace Doorward {

// Two hands with ten finger spots (0 left little finger ... 9 right little finger): hover and
// click select the finger to collect, collected fingers are marked, and in check mode each
// marked finger carries a check box.
class CFingerGatherWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFingerCount = 10;

    explicit CFingerGatherWidget(QWidget* parent = nullptr);

    int GetSelectedFinger() const { return m_nSelected; }
    int GetHoverFinger() const;
    void GetCheckedFingers(std::vector<int>& fingers) const;
    void SetMarkedFingers(const std::vector<int>& fingers);
    void SetCheckedFingers(const std::vector<int>& fingers);
    void MarkSelectedFinger();
    void SetCheckMode(bool on);
    void SetSelectShown(bool shown) { m_bSelectShown = shown; }
    void ClearAllFingers();
    void DeleteCheckedFingers();
    bool IsMarked(int finger) const;
    QRect FingerRect(int finger) const;
    TesselGUIToolkit::CCheckBox* CheckBoxOf(int finger) const;

signals:
    void SignalFingerSelected(int nFinger);
    void SignalSendInfomation(QString strText, bool bClearText = true);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Spot {
        QRect rect;
        bool marked = false;
        int number = 0;
    };
    void InitFingerLayout();
    void SyncCheckBoxes();
    int SpotAt(const QPoint& pos) const;
    void DrawSpot(QPainter& painter, const QPixmap& pixmap, const QRect& rect, const QColor& fallback);

    QVector<Spot> m_vecSpots;
    QVector<TesselGUIToolkit::CCheckBox*> m_vecCheckBoxes;
    int m_nSelected = -1;
    bool m_bCheckMode = false;
    bool m_bSelectShown = true;
    QPixmap m_pixHover;
    QPixmap m_pixSelected;
    QPixmap m_pixMarked;
};

} // namespace Doorward
