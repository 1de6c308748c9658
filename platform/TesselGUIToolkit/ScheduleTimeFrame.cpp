/*
 * Builds a small edit panel and reports its two times on confirmation. The owner fills the fields
 * through SetTimes and SetDesc; typing changes only the fields, and a click on the button sends
 * both times through SignalEditingFinished. The panel neither compares the times nor hides itself,
 * so both are left to the receiver of the signal.
 */
#include "TesselGUIToolkit/ScheduleTimeFrame.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CScheduleTimeFrame::CScheduleTimeFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CScheduleTimeFrame"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    m_pDesc = new QLabel(this);
    m_pDesc->setObjectName(QStringLiteral("DescLabel"));
    m_pDesc->setVisible(false);
    layout->addWidget(m_pDesc);
    auto* row = new QHBoxLayout;
    m_pStart = new QTimeEdit(this);
    m_pStart->setObjectName(QStringLiteral("StartTimeEdit"));
    m_pStart->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_pEnd = new QTimeEdit(this);
    m_pEnd->setObjectName(QStringLiteral("EndTimeEdit"));
    m_pEnd->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_pOk = new QPushButton(QCoreApplication::translate("CScheduleTimeFrame", "OK"), this);
    m_pOk->setObjectName(QStringLiteral("OkButton"));
    row->addWidget(m_pStart);
    row->addWidget(new QLabel(QStringLiteral("-"), this));
    row->addWidget(m_pEnd);
    row->addWidget(m_pOk);
    layout->addLayout(row);
    // The fields are read at the moment of the click, so the signal carries the times then shown,
    // even a start later than the end.
    connect(m_pOk, &QPushButton::clicked, this,
            [this] { emit SignalEditingFinished(m_pStart->time(), m_pEnd->time()); });
    adjustSize();
}

CScheduleTimeFrame::~CScheduleTimeFrame() = default;

void CScheduleTimeFrame::SetDescVisible(bool bVisible)
{
    m_pDesc->setVisible(bVisible);
    // A hidden label takes no room in the layout, so the frame has to be resized to grow or shrink
    // with the line.
    adjustSize();
}

void CScheduleTimeFrame::SetTimes(const QTime& start, const QTime& end, const int&)
{
    m_pStart->setTime(start);
    m_pEnd->setTime(end);
}

void CScheduleTimeFrame::SetDesc(const QString& text)
{
    m_pDesc->setText(text);
}

} // namespace TesselGUIToolkit
