#include "GuideWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "PageScrollArea.h"
#include "Viewhub/IAbstractAppUI.h"

namespace {

// The module's guide kinds, in the order of the steps.
constexpr int kStepKinds[] = {1, 2};
constexpr int kStepCount = sizeof kStepKinds / sizeof kStepKinds[0];

// The steps' scroll area asks for the whole of the steps, as the window showed them before it
// scrolled them (a scroll area's own hint is bounded to a few lines of text).
class CStepsArea : public CPageScrollArea {
public:
    using CPageScrollArea::CPageScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : CPageScrollArea::sizeHint();
    }
};

} // namespace

QRect CGuideWindow::FrameOnScreen(const QRect& frame, const QRect& available)
{
    const QSize size = frame.size().boundedTo(available.size());
    const int x = qBound(available.left(), frame.left(), available.left() + available.width() - size.width());
    const int y = qBound(available.top(), frame.top(), available.top() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

CGuideWindow::CGuideWindow(orvane::IAbstractAppAccessControlUI* appUI, QWidget* parent)
    : QDialog(parent), m_pAppUI(appUI)
{
    setObjectName(QStringLiteral("CGuideWindow"));
    setWindowTitle(QStringLiteral("Access Control Guide"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The pages keep their own margins: the guide adds none, so that the access-group page (a
    // 660-pixel form beside a 328-pixel picture column) fits a window of 1024 pixels.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The steps scroll where their screen is smaller than they are; the buttons below stay.
    m_pStepsArea = new CStepsArea(this);
    m_pStepsArea->setObjectName(QStringLiteral("GuideStepsArea"));
    m_pSteps = new QStackedWidget;
    m_pStepsArea->setWidget(m_pSteps);
    column->addWidget(m_pStepsArea, 1);
    // Each step's page is asked of the module when the step first shows: an operator who
    // leaves after the first step never pays for building the second.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(9, 0, 9, 9);
    buttons->addStretch(1);
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_pPrevious = button("GuidePreviousBtn", QStringLiteral("Previous"));
    m_pNext = button("GuideNextBtn", QStringLiteral("Next"));
    m_pFinish = button("GuideFinishBtn", QStringLiteral("Finish"));
    QPushButton* cancel = button("GuideCancelBtn", QStringLiteral("Cancel"));
    column->addLayout(buttons);
    connect(m_pPrevious, &QPushButton::clicked, this, [this] { ShowStep(m_pSteps->currentIndex() - 1); });
    connect(m_pNext, &QPushButton::clicked, this, &CGuideWindow::OnNext);
    connect(m_pFinish, &QPushButton::clicked, this, &CGuideWindow::OnNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    ShowStep(0);
    // Shown at the size of its first step, as a window that does not scroll: left to itself,
    // a window shows at no more than two thirds of its screen.
    resize(sizeHint());
}

CGuideWindow::~CGuideWindow()
{
    // The pages are the module's: they leave the window before the module destroys them.
    while (QWidget* page = m_pSteps->widget(0)) {
        m_pSteps->removeWidget(page);
        page->hide();
        page->setParent(nullptr);
    }
    m_pAppUI->DestroyGuides();
}

void CGuideWindow::ShowStep(int step)
{
    if (step < 0 || step >= kStepCount)
        return;
    while (m_pSteps->count() <= step) {
        const int kind = kStepKinds[m_pSteps->count()];
        QWidget* page =
            kind == 1 ? static_cast<QWidget*>(m_pAppUI->GetAddPersonGuide()) : m_pAppUI->GetAccessGroupGuide();
        // The module's pages are windows of their own until a guide embeds them.
        page->setParent(m_pSteps, Qt::Widget);
        m_pSteps->addWidget(page);
        // Each guide page tells when its picture grows to the large one and back.
        connect(page, SIGNAL(SignalLabelClikced(bool)), this, SLOT(OnPagePictureToggled(bool)));
    }
    m_pSteps->setCurrentIndex(step);
    // The window's own buttons are not pressed by Return, and neither are a step's: in a dialog a
    // push button is its default by itself, so Return in a step's field would press the step's
    // first button (the add-person step's Add Card).
    for (QPushButton* b : m_pSteps->widget(step)->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_pAppUI->GuideAction(kStepKinds[step]);
    m_pPrevious->setEnabled(step > 0);
    m_pNext->setVisible(step + 1 < kStepCount);
    m_pFinish->setVisible(step + 1 == kStepCount);
}

void CGuideWindow::OnPagePictureToggled(bool large)
{
    if (large) {
        m_normalSize = size();
        m_normalPos = pos();
    }
    // The page lays itself out for its new picture first; the steps' size then follows it. The
    // large picture is kept whole: the steps scroll rather than squeeze it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_pSteps->setMinimumSize(0, 0);
    m_pSteps->updateGeometry();
    if (large)
        m_pSteps->setMinimumSize(m_pSteps->sizeHint());
    m_pStepsArea->updateGeometry();
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
    }
    if (!large && m_normalSize.isValid()) {
        resize(m_normalSize);
        move(m_normalPos);
        return;
    }
    // The frame grows where it stands, then moves (and shrinks) to lie on its screen.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize grown = size().expandedTo(sizeHint());
    QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    QRect placed(outer.topLeft(), grown.grownBy(frame));
    if (on)
        placed = FrameOnScreen(placed, on->availableGeometry());
    resize(placed.size().shrunkBy(frame));
    move(placed.topLeft());
}

// A step is left when the module says it is done (it stored the person, or downloaded the group).
void CGuideWindow::OnNext()
{
    const int step = m_pSteps->currentIndex();
    if (!m_pAppUI->QueryGuide(kStepKinds[step]))
        return;
    if (step + 1 < kStepCount)
        ShowStep(step + 1);
    else
        close();
}
