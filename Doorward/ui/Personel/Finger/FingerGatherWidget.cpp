#include "ui/Personel/Finger/FingerGatherWidget.h"

#include "TesselGUIToolkit/CheckBox.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace Doorward {
namespace {
const QPoint kAnchors[CFingerGatherWidget::kFingerCount] = {{16, 79},   {53, 40},  {90, 21},  {135, 37}, {186, 115},
                                                            {224, 115}, {275, 37}, {323, 21}, {361, 40}, {396, 79}};
}

CFingerGatherWidget::CFingerGatherWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CFingerGatherWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    m_pixHover.load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/Fingerprint_hover.png"), "PNG");
    m_pixSelected.load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/Fingerprint_sel.png"),
                       "PNG");
    m_pixMarked.load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/Fingerprint_normal.png"),
                     "PNG");
    InitFingerLayout();
}

void CFingerGatherWidget::InitFingerLayout()
{
    resize(409, 215);
    for (int i = 0; i < kFingerCount; ++i) {
        Spot spot;
        spot.rect = QRect(kAnchors[i].x() - 11, kAnchors[i].y() - 14, 22, 28);
        spot.number = i;
        m_vecSpots.append(spot);
        auto* box = new TesselGUIToolkit::CCheckBox(this);
        box->setObjectName(QStringLiteral("finger_check_%1").arg(i));
        box->setFixedSize(24, 24);
        box->move(kAnchors[i].x() - 2, kAnchors[i].y() - 2);
        box->hide();
        m_vecCheckBoxes.append(box);
    }
    setStyleSheet(
        QStringLiteral("border-image:url(:/Orvane/Doorward/Images/Doorward/Doorward/Personel/Hand.png); margin:10px;"));
    setMouseTracking(true);
}

int CFingerGatherWidget::SpotAt(const QPoint& pos) const
{
    for (const Spot& spot : m_vecSpots) {
        if (spot.rect.contains(pos))
            return spot.number;
    }
    return -1;
}

int CFingerGatherWidget::GetHoverFinger() const
{
    return SpotAt(mapFromGlobal(QCursor::pos()));
}

bool CFingerGatherWidget::IsMarked(int finger) const
{
    return finger >= 0 && finger < kFingerCount && m_vecSpots[finger].marked;
}

QRect CFingerGatherWidget::FingerRect(int finger) const
{
    return finger >= 0 && finger < kFingerCount ? m_vecSpots[finger].rect : QRect();
}

TesselGUIToolkit::CCheckBox* CFingerGatherWidget::CheckBoxOf(int finger) const
{
    return finger >= 0 && finger < kFingerCount ? m_vecCheckBoxes[finger] : nullptr;
}

void CFingerGatherWidget::GetCheckedFingers(std::vector<int>& fingers) const
{
    for (int i = 0; i < kFingerCount; ++i) {
        if (!m_vecCheckBoxes[i]->isHidden() && m_vecCheckBoxes[i]->isChecked())
            fingers.push_back(i);
    }
}

void CFingerGatherWidget::SyncCheckBoxes()
{
    // In check mode a marked spot shows its box and an unmarked one hides it; out of check mode
    // the boxes stay as they are.
    for (int i = 0; i < kFingerCount; ++i) {
        if (m_vecSpots[i].marked)
            m_vecCheckBoxes[i]->setVisible(m_bCheckMode);
        else if (m_bCheckMode)
            m_vecCheckBoxes[i]->hide();
    }
}

void CFingerGatherWidget::SetMarkedFingers(const std::vector<int>& fingers)
{
    for (int i = 0; i < kFingerCount; ++i) {
        m_vecSpots[i].marked = false;
        m_vecCheckBoxes[i]->setChecked(false);
    }
    m_nSelected = -1;
    for (int f : fingers) {
        if (f >= 0 && f < kFingerCount)
            m_vecSpots[f].marked = true;
    }
    SyncCheckBoxes();
    update();
}

void CFingerGatherWidget::SetCheckedFingers(const std::vector<int>& fingers)
{
    for (int f : fingers) {
        if (f < 0 || f >= kFingerCount)
            continue;
        m_vecSpots[f].marked = true;
        m_vecCheckBoxes[f]->setChecked(true);
    }
    SyncCheckBoxes();
    update();
}

void CFingerGatherWidget::MarkSelectedFinger()
{
    if (m_nSelected >= 0 && m_nSelected < kFingerCount)
        m_vecSpots[m_nSelected].marked = true;
    SyncCheckBoxes();
    update();
}

void CFingerGatherWidget::SetCheckMode(bool on)
{
    m_bCheckMode = on;
    SyncCheckBoxes();
    update();
}

void CFingerGatherWidget::ClearAllFingers()
{
    for (int i = 0; i < kFingerCount; ++i) {
        m_vecSpots[i].marked = false;
        m_vecCheckBoxes[i]->setChecked(false);
        m_vecCheckBoxes[i]->hide();
    }
    m_nSelected = -1;
    update();
    emit SignalSendInfomation(tr("Clear fingerprint succeeded.Only click the confirm button of staff information "
                                 "dialog can really clear the finger print."),
                              true);
}

void CFingerGatherWidget::DeleteCheckedFingers()
{
    for (int i = 0; i < kFingerCount; ++i) {
        if (!m_vecCheckBoxes[i]->isHidden() && m_vecCheckBoxes[i]->isChecked()) {
            m_vecSpots[i].marked = false;
            m_vecCheckBoxes[i]->setChecked(false);
            m_vecCheckBoxes[i]->hide();
        }
    }
    update();
    emit SignalSendInfomation(tr("Delete fingerprint succeeded. Only click the confirm button of staff information "
                                 "dialog can really delete the finger print."),
                              true);
}

void CFingerGatherWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_nSelected = SpotAt(event->pos());
        emit SignalFingerSelected(m_nSelected);
        update();
    }
    QWidget::mousePressEvent(event);
}

void CFingerGatherWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (SpotAt(event->pos()) >= 0)
        update();
    QWidget::mouseMoveEvent(event);
}

void CFingerGatherWidget::DrawSpot(QPainter& painter, const QPixmap& pixmap, const QRect& rect, const QColor& fallback)
{
    if (!pixmap.isNull()) {
        painter.drawPixmap(rect, pixmap);
        return;
    }
    // Without the host's pictures the spot is drawn as a coloured oval.
    painter.setPen(QPen(fallback.darker(130), 1.5));
    painter.setBrush(fallback);
    painter.drawEllipse(rect);
}

void CFingerGatherWidget::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Spot& spot : m_vecSpots) {
        // The outline of every spot, so the picture reads without the host's hand picture.
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(spot.rect, 10, 12);
    }
    const int hover = SpotAt(mapFromGlobal(QCursor::pos()));
    if (hover >= 0 && !m_vecSpots[hover].marked && m_bSelectShown)
        DrawSpot(painter, m_pixHover, m_vecSpots[hover].rect, QColor(190, 210, 240));
    if (m_nSelected >= 0 && m_bSelectShown)
        DrawSpot(painter, m_pixSelected, m_vecSpots[m_nSelected].rect, QColor(80, 150, 230));
    SyncCheckBoxes();
    for (int i = 0; i < kFingerCount; ++i) {
        if (m_vecSpots[i].marked)
            DrawSpot(painter, m_pixMarked, m_vecSpots[i].rect, QColor(90, 190, 110));
    }
    QWidget::paintEvent(event);
}

} // namespace Doorward
