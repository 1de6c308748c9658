/*
 * Draws a tab bar from a vector of tabs and a current index. The graphics items hold no state of
 * their own: Relayout throws them away and builds them again from the vector. TabRect computes a
 * tab's place from its index alone and serves both drawing and mouse hits, so the two agree.
 */
#include "TesselGUIToolkit/TabScene.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPen>

namespace TesselGUIToolkit {

namespace {
const qreal kTabSize = 45.0;
}

CTabScene::CTabScene(QObject* parent, bool) : QGraphicsScene(parent) {}

CTabScene::~CTabScene() = default;

int CTabScene::InsertTab(int index, const QIcon& icon, const QString& title, const QVariant& data, bool closable)
{
    // An index out of range appends: with 3 tabs, -1 and 7 both become 3.
    if (index < 0 || index > TabCount())
        index = TabCount();
    Tab tab;
    tab.icon = icon;
    tab.title = title;
    tab.data = data;
    tab.closeVisible = closable;
    m_vecTabs.insert(m_vecTabs.begin() + index, tab);
    // Keeps the same tab current when one is inserted at or before it: with current 1, an insert
    // at 0 makes it 2. No signal is sent for this shift, and -1 (no current tab) stays -1.
    if (m_iCurrent >= index)
        ++m_iCurrent;
    Relayout();
    return index;
}

void CTabScene::SetCloseBtnVisiable(int index, bool visible)
{
    if (index >= 0 && index < TabCount())
        m_vecTabs[static_cast<size_t>(index)].closeVisible = visible;
}

bool CTabScene::IsCloseBtnVisible(int index) const
{
    return index >= 0 && index < TabCount() && m_vecTabs[static_cast<size_t>(index)].closeVisible;
}

void CTabScene::SetTabToolTip(int index, const QString& tip)
{
    if (index < 0 || index >= TabCount())
        return;
    m_vecTabs[static_cast<size_t>(index)].toolTip = tip;
    Relayout();
}

QString CTabScene::TabToolTip(int index) const
{
    return index >= 0 && index < TabCount() ? m_vecTabs[static_cast<size_t>(index)].toolTip : QString();
}

QIcon CTabScene::TabIcon(int index) const
{
    return index >= 0 && index < TabCount() ? m_vecTabs[static_cast<size_t>(index)].icon : QIcon();
}

QString CTabScene::TabText(int index) const
{
    return index >= 0 && index < TabCount() ? m_vecTabs[static_cast<size_t>(index)].title : QString();
}

void CTabScene::SetCurrentIndex(int index)
{
    // An unchanged index returns here, so a slot that sets the same index again starts no loop.
    if (index < 0 || index >= TabCount() || index == m_iCurrent)
        return;
    m_iCurrent = index;
    // Redrawn before the signal, so slots find the scene already showing the new tab.
    Relayout();
    emit SignalCurrentChanged(index);
}

int CTabScene::CurrentIndex() const
{
    return m_iCurrent;
}

int CTabScene::Count() const
{
    return TabCount();
}

QVariant CTabScene::TabData(int index) const
{
    return index >= 0 && index < TabCount() ? m_vecTabs[static_cast<size_t>(index)].data : QVariant();
}

QRectF CTabScene::TabRect(int index) const
{
    // Tab 2 covers y from 90 to 135 when stacked, x from 90 to 135 otherwise. The index is not
    // checked against the tab count.
    if (m_nOrientation == 1)
        return QRectF(0, index * kTabSize, kTabSize, kTabSize);
    return QRectF(index * kTabSize, 0, kTabSize, kTabSize);
}

void CTabScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    for (int i = 0; i < TabCount(); ++i) {
        // QRectF::contains counts the edges in, so a click on the border of two tabs goes to the
        // lower index.
        if (TabRect(i).contains(event->scenePos())) {
            SetCurrentIndex(i);
            event->accept();
            return;
        }
    }
    QGraphicsScene::mousePressEvent(event);
}

void CTabScene::Relayout()
{
    // Deletes every item in the scene, so no pointer to an item may be kept across a relayout.
    clear();
    for (int i = 0; i < TabCount(); ++i) {
        const QRectF rect = TabRect(i);
        auto* back =
            addRect(rect, QPen(Qt::NoPen), i == m_iCurrent ? QBrush(QColor(0, 0, 0, 60)) : QBrush(Qt::NoBrush));
        back->setToolTip(m_vecTabs[static_cast<size_t>(i)].toolTip);
        const QPixmap pix = m_vecTabs[static_cast<size_t>(i)].icon.pixmap(24, 24);
        if (!pix.isNull()) {
            auto* icon = addPixmap(pix);
            // Centred by the pixmap's real size, which may differ from the 24 x 24 asked for.
            icon->setPos(rect.center() - QPointF(pix.width() / 2.0, pix.height() / 2.0));
            icon->setToolTip(m_vecTabs[static_cast<size_t>(i)].toolTip);
        } else if (m_nShowTitle) {
            // Only the first two characters of the title are drawn, and only for a tab without a
            // usable icon.
            auto* text = addSimpleText(m_vecTabs[static_cast<size_t>(i)].title.left(2));
            text->setBrush(Qt::white);
            text->setPos(rect.center() - text->boundingRect().center());
            text->setToolTip(m_vecTabs[static_cast<size_t>(i)].toolTip);
        }
    }
    setSceneRect(0, 0, kTabSize, qMax<qreal>(kTabSize, TabCount() * kTabSize));
}

} // namespace TesselGUIToolkit
