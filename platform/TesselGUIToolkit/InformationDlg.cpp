#include "TesselGUIToolkit/InformationDlg.h"

#include "TesselGUIToolkit/Testing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CInformationDlg::CInformationDlg(const QString& text, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CInformationDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    setFixedWidth(280);
    QTimer::singleShot(3000, this, &QWidget::close);
}

CInformationDlg::~CInformationDlg() = default;

void CInformationDlg::ShowInformationAtScreenRightBottom(const QString& text, QWidget* parent, bool, bool, bool)
{
    Testing::detail::RecordNotice(text, parent);
    if (Testing::IsTestMode())
        return;
    auto* notice = new CInformationDlg(text, parent);
    notice->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        notice->move(area.right() - notice->width() - 8, area.bottom() - notice->height() - 8);
    }
    notice->show();
}

} // namespace TesselGUIToolkit
