#pragma once

#include <QHeaderView>
#include <QSet>

namespace TesselGUIToolkit {

// The header of the toolkit's views. A section can carry a check box (header role 386 true, or
// made checkable); a click on it toggles the box, reports the new state and, while automatic
// checking is on, checks or unchecks column 0 of every row.
class CHeaderView : public QHeaderView {
    Q_OBJECT

public:
    // Room a header check box takes before the title.
    static constexpr int kCheckBoxSpace = 22;
    explicit CHeaderView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    ~CHeaderView() override;

    void SetCheckable(int section, bool checkable);
    bool IsCheckable(int section) const;
    void SetCheckState(int section, Qt::CheckState state);
    Qt::CheckState GetCheckState(int section) const;
    void SetAutoCheckEnabled(bool enabled);
    bool IsAutoCheckEnabled() const;
    // The rectangle of a section's check box, in header coordinates.
    QRect CheckBoxRect(int section) const;

signals:
    void SignalHeadClicked(Qt::CheckState state);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnSectionClicked(int section);

    QSet<int> m_setCheckable;
    QMap<int, Qt::CheckState> m_mapState;
    bool m_bAutoCheck = true;
};

} // namespace TesselGUIToolkit
