#pragma once

#include <QGraphicsScene>
#include <QIcon>
#include <QVariant>
#include <vector>

namespace TesselGUIToolkit {

// The scene of a vertical tab bar: tabs in insertion order, each with an icon, a title, data
// and a tool tip. Every change of the current tab, programmatic or by a click, is reported
// through SignalCurrentChanged.
class CTabScene : public QGraphicsScene {
    Q_OBJECT

public:
    CTabScene(QObject* parent, bool flag = false);
    ~CTabScene() override;

    // Public settings of the bar: 1 stacks the tabs vertically; 0 draws icons without titles.
    int m_nOrientation = 1;
    int m_nShowTitle = 1;

    int InsertTab(int index, const QIcon& icon, const QString& title, const QVariant& data, bool closable = true);
    void SetCloseBtnVisiable(int index, bool visible);
    bool IsCloseBtnVisible(int index) const;
    void SetTabToolTip(int index, const QString& tip);
    QString TabToolTip(int index) const;
    QString TabText(int index) const;
    // Null for an index out of range.
    QIcon TabIcon(int index) const;
    void SetCurrentIndex(int index);
    int CurrentIndex() const;
    int Count() const;
    // Invalid for an index out of range.
    QVariant TabData(int index) const;
    // The scene rectangle of a tab (for clicks).
    QRectF TabRect(int index) const;

signals:
    void SignalCurrentChanged(int index);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    struct Tab {
        QIcon icon;
        QString title;
        QVariant data;
        QString toolTip;
        bool closeVisible = true;
    };
    void Relayout();

    std::vector<Tab> m_vecTabs;
    int TabCount() const { return static_cast<int>(m_vecTabs.size()); }
    int m_iCurrent = -1;
};

} // namespace TesselGUIToolkit
