/*
 * Builds a frameless dialog as a borderless column: the title bar at index 0, then the content
 * with the stretch. m_pContentWnd names the widget that fills the content slot, at first the
 * set-up widget, and SetContentWnd() swaps it in place. exec() arms the test hooks as timers and
 * then blocks in ExecWithoutHooks(), so they fire inside the modal loop. A subclass that calls
 * ExecWithoutHooks() directly runs without them.
 */
#include "TesselGUIToolkit/BaseDialog.h"

#include "TesselGUIToolkit/Testing.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

// The maximized state is left before the resize, so that the size applies to the normal window. A
// null dialog is ignored.
void CWidgetSizeFactory::ShowNormal(QWidget* dialog, const QSize& size)
{
    if (!dialog)
        return;
    if (dialog->isMaximized())
        dialog->showNormal();
    dialog->resize(size);
}

CBaseDialog::CBaseDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);

    m_pTitleBar = new QWidget(this);
    m_pTitleBar->setObjectName(QStringLiteral("TitleBar"));
    m_pTitleLayout = new QHBoxLayout(m_pTitleBar);
    m_pTitleLayout->setContentsMargins(8, 2, 2, 2);
    m_pTitleLabel = new QLabel(m_pTitleBar);
    m_pTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_pTitleLayout->addWidget(m_pTitleLabel, 1);
    m_pCloseBtn = new QToolButton(m_pTitleBar);
    m_pCloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    m_pCloseBtn->setText(QStringLiteral("x"));
    m_pCloseBtn->setVisible(false);
    m_pTitleLayout->addWidget(m_pCloseBtn);
    m_pMainLayout->addWidget(m_pTitleBar);

    m_pSetUpUiWidget = new QWidget(this);
    m_pSetUpUiWidget->setObjectName(QStringLiteral("SetUpUiWidget"));
    m_pContentWnd = m_pSetUpUiWidget;
    m_pMainLayout->addWidget(m_pSetUpUiWidget, 1);

    connect(m_pCloseBtn, &QAbstractButton::clicked, this, &QWidget::close);
}

CBaseDialog::~CBaseDialog() = default;

void CBaseDialog::SetTitle(const QString& title)
{
    m_pTitleLabel->setText(title);
    setWindowTitle(title);
}

QString CBaseDialog::GetTitle() const
{
    return m_pTitleLabel->text();
}

void CBaseDialog::SetCloseBtnVisible(bool visible)
{
    m_pCloseBtn->setVisible(visible);
}

QToolButton* CBaseDialog::GetCloseBtn() const
{
    return m_pCloseBtn;
}

QWidget* CBaseDialog::GetSetUpUiWidget() const
{
    return m_pSetUpUiWidget;
}

// The old content is hidden and taken out of the layout but stays a child of the dialog, so
// GetSetUpUiWidget() remains valid after a swap.
void CBaseDialog::SetContentWnd(QWidget* widget)
{
    if (!widget || widget == m_pContentWnd)
        return;
    // Read before the removal, so the new widget takes the same slot and stays above a bar that a
    // subclass appended below it.
    const int at = m_pMainLayout->indexOf(m_pContentWnd);
    m_pContentWnd->hide();
    m_pMainLayout->removeWidget(m_pContentWnd);
    m_pContentWnd = widget;
    widget->setParent(this);
    m_pMainLayout->insertWidget(at < 0 ? 1 : at, widget, 1);
    widget->show();
}

void CBaseDialog::AddTitleWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->setParent(m_pTitleBar);
    // Keeps the close button last: with the label and the button the count is 2, so the first
    // widget goes to index 1, the next to 2.
    m_pTitleLayout->insertWidget(m_pTitleLayout->count() - 1, widget);
}

bool CBaseDialog::IsMaximize() const
{
    return isMaximized();
}

void CBaseDialog::Maximize()
{
    showMaximized();
}

int CBaseDialog::exec()
{
    Testing::detail::NoteExec();
    // Ties a watchdog to its own run: a timer from run 1 that fires during run 2 finds another
    // serial and does nothing.
    const int serial = ++m_nExecSerial;
    QPointer<CBaseDialog> self(this);
    if (auto handler = Testing::detail::ExecHandler()) {
        QTimer::singleShot(0, this, [self, handler] {
            if (self && self->isVisible())
                handler(self.data());
        });
    }
    const int watchdog = Testing::ModalWatchdogMs();
    if (watchdog > 0) {
        QTimer::singleShot(watchdog, this, [self, serial] {
            if (self && self->isVisible() && self->m_nExecSerial == serial) {
                Testing::detail::Fail(QStringLiteral("modal dialog \"%1\" (%2) was left open")
                                          .arg(self->GetTitle(), QString::fromLatin1(self->metaObject()->className())));
                // Ends the modal loop, so the blocked exec() returns 0.
                self->done(0);
            }
        });
    }
    return ExecWithoutHooks();
}

int CBaseDialog::ExecWithoutHooks()
{
    return QDialog::exec();
}

void CBaseDialog::keyPressEvent(QKeyEvent* event)
{
    // click() also works while the button is hidden, so Escape closes a dialog that shows no close
    // button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape goes through whatever the close button is connected to.
        m_pCloseBtn->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace TesselGUIToolkit
