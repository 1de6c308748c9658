/*
 * Builds a small row with a name and a delete button, and reports a click on that button by the
 * key SetPicInfo stored, which is 0 until then.
 */
#include "ui/InterCom/VideoIntercom/PictureWidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace Doorward {

CPictureWidget::CPictureWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CPicWidgetUI"));
    resize(94, 22);
    setStyleSheet(QStringLiteral("background-color: rgb(229, 229, 229);"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_plabelPicName = new QLabel(this);
    m_plabelPicName->setObjectName(QStringLiteral("m_plabelPicName"));
    layout->addWidget(m_plabelPicName);
    m_pbtnDel = new QToolButton(this);
    m_pbtnDel->setObjectName(QStringLiteral("m_pbtnDel"));
    m_pbtnDel->setFixedSize(20, 20);
    m_pbtnDel->setStyleSheet(QStringLiteral("QToolButton{\nborder: transparent;\ncolor: rgb(0, 0, 0);\n}"));
    m_pbtnDel->setIcon(QIcon(QStringLiteral(":/Orvane/Icon/Images/Public/Icon/DeleteView.png")));
    // Stands in for the icon where the picture resource is missing, so the button stays visible.
    m_pbtnDel->setToolTip(tr("Delete"));
    layout->addWidget(m_pbtnDel);
    connect(m_pbtnDel, &QToolButton::clicked, this, &CPictureWidget::OnSlotDelPic);
}

CPictureWidget::~CPictureWidget() = default;

void CPictureWidget::SetPicInfo(const QString& strName, int iIndex)
{
    m_plabelPicName->setText(strName);
    // Gives the whole name where the label is too narrow for it.
    m_plabelPicName->setToolTip(strName);
    m_iIndex = iIndex;
}

void CPictureWidget::OnSlotDelPic()
{
    // Directly connected slots run before close(), so they must not delete the row at once;
    // deleteLater() is the way. close() itself only hides the row unless Qt::WA_DeleteOnClose is
    // set, which the constructor does not do.
    emit signalCloseWidget(m_iIndex);
    close();
}

} // namespace Doorward
