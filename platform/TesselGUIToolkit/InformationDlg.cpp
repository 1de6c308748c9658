/*
 * Shows a short text in a frameless window that stays on top in a corner of the screen and then
 * removes itself. The static entry point records the notice, stops there in test mode and
 * otherwise opens it through Pop. A timer closes the window and closing deletes it, so the caller
 * does not own it.
 */
#include "TesselGUIToolkit/InformationDlg.h"

#include "TesselGUIToolkit/Testing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

namespace {
// Room between a notice and the screen's edges.
constexpr int kScreenGap = 8;
} // namespace

CInformationDlg::CInformationDlg(const QString& text, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CInformationDlg"));
    // A pointer returned by Pop dangles once the notice has closed; hold it in a QPointer if it is
    // kept.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // With the width fixed, a longer text wraps and adjustSize() changes only the height.
    setFixedWidth(280);
    // Bound to this object, so the timer does nothing if the notice is destroyed sooner.
    QTimer::singleShot(3000, this, &QWidget::close);
}

CInformationDlg::~CInformationDlg() = default;

void CInformationDlg::ShowInformationAtScreenRightBottom(const QString& text, QWidget* parent, bool, bool, bool)
{
    Testing::detail::RecordNotice(text, parent);
    if (Testing::IsTestMode())
        return;
    Pop(text, parent);
}

CInformationDlg* CInformationDlg::Pop(const QString& text, QWidget* parent)
{
    auto* notice = new CInformationDlg(text, parent);
    // Placed before it is shown, so that the window is created at that place and the window
    // manager is told the position was asked for.
    notice->PlaceAtScreenRightBottom();
    notice->show();
    return notice;
}

void CInformationDlg::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    PlaceAtScreenRightBottom();
}

void CInformationDlg::PlaceAtScreenRightBottom()
{
    adjustSize();
    QScreen* screen = parentWidget() ? parentWidget()->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1. In an area of 1920 x 1040 at the origin,
    // a 280 x 60 notice goes to 1920 - 280 - 8 = 1632 and 1040 - 60 - 8 = 972.
    move(area.right() + 1 - width() - kScreenGap, area.bottom() + 1 - height() - kScreenGap);
}

} // namespace TesselGUIToolkit
