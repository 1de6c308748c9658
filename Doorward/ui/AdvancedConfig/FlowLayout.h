#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QStyle>

namespace Doorward {

// Places the widgets of one container in rows from left to right, starting a new row when the
// next one would cross the right edge, and reports the height a width needs.
class CFlowLayout : public QLayout {
public:
    CFlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~CFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    void InsertWidget(int index, QWidget* widget);
    void SetHorizontalSpacing(int space) { m_hSpace = space; }
    void SetVerticalSpacing(int space) { m_vSpace = space; }
    int HorizontalSpacing() const;
    int VerticalSpacing() const;

private:
    int DoLayout(const QRect& rect, bool measureOnly) const;
    int SmartSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> m_itemList;
    int m_hSpace;
    int m_vSpace;
};

} // namespace Doorward
