// The host's guide window on its screen: when a page shows its large picture the window grows,
// and its frame is placed within the screen's available geometry; where the screen is smaller,
// the steps scroll inside it with the step buttons in view, and the small picture gives the
// window back its size and place.
#include "GuideWindow.h"

#include "Viewhub/IAbstractAppUI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace {

// A guide page as the module's add-person step lays itself out: a 300 x 215 picture beside a
// 660 x 562 form; a click shows the 1502 x 601 picture alone and says so.
class CFakeGuidePage : public QWidget {
    Q_OBJECT

public:
    CFakeGuidePage()
    {
        auto* row = new QHBoxLayout(this);
        m_pPicture = new QLabel(this);
        m_pPicture->setObjectName(QStringLiteral("label_5"));
        m_pPicture->setMinimumSize(300, 215);
        m_pPicture->setPixmap(QPixmap(300, 215));
        m_pForm = new QWidget(this);
        m_pForm->setFixedSize(660, 562);
        row->addWidget(m_pPicture);
        row->addWidget(m_pForm);
    }
    void Toggle()
    {
        m_bLarge = !m_bLarge;
        m_pForm->setVisible(!m_bLarge);
        m_pPicture->setPixmap(m_bLarge ? QPixmap(1502, 601) : QPixmap(300, 215));
        emit SignalLabelClikced(m_bLarge);
    }
    QLabel* Picture() const { return m_pPicture; }

signals:
    void SignalLabelClikced(bool large);

private:
    QLabel* m_pPicture;
    QWidget* m_pForm;
    bool m_bLarge = false;
};

class CFakeAppUI : public orvane::IAbstractAppAccessControlUI {
public:
    CFakeGuidePage* personPage = new CFakeGuidePage;

    orvane::IAbstractWidget* GetMainWidget() override { return nullptr; }
    int ReservedSlot2(void*) override { return 0; }
    QString GetName() override { return {}; }
    QPixmap GetIcon() override { return {}; }
    void ReservedSlot5() override {}
    void ReservedSlot6() override {}
    QWidget* GetAddPersonGuide() override { return personPage; }
    QWidget* GetAccessGroupGuide() override { return new QWidget; }
    bool QueryGuide(int) override { return false; }
    bool ReservedSlot10(void*) override { return false; }
    void GuideAction(int) override {}
    void DestroyGuides() override { delete personPage; }
};

// Whether the widget lies whole inside the rectangle, in global coordinates.
bool Inside(QWidget* w, const QRect& global)
{
    return global.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

TEST(GuideWindowTest, AGrownFrameIsPlacedWithinTheScreensAvailableGeometry)
{
    struct Row {
        const char* name;
        QRect frame; // the frame grown for the large picture where the window stood
        QRect available;
        QRect placed;
    };
    const Row rows[] = {
        {"1600x1000, centred", {287, 150, 1548, 669}, {0, 0, 1600, 1000}, {52, 150, 1548, 669}},
        {"1600x1000, at 0,34", {0, 34, 1548, 669}, {0, 0, 1600, 1000}, {0, 34, 1548, 669}},
        {"1600x1000 under a panel, at 0,0", {0, 0, 1548, 669}, {0, 34, 1600, 966}, {0, 34, 1548, 669}},
        {"1600x1000, too low", {287, 500, 1548, 669}, {0, 0, 1600, 1000}, {52, 331, 1548, 669}},
        {"1024x768, centred", {-58, 16, 1548, 669}, {0, 0, 1024, 768}, {0, 16, 1024, 669}},
        {"1024x768, at 0,34", {0, 34, 1548, 669}, {0, 0, 1024, 768}, {0, 34, 1024, 669}},
        {"1024x768, lower than the window", {0, 34, 1548, 800}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"a second screen on the right", {1700, 100, 1548, 669}, {1600, 0, 1024, 768}, {1600, 99, 1024, 669}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.placed, CGuideWindow::FrameOnScreen(row.frame, row.available));
    }
}

// On the offscreen platform, whose only screen is 800 x 600: the large picture does not fit, so
// the window takes the screen and the steps scroll.
TEST(GuideWindowTest, TheLargePictureScrollsInsideAWindowOnItsScreenWithTheButtonsInView)
{
    QMainWindow main;
    main.resize(1600, 1000);
    main.show();
    auto* appUI = new CFakeAppUI;
    CFakeGuidePage* page = appUI->personPage;
    auto* guide = new CGuideWindow(appUI, &main);
    guide->show();
    guide->move(100, 50);
    const QRect normal = guide->geometry();
    ASSERT_TRUE(guide->screen());
    const QRect screen = guide->screen()->availableGeometry();
    ASSERT_EQ(QRect(0, 0, 800, 600), screen) << "the offscreen platform's screen";

    page->Toggle();
    const QRect frame = guide->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "the frame " << ::testing::PrintToString(frame);
    EXPECT_EQ(screen.size(), frame.size()) << "the window takes the screen";
    for (const char* name : {"GuideNextBtn", "GuideCancelBtn", "GuidePreviousBtn"}) {
        auto* button = guide->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(Inside(button, guide->geometry())) << name;
    }
    // The picture keeps its whole size in the scrolled steps.
    auto* steps = guide->findChild<QScrollArea*>(QStringLiteral("GuideStepsArea"));
    ASSERT_TRUE(steps);
    EXPECT_TRUE(page->isAncestorOf(page->Picture()) && steps->widget()->isAncestorOf(page));
    EXPECT_EQ(QSize(1502, 601), page->Picture()->size());
    EXPECT_TRUE(Inside(page->Picture(), QRect(steps->widget()->mapToGlobal(QPoint(0, 0)), steps->widget()->size())));
    EXPECT_LT(steps->viewport()->width(), 1502) << "the steps scroll";

    page->Toggle();
    EXPECT_EQ(normal, guide->geometry()) << "the window's size and place before the large picture";
    delete guide;
    delete appUI;
}

} // namespace

#include "GuideWindowTest.moc"
